/*
 * Reads and writes the lines that describe one parameter of a task. On reading, processParams
 * checks the named values, finds the parent task in the target list, builds a typed RyConfigArg
 * and adds it to that task. On writing, addArgBuilder produces the same named values from a
 * parameter. Two maps made in the constructor translate the priority and type words, forwards for
 * reading and backwards for writing, so both directions accept the same set.
 */
#include "RyQTaskInfoArgDesc.h"

#include <climits>
#include <cmath>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {

std::string bytesOf(const QString &text)
{
  std::string bytes;
  RyQ::toStdString(&bytes, text);
  return bytes;
}

} // namespace

RyQTaskInfoArgDesc::RyQTaskInfoArgDesc(RyQMapData *mapData, const char *keyword,
                                       const char *infoName, int taskListIndex)
    : RyQTaskInfo(mapData, keyword, infoName, taskListIndex),
      myPriorityMap{{"Important", 0}, {"Normal", 1}, {"Detailed", 2}},
      myTypeMap{{"int", RyConfigArg::INT},
                {"double", RyConfigArg::DOUBLE},
                {"string", RyConfigArg::STRING},
                {"bool", RyConfigArg::BOOL}}
{
  // These values may be missing from a line. The name, Parent, Priority and Type have no default
  // here, and processParams rejects a line without them.
  setParamDefault(QString("Desc"), QString(""));
  setParamDefault(QString("Value"), QString(""));
  setParamDefault(QString("Length"), 0);
  setParamDefault(QString("Display"), QString(""));
}

RyQTaskInfoArgDesc::~RyQTaskInfoArgDesc() = default;

// Returns 1, the value of "Normal", when the word is missing or unknown. Only ok tells that apart
// from a real "Normal". The match is exact, including case.
int RyQTaskInfoArgDesc::getParamPriority(const QString &key, bool *ok)
{
  bool found = false;
  const QString text = getParamValue(key, &found);
  auto iter = found ? myPriorityMap.find(bytesOf(text)) : myPriorityMap.end();
  if (ok != nullptr)
    *ok = iter != myPriorityMap.end();
  return (iter != myPriorityMap.end()) ? iter->second : 1;
}

// Returns 0 when the word is missing or unknown, so callers must test ok before they use the type.
int RyQTaskInfoArgDesc::getParamType(const QString &key, bool *ok)
{
  bool found = false;
  const QString text = getParamValue(key, &found);
  auto iter = found ? myTypeMap.find(bytesOf(text)) : myTypeMap.end();
  if (ok != nullptr)
    *ok = iter != myTypeMap.end();
  return (iter != myTypeMap.end()) ? iter->second : 0;
}

// Searches the map by value. A null string means the priority has no word, which makes
// addArgBuilder fail the line.
QString RyQTaskInfoArgDesc::priorityName(int priority)
{
  for (const auto &entry : myPriorityMap)
    if (entry.second == priority)
      return RyQ::toQString(entry.first);
  return QString();
}

QString RyQTaskInfoArgDesc::typeName(int type)
{
  for (const auto &entry : myTypeMap)
    if (entry.second == type)
      return RyQ::toQString(entry.first);
  return QString();
}

