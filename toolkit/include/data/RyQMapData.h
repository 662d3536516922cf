#ifndef RYQMAPDATA_H
#define RYQMAPDATA_H

#include <QDeadlineTimer>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RyQDataSubject.h"
#include "RyQGoalListContainer.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQNullableString.h"
#include "RyQRect.h"

class RyQCoordDataSubject;
class RyQMapDataPrivate;
class RyQScanFileInfo;
class RyQTaskData;
class RyQTaskListData;

/// The observable form of one map, shared by every window, view and robot
/// that uses the map.  The environment holds one per map id.
///
/// It holds the map's scan data (points per scan type with bounds,
/// declared point counts and resolution, plus a summary of all scans), its
/// own registry of object types, the map objects, the nine task lists
/// (tasks, special tasks, goals, macros, routes, schedule tasks and the
/// three schedule lists), the supported features, the default rotation,
/// the scan file record and the remainder lines of the map file.
///
/// Unlike other subjects it guards its data with a recursive mutex of its
/// own, which a producer holds for a whole load, so a reader that takes the
/// lock sees the map before or after a load, never during it.  It posts no
/// dataChanged() when its content changes: observers follow its own
/// signals (robots, objects, points, id, read and save completion) and the
/// inherited initialized().  Every signal is emitted on the GUI thread from
/// an event the subject posts to itself.
///
/// Ten edit flags, one per section of the map file, tell the writer what
/// changed since the last save.  They are set only once the subject is
/// initialized, so a first load leaves them clear.
///
/// Points are held per scan type in one contiguous vector each: a load
/// sizes it once with setNumPoints and fills it with appendScanPoint.
/// After adding, removing or reducing points the stored points, the
/// declared count (numPoints) and the appended count (pointCount) agree.
///
/// Its deferred deletion (destroy()) lets go of a map of many objects in
/// parts, from the event loop, in time linear in what it holds; the
/// subject is deleted after the last part, and a direct deletion lets go
/// of the rest at once.
class RyQMapData : public RyQDataSubject, public RyQGoalListContainer
{
  Q_OBJECT

public:
  /// The sections of the map file whose changes the edit flags record.
  enum EditType
  {
    POINT_DATA = 0,           ///< scan points
    LINE_DATA = 1,            ///< data lines
    MAP_OBJECT_DATA = 2,      ///< active map objects
    VIZEV_INFO_DATA = 3,      ///< objects with parameter values
    META_INFO_DATA = 4,       ///< scan file record
    MAP_INFO_DATA = 5,        ///< object type definitions
    TASK_INFO_DATA = 6,       ///< task definitions
    ROUTE_INFO_DATA = 7,      ///< object tasks and routes
    SCHED_TASK_INFO_DATA = 8, ///< schedule task definitions
    SCHED_INFO_DATA = 9,      ///< schedules
    EDIT_TYPE_COUNT = 10
  };

  /// The task lists of a map, by index.
  enum TaskListIndex
  {
    MASTER_TASK_LIST = 0,
    SPECIAL_TASK_LIST = 1,
    GOAL_TASK_LIST = 2,
    MACRO_TASK_LIST = 3,
    ROUTE_LIST = 4,
    SCHEDULE_TASK_LIST = 5,
    SAVED_SCHEDULE_LIST = 6,
    HOLIDAY_SCHEDULE_LIST = 7,
    CURRENT_SCHEDULE_LIST = 8,
    TASK_LIST_COUNT = 9,
    FIRST_SCHEDULE_LIST = SAVED_SCHEDULE_LIST,
    LAST_SCHEDULE_LIST = CURRENT_SCHEDULE_LIST
  };

  /// Signal ids of the events the subject posts to itself.
  enum SignalId
  {
    ROBOT_ADDED_SIGNAL_ID = 79370,
    ROBOT_REMOVED_SIGNAL_ID = 79371,
    OBJECT_ADDED_SIGNAL_ID = 79372,
    OBJECT_REMOVED_SIGNAL_ID = 79373,
    POINTS_CHANGED_SIGNAL_ID = 79374,
    MAP_ID_CHANGED_SIGNAL_ID = 79375,
    SAVE_COMPLETE_SIGNAL_ID = 79376,
    READ_COMPLETE_SIGNAL_ID = 79377,
    /// A new id given on another thread, applied on the GUI thread.
    APPLY_MAP_ID_SIGNAL_ID = 79378
  };

  /// The bits of pointsChanged(int).
  enum PointsChange
  {
    POINTS_ADDED = 1,
    POINTS_REMOVED = 2,
    POINTS_CHANGE_FAILED = 4
  };

