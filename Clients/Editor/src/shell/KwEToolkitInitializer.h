#ifndef KWETOOLKITINITIALIZER_H
#define KWETOOLKITINITIALIZER_H

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "RyQRobotServerInfo.h"
#include "RyQServerAddress.h"
#include "RyQServerLookupThread.h"
#include "RyQUserInfo.h"

class KwEShowsToolkitInitStatus;
class KwEToolkitInitStatusMonitor;
class QTimer;
class RyQRobotToolkit;

/// Turns a request to connect to a robot server into a registered,
/// connected and initialised robot toolkit: it makes the toolkit, registers
/// it, starts it and waits for it while the user interface stays alive,
/// reports progress to a status display, and, for a central server,
/// connects in the same way to every robot the central server lists, now
/// and whenever one is added later (a robot that leaves the list is shut
/// down).  A finished toolkit's pop-up messages are shown as they come.
///
/// Robots that join a central server after the login are not waited for:
/// each join is queued, and up to MAX_JOINS_AT_ONCE of them are brought up
/// side by side.  A join ends, and the next takes its place, when its robot
/// is initialised or gone, when an attempt to connect to it fails (the
/// robot's connection goes on trying, postponed), or when its time limit is
/// up (postponed too); so a robot that never answers holds no other.  No
/// join starts while a wait runs, and a join never waits itself, so however
/// many robots a central server announces, no wait's event loop runs inside
/// another's and the user interface keeps answering.
///
/// One connection per server: an entry of a central server that names a
/// server the editor already works with (the central server itself, or a
/// robot it has a connection to or is connecting to) connects nothing and
/// replaces nothing.  Servers are compared by the address the entry's host
/// name resolves to (looked up on a thread of its own, never on the GUI
/// thread) against the address each connection reached, or by name.
///
/// Made once at start-up, it also registers the map file's info-section
/// factories, so that every map opened afterwards, from a file or from a
/// robot, reads its tasks, routes, schedules and meta data.
///
/// GUI thread only.  The waits of a request (the login's server and its
/// central server's first robots) poll every 50 ms and process events in
/// between.
class KwEToolkitInitializer : public QObject
{
  Q_OBJECT
public:
  /// How long a robot behind a central server is waited for before its
  /// start-up is postponed, and how long once it downloads its map.
  static constexpr int INITIAL_WAIT_TIMEOUT_MSECS = 30000;
  static constexpr int MAP_DOWNLOAD_WAIT_TIMEOUT_MSECS = 300000;
  /// Robots joining a central server that are brought up side by side.
  static constexpr int MAX_JOINS_AT_ONCE = 16;

  /// The single initialiser, made on first call; it lives until the
  /// program ends.
  static KwEToolkitInitializer *getIt();

  /// Registers the info-section factories and follows the environment's
  /// toolkits.  Use getIt(); the constructor is open for tests.
  explicit KwEToolkitInitializer(QObject *parent = nullptr);
  ~KwEToolkitInitializer() override;

  /// The receiver of the toolkits' status and error texts (by the slots
  /// handleStatusMessageChanged(const QString&) and
  /// handleErrorMessageChanged(const QString&)); null goes back to the
  /// initialiser's own status-bar monitor.
  virtual void setStatusDisplay(QObject *display);
  /// Starts a new request and connects to the server; the robot id, or 0.
  virtual int connectToServer(const RyQUserInfo &userInfo, const RyQRobotServerInfo &serverInfo);
  /// Shuts the toolkit down, and first the toolkits of the robots reached
  /// through it.
  virtual void cancelToolkit(RyQRobotToolkit *toolkit);
  /// Once per request: shuts down every toolkit the request started and
  /// ends any wait in progress.
  virtual void cancelAll();
  virtual bool finishToolkitInitialization(RyQRobotToolkit *toolkit);
  /// True: connectToRobot() waits for each toolkit.
  virtual bool isWaitForInitialization();
  /// Waits until the toolkit is initialised or gone, the request is
  /// cancelled, or (behind a central server only, with a time limit) its
  /// time is up or an attempt to connect to it failed; false when
  /// cancelled.
  virtual bool waitForToolkit(RyQRobotToolkit *toolkit, RyQRobotToolkit *centralToolkit);
  virtual bool isCancelled();
  /// Connects to each robot of a central server in turn.
  virtual bool connectToRobots(const RyQUserInfo &userInfo,
                               const QList<RyQRobotServerInfo> *serverInfoList,
                               RyQRobotToolkit *centralToolkit);
  /// Makes, registers, starts and waits for one robot's toolkit; the new
  /// robot id, or 0.
  virtual int connectToRobot(const RyQUserInfo &userInfo, const RyQRobotServerInfo &serverInfo,
                             RyQRobotToolkit *centralToolkit);

