#ifndef RYQENV_H
#define RYQENV_H

#include <QIcon>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>

#include "RyQNullableString.h"

class QSettings;
class RyQEnvPrivate;
class RyQKeyboardUserPrefs;
class RyQLocationUserPrefs;
class RyQLogUserPrefs;
class RyQMainWindowUserPrefs;
class RyQMapData;
class RyQNullRobotToolkit;
class RyQRobotServerUserPrefs;
class RyQRobotToolkit;
class RyQUserNameUserPrefs;

/// The toolkit's process-wide environment, reached through getIt() from
/// every toolkit and editor object.  It is the one place where these are
/// found:
///  - the settings identity (organisation domain, application name and
///    version, settings format, scope and search path) and the factory of
///    settings stores;
///  - the shared preference groups;
///  - the icon directory, icon loading and iconPathChanged();
///  - the robot toolkits by robot id, the current robot and the objects
///    that follow it, the deferred deletion of toolkits and the ordered
///    shutdown that ends with shutdownComplete();
///  - the map data by map name and the map each robot uses;
///  - the log set-up from the log preferences and the routing of Qt's
///    messages into the log.
///
/// The environment is made on the GUI thread, and its timers, slots and
/// events run there.  Its tables change only under its recursive lock,
/// which code outside may hold across several calls through lock() and
/// unlock().  Other threads read the current robot id and look toolkits up
/// by id; those reads need no lock.  Debug messages and warnings of the
/// environment are Qt messages: they reach the log while the log
/// preferences route Qt's messages into it.
class RyQEnv : public QObject
{
  Q_OBJECT

public:
  /// Signal ids of the events the environment posts to itself.
  enum SignalId
  {
    SHUTDOWN_COMPLETE_SIGNAL_ID = 98712,
    DELETE_MAP_DATA_SIGNAL_ID = 98713
  };

  /// The environment, created on first use.  It is deleted by a Qt
  /// post-routine when the application object goes away.
  static RyQEnv *getIt();

  // ---- Identity and settings ---------------------------------------------

  virtual void setOrganization(const QString &organization);
  virtual QString getOrganization();
  virtual void setAppName(const QString &appName);
  virtual QString getAppName();
  /// The version text written at the start of the log.
  virtual void setAppVersion(const QString &appVersion);
  virtual QString getAppVersion();

  /// A new settings store that the caller deletes, in the settings format,
  /// under the organisation domain, the application name and the settings
  /// scope.  Without an application name, "UmboQt" is used (with a debug
  /// message).
  virtual QSettings *createSettings();
  /// The same store under another organisation domain and scope (0 user,
  /// 1 system); used to reach settings left under a former domain.
  QSettings *createSettings(const QString &organization, int scope);

  /// 0 native, 1 ini.
  virtual int getSettingsFormat();
  virtual void setSettingsFormat(int format);
  /// 0 user, 1 system.
  virtual int getSettingsScope();
  virtual void setSettingsScope(int scope);
  /// A directory searched for the settings file before Qt's standard
  /// location; it is used only when it names an existing directory, in
  /// which case the store is the file <path>/<organisation>/<application>
  /// with ".conf" (native) or ".ini" (ini) appended.
  virtual QString getSettingsPath();
  virtual void setSettingsPath(const QString &path);

  // ---- Shared preference groups -----------------------------------------

  /// The application's main-window group; the application keeps it, and
  /// once it is deleted (the main window gone) the getter answers null.
  virtual void setMainWindowUserPrefs(RyQMainWindowUserPrefs *prefs);
  virtual RyQMainWindowUserPrefs *getMainWindowUserPrefs();
  /// "/Location", made (and read) on first request.
  virtual RyQLocationUserPrefs *getLocationUserPrefs();
  /// "/Logging", made on first request, which also sets the log up.
  virtual RyQLogUserPrefs *getLogUserPrefs();
  /// The log file in use; empty when the log is not a file.
  virtual QString getLogFileName();
  /// Whether the last log set-up failed.
  virtual bool isLogFileError();

  // ---- Robots -------------------------------------------------------------

