/*
 * Shows a scheduled task as a block titled with the task's summary, refreshed when its parameters
 * change, and coloured from the task colour pair.
 */
#include "RyQCalendarDayTaskItem.h"

#include "RyQSchedTaskData.h"

RyQCalendarDayTaskItem::RyQCalendarDayTaskItem(QWidget *parent, const char *name)
  : RyQCalendarDayItem(parent, name)
{
}

RyQCalendarDayTaskItem::~RyQCalendarDayTaskItem() = default;

int RyQCalendarDayTaskItem::itemKind() { return 3; }

QString RyQCalendarDayTaskItem::displayName()
{
  return (mySchedTaskData != nullptr) ? mySchedTaskData->summary() : QStringLiteral("NULL Task");
}

void RyQCalendarDayTaskItem::setSchedInfo(RyQHasSchedTime *info)
{
  auto *schedTask = dynamic_cast<RyQSchedTaskData *>(info);
  if ((schedTask == mySchedTaskData) && (schedTask != nullptr || info == mySchedInfo))
    return;
  if (mySchedTaskData != nullptr)
    mySchedTaskData->disconnect(this);
  mySchedTaskData = schedTask;
  RyQCalendarDayItem::setSchedInfo(schedTask);
  if (schedTask != nullptr)
    connect(schedTask, &RyQTaskData::taskParamsChanged, this,
            &RyQCalendarDayTaskItem::handleParamsChanged);
  // The signal reports later changes alone, so the title is set once here; without a task it
  // becomes empty.
  handleParamsChanged();
}

void RyQCalendarDayTaskItem::handleParamsChanged()
{
  setTitle(mySchedTaskData != nullptr ? mySchedTaskData->summary() : QString());
}

QColor RyQCalendarDayTaskItem::applyStatusColor(int entry)
{
  // updateStatus() keeps the returned colour for hovering and restoring, so it must equal the
  // background set here.
  const QColor color = taskColor(entry);
  setBackground(color);
  return color;
}
