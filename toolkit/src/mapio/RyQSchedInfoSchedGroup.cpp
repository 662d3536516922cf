/*
 * Reads and writes the line of a scheduled group: keyword, name, time, duration, then the ordered
 * and continuous flags. Time and duration come from the parsing helpers of RyQSchedInfoSchedItem,
 * whose addArgBuilder() also writes the first four words. The name must not be empty, but
 * parseTask() does not pass it on to the group.
 */
#include "RyQSchedInfoSchedGroup.h"

#include <algorithm>

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQSchedGroupData.h"

RyQSchedInfoSchedGroup::RyQSchedInfoSchedGroup(RyQMapData *mapData, const char *keyword,
                                               const char *infoName)
    : RyQSchedInfoSchedItem(mapData, keyword, infoName)
{
}

RyQSchedInfoSchedGroup::~RyQSchedInfoSchedGroup() = default;

RyQTaskData *RyQSchedInfoSchedGroup::parseTask(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (args->getCount() >= 4) && (mapData() != NULL)))
    return nullptr;
  const QString dummyName = unquotedArg(args, 1);
  if (!RYQ_ASSERT(!dummyName.isNull() & !dummyName.isEmpty()))
    return nullptr;
  RyQSchedGroupData *group = new RyQSchedGroupData(QDateTime(), mapData());
  const QTime time = parseTime(args);
  const int duration = parseDuration(args);
  if (!RYQ_ASSERT(time.isValid() && (duration >= 0)))
  {
    delete group;
    return nullptr;
  }
  // A flag that is missing or unreadable counts as false and does not refuse the line. With five
  // words, ordered is read from word 4, continuous stays false and five words are marked as used;
  // with eight words, six are.
  bool ok = false;
  bool ordered = false;
  bool continuous = false;
  if (args->getCount() > 4)
  {
    const bool value = args->getBoolAt(4, &ok);
    ordered = ok && value;
  }
  if (args->getCount() > 5)
  {
    const bool value = args->getBoolAt(5, &ok);
    continuous = ok && value;
  }
  setUsedWords(args, std::min<size_t>(args->getCount(), 6));
  group->setTime(timeOfDay(time));
  group->setDuration(duration);
  group->setOrdered(ordered);
  group->setContinuous(continuous);
  return group;
}

int RyQSchedInfoSchedGroup::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                          RyQTaskListData *taskList, RyQTaskData *task,
                                          RyConfigArg *param)
{
  if ((task == nullptr) || !task->isMacroTask())
    return NOT_HANDLED;
  // Other scheduled items can be macro tasks too, so the cast decides whether this one is a group.
  RyQSchedGroupData *group = qobject_cast<RyQSchedGroupData *>(task);
  if (group == nullptr)
    return NOT_HANDLED;
  const int result = RyQSchedInfoSchedItem::addArgBuilder(lines, taskList, task, param);
  if (result != ADDED)
    return result;
  // ADDED means that the base has just put its line at the back of a list that is not null, so
  // back() is this group's line. The flags must follow in the order parseTask() reads them.
  addText(lines->back(), group->isOrdered() ? QString("true") : QString("false"));
  addText(lines->back(), group->isContinuous() ? QString("true") : QString("false"));
  return result;
}
