/*
 * Supplies the defaults of the Boundary family and creates the line subject for a type of it, with
 * the full task list.
 */
#include "RyQMapInfoBoundary.h"

#include <QCoreApplication>

#include "RyQLineData.h"

RyQMapInfoBoundary::RyQMapInfoBoundary(RyQMapData *mapData, const char *keyword,
                                       const char *infoName)
    : RyQMapInfoLine("Boundary", mapData, keyword, infoName)
{
  setParamDefaultColor("Color0", QColor(0xad, 0x34, 0xd0));
  setParamDefault("Size", 2);
  setParamDefault("FtFix", 0);
  setParamDefault("FtSize", 300);
  setParamDefault("Shape", "Plain");
  setParamDefault("NameRequired", 0);
}

RyQMapInfoBoundary::~RyQMapInfoBoundary() = default;

RyQLineData *RyQMapInfoBoundary::createSubject()
{
  const bool isNameRequired = getParamBool("NameRequired");
  auto *line = new RyQLineData(0, isNameRequired);
  // Only a type that requires names gets an initial one, built from the type's name: "Fence" gives
  // "New Fence".
  if (isNameRequired)
    line->setMapObjectName(
        QCoreApplication::translate("RyQMapInfo", "New %1").arg(getParamValue(NAME_KEY)));
  setTaskListInfo(line, false);
  return line;
}
