/*
 * Reads and writes the line of a route placed in a schedule. The line names a route that must
 * already be in the map's route list, so routes have to be loaded before the schedule. It has four
 * words and no parameters of its own.
 */
#include "RyQSchedInfoSchedRoute.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQRouteData.h"
#include "RyQSchedRouteData.h"
#include "RyQTaskListData.h"

RyQSchedInfoSchedRoute::RyQSchedInfoSchedRoute(RyQMapData *mapData, const char *keyword,
                                               const char *infoName)
    : RyQSchedInfoSchedItem(mapData, keyword, infoName)
{
}

RyQSchedInfoSchedRoute::~RyQSchedInfoSchedRoute() = default;

RyQTaskData *RyQSchedInfoSchedRoute::parseTask(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (args->getCount() >= 4) && (mapData() != NULL) &&
                  (mapData()->taskList(RyQMapData::ROUTE_LIST) != NULL)))
    return nullptr;
  const QString routeName = unquotedArg(args, 1);
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(routeName)))
    return nullptr;
  // The cast yields null both for an unknown name and for a task that is not a route, so either
  // refuses the line.
  RyQRouteData *route = qobject_cast<RyQRouteData *>(
      mapData()->taskList(RyQMapData::ROUTE_LIST)->findTask(routeName));
  if (route == nullptr)
  {
    qWarning("RyQSchedInfoSchedRoute::parseTask() no route %s",
             RyLog::escaped(qPrintable(routeName)).c_str());
    return nullptr;
  }
  // Built on the route found, not on a copy of it. The empty date and time is only a placeholder
  // until readTimeAndDuration() fills it in.
  RyQSchedRouteData *item = new RyQSchedRouteData(route, QDateTime());
  setUsedWords(args, 4);
  if (!readTimeAndDuration(args, item))
  {
    delete item;
    return nullptr;
  }
  return item;
}

int RyQSchedInfoSchedRoute::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                          RyQTaskListData *taskList, RyQTaskData *task,
                                          RyConfigArg *param)
{
  if ((task == nullptr) || !task->isMacroTask())
    return NOT_HANDLED;
  RyQSchedRouteData *item = qobject_cast<RyQSchedRouteData *>(task);
  if (item == nullptr)
    return NOT_HANDLED;
  // This is FAILED and not NOT_HANDLED: the item does belong to this writer, but a line naming a
  // missing route would be refused on reading. Checking before the base call means there is no
  // line to take back.
  if (item->route() == nullptr)
  {
    qWarning("RyQSchedInfoSchedRoute::addArgBuilder() cannot save scheduled route %s, its route "
             "is missing",
             RyLog::escaped(qPrintable(item->getRefTaskName())).c_str());
    return FAILED;
  }
  return RyQSchedInfoSchedItem::addArgBuilder(lines, taskList, task, param);
}
