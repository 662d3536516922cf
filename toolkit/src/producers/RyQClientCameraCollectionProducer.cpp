/*
 * Feeds a robot's camera collection from the server's packets and sends changed parameters back.
 * initCameraCollectionData() registers the handlers and asks for the list; a list packet is handed
 * to the object's own thread and replaces the collection's cameras, while a notice that the list
 * changed only asks for it again. Parameter packets update values or announce saved ones, then
 * post an event that asks for a new picture. The collection pointer is set and cleared under the
 * lock. stopProduction() has to take the handlers off the connection before the destructor deletes
 * them.
 */
#include "RyQClientCameraCollectionProducer.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <QVariant>

#include "RyClientArg.h"
#include "RyClientBase.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQCameraCollectionData.h"
#include "RyQClientCameraProducer.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientVideoProducer.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQPacketEvent.h"
#include "RyQVideoData.h"

namespace {

// The event by which a parameter update asks for a new picture of the
// camera on the GUI thread (where the picture subject may be made).
const unsigned int PICTURE_WANTED_SIGNAL_ID = 79363;
// The packet event that carries a camera list to the GUI thread.
const int CAMERA_LIST_PACKET = 1;

// The fewest bytes of a camera record: four empty strings and two counts.
const int MIN_CAMERA_BYTES = 8;
// Of a command record: two empty strings and the interval.
const int MIN_COMMAND_BYTES = 6;
// Of a parameter record: empty name and description, priority and type.
const int MIN_PARAM_BYTES = 4;

// Bounds the counts that a packet claims. With 100 bytes of data and 40 read, 60 are left: room
// for at most 7 cameras of 8 bytes, so a count of 8 is refused before any record is read.
int remaining(RyNetPacket *packet)
{
  return packet->getDataLength() - packet->getDataReadLength();
}

} // namespace

RyQClientCameraCollectionProducer::RyQClientCameraCollectionProducer(RyClientBase *client)
  : QObject(nullptr), myClient(client), myBuffer{}
{
  RYQ_ASSERT(client != NULL);
  myCameraListCB =
      new Handler(this, &RyQClientCameraCollectionProducer::handleCollectionDataPacket, nullptr);
  myCameraListUpdatedCB = new Handler(
      this, &RyQClientCameraCollectionProducer::handleCameraListUpdatedPacket, nullptr);
  myParamUpdatedCB =
      new Handler(this, &RyQClientCameraCollectionProducer::handleParamUpdatedPacket, nullptr);
  myParamSavedCB =
      new Handler(this, &RyQClientCameraCollectionProducer::handleParamSavedPacket, nullptr);
}

RyQClientCameraCollectionProducer::~RyQClientCameraCollectionProducer()
{
  for (Handler *handler : {myCameraListCB, myCameraListUpdatedCB, myParamUpdatedCB, myParamSavedCB})
    delete handler;
}

const char *RyQClientCameraCollectionProducer::logPrefix()
{
  return myCameraCollectionData != nullptr ? RyQ::logPrefix(myCameraCollectionData->robotId())
                                           : "";
}

// Only ties the collection to this producer, without handlers or requests. A collection already
// set is kept, here and in initCameraCollectionData(), until stopProduction() clears it.
void RyQClientCameraCollectionProducer::setCameraCollectionData(
    RyQCameraCollectionData *collection)
{
  if (!RYQ_ASSERT(collection != NULL))
    return;
  lock();
  if (RYQ_ASSERT(myCameraCollectionData == NULL))
    myCameraCollectionData = collection;
  unlock();
}

