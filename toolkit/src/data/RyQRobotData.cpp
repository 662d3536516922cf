/*
 * Holds the live state of a robot on top of its pose: status, mode, speeds, battery, temperature
 * and physical size. update() and its two partial forms write several fields under one lock and
 * post at most one change, while the single setters write one field each. storeNumbers() and
 * storeText() do the comparing for update() and rely on its lock. Getters read under the lock, and
 * some return a marker value while a quantity is unknown. copyDataTo() moves the whole state to
 * another robot object, without the producer.
 */
#include "RyQRobotData.h"

#include "RyQGlobal.h"

namespace {

// Unequal, with a NaN on either side counting as unequal.
bool differs(double a, double b) { return !(a == b); }

} // namespace

// Sizes start at -1 and temperatures at -128, the same values the getters use for an unknown size
// or temperature.
RyQRobotData::RyQRobotData(int robotId, RyQDataProducer *producer)
  : RyQPoseData(robotId, HEADING_REQUIRED, false),
    myRobotProducer(producer),
    myHasStateOfCharge(false),
    myVoltage(0),
    myStateOfCharge(0),
    myVel(0),
    myRotVel(0),
    myLatVel(0),
    myRobotWidth(-1),
    myRobotLengthFront(-1),
    myRobotLengthRear(-1),
    myHasLateralVelocity(false),
    myLowVoltage(11.5),
    myShutdownVoltage(11.0),
    myLowStateOfCharge(32.0),
    myShutdownStateOfCharge(22.0),
    myHasTemperature(false),
    myTemperature(-128),
    mySecondTemperatureLimit(-128),
    myFirstTemperatureLimit(-128)
{
  setObjectName("Robot Data");
  // The pose base is built without a producer, so it is handed over here.
  setProducer(producer);
  setBlockSignalsWithoutListeners(true);
}

RyQRobotData::~RyQRobotData() = default;

QRecursiveMutex *RyQRobotData::getMutex() { return &myMutex; }

QString RyQRobotData::getStatus()
{
  return RyQ::toQString(lockedValue(myStatus, "RyQRobotData::getStatus()"));
}

QString RyQRobotData::getMode()
{
  return RyQ::toQString(lockedValue(myMode, "RyQRobotData::getMode()"));
}

// Reads position and heading under one lock, so the three numbers belong together. A null pointer
// skips that part, and without a stored point x and y are 0.
void RyQRobotData::getPose(int *x, int *y, double *th)
{
  lock("RyQRobotData::getPose()");
  const QPoint p = myPoints.empty() ? QPoint() : myPoints[0];
  if (x != nullptr)
    *x = p.x();
  if (y != nullptr)
    *y = p.y();
  if (th != nullptr)
    *th = myHeading;
  unlock("RyQRobotData::getPose()");
}

bool RyQRobotData::hasStateOfCharge()
{
  return lockedValue(myHasStateOfCharge, "RyQRobotData::hasStateOfCharge()");
}
double RyQRobotData::getVoltage() { return lockedValue(myVoltage, "RyQRobotData::getVoltage()"); }
double RyQRobotData::getStateOfCharge()
{
  return lockedValue(myStateOfCharge, "RyQRobotData::getStateOfCharge()");
}
int RyQRobotData::getVel() { return lockedValue(myVel, "RyQRobotData::getVel()"); }
int RyQRobotData::getRotVel() { return lockedValue(myRotVel, "RyQRobotData::getRotVel()"); }
int RyQRobotData::getLatVel() { return lockedValue(myLatVel, "RyQRobotData::getLatVel()"); }
bool RyQRobotData::hasTemperature()
{
  return lockedValue(myHasTemperature, "RyQRobotData::hasTemperature()");
}

int RyQRobotData::getTemperature()
{
  lock("RyQRobotData::getTemperature()");
  // The flag decides, not the stored number: a temperature written while the flag is off still
  // reads as -128.
  const int result = myHasTemperature ? myTemperature : -128;
  unlock("RyQRobotData::getTemperature()");
  return result;
}

QString RyQRobotData::getRobotType()
{
  return RyQ::toQString(lockedValue(myRobotType, "RyQRobotData::getRobotType()"));
}

QString RyQRobotData::getRobotSubType()
{
  return RyQ::toQString(lockedValue(myRobotSubType, "RyQRobotData::getRobotSubType()"));
}

