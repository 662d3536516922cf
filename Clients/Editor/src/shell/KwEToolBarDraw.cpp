/*
 * Builds the drawing tool bar and keeps its type menus in step with the active map window. The
 * constructor announces a kind and adds its action, and addButton() then claims the button and
 * gives it a menu. handleEditWindowActivated() moves the signal connections from the old window to
 * the new one and calls updateButtonPopups(), which rebuilds menus and button states from the
 * map's registered types. Choosing a menu entry goes to the window's mode manager, whose own mode
 * changes come back to update the check marks.
 */
#include "KwEToolBarDraw.h"

#include <QActionGroup>
#include <QMenu>
#include <QProxyStyle>
#include <QToolButton>

#include "KwEActionsDraw.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEMapViewModeManager.h"
#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"

namespace
{
const int ERASER_KIND = 0;
const int LINE_KIND = 1;
const int ERASER_SIZES[] = {5, 50, 100, 500, 1000, 10000};
// Has to be one of ERASER_SIZES, since the menu loop turns this size on when it comes to it.
const int DEFAULT_ERASER_SIZE = 500;

/// A map may declare thousands of sub-types: their menu scrolls within the
/// screen instead of growing columns past its edge, so every one can be
/// reached.
class ScrollingMenuStyle : public QProxyStyle
{
public:
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *returnData) const override
  {
    // Only this hint is overridden; the others go on to the proxied style.
    if (hint == QStyle::SH_Menu_Scrollable)
      return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};
} // namespace

KwEToolBarDraw::KwEToolBarDraw(KwEActionsDraw *drawActions, const QString &settingsGroup,
                               KwEMainWindow *mainWindow, const char *name)
  : RyQToolBar(settingsGroup, mainWindow, name), myDrawActions(drawActions),
    myMainWindow(mainWindow)
{
  if (drawActions != nullptr)
  {
    drawActions->getSelectAction()->addTo(this);
    addSeparator();
    // Set before addTo(), so that addButton() takes the button arriving next as this kind's.
    myKinds[ERASER_KIND].isNext = true;
    drawActions->getErasePointsAction()->addTo(this);
    addSeparator();
    // Only the first button of the loop below uses up this mark, so "DataLine" must stay first in
    // the list; the other types get plain buttons without a menu.
    myKinds[LINE_KIND].isNext = true;
    for (const char *type :
         {"DataLine", "Goal", "Dock", "ForbiddenLine", "ForbiddenArea", "HomePoint", "HomeArea"})
      drawActions->getDrawItemAction(QString::fromLatin1(type))->addTo(this);
    addSeparator();
    myKinds[2].isNext = true;
    drawActions->getDrawItemAction(QStringLiteral("Location"))->addTo(this);
    myKinds[3].isNext = true;
    drawActions->getDrawItemAction(QStringLiteral("Boundary"))->addTo(this);
    myKinds[4].isNext = true;
    drawActions->getDrawItemAction(QStringLiteral("Sector"))->addTo(this);
    for (int kind = LINE_KIND; kind < KIND_COUNT; ++kind)
    {
      const int index = indexOfButton(myKinds[kind].button);
      if (index < 0)
        continue;
      // The line button is the user's to hide; the advanced kinds are
      // hidden until a map registers such types.  Either way the program
      // hides them, so that its choice is never kept as the user's.
      setButtonCustomizable(index, kind == LINE_KIND);
      setButtonHiddenByApp(index, true);
    }
    addSeparator();
    drawActions->getSnapAction()->addTo(this);
  }
  setWindowTitle(tr("Draw Tools"));
  updateSeparators();
  if (mainWindow != nullptr)
  {
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEToolBarDraw::handleEditWindowActivated);
    // The signal reports later activations only, so the window that is already active is taken up
    // here.
    handleEditWindowActivated(mainWindow->activeEditWindow());
  }
}

KwEToolBarDraw::~KwEToolBarDraw() = default;

// A null result marks a kind without a type menu; handleTypesPopupActivated() relies on that to
// turn the eraser away.
QString KwEToolBarDraw::parentTypeOfKind(int kind)
{
  switch (kind)
  {
  case 1: return QStringLiteral("DataLine");
  case 2: return QStringLiteral("Location");
  case 3: return QStringLiteral("Boundary");
  case 4: return QStringLiteral("Sector");
  default: return QString();
  }
}

QToolButton *KwEToolBarDraw::kindButton(int kind) const
{
  return (kind >= 0 && kind < KIND_COUNT) ? myKinds[kind].button : nullptr;
}

QMenu *KwEToolBarDraw::kindMenu(int kind) const
{
  return (kind >= 0 && kind < KIND_COUNT) ? myKinds[kind].menu : nullptr;
}

