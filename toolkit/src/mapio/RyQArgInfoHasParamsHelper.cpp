#include "RyQArgInfoHasParamsHelper.h"

#include <QtGlobal>
#include <list>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyQArgInfo.h"
#include "RyQGlobal.h"
#include "RyQHasParams.h"

RyQArgInfoHasParamsHelper::RyQArgInfoHasParamsHelper() = default;

RyQArgInfoHasParamsHelper::~RyQArgInfoHasParamsHelper() = default;

bool RyQArgInfoHasParamsHelper::parseParams(RyQHasParams *holder, const QString &objectName,
                                            RyArgumentBuilder *args, int firstIndex)
{
  if (!RYQ_ASSERT((holder != NULL) && (args != NULL)))
    return false;
  std::list<RyConfigArg> *params = holder->params();
  if (params != nullptr)
  {
    size_t index = firstIndex < 0 ? 0 : static_cast<size_t>(firstIndex);
    for (auto iter = params->begin(); (iter != params->end()) && (index < args->getCount());
         ++iter, ++index)
    {
      if (!parseParam(&(*iter), args, static_cast<int>(index)))
      {
        qDebug("RyQArgInfoHasParamsHelper::parseParams() %s parameter %s is in error (%s)",
               qPrintable(objectName), iter->getName(), args->getArg(index));
        return false;
      }
    }
  }
  return markParamsResolved(holder);
}

bool RyQArgInfoHasParamsHelper::markParamsResolved(RyQHasParams *holder)
{
  if (!RYQ_ASSERT(holder != NULL))
    return false;
  holder->setParamsInitialized(true);
  return true;
}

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

bool RyQArgInfoHasParamsHelper::addParams(RyQHasParams *holder, const RyConfigArg *last,
                                          RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((holder != NULL) && (args != NULL)))
    return false;
  std::list<RyConfigArg> *params = holder->params();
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
    text = RyQArgInfo::doubleText(param->getDouble());
    break;
  case RyConfigArg::BOOL:
    text = param->getBool() ? QString("true") : QString("false");
    break;
  case RyConfigArg::STRING:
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
