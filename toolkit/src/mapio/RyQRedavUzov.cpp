#include "RyQRedavUzov.h"

#include "RyArgumentBuilder.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"

RyQRedavUzov::RyQRedavUzov(RyQMapData *mapData, const char *keyword, const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName)
{
}

RyQRedavUzov::~RyQRedavUzov() = default;

bool RyQRedavUzov::processParams() { return false; }

int RyQRedavUzov::process(RyArgumentBuilder *args)
{
  if (!RYQ_ASSERT((args != NULL) && (args->getCount() >= 2)))
    return FAILED;
  const QString mapObjectName = unquote(RyQ::toQString(args->getArg(1)));
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(mapObjectName)))
    return FAILED;
  if (mapData() == nullptr)
    return FAILED;
  RyQCoordDataSubject *coordSubject = mapData()->findObject(mapObjectName, true);
  if (coordSubject == nullptr)
    coordSubject = mapData()->findObject(mapObjectName, false);
  if (!RYQ_ASSERT(coordSubject != NULL))
    return FAILED;
  return myParamsHelper.parseParams(coordSubject, mapObjectName, args, 2) ? ADDED : FAILED;
}

int RyQRedavUzov::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                RyQCoordDataSubject *coordData)
{
  if (!RYQ_ASSERT(coordData != NULL))
    return NOT_HANDLED;
  if (!RYQ_ASSERT(mapData() != NULL))
    return NOT_HANDLED;
  const QString name = coordData->getMapObjectName();
  RyArgumentBuilder *line = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  addKeyword(line);
  std::string bytes;
  RyQ::toStdString(&bytes, QString("\"%1\"").arg(name));
  line->addSplit(bytes.c_str());
  bool isOk = !name.contains(QChar('"'));
  if (isOk)
    isOk = myParamsHelper.addParams(coordData, nullptr, line);
  if (isOk && (coordData->params() != nullptr))
    for (const RyConfigArg &param : *coordData->params())
      if ((param.getType() == RyConfigArg::STRING) && (param.getString() != nullptr) &&
          QByteArray(param.getString()).contains('"'))
        isOk = false;
  if (!isOk || (lines == nullptr))
  {
    if (!isOk)
      qWarning("RyQRedavUzov::addArgBuilder() error saving map object %s", qPrintable(name));
    delete line;
    return isOk ? ADDED : FAILED;
  }
  lines->push_back(line);
  return ADDED;
}