void RyQClientCameraCollectionProducer::initCameraCollectionData(
    RyQCameraCollectionData *collection)
{
  if (!RYQ_ASSERT(myClient != NULL) || !RYQ_ASSERT(collection != NULL))
    return;
  lock();
  if (!RYQ_ASSERT(myCameraCollectionData == NULL))
  {
    unlock();
    return;
  }
  myCameraCollectionData = collection;
  unlock();
  // The handlers go on before the requests are sent, so that even a quick answer finds them. The
  // lock is free by now, since the parameter handlers take it themselves.
  myClient->addHandler("getCameraList", myCameraListCB);
  myClient->addHandler("cameraListUpdated", myCameraListUpdatedCB);
  myClient->addHandler("cameraParamUpdated", myParamUpdatedCB);
  myClient->addHandler("setCameraParams", myParamSavedCB);
  myClient->requestOnce("getCameraList");
  myClient->request("cameraListUpdated", -1);
  myClient->request("cameraParamUpdated", -1);
  lock();
  connect(collection, &RyQCameraCollectionData::paramChanged, this,
          &RyQClientCameraCollectionProducer::handleParamChanged);
  unlock();
}

// Not the way to begin: initCameraCollectionData() does that, as a collection is needed.
void RyQClientCameraCollectionProducer::start() { RYQ_ASSERT(false); }

void RyQClientCameraCollectionProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler("getCameraList", myCameraListCB);
  myClient->remHandler("cameraListUpdated", myCameraListUpdatedCB);
  myClient->remHandler("cameraParamUpdated", myParamUpdatedCB);
  myClient->remHandler("setCameraParams", myParamSavedCB);
  lock();
  // The pointer is cleared under the lock but kept in a local, so queued events find no collection
  // from here on, while clearProducer() can still be called on it. A second call finds null and
  // skips that step.
  RyQCameraCollectionData *collection = myCameraCollectionData;
  myCameraCollectionData = nullptr;
  if (collection != nullptr)
    disconnect(collection, nullptr, this, nullptr);
  unlock();
  // Unlocked: the collection stops its cameras' producers, which takes
  // their handlers off the connection.
  if (collection != nullptr)
    collection->clearProducer();
}

