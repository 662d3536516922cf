/*
 * Keeps the cameras of one robot with their commands and parameters, and makes each camera's data
 * and producers at the first request. Other code fills it through the add and remove methods.
 * Changes are made under the mutex and announced by events posted to the object itself, which
 * customEvent() turns into signals. Calls that reach the connection, such as making or stopping a
 * producer, are made with the lock released, so the camera is looked up again afterwards.
 * Initialisation is complete only when no camera's data is still being waited for.
 */
#include "RyQCameraCollectionData.h"

#include <QCoreApplication>
#include <QtDebug>
#include <algorithm>

#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQCameraCollectionProducer.h"
#include "RyQCameraData.h"
#include "RyQCameraProducer.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"

// One camera's record, owned by myCameras under the camera's name. Deleting the record ends all
// that belongs to the camera, so it must be done with the collection's lock released.
struct RyQCameraCollectionData::CameraInfo
{
  QString myName;
  QString myType;
  QString myDisplayName;
  QString myDisplayType;
  /// Request name and interval per generic command.
  std::map<std::string, std::pair<std::string, int>> myCommands;
  // In the order they were added. addCameraParam() keeps the names unique, so the searches stop at
  // the first match.
  std::vector<RyConfigArg> myParams;
  /// Destroyed (not deleted) with the record: observers may still hold them.
  RyQCameraData *myCameraData = nullptr;
  RyQVideoData *myVideoData = nullptr;
  /// Owned; stopped before they go, so no connection keeps their handlers.
  std::unique_ptr<RyQCameraProducer> myCameraProducer;
  std::unique_ptr<RyQVideoProducer> myVideoProducer;
  /// The collection's initialisation waits for this camera's data.
  bool myIsInitPending = false;

