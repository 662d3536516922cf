#ifndef RYQCLIENTROBOTTOOLKIT_H
#define RYQCLIENTROBOTTOOLKIT_H

#include <list>
#include <map>
#include <string>

#include <QColor>
#include <QList>
#include <QPointer>

#include "RyFunctor.h"
#include "RyQRobotServerInfo.h"
#include "RyQRobotToolkit.h"
#include "RyQServerAddress.h"
#include "RyQUserInfo.h"

class RyClientBase;
class RyNetPacket;
class RyQClientConnectThread;
class RyQClientRobotUserPrefs;
class RyQDataSubject;
class RyQScheduleData;

/// The robot toolkit of one robot-server connection: a robot's server, or
/// a central server that manages several robots.  It owns the connection
/// (RyClientBase), the user's login and the server's address, learns from
/// the server's data list which kinds of data the server offers, asks for
/// what its start-up waits for and counts the arrivals, and turns the
/// connection's life into the toolkit's status, error and connection
/// signals on the GUI thread.
///
/// init() makes the connection and starts the connect thread
/// (RyQClientConnectThread), which logs in off the GUI thread and posts the
/// connect result; the toolkit then fills its data table, sends its
/// start-up requests and hands the connection's network loop to the
/// client-base manager (a central server's connection runs a thread of its
/// own).  It makes the producers of the robot's data for what the server
/// offers, reads the server's drawing list, registers each drawing as a
/// map item type of the robot and makes a producer for its points.
///
/// Request intervals come from the process-wide preferences.  A drawing's
/// interval is kept under a key of its own server (host and port) with the
/// drawing's name escaped, so that a server's names never shape the
/// settings store and two servers' drawings of one name stay apart.
///
/// The user's password is never logged or shown.
class RyQClientRobotToolkit : public RyQRobotToolkit
{
  Q_OBJECT
  friend class RyQClientConnectThread;

public:
  /// The robot id must not be RyQ::NULL_ROBOT_ID, and the server info
  /// must name a host (each reported; construction goes on).  Nothing is
  /// connected, registered or started here.
  /// Signal ids of the events that announce a failed connect attempt, and
  /// that ask whether the connect thread may log in at an address (a
  /// ticket and the address as parameters).
  enum
  {
    CONNECT_ATTEMPT_FAILED_SIGNAL_ID = 79721,
    ADDRESS_CHECK_SIGNAL_ID = 79722
  };

  RyQClientRobotToolkit(int robotId, const RyQUserInfo &userInfo,
                        const RyQRobotServerInfo &serverInfo);
  ~RyQClientRobotToolkit() override;

  /// The environment's toolkit for the id when it is a networked toolkit
  /// (null when it is another kind); otherwise a new, unregistered one.
  static RyQClientRobotToolkit *getIt(int robotId, const RyQUserInfo &userInfo,
                                      const RyQRobotServerInfo &serverInfo);

