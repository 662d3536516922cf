/*
 * Keeps a process-wide registry that tells, for a data type's key, its display name, whether it is
 * a standard type and whether its interval is ignored. The constructor copies a fixed table into a
 * list and two maps, which the shown methods only read afterwards; the queries therefore take no
 * lock. getIt() creates the single instance on first use, and a Qt post routine deletes it when
 * the application object goes.
 */
#include "RyQClientDataTypes.h"

#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

#include "RyQGlobal.h"

class RyQClientDataTypesPrivate
{
public:
  // Keys of the standard entries only, in table order; isCustomType() tests against this list.
  QStringList myTypeList;
  // Holds every table entry, standard or not, so a key missing from the list above can still have
  // a display name.
  QMap<QString, QString> myTypeToDisplayNameMap;
  QMap<QString, bool> myTypeToIntervalIgnoredMap;
};

namespace {

// Set only once the object is fully built, so a thread that reads it without the mutex never sees
// a half-made registry.
std::atomic<RyQClientDataTypes *> ourIt{nullptr};
// Serializes creation and deletion; lookups do not take it.
QRecursiveMutex ourMutex;

struct TypeEntry
{
  const char *key;
  bool isStandard;
  // Source text for the translation. The context in QT_TRANSLATE_NOOP must match the one the
  // constructor passes to translate(), or the translation is not found.
  const char *displayName;
  bool isIntervalIgnored;
};

// The registry's content, in its fixed order.
const TypeEntry TYPE_ENTRIES[] = {
    {"robotData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Robot"), false},
    {"audioRecLev", false,
     QT_TRANSLATE_NOOP("RyQClientDataTypes", "Audio Record Level (current robot level)"), true},
    {"audioVolume", false,
     QT_TRANSLATE_NOOP("RyQClientDataTypes", "Audio Volume Level (current robot level)"), true},
    {"auxPolyData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Custom Drawings"), true},
    {"auxTextData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Custom Text"), false},
    {"ClientActionData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Beep"), true},
    {"cameraCollectionData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Camera List"), true},
    {"cameraData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Camera"), false},
    {"commMonitorData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Comm Monitoring"), false},
    {"configData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Configuration"), true},
    {"dirData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Directories and Files"), true},
    {"dockData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Docking Status"), false},
    {"locData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Localization"), false},
    {"mapData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Map"), true},
    {"mappingData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Mapping Status"), false},
    {"pathData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Path"), false},
    {"routeListData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Routes"), true},
    {"scheduleData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Schedule Status"), false},
    {"schedTaskListData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Schedule Tasks"), true},
    {"subRobotListData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Task List"), true},
    {"taskListData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Task List"), true},
    {"videoData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Video"), false},
    {"slowVideoData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Slow Video"), false},
    {"statusSafeDriveData", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Safe Drive Mode"), false},
    {"waitState", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Wait State"), true},
    {"pauseState", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Pause State"), true},
    {"pathPlannerStatus", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Path Planner Status"), false},
    {"goalName", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Current Goal Name"), false},
    {"queryMotors", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Motors Status"), true},
    {"locState", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Localization Status"), false},
    {"autoDockInfo", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Auto-Dock Status"), false},
    {"deliveryState", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Delivery Status"), false},
    {"modeBusyChanged", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Busy State"), true},
    {"idleProcessingPending", true,
     QT_TRANSLATE_NOOP("RyQClientDataTypes", "Idle Processing State"), true},
    {"mapChangeInProgress", true, QT_TRANSLATE_NOOP("RyQClientDataTypes", "Map Change State"),
     true},
};

} // namespace

RyQClientDataTypes::RyQClientDataTypes()
  : QObject(nullptr), myImpl(std::make_unique<RyQClientDataTypesPrivate>())
{
  for (const TypeEntry &entry : TYPE_ENTRIES)
  {
    const QString key = QString::fromLatin1(entry.key);
    if (entry.isStandard)
      myImpl->myTypeList.append(key);
    // Translated once, here: a translator installed after the first getIt() does not change the
    // names.
    myImpl->myTypeToDisplayNameMap.insert(
        key, QCoreApplication::translate("RyQClientDataTypes", entry.displayName));
    myImpl->myTypeToIntervalIgnoredMap.insert(key, entry.isIntervalIgnored);
  }
}

RyQClientDataTypes::~RyQClientDataTypes() = default;

RyQClientDataTypes *RyQClientDataTypes::getIt()
{
  RyQClientDataTypes *it = ourIt.load();
  if (it != nullptr)
    return it;
  QMutexLocker locker(&ourMutex);
  // Another thread may have created the registry while this one waited for the mutex, so the
  // pointer is read again before creating.
  it = ourIt.load();
  if (it == nullptr)
  {
    it = new RyQClientDataTypes();
    ourIt.store(it);
    // Qt runs post routines when the QCoreApplication is destroyed; pointers obtained from getIt()
    // must not be used after that.
    qAddPostRoutine(&RyQClientDataTypes::deleteIt);
  }
  return it;
}

void RyQClientDataTypes::deleteIt()
{
  QMutexLocker locker(&ourMutex);
  // The shared pointer is cleared before the object is destroyed, and deleting null does nothing
  // if there was no registry.
  delete ourIt.exchange(nullptr);
}

QStringList RyQClientDataTypes::getDataTypes() { return myImpl->myTypeList; }

QString RyQClientDataTypes::getDisplayName(const QString &dataType)
{
  if (RyQ::isStringEmpty(dataType))
    return QString();
  // An unknown key is its own display name: "fooData" gives "fooData", while "locData" gives the
  // translation of "Localization".
  return myImpl->myTypeToDisplayNameMap.value(dataType, dataType);
}

bool RyQClientDataTypes::isIntervalIgnored(const QString &dataType)
{
  // An empty key answers true, but an unknown one answers false below, so a type outside the table
  // has its interval respected.
  if (RyQ::isStringEmpty(dataType))
    return true;
  return myImpl->myTypeToIntervalIgnoredMap.value(dataType, false);
}

// Custom means not in the standard list, which is wider than not in the table: "audioVolume" has a
// table entry with isStandard false, so it is custom and still has a display name. The comparison
// is case-sensitive, so "MapData" is custom while "mapData" is not. An empty key is not custom.
bool RyQClientDataTypes::isCustomType(const QString &dataType)
{
  if (RyQ::isStringEmpty(dataType))
    return false;
  return !myImpl->myTypeList.contains(dataType);
}
