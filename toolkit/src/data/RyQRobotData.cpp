#include "RyQRobotData.h"

#include "RyQGlobal.h"

RyQRobotData::RyQRobotData(int robotId, RyQDataProducer *producer)
  : RyQPoseData(robotId, HEADING_REQUIRED, false),
    myRobotProducer(producer),
    myRobotWidth(-1),
    myRobotLengthFront(-1),
    myRobotLengthRear(-1),
    myHasLateralVelocity(false)
{
  setObjectName("Robot Data");
  setProducer(producer);
  setBlockSignalsWithoutListeners(true);
}

RyQRobotData::~RyQRobotData() = default;

QRecursiveMutex *RyQRobotData::getMutex()
{
  return &myMutex;
}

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

QString RyQRobotData::getRobotType()
{
  lock("RyQRobotData::getRobotType()");
  const QString result = RyQ::toQString(myRobotType);
  unlock("RyQRobotData::getRobotType()");
  return result;
}

QString RyQRobotData::getRobotSubType()
{
  lock("RyQRobotData::getRobotSubType()");
  const QString result = RyQ::toQString(myRobotSubType);
  unlock("RyQRobotData::getRobotSubType()");
  return result;
}

int RyQRobotData::getRobotWidth()
{
  return lockedValue(myRobotWidth, "RyQRobotData::getRobotWidth()");
}

int RyQRobotData::getRobotLength()
{
  lock("RyQRobotData::getRobotLength()");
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

RyQCoordDataSubject *RyQRobotData::clone()
{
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
  RyQRobotData *robotTarget = qobject_cast<RyQRobotData *>(target);
  if (!RYQ_ASSERT(robotTarget != NULL))
    return;
  lock("RyQRobotData::copyDataTo()");
  robotTarget->lock("RyQRobotData::copyDataTo()");
  RyQCoordDataSubject::copyDataTo(robotTarget);
  robotTarget->myHeadingMode = myHeadingMode;
  robotTarget->myHasHeading = myHasHeading;
  robotTarget->myHeading = myHeading;
  robotTarget->myRobotProducer = nullptr;
  robotTarget->myRobotType = myRobotType;
  robotTarget->myRobotSubType = myRobotSubType;
  robotTarget->myRobotWidth = myRobotWidth;
  robotTarget->myRobotLengthFront = myRobotLengthFront;
  robotTarget->myRobotLengthRear = myRobotLengthRear;
  robotTarget->myHasLateralVelocity = myHasLateralVelocity;
  robotTarget->unlock("RyQRobotData::copyDataTo()");
  unlock("RyQRobotData::copyDataTo()");
}
