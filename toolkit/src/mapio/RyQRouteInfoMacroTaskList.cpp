/*
 * Gives a macro line its task list: an existing macro of that name is reused, else a new one is
 * appended to the map's macro list. The macro reference parser searches that same list, so
 * references read after the macro are resolved at once.
 */
#include "RyQRouteInfoMacroTaskList.h"

#include <QCoreApplication>

#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQTaskListData.h"

RyQRouteInfoMacroTaskList::RyQRouteInfoMacroTaskList(RyQMapData *mapData, const char *keyword,
                                                     const char *infoName)
    : RyQRouteInfoList(mapData, keyword, infoName)
{
}

RyQRouteInfoMacroTaskList::~RyQRouteInfoMacroTaskList() = default;

RyQTaskListData *RyQRouteInfoMacroTaskList::createTaskList(const QString &listName,
                                                           RyArgumentBuilder *)
{
  if (!RYQ_ASSERT((mapData() != NULL) &&
                  (mapData()->taskList(RyQMapData::MACRO_TASK_LIST) != NULL)))
    return nullptr;
  RyQTaskListData *macroList = mapData()->taskList(RyQMapData::MACRO_TASK_LIST);
  // A second line with the same name gets the same macro, so its tasks join those already there.
  RyQMacroTaskData *task = qobject_cast<RyQMacroTaskData *>(macroList->findTask(listName));
  if (task == nullptr)
  {
    task = new RyQMacroTaskData(
        listName, QCoreApplication::translate("RyQMapData", "User-defined macro"), mapData());
    // A name the list refuses (another kind of task holds it) would leave
    // the new macro in no list: its lines fail instead.
    if (!macroList->append(task, false))
    {
      qWarning("RyQRouteInfoMacroTaskList::createTaskList() cannot add macro %s",
               RyLog::escaped(qPrintable(listName)).c_str());
      delete task;
      return nullptr;
    }
  }
  // The macro's tasks live in its first list; a macro without one fails the line.
  if (!RYQ_ASSERT(task->taskListCount() > 0))
    return nullptr;
  return task->taskList(0);
}
