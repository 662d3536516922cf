#include "RyQClientCameraProducer.h"

#include <QVariant>
#include <QtDebug>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraCommandNames.h"
#include "RyQCameraData.h"
#include "RyQClientRobotToolkit.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

namespace
{
// Indexes of myIsRegistered.
enum Registered
{
  DATA_HANDLER = 0,
  INFO_HANDLER = 1,
  MODE_LIST_HANDLER = 2,
  MODE_UPDATED_HANDLER = 3
};
} // namespace

std::unique_ptr<RyQClientCameraProducer::PacketFunctor>
RyQClientCameraProducer::makeFunctor(void (RyQClientCameraProducer::*handler)(RyNetPacket *))
{
  return std::make_unique<PacketFunctor>(this, handler);
}

RyQClientCameraProducer::RyQClientCameraProducer(const QString &cameraName,
                                                 RyQCameraCollectionData *collection,
                                                 RyClientBase *client)
  : myCameraCollection(collection), myClient(client)
{
  RyQ::toStdString(&myCameraName, cameraName);
  RYQ_ASSERT((myClient != NULL) && !myCameraName.empty() && (myCameraCollection != NULL));
  if (myCameraCollection == nullptr)
    return;

  auto name = [&](const char *command) {
    std::string result;
    RyQ::toStdString(&result, myCameraCollection->getCommandName(cameraName, command));
    return result;
  };

  myDataPacketName = name(RyQCameraCommandNames::GET_CAMERA_DATA);
  if (!myDataPacketName.empty())
  {
    myDataFunctor = makeFunctor(&RyQClientCameraProducer::handleDataPacket);
    myDataCommand = RyQCameraCommandNames::GET_CAMERA_DATA;
  }
  else
  {
    myDataPacketName = name(RyQCameraCommandNames::GET_CAMERA_DATA_INT);
    if (!myDataPacketName.empty())
    {
      myDataFunctor = makeFunctor(&RyQClientCameraProducer::handleIntDataPacket);
      myDataCommand = RyQCameraCommandNames::GET_CAMERA_DATA_INT;
    }
  }
  if (!myDataCommand.empty())
  {
    myDataTypeName =
      myCameraCollection->getDataTypeName(cameraName, RyQ::toQString(myDataCommand), false);
    myRequestInterval =
      RyQClientRobotToolkit::getRequestInterval(myDataTypeName, myCameraCollection->robotId());
  }

  myInfoPacketName = name(RyQCameraCommandNames::GET_CAMERA_INFO);
  if (!myInfoPacketName.empty())
  {
    myInfoFunctor = makeFunctor(&RyQClientCameraProducer::handleInfoPacket);
  }
  else
  {
    myInfoPacketName = name(RyQCameraCommandNames::GET_CAMERA_INFO_INT);
    if (!myInfoPacketName.empty())
      myInfoFunctor = makeFunctor(&RyQClientCameraProducer::handleIntInfoPacket);
  }

  myModeListPacketName = name(RyQCameraCommandNames::GET_CAMERA_MODE_LIST);
  if (!myModeListPacketName.empty())
    myModeListFunctor = makeFunctor(&RyQClientCameraProducer::handleModeListPacket);
  myModeUpdatedPacketName = name(RyQCameraCommandNames::CAMERA_MODE_UPDATED);
  if (!myModeUpdatedPacketName.empty())
    myModeUpdatedFunctor = makeFunctor(&RyQClientCameraProducer::handleModeUpdatedPacket);
}

RyQClientCameraProducer::~RyQClientCameraProducer()
{
  // The functors go with the producer: the connection must not keep them.
  bool isRegistered = false;
  for (bool registered : myIsRegistered)
    isRegistered = isRegistered || registered;
  if (isRegistered)
    stopProduction();
}

void RyQClientCameraProducer::addHandler(const std::string &name, PacketFunctor *functor)
{
  int index = -1;
  if (functor == myDataFunctor.get())
    index = DATA_HANDLER;
  else if (functor == myInfoFunctor.get())
    index = INFO_HANDLER;
  else if (functor == myModeListFunctor.get())
    index = MODE_LIST_HANDLER;
  else if (functor == myModeUpdatedFunctor.get())
    index = MODE_UPDATED_HANDLER;
  if (functor == nullptr || name.empty() || index < 0)
    return;
  if (myClient->addHandler(name.c_str(), functor))
  {
    lock();
    myIsRegistered[index] = true;
    unlock();
  }
}

std::string RyQClientCameraProducer::getDataCommand()
{
  lock();
  const std::string command = myDataCommand;
  unlock();
  return command;
}

int RyQClientCameraProducer::getRequestInterval()
{
  lock();
  const int interval = myRequestInterval;
  unlock();
  return interval;
}

