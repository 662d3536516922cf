/*
 * Holds one map in memory: scan points per scan type, typed map objects, the task lists and the
 * flags that say what was edited. A load declares point counts, appends points and adds objects;
 * setInitialized(true) then completes the task lists, and from then on changes set edit flags.
 * Changes to scans refresh a summary record over all scans, and changes to objects keep the goal
 * and special task lists in step. Signals are mostly posted as events to the map itself and
 * emitted by customEvent() on its own thread. Methods nest their locking, which the recursive
 * mutex allows, and releaseUntil() takes everything down in resumable parts.
 */
#include "RyQMapData.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <strings.h>

#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQCoordTaskData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQMacroTaskData.h"
#include "RyQMapDefaultPrototypesMap.h"
#include "RyQMapProducer.h"
#include "RyQReleaseInParts.h"
#include "RyQRouteListData.h"
#include "RyQScanFileInfo.h"
#include "RyQSchedGroupData.h"
#include "RyQScheduleData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {

/// Scan type names are matched without regard to letter case.  The
/// comparison is transparent, so a lookup by a C string allocates nothing
/// (a load looks the scan up once per point).
struct CaseLess
{
  using is_transparent = void;
  // "Laser1" and "laser1" are neither less than the other, so the map treats them as one key. The
  // three overloads must keep the same order, or a lookup by C string would miss entries filed by
  // std::string.
  bool operator()(const std::string &a, const std::string &b) const
  {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
  bool operator()(const char *a, const std::string &b) const
  {
    return strcasecmp(a, b.c_str()) < 0;
  }
  bool operator()(const std::string &a, const char *b) const
  {
    return strcasecmp(a.c_str(), b) < 0;
  }
};

const char *const DATA_LINE_TYPE = "DataLine";
const char *const DATA_POINT_TYPE = "DataPoint";
const char *const GOAL_TYPE = "Goal";

// Null and empty mean different things throughout: a null scan type asks for the summary over all
// scans, an empty one for the default scan, which is the first in the list. Turning null into ""
// on the way changes which record is reached.
bool isSummaryScanType(const char *scanType) { return scanType == nullptr; }

bool isDefaultScanType(const char *scanType)
{
  return scanType != nullptr && scanType[0] == '\0';
}

std::string toStd(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

/// Points in ascending x and then y; a function object, so that sorting
/// and searching millions of points inline it.
struct PointLess
{
  bool operator()(const QPoint &a, const QPoint &b) const
  {
    return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
  }
};

/// One coordinate rounded to the grid of the resolution, halves of a cell
/// toward the origin; computed in 64 bits so that no coordinate overflows.
int roundToGrid(int c, int resolution)
{
  // With resolution 20, g is 9: 10 gives 20 * (19 / 20) = 0, 11 gives 20 * (20 / 20) = 20, and -11
  // gives -20. Integer division cuts toward zero, which is why negative values subtract g instead
  // of adding it.
  const int64_t g = resolution / 2 - 1;
  const int64_t r = resolution;
  const int64_t v = c < 0 ? r * ((c - g) / r) : r * ((c + g) / r);
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

/// The number of entries of the storage that are real points: those
/// appended (or set by an edit), never the placeholders that a declared
/// count left behind them.
size_t realPointCount(const RyQMapData::ScanData *scan)
{
  // With 1000 points declared and 600 appended, the storage has 1000 entries but this gives 600. A
  // negative index counts as zero before the conversion to an unsigned type, where it would become
  // huge.
  return std::min(static_cast<size_t>(std::max(scan->myPointIndex, 0)),
                  scan->myPoints.size());
}

/// Keeps in place, in their order, those of the first count stored points
/// that are not among the sorted points [first, last), and returns how many
/// are kept.  With isEveryCopy every stored copy of a listed point goes;
/// without, each listed point takes one stored copy (the earliest), so a
/// point listed twice takes two.  A store of a few sorted runs is walked
/// once beside the points; any other finds each point in the column of its x, through
/// a table of where each x begins among the points when their x range is
/// not much wider than their number, else by a binary search of them all.
/// More sorted runs than this are searched point by point.
const size_t MAX_SORTED_RUNS = 16;

size_t removeSortedPoints(std::vector<QPoint> &stored, size_t count, const QPoint *first,
                          const QPoint *last, bool isEveryCopy)
{
  // Nothing to remove. The code below reads *first and *(last - 1), so it needs at least one
  // listed point.
  if (first == last)
    return count;
  const PointLess less;
  size_t kept = 0;
  const size_t n = static_cast<size_t>(last - first);
  // Where the sorted runs of the store begin: one for a loaded map, two
  // after points were added to it.
  std::vector<size_t> runStarts{0};
  // A new run begins wherever a point is less than the one before it; equal neighbours stay in one
  // run. Counting stops as soon as there are too many runs, so an unordered store costs little
  // here.
  for (size_t i = 1; i < count && runStarts.size() <= MAX_SORTED_RUNS; ++i)
    if (less(stored[i], stored[i - 1]))
      runStarts.push_back(i);
  if (runStarts.size() <= MAX_SORTED_RUNS)
  {
    runStarts.push_back(count);
    // Without isEveryCopy: the listed points already used up, once a second
    // run may meet them again.
    std::vector<bool> isUsed(isEveryCopy || runStarts.size() == 2 ? 0 : n);
    for (size_t run = 0; run + 1 < runStarts.size(); ++run)
    {
      const size_t from = runStarts[run];
      const size_t to = runStarts[run + 1];
      // Each run starts its walk at the first listed point not less than the run's first stored
      // point, because a new run jumps back in the order.
      const QPoint *next = from < to ? std::lower_bound(first, last, stored[from], less) : last;
      for (size_t i = from; i < to; ++i)
      {
        const QPoint p = stored[i];
        // Both sides ascend within a run, so next moves forward alone and the run is settled in
        // one pass.
        while (next != last && less(*next, p))
          ++next;
        if (!isUsed.empty())
          while (next != last && *next == p && isUsed[static_cast<size_t>(next - first)])
            ++next;
        if (next != last && *next == p)
        {
          // With isEveryCopy, next stays where it is so that further stored copies of the same
          // point match it too. Otherwise it moves on: stored A, A, B with A listed once leaves A,
          // B.
          if (!isEveryCopy)
          {
            if (!isUsed.empty())
              isUsed[static_cast<size_t>(next - first)] = true;
            ++next;
          }
          continue;
        }
        // Writing in place is possible because kept is never ahead of i: an entry is read into p
        // before its slot can be overwritten.
        stored[kept++] = p;
      }
    }
    return kept;
  }
  const int64_t minX = first->x();
  const int64_t span = static_cast<int64_t>((last - 1)->x()) - minX + 1;
  // For 1000 listed points the table is used up to a span of 67536 columns. Beyond that a few
  // points far apart in x would cost a large, nearly empty table. The span is taken in 64 bits, as
  // the difference of two int coordinates may not fit an int.
  const bool isColumnTable = span <= static_cast<int64_t>(2 * n + 65536);
  // columnStart[c]: the index of the first point whose x is minX + c or more.
  std::vector<size_t> columnStart;
  if (isColumnTable)
  {
    // One entry more than there are columns, so that column c runs from columnStart[c] to
    // columnStart[c + 1]. For listed x values 5, 5, 8 the table is 0, 2, 2, 2, 3: x = 5 covers
    // points 0 and 1, x = 6 and 7 nothing, x = 8 point 2.
    columnStart.resize(static_cast<size_t>(span) + 1);
    size_t j = 0;
    for (int64_t c = 0; c <= span; ++c)
    {
      while (j < n && first[j].x() - minX < c)
        ++j;
      columnStart[static_cast<size_t>(c)] = j;
    }
  }
  // Without isEveryCopy: the listed points already used up.
  std::vector<bool> isUsed(isEveryCopy ? 0 : n);
  for (size_t i = 0; i < count; ++i)
  {
    const QPoint p = stored[i];
    const QPoint *from = first;
    const QPoint *to = last;
    if (isColumnTable)
    {
      const int64_t c = p.x() - minX;
      if (c < 0 || c >= span)
      {
        stored[kept++] = p;
        continue;
      }
      from = first + columnStart[static_cast<size_t>(c)];
      to = first + columnStart[static_cast<size_t>(c) + 1];
    }
    // The range holds every listed copy of p. In the mode that counts copies, the loop below takes
    // the first one not used yet; when all are used, the stored point stays.
    const auto range = std::equal_range(from, to, p, less);
    bool isRemoved = range.first != range.second;
    if (isRemoved && !isEveryCopy)
    {
      isRemoved = false;
      for (const QPoint *q = range.first; q != range.second; ++q)
      {
        const size_t index = static_cast<size_t>(q - first);
        if (!isUsed[index])
        {
          isUsed[index] = true;
          isRemoved = true;
          break;
        }
      }
    }
    if (!isRemoved)
      stored[kept++] = p;
  }
  return kept;
}

/// Makes the storage hold exactly the points and makes both counts agree
/// with it.
void setScanPoints(RyQMapData::ScanData *scan, std::vector<QPoint> &&points)
{
  // The counts are read from the storage after the move, so the scan is left with no placeholders
  // and no room declared for further appends.
  scan->myPoints = std::move(points);
  scan->myNumPoints = static_cast<int>(scan->myPoints.size());
  scan->myPointIndex = scan->myNumPoints;
}

} // namespace

/// The private part of the map data: scan records, objects, task lists,
/// the master goal task, the scan file record and the remainder lines.
class RyQMapDataPrivate
{
public:
  // A QPointer, so it turns null when the producer is destroyed; save() and saveAs() then report a
  // failure instead of calling a dead object.
  QPointer<QObject> myProducerPtr;
  std::map<std::string, std::unique_ptr<RyQMapData::ScanData>, CaseLess> myScans;
  std::unique_ptr<RyQMapData::ScanData> mySummaryScan;
  std::map<std::string, QList<RyQCoordDataSubject *>> myActiveObjects;
  std::map<std::string, QList<RyQCoordDataSubject *>> myInactiveObjects;
  RyQTaskListData *myTaskLists[RyQMapData::TASK_LIST_COUNT] = {};
  QPointer<RyQGoalTaskData> myMasterGoalTask;
  std::unique_ptr<RyQScanFileInfo> myScanFileInfo;
  std::list<std::string> myRemainderLines;

  /// The objects that findObject looks at, by a hash of their lower-case
  /// names: sorted by it up to mySortedCount, the objects added since
  /// after that.  It is made on the first look-up, dropped once the read
  /// map is initialized, and stands while no object was taken away or
  /// moved, none held by a parent was renamed and the data-line types are
  /// the same.  Several objects of one name are left to the walk
  /// through every object, which knows their order.
  struct NameIndex
  {
    std::vector<std::pair<std::size_t, RyQCoordDataSubject *>> myEntries;
    std::size_t mySortedCount = 0;
    unsigned int myNameGeneration = 0;
    QStringList myDataLineTypes;
    bool myIsCurrent = false;
  };
  NameIndex myNameIndexes[2];

  /// The release in parts: whether the objects left the lists of their
  /// types, those of them that another parent held (the rest are the
  /// subject's children), the tasks that macros and routes held, and
  /// whether parts are still to come.
  bool myIsReleasingObjects = false;
  QList<QPointer<RyQCoordDataSubject>> myReleasedStrays;
  QList<QPointer<RyQTaskData>> myReleasedSteps;
  bool myIsReleaseUnderWay = false;

  NameIndex &nameIndex(bool active) { return myNameIndexes[active ? 1 : 0]; }

  RyQMapData::ScanData *findScan(const char *scanType)
  {
    // The name must not be null, as the comparison hands it to strcasecmp(). The lookup ignores
    // letter case and builds no std::string.
    auto it = myScans.find(scanType);
    return it != myScans.end() ? it->second.get() : nullptr;
  }
};

// ---- Construction and destruction ------------------------------------------

RyQMapData::RyQMapData(const RyQNullableString &mapId, QObject *producer)
  : RyQDataSubject(nullptr, nullptr, nullptr, false),
    myImpl(std::make_unique<RyQMapDataPrivate>()),
    myMapId(mapId),
    myDefaultRotation(0)
{
  std::fill(std::begin(myEdited), std::end(myEdited), false);
  qDebug("%s RyQMapData created (%p)", RyLog::escaped(qUtf8Printable(myMapId.toQString())).c_str(),
         static_cast<void *>(this));
  setObjectName("Map Data");
  myImpl->myProducerPtr = producer;
  // The default prototypes are registered just for a map with an id. The default scan type is
  // added in either case, after them, so that the first scan lookup has a record to find.
  if (!myMapId.isNull())
  {
    RyQMapDefaultPrototypesMap defaults;
    defaults.registerDefaults(&myPrototypeMgr);
  }
  addScanType(QString(""));
}

// The deadline that never expires makes releaseUntil() finish in one call, whatever an earlier
// release in parts got through. It must run before myImpl goes, since the lists, the objects'
// registers and the queues it works on are held there.
RyQMapData::~RyQMapData()
{
  qDebug("%s RyQMapData destructor called (%p)",
         RyLog::escaped(qUtf8Printable(myMapId.toQString())).c_str(),
         static_cast<void *>(this));
  // What a release in parts left goes now, at once.
  releaseUntil(QDeadlineTimer(QDeadlineTimer::Forever));
  myImpl.reset();
  qDebug("%s RyQMapData destructor completed (%p)",
         RyLog::escaped(qUtf8Printable(myMapId.toQString())).c_str(),
         static_cast<void *>(this));
}

// ---- Release -----------------------------------------------------------------

bool RyQMapData::releaseForDeletion()
{
  // A release under way deletes the subject after its last part.
  if (myImpl->myIsReleaseUnderWay)
    return false;
  // The lambda is called with a deadline for one part of the work, and its result tells whether
  // anything is left. The flag set below makes a further call return at once, so no second release
  // starts on the same map.
  if (RyQReleaseInParts::releaseThenDelete(
          this, [this](const QDeadlineTimer &deadline) { return releaseUntil(deadline); }))
    return true;
  qDebug("%s RyQMapData let go of in parts (%p)",
         RyLog::escaped(qUtf8Printable(myMapId.toQString())).c_str(),
         static_cast<void *>(this));
  myImpl->myIsReleaseUnderWay = true;
  return false;
}

// Returns true when everything is gone and false when the time ran out; a later call then takes up
// the work where it stopped. Progress is kept in the map itself: deleted lists are null,
// myIsReleasingObjects marks the objects as unlisted, and the two queues shrink from the front.
// Stages already done are passed through quickly.
bool RyQMapData::releaseUntil(const QDeadlineTimer &deadline)
{
  setMapProducer(nullptr);
  // The task lists and the objects are Qt children of the subject.  They
  // go while the subject is still whole: tasks refer to objects and to this
  // map while they are taken down, so the lists go first, each letting go
  // of its tasks first to last.  The goal tasks go before the rest: each
  // listens to the two every-goal tasks of the special list, and a goal
  // task that goes drops its own connections at once, whereas an
  // every-goal task that went first would drop those of every goal task
  // in one step.
  RyQTaskListData **lists = myImpl->myTaskLists;
  for (int index : {int(GOAL_TASK_LIST), int(MASTER_TASK_LIST), int(SPECIAL_TASK_LIST),
                    int(MACRO_TASK_LIST), int(ROUTE_LIST), int(SCHEDULE_TASK_LIST),
                    int(SAVED_SCHEDULE_LIST), int(HOLIDAY_SCHEDULE_LIST),
                    int(CURRENT_SCHEDULE_LIST)})
  {
    // A reference to the slot, so that setting it to null below marks this list as finished for
    // the next part.
    RyQTaskListData *&list = lists[index];
    if (list == nullptr)
      continue;
    // Steps held by macros and routes are collected in myReleasedSteps rather than lost with the
    // list. The list itself is deleted once it has given up its tasks.
    if (!list->destroyTasksUntil(deadline, &myImpl->myReleasedSteps))
      return false;
    delete list;
    list = nullptr;
  }
  // Clears the QPointer as well, so a later part deletes a null pointer here, which does nothing.
  delete myImpl->myMasterGoalTask.data();
  // Then the objects leave the lists of their types together and go in the
  // order they came, which is the order of the subject's children (every
  // coordinate subject it holds is an object of its lists): each is the
  // first such child when it goes, so none is searched for among the rest.
  if (!myImpl->myIsReleasingObjects)
  {
    myImpl->myIsReleasingObjects = true;
    for (bool active : {true, false})
    {
      for (auto &entry : objectMap(active))
      {
        // Objects held by another parent are not found among the children of this map, so they are
        // noted before the lists are emptied. They are kept as QPointers because their parent may
        // delete them between two parts.
        for (RyQCoordDataSubject *object : entry.second)
          if (object->parent() != this)
            myImpl->myReleasedStrays.append(object);
        entry.second.clear();
      }
    }
  }
  if (!RyQReleaseInParts::deleteChildrenUntil(this, deadline, [](QObject *child) {
        return qobject_cast<RyQCoordDataSubject *>(child) != nullptr;
      }))
    return false;
  // Objects of the lists that another parent held go after the rest.
  while (!myImpl->myReleasedStrays.isEmpty())
  {
    // One entry goes before the time is checked, so each call makes progress even with a deadline
    // already past. An entry that died meanwhile is null and is simply dropped.
    delete myImpl->myReleasedStrays.takeFirst().data();
    if (RyQReleaseInParts::isPartOver(deadline))
      return false;
  }
  // The tasks of macros and routes go last: they refer to the objects,
  // and those that did are told of their end, as when they went after
  // the map data that held them.
  while (!myImpl->myReleasedSteps.isEmpty())
  {
    delete myImpl->myReleasedSteps.takeFirst().data();
    if (RyQReleaseInParts::isPartOver(deadline))
      return false;
  }
  return true;
}

// ---- Data subject ------------------------------------------------------------

bool RyQMapData::isInitialized() { return RyQDataSubject::isInitialized(); }

bool RyQMapData::connectInitialized(QObject *receiver, const char *initializedSlot,
                                    const char *destroyedSlot)
{
  return RyQDataSubject::connectInitialized(receiver, initializedSlot, destroyedSlot);
}

// The work on lists and index is done on the first change to initialized, and before the base
// class is told, so that whoever waits for the initialized signal finds the task lists complete.
void RyQMapData::setInitialized(bool isInitializedNow)
{
  if (isInitializedNow && !isInitialized())
  {
    for (RyQTaskListData *list : myImpl->myTaskLists)
    {
      if (list == nullptr)
        continue;
      // Initializing the master list makes handleMasterListInitialized() run, which finds the
      // "goto" task and fills the goal list. The flag is set before the refresh.
      list->setInitialized(true);
      list->refreshTasks();
    }
    // The read's look-ups by name are through: the map holds no more per
    // object than it did before it had the index, and a look-up while the
    // map is edited (where each rename would make it again anyway) makes
    // it anew.
    lock("RyQMapData::setInitialized()");
    for (RyQMapDataPrivate::NameIndex &index : myImpl->myNameIndexes)
      index = RyQMapDataPrivate::NameIndex();
    unlock("RyQMapData::setInitialized()");
  }
  RyQDataSubject::setInitialized(isInitializedNow);
}

QRecursiveMutex *RyQMapData::getMutex() { return &myMutex; }

int RyQMapData::robotId() { return RyQ::NULL_ROBOT_ID; }

// ---- Identity, producer, robots ----------------------------------------------

int RyQMapData::mapDataHook() { return 0; }

void RyQMapData::disconnectPrototypes() { myPrototypeMgr.disconnectAll(); }

void RyQMapData::setMapProducer(QObject *producer) { myImpl->myProducerPtr = producer; }

QObject *RyQMapData::getMapProducer() { return myImpl->myProducerPtr.data(); }

RyQMapPrototypeMgr *RyQMapData::getPrototypeMgr() { return &myPrototypeMgr; }

const RyQNullableString &RyQMapData::mapId() { return myMapId; }

QList<int> RyQMapData::robotIds()
{
  lock("RyQMapData::robotIds()");
  // Copied while the lock is held, so the caller can go through the ids without it.
  const QList<int> result = myRobotIds;
  unlock("RyQMapData::robotIds()");
  return result;
}

int RyQMapData::robotIdCount()
{
  lock("RyQMapData::robotIdCount()");
  const int result = static_cast<int>(myRobotIds.size());
  unlock("RyQMapData::robotIdCount()");
  return result;
}

// The null id and an id already present are ignored, and no signal follows. For a new id the
// signal is posted, not emitted, so receivers run later on the map's thread and not under this
// lock.
void RyQMapData::addRobotId(int robotId)
{
  lock("RyQMapData::addRobotId()");
  if (robotId != RyQ::NULL_ROBOT_ID && !myRobotIds.contains(robotId))
  {
    myRobotIds.append(robotId);
    postOwnEvent(ROBOT_ADDED_SIGNAL_ID, new QVariant(robotId));
  }
  unlock("RyQMapData::addRobotId()");
}

void RyQMapData::removeRobotId(int robotId)
{
  lock("RyQMapData::removeRobotId()");
  if (robotId != RyQ::NULL_ROBOT_ID && myRobotIds.removeAll(robotId) > 0)
    postOwnEvent(ROBOT_REMOVED_SIGNAL_ID, new QVariant(robotId));
  unlock("RyQMapData::removeRobotId()");
}

void RyQMapData::setMapId(const RyQNullableString &mapId)
{
  if (QThread::currentThread() != thread())
  {
    // A writer thread that saved the map under a new name calls this with
    // the map's lock held.  The environment, whose lock comes before the
    // map's, is consulted on the GUI thread only, so the change is made
    // there, in the order of the events posted.
    postOwnEvent(APPLY_MAP_ID_SIGNAL_ID, new QVariant(mapId.toQString()),
                 new QVariant(mapId.isNull()));
    return;
  }
  RyQNullableString previous;
  // The change is already made on this thread; just the announcement goes through the event queue.
  // When changeMapId() refuses or nothing differs, no signal is posted.
  if (changeMapId(mapId, &previous))
    postOwnEvent(MAP_ID_CHANGED_SIGNAL_ID, new QVariant(mapId.toQString()),
                 new QVariant(previous.toQString()));
}

// Returns true when the id really changed, and fills previous in that case alone. It consults
// RyQEnv before taking the map's lock, in keeping with the order of the two locks, and is meant
// for the map's own thread; setMapId() sends calls from other threads here by event.
bool RyQMapData::changeMapId(const RyQNullableString &mapId, RyQNullableString *previous)
{
  if (mapId == myMapId)
    return false;
  // Two subjects under one id would leave the environment deleting one of
  // them by the other's id while it is still in use (a map saved under the
  // name of another open map): the subject keeps its id instead.
  RyQMapData *holder = RyQEnv::getIt()->getMapData(mapId);
  if (holder != nullptr && holder != this)
  {
    qWarning("RyQMapData::setMapId() map data for %s is held by another subject; "
             "keeping the id %s",
             RyLog::escaped(qUtf8Printable(mapId.toQString())).c_str(),
             RyLog::escaped(qUtf8Printable(myMapId.toQString())).c_str());
    return false;
  }
  lock("RyQMapData::setMapId()");
  *previous = myMapId;
  myMapId = mapId;
  unlock("RyQMapData::setMapId()");
  return true;
}

// ---- Edit flags and saving -----------------------------------------------------

bool RyQMapData::isEdited(EditType type)
{
  if (!RYQ_ASSERT((type >= 0) && (type < EDIT_TYPE_COUNT)))
    return false;
  return myEdited[type];
}

// Ignored until the map is initialized, so that loading, which goes through the same methods as
// editing, does not leave a freshly read map marked as changed.
void RyQMapData::setEdited(EditType type, bool edited)
{
  if (!RYQ_ASSERT((type >= 0) && (type < EDIT_TYPE_COUNT)))
    return;
  if (!isInitialized())
    return;
  lock("RyQMapData::setEdited()");
  myEdited[type] = edited;
  // Changed task information may bring the "goto" task that goal tasks are cloned from. The call
  // does nothing once a master goal task is held.
  if (type == TASK_INFO_DATA)
    updateMasterGoalTask();
  unlock("RyQMapData::setEdited()");
}

// Sorts a type into one of three flags. A data line type such as "DataLine" or "laser2_DataLine"
// sets LINE_DATA, "DataPoint" sets POINT_DATA, and any other type counts as a map object.
void RyQMapData::setEditedForType(const QString &objectType, bool edited)
{
  if (isDataLineType(objectType))
    setEdited(LINE_DATA, edited);
  else if (objectType == DATA_POINT_TYPE)
    setEdited(POINT_DATA, edited);
  else
    setEdited(MAP_OBJECT_DATA, edited);
}

void RyQMapData::resetEdited()
{
  lock("RyQMapData::resetEdited()");
  std::fill(std::begin(myEdited), std::end(myEdited), false);
  unlock("RyQMapData::resetEdited()");
}

// The producer is called with the map's lock held. Without a producer a failed save is reported
// through the same event as a finished one, so a caller waiting for saveComplete still gets an
// answer.
void RyQMapData::save()
{
  lock("RyQMapData::save()");
  RyQMapProducer *producer = qobject_cast<RyQMapProducer *>(myImpl->myProducerPtr.data());
  if (producer != nullptr)
  {
    producer->saveData();
  }
  else
  {
    RyQ::reportAssert("myImpl->myProducerPtr", __FILE__, __LINE__);
    emitSaveComplete(false, tr("The map cannot be saved: it has no producer."));
  }
  unlock("RyQMapData::save()");
}

void RyQMapData::saveAs(const QString &fileName, const QString &sourceName,
                        const QString &sourceFileName)
{
  lock("RyQMapData::saveAs()");
  RyQMapProducer *producer = qobject_cast<RyQMapProducer *>(myImpl->myProducerPtr.data());
  if (producer != nullptr)
    producer->saveDataAs(fileName, sourceName, sourceFileName);
  else
    emitSaveComplete(false, tr("The map cannot be saved: it has no producer."));
  unlock("RyQMapData::saveAs()");
}

// May be called from a writer thread: the event is delivered on the map's thread, where
// customEvent() clears the edit flags on success and then emits saveComplete.
void RyQMapData::emitSaveComplete(bool success, const QString &message)
{
  postOwnEvent(SAVE_COMPLETE_SIGNAL_ID, new QVariant(success), new QVariant(message));
}

void RyQMapData::emitReadComplete(bool success, const QString &message)
{
  postOwnEvent(READ_COMPLETE_SIGNAL_ID, new QVariant(success), new QVariant(message));
}

// ---- Signals -------------------------------------------------------------------

void RyQMapData::postOwnEvent(unsigned int signalId, QVariant *param, QVariant *param2)
{
  // The event queue takes the event over and may be filled from any thread. Events posted with
  // equal priority arrive in the order they were posted, which keeps a sequence of changes in
  // order for receivers.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(signalId, param, param2));
}

// Turns the events of postOwnEvent() into Qt signals on the map's thread. Events of another kind
// and unknown signal ids go to the base class. The robot signals carry the map id held at
// delivery, which may be newer than the one at posting.
void RyQMapData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr)
  {
    RyQDataSubject::customEvent(event);
    return;
  }
  const QVariant *param = signalEvent->getSignalParam();
  const QVariant *param2 = signalEvent->getSignalParam2();
  auto intOf = [](const QVariant *value, int missing) {
    return value != nullptr ? value->toInt() : missing;
  };
  auto textOf = [](const QVariant *value) {
    return value != nullptr ? value->toString() : QString();
  };
  switch (signalEvent->getSignalId())
  {
  case ROBOT_ADDED_SIGNAL_ID:
    emit robotAdded(myMapId.toQString(), intOf(param, 0));
    break;
  case ROBOT_REMOVED_SIGNAL_ID:
    // While the environment shuts down the removal is not announced.
    if (!RyQEnv::getIt()->isShuttingDown())
      emit robotRemoved(myMapId.toQString(), intOf(param, 0));
    break;
  case OBJECT_ADDED_SIGNAL_ID:
    emit objectAdded(textOf(param), intOf(param2, -1));
    break;
  case OBJECT_REMOVED_SIGNAL_ID:
    emit objectRemoved(textOf(param), intOf(param2, -1));
    break;
  case POINTS_CHANGED_SIGNAL_ID:
    emit pointsChanged(intOf(param, -1));
    break;
  case MAP_ID_CHANGED_SIGNAL_ID:
    emit mapIdChanged(textOf(param), textOf(param2));
    break;
  case APPLY_MAP_ID_SIGNAL_ID:
  {
    // The second parameter tells a null id from an empty one, which the text alone cannot: both
    // arrive as an empty string. A missing second parameter is read as null.
    const bool isNull = param2 == nullptr || param2->toBool();
    const RyQNullableString mapId = isNull ? RyQNullableString() : RyQNullableString(textOf(param));
    RyQNullableString previous;
    // Emitted directly, not posted again, as this already runs on the map's thread.
    if (changeMapId(mapId, &previous))
      emit mapIdChanged(mapId.toQString(), previous.toQString());
    break;
  }
  case SAVE_COMPLETE_SIGNAL_ID:
  {
    const bool success = param != nullptr && param->toBool();
    // The flags are cleared before saveComplete goes out, so a receiver that asks isEdited() sees
    // a saved map.
    if (success)
      resetEdited();
    emit saveComplete(success, textOf(param2));
    break;
  }
  case READ_COMPLETE_SIGNAL_ID:
    emit readComplete(param != nullptr && param->toBool(), textOf(param2));
    break;
  default:
    RyQDataSubject::customEvent(event);
    break;
  }
}

