/*
 * Holds what the parsers of one section share: a cursor naming the list and the task that the
 * lines being read belong to, one parked task, and helpers that build and read words. The state is
 * static, so the parser of a list line sets the cursor and the parsers of later lines see it. The
 * base process() and addArgBuilder() answer NOT_HANDLED, leaving the work to subclasses.
 */
#include "RyQRouteInfo.h"

#include <QPointer>
#include <memory>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQMapFileText.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {

// A QPointer turns null when its list is destroyed, so the cursor cannot dangle.
QPointer<RyQTaskListData> &currentListRef()
{
  static QPointer<RyQTaskListData> list;
  return list;
}

QPointer<RyQTaskData> &currentTaskRef()
{
  static QPointer<RyQTaskData> task;
  return task;
}

// Owns the parked task: clearCurrent() or a different task parked later deletes it.
std::unique_ptr<RyQTaskData> &orphanRef()
{
  static std::unique_ptr<RyQTaskData> task;
  return task;
}

} // namespace

RyQRouteInfo::RyQRouteInfo(RyQMapData *mapData, const char *keyword, const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName)
{
}

RyQRouteInfo::~RyQRouteInfo() = default;

int RyQRouteInfo::process(RyArgumentBuilder *) { return NOT_HANDLED; }

int RyQRouteInfo::addArgBuilder(std::list<RyArgumentBuilder *> *, RyQTaskListData *,
                                RyQTaskData *, RyConfigArg *)
{
  return NOT_HANDLED;
}

bool RyQRouteInfo::processParams() { return false; }

RyQTaskListData *RyQRouteInfo::currentTaskList() { return currentListRef().data(); }

void RyQRouteInfo::setCurrentTaskList(RyQTaskListData *taskList) { currentListRef() = taskList; }

RyQTaskData *RyQRouteInfo::currentTask() { return currentTaskRef().data(); }

void RyQRouteInfo::setCurrentTask(RyQTaskData *task) { currentTaskRef() = task; }

// Null when there is no current task and also when it is of another kind.
RyQGoalTaskData *RyQRouteInfo::currentGoalTask()
{
  return qobject_cast<RyQGoalTaskData *>(currentTaskRef().data());
}

void RyQRouteInfo::clearCurrent()
{
  currentListRef() = nullptr;
  currentTaskRef() = nullptr;
  orphanRef().reset();
}

// Takes ownership. Without the test, parking the same task twice would delete it and keep its
// pointer.
void RyQRouteInfo::keepOrphanTask(RyQTaskData *task)
{
  if (orphanRef().get() != task)
    orphanRef().reset(task);
}

// Ownership passes to the caller; a second call gives null.
RyQTaskData *RyQRouteInfo::takeOrphanTask() { return orphanRef().release(); }

bool RyQRouteInfo::isWritableText(const QString &text) { return RyQMapFileText::isWritable(text); }

void RyQRouteInfo::addQuoted(RyArgumentBuilder *line, const QString &text)
{
  // One word, not split: a text read from a file with a double quote or
  // odd blanks in it keeps them escaped, as it was read.
  line->addUnsplit(RyQMapFileText::quoted(text).c_str());
}

void RyQRouteInfo::addText(RyArgumentBuilder *line, const QString &text)
{
  std::string bytes;
  RyQ::toStdString(&bytes, text);
  line->addSplit(bytes.c_str());
}

// The caller owns the line until it hands it to a list.
RyArgumentBuilder *RyQRouteInfo::newLine() { return new RyArgumentBuilder(ARG_CAPACITY, '\0'); }

QString RyQRouteInfo::unquotedArg(RyArgumentBuilder *args, int index)
{
  if ((args == nullptr) || (index < 0) || (static_cast<size_t>(index) >= args->getCount()))
    return QString();
  return unquote(RyQ::toQString(args->getArg(static_cast<size_t>(index))));
}
