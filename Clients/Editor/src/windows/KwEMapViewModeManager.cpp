/*
 * Decides which mouse and key handlers are connected to a map view and which cursor it shows.
 * Modes fall into a display group and an action group and carry three flags: active, available and
 * user-enabled. activate() and deactivate() go through switchMode(), which sets the flag, ends
 * competing modes by calling itself, connects or disconnects handler roles, falls back to
 * SELECT_MODE and NORMAL_MODE, and refreshes the cursor. A role's wanted flag outlives its
 * handler, so setRobotId() can swap the robot's handlers while a mode is on.
 */
#include "KwEMapViewModeManager.h"

#include <QBitmap>
#include <QPixmap>
#include <QtDebug>

#include "KwEEditMapWindow.h"
#include "KwEMapViewKeyItemDeleteHandler.h"
#include "KwEMapViewKeyItemDeselectHandler.h"
#include "KwEMapViewMouseEraseHandler.h"
#include "KwEMapViewMouseGoalDragHandler.h"
#include "KwEMapViewMouseGoalPickHandler.h"
#include "KwEMapViewMouseItemAddEditHandler.h"
#include "KwEMapViewMouseItemEditHandler.h"
#include "KwEMapViewMouseItemFocusHandler.h"
#include "KwEMapViewMousePopupHandler.h"
#include "KwEMapViewMouseSelectHandler.h"
#include "KwEMainWindow.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQKeys.h"
#include "RyQMap.h"
#include "RyQMapCoordItemSnapUpdater.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMapViewKeyPanHandler.h"
#include "RyQMapViewKeyZoomHandler.h"
#include "RyQMapViewMouseGoToHandler.h"
#include "RyQMapViewMouseLocalizeHandler.h"
#include "RyQMapViewMousePanHandler.h"
#include "RyQMapViewMouseZoomHandler.h"
#include "RyQRobotCommander.h"
#include "RyQRobotKeyRatioDriveHandler.h"
#include "RyQMapViewWheelZoomHandler.h"

namespace {

/// The robot's arrow-key drive handler, a child of the manager; null
/// without one.
RyQRobotKeyDriveHandler *keyDriveHandlerOf(QObject *manager)
{
  // The handler is found by parentage, not through a member, so there should be at most one direct
  // child of this type; setRobotId() deletes the old one before it adds another.
  return manager->findChild<RyQRobotKeyDriveHandler *>(QString(), Qt::FindDirectChildrenOnly);
}

/// While robot control is on, the view's keys and focus reach the
/// handler; switched off, its driving stops and they no longer do.
void connectKeyDriveHandler(RyQMapView *view, RyQRobotKeyDriveHandler *handler, bool isOn)
{
  if (handler == nullptr || view == nullptr)
    return;
  // Old connections go first, so that switching on twice does not deliver a key twice.
  QObject::disconnect(view, nullptr, handler, nullptr);
  if (!isOn) {
    // Once disconnected the handler gets no key release, so the drive has to be stopped here.
    handler->stopDriving();
    return;
  }
  QObject::connect(view, &RyQMapView::keyPressed, handler,
                   &RyQRobotKeyDriveHandler::handleKeyPressed);
  QObject::connect(view, &RyQMapView::keyReleased, handler,
                   &RyQRobotKeyDriveHandler::handleKeyReleased);
  QObject::connect(view, &RyQMapView::focusChanged, handler,
                   &RyQRobotKeyDriveHandler::handleFocusChanged);
}
// Indexed by mode value: the order must match the enum, and a new mode needs its name at the same
// position.
const char *const MODE_NAMES[KwEMapViewModeManager::MODE_COUNT] = {
    "NO_DISPLAY_MODE",   "NORMAL_MODE",       "TRACKING_ROBOT_MODE",
    "ZOOM_MODE",         "NO_ACTION_MODE",    "SELECT_MODE",
    "ADD_ITEM_MODE",     "ERASE_POINTS_MODE", "MAP_INSERT_MODE",
    "SCAN_IMPORT_MODE",  "GOAL_PICK_MODE",    "GO_TO_GOAL_MODE",
    "GO_TO_POINT_MODE",  "LOC_TO_POINT_EXTENDED_MODE", "ROBOT_CONTROL_MODE"};

// The stored key codes of Delete and Space (RyQKeys).
const int DELETE_KEY = 0x1007;
const int SPACE_KEY = 0x20;

bool isRobotMode(int mode)
{
  // Relies on the robot modes being consecutive in the enum, from GO_TO_GOAL_MODE to
  // ROBOT_CONTROL_MODE; setRobotId() loops over the same range.
  return mode >= KwEMapViewModeManager::GO_TO_GOAL_MODE &&
         mode <= KwEMapViewModeManager::ROBOT_CONTROL_MODE;
}
} // namespace

