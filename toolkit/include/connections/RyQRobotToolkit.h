#ifndef RYQROBOTTOOLKIT_H
#define RYQROBOTTOOLKIT_H

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <string>

#include "RyQDestroyable.h"
#include "RyQHasRobotId.h"

class RyQAudioData;
class RyQCameraCollectionData;
class RyQCameraCollectionProducer;
class RyQCameraData;
class RyQCameraProducer;
class RyQClientActionData;
class RyQClientActionProducer;
class RyQCommMonitorData;
class RyQCommMonitorProducer;
class RyQConfigData;
class RyQDataProducer;
class RyQDockingStatusData;
class RyQDockingStatusProducer;
class RyQDownloadStatusData;
class RyQMappingStatusData;
class RyQMappingStatusProducer;
class RyQRobotAuxPolyData;
class RyQRobotAuxPolyProducer;
class RyQRobotAuxTextData;
class RyQRobotAuxTextProducer;
class RyQRobotProducer;
class RyQRobotStatusData;
class RyQRobotStatusProducer;
class RyQDirData;
class RyQFileTransferMgr;
class RyQMessageMgr;
class RyQMapData;
class RyQMapProducer;
class RyQMapRobotPrototypeMgr;
class RyQPolyData;
class RyQRobotCommander;
class RyQRobotData;
class RyQRobotTaskListProducer;
class RyQRouteListData;
class RyQRouteListProducer;
class RyQScheduleData;
class RyQSubRobotListData;
class RyQSubRobotListProducer;
class RyQTaskListData;
class RyQVideoData;
class RyQVideoProducer;

