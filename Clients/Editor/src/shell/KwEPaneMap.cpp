/*
 * Holds the map view of an edit window and, below it in a splitter, a details area for a robot. A
 * map given to setMap gets its resize decorators at once, and the view is fitted around it when
 * its data is ready. Showing a robot makes a map manager for it, kept by robot id; once the
 * manager's items exist they are made visible and the view may start to track the robot. The
 * view's tracking signal then switches the window's mode. Robot items need a map, so setMap has to
 * come before the call that shows them.
 */
#include "KwEPaneMap.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "KwEEditMapWindow.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEMapInsertItemDecorator.h"
#include "KwEMapLineDecorator.h"
#include "KwEMapPoseDecorator.h"
#include "KwEMapRectDecorator.h"
#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "RyQArrowKeys.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRobot.h"
#include "RyQMapViewShowInitialHandler.h"
#include "RyQRobotBox.h"
#include "RyQRobotData.h"
#include "RyQRobotMapMgr.h"
#include "RyQRobotToolkit.h"
#include "RyQScrollView.h"

namespace {

// How much of the view the whole map takes once its data is ready, and
// again when the view is first shown.
constexpr double READY_FIT_RATIO = 0.95;
constexpr double SHOWN_FIT_RATIO = 0.9;
// The robot fills this many pixels of the view while it is tracked.
constexpr double TRACKING_FIT = 12.0;
constexpr int DETAILS_MIN_HEIGHT = 25;
constexpr int DETAILS_SPACING = 10;
// Room around the robot box in the details area.
constexpr int DETAILS_EXTRA_HEIGHT = 16;

/// Relative pictures of the help are looked up in the cursor folder of the
/// icon directory (rich text has no search path of its own).
QString resolveHelpImages(const QString &text, const QString &cursorDir)
{
  // Group 2 is the quoted source alone; the groups around it only locate it, so the rest of the
  // tag is copied unchanged.
  static const QRegularExpression img(QStringLiteral("(<img[^>]*\\ssrc=\")([^\"]*)(\")"),
                                      QRegularExpression::CaseInsensitiveOption);
  QString result;
  int last = 0;
  QRegularExpressionMatchIterator it = img.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    const QString source = match.captured(2);
    // With one source at characters 10 to 14, this copies characters 0 to 9, last becomes 15, and
    // the copy after the loop starts at the closing quote.
    result += text.mid(last, match.capturedStart(2) - last);
    const QUrl url(source);
    // A source with a scheme, an absolute path or a name not found in the cursor folder stays as
    // written. A replacement is escaped because it goes back into an attribute of the rich text.
    if (url.isRelative() && !QDir::isAbsolutePath(source) &&
        QFileInfo::exists(QDir(cursorDir).filePath(source)))
      result += QUrl::fromLocalFile(QDir(cursorDir).filePath(source)).toString().toHtmlEscaped();
    else
      result += source;
    last = match.capturedEnd(2);
  }
  result += text.mid(last);
  return result;
}

} // namespace

KwEPaneMap::KwEPaneMap(KwEEditWindow *editWindow, QWidget *parent, const char *name,
                       Qt::WindowFlags flags, bool isDetailsVisible)
  : KwEMainSplitterPane(editWindow, parent, name, flags, isDetailsVisible ? 1 : 0)
{
  auto *paneLayout = new QVBoxLayout(this);
  paneLayout->setContentsMargins(0, 0, 0, 0);
  // Without a map window no view is made, which is why the other methods test myMapView before
  // they use it.
  if (!RYQ_ASSERT(mapWindow() != NULL))
    return;
  KwEEditMapWindow *window = mapWindow();
  mySplitter = new QSplitter(Qt::Vertical, this);
  // Two pixels narrower than the style's handle but not below zero: 5 becomes 3, 1 becomes 0.
  mySplitter->setHandleWidth(std::max(0, mySplitter->handleWidth() - 2));
  paneLayout->addWidget(mySplitter);
  myMapView = new KwEMapView(nullptr, window->userPrefs(), mySplitter);
  myMapView->setPaletteBackgroundColor(Qt::white);
  QPalette palette = myMapView->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  myMapView->setPalette(palette);
  myMapView->setLineTypeColor(RyQMapView::LINE_TYPE_ORIGIN, Qt::gray);
  myMapView->resize(300, 300);
  // The event is delivered when the event loop next runs, after construction. postEvent() takes
  // ownership, so it has to be made with new.
  QApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
  // A provisional scale: handleMapDataInit() fits the view once the map's bounds are known.
  myMapView->setScale(QPointF(0, 0), 0.05);
  if (RyQArrowKeys *arrowKeys = RyQArrowKeys::getIt())
    arrowKeys->addArrowKeyWidget(ARROW_KEY_MODE, myMapView.data());
  // The window's mode is changed from this signal, not where tracking is requested, so tracking
  // that the view gives up by itself is noticed too.
  connect(myMapView.data(), &RyQMapView::trackingRobotChanged, this,
          &KwEPaneMap::handleViewTrackingChanged);
  setViewWhatsThis();
}

