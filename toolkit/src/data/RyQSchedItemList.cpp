/*
 * Keeps pointers to schedule items in order of start time and can delete them when asked to.
 * sort() and inSort() share compareItems(), and inSort() needs a list that is already sorted. With
 * auto-delete on, clear() deletes the items, and so do the destructor and assignment, which call
 * it.
 */
#include "RyQSchedItemList.h"

#include <algorithm>

#include "RyQGlobal.h"

RyQSchedItemList::RyQSchedItemList() : myIsAutoDelete(false) {}

// The copy shares the item pointers but starts without auto-delete, so the items are not deleted
// twice.
RyQSchedItemList::RyQSchedItemList(const RyQSchedItemList &other)
  : QList<RyQHasSchedTime *>(other), myIsAutoDelete(false)
{
}

RyQSchedItemList &RyQSchedItemList::operator=(const RyQSchedItemList &other)
{
  if (this != &other)
  {
    clear();
    QList<RyQHasSchedTime *>::operator=(other);
  }
  return *this;
}

RyQSchedItemList::~RyQSchedItemList() { clear(); }

void RyQSchedItemList::sort()
{
  std::stable_sort(begin(), end(), [](RyQHasSchedTime *a, RyQHasSchedTime *b) {
    return compareItems(a, b) < 0;
  });
}

void RyQSchedItemList::inSort(RyQHasSchedTime *item)
{
  // Places the item after those with an equal time, which keeps insertion order just as the stable
  // sort does.
  auto position = std::upper_bound(begin(), end(), item,
                                   [](RyQHasSchedTime *a, RyQHasSchedTime *b) {
                                     return compareItems(a, b) < 0;
                                   });
  insert(position, item);
}

void RyQSchedItemList::clear()
{
  if (myIsAutoDelete)
  {
    const QList<RyQHasSchedTime *> items = *this;
    QList<RyQHasSchedTime *>::clear();
    qDeleteAll(items);
    return;
  }
  QList<RyQHasSchedTime *>::clear();
}

long long RyQSchedItemList::compareItems(RyQHasSchedTime *schedItem1, RyQHasSchedTime *schedItem2)
{
  if (!RYQ_ASSERT((schedItem1 != NULL) && (schedItem2 != NULL)))
    return 0;
  const QDateTime time1 = schedItem1->time();
  const QDateTime time2 = schedItem2->time();
  // The result is in seconds, positive when the first item is later. Next day 00:30 against 23:30
  // gives 86400 - 82800 = 3600. If a date is missing, daysTo() is 0 and the clock times decide.
  return static_cast<long long>(time2.date().daysTo(time1.date())) * 86400 +
         time2.time().secsTo(time1.time());
}