  /// The record of one scan type; lengths in millimetres.
  struct ScanData
  {
    QPoint myMinPos;           ///< lower-left corner of the bounds
    QPoint myMaxPos;           ///< upper-right corner of the bounds
    int myNumPoints = 0;       ///< the declared number of points
    int myResolution = -1;     ///< grid resolution; -1 when none is set
    std::vector<QPoint> myPoints; ///< the point storage
    int myPointIndex = 0;      ///< points appended since the last reset
    int myDataLineCount = 0;   ///< data-line objects of the scan type
  };

  /// A subject for the map id; the producer is the one that fills it (it
  /// may be set later).  A subject with a null id gets no default object
  /// types.  Either way it starts with the default scan type.
  explicit RyQMapData(const RyQNullableString &mapId, QObject *producer = nullptr);
  ~RyQMapData() override;

  // ---- Data subject ------------------------------------------------------
  bool isInitialized() override;
  bool connectInitialized(QObject *receiver, const char *initializedSlot,
                          const char *destroyedSlot = nullptr) override;
  /// A first initialization also initializes the task lists that exist and
  /// refreshes their tasks, before initialized() is announced.
  void setInitialized(bool isInitialized) override;
  QRecursiveMutex *getMutex() override;
  /// A map is not tied to one robot: RyQ::NULL_ROBOT_ID.
  int robotId() override;

  // ---- Identity, producer, robots ----------------------------------------
  /// Does nothing and returns 0.
  virtual int mapDataHook();
  /// Disconnects the item preferences of the map's object types.
  virtual void disconnectPrototypes();
  virtual void setMapProducer(QObject *producer);
  QObject *getMapProducer();
  /// The map's own registry of object types.
  RyQMapPrototypeMgr *getPrototypeMgr();
  /// Read without locking.
  virtual const RyQNullableString &mapId();
  virtual QList<int> robotIds();
  virtual int robotIdCount();
  /// Adds a robot that uses the map and announces robotAdded; 0 and ids
  /// already present are ignored.
  virtual void addRobotId(int robotId);
  /// Removes the robot and announces robotRemoved when it was there.
  virtual void removeRobotId(int robotId);
  /// Changes the id and announces mapIdChanged(newId, previousId).  An id
  /// equal in text and null flag changes nothing.  An id under which the
  /// environment holds another subject is refused with a warning: two
  /// subjects must never share an id, or deleting one by its id would
  /// delete the other.  Called on another thread (a writer that saved the
  /// map under a new name), the change is made on the GUI thread.
  virtual void setMapId(const RyQNullableString &mapId);

  // ---- Task lists and goals ----------------------------------------------
  /// The task list of the index, made on first use; null with an
  /// assertion report outside 0 to 8.
  virtual RyQTaskListData *taskList(int index);
  virtual QString specialTaskName(int index);
  virtual QString specialTaskDescription(int index);
  /// "_Monday" ... "_Sunday" for 1 ... 7 (Qt's day numbers); else empty.
  static QString getDaySuffix(int day);
  /// Appends the three default route groups (random group, ordered list,
  /// continuous loop) to a schedule task list.
  static void addDefaultRouteGroups(RyQMapData *mapData, RyQTaskListData *scheduleTaskList);
  /// Makes the master goal task from the master task list's "goto" task
  /// (or a plain goal task when there is none) the first time, and then
  /// fills the goal task list with one goal task per goal.
  virtual void updateMasterGoalTask();
  virtual void addObjectTask(const QString &type, const QString &parentType,
                             RyQCoordDataSubject *object, bool notify);
  virtual void removeObjectTask(const QString &type, const QString &parentType,
                                RyQCoordDataSubject *object, bool notify);
  /// Whether a schedule is active: the feature "Schedules" is supported
  /// and a holiday or daily schedule holds an item.
  virtual bool hasActiveSchedule();

  // ---- RyQGoalListContainer ----------------------------------------------
  /// The number of active objects of type "Goal"; no lock.
  int goalCount() override;
  /// The active objects of the sub-types of "Goal", or of "Goal" itself
  /// when no type names it as its parent.
  QList<RyQCoordDataSubject *> goals() override;
  /// The goal whose name matches without regard to case, or null.
  RyQCoordDataSubject *findGoal(const QString &name) override;
  bool isRouteGoalList() override;

  // ---- Scan types ----------------------------------------------------------
  virtual QStringList scanTypeList();
  /// Whether a record exists for the name (letter case ignored); no lock.
  virtual bool hasScanType(const QString &name);
  /// The caller holds the lock for these three.
  virtual bool addScanType(const QString &name);
  virtual bool removeScanType(const QString &name);
  virtual bool setScanTypes(const std::list<std::string> &names);
  virtual QString toScanTypeDisplay(const char *scanType);
  virtual void setScanTypeDisplay(const char *scanType, const char *display);
  virtual QString getDataLineType(const char *scanType);
  virtual QString getDataLineScanType(const QString &dataLineType);
  virtual bool isDataLineType(const QString &type);

