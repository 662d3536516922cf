#ifndef RYQROBOTDATA_H
#define RYQROBOTDATA_H

#include <QString>
#include <string>

#include "RyQPoseData.h"

/// The pose subject of a connected robot: where the robot is (x, y and
/// heading, the pose part), the server's status and mode texts, the
/// battery figure (voltage or state of charge), the velocities and the
/// temperature, and the robot's physical description (type, subtype and
/// footprint), battery thresholds and temperature limits as the robot
/// server reports them.  The robot's producer fills it from the network
/// thread; map items and the robot box show it.
///
/// The footprint figures are -1 until the server has reported them, the
/// temperature figures -128.  The subject guards its data with its own
/// recursive mutex and notifies through the event loop, so observers hear
/// of changes on the GUI thread.  While nobody listens its signals are
/// blocked.
class RyQRobotData : public RyQPoseData
{
  Q_OBJECT

public:
  explicit RyQRobotData(int robotId, RyQDataProducer *producer = nullptr);
  ~RyQRobotData() override;

  virtual QString getStatus();
  virtual QString getMode();
  /// Writes x, y and the heading into each pointer that is not null.
  virtual void getPose(int *x, int *y, double *th);
  /// Whether the battery figure is a state of charge (else a voltage).
  virtual bool hasStateOfCharge();
  virtual double getVoltage();
  virtual double getStateOfCharge();
  virtual int getVel();
  virtual int getRotVel();
  virtual int getLatVel();
  virtual bool hasTemperature();
  /// -128 while the server sent no temperature information.
  virtual int getTemperature();
  virtual QString getRobotType();
  virtual QString getRobotSubType();
  virtual int getRobotWidth();
  /// Front plus rear length; -1 when either is negative.
  virtual int getRobotLength();
  virtual int getRobotLengthFront();
  virtual int getRobotLengthRear();
  virtual bool hasLateralVelocity();
  virtual double getLowVoltage();
  virtual double getShutdownVoltage();
  virtual double getLowStateOfCharge();
  virtual double getShutdownStateOfCharge();
  /// -128 while the server sent no temperature information.
  virtual int getFirstTemperatureLimit();
  virtual int getSecondTemperatureLimit();

  /// Each stores (a null text as empty) and notifies.
  virtual void setStatus(const char *status);
  virtual void setMode(const char *mode);
  virtual void setVoltage(double voltage);
  virtual void setStateOfCharge(double stateOfCharge);
  virtual void setVel(int vel);
  virtual void setRotVel(int rotVel);
  virtual void setLatVel(int latVel);
  /// Stores the fields that differ; notifies only when one did (a NaN
  /// always counts as a difference, a null text as the empty text).
  virtual void update(const char *status, const char *mode, int x, int y, double th,
                      double voltage, double stateOfCharge, int vel, int rotVel, int latVel,
                      int temperature);
  /// update() without the two texts.
  virtual void updateNumbers(int x, int y, double th, double voltage, double stateOfCharge,
                             int vel, int rotVel, int latVel, int temperature);
  /// Stores both texts and always notifies.
  virtual void updateStrings(const char *status, const char *mode);
  /// Stores all six (a null text as empty) and always notifies.
  virtual void setPhysicalInfo(const char *type, const char *subType, int width,
                               int lengthFront, int lengthRear, bool hasLateralVelocity);
  /// Both must be >= 0, else nothing changes (reported).
  virtual void setVoltageThresholds(double lowVoltage, double shutdownVoltage);
  virtual void setStateOfChargeThresholds(double lowStateOfCharge,
                                          double shutdownStateOfCharge);
  virtual void setHasTemperature(bool hasTemperature);
  virtual void setTemperatureLimits(int first, int second);
  virtual void setHasStateOfCharge(bool hasStateOfCharge);

  RyQCoordDataSubject *clone() override;
  /// Copies the pose part and every robot figure into another robot
  /// subject (without its producer); a target of another class is refused.
  void copyDataTo(RyQCoordDataSubject *target) override;
  QRecursiveMutex *getMutex() override;

  RyQDataProducer *getRobotProducer() const { return myRobotProducer; }

protected:
  /// The numeric part of update(); lock held.  True when something changed.
  bool storeNumbers(int x, int y, double th, double voltage, double stateOfCharge, int vel,
                    int rotVel, int latVel, int temperature);
  /// Stores a text of update(); lock held.  True when it changed.
  static bool storeText(std::string *field, const char *text);
  void setLockedText(std::string *field, const char *text, const char *lockerName);

  RyQDataProducer *myRobotProducer;
  std::string myStatus;
  std::string myMode;
  bool myHasStateOfCharge;
  double myVoltage;
  double myStateOfCharge;
  int myVel;
  int myRotVel;
  int myLatVel;
  std::string myRobotType;
  std::string myRobotSubType;
  int myRobotWidth;
  int myRobotLengthFront;
  int myRobotLengthRear;
  bool myHasLateralVelocity;
  double myLowVoltage;
  double myShutdownVoltage;
  double myLowStateOfCharge;
  double myShutdownStateOfCharge;
  bool myHasTemperature;
  int myTemperature;
  int mySecondTemperatureLimit;
  int myFirstTemperatureLimit;
  QRecursiveMutex myMutex;
};

#endif // RYQROBOTDATA_H
