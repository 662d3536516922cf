#ifndef RYQROUTEINFO_H
#define RYQROUTEINFO_H

#include <QString>

#include "RyQArgInfo.h"

class RyQGoalTaskData;

/// The base of every parser of the "RouteInfo:" section and of the lines
/// built on it (schedule lines, the task drag payload).
///
/// Route info lines are positional: a keyword, then names in double quotes
/// and values; the key=value collection of RyQArgInfo is not used.
///
/// The reading context ties the lines together: a list line makes its
/// task list current, a task line appends its task to the current list and
/// becomes the current task, and the attribute lines that follow act on
/// that task.  The context is process-wide, used on one thread at a time,
/// and holds guarded pointers only, so a list or task destroyed since it
/// was set is never reached.  Whoever starts reading a section or a drag
/// payload clears it first.
class RyQRouteInfo : public RyQArgInfo
{
public:
  RyQRouteInfo(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfo() override;

  /// 0: nothing done.  Every parser of the section overrides it.
  int process(RyArgumentBuilder *args) override;
  /// 0: not handled.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  /// False; never reached for a route info line.
  bool processParams() override;

  static RyQTaskListData *currentTaskList();
  static void setCurrentTaskList(RyQTaskListData *taskList);
  static RyQTaskData *currentTask();
  static void setCurrentTask(RyQTaskData *task);
  /// The current task when it is a goal task, else null.
  static RyQGoalTaskData *currentGoalTask();
  /// Forgets the current task list and the current task, and deletes a
  /// task read outside any list that nobody took.
  static void clearCurrent();
  /// Keeps a task that was read while there was no current list (after an
  /// obsolete or failed list line, or in a drag payload), so that the
  /// attribute lines after it still find it; the task kept before is
  /// deleted.  Such a task belongs to no list of the map.
  static void keepOrphanTask(RyQTaskData *task);
  /// Hands the kept task over to the caller (the drag decoder); null when
  /// there is none.
  static RyQTaskData *takeOrphanTask();

  /// Whether the text can be written so that it reads back unchanged
  /// (RyQMapFileText::isWritable).
  static bool isWritableText(const QString &text);
  /// Appends the text as one quoted field (RyQMapFileText::quoted).
  static void addQuoted(RyArgumentBuilder *line, const QString &text);
  /// Appends unquoted text, split at blanks.
  static void addText(RyArgumentBuilder *line, const QString &text);
  /// A new, empty line with the capacity of every written info line.
  static RyArgumentBuilder *newLine();
  /// Argument index of the line without one pair of surrounding double
  /// quotes; null when there is no such argument.
  static QString unquotedArg(RyArgumentBuilder *args, int index);
};

#endif // RYQROUTEINFO_H
