/*
 * Fetches the pictures of one camera from the robot's server and writes them into a RyQVideoData.
 * The constructor chooses the request the camera offers, and setVideoData() registers a packet
 * handler and a network cycle callback. On a cycle, requestVideoPacket() asks for a picture if one
 * is due, and handleVideoPacket() stores the answer and updates the times and counts that decide
 * the next request. These fields are shared under the producer's lock, which is released before
 * calls into the client.
 */
#include "RyQClientVideoProducer.h"

#include <QtDebug>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraCommandNames.h"
#include "RyQClientRobotToolkit.h"
#include "RyQGlobal.h"
#include "RyQRobotCommander.h"
#include "RyQVideoData.h"
#include "RyTime.h"

namespace
{
// An answer missing this long lets the producer ask again.
const long long RETRY_MS = 5000;
// The argument of every picture request; its meaning is the server's.
const uint8_t PICTURE_REQUEST_ARGUMENT = 90;
} // namespace

// If the collection is null or the camera offers none of the commands, this returns early with an
// empty packet name and no functors. setVideoData() then refuses to attach anything.
RyQClientVideoProducer::RyQClientVideoProducer(const QString &cameraName,
                                               RyQCameraCollectionData *collection,
                                               RyClientBase *client)
  : QObject(nullptr), myCameraCollection(collection), myClient(client)
{
  RyQ::toStdString(&myCameraName, cameraName);
  // Both times begin at the present, so the timed request waits for half an interval instead of
  // firing on the first cycle.
  myLastRequestTime = now();
  myLastPictureTime = myLastRequestTime;
  if (!RYQ_ASSERT(myCameraCollection != NULL))
    return;
  myRobotId = myCameraCollection->robotId();

  // The order is the preference: the first command with a packet name for this camera wins, and
  // the later ones are not looked at.
  for (const char *command : {RyQCameraCommandNames::GET_PICTURE_OPTIM,
                              RyQCameraCommandNames::GET_PICTURE, RyQCameraCommandNames::GET_VIDEO})
  {
    const QString packetName = myCameraCollection->getCommandName(cameraName, command);
    if (!RyQ::isStringEmpty(packetName))
    {
      myCommand = command;
      RyQ::toStdString(&myPacketName, packetName);
      break;
    }
  }
  if (myPacketName.empty())
    return;

  const QString command = RyQ::toQString(myCommand);
  myDataName = myCameraCollection->getDataTypeName(cameraName, command, false);
  mySlowDataName = myCameraCollection->getDataTypeName(cameraName, command, true);
  // Needs myRobotId and both data names, which are set just above.
  readIntervals();
  myRequestInterval = myFastInterval;
  myVideoPacketCB = std::make_unique<RyFunctor1C<RyQClientVideoProducer, RyNetPacket *>>(
    this, &RyQClientVideoProducer::handleVideoPacket);
  myCycleCB = std::make_unique<RyFunctorC<RyQClientVideoProducer>>(
    this, &RyQClientVideoProducer::requestVideoPacket);
}

// stopProduction() clears both flags, so a producer that was already stopped is not stopped twice.
RyQClientVideoProducer::~RyQClientVideoProducer()
{
  // The connection must not call a functor that is about to go.
  if (myClient != nullptr && (myIsHandlerAdded || myIsCycleCBAdded))
    stopProduction();
}

// Replaces the system time for the later calls of now(). Stored times are not converted, so a
// clock with another origin is best set before pictures are requested.
void RyQClientVideoProducer::setClock(std::function<long long()> clock)
{
  lock();
  myClock = std::move(clock);
  unlock();
}

// Milliseconds, from the replacement clock if there is one. It does not lock, so callers hold the
// lock once the producer is shared.
long long RyQClientVideoProducer::now() const
{
  if (myClock)
    return myClock();
  RyTime time;
  // The cast comes before the multiplication, so that the product is formed in 64 bits. 12 s and
  // 345 ms give 12345.
  return static_cast<long long>(time.getSec()) * 1000 + time.getMSec();
}

// Reads both speeds but leaves myRequestInterval alone: the caller has to choose between them
// afterwards.
void RyQClientVideoProducer::readIntervals()
{
  myFastInterval = RyQClientRobotToolkit::getRequestInterval(myDataName, myRobotId);
  mySlowInterval = RyQClientRobotToolkit::getRequestInterval(mySlowDataName, myRobotId);
}

std::string RyQClientVideoProducer::getPacketName()
{
  lock();
  const std::string name = myPacketName;
  unlock();
  return name;
}

int RyQClientVideoProducer::getRequestInterval()
{
  lock();
  const int interval = myRequestInterval;
  unlock();
  return interval;
}

// Takes effect at the next cycle callback. The choice is remembered in myIsSlow, so start() keeps
// it when it reads the intervals again.
void RyQClientVideoProducer::setSlowVideo(bool isSlow)
{
  lock();
  myIsSlow = isSlow;
  myRequestInterval = isSlow ? mySlowInterval : myFastInterval;
  unlock();
}

