#ifndef KWESCHEDULEDIALOGSUPPORT_H
#define KWESCHEDULEDIALOGSUPPORT_H

#include <QStringList>

class QDialog;
class QGridLayout;
class RyQTaskListData;

/// What the schedule dialogs share: their frame and how they list the
/// schedules of a list.
class KwEScheduleDialogSupport
{
public:
  /// Names and captions the dialog, with a size grip, and gives it its
  /// grid (margin 10, spacing 6).
  static QGridLayout *layOut(QDialog *dialog, const QString &caption, const char *name,
                             bool isModal);
  /// The display names of the list's entries in the user's collation
  /// order (equal collation falls back to the plain text order).
  static QStringList sortedDisplayNames(RyQTaskListData *list);
  /// Sorts texts in that order.
  static void sort(QStringList *names);
};

#endif
