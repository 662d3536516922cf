/*
 * Builds toggle actions on request and keeps them in step with the mode manager of the active map
 * edit window. A click runs from the action's toggled signal to a handler that activates or
 * deactivates a manager mode; the manager's signals run back through switchTo(), which stops the
 * loop once the states agree. handleEditWindowActivated() moves the shared pointers and
 * connections from one window to the next, and the handlers do nothing while there is no manager.
 * A second path starts at preference, map and type changes and decides which draw tools may be
 * used at all.
 */
#include "KwEActionsDraw.h"

#include <QActionGroup>
#include <QTimer>
#include <QtDebug>
#include <string>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEMapViewModeManager.h"
#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapDefaultPrototypesMap.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"

namespace {
const char *const DRAW_FOLDER = "draw/";
// Key of the one draw tool whose enabled state comes from the view's line setting in
// handleMapViewPrefsChanged(); updateOfferedTools() passes over it.
const char *const DATA_LINE_TYPE = "DataLine";

/// The accelerator of a draw tool, decided by the exact type name.
QKeySequence drawItemAccel(const QString &type)
{
  // Scanned in order with a case-sensitive comparison, so "ForbiddenArea" gives Ctrl+Shift+F while
  // "forbiddenarea" gives nothing.
  static const struct {
    const char *type;
    const char *accel;
  } table[] = {
      {"Goal", "Ctrl+G"},        {"Dock", "Ctrl+D"},
      {"ForbiddenLine", "Ctrl+F"}, {"ForbiddenArea", "Ctrl+Shift+F"},
      {"HomePoint", "Ctrl+H"},   {"HomeArea", "Ctrl+Shift+H"},
      {"DataLine", "Ctrl+L"},
  };
  for (const auto &entry : table)
    if (type == QLatin1String(entry.type))
      return QKeySequence(QString::fromLatin1(entry.accel));
  // An empty sequence leaves the tool without a shortcut.
  return QKeySequence();
}
} // namespace

KwEActionsDraw::KwEActionsDraw(QObject *parent)
  : RyQActionSet(parent),
    myPrototypeMgr(std::make_unique<RyQMapPrototypeMgr>()),
    myDrawActionGroup(nullptr),
    mySelectAction(nullptr),
    myEraserAction(nullptr),
    myEraserSizeGroup(nullptr),
    mySnapAction(nullptr),
    myPrefsSource(nullptr)
{
  {
    // Fills the set's own registry, which getDrawItemAction() uses for labels. Which types can be
    // placed is asked of the active map's registry instead.
    RyQMapDefaultPrototypesMap defaults;
    defaults.registerDefaults(myPrototypeMgr.get());
  }
  // Both groups have to exist before the first handleEditWindowActivated() call below: it walks
  // the draw group and may already build the data line tool, which joins that group. Like the
  // actions, the groups are children of the parent object and not of this set.
  myDrawActionGroup = new QActionGroup(parent);
  myDrawActionGroup->setExclusive(false);
  myEraserSizeGroup = new QActionGroup(parent);
  // Choosing one eraser size unchecks the size chosen before.
  myEraserSizeGroup->setExclusive(true);
  if (auto *mainWindow = qobject_cast<KwEMainWindow *>(parent)) {
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEActionsDraw::handleEditWindowActivated);
    // The signal reports later activations, so the window that is already active is taken over
    // here. With another kind of parent this is skipped, and the tools start disabled for want of
    // a manager.
    handleEditWindowActivated(mainWindow->activeEditWindow());
  }
}

KwEActionsDraw::~KwEActionsDraw()
{
  if (myPrototypeMgr)
    myPrototypeMgr->destroy();
}

// A null action is accepted, because most tools are built on request and may not exist yet. The
// state check also ends the round trip between tool and manager: a report of a state that is
// already shown causes no further toggle.
void KwEActionsDraw::switchTo(RyQAction *action, bool isOn)
{
  if (action != nullptr && action->isOn() != isOn)
    action->setOn(isOn);
}