  /// The server info's display name.
  QString getRobotName() override;
  /// Made on connecting, when the server offers pop-ups or a message of
  /// the day; a central server's shows every message at once.
  RyQMessageMgr *getMessageMgr() override;
  /// A robot server's configuration ("Config Data"), made and started on
  /// first use when the server offers its configuration; null for a
  /// central server.
  RyQConfigData *getConfigData() override;
  /// A central server's own configuration ("Server Config Data"), made and
  /// started on first use when it offers it; null for a robot server.
  RyQConfigData *getServerConfigData() override;
  /// Made on first use, when the server offers downloads or uploads.
  RyQFileTransferMgr *getFileTransferMgr() override;
  /// Made on first use, when the server offers directory listings.
  RyQDirData *getDirData() override;
  /// Voice with the robot (a RyQClientAudioData), made on first use while
  /// connected; the local sound device is opened then when the server
  /// offers voice (a machine without one logs a warning and goes on).
  RyQAudioData *getAudioData() override;
  /// The schedule the robot runs, made on first use when the server
  /// reports it.
  RyQScheduleData *getScheduleData() override;
  /// Makes the connection and starts the connect thread (see the class
  /// comment); warns and does nothing when the toolkit is initialised
  /// already, or when a connect thread of an earlier init() still runs.
  void init() override;
  /// No connect thread runs any more.
  bool isReadyToDelete() override;
  /// The pause in ms between two connect attempts (100 unless set); takes
  /// effect at the next init().
  virtual void setConnectionTimeout(int ms);
  /// The process-wide preferences of the robot connections, made on first
  /// use and never deleted.
  virtual RyQClientRobotUserPrefs *getClientRobotUserPrefs();
  /// The same set, also while no networked toolkit exists (the preference
  /// pages edit it before the first connection).
  static RyQClientRobotUserPrefs *processUserPrefs();
  /// The sub-robot list exists: only a central server's data list lets it
  /// be made.
  bool isCentralServer() override;
  /// isDataAvailable.
  bool hasData(const QString &dataKey) override;
  /// A RyQClientRobotCommander on the connection, named by the server's
  /// host and port; made on first call.
  RyQRobotCommander *getRobotCommander() override;
  void startNonBlockingShutdown() override;
  void finishNonBlockingShutdown() override;

  /// The id a central server gave this connection (for a robot reached
  /// through a central server, the central server's id that this
  /// connection was tied to); 0 until there is one.
  virtual unsigned int connectionId();
  /// A copy of the login.
  virtual RyQUserInfo userInfo();
  /// The password was not empty at construction.
  virtual bool hasPassword();
  virtual QString getServerHostName();
  virtual int getServerPort();
  /// The address and port the connection reached the server at (the
  /// connected peer); invalid until a login has succeeded.  Any thread.
  virtual RyQServerAddress getServerAddress();
  /// Where the server's host name was found just before init(), by
  /// whoever made the toolkit: the first connect attempt goes there
  /// without asking the name service again; every later one looks the
  /// name up afresh.  An invalid address (the default) looks it up at once.
  virtual void setFoundAddress(const RyQServerAddress &address);
  /// The group of the host names the toolkit looks up (RyNameLookup):
  /// empty, the user's own, unless a peer named its server (a central
  /// server one of its robots), whose group it is then.  Set before
  /// init().
  virtual void setLookupGroup(const std::string &group);
  std::string lookupGroup();
  /// Another connection that works with the server at the address (its
  /// robot id, or 0), asked on the GUI thread by the connect thread before
  /// its first login at an address that a lookup of its own found (see
  /// RyQClientConnectThread).  This one knows of none; the editor's
  /// toolkits look through the environment.
  virtual int findConnectionInUse(const RyQServerAddress &address);
  /// The robot id of the connection the connect thread found working with
  /// this toolkit's server (exit error code 5), 0 when none.  Any thread.
  virtual int getConnectionInUse();
  /// How many connect attempts failed and were retried (a refused port, a
  /// host that did not answer within the connect time-out, ...) since
  /// init().  Any thread.
  virtual int getFailedConnectAttempts();
  /// Whether the server offers the kind of data (a data-type key such as
  /// "mapData"); false for an empty key or one the table has no entry for.
  virtual bool isDataAvailable(const QString &dataKey);
  /// The request interval in ms that producers use for a data type of the
  /// robot (a data-type key, or a drawing name of the robot's server): the
  /// preferences' value, -1 when they hold none; 1000 when the robot has
  /// no networked toolkit.
  static int getRequestInterval(const QString &dataType, int robotId);
  /// The key under which the preferences keep a data type's interval: the
  /// key itself for a standard data type; for any other (a drawing of the
  /// server) the server's host and port and the name, each escaped.
  virtual QString getIntervalKey(const QString &dataType);

