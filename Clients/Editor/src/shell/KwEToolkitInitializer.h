#ifndef KWETOOLKITINITIALIZER_H
#define KWETOOLKITINITIALIZER_H

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "RyQRobotServerInfo.h"
#include "RyQServerAddress.h"
#include "RyNameLookup.h"
#include "RyQUserInfo.h"

class KwEShowsToolkitInitStatus;
class KwEToolkitInitStatusMonitor;
class QTimer;
class RyQClientRobotToolkit;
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
/// each join is queued, its server's host name is looked up at once (a
/// lookup takes no place), and up to MAX_JOINS_AT_ONCE robots whose
/// address is known are brought up side by side.  A join ends, and the
/// next takes its place, when its robot is initialised or gone, when an
/// attempt to connect to it fails (the robot's connection goes on trying,
/// postponed), or when its time limit is up (postponed too).  The limit
/// counts the lookup: a name that has not answered when it is up ends that
/// attempt, and the robot is looked up again, postponed.  So a robot or a
/// name service that never answers holds no other.  A join never waits
/// itself, and joins go on while the user's own login waits, so however
/// many robots a central server announces, no wait's event loop runs
/// inside another's and the user interface keeps answering.
///
/// One connection per server: an entry of a central server, or the user's
/// own login, that names a server the editor already works with (the
/// central server itself, or a robot it has a connection to or is
/// connecting to) connects nothing and replaces nothing.  Servers are
/// compared by the address the entry's host name resolves to against the
/// address each connection reached, or by name.
///
/// Host names are looked up as RyNameLookup does, on workers nobody waits
/// for: nothing of the initialiser (no wait, no join, no shutdown) waits
/// for a lookup longer than its time limit, and a late answer is dropped.
///
/// Made once at start-up, it also registers the map file's info-section
/// factories, so that every map opened afterwards, from a file or from a
/// robot, reads its tasks, routes, schedules and meta data.
///
/// GUI thread only.  The waits of a request (the login's server and its
/// central server's first robots) poll every 50 ms and process events in
/// between; so does the lookup of joins under way.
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
  /// See connectToRobots.
  static constexpr int LOOKUP_GRACE_MSECS = 1000;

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
  /// An address given is where the server's host name was found just
  /// before (findServerInUse): the first attempt connects there.  An
  /// attempt whose lookup found, later, a server that another connection
  /// works with ends (0) with that connection noted (connectionInUse).
  virtual int connectToServer(const RyQUserInfo &userInfo, const RyQRobotServerInfo &serverInfo,
                              const RyQServerAddress &foundAddress = RyQServerAddress());
  /// Starts a new request and looks the server's host name up, waiting as
  /// the login's waits do (events go on, cancelAll() ends it) for at most
  /// the robot connections' connect time-out; then the networked toolkit
  /// already working with that server (findWorkingToolkit), or null.  The
  /// address found goes to *address (invalid when the name did not answer
  /// in time or does not resolve).
  virtual RyQRobotToolkit *findServerInUse(const RyQRobotServerInfo &serverInfo,
                                           RyQServerAddress *address);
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
  /// Connects to each robot of a central server in turn.  Their names
  /// are looked up together at the start and waited for together: the
  /// robots whose names have answered are brought up in the list's order
  /// (each waited for as waitForToolkit does, its limit counting what its
  /// name took), and those whose names have not answered when no other is
  /// left are left to join later, as a robot joining the central server
  /// does: LOOKUP_GRACE_MSECS after a robot of the list came up, else once
  /// the time limit since the start is up, however many names there are.
  virtual bool connectToRobots(const RyQUserInfo &userInfo,
                               const QList<RyQRobotServerInfo> *serverInfoList,
                               RyQRobotToolkit *centralToolkit);
  /// Makes, registers, starts and waits for one robot's toolkit (with the
  /// address its name was found at, when valid); the new robot id, or 0.
  virtual int connectToRobot(const RyQUserInfo &userInfo, const RyQRobotServerInfo &serverInfo,
                             RyQRobotToolkit *centralToolkit,
                             const RyQServerAddress &foundAddress = RyQServerAddress());

  /// The display in use, when it implements the status interface.
  KwEShowsToolkitInitStatus *statusInterface() const;
  QObject *statusDisplay() const { return myStatusDisplay.data(); }
  KwEToolkitInitStatusMonitor *monitor() const;
  int currentRobotId() const { return myCurrentRobotId; }
  /// The connection (robot id) that the last connectToServer found working
  /// with its server under another name; 0 when none.
  int connectionInUse() const { return myConnectionInUse; }
  int waitTimeout() const { return myWaitTimeout; }
  /// Robot names whose start-up was postponed (their toolkit, or their
  /// name's lookup, ran its time), in name order.
  QStringList pendingRobotNames() const;
  /// The direct toolkits the current request started and still holds.
  QList<RyQRobotToolkit *> connectingToolkits() const;
  /// The time limits of the waits (ms); the defaults above.
  void setWaitTimeouts(int initialMsecs, int mapDownloadMsecs);
  /// How long the login's walk through a central server's robots still
  /// takes in robots whose names answer after one of them came up (ms);
  /// LOOKUP_GRACE_MSECS unless set.
  void setLookupGrace(int msecs) { myLookupGraceMsecs = msecs; }
  /// Whether a wait (waitForToolkit, or a lookup the login waits for) is
  /// running.
  bool isWaiting() const { return myWaitDepth > 0; }
  /// Joins in a place: their robot's toolkit coming up.
  int runningJoinCount() const { return static_cast<int>(myRunningJoins.size()); }
  /// The toolkits of the joins in a place.
  QList<RyQRobotToolkit *> joiningToolkits() const;
  /// Joins without a place: their robot's server being looked up, or
  /// waiting for a place.
  int queuedJoinCount() const { return static_cast<int>(myJoins.size()); }
  /// Of those, the joins whose robot's server is being looked up.
  int lookingUpJoinCount() const;
  /// The networked toolkit the editor already works with for the server
  /// the record names: one that is connected or still connecting (not shut
  /// down, nor a robot whose central server has gone), with the record's
  /// display name, at its host and port, or at the address it resolves to
  /// (the one given, else one known without a lookup: a dotted quad or the
  /// name's last lookup) as the toolkit's connection reached it; null when
  /// there is none.
  static RyQRobotToolkit *findWorkingToolkit(const RyQRobotServerInfo &serverInfo,
                                             const RyQServerAddress &address = RyQServerAddress());
  /// The networked toolkit other than except that works with the server
  /// at the address (connected or still connecting, as above); null when
  /// there is none or the address is invalid.
  static RyQRobotToolkit *findToolkitAt(const RyQServerAddress &address,
                                        const RyQRobotToolkit *except = nullptr);
  /// The group of the lookups of the robots a central server names: the
  /// one of the first central server it is reached through, known by the
  /// address its login reached; empty (the user's own) without one.
  static std::string lookupGroupOf(RyQRobotToolkit *centralToolkit);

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
  /// A robot that joined a central server: its server being looked up,
  /// waiting for a place, then in its place.
  struct Join
  {
    QPointer<RyQRobotToolkit> central;
    RyQRobotServerInfo server;
    int id = 0;
    /// Before its place: the lookup of this attempt and its clock, then
    /// the address found and how long the lookup took.
    RyNameLookup lookup;
    /// The same name asked for the groups of other central servers that
    /// list the robot too.
    std::vector<std::pair<std::string, RyNameLookup>> otherAskers;
    QElapsedTimer clock;
    bool isLookedUp = false;
    RyQServerAddress address;
    qint64 lookupMsecs = 0;
    /// In its place: the robot's toolkit, and its time limit (what the
    /// lookup left of it) counted from the place's start.
    QPointer<RyQRobotToolkit> toolkit;
    int limitMsecs = 0;
  };

  void connectToDisplay(RyQRobotToolkit *toolkit);
  void disconnectFromDisplay(RyQRobotToolkit *toolkit);
  void showStatus(const QString &text);
  /// Steps of connectToRobot() up to the start: replaces a toolkit of the
  /// same name, makes, registers and ties the new one (with the address
  /// its name was found at, when valid); null when no toolkit can be made.
  /// The caller starts it (init()).
  RyQRobotToolkit *makeToolkit(const RyQUserInfo &userInfo, const RyQRobotServerInfo &serverInfo,
                               RyQRobotToolkit *centralToolkit,
                               const RyQServerAddress &foundAddress);
  /// Waits, as the login's waits do, until the lookup answers, the request
  /// is cancelled or limitMsecs (negative: no limit) have passed; the ms
  /// waited.
  qint64 waitForLookup(const RyNameLookup &lookup, qint64 limitMsecs);
  /// The same until one of the lookups of the waiting robots answers.
  void waitForAnyLookup(const std::vector<RyNameLookup> &lookups, const std::vector<int> &waiting,
                        qint64 limitMsecs);
  /// How long a lookup of a server's name holds a place of its group
  /// (RyNameLookup): a connection's connect time-out, at most capMsecs
  /// (unless negative); negative for no limit.
  static int lookupLimitMsecs(qint64 capMsecs);
  /// The first working networked toolkit (see findWorkingToolkit) that is
  /// wanted; null when none is.
  static RyQRobotToolkit *findWorking(const std::function<bool(RyQClientRobotToolkit &)> &isWanted);
  /// The login leaves a robot of its central server whose name did not
  /// answer in time to join later, postponed.
  void passOver(RyQRobotToolkit *centralToolkit, const RyQRobotServerInfo &serverInfo);
  /// Puts a robot of the central server in the join queue (unless it is
  /// queued or joining already), starts its lookup and lets the queue go
  /// on; the join, or null when none was queued.
  Join *queueJoin(RyQRobotToolkit *centralToolkit, const RyQRobotServerInfo &serverInfo);
  /// The queue goes on after msecs (at the earliest: a pause already set
  /// is not shortened).
  void scheduleJoin(int msecs);
  /// Takes in the answers of the joins' lookups, postpones those whose
  /// time is up, and brings up looked-up joins while there is room.
  void startNextJoin();
  /// A join's lookup has run its time: the attempt ends, the robot is
  /// postponed and looked up again.
  void postponeLookup(Join &join);
  /// Brings the looked-up join up in a place, unless it names a server in
  /// use: its toolkit is made and started.
  void continueJoin(Join join);
  /// The join in a place with that number or toolkit; null when none is.
  Join *findRunningJoin(int joinId);
  Join *findRunningJoin(const RyQRobotToolkit *toolkit);
  /// Its robot failed an attempt to connect: its join is postponed.
  void handleJoinAttemptFailed(int robotId);
  /// A joined robot's time limit is up: its start-up is postponed.
  void handleJoinTimeout();
  /// The join's robot is left to come up by itself, noted as pending.
  void postponeJoin(int joinId);
  /// The join in its place has ended; the next follows.
  void endJoin(int joinId);
  /// The join timer is set to the nearest time limit of the joins in a
  /// place.
  void armJoinTimer();

  /// Waits running (waitForToolkit, waitForLookup).
  int myWaitDepth;
  /// Joins without a place, in the order they came.
  std::list<Join> myJoins;
  std::vector<Join> myRunningJoins;
  int myLastJoinId = 0;
  /// Robots whose join's lookup ran its time (postponed, no toolkit yet).
  QSet<QString> myPostponedLookups;
  /// The nearest time limit of the joins in a place.
  QTimer *myJoinTimer;
  /// The queue's next turn.
  QTimer *myNextJoinTimer;
  /// Looks at the joins' lookups while any is under way.
  QTimer *myLookupTimer;
  int myLookupGraceMsecs = LOOKUP_GRACE_MSECS;
  /// What the limit of the robot that waitForToolkit waits for next has
  /// spent already (the login's wait for its name).
  qint64 myWaitSpentMsecs = 0;
  /// See connectionInUse().
  int myConnectionInUse = 0;
};

#endif // KWETOOLKITINITIALIZER_H
