#ifndef RYQCLIENTCONNECTTHREAD_H
#define RYQCLIENTCONNECTTHREAD_H

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

#include <string>

#include "RyNameLookup.h"
#include "RyQServerAddress.h"
#include "RyQThread.h"
#include "RyTime.h"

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
/// connections, 4 rejected for another reason, 5 the server is connected
/// already under another name.
///
/// The attempt runs step by step, the host name's lookup and the TCP
/// connection included (a name service or a host that never answers holds
/// no step: the lookup runs on a worker nobody waits for, and counts in the
/// connect time-out), so a quit or the toolkit's shutdown ends it within a
/// few milliseconds rather than after the connect time-out.  The first
/// attempt connects to the address the toolkit's maker found
/// (setFoundAddress) when there is one; a later one looks the name up (for
/// the toolkit's lookup group), and while a lookup of it is still under
/// way connects where the name was found last, if it ever was.  Before the
/// first login at an address that a lookup found anew, the toolkit is
/// asked (findConnectionInUse) whether another connection works with that
/// server already: then the thread ends with that connection noted
/// (getConnectionInUse), exit error code 5 and the error message "Robot %1
/// is connected already as %2.".  A failed attempt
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

  /// The toolkit's answer (GUI thread) to the question of the ticket
  /// whether the thread may log in at the address it found: the robot id
  /// and name of the connection working with that server, or 0.
  void answerAddressCheck(unsigned int ticket, int robotIdInUse, const QString &nameInUse);

public slots:
  /// The environment announces a toolkit's shutdown (GUI thread): when it
  /// is this thread's toolkit, the thread forgets it and ends at its next
  /// check without reporting.
  void handleRobotToolkitShutdown(int robotId, const QString &robotName);

protected:
  /// How an attempt's host name gave its address.
  enum Found
  {
    FOUND,     ///< an address to connect to
    NO_ANSWER, ///< the name did not resolve, or not within the time-out
    STOPPED    ///< the thread is to end
  };
  /// The attempts, until connected, finally failed or told to stop.
  void runAttempts();
  /// The address of the attempt that started then, from the host name
  /// (see the class comment); logs a failure when the attempt is logged.
  Found findAddress(const std::string &host, int port, const std::string &group,
                    int timeoutSeconds, const RyTime &started, bool isLogged,
                    const std::string &prefix, RyQServerAddress *address);
  /// Asks the toolkit on its thread whether another connection works with
  /// the server at the address, and waits for the answer in short steps;
  /// false when the thread is to end first.
  bool checkAddress(const RyQServerAddress &address, int *inUse, QString *inUseName);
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
  /// Guards myToolkit and myRobotId, and the answer to an address check.
  QRecursiveMutex myMutex;
  unsigned int myAnsweredTicket = 0;
  int myInUseRobotId = 0;
  QString myInUseName;
  /// The thread's own: the last address check asked, the host name's
  /// lookup under way (kept from one attempt to the next until it
  /// answers), and where the name was found last.
  unsigned int myCheckTicket = 0;
  RyNameLookup myLookup;
  RyQServerAddress myLastFound;
};

#endif // RYQCLIENTCONNECTTHREAD_H
