#include "RyQMapFileText.h"

#include <QCoreApplication>
#include <cstring>

#include "RyMapInterface.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapProducer.h"

namespace
{
const char *const ROUTE_INFO = "RouteInfo:";
const char *const SCHED_INFO = "SchedInfo:";
/// "hh:mm" of a scheduled item's time.
const size_t TIME_TEXT = 5;
/// Widest minutes of a scheduled item's duration (an int).
const size_t DURATION_TEXT = 11;
/// "yyyy-mm-dd" of a holiday (Qt's ISO date holds years up to 9999).
const size_t DATE_TEXT = 10;

/// The room of a name on "<keyword> <word> "<name>"" and the given
/// characters after it.
int roomAfter(const char *keyword, const char *word, size_t after)
{
  const size_t others = std::strlen(keyword) + 1 + std::strlen(word) + 1 + 2 + after;
  return static_cast<int>(RyMapInterface::roomForTexts(others));
}

/// A quoted field as a file held it (RyMapObject::getNameAsRead) as the
/// text it stands for there: between its quotes, each escaped blank a
/// blank, runs of blanks and tabs as they are; null for no field.
QString asWritten(const std::string &field)
{
  if (field.size() < 2)
    return QString();
  std::string text;
  for (size_t i = 1; i + 1 < field.size(); ++i)
    if (!(field[i] == '\\' && field[i + 1] == ' '))
      text += field[i];
  return RyQ::toQString(text.c_str());
}
} // namespace

