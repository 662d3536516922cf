#include "RyQMapInfoSector.h"

#include <QCoreApplication>

#include "RyQRectData.h"

RyQMapInfoSector::RyQMapInfoSector(RyQMapData *mapData, const char *keyword,
                                   const char *infoName)
    : RyQMapInfoRect("Sector", mapData, keyword, infoName)
{
  setParamDefaultColor("Color0", QColor(152, 129, 167));
  setParamDefaultColor("Color1", QColor(190, 164, 206));
  setParamDefault("Shape", "Plain");
  setParamDefault("NameRequired", 0);
}

RyQMapInfoSector::~RyQMapInfoSector() = default;

RyQRectData *RyQMapInfoSector::createSubject()
{
  const bool isNameRequired = getParamBool("NameRequired");
  auto *rect = new RyQRectData(0, isNameRequired);
  if (isNameRequired)
    rect->setMapObjectName(
        QCoreApplication::translate("RyQMapInfo", "New %1").arg(getParamValue(NAME_KEY)));
  setTaskListInfo(rect, false);
  return rect;
}