KwEMapViewModeManager::KwEMapViewModeManager(KwEEditMapWindow *mapWindow)
  : QObject(mapWindow), myMapWindow(mapWindow), myRobotId(RyQ::NULL_ROBOT_ID)
{
  for (int i = 0; i < MODE_COUNT; ++i) {
    myActive[i] = false;
    myAvailable[i] = !isRobotMode(i);
    myUserEnabled[i] = myAvailable[i];
  }
  if (!RYQ_ASSERT(myMapWindow != NULL))
    return;
  myMapView = mapWindow->mapView();

  // The two numbers are the cursor's hot spot; the flag chooses a pixmap (true) or a one-bit
  // bitmap (false). A failed load leaves a null pointer, which updateCursor() passes over.
  myEraserCursor = loadCursor("erase_points.bmp", "erase_points_mask.bmp", 11, 21, false);
  myKeyZoomCursor = loadCursor("key_zoom_cursor.bmp", "key_zoom_cursor_mask.bmp", 3, 6, true);
  myRotateCursor = loadCursor("rotate.bmp", "rotate_mask.bmp", 5, 2, false);
  myGoalPickCursor = loadCursor("goal_pick.bmp", "goal_pick_mask.bmp", 5, 2, false);
  myGoToGoalCursor = loadCursor("go_to_goal.bmp", "go_to_goal_mask.bmp", 6, 8, false);
  myGoToPointCursor = loadCursor("robot_go_to_cursor.bmp", "robot_go_to_cursor_mask.bmp", 6, 8, true);
  myLocalizeCursor = loadCursor("robot_loc_to_cursor.bmp", "robot_loc_to_cursor_mask.bmp", 6, 8, true);
  myRobotControlCursor =
      loadCursor("robot_control_cursor.bmp", "robot_control_cursor_mask.bmp", 3, 6, true);
  // Must exist before the first activate(), because switchMode() ends in updateCursor(), where
  // this is the last choice.
  myDefaultCursor = std::make_unique<QCursor>(Qt::ArrowCursor);
  createHandlers();

  // The first call already falls back to SELECT_MODE, as no action mode is on yet, so the second
  // finds it active.
  activate(NORMAL_MODE);
  activate(SELECT_MODE);
}

KwEMapViewModeManager::~KwEMapViewModeManager()
{
  qDebug("KwEMapViewModeManager::dtor()");
  // The handlers are members and live until this body has run, so they can still be disconnected
  // from the view here. The add-item handler is not in the role table and needs its own call.
  if (myMapView && myAddItemHandler)
    myAddItemHandler->disconnectView(myMapView);
  if (myMapView) {
    for (int role = 0; role < HANDLER_ROLE_COUNT; ++role)
      if (myHandlers[role] && myHandlerAccess[role].disconnectView)
        myHandlerAccess[role].disconnectView(myMapView);
  }
}

void KwEMapViewModeManager::createHandlers()
{
  if (!myMapView)
    return;
  // The wheel handler has no role: it is connected once and no mode switch touches it. It is made
  // before the preferences are needed, so wheel zoom does not depend on them.
  myWheelZoomHandler = std::make_unique<RyQMapViewWheelZoomHandler>(myMapView, true, 0);
  connect(myMapView.data(), &RyQMapView::wheeled, myWheelZoomHandler.get(),
          &RyQMapViewWheelZoomHandler::handleWheeled);
  RyQKeyboardUserPrefs *keyboardPrefs =
      RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getKeyboardUserPrefs() : nullptr;
  if (!RYQ_ASSERT(keyboardPrefs != NULL))
    return;
  const int mask = RyQKeys::KEY_BUTTON_MASK;
  setHandler(MOUSE_PAN_HANDLER,
             std::make_unique<RyQMapViewMousePanHandler>(myMapView, RyQKeys::RIGHT_BUTTON, 0));
  setHandler(MOUSE_ZOOM_HANDLER,
             std::make_unique<RyQMapViewMouseZoomHandler>(myMapView, true, RyQKeys::RIGHT_BUTTON,
                                                          RyQKeys::LEFT_BUTTON));
  setHandler(KEY_PAN_HANDLER, std::make_unique<RyQMapViewKeyPanHandler>(
                                  myMapView, RyQKeys::KEY_UP, 0, RyQKeys::KEY_DOWN, 0,
                                  RyQKeys::KEY_RIGHT, 0, RyQKeys::KEY_LEFT, 0, mask));
  const int zoomState = keyboardPrefs->getZoomState();
  setHandler(KEY_ZOOM_HANDLER,
             std::make_unique<RyQMapViewKeyZoomHandler>(myMapView, RyQKeys::KEY_UP, zoomState,
                                                        RyQKeys::KEY_DOWN, zoomState, mask));
  const int left = RyQKeys::LEFT_BUTTON;
  const int control = RyQKeys::CONTROL_BUTTON;
  // Editing, focus and selection have two roles each, so that SELECT_MODE shares no wanted flag
  // with the modes that use the second set: ADD_ITEM_MODE takes the second focus and edit
  // handlers, MAP_INSERT_MODE the second focus and select handlers.
  setHandler(ITEM_EDIT_HANDLER,
             std::make_unique<KwEMapViewMouseItemEditHandler>(myMapView, true, left, 0));
  setHandler(SECOND_ITEM_EDIT_HANDLER,
             std::make_unique<KwEMapViewMouseItemEditHandler>(myMapView, false, left, 0));
  setHandler(ITEM_FOCUS_HANDLER,
             std::make_unique<KwEMapViewMouseItemFocusHandler>(this, myMapView, true));
  setHandler(SECOND_ITEM_FOCUS_HANDLER,
             std::make_unique<KwEMapViewMouseItemFocusHandler>(this, myMapView, false));
  setHandler(POPUP_HANDLER, std::make_unique<KwEMapViewMousePopupHandler>(
                                myMapWindow, myMapView, RyQKeys::RIGHT_BUTTON, 0));
  setHandler(SELECT_HANDLER,
             std::make_unique<KwEMapViewMouseSelectHandler>(myMapView, true, left, 0, control));
  setHandler(SECOND_SELECT_HANDLER,
             std::make_unique<KwEMapViewMouseSelectHandler>(myMapView, false, left, 0, control));
  setHandler(GOAL_DRAG_HANDLER, std::make_unique<KwEMapViewMouseGoalDragHandler>(
                                    myMapWindow, myMapView, left, control));
  setHandler(GOAL_PICK_HANDLER,
             std::make_unique<KwEMapViewMouseGoalPickHandler>(myMapWindow, myMapView, left, 0));
  setHandler(ERASE_HANDLER, std::make_unique<KwEMapViewMouseEraseHandler>(myMapView, left, 0));
  setHandler(KEY_ITEM_DELETE_HANDLER, std::make_unique<KwEMapViewKeyItemDeleteHandler>(
                                          myMapWindow, myMapView, DELETE_KEY, 0));
  setHandler(KEY_ITEM_DESELECT_HANDLER,
             std::make_unique<KwEMapViewKeyItemDeselectHandler>(myMapView, SPACE_KEY, 0));
}

