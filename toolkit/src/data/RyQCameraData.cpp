/*
 * Holds what is known of one robot camera: its pan, tilt and zoom, their limits, the modes it
 * offers and the mode in use. Readers and writers go through the object's own mutex, and the
 * methods that set several fields take the lock once so that nobody sees half an update. Change
 * notices are posted after the lock is released. A mode is accepted only if it is in the mode
 * list, so setCameraModeList() has to run before setCameraMode() can succeed.
 */
#include "RyQCameraData.h"

#include "RyLog.h"
#include "RyQGlobal.h"

// A null camera name is stored as an empty, non-null string. The last base argument is true only
// when a producer is given, which is not the case for the copies made by clone().
RyQCameraData::RyQCameraData(int robotId, const QString &cameraName, RyQDataProducer *producer)
  : RyQPoseData(robotId, HEADING_REQUIRED, false, nullptr, nullptr, producer, producer != nullptr),
    myCameraName(cameraName.isNull() ? QString("") : cameraName),
    myCameraProducer(producer),
    myPan(0),
    myTilt(0),
    myZoom(0)
{
  setObjectName("Camera Data");
}

RyQCameraData::~RyQCameraData() = default;

// The mutex is recursive, so a method that holds the lock may call another one that takes it again
// on the same thread.
QRecursiveMutex *RyQCameraData::getMutex()
{
  return &myMutex;
}

QString RyQCameraData::cameraName()
{
  return myCameraName;
}

double RyQCameraData::getPan()
{
  return lockedValue(myPan, "RyQCameraData::getPan()");
}

double RyQCameraData::getTilt()
{
  return lockedValue(myTilt, "RyQCameraData::getTilt()");
}

double RyQCameraData::getZoom()
{
  return lockedValue(myZoom, "RyQCameraData::getZoom()");
}

void RyQCameraData::setPan(double pan)
{
  setLockedValue(myPan, pan, "RyQCameraData::setPan()");
}

void RyQCameraData::setTilt(double tilt)
{
  setLockedValue(myTilt, tilt, "RyQCameraData::setTilt()");
}

void RyQCameraData::setZoom(double zoom)
{
  setLockedValue(myZoom, zoom, "RyQCameraData::setZoom()");
}

// Sets the three values as one step and posts at most one notice. Moving from (10, 5, 1) to (10,
// 7, 2) changes tilt and zoom but posts once; repeating the same call posts nothing.
void RyQCameraData::setPanTiltZoom(double pan, double tilt, double zoom)
{
  lock("RyQCameraData::setPanTiltZoom()");
  bool isChanged = false;
  // A NaN compares unequal to everything, so it always counts as a change.
  if (!(myPan == pan)) {
    myPan = pan;
    isChanged = true;
  }
  if (!(myTilt == tilt)) {
    myTilt = tilt;
    isChanged = true;
  }
  if (!(myZoom == zoom)) {
    myZoom = zoom;
    isChanged = true;
  }
  unlock("RyQCameraData::setPanTiltZoom()");
  if (isChanged)
    postDataChanged();
}

const char *const RyQCameraData::POSITION_MODE = "Position";
const char *const RyQCameraData::LOOK_AT_GOAL_MODE = "LookAtGoal";
const char *const RyQCameraData::LOOK_AT_POINT_MODE = "LookAtPoint";

double RyQCameraData::getMinPan() { return lockedValue(myMinPan, "RyQCameraData::getMinPan()"); }
double RyQCameraData::getMaxPan() { return lockedValue(myMaxPan, "RyQCameraData::getMaxPan()"); }
double RyQCameraData::getMinTilt() { return lockedValue(myMinTilt, "RyQCameraData::getMinTilt()"); }
double RyQCameraData::getMaxTilt() { return lockedValue(myMaxTilt, "RyQCameraData::getMaxTilt()"); }
double RyQCameraData::getMinZoom() { return lockedValue(myMinZoom, "RyQCameraData::getMinZoom()"); }
double RyQCameraData::getMaxZoom() { return lockedValue(myMaxZoom, "RyQCameraData::getMaxZoom()"); }

// The notice is posted even when the limits are the same as before. The last argument is ignored.
void RyQCameraData::setCameraInfo(double minPan, double maxPan, double minTilt, double maxTilt,
                                  double minZoom, double maxZoom, bool /*flag*/)
{
  lock("RyQCameraData::setCameraInfo()");
  myMinPan = minPan;
  myMaxPan = maxPan;
  myMinTilt = minTilt;
  myMaxTilt = maxTilt;
  myMinZoom = minZoom;
  myMaxZoom = maxZoom;
  myHasCameraInfo = true;
  unlock("RyQCameraData::setCameraInfo()");
  postDataChanged();
}

