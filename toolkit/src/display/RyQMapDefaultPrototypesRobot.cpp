/*
 * Registers the default prototypes for what is shown of a robot: the robot itself, its camera, its
 * path and its localization points. Each is built on no map, from a subject with the null robot id
 * and preferences in a named group, then given to the registry. Failures are collected in one
 * flag, so one rejected type does not keep the rest from being registered.
 */
#include "RyQMapDefaultPrototypesRobot.h"

#include <QColor>

#include "RyQCameraData.h"
#include "RyQGlobal.h"
#include "RyQMapCamera.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPolyLine.h"
#include "RyQMapPolyPoints.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRobot.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"

RyQMapDefaultPrototypesRobot::RyQMapDefaultPrototypesRobot() = default;

RyQMapDefaultPrototypesRobot::~RyQMapDefaultPrototypesRobot() = default;

void RyQMapDefaultPrototypesRobot::registerDefaults(RyQMapPrototypeMgr *prototypeMgr)
{
  // Without a registry nothing may be created, as the preferences would have no owner.
  if (!RYQ_ASSERT(prototypeMgr != NULL))
    return;

  bool isOk = true;
  // Captures isOk by reference and only ever clears it, so a later success cannot hide an earlier
  // failure. The item comes before the subject, as in registerType().
  auto registerItem = [&](const char *type, const QString &display, RyQMapCoordItem *item,
                          RyQCoordDataSubject *subject) {
    if (!prototypeMgr->registerType(type, item, subject, display, QString(), QString(),
                                    RyQMapPrototypeMgr::DefaultOn, false, true))
      isOk = false;
  };
  // The preferences belong to the registry and are not saved at exit.
  auto makePrefs = [&](const char *group, const QColor &color, const QColor &second,
                       const QColor &third, int dimension) {
    return new RyQMapItemUserPrefs(QString(group), color, second, third, dimension, false,
                                   prototypeMgr);
  };

  const QColor robotRed(204, 0, 0);
  RyQRobotData *robotData = new RyQRobotData(RyQ::NULL_ROBOT_ID);
  RyQMapRobot *robot =
      new RyQMapRobot(robotData, makePrefs("robot", robotRed, Qt::black, robotRed, 500), nullptr,
                      50, false);
  registerItem("robot", tr("Robot"), robot, robotData);

  const QColor grey(204, 204, 204);
  RyQCameraData *cameraData = new RyQCameraData(RyQ::NULL_ROBOT_ID, QString());
  RyQMapCamera *camera =
      new RyQMapCamera(cameraData, makePrefs("camera", grey, grey, grey, 1), nullptr, 51);
  // Items start out selectable in the RyQMapItem constructor, so this has to be switched off
  // explicitly; the path and the localization below do the same, while the robot stays selectable.
  camera->setSelectable(false);
  registerItem("camera", tr("Camera"), camera, cameraData);

  const QColor blue(0, 153, 255);
  RyQPolyData *pathData = new RyQPolyData(RyQ::NULL_ROBOT_ID);
  RyQMapPolyLine *path =
      new RyQMapPolyLine(pathData, makePrefs("path", blue, blue, blue, 2), nullptr, 35);
  path->setSelectable(false);
  // Set before registration, so that the prototype is complete when the registry receives it.
  path->setStartsAtRobot(true);
  registerItem("path", tr("Path"), path, pathData);

  const QColor mauve(204, 153, 204);
  RyQPolyData *localizationData = new RyQPolyData(RyQ::NULL_ROBOT_ID);
  // Layer 70 is the highest used here, after the path on 35, the robot on 50 and the camera on 51.
  RyQMapPolyPoints *localization = new RyQMapPolyPoints(
      localizationData, makePrefs("localization", mauve, mauve, mauve, 1), nullptr, 70);
  localization->setSelectable(false);
  registerItem("localization", tr("Localization"), localization, localizationData);

  if (!isOk)
    qDebug("RyQMapDefaultPrototypesRobot::registerDefaults() error occurred");
}