KwEMapViewMouseItemAddEditHandler *KwEMapViewModeManager::getAddItemHandler(const QString &type)
{
  if (!RYQ_ASSERT(myMapView != NULL))
    return nullptr;
  // One handler per item type is made on first use and kept, so switching back to a type reuses
  // it. The returned pointer stays owned by the table.
  auto it = myAddItemHandlers.find(type);
  if (it != myAddItemHandlers.end())
    return it->second.get();
  auto handler = std::make_unique<KwEMapViewMouseItemAddEditHandler>(
      type, myMapView, RyQKeys::LEFT_BUTTON, 0, RyQKeys::CONTROL_BUTTON);
  KwEMapViewMouseItemAddEditHandler *raw = handler.get();
  myAddItemHandlers[type] = std::move(handler);
  return raw;
}

void KwEMapViewModeManager::installHandler(HandlerRole role, std::unique_ptr<QObject> handler,
                                           const HandlerAccess &access)
{
  if (role < 0 || role >= HANDLER_ROLE_COUNT)
    return;
  // The old handler has to leave the view while its own access functions are still stored and
  // before the assignment below destroys it.
  if (myHandlers[role] && myMapView && myHandlerAccess[role].disconnectView)
    myHandlerAccess[role].disconnectView(myMapView);
  myHandlers[role] = std::move(handler);
  myHandlerAccess[role] = access;
  // A role wanted by a mode that is already on is connected at once. With GO_TO_POINT_MODE on, a
  // new robot's go-to handler works without another mode switch.
  if (myIsHandlerWanted[role] && myHandlers[role] && myMapView && access.connectView)
    access.connectView(myMapView);
}

QObject *KwEMapViewModeManager::handler(HandlerRole role) const
{
  return (role >= 0 && role < HANDLER_ROLE_COUNT) ? myHandlers[role].get() : nullptr;
}

bool KwEMapViewModeManager::isHandlerWanted(HandlerRole role) const
{
  return role >= 0 && role < HANDLER_ROLE_COUNT && myIsHandlerWanted[role];
}

void KwEMapViewModeManager::connectHandler(HandlerRole role)
{
  // The wish is stored even if no handler exists yet; installHandler() acts on it later. Unlike
  // handler(), this does no range check, so the role must be valid.
  myIsHandlerWanted[role] = true;
  if (myHandlers[role] && myMapView && myHandlerAccess[role].connectView)
    myHandlerAccess[role].connectView(myMapView);
}

void KwEMapViewModeManager::disconnectHandler(HandlerRole role)
{
  myIsHandlerWanted[role] = false;
  if (myHandlers[role] && myMapView && myHandlerAccess[role].disconnectView)
    myHandlerAccess[role].disconnectView(myMapView);
}