  // ---- Scan records and points -------------------------------------------
  /// The record of the scan type (null: the summary; empty: the first scan
  /// type), or null.  Valid while the caller holds the lock.
  ScanData *getMapScan(const char *scanType);
  virtual QPoint minPos(const char *scanType);
  virtual QPoint maxPos(const char *scanType);
  virtual RyQRect boundingRect(const char *scanType);
  virtual int numPoints(const char *scanType);
  virtual int resolution(const char *scanType);
  virtual int pointCount(const char *scanType);
  virtual int lineCount(const char *scanType);
  /// A copy of every stored point of the scan (not of the summary).
  virtual QPolygon points(const char *scanType);
  virtual QPoint pointAt(int index, const char *scanType);
  virtual void setMinPos(const QPoint &pos, const char *scanType);
  virtual void setMaxPos(const QPoint &pos, const char *scanType);
  virtual void setResolution(int resolution, const char *scanType);
  /// Sets the declared count and grows the storage to it (never shrinks).
  virtual void setNumPoints(int numPoints, const char *scanType);
  /// Stores the next point of a load; the caller holds the lock.  False
  /// once the declared count is reached.
  bool appendScanPoint(const QPoint &point, const char *scanType);
  /// Adds one point to the scan; a scan whose points were freed refuses it.
  virtual void addPoint(const QPoint &point, const char *scanType);
  /// Removes every stored copy of the given points; sorts the given array.
  virtual bool removePoints(QPolygon &points, const char *scanType);
  /// Removes one stored copy for each given point (a point given twice
  /// takes two), so that points added beside equal ones are taken back
  /// alone; sorts the given array.
  virtual bool removePointCopies(QPolygon &points, const char *scanType);
  virtual bool addPoints(const QPolygon &points, const char *scanType);
  virtual bool changePoints(const QPolygon &added, QPolygon &removed, const char *scanType,
                            bool notify);
  /// Reduces the scan's points to one per grid cell of the resolution,
  /// when the resolution is above the scan's and not 1.
  virtual bool reducePoints(int resolution, const char *scanType);
  /// The reduction: each point rounded to the grid, each cell once, in
  /// ascending x and then y.  False for a resolution below 2.
  virtual bool reducePoints(int resolution, const QPolygon &in, QPolygon &out);
  virtual bool reducePoints(int resolution, const std::vector<QPoint> &in,
                            std::vector<QPoint> &out);
  /// Empties the point storage of every scan; counts, bounds and
  /// resolutions stay.
  virtual void freePoints();
  /// Recomputes the summary of all scans; no lock.
  virtual void updateSummaryScan();

  // ---- Map objects -------------------------------------------------------
  virtual bool addObject(const QString &type, RyQCoordDataSubject *object, bool notify,
                         bool active);
  /// Takes an active object out of the map; the caller owns it afterwards.
  virtual bool takeObject(RyQCoordDataSubject *object, bool notify);
  /// Moves an active object from its old type's list to its new type's.
  virtual bool changeObject(const QString &newType, const QString &oldType,
                            RyQCoordDataSubject *object, bool notify);
  virtual unsigned int objects(const QString &type, QList<RyQCoordDataSubject *> &out);
  virtual QList<RyQCoordDataSubject *> objects(const QString &type, bool active);
  virtual RyQCoordDataSubject *findObject(const QString &type, int number);
  /// The first object of the name, names compared without case (after
  /// QString::toLower), going through the types in the order of their
  /// names and each type's objects in the order added; data points and
  /// data lines are not looked at.  Null for an empty name.
  virtual RyQCoordDataSubject *findObject(const QString &name, bool active);
  /// Whether another object or a task already uses the name; kind
  /// receives what uses it.
  virtual bool isNameExists(const QString &name, RyQCoordDataSubject *ignoreObject,
                            RyQTaskData *ignoreTask, QString &kind);
  void updateObjectParams(RyQCoordDataSubject *object, bool notify, bool applyPrototype);
  bool adjustDataLineCount(const char *type, int delta);

  // ---- Edit flags and saving ---------------------------------------------
  virtual bool isEdited(EditType type);
  /// No effect before the subject is initialized.
  virtual void setEdited(EditType type, bool edited);
  virtual void setEditedForType(const QString &objectType, bool edited);
  virtual void resetEdited();
  /// Asks the producer to save; without a producer the save fails and
  /// saveComplete(false, ...) follows.
  virtual void save();
  virtual void saveAs(const QString &fileName, const QString &sourceName,
                      const QString &sourceFileName);
  /// Announces the end of a save on the GUI thread; any thread.  A
  /// successful save clears the edit flags before saveComplete is emitted.
  virtual void emitSaveComplete(bool success, const QString &message);
  /// Announces the end of a load on the GUI thread; any thread.  A load
  /// that could not be used (no scan type, sections that failed) is
  /// reported with success false and the reasons in the message.
  virtual void emitReadComplete(bool success, const QString &message);