// ---- Scan types ------------------------------------------------------------------

QStringList RyQMapData::scanTypeList()
{
  lock("RyQMapData::scanTypeList()");
  const QStringList result = myScanTypes;
  unlock("RyQMapData::scanTypeList()");
  return result;
}

bool RyQMapData::hasScanType(const QString &name)
{
  return myImpl->myScans.find(toStd(name)) != myImpl->myScans.end();
}

void RyQMapData::registerDataLineType(const QString &scanType, const QString &dataLineType,
                                      int index)
{
  RyQMapDefaultPrototypesMap defaults;
  const std::string type = toStd(dataLineType);
  // The default scan's line type stands without a parent type or label. A named scan's line type
  // is filed under "DataLine" and labelled with the scan's shown name: a scan shown as "Front"
  // gives "Front Line" before translation.
  if (scanType.isEmpty())
    defaults.registerLineType(type.c_str(), -40, &myPrototypeMgr, QString(), QString());
  else
    defaults.registerLineType(
        type.c_str(), -40 + index, &myPrototypeMgr, DATA_LINE_TYPE,
        tr("%1 Line").arg(toScanTypeDisplay(toStd(scanType).c_str())));
}

// Keeps three collections together: myScanTypes and myDataLineTypes, which match index by index,
// and the records in myScans. Returns false for a name already there in whatever letter case. New
// records start empty.
bool RyQMapData::addScanType(const QString &name)
{
  if (hasScanType(name))
    return false;
  if (name.isEmpty())
  {
    // The default scan stands for the first scan type, so with a named scan present there is
    // nothing to add, and the call still succeeds.
    if (!myScanTypes.isEmpty())
    {
      qDebug("RyQMapData::addScanType() default scan type is %s",
             RyLog::escaped(qUtf8Printable(myScanTypes.first())).c_str());
      return true;
    }
    myScanTypes.append(QString(""));
    myDataLineTypes.append(DATA_LINE_TYPE);
    myImpl->myScans[std::string()] = std::make_unique<ScanData>();
    registerDataLineType(QString(""), DATA_LINE_TYPE, 0);
    return true;
  }
  // The unnamed default gives way to the first named scan. Its record goes with it, so named types
  // have to be in place before points are loaded.
  if (myScanTypes.size() == 1 && myScanTypes.first().isEmpty())
  {
    myImpl->myScans.clear();
    myScanTypes.clear();
    myDataLineTypes.clear();
  }
  const int index = static_cast<int>(myScanTypes.size());
  // The first scan uses the plain name and later ones a prefix: adding "laser1" and then "laser2"
  // gives "DataLine" and "laser2_DataLine". This keeps the line type of a map with one scan
  // independent of the scan's name.
  const QString dataLineType =
      index == 0 ? QString(DATA_LINE_TYPE) : name + "_" + DATA_LINE_TYPE;
  myScanTypes.append(name);
  myDataLineTypes.append(dataLineType);
  myImpl->myScans[toStd(name)] = std::make_unique<ScanData>();
  registerDataLineType(name, dataLineType, index);
  return true;
}