// Reads one camera in packet order: name, type, display name, display type, commands, parameters.
// False ends the whole list; the cameras added so far stay in the collection, and this one may
// stay too with part of its records.
bool RyQClientCameraCollectionProducer::readCamera(RyNetPacket *packet,
                                                   RyQCameraCollectionData *collection)
{
  char name[512] = "";
  char type[512] = "";
  char displayName[512] = "";
  char displayType[512] = "";
  packet->bufToStr(name, sizeof(name));
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(RyQ::toQString(name))))
    return false;
  packet->bufToStr(type, sizeof(type));
  packet->bufToStr(displayName, sizeof(displayName));
  packet->bufToStr(displayType, sizeof(displayType));
  const int commandCount = packet->readInt16();
  // With 30 bytes left, up to 5 commands pass and 6 are refused. A negative count passes as well,
  // and the loop below then runs zero times.
  if (!packet->isValid() || commandCount > remaining(packet) / MIN_COMMAND_BYTES)
  {
    RyLog::log(RyLog::Normal, "%sRyQClientCameraCollectionProducer: camera %s is cut short or "
               "claims more commands than its packet holds; the list ends here",
               logPrefix(), RyLog::escaped(name).c_str());
    return false;
  }
  const QString camera = RyQ::toQString(name);
  if (!collection->addCamera(camera, RyQ::toQString(type), RyQ::toQString(displayName),
                             RyQ::toQString(displayType)))
  {
    qWarning("%sRyQClientCameraCollectionProducer::handleCollectionDataPacket() error occurred "
             "for camera %s, discontinuing processing",
             logPrefix(), RyLog::escaped(name).c_str());
    return false;
  }
  for (int i = 0; i < commandCount; ++i)
  {
    char command[512] = "";
    char commandName[512] = "";
    packet->bufToStr(command, sizeof(command));
    packet->bufToStr(commandName, sizeof(commandName));
    int interval = packet->readInt32();
    // Leaves only the loop; the validity check after the parameter count is what ends the list.
    if (!packet->isValid())
      break;
    // The user's preferences may override the server's interval.
    if (auto *toolkit = qobject_cast<RyQClientRobotToolkit *>(
            RyQEnv::getIt()->getToolkit(collection->robotId())))
      interval = toolkit->getCameraRequestInterval(camera, RyQ::toQString(command), interval);
    qDebug("%sRyQClientCameraCollectionProducer::handleCollectionDataPacket() about to add camera "
           "%s command %s interval %i",
           logPrefix(), RyLog::escaped(name).c_str(), RyLog::escaped(command).c_str(), interval);
    // A command the collection turns down is only logged: its bytes have been read, so the next
    // record still starts in the right place. The same goes for parameters further down.
    if (!collection->addCameraCommand(camera, RyQ::toQString(command),
                                      RyQ::toQString(commandName), interval))
      qDebug("%sRyQClientCameraCollectionProducer::handleCollectionDataPacket() error occurred "
             "for camera %s (command = %s)",
             logPrefix(), RyLog::escaped(name).c_str(), RyLog::escaped(command).c_str());
  }
  const int paramCount = packet->readInt16();
  if (!packet->isValid() || paramCount > remaining(packet) / MIN_PARAM_BYTES)
  {
    RyLog::log(RyLog::Normal, "%sRyQClientCameraCollectionProducer: camera %s is cut short or "
               "claims more parameters than its packet holds; the list ends here",
               logPrefix(), RyLog::escaped(name).c_str());
    return false;
  }
  RyClientArg reader(false, 4);
  // Records of a type it does not know are the robot's to repeat.
  if (myClient != nullptr)
    reader.setLogLimiter(myClient->getPeerLog());
  RyConfigArg param;
  for (int i = 0; i < paramCount; ++i)
  {
    if (!reader.createArg(packet, param))
    {
      // The records that follow can no longer be read in step.
      RyLog::log(RyLog::Normal, "%sRyQClientCameraCollectionProducer: parameter #%i of camera "
                 "%s cannot be read; the list ends here",
                 logPrefix(), i, RyLog::escaped(name).c_str());
      return false;
    }
    qDebug("%sRyQClientCameraCollectionProducer::handleCollectionDataPacket() read param = %s",
           logPrefix(), RyLog::escaped(param.getName()).c_str());
    if (!collection->addCameraParam(camera, param))
      qDebug("%sRyQClientCameraCollectionProducer::handleCollectionDataPacket()                "
             "error occurred adding camera %s (param = %s)",
             logPrefix(), RyLog::escaped(name).c_str(), RyLog::escaped(param.getName()).c_str());
  }
  return true;
}

// Can run twice for one packet. Off the object's thread it only posts the packet, and
// customEvent() then calls it again on the right thread. Nothing is read from the packet before
// the hand-over, so the second run starts at the camera count.
void RyQClientCameraCollectionProducer::handleCollectionDataPacket(RyNetPacket *packet)
{
  RyQCameraCollectionData *collection = myCameraCollectionData;
  if (!RYQ_ASSERT((packet != NULL) && (collection != NULL)))
    return;
  if (QThread::currentThread() != thread())
  {
    // Replacing the list deletes the cameras' subjects and producers,
    // which belong to the GUI thread: the list is read there.
    QCoreApplication::postEvent(this, new RyQPacketEvent(CAMERA_LIST_PACKET, packet));
    return;
  }
  const int cameraCount = packet->readInt16();
  // The check comes before the clearing, so a refused list leaves the old cameras in place. With
  // 80 bytes left, 10 cameras are the most that pass.
  if (!packet->isValid() || cameraCount > remaining(packet) / MIN_CAMERA_BYTES)
  {
    RyLog::log(RyLog::Normal, "%sRyQClientCameraCollectionProducer: refused a camera list of %i "
               "cameras in %i bytes",
               logPrefix(), cameraCount, remaining(packet));
    return;
  }
  // The list replaces the previous one whole, announced once.
  collection->beginUpdate();
  if (!collection->isEmpty())
  {
    collection->clearCameras();
    collection->postCamerasChanged();
  }
  // A failed camera breaks out of the loop rather than returning, since endUpdate() has to close
  // beginUpdate(). A shortened or empty list still marks the collection as initialized.
  for (int i = 0; i < cameraCount; ++i)
    if (!readCamera(packet, collection))
      break;
  collection->endUpdate();
  collection->setInitialized(true);
}