// Nothing is added to the task until every check has passed, so a rejected line leaves the task as
// it was.
bool RyQTaskInfoArgDesc::processParams()
{
  RyQTaskListData *taskList = targetTaskList();
  if (taskList == nullptr)
    return false;
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQTaskInfoArgDesc::processParams() cannot add arg with no name");
    return false;
  }
  const QString parent = getParamValue(QString("Parent"), &ok);
  if (!ok)
  {
    qWarning("RyQTaskInfoArgDesc::processParams() cannot add arg with no parent");
    return false;
  }
  const int priority = getParamPriority(QString("Priority"), &ok);
  if (!ok)
  {
    qWarning("RyQTaskInfoArgDesc::processParams() invalid priority = %s",
             RyLog::escaped(qPrintable(getParamValue(QString("Priority")))).c_str());
    return false;
  }
  const int type = getParamType(QString("Type"), &ok);
  if (!ok)
  {
    qWarning("RyQTaskInfoArgDesc::processParams() invalid type = %s",
             RyLog::escaped(qPrintable(getParamValue(QString("Type")))).c_str());
    return false;
  }
  // The parent must already be in the list, so the line describing a task has to be read before
  // the lines of its parameters.
  RyQTaskData *task = taskList->findTask(parent);
  if (task == nullptr)
  {
    qWarning("RyQTaskInfoArgDesc::processParams() cannot find task = %s for arg = %s",
             RyLog::escaped(qPrintable(parent)).c_str(), RyLog::escaped(qPrintable(name)).c_str());
    return false;
  }
  const std::string nameBytes = bytesOf(name);
  const std::string descBytes = bytesOf(getParamValue(QString("Desc")));
  RyConfigArg param;
  bool isBuilt = false;
  switch (type)
  {
  case RyConfigArg::INT:
  {
    const int value = getParamInt(QString("Value"));
    bool minOk = false;
    bool maxOk = false;
    // A missing or unreadable bound becomes the limit of the type. A line with Min 0 and no Max
    // gives the range 0 to INT_MAX.
    const int low = getParamInt(QString("Min"), &minOk);
    const int high = getParamInt(QString("Max"), &maxOk);
    param = RyConfigArg(nameBytes.c_str(), value, descBytes.c_str(), minOk ? low : INT_MIN,
                        maxOk ? high : INT_MAX);
    isBuilt = true;
    break;
  }
  case RyConfigArg::DOUBLE:
  {
    const double value = getParamDouble(QString("Value"));
    bool minOk = false;
    bool maxOk = false;
    // Missing bounds become minus and plus HUGE_VAL, the same values that addArgBuilder tests for
    // when it leaves a bound out.
    const double low = getParamDouble(QString("Min"), &minOk);
    const double high = getParamDouble(QString("Max"), &maxOk);
    param = RyConfigArg(nameBytes.c_str(), value, descBytes.c_str(), minOk ? low : -HUGE_VAL,
                        maxOk ? high : HUGE_VAL);
    isBuilt = true;
    break;
  }
  case RyConfigArg::STRING:
  {
    const QString text = getParamValue(QString("Value"));
    bool lengthOk = false;
    const int length = getParamInt(QString("Length"), &lengthOk);
    if (!lengthOk)
      break;
    // A length of 0, the default, means that none was stated. A mismatch only warns and the text
    // is kept whole. The comparison counts UTF-16 units, so a letter such as é counts as one
    // although it takes two bytes in UTF-8.
    if ((length != 0) && (length != text.length()))
      qWarning("RyQTaskInfoArgDesc::processParams() string arg (%s) is unexpected length (%i)",
               RyLog::escaped(qPrintable(text)).c_str(), length);
    std::string textBytes = bytesOf(text);
    param = RyConfigArg(nameBytes.c_str(), &textBytes[0], descBytes.c_str(), 0);
    isBuilt = true;
    break;
  }
  case RyConfigArg::BOOL:
  {
    bool valueOk = false;
    const bool value = getParamBool(QString("Value"), &valueOk);
    // A boolean has no usable fallback, so an unreadable value leaves isBuilt false and the line
    // is rejected below.
    if (!valueOk)
      break;
    param = RyConfigArg(nameBytes.c_str(), value, descBytes.c_str());
    isBuilt = true;
    break;
  }
  default:
    break;
  }
  if (!isBuilt)
  {
    qWarning("RyQTaskInfoArgDesc::processParams() error processing param %s in task %s",
             RyLog::escaped(qPrintable(name)).c_str(), RyLog::escaped(qPrintable(parent)).c_str());
    return false;
  }
  param.setPriority(priority);
  param.setDisplayHint(bytesOf(getParamValue(QString("Display"))).c_str());
  task->addParam(param);
  // This point is reached only after the parameter is on the task, so a rejected line sets no key.
  // The key joins the task's line tag with the parameter name, since different tasks may have
  // parameters of the same name.
  setReadLineKey(RyQKeptInfoLines::taskKey(myKeyword, task->lineTag(), 0, nameBytes));
  return true;
}

