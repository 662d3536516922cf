/*
 * Reads and writes references to routes, sharing the line writer of the macro reference parser.
 * There is no marker here: a route must have been read before the line that refers to it.
 */
#include "RyQRouteInfoRouteTask.h"

#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMapData.h"
#include "RyQRouteData.h"
#include "RyQTaskListData.h"

RyQRouteInfoRouteTask::RyQRouteInfoRouteTask(RyQMapData *mapData, const char *keyword,
                                             const char *infoName)
    : RyQRouteInfoMacroTask(mapData, keyword, infoName)
{
}

RyQRouteInfoRouteTask::~RyQRouteInfoRouteTask() = default;

RyQTaskData *RyQRouteInfoRouteTask::createTask(const QString &taskName)
{
  if (!RYQ_ASSERT((!RyQ::isStringEmpty(taskName)) && (mapData() != NULL) &&
                  (mapData()->taskList(RyQMapData::ROUTE_LIST) != NULL)))
    return nullptr;
  RyQRouteData *route = qobject_cast<RyQRouteData *>(
      mapData()->taskList(RyQMapData::ROUTE_LIST)->findTask(taskName));
  // Also taken when the name belongs to a task that is not a route, since the cast gives null.
  if (route == nullptr)
  {
    qWarning("RyQRouteInfoRouteTask::process() cannot find route for %s",
             RyLog::escaped(qPrintable(taskName)).c_str());
    return nullptr;
  }
  RyQMacroRefTaskData *ref = new RyQMacroRefTaskData(route);
  ref->setMapData(mapData());
  return ref;
}

int RyQRouteInfoRouteTask::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                         RyQTaskListData *, RyQTaskData *task, RyConfigArg *)
{
  if ((task == nullptr) || !task->isMacroTask())
    return NOT_HANDLED;
  RyQMacroRefTaskData *ref = qobject_cast<RyQMacroRefTaskData *>(task);
  // Either the task is a route itself or it refers to one. A reference to a plain macro is neither
  // and is declined, although isMacroTask() holds for it too.
  const bool isRoute = (qobject_cast<RyQRouteData *>(task) != nullptr) ||
                       ((ref != nullptr) && (qobject_cast<RyQRouteData *>(ref->getRefTask()) != nullptr));
  if (!isRoute)
    return NOT_HANDLED;
  return addRefLine(lines, task, task->taskName());
}