// Removes the name, its data line type and its record together, so the two lists keep matching by
// index. A pointer from getMapScan() to the removed record is dead afterwards, unless this was the
// last type.
bool RyQMapData::removeScanType(const QString &name)
{
  if (!hasScanType(name))
    return false;
  const QString lowerName = name.toLower();
  int position = -1;
  for (int i = 0; i < myScanTypes.size(); ++i)
  {
    if (myScanTypes.at(i).toLower() == lowerName)
    {
      position = i;
      break;
    }
  }
  if (position < 0)
    return false;

  std::unique_ptr<ScanData> record;
  auto it = myImpl->myScans.find(toStd(name));
  if (it != myImpl->myScans.end())
  {
    // Moved out before the entry is erased, because the record may be needed again below as the
    // default scan; otherwise it is freed on return.
    record = std::move(it->second);
    myImpl->myScans.erase(it);
  }
  if (!record)
    qWarning("RyQMapData::removeScanType(%s) cannot find entry in map",
             RyLog::escaped(qUtf8Printable(name)).c_str());

  // The spelling held in the list, which may differ in letter case from the name passed in;
  // removeAll() compares exactly.
  const QString scanType = myScanTypes.at(position);
  const QString dataLineType =
      position < myDataLineTypes.size() ? myDataLineTypes.at(position) : QString();
  myScanTypes.removeAll(scanType);
  if (!dataLineType.isNull())
    myDataLineTypes.removeAll(dataLineType);

  if (myScanTypes.isEmpty())
  {
    // The last scan type goes: the map falls back to the default scan
    // type, which keeps the removed scan's points.
    myScanTypes.append(QString(""));
    myDataLineTypes.append(DATA_LINE_TYPE);
    myImpl->myScans[std::string()] = record ? std::move(record) : std::make_unique<ScanData>();
    registerDataLineType(QString(""), DATA_LINE_TYPE, 0);
  }
  return true;
}

// Replaces the whole set of scan types, dropping the old records with their points. An empty list
// of names is refused and leaves everything as it was. Line types are unregistered first, while
// myDataLineTypes still names them.
bool RyQMapData::setScanTypes(const std::list<std::string> &names)
{
  if (names.empty())
    return false;
  for (const QString &type : std::as_const(myDataLineTypes))
    myPrototypeMgr.unregisterType(type);
  myScanTypes.clear();
  myDataLineTypes.clear();
  myImpl->myScans.clear();

  bool isFirst = true;
  for (const std::string &name : names)
  {
    // An empty name is accepted as the sole entry, meaning the default scan. Elsewhere it ends the
    // loop: "laser1", "", "laser2" registers laser1 alone.
    if (name.empty() && !(isFirst && names.size() == 1))
    {
      qWarning("RyQMapData::setScanTypes() unexpected empty scan type, not registering "
               "default prototype");
      break;
    }
    addScanType(RyQ::toQString(name));
    isFirst = false;
  }
  return true;
}

// Falls back to the scan type itself when no display name is set or the one set is empty, so a
// label is not blank for a named type. A null type gives a null string.
QString RyQMapData::toScanTypeDisplay(const char *scanType)
{
  if (scanType == nullptr)
    return QString();
  const QString key = RyQ::toQString(scanType);
  lock("RyQMapData::toScanTypeDisplay()");
  QString result = key;
  auto it = myScanTypeDisplays.find(key);
  if (it != myScanTypeDisplays.end() && !it->second.isEmpty())
    result = it->second;
  unlock("RyQMapData::toScanTypeDisplay()");
  return result;
}

// A null display removes the entry. An empty one is stored, but toScanTypeDisplay() then shows the
// type's own name, so both look the same to a reader.
void RyQMapData::setScanTypeDisplay(const char *scanType, const char *display)
{
  if (scanType == nullptr)
    return;
  const QString key = RyQ::toQString(scanType);
  lock("RyQMapData::setScanTypeDisplay()");
  if (display != nullptr)
    myScanTypeDisplays[key] = RyQ::toQString(display);
  else
    myScanTypeDisplays.erase(key);
  unlock("RyQMapData::setScanTypeDisplay()");
}

// Finds the line type by the position of the scan type, as the two lists match by index. The
// summary has none and gives a null string; the default scan gives "DataLine" whatever the first
// scan is called. An unknown name also gives a null string.
QString RyQMapData::getDataLineType(const char *scanType)
{
  if (isSummaryScanType(scanType))
    return QString();
  if (isDefaultScanType(scanType))
    return QString(DATA_LINE_TYPE);
  lock("RyQMapData::getDataLineType()");
  QString result;
  const int index = static_cast<int>(myScanTypes.indexOf(RyQ::toQString(scanType)));
  if (index >= 0 && index < myDataLineTypes.size())
    result = myDataLineTypes.at(index);
  unlock("RyQMapData::getDataLineType()");
  return result;
}

// The reverse of getDataLineType(): "DataLine" gives the first scan type and "laser2_DataLine"
// gives "laser2". A type not in the list gives an empty string, which getMapScan() in turn reads
// as the default scan.
QString RyQMapData::getDataLineScanType(const QString &dataLineType)
{
  lock("RyQMapData::getDataLineScanType()");
  QString result("");
  if (dataLineType == DATA_LINE_TYPE)
  {
    if (!myScanTypes.isEmpty())
      result = myScanTypes.first();
  }
  else
  {
    const int index = static_cast<int>(myDataLineTypes.indexOf(dataLineType));
    if (index >= 0 && index < myScanTypes.size())
      result = myScanTypes.at(index);
  }
  unlock("RyQMapData::getDataLineScanType()");
  return result;
}

