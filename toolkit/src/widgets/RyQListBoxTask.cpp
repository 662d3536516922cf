/*
 * List box entry that carries a task name and a description beside its shown text; the
 * constructors differ in whether a list box, and an item to follow, are passed on to the base
 * class.
 */
#include "RyQListBoxTask.h"

RyQListBoxTask::RyQListBoxTask(QListWidget *listBox, const QString &text, const QString &taskName,
                               const QString &taskDescription)
  : RyQListBoxText(listBox, text), myTaskName(taskName), myTaskDescription(taskDescription)
{
}

RyQListBoxTask::RyQListBoxTask(const QString &text, const QString &taskName,
                               const QString &taskDescription)
  : RyQListBoxText(text), myTaskName(taskName), myTaskDescription(taskDescription)
{
}

RyQListBoxTask::RyQListBoxTask(QListWidget *listBox, const QString &text, QListWidgetItem *after,
                               const QString &taskName, const QString &taskDescription)
  : RyQListBoxText(listBox, text, after), myTaskName(taskName), myTaskDescription(taskDescription)
{
}

RyQListBoxTask::~RyQListBoxTask() = default;