// The packet's content is not read; the new list comes as the answer to this request, through
// handleCollectionDataPacket().
void RyQClientCameraCollectionProducer::handleCameraListUpdatedPacket(RyNetPacket *)
{
  if (myClient != nullptr)
    myClient->requestOnce("getCameraList");
}

void RyQClientCameraCollectionProducer::handleParamUpdatedPacket(RyNetPacket *packet)
{
  handleParamsUpdatedPacket(packet, false);
}

void RyQClientCameraCollectionProducer::handleParamSavedPacket(RyNetPacket *packet)
{
  handleParamsUpdatedPacket(packet, true);
}

// Serves two packets of one layout: the camera's name, then pairs of parameter name and value,
// ended by an empty name. For an update the values go into the collection; for a saved notice only
// the names are announced. The lock is held from the check of the pointer to the last pair, so
// stopProduction() cannot clear it halfway.
void RyQClientCameraCollectionProducer::handleParamsUpdatedPacket(RyNetPacket *packet,
                                                                  bool isSaved)
{
  lock();
  if (!RYQ_ASSERT((packet != NULL) && (myCameraCollectionData != NULL)))
  {
    unlock();
    return;
  }
  char cameraName[512] = "";
  packet->bufToStr(cameraName, sizeof(cameraName));
  const QString camera = RyQ::toQString(cameraName);
  RyClientArg reader(false, 4);
  while (packet->isValid())
  {
    char paramName[512] = "";
    packet->bufToStr(paramName, sizeof(paramName));
    if (paramName[0] == '\0' || !packet->isValid())
      break;
    RyConfigArg param;
    // The known parameter is fetched first because the packet gives only a name and a value: it
    // tells bufToArgValue() how to read that value, which then replaces the one in this local
    // copy.
    if (!myCameraCollectionData->getParam(camera, RyQ::toQString(paramName), &param))
    {
      // Its value's width is unknown: what follows would be misread.
      RyLog::log(RyLog::Normal, "%sRyQClientCameraCollectionProducer::handleParamsUpdatedPacket() "
                 "camera %s param %s not found; the rest of the update is left unread",
                 logPrefix(), RyLog::escaped(cameraName).c_str(),
                 RyLog::escaped(paramName).c_str());
      break;
    }
    if (!reader.bufToArgValue(packet, param) || !packet->isValid())
    {
      qDebug("%sRyQClientCameraCollectionProducer::handleParamsUpdatedPacket() camera %s param %s "
             "value not read",
             logPrefix(), RyLog::escaped(cameraName).c_str(), RyLog::escaped(paramName).c_str());
      // A value cut short or out of bounds: its bytes were taken, go on
      // only while the packet still reads.
      continue;
    }
    // The value had to be read even though a saved notice does not use it, to bring the packet to
    // the next name.
    if (isSaved)
    {
      myCameraCollectionData->postParamSaved(camera, RyQ::toQString(paramName));
    }
    else if (!myCameraCollectionData->updateParam(camera, param))
    {
      qDebug("%sRyQClientCameraCollectionProducer::handleParamsUpdatedPacket() camera %s param %s "
             "not set",
             logPrefix(), RyLog::escaped(cameraName).c_str(), RyLog::escaped(paramName).c_str());
    }
  }
  unlock();
  // Posted after either kind of packet, even if no value was changed. customEvent() does nothing
  // for a camera without video data.
  QCoreApplication::postEvent(
      this, new RyQEmitSignalEvent(PICTURE_WANTED_SIGNAL_ID, new QVariant(camera)));
}