  // The producers are stopped before the data objects are told to go, so that they don't deliver
  // into objects on their way out. The producers themselves are deleted after this body, with the
  // members.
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

// The base class gets no producer: it is kept here, where cameraMaker() checks what it can make.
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

// Takes no lock itself: the caller must hold it. The pointer is good only until the lock is
// released, since another thread may then remove the camera. After that the callers at most
// compare it with null.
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

// Null when no producer is set, when clearProducer() has dropped it, or when it is of a kind that
// can't make camera producers. Existing cameras then keep what they have, but get nothing new.
RyQCameraCollectionProducer *RyQCameraCollectionData::cameraMaker()
{
  lock("RyQCameraCollectionData::cameraMaker()");
  auto *maker = dynamic_cast<RyQCameraCollectionProducer *>(myCollectionProducer);
  unlock("RyQCameraCollectionData::cameraMaker()");
  return maker;
}

// Returns the camera's producer and makes it at the first call. Null means that the camera is
// unknown or that no producer could be made.
RyQCameraProducer *RyQCameraCollectionData::getCameraDataProducer(const QString &camera)
{
  lock("RyQCameraCollectionData::getCameraDataProducer()");
  CameraInfo *info = findCamera(camera);
  RyQCameraProducer *result = info != nullptr ? info->myCameraProducer.get() : nullptr;
  unlock("RyQCameraCollectionData::getCameraDataProducer()");
  RyQCameraCollectionProducer *maker = cameraMaker();
  // The record may be gone by now; info only tells that the camera existed a moment ago.
  if (result != nullptr || info == nullptr || maker == nullptr)
    return result;

  // Made without the collection's lock: the maker reads the camera's
  // commands, and making a producer may talk to the connection.
  std::unique_ptr<RyQCameraProducer> producer(maker->createCameraProducer(camera));
  if (producer == nullptr)
    return nullptr;
  lock("RyQCameraCollectionData::getCameraDataProducer()");
  // While the lock was released the camera may have been removed, or another caller may have
  // stored a producer. The stored one wins, and the one made here is deleted on return, with the
  // lock already released.
  info = findCamera(camera);
  if (info != nullptr && info->myCameraProducer == nullptr)
    info->myCameraProducer = std::move(producer);
  result = info != nullptr ? info->myCameraProducer.get() : nullptr;
  unlock("RyQCameraCollectionData::getCameraDataProducer()");
  return result;
}

// Works like getCameraDataProducer(), with the video producer in its own place in the record. The
// two are independent: asking for one doesn't make the other.
RyQVideoProducer *RyQCameraCollectionData::getVideoProducer(const QString &camera)
{
  lock("RyQCameraCollectionData::getVideoProducer()");
  CameraInfo *info = findCamera(camera);
  RyQVideoProducer *result = info != nullptr ? info->myVideoProducer.get() : nullptr;
  unlock("RyQCameraCollectionData::getVideoProducer()");
  RyQCameraCollectionProducer *maker = cameraMaker();
  if (result != nullptr || info == nullptr || maker == nullptr)
    return result;

  std::unique_ptr<RyQVideoProducer> producer(maker->createVideoProducer(camera));
  if (producer == nullptr)
    return nullptr;
  lock("RyQCameraCollectionData::getVideoProducer()");
  info = findCamera(camera);
  if (info != nullptr && info->myVideoProducer == nullptr)
    info->myVideoProducer = std::move(producer);
  result = info != nullptr ? info->myVideoProducer.get() : nullptr;
  unlock("RyQCameraCollectionData::getVideoProducer()");
  return result;
}

// Returns the camera's data object and makes it, with its producer, at the first call. The order
// is producer, data object, entry in the record and only then the attachment, so that no producer
// is attached to an object that the record doesn't hold.
RyQCameraData *RyQCameraCollectionData::getCameraData(const QString &camera)
{
  lock("RyQCameraCollectionData::getCameraData()");
  CameraInfo *info = findCamera(camera);
  RyQCameraData *result = info != nullptr ? info->myCameraData : nullptr;
  unlock("RyQCameraCollectionData::getCameraData()");
  if (result != nullptr || info == nullptr)
    return result;

  // Attaching the producer registers handlers with the connection, whose
  // handlers take other subjects' locks: it happens without the
  // collection's lock.
  RyQCameraProducer *producer = getCameraDataProducer(camera);
  if (producer == nullptr)
    return nullptr;
  result = new RyQCameraData(myRobotId, camera, producer);
  result->setMapObjectName("camera");
  lock("RyQCameraCollectionData::getCameraData()");
  info = findCamera(camera);
  // All three must still hold: the camera exists, nobody else stored data meanwhile, and the
  // producer is the same one. The last test catches a camera that was removed and added again
  // under the same name.
  const bool isKept = info != nullptr && info->myCameraData == nullptr &&
                      info->myCameraProducer.get() == producer;
  if (isKept)
    info->myCameraData = result;
  unlock("RyQCameraCollectionData::getCameraData()");
  if (!isKept) {
    // The object was never attached or given out, so it can go. The caller gets null this time,
    // even if another call has just stored a data object; asking again will find that one.
    result->destroy();
    return nullptr;
  }
  producer->setCameraData(result);
  return result;
}

// The same steps as getCameraData(), with the same checks after the lock is taken again, but the
// producer ends up paused.
RyQVideoData *RyQCameraCollectionData::getVideoData(const QString &camera)
{
  lock("RyQCameraCollectionData::getVideoData()");
  CameraInfo *info = findCamera(camera);
  RyQVideoData *result = info != nullptr ? info->myVideoData : nullptr;
  unlock("RyQCameraCollectionData::getVideoData()");
  if (result != nullptr || info == nullptr)
    return result;

  RyQVideoProducer *producer = getVideoProducer(camera);
  if (producer == nullptr)
    return nullptr;
  result = new RyQVideoData(myRobotId, camera, producer);
  lock("RyQCameraCollectionData::getVideoData()");
  info = findCamera(camera);
  const bool isKept = info != nullptr && info->myVideoData == nullptr &&
                      info->myVideoProducer.get() == producer;
  if (isKept)
    info->myVideoData = result;
  unlock("RyQCameraCollectionData::getVideoData()");
  if (!isKept) {
    result->destroy();
    return nullptr;
  }
  // Pictures flow only once a reader resumes the producer.
  producer->setVideoData(result);
  producer->pause();
  return result;
}

// Maps a generic command to the request that carries it out and its interval. The first entry
// wins: adding the same command again returns false and leaves request and interval as they were.
// To change them, remove the command first.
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
  // Posted with the lock released, and only for a real change.
  if (isAdded)
    postCamerasChanged();
  return isAdded;
}

// False when the camera or the command is unknown; no notice is posted then.
bool RyQCameraCollectionData::removeCameraCommand(const QString &camera, const QString &command)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(camera) && !RyQ::isStringEmpty(command)))
    return false;
  std::string key;
  RyQ::toStdString(&key, command);
  lock("RyQCameraCollectionData::removeCameraCommand()");
  CameraInfo *info = findCamera(camera);
  const bool isRemoved = info != nullptr && info->myCommands.erase(key) != 0;
  unlock("RyQCameraCollectionData::removeCameraCommand()");
  if (isRemoved)
    postCamerasChanged();
  return isRemoved;
}

