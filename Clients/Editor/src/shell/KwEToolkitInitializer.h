#ifndef KWETOOLKITINITIALIZER_H
#define KWETOOLKITINITIALIZER_H

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "RyQRobotServerInfo.h"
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
/// each join is queued, and the queue brings them up one after another,
/// the next when the one before is initialised, gone or postponed after
/// its time limit.  No join starts while a wait runs, so however many
/// robots a central server announces, no wait's event loop runs inside
/// another's and the user interface keeps answering.
///
/// One connection per server: an entry of a central server that names a
/// server the editor already works with (the central server itself, or a
/// robot it has a connection to or is connecting to, by address or name)
/// connects nothing and replaces nothing.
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
  /// cancelled, or (behind a central server only) its time is up; false
  /// when cancelled.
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
  /// Whether a wait (waitForToolkit) is running.
  bool isWaiting() const { return myWaitDepth > 0; }
  /// The joined robot being brought up; null when none is.
  RyQRobotToolkit *joiningToolkit() const;
  /// Joins waiting for their turn.
  int queuedJoinCount() const { return static_cast<int>(myJoins.size()); }
  /// The networked toolkit the editor already works with for the server
  /// the record names: one that is connected or still connecting (not shut
  /// down, nor a robot whose central server has gone), at the record's
  /// host and port or with its display name; null when there is none.
  static RyQRobotToolkit *findWorkingToolkit(const RyQRobotServerInfo &serverInfo);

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
  /// A robot that joined a central server, waiting for its turn.
  struct Join
  {
    QPointer<RyQRobotToolkit> central;
    RyQRobotServerInfo server;
  };

  void connectToDisplay(RyQRobotToolkit *toolkit);
  void disconnectFromDisplay(RyQRobotToolkit *toolkit);
  void showStatus(const QString &text);
  /// Steps of connectToRobot() up to the start: replaces a toolkit of the
  /// same name, makes, registers and ties the new one; null when no
  /// toolkit can be made.  The caller starts it (init()).
  RyQRobotToolkit *makeToolkit(const RyQUserInfo &userInfo, const RyQRobotServerInfo &serverInfo,
                               RyQRobotToolkit *centralToolkit);
  /// Puts a robot of the central server in the join queue (unless it is
  /// queued or joining already) and lets the queue go on.
  void queueJoin(RyQRobotToolkit *centralToolkit, const RyQRobotServerInfo &serverInfo);
  /// The queue goes on after msecs (at the earliest: a pause already set
  /// is not shortened).
  void scheduleJoin(int msecs);
  /// Starts the next queued join, unless a join or a wait is under way.
  void startNextJoin();
  /// The joined robot's time limit is up: its start-up is postponed.
  void handleJoinTimeout();
  /// The join under way has ended; the next follows after pauseMsecs.
  void endJoin(int pauseMsecs);

  /// Waits running (waitForToolkit); joins start only when none does.
  int myWaitDepth;
  QList<Join> myJoins;
  QPointer<RyQRobotToolkit> myJoining;
  QElapsedTimer myJoinClock;
  /// The joined robot's time limit.
  QTimer *myJoinTimer;
  /// The queue's next turn.
  QTimer *myNextJoinTimer;
};

#endif // KWETOOLKITINITIALIZER_H