void KwEToolBarDraw::addButton(QToolButton *btn)
{
  if (!RYQ_ASSERT(btn != NULL))
    return;
  RyQToolBar::addButton(btn);
  for (int kind = 0; kind < KIND_COUNT; ++kind)
  {
    if (!myKinds[kind].isNext)
      continue;
    // The mark is used up by one button, and the break below ends the search, so a single button
    // never serves two kinds.
    myKinds[kind].isNext = false;
    myKinds[kind].button = btn;
    if (kind == ERASER_KIND)
    {
      myKinds[kind].menu = createEraserSizeMenu();
    }
    else
    {
      auto *menu = new QMenu(this);
      menu->setObjectName(QStringLiteral("typesMenu%1").arg(kind));
      // Stays disabled until updateButtonPopups() finds sub-types for it; the enabled state also
      // decides whether the menu is attached to its button.
      menu->setEnabled(false);
      auto *style = new ScrollingMenuStyle;
      // setStyle() does not take ownership, so the menu is made the style's parent and deletes it.
      style->setParent(menu);
      menu->setStyle(style);
      // The entry's data is its index in the full list of sub-types, as stored by
      // updateButtonPopups().
      connect(menu, &QMenu::triggered, this, [this, kind](QAction *action) {
        handleTypesPopupActivated(kind, action->data().toInt());
      });
      myKinds[kind].menu = menu;
    }
    // The eraser's menu is complete already and is attached at once; a type menu waits until it is
    // enabled.
    attachMenu(kind, kind == ERASER_KIND);
    break;
  }
}

// Detaching only takes the menu off the button. The menu object stays in myKinds, owned by the
// tool bar, and can be attached again.
void KwEToolBarDraw::attachMenu(int kind, bool isAttached)
{
  QToolButton *button = myKinds[kind].button;
  if (button == nullptr)
    return;
  // The menu opens at once on a press of the button.
  button->setMenu(isAttached ? myKinds[kind].menu : nullptr);
  button->setPopupMode(isAttached ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
  // The menu arrow changes the width the button needs, so its size is worked out again.
  button->updateGeometry();
  button->adjustSize();
}

QMenu *KwEToolBarDraw::createEraserSizeMenu()
{
  if (!RYQ_ASSERT(myDrawActions != NULL))
    return nullptr;
  auto *menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("eraserSizeMenu"));
  for (int size : ERASER_SIZES)
  {
    // These actions belong to the draw actions and are shared with this menu, not created for it.
    RyQActionPlusInt *action = myDrawActions->getEraserSizeAction(size);
    if (action == nullptr)
      continue;
    menu->addAction(action);
    if (size == DEFAULT_ERASER_SIZE)
    {
      action->setOn(true);
      myDrawActions->handleEraserSize(true, size);
    }
  }
  return menu;
}

// Also runs again for a window that is already current, so old connections are dropped before new
// ones are made. With any other kind of window, or null, myMapWindow and the map data become null
// and the type menus end up empty and disabled.
void KwEToolBarDraw::handleEditWindowActivated(QWidget *window)
{
  if (KwEEditMapWindow *previous = myMapWindow.data())
  {
    if (RyQMapView *view = previous->getMapView())
      if (RyQMapViewUserPrefs *prefs = view->userPrefs())
        disconnect(prefs, nullptr, this, nullptr);
    if (previous->modeManager() != nullptr)
      disconnect(previous->modeManager(), nullptr, this, nullptr);
  }
  myMapWindow = qobject_cast<KwEEditMapWindow *>(window);
  RyQMapData *data = nullptr;
  if (KwEEditMapWindow *mapWindow = myMapWindow.data())
  {
    if (RyQMapView *view = mapWindow->getMapView())
    {
      data = view->mapData();
      // A map may not have its data yet. In that case mapItemsCreated brings control back here
      // through handleMapItemsCreated(), and once the data is found the connection is dropped.
      if (RyQMap *map = view->map())
      {
        if (data != nullptr)
          disconnect(map, nullptr, this, nullptr);
        else
          connect(map, &RyQMap::mapItemsCreated, this, &KwEToolBarDraw::handleMapItemsCreated,
                  Qt::UniqueConnection);
      }
      if (RyQMapViewUserPrefs *prefs = view->userPrefs())
        connect(prefs, &RyQUserPrefs::prefsChanged, this, &KwEToolBarDraw::updateButtonPopups,
                Qt::UniqueConnection);
    }
    if (KwEMapViewModeManager *manager = mapWindow->modeManager())
      connect(manager, &KwEMapViewModeManager::addItemModeChanged, this,
              &KwEToolBarDraw::handleAddItemModeChanged, Qt::UniqueConnection);
  }
  // Must come before myMapDataPtr is overwritten, as the old prototype manager can be reached only
  // through it.
  if (!myMapDataPtr.isNull())
    disconnect(myMapDataPtr->getPrototypeMgr(), nullptr, this, nullptr);
  myMapDataPtr = data;
  updateButtonPopups();
  // Once per batch of types (a read, an insert, an undo), not once per
  // type: each rebuild lists every type.
  if (data != nullptr)
    connect(data->getPrototypeMgr(), &RyQMapPrototypeMgr::registeredTypesChanged, this,
            &KwEToolBarDraw::updateButtonPopups, Qt::UniqueConnection);
}

