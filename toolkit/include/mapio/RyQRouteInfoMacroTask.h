#ifndef RYQROUTEINFOMACROTASK_H
#define RYQROUTEINFOMACROTASK_H

#include <QStringList>
#include <memory>

#include "RyQRouteInfoTask.h"

class RyQMacroTaskData;

/// "MacroTask": a reference to a user macro.  A macro defined further down
/// the section is referred to through a marker until resolveMacroRefs()
/// points the reference at it once the section is read.
class RyQRouteInfoMacroTask : public RyQRouteInfoTask
{
public:
  RyQRouteInfoMacroTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoMacroTask() override;

  RyQTaskData *createTask(const QString &taskName) override;
  /// Writes macros and macro references (the referenced macro's name);
  /// 0 for any other task.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  /// Points every forward reference at its macro.  References to a macro
  /// that no line defines are removed, logged and named in
  /// unresolvedRefNames(); false then.
  virtual bool resolveMacroRefs();
  /// The macro names of the references the last resolveMacroRefs() removed.
  QStringList unresolvedRefNames() const;

protected:
  /// Writes a reference line of this parser's keyword.
  int addRefLine(std::list<RyArgumentBuilder *> *lines, RyQTaskData *task, const QString &name);

  std::unique_ptr<RyQMacroTaskData> myUnresolvedMarker;
  QStringList myUnresolvedRefNames;
};

#endif // RYQROUTEINFOMACROTASK_H