// "DataLine" counts as a line type even if the list does not name it.
bool RyQMapData::isDataLineType(const QString &type)
{
  if (type.isEmpty())
    return false;
  if (type == DATA_LINE_TYPE)
    return true;
  lock("RyQMapData::isDataLineType()");
  const bool result = myDataLineTypes.contains(type);
  unlock("RyQMapData::isDataLineType()");
  return result;
}

// ---- Scan records and points -----------------------------------------------------

RyQMapData::ScanData *RyQMapData::getMapScan(const char *scanType)
{
  // The one place where a scan type becomes a record. The record belongs to the map and lasts
  // until its scan type is removed or replaced, so callers keep the lock as long as they use the
  // pointer. The result is null for an unknown name.
  lock("RyQMapData::getMapScan()");
  ScanData *scan = nullptr;
  if (isSummaryScanType(scanType))
  {
    // Made on the first request; after that updateSummaryScan() refills the same object.
    if (!myImpl->mySummaryScan)
      updateSummaryScan();
    scan = myImpl->mySummaryScan.get();
  }
  else if (isDefaultScanType(scanType))
  {
    if (!myScanTypes.isEmpty())
      scan = myImpl->findScan(toStd(myScanTypes.first()).c_str());
  }
  else
  {
    scan = myImpl->findScan(scanType);
    if (scan == nullptr)
      qDebug("RyQMapData::getMapScan() cannot find scan for type %s",
             RyLog::escaped(scanType).c_str());
  }
  unlock("RyQMapData::getMapScan()");
  return scan;
}

QPoint RyQMapData::minPos(const char *scanType)
{
  lock("RyQMapData::minPos()");
  ScanData *scan = getMapScan(scanType);
  const QPoint result = scan != nullptr ? scan->myMinPos : QPoint(0, 0);
  unlock("RyQMapData::minPos()");
  return result;
}

QPoint RyQMapData::maxPos(const char *scanType)
{
  lock("RyQMapData::maxPos()");
  ScanData *scan = getMapScan(scanType);
  const QPoint result = scan != nullptr ? scan->myMaxPos : QPoint(0, 0);
  unlock("RyQMapData::maxPos()");
  return result;
}

RyQRect RyQMapData::boundingRect(const char *scanType)
{
  lock("RyQMapData::boundingRect()");
  RyQRect result(0, 0, 0, 0);
  ScanData *scan = getMapScan(scanType);
  if (scan != nullptr)
  {
    // The corners are sorted by value, so the rectangle has left <= right and top <= bottom even
    // if the stored minimum exceeds the maximum. Without a scan the result is the zero rectangle.
    result = RyQRect(std::min(scan->myMinPos.x(), scan->myMaxPos.x()),
                     std::min(scan->myMinPos.y(), scan->myMaxPos.y()),
                     std::max(scan->myMinPos.x(), scan->myMaxPos.x()),
                     std::max(scan->myMinPos.y(), scan->myMaxPos.y()));
  }
  unlock("RyQMapData::boundingRect()");
  return result;
}

int RyQMapData::numPoints(const char *scanType)
{
  lock("RyQMapData::numPoints()");
  ScanData *scan = getMapScan(scanType);
  const int result = scan != nullptr ? scan->myNumPoints : 0;
  unlock("RyQMapData::numPoints()");
  return result;
}

int RyQMapData::resolution(const char *scanType)
{
  lock("RyQMapData::resolution()");
  ScanData *scan = getMapScan(scanType);
  const int result = scan != nullptr ? scan->myResolution : -1;
  unlock("RyQMapData::resolution()");
  return result;
}

int RyQMapData::pointCount(const char *scanType)
{
  lock("RyQMapData::pointCount()");
  ScanData *scan = getMapScan(scanType);
  int result = 0;
  // For a real scan this is the number of points filled in, which trails numPoints() during a
  // load: 1000 declared and 600 appended gives 600. The summary has no storage and no fill
  // position, so its declared total is used.
  if (scan != nullptr)
    result = isSummaryScanType(scanType) ? scan->myNumPoints : scan->myPointIndex;
  unlock("RyQMapData::pointCount()");
  return result;
}

int RyQMapData::lineCount(const char *scanType)
{
  lock("RyQMapData::lineCount()");
  ScanData *scan = getMapScan(scanType);
  const int result = scan != nullptr ? scan->myDataLineCount : 0;
  unlock("RyQMapData::lineCount()");
  return result;
}

QPolygon RyQMapData::points(const char *scanType)
{
  // The summary record holds totals but no points, so there is nothing to return for it.
  if (isSummaryScanType(scanType))
  {
    qDebug("RyQMapData::points() cannot retrieve summary of points");
    return QPolygon();
  }
  lock("RyQMapData::points()");
  QPolygon result;
  ScanData *scan = getMapScan(scanType);
  if (scan != nullptr)
  {
    // Copies the whole storage, including places declared but not filled yet; pointCount() tells
    // how many entries at the front are real.
    result.resize(static_cast<int>(scan->myPoints.size()));
    std::copy(scan->myPoints.begin(), scan->myPoints.end(), result.begin());
  }
  unlock("RyQMapData::points()");
  return result;
}

QPoint RyQMapData::pointAt(int index, const char *scanType)
{
  if (isSummaryScanType(scanType))
  {
    qDebug("RyQMapData::points() cannot retrieve point in summary");
    return QPoint(0, 0);
  }
  lock("RyQMapData::pointAt()");
  QPoint result(0, 0);
  ScanData *scan = getMapScan(scanType);
  // Both limits are needed: myPointIndex leaves out unfilled placeholders, and the storage size
  // guards against a record whose points were freed. An index outside gives (0, 0), which looks
  // like a point at the origin.
  if (scan != nullptr && index >= 0 && index < scan->myPointIndex &&
      static_cast<size_t>(index) < scan->myPoints.size())
    result = scan->myPoints[static_cast<size_t>(index)];
  unlock("RyQMapData::pointAt()");
  return result;
}

// The summary is computed from the scans and cannot be set by itself. As in the setters after this
// one, each change recomputes it, so numbers read with a null scan type stay current.
void RyQMapData::setMinPos(const QPoint &pos, const char *scanType)
{
  if (isSummaryScanType(scanType))
  {
    qDebug("RyQMapData::setMinPos() cannot set summary scan");
    return;
  }
  lock("RyQMapData::setMinPos()");
  ScanData *scan = getMapScan(scanType);
  if (scan != nullptr)
  {
    scan->myMinPos = pos;
    updateSummaryScan();
  }
  unlock("RyQMapData::setMinPos()");
}

void RyQMapData::setMaxPos(const QPoint &pos, const char *scanType)
{
  if (isSummaryScanType(scanType))
  {
    qDebug("RyQMapData::setMaxPos() cannot set summary scan");
    return;
  }
  lock("RyQMapData::setMaxPos()");
  ScanData *scan = getMapScan(scanType);
  if (scan != nullptr)
  {
    scan->myMaxPos = pos;
    updateSummaryScan();
  }
  unlock("RyQMapData::setMaxPos()");
}

void RyQMapData::setResolution(int resolution, const char *scanType)
{
  if (isSummaryScanType(scanType))
  {
    qDebug("RyQMapData::setResolution() cannot set summary scan");
    return;
  }
  lock("RyQMapData::setResolution()");
  ScanData *scan = getMapScan(scanType);
  if (scan != nullptr)
  {
    scan->myResolution = resolution;
    updateSummaryScan();
  }
  unlock("RyQMapData::setResolution()");
}

// Declares how many points a load will bring and fills the storage with (0, 0) placeholders up to
// that number. appendScanPoint() needs this first, as it does not grow the storage. The storage is
// not shrunk for a smaller number, and the fill position stays where it is.
void RyQMapData::setNumPoints(int numPoints, const char *scanType)
{
  if (isSummaryScanType(scanType))
  {
    qDebug("RyQMapData::setNumPoints() cannot set summary scan");
    return;
  }
  if (!RYQ_ASSERT(numPoints >= 0))
    return;
  lock("RyQMapData::setNumPoints()");
  ScanData *scan = getMapScan(scanType);
  if (scan != nullptr)
  {
    scan->myNumPoints = numPoints;
    // One allocation for the whole load; appendScanPoint fills it.
    if (static_cast<size_t>(numPoints) > scan->myPoints.size())
      scan->myPoints.resize(static_cast<size_t>(numPoints), QPoint(0, 0));
    updateSummaryScan();
  }
  unlock("RyQMapData::setNumPoints()");
}

// Fills the next declared place and returns false when every one is taken. It refreshes neither
// the summary nor the edit flags, so that a load pays nothing extra per point.
bool RyQMapData::appendScanPoint(const QPoint &point, const char *scanType)
{
  // The caller holds the lock for the whole load; the record is found
  // without the debug message of getMapScan for every point.
  ScanData *scan = nullptr;
  if (isSummaryScanType(scanType) || isDefaultScanType(scanType))
    scan = getMapScan(scanType);
  else
    scan = myImpl->findScan(scanType);
  if (!RYQ_ASSERT(scan != NULL))
    return false;
  // The storage is checked too: after freePoints the declared count stays
  // but the storage is gone.
  if (!RYQ_ASSERT(scan->myPointIndex < scan->myNumPoints) ||
      !RYQ_ASSERT(static_cast<size_t>(scan->myPointIndex) < scan->myPoints.size()))
    return false;
  scan->myPoints[static_cast<size_t>(scan->myPointIndex)] = point;
  ++scan->myPointIndex;
  return true;
}

bool RyQMapData::isFreed(const ScanData *scan)
{
  // Tells a scan whose storage was dropped by freePoints() from one that has no points: the first
  // still declares a number, the second declares zero. Editing a freed scan is refused, since a
  // result built from the empty storage would pass for the whole scan.
  return scan->myPoints.empty() && scan->myNumPoints > 0;
}

void RyQMapData::addPoint(const QPoint &point, const char *scanType)
{
  lock("RyQMapData::addPoint()");
  ScanData *scan = getMapScan(scanType);
  if (scan == nullptr || isSummaryScanType(scanType))
  {
    unlock("RyQMapData::addPoint()");
    return;
  }
  if (isFreed(scan))
  {
    qWarning("RyQMapData::addPoint() the points of scan %s are no longer held; "
             "point not added",
             RyLog::escaped(scanType).c_str());
    unlock("RyQMapData::addPoint()");
    return;
  }
  // Two cases. With places declared but unfilled, the point takes the next one. Otherwise the
  // storage is cut to its real points and grows by one, and both counts follow, so the next call
  // comes this way again.
  if (scan->myPointIndex >= scan->myNumPoints ||
      static_cast<size_t>(scan->myPointIndex) >= scan->myPoints.size())
  {
    // Every declared place is taken: the point is one more.
    scan->myPoints.resize(realPointCount(scan));
    scan->myPoints.push_back(point);
    scan->myNumPoints = static_cast<int>(scan->myPoints.size());
    scan->myPointIndex = scan->myNumPoints;
  }
  else
  {
    scan->myPoints[static_cast<size_t>(scan->myPointIndex)] = point;
    ++scan->myPointIndex;
  }
  updateSummaryScan();
  setEdited(POINT_DATA, true);
  unlock("RyQMapData::addPoint()");
}

// With points A, A, B stored and A listed, this leaves B, whereas removePointCopies() leaves A, B.
// Both may reorder the caller's polygon, as the removal sorts it.
bool RyQMapData::removePoints(QPolygon &points, const char *scanType)
{
  return removeStoredPoints(points, scanType, true);
}

bool RyQMapData::removePointCopies(QPolygon &points, const char *scanType)
{
  return removeStoredPoints(points, scanType, false);
}