void KwEToolBarDraw::handleMapItemsCreated()
{
  // Looks at the window active now, which need not be the one whose map sent the signal.
  if (myMainWindow != nullptr)
    handleEditWindowActivated(myMainWindow->activeEditWindow());
}

// A missing map, view or main window is passed on as null or false, so this can be asked at any
// time.
bool KwEToolBarDraw::isTypeExcluded(const QString &type)
{
  KwEMainWindowUserPrefs *prefs = myMainWindow != nullptr ? myMainWindow->userPrefs() : nullptr;
  RyQMapView *view = myMapWindow.isNull() ? nullptr : myMapWindow->getMapView();
  return !KwEActionsDraw::isTypeOffered(type, myMapDataPtr.data(),
                                        view != nullptr ? view->userPrefs() : nullptr,
                                        prefs != nullptr && prefs->isAddDataItems());
}

// Works in three passes: button visibility, then menu contents, then attaching the menus. The
// order matters because the last pass reads the enabled state that the second one sets. It can
// also change the mode manager's sub-types and mode, not just the tool bar.
void KwEToolBarDraw::updateButtonPopups()
{
  RyQMapData *data = myMapDataPtr.data();
  RyQMapPrototypeMgr *mgr = data != nullptr ? data->getPrototypeMgr() : nullptr;
  if (mgr != nullptr)
  {
    // Lines count as present on any map with data; the advanced kinds start as absent. If the
    // map's one offered type has parent "Location", the array becomes {false, true, true, false,
    // false}: buttons 1 and 2 show, 3 and 4 are hidden and disabled.
    bool isPresent[KIND_COUNT] = {false, true, false, false, false};
    for (const QString &type : mgr->registeredTypes())
    {
      const QString parent = mgr->parentType(type);
      for (int kind = 2; kind < KIND_COUNT; ++kind)
        if (parent == parentTypeOfKind(kind) && !isTypeExcluded(type))
          isPresent[kind] = true;
    }
    for (int kind = LINE_KIND; kind < KIND_COUNT; ++kind)
    {
      const int index = indexOfButton(myKinds[kind].button);
      if (index < 0)
        continue;
      // Set to true only: once a kind has been offered, its button stays open to the user's
      // customizing even after its types are gone.
      if (isPresent[kind])
        setButtonCustomizable(index, true);
      // An advanced kind's button shows while the map offers a type of it:
      // hiding the last one shown takes the button away again.
      if (kind != LINE_KIND || isPresent[kind])
        setButtonHiddenByApp(index, !isPresent[kind]);
      setButtonEnabled(index, isPresent[kind]);
    }
  }
  else
  {
    // Without map data the advanced buttons are disabled but not hidden, and the line button is
    // left alone.
    for (int kind = 2; kind < KIND_COUNT; ++kind)
    {
      const int index = indexOfButton(myKinds[kind].button);
      if (index >= 0)
        setButtonEnabled(index, false);
    }
  }
  KwEMapViewModeManager *manager = myMapWindow.isNull() ? nullptr : myMapWindow->modeManager();
  // Starts after the eraser, because clear() must not empty its fixed menu of sizes.
  for (int kind = LINE_KIND; kind < KIND_COUNT; ++kind)
  {
    QMenu *menu = myKinds[kind].menu;
    if (menu == nullptr)
      continue;
    menu->clear();
    menu->setEnabled(false);
    if (mgr == nullptr || manager == nullptr)
      continue;
    const QString parent = parentTypeOfKind(kind);
    const QStringList subTypes = mgr->subTypes(parent);
    QString active = manager->getSubType(parent);
    // A kind that went (an insert undone) is drawn no more, as one hidden.
    if (!active.isNull() && !subTypes.contains(active))
    {
      // Read before the sub-type is cleared below, so the answer still describes what the user was
      // doing. Only when this kind was being drawn does the mode go back to selecting.
      const bool isDrawing = manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE) &&
                             manager->getActiveSubType() == parent;
      manager->setActiveSubType(parent, QString(), false);
      if (isDrawing)
        manager->activate(KwEMapViewModeManager::SELECT_MODE);
      // Asked again rather than assumed null, because the manager decides what it holds after the
      // change.
      active = manager->getSubType(parent);
    }
    if (subTypes.isEmpty())
      continue;
    menu->setEnabled(true);
    for (int i = 0; i < subTypes.size(); ++i)
    {
      const QString &type = subTypes.at(i);
      if (isTypeExcluded(type))
      {
        // An excluded type must not stay the active one, since it has no entry the user could see
        // or uncheck.
        if (type == active)
        {
          manager->setActiveSubType(parent, QString(), false);
          manager->activate(KwEMapViewModeManager::SELECT_MODE);
          active = manager->getSubType(parent);
        }
        continue;
      }
      QIcon icon(mgr->pixmap(type));
      icon.addPixmap(RyQMapPrototypeMgr::checkedPixmap(mgr->pixmap(type)), QIcon::Normal,
                     QIcon::On);
      QAction *entry = menu->addAction(icon, mgr->toDisplay(type));
      // The index counts excluded types too. With sub-types A, B, C and B excluded, the entries
      // carry 0 and 2, and handleTypesPopupActivated() finds C with subtypes.at(2). Numbering the
      // visible entries instead would select B.
      entry->setData(i);
      entry->setCheckable(true);
      // With nothing active, the first offered type is chosen, so the button has a sub-type to
      // draw without a visit to its menu.
      if (active.isNull())
      {
        manager->setActiveSubType(parent, type, false);
        active = manager->getSubType(parent);
      }
      entry->setChecked(type == active);
    }
  }
  for (int kind = LINE_KIND; kind < KIND_COUNT; ++kind)
    if (myKinds[kind].menu != nullptr && myKinds[kind].button != nullptr)
      attachMenu(kind, myKinds[kind].menu->isEnabled());
  updateGeometry();
  adjustSize();
}

