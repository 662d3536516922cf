/*
 * Reads a joystick from a device file and gives its axes and buttons, raw or scaled. After init
 * has opened a device and taken the centre, getRawAxes and getButton call poll, which reads either
 * fixed records or a stream of events and stores the state in myAxes and myButtons, both numbered
 * from 1. Event axes are scaled to the range -128 to 128, and the scaled getters build on that.
 * With event devices, poll also looks for a joystick when none is open, so one plugged in later is
 * found without another init.
 */
#include "RyJoyHandler.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "RyLog.h"
#include "RyMathUtil.h"

namespace
{
// Both drivers' devices are numbered up to this.
const int MAX_DEVICE_NUMBER = 31;
// How long a handler without a device waits before it looks again.
const long long REOPEN_INTERVAL_MS = 125;
// Polls closer together than this read nothing.
const long long POLL_INTERVAL_MS = 4;
// A poll reads at most this many events, so a flooding device cannot hold
// the caller.
const int MAX_EVENTS_PER_POLL = 4096;
// Of these eight bytes, 4 and 5 hold the value, 6 the type and 7 the number; the first four are
// not used.
const int NEW_EVENT_SIZE = 8;
const int OLD_RECORD_SIZE = 12;

// The low byte comes first: FF 7F gives 32767 and 01 80 gives -32767.
int16_t readInt16(const unsigned char *bytes)
{
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Each byte is widened to unsigned before its shift, as moving a high byte up by 24 could overflow
// a signed int.
int32_t readInt32(const unsigned char *bytes)
{
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) |
                              (static_cast<uint32_t>(bytes[1]) << 8) |
                              (static_cast<uint32_t>(bytes[2]) << 16) |
                              (static_cast<uint32_t>(bytes[3]) << 24));
}
} // namespace

RyJoyHandler::RyJoyHandler(bool useDriverCalibration, bool useOldDevice)
  : myUseDriverCalibration(useDriverCalibration), myUseOldDevice(useOldDevice)
{
  myLastPollTime = now();
  myLastOpenAttempt = myLastPollTime;
}

RyJoyHandler::~RyJoyHandler()
{
  closeDevice();
}

void RyJoyHandler::setDevicePaths(const std::string &newDevicePrefix,
                                  const std::string &oldDevicePath)
{
  myNewDevicePrefix = newDevicePrefix;
  myOldDevicePath = oldDevicePath;
}

void RyJoyHandler::setClock(std::function<long long()> clock)
{
  myClock = std::move(clock);
}

long long RyJoyHandler::now() const
{
  if (myClock)
    return myClock();
  RyTime time;
  return static_cast<long long>(time.getSec()) * 1000 + time.getMSec();
}