  /// The display in use, when it implements the status interface.
  KwEShowsToolkitInitStatus *statusInterface() const;
  QObject *statusDisplay() const { return myStatusDisplay.data(); }
  KwEToolkitInitStatusMonitor *monitor() const;
  int currentRobotId() const { return myCurrentRobotId; }
  int waitTimeout() const { return myWaitTimeout; }
  /// Robot names whose start-up was postponed, in name order.
  QStringList pendingRobotNames() const { return myPendingToolkits.keys(); }
  /// The direct toolkits the current request started and still holds.
  QList<RyQRobotToolkit *> connectingToolkits() const;
  /// The time limits of the waits (ms); the defaults above.
  void setWaitTimeouts(int initialMsecs, int mapDownloadMsecs);
  /// Whether a wait (waitForToolkit, or a lookup the login waits for) is
  /// running.
  bool isWaiting() const { return myWaitDepth > 0; }
  /// Joins under way: their robot's server being looked up, or its
  /// toolkit coming up.
  int runningJoinCount() const { return static_cast<int>(myRunningJoins.size()); }
  /// The toolkits of the joins under way that have one.
  QList<RyQRobotToolkit *> joiningToolkits() const;
  /// Joins waiting for their turn.
  int queuedJoinCount() const { return static_cast<int>(myJoins.size()); }
  /// The networked toolkit the editor already works with for the server
  /// the record names: one that is connected or still connecting (not shut
  /// down, nor a robot whose central server has gone), with the record's
  /// display name, at its host and port, or at the address it resolves to
  /// (the one given, else one known without a lookup: a dotted quad or the
  /// name's last lookup) as the toolkit's connection reached it; null when
  /// there is none.
  static RyQRobotToolkit *findWorkingToolkit(const RyQRobotServerInfo &serverInfo,
                                             const RyQServerAddress &address = RyQServerAddress());

public slots:
  virtual void handleToolkitInitialized();
  virtual void handleRobotConnectionChanged(int robotId, bool isConnected);
  /// Queues the robot that joined the central server whose list sends
  /// this; nothing when that server's connection has gone.
  virtual void handleSubRobotAdded(const QString &address, const QString &robotName);
  /// Shuts down, or takes out of the queue, the robot leaving the central
  /// server whose list sends this.
  virtual void handleAboutToRemoveSubRobot(const QString &address, const QString &robotName);
  /// Shows a robot's message that its manager only announced.
  virtual void handleMessagePending(int robotId, qint64 messageId);
  virtual void handleDownloadingMapData(int robotId);
  virtual void handleRobotToolkitShutdown(int robotId, const QString &robotName);

protected:
  /// Makes the networked toolkit of a robot: with a central toolkit one
  /// reached through it, otherwise a direct one; null when none can be
  /// made.  The toolkit is neither registered nor started here.
  virtual RyQRobotToolkit *createToolkit(int robotId, const RyQUserInfo &userInfo,
                                         const RyQRobotServerInfo &serverInfo,
                                         RyQRobotToolkit *centralToolkit);
  /// The robots a central server's toolkit lists; false when the toolkit
  /// has no such list (it is not a central server).
  virtual bool getSubRobotServerInfos(RyQRobotToolkit *toolkit,
                                      QList<RyQRobotServerInfo> *serverInfos);
  /// The login the toolkit was made with; empty for a toolkit without one.
  virtual RyQUserInfo getToolkitUserInfo(RyQRobotToolkit *toolkit);
  /// The lookup of the server's host name (a name, not a dotted quad),
  /// run on a lookup thread, never on the GUI thread; it reaches nothing of
  /// the initialiser, which may be gone before it ends.
  virtual RyQServerLookupThread::Lookup serverLookup(const RyQRobotServerInfo &serverInfo);