RyQMapFileText::Problem RyQMapFileText::problem(const QString &text, int maxLength)
{
  for (const QChar c : text)
  {
    if (c.unicode() > 0xFF)
      return OUTSIDE_LATIN1;
    // Control characters as the name fields refuse them: C0, DEL and C1.
    if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
      return REFUSED_CHARACTER;
  }
  if (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
    return BLANK_AT_END;
  if (text.contains(QLatin1String("  ")))
    return DOUBLED_BLANK;
  if (text.contains(QLatin1String("\\ ")))
    return BACKSLASH_BEFORE_BLANK;
  std::string bytes;
  RyQ::toStdString(&bytes, text);
  // The library's rule of the reader, which the checks above spell out
  // for the words that tell the user.
  if (!RyMapInterface::isQuotedTextKept(bytes))
    return REFUSED_CHARACTER;
  if (maxLength >= 0 && text.size() > maxLength)
    return TOO_LONG;
  return NO_PROBLEM;
}

bool RyQMapFileText::isWritable(const QString &text)
{
  for (const QChar c : text)
    if (c.unicode() > 0xFF)
      return false;
  std::string bytes;
  RyQ::toStdString(&bytes, text);
  return RyMapInterface::isQuotable(bytes);
}

std::string RyQMapFileText::quoted(const QString &text)
{
  std::string bytes;
  RyQ::toStdString(&bytes, text);
  return RyMapInterface::quoteText(bytes);
}

QString RyQMapFileText::problemWords(Problem problem)
{
  switch (problem)
  {
  case REFUSED_CHARACTER:
    return QCoreApplication::translate("RyQMapFileText",
                                       "holds a double quote or a control character");
  case OUTSIDE_LATIN1:
    return QCoreApplication::translate("RyQMapFileText", "holds a letter outside Latin-1");
  case BLANK_AT_END:
    return QCoreApplication::translate("RyQMapFileText", "begins or ends with a blank");
  case DOUBLED_BLANK:
    return QCoreApplication::translate("RyQMapFileText", "holds two blanks in a row");
  case BACKSLASH_BEFORE_BLANK:
    return QCoreApplication::translate("RyQMapFileText", "holds a backslash before a blank");
  case TOO_LONG:
    return QCoreApplication::translate("RyQMapFileText", "is longer than its line can hold");
  case NO_PROBLEM:
    break;
  }
  return QString();
}

QString RyQMapFileText::shownText(const QString &text)
{
  const int SHOWN = 60;
  return text.size() > SHOWN ? text.left(SHOWN) + QChar(0x2026) : text;
}

QStringList RyQMapFileText::findTextsNotKept(RyQMapData *mapData)
{
  QStringList found;
  if (mapData == nullptr)
    return found;
  auto note = [&found](const QString &kind, const QString &name, const QString &what,
                       const QString &text) {
    const Problem p = problem(text);
    if (p == NO_PROBLEM)
      return;
    found.append(QCoreApplication::translate("RyQMapFileText", "%1 \"%2\": its %3 %4")
                   .arg(kind, shownText(name), what, problemWords(p)));
  };
  const QString nameWord = QCoreApplication::translate("RyQMapFileText", "name");
  const QString descriptionWord = QCoreApplication::translate("RyQMapFileText", "description");
  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  auto kindOf = [prototypes](const QString &type) {
    const QString display = prototypes != nullptr ? prototypes->toDisplay(type) : QString();
    return display.isEmpty() ? type : display;
  };
  const QStringList types = prototypes != nullptr ? prototypes->registeredTypes() : QStringList();
  for (const QString &type : types)
  {
    if (mapData->isDataLineType(type))
      continue;
    const QString kind = kindOf(type);
    for (RyQCoordDataSubject *object : mapData->objects(type, true))
    {
      const QString name = object->getMapObjectName();
      note(kind, name, nameWord, name);
      note(kind, name, descriptionWord, object->getDescription());
    }
  }
  // Texts the file holds in a form the reader changes (a run of blanks, a
  // tab): the map shows them as read, and a save writes them back as the
  // file held them.
  auto *producer = qobject_cast<RyQUmboMapProducer *>(mapData->getMapProducer());
  RyMapSimple *map = producer != nullptr ? producer->getUmboMap() : nullptr;
  if (map != nullptr)
  {
    map->lock();
    static const std::list<RyMapObject *> none;
    const std::list<RyMapObject *> *objects = map->getMapObjects();
    for (const RyMapObject *object : objects != nullptr ? *objects : none)
    {
      if (object == nullptr)
        continue;
      const QString kind = kindOf(RyQ::toQString(object->getBaseType()));
      const QString nameAsRead = asWritten(object->getNameAsRead());
      const QString name = nameAsRead.isNull() ? RyQ::toQString(object->getName()) : nameAsRead;
      auto noteAsRead = [&](const QString &what, const char *text, const QString &asRead) {
        if (!asRead.isNull() && (problem(RyQ::toQString(text)) == NO_PROBLEM))
          note(kind, name, what, asRead);
      };
      noteAsRead(nameWord, object->getName(), nameAsRead);
      noteAsRead(descriptionWord, object->getDescription(),
                 asWritten(object->getDescriptionAsRead()));
    }
    map->unlock();
  }
  for (const int index : {int(RyQMapData::ROUTE_LIST), int(RyQMapData::MACRO_TASK_LIST),
                          int(RyQMapData::SAVED_SCHEDULE_LIST),
                          int(RyQMapData::HOLIDAY_SCHEDULE_LIST)})
  {
    RyQTaskListData *list = mapData->taskList(index);
    if (list == nullptr)
      continue;
    for (int i = 0; i < list->count(); ++i)
    {
      RyQTaskData *task = list->task(i);
      if (task != nullptr)
        note(list->itemTypeName(), task->taskName(), nameWord, task->taskName());
    }
  }
  return found;
}

int RyQMapFileText::maxRouteNameLength()
{
  // Also "RouteInfo: Route "<name>"" and "SchedInfo: GroupRoute "<name>"",
  // both shorter.
  return roomAfter(SCHED_INFO, "Route", 1 + TIME_TEXT + 1 + DURATION_TEXT);
}

int RyQMapFileText::maxMacroNameLength()
{
  // Also "RouteInfo: Macro "<name>"", shorter.
  return roomAfter(ROUTE_INFO, "MacroTask", 0);
}

int RyQMapFileText::maxScheduleNameLength(bool isHoliday)
{
  return isHoliday ? roomAfter(SCHED_INFO, "Holiday", 1 + DATE_TEXT)
                   : roomAfter(SCHED_INFO, "Saved", 0);
}
