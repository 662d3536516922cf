/*
 * Builds the map window's actions on demand and keeps them in step with the view, its user
 * preferences and the followed robot. A click runs a handler that writes the preference and then
 * changes the view; a preference change, new map or new robot runs updateActionsFromPrefs(), which
 * sets the actions quietly and calls the same handlers. A shared updating flag keeps the set's own
 * preference writes from starting that pass again. Scan data, map layers and robot items are shown
 * by separate paths, and mapping by the robot overrides the first two.
 */
#include "RyQActionsMap.h"

#include <QActionGroup>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <climits>

#include "RyQAction.h"
#include "RyQCoordDataSubject.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapLegendDialog.h"
#include "RyQMapRobot.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQMappingStatusData.h"
#include "RyQCameraCollectionData.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"

namespace
{
const char *const MAP_FOLDER = "map/";
/// Scan points of the scan type at index i lie on layer -70 + i, its
/// lines on -40 + i.
const int POINT_LAYER = -70;
const int LINE_LAYER = -40;
// Each range has room for 20 scan types: index 19 gives point layer -51 and line layer -21.
// updateLayerVisibility() uses these limits to leave scan layers alone, so base and last layer
// have to change together.
const int LAST_POINT_LAYER = -51;
const int LAST_LINE_LAYER = -21;
/// Layers from here on belong to robots, not to the map.
const int FIRST_ROBOT_LAYER = 50;
/// Items from this layer up count when the scan data is not shown.
const int FIRST_ITEM_LAYER = 30;
const int GRID_LINE_TYPE = 3;
const int ORIGIN_LINE_TYPE = 0;
// The help text of the grid action says 1 meter, so a new spacing needs a new text too.
const int GRID_SPACING_MM = 1000;
const double MIN_TRACKED_ROBOT_SIZE = 18.0;
const double EMPTY_MAP_ZOOM = 0.05;
const double FIT_RATIO = 0.95;
const char *const CURRENT_SUFFIX = "Current";

// Puts the degree sign in place of %1, so translatable texts need no special character: "Rotate
// map 90%1 left" shows the sign right after 90.
QString degrees(const QString &text) { return text.arg(QChar(0x00B0)); }
} // namespace

// State behind the action set: the view being served, the followed robot, the actions made so far
// and the flags that the handlers share.
class RyQActionsMapPrivate
{
public:
  QObject *myParent = nullptr;
  RyQHasMapView *myMapViewHolder = nullptr;
  // View and map can be destroyed while this set lives on. The guarded pointers then turn null,
  // which is why the methods test them before use.
  QPointer<RyQMapView> myMapViewPtr;
  QPointer<RyQMap> myMapPtr;
  // Starts as no robot, so setRobotId() in the constructor does its work only for a real robot id.
  int myRobotId = RyQ::NULL_ROBOT_ID;
  /// The followed robot's reports of its mapping and its safe drive.
  QPointer<RyQMappingStatusData> myMappingStatusData;
  QPointer<RyQRobotStatusData> myRobotStatusData;
  QColor myUnsafeDriveColor = QColor(255, 255, 160);

  // The fixed actions stay null until their getter is first called, so every update has to test
  // for null.
  RyQAction *myFitInWindowAction = nullptr;
  RyQAction *myCenterRobotAction = nullptr;
  RyQAction *myShowGridAction = nullptr;
  RyQAction *myShowOriginAction = nullptr;
  RyQAction *myRotateRightAction = nullptr;
  RyQAction *myRotateLeftAction = nullptr;
  RyQAction *myRotate180Action = nullptr;
  RyQAction *myResetRotationAction = nullptr;
  RyQAction *myRotateAroundRobotAction = nullptr;
  RyQAction *myShowLegendAction = nullptr;
  QPointer<RyQMapLegendDialog> myLegendDialog;

  // These maps are the caches of the getters. The keys hold the type alone and no robot id, so an
  // action outlives a change of robot and is given its new state by the update methods.
  QMap<QString, RyQActionPlusString *> myRobotItemActions;
  QMap<QString, RyQActionPlusString *> myCentralServerItemActions;
  QMap<QString, RyQActionPlusString *> myScanTypeActions;
  QMap<int, RyQActionPlusInt *> myDataActions;
  QMap<QString, RyQActionPlusString *> myDataItemActions;
  // Supplies the numbers in the menu texts. The counters go up with each newly made action and are
  // not reset when the robot changes.
  int myRobotItemCount = 0;
  int myCentralServerItemCount = 0;
  QPointer<QActionGroup> myDataActionGroup;

  // Whole degrees last read from the view by updateResetRotationAction().
  int myUserRotation = 0;
  // Raised while the set itself writes preferences; updateActionsFromPrefs() then returns before
  // it touches the actions.
  bool myIsUpdating = false;
  // When false, the scan types and the points-and-lines mode are switched on whatever the
  // preferences say.
  bool myIsUsePrefs = false;
  bool myIsMapping = false;
  bool myIsHideScansWhileMapping = false;
  // The state for which the background was last painted, so that a status report without a change
  // costs no repaint.
  bool myIsUnsafeDrive = false;

  RyQMapViewUserPrefs *prefs()
  {
    return myMapViewPtr.isNull() ? nullptr : myMapViewPtr->userPrefs();
  }
  RyQMapData *mapData()
  {
    return myMapViewPtr.isNull() ? nullptr : myMapViewPtr->mapData();
  }
  /// Runs the work with the updating flag raised, so that the preference
  /// change it makes does not come back to the set.
  template <class Work> void updating(Work work)
  {
    // The old value is kept because calls nest: turnOnFromPrefs() raises the flag and then runs a
    // handler that raises it again. Lowering it to false after the inner call would expose the
    // rest of the outer work.
    const bool wasUpdating = myIsUpdating;
    myIsUpdating = true;
    work();
    myIsUpdating = wasUpdating;
  }
};

namespace
{
// Without a prototype manager a type counts as on by default, which keeps its action visible.
RyQMapPrototypeMgr::Visibility visibilityOf(RyQMapPrototypeMgr *mgr, const QString &type)
{
  return mgr != nullptr ? mgr->visibility(type) : RyQMapPrototypeMgr::DefaultOn;
}

// Types that are always on or always off leave the user no choice, so their actions get disabled.
bool isChangeable(RyQMapPrototypeMgr::Visibility visibility)
{
  return visibility == RyQMapPrototypeMgr::DefaultOn ||
         visibility == RyQMapPrototypeMgr::DefaultOff;
}

RyQMapPrototypeMgr *robotPrototypeMgr(int robotId)
{
  if (robotId == RyQ::NULL_ROBOT_ID)
    return nullptr;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  return toolkit != nullptr ? toolkit->getPrototypeMgr() : nullptr;
}

/// The map's item of the type that belongs to the robot.
RyQMapItem *findRobotItem(RyQMap *map, const QString &type, int robotId)
{
  // Several robots can have items of the same type on one map. The robot id of the item's data
  // subject decides which one is meant; items without coordinates or without a subject are passed
  // over. Null means that the robot has no such item on this map.
  RyQMapPrototypeMgr *registry = robotPrototypeMgr(robotId);
  if (registry == nullptr)
    return nullptr;
  for (RyQMapItem *item : map->itemsOfType(type, registry))
  {
    auto *coordItem = qobject_cast<RyQMapCoordItem *>(item);
    if (coordItem != nullptr && coordItem->subject() != nullptr &&
        coordItem->subject()->robotId() == robotId)
      return item;
  }
  return nullptr;
}

/// Sets a toggle action's state without running its slot: the caller
/// brings the view into line itself.  The tool tip still follows.
void setOnQuietly(RyQAction *action, bool isOn)
{
  // The earlier blocking state is put back afterwards, so a caller that had already blocked the
  // signals keeps them blocked.
  const bool wasBlocked = action->blockSignals(true);
  action->setOn(isOn);
  action->blockSignals(wasBlocked);
  // Called directly, since the blocked signals cannot bring the change to the tool tip.
  action->handleToggleToolTips(isOn);
}
} // namespace

