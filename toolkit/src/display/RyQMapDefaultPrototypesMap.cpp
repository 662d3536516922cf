/*
 * Fills the registry with the default item types of a map: goals, docks, lines, forbidden and home
 * areas. registerDefaults() first names the parent types, then builds for each type a subject,
 * preferences and an item on no map, and hands them to the registry as a prototype. A failed
 * registration does not stop the others; it is remembered in one flag and reported once at the
 * end. registerLineType() does the same for a line type and can also be called by itself.
 */
#include "RyQMapDefaultPrototypesMap.h"

#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMapDataLine.h"
#include "RyQMapGoal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapPose.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRect.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

/// Heading modes of the pose subjects.
constexpr int HEADING_REQUIRED = 0;
constexpr int HEADING_OPTIONAL = 1;

/// Item preferences of a default type: no settings group, not saved at
/// exit, owned by the registry.
RyQMapItemUserPrefs *makePrefs(RyQMapPrototypeMgr *prototypeMgr, const QColor &color,
                               const QColor &second, const QColor &third, Qt::BrushStyle brush,
                               int dimension)
{
  // The registry is passed as the last argument so that it owns the preferences; callers here
  // never delete them.
  RyQMapItemUserPrefs *prefs =
      new RyQMapItemUserPrefs(QString(), color, second, third, dimension, false, prototypeMgr);
  prefs->setBrushStyle(brush);
  return prefs;
}

} // namespace

RyQMapDefaultPrototypesMap::RyQMapDefaultPrototypesMap() = default;

RyQMapDefaultPrototypesMap::~RyQMapDefaultPrototypesMap() = default;

// A null registry is reported and nothing is created, so no subject or item is left without a
// taker.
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

  // The result starts the flag that the lambda below can only turn to false, so a failure here
  // still shows in the final message.
  bool isOk = registerLineType("DataLine", -40, prototypeMgr, QString(), QString());

  // Takes the subject before the item, the reverse of registerType(). Subject and item must belong
  // together: each call below passes the same subject that its item was built on.
  auto registerObject = [&](const char *type, const QString &display,
                            RyQCoordDataSubject *subject, RyQMapCoordItem *item) {
    if (!prototypeMgr->registerType(type, item, subject, display, QString(), QString(),
                                    RyQMapPrototypeMgr::DefaultOn, false, true))
      isOk = false;
  };

  // The default name is the subject's before its item is made.
  RyQPoseData *dock = new RyQPoseData(0, HEADING_REQUIRED, true);
  dock->setMapObjectName("New Dock");
  RyQMapItemUserPrefs *dockPrefs =
      makePrefs(prototypeMgr, Qt::yellow, Qt::black, Qt::yellow, Qt::SolidPattern, 500);
  // Set after construction, so black replaces the third colour given to makePrefs().
  dockPrefs->setColor(RyQMapItemUserPrefs::TERTIARY_COLOR, Qt::black);
  registerObject("Dock", tr("Dock"), dock, new RyQMapPose(dock, dockPrefs, nullptr, 10, false));

  const QColor forbiddenArea(246, 213, 150);
  // Areas use layer -80, the data line -40, the forbidden line -10, and poses and goals 10.
  RyQRectData *forbidden = new RyQRectData(0, false);
  registerObject("ForbiddenArea", tr("Forbidden Area"), forbidden,
                 new RyQMapRect(forbidden,
                                makePrefs(prototypeMgr, forbiddenArea, forbiddenArea,
                                          forbiddenArea, Qt::Dense4Pattern, 0),
                                nullptr, -80, false));

  const QColor forbiddenLine(255, 153, 0);
  RyQLineData *line = new RyQLineData(0, false);
  registerObject("ForbiddenLine", tr("Forbidden Line"), line,
                 new RyQMapLine(line,
                                makePrefs(prototypeMgr, forbiddenLine, forbiddenLine,
                                          forbiddenLine, Qt::SolidPattern, 2),
                                nullptr, -10, false));

  RyQGoalData *goal = new RyQGoalData(HEADING_OPTIONAL);
  goal->setMapObjectName("New Goal");
  RyQMapItemUserPrefs *goalPrefs =
      makePrefs(prototypeMgr, Qt::darkCyan, Qt::cyan, Qt::darkCyan, Qt::SolidPattern, 400);
  // Two items share one subject here: the inner pose does the drawing, and the goal around it
  // takes over its preferences and deletes it in its destructor. The pose must therefore not be
  // registered or deleted separately.
  registerObject("Goal", tr("Goal"), goal,
                 new RyQMapGoal(goal, new RyQMapPose(goal, goalPrefs, nullptr, 10, false),
                                nullptr, 10));

  const QColor home(0xBB, 0xEE, 0xBB);
  RyQRectData *homeArea = new RyQRectData(0, false);
  registerObject("HomeArea", tr("Home Area"), homeArea,
                 new RyQMapRect(homeArea,
                                makePrefs(prototypeMgr, home, home, home, Qt::Dense2Pattern, 0),
                                nullptr, -80, false));

  // Shares the home colour and brush style with the home area, but as a pose it has a size of 400
  // and a black second colour.
  RyQPoseData *homePoint = new RyQPoseData(0, HEADING_REQUIRED, false);
  registerObject("HomePoint", tr("Home Point"), homePoint,
                 new RyQMapPose(homePoint,
                                makePrefs(prototypeMgr, home, Qt::black, home, Qt::Dense2Pattern,
                                          400),
                                nullptr, 10, false));

  if (!isOk)
    qDebug("RyQMapDefaultPrototypesMap::registerDefaults() error occurred");
}

// Builds a line prototype on the given layer and returns whether the registry accepted it. The
// display name falls back to the translated "Line" only if parent type and display are both null;
// with a parent type given, a null display is passed on as it is.
bool RyQMapDefaultPrototypesMap::registerLineType(const char *type, int layer,
                                                  RyQMapPrototypeMgr *prototypeMgr,
                                                  const QString &parentType,
                                                  const QString &display)
{
  // A null type returns false without an assertion, since the test stops before it; a null
  // registry is asserted as well.
  if (type == nullptr || !RYQ_ASSERT(prototypeMgr != NULL))
    return false;
  QString displayName = display;
  if (parentType.isNull() && display.isNull())
    displayName = tr("Line");
  // Repeats the call in registerDefaults(), so the parent type is also registered when this method
  // is used alone.
  prototypeMgr->registerParentType("DataLine", tr("Line"), tr("Lines"));
  RyQMapItemUserPrefs *prefs =
      makePrefs(prototypeMgr, Qt::black, Qt::black, Qt::black, Qt::SolidPattern, 1);
  RyQLineData *line = new RyQLineData(0, false);
  // The prototype is a RyQMapDataLine, which paints in the shared line colour and not in the black
  // set in these preferences.
  return prototypeMgr->registerType(RyQ::toQString(type), new RyQMapDataLine(line, prefs, nullptr, layer),
                                    line, displayName, parentType, tr("Line"),
                                    RyQMapPrototypeMgr::DefaultOn, true, true);
}