RyQAction *KwEActionsDraw::getSelectAction()
{
  if (mySelectAction == nullptr) {
    mySelectAction = new RyQAction(loadIconSet("select.png", DRAW_FOLDER, false), tr("Select"),
                                   QKeySequence(tr("Ctrl+S")), parent());
    mySelectAction->setToggleAction(true);
    connect(mySelectAction, &QAction::toggled, this, &KwEActionsDraw::handleSelectItem);
    myDrawActionGroup->addAction(mySelectAction);
    // A tool built late has missed the setToolsEnabled() call of the window's activation, so it
    // takes its state from the manager's presence here.
    mySelectAction->setEnabled(myModeManagerPtr != nullptr);
  }
  return mySelectAction;
}

// Each type has one action, found again in myTypeToActionMap, so repeated requests return the same
// pointer. The label is the registry's display name, else the parent's plural name, else the type
// name itself.
RyQActionPlusString *KwEActionsDraw::getDrawItemAction(const QString &type)
{
  auto found = myTypeToActionMap.constFind(type);
  if (found != myTypeToActionMap.constEnd())
    return found.value();
  // The icon's file name is the lower-cased type: "ForbiddenLine" looks for "forbiddenline.png".
  const QIcon icon = loadIconSet((type + QStringLiteral(".png")).toLower(), DRAW_FOLDER, false);
  QString label = myPrototypeMgr->toDisplay(type);
  if (label.isEmpty())
    label = myPrototypeMgr->parentPluralDisplay(type);
  if (label.isEmpty())
    label = type;
  auto *action = new RyQActionPlusString(type, icon, tr("%1").arg(label), drawItemAccel(type),
                                         parent());
  action->setToggleAction(true);
  // The overload that carries the type is chosen, so that one handler can serve all draw tools.
  connect(action, qOverload<bool, const QString &>(&RyQActionPlusString::toggled), this,
          &KwEActionsDraw::handleDrawItem);
  // The loops that enable tools, switch them off or look for another active one go through this
  // map; an action left out of it would not be reached by them.
  myTypeToActionMap.insert(type, action);
  myDrawActionGroup->addAction(action);
  // A tool made while no map window is active is disabled like the others.
  action->setEnabled(myModeManagerPtr != nullptr);
  return action;
}

RyQAction *KwEActionsDraw::getErasePointsAction()
{
  if (myEraserAction == nullptr) {
    myEraserAction = new RyQAction(loadIconSet("eraser.png", DRAW_FOLDER, false), tr("Eraser"),
                                   QKeySequence(tr("Ctrl+E")), parent());
    myEraserAction->setToggleAction(true);
    connect(myEraserAction, &QAction::toggled, this, &KwEActionsDraw::handleErasePoints);
    myDrawActionGroup->addAction(myEraserAction);
    myEraserAction->setEnabled(myModeManagerPtr != nullptr);
  }
  return myEraserAction;
}

RyQAction *KwEActionsDraw::getSnapAction()
{
  if (mySnapAction == nullptr) {
    // The slot is given by its text signature and looked up at run time, so renaming
    // handleSnap(bool) has to be followed here. The action is not put into the draw group, which
    // is why setToolsEnabled() treats it separately.
    mySnapAction = createToggleAction(QStringLiteral("snap.png"), QString::fromLatin1(DRAW_FOLDER),
                                      tr("Snap"), tr("Snap lines to axis"),
                                      SLOT(handleSnap(bool)), QStringLiteral("/snap"));
    mySnapAction->setShortcut(QKeySequence(tr("Ctrl+P")));
    mySnapAction->setToggleToolTips(tr("Stop snapping (Ctrl+P)"), tr("Snap to axis (Ctrl+P)"));
    mySnapAction->setWhatsThis(
        tr("Turn on this button to snap lines and rotated rectangles to the x/y axis (or to 45 "
           "degree angles).  Turn off this button to draw or rotate at any angle.\n\nTo "
           "temporarily toggle this button while drawing a line or rotating a rectangle, press "
           "the Ctrl key and hold it down.  Release the Ctrl key after the change is complete."));
    mySnapAction->setEnabled(myModeManagerPtr != nullptr);
  }
  return mySnapAction;
}

