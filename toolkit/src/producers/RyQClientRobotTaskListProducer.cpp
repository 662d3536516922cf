/*
 * Downloads a robot's task list and turns its packets into task objects. The client's callback
 * handlePacketReceived() only copies, counts and queues packets, then posts an event;
 * customEvent() empties the queue in this object's own thread, and handlePacket() builds a task
 * from each packet and appends it to myTaskListData. myQueueMutex guards the queue, the count and
 * the refusal flags that both sides use. A list longer than myMaxTasks is refused as a whole.
 * stopProduction() must come before destruction, since the destructor does not unregister the
 * callback.
 */
#include "RyQClientRobotTaskListProducer.h"

#include <QCoreApplication>
#include <QEvent>

#include "RyClientArg.h"
#include "RyClientBase.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

RyQClientRobotTaskListProducer::RyQClientRobotTaskListProducer(int robotId, RyClientBase *client,
                                                               const QString &packetName)
  : QObject(nullptr),
    myRobotId(robotId),
    myIsInit(false),
    myClient(client),
    myPacketCB(nullptr),
    myIsRobotTaskList(true)
{
  RYQ_ASSERT(client != NULL);
  if (!packetName.isNull())
    RyQ::toStdString(&myPacketName, packetName);
  // Robots without getRobotTaskList are asked for getTaskList. The flag records the choice,
  // because handlePacket() reads a classes string only from the first kind.
  if (myPacketName == "getRobotTaskList" && client != nullptr &&
      !client->hasData(myPacketName.c_str()))
  {
    myPacketName = "getTaskList";
    myIsRobotTaskList = false;
  }
  myPacketCB = new RyFunctor1C<RyQClientRobotTaskListProducer, RyNetPacket *>(
      this, &RyQClientRobotTaskListProducer::handlePacketReceived, nullptr);
}

RyQClientRobotTaskListProducer::~RyQClientRobotTaskListProducer()
{
  myQueueMutex.lock();
  // Packets that were queued but not yet taken by customEvent() belong to this object.
  for (RyNetPacket *packet : myPacketQueue)
    delete packet;
  myPacketQueue.clear();
  myQueueMutex.unlock();
  delete myPacketCB;
}

int RyQClientRobotTaskListProducer::robotId() { return myRobotId; }

QString RyQClientRobotTaskListProducer::packetName() { return RyQ::toQString(myPacketName); }

void RyQClientRobotTaskListProducer::setTaskListData(RyQTaskListData *taskListData)
{
  if (!RYQ_ASSERT(taskListData != NULL) || !RYQ_ASSERT(myTaskListData == NULL) ||
      !RYQ_ASSERT(myClient != NULL))
    return;
  lock();
  myTaskListData = taskListData;
  unlock();
  // The count and the refusal flags start afresh before the request goes out, so that no packet of
  // the new list is judged by the state of the last one.
  myQueueMutex.lock();
  myReceivedTasks = 0;
  myIsRefused = false;
  myIsRefusalTaken = false;
  myQueueMutex.unlock();
  myClient->addHandler(myPacketName.c_str(), myPacketCB);
  myClient->requestOnce(myPacketName.c_str());
  lock();
  // handlePacket() drops packets until this is set. When this method runs in the object's own
  // thread, the posted events wait until it has returned, so replies to the request above are not
  // lost.
  myIsInit = true;
  unlock();
}

void RyQClientRobotTaskListProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  // Removing the handler stops new packets, but events already posted can still arrive.
  // handlePacket() then finds no list and ignores their packets.
  myClient->remHandler(myPacketName.c_str(), myPacketCB);
  lock();
  if (myTaskListData != nullptr)
  {
    myTaskListData->clearProducer();
    myTaskListData = nullptr;
  }
  unlock();
}

void RyQClientRobotTaskListProducer::handlePacketReceived(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  // The copy outlives this callback: it waits in the queue and is deleted by customEvent(), by a
  // refusal or by the destructor.
  auto *copy = new RyNetPacket(32005);
  copy->copyFrom(packet);
  copy->resetRead();
  // A packet without data, or whose name is empty, ends the list.
  const bool isEnd = copy->getDataLength() == 0 || copy->readInt8() == 0;
  // The look at the first byte moved the read position. Without this reset handlePacket() would
  // lose the first letter of the name.
  copy->resetRead();
  myQueueMutex.lock();
  // After a refusal everything that follows is dropped, the end packet included, until
  // setTaskListData() resets the flag.
  if (myIsRefused)
  {
    myQueueMutex.unlock();
    delete copy;
    return;
  }
  // The end packet is not counted. With a limit of 2, two tasks and the end packet are queued, and
  // a third task refuses the list.
  if (!isEnd && ++myReceivedTasks > myMaxTasks)
  {
    myIsRefused = true;
    for (RyNetPacket *queued : myPacketQueue)
      delete queued;
    myPacketQueue.clear();
    const int bound = myMaxTasks;
    myQueueMutex.unlock();
    delete copy;
    RyLog::log(RyLog::Normal, "%sRyQClientRobotTaskListProducer: refused the task list: it "
               "holds more than %i tasks", RyQ::logPrefix(myRobotId), bound);
  }
  else
  {
    myPacketQueue.push_back(copy);
    myQueueMutex.unlock();
  }
  // Posted after a refusal too, since it is customEvent() that clears the tasks appended before
  // it.
  QCoreApplication::postEvent(this,
                              new QEvent(RyQEventTypes::toType(RyQEventTypes::TASK_LIST_RECEIVED)));
}