RyQActionsMap::RyQActionsMap(int robotId, RyQHasMapView *mapViewHolder, QObject *parent,
                             bool usePrefs, bool followCurrentRobot)
  : RyQActionSet(parent), myImpl(std::make_unique<RyQActionsMapPrivate>())
{
  myImpl->myParent = parent;
  myImpl->myMapViewHolder = mapViewHolder;
  myImpl->myIsUsePrefs = usePrefs;
  if (mapViewHolder != nullptr)
  {
    // The view is connected before the robot is set, so setRobotId() already finds a view when it
    // refreshes the actions. The updates that connectMapView() runs here still see no robot.
    myImpl->myMapViewPtr = mapViewHolder->getMapView();
    connectMapView();
  }
  setRobotId(robotId);
  if (followCurrentRobot)
    RyQEnv::getIt()->addRobotIdListener(this);
}

// Defined here, where the private class is complete; a std::unique_ptr cannot delete an incomplete
// type.
RyQActionsMap::~RyQActionsMap() = default;

int RyQActionsMap::robotId() { return myImpl->myRobotId; }
RyQMapView *RyQActionsMap::getMapView() { return myImpl->myMapViewPtr.data(); }
RyQMapView *RyQActionsMap::mapView() { return myImpl->myMapViewPtr.data(); }
bool RyQActionsMap::isHideScansWhileMapping() { return myImpl->myIsHideScansWhileMapping; }
// Stores the choice and repaints nothing. It takes effect the next time updateScanTypeLayers()
// runs.
void RyQActionsMap::setHideScansWhileMapping(bool isHide)
{
  myImpl->myIsHideScansWhileMapping = isHide;
}

// ---- Fixed actions ------------------------------------------------------------

RyQAction *RyQActionsMap::getFitInWindowAction()
{
  // The test is repeated here although viewAction() has its own, so that the help text is set just
  // once.
  if (myImpl->myFitInWindowAction == nullptr)
  {
    viewAction(myImpl->myFitInWindowAction, "map_fit_in_window.png", tr("Fit in &Window"),
               tr("Fit map in window"), SLOT(handleFitInWindow()), "/fitInWindow");
    myImpl->myFitInWindowAction->setWhatsThis(
      tr("<p>Click this button to view the entire map. </p><p>Note that when this button is "
         "clicked, the <b>Center Robot</b> button is automatically turned off.  </p>"));
  }
  return myImpl->myFitInWindowAction;
}

RyQAction *RyQActionsMap::getCenterRobotAction()
{
  if (myImpl->myCenterRobotAction == nullptr)
  {
    RyQAction *action = createToggleAction(
      QStringLiteral("map_center_robot.png"), MAP_FOLDER, tr("Center on &Robot"),
      tr("Center robot in map"), SLOT(handleCenterRobot(bool)), QStringLiteral("/centerRobot"));
    action->setToggleToolTips(tr("Stop centering robot"), tr("Center robot in map"));
    action->setWhatsThis(
      tr("<p>Turn on this button to keep the robot visible at the center of the map window.  "
         "</p><p>If there are many items in the map, then the application may run more slowly "
         "in this mode.  It is recommended that the map be \"zoomed in\" while the robot is "
         "centered.  </p>"));
    // Stored before the handler runs: starting to track a robot can signal trackingRobotChanged,
    // and handleTrackingRobotChanged() ignores an action that is not stored yet.
    myImpl->myCenterRobotAction = action;
    action->setEnabled(!myImpl->myMapViewPtr.isNull() &&
                       myImpl->myRobotId != RyQ::NULL_ROBOT_ID);
    // The action is set without its slot and the handler is then called once by hand. So the view
    // follows the preference even when the action's state did not change.
    if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
    {
      const bool isOn = prefs->isCenterRobot();
      setOnQuietly(action, isOn);
      handleCenterRobot(isOn);
    }
  }
  return myImpl->myCenterRobotAction;
}

RyQAction *RyQActionsMap::getShowGridAction()
{
  if (myImpl->myShowGridAction == nullptr)
  {
    RyQAction *action =
      createToggleAction(QStringLiteral("map_show_grid.png"), MAP_FOLDER, tr("&Grid"),
                         tr("Show map grid"), SLOT(handleShowGrid(bool)),
                         QStringLiteral("/showGrid"));
    action->setToggleToolTips(tr("Hide map grid"), tr("Show map grid"));
    action->setWhatsThis(tr("<p>Turn on this button to show a background grid in the map "
                            "window.  </p><p>The grid lines are spaced at intervals of 1 "
                            "meter.  </p>"));
    myImpl->myShowGridAction = action;
    action->setEnabled(!myImpl->myMapViewPtr.isNull());
    // Applied also when the preference is off, because the handler then hides grid lines that the
    // view may be showing.
    if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
    {
      const bool isOn = prefs->isShowGrid();
      setOnQuietly(action, isOn);
      handleShowGrid(isOn);
    }
  }
  return myImpl->myShowGridAction;
}

RyQAction *RyQActionsMap::getShowOriginAction()
{
  if (myImpl->myShowOriginAction == nullptr)
  {
    RyQAction *action =
      createToggleAction(QStringLiteral("map_show_origin.png"), MAP_FOLDER, tr("Or&igin"),
                         tr("Show map origin"), SLOT(handleShowOrigin(bool)),
                         QStringLiteral("/showOrigin"));
    action->setToggleToolTips(tr("Hide map origin"), tr("Show map origin"));
    action->setWhatsThis(tr("<p>Turn on this button to show the origin of the map, plus the x "
                            "and y axes.  </p>"));
    myImpl->myShowOriginAction = action;
    action->setEnabled(!myImpl->myMapViewPtr.isNull());
    if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
    {
      const bool isOn = prefs->isShowOrigin();
      setOnQuietly(action, isOn);
      handleShowOrigin(isOn);
    }
  }
  return myImpl->myShowOriginAction;
}

RyQAction *RyQActionsMap::getRotateRightAction()
{
  return viewAction(myImpl->myRotateRightAction, "map_rotate_right.png", tr("Rotate &Right"),
                    degrees(tr("Rotate map 90%1 right")), SLOT(handleRotateRight()),
                    "/rotateRight");
}

RyQAction *RyQActionsMap::getRotateLeftAction()
{
  return viewAction(myImpl->myRotateLeftAction, "map_rotate_left.png", tr("Rotate &Left"),
                    degrees(tr("Rotate map 90%1 left")), SLOT(handleRotateLeft()), "/rotateLeft");
}

RyQAction *RyQActionsMap::getRotate180Action()
{
  return viewAction(myImpl->myRotate180Action, "map_rotate_180.png",
                    degrees(tr("Rotate &Full 180%1")), degrees(tr("Rotate map 180%1")),
                    SLOT(handleRotate180()), "/rotate180");
}

RyQAction *RyQActionsMap::getResetRotationAction()
{
  return viewAction(myImpl->myResetRotationAction, "map_reset_rotation.png", tr("Reset to &None"),
                    tr("Reset map so it is not rotated"), SLOT(handleResetRotation()),
                    "/resetRotation");
}

RyQAction *RyQActionsMap::getRotateAroundRobotAction()
{
  if (myImpl->myRotateAroundRobotAction == nullptr)
  {
    // The key is the reset action's: both name the rotation.
    RyQAction *action = createToggleAction(
      QStringLiteral("map_rotate_around.png"), MAP_FOLDER, tr("&Around Centered Robot"),
      tr("Rotate map around robot when centered"), SLOT(handleRotateAroundRobot(bool)),
      QStringLiteral("/resetRotation"));
    action->setToggleToolTips(tr("Stop rotating around robot"),
                              tr("Rotate map around robot when centered"));
    myImpl->myRotateAroundRobotAction = action;
    if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
    {
      const bool isOn = prefs->isDirectional();
      setOnQuietly(action, isOn);
      handleRotateAroundRobot(isOn);
    }
  }
  return myImpl->myRotateAroundRobotAction;
}

