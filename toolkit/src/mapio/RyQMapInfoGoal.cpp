/*
 * Supplies the defaults of the Goal family, adjusts one colour before the pose code reads the
 * params, and creates the goal subject, which takes only task classes from the line.
 */
#include "RyQMapInfoGoal.h"

#include <QCoreApplication>

#include "RyQGlobal.h"
#include "RyQGoalData.h"

RyQMapInfoGoal::RyQMapInfoGoal(RyQMapData *mapData, const char *keyword, const char *infoName)
    : RyQMapInfoPose("Goal", mapData, keyword, infoName)
{
  setParamDefaultColor("Color0", QColor(0, 128, 128));
  setParamDefaultColor("Color1", QColor(0, 255, 255));
  setParamDefaultColor("Color2", QColor(0, 0, 0));
  setParamDefault("Size", 400);
  setParamDefault("FtFix", 0);
  setParamDefault("FtSize", 300);
  setParamDefault("Shape", "Plain");
  setParamDefault("Heading", "Optional");
}

RyQMapInfoGoal::~RyQMapInfoGoal() = default;

bool RyQMapInfoGoal::processParams()
{
  // Has to happen before the base class reads the colours. A Plain goal with Color0 "0xff0000" and
  // no Color2 gets red as its third colour instead of the default black.
  if (!isParamGiven("Color2") && (getParamValue("Shape") == QLatin1String("Plain")))
    setParamValue("Color2", getParamValue("Color0"));
  return RyQMapInfoPose::processParams();
}

// Left empty on purpose: createSubject() ignores the task list keys for goals, so none are
// written, while addTaskClassArgs() still writes the classes.
void RyQMapInfoGoal::addTaskListArgs(RyArgumentBuilder *, const QString &, RyQMapPrototypeMgr *,
                                     RyQMapCoordItem *, RyQCoordDataSubject *)
{
}

void RyQMapInfoGoal::addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                                  RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (item != NULL) && (subject != NULL)))
    return;
  RyQMapInfoPose::addShapeArgs(builder, type, prototypeMgr, item, subject);
}

RyQPoseData *RyQMapInfoGoal::createSubject()
{
  auto *goal = new RyQGoalData(getHeadingMode());
  goal->setMapObjectName(QCoreApplication::translate("RyQMapInfo", "New Goal"));
  setTaskListInfo(goal, true);
  return goal;
}