// Returns true even when none of the points was found; false means the scan type is null or
// unknown, or its points are no longer held. The stored bounds are left as they are, so they may
// be wider than the points that remain.
bool RyQMapData::removeStoredPoints(QPolygon &points, const char *scanType, bool isEveryCopy)
{
  if (scanType == nullptr)
  {
    qWarning("RyQMapData::removePoints() cannot remove points from null scan type");
    return false;
  }
  lock("RyQMapData::removePoints()");
  ScanData *scan = getMapScan(scanType);
  if (scan == nullptr)
  {
    unlock("RyQMapData::removePoints()");
    return false;
  }
  if (isFreed(scan))
  {
    qWarning("RyQMapData::removePoints() the points of scan %s are no longer held",
             RyLog::escaped(scanType).c_str());
    unlock("RyQMapData::removePoints()");
    return false;
  }
  // Points picked from the scan in its order come sorted when the scan is
  // (a loaded map is): then neither array is sorted or searched again.
  if (!std::is_sorted(points.cbegin(), points.cend(), PointLess()))
    std::sort(points.begin(), points.end(), PointLess());
  // Just the real points are searched. Placeholders hold (0, 0) and would otherwise match a listed
  // point at the origin.
  const size_t count = realPointCount(scan);
  const size_t kept = removeSortedPoints(scan->myPoints, count, points.constData(),
                                         points.constData() + points.size(), isEveryCopy);
  qDebug("RyQMapData::removePoints remove %i from %i leaves %i",
         static_cast<int>(points.size()), static_cast<int>(count), static_cast<int>(kept));
  // Shrinking keeps the allocation, which addPoints() uses when points are moved, that is removed
  // and added again.
  scan->myPoints.resize(kept);
  scan->myNumPoints = static_cast<int>(kept);
  scan->myPointIndex = scan->myNumPoints;
  updateSummaryScan();
  setEdited(POINT_DATA, true);
  unlock("RyQMapData::removePoints()");
  return true;
}