RyQAction *RyQActionsMap::getShowLegendAction()
{
  return viewAction(myImpl->myShowLegendAction, "", tr("Legend..."), tr("Show map legend"),
                    SLOT(handleShowLegend()), "/showLegend");
}

// Takes the caller's pointer field by reference and fills it on the first call; later calls return
// the same action untouched. The enabled state set here is a starting value that
// updateActionsEnabled() maintains.
RyQAction *RyQActionsMap::viewAction(RyQAction *&action, const char *iconFile,
                                     const QString &text, const QString &toolTip,
                                     const char *slot, const char *key)
{
  if (action == nullptr)
  {
    action = createAction(QString::fromLatin1(iconFile), MAP_FOLDER, text, toolTip, slot,
                          QString::fromLatin1(key));
    action->setEnabled(!myImpl->myMapViewPtr.isNull());
  }
  return action;
}

// ---- Per-kind actions --------------------------------------------------------

RyQActionPlusString *RyQActionsMap::makeRobotItemAction(const QString &type, const QString &text,
                                                        int robotId, const char *slot,
                                                        const QString &whatsThis)
{
  // The robot id need not be the followed robot: for central server items it is the parent's,
  // whose manager supplies the label.
  RyQMapPrototypeMgr *mgr = robotPrototypeMgr(robotId);
  const QString label = mgr != nullptr ? mgr->toDisplay(type) : QString();
  const QString lower = label.toLower();
  // The icon name comes from the label in lower case: a label "Path" gives "map_show_path.png".
  RyQActionPlusString *action = createToggleActionPlusString(
    type, (QStringLiteral("map_show_") + label + QStringLiteral(".png")).toLower(), MAP_FOLDER,
    text, tr("Hide %1").arg(lower), slot, QStringLiteral("/show") + type);
  action->setToggleToolTips(tr("Hide %1").arg(lower), tr("Show %1 on map").arg(lower));
  action->setWhatsThis(whatsThis.arg(lower));
  return action;
}

RyQActionPlusString *RyQActionsMap::getShowRobotItemAction(const QString &type, bool isNumbered)
{
  auto found = myImpl->myRobotItemActions.constFind(type);
  if (found != myImpl->myRobotItemActions.constEnd())
    return found.value();
  // Nothing is cached on this path, so the same request can succeed later, once a robot is there.
  RyQMapPrototypeMgr *mgr = robotPrototypeMgr(myImpl->myRobotId);
  if (mgr == nullptr)
    return nullptr;
  QString text;
  if (type == QLatin1String("camera"))
    text = tr("&Camera");
  else if (type == QLatin1String("laserCurrent"))
    text = tr("&Laser");
  else if (type == QLatin1String("localization"))
    text = tr("Locali&zation");
  else if (type == QLatin1String("path"))
    text = tr("&Path");
  else if (type == QLatin1String("sonarCurrent"))
    text = tr("&Sonar");
  else
  {
    // Counts also when no number is shown. With numbering, the ninth such type reads "&9: name"
    // and the tenth just its name, since a shortcut key has room for a single digit.
    ++myImpl->myRobotItemCount;
    if (isNumbered && myImpl->myRobotItemCount <= 9)
      text = tr("&%1: %2").arg(QString::number(myImpl->myRobotItemCount), mgr->toDisplay(type));
    else
      text = mgr->toDisplay(type);
  }
  RyQActionPlusString *action = makeRobotItemAction(
    type, text, myImpl->myRobotId, SLOT(handleShowRobotItem(bool, QString)),
    tr("<p>Turn on this button to show the robot's %1 data on the map.  </p>"));
  // The action goes into the cache before its state is set. The handler below writes the
  // preference and shows or hides the item itself.
  myImpl->myRobotItemActions.insert(type, action);
  const RyQMapPrototypeMgr::Visibility visibility = visibilityOf(mgr, type);
  if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
  {
    const bool isOn = prefs->isShowMapItem(type, mgr);
    setOnQuietly(action, isOn);
    action->setEnabled(isChangeable(visibility));
    action->setVisible(visibility != RyQMapPrototypeMgr::AlwaysOff);
    handleShowRobotItem(isOn, type);
  }
  return action;
}