int RyJoyHandler::openNumber(int number) const
{
  const std::string path = myNewDevicePrefix + std::to_string(number);
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// The pending count is dropped too, or a half-read event would be joined to the first bytes of the
// next device.
void RyJoyHandler::closeDevice()
{
  if (myFd >= 0)
    ::close(myFd);
  myFd = -1;
  myPendingCount = 0;
}

bool RyJoyHandler::init()
{
  myLastOpenAttempt = now();
  closeDevice();
  myDeviceNumber = -1;
  if (myUseOldDevice)
  {
    myFd = ::open(myOldDevicePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (myFd >= 0)
    {
      myDeviceNumber = 0;
      RyLog::log(RyLog::Verbose, "RyJoyHandler: Opened %s (old Linux device name scheme)",
                 myOldDevicePath.c_str());
    }
  }
  else
  {
    // A pinned number narrows the search to that one device; otherwise the lowest number that
    // opens wins.
    const int first = myPinnedNumber >= 0 ? myPinnedNumber : 0;
    const int last = myPinnedNumber >= 0 ? myPinnedNumber : MAX_DEVICE_NUMBER;
    for (int number = first; number <= last && myFd < 0; ++number)
    {
      myFd = openNumber(number);
      if (myFd >= 0)
      {
        myDeviceNumber = number;
        RyLog::log(RyLog::Verbose, "RyJoyHandler: Opened %s%d", myNewDevicePrefix.c_str(),
                   number);
      }
    }
  }

  if (myFd >= 0)
  {
    // This must be set before calibrating: calibration polls, and poll ignores an old device that
    // is not initialized.
    myInitialized = true;
    startCalibration();
    endCalibration();
    poll();
    return true;
  }
  myInitialized = false;
  if (!myIsMissingReported)
  {
    // Said once: the owner may probe again every few seconds.
    myIsMissingReported = true;
    if (myUseOldDevice)
      RyLog::log(RyLog::Normal, "RyJoyHandler: No joystick at %s", myOldDevicePath.c_str());
    else
      RyLog::log(RyLog::Normal, "RyJoyHandler: No joystick at %s0 to %s%d",
                 myNewDevicePrefix.c_str(), myNewDevicePrefix.c_str(), MAX_DEVICE_NUMBER);
  }
  poll();
  return false;
}

void RyJoyHandler::poll()
{
  // Event devices go on even when not initialized, because readNewDevice is what finds a joystick
  // later.
  if (myUseOldDevice && !myInitialized)
    return;
  const long long time = now();
  if (!myFirstPoll && time - myLastPollTime <= POLL_INTERVAL_MS)
    return;
  myFirstPoll = false;
  myLastPollTime = time;
  if (myUseOldDevice)
    readOldDevice();
  else
    readNewDevice();
}

void RyJoyHandler::readOldDevice()
{
  ssize_t got = 0;
  if (myFd >= 0 && myInitialized)
    got = ::read(myFd, myPending, OLD_RECORD_SIZE);
  if (got == OLD_RECORD_SIZE)
  {
    const int buttons = readInt32(myPending);
    // A raw 128 becomes 0 on both axes, and y is turned round: raw 200 and 28 give x 72 and y 100.
    // The limits then widen to take in the new position.
    const int x = readInt32(myPending + 4) - 128;
    const int y = 128 - readInt32(myPending + 8);
    if (x > myMaxX)
      myMaxX = x;
    if (x < myMinX)
      myMinX = x;
    if (y > myMaxY)
      myMaxY = y;
    if (y < myMinY)
      myMinY = y;
    myAxes[1] = x;
    myAxes[2] = y;
    myAxes[3] = 0;
    // Bits 0 to 3 are buttons 1 to 4, so a value of 5 means that 1 and 3 are down.
    for (unsigned int bit = 0; bit < 4; ++bit)
      myButtons[bit + 1] = (buttons & (1 << bit)) != 0;
  }
  else
  {
    // A short or failed read counts as a stick at rest, so old values do not stay in force.
    for (unsigned int axis = 1; axis <= 3; ++axis)
      myAxes[axis] = 0;
    for (unsigned int button = 1; button <= 4; ++button)
      myButtons[button] = false;
  }
}

void RyJoyHandler::readNewDevice()
{
  const long long time = now();
  if (myFd < 0 && time - myLastOpenAttempt > REOPEN_INTERVAL_MS)
  {
    // Only a handler without a working device looks for one: a handler
    // that has one keeps it, so two joysticks never take turns.
    myLastOpenAttempt = time;
    const int first = myPinnedNumber >= 0 ? myPinnedNumber : 0;
    const int last = myPinnedNumber >= 0 ? myPinnedNumber : MAX_DEVICE_NUMBER;
    for (int number = first; number <= last && myFd < 0; ++number)
    {
      myFd = openNumber(number);
      if (myFd >= 0)
      {
        myDeviceNumber = number;
        myInitialized = true;
        RyLog::log(RyLog::Verbose, "RyJoyHandler: Opened joydev %s%d", myNewDevicePrefix.c_str(),
                   number);
      }
    }
  }
  if (myFd < 0)
    return;

  for (int events = 0; events < MAX_EVENTS_PER_POLL; ++events)
  {
    // A read may end inside an event. After 5 bytes, the next read asks for the missing 3 and puts
    // them behind the first.
    const ssize_t got = ::read(myFd, myPending + myPendingCount,
                               static_cast<size_t>(NEW_EVENT_SIZE - myPendingCount));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
    {
      // The joystick was pulled out (or broke): let go of it, and stop
      // whatever it was driving.
      RyLog::log(RyLog::Normal, "RyJoyHandler: Lost %s%d: %s", myNewDevicePrefix.c_str(),
                 myDeviceNumber, std::strerror(errno));
      closeDevice();
      myInitialized = false;
      myDeviceNumber = -1;
      for (auto &axis : myAxes)
        axis.second = 0;
      for (auto &button : myButtons)
        button.second = false;
      return;
    }
    // The device is opened non-blocking, so having no data is the normal end of a poll. A partial
    // event waits in myPending for the next one.
    if (got <= 0)
      return;
    myPendingCount += static_cast<int>(got);
    if (myPendingCount < NEW_EVENT_SIZE)
      continue;
    myPendingCount = 0;

    const int value = readInt16(myPending + 4);
    const unsigned char type = myPending[6];
    const unsigned int number = myPending[7];
    // Single bits are tested, so a type with further bits set, such as 0x81, still counts as a
    // button.
    if ((type & 0x01) != 0)
    {
      // The device counts from 0 and the maps from 1, which leaves 0 free to mean none in getAxis
      // and getButton.
      myButtons[number + 1] = value != 0;
    }
    else if ((type & 0x02) != 0)
    {
      // 32767 becomes 128 and 16384 becomes 64, which the divisions by 128.0 further down rely on.
      int scaled = RyMathUtil::roundToInt(value * 128.0 / 32767.0);
      // Forward on the stick is positive, as for every axis but the first.
      if (number != 0)
        scaled = -scaled;
      myAxes[number + 1] = scaled;
      if (number == 2)
        myHaveZ = true;
    }
  }
}

// Limits and centre all start at the present position. The handler's own scaling gives 0 on a side
// until that side's limit moves away from the centre.
void RyJoyHandler::startCalibration()
{
  int x = 0;
  int y = 0;
  getRawAxes(&x, &y);
  myMaxX = myMinX = myCenterX = x;
  myMaxY = myMinY = myCenterY = y;
}

// The stick should be at rest here, as its position becomes the centre; the limits are kept.
void RyJoyHandler::endCalibration()
{
  int x = 0;
  int y = 0;
  getRawAxes(&x, &y);
  myCenterX = x;
  myCenterY = y;
}

void RyJoyHandler::getCalibration(int *maxX, int *minX, int *maxY, int *minY, int *centerX,
                                  int *centerY) const
{
  *maxX = myMaxX;
  *minX = myMinX;
  *maxY = myMaxY;
  *minY = myMinY;
  *centerX = myCenterX;
  *centerY = myCenterY;
}

void RyJoyHandler::setCalibration(int maxX, int minX, int maxY, int minY, int centerX,
                                  int centerY)
{
  myMaxX = maxX;
  myMinX = minX;
  myMaxY = maxY;
  myMinY = minY;
  myCenterX = centerX;
  myCenterY = centerY;
}

void RyJoyHandler::getAxisSpeeds(int *x, int *y, int *z) const
{
  *x = mySpeedX;
  *y = mySpeedY;
  if (z != nullptr)
    *z = mySpeedZ;
}

void RyJoyHandler::getRawAxes(int *x, int *y, int *z)
{
  poll();
  auto value = [this](unsigned int axis) {
    auto it = myAxes.find(axis);
    return it == myAxes.end() ? 0 : it->second;
  };
  *x = value(1);
  *y = value(2);
  if (z != nullptr)
    *z = value(3);
}

// Each side of the centre has its own span, so an uneven stick still reaches full speed both ways.
// With centre 10, max 110, min -40 and speed 100, a value of 60 gives 50 and -15 gives -50. A side
// without a span gives 0 instead of a division by zero.
int RyJoyHandler::scaleOwn(int value, int center, int max, int min, int speed)
{
  if (value > center)
  {
    if (max == center)
      return 0;
    return static_cast<int>(static_cast<double>(value - center) / (max - center) * speed);
  }
  if (center == min)
    return 0;
  return static_cast<int>(static_cast<double>(center - value) / (center - min) * -speed);
}

double RyJoyHandler::scaleOwnDouble(int value, int center, int max, int min)
{
  if (value > center)
    return max == center ? 0.0 : static_cast<double>(value - center) / (max - center);
  if (center == min)
    return 0.0;
  return -static_cast<double>(center - value) / (center - min);
}

// z has no calibration of its own and uses the fixed scale in both modes: raw 64 with speed 50
// gives 25.
void RyJoyHandler::getSpeedScaledAxes(int *x, int *y, int *z)
{
  int rawX = 0;
  int rawY = 0;
  int rawZ = 0;
  getRawAxes(&rawX, &rawY, &rawZ);
  if (myUseDriverCalibration)
  {
    *x = RyMathUtil::roundToInt(rawX / 128.0 * mySpeedX);
    *y = RyMathUtil::roundToInt(rawY / 128.0 * mySpeedY);
  }
  else
  {
    *x = scaleOwn(rawX, myCenterX, myMaxX, myMinX, mySpeedX);
    *y = scaleOwn(rawY, myCenterY, myMaxY, myMinY, mySpeedY);
  }
  if (z != nullptr)
    *z = RyMathUtil::roundToInt(rawZ / 128.0 * mySpeedZ);
}

void RyJoyHandler::getScaledAxes(double *x, double *y, double *z)
{
  int rawX = 0;
  int rawY = 0;
  int rawZ = 0;
  getRawAxes(&rawX, &rawY, &rawZ);
  if (myUseDriverCalibration)
  {
    *x = rawX / 128.0;
    *y = rawY / 128.0;
  }
  else
  {
    *x = scaleOwnDouble(rawX, myCenterX, myMaxX, myMinX);
    *y = scaleOwnDouble(rawY, myCenterY, myMaxY, myMinY);
  }
  if (z != nullptr)
    *z = rawZ / 128.0;
}

// Unlike getButton this does not poll, so the value is the one stored by the last read.
double RyJoyHandler::getAxis(unsigned int axis) const
{
  if (axis == 0)
    return 0.0;
  auto it = myAxes.find(axis);
  return it == myAxes.end() ? 0.0 : it->second / 128.0;
}

bool RyJoyHandler::getButton(unsigned int button)
{
  poll();
  if (button == 0)
    return false;
  auto it = myButtons.find(button);
  return it != myButtons.end() && it->second;
}
