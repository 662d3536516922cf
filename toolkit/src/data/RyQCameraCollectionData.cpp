#include "RyQCameraCollectionData.h"

#include "RyConfigArg.h"
#include "RyQCameraCollectionProducer.h"
#include "RyQCameraData.h"
#include "RyQCameraProducer.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"

struct RyQCameraCollectionData::CameraInfo
{
  QString myName;
  QString myType;
  QString myDisplayName;
  QString myDisplayType;
  /// Request name and interval per generic command.
  std::map<std::string, std::pair<std::string, int>> myCommands;
  std::vector<RyConfigArg> myParams;
  /// Destroyed (not deleted) with the record: observers may still hold them.
  RyQCameraData *myCameraData = nullptr;
  RyQVideoData *myVideoData = nullptr;
  /// Owned; stopped before they go, so no connection keeps their handlers.
  std::unique_ptr<RyQCameraProducer> myCameraProducer;
  std::unique_ptr<RyQVideoProducer> myVideoProducer;

  ~CameraInfo()
  {
    if (myCameraProducer != nullptr)
      myCameraProducer->stopProduction();
    if (myVideoProducer != nullptr)
      myVideoProducer->stopProduction();
    if (myCameraData != nullptr)
      myCameraData->destroy();
    if (myVideoData != nullptr)
      myVideoData->destroy();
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
  auto *maker = dynamic_cast<RyQCameraCollectionProducer *>(myCollectionProducer);
  if (result != nullptr || info == nullptr || maker == nullptr)
    return result;

  // Made without the collection's lock: attaching the producer registers
  // handlers with the connection, whose handlers take other subjects' locks.
  std::unique_ptr<RyQCameraProducer> producer(maker->createCameraProducer(camera));
  if (producer == nullptr)
    return nullptr;
  result = new RyQCameraData(myRobotId, camera, producer.get());
  lock("RyQCameraCollectionData::getCameraData()");
  info = findCamera(camera);
  if (info != nullptr) {
    info->myCameraData = result;
    info->myCameraProducer = std::move(producer);
  }
  unlock("RyQCameraCollectionData::getCameraData()");
  if (info == nullptr) {
    result->destroy();
    return nullptr;
  }
  info->myCameraProducer->setCameraData(result);
  return result;
}

RyQVideoData *RyQCameraCollectionData::getVideoData(const QString &camera)
{
  lock("RyQCameraCollectionData::getVideoData()");
  CameraInfo *info = findCamera(camera);
  RyQVideoData *result = info != nullptr ? info->myVideoData : nullptr;
  unlock("RyQCameraCollectionData::getVideoData()");
  auto *maker = dynamic_cast<RyQCameraCollectionProducer *>(myCollectionProducer);
  if (result != nullptr || info == nullptr || maker == nullptr)
    return result;

  std::unique_ptr<RyQVideoProducer> producer(maker->createVideoProducer(camera));
  if (producer == nullptr)
    return nullptr;
  result = new RyQVideoData(myRobotId, camera, producer.get());
  lock("RyQCameraCollectionData::getVideoData()");
  info = findCamera(camera);
  if (info != nullptr) {
    info->myVideoData = result;
    info->myVideoProducer = std::move(producer);
  }
  unlock("RyQCameraCollectionData::getVideoData()");
  if (info == nullptr) {
    result->destroy();
    return nullptr;
  }
  // Pictures flow only once a reader resumes the producer.
  info->myVideoProducer->setVideoData(result);
  info->myVideoProducer->pause();
  return result;
}

bool RyQCameraCollectionData::addCameraCommand(const QString &camera, const QString &command,
                                               const QString &requestName, int requestInterval)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(camera) && !RyQ::isStringEmpty(command)))
    return false;
  std::string key;
  RyQ::toStdString(&key, command);
  std::string request;
  RyQ::toStdString(&request, requestName);
  lock("RyQCameraCollectionData::addCameraCommand()");
  CameraInfo *info = findCamera(camera);
  bool isAdded = false;
  if (info != nullptr && info->myCommands.count(key) == 0) {
    info->myCommands[key] = std::make_pair(request, requestInterval);
    isAdded = true;
  }
  unlock("RyQCameraCollectionData::addCameraCommand()");
  return isAdded;
}

QString RyQCameraCollectionData::getCommandName(const QString &camera, const QString &command)
{
  std::string key;
  RyQ::toStdString(&key, command);
  QString result("");
  lock("RyQCameraCollectionData::getCommandName()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr) {
    auto it = info->myCommands.find(key);
    if (it != info->myCommands.end())
      result = RyQ::toQString(it->second.first);
  }
  unlock("RyQCameraCollectionData::getCommandName()");
  return result;
}

int RyQCameraCollectionData::getCommandInterval(const QString &camera, const QString &command)
{
  std::string key;
  RyQ::toStdString(&key, command);
  int result = -1;
  lock("RyQCameraCollectionData::getCommandInterval()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr) {
    auto it = info->myCommands.find(key);
    if (it != info->myCommands.end())
      result = it->second.second;
  }
  unlock("RyQCameraCollectionData::getCommandInterval()");
  return result;
}

QString RyQCameraCollectionData::getDataTypeName(const QString &camera, const QString &command,
                                                 bool isSlow)
{
  if (command == "getCameraData" || command == "getCameraDataInt")
    return QString("%1_CameraData").arg(camera);
  if (command == "getPictureOptim" || command == "getPicture" || command == "getVideo")
    return QString(isSlow ? "%1_SlowVideoData" : "%1_VideoData").arg(camera);
  return QString("");
}

