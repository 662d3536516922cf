/*
 * Supplies the defaults of the Dock family, which decide what a saved line may leave out, and
 * creates the pose subject for a type of it. Unlike a goal, a dock takes the count, ids and labels
 * of the task list as well as the classes.
 */
#include "RyQMapInfoDock.h"

#include <QCoreApplication>

#include "RyQPoseData.h"

RyQMapInfoDock::RyQMapInfoDock(RyQMapData *mapData, const char *keyword, const char *infoName)
    : RyQMapInfoPose("Dock", mapData, keyword, infoName)
{
  setParamDefaultColor("Color0", QColor(255, 255, 0));
  setParamDefaultColor("Color1", QColor(0, 0, 0));
  setParamDefaultColor("Color2", QColor(0, 0, 0));
  setParamDefault("Size", 500);
  setParamDefault("FtFix", 0);
  setParamDefault("FtSize", 300);
  setParamDefault("Shape", "Plain");
  setParamDefault("Heading", "Optional");
}

RyQMapInfoDock::~RyQMapInfoDock() = default;

RyQPoseData *RyQMapInfoDock::createSubject()
{
  auto *dock = new RyQPoseData(0, 0, true);
  dock->setMapObjectName(QCoreApplication::translate("RyQMapInfo", "New Dock"));
  setTaskListInfo(dock, false);
  return dock;
}
