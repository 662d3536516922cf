#ifndef RYQSCHEDITEMLIST_H
#define RYQSCHEDITEMLIST_H

#include <QList>

#include "RyQHasSchedTime.h"

/// A list of schedule items that orders them by start time.  It does not
/// own its items unless auto-deletion is switched on; a copy never
/// deletes them.
class RyQSchedItemList : public QList<RyQHasSchedTime *>
{
public:
  RyQSchedItemList();
  RyQSchedItemList(const RyQSchedItemList &other);
  RyQSchedItemList &operator=(const RyQSchedItemList &other);
  ~RyQSchedItemList();

  /// Whether the list deletes its items when it is cleared or destroyed.
  bool autoDelete() const { return myIsAutoDelete; }
  void setAutoDelete(bool isAutoDelete) { myIsAutoDelete = isAutoDelete; }

  /// Orders the items by start time; items with equal times keep no
  /// particular order.
  void sort();
  /// Inserts the item after every item that starts no later than it.
  void inSort(RyQHasSchedTime *item);
  /// Empties the list, deleting the items when auto-deletion is on.
  void clear();

  /// Seconds from schedItem2's start to schedItem1's: negative when schedItem1 starts
  /// earlier, 0 for equal times (and, with a report, for a missing item).
  static long long compareItems(RyQHasSchedTime *schedItem1, RyQHasSchedTime *schedItem2);

private:
  bool myIsAutoDelete;
};

#endif // RYQSCHEDITEMLIST_H
