/*
 * Keeps a task's name and description beside the text of a list box entry, so both can be read
 * back without parsing that text.
 */
#ifndef RYQLISTBOXTASK_H
#define RYQLISTBOXTASK_H

#include "RyQListBoxText.h"

/// A list box entry of one task: the task's name and description.
class RyQListBoxTask : public RyQListBoxText
{
public:
  RyQListBoxTask(QListWidget *listBox, const QString &text, const QString &taskName,
                 const QString &taskDescription);
  RyQListBoxTask(const QString &text, const QString &taskName, const QString &taskDescription);
  RyQListBoxTask(QListWidget *listBox, const QString &text, QListWidgetItem *after,
                 const QString &taskName, const QString &taskDescription);
  ~RyQListBoxTask() override;

  QString taskName() const { return myTaskName; }
  QString taskDescription() const { return myTaskDescription; }

private:
  // Held by value and without a setter, so a later rename of the task does not show here by
  // itself.
  QString myTaskName;
  QString myTaskDescription;
};

#endif // RYQLISTBOXTASK_H