// Empty but not null for an unknown camera or command. A command stored with an empty request name
// looks the same, so hasCommand() is the way to tell them apart.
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

// -1 for an unknown camera or command.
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

// Builds the name from its arguments alone, without checking that the camera exists. For "Cam_1",
// "getPicture" with isSlow gives "Cam_1_SlowVideoData" and without it "Cam_1_VideoData". isSlow
// makes no difference to the camera data commands, and any other command gives a null string.
QString RyQCameraCollectionData::getDataTypeName(const QString &camera, const QString &command,
                                                 bool isSlow)
{
  if (command == "getCameraData" || command == "getCameraDataInt")
    return QString("%1_CameraData").arg(camera);
  if (command == "getPictureOptim" || command == "getPicture" || command == "getVideo")
    return QString(isSlow ? "%1_SlowVideoData" : "%1_VideoData").arg(camera);
  return QString();
}

// Refuses a name the camera already has; changeParam() and updateParam() are there to alter a
// stored value. Unlike a new command, a new parameter posts no notice.
bool RyQCameraCollectionData::addCameraParam(const QString &camera, const RyConfigArg &param)
{
  const std::string name = param.getName();
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(camera) && !name.empty()))
    return false;
  lock("RyQCameraCollectionData::addCameraParam()");
  CameraInfo *info = findCamera(camera);
  bool isAdded = info != nullptr;
  if (info != nullptr)
    for (const RyConfigArg &stored : info->myParams)
      if (name == stored.getName()) {
        isAdded = false;
        break;
      }
  if (isAdded)
    info->myParams.push_back(param);
  unlock("RyQCameraCollectionData::addCameraParam()");
  return isAdded;
}

// Removes at most one entry, which is enough as the names are unique. No notice is posted.
bool RyQCameraCollectionData::removeParam(const QString &camera, const QString &paramName)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(camera) && !RyQ::isStringEmpty(paramName)))
    return false;
  std::string name;
  RyQ::toStdString(&name, paramName);
  bool isRemoved = false;
  lock("RyQCameraCollectionData::removeParam()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr)
    for (auto it = info->myParams.begin(); it != info->myParams.end(); ++it)
      if (name == it->getName()) {
        // Erasing makes the iterator invalid, so the loop has to be left at once.
        info->myParams.erase(it);
        isRemoved = true;
        break;
      }
  unlock("RyQCameraCollectionData::removeParam()");
  return isRemoved;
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
  // Kept as std::string so that the sort goes by bytes; the conversion to QString follows after
  // it.
  std::vector<std::string> keys;
  lock("RyQCameraCollectionData::getParamNames()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr)
    for (const RyConfigArg &param : info->myParams)
      keys.push_back(param.getName());
  unlock("RyQCameraCollectionData::getParamNames()");
  // In key order (byte-wise), as the camera list and the commands are.
  std::sort(keys.begin(), keys.end());
  QStringList names;
  for (const std::string &key : keys)
    names.append(RyQ::toQString(key));
  return names;
}

// The value is copied out under the lock, so the caller's copy stays good when the stored one
// changes. On false, *param is untouched.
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

// A null string stands for an unknown camera, here and in the two display getters below.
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

// Adds a camera without data or producers, which come at the first request. A name in use is
// refused and its record stays as it is.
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
    qDebug("RyQCameraCollectionData::addCamera() camera %s already exists",
           RyLog::escaped(name.constData()).c_str());
    return false;
  }
  auto info = std::make_unique<CameraInfo>();
  info->myName = cameraName;
  info->myType = type;
  // Empty display texts fall back on the plain ones: a camera "Cam_1" of type "PTZ" without
  // display texts is shown as "Cam_1" and "PTZ".
  info->myDisplayName = RyQ::isStringEmpty(displayName) ? cameraName : displayName;
  info->myDisplayType = RyQ::isStringEmpty(displayType) ? type : displayType;
  std::string key;
  RyQ::toStdString(&key, cameraName);
  myCameras[key] = std::move(info);
  unlock("RyQCameraCollectionData::addCamera()");
  postCamerasChanged();
  return true;
}

