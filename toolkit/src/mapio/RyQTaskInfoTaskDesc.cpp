/*
 * Turns a task definition line into a RyQTaskData in the target task list and writes a task back
 * as such a line. processParams reads the values under the keys given defaults in the constructor,
 * has createTask build the task and then ties it to its line by a tag. addArgBuilder goes the
 * other way and joins the classes with the separator that processParams splits on.
 */
#include "RyQTaskInfoTaskDesc.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

const QString RyQTaskInfoTaskDesc::CLASS_SEPARATOR = QStringLiteral("|");

RyQTaskInfoTaskDesc::RyQTaskInfoTaskDesc(RyQMapData *mapData, const char *keyword,
                                         const char *infoName, int taskListIndex)
    : RyQTaskInfo(mapData, keyword, infoName, taskListIndex)
{
  setParamDefault(QString("Desc"), QString(""));
  setParamDefault(QString("Class"), QString(""));
  setParamDefault(QString("NumArgs"), 0);
}

RyQTaskInfoTaskDesc::~RyQTaskInfoTaskDesc() = default;

bool RyQTaskInfoTaskDesc::processParams()
{
  RyQTaskListData *taskList = targetTaskList();
  if (taskList == nullptr)
    return false;
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok || name.isEmpty())
  {
    qWarning("RyQTaskInfoTaskDesc::processParams() cannot add task with no name");
    return false;
  }
  const QString description = getParamValue(QString("Desc"));
  // Empty parts are dropped, so "A||B" gives A and B, and an empty value gives no classes.
  const QStringList classNames =
      getParamValue(QString("Class")).split(CLASS_SEPARATOR, Qt::SkipEmptyParts);
  const int numArgs = getParamInt(QString("NumArgs"), &ok);
  if (!ok)
  {
    qWarning("RyQTaskInfoTaskDesc::processParams() invalid numArgs = %s, task %s not created",
             RyLog::escaped(qPrintable(getParamValue(QString("NumArgs")))).c_str(),
             RyLog::escaped(qPrintable(name)).c_str());
    return false;
  }
  // The first definition of a name wins; a repeat fails before a task is created.
  if (taskList->findTask(name) != nullptr)
  {
    qWarning("RyQTaskInfoTaskDesc::processParams() task \"%s\" already defined; skipping second "
             "defn...",
             RyLog::escaped(qPrintable(name)).c_str());
    return false;
  }
  RyQTaskData *task = createTask(name, description, classNames, numArgs, nullptr);
  if (task == nullptr)
  {
    qWarning("RyQTaskInfoTaskDesc::processParams() error creating task \"%s\".",
             RyLog::escaped(qPrintable(name)).c_str());
    return false;
  }
  // The task has no parent, so it must be deleted here when the list does not take it.
  if (!taskList->append(task, false))
  {
    qWarning("RyQTaskInfoTaskDesc::processParams() error creating task \"%s\".",
             RyLog::escaped(qPrintable(name)).c_str());
    delete task;
    return false;
  }
  // Tagged only once the list holds the task. The key made from keyword and tag lets a save find
  // the line as read and, while the task is unedited, write it back unchanged.
  task->setLineTag(RyQTaskData::newLineTag());
  setReadLineKey(RyQKeptInfoLines::taskKey(myKeyword, task->lineTag()));
  return true;
}

RyQTaskData *RyQTaskInfoTaskDesc::createTask(const QString &name, const QString &description,
                                             const QStringList &classNames, int numArgs,
                                             QObject *parent)
{
  // The constructor takes one class and the loop adds the rest: of A, B and C it gets A, then B
  // and C follow.
  RyQTaskData *task =
      new RyQTaskData(name, description, classNames.isEmpty() ? QString("") : classNames.first(),
                      numArgs, mapData(), parent);
  for (int i = 1; i < classNames.size(); ++i)
    task->addTaskClass(classNames.at(i));
  return task;
}

int RyQTaskInfoTaskDesc::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                       RyQTaskListData *, RyQTaskData *task, RyConfigArg *)
{
  if (!RYQ_ASSERT(task != NULL))
    return FAILED;
  const QString classes = task->taskClasses().join(CLASS_SEPARATOR);
  if (!task->taskName().isEmpty() &&
      (task->taskName().contains(QChar('"')) || task->description().contains(QChar('"')) ||
       classes.contains(QChar('"'))))
  {
    qWarning("RyQTaskInfoTaskDesc::addArgBuilder() cannot save task %s: a double quote in its "
             "name, description or classes cannot be written",
             RyLog::escaped(qPrintable(task->taskName())).c_str());
    return FAILED;
  }
  RyArgumentBuilder *line = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  addKeyword(line);
  addArg(line, NAME_KEY, task->taskName());
  addArg(line, QString("Desc"), task->description());
  if (!task->taskClasses().isEmpty())
    addArg(line, QString("Class"), classes);
  // The list takes over the line; without a list it is discarded, and ADDED still tells that the
  // task passed the quote check.
  if (lines != nullptr)
    lines->push_back(line);
  else
    delete line;
  return ADDED;
}