bool RyQMapData::addPoints(const QPolygon &points, const char *scanType)
{
  if (scanType == nullptr)
  {
    qWarning("RyQMapData::addPoints() cannot add to null scan type");
    return false;
  }
  if (points.isEmpty())
    return true;
  lock("RyQMapData::addPoints()");
  ScanData *scan = getMapScan(scanType);
  if (scan == nullptr)
  {
    unlock("RyQMapData::addPoints()");
    return false;
  }
  if (isFreed(scan))
  {
    qWarning("RyQMapData::addPoints() the points of scan %s are no longer held",
             RyLog::escaped(scanType).c_str());
    unlock("RyQMapData::addPoints()");
    return false;
  }
  // Starts from the first point, which exists because an empty polygon has returned above.
  int minX = points.first().x(), maxX = minX;
  int minY = points.first().y(), maxY = minY;
  for (const QPoint &p : points)
  {
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  const RyQRect added(minX, minY, maxX, maxY);
  // Read before the points go in and before either corner is set: setMinPos() changes what
  // boundingRect() gives.
  const RyQRect before = boundingRect(scanType);

  // Appended in place (after a removal the storage has room for them);
  // grown to the exact size otherwise, as a map of millions of points must
  // not double its storage for a few more.
  const size_t count = realPointCount(scan);
  // Drops unfilled placeholders, so that the new points follow directly after the real ones.
  scan->myPoints.resize(count);
  if (count + static_cast<size_t>(points.size()) > scan->myPoints.capacity())
    scan->myPoints.reserve(count + static_cast<size_t>(points.size()));
  scan->myPoints.insert(scan->myPoints.end(), points.cbegin(), points.cend());
  scan->myNumPoints = static_cast<int>(scan->myPoints.size());
  scan->myPointIndex = scan->myNumPoints;

  // The bounds are widened to take in the new points. Setting each corner through its setter also
  // refreshes the summary, with the new point count already in place.
  const RyQRect united = before.unite(added);
  setMinPos(QPoint(static_cast<int>(united.left()), static_cast<int>(united.top())), scanType);
  setMaxPos(QPoint(static_cast<int>(united.right()), static_cast<int>(united.bottom())),
            scanType);
  setEdited(POINT_DATA, true);
  unlock("RyQMapData::addPoints()");
  return true;
}

// Removes first and adds second, in one hold of the lock, so no other user of the lock sees the
// state between. An unknown scan type returns false without an event; other failures are still
// announced when notify is set, with POINTS_CHANGE_FAILED added to the bits.
bool RyQMapData::changePoints(const QPolygon &added, QPolygon &removed, const char *scanType,
                              bool notify)
{
  lock("RyQMapData::changePoints()");
  if (getMapScan(scanType) == nullptr)
  {
    unlock("RyQMapData::changePoints()");
    return false;
  }
  bool result = false;
  int bits = 0;
  if (added.isEmpty())
  {
    result = removePoints(removed, scanType);
    bits = POINTS_REMOVED;
  }
  else if (!removed.isEmpty())
  {
    // A failed removal stops the addition, so points being moved do not end up twice in the scan.
    result = removePoints(removed, scanType) && addPoints(added, scanType);
    bits = POINTS_ADDED | POINTS_REMOVED;
  }
  else
  {
    result = addPoints(added, scanType);
    bits = POINTS_ADDED;
  }
  unlock("RyQMapData::changePoints()");
  // Posted after the unlock. The bits tell what was asked for, not what was found: removing points
  // the scan does not hold still gives POINTS_REMOVED.
  if (notify)
    postOwnEvent(POINTS_CHANGED_SIGNAL_ID,
                 new QVariant(result ? bits : (bits | POINTS_CHANGE_FAILED)));
  return result;
}

// Thins a scan to a coarser grid. It goes ahead if the new resolution is larger than the current
// one and at least 2, and the points are still held; otherwise the scan stays untouched and the
// result is false. A scan at 20 can go to 50, not to 10.
bool RyQMapData::reducePoints(int resolution, const char *scanType)
{
  if (!RYQ_ASSERT(resolution >= 0))
    return false;
  lock("RyQMapData::reducePoints()");
  ScanData *scan = getMapScan(scanType);
  if (scan == nullptr || isSummaryScanType(scanType))
  {
    unlock("RyQMapData::reducePoints()");
    return false;
  }
  if (scan->myResolution < resolution && resolution != 1 && !isFreed(scan))
  {
    const size_t count = realPointCount(scan);
    // Unfilled placeholders are left out, as they would become a real point at the origin.
    std::vector<QPoint> real(scan->myPoints.begin(),
                             scan->myPoints.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<QPoint> reduced;
    if (reducePoints(resolution, real, reduced))
    {
      setScanPoints(scan, std::move(reduced));
      scan->myResolution = resolution;
      updateSummaryScan();
      // Written directly, so the flag is set even before the map is initialized, when setEdited()
      // would ignore the call.
      myEdited[POINT_DATA] = true;
      unlock("RyQMapData::reducePoints()");
      return true;
    }
  }
  const int current = scan->myResolution;
  unlock("RyQMapData::reducePoints()");
  qDebug("RyQMapData::reducePoints() resolution %i less than current %i", resolution, current);
  return false;
}

// The same reduction for a polygon, without touching the map's scans. When it returns false, out
// is left as it was.
bool RyQMapData::reducePoints(int resolution, const QPolygon &in, QPolygon &out)
{
  std::vector<QPoint> input(in.begin(), in.end());
  std::vector<QPoint> output;
  if (!reducePoints(resolution, input, output))
    return false;
  out.resize(static_cast<int>(output.size()));
  std::copy(output.begin(), output.end(), out.begin());
  return true;
}

// Rounds both coordinates of each point to the grid and keeps one point per cell. At resolution 20
// the points (11, 0), (15, 0) and (21, 0) all become (20, 0) and one is left. The result is in
// PointLess order, which later removals profit from.
bool RyQMapData::reducePoints(int resolution, const std::vector<QPoint> &in,
                              std::vector<QPoint> &out)
{
  if (resolution < 2)
    return false;
  // Rounded, sorted and made unique in one vector: one allocation, however
  // many points.
  std::vector<QPoint> cells;
  cells.reserve(in.size());
  for (const QPoint &p : in)
    cells.emplace_back(roundToGrid(p.x(), resolution), roundToGrid(p.y(), resolution));
  // std::unique() drops equal neighbours, so equal points have to be brought together first.
  std::sort(cells.begin(), cells.end(), PointLess());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  cells.shrink_to_fit();
  qDebug("RyQMapData::reducePoints(%i) original count = %i new count = %i", resolution,
         static_cast<int>(in.size()), static_cast<int>(cells.size()));
  // Assigned at the end, after the last read of the input.
  out = std::move(cells);
  return true;
}

void RyQMapData::freePoints()
{
  lock("RyQMapData::freePoints()");
  for (auto &entry : myImpl->myScans)
  {
    ScanData *scan = entry.second.get();
    if (!RYQ_ASSERT(scan != NULL))
      continue;
    // Swapping with an empty vector gives the memory back; clear() would keep it allocated.
    // myNumPoints is left alone on purpose of isFreed(), which recognizes the state by a number
    // without storage.
    std::vector<QPoint>().swap(scan->myPoints);
    scan->myPointIndex = 0;
  }
  unlock("RyQMapData::freePoints()");
}

void RyQMapData::updateSummaryScan()
{
  // Expects the caller to hold the lock and takes none itself. The record is refilled in place, so
  // a pointer to it stays good.
  if (!myImpl->mySummaryScan)
    myImpl->mySummaryScan = std::make_unique<ScanData>();
  ScanData *summary = myImpl->mySummaryScan.get();
  summary->myMinPos = QPoint(0, 0);
  summary->myMaxPos = QPoint(0, 0);
  summary->myNumPoints = 0;
  summary->myResolution = -1;
  summary->myDataLineCount = 0;
  for (auto &entry : myImpl->myScans)
  {
    const ScanData *curScan = entry.second.get();
    if (!RYQ_ASSERT(curScan != NULL))
      continue;
    // The box starts at (0, 0), so it includes the origin: a single scan from (100, 100) to (500,
    // 500) gives a summary from (0, 0) to (500, 500). Resolution is the largest of the scans,
    // while points and lines are added up.
    summary->myMinPos.setX(std::min(summary->myMinPos.x(), curScan->myMinPos.x()));
    summary->myMinPos.setY(std::min(summary->myMinPos.y(), curScan->myMinPos.y()));
    summary->myMaxPos.setX(std::max(summary->myMaxPos.x(), curScan->myMaxPos.x()));
    summary->myMaxPos.setY(std::max(summary->myMaxPos.y(), curScan->myMaxPos.y()));
    summary->myResolution = std::max(summary->myResolution, curScan->myResolution);
    summary->myNumPoints += curScan->myNumPoints;
    summary->myDataLineCount += curScan->myDataLineCount;
  }
}

// ---- Map objects -------------------------------------------------------------------

std::map<std::string, QList<RyQCoordDataSubject *>> &RyQMapData::objectMap(bool active)
{
  return active ? myImpl->myActiveObjects : myImpl->myInactiveObjects;
}

namespace {

bool hasParamValues(RyQCoordDataSubject *object)
{
  // The object is locked while its parameter list is read, since params() gives a pointer into
  // data that is not copied here.
  object->lock("RyQMapData::hasParamValues()");
  const std::list<RyConfigArg> *params = object->params();
  const bool result = params != nullptr && !params->empty();
  object->unlock("RyQMapData::hasParamValues()");
  return result;
}

} // namespace

// Files the object under its type, makes the map its parent and creates the task that stands for
// it. The notify flag concerns the task lists; objectAdded is posted in either case. Adding the
// same object twice is not checked for and would list it twice.
bool RyQMapData::addObject(const QString &type, RyQCoordDataSubject *object, bool notify,
                           bool active)
{
  if (!RYQ_ASSERT((object != NULL) && (!RyQ::isStringEmpty(type))))
    return false;
  lock("RyQMapData::addObject()");
  // An object that arrives with another type takes on the type it is filed under, together with
  // the task list layout of that type's prototype. This comes first, because the check of
  // taskListCount() further down depends on it.
  if (object->getType() != type)
  {
    object->setType(type);
    updateObjectParams(object, notify, true);
  }
  objectMap(active)[toStd(type)].append(object);
  // Parent and list go together: releaseUntil() deletes the objects as children of the map, and
  // treats those with another parent separately.
  object->setParent(this);
  indexAddedObject(type, object, active);

  if (isDataLineType(type))
  {
    adjustDataLineCount(toStd(type).c_str(), 1);
  }
  else
  {
    if (active)
      setEdited(MAP_OBJECT_DATA, true);
    // Objects without task lists get no task. For the others addObjectTask() decides by type
    // whether it goes to the goal list or the special list.
    if (object->taskListCount() > 0)
      addObjectTask(type, myPrototypeMgr.parentType(type), object, notify);
  }
  if (hasParamValues(object))
    setEdited(VIZEV_INFO_DATA, true);
  postOwnEvent(OBJECT_ADDED_SIGNAL_ID, new QVariant(type),
               new QVariant(object->getObjectNumber()));
  unlock("RyQMapData::addObject()");
  return true;
}

// Takes an active object out without deleting it: it loses its parent, so the caller owns it
// afterwards. Inactive objects are not looked for and give false. The signal carries type and
// number instead of the pointer, since the object may be gone when the event arrives.
bool RyQMapData::takeObject(RyQCoordDataSubject *object, bool notify)
{
  if (!RYQ_ASSERT(object != NULL))
    return false;
  lock("RyQMapData::takeObject()");
  bool result = false;
  const QString type = object->getType();
  auto it = myImpl->myActiveObjects.find(toStd(type));
  if (it != myImpl->myActiveObjects.end() && it->second.removeOne(object))
  {
    object->setParent(nullptr);
    // The index holds plain pointers, and the caller may delete the object at any time, so it is
    // made anew at the next lookup by name.
    myImpl->nameIndex(true).myIsCurrent = false;
    result = true;
    if (isDataLineType(type))
    {
      adjustDataLineCount(toStd(type).c_str(), -1);
    }
    else
    {
      setEdited(MAP_OBJECT_DATA, true);
      if (object->taskListCount() > 0)
        removeObjectTask(type, myPrototypeMgr.parentType(type), object, notify);
      if (hasParamValues(object))
        setEdited(VIZEV_INFO_DATA, true);
    }
    postOwnEvent(OBJECT_REMOVED_SIGNAL_ID, new QVariant(type),
                 new QVariant(object->getObjectNumber()));
  }
  unlock("RyQMapData::takeObject()");
  return result;
}

// Moves an active object from the list of its old type to that of the new one. The object's own
// type is not set here, and updateObjectParams() reads it from the object, so it has to be set
// before the call. With equal types just the object's task is brought up to date.
bool RyQMapData::changeObject(const QString &newType, const QString &oldType,
                              RyQCoordDataSubject *object, bool notify)
{
  if (!RYQ_ASSERT((!RyQ::isStringEmpty(newType)) && (!RyQ::isStringEmpty(oldType)) &&
                  (object != NULL)))
    return false;
  lock("RyQMapData::changeObject()");
  updateObjectParams(object, notify, newType != oldType);
  if (newType == oldType)
  {
    unlock("RyQMapData::changeObject()");
    return true;
  }
  bool result = false;
  auto it = myImpl->myActiveObjects.find(toStd(oldType));
  if (it != myImpl->myActiveObjects.end() && it->second.removeOne(object))
  {
    // Creates the list if the type is new. References and iterators of a std::map survive
    // insertion, so neither this reference nor the iterator above is disturbed.
    QList<RyQCoordDataSubject *> &newList = myImpl->myActiveObjects[toStd(newType)];
    myImpl->nameIndex(true).myIsCurrent = false;
    setEditedForType(oldType, true);
    setEditedForType(newType, true);
    // Moving between two line types takes one from the old scan's line count and adds one to the
    // new scan's; moving between a line type and another type changes one count.
    if (isDataLineType(oldType))
      adjustDataLineCount(toStd(oldType).c_str(), -1);
    if (isDataLineType(newType))
      adjustDataLineCount(toStd(newType).c_str(), 1);
    newList.append(object);
    result = true;
  }
  if (hasParamValues(object))
    setEdited(VIZEV_INFO_DATA, true);
  unlock("RyQMapData::changeObject()");
  return result;
}

// When no object was ever filed under the type, the result is 0 and out keeps what it held, so the
// caller should go by the count. The overload below returns an empty list instead.
unsigned int RyQMapData::objects(const QString &type, QList<RyQCoordDataSubject *> &out)
{
  lock("RyQMapData::objects()");
  unsigned int count = 0;
  auto it = myImpl->myActiveObjects.find(toStd(type));
  if (it != myImpl->myActiveObjects.end())
  {
    out = it->second;
    count = static_cast<unsigned int>(out.size());
  }
  unlock("RyQMapData::objects()");
  return count;
}

QList<RyQCoordDataSubject *> RyQMapData::objects(const QString &type, bool active)
{
  lock("RyQMapData::objects()");
  QList<RyQCoordDataSubject *> result;
  auto &map = objectMap(active);
  auto it = map.find(toStd(type));
  if (it != map.end())
    result = it->second;
  unlock("RyQMapData::objects()");
  return result;
}

RyQCoordDataSubject *RyQMapData::findObject(const QString &type, int number)
{
  lock("RyQMapData::findObject()");
  RyQCoordDataSubject *result = nullptr;
  auto it = myImpl->myActiveObjects.find(toStd(type));
  if (it != myImpl->myActiveObjects.end())
  {
    // Walks the active objects of one type in the order they were added; the first with the number
    // wins.
    for (RyQCoordDataSubject *object : std::as_const(it->second))
    {
      if (object->getObjectNumber() == number)
      {
        result = object;
        break;
      }
    }
  }
  unlock("RyQMapData::findObject()");
  return result;
}

// Finds an object by name without regard to letter case; points and data lines are left out. No
// match in the index means null and one match is the answer. With several, the index cannot tell
// which comes first, so scanForObject() decides by the order of the lists.
RyQCoordDataSubject *RyQMapData::findObject(const QString &name, bool active)
{
  if (name.isEmpty())
    return nullptr;
  const QString lowerName = name.toLower();
  lock("RyQMapData::findObject()");
  const std::vector<RyQCoordDataSubject *> named = objectsNamed(lowerName, active);
  RyQCoordDataSubject *result = nullptr;
  if (named.size() == 1)
    result = named.front();
  else if (named.size() > 1)
    result = scanForObject(lowerName, active);
  unlock("RyQMapData::findObject()");
  return result;
}

// The order is that of the type names in the map and, within a type, the order of adding. So for a
// name used twice, an object of type "A" is found before one of type "B".
RyQCoordDataSubject *RyQMapData::scanForObject(const QString &lowerName, bool active)
{
  for (auto &entry : objectMap(active))
  {
    const QString type = RyQ::toQString(entry.first);
    if (type == DATA_POINT_TYPE || isDataLineType(type))
      continue;
    for (RyQCoordDataSubject *object : std::as_const(entry.second))
    {
      if (object->getMapObjectName().toLower() == lowerName)
        return object;
    }
  }
  return nullptr;
}

namespace {

using NameEntry = std::pair<std::size_t, RyQCoordDataSubject *>;

// Compares the hash alone, so a search key needs no object, and entries of different names with
// one hash count as equal.
bool isLessKey(const NameEntry &a, const NameEntry &b) { return a.first < b.first; }

/// Objects added after the index was sorted that a look-up goes through
/// one by one before they are merged into the sorted part.
const std::size_t UNSORTED_NAMES = 256;

/// Files an object by the hash of its lower-case name, when it has one.
void fileByName(std::vector<NameEntry> &entries, RyQCoordDataSubject *object)
{
  const QString name = object->getMapObjectName();
  // Unnamed objects are left out. findObject() turns an empty name away, and findGoal() walks the
  // goals for it.
  if (!name.isEmpty())
    entries.emplace_back(qHash(name.toLower()), object);
}

} // namespace

void RyQMapData::indexAddedObject(const QString &type, RyQCoordDataSubject *object, bool active)
{
  RyQMapDataPrivate::NameIndex &index = myImpl->nameIndex(active);
  // Nothing to keep up: the next lookup builds the index from the object lists, which already hold
  // this object.
  if (!index.myIsCurrent)
    return;
  // The index is already out of date through a rename or a changed set of line types. Adding to it
  // would be wasted, so it is marked for rebuilding.
  if (index.myNameGeneration != RyQCoordDataSubject::nameGeneration() ||
      index.myDataLineTypes != myDataLineTypes)
  {
    index.myIsCurrent = false;
    return;
  }
  if (type != DATA_POINT_TYPE && !isDataLineType(type))
    fileByName(index.myEntries, object);
}

// Gives every indexed object of the name, in no useful order; the callers care for none, one or
// several. It expects a lower-case name and the lock held. The index is rebuilt when it is out of
// date, which costs a walk over all objects of that activity, and merely merged when many were
// added since.
std::vector<RyQCoordDataSubject *> RyQMapData::objectsNamed(const QString &lowerName, bool active)
{
  RyQMapDataPrivate::NameIndex &index = myImpl->nameIndex(active);
  const unsigned int generation = RyQCoordDataSubject::nameGeneration();
  if (!index.myIsCurrent || index.myNameGeneration != generation ||
      index.myDataLineTypes != myDataLineTypes)
  {
    index.myEntries.clear();
    for (auto &entry : objectMap(active))
    {
      const QString type = RyQ::toQString(entry.first);
      if (type == DATA_POINT_TYPE || isDataLineType(type))
        continue;
      for (RyQCoordDataSubject *object : std::as_const(entry.second))
        fileByName(index.myEntries, object);
    }
    std::sort(index.myEntries.begin(), index.myEntries.end(), isLessKey);
    index.myEntries.shrink_to_fit();
    index.mySortedCount = index.myEntries.size();
    index.myNameGeneration = generation;
    index.myDataLineTypes = myDataLineTypes;
    index.myIsCurrent = true;
  }
  else if (index.myEntries.size() - index.mySortedCount > UNSORTED_NAMES)
  {
    const auto sortedEnd = index.myEntries.begin() + static_cast<std::ptrdiff_t>(index.mySortedCount);
    std::sort(sortedEnd, index.myEntries.end(), isLessKey);
    std::inplace_merge(index.myEntries.begin(), sortedEnd, index.myEntries.end(), isLessKey);
    index.mySortedCount = index.myEntries.size();
  }
  std::vector<RyQCoordDataSubject *> result;
  const NameEntry key(qHash(lowerName), nullptr);
  const auto sortedEnd = index.myEntries.begin() + static_cast<std::ptrdiff_t>(index.mySortedCount);
  auto take = [&](const NameEntry &entry) {
    // Another name may share the hash.
    if (entry.second->getMapObjectName().toLower() == lowerName)
      result.push_back(entry.second);
  };
  // The sorted part is searched by halving; the entries added since are compared one by one, since
  // they are in no order.
  const auto range = std::equal_range(index.myEntries.begin(), sortedEnd, key, isLessKey);
  std::for_each(range.first, range.second, take);
  for (auto it = sortedEnd; it != index.myEntries.end(); ++it)
  {
    if (it->first == key.first)
      take(*it);
  }
  return result;
}

// Looks at active objects, then inactive ones, then the task lists, and stops at the first match.
// The ignored object or task is the one being renamed, whose own name is no conflict. For an
// ignored task, kind is filled although the answer is false, so go by the result first.
bool RyQMapData::isNameExists(const QString &name, RyQCoordDataSubject *ignoreObject,
                              RyQTaskData *ignoreTask, QString &kind)
{
  kind = QString("");
  lock("RyQMapData::isNameExists()");
  bool isUsed = false;
  bool isOwn = false;
  RyQCoordDataSubject *object = findObject(name, true);
  if (object == nullptr)
    object = findObject(name, false);
  if (object != nullptr)
  {
    if (object == ignoreObject)
    {
      isOwn = true;
    }
    else
    {
      isUsed = true;
      kind = myPrototypeMgr.toDisplay(object->getType());
    }
  }
  else
  {
    for (int i = 0; i < TASK_LIST_COUNT; ++i)
    {
      // taskList() makes a list that does not exist yet, so a name check may create some.
      RyQTaskListData *list = taskList(i);
      if (list == nullptr)
        continue;
      RyQTaskData *task = list->findTask(name, false);
      if (task == nullptr)
        continue;
      isUsed = true;
      isOwn = task == ignoreTask;
      kind = list->itemTypeName();
      break;
    }
  }
  unlock("RyQMapData::isNameExists()");
  return isUsed && !isOwn;
}

// Brings an object into line with its type's prototype. With applyPrototype the task list layout
// is copied from it. The object's task is then added or removed if having task lists changed: from
// none to one adds a task, from one to none removes it. Without applyPrototype the task is checked
// in any case, for example after a rename. A type without a prototype changes nothing.
void RyQMapData::updateObjectParams(RyQCoordDataSubject *object, bool notify,
                                    bool applyPrototype)
{
  if (!RYQ_ASSERT(object != NULL))
    return;
  const QString type = object->getType();
  RyQCoordDataSubject *prototype = myPrototypeMgr.subjectPrototype(type);
  if (prototype == nullptr)
    return;
  const bool hadTaskLists = object->taskListCount() > 0;
  if (applyPrototype)
  {
    object->setTaskListInfo(prototype->taskListCount(), prototype->getTaskListIds(),
                            prototype->getTaskListLabels(), prototype->getTaskClasses());
    setEdited(ROUTE_INFO_DATA, true);
  }
  const bool hasTaskLists = object->taskListCount() > 0;
  if (!applyPrototype || hadTaskLists != hasTaskLists)
  {
    // addObjectTask() does nothing for an object that has its task already, so this may be called
    // again without making a second one.
    if (hasTaskLists && !object->getMapObjectName().isEmpty())
      addObjectTask(type, myPrototypeMgr.parentType(type), object, notify);
    else
      removeObjectTask(type, myPrototypeMgr.parentType(type), object, notify);
  }
}

// Finds the scan through the line type, changes its line count by delta and recomputes the
// summary, which adds up the counts. An unknown line type leads to the default scan. The lock is
// the caller's.
bool RyQMapData::adjustDataLineCount(const char *type, int delta)
{
  ScanData *scan =
      getMapScan(toStd(getDataLineScanType(RyQ::toQString(type))).c_str());
  if (scan == nullptr)
  {
    qDebug("RyQMapData::adjustDataLineCount() error finding scan data for type %s",
           RyLog::escaped(type).c_str());
    return false;
  }
  scan->myDataLineCount += delta;
  setEdited(LINE_DATA, true);
  updateSummaryScan();
  return true;
}

// ---- Object tasks, goals and task lists --------------------------------------------

namespace {

/// The coordinate task of the list that stands for the object (the first
/// in the list's order), or null.  Every coordinate task bound to the
/// object is among the object's referencing tasks, and these are few,
/// whereas the list holds one task for each goal of the map: looking
/// there instead keeps a read of many goals linear.
RyQCoordTaskData *findCoordTask(RyQTaskListData *list, RyQCoordDataSubject *object)
{
  RyQCoordTaskData *result = nullptr;
  int resultIndex = -1;
  for (RyQTaskData *task : object->getReferencingTasks())
  {
    // The object may also be referred to by tasks in macros and routes; those have another parent
    // list and are not the entry wanted here.
    if (task == nullptr || task->parentTaskList() != list || !task->isCoordTask())
      continue;
    RyQCoordTaskData *coordTask = qobject_cast<RyQCoordTaskData *>(task);
    if (coordTask == nullptr || coordTask->coordData() != object)
      continue;
    if (result == nullptr)
    {
      result = coordTask;
      continue;
    }
    // Two of the list's tasks stand for the object: the earlier one is it.
    if (resultIndex < 0)
      resultIndex = list->indexOf(result);
    // Positions are looked up once a second candidate turns up, as indexOf() has to search the
    // list. With one candidate, the usual case, no search is made.
    const int index = list->indexOf(coordTask);
    if (index >= 0 && (resultIndex < 0 || index < resultIndex))
    {
      result = coordTask;
      resultIndex = index;
    }
  }
  return result;
}

bool isGoalType(const QString &type, const QString &parentType)
{
  return type == GOAL_TYPE || parentType == GOAL_TYPE;
}

} // namespace

// A goal gets a clone of the master goal task in the goal list; another named object gets a
// coordinate task in the special list; an unnamed one that is no goal gets nothing. While there is
// no master goal task yet, goals are passed over, and updateMasterGoalTask() makes up for them
// later.
void RyQMapData::addObjectTask(const QString &type, const QString &parentType,
                               RyQCoordDataSubject *object, bool notify)
{
  if (!RYQ_ASSERT(object != NULL))
    return;
  lock("RyQMapData::addObjectTask()");
  RyQTaskListData *list = nullptr;
  RyQTaskData *newTask = nullptr;
  int position = -1;
  if (isGoalType(type, parentType))
  {
    list = taskList(GOAL_TASK_LIST);
    RyQGoalData *goal = qobject_cast<RyQGoalData *>(object);
    // An object keeps one task per list: adding it again changes nothing.
    if (myImpl->myMasterGoalTask != nullptr && goal != nullptr &&
        findCoordTask(list, object) == nullptr)
    {
      RyQGoalTaskData *goalTask =
          qobject_cast<RyQGoalTaskData *>(myImpl->myMasterGoalTask->clone());
      // The clone may be null or of another class, and then no task is added.
      if (goalTask != nullptr)
      {
        goalTask->setGoal(goal);
        newTask = goalTask;
      }
    }
  }
  else if (!object->getMapObjectName().isEmpty())
  {
    list = taskList(SPECIAL_TASK_LIST);
    if (findCoordTask(list, object) == nullptr)
    {
      RyQCoordTaskData *coordTask = new RyQCoordTaskData(object, this);
      newTask = coordTask;
      // Object tasks follow the two every-goal tasks, sorted by display
      // name, with the objects of always-hidden types after all others.
      const bool isNewHidden =
          myPrototypeMgr.visibility(object->getType()) == RyQMapPrototypeMgr::AlwaysOff;
      const QString newName = coordTask->displayName();
      const int count = list->count();
      // Starts at 2 because fillSpecialTaskList() puts the two every-goal tasks at 0 and 1.
      // Suppose visible "Dock" and "Zebra" follow at 2 and 3 and a hidden "Alpha" at 4: a visible
      // "Lobby" goes to 3, a visible "Zoo" to 4, and a hidden "Beta" finds no place and is
      // appended.
      for (int i = 2; i < count; ++i)
      {
        RyQCoordTaskData *entry = qobject_cast<RyQCoordTaskData *>(list->task(i));
        if (entry == nullptr || !entry->isCoordTask() || entry->coordData() == nullptr)
          continue;
        const bool isEntryHidden = myPrototypeMgr.visibility(entry->coordData()->getType()) ==
                                   RyQMapPrototypeMgr::AlwaysOff;
        if (isNewHidden && !isEntryHidden)
          continue;
        if (!isNewHidden && isEntryHidden)
        {
          position = i;
          break;
        }
        if (QString::localeAwareCompare(entry->displayName(), newName) >= 0)
        {
          position = i;
          break;
        }
      }
    }
  }
  if (list != nullptr && newTask != nullptr)
  {
    // A position of -1 means the end of the list. A task the list refuses belongs to nobody and is
    // deleted.
    const bool isAdded =
        position >= 0 ? list->insert(newTask, position, notify) : list->append(newTask, notify);
    if (isAdded)
      setEdited(ROUTE_INFO_DATA, true);
    else
      delete newTask;
  }
  unlock("RyQMapData::addObjectTask()");
}

// The counterpart of addObjectTask(), using the same test of the type to choose the list. An
// object without a task there is no error and leaves the edit flag alone.
void RyQMapData::removeObjectTask(const QString &type, const QString &parentType,
                                  RyQCoordDataSubject *object, bool notify)
{
  if (!RYQ_ASSERT(object != NULL))
    return;
  lock("RyQMapData::removeObjectTask()");
  RyQTaskListData *list =
      taskList(isGoalType(type, parentType) ? GOAL_TASK_LIST : SPECIAL_TASK_LIST);
  RyQCoordTaskData *task = list != nullptr ? findCoordTask(list, object) : nullptr;
  if (task != nullptr && list->remove(task, notify))
  {
    // The list hands the task back; nobody else holds it.
    task->destroy();
    setEdited(ROUTE_INFO_DATA, true);
  }
  unlock("RyQMapData::removeObjectTask()");
}

int RyQMapData::goalCount()
{
  lock("RyQMapData::goalCount()");
  auto it = myImpl->myActiveObjects.find(GOAL_TYPE);
  const int result =
      it != myImpl->myActiveObjects.end() ? static_cast<int>(it->second.size()) : 0;
  unlock("RyQMapData::goalCount()");
  return result;
}

namespace {

/// The types whose objects are the map's goals: the goal types the map
/// knows, or the built-in goal type where it knows none.
QStringList goalListTypes(RyQMapPrototypeMgr &prototypes)
{
  // Used both for gathering goals and for checking a goal found by name, so the two agree on what
  // counts as a goal.
  const QStringList goalTypes = prototypes.subTypes(GOAL_TYPE);
  return goalTypes.isEmpty() ? QStringList{GOAL_TYPE} : goalTypes;
}

} // namespace

QList<RyQCoordDataSubject *> RyQMapData::goals()
{
  QList<RyQCoordDataSubject *> result;
  // The goals come grouped by type, and within a type in the order they were added; scanForGoal()
  // returns the first match in this order.
  for (const QString &type : goalListTypes(myPrototypeMgr))
    result.append(objects(type, true));
  return result;
}

RyQCoordDataSubject *RyQMapData::findGoal(const QString &name)
{
  const QString lowerName = name.toLower();
  lock("RyQMapData::findGoal()");
  RyQCoordDataSubject *result = nullptr;
  const std::vector<RyQCoordDataSubject *> named =
      lowerName.isEmpty() ? std::vector<RyQCoordDataSubject *>() : objectsNamed(lowerName, true);
  // An empty name goes to the walk because unnamed objects are not in the index. Several objects
  // of one name do too: some may not be goals, and the order of the goals decides among the rest.
  if (lowerName.isEmpty() || named.size() > 1)
  {
    result = scanForGoal(lowerName);
  }
  else if (named.size() == 1)
  {
    // The one object of the name is the goal when it is one, in a list
    // of a goal type.
    RyQGoalData *goal = qobject_cast<RyQGoalData *>(named.front());
    // Being a RyQGoalData is not enough: the object's type must be one that goals() gathers, so
    // that the index and the walk give the same answer.
    if (goal != nullptr && goalListTypes(myPrototypeMgr).contains(goal->getType()))
      result = goal;
  }
  unlock("RyQMapData::findGoal()");
  return result;
}

RyQCoordDataSubject *RyQMapData::scanForGoal(const QString &lowerName)
{
  for (RyQCoordDataSubject *object : goals())
  {
    RyQGoalData *goal = qobject_cast<RyQGoalData *>(object);
    if (goal != nullptr && goal->goalName().toLower() == lowerName)
      return goal;
  }
  return nullptr;
}

bool RyQMapData::isRouteGoalList() { return false; }

// These names mark the two fixed entries of the special list; index 0 comes before a goal and
// index 1 after it. Any other index gives an empty string.
QString RyQMapData::specialTaskName(int index)
{
  switch (index)
  {
  case 0:
    return QString("_everyBefore");
  case 1:
    return QString("_everyAfter");
  default:
    return QString("");
  }
}

QString RyQMapData::specialTaskDescription(int index)
{
  switch (index)
  {
  case 0:
    return tr("Tasks to execute before going to any goal");
  case 1:
    return tr("Tasks to execute after arriving at any goal");
  default:
    return QString("");
  }
}

QString RyQMapData::getDaySuffix(int day)
{
  static const char *const SUFFIXES[] = {"_Monday", "_Tuesday", "_Wednesday", "_Thursday",
                                         "_Friday", "_Saturday", "_Sunday"};
  // Days count from 1 for Monday to 7 for Sunday, as in QDate, so 7 gives "_Sunday". Outside that
  // range the result is empty.
  if (day < 1 || day > 7)
    return QString("");
  return QString(SUFFIXES[day - 1]);
}

// Makes each list on first request and keeps it until the map is released. The list is a child of
// the map. An index out of range gives null; a valid one gives a list.
RyQTaskListData *RyQMapData::taskList(int index)
{
  if (!RYQ_ASSERT((index >= 0) && (index < TASK_LIST_COUNT)))
    return nullptr;
  if (myImpl->myTaskLists[index] != nullptr)
    return myImpl->myTaskLists[index];

  lock("RyQMapData::taskList()");
  // Checked again under the lock, as another caller may have made the list while this one waited.
  if (myImpl->myTaskLists[index] == nullptr)
  {
    struct ListInfo
    {
      const char *myName;
      const char *myItemName;
      int myFlags;
    };
    static const ListInfo LISTS[TASK_LIST_COUNT] = {
        {QT_TR_NOOP("Robot Tasks"), QT_TR_NOOP("Task"), 2},
        {QT_TR_NOOP("Special"), QT_TR_NOOP("Special List"), 6},
        {QT_TR_NOOP("Goals"), QT_TR_NOOP("Goal"), 0},
        {QT_TR_NOOP("Macros"), QT_TR_NOOP("Macro"), 2},
        {QT_TR_NOOP("Routes"), QT_TR_NOOP("Route"), 2},
        {QT_TR_NOOP("Schedule Tasks"), QT_TR_NOOP("Task"), 2},
        {QT_TR_NOOP("Saved Schedules"), QT_TR_NOOP("Saved Schedule"), 2},
        {QT_TR_NOOP("Holiday Schedules"), QT_TR_NOOP("Holiday Schedule"), 2},
        {QT_TR_NOOP("Daily Schedules"), QT_TR_NOOP("Daily Schedule"), 2}};
    const QString listName = tr(LISTS[index].myName);
    RyQTaskListData *list = nullptr;
    if (index == ROUTE_LIST)
      list = new RyQRouteListData(this, nullptr);
    else
      list = new RyQTaskListData(listName, LISTS[index].myFlags, index, this);
    list->setDisplayNames(listName, tr(LISTS[index].myItemName));
    // Stored before it is filled: the tasks made for it may ask for it.
    myImpl->myTaskLists[index] = list;
    switch (index)
    {
    case MASTER_TASK_LIST:
      // The goal tasks can be cloned once the master list has been filled, which its initialized
      // signal announces.
      connect(list, &RyQDataSubject::initialized, this,
              &RyQMapData::handleMasterListInitialized);
      break;
    case SPECIAL_TASK_LIST:
      fillSpecialTaskList(list);
      break;
    case SCHEDULE_TASK_LIST:
      addDefaultRouteGroups(this, list);
      break;
    case CURRENT_SCHEDULE_LIST:
      fillCurrentScheduleList(list);
      break;
    default:
      break;
    }
    // A list first asked for after the load is complete as it is.
    if (isInitialized())
      list->setInitialized(true);
  }
  unlock("RyQMapData::taskList()");
  return myImpl->myTaskLists[index];
}

// Adds the two every-goal macros in a fixed order. addObjectTask() relies on finding them at
// positions 0 and 1 and sorts the object tasks in after them.
void RyQMapData::fillSpecialTaskList(RyQTaskListData *specialTaskList)
{
  if (!RYQ_ASSERT(specialTaskList != NULL))
    return;
  static const char *const DISPLAY_NAMES[] = {QT_TR_NOOP("Before every goal"),
                                              QT_TR_NOOP("After every goal")};
  static const char *const LIST_NAMES[] = {QT_TR_NOOP("before every goal"),
                                           QT_TR_NOOP("after every goal")};
  for (int i = 0; i < 2; ++i)
  {
    RyQMacroTaskData *task =
        new RyQMacroTaskData(specialTaskName(i), specialTaskDescription(i), this);
    task->setMacroFlag(false);
    task->setDisplayName(tr(DISPLAY_NAMES[i]));
    // Asking for the macro's own list creates it, so that its display names can be set now.
    RyQTaskListData *ownList = task->taskList(0);
    if (ownList != nullptr)
      ownList->setDisplayNames(tr(LIST_NAMES[i]), tr("Special List"));
    if (!specialTaskList->append(task, false))
      delete task;
  }
}

void RyQMapData::addDefaultRouteGroups(RyQMapData *mapData, RyQTaskListData *scheduleTaskList)
{
  if (!RYQ_ASSERT(scheduleTaskList != NULL))
    return;
  // A random group, an ordered list and a continuous loop, in that order.
  for (int kind = 0; kind < 3; ++kind)
  {
    // Kind 0 keeps a new group's initial settings, kind 1 is ordered and kind 2 continuous. A
    // group the list does not take is deleted.
    RyQSchedGroupData *group = new RyQSchedGroupData(QDateTime(), mapData, nullptr, nullptr);
    if (kind == 1)
      group->setOrdered(true);
    else if (kind == 2)
      group->setContinuous(true);
    if (!scheduleTaskList->append(group, false))
      delete group;
  }
}

// Makes one schedule per weekday. The internal name comes from getDaySuffix() and does not depend
// on the language, whereas the shown name comes from the locale.
void RyQMapData::fillCurrentScheduleList(RyQTaskListData *currentScheduleList)
{
  if (!RYQ_ASSERT(currentScheduleList != NULL))
    return;
  const QLocale locale;
  // Sunday first, as the week of the daily schedules begins.
  for (int i = 0; i < 7; ++i)
  {
    // Moves Sunday to the front: i = 0 gives day 7, i = 1 gives day 1 (Monday), i = 6 gives day 6
    // (Saturday).
    const int day = i == 0 ? 7 : i;
    const QString dayName = locale.dayName(day, QLocale::LongFormat);
    RyQScheduleData *schedule =
        new RyQScheduleData(getDaySuffix(day), tr("Current schedule for %1").arg(dayName),
                            false, this, currentScheduleList, nullptr);
    schedule->setMacroFlag(false);
    schedule->setDisplayName(dayName);
    RyQTaskListData *ownList = schedule->taskList(0);
    if (ownList != nullptr)
      ownList->setDisplayNames(dayName, tr("Current Schedule"));
    if (!currentScheduleList->append(schedule, false))
      delete schedule;
  }
}

// Finds the task that goal tasks are cloned from and then rebuilds the goal list with one clone
// per goal. It is called when the master list is initialized and whenever task information is
// marked, so it may run before a "goto" task is known; then it leaves things as they are, and a
// later call tries again.
void RyQMapData::updateMasterGoalTask()
{
  lock("RyQMapData::updateMasterGoalTask()");
  // With a master held there is nothing to do, which keeps repeated calls from rebuilding the goal
  // list. The pointer turns null by itself if the task is deleted.
  if (myImpl->myMasterGoalTask != nullptr)
  {
    unlock("RyQMapData::updateMasterGoalTask()");
    return;
  }
  RyQTaskListData *masterList = myImpl->myTaskLists[MASTER_TASK_LIST];
  RyQGoalTaskData *master = nullptr;
  if (masterList == nullptr || masterList->isEmpty())
  {
    qDebug("RyQMapData::updateMasterGoalTask() %s master task list not found, creating "
           "temp goto task",
           RyLog::escaped(qUtf8Printable(myMapId.toQString())).c_str());
    master = new RyQGoalTaskData(static_cast<RyQGoalData *>(nullptr));
    master->setMapData(this);
  }
  else
  {
    masterList->lock("RyQMapData::updateMasterGoalTask()");
    const int count = masterList->count();
    for (int i = 0; i < count; ++i)
    {
      RyQTaskData *task = masterList->task(i);
      if (task != nullptr && task->isGoalTask() && task->taskName() == "goto")
      {
        qDebug("RyQMapData::updateMasterGoalTask() found master %s (%p)",
               RyLog::escaped(qUtf8Printable(task->displayName())).c_str(),
               static_cast<void *>(task));
        // A clone is kept, not the list's own task, so the master does not depend on the life of
        // the master list's entry.
        master = qobject_cast<RyQGoalTaskData *>(task->clone());
        break;
      }
    }
    masterList->unlock("RyQMapData::updateMasterGoalTask()");
  }
  if (master != nullptr)
  {
    // Owned by the map, deleted with it.
    master->setParent(this);
    myImpl->myMasterGoalTask = master;
    RyQTaskListData *goalList = taskList(GOAL_TASK_LIST);
    goalList->lock("RyQMapData::updateMasterGoalTask()");
    qDebug("RyQMapData::updateMasterGoalTask() about to clear goal list count = %i",
           goalList->count());
    // Emptied first, since older entries were made without this master; every goal gets a fresh
    // clone below.
    goalList->clear(true, true);
    for (RyQCoordDataSubject *object : goals())
    {
      RyQGoalData *goal = qobject_cast<RyQGoalData *>(object);
      if (goal == nullptr)
        continue;
      RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(master->clone());
      if (goalTask == nullptr)
        continue;
      // The goal is set before the task joins the list, so whoever is told of the new entry finds
      // it bound.
      goalTask->setGoal(goal);
      if (!goalList->append(goalTask, true))
        delete goalTask;
    }
    goalList->unlock("RyQMapData::updateMasterGoalTask()");
  }
  else
  {
    qDebug("RyQMapData::updateMasterGoalTask() still haven't found goal task");
  }
  unlock("RyQMapData::updateMasterGoalTask()");
}

void RyQMapData::handleMasterListInitialized() { updateMasterGoalTask(); }

void RyQMapData::handleMasterListDataChanged() { updateMasterGoalTask(); }

// True as soon as one holiday or daily schedule holds an item. The daily list has its seven
// schedules from the start, so a list with entries says nothing; the items inside each schedule
// are what counts. Without the "Schedules" feature no list is looked at or made.
bool RyQMapData::hasActiveSchedule()
{
  if (!isFeatureSupported("Schedules"))
    return false;
  lock("RyQMapData::hasActiveSchedule()");
  bool result = false;
  for (int index : {static_cast<int>(HOLIDAY_SCHEDULE_LIST),
                    static_cast<int>(CURRENT_SCHEDULE_LIST)})
  {
    RyQTaskListData *list = taskList(index);
    if (list == nullptr)
      continue;
    list->lock("RyQMapData::hasActiveSchedule()");
    const int count = list->count();
    for (int i = 0; i < count && !result; ++i)
    {
      RyQTaskData *schedule = list->task(i);
      if (schedule == nullptr)
        continue;
      RyQTaskListData *items = schedule->taskList(0);
      result = items != nullptr && !items->isEmpty();
    }
    list->unlock("RyQMapData::hasActiveSchedule()");
    if (result)
      break;
  }
  unlock("RyQMapData::hasActiveSchedule()");
  return result;
}

// ---- Features, rotation, scan file record, remainder lines -------------------------

namespace {

// Features are stored and compared in lower case, so "Schedules" and "schedules" are one feature
// and featureList() gives "schedules".
std::string toLowerKey(const QString &featureName) { return toStd(featureName.toLower()); }

} // namespace

bool RyQMapData::isFeatureSupported(const QString &featureName)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(featureName)))
    return false;
  const std::string key = toLowerKey(featureName);
  lock("RyQMapData::isFeatureSupported()");
  const bool result = std::find(mySupportedFeatures.begin(), mySupportedFeatures.end(), key) !=
                      mySupportedFeatures.end();
  unlock("RyQMapData::isFeatureSupported()");
  return result;
}

