/*
 * Turns a line of words into a task and a task back into a line. Reading goes from process()
 * through parseTask() and createTask(), which copies the definition found by name in the master
 * list, and then lays the line's words over the copy's parameters. Writing goes from
 * addArgBuilder() through buildTaskLine(), which compares the task with its definition to leave
 * out unchanged parameters at the end. Both ways need a map whose master list already holds the
 * definitions. Words are matched to parameters by position only, so both directions must keep the
 * same order.
 */
#include "RyQRouteInfoTask.h"

#include <cmath>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

RyQRouteInfoTask::RyQRouteInfoTask(RyQMapData *mapData, const char *keyword,
                                   const char *infoName)
    : RyQRouteInfo(mapData, keyword, infoName)
{
}

RyQRouteInfoTask::~RyQRouteInfoTask() = default;

// The current task is cleared on failure so that later lines do not attach to an earlier task:
// RyQSchedInfoSchedGroupRoute::process(), for one, takes its group from currentTask(). The new
// task becomes current only after it has a place to live.
int RyQRouteInfoTask::process(RyArgumentBuilder *args)
{
  RyQTaskData *task = parseTask(args);
  if (task == nullptr)
  {
    qWarning("RyQRouteInfoTask::process() error processing task");
    setCurrentTask(nullptr);
    return FAILED;
  }
  RyQTaskListData *list = currentTaskList();
  if ((list != nullptr) && !list->append(task, false))
  {
    // A task the list refuses would belong to nobody.
    qWarning("RyQRouteInfoTask::process() list %s refused task %s",
             RyLog::escaped(qPrintable(list->taskListName())).c_str(),
             RyLog::escaped(qPrintable(task->taskName())).c_str());
    delete task;
    setCurrentTask(nullptr);
    return FAILED;
  }
  if (list == nullptr)
    keepOrphanTask(task);
  setCurrentTask(task);
  // The line this task was read from (a copy of a definition carries the
  // definition's tag).
  task->setLineTag(RyQTaskData::newLineTag());
  setReadLineKey(RyQKeptInfoLines::taskKey(myKeyword, task->lineTag()));
  return ADDED;
}

// Word 1 is the name and the parameters start at word 2. The caller owns the task returned; on
// failure the half-read copy is deleted here and null comes back.
RyQTaskData *RyQRouteInfoTask::parseTask(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (args->getCount() >= 2)))
    return nullptr;
  const QString taskName = unquotedArg(args, 1);
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(taskName)))
    return nullptr;
  // A file's step may name a task that no line defines: the line is
  // refused, and the load lists it.
  RyQTaskData *task = createTask(taskName);
  if (task == nullptr)
  {
    qWarning("RyQRouteInfoTask::process() error creating task %s",
             RyLog::escaped(qPrintable(taskName)).c_str());
    return nullptr;
  }
  bool isOk = true;
  std::list<RyConfigArg> *params = task->params();
  size_t index = 2;
  if (params != nullptr)
  {
    // Stops at the shorter of the two. With three parameters and a line of four words, words 2 and
    // 3 fill the first two parameters, the third keeps the value copied from the definition, and
    // index ends at 4, the number of words used. Words beyond the last parameter are not counted
    // as used.
    for (auto iter = params->begin(); (iter != params->end()) && (index < args->getCount());
         ++iter, ++index)
    {
      if (!parseParam(&*iter, args, static_cast<int>(index)))
      {
        qDebug("RyQRouteInfoTask::process() task %s parameter %s is in error (%s)",
               RyLog::escaped(qPrintable(taskName)).c_str(),
               RyLog::escaped(iter->getName()).c_str(),
               RyLog::escaped(args->getArg(index)).c_str());
        isOk = false;
        break;
      }
    }
  }
  setUsedWords(args, index);
  if (isOk)
    isOk = polishTask(task);
  if (!isOk)
  {
    qWarning("RyQRouteInfo::parseTask() error parsing task %s",
             RyLog::escaped(qPrintable(taskName)).c_str());
    delete task;
    return nullptr;
  }
  return task;
}