std::unique_ptr<QCursor> KwEMapViewModeManager::loadCursor(const QString &image, const QString &mask,
                                                           int x, int y, bool isPixmap)
{
  const QString dir = (RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->iconPath() : QString()) +
                      QStringLiteral("cursors/");
  QBitmap maskBitmap(dir + mask);
  if (isPixmap) {
    QPixmap pixmap(dir + image);
    // For a pixmap the mask is optional; the bitmap form below needs both files and gives null if
    // either is missing.
    if (pixmap.isNull())
      return nullptr;
    if (!maskBitmap.isNull())
      pixmap.setMask(maskBitmap);
    return std::make_unique<QCursor>(pixmap, x, y);
  }
  QBitmap bitmap(dir + image);
  if (bitmap.isNull() || maskBitmap.isNull())
    return nullptr;
  return std::make_unique<QCursor>(bitmap, maskBitmap, x, y);
}

KwEMapViewModeManager *KwEMapViewModeManager::getActive()
{
  // Null unless an edit map window is the active window; KwEMapViewModeFilter counts on that to
  // leave keys alone elsewhere.
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow == nullptr)
    return nullptr;
  auto *window = qobject_cast<KwEEditMapWindow *>(mainWindow->activeEditWindow());
  return window != nullptr ? window->modeManager() : nullptr;
}

QString KwEMapViewModeManager::getModeTypeName(int mode)
{
  if (mode < 0 || mode >= MODE_COUNT)
    return QString();
  return QString::fromLatin1(MODE_NAMES[mode]);
}

RyQMapView *KwEMapViewModeManager::mapView() { return myMapView; }

bool KwEMapViewModeManager::isActive(ModeType mode)
{
  return mode >= 0 && mode < MODE_COUNT && myActive[mode];
}

bool KwEMapViewModeManager::isAvailable(ModeType mode)
{
  return mode >= 0 && mode < MODE_COUNT && myAvailable[mode];
}

bool KwEMapViewModeManager::isEnabled(ModeType mode)
{
  return mode >= 0 && mode < MODE_COUNT && myAvailable[mode] && myUserEnabled[mode];
}

bool KwEMapViewModeManager::isSnap() { return myIsSnap; }
bool KwEMapViewModeManager::isSnappableInProgress() { return myIsSnappableInProgress; }
QString KwEMapViewModeManager::getActiveSubType() { return myActiveSubType; }

QString KwEMapViewModeManager::getSubType(const QString &parentType)
{
  auto it = mySubTypes.constFind(parentType);
  // No entry gives a null string. resolveAddItemType() tests for null, so a recorded subtype that
  // is empty but not null still counts.
  return it == mySubTypes.constEnd() ? QString() : it->subType;
}

const QCursor *KwEMapViewModeManager::getActiveCursor() { return myActiveCursor; }
const QCursor *KwEMapViewModeManager::getRotateCursor() { return myRotateCursor.get(); }
int KwEMapViewModeManager::robotId() { return myRobotId; }

void KwEMapViewModeManager::activate(ModeType mode, const QString &subType)
{
  switchMode(true, mode, subType);
}

void KwEMapViewModeManager::deactivate(ModeType mode, const QString &subType)
{
  switchMode(false, mode, subType);
}

void KwEMapViewModeManager::setActive(ModeType mode, bool isActive)
{
  // Changes the flag and announces it, nothing else; handlers and fallbacks are the work of
  // switchMode(). There the signal therefore goes out before the mode's handlers change.
  if (mode < 0 || mode >= MODE_COUNT || myActive[mode] == isActive)
    return;
  myActive[mode] = isActive;
  qDebug("KwEMapViewModeManager::setActive(%i, %i)", static_cast<int>(mode), isActive ? 1 : 0);
  emit activeChanged(mode, isActive);
}

void KwEMapViewModeManager::setEnabled(ModeType mode, bool isEnabled)
{
  if (mode < 0 || mode >= MODE_COUNT || myUserEnabled[mode] == isEnabled)
    return;
  // An unavailable mode cannot be enabled. Neither direction ends an active mode: it stays on
  // until deactivate().
  if (isEnabled && !myAvailable[mode])
    return;
  myUserEnabled[mode] = isEnabled;
  emit enabledChanged(mode, isEnabled);
}

void KwEMapViewModeManager::setSnap(bool isSnap)
{
  if (myIsSnap == isSnap)
    return;
  myIsSnap = isSnap;
  // The snap updaters are set through a static switch, which is not tied to one map window.
  RyQMapCoordItemSnapUpdater::setSnapOn(isSnap);
  emit snapChanged(isSnap);
}

void KwEMapViewModeManager::setSnappableInProgress(bool isInProgress)
{
  myIsSnappableInProgress = isInProgress;
}

void KwEMapViewModeManager::setEraserSize(int size)
{
  if (auto *eraser = qobject_cast<KwEMapViewMouseEraseHandler *>(handler(ERASE_HANDLER)))
    eraser->setEraserSize(size);
}

