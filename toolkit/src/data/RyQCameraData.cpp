#include "RyQCameraData.h"

#include "RyQGlobal.h"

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

RyQCoordDataSubject *RyQCameraData::clone()
{
  RyQCameraData *copy = new RyQCameraData(robotId(), myCameraName, nullptr);
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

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
  cameraTarget->myCameraProducer = nullptr;
  cameraTarget->myPan = myPan;
  cameraTarget->myTilt = myTilt;
  cameraTarget->myZoom = myZoom;
  unlock("RyQCameraData::copyDataTo()");
}
