/*
 * Reads a line of "key=value" words into maps keyed by name, and writes such words back through a
 * RyArgumentBuilder. process() fills the values, lets processParams() read them through the
 * getters, then lists the words whose keys went unread, so that an edit can keep them. Looking a
 * key up with getParamValue() or isParamGiven(), or setting it with setParamValue(), therefore
 * also marks it as used. Defaults live in a map of their own and survive from one line to the
 * next, while values and used keys are reset by process().
 */
#include "RyQArgInfo.h"

#include <QLocale>
#include <QtGlobal>

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"

const QString RyQArgInfo::NAME_KEY = QStringLiteral("Name");

namespace {

// Serves values as well as keys: the maps hold std::string on both sides.
std::string toKey(const QString &text)
{
  std::string key;
  RyQ::toStdString(&key, text);
  return key;
}

} // namespace

// A null keyword or name becomes an empty string, because building a std::string from a null
// pointer is undefined.
RyQArgInfo::RyQArgInfo(RyQMapData *mapData, const char *keyword, const char *infoName)
    : myInfoName(infoName != nullptr ? infoName : ""),
      myKeyword(keyword != nullptr ? keyword : ""), myMapData(mapData)
{
}

RyQArgInfo::~RyQArgInfo() = default;

// The base class takes no line by itself and reports NOT_HANDLED.
int RyQArgInfo::addArgBuilder(std::list<RyArgumentBuilder *> *, RyQTaskListData *,
                              RyQTaskData *, RyConfigArg *)
{
  return NOT_HANDLED;
}

RyQMapData *RyQArgInfo::mapData() { return myMapData; }

void RyQArgInfo::setMapData(RyQMapData *mapData) { myMapData = mapData; }

QString RyQArgInfo::infoName() { return RyQ::toQString(myInfoName); }

QString RyQArgInfo::keyword() { return RyQ::toQString(myKeyword); }

void RyQArgInfo::clearReadLine()
{
  myReadLineKey.clear();
  myUnusedWords.clear();
  myUsedWordCount = 0;
  myUsedKeys.clear();
}

// Tells only what the line itself said: no default is used, a value put in by setParamValue()
// alone does not count as given, and the key is not marked as used.
QString RyQArgInfo::lineValue(const QString &key, bool *isGiven) const
{
  const std::string stdKey = toKey(key);
  auto given = myParamGiven.find(stdKey);
  const bool isOnLine = (given != myParamGiven.end()) && given->second;
  if (isGiven != nullptr)
    *isGiven = isOnLine;
  auto value = myParamValues.find(stdKey);
  return (isOnLine && (value != myParamValues.end())) ? RyQ::toQString(value->second) : QString("");
}

// For a line read by position instead of by key: the words from count on are the unused ones. With
// count 3 and five words, these are 3 and 4. A null args leaves the list empty.
void RyQArgInfo::setUsedWords(const RyArgumentBuilder *args, size_t count)
{
  myUsedWordCount = count;
  myUnusedWords.clear();
  if (args != nullptr)
    for (size_t i = count; i < args->getCount(); ++i)
      myUnusedWords.push_back(i);
}

int RyQArgInfo::process(RyArgumentBuilder *arg)
{
  clearParams();
  clearReadLine();
  if (!RYQ_ASSERT((arg != NULL) && (arg->getCount() > 1)))
    return 0;
  // Indexed like the words themselves. Entry 0 stays empty, as reading starts at word 1, and so
  // does the entry of a word without a key.
  std::vector<std::string> keys(arg->getCount());
  for (size_t i = 1; i < arg->getCount(); ++i)
  {
    const char *text = arg->getArg(i);
    const QString key = argKey(text);
    if (RyQ::isStringEmpty(key))
    {
      qDebug("RyQArgInfo::process() arg #%i null param name", static_cast<int>(i));
      continue;
    }
    keys[i] = toKey(key);
    // If a key comes twice on the line, the later value replaces the earlier one.
    myParamValues[keys[i]] = toKey(argValue(text));
    myParamGiven[keys[i]] = true;
  }
  // Must run before the unused words are gathered, since its lookups are what fill myUsedKeys. On
  // failure the list of unused words stays empty.
  if (!processParams())
    return FAILED;
  // What the editor does not read of the line, an edit of it keeps.
  for (size_t i = 1; i < arg->getCount(); ++i)
    if (keys[i].empty() || (myUsedKeys.count(keys[i]) == 0))
      myUnusedWords.push_back(i);
  return ADDED;
}

// An empty value counts as missing, so "Name=" falls back to the default just as an absent Name
// does. If the default is empty or absent too, the result is empty and ok is false.
QString RyQArgInfo::getParamValue(const QString &key, bool *ok)
{
  if (ok != nullptr)
    *ok = false;
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(key)))
    return QString("");
  const std::string stdKey = toKey(key);
  useKey(stdKey);
  std::string result;
  bool found = false;
  auto iter = myParamValues.find(stdKey);
  if (iter != myParamValues.end())
  {
    result = iter->second;
    found = !result.empty();
  }
  if (!found)
  {
    auto defIter = myParamDefaults.find(stdKey);
    if (defIter != myParamDefaults.end())
    {
      result = defIter->second;
      found = !result.empty();
    }
  }
  if (ok != nullptr)
    *ok = found;
  return RyQ::toQString(result);
}

