#include "RyQMapDefaultPrototypesMap.h"

#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

/// Heading modes of the pose subjects.
constexpr int HEADING_REQUIRED = 0;
constexpr int HEADING_OPTIONAL = 1;

} // namespace

RyQMapDefaultPrototypesMap::RyQMapDefaultPrototypesMap() = default;

RyQMapDefaultPrototypesMap::~RyQMapDefaultPrototypesMap() = default;

void RyQMapDefaultPrototypesMap::registerDefaults(RyQMapPrototypeMgr *prototypeMgr)
{
  if (!RYQ_ASSERT(prototypeMgr != NULL))
    return;

  prototypeMgr->registerParentType("Goal", tr("Goal"), tr("Goals"));
  prototypeMgr->registerParentType("Dock", tr("Dock"), tr("Docks"));
  prototypeMgr->registerParentType("Location", tr("Advanced Point"), tr("Advanced Points"));
  prototypeMgr->registerParentType("Boundary", tr("Advanced Line"), tr("Advanced Lines"));
  prototypeMgr->registerParentType("Sector", tr("Advanced Area"), tr("Advanced Areas"));
  prototypeMgr->registerParentType("DataLine", tr("Line"), tr("Lines"));

  bool isOk = registerLineType("DataLine", -40, prototypeMgr, QString(), QString());

  auto registerObject = [&](const char *type, const QString &display,
                            RyQCoordDataSubject *subject) {
    if (!prototypeMgr->registerType(type, nullptr, subject, display, QString(), QString(),
                                    RyQMapPrototypeMgr::DefaultOn, false, true))
      isOk = false;
  };

  RyQPoseData *dock = new RyQPoseData(0, HEADING_REQUIRED, true);
  dock->setMapObjectName("New Dock");
  registerObject("Dock", tr("Dock"), dock);

  registerObject("ForbiddenArea", tr("Forbidden Area"), new RyQRectData(0, false));
  registerObject("ForbiddenLine", tr("Forbidden Line"), new RyQLineData(0, false));

  RyQGoalData *goal = new RyQGoalData(HEADING_OPTIONAL);
  goal->setMapObjectName("New Goal");
  registerObject("Goal", tr("Goal"), goal);

  registerObject("HomeArea", tr("Home Area"), new RyQRectData(0, false));
  registerObject("HomePoint", tr("Home Point"), new RyQPoseData(0, HEADING_REQUIRED, false));

  if (!isOk)
    qDebug("RyQMapDefaultPrototypesMap::registerDefaults() error occurred");
}

bool RyQMapDefaultPrototypesMap::registerLineType(const char *type, int layer,
                                                  RyQMapPrototypeMgr *prototypeMgr,
                                                  const QString &parentType,
                                                  const QString &display)
{
  // The layer belongs to the line item that draws the type.
  (void)layer;
  if (type == nullptr || !RYQ_ASSERT(prototypeMgr != NULL))
    return false;
  QString displayName = display;
  if (parentType.isNull() && display.isNull())
    displayName = tr("Line");
  prototypeMgr->registerParentType("DataLine", tr("Line"), tr("Lines"));
  return prototypeMgr->registerType(RyQ::toQString(type), nullptr, new RyQLineData(0, false),
                                    displayName, parentType, tr("Line"),
                                    RyQMapPrototypeMgr::DefaultOn, true, true);
}