bool RyQCameraCollectionData::addCameraParam(const QString &camera, const RyConfigArg &param)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(camera)))
    return false;
  lock("RyQCameraCollectionData::addCameraParam()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr)
    info->myParams.push_back(param);
  unlock("RyQCameraCollectionData::addCameraParam()");
  return info != nullptr;
}

QStringList RyQCameraCollectionData::getCommandNames(const QString &camera)
{
  QStringList names;
  lock("RyQCameraCollectionData::getCommandNames()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr)
    for (const auto &entry : info->myCommands)
      names.append(RyQ::toQString(entry.first));
  unlock("RyQCameraCollectionData::getCommandNames()");
  return names;
}

bool RyQCameraCollectionData::hasCommand(const QString &camera, const QString &command)
{
  std::string key;
  RyQ::toStdString(&key, command);
  lock("RyQCameraCollectionData::hasCommand()");
  CameraInfo *info = findCamera(camera);
  const bool isFound = info != nullptr && info->myCommands.count(key) != 0;
  unlock("RyQCameraCollectionData::hasCommand()");
  return isFound;
}

QStringList RyQCameraCollectionData::getParamNames(const QString &camera)
{
  QStringList names;
  lock("RyQCameraCollectionData::getParamNames()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr)
    for (const RyConfigArg &param : info->myParams)
      names.append(RyQ::toQString(param.getName()));
  unlock("RyQCameraCollectionData::getParamNames()");
  return names;
}

bool RyQCameraCollectionData::getParam(const QString &camera, const QString &paramName,
                                       RyConfigArg *param)
{
  std::string name;
  RyQ::toStdString(&name, paramName);
  bool isFound = false;
  lock("RyQCameraCollectionData::getParam()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr && param != nullptr)
    for (const RyConfigArg &stored : info->myParams)
      if (name == stored.getName()) {
        *param = stored;
        isFound = true;
        break;
      }
  unlock("RyQCameraCollectionData::getParam()");
  return isFound;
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
  std::unique_ptr<CameraInfo> removed;
  lock("RyQCameraCollectionData::removeCamera()");
  auto it = myCameras.find(key);
  const bool isFound = it != myCameras.end();
  if (isFound) {
    removed = std::move(it->second);
    myCameras.erase(it);
  }
  unlock("RyQCameraCollectionData::removeCamera()");
  // Unlocked: stopping the camera's producers talks to the connection.
  removed.reset();
  if (isFound)
    postDataChanged();
  return isFound;
}

std::vector<std::unique_ptr<RyQCameraCollectionData::CameraInfo>>
RyQCameraCollectionData::takeCameras()
{
  std::vector<std::unique_ptr<CameraInfo>> taken;
  lock("RyQCameraCollectionData::clearCameras()");
  for (auto &entry : myCameras)
    taken.push_back(std::move(entry.second));
  myCameras.clear();
  unlock("RyQCameraCollectionData::clearCameras()");
  return taken;
}

void RyQCameraCollectionData::clearCameras()
{
  // The records go after the lock is released: stopping the cameras'
  // producers talks to the connection.
  takeCameras();
}

bool RyQCameraCollectionData::setParam(const QString &camera, const RyConfigArg &param,
                                       unsigned int signalId)
{
  const std::string name = param.getName();
  bool isFound = false;
  bool isChanged = false;
  lock("RyQCameraCollectionData::setParam()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr)
    for (RyConfigArg &stored : info->myParams)
      if (name == stored.getName()) {
        isChanged = !stored.hasSameValue(param);
        isFound = !isChanged || stored.setValue(param);
        break;
      }
  unlock("RyQCameraCollectionData::setParam()");
  if (isFound && isChanged)
    postSignalEvent(new RyQEmitSignalEvent(signalId, new QVariant(camera),
                                           new QVariant(RyQ::toQString(name))));
  return isFound;
}

bool RyQCameraCollectionData::changeParam(const QString &camera, const RyConfigArg &param)
{
  return setParam(camera, param, PARAM_CHANGED_SIGNAL_ID);
}

bool RyQCameraCollectionData::updateParam(const QString &camera, const RyConfigArg &param)
{
  return setParam(camera, param, PARAM_UPDATED_SIGNAL_ID);
}

void RyQCameraCollectionData::postParamSaved(const QString &camera, const QString &paramName)
{
  postSignalEvent(new RyQEmitSignalEvent(PARAM_SAVED_SIGNAL_ID, new QVariant(camera),
                                         new QVariant(paramName)));
}

void RyQCameraCollectionData::customEvent(QEvent *event)
{
  RyQEmitSignalEvent *signalEvent = event != nullptr ? RyQEmitSignalEvent::fromEvent(event)
                                                     : nullptr;
  const unsigned int id = signalEvent != nullptr ? signalEvent->getSignalId() : 0;
  if (id != PARAM_CHANGED_SIGNAL_ID && id != PARAM_UPDATED_SIGNAL_ID &&
      id != PARAM_SAVED_SIGNAL_ID) {
    RyQDataSubject::customEvent(event);
    return;
  }
  const QString camera =
    signalEvent->getSignalParam() != nullptr ? signalEvent->getSignalParam()->toString() : "";
  const QString param =
    signalEvent->getSignalParam2() != nullptr ? signalEvent->getSignalParam2()->toString() : "";
  if (id == PARAM_CHANGED_SIGNAL_ID)
    emit paramChanged(camera, param);
  else if (id == PARAM_UPDATED_SIGNAL_ID)
    emit paramUpdated(camera, param);
  else
    emit paramSaved(camera, param);
}