// Raises a flag and sends nothing itself. The next cycle sends the request, unless the producer is
// paused or too many answers are outstanding.
void RyQClientVideoProducer::requestImmediately()
{
  lock();
  myIsRequestNeeded = true;
  unlock();
}

// A command sent to this camera may change its view, so a new picture is wanted before the
// interval is over. Commands to other cameras are ignored.
void RyQClientVideoProducer::handleCameraCommandSent(int /*commandType*/,
                                                     const QString &cameraName)
{
  std::string name;
  RyQ::toStdString(&name, cameraName);
  lock();
  if (name == myCameraName)
    myIsRequestNeeded = true;
  unlock();
}

// Accepts one data object, and a second is refused while the first is attached. The client calls
// at the end run unlocked and so use a copy of the packet name.
void RyQClientVideoProducer::setVideoData(RyQVideoData *videoData)
{
  lock();
  if (!RYQ_ASSERT(!myPacketName.empty()) || !RYQ_ASSERT(videoData != NULL) ||
      !RYQ_ASSERT(myVideoData == NULL) || !RYQ_ASSERT(myClient != NULL))
  {
    unlock();
    return;
  }
  myVideoData = videoData;
  RyQ::toStdString(&myCameraName, videoData->cameraName());
  // Without a commander for this robot nothing is connected, and pictures then follow the other
  // triggers alone.
  if (RyQRobotCommander *commander = RyQRobotCommander::getIt(videoData->robotId()))
    connect(commander, SIGNAL(cameraCommandSent(int, const QString &)), this,
            SLOT(handleCameraCommandSent(int, const QString &)));
  videoData->setFormat("JPEG");
  const std::string packetName = myPacketName;
  myRequestPacket.empty();
  myRequestPacket.writeUInt8(PICTURE_REQUEST_ARGUMENT);
  // Ready before the first request: a quick server's first picture must
  // not be refused as early.
  myIsInit = true;
  unlock();

  myClient->addHandler(packetName.c_str(), myVideoPacketCB.get());
  lock();
  myIsHandlerAdded = true;
  unlock();
  myClient->requestOnceUdp(packetName.c_str(), &myRequestPacket, false);
  myClient->addCycleCallback(myCycleCB.get());
  lock();
  myIsCycleCBAdded = true;
  unlock();
  myClient->request(packetName.c_str(), -1);
}

// Runs on the client's network cycle and leaves early unless the producer is initialized, not
// paused, due for a picture and not waiting for too many answers.
void RyQClientVideoProducer::requestVideoPacket()
{
  lock();
  if (!myIsInit)
  {
    unlock();
    RyLog::log(RyLog::Terse, "RyQClientVideoProducer:requestVideoPacket() net cycle callback "
                             "called before initialized\n");
    return;
  }
  if (myIsPaused || myClient == nullptr)
  {
    unlock();
    return;
  }
  const long long time = now();
  // Due when flagged, or when more than half the interval has passed since the last picture: with
  // an interval of 100 that is from 51 ms on. An interval of 0 or less turns the timed requests
  // off, and flagged ones still go out.
  if (!myIsRequestNeeded &&
      !(myRequestInterval > 0 && time - myLastPictureTime > myRequestInterval / 2))
  {
    unlock();
    return;
  }
  if (myOutstandingCount > 1)
  {
    // A request or its answer can be lost over UDP, which would leave the count high for good.
    // After exactly 5000 ms this still waits, and at 5001 ms it resets the count and asks again.
    if (time - myLastRequestTime <= RETRY_MS)
    {
      unlock();
      return;
    }
    qDebug("%sRyQClientVideoProducer::requestVideoPacket(%s) response not received; "
           "retrying...",
           RyQ::logPrefix(myRobotId), RyLog::escaped(myCameraName).c_str());
    myOutstandingCount = 0;
  }
  const std::string packetName = myPacketName;
  unlock();

  myClient->requestOnceUdp(packetName.c_str(), &myRequestPacket, true);

  // The count changes after the send. An answer handled in between takes it from 0 to -1, and the
  // increment brings it back to 0.
  lock();
  myLastRequestTime = now();
  ++myOutstandingCount;
  myIsRequestNeeded = false;
  unlock();
}

