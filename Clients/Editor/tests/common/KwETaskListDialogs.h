#ifndef KWETASKLISTDIALOGS_H
#define KWETASKLISTDIALOGS_H

// The task-list download dialogs that stand open, for the tests of
// downloading and comparing a robot's tasks.

#include <QApplication>
#include <QList>
#include <QWidget>

#include "KwETaskListDownloadBase.h"

/// The visible robot-task and schedule-task download dialogs.
inline QList<KwETaskListDownloadBase *> kweShownTaskListDialogs()
{
  QList<KwETaskListDownloadBase *> shown;
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *dialog = qobject_cast<KwETaskListDownloadBase *>(widget))
      if (dialog->isVisible())
        shown.append(dialog);
  return shown;
}

#endif // KWETASKLISTDIALOGS_H