void KwEMapViewModeManager::setRobotId(int robotId)
{
  myRobotId = robotId;
  RyQRobotCommander *commander =
      robotId != RyQ::NULL_ROBOT_ID ? RyQRobotCommander::getIt(robotId) : nullptr;
  const bool canGoTo =
      commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::GO_TO_POINT);
  const bool canLocalize =
      commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::LOCALIZE_TO_POINT);
  const bool canGoToGoal =
      commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::GO_TO_GOAL);
  const bool canRatioDrive =
      commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE);
  const bool canDrive =
      commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::DRIVE);
  // In enum order from GO_TO_GOAL_MODE, since the loop indexes by the distance from it. A robot
  // that offers GO_TO_POINT alone gives {false, true, false, true}: robot control opens too, as it
  // can send go-to clicks.
  const bool available[] = {canGoToGoal, canGoTo, canLocalize, canGoTo || canDrive};
  for (int mode = GO_TO_GOAL_MODE; mode <= ROBOT_CONTROL_MODE; ++mode) {
    myAvailable[mode] = available[mode - GO_TO_GOAL_MODE];
    // The user flag starts again from availability, so an earlier setEnabled() choice for a robot
    // mode does not carry over to the new robot.
    myUserEnabled[mode] = myAvailable[mode];
  }

  // An empty pointer disconnects and destroys the former robot's handler and leaves the wanted
  // flag standing for the new one.
  setHandler(GO_TO_HANDLER, std::unique_ptr<RyQMapViewMouseGoToHandler>());
  setHandler(MODIFIER_GO_TO_HANDLER, std::unique_ptr<RyQMapViewMouseGoToHandler>());
  setHandler(LOCALIZE_HANDLER, std::unique_ptr<RyQMapViewMouseLocalizeHandler>());
  // The key-drive handler is the manager's child; the view's signals to it
  // go with it.
  if (RyQRobotKeyDriveHandler *old = keyDriveHandlerOf(this)) {
    old->stopDriving();
    delete old;
  }
  if (robotId == RyQ::NULL_ROBOT_ID || commander == nullptr || !myMapView)
    return;
  RyQKeyboardUserPrefs *keyboardPrefs =
      RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getKeyboardUserPrefs() : nullptr;
  const int controlState = keyboardPrefs != nullptr ? keyboardPrefs->getRobotControlState()
                                                    : static_cast<int>(RyQKeys::CONTROL_BUTTON);
  // Two handlers for one click: the plain left button serves GO_TO_POINT_MODE, the button with the
  // control modifier serves ROBOT_CONTROL_MODE.
  if (canGoTo) {
    setHandler(GO_TO_HANDLER, std::make_unique<RyQMapViewMouseGoToHandler>(
                                  robotId, myMapView, RyQKeys::LEFT_BUTTON, 0, true));
    setHandler(MODIFIER_GO_TO_HANDLER,
               std::make_unique<RyQMapViewMouseGoToHandler>(robotId, myMapView,
                                                            RyQKeys::LEFT_BUTTON, controlState,
                                                            true));
  }
  if (canLocalize)
    setHandler(LOCALIZE_HANDLER, std::make_unique<RyQMapViewMouseLocalizeHandler>(
                                     robotId, myMapView, RyQKeys::LEFT_BUTTON, 0, true));
  RyQRobotKeyDriveHandler *keyDrive = nullptr;
  if (canRatioDrive)
    keyDrive = new RyQRobotKeyRatioDriveHandler(robotId, true);
  else if (canDrive)
    keyDrive = new RyQRobotKeyDriveHandler(robotId, true);
  if (keyDrive != nullptr) {
    keyDrive->setParent(this);
    keyDrive->setRobotId(robotId);
    // Keeps the direction keys and adds the control modifier, since the bare arrow keys already
    // pan the view.
    for (int d = 0; d < RyQRobotKeyDriveHandler::DIRECTION_COUNT; ++d)
      keyDrive->setDirectionKey(d, keyDrive->getDirectionKey(d), controlState);
    // switchMode() connects the handler when the mode changes, so a robot set while robot control
    // is on has to be connected here.
    if (isActive(ROBOT_CONTROL_MODE))
      connectKeyDriveHandler(myMapView, keyDrive, true);
  }
}

void KwEMapViewModeManager::deactivateActionModesExcept(ModeType mode, ModeType otherMode)
{
  // The value -1 for otherMode matches no mode and leaves one exception. The caller has already
  // flagged its own mode active, so the nested calls do not fall back to SELECT_MODE.
  for (int i = NO_ACTION_MODE; i <= ROBOT_CONTROL_MODE; ++i)
    if (i != mode && i != otherMode)
      deactivate(static_cast<ModeType>(i));
}

