#ifndef RYMAPCHANGEDETAILS_H
#define RYMAPCHANGEDETAILS_H

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RyLineSegment.h"
#include "RyMapFileIdentity.h"
#include "RyMapFileLineSet.h"
#include "RyMutex.h"
#include "RyPose.h"

class RyArgumentBuilder;

/// What changed between two versions of a map: the identities of both
/// versions and, per kind of content, what was deleted and what was added.
/// Points and line segments are kept as values, everything stored as text
/// lines as line sets.
class RyMapChangeDetails
{
public:
  enum ChangeType
  {
    DELETED_LINES = 0,
    ADDED_LINES = 1,
    CHANGE_TYPE_COUNT = 2
  };

  /// The changes of one scan type.
  struct ScanChanges
  {
    std::vector<RyPose> myChangedPoints[CHANGE_TYPE_COUNT];
    std::vector<RyLineSegment> myChangedLineSegments[CHANGE_TYPE_COUNT];
    RyMapFileLineSet myChangedSummaryLines[CHANGE_TYPE_COUNT];
  };

  RyMapChangeDetails();
  RyMapChangeDetails(const RyMapChangeDetails &other);
  RyMapChangeDetails &operator=(const RyMapChangeDetails &other);
  virtual ~RyMapChangeDetails();

  bool getOrigMapId(RyMapFileIdentity *mapIdOut);
  void setOrigMapId(const RyMapFileIdentity &mapId);
  bool getNewMapId(RyMapFileIdentity *mapIdOut);
  void setNewMapId(const RyMapFileIdentity &mapId);

  std::list<std::string> *getScanTypeList() { return &myScanTypeList; }
  /// The record of a scan type, made on first request; null gives the record
  /// kept for changes without a scan type.
  ScanChanges *getScanChangeDetails(const char *scanType);

  std::vector<RyPose> *getChangedPoints(ChangeType change, const char *scanType);
  std::vector<RyLineSegment> *getChangedLineSegments(ChangeType change,
                                                     const char *scanType);
  RyMapFileLineSet *getChangedSummaryLines(ChangeType change, const char *scanType);
  RyMapFileLineSet *getSupplementLineSet(ChangeType change);
  RyMapFileLineSet *getObjectLineSet(ChangeType change);
  /// The line set of an info name; an empty one is made on first request.
  RyMapFileLineSet *getInfoLineSet(const char *infoName, ChangeType change);
  /// Info names with a non-empty deleted or added set, in byte order.
  std::list<std::string> getChangedInfoNames() const;

  bool isChildArg(const char *infoName, RyArgumentBuilder *arg) const;
  bool isChildArg(const char *infoName, const char *argText) const;

  int lock() { return myMutex.lock(); }
  int unlock() { return myMutex.unlock(); }

  void log();

protected:
  static bool isValidChange(ChangeType change)
  { return change == DELETED_LINES || change == ADDED_LINES; }
  void createChildArgMap();
  void copyFrom(const RyMapChangeDetails &other);

  RyMutex myMutex;
  RyMapFileIdentity myOrigMapId;
  RyMapFileIdentity myNewMapId;
  std::map<std::string, std::set<std::string>> myInfoNameToChildArgsMap;
  std::list<std::string> myScanTypeList;
  std::map<std::string, ScanChanges> myScanTypeToChangesMap;
  ScanChanges myNullScanTypeChanges;
  RyMapFileLineSet mySupplementChanges[CHANGE_TYPE_COUNT];
  RyMapFileLineSet myObjectChanges[CHANGE_TYPE_COUNT];
  std::map<std::string, RyMapFileLineSet> myInfoToChangeMaps[CHANGE_TYPE_COUNT];
};

#endif