// Sizes are cached by value: 50 gives one action labelled "50 mm" with the icon
// "eraser_size_50.png", and a second request for 50 returns it again. A size of 0 or less fails
// the check and yields null, so callers have to allow for that.
RyQActionPlusInt *KwEActionsDraw::getEraserSizeAction(int size)
{
  const int globalDimension = size;
  if (!RYQ_ASSERT(globalDimension > 0))
    return nullptr;
  auto found = mySizeToActionMap.constFind(size);
  if (found != mySizeToActionMap.constEnd())
    return found.value();
  const QIcon icon =
      loadIconSet(QStringLiteral("eraser_size_%1.png").arg(size), DRAW_FOLDER, false);
  auto *action = new RyQActionPlusInt(size, icon, tr("%1 mm").arg(size), QKeySequence(),
                                      parent());
  action->setToggleAction(true);
  connect(action, qOverload<bool, int>(&RyQActionPlusInt::toggled), this,
          &KwEActionsDraw::handleEraserSize);
  mySizeToActionMap.insert(size, action);
  // Size actions stand outside the draw group, so setToolsEnabled() does not touch them;
  // handleEraserSize() ignores them while there is no manager.
  myEraserSizeGroup->addAction(action);
  return action;
}

// Without a manager the toggle changes nothing but the button. handleEditWindowActivated() relies
// on this when it switches the tools off between two windows.
void KwEActionsDraw::handleSelectItem(bool isOn)
{
  if (myModeManagerPtr == nullptr)
    return;
  if (isOn)
    myModeManagerPtr->activate(KwEMapViewModeManager::SELECT_MODE);
  else
    myModeManagerPtr->deactivate(KwEMapViewModeManager::SELECT_MODE);
}

void KwEActionsDraw::handleDrawSubtype(bool isOn, const QString &type)
{
  handleDrawItem(isOn, type);
}

// Tells handleDrawItem() whether a tool going off is being replaced by another one or really ends
// the drawing.
bool KwEActionsDraw::isAnyOtherDrawItemOn(const QString &type) const
{
  for (auto iter = myTypeToActionMap.constBegin(); iter != myTypeToActionMap.constEnd(); ++iter)
    if (iter.key() != type && iter.value()->isOn())
      return true;
  return false;
}

// The checks run from the map's own facts to the view's wishes, and the first that applies
// decides. Everything it needs is passed in, so it can be asked about any map data and
// preferences, not just those of the active window.
bool KwEActionsDraw::isTypeOffered(const QString &type, RyQMapData *mapData,
                                   RyQMapViewUserPrefs *viewPrefs, bool isAddDataItems)
{
  if (mapData == nullptr)
    return false;
  // Line types are accepted before the registry is asked; whether lines may be drawn depends on
  // the view's line setting, which handleMapViewPrefsChanged() applies.
  if (mapData->isDataLineType(type))
    return true;
  RyQMapPrototypeMgr *mgr = mapData->getPrototypeMgr();
  // A kind the map no longer has (an insert undone) makes no object.
  if (mgr->itemPrototype(type) == nullptr)
    return false;
  if (mgr->isMapDataItem(type) && !isAddDataItems)
    return false;
  // Preferences, where present, have the last word. Without them the registry's default visibility
  // counts, and AlwaysOff is the one value that refuses the type.
  if (viewPrefs != nullptr)
    return viewPrefs->isShowMapItem(type, mgr);
  return mgr->visibility(type) != RyQMapPrototypeMgr::AlwaysOff;
}

// Asks isTypeOffered() on behalf of the active view. A missing main window or missing preferences
// count as "no map data items", and a missing view means that nothing is offered.
bool KwEActionsDraw::isOffered(const QString &type)
{
  auto *mainWindow = qobject_cast<KwEMainWindow *>(parent());
  KwEMainWindowUserPrefs *prefs = mainWindow != nullptr ? mainWindow->userPrefs() : nullptr;
  RyQMapView *view = myMapViewPtr.data();
  return isTypeOffered(type, view != nullptr ? view->mapData() : nullptr,
                       view != nullptr ? view->userPrefs() : nullptr,
                       prefs != nullptr && prefs->isAddDataItems());
}

