/*
 * Deals with lines by their second word alone: a line that names a known map object, active or
 * not, is accepted and dropped, and others are logged and declined. It writes nothing when the
 * section is saved.
 */
#include "RyQRouteInfoDefault.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"

RyQRouteInfoDefault::RyQRouteInfoDefault(RyQMapData *mapData, const char *infoName)
    : RyQRouteInfo(mapData, "", infoName)
{
}

RyQRouteInfoDefault::~RyQRouteInfoDefault() = default;

int RyQRouteInfoDefault::process(RyArgumentBuilder *args)
{
  if (args == nullptr)
    return NOT_HANDLED;
  if ((args->getCount() >= 2) && (mapData() != nullptr))
  {
    const QString name = unquotedArg(args, 1);
    if (!RyQ::isStringEmpty(name) && ((mapData()->findObject(name, true) != nullptr) ||
                                      (mapData()->findObject(name, false) != nullptr)))
    {
      qDebug("RyQRouteInfoDefault() probably an obsolete task list (%s) in object %s",
             RyLog::escaped(args->getArg(0)).c_str(), RyLog::escaped(args->getArg(1)).c_str());
      // The lines that follow belong to the dropped list. Without this they would find the cursor
      // still on the list read before and count as part of it.
      clearCurrent();
      return ADDED;
    }
  }
  qDebug("RyQRouteInfoDefault::process() unknown: %s",
         RyLog::escaped(args->getFullString()).c_str());
  return NOT_HANDLED;
}

int RyQRouteInfoDefault::addArgBuilder(std::list<RyArgumentBuilder *> *, RyQTaskListData *,
                                       RyQTaskData *, RyConfigArg *)
{
  qDebug("RyQRouteInfoDefault::addArgBuilder() returns unknown");
  return NOT_HANDLED;
}
