/*
 * Schedules a single task by building a task of its own from a defining task. Name, description,
 * classes and parameters are taken over in the constructor, and the defining task itself is not
 * stored. The schedule values live in myHelper behind the accessors. One atomic counter, shared by
 * all instances, follows how many objects exist.
 */
#include "RyQSchedTaskData.h"

#include "RyQGlobal.h"

std::atomic<int> RyQSchedTaskData::ourObjectCount{0};

namespace {

int paramCount(RyQTaskData *task)
{
  // This runs in the constructor's initializer list, before the assertion on the defining task, so
  // it has to cope with null itself.
  if (task == nullptr)
    return 0;
  task->lock("RyQSchedTaskData::paramCount()");
  const std::list<RyConfigArg> *params = task->params();
  const int count = params != nullptr ? static_cast<int>(params->size()) : 0;
  task->unlock("RyQSchedTaskData::paramCount()");
  return count;
}

} // namespace

RyQSchedTaskData::RyQSchedTaskData(RyQTaskData *definingTask, const QDateTime &startTime,
                                   QObject *parent, const char *objectName)
  : RyQTaskData(definingTask != nullptr ? definingTask->taskName() : QString(),
                definingTask != nullptr ? definingTask->description() : QString(),
                QString(""), paramCount(definingTask),
                definingTask != nullptr ? definingTask->mapData() : nullptr, parent,
                objectName),
    myHelper(this, 15)
{
  myHelper.setTime(startTime);
  // The initializers have already replaced a null defining task with empty texts, no parameters
  // and no map. The assertion reports the null, and the object is still completed.
  if (RYQ_ASSERT(definingTask != NULL))
  {
    setTaskClasses(definingTask->taskClasses());
    setParamsInitialized(definingTask->isParamsInitialized());
    definingTask->lock("RyQSchedTaskData::RyQSchedTaskData()");
    const std::list<RyConfigArg> *params = definingTask->params();
    // The parameters are copied under the defining task's lock and added after it is released, so
    // addParam() does not run while that lock is held.
    const std::list<RyConfigArg> copies =
        params != nullptr ? *params : std::list<RyConfigArg>();
    definingTask->unlock("RyQSchedTaskData::RyQSchedTaskData()");
    for (const RyConfigArg &param : copies)
      addParam(param);
  }
  // Connected only now, so the start time is stored without being announced.
  myHelper.connectToOwner();
  ++ourObjectCount;
}

// Balances the increment at the end of the constructor; clones are counted too, since they go
// through the same constructor.
RyQSchedTaskData::~RyQSchedTaskData() { --ourObjectCount; }

QDateTime RyQSchedTaskData::time() { return myHelper.time(); }
int RyQSchedTaskData::duration() { return myHelper.duration(); }
bool RyQSchedTaskData::isFixedDuration() { return myHelper.isFixedDuration(); }
int RyQSchedTaskData::status() { return myHelper.status(); }
QDateTime RyQSchedTaskData::firstReportedTime() { return myHelper.firstReportedTime(); }
QDateTime RyQSchedTaskData::secondReportedTime() { return myHelper.secondReportedTime(); }
void RyQSchedTaskData::setTime(const QDateTime &time) { myHelper.setTime(time); }
void RyQSchedTaskData::setDuration(int duration) { myHelper.setDuration(duration); }
void RyQSchedTaskData::setFixedDuration(bool isFixed) { myHelper.setFixedDuration(isFixed); }
void RyQSchedTaskData::setStatus(int status) { myHelper.setStatus(status); }
void RyQSchedTaskData::setFirstReportedTime(const QDateTime &time)
{
  myHelper.setFirstReportedTime(time);
}
void RyQSchedTaskData::setSecondReportedTime(const QDateTime &time)
{
  myHelper.setSecondReportedTime(time);
}

RyQTaskData *RyQSchedTaskData::clone()
{
  // Passing this object as the defining task gives the copy its name, classes and parameters. Its
  // duration is the default of 15 until copyTo() brings over the real schedule values.
  RyQSchedTaskData *copy = new RyQSchedTaskData(this, time());
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

void RyQSchedTaskData::copyTo(RyQTaskData *target)
{
  RyQSchedTaskData *targetSched = dynamic_cast<RyQSchedTaskData *>(target);
  // A target of another type is left untouched.
  if (!RYQ_ASSERT(targetSched != NULL))
    return;
  RyQTaskData::copyTo(target);
  myHelper.copySchedValues(&targetSched->myHelper);
}

void RyQSchedTaskData::printObjectCount()
{
  qDebug("RyQSchedTaskData current object count = %i", ourObjectCount.load());
}
