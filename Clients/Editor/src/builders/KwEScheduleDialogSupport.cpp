/*
 * Sets up a dialog's frame and lists task names in one shared order, with sortedDisplayNames
 * relying on sort for the ordering.
 */
#include "KwEScheduleDialogSupport.h"

#include <QCollator>
#include <QDialog>
#include <QGridLayout>
#include <algorithm>

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

QGridLayout *KwEScheduleDialogSupport::layOut(QDialog *dialog, const QString &caption,
                                              const char *name, bool isModal)
{
  if (name != nullptr)
    dialog->setObjectName(QString::fromLatin1(name));
  dialog->setWindowTitle(caption);
  dialog->setModal(isModal);
  dialog->setSizeGripEnabled(true);
  // Built on the dialog, the grid becomes its layout and is owned by it, so callers only add
  // widgets.
  auto *grid = new QGridLayout(dialog);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(6);
  return grid;
}

QStringList KwEScheduleDialogSupport::sortedDisplayNames(RyQTaskListData *list)
{
  QStringList names;
  if (list == nullptr)
    return names;
  for (int i = 0; i < list->count(); ++i)
  {
    RyQTaskData *task = list->task(i);
    if (RYQ_ASSERT(task != NULL))
      names.append(task->displayName());
  }
  sort(&names);
  return names;
}

void KwEScheduleDialogSupport::sort(QStringList *names)
{
  QCollator collator;
  std::stable_sort(names->begin(), names->end(), [&collator](const QString &a, const QString &b) {
    const int order = collator.compare(a, b);
    // Texts the collator ranks equal, with order 0, are still told apart by a < b, so the input
    // order does not show.
    return (order != 0) ? (order < 0) : (a < b);
  });
}