void RyQClientCameraProducer::setCameraData(RyQCameraData *cameraData)
{
  lock();
  if (!RYQ_ASSERT(cameraData != NULL) || !RYQ_ASSERT(myCameraData == NULL) ||
      !RYQ_ASSERT(myClient != NULL))
  {
    unlock();
    return;
  }
  myCameraData = cameraData;
  if (myRobotData == nullptr && cameraData->robotId() != RyQ::NULL_ROBOT_ID)
  {
    if (RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(cameraData->robotId()))
      myRobotData = toolkit->getRobotData();
  }
  const int interval = myRequestInterval;
  // Ready before anything is asked for: a quick server's first replies
  // must not be refused as early.
  myIsInitialized = true;
  unlock();

  addHandler(myDataPacketName, myDataFunctor.get());
  // A position the server does not serve never comes: nothing to wait for.
  if (interval <= 0 || myDataPacketName.empty() || !myClient->hasData(myDataPacketName.c_str()))
    cameraData->setInitialized(true);
  else
    myClient->request(myDataPacketName.c_str(), interval);

  requestOneShot(INFO, myInfoPacketName, myInfoFunctor.get());
  requestOneShot(MODE_LIST, myModeListPacketName, myModeListFunctor.get());
  // The current mode also comes whenever it changes.
  if (requestOneShot(MODE, myModeUpdatedPacketName, myModeUpdatedFunctor.get()))
    myClient->request(myModeUpdatedPacketName.c_str(), -1);
}

bool RyQClientCameraProducer::requestOneShot(OneShot which, const std::string &name,
                                             PacketFunctor *functor)
{
  if (functor == nullptr || name.empty() || !myClient->hasData(name.c_str()))
    return false;
  addHandler(name, functor);
  lock();
  myIsRequested[which] = true;
  unlock();
  myClient->requestOnce(name.c_str());
  return true;
}

bool RyQClientCameraProducer::beginPacket(RyNetPacket *packet, const char *handlerName,
                                          bool needsInit)
{
  lock();
  if (!RYQ_ASSERT((packet != NULL) && (myCameraData != NULL)))
  {
    unlock();
    return false;
  }
  if (needsInit && !myIsInitialized)
  {
    unlock();
    RyLog::log(RyLog::Terse, "RyQClientCameraProducer: %s called before initialized",
               handlerName);
    return false;
  }
  return true;
}

void RyQClientCameraProducer::handlePosition(RyNetPacket *packet, double scale,
                                             const char *handlerName)
{
  if (!beginPacket(packet, handlerName, true))
    return;
  if (myRobotData != nullptr)
    myCameraData->setPose(myRobotData->x(), myRobotData->y(), myRobotData->heading());
  const double pan = packet->readInt16() / scale;
  const double tilt = packet->readInt16() / scale;
  const double zoom = packet->readInt16() / scale;
  if (packet->isValid())
    myCameraData->setPanTiltZoom(pan, tilt, zoom);
  else
    RyLog::log(RyLog::Normal, "RyQClientCameraProducer: %s: short packet for %s dropped",
               handlerName, RyLog::escaped(myCameraName).c_str());
  checkInit();
  unlock();
}

void RyQClientCameraProducer::handleInfo(RyNetPacket *packet, double scale,
                                         const char *handlerName)
{
  if (!beginPacket(packet, handlerName, true))
    return;
  double limits[6];
  for (double &limit : limits)
    limit = packet->readInt16() / scale;
  const bool flag = packet->readInt8() != 0;
  if (packet->isValid())
  {
    myCameraData->setCameraInfo(limits[0], limits[1], limits[2], limits[3], limits[4],
                                limits[5], flag);
    myIsReceived[INFO] = true;
  }
  else
  {
    RyLog::log(RyLog::Normal, "RyQClientCameraProducer: %s: short packet for %s dropped",
               handlerName, RyLog::escaped(myCameraName).c_str());
  }
  unlock();
}

void RyQClientCameraProducer::handleDataPacket(RyNetPacket *packet)
{
  handlePosition(packet, 100.0, "handleDataPacket");
}

void RyQClientCameraProducer::handleIntDataPacket(RyNetPacket *packet)
{
  handlePosition(packet, 1.0, "handleIntDataPacket");
}

void RyQClientCameraProducer::handleInfoPacket(RyNetPacket *packet)
{
  handleInfo(packet, 100.0, "handleInfoPacket");
}

void RyQClientCameraProducer::handleIntInfoPacket(RyNetPacket *packet)
{
  handleInfo(packet, 1.0, "handleIntInfoPacket");
}

