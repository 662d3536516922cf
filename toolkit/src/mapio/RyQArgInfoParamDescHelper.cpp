/*
 * Translates between map info lines that describe a config parameter and RyConfigArg objects.
 * parseParamDesc() takes the fields of the current line from the base class, checks them and adds
 * the finished parameter to a holder; addArgBuilder() goes the other way and writes a parameter as
 * a line into a list. Both directions share the key constants and the two word tables, so a line
 * written here uses words the parser knows. Numeric bounds equal to the type's extremes are left
 * out when writing and filled in again when parsing.
 */
#include "RyQArgInfoParamDescHelper.h"

#include <QtGlobal>
#include <climits>
#include <cmath>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQHasParams.h"

const QString RyQArgInfoParamDescHelper::DESC_KEY = QStringLiteral("Desc");
const QString RyQArgInfoParamDescHelper::PARENT_KEY = QStringLiteral("Parent");
const QString RyQArgInfoParamDescHelper::PRIORITY_KEY = QStringLiteral("Priority");
const QString RyQArgInfoParamDescHelper::TYPE_KEY = QStringLiteral("Type");
const QString RyQArgInfoParamDescHelper::VALUE_KEY = QStringLiteral("Value");
const QString RyQArgInfoParamDescHelper::LENGTH_KEY = QStringLiteral("Length");
const QString RyQArgInfoParamDescHelper::MIN_KEY = QStringLiteral("Min");
const QString RyQArgInfoParamDescHelper::MAX_KEY = QStringLiteral("Max");
const QString RyQArgInfoParamDescHelper::DISPLAY_KEY = QStringLiteral("Display");

// Words are matched exactly, so "important" in lower case is not found. Each number must stay
// unique within its table, because priorityName() and typeName() search by number and return the
// first hit in key order.
const std::map<std::string, int> RyQArgInfoParamDescHelper::ourPriorityMap = {
    {"Important", 0}, {"Normal", 1}, {"Detailed", 2}};

const std::map<std::string, int> RyQArgInfoParamDescHelper::ourTypeMap = {
    {"int", RyConfigArg::INT},
    {"double", RyConfigArg::DOUBLE},
    {"string", RyConfigArg::STRING},
    {"bool", RyConfigArg::BOOL}};

namespace {

// A miss returns 0, which is also the number of "Important", so callers have to look at found to
// tell the two apart.
int lookUp(const std::map<std::string, int> &table, const QString &word, bool *found)
{
  std::string key;
  RyQ::toStdString(&key, word);
  auto iter = table.find(key);
  *found = (iter != table.end());
  return *found ? iter->second : 0;
}

// A miss gives a null QString; addArgBuilder() tests for that with isEmpty() and fails the line.
QString wordOf(const std::map<std::string, int> &table, int value)
{
  for (const auto &entry : table)
    if (entry.second == value)
      return RyQ::toQString(entry.first);
  return QString();
}

} // namespace

RyQArgInfoParamDescHelper::RyQArgInfoParamDescHelper(RyQMapData *mapData, const char *keyword,
                                                     const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName)
{
  // These four fields get a fallback value. Name, Parent, Priority and Type get none here, since
  // parseParamDesc() rejects a line without them, and Min and Max get none so that a missing bound
  // can be told from a real one.
  setParamDefault(DESC_KEY, QString(""));
  setParamDefault(VALUE_KEY, QString(""));
  setParamDefault(LENGTH_KEY, 0);
  setParamDefault(DISPLAY_KEY, QString(""));
}

RyQArgInfoParamDescHelper::~RyQArgInfoParamDescHelper() = default;

bool RyQArgInfoParamDescHelper::processParams() { return false; }

// ok may be null. On a missing key or an unknown word the result is 1, the number of "Normal",
// with ok false; "Detailed" gives 2 with ok true.
int RyQArgInfoParamDescHelper::getParamPriority(const QString &key, bool *ok)
{
  bool isOk = false;
  const QString text = getParamValue(key, &isOk);
  int value = 1;
  if (isOk)
  {
    const int found = lookUp(ourPriorityMap, text, &isOk);
    if (isOk)
      value = found;
  }
  if (ok != nullptr)
    *ok = isOk;
  return value;
}

