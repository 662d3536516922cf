#ifndef RYQCLIENTROBOTTASKLISTPRODUCER_H
#define RYQCLIENTROBOTTASKLISTPRODUCER_H

#include <QMutex>
#include <QObject>
#include <QString>
#include <list>
#include <string>

#include "RyFunctor.h"
#include "RyQHasRobotId.h"
#include "RyQRobotTaskListProducer.h"

class QEvent;
class RyClientBase;
class RyNetPacket;

/// Fills a task list with the tasks a robot server offers, each with its
/// name, description, classes and typed parameters: the robot's own tasks
/// ("getRobotTaskList", or "getTaskList" where the server lacks it) or the
/// tasks its schedules may use ("getSchedTaskList").
///
/// The list is asked for once, at attach.  Reply packets (one task each;
/// an empty name, or a packet without data bytes, at the end) are copied
/// and queued on the network thread and turned into tasks on the GUI
/// thread.  A task keeps the parameters read before the first one that
/// cannot be read (its record cut short, or fewer records than its count
/// claims): the records after it cannot be found, so none is made up from
/// misread bytes.  A record cut short before its parameters is refused
/// whole with a log line.
///
/// The server decides how long its list is: past the producer's bound of
/// tasks the list is refused (the tasks taken from it are let go, its rest
/// ignored, a log line says why) and stays uninitialized.
class RyQClientRobotTaskListProducer : public QObject,
                                       public RyQRobotTaskListProducer,
                                       public RyQHasRobotId
{
  Q_OBJECT

public:
  RyQClientRobotTaskListProducer(int robotId, RyClientBase *client, const QString &packetName);
  /// Deletes the queued packets and the handler; unregisters nothing.
  ~RyQClientRobotTaskListProducer() override;

  int robotId() override;
  void setTaskListData(RyQTaskListData *taskListData) override;
  void stopProduction() override;
  /// The request asked for.
  QString packetName();
  /// The most tasks a list may hold (network thread's count).
  void setMaxTasks(int maxTasks);
  /// Far more than a robot offers.
  static const int DEFAULT_MAX_TASKS = 100000;

  /// Network thread: queues a copy of the packet for the GUI thread.
  virtual void handlePacketReceived(RyNetPacket *packet);
  /// GUI thread: builds one task, or completes the list on an empty name
  /// or an empty packet.
  virtual void handlePacket(RyNetPacket *packet);

protected:
  void customEvent(QEvent *event) override;

  int myRobotId;
  bool myIsInit;
  RyClientBase *myClient;
  RyFunctor1C<RyQClientRobotTaskListProducer, RyNetPacket *> *myPacketCB;
  std::string myPacketName;
  bool myIsRobotTaskList;
  QRecursiveMutex myQueueMutex;
  std::list<RyNetPacket *> myPacketQueue;
  /// Under myQueueMutex: the bound, the tasks the list brought so far, and
  /// whether it was refused (the GUI thread then lets its tasks go).
  int myMaxTasks = DEFAULT_MAX_TASKS;
  int myReceivedTasks = 0;
  bool myIsRefused = false;
  bool myIsRefusalTaken = false;
};

#endif // RYQCLIENTROBOTTASKLISTPRODUCER_H
