/*
 * Moves a holder's typed parameters to and from the words of a line, matched by position and not
 * by name. parseParams() converts words through parseParam() in the order of the holder's list,
 * and marks the parameters as initialized once all the given values are accepted. addParams() goes
 * the other way, writing each value through addParam() in the same order. That order is the only
 * link between a word and its parameter, so changing the list's order changes the meaning of lines
 * already written.
 */
#include "RyQArgInfoHasParamsHelper.h"

#include <QObject>
#include <QtGlobal>
#include <list>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQArgInfo.h"
#include "RyQGlobal.h"
#include "RyQHasParams.h"

RyQArgInfoHasParamsHelper::RyQArgInfoHasParamsHelper() = default;

RyQArgInfoHasParamsHelper::~RyQArgInfoHasParamsHelper() = default;

bool RyQArgInfoHasParamsHelper::parseParams(RyQHasParams *holder, const QString &objectName,
                                            RyArgumentBuilder *args, int firstIndex,
                                            QString *reason)
{
  if (reason != nullptr)
    reason->clear();
  if (!RYQ_ASSERT((holder != NULL) && (args != NULL)))
    return false;
  // The values are read into a copy, which the holder takes only once all
  // of them are read: a line is taken whole or not at all.
  std::list<RyConfigArg> *params = holder->params();
  std::list<RyConfigArg> values;
  if (params != nullptr)
    values = *params;
  const size_t first = firstIndex < 0 ? 0 : static_cast<size_t>(firstIndex);
  // The count is compared first because the subtraction is unsigned and would wrap. Five words
  // read from index 2 give 3 values; a start beyond the end gives 0.
  const size_t given = args->getCount() > first ? args->getCount() - first : 0;
  // Doubles as the failure flag: once it holds text, the loop ends and nothing is copied to the
  // holder.
  QString why;
  // A value no parameter takes would be lost.
  if (given > values.size())
    why = QObject::tr("%1 has %2 parameters, the line gives %3 values")
              .arg(objectName, QString::number(values.size()), QString::number(given));
  size_t index = first;
  // Fewer words than parameters is no error: the remaining parameters keep the values copied from
  // the holder.
  for (auto iter = values.begin();
       why.isEmpty() && (iter != values.end()) && (index < args->getCount()); ++iter, ++index)
    if (!parseParam(&(*iter), args, static_cast<int>(index)))
    {
      // The names and values come from a map file, which may be a robot's.
      qDebug("RyQArgInfoHasParamsHelper::parseParams() %s parameter %s is in error (%s)",
             RyLog::escaped(qUtf8Printable(objectName)).c_str(),
             RyLog::escaped(iter->getName()).c_str(), RyLog::escaped(args->getArg(index)).c_str());
      why = QObject::tr("its parameter %1 cannot take the value %2")
                .arg(RyQ::toQString(iter->getName()), RyQ::toQString(args->getArg(index)));
    }
  if (!why.isEmpty())
  {
    if (reason != nullptr)
      *reason = why;
    return false;
  }
  if (params != nullptr)
    *params = values;
  // Also reached when the holder has no list and the line gives no values, which counts as
  // success.
  return markParamsResolved(holder);
}

bool RyQArgInfoHasParamsHelper::markParamsResolved(RyQHasParams *holder)
{
  if (!RYQ_ASSERT(holder != NULL))
    return false;
  holder->setParamsInitialized(true);
  return true;
}

// Fails both when the word does not convert to the parameter's type and when the parameter's own
// setter refuses the converted value.
bool RyQArgInfoHasParamsHelper::parseParam(RyConfigArg *param, RyArgumentBuilder *args,
                                           int index)
{
  if (!RYQ_ASSERT((param != NULL) && (args != NULL)) || (index < 0))
    return false;
  const size_t at = static_cast<size_t>(index);
  bool ok = false;
  switch (param->getType())
  {
  case RyConfigArg::INT:
  {
    const int value = args->getIntAt(at, &ok);
    return ok && param->setInt(value);
  }
  case RyConfigArg::DOUBLE:
  {
    const double value = args->getDoubleAt(at, &ok);
    return ok && param->setDouble(value);
  }
  case RyConfigArg::STRING:
  {
    const char *text = args->getArg(at);
    if (text == nullptr)
      return false;
    std::string value;
    // Takes off the quotes that addParam() puts around a string.
    RyQ::toStdString(&value, RyQArgInfo::unquote(RyQ::toQString(text)));
    return param->setString(value.c_str());
  }
  case RyConfigArg::BOOL:
  {
    const bool value = args->getBoolAt(at, &ok);
    return ok && param->setBool(value);
  }
  default:
    qWarning("Unexpected parameter type: %i", static_cast<int>(param->getType()));
    return false;
  }
}

// Writes up to and including last, which is compared by address and so must point into the
// holder's own list; a copy, or null, never matches and the whole list is written. The first
// failure stops the loop, but words added before it stay in args.
bool RyQArgInfoHasParamsHelper::addParams(RyQHasParams *holder, const RyConfigArg *last,
                                          RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((holder != NULL) && (args != NULL)))
    return false;
  std::list<RyConfigArg> *params = holder->params();
  // No parameter list means nothing to write, which is a success.
  if (params == nullptr)
    return true;
  bool result = true;
  for (const RyConfigArg &param : *params)
  {
    result = addParam(&param, args);
    if (!result || (&param == last))
      break;
  }
  return result;
}

bool RyQArgInfoHasParamsHelper::addParam(const RyConfigArg *param, RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT(args != NULL) || !RYQ_ASSERT(param != NULL))
    return false;
  QString text;
  switch (param->getType())
  {
  case RyConfigArg::INT:
    text = QString::number(param->getInt());
    break;
  case RyConfigArg::DOUBLE:
    // Written so that the text reads back as the same double.
    text = RyQArgInfo::doubleText(param->getDouble());
    break;
  case RyConfigArg::BOOL:
    text = param->getBool() ? QString("true") : QString("false");
    break;
  case RyConfigArg::STRING:
    // The quotes are written even around an empty string, so it still has a text of its own on the
    // line.
    text = QString("\"%1\"").arg(RyQ::toQString(param->getString() != nullptr ? param->getString() : ""));
    break;
  default:
    qWarning("Unexpected parameter type: %i", static_cast<int>(param->getType()));
    return false;
  }
  std::string value;
  RyQ::toStdString(&value, text);
  args->addSplit(value.c_str());
  return true;
}
