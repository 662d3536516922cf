#include "RyQCameraCollectionData.h"

#include "RyQCameraData.h"
#include "RyQGlobal.h"

struct RyQCameraCollectionData::CameraInfo
{
  QString myName;
  QString myType;
  QString myDisplayName;
  QString myDisplayType;
  /// Destroyed (not deleted) with the record: observers may still hold it.
  RyQCameraData *myCameraData = nullptr;

  ~CameraInfo()
  {
    if (myCameraData != nullptr)
      myCameraData->destroy();
  }
};

RyQCameraCollectionData::RyQCameraCollectionData(int robotId, RyQDataProducer *producer)
  : RyQDataSubject(nullptr, nullptr, nullptr, false),
    myRobotId(robotId),
    myCollectionProducer(producer)
{
  setObjectName("Camera Collection");
}

RyQCameraCollectionData::~RyQCameraCollectionData()
{
  clearCameras();
}

int RyQCameraCollectionData::robotId()
{
  return myRobotId;
}

RyQCameraCollectionData::CameraInfo *RyQCameraCollectionData::findCamera(const QString &camera)
{
  std::string key;
  RyQ::toStdString(&key, camera);
  auto it = myCameras.find(key);
  return it == myCameras.end() ? nullptr : it->second.get();
}

bool RyQCameraCollectionData::isEmpty()
{
  lock("RyQCameraCollectionData::isEmpty()");
  const bool result = myCameras.empty();
  unlock("RyQCameraCollectionData::isEmpty()");
  return result;
}

QStringList RyQCameraCollectionData::getCameraNames()
{
  QStringList names;
  lock("RyQCameraCollectionData::getCameraNames()");
  for (const auto &entry : myCameras)
    names.append(entry.second->myName);
  unlock("RyQCameraCollectionData::getCameraNames()");
  return names;
}

RyQCameraData *RyQCameraCollectionData::getCameraData(const QString &camera)
{
  lock("RyQCameraCollectionData::getCameraData()");
  CameraInfo *info = findCamera(camera);
  RyQCameraData *result = info != nullptr ? info->myCameraData : nullptr;
  unlock("RyQCameraCollectionData::getCameraData()");
  return result;
}

QString RyQCameraCollectionData::getCameraType(const QString &camera)
{
  lock("RyQCameraCollectionData::getCameraType()");
  CameraInfo *info = findCamera(camera);
  const QString result = info != nullptr ? info->myType : QString();
  unlock("RyQCameraCollectionData::getCameraType()");
  return result;
}

QString RyQCameraCollectionData::getDisplayName(const QString &camera)
{
  lock("RyQCameraCollectionData::getDisplayName()");
  CameraInfo *info = findCamera(camera);
  const QString result = info != nullptr ? info->myDisplayName : QString();
  unlock("RyQCameraCollectionData::getDisplayName()");
  return result;
}

QString RyQCameraCollectionData::getDisplayType(const QString &camera)
{
  lock("RyQCameraCollectionData::getDisplayType()");
  CameraInfo *info = findCamera(camera);
  const QString result = info != nullptr ? info->myDisplayType : QString();
  unlock("RyQCameraCollectionData::getDisplayType()");
  return result;
}

bool RyQCameraCollectionData::hasCamera(const QString &camera)
{
  lock("RyQCameraCollectionData::hasCamera()");
  const bool result = findCamera(camera) != nullptr;
  unlock("RyQCameraCollectionData::hasCamera()");
  return result;
}

bool RyQCameraCollectionData::addCamera(const QString &cameraName, const QString &type,
                                        const QString &displayName,
                                        const QString &displayType)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(cameraName)))
    return false;
  lock("RyQCameraCollectionData::addCamera()");
  if (findCamera(cameraName) != nullptr) {
    unlock("RyQCameraCollectionData::addCamera()");
    const QByteArray name = cameraName.toLocal8Bit();
    qDebug("RyQCameraCollectionData::addCamera() camera %s already exists", name.constData());
    return false;
  }
  auto info = std::make_unique<CameraInfo>();
  info->myName = cameraName;
  info->myType = type;
  info->myDisplayName = RyQ::isStringEmpty(displayName) ? cameraName : displayName;
  info->myDisplayType = RyQ::isStringEmpty(displayType) ? type : displayType;
  std::string key;
  RyQ::toStdString(&key, cameraName);
  myCameras[key] = std::move(info);
  unlock("RyQCameraCollectionData::addCamera()");
  postDataChanged();
  return true;
}

bool RyQCameraCollectionData::removeCamera(const QString &camera)
{
  if (RyQ::isStringEmpty(camera))
    return false;
  std::string key;
  RyQ::toStdString(&key, camera);
  lock("RyQCameraCollectionData::removeCamera()");
  const bool isFound = myCameras.erase(key) > 0;
  unlock("RyQCameraCollectionData::removeCamera()");
  if (isFound)
    postDataChanged();
  return isFound;
}

void RyQCameraCollectionData::clearCameras()
{
  lock("RyQCameraCollectionData::clearCameras()");
  myCameras.clear();
  unlock("RyQCameraCollectionData::clearCameras()");
}