  /// The producers, made on first call for what the server offers (null
  /// otherwise) and kept until the toolkit goes.
  RyQRobotProducer *getRobotProducer() override;
  RyQRobotStatusProducer *getRobotStatusProducer() override;
  RyQCommMonitorProducer *getCommMonitorProducer() override;
  RyQDockingStatusProducer *getDockingStatusProducer() override;
  RyQMappingStatusProducer *getMappingStatusProducer() override;
  RyQClientActionProducer *getClientActionProducer() override;
  RyQRobotAuxPolyProducer *getLocalizationProducer() override;
  RyQRobotAuxPolyProducer *getPathProducer() override;
  /// One per drawing of the server's list; null for any other name.
  RyQRobotAuxPolyProducer *getAuxDataProducer(const QString &name) override;
  RyQRobotAuxTextProducer *getAuxTextProducer() override;
  RyQRouteListProducer *getRouteListProducer() override;
  /// Made when the server lists its cameras.
  RyQCameraCollectionProducer *getCameraCollectionProducer() override;
  /// The cameras the server lists; for a server that lists none, a
  /// collection of its built-in camera "Camera" (type "VCC4") with the
  /// camera requests it answers (empty when it answers none).
  RyQCameraCollectionData *getCameraCollectionData() override;
  /// The producers of one camera of the collection (which this makes on
  /// the first call): its position producer and its picture producer, each
  /// made with the camera's subject on the first request; null for a
  /// camera the collection lacks or one without such commands.
  RyQCameraProducer *getCameraProducer(const QString &cameraName) override;
  RyQVideoProducer *getVideoProducer(const QString &cameraName) override;
  /// The request interval in ms of a camera's command, from the user's
  /// preferences.  A command that has its own data type (the camera's
  /// position, its pictures) takes the interval kept for that camera's
  /// type; without one the general type's ("cameraData", "videoData") or
  /// 100 ms, which is then kept for the camera.  A picture command's slow
  /// interval is kept likewise ("slowVideoData", else ten times the normal
  /// one, at most 2000 ms).  Any other command gets defaultMs.
  virtual int getCameraRequestInterval(const QString &cameraName, const QString &command,
                                       int defaultMs);
  /// Makes the picture producer of every camera of the collection.
  virtual void createVideoProducers();
  /// The robot's tasks ("getRobotTaskList", or "getTaskList" where the
  /// server lacks it) and the tasks its schedules may use.
  RyQRobotTaskListProducer *getTaskListProducer() override;
  RyQRobotTaskListProducer *getSchedTaskListProducer() override;
  /// Only a central server offers its list of robots.
  RyQSubRobotListProducer *getSubRobotListProducer() override;
  /// The producer of the robot's current map (a RyQClientMapProducer),
  /// made on first call on the GUI thread when the server offers the map;
  /// its download and status signals reach the toolkit's.  From another
  /// thread only an existing producer is answered.
  RyQMapProducer *getMapProducer() override;
  /// The names of the server's drawings, in the order announced.
  QStringList getAuxDataNames() override;
  /// Registers a drawing as a map item type of the robot (GUI thread);
  /// false for a bad size or layer or an unknown shape.
  virtual bool registerAuxDataType(const QString &name, const QString &type,
                                   const QColor &primaryColor, const QColor &secondaryColor,
                                   int size, int layer, int visibility);