  /// The robot the user works with; 0 for none.  Any thread, no lock.
  virtual int getCurrentRobotId();
  /// Makes a robot current and emits currentRobotIdChanged(int) (not while
  /// shutting down).  Without force, the current id does nothing at all.
  /// An id without a toolkit is refused with a warning.
  virtual void setCurrentRobotId(int robotId, bool force = false);
  /// Whether the program shows several robots: forced by setMultiRobot,
  /// or more than one robot, or one central server.
  virtual bool isMultiRobot();
  virtual void setMultiRobot(bool isMultiRobot);
  /// The id of the lowest-numbered toolkit with that display name; 0 when
  /// none.
  virtual int findRobotId(const QString &robotName);
  /// Empty for 0; the display name of the robot's toolkit; null when it
  /// has none.
  virtual QString getRobotName(int robotId);
  /// The ids of the registered robots in ascending order, without start-up
  /// unions; with connectedOnly only the connected ones.
  virtual QList<int> getRobotIds(bool connectedOnly = false);
  /// Hands out robot ids from 1 upward; none is ever handed out twice.
  virtual int getNextRobotId();
  /// True once a toolkit registered under the id has been cleared (and
  /// from then on).
  virtual bool hasRobotId(int robotId);
  /// Connects currentRobotIdChanged(int) to the listener's slot (its
  /// setRobotId(int) when member is null), once per listener and slot.
  virtual void addRobotIdListener(QObject *listener, const char *member = nullptr);
  /// Cuts every connection from the environment to the listener.
  virtual void removeRobotIdListener(QObject *listener);

  /// "/Robots", made (and read) on first request, from any thread.
  virtual RyQRobotServerUserPrefs *getRobotServerUserPrefs();
  /// The user-name history "Users", made (and read) on first request.
  virtual RyQUserNameUserPrefs *getUserNameUserPrefs();
  /// "/KeyboardPrefs", made on first request (it is not read or saved by
  /// itself).
  virtual RyQKeyboardUserPrefs *getKeyboardUserPrefs();

  /// The toolkit registered for the id, or null; for 0 the null toolkit,
  /// made on first request.  Any thread.
  virtual RyQRobotToolkit *getToolkit(int robotId);

  // ---- Map data -----------------------------------------------------------

  /// The map data of the robot's map, or null.
  virtual RyQMapData *getRobotMapData(int robotId);
  /// The map data registered under the name (null and empty names are
  /// different names), or null.
  virtual RyQMapData *getMapData(const RyQNullableString &name);
  /// Makes and registers the map data of a name; the object is handed to
  /// the map data as its producer.  A name that has data already gets that
  /// data back (reported as a broken precondition).
  virtual RyQMapData *createMapData(const RyQNullableString &name, QObject *parent);
  /// Schedules the deletion of the name's map data for the next pass of
  /// the event loop; false when the name has none.
  virtual bool deleteMapData(const RyQNullableString &name);
  /// Delete a map's data when its last robot lets go of it.
  virtual void setAutoDeleteMapData(bool isAutoDelete);
  virtual bool isAutoDeleteMapData();
  /// The robot's map name; a null name when it has none.
  virtual RyQNullableString getRobotMapName(int robotId);
  /// Records the map a robot uses and adds the robot to the map's data.
  virtual void setRobotMap(int robotId, const RyQNullableString &name);

  // ---- Icons --------------------------------------------------------------

  /// The image iconPath() + relPathName + fileName (a null pixmap when it
  /// cannot be read).  With a receiver, iconPathChanged() is connected to
  /// its member so that it can load its images again.
  virtual QPixmap getPixmap(const QString &fileName, const QString &relPathName,
                            QObject *receiver = nullptr, const char *member = nullptr);
  /// The icon of that name with its variants "active/active_<name>",
  /// "disabled/disabled_<name>" and, with withOnState, "on/on_<name>" in
  /// the icon's own directory.  The receiver as for getPixmap.
  virtual QIcon getIconSet(const QString &fileName, const QString &relPathName,
                           bool withOnState = false, QObject *receiver = nullptr,
                           const char *member = nullptr);
  /// The icon directory: the user's settings entry, the global one, the
  /// default icon path or "../icons/", resolved on first call.
  virtual QString iconPath();
  /// The default icon directory, with "/" added; used only while the icon
  /// directory is not resolved yet.
  virtual void setDefaultIconPath(const QString &path);
  /// Sets the icon directory as given and emits iconPathChanged().
  virtual void setIconPath(const QString &path);
  /// Every icon asked for so far by getPixmap or getIconSet, as folder and
  /// file name relative to the icon directory, sorted.  GUI thread.
  virtual QStringList requestedIcons();

  // ---- Robots (continued) -------------------------------------------------

  /// Takes a robot off its map; with automatic deletion on, the map's data
  /// goes when no robot uses it any more.
  virtual void clearRobotMap(int robotId);
  /// removeToolkit(robotId, false).
  virtual void removeToolkit(int robotId);

