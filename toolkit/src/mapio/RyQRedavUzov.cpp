#include "RyQRedavUzov.h"

#include <QObject>
#include <cstdint>
#include <list>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"

RyQRedavUzov::RyQRedavUzov(RyQMapData *mapData, const char *keyword, const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName)
{
}

RyQRedavUzov::~RyQRedavUzov() = default;

bool RyQRedavUzov::processParams() { return false; }

int RyQRedavUzov::process(RyArgumentBuilder *args)
{
  myRefusal = QString();
  myRefusedObject = nullptr;
  myRefusedValues.clear();
  myRefusalReason = QString();
  myTakenObject = nullptr;
  if (!RYQ_ASSERT(args != NULL) || (mapData() == nullptr))
    return FAILED;
  // A file may hold any line here: one the map cannot use is refused with
  // a reason (and kept by the producer), never taken in part.
  const QString name =
      (args->getCount() >= 2) ? unquote(RyQ::toQString(args->getArg(1))) : QString();
  if (RyQ::isStringEmpty(name))
  {
    myRefusal = QObject::tr("The line names no object; it is kept in the file as it is.");
    return FAILED;
  }
  RyQCoordDataSubject *coordSubject = mapData()->findObject(name, true);
  if (coordSubject == nullptr)
    coordSubject = mapData()->findObject(name, false);
  if (coordSubject == nullptr)
  {
    myRefusal = QObject::tr("The map has no object %1 to take these values; the line is kept "
                            "in the file as it is.")
                    .arg(name);
    return FAILED;
  }
  QString reason;
  coordSubject->lock();
  const bool isTaken = myParamsHelper.parseParams(coordSubject, name, args, 2, &reason);
  coordSubject->unlock();
  if (isTaken)
  {
    myTakenObject = coordSubject;
    setReadLineKey(objectLineKey(coordSubject));
    return ADDED;
  }
  myRefusedObject = coordSubject;
  myRefusedValues = valuesText(coordSubject);
  myRefusalReason = reason;
  myRefusal = QObject::tr("The values of %1 are not read (%2); it keeps its default values, and "
                          "the line is kept in the file as it is until they are edited.")
                  .arg(name, reason);
  return FAILED;
}

std::string RyQRedavUzov::objectLineKey(RyQCoordDataSubject *coordData)
{
  // An object is known by itself: its name may be shared, also in other
  // letter case.
  return RyQKeptInfoLines::nameKey(
    "Params", std::to_string(reinterpret_cast<std::uintptr_t>(coordData)));
}

std::string RyQRedavUzov::valuesText(RyQCoordDataSubject *coordData)
{
  if (coordData == nullptr)
    return std::string();
  RyArgumentBuilder line(ARG_CAPACITY, '\0');
  coordData->lock();
  myParamsHelper.addParams(coordData, nullptr, &line);
  coordData->unlock();
  return line.getFullString();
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
      qWarning("RyQRedavUzov::addArgBuilder() error saving map object %s",
               RyLog::escaped(qUtf8Printable(name)).c_str());
    delete line;
    return isOk ? ADDED : FAILED;
  }
  lines->push_back(line);
  return ADDED;
}
