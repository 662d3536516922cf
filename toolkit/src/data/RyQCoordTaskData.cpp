#include "RyQCoordTaskData.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQTaskListData.h"

std::atomic<int> RyQCoordTaskData::ourObjectCount(0);

RyQCoordTaskData::RyQCoordTaskData(const QString &taskName, const QString &description,
                                   const QString &taskClasses, int numArgs,
                                   RyQMapData *mapData, QObject *parent, const char *name)
  : RyQTaskData(taskName, description, taskClasses, numArgs, mapData, parent, name)
{
  ++ourObjectCount;
}

RyQCoordTaskData::RyQCoordTaskData(RyQCoordDataSubject *coordData, RyQMapData *mapData,
                                   QObject *parent, const char *name)
  : RyQTaskData(coordData != nullptr ? coordData->getMapObjectName() : QString(""),
                QStringLiteral("Empty task"), QString(), 0, mapData, parent, name)
{
  ++ourObjectCount;
  if (coordData != nullptr)
    setCoordData(coordData);
}

RyQCoordTaskData::~RyQCoordTaskData()
{
  lock("RyQCoordTaskData::~RyQCoordTaskData()");
  RyQCoordDataSubject *object = myCoordData;
  myCoordData = nullptr;
  if (object != nullptr)
    object->removeReferencingTask(this);
  unlock("RyQCoordTaskData::~RyQCoordTaskData()");
  --ourObjectCount;
}

QString RyQCoordTaskData::displayName()
{
  lock("RyQCoordTaskData::displayName()");
  if (myDisplayName.empty())
  {
    const QString name = myCoordData != nullptr ? myCoordData->getMapObjectName()
                                                : tr("(empty task)");
    RyQ::toStdString(&myDisplayName, name);
  }
  const QString result = RyQ::toQString(myDisplayName);
  unlock("RyQCoordTaskData::displayName()");
  return result;
}

bool RyQCoordTaskData::isCoordTask() { return true; }

bool RyQCoordTaskData::isNameEditable()
{
  lock("RyQCoordTaskData::isNameEditable()");
  const bool result = (myCoordData != nullptr);
  unlock("RyQCoordTaskData::isNameEditable()");
  return result;
}

bool RyQCoordTaskData::isValid()
{
  lock("RyQCoordTaskData::isValid()");
  const bool result = myIsValid && myCoordData != nullptr;
  unlock("RyQCoordTaskData::isValid()");
  return result;
}

int RyQCoordTaskData::taskListCount()
{
  RyQCoordDataSubject *object = coordData();
  return object != nullptr ? object->taskListCount() : 0;
}

RyQTaskListData *RyQCoordTaskData::taskList(int index)
{
  RyQCoordDataSubject *object = coordData();
  if (object == nullptr || index < 0 || index >= object->taskListCount())
    return nullptr;
  return object->taskList(index);
}

bool RyQCoordTaskData::isTaskListEmpty(int index)
{
  RyQCoordDataSubject *object = coordData();
  if (object == nullptr || index < 0 || index >= object->taskListCount())
    return true;
  return object->isTaskListEmpty(index);
}

bool RyQCoordTaskData::isTaskAllowed(RyQTaskData *task)
{
  RyQCoordDataSubject *object = coordData();
  return object != nullptr && object->isTaskAllowed(task);
}

QStringList RyQCoordTaskData::getAllowedTaskClasses()
{
  RyQCoordDataSubject *object = coordData();
  return object != nullptr ? object->getAllowedTaskClasses() : QStringList();
}

bool RyQCoordTaskData::setTaskName(const QString &name, bool emitSignals)
{
  if (RyQ::isStringEmpty(name))
    return false;
  lock("RyQCoordTaskData::setTaskName()");
  RyQCoordDataSubject *object = myCoordData;
  if (object == nullptr)
  {
    unlock("RyQCoordTaskData::setTaskName()");
    return false;
  }
  myDisplayName.clear();
  object->setMapObjectName(name);
  RyQTaskData::setTaskName(name, emitSignals);
  markObjectTypeEdited(object);
  unlock("RyQCoordTaskData::setTaskName()");
  return true;
}

RyQTaskData *RyQCoordTaskData::clone()
{
  lock("RyQCoordTaskData::clone()");
  RyQCoordTaskData *copy = new RyQCoordTaskData(taskName(), description(), QString(), numArgs(),
                                                mapData());
  if (!RYQ_ASSERT(copy != NULL))
  {
    unlock("RyQCoordTaskData::clone()");
    return nullptr;
  }
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  copy->setInitialized(true);
  unlock("RyQCoordTaskData::clone()");
  return copy;
}

void RyQCoordTaskData::copyTo(RyQTaskData *target)
{
  RyQCoordTaskData *coordTarget = dynamic_cast<RyQCoordTaskData *>(target);
  if (!RYQ_ASSERT(coordTarget))
    return;
  RyQTaskData::copyTo(target);
  coordTarget->setCoordData(coordData());
}

RyQCoordDataSubject *RyQCoordTaskData::coordData() { return myCoordData; }

int RyQCoordTaskData::taskListIndex(const QObject *list)
{
  RyQCoordDataSubject *object = myCoordData;
  if (list == nullptr || object == nullptr)
    return -1;
  const int count = object->taskListCount();
  for (int i = 0; i < count; ++i)
  {
    if (object->taskList(i) == list)
      return i;
  }
  return -1;
}

