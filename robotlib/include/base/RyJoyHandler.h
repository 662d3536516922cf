#ifndef RYJOYHANDLER_H
#define RYJOYHANDLER_H

#include <functional>
#include <map>
#include <string>

#include "RyTime.h"

/// Reads a joystick through the Linux joystick driver and offers its axes
/// and buttons raw (-128..128), scaled to -1..1, or scaled to speeds the
/// owner sets, with either the driver's calibration or one of its own
/// (centre and extremes).
///
/// The current driver names its devices "/dev/input/js0" and upward and
/// delivers 8-byte events; the old one has "/dev/js0" with 12-byte records.
/// A handler stays with the device it opened as long as that device works,
/// so two handlers on a machine with two joysticks each keep their own
/// (setDeviceNumber pins a handler to one device number).  While it has no
/// device the handler looks for one again every 125 ms on later polls, so a
/// joystick plugged in later is found; a joystick pulled out is noticed on
/// the next poll and reported by haveJoystick().
///
/// A missing device is no error: init() answers false and every reading is
/// 0 or false.  Polls are rate-limited and never wait.  One thread uses a
/// handler.
class RyJoyHandler
{
public:
  explicit RyJoyHandler(bool useDriverCalibration = true, bool useOldDevice = false);
  ~RyJoyHandler();
  RyJoyHandler(const RyJoyHandler &) = delete;
  RyJoyHandler &operator=(const RyJoyHandler &) = delete;

  /// Opens a device (the pinned number, or the first of 0 to 31 that
  /// opens), calibrates on its rest position and polls once; false when
  /// none opened.
  bool init();
  /// Whether a device is open and working.
  bool haveJoystick() const { return myInitialized; }

  void setUseDriverCalibration(bool useDriverCalibration)
  {
    myUseDriverCalibration = useDriverCalibration;
  }
  bool getUseDriverCalibration() const { return myUseDriverCalibration; }

  /// Sets the extremes and the centre of both axes to the current raw
  /// position; the old device widens the extremes on every poll until
  /// endCalibration().
  void startCalibration();
  /// Sets the centres to the current raw position.
  void endCalibration();
  void getCalibration(int *maxX, int *minX, int *maxY, int *minY, int *centerX,
                      int *centerY) const;
  void setCalibration(int maxX, int minX, int maxY, int minY, int centerX, int centerY);

  /// Full-deflection values of getSpeedScaledAxes.
  void setSpeeds(int x, int y, int z = 0)
  {
    mySpeedX = x;
    mySpeedY = y;
    mySpeedZ = z;
  }
  void getAxisSpeeds(int *x, int *y, int *z = nullptr) const;

  /// Polls, then axes 1, 2 and (when asked for) 3 in -128..128.
  void getRawAxes(int *x, int *y, int *z = nullptr);
  /// Polls, then the axes scaled to the speeds, cut toward zero (own
  /// calibration) or rounded (driver calibration).
  void getSpeedScaledAxes(int *x, int *y, int *z = nullptr);
  /// Polls, then the axes as fractions from -1 to 1.
  void getScaledAxes(double *x, double *y, double *z = nullptr);
  /// The axis from the last poll divided by 128; 0 for axis 0 and for an
  /// axis that never reported.  Does not poll.
  double getAxis(unsigned int axis) const;
  /// Polls, then whether the button (numbered from 1) is held; false for
  /// button 0 and for one that never reported.
  bool getButton(unsigned int button);
  unsigned int getAxisCount() const { return static_cast<unsigned int>(myAxes.size()); }
  unsigned int getButtonCount() const { return static_cast<unsigned int>(myButtons.size()); }
  bool haveZAxis() const { return myHaveZ; }

  /// The device being read: its number, -1 when none.
  int getDeviceNumber() const { return myDeviceNumber; }
  /// Pins the handler to one device number (-1, the default, takes the
  /// first that opens).  Takes effect at the next open.
  void setDeviceNumber(int deviceNumber) { myPinnedNumber = deviceNumber; }
  /// Where the devices are looked for: the path of the current driver's
  /// devices without the number ("/dev/input/js") and the old driver's
  /// device ("/dev/js0").  For tests and unusual systems.
  void setDevicePaths(const std::string &newDevicePrefix, const std::string &oldDevicePath);
  /// The clock in milliseconds that the rate limits use; tests give their
  /// own.  An empty function restores the monotonic clock.
  void setClock(std::function<long long()> clock);

private:
  void poll();
  void readNewDevice();
  void readOldDevice();
  /// Opens "<prefix><number>"; -1 when it does not open.
  int openNumber(int number) const;
  void closeDevice();
  long long now() const;
  static int scaleOwn(int value, int center, int max, int min, int speed);
  static double scaleOwnDouble(int value, int center, int max, int min);

  int myMaxX = 0, myMinX = 0, myMaxY = 0, myMinY = 0, myCenterX = 0, myCenterY = 0;
  int mySpeedX = 0, mySpeedY = 0, mySpeedZ = 0;
  bool myHaveZ = false;
  std::map<unsigned int, int> myAxes;
  std::map<unsigned int, bool> myButtons;
  bool myInitialized = false;
  bool myUseDriverCalibration;
  bool myUseOldDevice;
  bool myFirstPoll = true;
  long long myLastPollTime = 0;
  int myDeviceNumber = -1;
  int myPinnedNumber = -1;
  std::string myNewDevicePrefix = "/dev/input/js";
  std::string myOldDevicePath = "/dev/js0";
  int myFd = -1;
  unsigned char myPending[12] = {};
  int myPendingCount = 0;
  long long myLastOpenAttempt = 0;
  bool myIsMissingReported = false;
  std::function<long long()> myClock;
};

#endif