void RyQMapData::addSupportedFeature(const QString &featureName)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(featureName)))
    return;
  const std::string key = toLowerKey(featureName);
  lock("RyQMapData::addSupportedFeature()");
  // Added once at most, so one removal is enough to take a feature away again.
  if (std::find(mySupportedFeatures.begin(), mySupportedFeatures.end(), key) ==
      mySupportedFeatures.end())
    mySupportedFeatures.push_back(key);
  unlock("RyQMapData::addSupportedFeature()");
}

void RyQMapData::removeSupportedFeature(const QString &featureName)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(featureName)))
    return;
  const std::string key = toLowerKey(featureName);
  lock("RyQMapData::removeSupportedFeature()");
  mySupportedFeatures.remove(key);
  unlock("RyQMapData::removeSupportedFeature()");
}

QStringList RyQMapData::featureList()
{
  lock("RyQMapData::featureList()");
  QStringList result;
  RyQ::toStringList(&result, mySupportedFeatures);
  unlock("RyQMapData::featureList()");
  return result;
}

double RyQMapData::defaultRotation()
{
  lock("RyQMapData::defaultRotation()");
  const double result = myDefaultRotation;
  unlock("RyQMapData::defaultRotation()");
  return result;
}

void RyQMapData::setDefaultRotation(double rotation)
{
  lock("RyQMapData::setDefaultRotation()");
  myDefaultRotation = rotation;
  unlock("RyQMapData::setDefaultRotation()");
}

