#ifndef KWESCHEDULELISTING_H
#define KWESCHEDULELISTING_H

#include <QStringList>

class RyQTaskListData;

/// How the schedule dialogs list the schedules of a list.
class KwEScheduleListing
{
public:
  /// The display names of the list's entries in the user's collation
  /// order (equal collation falls back to the plain text order).
  static QStringList sortedDisplayNames(RyQTaskListData *list);
  /// Sorts texts in that order.
  static void sort(QStringList *names);
};

#endif
