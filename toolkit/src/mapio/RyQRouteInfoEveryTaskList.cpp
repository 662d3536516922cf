/*
 * Serves the two lists that apply to every goal, each kept as the first list of a macro task in
 * the special task list. The type given at construction, 0 or 1, fixes the keyword; a line then
 * reuses or creates the macro task, and the base class makes its list current. The save uses the
 * same keyword mapping, with the position in the special list as the type.
 */
#include "RyQRouteInfoEveryTaskList.h"

#include <string>

#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQTaskListData.h"

namespace {

// The returned string lives until the base constructor that reads its c_str() has finished.
std::string keywordText(int listType)
{
  std::string text;
  RyQ::toStdString(&text, RyQRouteInfoEveryTaskList::keywordForListType(listType));
  return text;
}

} // namespace

RyQRouteInfoEveryTaskList::RyQRouteInfoEveryTaskList(RyQMapData *mapData, int listType,
                                                     const char *infoName)
    : RyQRouteInfoList(mapData, keywordText(listType).c_str(), infoName), myListType(listType)
{
}

RyQRouteInfoEveryTaskList::~RyQRouteInfoEveryTaskList() = default;

QString RyQRouteInfoEveryTaskList::keywordForListType(int listType)
{
  switch (listType)
  {
  case 0:
    return QString("EveryBefore");
  case 1:
    return QString("EveryAfter");
  default:
    return QString("");
  }
}

RyQTaskListData *RyQRouteInfoEveryTaskList::createTaskList(const QString &listName,
                                                           RyArgumentBuilder *)
{
  if (!RYQ_ASSERT((mapData() != NULL) &&
                  (mapData()->taskList(RyQMapData::SPECIAL_TASK_LIST) != NULL)))
    return nullptr;
  RyQTaskListData *specialList = mapData()->taskList(RyQMapData::SPECIAL_TASK_LIST);
  RyQMacroTaskData *task = qobject_cast<RyQMacroTaskData *>(specialList->findTask(listName));
  if (task == nullptr)
  {
    // Name and description come from the map data for this type; the name on the line serves only
    // the lookup.
    task = new RyQMacroTaskData(mapData()->specialTaskName(myListType),
                                mapData()->specialTaskDescription(myListType), mapData());
    if (!specialList->append(task, false))
    {
      qWarning("RyQRouteInfoEveryTaskList::createTaskList() cannot add list %s",
               RyLog::escaped(qPrintable(listName)).c_str());
      // A refused task is in no list, so it is deleted here.
      delete task;
      return nullptr;
    }
  }
  if (!RYQ_ASSERT(task->taskListCount() > 0))
    return nullptr;
  return task->taskList(0);
}
