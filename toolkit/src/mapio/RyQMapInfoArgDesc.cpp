/*
 * Attaches parameter descriptions from a map file to object types that are already registered, and
 * writes them back. processParams() looks up the parent's prototype and has the base helper parse
 * the description into it, so the line of a type must be read before the lines of its parameters.
 * addArgBuilder() goes the opposite way, from the params held by the prototype to lines.
 */
#include "RyQMapInfoArgDesc.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"

RyQMapInfoArgDesc::RyQMapInfoArgDesc(RyQMapData *mapData, const char *keyword,
                                     const char *infoName)
    : RyQArgInfoParamDescHelper(mapData, keyword, infoName)
{
}

RyQMapInfoArgDesc::~RyQMapInfoArgDesc() = default;

bool RyQMapInfoArgDesc::processParams()
{
  if (!RYQ_ASSERT(mapData() != NULL))
    return false;
  bool ok = false;
  const QString parent = getParamValue(PARENT_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQMapInfoArgDesc::processParams() cannot add arg with no parent");
    return false;
  }
  RyQMapPrototypeMgr *mgr = mapData()->getPrototypeMgr();
  // A file may name a type that no line made: the line is refused.
  RyQCoordDataSubject *prototype = mgr->subjectPrototype(parent);
  if (prototype == nullptr)
  {
    qWarning("RyQMapInfoArgDesc::processParams() no type %s to add an arg to",
             RyLog::escaped(qUtf8Printable(parent)).c_str());
    return false;
  }
  const QString type = prototype->getType();
  const bool result = parseParamDesc(prototype, type);
  // Only lines of the "MapInfo" section get a key. It joins type and parameter name, because
  // different types may have parameters of the same name.
  if (result && (myInfoName == "MapInfo"))
  {
    std::string typeName;
    std::string paramName;
    RyQ::toStdString(&typeName, type);
    RyQ::toStdString(&paramName, getParamValue(NAME_KEY));
    setReadLineKey(RyQKeptInfoLines::nameKey(myKeyword, typeName, paramName));
  }
  std::list<RyConfigArg> *params = prototype->params();
  // Looks at the params the prototype holds by now, so this also applies when the current line
  // failed to parse but an earlier one succeeded.
  if (!prototype->isNameRequired() && (params != nullptr) && !params->empty())
  {
    qDebug("RyQMapInfoArgDesc::processParams() map object type %s has args but name is not "
           "required, overriding",
           RyLog::escaped(qUtf8Printable(type)).c_str());
    // The name is the type itself unless there is a display text: "Shelf" gives "New Shelf".
    QString name = type;
    const QString display = mgr->toDisplay(type);
    if (!display.isEmpty())
      name = QCoreApplication::translate("RyQMapInfoArgDesc", "New %1").arg(display);
    if (!name.isEmpty())
      prototype->setMapObjectName(name);
    prototype->setNameRequired(true);
  }
  return result;
}

int RyQMapInfoArgDesc::addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &type)
{
  if (!RYQ_ASSERT(mapData() != NULL))
    return FAILED;
  RyQCoordDataSubject *prototype = mapData()->getPrototypeMgr()->subjectPrototype(type);
  if (!RYQ_ASSERT(prototype != NULL))
    return FAILED;
  std::list<RyConfigArg> *params = prototype->params();
  if (params == nullptr)
    return ADDED;
  for (const RyConfigArg &param : *params)
  {
    // Stops at the first parameter that fails; lines added for the ones before it stay in the
    // list.
    const int result = RyQArgInfoParamDescHelper::addArgBuilder(lines, prototype, type, &param);
    if (result != ADDED)
      return result;
  }
  return ADDED;
}