int RyQArgInfoParamDescHelper::getParamType(const QString &key, bool *ok)
{
  bool isOk = false;
  const QString text = getParamValue(key, &isOk);
  int value = 0;
  if (isOk)
    value = lookUp(ourTypeMap, text, &isOk);
  if (ok != nullptr)
    *ok = isOk;
  return value;
}

QString RyQArgInfoParamDescHelper::priorityName(int priority)
{
  return wordOf(ourPriorityMap, priority);
}

QString RyQArgInfoParamDescHelper::typeName(int type) { return wordOf(ourTypeMap, type); }

// Checks run in the order name, parent, priority, type, value, and the first failure ends the call
// with a warning, so the holder gets nothing unless all of them pass. The parent must be present,
// but its text is not used here: the holder comes from the caller. objectName only serves the last
// warning.
bool RyQArgInfoParamDescHelper::parseParamDesc(RyQHasParams *holder, const QString &objectName)
{
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQArgInfoParamDescHelper::parseParamDesc() cannot add arg with no name");
    return false;
  }
  getParamValue(PARENT_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQArgInfoParamDescHelper::parseParamDesc() cannot add arg with no parent");
    return false;
  }
  const int priority = getParamPriority(PRIORITY_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQArgInfoParamDescHelper::parseParamDesc() invalid priority = %s",
             RyLog::escaped(qPrintable(getParamValue(PRIORITY_KEY))).c_str());
    return false;
  }
  const int type = getParamType(TYPE_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQArgInfoParamDescHelper::parseParamDesc() invalid type = %s",
             RyLog::escaped(qPrintable(getParamValue(TYPE_KEY))).c_str());
    return false;
  }
  std::string stdName;
  std::string description;
  std::string displayHint;
  RyQ::toStdString(&stdName, name);
  RyQ::toStdString(&description, getParamValue(DESC_KEY));
  RyQ::toStdString(&displayHint, getParamValue(DISPLAY_KEY));

  RyConfigArg param;
  // A break inside a case leaves only the switch, so a failed conversion clears this flag and the
  // shared warning after the switch returns false.
  bool isBuilt = true;
  switch (type)
  {
  case RyConfigArg::DOUBLE:
  {
    const double value = getParamDouble(VALUE_KEY);
    // A missing Min or Max leaves that side open: with Min 0 and no Max the range runs from 0 to
    // HUGE_VAL. ok is reused for each read, so it has to be tested before the next one.
    double lower = getParamDouble(MIN_KEY, &ok);
    if (!ok)
      lower = -HUGE_VAL;
    double upper = getParamDouble(MAX_KEY, &ok);
    if (!ok)
      upper = HUGE_VAL;
    param = RyConfigArg(stdName.c_str(), value, description.c_str(), lower, upper);
    break;
  }
  case RyConfigArg::INT:
  {
    const int value = getParamInt(VALUE_KEY);
    int lower = getParamInt(MIN_KEY, &ok);
    if (!ok)
      lower = INT_MIN;
    int upper = getParamInt(MAX_KEY, &ok);
    if (!ok)
      upper = INT_MAX;
    param = RyConfigArg(stdName.c_str(), value, description.c_str(), lower, upper);
    break;
  }
  case RyConfigArg::STRING:
  {
    std::string text;
    RyQ::toStdString(&text, getParamValue(VALUE_KEY));
    const int length = getParamInt(LENGTH_KEY, &ok);
    if (!ok)
    {
      isBuilt = false;
      break;
    }
    // Length 0, the default, turns this check off. Otherwise it is compared with the byte count of
    // the converted text: "hello" with Length 7 warns, and the parameter is still built.
    if ((length != 0) && (length != static_cast<int>(text.size())))
      qWarning("RyQTaskInfoArgDesc::processParams() string arg (%s) is unexpected length (%i)",
               RyLog::escaped(text).c_str(), length);
    // The vector gives a writable, NUL-terminated array, also for an empty text, where it holds
    // just the NUL.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    param = RyConfigArg(stdName.c_str(), buffer.data(), description.c_str(), 0);
    break;
  }
  case RyConfigArg::BOOL:
  {
    const bool value = getParamBool(VALUE_KEY, &ok);
    if (!ok)
    {
      isBuilt = false;
      break;
    }
    param = RyConfigArg(stdName.c_str(), value, description.c_str());
    break;
  }
  default:
    isBuilt = false;
    break;
  }
  if (!isBuilt)
  {
    qWarning("RyQTaskInfoArgDesc::processParams() error processing param %s in object %s",
             RyLog::escaped(stdName).c_str(), RyLog::escaped(qPrintable(objectName)).c_str());
    return false;
  }
  param.setPriority(priority);
  param.setDisplayHint(displayHint.c_str());
  if (!RYQ_ASSERT(holder != NULL))
    return false;
  holder->addParam(param);
  return true;
}