bool RyQMapData::hasScanFileInfo()
{
  lock("RyQMapData::hasScanFileInfo()");
  const bool result = myImpl->myScanFileInfo != nullptr;
  unlock("RyQMapData::hasScanFileInfo()");
  return result;
}

// Copies the record out under the lock, so the caller holds no pointer into the map. Without a
// record it returns false and leaves out untouched; a null out just asks whether there is one.
bool RyQMapData::scanFileInfo(RyQScanFileInfo *out)
{
  lock("RyQMapData::scanFileInfo()");
  const bool result = myImpl->myScanFileInfo != nullptr;
  if (result && out != nullptr)
    *out = *myImpl->myScanFileInfo;
  unlock("RyQMapData::scanFileInfo()");
  return result;
}

void RyQMapData::setScanFileInfo(const RyQScanFileInfo &info)
{
  lock("RyQMapData::setScanFileInfo()");
  // The record is made on the first call and overwritten by later ones; clearScanFileInfo()
  // removes it, after which hasScanFileInfo() is false again.
  if (!myImpl->myScanFileInfo)
    myImpl->myScanFileInfo = std::make_unique<RyQScanFileInfo>();
  *myImpl->myScanFileInfo = info;
  setEdited(META_INFO_DATA, true);
  unlock("RyQMapData::setScanFileInfo()");
}

void RyQMapData::clearScanFileInfo()
{
  lock("RyQMapData::clearScanFileInfo()");
  myImpl->myScanFileInfo.reset();
  setEdited(META_INFO_DATA, true);
  unlock("RyQMapData::clearScanFileInfo()");
}

bool RyQMapData::hasRemainderLines()
{
  lock("RyQMapData::hasRemainderLines()");
  const bool result = !myImpl->myRemainderLines.empty();
  unlock("RyQMapData::hasRemainderLines()");
  return result;
}

QStringList RyQMapData::remainderLines()
{
  lock("RyQMapData::remainderLines()");
  const QStringList result = RyQ::toShownLines(myImpl->myRemainderLines);
  unlock("RyQMapData::remainderLines()");
  return result;
}

void RyQMapData::addRemainderLine(const char *line)
{
  // Null and empty lines are dropped, so hasRemainderLines() means there is at least one line with
  // text. The order of adding is kept.
  if (line == nullptr || line[0] == '\0')
    return;
  lock("RyQMapData::addRemainderLine()");
  myImpl->myRemainderLines.emplace_back(line);
  unlock("RyQMapData::addRemainderLine()");
}