/// The per-robot container of the client toolkit: it carries one robot's
/// connection state (initialised, connected, shutting down, messages) as Qt
/// signals.  Every object that works on a robot reaches that robot's
/// toolkit through getIt(robot id); toolkits are registered in and deleted
/// by the environment (RyQEnv).
///
/// The class holds what the environment needs of a toolkit (its identity,
/// its connection and initialisation state, and the non-blocking shutdown
/// followed by deferred deletion), the robot's map item types, the
/// commander, the map producer, and the robot's data subjects.  Each
/// subject is made on the first call of its getter from the producer that
/// the matching producer getter gives, and handed to that producer; this
/// class has no producers (its producer getters answer null), so its
/// subject getters answer null until a subclass supplies producers.
///
/// The toolkit owns its commander, producers and data subjects: its
/// destructor stops and deletes every producer and asks the commander and
/// every subject to destroy itself.
///
/// State setters may be called from any thread: they change members and
/// post signal events, so that every signal except aboutToShutdown and
/// shutdownComplete is emitted on the GUI thread.
class RyQRobotToolkit : public QObject, public RyQDestroyable, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Signal ids of the events the toolkit posts to itself.
  enum SignalId
  {
    INITIALIZED_SIGNAL_ID = 79701,
    CONNECTION_CHANGED_SIGNAL_ID = 79702,
    STATUS_MESSAGE_SIGNAL_ID = 79703,
    ERROR_MESSAGE_SIGNAL_ID = 79704,
    MAP_DATA_LOADED_SIGNAL_ID = 79705,
    /// Posted by whoever loads the robot's route list (nothing in this
    /// class); carries whether it loaded.
    ROUTE_LIST_DATA_LOADED_SIGNAL_ID = 79706,
    EXIT_ERROR_CODE_SIGNAL_ID = 79707,
    DESTROY_SIGNAL_ID = 79708
  };

  /// The constructor does not register the toolkit: its creator calls
  /// setIt().
  explicit RyQRobotToolkit(int robotId);
  ~RyQRobotToolkit() override;

  /// The toolkit the environment holds for the id; the null toolkit for
  /// 0.  Warns when the environment never knew the id.
  static RyQRobotToolkit *getIt(int robotId);
  /// Registers the toolkit with the environment; warns when one is
  /// registered for its id already.
  static void setIt(RyQRobotToolkit *toolkit);

  int robotId() override;
  /// The robot's display name; empty here.
  virtual QString getRobotName();
  /// "Robot %1" / "robot %1", or "Central %1" / "central server %1" for a
  /// central server, with the display name.
  virtual QString getRobotDescription(bool capitalized);
  virtual void init() = 0;
  virtual bool isInitialized();
  /// Connects destroyed() to destroyedSlot (when given) and, while the
  /// toolkit is not initialised, initialized() to initializedSlot (when
  /// given), each replacing an earlier connection to the same slot.
  /// Returns whether the toolkit is initialised, so that the caller goes on
  /// at once or waits for the signal.
  virtual bool connectInitialized(QObject *receiver, const char *initializedSlot,
                                  const char *destroyedSlot = nullptr);
  virtual bool isConnected();
  /// Whether the connection is a central server serving several robots.
  virtual bool isCentralServer();
  /// The robot id of the central server's toolkit through which the robot
  /// is reached; 0 for a robot reached directly (and here).
  virtual int getParentRobotId();
  /// The robot id that stands for the robot's server group: its own for a
  /// central server, else the parent's (0 for a robot reached directly).
  virtual int getServerGroupRobotId();
  /// Whether the robot is reached through a central server; false here.
  virtual bool isSubRobot();
  virtual QString getErrorMessage();
  /// What the toolkit knows about the last loss of its connection: that
  /// the server shut down, or that the connection broke after an error;
  /// null while the connection has not been lost.
  virtual QString getDisconnectMessage();
  /// Why the toolkit gave up connecting; 0 while it has not.
  virtual int getExitErrorCode();
  virtual bool isShutdownStarted();
  /// A flag for the toolkit's users; the toolkit itself gives it no
  /// meaning.  False until set.
  virtual bool getCustomFlag();
  virtual void setCustomFlag(bool isSet);
  /// startNonBlockingShutdown() then finishNonBlockingShutdown().
  virtual void shutdown();
  /// Once only: sets the started flag and emits aboutToShutdown(int).
  /// From then on posted signal events are dropped (except the last one of
  /// destroy()) and setConnected() is ignored.
  virtual void startNonBlockingShutdown();
  /// Once only: emits shutdownComplete(int).
  virtual void finishNonBlockingShutdown();
  /// Whether the toolkit may be deleted now.
  virtual bool isReadyToDelete();
  /// Announces the end (destroyed()) and cuts every connection from the
  /// event loop, then deletes the toolkit later.
  void destroy() override;

  /// The robot's registry of map item types, made on first call with the
  /// robot's default types (none for a central server).
  virtual RyQMapRobotPrototypeMgr *getPrototypeMgr();
  /// The robot's commander; null here (a toolkit without a connection
  /// sends no commands).
  virtual RyQRobotCommander *getRobotCommander();
  /// Whether the robot's server offers the data; false here.
  virtual bool hasData(const QString &dataKey);
  /// hasData("mapData").
  virtual bool hasMapData();
  /// The data subject of the robot's current map, or null.  When the robot
  /// has map data (hasMapData) and the environment holds none for it yet,
  /// the map producer (getMapProducer) is made and started once.  With a
  /// receiver and a member, mapDataLoaded(const QString&,bool) is connected
  /// to it (not when the robot has no map data).
  virtual RyQMapData *getMapData(QObject *receiver = nullptr, const char *member = nullptr);
  /// The producer of the robot's map; none here.  A subclass that makes one
  /// keeps it in myMapProducerPtr.
  virtual RyQMapProducer *getMapProducer();
  /// The robot's task list, the tasks that schedules may use, its routes,
  /// and (for a central server) the list of robots it manages; each made on
  /// first call from its producer, null without one.
  virtual RyQTaskListData *getTaskListData();
  virtual RyQRouteListData *getRouteListData();
  virtual RyQTaskListData *getSchedTaskListData();
  virtual RyQSubRobotListData *getSubRobotListData();
  /// The schedule the robot runs; none here.
  virtual RyQScheduleData *getScheduleData();
  /// The central server's configuration; none here.
  virtual RyQConfigData *getServerConfigData();
  /// The manager of the robot server's messages; null when it has none
  /// (here).
  virtual RyQMessageMgr *getMessageMgr();
  /// The robot's configuration; null when the robot has none (here).
  virtual RyQConfigData *getConfigData();
  /// The robot's file-transfer manager; null when the robot has none (here).
  virtual RyQFileTransferMgr *getFileTransferMgr();
  /// The robot's directory data; null when the robot lists none (here).
  virtual RyQDirData *getDirData();
  /// The robot's data subjects; null while the toolkit cannot provide them.
  virtual RyQRobotData *getRobotData();
  virtual RyQCameraCollectionData *getCameraCollectionData();
  /// The camera's data subject from the camera collection, or null.
  virtual RyQCameraData *getCameraData(const QString &cameraName);
  /// The camera's picture subject from the camera collection (made on the
  /// first request), or null without a collection or such a camera.
  virtual RyQVideoData *getVideoData(const QString &cameraName);
  virtual RyQPolyData *getLocalizationData();
  virtual RyQPolyData *getPathData();
  /// The names of the drawings the robot's server announced; none here.
  virtual QStringList getAuxDataNames();
  /// The subject of the named drawing, or null (also for a null name).
  virtual RyQPolyData *getAuxData(const QString &name);
  virtual RyQRobotStatusData *getRobotStatusData();
  virtual RyQDockingStatusData *getDockingStatusData();
  virtual RyQMappingStatusData *getMappingStatusData();
  virtual RyQCommMonitorData *getCommMonitorData();
  virtual RyQClientActionData *getClientActionData();
  virtual RyQRobotAuxTextData *getAuxTextData();
  /// The label subject exists and holds at least one label.
  virtual bool hasAuxTextData();
  /// Made on first call without a producer, initialised at once.
  virtual RyQDownloadStatusData *getDownloadStatusData();
  /// Voice with the robot; null when the toolkit has no connection to
  /// carry it (here).
  virtual RyQAudioData *getAudioData();

  /// The producers the subjects are made from; none here.
  virtual RyQRobotProducer *getRobotProducer();
  virtual RyQRobotStatusProducer *getRobotStatusProducer();
  virtual RyQDockingStatusProducer *getDockingStatusProducer();
  virtual RyQMappingStatusProducer *getMappingStatusProducer();
  virtual RyQCommMonitorProducer *getCommMonitorProducer();
  virtual RyQClientActionProducer *getClientActionProducer();
  virtual RyQRobotAuxPolyProducer *getLocalizationProducer();
  virtual RyQRobotAuxPolyProducer *getPathProducer();
  virtual RyQRobotAuxPolyProducer *getAuxDataProducer(const QString &name);
  virtual RyQRobotAuxTextProducer *getAuxTextProducer();
  virtual RyQRouteListProducer *getRouteListProducer();
  virtual RyQRobotTaskListProducer *getTaskListProducer();
  virtual RyQRobotTaskListProducer *getSchedTaskListProducer();
  virtual RyQSubRobotListProducer *getSubRobotListProducer();
  virtual RyQCameraCollectionProducer *getCameraCollectionProducer();
  /// The producers of one camera's position and of its pictures; none
  /// here.
  virtual RyQCameraProducer *getCameraProducer(const QString &cameraName);
  virtual RyQVideoProducer *getVideoProducer(const QString &cameraName);

  /// The toolkit's recursive lock; who names the caller for diagnostics.
  virtual void lock(const char *who = nullptr);
  virtual void unlock(const char *who = nullptr);

