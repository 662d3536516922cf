/*
 * Collects the display names of a task list and sorts them with a locale-aware comparison.
 */
#include "KwEScheduleListing.h"

#include <QCollator>
#include <algorithm>

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

QStringList KwEScheduleListing::sortedDisplayNames(RyQTaskListData *list)
{
  QStringList names;
  // A null list yields no names, so callers need no check.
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

void KwEScheduleListing::sort(QStringList *names)
{
  QCollator collator;
  std::stable_sort(names->begin(), names->end(), [&collator](const QString &a, const QString &b) {
    // A negative order puts a first; 0 falls through to comparing the texts themselves.
    const int order = collator.compare(a, b);
    return (order != 0) ? (order < 0) : (a < b);
  });
}