// The new builder belongs to this method until push_back() hands it to the list, whose owner must
// then delete it; on failure it is deleted here. An unknown type or priority only sets isFailed,
// and the remaining fields are still appended before the line is discarded. A null holder or param
// gives NOT_HANDLED, a null list FAILED.
int RyQArgInfoParamDescHelper::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                             RyQHasParams *holder, const QString &parentName,
                                             const RyConfigArg *param)
{
  if (!RYQ_ASSERT((holder != NULL) && (param != NULL)))
    return NOT_HANDLED;
  auto *builder = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  bool isFailed = false;
  addKeyword(builder);
  addArg(builder, NAME_KEY, RyQ::toQString(param->getName()));
  addArg(builder, PARENT_KEY, parentName);
  const QString type = typeName(param->getType());
  if (type.isEmpty())
    isFailed = true;
  else
    addArg(builder, TYPE_KEY, type);
  const QString priority = priorityName(param->getPriority());
  if (priority.isEmpty())
    isFailed = true;
  else
    addArg(builder, PRIORITY_KEY, priority);
  addArg(builder, DESC_KEY, RyQ::toQString(param->getDescription()));
  switch (param->getType())
  {
  case RyConfigArg::INT:
    addArg(builder, VALUE_KEY, param->getInt());
    // An open side is not written: a range of 0 to INT_MAX yields Min 0 and no Max, which
    // parseParamDesc() reads back as the same range.
    if (param->getMinInt() != INT_MIN)
      addArg(builder, MIN_KEY, param->getMinInt());
    if (param->getMaxInt() != INT_MAX)
      addArg(builder, MAX_KEY, param->getMaxInt());
    break;
  case RyConfigArg::DOUBLE:
    addArg(builder, VALUE_KEY, param->getDouble());
    if (param->getMinDouble() != -HUGE_VAL)
      addArg(builder, MIN_KEY, param->getMinDouble());
    if (param->getMaxDouble() != HUGE_VAL)
      addArg(builder, MAX_KEY, param->getMaxDouble());
    break;
  case RyConfigArg::STRING:
    if (param->getString() != nullptr)
      addArg(builder, VALUE_KEY, RyQ::toQString(param->getString()));
    break;
  case RyConfigArg::BOOL:
    addArg(builder, VALUE_KEY, param->getBool());
    break;
  default:
    isFailed = true;
    qWarning("RyQTaskInfoArgDesc::addArgBuilder() unexpected param type = %i",
             static_cast<int>(param->getType()));
    break;
  }
  const char *hint = param->getDisplayHint();
  if ((hint != nullptr) && (*hint != '\0'))
    addArg(builder, DISPLAY_KEY, RyQ::toQString(hint));
  if (isFailed || (lines == nullptr))
  {
    delete builder;
    return FAILED;
  }
  lines->push_back(builder);
  return ADDED;
}