KwEPaneMap::~KwEPaneMap()
{
  // The robot items deleted below make the view give up tracking them; its
  // signal must not reach this pane, whose edit window is already half gone.
  if (myMapView)
    disconnect(myMapView.data(), nullptr, this, nullptr);
  delete myShowInitialHandler;
  // The entries are guarded pointers: one whose manager has gone already holds null, and deleting
  // null does nothing.
  for (auto &entry : myRobotMapMgrs)
    delete entry.second.data();
  myRobotMapMgrs.clear();
}

QString KwEPaneMap::whatsThisText(const QString &zoomModifierText)
{
  // "Shift" becomes "Shift-" in front of each button or key name; without a modifier the name
  // stands alone, with no stray hyphen.
  const QString modifier = zoomModifierText.isEmpty() ? QString() : zoomModifierText + "-";
  return tr("<p align=center><b>Map</b></p><p>The map may be panned and zoomed using the tool bar buttons, the mouse, or the keyboard.  </p><p><b>Mouse</b></p><p>Pan by moving the mouse while holding down the right mouse button.  Zoom in by clicking %1right button; zoom out with %2left button.  (It is also possible to zoom by simply moving the mouse wheel.)  </p><p><b>Keyboard</b></p><p>Pan using the Left, Right, Down, and Up arrow keys.  Zoom in by pressing %3Up arrow; zoom out by pressing %4Down arrow.  </p><p align=center><b>Map Editing</b></p><p>The map may be edited by using the Draw Tools (above). <p><b>Select</b></p><p>The Select Tool is used to pick objects that already exist on the map.  When it is on, the mouse cursor is drawn as a simple arrow.  Left click on an object to select it.  A magenta rectangle with \"resize handles\" (small filled rectangles at the ends or corners) is displayed on the object.  Drag the entire object to a new position, or drag only a \"resize handle\" to reshape it.  Double-click the object for detailed editing. </p><p><b>Eraser</b></p><p>The Eraser Tool is used to erase background points and data lines on the map. When it is turned on, the map cursor looks like a pencil eraser.  Move the mouse to the area to be erased and press the left mouse button.  Drag the mouse to continue erasing points and lines. </p><p><b>Object Tools</b></p><p>The Draw Toolbar contains a button for each type of object that may be added to the map.  When an object button is turned on, the cursor on the map changes to reflect the object type. In order to add an object, move the mouse to the desired map location and press the left mouse button down.  Hold the button down and drag the mouse to reshape or reorient the object.  Release the mouse button when the object is complete.  </p><br></br>%5")
      .arg(modifier, modifier, modifier, modifier, QString());
}

void KwEPaneMap::setViewWhatsThis()
{
  if (!myMapView)
    return;
  RyQEnv *env = RyQEnv::getIt();
  RyQKeyboardUserPrefs *keyboard = env != nullptr ? env->getKeyboardUserPrefs() : nullptr;
  // Shift stands in when there are no keyboard preferences. The key is read at this moment, so a
  // later change of it reaches the help text only through another call.
  const int zoomState = keyboard != nullptr ? keyboard->getZoomState()
                                            : static_cast<int>(RyQKeyboardUserPrefs::SHIFT_STATE);
  QString text = whatsThisText(RyQKeyboardUserPrefs::getModifierText(zoomState));
  if (env != nullptr)
    text = resolveHelpImages(text, env->iconPath() + QStringLiteral("cursors/"));
  myMapView->setWhatsThis(text);
}

void KwEPaneMap::setMap(RyQMap *map)
{
  // Setting the map already shown does nothing, so the view and its connections are left as they
  // are.
  if (!myMapView || myMapView->map() == map)
    return;
  // The view gets the map first, because both handleMapDataSet() and addItemDecorators() read it
  // back from the view.
  myMapView->setMap(map);
  if (map == nullptr)
    return;
  // The connection to a map shown earlier is kept, so the unique connection prevents a second call
  // per signal when that map returns. Data set before this point is handled directly below, as its
  // signal has already passed.
  connect(map, &RyQMap::mapDataSet, this, &KwEPaneMap::handleMapDataSet, Qt::UniqueConnection);
  if (map->mapData() != nullptr)
    handleMapDataSet();
  addItemDecorators(myMapView);
}