  // ---- Features, rotation, scan file record, remainder lines -------------
  virtual bool isFeatureSupported(const QString &featureName);
  virtual void addSupportedFeature(const QString &featureName);
  virtual void removeSupportedFeature(const QString &featureName);
  virtual QStringList featureList();
  virtual double defaultRotation();
  virtual void setDefaultRotation(double rotation);
  virtual bool hasScanFileInfo();
  virtual bool scanFileInfo(RyQScanFileInfo *out);
  virtual void setScanFileInfo(const RyQScanFileInfo &info);
  virtual void clearScanFileInfo();
  virtual bool hasRemainderLines();
  /// The lines the map kept without knowing them, to be shown as the file
  /// holds them (RyQ::toShownLine).
  virtual QStringList remainderLines();
  virtual void addRemainderLine(const char *line);

public slots:
  void handleMasterListInitialized();
  void handleMasterListDataChanged();

signals:
  void robotAdded(const QString &mapId, int robotId);
  void robotRemoved(const QString &mapId, int robotId);
  void objectAdded(const QString &type, int objectNumber);
  void objectRemoved(const QString &type, int objectNumber);
  void pointsChanged(int changeBits);
  void mapIdChanged(const QString &newId, const QString &previousId);
  void readComplete(bool success, const QString &message);
  void saveComplete(bool success, const QString &message);

protected:
  void customEvent(QEvent *event) override;
  /// Lets go of the task lists and objects, as the destructor would, for
  /// as long as a part of a release may take (RyQReleaseInParts); what is
  /// left goes from the event loop, part by part, and the subject is
  /// deleted after the last.
  bool releaseForDeletion() override;

private:
  /// Lets go of the task lists and then the objects until the deadline
  /// has passed; true once all are gone.
  bool releaseUntil(const QDeadlineTimer &deadline);
  /// Stores a new id unless it is the same or another subject holds it;
  /// GUI thread.
  bool changeMapId(const RyQNullableString &mapId, RyQNullableString *previous);
  /// Posts a signal event directly, also while signals are blocked.
  void postOwnEvent(unsigned int signalId, QVariant *param = nullptr,
                    QVariant *param2 = nullptr);
  /// Registers the data-line type of the scan type at position index.
  void registerDataLineType(const QString &scanType, const QString &dataLineType, int index);
  /// The lists of objects by type, active or inactive.
  std::map<std::string, QList<RyQCoordDataSubject *>> &objectMap(bool active);
  /// Every object that findObject looks at whose lower-case name is
  /// lowerName, in no particular order; through an index by name that is
  /// made again once an object is taken away, moved to another type or
  /// renamed.
  std::vector<RyQCoordDataSubject *> objectsNamed(const QString &lowerName, bool active);
  /// Files an object added to the list of its type in the index, when the
  /// index is current.
  void indexAddedObject(const QString &type, RyQCoordDataSubject *object, bool active);
  /// findObject's walk through every object, for a name that several
  /// objects have.
  RyQCoordDataSubject *scanForObject(const QString &lowerName, bool active);
  /// findGoal's walk through every goal.
  RyQCoordDataSubject *scanForGoal(const QString &lowerName);
  /// Fills a new special list with the two every-goal tasks.
  void fillSpecialTaskList(RyQTaskListData *specialTaskList);
  /// Fills a new current schedule list with the seven day schedules.
  void fillCurrentScheduleList(RyQTaskListData *currentScheduleList);
  /// The removal of both kinds: every copy, or one copy per given point.
  bool removeStoredPoints(QPolygon &points, const char *scanType, bool isEveryCopy);
  /// Scan operations on points that are no longer held are refused.
  static bool isFreed(const ScanData *scan);

  QRecursiveMutex myMutex;
  std::unique_ptr<RyQMapDataPrivate> myImpl;
  RyQNullableString myMapId;
  RyQMapPrototypeMgr myPrototypeMgr;
  QList<int> myRobotIds;
  std::list<std::string> mySupportedFeatures;
  double myDefaultRotation;
  QStringList myScanTypes;
  QStringList myDataLineTypes;
  std::map<QString, QString> myScanTypeDisplays;
  bool myEdited[EDIT_TYPE_COUNT];
};

#endif // RYQMAPDATA_H