RyQActionPlusString *RyQActionsMap::getShowCentralServerItemAction(const QString &type)
{
  auto found = myImpl->myCentralServerItemActions.constFind(type);
  if (found != myImpl->myCentralServerItemActions.constEnd())
    return found.value();
  if (myImpl->myRobotId == RyQ::NULL_ROBOT_ID)
    return nullptr;
  RyQRobotToolkit *currentToolkit = RyQRobotToolkit::getIt(myImpl->myRobotId);
  if (!RYQ_ASSERT(currentToolkit != NULL))
    return nullptr;
  // Central server items belong to the followed robot's parent, so toolkit and prototype manager
  // are taken from there. A robot without a parent has none, and the result is null.
  const int parentRobotId = currentToolkit->getParentRobotId();
  if (parentRobotId == RyQ::NULL_ROBOT_ID)
    return nullptr;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(parentRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return nullptr;
  RyQMapPrototypeMgr *mgr = toolkit->getPrototypeMgr();
  if (mgr == nullptr)
    return nullptr;
  // Central-server items are always numbered, also past nine.
  ++myImpl->myCentralServerItemCount;
  const QString text =
    tr("&%1: %2").arg(QString::number(myImpl->myCentralServerItemCount), mgr->toDisplay(type));
  // The slot looks up the parent again on each click, so the action keeps working after a change
  // to a robot with another parent.
  RyQActionPlusString *action = makeRobotItemAction(
    type, text, parentRobotId, SLOT(handleShowCentralServerItem(bool, QString)),
    tr("<p>Turn on this button to show the central server's %1 data on the map.  </p>"));
  myImpl->myCentralServerItemActions.insert(type, action);
  const RyQMapPrototypeMgr::Visibility visibility = visibilityOf(mgr, type);
  if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
  {
    const bool isOn = prefs->isShowMapItem(type, mgr);
    setOnQuietly(action, isOn);
    action->setEnabled(isChangeable(visibility));
    action->setVisible(visibility != RyQMapPrototypeMgr::AlwaysOff);
    handleShowCentralServerItem(isOn, type);
  }
  return action;
}

RyQActionPlusString *RyQActionsMap::getShowScanTypeAction(const QString &scanType)
{
  auto found = myImpl->myScanTypeActions.constFind(scanType);
  if (found != myImpl->myScanTypeActions.constEnd())
    return found.value();
  RyQMapData *data = myImpl->mapData();
  // The data fetched above may be null. This check returns before it is used.
  if (!RYQ_ASSERT((!myImpl->myMapViewPtr.isNull()) &&
                  (myImpl->myMapViewPtr->mapData() != NULL)))
    return nullptr;
  const QByteArray bytes = scanType.toLatin1();
  QString label = data->toScanTypeDisplay(bytes.constData());
  // A scan type without a display name is shown under its raw name, so the menu entry is not left
  // blank.
  if (label.isEmpty())
    label = scanType;
  RyQActionPlusString *action = createToggleActionPlusString(
    scanType, QString(), MAP_FOLDER, tr("%1 Data").arg(label), tr("Hide %1 data").arg(label),
    SLOT(handleShowScanType(bool, QString)), QStringLiteral("/show") + scanType);
  action->setToggleToolTips(tr("Hide %1 data").arg(label), tr("Show %1 data on map").arg(label));
  action->setWhatsThis(
    tr("<p>Turn on this button to show the %1 data on the map.  </p>").arg(label));
  // Must come before the update below, which looks the action up in this map and does nothing when
  // it is missing.
  myImpl->myScanTypeActions.insert(scanType, action);
  if (myImpl->prefs() != nullptr)
    updateShowScanTypeActionFromPrefs(scanType);
  return action;
}

RyQActionPlusInt *RyQActionsMap::getShowDataAction(int dataType)
{
  auto found = myImpl->myDataActions.constFind(dataType);
  if (found != myImpl->myDataActions.constEnd())
    return found.value();
  QString text;
  switch (dataType)
  {
  case MAP_DATA_POINTS: text = tr("&Points"); break;
  case MAP_DATA_LINES: text = tr("&Lines"); break;
  case MAP_DATA_POINTS_AND_LINES: text = tr("Points &and Lines"); break;
  default: text = tr("Unknown"); break;
  }
  RyQActionPlusInt *action = createToggleActionPlusInt(
    dataType, QString(), MAP_FOLDER, text, QString(), SLOT(handleShowData(bool, int)), QString());
  myImpl->myDataActions.insert(dataType, action);
  // Points, lines, and points and lines exclude each other, so the three actions share one
  // exclusive group, made with the first of them.
  if (myImpl->myDataActionGroup.isNull())
  {
    myImpl->myDataActionGroup = new QActionGroup(parent());
    myImpl->myDataActionGroup->setExclusive(true);
  }
  // The action joins the group before the preferences can turn it on. The group then sees that
  // change and switches the other modes off.
  myImpl->myDataActionGroup->addAction(action);
  updateShowDataActionFromPrefs(dataType);
  return action;
}

RyQActionPlusString *RyQActionsMap::getShowDataItemAction(const QString &type)
{
  auto found = myImpl->myDataItemActions.constFind(type);
  if (found != myImpl->myDataItemActions.constEnd())
    return found.value();
  RyQMapData *data = myImpl->mapData();
  if (!RYQ_ASSERT((!myImpl->myMapViewPtr.isNull()) &&
                  (myImpl->myMapViewPtr->mapData() != NULL)))
    return nullptr;
  RyQMapPrototypeMgr *mgr = data->getPrototypeMgr();
  QString label = mgr->toDisplay(type);
  if (label.isEmpty())
    label = type;
  const QString lower = label.toLower();
  RyQActionPlusString *action = createToggleActionPlusString(
    type, QString(), MAP_FOLDER, tr("%1 Items").arg(label), tr("Hide %1 items").arg(lower),
    SLOT(handleShowDataItem(bool, QString)), QStringLiteral("/show") + type);
  action->setToggleToolTips(tr("Hide %1 items").arg(lower),
                            tr("Show %1 items on map").arg(lower));
  action->setWhatsThis(
    tr("<p>Turn on this button to show the %1 data on the map.  </p>").arg(lower));
  // Inserted first, because handleShowDataItem() looks here for the action and checks whether it
  // is enabled.
  myImpl->myDataItemActions.insert(type, action);
  if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
  {
    const bool isOn = prefs->isShowMapItem(type, mgr);
    setOnQuietly(action, isOn);
    handleShowDataItem(isOn, type);
  }
  return action;
}

bool RyQActionsMap::isShowDataItemType(RyQMapData *data, const QString &type)
{
  // Decides which map data types get an entry of their own. Line types are left out. Of the rest,
  // a type that is off by default qualifies, one that is on by default does so just when it is a
  // map data item, and one fixed on or off does not.
  if (data == nullptr || data->isDataLineType(type))
    return false;
  RyQMapPrototypeMgr *mgr = data->getPrototypeMgr();
  const RyQMapPrototypeMgr::Visibility visibility = mgr->visibility(type);
  return isChangeable(visibility) &&
         (mgr->isMapDataItem(type) || visibility == RyQMapPrototypeMgr::DefaultOff);
}

bool RyQActionsMap::isRobotItemAvailable(const QString &type)
{
  if (myImpl->myRobotId == RyQ::NULL_ROBOT_ID)
    return false;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myImpl->myRobotId);
  if (toolkit == nullptr)
    return false;
  // A camera name alone is not enough: at least one named camera must have data behind it.
  if (type == QLatin1String("camera"))
  {
    RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
    if (cameras == nullptr || cameras->isEmpty())
      return false;
    for (const QString &camera : cameras->getCameraNames())
      if (cameras->getCameraData(camera) != nullptr)
        return true;
    return false;
  }
  if (type == QLatin1String("localization"))
    return toolkit->getLocalizationData() != nullptr;
  if (type == QLatin1String("path"))
    return toolkit->getPathData() != nullptr;
  // Types without an accessor of their own are looked up by name in the auxiliary data.
  return toolkit->getAuxData(type) != nullptr;
}

bool RyQActionsMap::isCentralServerItemAvailable(const QString &type)
{
  if (myImpl->myRobotId == RyQ::NULL_ROBOT_ID)
    return false;
  RyQRobotToolkit *currentToolkit = RyQRobotToolkit::getIt(myImpl->myRobotId);
  if (!RYQ_ASSERT(currentToolkit != NULL))
    return false;
  // The same path through the parent robot as in getShowCentralServerItemAction(), so availability
  // is judged by the parent's data and not by the followed robot's.
  const int parentRobotId = currentToolkit->getParentRobotId();
  if (parentRobotId == RyQ::NULL_ROBOT_ID)
    return false;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(parentRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return false;
  if (type == QLatin1String("localization"))
    return toolkit->getLocalizationData() != nullptr;
  if (type == QLatin1String("path"))
    return toolkit->getPathData() != nullptr;
  return toolkit->getAuxData(type) != nullptr;
}

// ---- Following the window and the robot ------------------------------------

void RyQActionsMap::handleWindowActivated(QWidget *window)
{
  if (!RYQ_ASSERT(myImpl))
    return;
  // Keeps the old view at hand, since its connections are dropped only after the new view is in
  // place.
  QPointer<RyQMapView> oldView = myImpl->myMapViewPtr;
  myImpl->myMapViewPtr = nullptr;
  // A cast across to the interface: a window that does not implement RyQHasMapView gives null,
  // which leaves the set without a view and disables its actions.
  auto *holder = dynamic_cast<RyQHasMapView *>(window);
  myImpl->myMapViewHolder = holder;
  if (holder != nullptr)
    myImpl->myMapViewPtr = holder->getMapView();
  updateActionsEnabled();
  if (!oldView.isNull())
  {
    // Has to happen before connectMapView(). When the same window is activated again, old and new
    // view are one object, and a later disconnect would cut the fresh connections. Preferences and
    // map are senders of their own and need separate calls.
    disconnect(oldView.data(), nullptr, this, nullptr);
    if (RyQMapViewUserPrefs *prefs = oldView->userPrefs())
      disconnect(prefs, nullptr, this, nullptr);
    if (RyQMap *map = oldView->map())
      disconnect(map, nullptr, this, nullptr);
  }
  connectMapView();
  // Sent last, so that listeners such as the legend dialog find this set already switched to the
  // new window.
  emit windowActivated(window);
}

void RyQActionsMap::connectMapView()
{
  RyQMapView *view = myImpl->myMapViewPtr.data();
  if (view == nullptr)
    return;
  // Unique connections make this method repeatable: without them a second call would run each slot
  // twice per signal.
  if (RyQMapViewUserPrefs *prefs = view->userPrefs())
    connect(prefs, &RyQUserPrefs::prefsChanged, this, &RyQActionsMap::updateActionsFromPrefs,
            Qt::UniqueConnection);
  connect(view, &RyQMapView::mapSet, this, &RyQActionsMap::handleMapSet, Qt::UniqueConnection);
  connect(view, &RyQMapView::trackingRobotChanged, this,
          &RyQActionsMap::handleTrackingRobotChanged, Qt::UniqueConnection);
  // The signals report later changes only, so the present map and tracking state are read by hand.
  // The tracking handler comes second, and the center action thus ends up showing what the view
  // really tracks.
  handleMapSet();
  handleTrackingRobotChanged();
}

void RyQActionsMap::handleMapSet()
{
  // A view can be given another map. Without this step the set would go on reacting to the old map
  // while that one still exists.
  if (!myImpl->myMapPtr.isNull())
    disconnect(myImpl->myMapPtr.data(), nullptr, this, nullptr);
  myImpl->myMapPtr = myImpl->myMapViewPtr.isNull() ? nullptr : myImpl->myMapViewPtr->map();
  if (RyQMap *map = myImpl->myMapPtr.data())
  {
    connect(map, &RyQMap::mapDataSet, this, &RyQActionsMap::handleMapDataSet,
            Qt::UniqueConnection);
    connect(map, &RyQMap::mapItemsCreated, this, &RyQActionsMap::handleMapItemsCreated,
            Qt::UniqueConnection);
  }
  updateActionsFromPrefs();
}

void RyQActionsMap::handleMapDataSet()
{
  qDebug("RyQActionsMap::handleMapDataSet()");
  updateActionsFromPrefs();
}

void RyQActionsMap::handleMapItemsCreated()
{
  qDebug("RyQActionsMap::handleMapItemsCreated()");
  // Runs the show handlers again, so that the chosen visibility reaches the items just created.
  updateActionsFromPrefs();
}

void RyQActionsMap::setRobotId(int robotId)
{
  if (robotId == myImpl->myRobotId)
    return;
  // Cuts the link to the old robot's reports before the pointers change; afterwards the old
  // senders could no longer be reached from here.
  if (!myImpl->myMappingStatusData.isNull())
    disconnect(myImpl->myMappingStatusData.data(), &RyQDataSubject::dataChanged, this,
               &RyQActionsMap::handleMappingStatusDataChanged);
  if (!myImpl->myRobotStatusData.isNull())
    disconnect(myImpl->myRobotStatusData.data(), &RyQDataSubject::dataChanged, this,
               &RyQActionsMap::handleRobotStatusDataChanged);
  myImpl->myRobotId = robotId;
  // Cleared first, so that a robot without a toolkit counts as neither mapping nor driving
  // unsafely.
  myImpl->myMappingStatusData = nullptr;
  myImpl->myRobotStatusData = nullptr;
  if (RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId))
  {
    myImpl->myMappingStatusData = toolkit->getMappingStatusData();
    myImpl->myRobotStatusData = toolkit->getRobotStatusData();
    if (!myImpl->myMappingStatusData.isNull())
      connect(myImpl->myMappingStatusData.data(), &RyQDataSubject::dataChanged, this,
              &RyQActionsMap::handleMappingStatusDataChanged, Qt::UniqueConnection);
    if (!myImpl->myRobotStatusData.isNull())
      connect(myImpl->myRobotStatusData.data(), &RyQDataSubject::dataChanged, this,
              &RyQActionsMap::handleRobotStatusDataChanged, Qt::UniqueConnection);
  }
  // The first call returns early when there are no preferences, so the second is needed to set the
  // enabled states in that case as well.
  updateActionsFromPrefs();
  updateActionsEnabled();
}