void KwEPaneMap::addItemDecorators(KwEMapView *view)
{
  if (!RYQ_ASSERT(view != NULL) || view->map() == nullptr)
    return;
  // A map shown again keeps the decorators it was given the first time.
  const QList<KwEMapCoordItemDecorator *> existing = view->decorators();
  for (KwEMapCoordItemDecorator *decorator : existing)
    if (decorator->map() == view->map())
      return;
  const QColor color(255, 0, 255);
  // The line and the rectangle decorator share this one preferences object; the pose and insert
  // decorators each have their own. The pane is the parent of all three.
  auto *linePrefs = new RyQMapItemUserPrefs(QStringLiteral("resizer"), color, 200, false, this);
  auto *posePrefs = new RyQMapItemUserPrefs(QStringLiteral("resizer"), color, 150, false, this);
  auto *insertPrefs = new RyQMapItemUserPrefs(QStringLiteral("resizer"), color, 250, false, this);
  view->addDecorator(new KwEMapLineDecorator(nullptr, linePrefs, nullptr, 0));
  view->addDecorator(new KwEMapRectDecorator(nullptr, linePrefs, nullptr, 0));
  view->addDecorator(new KwEMapPoseDecorator(nullptr, posePrefs, nullptr, 0));
  view->addDecorator(new KwEMapInsertItemDecorator(nullptr, insertPrefs, nullptr, 0));
}

QString KwEPaneMap::getTitle()
{
  return tr("&Map");
}

QString KwEPaneMap::getIconDirectory()
{
  return QStringLiteral("map/");
}

QString KwEPaneMap::getIconFile()
{
  return QStringLiteral("map.png");
}

RyQMapView *KwEPaneMap::mapView()
{
  return myMapView;
}

RyQRobotMapMgr *KwEPaneMap::robotMapMgr(int robotId)
{
  // find() is used because operator[] would add an empty entry for an unknown id. Callers get null
  // both for an unknown robot and for one whose manager has been deleted.
  const auto it = myRobotMapMgrs.find(robotId);
  return it != myRobotMapMgrs.end() ? it->second.data() : nullptr;
}

void KwEPaneMap::setDetailsVisible(bool isVisible)
{
  // Only the pane id changes, to the same values the constructor hands to the base class; the
  // details area itself is shown and hidden by setRobotItemsVisible().
  myPaneId = isVisible ? 1 : 0;
}

void KwEPaneMap::setInitialFocus()
{
  if (myMapView)
    myMapView->setFocus();
}

void KwEPaneMap::showRobotItems(int robotId, bool isFollowed)
{
  // The choice is stored before the items are shown: if the new manager has its items already,
  // handleRobotMapItemsCreated() runs within the call below and reads this set. A robot missing
  // from the set counts as followed.
  if (isFollowed)
    myUnfollowedRobots.erase(robotId);
  else
    myUnfollowedRobots.insert(robotId);
  setRobotItemsVisible(robotId, true);
}

void KwEPaneMap::setRobotItemsVisible(int robotId, bool visible)
{
  if (!RYQ_ASSERT(mapWindow() != NULL) || !myMapView)
    return;
  // A window whose robot pane has no robot yet has no robot to show.
  if (robotId == RyQ::NULL_ROBOT_ID)
    return;
  // Hiding undoes everything kept for the robot, so showing it again starts with a new manager and
  // with following as the default.
  if (!visible) {
    if (RyQRobotMapMgr *mgr = robotMapMgr(robotId)) {
      // Disconnected first, so that nothing the manager emits while it is being deleted reaches
      // this pane.
      disconnect(mgr, nullptr, this, nullptr);
      delete mgr;
    }
    myRobotMapMgrs.erase(robotId);
    myUnfollowedRobots.erase(robotId);
    if (myDetailsView != nullptr)
      myDetailsView->hide();
    // The box is kept for the next robot but must not go on showing the data of this one.
    if (myRobotBox != nullptr)
      myRobotBox->setRobotData(nullptr);
    return;
  }

  RyQRobotMapMgr *mgr = robotMapMgr(robotId);
  // Before the window has its map the robot's items wait for the next call.
  if (mgr == nullptr && myMapView->map() != nullptr) {
    mgr = new RyQRobotMapMgr(robotId, myMapView->map(), myMapView->mapData(),
                             myMapView->userPrefs(), this);
    // Stored before its items are handled, because handleRobotMapItemsCreated() finds the manager
    // by id and would give up without this entry.
    myRobotMapMgrs[robotId] = mgr;
    // Items that exist already will not be announced again, so they are handled now; otherwise the
    // manager's signal leads to the same method.
    if (mgr->isItemsCreated())
      handleRobotMapItemsCreated(mgr->robotId());
    else
      connect(mgr, &RyQRobotMapMgr::robotMapItemsCreated, this,
              &KwEPaneMap::handleRobotMapItemsCreated, Qt::UniqueConnection);
  }

  // The details area is made when a robot is first shown and then reused; the pane has one, not
  // one per robot.
  if (myDetailsView == nullptr) {
    myDetailsView = new RyQScrollView(mySplitter);
    myDetailsView->setMinimumHeight(DETAILS_MIN_HEIGHT);
    myDetailsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myDetailsView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myDetailsView->setWidgetResizable(true);
    myDetailsView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    myDetailsBox = new QWidget();
    auto *boxLayout = new QHBoxLayout(myDetailsBox);
    boxLayout->setSpacing(DETAILS_SPACING);
    myRobotBox = new RyQRobotBox(nullptr, myDetailsBox, nullptr, Qt::WindowFlags(),
                                 RyQRobotBox::SHOW_POSE, RyQRobotBox::HEADING_IN_DEGREES);
    boxLayout->addWidget(myRobotBox);
    myDetailsView->setWidget(myDetailsBox);
  }
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit != nullptr)
    myRobotBox->setRobotData(toolkit->getRobotData());
  myDetailsView->show();

  // The details take their room from the map: with a size hint of 60 they get 76, and a view 500
  // high shrinks to 424. In a view lower than the details the map's share stops at 0 instead of
  // going negative.
  const int detailsHeight = myRobotBox->sizeHint().height() + DETAILS_EXTRA_HEIGHT;
  mySplitter->setSizes({std::max(0, myMapView->height() - detailsHeight), detailsHeight});
}