// Takes the record out under the lock and lets go of it afterwards. An unknown camera gives false
// and no notice.
bool RyQCameraCollectionData::removeCamera(const QString &camera)
{
  if (RyQ::isStringEmpty(camera))
    return false;
  std::string key;
  RyQ::toStdString(&key, camera);
  // Keeps the record alive beyond the locked part, so that its destructor doesn't run inside it.
  std::vector<std::unique_ptr<CameraInfo>> removed;
  lock("RyQCameraCollectionData::removeCamera()");
  auto it = myCameras.find(key);
  const bool isFound = it != myCameras.end();
  if (isFound) {
    removed.push_back(std::move(it->second));
    myCameras.erase(it);
  }
  unlock("RyQCameraCollectionData::removeCamera()");
  // Unlocked: stopping the camera's producers talks to the connection.
  releaseCameras(std::move(removed));
  if (isFound)
    postCamerasChanged();
  return isFound;
}

// Empties the collection in one locked step, so no other thread sees half of the cameras. The
// records pass to the caller, who must hand them to releaseCameras() to keep the count of awaited
// cameras right.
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

// Expects records that are no longer in myCameras and ends their part in the initialisation before
// deleting them. Taking the vector by value makes this method their last owner.
void RyQCameraCollectionData::releaseCameras(std::vector<std::unique_ptr<CameraInfo>> cameras)
{
  bool isCheckDue = false;
  lock("RyQCameraCollectionData::releaseCameras()");
  for (const auto &info : cameras) {
    // From here on the camera's initialized signal can't reach the collection, so the camera isn't
    // counted down a second time.
    if (info->myCameraData != nullptr)
      QObject::disconnect(info->myCameraData, nullptr, this, nullptr);
    if (info->myIsInitPending) {
      info->myIsInitPending = false;
      // If two cameras are awaited and both are released, the count goes from 2 over 1 to 0, and
      // only the second step makes the check due. Cameras that weren't awaited leave it alone.
      --myPendingCameraCount;
      // The last camera waited for went: the collection need not wait.
      isCheckDue = myPendingCameraCount < 1 && myIsInitWanted;
    }
  }
  unlock("RyQCameraCollectionData::releaseCameras()");
  // The records' destructors run here, unlocked.
  cameras.clear();
  if (isCheckDue)
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(INIT_CHECK_SIGNAL_ID));
}

void RyQCameraCollectionData::clearCameras()
{
  // The records go after the lock is released: stopping the cameras'
  // producers talks to the connection.
  releaseCameras(takeCameras());
}

// Holds back change notices until endUpdate(). This is a switch and not a counter: with nested
// calls the first endUpdate() turns the notices on again.
void RyQCameraCollectionData::beginUpdate()
{
  myIsNotifying = false;
}

// Notices are switched on first, or the two posts below would be swallowed. Any number of
// held-back camera changes gives one camerasChanged, while the data change is posted in any case.
void RyQCameraCollectionData::endUpdate()
{
  myIsNotifying = true;
  lock("RyQCameraCollectionData::endUpdate()");
  const bool isPending = myIsCamerasChangedPending;
  unlock("RyQCameraCollectionData::endUpdate()");
  if (isPending)
    postCamerasChanged();
  postDataChanged();
}

// The flag is set even while notices are held back; that is how endUpdate() learns that something
// happened. It stays set until customEvent() delivers the event.
void RyQCameraCollectionData::postCamerasChanged()
{
  lock("RyQCameraCollectionData::postCamerasChanged()");
  myIsCamerasChangedPending = true;
  unlock("RyQCameraCollectionData::postCamerasChanged()");
  if (!myIsNotifying)
    return;
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(CAMERAS_CHANGED_SIGNAL_ID));
  postDataChanged();
}

// The two names travel in the event. The parameter event is posted even between beginUpdate() and
// endUpdate(); only the general data change is held back there.
void RyQCameraCollectionData::postParamSignal(const QString &camera, const QString &paramName,
                                              unsigned int signalId)
{
  QCoreApplication::postEvent(
    this, new RyQEmitSignalEvent(signalId, new QVariant(camera), new QVariant(paramName)));
  postDataChanged();
}

void RyQCameraCollectionData::postDataChanged()
{
  if (myIsNotifying)
    RyQDataSubject::postDataChanged();
}