void KwEMapViewModeManager::switchMode(bool on, ModeType mode, const QString &subType)
{
  if (mode < 0 || mode >= MODE_COUNT)
    return;
  // A repeated request is dropped, but a different subtype passes: ADD_ITEM_MODE can thus change
  // its item type while it stays on.
  if (myActive[mode] == on && subType == myActiveSubType)
    return;
  // Switching off is not tested, so a mode that has become unavailable can still be left.
  if (on && !isEnabled(mode))
    return;
  // These three get no active flag and have no handlers; a call for them goes straight to the
  // fallbacks and the cursor.
  if (mode != NO_DISPLAY_MODE && mode != NO_ACTION_MODE && mode != SCAN_IMPORT_MODE) {
    setActive(mode, on);
    switch (mode) {
    case NORMAL_MODE:
      // NORMAL_MODE and TRACKING_ROBOT_MODE share the popup, delete and deselect roles. The other
      // mode must be ended first, because its off branch disconnects these roles; done after the
      // loop, it would cut what was just connected.
      if (on)
        deactivate(TRACKING_ROBOT_MODE);
      for (HandlerRole role : {MOUSE_PAN_HANDLER, POPUP_HANDLER, KEY_PAN_HANDLER,
                               KEY_ITEM_DELETE_HANDLER, KEY_ITEM_DESELECT_HANDLER})
        on ? connectHandler(role) : disconnectHandler(role);
      break;
    case TRACKING_ROBOT_MODE:
      if (on)
        deactivate(NORMAL_MODE);
      for (HandlerRole role : {POPUP_HANDLER, KEY_ITEM_DELETE_HANDLER, KEY_ITEM_DESELECT_HANDLER})
        on ? connectHandler(role) : disconnectHandler(role);
      break;
    case ZOOM_MODE:
      for (HandlerRole role : {MOUSE_ZOOM_HANDLER, KEY_ZOOM_HANDLER})
        on ? connectHandler(role) : disconnectHandler(role);
      break;
    case SELECT_MODE:
      if (on) {
        // Comes before connecting: leaving GOAL_PICK_MODE disconnects the goal drag role that this
        // mode wants.
        deactivateActionModesExcept(mode, static_cast<ModeType>(-1));
        for (HandlerRole role : {ITEM_FOCUS_HANDLER, SELECT_HANDLER, GOAL_DRAG_HANDLER, ITEM_EDIT_HANDLER})
          connectHandler(role);
      } else {
        for (HandlerRole role : {ITEM_EDIT_HANDLER, ITEM_FOCUS_HANDLER, SELECT_HANDLER, GOAL_DRAG_HANDLER})
          disconnectHandler(role);
      }
      emit selectModeChanged(on);
      break;
    case ADD_ITEM_MODE:
      // Runs for off and for on, since a change of type arrives with the former type's handler
      // still connected. The handler stays in its table; just the pointer is cleared.
      if (myAddItemHandler) {
        if (myMapView)
          myAddItemHandler->disconnectView(myMapView);
        myAddItemHandler = nullptr;
      }
      if (on) {
        deactivateActionModesExcept(mode, static_cast<ModeType>(-1));
        // Set after the other modes are ended: while the active subtype is empty, a deactivate()
        // without one returns early for modes already off instead of running their off branches.
        myActiveSubType = subType;
        KwEMapViewMouseItemAddEditHandler *addHandler =
            getAddItemHandler(resolveAddItemType(subType));
        if (RYQ_ASSERT(addHandler != NULL) && myMapView) {
          addHandler->connectView(myMapView);
          myAddItemHandler = addHandler;
        }
        connectHandler(SECOND_ITEM_FOCUS_HANDLER);
        connectHandler(SECOND_ITEM_EDIT_HANDLER);
      } else {
        myActiveSubType.clear();
        disconnectHandler(SECOND_ITEM_FOCUS_HANDLER);
        disconnectHandler(SECOND_ITEM_EDIT_HANDLER);
      }
      emit addItemModeChanged(subType, on);
      break;
    case ERASE_POINTS_MODE:
      if (on) {
        deactivateActionModesExcept(mode, static_cast<ModeType>(-1));
        connectHandler(ERASE_HANDLER);
        if (auto *eraser = qobject_cast<KwEMapViewMouseEraseHandler *>(handler(ERASE_HANDLER)))
          eraser->setEnabled(true);
        if (myMapView && myMapView->map() != nullptr)
          myMapView->map()->clearSelection(true);
      } else {
        if (auto *eraser = qobject_cast<KwEMapViewMouseEraseHandler *>(handler(ERASE_HANDLER)))
          eraser->setEnabled(false);
        disconnectHandler(ERASE_HANDLER);
      }
      emit erasePointsModeChanged(on);
      break;
    case MAP_INSERT_MODE:
      if (on) {
        deactivateActionModesExcept(mode, static_cast<ModeType>(-1));
        // Popup and deselect belong to the display modes and are borrowed here. Both NORMAL_MODE
        // and TRACKING_ROBOT_MODE want them, so the off branch gives them back without asking
        // which is on.
        disconnectHandler(POPUP_HANDLER);
        disconnectHandler(KEY_ITEM_DESELECT_HANDLER);
        connectHandler(SECOND_SELECT_HANDLER);
        connectHandler(SECOND_ITEM_FOCUS_HANDLER);
      } else {
        connectHandler(POPUP_HANDLER);
        connectHandler(KEY_ITEM_DESELECT_HANDLER);
        disconnectHandler(SECOND_SELECT_HANDLER);
        disconnectHandler(SECOND_ITEM_FOCUS_HANDLER);
      }
      break;
    case GOAL_PICK_MODE:
      if (on) {
        deactivateActionModesExcept(mode, static_cast<ModeType>(-1));
        disconnectHandler(POPUP_HANDLER);
        disconnectHandler(ITEM_FOCUS_HANDLER);
        connectHandler(GOAL_DRAG_HANDLER);
        connectHandler(GOAL_PICK_HANDLER);
        if (auto *pick = qobject_cast<KwEMapViewMouseGoalPickHandler *>(handler(GOAL_PICK_HANDLER))) {
          // GO_TO_GOAL_MODE uses the same handler with other click settings, so both modes set the
          // two values on entry: single click is on here and off there.
          pick->setSelectOnPick(false);
          pick->setSingleClick(true);
        }
      } else {
        connectHandler(POPUP_HANDLER);
        connectHandler(ITEM_FOCUS_HANDLER);
        disconnectHandler(GOAL_PICK_HANDLER);
        disconnectHandler(GOAL_DRAG_HANDLER);
      }
      emit goalPickModeChanged(on);
      break;
    case GO_TO_GOAL_MODE:
    case GO_TO_POINT_MODE:
      if (on) {
        deactivateActionModesExcept(mode, static_cast<ModeType>(-1));
        disconnectHandler(POPUP_HANDLER);
        disconnectHandler(ITEM_FOCUS_HANDLER);
        // The branch serves two modes that differ in this role: goals are picked with the goal
        // pick handler, free points with the go-to handler.
        connectHandler(mode == GO_TO_GOAL_MODE ? GOAL_PICK_HANDLER : GO_TO_HANDLER);
        auto *pick = qobject_cast<KwEMapViewMouseGoalPickHandler *>(handler(GOAL_PICK_HANDLER));
        if (mode == GO_TO_GOAL_MODE && pick != nullptr) {
          pick->setSelectOnPick(false);
          pick->setSingleClick(false);
        }
      } else {
        connectHandler(POPUP_HANDLER);
        connectHandler(ITEM_FOCUS_HANDLER);
        disconnectHandler(mode == GO_TO_GOAL_MODE ? GOAL_PICK_HANDLER : GO_TO_HANDLER);
      }
      emit robotModeChanged(mode, on);
      break;
    case LOC_TO_POINT_EXTENDED_MODE:
      if (on) {
        deactivateActionModesExcept(mode, static_cast<ModeType>(-1));
        connectHandler(LOCALIZE_HANDLER);
      } else {
        disconnectHandler(LOCALIZE_HANDLER);
      }
      emit robotModeChanged(mode, on);
      break;
    case ROBOT_CONTROL_MODE:
      if (on) {
        // GO_TO_POINT_MODE may stay on beneath robot control, so letting go of the control key
        // returns to it and not to SELECT_MODE.
        deactivateActionModesExcept(ROBOT_CONTROL_MODE, GO_TO_POINT_MODE);
        if (isEnabled(GO_TO_POINT_MODE))
          connectHandler(MODIFIER_GO_TO_HANDLER);
        connectKeyDriveHandler(myMapView, keyDriveHandlerOf(this), true);
        // Blocks zoom from being turned on; it is enabled again on leaving unless GO_TO_POINT_MODE
        // is still on.
        setEnabled(ZOOM_MODE, false);
      } else {
        if (isEnabled(GO_TO_POINT_MODE))
          disconnectHandler(MODIFIER_GO_TO_HANDLER);
        connectKeyDriveHandler(myMapView, keyDriveHandlerOf(this), false);
        setEnabled(ZOOM_MODE, !isActive(GO_TO_POINT_MODE));
      }
      break;
    default:
      break;
    }
  }
  // Leaving the last action mode leads to SELECT_MODE. Releasing the control key ends
  // ROBOT_CONTROL_MODE; with no other action flag set, SELECT_MODE comes on. The nested call sets
  // its own flag, so it does not recurse again.
  bool anyAction = false;
  for (int i = NO_ACTION_MODE; i <= ROBOT_CONTROL_MODE; ++i)
    anyAction = anyAction || myActive[i];
  if (!anyAction && isEnabled(SELECT_MODE))
    activate(SELECT_MODE);
  bool anyDisplay = false;
  for (int i = NO_DISPLAY_MODE; i <= ZOOM_MODE; ++i)
    anyDisplay = anyDisplay || myActive[i];
  if (!anyDisplay && isEnabled(NORMAL_MODE))
    activate(NORMAL_MODE);
  // Comes last, so that the cursor reflects the modes after the fallbacks.
  updateCursor();
}

