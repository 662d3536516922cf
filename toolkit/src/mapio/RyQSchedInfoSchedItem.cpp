/*
 * Holds what the scheduled items share: reading a time from word 2 and a duration from word 3, and
 * writing keyword, name, time and duration as the first four words of a line. Subclasses make
 * their own items, fill them through these helpers and add further words to the line. A time of
 * day is kept as a date and time on one fixed day, of which only the time is written.
 */
#include "RyQSchedInfoSchedItem.h"

#include <QDateTime>
#include <QRegularExpression>

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQTaskData.h"

RyQSchedInfoSchedItem::RyQSchedInfoSchedItem(RyQMapData *mapData, const char *keyword,
                                             const char *infoName)
    : RyQRouteInfoTask(mapData, keyword, infoName)
{
}

RyQSchedInfoSchedItem::~RyQSchedInfoSchedItem() = default;


// Returns an invalid time for anything refused. "9:05" gives 9 hours and 5 minutes; "9:5" fails
// the pattern, which leaves hours at -1; "24:00" fits the pattern but fails the range check.
QTime RyQSchedInfoSchedItem::parseTime(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (args->getCount() >= 4)))
    return QTime();
  const QString text = unquotedArg(args, 2);
  if (text.isEmpty())
    return QTime();
  // Times typed by hand may carry a one-digit hour ("9:00"); the written
  // form has two digits everywhere.  Anything else is refused: read by
  // position, "9.00" or a stray word would silently become midnight.
  static const QRegularExpression pattern(
      QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?$"));
  const QRegularExpressionMatch match = pattern.match(text);
  const int hours = match.hasMatch() ? match.captured(1).toInt() : -1;
  const int minutes = match.hasMatch() ? match.captured(2).toInt() : -1;
  const int seconds = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
  const int msecs = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
  if ((hours < 0) || (hours > 23) || (minutes < 0) || (minutes > 59) || (seconds > 59))
  {
    qWarning("RyQSchedInfoSchedItem::parseTime() refused the time \"%s\": a time of day is "
             "written hh:mm, from 00:00 to 23:59",
             RyLog::escaped(qPrintable(text)).c_str());
    return QTime();
  }
  return QTime(hours, minutes, seconds, msecs);
}

// Text that is no whole number gives -1, while a negative number comes back as it is, so callers
// must test for less than 0 and not just for -1. Zero is accepted.
int RyQSchedInfoSchedItem::parseDuration(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (args->getCount() >= 4)))
    return -1;
  bool ok = false;
  const int duration = RyQ::toQString(args->getArg(3)).toInt(&ok, 10);
  return ok ? duration : -1;
}

// Check the time before calling this: Qt turns an invalid time on a valid date into midnight, and
// the error would no longer show.
QDateTime RyQSchedInfoSchedItem::timeOfDay(const QTime &time)
{
  return QDateTime(QDate(1970, 1, 1), time);
}

// Sets both values or neither, so a refused line leaves the item as it was. The item stays the
// caller's to delete.
bool RyQSchedInfoSchedItem::readTimeAndDuration(RyArgumentBuilder *args, RyQHasSchedTime *item)
{
  const QTime time = parseTime(args);
  const int duration = parseDuration(args);
  // A file's time or duration that is none refuses the line.
  if (!time.isValid() || (duration < 0))
  {
    qWarning("RyQSchedInfoSchedItem::readTimeAndDuration() no time or duration in \"%s\"",
             RyLog::escaped(args->getFullString()).c_str());
    return false;
  }
  item->setTime(timeOfDay(time));
  item->setDuration(duration);
  return true;
}

// The line returned is already in the list. A caller that gives it up must take it out of the list
// before deleting it.
RyArgumentBuilder *RyQSchedInfoSchedItem::appendItemLine(std::list<RyArgumentBuilder *> *lines,
                                                         RyQTaskData *task,
                                                         RyQHasSchedTime *item)
{
  RyArgumentBuilder *line = newLine();
  addText(line, keyword());
  addQuoted(line, task->taskName());
  addText(line, item->time().time().toString("hh:mm"));
  addText(line, QString::number(item->duration()));
  lines->push_back(line);
  return line;
}

// A null task fails the cast as well and is not handled. On ADDED exactly one line was put at the
// back of the list, which subclasses rely on to extend it; otherwise the list is unchanged.
int RyQSchedInfoSchedItem::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                         RyQTaskListData *, RyQTaskData *task, RyConfigArg *)
{
  RyQHasSchedTime *item = dynamic_cast<RyQHasSchedTime *>(task);
  if ((item == nullptr) || (lines == nullptr))
    return NOT_HANDLED;
  if (!isWritableText(task->taskName()))
  {
    qWarning("RyQSchedInfoSchedItem::addArgBuilder() cannot save item %s: its name holds a tab, a "
             "line break or a letter outside Latin-1",
             RyLog::escaped(qPrintable(task->taskName())).c_str());
    return FAILED;
  }
  appendItemLine(lines, task, item);
  return ADDED;
}