void RyQActionsMap::handleTrackingRobotChanged()
{
  if (myImpl->myCenterRobotAction == nullptr)
    return;
  // Tracking can also change in the view itself. The action follows quietly, because its slot
  // would set the tracked robot once more.
  const bool isTracking =
    !myImpl->myMapViewPtr.isNull() && myImpl->myMapViewPtr->trackedRobot() != nullptr;
  setOnQuietly(myImpl->myCenterRobotAction, isTracking);
}

// ---- Enabling and preferences --------------------------------------------------

void RyQActionsMap::updateActionsEnabled()
{
  const bool hasView = !myImpl->myMapViewPtr.isNull();
  // These actions need a view and no robot, unlike the center action below.
  for (RyQAction *action :
       {myImpl->myFitInWindowAction, myImpl->myShowGridAction, myImpl->myShowOriginAction,
        myImpl->myRotateRightAction, myImpl->myRotateLeftAction, myImpl->myRotate180Action,
        myImpl->myResetRotationAction, myImpl->myShowLegendAction})
  {
    if (action != nullptr)
      action->setEnabled(hasView);
  }
  if (myImpl->myCenterRobotAction != nullptr)
    myImpl->myCenterRobotAction->setEnabled(hasView && myImpl->myRobotId != RyQ::NULL_ROBOT_ID);
  RyQMapPrototypeMgr *mgr = robotPrototypeMgr(myImpl->myRobotId);
  for (auto it = myImpl->myRobotItemActions.constBegin();
       it != myImpl->myRobotItemActions.constEnd(); ++it)
  {
    // Without a robot the manager is null and the type counts as changeable. The action is still
    // disabled, because isRobotItemAvailable() then returns false.
    const RyQMapPrototypeMgr::Visibility visibility = visibilityOf(mgr, it.key());
    it.value()->setVisible(visibility != RyQMapPrototypeMgr::AlwaysOff);
    it.value()->setEnabled(hasView && isRobotItemAvailable(it.key()) &&
                           isChangeable(visibility));
  }
  // Repeated here because the view may have just been exchanged, and the new one has preferences
  // and line visibility of its own.
  if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
  {
    if (myImpl->myShowGridAction != nullptr)
    {
      setOnQuietly(myImpl->myShowGridAction, prefs->isShowGrid());
      handleShowGrid(prefs->isShowGrid());
    }
    if (myImpl->myShowOriginAction != nullptr)
    {
      setOnQuietly(myImpl->myShowOriginAction, prefs->isShowOrigin());
      handleShowOrigin(prefs->isShowOrigin());
    }
  }
  // Must follow the loop above, which enables the reset action for any view; this narrows it to a
  // view that is rotated.
  if (hasView && myImpl->myResetRotationAction != nullptr)
    updateResetRotationAction();
}