// Callers test the result with isNull(), which here means that the tool has nothing it may place.
QString KwEActionsDraw::offeredTypeOf(const QString &toolType)
{
  RyQMapData *mapData = myMapViewPtr != nullptr ? myMapViewPtr->mapData() : nullptr;
  if (mapData == nullptr)
    return toolType;
  RyQMapPrototypeMgr *mgr = mapData->getPrototypeMgr();
  // The order of this list is the order of preference. For a tool T with sub-types A and B, B
  // chosen last, it reads B, T, A, B: if B is hidden, T is taken when it is registered and
  // offered, else A. The repeated B does no harm because the first match returns.
  QStringList candidates;
  if (myModeManagerPtr != nullptr && !myModeManagerPtr->getSubType(toolType).isNull())
    candidates << myModeManagerPtr->getSubType(toolType);
  if (mgr->itemPrototype(toolType) != nullptr)
    candidates << toolType;
  candidates << mgr->subTypes(toolType);
  for (const QString &type : candidates)
    if (mgr->itemPrototype(type) != nullptr && isOffered(type))
      return type;
  return QString();
}

// Leaves all tools as they are while there is no manager, view or map data to judge them by.
void KwEActionsDraw::updateOfferedTools(bool canDraw)
{
  if (myModeManagerPtr == nullptr || myMapViewPtr == nullptr ||
      myMapViewPtr->mapData() == nullptr)
    return;
  for (auto iter = myTypeToActionMap.constBegin(); iter != myTypeToActionMap.constEnd(); ++iter) {
    const QString &type = iter.key();
    RyQActionPlusString *action = iter.value();
    // The lines' tool follows whether the view shows lines at all.
    if (type == QLatin1String(DATA_LINE_TYPE))
      continue;
    const bool isAny = !offeredTypeOf(type).isNull();
    // Enabled and on are decided apart. If a tool is placing a hidden kind but has another that is
    // offered, it stays enabled and is switched off below; switching it on again lets
    // handleDrawItem() pick the other kind.
    action->setEnabled(canDraw && isAny);
    if (!action->isOn())
      continue;
    // A tool that draws a kind no longer shown stops: nothing it would
    // place could be seen.
    if (!isAny || !isOffered(myModeManagerPtr->resolveAddItemType(type)))
      action->setOn(false);
  }
}

// Runs for clicks as well as for toggles made by this class, so it has to cope with being entered
// again from its own calls.
void KwEActionsDraw::handleDrawItem(bool isOn, const QString &type)
{
  if (myModeManagerPtr == nullptr)
    return;
  if (isOn) {
    // The manager may already be in this tool's mode, as when the button has just been switched on
    // to show it. Activating again would be redundant.
    if (myModeManagerPtr->isActive(KwEMapViewModeManager::ADD_ITEM_MODE) &&
        myModeManagerPtr->getActiveSubType() == type)
      return;
    // The tool places a kind that is shown, or nothing.
    if (myMapViewPtr != nullptr && myMapViewPtr->mapData() != nullptr) {
      const QString placed = offeredTypeOf(type);
      if (placed.isNull()) {
        // Switching the button back off enters this method again with isOn false, which takes the
        // ordinary path for ending a tool.
        if (RyQActionPlusString *action = myTypeToActionMap.value(type, nullptr))
          action->setOn(false);
        return;
      }
      // The sub-type is set before the mode is activated, so that the activation already finds the
      // kind to place. The mode itself is activated under the tool's type, since that is the key
      // by which the buttons are found.
      if (placed != myModeManagerPtr->resolveAddItemType(type))
        myModeManagerPtr->setActiveSubType(type, placed, false);
    }
    myModeManagerPtr->activate(KwEMapViewModeManager::ADD_ITEM_MODE, type);
    return;
  }
  // Switching from one draw tool to another first switches the new one
  // on: the add-item mode then belongs to it.
  if (isAnyOtherDrawItemOn(type))
    return;
  myModeManagerPtr->deactivate(KwEMapViewModeManager::ADD_ITEM_MODE, type);
}

void KwEActionsDraw::handleErasePoints(bool isOn)
{
  if (myModeManagerPtr == nullptr)
    return;
  if (isOn)
    myModeManagerPtr->activate(KwEMapViewModeManager::ERASE_POINTS_MODE);
  else
    myModeManagerPtr->deactivate(KwEMapViewModeManager::ERASE_POINTS_MODE);
}