  /// Fills the data-availability table from the connection's data list.
  virtual void checkDataExists();
  /// Asks for everything the start-up waits for and marks all data
  /// requested.
  virtual void requestData();
  /// Registers a data subject the start-up waits for (with isWait); a
  /// null subject is skipped, one that is initialised already is counted at
  /// once.
  virtual void requestDataObject(QObject *dataSubject, bool isWait);
  /// When the server offers packetName: registers the handler for it,
  /// asks for it once and waits for dataName; false (nothing done)
  /// otherwise, or with an argument missing (reported).
  virtual bool requestList(const char *packetName, const char *dataName,
                           RyFunctor1<RyNetPacket *> *handlerCB);
  /// One awaited datum has arrived: counted; when every one has, and all
  /// were requested, the toolkit is initialised.
  virtual void handleDataInitialized(const QString &dataName);
  /// Tells the robot this computer's name (its self identifier) and the
  /// goal nearest to it, from the location preferences, each only when it
  /// differs from what was told last and the server takes it.  The first
  /// call (isFromSignal false) also follows the preferences' changes.
  virtual void setLocationInfo(bool isFromSignal);

signals:
  /// The map producer asked the server for the robot's map, and the map
  /// has arrived and been loaded.
  void downloadingMapData(int robotId);
  void downloadMapDataComplete(int robotId);
  /// A connect attempt failed and the connect thread tries again (GUI
  /// thread; once per failed attempt, none after the shutdown started).
  void connectAttemptFailed(int robotId);

public slots:
  /// Resumes the producers that were paused when their first data came
  /// during start-up.
  void setStartupComplete() override;
  /// The start-up's data subjects' initialized(): the sender's object name
  /// is counted, and the sender's producer is paused until the
  /// application's start-up is complete (unless the subject pauses it by
  /// itself while nobody listens).
  virtual void handleDataInitialized();
  /// The robot's map data has arrived: counted as "Map Data".
  virtual void handleMapDataLoaded(const QString &mapName, bool isLoaded);
  /// Connection callbacks (any thread): the server closed the connection,
  /// or it broke after an error.  Reported once, as the error message;
  /// the toolkit is then disconnected and initialised.
  virtual void handleServerShutdown();
  virtual void handleServerDisconnectOnError();
  /// Voice started or stopped: while it runs, every camera's video is
  /// asked for at its slow interval, so that sound keeps the bandwidth.
  virtual void handleListening();
  /// Turns command tracing on in the commander when the log preferences
  /// ask for it (never off).
  virtual void handleLogPrefsChanged();
  /// The application is about to quit: the toolkit shuts down.
  virtual void handleAboutToQuit();
  /// The location preferences changed: the robot is told again.
  virtual void handleLocationPrefsChanged();

protected:
  void customEvent(QEvent *event) override;
  /// Starts the connect thread on the connection; one left over from an
  /// earlier init() is deleted once it has ended.
  virtual void startConnect();
  /// The connect thread's success, on the GUI thread: connected, data
  /// table filled, start-up requests sent, the network loop handed to the
  /// client-base manager (or to the connection's own thread for a central
  /// server).
  virtual void handleConnectResult();
  /// Once: asks a connected connection to say goodbye.
  virtual void startShutdownClient();
  /// Takes the connection down and out of the manager; false when its own
  /// thread would not finish (a later call tries again).
  virtual bool finishShutdownClient();
  /// Ends the connect thread and waits for it (a few milliseconds: the
  /// thread looks for a quit between the steps of an attempt).
  void stopConnectThread();
  /// The two drawing-list handlers (connection thread): the packet goes to
  /// the GUI thread.
  virtual void handleListDrawingsPacket(RyNetPacket *packet);
  virtual void handleGetDrawingListPacket(RyNetPacket *packet);
  /// The two custom command lists (connection thread): the packet goes to
  /// the GUI thread.
  virtual void handleListCommandsPacket(RyNetPacket *packet);
  virtual void handleListStringCommandsPacket(RyNetPacket *packet);
  /// The custom command lists, decoded on the GUI thread into the robot's
  /// commander (commands without, respectively with, a text argument); the
  /// list counts as received whatever it held.
  virtual void handleListCommands(RyNetPacket *packet);
  virtual void handleListStringCommands(RyNetPacket *packet);
  /// Reads a count and that many name and description records; a count
  /// the packet cannot hold refuses the whole list.
  virtual void handleCommandList(RyNetPacket *packet, bool isStringCommand);
  /// The drawing lists, decoded on the GUI thread: "listDrawings" holds
  /// every drawing, "getDrawingList" one per packet and an empty packet at
  /// the end.  A count the packet cannot hold refuses the whole list.
  virtual void handleAuxDataList(RyNetPacket *packet);
  virtual void handleAuxDataItem(RyNetPacket *packet);
  /// The central server's reply with this connection's id (connection
  /// thread).
  virtual void handleConnectionId(RyNetPacket *packet);
  /// The connection id of the central server's toolkit through which this
  /// robot is reached (getParentRobotId); 0 when there is none or it has
  /// no id yet.
  unsigned int centralServerConnectionId();
  /// One drawing read: recorded, its registration posted (as a prototype
  /// event) and its points asked for.
  void addDrawing(const char *name, const char *shape, int primaryColor, int size, int layer,
                  int interval, int secondaryColor, int visibility);
  /// Follows the log preferences' changes.
  void connectLogPrefs();
  /// The configuration subject of getConfigData (false) or
  /// getServerConfigData (true): one subject, made for the kind of server
  /// this is.
  RyQConfigData *makeConfigData(bool isServerConfig);

