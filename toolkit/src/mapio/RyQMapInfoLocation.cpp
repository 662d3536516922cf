#include "RyQMapInfoLocation.h"

#include <QCoreApplication>

#include "RyQPoseData.h"

RyQMapInfoLocation::RyQMapInfoLocation(RyQMapData *mapData, const char *keyword,
                                       const char *infoName)
    : RyQMapInfoPose("Location", mapData, keyword, infoName)
{
  setParamDefaultColor("Color0", QColor(100, 38, 118));
  setParamDefaultColor("Color1", QColor(255, 255, 255));
  setParamDefaultColor("Color2", QColor(100, 38, 118));
  setParamDefault("Size", 500);
  setParamDefault("FtFix", 0);
  setParamDefault("FtSize", 300);
  setParamDefault("Shape", "Plain");
  setParamDefault("Heading", "Optional");
  setParamDefault("NameRequired", 1);
}

RyQMapInfoLocation::~RyQMapInfoLocation() = default;

RyQPoseData *RyQMapInfoLocation::createSubject()
{
  const bool isNameRequired = getParamBool("NameRequired");
  auto *location = new RyQPoseData(0, getHeadingMode(), isNameRequired);
  if (isNameRequired)
    location->setMapObjectName(
        QCoreApplication::translate("RyQMapInfo", "New %1").arg(getParamValue(NAME_KEY)));
  setTaskListInfo(location, false);
  return location;
}