// The packet holds width and height as 16-bit numbers, followed by the picture bytes. The
// producer's lock is taken first and the data's write lock inside it.
void RyQClientVideoProducer::handleVideoPacket(RyNetPacket *packet)
{
  lock();
  if (!myIsInit || myVideoData == nullptr || packet == nullptr)
  {
    unlock();
    RyLog::log(RyLog::Terse, "RyQClientVideoProducer: handleVideoPacket called before "
                             "initialized");
    return;
  }
  const int width = packet->readUInt16();
  const int height = packet->readUInt16();
  // What is left after the two sizes is the picture: 5004 data bytes with 4 read give 5000.
  const int length = static_cast<int>(packet->getDataLength()) -
                     static_cast<int>(packet->getDataReadLength());
  myVideoData->lockWrite();
  myVideoData->setSize(width, height);
  bool isImage = false;
  if (!packet->isValid() || width <= 0 || height <= 0)
  {
    // A picture without a size cannot be shown: it is dropped, and the
    // last good one stays.
    RyLog::log(RyLog::Normal, "%sRyQClientVideoProducer: picture of %s without a size dropped",
               RyQ::logPrefix(myRobotId), RyLog::escaped(myCameraName).c_str());
    myVideoData->setBufferLength(-1);
  }
  else if (myVideoData->setBufferLength(length))
  {
    // Copied only after setBufferLength() has accepted the length, as the write buffer has a
    // maximum size.
    packet->bufToData(myVideoData->getWriteBuffer(), length);
    isImage = length > 0;
  }
  else
  {
    RyLog::log(RyLog::Normal,
               "%sRyQClientVideoProducer: picture of %s dropped: %d bytes, more than %d",
               RyQ::logPrefix(myRobotId), RyLog::escaped(myCameraName).c_str(), length,
               myVideoData->getMaxBufferLength());
  }
  // Reached from all three branches, so the write lock is released for dropped pictures too. The
  // argument is true just for a picture that has bytes.
  myVideoData->unlockWrite(isImage);

  // A dropped picture counts as an answer as well; otherwise a few of them would hold up the
  // requests until the retry time.
  --myOutstandingCount;
  myIsPictureReceived = true;
  myLastPictureTime = now();
  // With this command each picture flags the next request, so the rate follows the server's
  // answers. The other commands wait for the interval.
  if (myCommand == RyQCameraCommandNames::GET_PICTURE_OPTIM)
    myIsRequestNeeded = true;
  unlock();
}

// Reads the intervals again, so changed settings take effect, and renews the request. It does not
// end a pause: that takes resume().
void RyQClientVideoProducer::start()
{
  lock();
  if (!RYQ_ASSERT(myCameraCollection != NULL) || myClient == nullptr)
  {
    unlock();
    return;
  }
  readIntervals();
  myRequestInterval = myIsSlow ? mySlowInterval : myFastInterval;
  const std::string packetName = myPacketName;
  unlock();
  if (!packetName.empty())
    myClient->request(packetName.c_str(), -1);
}

void RyQClientVideoProducer::pause()
{
  lock();
  qDebug("%sRyQClientVideoProducer::pauseProduction(%s) called", RyQ::logPrefix(myRobotId),
         RyLog::escaped(myCameraName).c_str());
  // Set under the lock before the callback is removed, so a cycle that comes in between finds the
  // flag and sends nothing.
  myIsPaused = true;
  const bool isRemove = myIsCycleCBAdded && myClient != nullptr;
  myIsCycleCBAdded = myIsCycleCBAdded && !isRemove;
  const std::string packetName = myPacketName;
  unlock();
  if (isRemove)
    myClient->removeCycleCallback(myCycleCB.get());
  if (myClient != nullptr && !packetName.empty())
    myClient->stopRequest(packetName.c_str());
}

void RyQClientVideoProducer::resume()
{
  lock();
  qDebug("%sRyQClientVideoProducer::resumeProduction(%s) called", RyQ::logPrefix(myRobotId),
         RyLog::escaped(myCameraName).c_str());
  myIsPaused = false;
  // Adds the callback only if it is not registered, so two calls of resume() in a row add it once.
  // The functor is null if the constructor found no command.
  const bool isAdd = !myIsCycleCBAdded && myClient != nullptr && myCycleCB != nullptr;
  myIsCycleCBAdded = myIsCycleCBAdded || isAdd;
  const std::string packetName = myPacketName;
  unlock();
  if (isAdd)
    myClient->addCycleCallback(myCycleCB.get());
  if (myClient != nullptr && !packetName.empty())
    myClient->request(packetName.c_str(), -1);
}

bool RyQClientVideoProducer::isPaused()
{
  lock();
  const bool paused = myIsPaused;
  unlock();
  return paused;
}

// Reads and clears the flags in one locked step, so a second call has nothing left to remove.
void RyQClientVideoProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  lock();
  const bool isHandler = myIsHandlerAdded;
  const bool isCycle = myIsCycleCBAdded;
  myIsHandlerAdded = false;
  myIsCycleCBAdded = false;
  const std::string packetName = myPacketName;
  unlock();
  // Unlocked: the connection runs handlers under its own lock, and they
  // take the producer's.  Once removed, no handler of ours runs any more.
  if (isHandler)
    myClient->remHandler(packetName.c_str(), myVideoPacketCB.get());
  if (isCycle)
    myClient->removeCycleCallback(myCycleCB.get());
  lock();
  // The pointer is taken out under the lock and told afterwards, so clearProducer() runs without
  // the producer's lock.
  RyQVideoData *videoData = myVideoData;
  myVideoData = nullptr;
  myIsInit = false;
  unlock();
  if (videoData != nullptr)
    videoData->clearProducer();
}
