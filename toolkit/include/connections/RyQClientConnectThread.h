#ifndef RYQCLIENTCONNECTTHREAD_H
#define RYQCLIENTCONNECTTHREAD_H

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

#include "RyQThread.h"

class RyClientBase;
class RyQClientRobotToolkit;

/// Logs one networked robot toolkit in to its server off the GUI thread.
///
/// It tries until the connection is made, it is told to quit, its toolkit
/// goes away, or the server gives a final answer; while it retries it keeps
/// the toolkit's error message up to date ("Could not connect to robot
/// %1.\nRetrying...", then one more dot per attempt).  Each run reports
/// through one channel only: a success as the connect-result event posted
/// to the toolkit; a final failure as the toolkit's error message, exit
/// error code and initialisation; nothing when it was told to stop or its
/// toolkit went away.
///
/// Exit error codes: 1 user name or password refused, 2 connection failed
/// (or lost during the login) without retrying, 3 the robot takes no direct
/// connections, 4 rejected for another reason.
///
/// The attempt runs step by step, the host name's lookup and the TCP
/// connection included (a name service or a host that never answers holds
/// no step: the lookup runs on a worker nobody waits for, and counts in the
/// connect time-out), so a quit or the toolkit's shutdown ends it within a
/// few milliseconds rather than after the connect time-out.  The first
/// attempt connects to the address the toolkit's maker found
/// (setFoundAddress) when there is one.  A failed attempt
/// that is retried is told to the toolkit at once (its
/// connectAttemptFailed), and a login made records where it reached the
/// server (its getServerAddress).
/// When the robot-server preferences ask for user details
/// (isShowAndLogUserDetails), a refused login is logged with the robot's
/// name and the user name.  No password reaches a log line or a message.
class RyQClientConnectThread : public RyQThread
{
  Q_OBJECT

public:
  /// retryDelay: the pause in ms between two attempts.
  RyQClientConnectThread(const char *name, RyQClientRobotToolkit *toolkit, int robotId,
                         RyClientBase *client, bool isRetryConnect, int retryDelay);
  ~RyQClientConnectThread() override;

  void run() override;

public slots:
  /// The environment announces a toolkit's shutdown (GUI thread): when it
  /// is this thread's toolkit, the thread forgets it and ends at its next
  /// check without reporting.
  void handleRobotToolkitShutdown(int robotId, const QString &robotName);

protected:
  /// Sleeps up to ms, in short steps; false when the thread is to end.
  bool pauseUnlessDone(int ms);
  /// Whether the thread is to end: a quit was requested, or the toolkit is
  /// gone or shutting down.  Takes myMutex.
  bool isDone();

  RyQClientRobotToolkit *myToolkit;
  int myRobotId;
  RyClientBase *myClientBase;
  bool myIsRetryConnect;
  int myRetryDelay;
  /// Guards myToolkit and myRobotId.
  QRecursiveMutex myMutex;
};

#endif // RYQCLIENTCONNECTTHREAD_H
