/*
 * Turns a line of keyword and name into the current task list. Subclasses supply createTaskList(),
 * which finds or makes the list, and process() moves the shared cursor to it for the lines that
 * follow; addArgBuilder() writes the same two words back.
 */
#include "RyQRouteInfoList.h"

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

RyQRouteInfoList::RyQRouteInfoList(RyQMapData *mapData, const char *keyword,
                                   const char *infoName)
    : RyQRouteInfo(mapData, keyword, infoName)
{
}

RyQRouteInfoList::~RyQRouteInfoList() = default;

int RyQRouteInfoList::process(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((mapData() != NULL) && (args != NULL) && (args->getCount() >= 2)))
    return FAILED;
  const QString listName = unquotedArg(args, 1);
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(listName)))
    return FAILED;
  // The keyword and the name; a list kind that reads more says so.
  setUsedWords(args, 2);
  // Runs after the word count is set, so an override that reads more words can raise it.
  RyQTaskListData *taskList = createTaskList(listName, args);
  // The cursor moves even when the list is null; otherwise the tasks below a failed line would
  // land in the previous list.
  setCurrentTask(nullptr);
  setCurrentTaskList(taskList);
  if (taskList == nullptr)
    return FAILED;
  // Known by its line, not its name: renamed, it keeps what the editor
  // does not use of the line.
  if (taskList->lineTag() == 0)
    taskList->setLineTag(RyQTaskData::newLineTag());
  setReadLineKey(RyQKeptInfoLines::taskKey(myKeyword, taskList->lineTag()));
  return ADDED;
}

int RyQRouteInfoList::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                    RyQTaskListData *taskList, RyQTaskData *, RyConfigArg *)
{
  if (!RYQ_ASSERT(taskList != NULL) || (lines == nullptr))
    return NOT_HANDLED;
  const QString name = taskList->taskListName();
  // Checked before a line is built, so a refusal leaves nothing to free.
  if (!isWritableText(name))
  {
    qWarning("RyQRouteInfoList::addArgBuilder() cannot save list %s: its name holds a tab, a line "
             "break or a letter outside Latin-1",
             RyLog::escaped(qPrintable(name)).c_str());
    return FAILED;
  }
  RyArgumentBuilder *line = newLine();
  addText(line, keyword());
  addQuoted(line, name);
  lines->push_back(line);
  return ADDED;
}