// Returns a copy, so the values read from a line never change the definition that other lines are
// copied from. The caller owns it.
RyQTaskData *RyQRouteInfoTask::createTask(const QString &taskName)
{
  if (!RYQ_ASSERT((!RyQ::isStringEmpty(taskName)) && (mapData() != NULL) &&
                  (mapData()->taskList(masterTaskListIndex()) != NULL)))
    return nullptr;
  RyQTaskData *masterTask = mapData()->taskList(masterTaskListIndex())->findTask(taskName);
  if (masterTask == nullptr)
  {
    qWarning("RyQRouteInfoTask::process() cannot find task for %s",
             RyLog::escaped(qPrintable(taskName)).c_str());
    return nullptr;
  }
  RyQTaskData *task = masterTask->clone();
  if (!RYQ_ASSERT(task != NULL))
    return nullptr;
  // A copy made in this very map is left as it is: setting the map again
  // would only take a goal task off the map's every-goal tasks and put it
  // back where it was, in time that grows with the goals of the map.
  if (task->mapData() != mapData())
    task->setMapData(mapData());
  return task;
}

// Runs after the parameters have been read, as the last step that can still refuse the task: on
// false, parseTask() deletes it.
bool RyQRouteInfoTask::polishTask(RyQTaskData *task)
{
  if (!RYQ_ASSERT(task != NULL))
    return false;
  task->setParamsInitialized(true);
  return true;
}

int RyQRouteInfoTask::masterTaskListIndex() { return RyQMapData::MASTER_TASK_LIST; }

// Reads one word into one parameter, by the parameter's type. False means that the word could not
// be read as that type or that the parameter refused the value.
bool RyQRouteInfoTask::parseParam(RyConfigArg *param, RyArgumentBuilder *args, int index)
{
  if ((param == nullptr) || (args == nullptr) || (index < 0))
    return false;
  const size_t i = static_cast<size_t>(index);
  switch (param->getType())
  {
  case RyConfigArg::INT:
  {
    bool ok = false;
    const int value = args->getIntAt(i, &ok);
    return ok && param->setInt(value);
  }
  case RyConfigArg::DOUBLE:
  {
    bool ok = false;
    const double value = args->getDoubleAt(i, &ok);
    return ok && param->setDouble(value);
  }
  case RyConfigArg::STRING:
  {
    // The other types learn through ok whether the word could be read. A text has no such flag, so
    // the range is checked here.
    if (i >= args->getCount())
      return false;
    std::string text;
    RyQ::toStdString(&text, unquotedArg(args, index));
    return param->setString(text.c_str());
  }
  case RyConfigArg::BOOL:
  {
    bool ok = false;
    const bool value = args->getBoolAt(i, &ok);
    return ok && param->setBool(value);
  }
  default:
    qWarning("Unexpected parameter type: %i", static_cast<int>(param->getType()));
    return false;
  }
}

// Counterpart of parseParam(): texts go out quoted, numbers and booleans plain. On false nothing
// was added for this parameter, so the words after it would move up one place; callers must drop
// the whole line.
bool RyQRouteInfoTask::addParamArg(RyConfigArg *param, RyArgumentBuilder *args)
{
  if ((param == nullptr) || (args == nullptr))
    return false;
  switch (param->getType())
  {
  case RyConfigArg::INT:
    addText(args, QString::number(param->getInt()));
    return true;
  case RyConfigArg::DOUBLE:
    // The shortest text that reads back as the same value: a save keeps
    // the value as it was (the six-digit form read before reads the same).
    addText(args, RyQArgInfo::doubleText(param->getDouble()));
    return true;
  case RyConfigArg::STRING:
  {
    const QString value = RyQ::toQString(param->getString());
    if (!isWritableText(value))
    {
      qWarning("RyQRouteInfoTask::addParamArg() parameter %s: its value holds a tab, a line "
               "break or a letter outside Latin-1",
               RyLog::escaped(param->getName()).c_str());
      return false;
    }
    addQuoted(args, value);
    return true;
  }
  case RyConfigArg::BOOL:
    addText(args, param->getBool() ? QString("true") : QString("false"));
    return true;
  default:
    qWarning("Unexpected parameter type: %i", static_cast<int>(param->getType()));
    return false;
  }
}