  /// The environment's recursive lock.
  virtual void lock();
  virtual void unlock();

public slots:
  /// Moves a map's registration (and every robot on it) to the new name,
  /// unless the new name has data already.
  virtual void renameMap(const QString &newName, const QString &oldName);
  /// Shuts every toolkit down and deletes them; shutdownComplete() follows
  /// when none is left.
  virtual void shutdown();
  virtual void freeMemory();
  virtual void handleToolkitConnectionChanged(int robotId, bool isConnected);
  virtual void handleToolkitShutdown(int robotId);
  virtual void handleToolkitInitialized();
  virtual void handleToolkitTimeout();
  virtual void handleLogTimeout();
  virtual void handleMemoryTimeout();
  virtual void handleLogUserPrefsChanged();

public:
  /// Takes a toolkit out of the environment (signal, registration, map);
  /// with deleteIt it is deleted once it is ready, else it belongs to the
  /// caller.
  virtual void removeToolkit(int robotId, bool deleteIt);
  /// Erases the toolkit's registration.  When no toolkit is left, or the
  /// robot was the current one, robot 0 becomes current.
  virtual void clearRobotToolkit(int robotId);
  /// Registers a toolkit under its robot id; false for null or an id that
  /// has a toolkit already.
  virtual bool addToolkit(RyQRobotToolkit *toolkit);
  /// Emits robotToolkitInitialized(int,const QString&) for the toolkit.
  virtual void toolkitInitialized(RyQRobotToolkit *toolkit);

  /// True once shutdown() has begun.
  bool isShuttingDown() const { return myIsShuttingDown; }
  /// Destroys the toolkits on the delete list that are ready.
  void deleteToolkits();
  /// While shutting down: with no toolkit left, stops the network task and
  /// posts the event that emits shutdownComplete(); closes the log file.
  void checkShutdownComplete();
  /// Sets the log up from the log preferences; isChange for a change of
  /// the preferences after the first set-up.
  void initLog(bool isChange);
  /// Deletes the date-stamped logs of the log file older than the
  /// configured number of days.
  void deleteOldLogFiles();

signals:
  void currentRobotIdChanged(int robotId);
  void robotConnectionChanged(int robotId, bool isConnected);
  void robotToolkitInitialized(int robotId, const QString &robotName);
  void robotToolkitShutdown(int robotId, const QString &robotName);
  void shutdownComplete();
  void iconPathChanged();
  void aboutToDeleteMapData(const QString &mapName);
  void logFileError();

protected:
  RyQEnv();
  ~RyQEnv() override;

  void customEvent(QEvent *event) override;

  /// The application name that stores are made for.
  QString settingsAppName();
  /// Schedules the deletion of the name's map data; with onlyIfUnused it
  /// is kept when a robot uses it again by the time the event is handled.
  bool requestMapDataDeletion(const RyQNullableString &name, bool onlyIfUnused);
  /// The deletion step of a scheduled map data deletion.
  void deleteMapDataNow(const RyQNullableString &name, bool onlyIfUnused);
  /// Deletes, at once, every map data the environment still holds: those
  /// registered and those whose deferred deletion has not run yet.
  void releaseMapData();

  static void deleteIt();

  static std::atomic<RyQEnv *> ourIt;

  void recordRequestedIcon(const QString &fileName, const QString &relPathName);

  std::unique_ptr<RyQEnvPrivate> myImpl;
  QRecursiveMutex myMutex;
  QString myOrganization;
  QString myAppName;
  QString myAppVersion;
  int mySettingsFormat;
  int mySettingsScope;
  QString mySettingsPath;
  QString myIconPath;
  QString myDefaultIconPath;
  std::atomic<int> myCurrentRobotId;
  std::atomic<int> myRobotIdCounter;
  /// Guarded: the main window owns them and deletes them with itself,
  /// while the environment lives on.
  QPointer<RyQMainWindowUserPrefs> myMainWindowUserPrefs;
  std::atomic<RyQLocationUserPrefs *> myLocationUserPrefs;
  std::atomic<RyQLogUserPrefs *> myLogUserPrefs;
  RyQLogUserPrefs *myLogUserPrefsInEffect;
  bool myIsLogFileError;
  QString myLogFileName;
  std::atomic<RyQKeyboardUserPrefs *> myKeyboardUserPrefs;
  std::atomic<RyQRobotServerUserPrefs *> myRobotServerUserPrefs;
  std::atomic<RyQUserNameUserPrefs *> myUserNameUserPrefs;
  std::atomic<RyQNullRobotToolkit *> myNullToolkit;
  bool myIsAutoDeleteMapData;
  std::atomic<bool> myIsShuttingDown;
  bool myIsChangingCurrentRobot;

  /// The shutdown's wait for the toolkits: how long events are processed,
  /// the pause between two passes, and the pause before deletion
  /// (milliseconds).
  int myShutdownWaitMs;
  int myShutdownPollMs;
  int myShutdownSettleMs;
};

#endif // RYQENV_H