public slots:
  /// The application's own start-up is complete: what the toolkit held
  /// back until then may flow.  Nothing here.
  virtual void setStartupComplete();
  /// The same as setInit(true).
  void setInit();
  /// A change to true announces initialized() (and, unless an error
  /// message is set, the status "Initialization complete.").
  virtual void setInit(bool init);
  virtual void setConnected(bool connected);
  virtual void setErrorMessage(const QString &text);
  /// Kept for getDisconnectMessage(); set before the connection is told
  /// lost, so that whoever hears of the loss can read it.
  virtual void setDisconnectMessage(const QString &text);
  /// A change announces exitErrorCodeChanged(int) on the GUI thread.
  virtual void setExitErrorCode(int code);
  virtual void setStatusMessage(const QString &text);
  /// Announces mapDataLoaded(const QString&,bool) on the GUI thread with the
  /// name of the current map data; any thread.
  virtual void setMapDataLoaded(bool isLoaded);

signals:
  void initialized();
  void connectionChanged(bool connected);
  void connectionChanged(int robotId, bool connected);
  void aboutToShutdown(int robotId);
  void shutdownComplete(int robotId);
  void statusMessageChanged(const QString &text);
  void errorMessageChanged(const QString &text);
  void exitErrorCodeChanged(int code);
  void mapDataLoaded(const QString &name, bool isLoaded);
  /// The robot's route list has loaded (or failed to); emitted on the GUI
  /// thread for a ROUTE_LIST_DATA_LOADED_SIGNAL_ID event.
  void routeListDataLoaded(bool isLoaded);