int RyQRobotData::getRobotWidth()
{
  return lockedValue(myRobotWidth, "RyQRobotData::getRobotWidth()");
}

int RyQRobotData::getRobotLength()
{
  lock("RyQRobotData::getRobotLength()");
  // One unknown part makes the whole length unknown. Front 300 and rear 200 give 500, but front -1
  // and rear 200 give -1, not 199.
  const int result = (myRobotLengthFront < 0 || myRobotLengthRear < 0)
                         ? -1
                         : myRobotLengthFront + myRobotLengthRear;
  unlock("RyQRobotData::getRobotLength()");
  return result;
}

int RyQRobotData::getRobotLengthFront()
{
  return lockedValue(myRobotLengthFront, "RyQRobotData::getRobotLengthFront()");
}

int RyQRobotData::getRobotLengthRear()
{
  return lockedValue(myRobotLengthRear, "RyQRobotData::getRobotLengthRear()");
}

bool RyQRobotData::hasLateralVelocity()
{
  return lockedValue(myHasLateralVelocity, "RyQRobotData::hasLateralVelocity()");
}

double RyQRobotData::getLowVoltage()
{
  return lockedValue(myLowVoltage, "RyQRobotData::getLowVoltage()");
}
double RyQRobotData::getShutdownVoltage()
{
  return lockedValue(myShutdownVoltage, "RyQRobotData::getShutdownVoltage()");
}
double RyQRobotData::getLowStateOfCharge()
{
  return lockedValue(myLowStateOfCharge, "RyQRobotData::getLowStateOfCharge()");
}
double RyQRobotData::getShutdownStateOfCharge()
{
  return lockedValue(myShutdownStateOfCharge, "RyQRobotData::getShutdownStateOfCharge()");
}

int RyQRobotData::getFirstTemperatureLimit()
{
  lock("RyQRobotData::getFirstTemperatureLimit()");
  // The limit follows the same flag as the temperature, so a limit set earlier shows only once the
  // flag is on.
  const int result = myHasTemperature ? myFirstTemperatureLimit : -128;
  unlock("RyQRobotData::getFirstTemperatureLimit()");
  return result;
}

int RyQRobotData::getSecondTemperatureLimit()
{
  lock("RyQRobotData::getSecondTemperatureLimit()");
  const int result = myHasTemperature ? mySecondTemperatureLimit : -128;
  unlock("RyQRobotData::getSecondTemperatureLimit()");
  return result;
}

// A null text empties the field. The change is posted even if the text is the same as before,
// unlike in update().
void RyQRobotData::setLockedText(std::string *field, const char *text, const char *lockerName)
{
  lock(lockerName);
  *field = text != nullptr ? text : "";
  unlock(lockerName);
  postDataChanged();
}

void RyQRobotData::setStatus(const char *status)
{
  setLockedText(&myStatus, status, "RyQRobotData::setStatus()");
}

void RyQRobotData::setMode(const char *mode)
{
  setLockedText(&myMode, mode, "RyQRobotData::setMode()");
}

void RyQRobotData::setVoltage(double voltage)
{
  setLockedValue(myVoltage, voltage, "RyQRobotData::setVoltage()");
}
void RyQRobotData::setStateOfCharge(double stateOfCharge)
{
  setLockedValue(myStateOfCharge, stateOfCharge, "RyQRobotData::setStateOfCharge()");
}
void RyQRobotData::setVel(int vel) { setLockedValue(myVel, vel, "RyQRobotData::setVel()"); }
void RyQRobotData::setRotVel(int rotVel)
{
  setLockedValue(myRotVel, rotVel, "RyQRobotData::setRotVel()");
}
void RyQRobotData::setLatVel(int latVel)
{
  setLockedValue(myLatVel, latVel, "RyQRobotData::setLatVel()");
}

// Returns whether the field changed and neither locks nor posts, which is left to update(). Null
// stands for an empty text and is handled first, since comparing a std::string with a null pointer
// is undefined.
bool RyQRobotData::storeText(std::string *field, const char *text)
{
  if (text == nullptr)
  {
    if (field->empty())
      return false;
    field->clear();
    return true;
  }
  if (*field == text)
    return false;
  *field = text;
  return true;
}

