/*
 * Holds one map point with a heading, read and written under the base class's lock. The setters
 * change the fields first and call postDataChanged() only after unlocking. The heading mode
 * decides whether a heading may be set and whether myHasHeading may be switched. clone() builds a
 * new pose and fills it through copyTo(), which adds the heading fields to what copyDataTo()
 * carries over.
 */
#include "RyQPoseData.h"

#include "RyQGlobal.h"

RyQPoseData::RyQPoseData(int robotId, int headingMode, bool nameRequired, QObject *parent,
                         const char *name, RyQDataProducer *producer,
                         bool pauseProducerWithoutListeners)
  : RyQCoordDataSubject(1, robotId, nameRequired, parent, name, producer,
                        pauseProducerWithoutListeners),
    myHeadingMode(headingMode),
    myHasHeading(headingMode == HEADING_REQUIRED),
    myHeading(0.0)
{
}

int RyQPoseData::x()
{
  lock("RyQPoseData::x()");
  // With no point stored the answer is 0, which a caller cannot tell from a pose that really lies
  // at 0.
  const int result = myPoints.empty() ? 0 : myPoints[0].x();
  unlock("RyQPoseData::x()");
  return result;
}

int RyQPoseData::y()
{
  lock("RyQPoseData::y()");
  const int result = myPoints.empty() ? 0 : myPoints[0].y();
  unlock("RyQPoseData::y()");
  return result;
}

double RyQPoseData::heading()
{
  lock("RyQPoseData::heading()");
  const double result = myHeading;
  unlock("RyQPoseData::heading()");
  return result;
}

bool RyQPoseData::hasHeading() { return myHasHeading; }

int RyQPoseData::headingMode() { return myHeadingMode; }

QString RyQPoseData::labelText()
{
  const QByteArray name = getMapObjectName().toLatin1();
  return tr(name.constData());
}

void RyQPoseData::setPosition(int x, int y)
{
  lock("RyQPoseData::setPosition()");
  // A copy from a subject of another kind may have left no point.
  if (myPoints.empty())
    myPoints.resize(1);
  myPoints[0] = QPoint(x, y);
  unlock("RyQPoseData::setPosition()");
  postDataChanged();
}

bool RyQPoseData::setHeading(double heading)
{
  lock("RyQPoseData::setHeading()");
  // A pose without headings refuses the value: the stored heading stays, nothing is posted and the
  // caller gets false.
  if (myHeadingMode == HEADING_NONE)
  {
    unlock("RyQPoseData::setHeading()");
    return false;
  }
  myHeading = heading;
  unlock("RyQPoseData::setHeading()");
  postDataChanged();
  return true;
}

bool RyQPoseData::setHasHeading(bool hasHeading)
{
  lock("RyQPoseData::setHasHeading()");
  bool isGranted = false;
  // A required heading grants only true, HEADING_NONE only false, an optional one both. Asking for
  // the state already held is granted too, but posts nothing.
  switch (myHeadingMode)
  {
  case HEADING_REQUIRED:
    isGranted = hasHeading;
    break;
  case HEADING_OPTIONAL:
    isGranted = true;
    break;
  case HEADING_NONE:
    isGranted = !hasHeading;
    break;
  default:
    break;
  }
  const bool isChanged = isGranted && (myHasHeading != hasHeading);
  if (isChanged)
    myHasHeading = hasHeading;
  unlock("RyQPoseData::setHasHeading()");
  if (isChanged)
    postDataChanged();
  return isGranted;
}

void RyQPoseData::setHeadingMode(int headingMode)
{
  lock("RyQPoseData::setHeadingMode()");
  const bool isChanged = (myHeadingMode != headingMode);
  myHeadingMode = headingMode;
  unlock("RyQPoseData::setHeadingMode()");
  if (isChanged)
    postDataChanged();
}

void RyQPoseData::setPose(int x, int y, double heading)
{
  lock("RyQPoseData::setPose()");
  if (myPoints.empty())
    myPoints.resize(1);
  // The comparison is exact, so a heading of NaN counts as a change on each call.
  const bool isSame = (myPoints[0] == QPoint(x, y)) && (myHeading == heading);
  if (!isSame)
  {
    myPoints[0] = QPoint(x, y);
    myHeading = heading;
  }
  unlock("RyQPoseData::setPose()");
  if (!isSame)
    postDataChanged();
}

void RyQPoseData::copyTo(RyQCoordDataSubject *target)
{
  if (!RYQ_ASSERT(target != NULL))
    return;
  copyDataTo(target);
  // A target of another kind is valid and keeps just what copyDataTo() gave it.
  RyQPoseData *targetPose = dynamic_cast<RyQPoseData *>(target);
  if (targetPose == nullptr)
    return;
  lock("RyQPoseData::copyTo()");
  targetPose->myIsNameRequired = myIsNameRequired;
  targetPose->myHeading = myHeading;
  targetPose->myHeadingMode = myHeadingMode;
  targetPose->myHasHeading = myHasHeading;
  unlock("RyQPoseData::copyTo()");
}

RyQCoordDataSubject *RyQPoseData::clone()
{
  // The name requirement passed here is provisional, as copyTo() overwrites it with this object's
  // own.
  RyQPoseData *copy = new RyQPoseData(robotId(), headingMode(), false);
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

void RyQPoseData::transform(const RyQWMatrix &matrix, bool emitSignal)
{
  lock("RyQPoseData::transform()");
  RyQCoordDataSubject::transform(matrix, false);
  // setHeading() takes the lock a second time, so the lock has to be recursive. Without a heading
  // the stored number is not turned.
  if (myHasHeading)
    setHeading(mapAngle(myHeading, matrix));
  unlock("RyQPoseData::transform()");
  if (emitSignal)
    postDataChanged();
}