// Going back to uninitialised takes effect at once, and so does repeating true. The step from
// false to true is only noted as wanted here and is completed by checkInit() or by the last
// awaited camera.
void RyQCameraCollectionData::setInitialized(bool isInitialized)
{
  lock("RyQCameraCollectionData::setInitialized()");
  myIsInitWanted = isInitialized;
  unlock("RyQCameraCollectionData::setInitialized()");
  // Becoming initialised waits for the check on the GUI thread, where the
  // cameras' data subjects are made.
  if (!isInitialized || this->isInitialized())
    RyQDataSubject::setInitialized(isInitialized);
  if (isInitialized)
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(INIT_CHECK_SIGNAL_ID));
}

// Asks for each camera's data, which also gets its producer going, and counts those that aren't
// ready. If none is left to wait for, the collection becomes initialised at once, as it does with
// no cameras at all.
void RyQCameraCollectionData::checkInit()
{
  lock("RyQCameraCollectionData::checkInit()");
  // While cameras are still awaited a new check would be of no use: the last of them completes the
  // step.
  if (!myIsInitWanted || myPendingCameraCount >= 1) {
    unlock("RyQCameraCollectionData::checkInit()");
    return;
  }
  // The names are copied because getCameraData() has to run unlocked, and the cameras may change
  // in the meantime.
  QStringList cameras;
  for (const auto &entry : myCameras)
    cameras.append(entry.second->myName);
  unlock("RyQCameraCollectionData::checkInit()");

  for (const QString &camera : cameras) {
    // Made unlocked: making a camera's data starts its producer.
    RyQCameraData *data = getCameraData(camera);
    // A camera that can't have data is not waited for, or it would hold up the collection for
    // good.
    if (data == nullptr || data->isInitialized())
      continue;
    lock("RyQCameraCollectionData::checkInit()");
    CameraInfo *info = findCamera(camera);
    // The camera may have been replaced since its data was fetched. The pending flag keeps the
    // count at one for each camera, however often the check runs.
    if (info != nullptr && info->myCameraData == data && !info->myIsInitPending) {
      info->myIsInitPending = true;
      ++myPendingCameraCount;
      connect(data, &RyQDataSubject::initialized, this,
              &RyQCameraCollectionData::handleCameraDataInitialized, Qt::UniqueConnection);
    }
    unlock("RyQCameraCollectionData::checkInit()");
  }

  lock("RyQCameraCollectionData::checkInit()");
  // Read again under the lock, as the wish may have been withdrawn while the cameras were being
  // asked.
  const bool isDone = myPendingCameraCount < 1 && myIsInitWanted;
  unlock("RyQCameraCollectionData::checkInit()");
  if (isDone)
    RyQDataSubject::setInitialized(true);
}

// Counts down one awaited camera. The one that brings the count to zero completes the
// initialisation, provided it is still wanted.
void RyQCameraCollectionData::handleCameraDataInitialized()
{
  auto *data = qobject_cast<RyQCameraData *>(sender());
  lock("RyQCameraCollectionData::handleCameraDataInitialized()");
  bool isCounted = data == nullptr;
  for (const auto &entry : myCameras) {
    CameraInfo *info = entry.second.get();
    // Only a camera still marked as pending counts, so a repeated signal doesn't lower the count
    // twice.
    if (data != nullptr && info->myCameraData == data && info->myIsInitPending) {
      info->myIsInitPending = false;
      isCounted = true;
      break;
    }
  }
  if (isCounted)
    --myPendingCameraCount;
  const bool isDone = isCounted && myPendingCameraCount <= 0 && myIsInitWanted;
  unlock("RyQCameraCollectionData::handleCameraDataInitialized()");
  // Each camera is awaited once; checkInit() connects it again if a later round needs it.
  if (data != nullptr)
    disconnect(data, &RyQDataSubject::initialized, this,
               &RyQCameraCollectionData::handleCameraDataInitialized);
  if (!isDone)
    return;
  qDebug("%sRyQCameraCollectionData::handleCameraDataInitialized() all cameras init",
         RyLog::escaped(qPrintable(RyQEnv::getIt()->getRobotName(myRobotId))).c_str());
  RyQDataSubject::setInitialized(true);
}

