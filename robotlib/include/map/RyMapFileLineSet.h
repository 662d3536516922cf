#ifndef RYMAPFILELINESET_H
#define RYMAPFILELINESET_H

#include <vector>

#include "RyMapFileLineGroup.h"

/// An ordered set of line groups: the text lines of one kind of map content
/// in one version of a map.
class RyMapFileLineSet : public std::vector<RyMapFileLineGroup>
{
public:
  RyMapFileLineSet() {}

  /// Logs the title (when given) and at most the first 100 groups.
  void log(const char *prefix) const;
  /// Logs the title and every group; "NULL" for a missing set.
  static void logAll(const RyMapFileLineSet *lineSet, const char *prefix);

  /// The first group whose parent line has the number of the given line, or
  /// end().  A number whose text differs is reported in the log.
  iterator find(const RyMapFileLine &line);

  /// Puts into deletedLinesOut the groups of origLines missing from newLines
  /// and into addedLinesOut those of newLines missing from origLines.  Both
  /// input sets are left sorted by their parent text.  With isCheckChildren a
  /// group whose children differ is recorded whole on both sides.
  static bool calculateChanges(RyMapFileLineSet &origLines,
                               RyMapFileLineSet &newLines,
                               RyMapFileLineSet *deletedLinesOut,
                               RyMapFileLineSet *addedLinesOut,
                               bool isCheckChildren = true);
};

#endif