void RyQActionsMap::updateActionsFromPrefs()
{
  // Both run ahead of the check below, so mapping state and background are refreshed even without
  // preferences or during one of the set's own writes. The mapping result is also needed further
  // down.
  handleMappingStatusDataChanged();
  handleRobotStatusDataChanged();
  RyQMapViewUserPrefs *prefs = myImpl->prefs();
  // Ends the round trip: a handler writes a preference, prefsChanged arrives here, and the raised
  // flag shows that the set made the change itself.
  if (prefs == nullptr || myImpl->myIsUpdating)
    return;
  if (myImpl->myCenterRobotAction != nullptr)
  {
    const bool isOn = prefs->isCenterRobot();
    setOnQuietly(myImpl->myCenterRobotAction, isOn);
    handleCenterRobot(isOn);
  }
  if (myImpl->myShowGridAction != nullptr)
  {
    const bool isOn = prefs->isShowGrid();
    setOnQuietly(myImpl->myShowGridAction, isOn);
    handleShowGrid(isOn);
  }
  // Robot items.
  RyQMapPrototypeMgr *robotMgr = robotPrototypeMgr(myImpl->myRobotId);
  const bool hasView = !myImpl->myMapViewPtr.isNull();
  for (auto it = myImpl->myRobotItemActions.constBegin();
       it != myImpl->myRobotItemActions.constEnd(); ++it)
  {
    // The actions are kept across robots, so on state, visibility and availability are all worked
    // out anew with the current robot's manager.
    const bool isOn = prefs->isShowMapItem(it.key(), robotMgr);
    const RyQMapPrototypeMgr::Visibility visibility = visibilityOf(robotMgr, it.key());
    setOnQuietly(it.value(), isOn);
    it.value()->setVisible(visibility != RyQMapPrototypeMgr::AlwaysOff);
    it.value()->setEnabled(hasView && isRobotItemAvailable(it.key()) &&
                           isChangeable(visibility));
    handleShowRobotItem(isOn, it.key());
  }
  RyQMapData *data = myImpl->mapData();
  if (data != nullptr)
    for (const QString &scanType : data->scanTypeList())
      updateShowScanTypeActionFromPrefs(scanType);
  for (int dataType = 0; dataType < MAP_DATA_TYPE_COUNT; ++dataType)
    updateShowDataActionFromPrefs(dataType);
  // Scan data modes the map cannot show are not offered.
  const bool hasPoints = data != nullptr && data->pointCount(nullptr) > 0;
  const bool hasLines = data != nullptr && data->lineCount(nullptr) > 0;
  // These calls also create the three mode actions if they do not exist yet, and the loop below
  // relies on finding them.
  getShowDataAction(MAP_DATA_POINTS)->setEnabled(hasPoints && !myImpl->myIsMapping);
  getShowDataAction(MAP_DATA_LINES)->setEnabled(hasLines && !myImpl->myIsMapping);
  getShowDataAction(MAP_DATA_POINTS_AND_LINES)
    ->setEnabled((hasPoints || hasLines) && !myImpl->myIsMapping);
  bool hasChoice = false;
  for (int dataType = 0; dataType < MAP_DATA_TYPE_COUNT; ++dataType)
  {
    RyQActionPlusInt *action = myImpl->myDataActions.value(dataType);
    if (!RYQ_ASSERT(action != NULL))
      continue;
    // A mode that is on but not possible for this map is dropped, so that it does not count as a
    // choice.
    if (action->isOn() && !action->isEnabled())
      action->setOn(false);
    hasChoice = hasChoice || (action->isOn() && action->isEnabled());
  }
  RyQActionPlusInt *both = myImpl->myDataActions.value(MAP_DATA_POINTS_AND_LINES);
  // Falls back to points and lines when no usable mode is left. For example, the preference is
  // lines only and the map has points but no lines: the lines mode goes off, and this one is
  // enabled and takes over. During mapping it is disabled too, so no mode is chosen.
  if (!hasChoice && both != nullptr && both->isEnabled())
  {
    both->setOn(true);
    handleShowData(true, MAP_DATA_POINTS_AND_LINES);
  }
  if (data != nullptr)
  {
    RyQMapPrototypeMgr *mgr = data->getPrototypeMgr();
    for (const QString &type : mgr->registeredTypes())
    {
      // Creates the missing entries as well, so a map that brings new kinds of items gets their
      // actions here.
      if (!isShowDataItemType(data, type))
        continue;
      RyQActionPlusString *action = getShowDataItemAction(type);
      if (action == nullptr)
        continue;
      const bool isOn = prefs->isShowMapItem(type, mgr);
      setOnQuietly(action, isOn);
      handleShowDataItem(isOn, type);
    }
  }
}

// The flag covers both steps, since turning the action on runs its slot, and that writes
// preferences. The extra apply() serves an action that is already on and may therefore send no
// signal.
void RyQActionsMap::turnOnFromPrefs(RyQAction *action, const std::function<void()> &apply)
{
  // Not quietly: the data modes are one exclusive group, which learns of
  // the change only through the action's signals.
  myImpl->updating([&] {
    action->setOn(true);
    apply();
  });
}

void RyQActionsMap::updateShowScanTypeActionFromPrefs(const QString &scanType)
{
  RyQMapViewUserPrefs *prefs = myImpl->prefs();
  RyQActionPlusString *action = myImpl->myScanTypeActions.value(scanType);
  if (prefs == nullptr || action == nullptr)
    return;
  // The preference has a say only when this set was made to use preferences; otherwise every scan
  // type is turned on.
  if (myImpl->myIsUsePrefs && !prefs->isShowScanType(scanType))
    return;
  turnOnFromPrefs(action, [&] { handleShowScanType(true, scanType); });
}

void RyQActionsMap::updateShowDataActionFromPrefs(int dataType)
{
  RyQMapViewUserPrefs *prefs = myImpl->prefs();
  RyQActionPlusInt *action = myImpl->myDataActions.value(dataType);
  if (prefs == nullptr || action == nullptr)
    return;
  const bool isPoints = prefs->isShowPoints();
  const bool isLines = prefs->isShowLines();
  const bool isUsePrefs = myImpl->myIsUsePrefs;
  bool isOn = false;
  // At most one mode fits: points without lines, lines without points, or both. With neither
  // preference set no mode is on. Without the use of preferences the answer is points and lines in
  // every case.
  switch (dataType)
  {
  case MAP_DATA_POINTS: isOn = isUsePrefs && isPoints && !isLines; break;
  case MAP_DATA_LINES: isOn = isUsePrefs && isLines && !isPoints; break;
  case MAP_DATA_POINTS_AND_LINES: isOn = !isUsePrefs || (isPoints && isLines); break;
  default: break;
  }
  if (isOn)
    turnOnFromPrefs(action, [&] { handleShowData(true, dataType); });
}

// ---- Showing and hiding ------------------------------------------------------

void RyQActionsMap::handleShowRobotItem(bool isOn, const QString &type)
{
  showRobotItem(myImpl->myRobotId, isOn, type);
}

void RyQActionsMap::handleShowCentralServerItem(bool isOn, const QString &type)
{
  if (!RYQ_ASSERT(myImpl->myRobotId != RyQ::NULL_ROBOT_ID))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myImpl->myRobotId);
  if (!RYQ_ASSERT((toolkit != NULL) && (toolkit->getParentRobotId() != RyQ::NULL_ROBOT_ID)))
    return;
  showRobotItem(toolkit->getParentRobotId(), isOn, type);
}

void RyQActionsMap::showRobotItem(int robotId, bool isShow, const QString &type)
{
  if (robotId == RyQ::NULL_ROBOT_ID)
    return;
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull()))
    return;
  RyQMapView *view = myImpl->myMapViewPtr.data();
  RyQMap *map = view->map();
  if (!RYQ_ASSERT(map != NULL))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit == nullptr)
    return;
  RyQMapPrototypeMgr *mgr = toolkit->getPrototypeMgr();
  if (!RYQ_ASSERT(toolkit->getPrototypeMgr()))
    return;
  // Saved before the item is looked up, so the choice is kept even when the map does not have the
  // item yet. Once items are created, updateActionsFromPrefs() applies it.
  if (RyQMapViewUserPrefs *prefs = view->userPrefs())
    myImpl->updating([&] { prefs->setShowMapItem(type, isShow, mgr); });
  if (RyQMapItem *item = findRobotItem(map, type, robotId))
  {
    // The repaint is limited to the item's bounds instead of the whole view.
    item->setVisible(isShow && view->isVisible());
    map->updateRect(item->boundingRect());
  }
  // A type of current readings takes its cumulative companion along. For "laserCurrent" the 7
  // characters of the suffix are cut off, which leaves "laser" and gives "laserCumulative".
  if (type.endsWith(QLatin1String(CURRENT_SUFFIX)))
  {
    const QString companion =
      type.left(type.size() - static_cast<int>(qstrlen(CURRENT_SUFFIX))) +
      QStringLiteral("Cumulative");
    const RyQMapPrototypeMgr::Visibility visibility = visibilityOf(mgr, companion);
    // A companion that is always on stays shown even when the current readings are hidden, one
    // that is always off stays hidden, and any other follows the action.
    const bool isCompanionShown = visibility == RyQMapPrototypeMgr::AlwaysOn ||
                                  (visibility != RyQMapPrototypeMgr::AlwaysOff && isShow);
    if (RyQMapItem *item = findRobotItem(map, companion, robotId))
    {
      item->setVisible(isCompanionShown && view->isVisible());
      map->updateRect(item->boundingRect());
    }
  }
}