void RyQClientCameraCollectionProducer::customEvent(QEvent *event)
{
  if (event->type() == RyQPacketEvent::eventType())
  {
    auto *packetEvent = static_cast<RyQPacketEvent *>(event);
    // A list still queued when stopProduction() ran finds no collection and is dropped.
    if (packetEvent->getPacketType() == CAMERA_LIST_PACKET && myCameraCollectionData != nullptr)
      handleCollectionDataPacket(packetEvent->getPacket());
    return;
  }
  RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
  if (sigEvt != nullptr && sigEvt->getSignalId() == PICTURE_WANTED_SIGNAL_ID &&
      sigEvt->getSignalParam() != nullptr)
  {
    // Held just long enough to copy the pointer; the video producer is called without the lock.
    lock();
    RyQCameraCollectionData *collection = myCameraCollectionData;
    unlock();
    // The new picture shows the effect of the change.
    if (collection != nullptr)
      if (RyQVideoData *video = collection->getVideoData(sigEvt->getSignalParam()->toString()))
        if (auto *producer = dynamic_cast<RyQVideoProducer *>(video->getProducer()))
          producer->requestImmediately();
    return;
  }
  QObject::customEvent(event);
}

// Sends a value changed in the collection to the server: camera, parameter name, value and an
// empty name as the end, the layout that handleParamsUpdatedPacket() reads. The answer comes under
// the same command name and goes to handleParamSavedPacket().
void RyQClientCameraCollectionProducer::handleParamChanged(const QString &cameraName,
                                                           const QString &paramName)
{
  lock();
  if (!RYQ_ASSERT(myCameraCollectionData != NULL))
  {
    unlock();
    return;
  }
  RyConfigArg param;
  const bool isFound = myCameraCollectionData->getParam(cameraName, paramName, &param);
  if (!RYQ_ASSERT(isFound))
  {
    unlock();
    return;
  }
  std::string camera;
  std::string name;
  RyQ::toStdString(&camera, cameraName);
  RyQ::toStdString(&name, paramName);
  RyNetPacket request(32005);
  request.writeString(camera.c_str());
  request.writeString(name.c_str());
  RyClientArg writer(false, 4);
  writer.argValueToBuf(param, &request);
  request.writeString("");
  // The request now holds all it needs, so the lock is not kept while sending.
  unlock();
  if (myClient != nullptr)
    myClient->requestOnce("setCameraParams", &request);
}

// Returns null for a camera that offers neither command, so callers have to expect that. Either
// one is enough; an empty command name from the collection counts as the command missing.
RyQCameraProducer *RyQClientCameraCollectionProducer::createCameraProducer(
    const QString &cameraName)
{
  lock();
  if (!RYQ_ASSERT(myCameraCollectionData != NULL))
  {
    unlock();
    return nullptr;
  }
  const bool hasCommand =
      !myCameraCollectionData->getCommandName(cameraName, "getCameraData").isEmpty() ||
      !myCameraCollectionData->getCommandName(cameraName, "getCameraDataInt").isEmpty();
  RyQCameraProducer *producer =
      hasCommand ? new RyQClientCameraProducer(cameraName, myCameraCollectionData, myClient)
                 : nullptr;
  unlock();
  return producer;
}

// The same rule with getPicture and getVideo: a camera with only getVideo gets a producer, one
// with only getCameraData gets null.
RyQVideoProducer *RyQClientCameraCollectionProducer::createVideoProducer(const QString &cameraName)
{
  lock();
  if (!RYQ_ASSERT(myCameraCollectionData != NULL))
  {
    unlock();
    return nullptr;
  }
  const bool hasCommand =
      !myCameraCollectionData->getCommandName(cameraName, "getPicture").isEmpty() ||
      !myCameraCollectionData->getCommandName(cameraName, "getVideo").isEmpty();
  RyQVideoProducer *producer =
      hasCommand ? new RyQClientVideoProducer(cameraName, myCameraCollectionData, myClient)
                 : nullptr;
  unlock();
  return producer;
}
