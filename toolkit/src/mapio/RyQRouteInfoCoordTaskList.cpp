/*
 * Finds the existing task list of a map object for a line that holds a task list id and the
 * object's name. The search goes from active objects to inactive ones, then to an inactive object
 * with an underscore before the name; the id then picks the list within the object. No list is
 * made here, and a null result makes process() in the base class fail the line.
 */
#include "RyQRouteInfoCoordTaskList.h"

#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQTaskListData.h"

RyQRouteInfoCoordTaskList::RyQRouteInfoCoordTaskList(RyQMapData *mapData,
                                                     const char *taskListId,
                                                     const char *infoName)
    : RyQRouteInfoList(mapData, taskListId, infoName), myTaskListId(RyQ::toQString(taskListId))
{
}

RyQRouteInfoCoordTaskList::~RyQRouteInfoCoordTaskList() = default;

RyQTaskListData *RyQRouteInfoCoordTaskList::createTaskList(const QString &listName,
                                                           RyArgumentBuilder *)
{
  if (!RYQ_ASSERT(mapData() != NULL))
    return nullptr;
  // True asks for active objects; the inactive ones are searched only when that finds nothing.
  RyQCoordDataSubject *coordData = mapData()->findObject(listName, true);
  if (coordData == nullptr)
  {
    coordData = mapData()->findObject(listName, false);
    if (coordData != nullptr)
      qDebug("RyQRouteInfoCoordTaskList::createTaskList() object %s is inactive, creating "
             "display task list",
             RyLog::escaped(qPrintable(listName)).c_str());
  }
  // "Dock" is tried again as "_Dock"; a name that already starts with an underscore is not given a
  // second one.
  if ((coordData == nullptr) && !listName.startsWith(QChar('_')))
  {
    const QString similar = QString("_") + listName;
    coordData = mapData()->findObject(similar, false);
    if (coordData != nullptr)
      qDebug("RyQRouteInfoCoordTaskList::createTaskList() found similar inactive object %s, "
             "creating display task list",
             RyLog::escaped(qPrintable(similar)).c_str());
  }
  if (coordData == nullptr)
  {
    qWarning("RyQRouteInfoCoordTaskList::createTaskList() cannot find object %s",
             RyLog::escaped(qPrintable(listName)).c_str());
    return nullptr;
  }
  // Stays -1 when the id is empty, so that case ends in the same warning as an object that lacks
  // the list.
  int index = -1;
  if (RYQ_ASSERT((coordData != NULL) && (!RyQ::isStringEmpty(myTaskListId))))
    index = coordData->findTaskListIndex(myTaskListId);
  if (index < 0)
  {
    qWarning("RyQRouteInfoCoordTaskList::createTaskList() cannot find object %s task list %s",
             RyLog::escaped(qPrintable(listName)).c_str(),
             RyLog::escaped(qPrintable(myTaskListId)).c_str());
    return nullptr;
  }
  RyQTaskListData *taskList = coordData->taskList(index);
  if (!RYQ_ASSERT(taskList != NULL))
    return nullptr;
  return taskList;
}