// Finds where a saved line may end. If a task holds 5, 0, 7, 0 and its definition 5, 0, 0, 0, the
// walk from the back passes the fourth value and returns the third parameter; the line then
// carries 5, 0, 7, and reading it back takes the last 0 from the definition. Unchanged values
// before the returned one must still be written, as words are matched by position.
RyConfigArg *RyQRouteInfoTask::findLastNonDefaultParam(RyQTaskData *task,
                                                       RyQTaskData *masterTask)
{
  if (!RYQ_ASSERT((task != NULL) && (masterTask != NULL) && (task->params() != NULL) &&
                  (masterTask->params() != NULL)))
    return nullptr;
  std::list<RyConfigArg> *params = task->params();
  std::list<RyConfigArg> *masterParams = masterTask->params();
  // The loop tests only the end of the task's own list, so a shorter master list would be read
  // past its start. The two lists must also agree in types, as the switch looks at the task's
  // parameter alone.
  if (!RYQ_ASSERT(task->params()->size() == masterTask->params()->size()))
    return nullptr;
  auto iter = params->rbegin();
  auto masterIter = masterParams->rbegin();
  for (; iter != params->rend(); ++iter, ++masterIter)
  {
    RyConfigArg &param = *iter;
    const RyConfigArg &masterParam = *masterIter;
    // A parameter of priority 0 is returned whatever its value, so the line reaches at least as
    // far as the last of these.
    if (param.getPriority() == 0)
      return &param;
    bool isChanged = false;
    switch (param.getType())
    {
    case RyConfigArg::INT:
      isChanged = param.getInt() != masterParam.getInt();
      break;
    case RyConfigArg::DOUBLE:
    {
      const double a = param.getDouble();
      const double b = masterParam.getDouble();
      // NaN counts as changed even when the definition holds NaN too, so it is written out.
      isChanged = std::isnan(a) || std::isnan(b) || (a != b);
      break;
    }
    case RyConfigArg::STRING:
      // A null text and an empty one count as equal.
      isChanged = std::string(param.getString() != nullptr ? param.getString() : "") !=
                  std::string(masterParam.getString() != nullptr ? masterParam.getString() : "");
      break;
    case RyConfigArg::BOOL:
      isChanged = param.getBool() != masterParam.getBool();
      break;
    default:
      qDebug("RyQRouteInfoTask::findLastNonDefaultParam() unexpected param type = %i",
             static_cast<int>(param.getType()));
      break;
    }
    if (isChanged)
      return &param;
  }
  return nullptr;
}

// The status buildTaskLine() reports for a task whose definition is not found. It logs the loss
// only if this is FAILED.
int RyQRouteInfoTask::missingDefinitionStatus() { return FAILED; }

// Gives back a new line that the caller owns, or null with the reason in status, which must not be
// null: NOT_HANDLED without a task or a master list, FAILED when the name or a parameter cannot be
// written.
RyArgumentBuilder *RyQRouteInfoTask::buildTaskLine(RyQTaskData *task, int *status)
{
  *status = NOT_HANDLED;
  if (!RYQ_ASSERT(task != NULL))
    return nullptr;
  if (!RYQ_ASSERT((mapData() != NULL) && (mapData()->taskList(masterTaskListIndex()) != NULL)))
    return nullptr;
  const QString taskName = task->taskName();
  RyQTaskData *masterTask = mapData()->taskList(masterTaskListIndex())->findTask(taskName);
  if (masterTask == nullptr)
  {
    *status = missingDefinitionStatus();
    if (*status == FAILED)
      qWarning("RyQRouteInfoTask::addArgBuilder() cannot save task %s, its definition is "
               "missing",
               RyLog::escaped(qPrintable(taskName)).c_str());
    return nullptr;
  }
  if (!isWritableText(taskName))
  {
    qWarning("RyQRouteInfoTask::addArgBuilder() cannot save task %s: its name holds a tab, a line "
             "break or a letter outside Latin-1",
             RyLog::escaped(qPrintable(taskName)).c_str());
    *status = FAILED;
    return nullptr;
  }
  RyArgumentBuilder *line = newLine();
  addText(line, keyword());
  addQuoted(line, taskName);
  RyConfigArg *last = findLastNonDefaultParam(task, masterTask);
  bool isOk = true;
  std::list<RyConfigArg> *params = task->params();
  if (params != nullptr)
    for (RyConfigArg &param : *params)
    {
      if (!addParamArg(&param, line))
      {
        isOk = false;
        break;
      }
      // Compares addresses, not values, and only after writing, so the last changed parameter is
      // included. A null last matches nothing, and the whole list is then written.
      if (&param == last)
        break;
    }
  if (!isOk)
  {
    qWarning("RyQRouteInfoTask::addArgBuilder() error saving task %s",
             RyLog::escaped(qPrintable(taskName)).c_str());
    delete line;
    *status = FAILED;
    return nullptr;
  }
  *status = ADDED;
  return line;
}

int RyQRouteInfoTask::addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *,
                                    RyQTaskData *task, RyConfigArg *)
{
  int status = NOT_HANDLED;
  RyArgumentBuilder *line = buildTaskLine(task, &status);
  if (line != nullptr)
  {
    // A caller may pass no list: the line is then built only to learn the status, and has to be
    // freed here.
    if (lines != nullptr)
      lines->push_back(line);
    else
      delete line;
  }
  return status;
}