  RyQClientConnectThread *myConnectThread;
  int myConnectionTimeout;
  RyQRobotServerInfo myServerInfo;
  RyQUserInfo myUserInfo;
  bool myHasPassword;
  /// The server connection; made by init(), deleted by the destructor.
  RyClientBase *myClientBase;
  /// The connection's network loop runs in the client-base manager; false
  /// for a central server, whose connection runs a thread of its own.
  bool myIsUsingClientBaseManager;
  /// The connection is registered with the manager or runs its own thread.
  bool myIsClientRunning;
  int myNumDataRequested;
  int myNumDataReceived;
  std::map<std::string, bool> myDataAvailableMap;
  RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *> *myListDrawingsCB;
  RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *> *myGetDrawingListCB;
  RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *> *myListCommandsCB;
  RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *> *myListStringCommandsCB;
  std::list<std::string> myDataToReceive;
  bool myIsAllDataRequested;
  bool myIsConnectionLost;
  bool myIsLostOnError;
  RyFunctorC<RyQClientRobotToolkit> *myDisconnectOnErrorCB;
  RyFunctorC<RyQClientRobotToolkit> *myServerShutdownCB;
  std::string myLogPrefix;
  /// The serial port of a push-to-talk switch handed to the audio data;
  /// empty (no switch) unless a subclass sets it.
  std::string myTalkSwitchPort;
  /// The handler of a central server's connection id, made when asked for.
  RyFunctor1C<RyQClientRobotToolkit, RyNetPacket *> *myConnectionIdCB = nullptr;
  unsigned int myConnectionId = 0;
  /// The server's drawings: name and default refresh interval in ms.
  std::list<std::pair<std::string, int>> myDrawingList;
  /// Subjects whose producer was paused when their first data came.
  QList<QPointer<RyQDataSubject>> myPausedSubjects;
  RyQScheduleData *myScheduleData = nullptr;
  /// setStartupComplete() has run: later arrivals are not paused.
  bool myIsStartupComplete = false;
  /// The self identifier and the nearest goal name last sent to the robot.
  std::string myLastSelfId;
  std::string myLastHereGoal;
  /// Set by the connect thread: where its login reached the server, and
  /// the attempts that failed (under the toolkit's lock).
  RyQServerAddress myServerAddress;
  int myFailedConnectAttempts = 0;
  /// setFoundAddress's, until the connect thread's first attempt takes it.
  RyQServerAddress myFoundAddress;
  /// setLookupGroup's, and the connection in use that the connect thread
  /// found (under the toolkit's lock).
  std::string myLookupGroup;
  int myConnectionInUse = 0;

private:
  /// The connect thread's attempt takes the address found before init()
  /// (under the toolkit's lock); invalid when there is none.
  RyQServerAddress takeFoundAddress();
  /// The connect thread's steps (under the toolkit's lock): a login made
  /// at the address, an attempt failed and about to be retried.
  void noteConnected(const RyQServerAddress &address);
  void noteConnectAttemptFailed();
  void noteConnectionInUse(int robotId);
};

#endif // RYQCLIENTROBOTTOOLKIT_H