void RyQActionsMap::handleShowScanType(bool isOn, const QString &scanType)
{
  // A disabled action stops the change before it reaches the preferences. A type without an action
  // is let through.
  RyQActionPlusString *action = myImpl->myScanTypeActions.value(scanType);
  if (action != nullptr && !action->isEnabled())
    return;
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull()))
    return;
  RyQMap *map = myImpl->myMapViewPtr->map();
  if (!RYQ_ASSERT((map != NULL) && (map->mapData() != NULL)))
    return;
  // The preference is written first, because updateScanTypeLayers() reads it back to decide on the
  // layers.
  if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
    myImpl->updating([&] { prefs->setShowScanType(scanType, isOn); });
  updateScanTypeLayers(scanType);
  myImpl->myMapViewPtr->update();
}

void RyQActionsMap::handleShowData(bool isOn, int dataType)
{
  // When one mode goes on, the exclusive group turns the former one off, and that arrives here
  // with false. The mode that goes on does all the work.
  if (!isOn)
    return;
  const int mapDataType = dataType;
  if (!RYQ_ASSERT((mapDataType >= 0) && (mapDataType < MAP_DATA_TYPE_COUNT)))
    return;
  RyQMapViewUserPrefs *prefs = myImpl->prefs();
  if (prefs == nullptr)
    return;
  RyQActionPlusInt *action = myImpl->myDataActions.value(dataType);
  if (action != nullptr && !action->isEnabled())
    return;
  // Each flag is false just for the opposite mode: points gives true and false, lines gives false
  // and true, and points and lines gives true for both.
  myImpl->updating([&] {
    prefs->setShowPoints(dataType != MAP_DATA_LINES);
    prefs->setShowLines(dataType != MAP_DATA_POINTS);
  });
  // The mode applies to every scan type, while each type's own on or off choice is still respected
  // in updateScanTypeLayers().
  if (RyQMapData *data = myImpl->mapData())
    for (const QString &scanType : data->scanTypeList())
      updateScanTypeLayers(scanType);
  myImpl->myMapViewPtr->update();
}

void RyQActionsMap::handleShowDataItem(bool isOn, const QString &type)
{
  RyQActionPlusString *action = myImpl->myDataItemActions.value(type);
  if (action != nullptr && !action->isEnabled())
    return;
  // The entry of a kind that the shown map does not have (one of a map
  // that was closed, or a kind an undo took back) shows and hides nothing.
  RyQMap *map = !myImpl->myMapViewPtr.isNull() ? myImpl->myMapViewPtr->map() : nullptr;
  // The type check also rejects null map data, so the data can be used below without a further
  // test.
  if (map == nullptr || !isShowDataItemType(map->mapData(), type))
    return;
  if (RyQMapViewUserPrefs *prefs = myImpl->prefs())
    myImpl->updating(
      [&] { prefs->setShowMapItem(type, isOn, map->mapData()->getPrototypeMgr()); });
  for (RyQMapItem *item : map->itemsOfType(type))
  {
    if (!RYQ_ASSERT(item != NULL))
      continue;
    item->setVisible(isOn);
  }
  myImpl->myMapViewPtr->update();
}

void RyQActionsMap::updateScanTypeLayers(const QString &scanType)
{
  RyQMapView *view = myImpl->myMapViewPtr.data();
  if (!RYQ_ASSERT((!myImpl->myMapViewPtr.isNull()) && (myImpl->myMapViewPtr->map() != NULL) &&
                  (myImpl->myMapViewPtr->userPrefs() != NULL)))
    return;
  RyQMapViewUserPrefs *prefs = view->userPrefs();
  bool isShowPoints = false;
  bool isShowLines = false;
  // A scan type has to be chosen itself before the points and lines modes matter; otherwise both
  // of its layers are hidden.
  if (scanType.isEmpty() || prefs->isShowScanType(scanType))
  {
    // Hiding needs both conditions. During mapping without the hide option the scan data stays
    // visible.
    const bool isHidden = myImpl->myIsMapping && myImpl->myIsHideScansWhileMapping;
    isShowPoints = prefs->isShowPoints() && !isHidden;
    isShowLines = prefs->isShowLines() && !isHidden;
  }
  // The third scan type of the map has index 2, which puts its points on layer -70 + 2 = -68 and
  // its lines on -40 + 2 = -38.
  int pointLayer = POINT_LAYER;
  int lineLayer = LINE_LAYER;
  if (RyQMapData *data = view->mapData())
  {
    // The layers of a scan type are those of its place in the map data's
    // list.  A scan type the map does not have has no layers here: the
    // first pair belongs to another scan type and stays as it is.
    const int index = static_cast<int>(data->scanTypeList().indexOf(scanType));
    if (index < 0)
      return;
    pointLayer += index;
    lineLayer += index;
  }
  view->setLayerVisible(pointLayer, isShowPoints);
  view->setLayerVisible(lineLayer, isShowLines);
}

void RyQActionsMap::updateLayerVisibility(bool isEnabled)
{
  RyQMapView *view = myImpl->myMapViewPtr.data();
  if (!RYQ_ASSERT((!myImpl->myMapViewPtr.isNull()) && (myImpl->myMapViewPtr->map() != NULL) &&
                  (myImpl->myMapViewPtr->userPrefs() != NULL)))
    return;
  RyQMapViewUserPrefs *prefs = view->userPrefs();
  // Leaving the loop at the first robot layer relies on the ids coming in ascending order; a map
  // layer listed after it would be missed.
  for (int layer : view->map()->layerIds())
  {
    if (layer >= FIRST_ROBOT_LAYER)
      break;
    // Scan layers depend on the scan type and on the points and lines modes, so they are skipped
    // here and set by the loop at the end.
    if ((layer >= POINT_LAYER && layer <= LAST_POINT_LAYER) ||
        (layer >= LINE_LAYER && layer <= LAST_LINE_LAYER))
      continue;
    // Disabling hides the layer without touching its preference, so the user's choice comes back
    // when mapping ends.
    view->setLayerVisible(layer, isEnabled && prefs->isShowMapLayer(layer));
  }
  if (RyQMapData *data = view->mapData())
    for (const QString &scanType : data->scanTypeList())
      updateScanTypeLayers(scanType);
}

void RyQActionsMap::handleMappingStatusDataChanged()
{
  // Without a robot that reports on mapping, the state counts as not mapping.
  myImpl->myIsMapping =
    !myImpl->myMappingStatusData.isNull() && myImpl->myMappingStatusData->isMapping();
  // Scan modes and map items cannot be switched during mapping. The handlers check the enabled
  // state, so their preferences stay as they were.
  for (RyQActionPlusInt *action : myImpl->myDataActions)
    action->setEnabled(!myImpl->myIsMapping);
  for (RyQActionPlusString *action : myImpl->myDataItemActions)
    action->setEnabled(!myImpl->myIsMapping);
  RyQMapView *view = myImpl->myMapViewPtr.data();
  if (view == nullptr || view->map() == nullptr || view->userPrefs() == nullptr)
    return;
  // While the robot is mapping, the layers of the existing map are hidden; robot layers are not
  // affected.
  updateLayerVisibility(!myImpl->myIsMapping);
  view->update();
}

void RyQActionsMap::handleRobotStatusDataChanged()
{
  if (myImpl->myMapViewPtr.isNull())
    return;
  RyQRobotStatusData *status = myImpl->myRobotStatusData.data();
  // Unsafe only when the robot does report the safe drive item and reports it as off. A robot that
  // does not supply the item keeps the white background.
  const bool isUnsafe = status != nullptr &&
                        status->isItemAvailable(RyQRobotStatusData::SAFE_DRIVE_ITEM) &&
                        !status->isSafeDriveEnabled();
  if (isUnsafe == myImpl->myIsUnsafeDrive)
    return;
  myImpl->myIsUnsafeDrive = isUnsafe;
  myImpl->myMapViewPtr->setPaletteBackgroundColor(isUnsafe ? myImpl->myUnsafeDriveColor
                                                           : QColor(Qt::white));
  myImpl->myMapViewPtr->update();
}

void RyQActionsMap::setUnsafeDriveColor(const QColor &color)
{
  // The new color is used the next time the state turns unsafe; a background already painted is
  // not changed here.
  myImpl->myUnsafeDriveColor = color;
}