void RyQClientCameraProducer::handleModeListPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet, "handleModeListPacket", false))
    return;
  const int count = packet->readUInt16();
  QStringList modes;
  // Each name takes at least its terminating byte: a count beyond what the
  // packet holds is refused before anything is read.
  const int remaining = static_cast<int>(packet->getDataLength()) -
                        static_cast<int>(packet->getDataReadLength());
  if (packet->isValid() && count <= remaining)
  {
    for (int i = 0; i < count && packet->isValid(); ++i)
    {
      packet->bufToStr(myReadBuffer, sizeof(myReadBuffer));
      modes.append(RyQ::toQString(myReadBuffer));
    }
  }
  if (packet->isValid() && count <= remaining)
  {
    myCameraData->setCameraModeList(modes);
    myIsReceived[MODE_LIST] = true;
  }
  else
  {
    RyLog::log(RyLog::Normal, "RyQClientCameraProducer: mode list of %s refused: %d names "
                              "announced in %d bytes",
               RyLog::escaped(myCameraName).c_str(), count, remaining);
  }
  unlock();
}

void RyQClientCameraProducer::handleModeUpdatedPacket(RyNetPacket *packet)
{
  if (!beginPacket(packet, "handleModeUpdatedPacket", false))
    return;
  packet->bufToStr(myReadBuffer, sizeof(myReadBuffer));
  const QString mode = RyQ::toQString(myReadBuffer);
  if (mode == RyQCameraData::LOOK_AT_POINT_MODE)
  {
    const int first = packet->readInt32();
    const int second = packet->readInt32();
    if (packet->isValid())
      myCameraData->setCameraMode(mode, QList<QVariant>{first, second});
  }
  else if (packet->isValid())
  {
    myCameraData->setCameraMode(mode);
  }
  if (packet->isValid())
    myIsReceived[MODE] = true;
  else
    RyLog::log(RyLog::Normal, "RyQClientCameraProducer: short mode packet for %s dropped",
               RyLog::escaped(myCameraName).c_str());
  unlock();
}

void RyQClientCameraProducer::checkInit()
{
  if (myCameraData == nullptr)
    return;
  if (myCameraData->isInitialized())
  {
    myCameraData->setInitialized(true);
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (myIsRequested[i] && !myIsReceived[i])
      return;
  qDebug("%sRyQClientCameraProducer::checkInit() %s all data received",
         RyQ::logPrefix(myCameraData->robotId()), RyLog::escaped(myCameraName).c_str());
  myCameraData->setInitialized(true);
}

int RyQClientCameraProducer::rereadInterval()
{
  if (myCameraCollection != nullptr && !myDataTypeName.isEmpty())
    myRequestInterval =
      RyQClientRobotToolkit::getRequestInterval(myDataTypeName, myCameraCollection->robotId());
  return myRequestInterval;
}

void RyQClientCameraProducer::start()
{
  lock();
  if (!RYQ_ASSERT(myClient != NULL))
  {
    unlock();
    return;
  }
  const int interval = rereadInterval();
  unlock();
  if (myDataPacketName.empty())
    return;
  myClient->stopRequest(myDataPacketName.c_str());
  if (interval > 0)
    myClient->request(myDataPacketName.c_str(), interval);
}

void RyQClientCameraProducer::pause()
{
  lock();
  if (myIsPaused)
  {
    unlock();
    return;
  }
  myIsPaused = true;
  unlock();
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  if (!myDataPacketName.empty())
    myClient->stopRequest(myDataPacketName.c_str());
}

void RyQClientCameraProducer::resume()
{
  lock();
  if (!myIsPaused)
  {
    unlock();
    return;
  }
  myIsPaused = false;
  if (!RYQ_ASSERT(myClient != NULL))
  {
    unlock();
    return;
  }
  const int interval = rereadInterval();
  unlock();
  if (interval > 0 && !myDataPacketName.empty())
    myClient->request(myDataPacketName.c_str(), interval);
}

bool RyQClientCameraProducer::isPaused()
{
  lock();
  const bool paused = myIsPaused;
  unlock();
  return paused;
}

void RyQClientCameraProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  lock();
  bool registered[4];
  for (int i = 0; i < 4; ++i)
  {
    registered[i] = myIsRegistered[i];
    myIsRegistered[i] = false;
  }
  unlock();
  // Unlocked: the connection runs a handler under its own lock and the
  // handler takes ours.  Once removed, no handler of ours runs any more.
  if (registered[DATA_HANDLER])
    myClient->remHandler(myDataPacketName.c_str(), myDataFunctor.get());
  if (registered[INFO_HANDLER])
    myClient->remHandler(myInfoPacketName.c_str(), myInfoFunctor.get());
  if (registered[MODE_LIST_HANDLER])
    myClient->remHandler(myModeListPacketName.c_str(), myModeListFunctor.get());
  if (registered[MODE_UPDATED_HANDLER])
    myClient->remHandler(myModeUpdatedPacketName.c_str(), myModeUpdatedFunctor.get());

  // The subject is let go under the lock, so a handler that began before
  // the removal has finished with it.
  lock();
  RyQCameraData *cameraData = myCameraData;
  myCameraData = nullptr;
  myIsInitialized = false;
  unlock();
  if (cameraData != nullptr)
    cameraData->clearProducer();
}