protected:
  void customEvent(QEvent *event) override;
  /// Posts a signal event to the toolkit; the event owns the value.
  void postSignal(unsigned int signalId, QVariant *value = nullptr);
  /// Lets go of the commander, the map producer and the data subjects
  /// (each member null afterwards); the destructor runs it, a subclass may
  /// run it earlier.  Running it again does nothing.
  void releaseMembers();
  /// What each getMapData() does first: false when the robot has no map
  /// data (hasMapData); otherwise true, with the receiver's member (both
  /// given) connected to mapDataLoaded(const QString&,bool) once.
  bool prepareMapData(QObject *receiver, const char *member);

  QRecursiveMutex myMutex;
  bool myIsInitialized;
  bool myIsConnected;
  bool myIsShutdownStarted;
  bool myIsShutdownComplete;
  bool myCustomFlag = false;
  std::string myErrorMessage;
  QString myDisconnectMessage;
  std::atomic<int> myExitErrorCode;
  int myRobotId;
  std::string myLogPrefix;
  RyQMapRobotPrototypeMgr *myPrototypeMgr;
  RyQRobotCommander *myRobotCommander;
  QPointer<RyQMapProducer> myMapProducerPtr;
  RyQSubRobotListData *mySubRobotListData;
  RyQTaskListData *mySchedTaskListData;
  RyQTaskListData *myTaskListData;
  RyQRobotProducer *myRobotProducer = nullptr;
  RyQRobotData *myRobotData = nullptr;
  RyQClientActionProducer *myClientActionProducer = nullptr;
  RyQClientActionData *myClientActionData = nullptr;
  RyQCommMonitorProducer *myCommMonitorProducer = nullptr;
  RyQCommMonitorData *myCommMonitorData = nullptr;
  RyQDockingStatusProducer *myDockingStatusProducer = nullptr;
  RyQDockingStatusData *myDockingStatusData = nullptr;
  RyQDownloadStatusData *myDownloadStatusData = nullptr;
  RyQRobotAuxPolyProducer *myLocalizationProducer = nullptr;
  RyQRobotAuxPolyData *myLocalizationData = nullptr;
  RyQMappingStatusProducer *myMappingStatusProducer = nullptr;
  RyQMappingStatusData *myMappingStatusData = nullptr;
  RyQRobotAuxPolyProducer *myPathProducer = nullptr;
  RyQRobotAuxPolyData *myPathData = nullptr;
  RyQRobotStatusProducer *myRobotStatusProducer = nullptr;
  RyQRobotStatusData *myRobotStatusData = nullptr;
  std::map<std::string, RyQRobotAuxPolyProducer *> myAuxProducerMap;
  std::map<std::string, RyQRobotAuxPolyData *> myAuxDataMap;
  RyQRobotAuxTextProducer *myAuxTextProducer = nullptr;
  RyQRobotAuxTextData *myAuxTextData = nullptr;
  RyQRouteListProducer *myRouteListProducer = nullptr;
  RyQRouteListData *myRouteListData = nullptr;
  RyQRobotTaskListProducer *myTaskListProducer = nullptr;
  RyQRobotTaskListProducer *mySchedTaskListProducer = nullptr;
  RyQSubRobotListProducer *mySubRobotListProducer = nullptr;
  RyQCameraCollectionProducer *myCameraCollectionProducer = nullptr;
  RyQCameraCollectionData *myCameraCollectionData = nullptr;

  RyQFileTransferMgr *myFileTransferMgr = nullptr;
  RyQDirData *myDirData = nullptr;
  RyQConfigData *myConfigData = nullptr;
  RyQMessageMgr *myMessageMgr = nullptr;
  RyQAudioData *myAudioData = nullptr;

private:
  /// The common form of the lazy subject getters: an existing subject is
  /// returned at once; otherwise, under the lock and when still missing,
  /// make() builds it from the producer and attaches it (none without a
  /// producer).
  template <typename S, typename GetProducer, typename Make>
  S *lazySubject(S *&member, const char *who, GetProducer getProducer, Make make)
  {
    if (member != nullptr)
      return member;
    lock(who);
    if (member == nullptr)
    {
      if (auto *producer = getProducer())
        member = make(producer);
    }
    unlock(who);
    return member;
  }
  /// Stops and deletes a producer, destroys a subject; each member null
  /// afterwards.
  template <typename P>
  static void releaseProducer(P *&producer);
  template <typename S>
  static void releaseSubject(S *&subject);
  /// A drawing subject for the producer with the names of a robot
  /// drawing; null without a producer.
  RyQRobotAuxPolyData *makeAuxPolyData(RyQRobotAuxPolyProducer *producer, const char *objectName,
                                       const QString &type, const QString &mapObjectName);
};

#endif // RYQROBOTTOOLKIT_H