// ---- View commands -----------------------------------------------------------

void RyQActionsMap::handleFitInWindow()
{
  if (!RYQ_ASSERT((!myImpl->myMapViewPtr.isNull()) && (myImpl->myMapViewPtr->map())))
    return;
  RyQMapView *view = myImpl->myMapViewPtr.data();
  RyQMap *map = view->map();
  // Comes first, since a tracked robot and a view of the whole map exclude each other. It also
  // clears the center robot preference.
  handleCenterRobot(false);
  RyQRect rect;
  RyQMapData *data = map->mapData();
  if (data != nullptr && data->isInitialized())
    rect = data->boundingRect(nullptr);
  RyQMapViewUserPrefs *prefs = view->userPrefs();
  // Without preferences the scan data is taken to be shown.
  const bool isScanShown = prefs == nullptr || prefs->isShowPoints() || prefs->isShowLines();
  // Chooses what has to fit. During mapping or with scan data hidden, only items from layer 30 up
  // count, so invisible points do not widen the view. Otherwise the data's bounds are used, unless
  // they have no width or height or end at INT_MAX in both directions; then the bounds of all
  // items replace them.
  if (myImpl->myIsMapping || !isScanShown)
    rect = map->boundingRect(FIRST_ITEM_LAYER);
  else if (rect.left() == rect.right() || rect.top() == rect.bottom() ||
           (rect.right() == INT_MAX && rect.bottom() == INT_MAX))
    rect = map->boundingRect(RyQ::NULL_LAYER_ID);
  else if (map->isBoundsChanged())
  {
    // An object moved beyond the data since the items' bounds were last
    // merged in.  The data's own bounds stay in: a map whose point tiles
    // are not built yet has no items for its points.
    const RyQRect items = map->boundingRect(RyQ::NULL_LAYER_ID);
    // Item bounds without width or height are left out, so they cannot stretch the result toward a
    // meaningless point.
    if (items.left() != items.right() && items.top() != items.bottom())
      rect = rect.unite(items);
  }
  // Nothing can be fitted to a rectangle without width or height, so an empty map is centered on
  // the origin at a fixed zoom instead.
  if (rect.left() != rect.right() && rect.top() != rect.bottom())
  {
    view->moveAround(rect, FIT_RATIO);
  }
  else
  {
    const QPointF origin(0, 0);
    view->centerOn(origin);
    // The division turns the wanted zoom into a factor for the current one: at zoom 0.2 it is 0.05
    // / 0.2 = 0.25, and 0.2 times 0.25 is 0.05 again.
    view->setScale(origin, EMPTY_MAP_ZOOM / view->zoom());
  }
}

void RyQActionsMap::handleCenterRobot(bool isOn)
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull()))
    return;
  RyQMapView *view = myImpl->myMapViewPtr.data();
  // Returns before the preference is written, so losing the robot does not erase the user's wish
  // to have it centered.
  if (myImpl->myRobotId == RyQ::NULL_ROBOT_ID)
  {
    view->setTrackedRobot(nullptr, 0);
    return;
  }
  if (isOn)
  {
    RyQMap *map = view->map();
    // The robot's item may not be on the map yet. Tracking is then left as it is, but the
    // preference is still saved, and the pass after mapItemsCreated tries again.
    auto *robot =
      map != nullptr ? qobject_cast<RyQMapRobot *>(findRobotItem(map, QStringLiteral("robot"),
                                                                  myImpl->myRobotId))
                     : nullptr;
    if (robot != nullptr)
      view->setTrackedRobot(robot, MIN_TRACKED_ROBOT_SIZE);
  }
  else
  {
    view->setTrackedRobot(nullptr, 0);
  }
  if (RyQMapViewUserPrefs *prefs = view->userPrefs())
    myImpl->updating([&] { prefs->setCenterRobot(isOn); });
}

void RyQActionsMap::handleShowGrid(bool isOn)
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull()))
    return;
  RyQMapView *view = myImpl->myMapViewPtr.data();
  // The spacing matters only for a visible grid, so it is not set when the grid is hidden.
  if (isOn)
    view->setGridSize(GRID_SPACING_MM);
  if (RyQMapViewUserPrefs *prefs = view->userPrefs())
    myImpl->updating([&] { prefs->setShowGrid(isOn); });
  view->setLineTypeVisible(GRID_LINE_TYPE, isOn);
  view->update();
}

void RyQActionsMap::handleShowOrigin(bool isOn)
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull()))
    return;
  RyQMapView *view = myImpl->myMapViewPtr.data();
  if (RyQMapViewUserPrefs *prefs = view->userPrefs())
    myImpl->updating([&] { prefs->setShowOrigin(isOn); });
  view->setLineTypeVisible(ORIGIN_LINE_TYPE, isOn);
  view->update();
}

void RyQActionsMap::handleRotateRight() { rotateBy(90); }
// A left turn is written as 270 to the right, because the remainder of a negative sum would be
// negative in C++. From 0 it gives 270, and from 90 it gives 360 % 360 = 0.
void RyQActionsMap::handleRotateLeft() { rotateBy(270); }
void RyQActionsMap::handleRotate180() { rotateBy(180); }

void RyQActionsMap::rotateBy(int degrees)
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull() && myImpl->myMapViewPtr->userPrefs()))
    return;
  RyQMapViewUserPrefs *prefs = myImpl->prefs();
  // Fractions of a degree are cut off by the cast before the turn is added.
  const int rotation = static_cast<int>(prefs->getUserDegreesRotated());
  myImpl->updating([&] { prefs->setUserDegreesRotated((rotation + degrees) % 360); });
  // Called by hand, because the raised flag keeps the preference change from updating the actions.
  updateResetRotationAction();
}

void RyQActionsMap::handleResetRotation()
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull() && myImpl->myMapViewPtr->userPrefs()))
    return;
  myImpl->updating([&] { myImpl->prefs()->setUserDegreesRotated(0); });
  updateResetRotationAction();
}

void RyQActionsMap::updateResetRotationAction()
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull()))
    return;
  // Reads the rotation from the view and not from the last command, so the reset action is enabled
  // just when the view reports at least one whole degree.
  myImpl->myUserRotation = static_cast<int>(myImpl->myMapViewPtr->userDegreesRotated());
  if (myImpl->myResetRotationAction != nullptr)
    myImpl->myResetRotationAction->setEnabled(myImpl->myUserRotation != 0);
}

void RyQActionsMap::handleRotateAroundRobot(bool isOn)
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull() && myImpl->myMapViewPtr->userPrefs()))
    return;
  myImpl->updating([&] { myImpl->prefs()->setDirectional(isOn); });
}

void RyQActionsMap::handleShowLegend()
{
  if (!RYQ_ASSERT(!myImpl->myMapViewPtr.isNull()))
    return;
  // One dialog is made and then reused. If it has been destroyed in the meantime, the guarded
  // pointer is null and a new one is made.
  if (myImpl->myLegendDialog.isNull())
  {
    // The parent of the set may be a plain object. The cast then gives null, and the dialog is
    // made without a parent widget.
    auto *parentWidget = qobject_cast<QWidget *>(myImpl->myParent);
    auto *dialog = new RyQMapLegendDialog(
      tr("%1 - Map Legend").arg(RyQEnv::getIt()->getAppName()), myImpl->myMapViewHolder,
      parentWidget, nullptr, false);
    // Lets the legend follow the active window; handleWindowActivated() sends this signal after it
    // has switched views.
    connect(this, &RyQActionsMap::windowActivated, dialog,
            &RyQMapLegendDialog::handleWindowActivated);
    myImpl->myLegendDialog = dialog;
  }
  // Both calls are needed for a reused dialog: it may be hidden, or open behind another window.
  myImpl->myLegendDialog->show();
  myImpl->myLegendDialog->raise();
}