bool RyQCameraData::hasCameraInfo()
{
  return lockedValue(myHasCameraInfo, "RyQCameraData::hasCameraInfo()");
}

// The answer is fixed and does not depend on the zoom limits.
bool RyQCameraData::isZoomAvailable()
{
  return true;
}

void RyQCameraData::setCameraModeList(const QStringList &modes)
{
  setLockedValue(myModeList, modes, "RyQCameraData::setCameraModeList()");
}

bool RyQCameraData::hasModeList()
{
  return !getCameraModeList().isEmpty();
}

QStringList RyQCameraData::getCameraModeList()
{
  return lockedValue(myModeList, "RyQCameraData::getCameraModeList()");
}

bool RyQCameraData::isModeAvailable(const QString &mode)
{
  return getCameraModeList().contains(mode);
}

QString RyQCameraData::getCameraMode()
{
  return lockedValue(myCameraMode, "RyQCameraData::getCameraMode()");
}

QList<QVariant> RyQCameraData::getCameraModeParams()
{
  return lockedValue(myModeParams, "RyQCameraData::getCameraModeParams()");
}

// Logs the refusal and returns false in every case, so that both setCameraMode() overloads can
// return its result directly. The names are escaped because they may hold characters that would
// garble the log.
bool RyQCameraData::refuseMode(const QString &mode)
{
  const QByteArray camera = myCameraName.toLocal8Bit();
  const QByteArray name = mode.toLocal8Bit();
  qDebug("RyQCameraData::setCameraMode() camera %s mode %s is not available",
         RyLog::escaped(camera.constData()).c_str(), RyLog::escaped(name.constData()).c_str());
  return false;
}

// Asking for the mode already in use succeeds but keeps its parameters and posts nothing. With
// LookAtPoint and its parameters set, asking for LookAtPoint again leaves them alone, while asking
// for Position clears them, since they belonged to the old mode.
bool RyQCameraData::setCameraMode(const QString &mode)
{
  lock("RyQCameraData::setCameraMode()");
  const bool isListed = myModeList.contains(mode);
  const bool isChanged = isListed && myCameraMode != mode;
  if (isChanged)
  {
    myCameraMode = mode;
    myModeParams.clear();
  }
  unlock("RyQCameraData::setCameraMode()");
  if (!isListed)
    return refuseMode(mode);
  if (isChanged)
    postDataChanged();
  return true;
}

// Unlike the overload without parameters, this one stores and posts even if the mode is unchanged,
// because the parameters may differ. A refused mode leaves both the old mode and its parameters in
// place.
bool RyQCameraData::setCameraMode(const QString &mode, const QList<QVariant> &params)
{
  lock("RyQCameraData::setCameraMode()");
  const bool isListed = myModeList.contains(mode);
  if (isListed)
  {
    myCameraMode = mode;
    myModeParams = params;
  }
  unlock("RyQCameraData::setCameraMode()");
  if (!isListed)
    return refuseMode(mode);
  postDataChanged();
  return true;
}

RyQCoordDataSubject *RyQCameraData::clone()
{
  RyQCameraData *copy = new RyQCameraData(robotId(), myCameraName, nullptr);
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  // Signals stay blocked while the copy is filled, so nothing is emitted for values that are
  // merely being copied. The caller owns the result.
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

// The target must be a RyQCameraData too; otherwise the assertion fails and nothing is copied.
void RyQCameraData::copyDataTo(RyQCoordDataSubject *target)
{
  RyQCameraData *cameraTarget = qobject_cast<RyQCameraData *>(target);
  if (!RYQ_ASSERT(cameraTarget != NULL))
    return;
  RyQCoordDataSubject::copyDataTo(cameraTarget);
  lock("RyQCameraData::copyDataTo()");
  cameraTarget->myHeadingMode = myHeadingMode;
  cameraTarget->myHasHeading = myHasHeading;
  cameraTarget->myHeading = myHeading;
  // The target is cut off from any producer, so it holds values without being able to command the
  // camera through this pointer.
  cameraTarget->myCameraProducer = nullptr;
  cameraTarget->myPan = myPan;
  cameraTarget->myTilt = myTilt;
  cameraTarget->myZoom = myZoom;
  cameraTarget->myMinPan = myMinPan;
  cameraTarget->myMaxPan = myMaxPan;
  cameraTarget->myMinTilt = myMinTilt;
  cameraTarget->myMaxTilt = myMaxTilt;
  cameraTarget->myMinZoom = myMinZoom;
  cameraTarget->myMaxZoom = myMaxZoom;
  // Whether the limits are known, and the modes, stay the target's own:
  // they are the camera's, reported by its server.
  unlock("RyQCameraData::copyDataTo()");
}