// Stores the numbers that differ and returns whether there was one. The caller must hold the lock
// and post the change after releasing it.
bool RyQRobotData::storeNumbers(int x, int y, double th, double voltage, double stateOfCharge,
                                int vel, int rotVel, int latVel, int temperature)
{
  bool changed = false;
  // The point list can be empty, so the first element is touched only after this test; adding the
  // point counts as a change even at (0, 0).
  if (myPoints.empty())
  {
    myPoints.push_back(QPoint(x, y));
    changed = true;
  }
  else if (myPoints[0].x() != x || myPoints[0].y() != y)
  {
    myPoints[0] = QPoint(x, y);
    changed = true;
  }
  // With differs() a NaN is stored and reported as a change each time, even when the field already
  // holds one.
  if (differs(myHeading, th))
  {
    myHeading = th;
    changed = true;
  }
  if (differs(myVoltage, voltage))
  {
    myVoltage = voltage;
    changed = true;
  }
  if (differs(myStateOfCharge, stateOfCharge))
  {
    myStateOfCharge = stateOfCharge;
    changed = true;
  }
  // Each pair joins a field's address to its new value. The loop runs through all four even after
  // a difference, because it stores as well as compares.
  for (auto [field, value] : {std::pair<int *, int>{&myVel, vel}, {&myRotVel, rotVel},
                              {&myLatVel, latVel}, {&myTemperature, temperature}})
  {
    if (*field != value)
    {
      *field = value;
      changed = true;
    }
  }
  return changed;
}

void RyQRobotData::update(const char *status, const char *mode, int x, int y, double th,
                          double voltage, double stateOfCharge, int vel, int rotVel,
                          int latVel, int temperature)
{
  lock("RyQRobotData::update()");
  bool changed =
      storeNumbers(x, y, th, voltage, stateOfCharge, vel, rotVel, latVel, temperature);
  // storeText() stands on the left of the || on purpose: with changed first, a changed number
  // would short-circuit the call and the new text would not be stored.
  changed = storeText(&myStatus, status) || changed;
  changed = storeText(&myMode, mode) || changed;
  unlock("RyQRobotData::update()");
  // However many fields differ there is one post, made after unlocking; a repeated identical
  // update posts nothing.
  if (changed)
    postDataChanged();
}

// Does what update() does for the numbers and leaves status and mode as they are.
void RyQRobotData::updateNumbers(int x, int y, double th, double voltage, double stateOfCharge,
                                 int vel, int rotVel, int latVel, int temperature)
{
  lock("RyQRobotData::updateNumbers()");
  const bool changed =
      storeNumbers(x, y, th, voltage, stateOfCharge, vel, rotVel, latVel, temperature);
  unlock("RyQRobotData::updateNumbers()");
  if (changed)
    postDataChanged();
}

// Replaces both texts under one lock and posts once, without comparing them with the old ones.
void RyQRobotData::updateStrings(const char *status, const char *mode)
{
  lock("RyQRobotData::updateStrings()");
  myStatus = status != nullptr ? status : "";
  myMode = mode != nullptr ? mode : "";
  unlock("RyQRobotData::updateStrings()");
  postDataChanged();
}

// All six values change under one lock, with a single post. A negative front or rear length marks
// it as unknown to getRobotLength(), and a null type or subtype is stored as empty.
void RyQRobotData::setPhysicalInfo(const char *type, const char *subType, int width,
                                   int lengthFront, int lengthRear, bool hasLateralVelocity)
{
  lock("RyQRobotData::setPhysicalInfo()");
  myRobotType = type != nullptr ? type : "";
  myRobotSubType = subType != nullptr ? subType : "";
  myRobotWidth = width;
  myRobotLengthFront = lengthFront;
  myRobotLengthRear = lengthRear;
  myHasLateralVelocity = hasLateralVelocity;
  unlock("RyQRobotData::setPhysicalInfo()");
  postDataChanged();
}

void RyQRobotData::setVoltageThresholds(double lowVoltage, double shutdownVoltage)
{
  // One negative or NaN threshold rejects both, so the old pair stays together; 0 is accepted.
  if (!RYQ_ASSERT((lowVoltage >= 0) && (shutdownVoltage >= 0)))
    return;
  lock("RyQRobotData::setVoltageThresholds()");
  myLowVoltage = lowVoltage;
  myShutdownVoltage = shutdownVoltage;
  unlock("RyQRobotData::setVoltageThresholds()");
  postDataChanged();
}