// Builds the whole line first and adds it to lines only if nothing failed. With lines null it is a
// trial run: the line is deleted, but the result still tells whether the parameter could be
// written.
int RyQTaskInfoArgDesc::addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *,
                                      RyQTaskData *task, RyConfigArg *taskParam)
{
  if (!RYQ_ASSERT((task != NULL) && (taskParam != NULL)))
    return NOT_HANDLED;
  RyArgumentBuilder *line = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  bool isFailed = false;
  addKeyword(line);
  addArg(line, NAME_KEY, RyQ::toQString(taskParam->getName()));
  addArg(line, QString("Parent"), task->taskName());
  // A type or priority without a word would give a line that processParams rejects, so it fails
  // the parameter here.
  const QString type = typeName(taskParam->getType());
  if (type.isEmpty())
    isFailed = true;
  else
    addArg(line, QString("Type"), type);
  const QString priority = priorityName(taskParam->getPriority());
  if (priority.isEmpty())
    isFailed = true;
  else
    addArg(line, QString("Priority"), priority);
  addArg(line, QString("Desc"), RyQ::toQString(taskParam->getDescription()));
  switch (taskParam->getType())
  {
  case RyConfigArg::INT:
    addArg(line, QString("Value"), taskParam->getInt());
    // A bound at the limit of the type is left out, and reading restores it. A range of 0 to
    // INT_MAX is written with Min only.
    if (taskParam->getMinInt() != INT_MIN)
      addArg(line, QString("Min"), taskParam->getMinInt());
    if (taskParam->getMaxInt() != INT_MAX)
      addArg(line, QString("Max"), taskParam->getMaxInt());
    break;
  case RyConfigArg::DOUBLE:
    addArg(line, QString("Value"), taskParam->getDouble());
    if (taskParam->getMinDouble() != -HUGE_VAL)
      addArg(line, QString("Min"), taskParam->getMinDouble());
    if (taskParam->getMaxDouble() != HUGE_VAL)
      addArg(line, QString("Max"), taskParam->getMaxDouble());
    break;
  case RyConfigArg::STRING:
    // An empty string writes no Value, and the default set in the constructor gives it back on
    // reading. Length is not written at all, so lines made here skip the length check when read.
    if ((taskParam->getString() != nullptr) && (taskParam->getString()[0] != '\0'))
      addArg(line, QString("Value"), RyQ::toQString(taskParam->getString()));
    break;
  case RyConfigArg::BOOL:
    addArg(line, QString("Value"), taskParam->getBool());
    break;
  default:
    isFailed = true;
    qWarning("RyQTaskInfoArgDesc::addArgBuilder() unexpected param type = %i",
             static_cast<int>(taskParam->getType()));
    break;
  }
  const QString display = RyQ::toQString(taskParam->getDisplayHint());
  if (!display.isEmpty())
    addArg(line, QString("Display"), display);
  // These are the free texts on the line. The numbers and the type and priority words cannot hold
  // a quote, so they are not checked.
  const QStringList texts = {RyQ::toQString(taskParam->getName()), task->taskName(),
                             RyQ::toQString(taskParam->getDescription()), display,
                             taskParam->getType() == RyConfigArg::STRING
                                 ? RyQ::toQString(taskParam->getString())
                                 : QString()};
  for (const QString &text : texts)
    if (text.contains(QChar('"')))
    {
      qWarning("RyQTaskInfoArgDesc::addArgBuilder() cannot save parameter %s of task %s: a "
               "double quote cannot be written",
               RyLog::escaped(taskParam->getName()).c_str(),
               RyLog::escaped(qPrintable(task->taskName())).c_str());
      isFailed = true;
      // One quote is enough to fail the line, so a parameter gives at most one of these warnings.
      break;
    }
  if (isFailed || (lines == nullptr))
  {
    delete line;
    return isFailed ? FAILED : ADDED;
  }
  lines->push_back(line);
  return ADDED;
}
