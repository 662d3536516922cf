/*
 * Keeps a current text and a list of earlier ones, newest first, and stores both under a group
 * chosen at construction. Setting a new current text moves the old one to the front of the list,
 * and the length limit drops texts from the far end. Loading fills the members directly, restoring
 * the limit before the entries. Subclasses reuse the loading and saving steps for the same group.
 */
#include "RyQStringHistoryUserPrefs.h"

#include <QCoreApplication>
#include <QSettings>

#include "RyQGlobal.h"

namespace {
const int DEFAULT_MAX_HISTORY_COUNT = 5;
const char *const HISTORY_GROUP = "/History";
} // namespace

RyQStringHistoryUserPrefs::RyQStringHistoryUserPrefs(const QString &group,
                                                     bool isPersistent,
                                                     QObject *parent,
                                                     const char *name)
  : RyQUserPrefs(parent, name),
    myGroup(group),
    myCurrent(),
    myMaxHistoryCount(DEFAULT_MAX_HISTORY_COUNT),
    myHistory()
{
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQStringHistoryUserPrefs::~RyQStringHistoryUserPrefs() = default;

QString RyQStringHistoryUserPrefs::getCurrent() { return myCurrent; }

int RyQStringHistoryUserPrefs::getMaxHistoryCount() { return myMaxHistoryCount; }

QStringList RyQStringHistoryUserPrefs::getHistory() { return myHistory; }

// With "a" current and a history of b, c, setting "c" first takes c out of the history and then
// puts a in front, giving a, b. Setting an empty text clears the current one but still keeps the
// previous one in the history.
void RyQStringHistoryUserPrefs::setCurrent(const QString &text)
{
  if (text == myCurrent)
    return;
  const QString previous = myCurrent;
  myCurrent = text;
  if (!text.isNull())
    myHistory.removeOne(text);
  if (!previous.isEmpty())
  {
    // Removed before it is put in front, so that a text occurs once and moves up instead of being
    // repeated.
    myHistory.removeOne(previous);
    myHistory.prepend(previous);
  }
  while (myHistory.size() > myMaxHistoryCount)
    myHistory.removeLast();
  emit prefsChanged();
}

void RyQStringHistoryUserPrefs::setMaxHistoryCount(int maxCount)
{
  if (maxCount == myMaxHistoryCount)
    return;
  // Zero is allowed and means that no history is kept; a negative limit is refused and the old one
  // stays.
  if (!RYQ_ASSERT(maxCount >= 0))
    return;
  myMaxHistoryCount = maxCount;
  while (myHistory.size() > myMaxHistoryCount)
    myHistory.removeLast();
  emit prefsChanged();
}

bool RyQStringHistoryUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *history = qobject_cast<RyQStringHistoryUserPrefs *>(other);
  if (history == nullptr)
    return false;
  // The group is not copied, so the object goes on saving in its own place; clone passes the group
  // to the constructor instead. No signal is sent.
  myCurrent = history->myCurrent;
  myMaxHistoryCount = history->myMaxHistoryCount;
  myHistory = history->myHistory;
  return true;
}

RyQUserPrefs *RyQStringHistoryUserPrefs::clone()
{
  auto *copy = new RyQStringHistoryUserPrefs(myGroup, false);
  copy->RyQStringHistoryUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQStringHistoryUserPrefs::createDefault()
{
  return new RyQStringHistoryUserPrefs(myGroup, false);
}

QString RyQStringHistoryUserPrefs::getGroup() { return myGroup; }

void RyQStringHistoryUserPrefs::doSaveState(QSettings *settings)
{
  if (!writeEntry(settings, "/current", myCurrent))
    qDebug("RyQStringHistoryUserPrefs::saveState() error saving current entry");

  settings->beginGroup(HISTORY_GROUP);
  const int count = static_cast<int>(myHistory.size());
  if (!writeEntry(settings, "/count", count))
    qDebug("RyQStringHistoryUserPrefs::saveState() error saving history count");
  if (!writeEntry(settings, "/maxCount", myMaxHistoryCount))
    qDebug("RyQStringHistoryUserPrefs::saveState() error saving maxCount");
  for (int i = 0; i < count; ++i)
  {
    if (!writeEntry(settings, QString("/history_%1").arg(i), myHistory.at(i)))
      qDebug("RyQStringHistoryUserPrefs::saveState() error saving history %i", i);
  }
  // Entries of an earlier, longer history would otherwise come back.
  for (int i = count; i < myMaxHistoryCount; ++i)
    removeEntry(settings, QString("/history_%1").arg(i));
  settings->endGroup();
}

// Keeps a damaged count from driving a huge loop. With a stored count of 1000000 and the keys
// count, maxCount and history_0 to history_2, the result is 5; the readers skip the indexes 3 and
// 4, which do not exist.
int RyQStringHistoryUserPrefs::boundedHistoryCount(QSettings *settings,
                                                   int storedCount)
{
  if (storedCount <= 0)
    return 0;
  const int entries = static_cast<int>(entryList(settings, HISTORY_GROUP).size());
  return qMin(storedCount, entries);
}

void RyQStringHistoryUserPrefs::doReadState(QSettings *settings)
{
  // Assigned directly, because setCurrent would push the text held so far into the history and
  // send a signal.
  myCurrent = readEntry(settings, "/current", QString());

  bool ok = false;
  const int storedCount = readNumEntry(settings, HISTORY_GROUP + QString("/count"), 0, &ok);
  if (!ok)
    qDebug("RyQStringHistoryUserPrefs::readState() error reading history count");
  // Must run before the group is opened below, since it opens the same group itself.
  const int count = boundedHistoryCount(settings, storedCount);

  settings->beginGroup(HISTORY_GROUP);
  const int maxCount = readNumEntry(settings, "/maxCount", myMaxHistoryCount, &ok);
  if (!ok)
    qDebug("RyQStringHistoryUserPrefs::readState() error reading maxCount");
  // Comes before the entries are appended, as it cuts the list held at this moment. A negative
  // stored limit is refused by the setter.
  setMaxHistoryCount(maxCount);

  for (int i = 0; i < count; ++i)
  {
    const QString text = readEntry(settings, QString("/history_%1").arg(i), QString(), &ok);
    if (!ok)
    {
      qDebug("RyQStringHistoryUserPrefs::readState() error reading history %i", i);
      continue;
    }
    if (text.isEmpty() || myHistory.contains(text))
      continue;
    myHistory.append(text);
  }
  settings->endGroup();
}
