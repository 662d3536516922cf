/*
 * Collects what differs between an original and a new map: points, line segments and text lines,
 * each split by change type into deleted and added. Scan data is kept per scan type and info lines
 * per info name, with entries made on first request. The getters hand out pointers into this
 * object, through which the sets can be filled, and log() prints the result. A fixed table tells
 * which arguments count as children of an info line.
 */
#include "RyMapChangeDetails.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"

RyMapChangeDetails::RyMapChangeDetails() : myMutex(true)
{
  myMutex.setLogName("RyMapChangeDetails");
  createChildArgMap();
}

// The copy has a mutex of its own and builds the child table itself, as copyFrom() takes over
// neither.
RyMapChangeDetails::RyMapChangeDetails(const RyMapChangeDetails &other)
  : myMutex(true)
{
  myMutex.setLogName("RyMapChangeDetails");
  createChildArgMap();
  copyFrom(other);
}

RyMapChangeDetails &RyMapChangeDetails::operator=(const RyMapChangeDetails &other)
{
  if (this != &other)
    copyFrom(other);
  return *this;
}

RyMapChangeDetails::~RyMapChangeDetails() {}

// The scan type list and its map are copied together to stay in step. Assignment replaces the
// target's containers, so pointers its getters gave out earlier must not be relied on afterwards.
void RyMapChangeDetails::copyFrom(const RyMapChangeDetails &other)
{
  myOrigMapId = other.myOrigMapId;
  myNewMapId = other.myNewMapId;
  myScanTypeList = other.myScanTypeList;
  myScanTypeToChangesMap = other.myScanTypeToChangesMap;
  myNullScanTypeChanges = other.myNullScanTypeChanges;
  for (int i = 0; i < CHANGE_TYPE_COUNT; i++)
  {
    mySupplementChanges[i] = other.mySupplementChanges[i];
    myObjectChanges[i] = other.myObjectChanges[i];
    myInfoToChangeMaps[i] = other.myInfoToChangeMaps[i];
  }
}

void RyMapChangeDetails::createChildArgMap()
{
  // The keys carry their colon, so a lookup for "RouteInfo" without it finds nothing.
  myInfoNameToChildArgsMap.clear();
  myInfoNameToChildArgsMap["MapInfo:"] = {"ArgDesc"};
  myInfoNameToChildArgsMap["TaskInfo:"] = {"ArgDesc"};
  myInfoNameToChildArgsMap["RouteInfo:"] = {"Task", "GoalTask", "MacroTask",
                                            "_goto", "_goalBefore", "_goalAfter",
                                            "_everyBefore", "_everyAfter"};
  myInfoNameToChildArgsMap["SchedTaskInfo:"] = {"ArgDesc"};
  myInfoNameToChildArgsMap["SchedInfo:"] = {"Route", "SchedTask"};
}

// False means just that mapIdOut is null, not that no id was set.
bool RyMapChangeDetails::getOrigMapId(RyMapFileIdentity *mapIdOut)
{
  if (mapIdOut == nullptr)
    return false;
  *mapIdOut = myOrigMapId;
  return true;
}

void RyMapChangeDetails::setOrigMapId(const RyMapFileIdentity &mapId)
{
  myOrigMapId = mapId;
  myOrigMapId.log("RyMapChangeDetails::setOrigMapId");
}

bool RyMapChangeDetails::getNewMapId(RyMapFileIdentity *mapIdOut)
{
  if (mapIdOut == nullptr)
    return false;
  *mapIdOut = myNewMapId;
  return true;
}

void RyMapChangeDetails::setNewMapId(const RyMapFileIdentity &mapId)
{
  myNewMapId = mapId;
  myNewMapId.log("RyMapChangeDetails::setNewMapId");
}

// Finds or creates, and does not return null. A new name enters the list and the map together,
// once. Entries of a std::map stay in place when others are added, so the pointer outlasts later
// requests. A null type has its own changes, outside both.
RyMapChangeDetails::ScanChanges *RyMapChangeDetails::getScanChangeDetails(
  const char *scanType)
{
  if (scanType == nullptr)
    return &myNullScanTypeChanges;
  std::map<std::string, ScanChanges>::iterator it = myScanTypeToChangesMap.find(scanType);
  if (it != myScanTypeToChangesMap.end())
    return &it->second;
  if (scanType[0] == '\0')
    RyLog::log(RyLog::Verbose,
               "RyMapChangeDetails::getScanChangeDetails() adding empty scan type%s",
               RyLog::escaped(scanType).c_str());
  myScanTypeList.push_back(scanType);
  return &myScanTypeToChangesMap[scanType];
}