// Cuts the collection off from its producer. The cameras stay with their stopped producers, and
// since cameraMaker() now gives null, no new ones are made.
void RyQCameraCollectionData::clearProducer()
{
  RyQDataSubject::clearProducer();
  std::vector<RyQDataProducer *> producers;
  lock("RyQCameraCollectionData::clearProducer()");
  myCollectionProducer = nullptr;
  for (const auto &entry : myCameras) {
    if (entry.second->myCameraProducer != nullptr)
      producers.push_back(entry.second->myCameraProducer.get());
    if (entry.second->myVideoProducer != nullptr)
      producers.push_back(entry.second->myVideoProducer.get());
  }
  unlock("RyQCameraCollectionData::clearProducer()");
  // Unlocked: stopping talks to the connection.  Records are deleted on
  // the GUI thread only, where the producers are stopped too.
  for (RyQDataProducer *producer : producers)
    producer->stopProduction();
}

// Shared by changeParam() and updateParam(). The result tells whether the parameter exists and
// holds the value: an equal value gives true without a signal, an unknown name or a refused value
// gives false.
bool RyQCameraCollectionData::setParam(const QString &camera, const RyConfigArg &param,
                                       unsigned int signalId, bool isWhole)
{
  const std::string name = param.getName();
  bool isFound = false;
  bool isChanged = false;
  lock("RyQCameraCollectionData::setParam()");
  CameraInfo *info = findCamera(camera);
  if (info != nullptr)
    for (RyConfigArg &stored : info->myParams)
      if (name == stored.getName()) {
        // Compared before storing, because afterwards the two would be equal and no change could
        // be seen.
        isChanged = !stored.hasSameValue(param);
        if (isChanged && isWhole)
          stored = param;
        // The order of the terms matters: setValue() is called only for a changed value that
        // wasn't already taken over whole, and its answer then decides the result.
        isFound = !isChanged || isWhole || stored.setValue(param);
        break;
      }
  unlock("RyQCameraCollectionData::setParam()");
  if (isFound && isChanged)
    postParamSignal(camera, RyQ::toQString(name), signalId);
  return isFound;
}

// Sets only the value in the stored argument, which may refuse it, and reports paramChanged.
bool RyQCameraCollectionData::changeParam(const QString &camera, const RyConfigArg &param)
{
  return setParam(camera, param, PARAM_CHANGED_SIGNAL_ID, false);
}

// Replaces the whole stored argument, with everything it carries besides the value, and reports
// paramUpdated.
bool RyQCameraCollectionData::updateParam(const QString &camera, const RyConfigArg &param)
{
  return setParam(camera, param, PARAM_UPDATED_SIGNAL_ID, true);
}

// Only sends the notice: nothing stored is changed, nor is it checked that the parameter exists.
void RyQCameraCollectionData::postParamSaved(const QString &camera, const QString &paramName)
{
  postParamSignal(camera, paramName, PARAM_SAVED_SIGNAL_ID);
}

// Turns the posted events into signals in the thread the object lives in, whichever thread made
// the change. Events of other kinds go on to the base class.
void RyQCameraCollectionData::customEvent(QEvent *event)
{
  RyQEmitSignalEvent *signalEvent = event != nullptr ? RyQEmitSignalEvent::fromEvent(event)
                                                     : nullptr;
  const unsigned int id = signalEvent != nullptr ? signalEvent->getSignalId() : 0;
  if (id == CAMERAS_CHANGED_SIGNAL_ID) {
    lock("RyQCameraCollectionData::customEvent()");
    // Cleared before the signal goes out, so a change that a receiver makes in response sets it
    // anew and isn't lost.
    myIsCamerasChangedPending = false;
    unlock("RyQCameraCollectionData::customEvent()");
    emit camerasChanged();
    return;
  }
  if (id == INIT_CHECK_SIGNAL_ID) {
    checkInit();
    return;
  }
  if (id != PARAM_CHANGED_SIGNAL_ID && id != PARAM_UPDATED_SIGNAL_ID &&
      id != PARAM_SAVED_SIGNAL_ID) {
    RyQDataSubject::customEvent(event);
    return;
  }
  const QString camera =
    signalEvent->getSignalParam() != nullptr ? signalEvent->getSignalParam()->toString() : "";
  const QString param =
    signalEvent->getSignalParam2() != nullptr ? signalEvent->getSignalParam2()->toString() : "";
  // A parameter signal without both names would tell its receivers nothing, so it is dropped.
  if (camera.isEmpty() || param.isEmpty())
    return;
  if (id == PARAM_CHANGED_SIGNAL_ID)
    emit paramChanged(camera, param);
  else if (id == PARAM_UPDATED_SIGNAL_ID)
    emit paramUpdated(camera, param);
  else
    emit paramSaved(camera, param);
}
