#ifndef RYQCLIENTBASEMANAGER_H
#define RYQCLIENTBASEMANAGER_H

#include <list>

#include "RyASyncTask.h"
#include "RyMutex.h"
#include "RyWindowAverage.h"

class RyClientBase;

/// One registered connection of the client-base manager: its robot, and how
/// long its recent cycles took.
struct RyQClientBaseRecord
{
  RyQClientBaseRecord(int robotId, RyClientBase *client, double now)
    : myRobotId(robotId), myClient(client), myLoopTimes(100), myLastSlowTime(now)
  {
  }

  int myRobotId;
  /// Not owned.
  RyClientBase *myClient;
  /// Durations in ms of the connection's last 100 cycles.
  RyWindowAverage myLoopTimes;
  /// How many slow-connection checks in a row found this connection slow.
  int mySlowCount = 0;
  /// When it was last found slow, in the manager's clock (ms).
  double myLastSlowTime;
  bool myIsSlowWarned = false;
};

/// The one network task of the process: over and over it runs one cycle of
/// every registered robot-server connection (receive and dispatch packets,
/// notice a lost connection, run the cycle callbacks), so every packet
/// handler of every networked robot toolkit runs on this thread.
///
/// The connection of the environment's current robot gets one extra cycle
/// whenever eight cycles of other connections have run since its last one.
/// Each connection's cycle time is averaged over its last 100 cycles, and a
/// connection that stays more than twice as slow as the current robot's is
/// warned about once.  A central server's connection is not registered
/// here: it runs a thread of its own.
///
/// The manager holds its client mutex for each connection's cycle, and
/// lets it go for the pause between two: add() and remove() wait for one
/// cycle at most, and once remove() returns, no cycle of that connection
/// runs any more, so its owner may delete it.
class RyQClientBaseManager : public RyASyncTask
{
public:
  /// The process-wide manager, made and started on the first call.  It is
  /// never deleted; its thread is stopped and waited for when the
  /// application object goes.
  static RyQClientBaseManager *getIt();
  /// Asks the manager's thread to stop after its current pass, when the
  /// manager exists; nothing otherwise.  A connection added afterwards
  /// starts the thread again.
  static void shutdown();

  ~RyQClientBaseManager() override;

  /// Registers a connection for the robot; false (nothing changed) when it
  /// is registered already.  Starts the thread when it does not run.
  virtual bool add(int robotId, RyClientBase *client);
  /// Unregisters a connection; false when it was not registered.  Waits for
  /// the end of a cycle running at the time.
  virtual bool remove(RyClientBase *client);
  /// The number of registered connections.
  int getClientCount();

  /// The thread body: passes until stopped.
  void *runThread(void *arg) override;

protected:
  RyQClientBaseManager();

  /// One pass over the registered connections, with the slow-connection
  /// check on every 101st pass while two or more are registered.
  void runPass();
  /// The robot the user works with; 0 when none.  The environment's.
  virtual int currentRobotId();
  /// A monotonic clock in ms: cycle times and the slow-connection window.
  virtual double clockMs();
  /// The pause after every cycle and after every pass.
  virtual void pause(unsigned int ms);
  /// Starts the thread when it does not run (again after a shutdown).
  void ensureRunning();

  RyMutex myClientMutex;
  std::list<RyQClientBaseRecord *> myClients;
  int myClientCount;
  RyQClientBaseRecord *myCurrentClient;
  /// Passes since the last slow-connection check.
  int myPassCount;
  /// Cycles of other connections since the current robot's last cycle.
  int myOtherCycleCount;

private:
  void updateCurrentClient();
  void checkSlowConnections();
  void recount();
  static void stopAndWait();

  /// Guards starting and joining the thread.
  RyMutex myThreadMutex;
  /// A pass walks the list: a removal meanwhile clears its record, which
  /// goes at the pass's end.
  bool myIsInPass;
};

#endif // RYQCLIENTBASEMANAGER_H