QString KwEMapViewModeManager::resolveAddItemType(const QString &type)
{
  // Order of choice: the recorded subtype, the type itself if it has a prototype, its first
  // registered subtype, the active subtype, then the type unchanged. A type without record or
  // prototype but with subtypes A and B gives A.
  const QString recorded = getSubType(type);
  if (!recorded.isNull())
    return recorded;
  if (!RYQ_ASSERT((myMapView != NULL) && (myMapView->mapData() != NULL)))
    return type;
  RyQMapPrototypeMgr *registry = myMapView->mapData()->getPrototypeMgr();
  QString result = myActiveSubType;
  if (registry->itemPrototype(type) != nullptr) {
    result = type;
  } else {
    const QStringList subTypes = registry->subTypes(type);
    if (!subTypes.isEmpty())
      result = subTypes.first();
  }
  return result.isNull() ? type : result;
}

const QCursor *KwEMapViewModeManager::getAddItemCursor(const QString &type)
{
  auto it = myInsertCursors.constFind(type);
  if (it != myInsertCursors.constEnd())
    return it->get();
  // A type X tries insert_X.bmp, then the general insert_item.bmp, then the default arrow. The
  // outcome is stored even on failure, so the files are not looked for again for that type.
  std::shared_ptr<QCursor> cursor(
      loadCursor("insert_" + type + ".bmp", "insert_" + type + "_mask.bmp", 6, 6, false));
  if (!cursor)
    cursor = loadCursor("insert_item.bmp", "insert_item_mask.bmp", 6, 25, false);
  if (!cursor) {
    // The shared default is not owned by the table.
    myInsertCursors.insert(type, std::shared_ptr<QCursor>(myDefaultCursor.get(), [](QCursor *) {}));
    return myDefaultCursor.get();
  }
  myInsertCursors.insert(type, cursor);
  return cursor.get();
}