  QPointer<QObject> myStatusDisplay;
  QPointer<KwEToolkitInitStatusMonitor> myMonitor;
  int myWaitTimeout;
  int myInitialWaitTimeout;
  int myMapDownloadWaitTimeout;
  int myCurrentRobotId;
  bool myIsCancelled;
  QList<QPointer<RyQRobotToolkit>> myConnectingToolkits;
  QMap<QString, QPointer<RyQRobotToolkit>> myPendingToolkits;

private:
  /// A robot that joined a central server: waiting for its turn, then
  /// under way.
  struct Join
  {
    QPointer<RyQRobotToolkit> central;
    RyQRobotServerInfo server;
    /// Under way: its number, and whether its robot left (or its central
    /// server went) while its server was looked up.
    int id = 0;
    bool isLeft = false;
    /// Once its server is looked up: the robot's toolkit, and its time
    /// limit counted from its start.
    QPointer<RyQRobotToolkit> toolkit;
    QElapsedTimer clock;
    int limitMsecs = 0;
  };
  /// A lookup of a server's host name and what is done with its answer.
  struct Lookup
  {
    std::unique_ptr<RyQServerLookupThread> thread;
    std::function<void(const RyQServerAddress &)> done;
  };

  void connectToDisplay(RyQRobotToolkit *toolkit);
  void disconnectFromDisplay(RyQRobotToolkit *toolkit);
  void showStatus(const QString &text);
  /// Steps of connectToRobot() up to the start: replaces a toolkit of the
  /// same name, makes, registers and ties the new one; null when no
  /// toolkit can be made.  The caller starts it (init()).
  RyQRobotToolkit *makeToolkit(const RyQUserInfo &userInfo, const RyQRobotServerInfo &serverInfo,
                               RyQRobotToolkit *centralToolkit);
  /// Looks the server's host up off the GUI thread and hands the answer
  /// to done on the GUI thread (at once for a dotted quad or an empty
  /// name); the lookup thread, or null when there is none.
  RyQServerLookupThread *lookUp(const RyQRobotServerInfo &serverInfo,
                                std::function<void(const RyQServerAddress &)> done);
  /// A lookup has ended: its answer goes where it was to go.
  void handleLookupFinished(RyQServerLookupThread *thread);
  /// The login's wait for the address of one of its central server's
  /// robots; invalid when it does not resolve or the request is cancelled
  /// meanwhile.
  RyQServerAddress lookUpWaiting(const RyQRobotServerInfo &serverInfo);
  /// Puts a robot of the central server in the join queue (unless it is
  /// queued or joining already) and lets the queue go on.
  void queueJoin(RyQRobotToolkit *centralToolkit, const RyQRobotServerInfo &serverInfo);
  /// The queue goes on after msecs (at the earliest: a pause already set
  /// is not shortened).
  void scheduleJoin(int msecs);
  /// Starts queued joins while there is room, unless a wait is under way.
  void startNextJoin();
  /// The join's server is looked up: unless it names a server in use, its
  /// toolkit is made and started.
  void continueJoin(int joinId, const RyQServerAddress &address);
  /// The join under way with that number or toolkit; null when none is.
  Join *findRunningJoin(int joinId);
  Join *findRunningJoin(const RyQRobotToolkit *toolkit);
  /// Its robot failed an attempt to connect: its join is postponed.
  void handleJoinAttemptFailed(int robotId);
  /// A joined robot's time limit is up: its start-up is postponed.
  void handleJoinTimeout();
  /// The join's robot is left to come up by itself, noted as pending.
  void postponeJoin(int joinId);
  /// The join under way has ended; the next follows.
  void endJoin(int joinId);
  /// The join timer is set to the nearest time limit of the joins under
  /// way.
  void armJoinTimer();

  /// Waits running (waitForToolkit); joins start only when none does.
  int myWaitDepth;
  QList<Join> myJoins;
  std::vector<Join> myRunningJoins;
  int myLastJoinId = 0;
  /// The nearest time limit of the joins under way.
  QTimer *myJoinTimer;
  /// The queue's next turn.
  QTimer *myNextJoinTimer;
  /// Lookups under way; one whose answer nobody waits for any more stays
  /// until it ends (a lookup cannot be broken off).
  std::list<Lookup> myLookups;
};

#endif // KWETOOLKITINITIALIZER_H