// The default steps in only for a missing value, not for a malformed one: "12.5" gives 0 with ok
// false, even if a default is set.
int RyQArgInfo::getParamInt(const QString &key, bool *ok)
{
  bool isOk = false;
  const QString text = getParamValue(key, &isOk);
  int value = 0;
  if (isOk)
    value = text.toInt(&isOk, 10);
  if (!isOk)
    value = 0;
  if (ok != nullptr)
    *ok = isOk;
  return value;
}

double RyQArgInfo::getParamDouble(const QString &key, bool *ok)
{
  bool isOk = false;
  const QString text = getParamValue(key, &isOk);
  double value = 0;
  if (isOk)
    value = text.toDouble(&isOk);
  if (!isOk)
    value = 0;
  if (ok != nullptr)
    *ok = isOk;
  return value;
}

// Here ok tells only that some text was found, not that it reads as a boolean: "yes" gives false
// with ok true.
bool RyQArgInfo::getParamBool(const QString &key, bool *ok)
{
  const QString text = getParamValue(key, ok);
  return (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) ||
         (text == QLatin1String("1"));
}

// Unlike getParamValue(), this reports ok for a default that is set but empty, and leaves the
// key's use unmarked.
QString RyQArgInfo::getParamDefault(const QString &key, bool *ok)
{
  if (ok != nullptr)
    *ok = false;
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(key)))
    return QString("");
  auto iter = myParamDefaults.find(toKey(key));
  if (iter == myParamDefaults.end())
    return QString("");
  if (ok != nullptr)
    *ok = true;
  return RyQ::toQString(iter->second);
}

void RyQArgInfo::setParamDefault(const QString &key, const QString &value)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(key)))
    return;
  myParamDefaults[toKey(key)] = toKey(value);
}

void RyQArgInfo::setParamDefault(const QString &key, int value)
{
  setParamDefault(key, QString::number(value));
}

void RyQArgInfo::setParamDefault(const QString &key, double value)
{
  setParamDefault(key, doubleText(value));
}

void RyQArgInfo::setParamDefault(const QString &key, const char *value)
{
  setParamDefault(key, RyQ::toQString(value != nullptr ? value : ""));
}

// Changes the value without marking it as given, so isParamGiven() still answers for the line
// alone.
void RyQArgInfo::setParamValue(const QString &key, const QString &value)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(key)))
    return;
  useKey(toKey(key));
  myParamValues[toKey(key)] = toKey(value);
}

// Values are emptied but their keys stay in the map; getParamValue() treats such an entry as
// missing and goes on to the default.
void RyQArgInfo::clearParams()
{
  for (auto &entry : myParamValues)
    entry.second.clear();
  myParamGiven.clear();
}

bool RyQArgInfo::isParamGiven(const QString &key)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(key)))
    return false;
  useKey(toKey(key));
  auto iter = myParamGiven.find(toKey(key));
  return (iter != myParamGiven.end()) && iter->second;
}

void RyQArgInfo::addKeyword(RyArgumentBuilder *builder)
{
  if (!RYQ_ASSERT(builder != NULL))
    return;
  builder->addSplit(myKeyword.c_str());
}

void RyQArgInfo::addArg(RyArgumentBuilder *builder, const QString &key, const QString &value)
{
  if (!RYQ_ASSERT(builder != NULL))
    return;
  // The quotes enclose the whole pair, not just the value; argKey() and argValue() take them off
  // again. Both texts go in with one arg() call, so a "%2" inside the key is not replaced.
  const QString pair = QString("\"%1=%2\"").arg(key, value);
  builder->addSplit(toKey(pair).c_str());
}

void RyQArgInfo::addArg(RyArgumentBuilder *builder, const QString &key, int value)
{
  addArg(builder, key, QString::number(value));
}

void RyQArgInfo::addArg(RyArgumentBuilder *builder, const QString &key, double value)
{
  addArg(builder, key, doubleText(value));
}

void RyQArgInfo::addArg(RyArgumentBuilder *builder, const QString &key, bool value)
{
  addArg(builder, key, QString(value ? "true" : "false"));
}

// The word "Name=Dock" in its quotes has its equals sign at index 5, and the 4 characters after
// the opening quote give Name. A word with no equals sign, or one starting with it, has no key.
QString RyQArgInfo::argKey(const char *arg)
{
  if ((arg == nullptr) || (*arg == '\0'))
    return QString("");
  const QString text = RyQ::toQString(arg);
  const int equals = text.indexOf(QChar('='));
  if (equals <= 0)
    return QString();
  if (text.startsWith(QChar('"')))
    return text.mid(1, equals - 1);
  return text.left(equals);
}

QString RyQArgInfo::argValue(const char *arg)
{
  if ((arg == nullptr) || (*arg == '\0'))
    return QString();
  const QString text = RyQ::toQString(arg);
  const int equals = text.indexOf(QChar('='));
  if (equals < 0)
    return QString();
  // The length test makes sure that the closing quote lies after the equals sign. For "Name=Dock"
  // in quotes, 11 characters long, the value is the 11 - 5 - 2 = 4 characters from index 6.
  if (text.endsWith(QChar('"')) && (text.length() - 1 > equals))
    return text.mid(equals + 1, text.length() - equals - 2);
  return text.mid(equals + 1);
}

// Takes off one pair of quotes at most; a lone quote character is returned as it is, since it
// cannot be both ends.
QString RyQArgInfo::unquote(const QString &text, QChar quote)
{
  if ((text.length() > 1) && text.startsWith(quote) && text.endsWith(quote))
    return text.mid(1, text.length() - 2);
  return text;
}

QString RyQArgInfo::doubleText(double value)
{
  // The shortest digits that read back as the same double: 0.1 is written as 0.1, without a tail
  // of rounding digits.
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