void KwEMapViewModeManager::setActiveSubType(const QString &parentType, const QString &subType,
                                             bool onlyForActiveType)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(parentType)))
    return;
  if (onlyForActiveType) {
    if (!myActiveSubType.isEmpty() && myActiveSubType != parentType)
      return;
    if (myActiveSubType.isEmpty())
      myActiveSubType = parentType;
  }
  SubTypeInfo &info = mySubTypes[parentType];
  if (info.subType != subType) {
    info.subType = subType;
    if (isActive(ADD_ITEM_MODE) && myActiveSubType == parentType) {
      // Off and on again, because activate() alone would match the early return in switchMode()
      // and keep the old subtype's handler. SELECT_MODE comes on for a moment in between.
      deactivate(ADD_ITEM_MODE, parentType);
      activate(ADD_ITEM_MODE, parentType);
    }
  }
}

void KwEMapViewModeManager::updateCursor()
{
  // The first matching branch wins, so adding and erasing hide the zoom cursor, and zoom hides
  // those of the robot modes. Below the add-item branch, a cursor that failed to load makes its
  // branch fail and the search go on, down to the arrow.
  const QCursor *cursor = nullptr;
  if (isActive(ADD_ITEM_MODE)) {
    cursor = getAddItemCursor(myActiveSubType);
    if (cursor == nullptr)
      cursor = myActiveCursor;
  } else if (isActive(ERASE_POINTS_MODE) && myEraserCursor) {
    cursor = myEraserCursor.get();
  } else if (isActive(ZOOM_MODE) && isEnabled(ZOOM_MODE) && myKeyZoomCursor) {
    cursor = myKeyZoomCursor.get();
  } else if (isActive(GOAL_PICK_MODE) && myGoalPickCursor) {
    cursor = myGoalPickCursor.get();
  } else if (isActive(GO_TO_GOAL_MODE) && myGoToGoalCursor) {
    cursor = myGoToGoalCursor.get();
  } else if (isActive(GO_TO_POINT_MODE) && isEnabled(GO_TO_POINT_MODE) && myGoToPointCursor) {
    cursor = myGoToPointCursor.get();
  } else if (isActive(LOC_TO_POINT_EXTENDED_MODE) && isEnabled(LOC_TO_POINT_EXTENDED_MODE) &&
             myLocalizeCursor) {
    cursor = myLocalizeCursor.get();
  } else if (isActive(ROBOT_CONTROL_MODE) && isEnabled(ROBOT_CONTROL_MODE) && myRobotControlCursor) {
    cursor = myRobotControlCursor.get();
  } else {
    cursor = myDefaultCursor.get();
  }
  myActiveCursor = cursor;
  if (myMapView) {
    if (RYQ_ASSERT(myActiveCursor != NULL))
      myMapView->setCursor(*myActiveCursor);
    else
      myMapView->setCursor(Qt::ArrowCursor);
  }
}