void KwEActionsDraw::handleEraserSize(bool isOn, int size)
{
  // In the exclusive group the old size goes off when a new one is chosen; that toggle must not
  // start the eraser.
  if (!isOn || myModeManagerPtr == nullptr)
    return;
  // The size is set first, so that the eraser starts with it.
  myModeManagerPtr->setEraserSize(size);
  myModeManagerPtr->activate(KwEMapViewModeManager::ERASE_POINTS_MODE);
}

void KwEActionsDraw::handleSnap(bool isOn)
{
  if (myModeManagerPtr != nullptr)
    myModeManagerPtr->setSnap(isOn);
}

// Ends in handleSelectItem(true) either way: through the button's toggled signal when the button
// exists and is off, directly when there is no button or it is already on and would send no
// signal.
void KwEActionsDraw::handleSelectModeChanged(bool isActive)
{
  if (!isActive)
    return;
  if (mySelectAction != nullptr && !mySelectAction->isOn())
    mySelectAction->setOn(true);
  else
    handleSelectItem(true);
}

void KwEActionsDraw::handleAddItemModeChanged(const QString &type, bool isActive)
{
  if (!isActive)
    return;
  RyQActionPlusString *action = myTypeToActionMap.value(type, nullptr);
  // The new tool goes on before the others go off; in the reverse order isAnyOtherDrawItemOn()
  // would find none and the mode would be deactivated. For a type without a tool, action is null
  // and every draw tool that is on goes off.
  switchTo(action, true);
  for (auto iter = myTypeToActionMap.constBegin(); iter != myTypeToActionMap.constEnd(); ++iter)
    if (iter.value() != action)
      switchTo(iter.value(), false);
}

void KwEActionsDraw::handleErasePointsModeChanged(bool isActive)
{
  if (!isActive)
    return;
  // Same two ways as in handleSelectModeChanged(): toggle the button, or call the handler directly
  // when no toggle would follow.
  if (myEraserAction != nullptr && !myEraserAction->isOn())
    myEraserAction->setOn(true);
  else
    handleErasePoints(true);
}

void KwEActionsDraw::setToolsEnabled(bool isEnabled)
{
  // QActionGroup::setEnabled would bypass the actions' own enabled rule.
  for (QAction *action : myDrawActionGroup->actions())
    if (auto *toolkitAction = qobject_cast<RyQAction *>(action))
      toolkitAction->setEnabled(isEnabled);
  if (mySnapAction != nullptr)
    mySnapAction->setEnabled(isEnabled);
}