void KwEPaneMap::handleRobotMapItemsCreated(int robotId)
{
  // Reached directly from setRobotItemsVisible() or later by the manager's signal, so the map and
  // the manager are looked up afresh and not taken for granted.
  if (!RYQ_ASSERT((myMapView != NULL) && (myMapView->map() != NULL)))
    return;
  RyQRobotMapMgr *robotMapMgr = this->robotMapMgr(robotId);
  if (!RYQ_ASSERT(robotMapMgr != NULL))
    return;
  robotMapMgr->setRobotVisible(true);
  robotMapMgr->setAuxItemsVisible(true);
  robotMapMgr->setEnabled(true);
  const QList<int> layers = robotMapMgr->itemLayers();
  for (int layer : layers) {
    // The robot's layers are drawn, but their items cannot be selected in the view.
    myMapView->setLayerVisible(layer, true);
    myMapView->setLayerSelectable(layer, false);
  }
  // Tracking comes last, when the robot's item is already visible. The view answers with its
  // tracking signal, and handleViewTrackingChanged() then sets the mode.
  if (myUnfollowedRobots.count(robotId) == 0)
    myMapView->setTrackedRobot(robotMapMgr->robotItem(), TRACKING_FIT);
}

void KwEPaneMap::handleViewTrackingChanged()
{
  if (!myMapView)
    return;
  // The mode of this pane's own window: another window may be the active
  // one while this view starts or stops following its robot.
  KwEEditMapWindow *window = mapWindow();
  KwEMapViewModeManager *modeManager = window != nullptr ? window->modeManager() : nullptr;
  if (modeManager == nullptr)
    return;
  // The view is asked for its present state, so this one slot serves both the start and the end of
  // tracking.
  if (myMapView->trackedRobot() != nullptr)
    modeManager->activate(KwEMapViewModeManager::TRACKING_ROBOT_MODE, QString());
  else
    modeManager->deactivate(KwEMapViewModeManager::TRACKING_ROBOT_MODE, QString());
}

void KwEPaneMap::handleMapDataSet()
{
  // The data is taken from the view, not from the sender, so even a signal from a map shown
  // earlier leads to the data of the map shown now.
  if (!myMapView || myMapView->mapData() == nullptr)
    return;
  // True when the data was ready already; initialized() then never comes.
  if (myMapView->mapData()->connectInitialized(this, SLOT(handleMapDataInit())))
    handleMapDataInit();
}

void KwEPaneMap::handleMapDataInit()
{
  // The fit happens once in the life of the pane. Later maps leave the view where the user has put
  // it, and no second handler replaces the one the destructor deletes.
  if (!myMapView || myMapView->mapData() == nullptr || !myIsFirstMapDataInit)
    return;
  myIsFirstMapDataInit = false;
  const RyQRect rect = myMapView->mapData()->boundingRect(nullptr);
  // Fitted now and again on first show, since a widget may get its final size only then. Along the
  // side that limits the fit, a view of 1000 pixels gives the map about 950 here and about 900
  // when shown.
  myMapView->moveAround(rect, READY_FIT_RATIO);
  myShowInitialHandler = new RyQMapViewShowInitialHandler(myMapView, rect, SHOWN_FIT_RATIO);
  connect(myMapView.data(), &RyQMapView::shown, myShowInitialHandler,
          &RyQMapViewShowInitialHandler::handleShown);
  // The view says shown() once; when that has happened already, fit now.
  if (myMapView->isVisible())
    myShowInitialHandler->handleShown();
}
