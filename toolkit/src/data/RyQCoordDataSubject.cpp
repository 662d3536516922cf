/*
 * Implements the common part of map objects: name, type, description, points, parameters and the
 * task lists attached to them. Text is held as std::string and converted to and from Qt types at
 * the methods' edges. Most setters change the data under lock() and notify after unlock(), so a
 * new setter should keep that order. Task data lives in a separate holder, myTaskInfo, which stays
 * null until it is needed; setTaskListInfo() describes the lists and taskList() builds each one on
 * first request. copyDataTo() carries all this over to another object.
 */
#include "RyQCoordDataSubject.h"

#include <cmath>

#include "RyQCoordTaskInfo.h"
#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

// Atomic because objects may be built on several threads; fetch_add() hands out a different number
// to each. setObjectNumber() can replace it and does not look for duplicates.
std::atomic<int> RyQCoordDataSubject::ourNextObjectNumber(0);
std::atomic<int> RyQCoordDataSubject::ourObjectCount(0);
// Goes up when an object with a parent is renamed or copied into, so code that caches names can
// compare two readings of nameGeneration() to learn whether to look again.
std::atomic<unsigned int> RyQCoordDataSubject::ourNameGeneration(0);

namespace {

// Degrees to radians and back for headings.  This value, not the exactly
// rounded pi/180, is what stored headings have always been turned with.
constexpr double HEADING_DEG_TO_RAD = 0.017453292519444445;

QString toText(const std::string &text) { return RyQ::toQString(text); }

std::string toBytes(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

QStringList toTextList(const std::list<std::string> &list)
{
  QStringList result;
  RyQ::toStringList(&result, list);
  return result;
}

std::list<std::string> toBytesList(const QStringList &list)
{
  std::list<std::string> result;
  RyQ::toStdList(&result, list);
  return result;
}

} // namespace

RyQCoordDataSubject::RyQCoordDataSubject(int robotId, bool nameRequired, QObject *parent,
                                         const char *name, RyQDataProducer *producer,
                                         bool pauseProducerWithoutListeners)
  : RyQCoordDataSubject(0, robotId, nameRequired, parent, name, producer,
                        pauseProducerWithoutListeners)
{
}

// The points start at (0, 0), so a count of 3 gives three equal points. A negative count is taken
// as 0, as its conversion to size_t would ask for a huge vector.
RyQCoordDataSubject::RyQCoordDataSubject(int pointCount, int robotId, bool nameRequired,
                                         QObject *parent, const char *name,
                                         RyQDataProducer *producer,
                                         bool pauseProducerWithoutListeners)
  : RyQDataSubject(parent, name, producer, pauseProducerWithoutListeners),
    myObjectNumber(ourNextObjectNumber.fetch_add(1)),
    myRobotId(robotId),
    myIsNameRequired(nameRequired),
    myPoints(static_cast<std::size_t>(pointCount > 0 ? pointCount : 0), QPoint(0, 0)),
    myIsParamsInitialized(false)
{
  // The other constructor delegates here, so an object is counted once whichever is used. The
  // destructor takes it off again.
  ++ourObjectCount;
}

RyQCoordDataSubject::~RyQCoordDataSubject() { --ourObjectCount; }

int RyQCoordDataSubject::robotId() { return myRobotId; }

int RyQCoordDataSubject::getObjectNumber() { return myObjectNumber; }

void RyQCoordDataSubject::setObjectNumber(int number)
{
  lock("RyQCoordDataSubject::setObjectNumber()");
  myObjectNumber = number;
  unlock("RyQCoordDataSubject::setObjectNumber()");
}

QString RyQCoordDataSubject::getType()
{
  lock("RyQCoordDataSubject::getType()");
  const QString result = toText(myType);
  unlock("RyQCoordDataSubject::getType()");
  return result;
}

// Setting the same type again posts nothing, unlike setDescription(), which posts on each call.
void RyQCoordDataSubject::setType(const QString &type)
{
  const std::string newType = toBytes(type);
  lock("RyQCoordDataSubject::setType()");
  const bool isChanged = (newType != myType);
  if (isChanged)
    myType = newType;
  unlock("RyQCoordDataSubject::setType()");
  if (isChanged)
    postDataChanged();
}

unsigned int RyQCoordDataSubject::nameGeneration() { return ourNameGeneration.load(); }

QString RyQCoordDataSubject::getMapObjectName()
{
  lock("RyQCoordDataSubject::getMapObjectName()");
  const QString result = toText(myName);
  unlock("RyQCoordDataSubject::getMapObjectName()");
  return result;
}

void RyQCoordDataSubject::setMapObjectName(const QString &name)
{
  const std::string newName = toBytes(name);
  lock("RyQCoordDataSubject::setMapObjectName()");
  // Stopping here for an equal name keeps the generation from rising and listeners from being
  // woken for nothing.
  if (newName == myName)
  {
    unlock("RyQCoordDataSubject::setMapObjectName()");
    return;
  }
  myName = newName;
  // Renaming an object without a parent does not count as a change for nameGeneration().
  if (parent() != nullptr)
    ++ourNameGeneration;
  // An object's task lists always carry the object's name.
  if (myTaskInfo)
  {
    // Checks both limits because the vector can be longer than the count: setTaskListInfo() lowers
    // the count without shrinking the vector. Entries are null until taskList() creates them.
    for (int i = 0; i < myTaskInfo->myTaskListCount &&
                    i < static_cast<int>(myTaskInfo->myTaskLists.size());
         ++i)
    {
      RyQTaskListData *list = myTaskInfo->myTaskLists[static_cast<std::size_t>(i)];
      if (list != nullptr)
        list->setTaskListName(name);
    }
  }
  unlock("RyQCoordDataSubject::setMapObjectName()");
  postDataChanged();
}

bool RyQCoordDataSubject::isNameRequired()
{
  lock("RyQCoordDataSubject::isNameRequired()");
  const bool result = myIsNameRequired;
  unlock("RyQCoordDataSubject::isNameRequired()");
  return result;
}

void RyQCoordDataSubject::setNameRequired(bool isNameRequired)
{
  lock("RyQCoordDataSubject::setNameRequired()");
  myIsNameRequired = isNameRequired;
  unlock("RyQCoordDataSubject::setNameRequired()");
}

QString RyQCoordDataSubject::getDescription()
{
  lock("RyQCoordDataSubject::getDescription()");
  const QString result = toText(myDescription);
  unlock("RyQCoordDataSubject::getDescription()");
  return result;
}

void RyQCoordDataSubject::setDescription(const QString &description)
{
  const std::string text = toBytes(description);
  lock("RyQCoordDataSubject::setDescription()");
  myDescription = text;
  unlock("RyQCoordDataSubject::setDescription()");
  postDataChanged();
}

QPolygon RyQCoordDataSubject::getPoints()
{
  QPolygon points;
  getPoints(points);
  return points;
}

void RyQCoordDataSubject::getPoints(QPolygon &points)
{
  lock("RyQCoordDataSubject::getPoints()");
  RyQ::toPointArray(&points, myPoints);
  unlock("RyQCoordDataSubject::getPoints()");
}

// A bad index trips the assertion and yields (0, 0), which a caller cannot tell from a real point
// at the origin.
QPoint RyQCoordDataSubject::getPoint(int index)
{
  lock("RyQCoordDataSubject::getPoint()");
  QPoint result(0, 0);
  if (RYQ_ASSERT((index >=0) && (index < (int) myPoints.size())))
    result = myPoints[static_cast<std::size_t>(index)];
  unlock("RyQCoordDataSubject::getPoint()");
  return result;
}

int RyQCoordDataSubject::getPointCount()
{
  lock("RyQCoordDataSubject::getPointCount()");
  const int result = static_cast<int>(myPoints.size());
  unlock("RyQCoordDataSubject::getPointCount()");
  return result;
}

void RyQCoordDataSubject::translate(int dx, int dy)
{
  lock("RyQCoordDataSubject::translate()");
  for (QPoint &p : myPoints)
    p += QPoint(dx, dy);
  unlock("RyQCoordDataSubject::translate()");
  postDataChanged();
}

// Emits dataChanged() directly, so directly connected slots have run when it returns. It takes no
// lock, so the caller must keep other threads away from the points.
void RyQCoordDataSubject::translateNow(int dx, int dy)
{
  for (QPoint &p : myPoints)
    p += QPoint(dx, dy);
  emit dataChanged();
}

// Mapped coordinates are cut toward zero, not rounded: 2.9 becomes 2 and -2.9 becomes -2. Repeated
// calls add up these losses, so one combined matrix is more exact than several in a row. With
// notify false the caller has to announce the change.
void RyQCoordDataSubject::transform(const RyQWMatrix &matrix, bool notify)
{
  lock("RyQCoordDataSubject::transform()");
  for (QPoint &p : myPoints)
  {
    const double from[2] = {static_cast<double>(p.x()), static_cast<double>(p.y())};
    p = truncatePoint(matrix.map(from));
  }
  unlock("RyQCoordDataSubject::transform()");
  if (notify)
    postDataChanged();
}

RyQRect RyQCoordDataSubject::getBoundingRect()
{
  QPolygon points;
  getPoints(points);
  const QRect box = points.boundingRect();
  // For integer rectangles right() and bottom() are the last coordinates inside, so x values from
  // 0 to 10 give a right of 10 although width() is 11. Adding the width to left would be one too
  // far.
  RyQRect result(box.left(), box.top(), box.right(), box.bottom());
  result.normalize();
  return result;
}

int RyQCoordDataSubject::taskListCount()
{
  lock("RyQCoordDataSubject::taskListCount()");
  const int result = myTaskInfo ? myTaskInfo->myTaskListCount : 0;
  unlock("RyQCoordDataSubject::taskListCount()");
  return result;
}

// Creates the list on first use as a child of this object, which then owns it. Qt wants parent and
// child in one thread, so a first call for an index belongs on this object's thread. An index
// outside the count gives null.
RyQTaskListData *RyQCoordDataSubject::taskList(int index)
{
  lock("RyQCoordDataSubject::taskList()");
  if (!myTaskInfo || index < 0 || index >= myTaskInfo->myTaskListCount ||
      index >= static_cast<int>(myTaskInfo->myTaskLists.size()))
  {
    unlock("RyQCoordDataSubject::taskList()");
    return nullptr;
  }
  // The entry is a QPointer, which turns null when its list is deleted elsewhere; the next call
  // then builds a new one.
  QPointer<RyQTaskListData> &entry = myTaskInfo->myTaskLists[static_cast<std::size_t>(index)];
  if (entry.isNull())
  {
    RyQTaskListData *list = new RyQTaskListData(toText(myName), 4, -1, this);
    list->setDisplayNames(
        RyQ::toQString(RyQ::getListItem(index, myTaskInfo->myTaskListLabels)), QString());
    list->setInitialized(true);
    entry = list;
  }
  RyQTaskListData *result = entry;
  unlock("RyQCoordDataSubject::taskList()");
  return result;
}

// A list not created yet counts as empty, as does a bad index, and asking does not create it.
bool RyQCoordDataSubject::isTaskListEmpty(int index)
{
  lock("RyQCoordDataSubject::isTaskListEmpty()");
  bool result = true;
  if (myTaskInfo && index >= 0 && index < myTaskInfo->myTaskListCount &&
      index < static_cast<int>(myTaskInfo->myTaskLists.size()))
  {
    RyQTaskListData *list = myTaskInfo->myTaskLists[static_cast<std::size_t>(index)];
    if (list != nullptr)
      result = list->isEmpty();
  }
  unlock("RyQCoordDataSubject::isTaskListEmpty()");
  return result;
}

bool RyQCoordDataSubject::isTaskAllowed(RyQTaskData *task)
{
  lock("RyQCoordDataSubject::isTaskAllowed()");
  // Without any task list no task is allowed, even if classes are set. The holder alone proves
  // nothing, since addReferencingTask() also creates it.
  if (task == nullptr || !myTaskInfo || myTaskInfo->myTaskListCount == 0)
  {
    unlock("RyQCoordDataSubject::isTaskAllowed()");
    return false;
  }
  const QStringList allowed = toTextList(myTaskInfo->myTaskClasses);
  const bool result = RyQTaskData::isTaskAllowedByClasses(task, allowed);
  unlock("RyQCoordDataSubject::isTaskAllowed()");
  return result;
}

QStringList RyQCoordDataSubject::getAllowedTaskClasses() { return getTaskClasses(); }

// Returns a copy of the pointers, so the caller can loop over it while tasks are added or removed.
// The tasks are not owned here.
QList<RyQTaskData *> RyQCoordDataSubject::getReferencingTasks()
{
  lock("RyQCoordDataSubject::getReferencingTasks()");
  QList<RyQTaskData *> result;
  if (myTaskInfo)
  {
    for (RyQTaskData *task : myTaskInfo->myReferencingTasks)
      result.append(task);
  }
  unlock("RyQCoordDataSubject::getReferencingTasks()");
  return result;
}

// Null until a parameter list exists. The pointer stays owned by this object and dies when
// setParams() or a copy into this object replaces the list; the call takes no lock.
std::list<RyConfigArg> *RyQCoordDataSubject::params() { return myParams.get(); }

bool RyQCoordDataSubject::isParamsInitialized()
{
  lock("RyQCoordDataSubject::isParamsInitialized()");
  const bool result = myIsParamsInitialized;
  unlock("RyQCoordDataSubject::isParamsInitialized()");
  return result;
}

// The flag is ignored. addParam() posts nothing itself, so this is the way to announce edited
// parameters.
void RyQCoordDataSubject::paramsChanged(bool) { postDataChanged(); }

void RyQCoordDataSubject::setParamsInitialized(bool isInitialized)
{
  lock("RyQCoordDataSubject::setParamsInitialized()");
  myIsParamsInitialized = isInitialized;
  unlock("RyQCoordDataSubject::setParamsInitialized()");
}

// Appends without looking for an equal name, and findParam() returns the first match, so an
// earlier entry hides a later one of the same name and type.
bool RyQCoordDataSubject::addParam(const RyConfigArg &param)
{
  lock("RyQCoordDataSubject::addParam()");
  if (!myParams)
    myParams = std::make_unique<std::list<RyConfigArg>>();
  myParams->push_back(param);
  unlock("RyQCoordDataSubject::addParam()");
  return true;
}

// The type must match exactly, the name in any letter case. Pass a null out to test only for
// presence; when nothing matches, out is left untouched.
bool RyQCoordDataSubject::findParam(const QString &name, int type, RyConfigArg *out)
{
  lock("RyQCoordDataSubject::findParam()");
  bool isFound = false;
  if (myParams)
  {
    for (const RyConfigArg &param : *myParams)
    {
      if (static_cast<int>(param.getType()) == type &&
          RyQ::toQString(param.getName()).compare(name, Qt::CaseInsensitive) == 0)
      {
        if (out != nullptr)
          *out = param;
        isFound = true;
        break;
      }
    }
  }
  unlock("RyQCoordDataSubject::findParam()");
  return isFound;
}

// Stores its own copy of the list; null removes the parameters altogether.
bool RyQCoordDataSubject::setParams(const std::list<RyConfigArg> *params)
{
  lock("RyQCoordDataSubject::setParams()");
  myParams.reset();
  if (params != nullptr)
    myParams = std::make_unique<std::list<RyConfigArg>>(*params);
  unlock("RyQCoordDataSubject::setParams()");
  // Stays silent while the object is still being set up.
  if (isInitialized())
    emit paramsReset();
  return true;
}

// Keeps no check for duplicates: a task added twice is listed twice, and removeReferencingTask()
// drops one entry per call.
void RyQCoordDataSubject::addReferencingTask(RyQTaskData *task)
{
  if (!RYQ_ASSERT(task != NULL))
    return;
  lock("RyQCoordDataSubject::addReferencingTask()");
  if (!myTaskInfo)
    myTaskInfo = std::make_unique<RyQCoordTaskInfo>();
  myTaskInfo->myReferencingTasks.push_back(task);
  unlock("RyQCoordDataSubject::addReferencingTask()");
}

void RyQCoordDataSubject::removeReferencingTask(RyQTaskData *task)
{
  if (!RYQ_ASSERT(task != NULL))
    return;
  lock("RyQCoordDataSubject::removeReferencingTask()");
  if (RYQ_ASSERT(myTaskInfo != NULL))
  {
    std::list<RyQTaskData *> &tasks = myTaskInfo->myReferencingTasks;
    for (auto it = tasks.begin(); it != tasks.end(); ++it)
    {
      if (*it == task)
      {
        tasks.erase(it);
        break;
      }
    }
  }
  unlock("RyQCoordDataSubject::removeReferencingTask()");
}

QString RyQCoordDataSubject::copyName(const QString &name) { return name; }

// Makes the target a separate object with equal data. Its object number and its referencing tasks
// are not carried over. Only this object is locked, so no other thread may be using the target
// meanwhile.
void RyQCoordDataSubject::copyDataTo(RyQCoordDataSubject *target)
{
  if (!RYQ_ASSERT(target != NULL))
    return;
  lock("RyQCoordDataSubject::copyDataTo()");
  target->myRobotId = myRobotId;
  target->myType = myType;
  // Must come before the lists are copied, because they take their name from target->myName.
  target->myName = toBytes(copyName(toText(myName)));
  if (target->parent() != nullptr)
    ++ourNameGeneration;
  target->myIsNameRequired = myIsNameRequired;
  target->myMapLineTag = myMapLineTag;
  target->myDescription = myDescription;
  target->myPoints = myPoints;

  if (myTaskInfo)
  {
    target->setTaskListInfo(myTaskInfo->myTaskListCount, toTextList(myTaskInfo->myTaskListIds),
                            toTextList(myTaskInfo->myTaskListLabels),
                            toTextList(myTaskInfo->myTaskClasses));
    // The target may still have no holder: setTaskListInfo() creates none for zero lists and no
    // classes, as when the source's holder exists only for referencing tasks.
    if (target->myTaskInfo)
    {
      if (!RYQ_ASSERT(myTaskInfo->myTaskListCount == target->myTaskInfo->myTaskListCount))
      {
        unlock("RyQCoordDataSubject::copyDataTo()");
        return;
      }
      const std::size_t count = static_cast<std::size_t>(myTaskInfo->myTaskListCount);
      // Makes room before indexing, in case the target's vector is shorter than the count.
      if (target->myTaskInfo->myTaskLists.size() < count)
        target->myTaskInfo->myTaskLists.resize(count);
      for (std::size_t i = 0; i < count && i < myTaskInfo->myTaskLists.size(); ++i)
      {
        // The target's earlier list, if any, stays its child but is no
        // longer reachable, like any list past a smaller count.
        target->myTaskInfo->myTaskLists[i] = nullptr;
        RyQTaskListData *source = myTaskInfo->myTaskLists[i];
        // A list the source has not created stays null in the target too, and taskList() builds it
        // there when asked.
        if (source == nullptr)
          continue;
        RyQTaskListData *copy = source->clone();
        if (copy == nullptr)
          continue;
        // Hands ownership of the clone to the target, so it lives and dies with that object.
        copy->setParent(target);
        copy->setTaskListName(toText(target->myName));
        copy->setDisplayNames(
            RyQ::toQString(RyQ::getListItem(static_cast<int>(i), myTaskInfo->myTaskListLabels)),
            QString());
        target->myTaskInfo->myTaskLists[i] = copy;
      }
    }
  }

  target->myParams.reset();
  // Copies the list itself, not the pointer, so later edits on one side do not show on the other.
  if (myParams)
    target->myParams = std::make_unique<std::list<RyConfigArg>>(*myParams);
  unlock("RyQCoordDataSubject::copyDataTo()");
  target->setInitialized(true);
}

bool RyQCoordDataSubject::setTaskListInfo(int count, const QStringList &ids,
                                          const QStringList &labels, const QStringList &classes)
{
  // Ids and labels need one entry per list: a count of 2 with 2 ids and 1 label is refused and
  // changes nothing. The classes apply to all lists together, so their number is free.
  if (count < 0 || ids.count() != count || labels.count() != count)
    return false;
  lock("RyQCoordDataSubject::setTaskListInfo()");
  if (myTaskInfo)
  {
    const int oldCount = myTaskInfo->myTaskListCount;
    myTaskInfo->myTaskListCount = count;
    myTaskInfo->myTaskListIds = toBytesList(ids);
    myTaskInfo->myTaskListLabels = toBytesList(labels);
    myTaskInfo->myTaskClasses = toBytesList(classes);
    // Only grows the vector. When the count drops from 3 to 1, two entries stay behind it, out of
    // reach because readers test the count first.
    if (static_cast<int>(myTaskInfo->myTaskLists.size()) < count)
      myTaskInfo->myTaskLists.resize(static_cast<std::size_t>(count));
    // Existing lists keep their contents and just take the new label.
    for (int i = 0; i < oldCount && i < count; ++i)
    {
      RyQTaskListData *list = myTaskInfo->myTaskLists[static_cast<std::size_t>(i)];
      if (list != nullptr)
        list->setDisplayNames(labels.at(i), QString());
    }
  }
  else if (count > 0 || !classes.isEmpty())
  {
    // Reached only if there is something to store; an object without lists or classes goes on
    // without a holder.
    myTaskInfo = std::make_unique<RyQCoordTaskInfo>();
    myTaskInfo->myTaskListCount = count;
    myTaskInfo->myTaskListIds = toBytesList(ids);
    myTaskInfo->myTaskListLabels = toBytesList(labels);
    myTaskInfo->myTaskClasses = toBytesList(classes);
    // Fills the vector with null entries, which taskList() replaces on demand.
    myTaskInfo->myTaskLists.resize(static_cast<std::size_t>(count));
  }
  unlock("RyQCoordDataSubject::setTaskListInfo()");
  if (isInitialized())
    emit taskListsReset();
  return true;
}

QStringList RyQCoordDataSubject::getTaskListIds()
{
  lock("RyQCoordDataSubject::getTaskListIds()");
  const QStringList result = myTaskInfo ? toTextList(myTaskInfo->myTaskListIds) : QStringList();
  unlock("RyQCoordDataSubject::getTaskListIds()");
  return result;
}

QStringList RyQCoordDataSubject::getTaskListLabels()
{
  lock("RyQCoordDataSubject::getTaskListLabels()");
  const QStringList result =
      myTaskInfo ? toTextList(myTaskInfo->myTaskListLabels) : QStringList();
  unlock("RyQCoordDataSubject::getTaskListLabels()");
  return result;
}

QStringList RyQCoordDataSubject::getTaskClasses()
{
  lock("RyQCoordDataSubject::getTaskClasses()");
  const QStringList result = myTaskInfo ? toTextList(myTaskInfo->myTaskClasses) : QStringList();
  unlock("RyQCoordDataSubject::getTaskClasses()");
  return result;
}

QString RyQCoordDataSubject::getTaskListId(int index)
{
  lock("RyQCoordDataSubject::getTaskListId()");
  QString result;
  if (myTaskInfo)
    result = RyQ::toQString(RyQ::getListItem(index, myTaskInfo->myTaskListIds));
  unlock("RyQCoordDataSubject::getTaskListId()");
  return result;
}

// Gives -1 as well when there is no task data at all.
int RyQCoordDataSubject::findTaskListIndex(const QString &id)
{
  lock("RyQCoordDataSubject::findTaskListIndex()");
  const int result = myTaskInfo ? RyQ::findListItem(id, myTaskInfo->myTaskListIds) : -1;
  unlock("RyQCoordDataSubject::findTaskListIndex()");
  return result;
}

// Returns false and stores nothing when there is no holder; unlike setTaskListInfo(), it does not
// create one.
bool RyQCoordDataSubject::setTaskClasses(const QStringList &classes)
{
  lock("RyQCoordDataSubject::setTaskClasses()");
  const bool result = static_cast<bool>(myTaskInfo);
  if (result)
    myTaskInfo->myTaskClasses = toBytesList(classes);
  unlock("RyQCoordDataSubject::setTaskClasses()");
  return result;
}

// Turns a heading in degrees by mapping the origin and a point 250 units ahead, then measuring the
// direction between the results. Subtracting the mapped origin cancels any shift in the matrix.
double RyQCoordDataSubject::mapAngle(double heading, const RyQWMatrix &matrix)
{
  // Returns the heading exactly as given when the matrix only shifts, avoiding rounding from the
  // trigonometry.
  if (matrix.m11() == 1.0 && matrix.m12() == 0.0 && matrix.m21() == 0.0 && matrix.m22() == 1.0)
    return heading;
  const double radians = heading * HEADING_DEG_TO_RAD;
  const double origin[2] = {0.0, 0.0};
  const double ahead[2] = {250.0 * std::cos(radians), 250.0 * std::sin(radians)};
  const QPointF from = matrix.map(origin);
  const QPointF to = matrix.map(ahead);
  const double dx = to.x() - from.x();
  const double dy = to.y() - from.y();
  if (dx != 0.0)
  {
    // atan() covers only -90 to 90 degrees, so directions with negative dx need 180 added. With x
    // mirrored, heading 30 maps to about (-216.5, 125); atan() gives -30 and the result is 150.
    // Results are not brought into 0 to 360: dx 1 and dy -1 give -45.
    double result = std::atan(dy / dx) / HEADING_DEG_TO_RAD;
    if (dx < 0.0)
      result += 180.0;
    return result;
  }
  // A zero dx cannot be divided by, so straight directions are picked by the sign of dy.
  if (dy > 0.0)
    return 90.0;
  if (dy < 0.0)
    return 270.0;
  // Both points fell together, so there is no direction to measure and the old heading is kept.
  return heading;
}

void RyQCoordDataSubject::printObjectCount()
{
  qDebug("RyQCoordDataSubject current object count = %i", ourObjectCount.load());
}

// Converting a double outside the int range is undefined in C++, so such values are held at the
// nearest limit first: 3e9 becomes 2147483647.
QPoint RyQCoordDataSubject::truncatePoint(const QPointF &point)
{
  auto truncate = [](double v) -> int {
    // Only NaN differs from itself. It is caught first because both range tests below would be
    // false for it.
    if (!(v == v))
      return 0;
    if (v >= 2147483647.0)
      return 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    if (v <= -2147483648.0)
      return -2147483647 - 1;
    return static_cast<int>(v);
  };
  return QPoint(truncate(point.x()), truncate(point.y()));
}