std::vector<RyPose> *RyMapChangeDetails::getChangedPoints(ChangeType change,
                                                          const char *scanType)
{
  // Checked first because change becomes an array index, and so that a bad value creates no scan
  // entry.
  if (!isValidChange(change))
    return nullptr;
  return &getScanChangeDetails(scanType)->myChangedPoints[change];
}

std::vector<RyLineSegment> *RyMapChangeDetails::getChangedLineSegments(
  ChangeType change, const char *scanType)
{
  if (!isValidChange(change))
    return nullptr;
  return &getScanChangeDetails(scanType)->myChangedLineSegments[change];
}

RyMapFileLineSet *RyMapChangeDetails::getChangedSummaryLines(ChangeType change,
                                                             const char *scanType)
{
  if (!isValidChange(change))
    return nullptr;
  return &getScanChangeDetails(scanType)->myChangedSummaryLines[change];
}

RyMapFileLineSet *RyMapChangeDetails::getSupplementLineSet(ChangeType change)
{
  if (!isValidChange(change))
    return nullptr;
  return &mySupplementChanges[change];
}

RyMapFileLineSet *RyMapChangeDetails::getObjectLineSet(ChangeType change)
{
  if (!isValidChange(change))
    return nullptr;
  return &myObjectChanges[change];
}

RyMapFileLineSet *RyMapChangeDetails::getInfoLineSet(const char *infoName,
                                                     ChangeType change)
{
  if (!isValidChange(change) || infoName == nullptr)
    return nullptr;
  // operator[] makes an empty set for a new name, so an entry alone does not mean a change;
  // readers test empty() as well.
  return &myInfoToChangeMaps[change][infoName];
}

std::list<std::string> RyMapChangeDetails::getChangedInfoNames() const
{
  // The set merges and sorts the names: "RouteInfo:" with both deleted and added lines is listed
  // once.
  std::set<std::string> names;
  for (int i = 0; i < CHANGE_TYPE_COUNT; i++)
    for (const auto &entry : myInfoToChangeMaps[i])
      if (!entry.second.empty())
        names.insert(entry.first);
  return std::list<std::string>(names.begin(), names.end());
}

bool RyMapChangeDetails::isChildArg(const char *infoName, RyArgumentBuilder *arg) const
{
  // Just the first argument is compared, so an empty builder has nothing to match.
  if (arg == nullptr || arg->getCount() < 1)
    return false;
  return isChildArg(infoName, arg->getArg(0));
}

// Both texts must match exactly: "RouteInfo:" with "Task" is true, "MapInfo:" with "Task" is
// false. An unknown info name is false too.
bool RyMapChangeDetails::isChildArg(const char *infoName, const char *argText) const
{
  if (infoName == nullptr || infoName[0] == '\0' || argText == nullptr ||
      argText[0] == '\0')
    return false;
  std::map<std::string, std::set<std::string>>::const_iterator it =
    myInfoNameToChildArgsMap.find(infoName);
  if (it == myInfoNameToChildArgsMap.end())
    return false;
  return it->second.count(argText) > 0;
}

void RyMapChangeDetails::log()
{
  RyLog::log(RyLog::Normal, "%s", "");
  for (int c = 0; c < CHANGE_TYPE_COUNT; c++)
  {
    if (c == DELETED_LINES)
      RyLog::log(RyLog::Normal, "---- DELETED MAP LINES --------------");
    else
      RyLog::log(RyLog::Normal, "---- ADDED MAP LINES ----------------");

    // Going by the list gives the scan types in the order they were first requested, not sorted.
    // Listed names have a map entry already, so operator[] adds none here.
    for (const std::string &scanType : myScanTypeList)
    {
      ScanChanges &changes = myScanTypeToChangesMap[scanType];
      RyLog::log(RyLog::Normal, "%s Point Count:  %i", RyLog::escaped(scanType).c_str(),
                 static_cast<int>(changes.myChangedPoints[c].size()));
      RyLog::log(RyLog::Normal, "%s Line Segment Count:  %i", RyLog::escaped(scanType).c_str(),
                 static_cast<int>(changes.myChangedLineSegments[c].size()));
      RyLog::log(RyLog::Normal, "%s", "");
      if (!changes.myChangedSummaryLines[c].empty())
      {
        std::string title = scanType + " Summary Lines";
        changes.myChangedSummaryLines[c].log(title.c_str());
      }
    }
    if (!mySupplementChanges[c].empty())
      mySupplementChanges[c].log("Map Supplement Lines");
    if (!myObjectChanges[c].empty())
      myObjectChanges[c].log("Map Object Lines");
    for (const auto &entry : myInfoToChangeMaps[c])
      if (!entry.second.empty())
        entry.second.log("      ");
  }
}
