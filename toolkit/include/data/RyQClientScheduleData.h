#ifndef RYQCLIENTSCHEDULEDATA_H
#define RYQCLIENTSCHEDULEDATA_H

#include <QDateTime>
#include <atomic>
#include <list>
#include <map>
#include <string>

#include "RyFunctor.h"
#include "RyQScheduleData.h"

class RyArgumentBuilder;
class RyClientBase;
class RyConfigArg;
class RyNetPacket;
class RyQHasSchedTime;
class RyQRouteData;
class RyQTaskData;

/// The schedule a robot server is running ("ActiveSchedule"), as the
/// server reports it: its items come from "getSchedule" and follow
/// "schedStatusChange"; "scheduleUpdated" (another schedule became active)
/// empties it and asks for it again; "schedulerStateChange" and
/// "schedulerTime" give the scheduler's state and clock.
///
/// Items name routes and tasks, matched against the robot's map data, so
/// nothing is asked for before that map data is initialized.  A route or
/// task the map lacks is stood in for by a placeholder.  Item packets are
/// copied on the network thread and read on the GUI thread; an item packet
/// cut short, or with a count it cannot hold, is refused with a log line.
/// One rebuild runs at a time: an update that arrives during a rebuild is
/// kept (the latest one) and applied when the rebuild ends.
///
/// The server decides how many items it sends: the schedule holds at most
/// the bound of items, and at most MAX_PENDING_ITEM_PACKETS item packets
/// wait for the GUI thread.  A schedule past them is refused (emptied,
/// the rest of its download ignored, a log line says why); status changes
/// past them are dropped.
class RyQClientScheduleData : public RyQScheduleData
{
  Q_OBJECT

public:
  RyQClientScheduleData(int robotId, RyClientBase *client);
  ~RyQClientScheduleData() override;

  /// The server offers "getSchedule" and "schedStatusChange".
  static bool isSupported(RyClientBase *client);
  /// Far more items than a robot's schedule holds.
  static const int DEFAULT_MAX_ITEMS = 100000;
  /// Item packets that may wait for the GUI thread.
  static const int MAX_PENDING_ITEM_PACKETS = 10000;
  /// The most items the schedule holds.
  void setMaxItems(int maxItems);

  int robotId() override;
  /// Lets go of the connection's handlers first.
  void destroy() override;
  QString displayName() override;
  RyQTaskData *clone() override;
  QDateTime schedulerTime() override;
  bool isPaused() override;
  bool schedulerState2() override;
  bool schedulerState3() override;

  /// Network thread.
  virtual void handleGetSchedule(RyNetPacket *packet);
  virtual void handleScheduleUpdated(RyNetPacket *packet);
  virtual void handleSchedStatusChange(RyNetPacket *packet);
  virtual void handleSchedulerStateChange(RyNetPacket *packet);
  virtual void handleSchedulerTime(RyNetPacket *packet);
  /// Empties the schedule and the caches of routes and tasks.
  virtual void clearSchedule();
  virtual RyQHasSchedTime *findItem(int id);
  /// A copy of the map's route of that name, or a placeholder; kept.
  virtual RyQRouteData *getRoute(const QString &name);
  /// The map's schedule task of that name, or a placeholder with numArgs
  /// string parameters; the caller clones it.
  virtual RyQTaskData *getTask(const QString &name, int numArgs);
  /// GUI thread: one item packet.
  virtual void unpackItemPacket(RyNetPacket *packet, bool isGetSchedule);
  /// The arguments into the parameters in order; false when one did not
  /// convert.
  virtual bool applyTaskArgs(std::list<RyConfigArg> *params, RyArgumentBuilder *args);
  /// 0 the schedule, 1 the scheduler time, 2 the scheduler state.
  virtual void setPartReceived(int part);

public slots:
  void handleMapDataLoaded(const QString &mapName, bool isReload);
  void handleMapDataInit();
  void handleAboutToDeleteMapData(const QString &mapName);

protected:
  using Handler = RyFunctor1C<RyQClientScheduleData, RyNetPacket *>;

  void customEvent(QEvent *event) override;
  /// Starts a rebuild with the schedule's name (GUI thread).
  void applyScheduleUpdate(const QString &name);
  /// Network thread: queues an item packet for the GUI thread, unless too
  /// many wait already.
  void queueItemPacket(int kind, RyNetPacket *packet);
  /// GUI thread, locked: the schedule being received passed a bound.
  void refuseSchedule(const char *why);
  /// The item of an item packet, read past its times; null when none.
  RyQHasSchedTime *makeItem(RyNetPacket *packet, const QDateTime &startTime, bool *isMalformed);

  int myRobotId;
  QDateTime mySchedulerTime;
  bool myIsPaused;
  bool mySchedulerState2;
  bool mySchedulerState3;
  RyClientBase *myClientBase;
  Handler *myGetScheduleCB;
  Handler *myScheduleUpdatedCB;
  Handler *mySchedStatusChangeCB;
  Handler *mySchedulerStateChangeCB;
  Handler *mySchedulerTimeCB;
  std::map<int, RyQHasSchedTime *> myItemsById;
  std::map<std::string, RyQRouteData *> myRouteCache;
  std::map<std::string, RyQTaskData *> myTaskCache;
  bool myIsGetScheduleActive;
  bool myIsWaitingForMapData;
  bool myIsUpdatePending;
  std::string myPendingScheduleName;
  bool myIsPartReceived[3];
  int myMaxItems = DEFAULT_MAX_ITEMS;
  /// Item packets posted and not yet read.
  std::atomic<int> myPendingItemPackets{0};
  /// A packet of the schedule being received was dropped (network thread).
  std::atomic<bool> myIsScheduleOverrun{false};
  /// The schedule being received was refused: its rest is ignored.
  bool myIsScheduleRefused = false;
  /// Status changes were dropped since the last log line about it.
  bool myIsStatusDropLogged = false;
};

#endif // RYQCLIENTSCHEDULEDATA_H