// Works in a fixed order: let go of the old window, clear the buttons, attach to the new one, show
// its mode, then enable the tools. A null window or one that is not a map window stops after the
// clearing and leaves the tools disabled.
void KwEActionsDraw::handleEditWindowActivated(QWidget *window)
{
  if (myModeManagerPtr != nullptr)
    disconnect(myModeManagerPtr.data(), nullptr, this, nullptr);
  if (myPrefsSource != nullptr)
    disconnect(myPrefsSource, nullptr, this, nullptr);
  myPrefsSource = nullptr;
  for (QObject *source : {myMapSource.data(), myTypesSource.data()})
    if (source != nullptr)
      disconnect(source, nullptr, this, nullptr);
  myMapSource = nullptr;
  myTypesSource = nullptr;
  myMapViewPtr = nullptr;
  myEditWindowPtr = nullptr;
  // Has to be null before the buttons are switched off below. Their handlers then return at once,
  // so the window being left keeps its mode and can show it again when it is next activated.
  myModeManagerPtr = nullptr;

  switchTo(mySelectAction, false);
  for (RyQActionPlusString *action : myTypeToActionMap)
    switchTo(action, false);
  switchTo(myEraserAction, false);

  if (auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window)) {
    myEditWindowPtr = mapWindow;
    myMapViewPtr = mapWindow->mapView();
    myModeManagerPtr = mapWindow->modeManager();
  }
  if (myMapViewPtr != nullptr) {
    RyQMapViewUserPrefs *prefs = myMapViewPtr->userPrefs();
    if (prefs != nullptr) {
      myPrefsSource = prefs;
      connect(prefs, &RyQUserPrefs::prefsChanged, this,
              &KwEActionsDraw::handleMapViewPrefsChanged);
    }
    // A map still being read gets its types and items later.
    if (RyQMap *map = myMapViewPtr->map()) {
      myMapSource = map;
      connect(map, &RyQMap::mapItemsCreated, this, &KwEActionsDraw::handleMapTypesChanged);
    }
    followTypes();
  }
  KwEMapViewModeManager *manager = myModeManagerPtr.data();
  if (manager != nullptr) {
    connect(manager, &KwEMapViewModeManager::activeChanged, this,
            &KwEActionsDraw::handleMapViewModeChanged);
    connect(manager, &KwEMapViewModeManager::addItemModeChanged, this,
            &KwEActionsDraw::handleAddItemModeChanged);
    connect(manager, &KwEMapViewModeManager::snapChanged, this,
            &KwEActionsDraw::handleSnapChanged);
    // The connections report later changes, so the mode the new window is already in is copied to
    // the buttons here. A window in map insert mode is shown with the select tool, which also asks
    // the manager for select mode.
    if (manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE))
      handleAddItemModeChanged(manager->getActiveSubType(), true);
    else if (manager->isActive(KwEMapViewModeManager::ERASE_POINTS_MODE))
      handleErasePointsModeChanged(true);
    else if (manager->isActive(KwEMapViewModeManager::MAP_INSERT_MODE))
      handleSelectModeChanged(true);
    else if (manager->isActive(KwEMapViewModeManager::SELECT_MODE))
      handleSelectModeChanged(true);
    // Snapping goes the other way from the modes: the button's state is imposed on the new window,
    // so the user's choice carries over from one window to the next.
    if (mySnapAction != nullptr)
      manager->setSnap(mySnapAction->isOn());
  }
  setToolsEnabled(myModeManagerPtr != nullptr);
  // After the tools are enabled, so that hidden lines keep their tool off.
  if (myPrefsSource != nullptr)
    handleMapViewPrefsChanged();
}

void KwEActionsDraw::handleCanDrawChanged(bool canDraw)
{
  if (mySelectAction != nullptr)
    mySelectAction->setEnabled(canDraw);
  // Noted while the tools are visited, before any is switched off, so that the select tool is
  // chosen further down just when no draw tool or eraser was in use.
  bool isSomeToolOn = false;
  auto takeTool = [&](RyQAction *action) {
    if (action->isOn()) {
      isSomeToolOn = true;
      // Off before disabled, so that the toggle still reaches the handlers and ends the mode.
      if (!canDraw)
        action->setOn(false);
    }
    action->setEnabled(canDraw);
  };
  for (RyQActionPlusString *action : myTypeToActionMap)
    takeTool(action);
  if (myEraserAction != nullptr)
    takeTool(myEraserAction);
  if (mySnapAction != nullptr)
    mySnapAction->setEnabled(canDraw);
  if (myModeManagerPtr != nullptr) {
    myModeManagerPtr->setEnabled(KwEMapViewModeManager::SELECT_MODE, canDraw);
    myModeManagerPtr->setEnabled(KwEMapViewModeManager::ERASE_POINTS_MODE, canDraw);
  }
  if (mySelectAction != nullptr) {
    if (!canDraw) {
      // On, disabled, off: the tool ends off and disabled whatever it was.
      mySelectAction->setOn(true);
      mySelectAction->setEnabled(false);
      mySelectAction->setOn(false);
    } else if (!isSomeToolOn) {
      // Permission to draw with no tool in use falls back to select. A button that is already on
      // sends no signal, so the handler is called directly to activate the mode.
      if (!mySelectAction->isOn())
        mySelectAction->setOn(true);
      else
        handleSelectItem(true);
    }
  }
  // Comes last because takeTool() has just enabled every draw tool, including those whose kinds
  // are hidden; this narrows them down again.
  if (canDraw)
    handleMapViewPrefsChanged();
}

// May be called any number of times: a registry already followed is left alone, so its signal is
// not connected twice. When the map data has another registry, the old connection is dropped
// first.
void KwEActionsDraw::followTypes()
{
  RyQMapData *mapData = myMapViewPtr != nullptr ? myMapViewPtr->mapData() : nullptr;
  if (mapData == nullptr || myTypesSource == mapData->getPrototypeMgr())
    return;
  if (myTypesSource != nullptr)
    disconnect(myTypesSource, nullptr, this, nullptr);
  myTypesSource = mapData->getPrototypeMgr();
  connect(mapData->getPrototypeMgr(), &RyQMapPrototypeMgr::registeredTypesChanged, this,
          &KwEActionsDraw::handleMapTypesChanged);
}