// A limit of 0 or less is ignored. A new limit applies from the next packet on, with the tasks
// counted so far included.
void RyQClientRobotTaskListProducer::setMaxTasks(int maxTasks)
{
  myQueueMutex.lock();
  if (maxTasks > 0)
    myMaxTasks = maxTasks;
  myQueueMutex.unlock();
}

void RyQClientRobotTaskListProducer::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() == RyQEventTypes::toType(RyQEventTypes::TASK_LIST_RECEIVED))
  {
    myQueueMutex.lock();
    std::list<RyNetPacket *> packets;
    // One event may take the packets of several, and the later events then find the queue empty.
    // The mutex stays locked until these packets are handled, so handlePacketReceived() waits
    // meanwhile.
    packets.swap(myPacketQueue);
    for (RyNetPacket *packet : packets)
    {
      if (RYQ_ASSERT(packet != NULL))
        handlePacket(packet);
      delete packet;
    }
    // True once per refusal: the first event to see it clears the list, and later events find
    // myIsRefusalTaken set.
    const bool isRefusal = myIsRefused && !myIsRefusalTaken;
    myIsRefusalTaken = myIsRefused;
    myQueueMutex.unlock();
    // A refused list keeps none of its tasks.
    if (isRefusal && myTaskListData != nullptr)
      myTaskListData->clear(true, true);
  }
  QObject::customEvent(event);
}

// Builds one task from a packet, or ends the list. The packet stays the caller's to delete.
void RyQClientRobotTaskListProducer::handlePacket(RyNetPacket *packet)
{
  if (!myIsInit)
  {
    RyLog::log(RyLog::Terse,
               "RyQClientRobotTaskListProducer: handlePacket called before initialized");
    return;
  }
  if (!RYQ_ASSERT((myTaskListData != NULL) && (packet != NULL)))
    return;
  char name[512] = "";
  packet->bufToStr(name, sizeof(name));
  // An empty name, or a packet without any data bytes (the name reads as
  // empty then), ends the list.
  if (name[0] == '\0')
  {
    myTaskListData->setInitialized(true);
    return;
  }
  char description[512] = "";
  char classes[512] = "";
  packet->bufToStr(description, sizeof(description));
  // The other packet kind has no such string, and reading one would eat into the parameter count
  // and the records behind it.
  if (myIsRobotTaskList)
    packet->bufToStr(classes, sizeof(classes));
  int count = packet->readInt16();
  // One check after all the header reads is enough to catch a packet that ended in any of them.
  if (!packet->isValid())
  {
    RyLog::log(RyLog::Normal, "%sRyQClientRobotTaskListProducer: refused task %s: its record is "
               "cut short before its parameters", RyQ::logPrefix(myRobotId),
               RyLog::escaped(name).c_str());
    return;
  }
  // A negative count is treated as a task without parameters.
  if (count < 0)
    count = 0;

  RyQTaskData *task = nullptr;
  if (std::string(name) == "goto")
  {
    auto *goalTask = new RyQGoalTaskData(RyQ::toQString(name), RyQ::toQString(description),
                                         RyQ::toQString(classes), count, nullptr);
    // The packet's parameters replace the ones the goal task makes.
    goalTask->lock("RyQClientRobotTaskListProducer::handlePacket()");
    goalTask->params()->clear();
    goalTask->unlock("RyQClientRobotTaskListProducer::handlePacket()");
    task = goalTask;
  }
  else
  {
    task = new RyQTaskData(RyQ::toQString(name), RyQ::toQString(description),
                           RyQ::toQString(classes), count, nullptr);
  }

  RyClientArg reader(myIsRobotTaskList, 4);
  // Records of a type it does not know are the robot's to repeat.
  if (myClient != nullptr)
    reader.setLogLimiter(myClient->getPeerLog());
  RyConfigArg param;
  for (int i = 0; i < count; ++i)
  {
    // With a count of 5 and an unreadable record at i = 2, the task keeps parameters #0 and #1 and
    // the log says 2 of 5.
    if (!reader.createArg(packet, param))
    {
      // The task is still the robot's, with the parameters read so far.
      // The records after this one cannot be found any more (its length
      // is unknown), so reading on would only make up parameters.
      qWarning("RyQClientRobotTaskListProducer::handlePacket() error creating param #%i for "
               "task %s",
               i, RyLog::escaped(name).c_str());
      RyLog::log(RyLog::Normal, "%sRyQClientRobotTaskListProducer: task %s keeps %i of its %i "
                 "parameters: parameter #%i cannot be read", RyQ::logPrefix(myRobotId),
                 RyLog::escaped(name).c_str(), i,
                 count, i);
      break;
    }
    // A parameter that is not accepted costs only itself: its record was read completely, so the
    // next one is still found in the right place.
    if (!task->addParam(param))
      qWarning("RyQClientRobotTaskListProducer::handlePacket() error adding param #%i for task %s",
               i, RyLog::escaped(name).c_str());
  }
  // The list takes over the task if append() succeeds; otherwise it has to be freed here.
  if (!myTaskListData->append(task, false))
    delete task;
}