void RyQRobotData::setStateOfChargeThresholds(double lowStateOfCharge,
                                              double shutdownStateOfCharge)
{
  // As with the voltages, the pair is taken whole or not at all.
  if (!RYQ_ASSERT((lowStateOfCharge >= 0) && (shutdownStateOfCharge >= 0)))
    return;
  lock("RyQRobotData::setStateOfChargeThresholds()");
  myLowStateOfCharge = lowStateOfCharge;
  myShutdownStateOfCharge = shutdownStateOfCharge;
  unlock("RyQRobotData::setStateOfChargeThresholds()");
  postDataChanged();
}

// Only the flag changes. If update() stored 40 while it was off, getTemperature() goes from -128
// to 40 when it is switched on.
void RyQRobotData::setHasTemperature(bool hasTemperature)
{
  setLockedValue(myHasTemperature, hasTemperature, "RyQRobotData::setHasTemperature()");
}

void RyQRobotData::setTemperatureLimits(int first, int second)
{
  lock("RyQRobotData::setTemperatureLimits()");
  myFirstTemperatureLimit = first;
  mySecondTemperatureLimit = second;
  unlock("RyQRobotData::setTemperatureLimits()");
  postDataChanged();
}

// Unlike the temperature flag, this one does not mask its value: getStateOfCharge() returns the
// stored number either way, so callers have to ask hasStateOfCharge() themselves.
void RyQRobotData::setHasStateOfCharge(bool hasStateOfCharge)
{
  setLockedValue(myHasStateOfCharge, hasStateOfCharge, "RyQRobotData::setHasStateOfCharge()");
}

RyQCoordDataSubject *RyQRobotData::clone()
{
  // The copy has no producer and so holds a snapshot, filled while its signals are blocked.
  RyQRobotData *copy = new RyQRobotData(robotId(), nullptr);
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

void RyQRobotData::copyDataTo(RyQCoordDataSubject *target)
{
  // The target must be a robot too; otherwise nothing is copied, not even the points.
  RyQRobotData *robotTarget = qobject_cast<RyQRobotData *>(target);
  if (!RYQ_ASSERT(robotTarget != NULL))
    return;
  lock("RyQRobotData::copyDataTo()");
  // Both objects stay locked for the whole copy, so a reader that locks the target does not see
  // fields of two states mixed.
  robotTarget->lock("RyQRobotData::copyDataTo()");
  RyQCoordDataSubject::copyDataTo(robotTarget);
  // The pose fields are copied here by hand, since the base class call above skips RyQPoseData,
  // whose copyTo() would otherwise carry them.
  robotTarget->myHeadingMode = myHeadingMode;
  robotTarget->myHasHeading = myHasHeading;
  robotTarget->myHeading = myHeading;
  robotTarget->myRobotProducer = nullptr;
  // setStatus() and setMode() lock the target again, which needs a recursive lock, and each posts
  // a change on it. The other fields are assigned directly.
  robotTarget->setStatus(myStatus.c_str());
  robotTarget->setMode(myMode.c_str());
  robotTarget->myHasStateOfCharge = myHasStateOfCharge;
  robotTarget->myVoltage = myVoltage;
  robotTarget->myStateOfCharge = myStateOfCharge;
  robotTarget->myVel = myVel;
  robotTarget->myRotVel = myRotVel;
  robotTarget->myLatVel = myLatVel;
  robotTarget->myRobotType = myRobotType;
  robotTarget->myRobotSubType = myRobotSubType;
  robotTarget->myRobotWidth = myRobotWidth;
  robotTarget->myRobotLengthFront = myRobotLengthFront;
  robotTarget->myRobotLengthRear = myRobotLengthRear;
  robotTarget->myHasLateralVelocity = myHasLateralVelocity;
  robotTarget->myLowVoltage = myLowVoltage;
  robotTarget->myShutdownVoltage = myShutdownVoltage;
  robotTarget->myLowStateOfCharge = myLowStateOfCharge;
  robotTarget->myShutdownStateOfCharge = myShutdownStateOfCharge;
  robotTarget->myHasTemperature = myHasTemperature;
  robotTarget->myTemperature = myTemperature;
  robotTarget->mySecondTemperatureLimit = mySecondTemperatureLimit;
  robotTarget->myFirstTemperatureLimit = myFirstTemperatureLimit;
  robotTarget->unlock("RyQRobotData::copyDataTo()");
  unlock("RyQRobotData::copyDataTo()");
}