void RyQCoordTaskData::setCoordData(RyQCoordDataSubject *coordData)
{
  lock("RyQCoordTaskData::setCoordData()");
  RyQCoordDataSubject *old = myCoordData;
  if (coordData == old)
  {
    unlock("RyQCoordTaskData::setCoordData()");
    return;
  }
  if (old != nullptr)
  {
    old->removeReferencingTask(this);
    const int count = old->taskListCount();
    for (int i = 0; i < count; ++i)
    {
      RyQTaskListData *list = old->taskList(i);
      if (list != nullptr)
        QObject::disconnect(list, nullptr, this, nullptr);
    }
    QObject::disconnect(old, nullptr, this, nullptr);
  }
  myDisplayName.clear();
  myCoordData = coordData;
  if (coordData != nullptr)
  {
    coordData->addReferencingTask(this);
    connect(coordData, &RyQCoordDataSubject::taskListsReset, this,
            &RyQCoordTaskData::handleCoordDataTaskListsReset);
    handleCoordDataTaskListsReset();
    if (coordData->connectInitialized(this, SLOT(handleCoordDataInitialized()),
                                      SLOT(handleCoordDataDestroyed())))
      handleCoordDataInitialized();
  }
  unlock("RyQCoordTaskData::setCoordData()");
  postDataChanged();
}

void RyQCoordTaskData::handleCoordDataInitialized()
{
  lock("RyQCoordTaskData::handleCoordDataInitialized()");
  RyQCoordDataSubject *object = myCoordData;
  if (!RYQ_ASSERT(myCoordData != NULL))
  {
    unlock("RyQCoordTaskData::handleCoordDataInitialized()");
    return;
  }
  setParamsInitialized(true);
  // Unique, so that the binding and the initialized signal together never
  // connect twice.
  connect(object, SIGNAL(dataChanged()), this, SLOT(handleCoordDataChanged()),
          Qt::UniqueConnection);
  connect(object, SIGNAL(destroyed()), this, SLOT(handleCoordDataDestroyed()),
          Qt::UniqueConnection);
  handleCoordDataChanged();
  setInitialized(true);
  unlock("RyQCoordTaskData::handleCoordDataInitialized()");
}

void RyQCoordTaskData::handleCoordDataChanged()
{
  lock("RyQCoordTaskData::handleCoordDataChanged()");
  RyQCoordDataSubject *object = myCoordData;
  if (!RYQ_ASSERT(myCoordData))
  {
    unlock("RyQCoordTaskData::handleCoordDataChanged()");
    return;
  }
  const QString objectName = object->getMapObjectName();
  std::string objectBytes;
  RyQ::toStdString(&objectBytes, objectName);
  if (objectBytes != myDisplayName)
  {
    const std::string oldDisplayName = myDisplayName;
    setTaskName(objectName, true);
    if (!oldDisplayName.empty())
      markRouteInfoEdited();
  }
  unlock("RyQCoordTaskData::handleCoordDataChanged()");
}

void RyQCoordTaskData::handleCoordDataDestroyed()
{
  lock("RyQCoordTaskData::handleCoordDataDestroyed()");
  // The object is going: it is not told.
  myCoordData = nullptr;
  unlock("RyQCoordTaskData::handleCoordDataDestroyed()");
  emit coordDataDestroyed();
}

void RyQCoordTaskData::handleCoordDataTaskListsReset()
{
  lock("RyQCoordTaskData::handleCoordDataTaskListsReset()");
  RyQCoordDataSubject *object = myCoordData;
  if (!RYQ_ASSERT(myCoordData != NULL))
  {
    unlock("RyQCoordTaskData::handleCoordDataTaskListsReset()");
    return;
  }
  const int count = object->taskListCount();
  for (int i = 0; i < count; ++i)
  {
    RyQTaskListData *list = object->taskList(i);
    if (list == nullptr)
      continue;
    QObject::disconnect(list, nullptr, this, nullptr);
    connect(list,
            qOverload<const QString &, const QString &, int>(&RyQTaskListData::taskAdded), this,
            &RyQCoordTaskData::handleSubTaskAdded);
    connect(list,
            qOverload<const QString &, const QString &, int>(&RyQTaskListData::aboutToRemoveTask),
            this, &RyQCoordTaskData::handleSubTaskRemoved);
  }
  unlock("RyQCoordTaskData::handleCoordDataTaskListsReset()");
}

void RyQCoordTaskData::handleSubTaskAdded(const QString &listName, const QString &taskName,
                                          int index)
{
  lock("RyQCoordTaskData::handleSubTaskAdded()");
  const int position = taskListIndex(sender());
  unlock("RyQCoordTaskData::handleSubTaskAdded()");
  if (position >= 0)
    emit taskAdded(listName, position, taskName, index);
}

void RyQCoordTaskData::handleSubTaskRemoved(const QString &listName, const QString &taskName,
                                            int index)
{
  lock("RyQCoordTaskData::handleSubTaskRemoved()");
  const int position = taskListIndex(sender());
  unlock("RyQCoordTaskData::handleSubTaskRemoved()");
  if (position >= 0)
    emit aboutToRemoveTask(listName, position, taskName, index);
}

void RyQCoordTaskData::printObjectCount()
{
  qDebug("RyQCoordTaskData current object count = %i", ourObjectCount.load());
}

void RyQCoordTaskData::markRouteInfoEdited() { mapSetRouteInfoEdited(mapData()); }

void RyQCoordTaskData::markObjectTypeEdited(RyQCoordDataSubject *object)
{
  if (object != nullptr)
    mapSetTypeEdited(mapData(), object->getType());
}