// The id is an index into the current sub-types, not a position in the menu, and is checked
// against the list because it is read afresh here.
void KwEToolBarDraw::handleTypesPopupActivated(int kind, int id)
{
  KwEEditMapWindow *mapWindow =
    myMainWindow != nullptr ? qobject_cast<KwEEditMapWindow *>(myMainWindow->activeEditWindow())
                            : nullptr;
  if (!RYQ_ASSERT((myMapDataPtr) && (mapWindow != NULL)))
    return;
  QMenu *popup = kindMenu(kind);
  if (!RYQ_ASSERT(popup != NULL))
    return;
  const QString type = parentTypeOfKind(kind);
  if (!RYQ_ASSERT(!type.isNull()))
    return;
  const QStringList subtypes = myMapDataPtr->getPrototypeMgr()->subTypes(type);
  if (!RYQ_ASSERT((id >= 0) && (id < (int) subtypes.count())))
    return;
  KwEMapViewModeManager *manager = mapWindow->modeManager();
  if (manager == nullptr)
    return;
  // The sub-type is set before add mode is activated, so the mode starts with the type just
  // chosen.
  manager->setActiveSubType(type, subtypes.at(id), false);
  // The entries are not in an exclusive group, so the others are unchecked by hand. Picking the
  // entry that was already checked toggles it off, and this loop checks it again.
  for (QAction *entry : popup->actions())
    entry->setChecked(entry->data().toInt() == id);
  manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, type);
}

// Covers add mode being started elsewhere, so that the menu shows the sub-type in use. A mode
// being switched off leaves the marks as they are, and so does a parent type without a menu here.
void KwEToolBarDraw::handleAddItemModeChanged(const QString &parentType, bool isOn)
{
  if (!isOn || parentType.isEmpty())
    return;
  int found = -1;
  for (int kind = LINE_KIND; kind < KIND_COUNT; ++kind)
    if (parentTypeOfKind(kind) == parentType)
      found = kind;
  auto *manager = qobject_cast<KwEMapViewModeManager *>(sender());
  if (found < 0 || myKinds[found].menu == nullptr || manager == nullptr || myMapDataPtr.isNull())
    return;
  const QStringList subtypes = myMapDataPtr->getPrototypeMgr()->subTypes(parentType);
  // Gives -1 when the manager holds no sub-type or one the map does not list; the marks then stay
  // unchanged.
  const int index = static_cast<int>(subtypes.indexOf(manager->getSubType(parentType)));
  if (index < 0)
    return;
  QMenu *menu = myKinds[found].menu;
  const bool wasBlocked = menu->blockSignals(true);
  for (QAction *entry : menu->actions())
    entry->setChecked(entry->data().toInt() == index);
  // Restores the earlier state instead of plain false, in case signals were already blocked by a
  // caller.
  menu->blockSignals(wasBlocked);
}