void KwEActionsDraw::handleMapTypesChanged()
{
  // A read announces its items and its types apart: the tools follow
  // both once, when the events of the load are through.
  if (myIsTypesUpdatePending)
    return;
  // Further signals before the timer fires are absorbed: a load that sends three of them leads to
  // one update.
  myIsTypesUpdatePending = true;
  // Passing this as the context drops the call if the set is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the work, so that a change announced during the update schedules a new one.
    myIsTypesUpdatePending = false;
    followTypes();
    if (myPrefsSource != nullptr)
      handleMapViewPrefsChanged();
  });
}

void KwEActionsDraw::handleMapViewPrefsChanged()
{
  // View, preferences and map are all needed below; if one is missing the tools keep their state.
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->userPrefs() != NULL) &&
                  (myMapViewPtr->map() != NULL)))
    return;
  const bool canDraw = myEditWindowPtr != nullptr && myEditWindowPtr->canDraw();
  updateOfferedTools(canDraw);
  const bool allowed = myMapViewPtr->userPrefs()->isShowLines() && canDraw;
  // Builds the data line tool if nobody has asked for it yet, so it can exist without having been
  // requested from outside.
  RyQActionPlusString *action = getDrawItemAction(QString::fromLatin1(DATA_LINE_TYPE));
  if (!RYQ_ASSERT(action != NULL))
    return;
  action->setEnabled(allowed);
  // The items are taken out of the map just on the change that ends an active line tool. If the
  // tool was already off, the map is left alone.
  if (allowed || !action->isOn())
    return;
  action->setOn(false);
  // The lines are hidden: their items leave the view's map until the lines
  // are shown again.
  RyQMap *map = myMapViewPtr->map();
  RyQMapData *mapData = map->mapData();
  if (mapData == nullptr)
    return;
  // Besides the base type, each layer's scan type may have a line type of its own. Those are added
  // once each, however many layers share them.
  QStringList types{QString::fromLatin1(DATA_LINE_TYPE)};
  for (int layer : map->layerIds()) {
    std::string scanType;
    RyQ::toStdString(&scanType, map->scanTypeOfLayer(layer));
    const QString lineType = mapData->getDataLineType(scanType.c_str());
    if (!lineType.isEmpty() && !types.contains(lineType) && mapData->isDataLineType(lineType))
      types.append(lineType);
  }
  bool isRemoved = false;
  for (const QString &type : types) {
    if (mapData->getPrototypeMgr()->itemPrototype(type) == nullptr)
      continue;
    // removeItem() stands first in the expression on purpose. With isRemoved in front, the short
    // circuit would skip the remaining items after the first success.
    for (RyQMapItem *item : map->itemsOfType(type))
      isRemoved = map->removeItem(item) || isRemoved;
  }
  // One repaint after all removals, and none if nothing was removed.
  if (isRemoved)
    map->repaintViews();
}

void KwEActionsDraw::handleMapViewModeChanged(int mode, bool isActive)
{
  switch (mode) {
  case KwEMapViewModeManager::SELECT_MODE:
    switchTo(mySelectAction, isActive);
    break;
  case KwEMapViewModeManager::ERASE_POINTS_MODE:
    switchTo(myEraserAction, isActive);
    break;
  case KwEMapViewModeManager::ADD_ITEM_MODE:
    // The end of the mode clears all draw tools. Its start is left to handleAddItemModeChanged(),
    // because this signal does not say which type's tool to show.
    if (!isActive)
      for (RyQActionPlusString *action : myTypeToActionMap)
        switchTo(action, false);
    break;
  default:
    break;
  }
}

void KwEActionsDraw::handleSnapChanged(bool isSnap)
{
  // When the report stems from the button itself, the states already agree and switchTo() does
  // nothing.
  if (mySnapAction != nullptr)
    switchTo(mySnapAction, isSnap);
}
