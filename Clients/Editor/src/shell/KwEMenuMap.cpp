#include "KwEMenuMap.h"

#include <QMenu>

#include "KwEActionsMap.h"
#include "KwEEditMapWindow.h"
#include "KwEFileFormats.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"

KwEMenuMap::KwEMenuMap(KwEMainWindow *parent, const char *name)
  : KwEMainPopupMenu(parent, name), myMapDataPopupMenu(nullptr), myRotatePopupMenu(nullptr)
{
  if (parent == nullptr)
    return;
  myMapActions = qobject_cast<KwEActionsMap *>(parent->getActionSet(KwEMainWindow::MAP_ACTIONS));
  if (myMapActions.isNull())
    return;
  addAction(myMapActions->getFitInWindowAction());
  addSeparator();
  addAction(myMapActions->getShowGridAction());
  addAction(myMapActions->getShowOriginAction());
  addSeparator();
  myMapDataPopupMenu = addMenu(tr("&Data"));
  myMapDataPopupMenu->setObjectName(QStringLiteral("mapDataMenu"));
  connect(myMapDataPopupMenu, &QMenu::aboutToShow, this,
          &KwEMenuMap::handleMapDataPopupAboutToShow);
  myRotatePopupMenu = addMenu(tr("&Rotate"));
  myRotatePopupMenu->setObjectName(QStringLiteral("mapRotateMenu"));
  myRotatePopupMenu->addAction(myMapActions->getRotateRightAction());
  myRotatePopupMenu->addAction(myMapActions->getRotateLeftAction());
  myRotatePopupMenu->addAction(myMapActions->getRotate180Action());
  myRotatePopupMenu->addAction(myMapActions->getResetRotationAction());
  myRotatePopupMenu->addSeparator();
  myRotatePopupMenu->addAction(myMapActions->getSaveRotationAction());
  addAction(myMapActions->getShowLegendAction());
  // What the map holds changes as it is edited: whether Data has anything
  // to offer is told each time the menu opens.
  connect(this, &QMenu::aboutToShow, this, &KwEMenuMap::updateDataEntry);
  connect(parent, &KwEMainWindow::editWindowActivated, this,
          &KwEMenuMap::handleEditWindowActivated);
  handleEditWindowActivated(parent->activeEditWindow());
}

KwEMenuMap::~KwEMenuMap() = default;

void KwEMenuMap::handleEditWindowActivated(QWidget *window)
{
  if (myMapActions.isNull())
    return;
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  // The main window has told the set already when this comes from its
  // signal; telling it again changes nothing.
  myMapActions->handleWindowActivated(mapWindow);
  const bool isMap = mapWindow != nullptr && mapWindow->getFileFormat() == KwEFileFormats::MAP;
  // Scan data modes apply to a map only; for a map the set enables each
  // as the map's points and lines allow.
  if (!isMap)
    for (int dataType = 0; dataType < RyQActionsMap::MAP_DATA_TYPE_COUNT; ++dataType)
      myMapActions->getShowDataAction(dataType)->setEnabled(false);
  RyQMapView *view = mapWindow != nullptr ? mapWindow->getMapView() : nullptr;
  followShownMap();
  // A map still being read is followed once its items are there.
  if (!myLoadingMap.isNull())
    disconnect(myLoadingMap.data(), nullptr, this, nullptr);
  myLoadingMap = view != nullptr && view->mapData() == nullptr ? view->map() : nullptr;
  if (!myLoadingMap.isNull())
    connect(myLoadingMap.data(), &RyQMap::mapItemsCreated, this, &KwEMenuMap::followShownMap);
  if (view == nullptr || view->map() == nullptr || view->userPrefs() == nullptr)
    return;
  RyQMapViewUserPrefs *prefs = view->userPrefs();
  int dataType = RyQActionsMap::MAP_DATA_POINTS_AND_LINES;
  if (isMap && prefs->isShowPoints() && !prefs->isShowLines())
    dataType = RyQActionsMap::MAP_DATA_POINTS;
  else if (isMap && prefs->isShowLines() && !prefs->isShowPoints())
    dataType = RyQActionsMap::MAP_DATA_LINES;
  RyQActionPlusInt *action = myMapActions->getShowDataAction(dataType);
  if (!action->isOn())
  {
    action->setOn(true);
    myMapActions->handleShowData(true, dataType);
  }
}

QStringList KwEMenuMap::shownItemTypes(RyQMapData *data)
{
  QStringList types;
  if (data == nullptr)
    return types;
  for (const QString &type : data->getPrototypeMgr()->registeredTypes())
    if (RyQActionsMap::isShowDataItemType(data, type))
      types << type;
  return types;
}

bool KwEMenuMap::hasDataToShow(RyQMapData *data)
{
  return data != nullptr &&
         (data->scanTypeList().size() > 1 || data->pointCount(nullptr) > 0 ||
          data->lineCount(nullptr) > 0 || !shownItemTypes(data).isEmpty());
}

void KwEMenuMap::updateDataEntry()
{
  if (myMapDataPopupMenu == nullptr || myMapActions.isNull())
    return;
  // Without a map, or with one that holds nothing to show or hide (a new
  // map), Data has nothing to list: a menu shown empty once is never
  // mapped again by the display, and one greyed entry offers nothing.
  RyQMapView *view = myMapActions->mapView();
  myMapDataPopupMenu->menuAction()->setEnabled(
    view != nullptr && view->map() != nullptr && hasDataToShow(view->mapData()));
}

void KwEMenuMap::watchMapData(RyQMapData *data)
{
  if (data == myWatchedData.data() &&
      (data == nullptr || data->getPrototypeMgr() == myWatchedTypes.data()))
    return;
  if (!myWatchedData.isNull())
    disconnect(myWatchedData.data(), nullptr, this, nullptr);
  if (!myWatchedTypes.isNull())
    disconnect(myWatchedTypes.data(), nullptr, this, nullptr);
  myWatchedData = data;
  myWatchedTypes = data != nullptr ? data->getPrototypeMgr() : nullptr;
  if (data != nullptr)
    connect(data, &RyQMapData::pointsChanged, this, &KwEMenuMap::handleShownMapChanged);
  if (!myWatchedTypes.isNull())
    connect(myWatchedTypes.data(), &RyQMapPrototypeMgr::registeredTypesChanged, this,
            &KwEMenuMap::handleShownMapChanged);
}

void KwEMenuMap::followShownMap()
{
  if (myMapActions.isNull())
    return;
  RyQMapView *view = myMapActions->mapView();
  updateDataEntry();
  watchMapData(view != nullptr && view->map() != nullptr ? view->mapData() : nullptr);
  // A torn-off Data menu shows the entries of the map now shown (or none),
  // never those of a map that was closed.
  handleShownMapChanged();
}

void KwEMenuMap::handleShownMapChanged()
{
  // The menu itself is filled when it opens; only a torn-off copy, which
  // follows the menu's entries, is shown meanwhile.
  if (myMapDataPopupMenu != nullptr && myMapDataPopupMenu->isTearOffMenuVisible())
    fillDataMenu();
}

void KwEMenuMap::handleMapDataPopupAboutToShow()
{
  if (!RYQ_ASSERT(myMapDataPopupMenu != NULL))
    return;
  fillDataMenu();
}

void KwEMenuMap::fillDataMenu()
{
  if (myMapActions.isNull() || myMapDataPopupMenu == nullptr)
    return;
  QMenu *menu = myMapDataPopupMenu;
  menu->clear();
  KwEMainWindow *window = mainWindow();
  menu->setTearOffEnabled(window != nullptr && window->userPrefs()->isAddTearOffMapDataItem());
  RyQMapView *view = myMapActions->mapView();
  RyQMapData *data = view != nullptr ? view->mapData() : nullptr;
  if (data == nullptr)
  {
    // Never an empty menu (see handleEditWindowActivated).
    menu->addAction(tr("(no map)"))->setEnabled(false);
    return;
  }
  const QStringList scanTypes = data->scanTypeList();
  if (scanTypes.size() > 1)
  {
    for (const QString &scanType : scanTypes)
      if (RyQActionPlusString *action = myMapActions->getShowScanTypeAction(scanType))
        menu->addAction(action);
    menu->addSeparator();
  }
  const bool hasPoints = data->pointCount(nullptr) > 0;
  if (hasPoints)
    menu->addAction(myMapActions->getShowDataAction(RyQActionsMap::MAP_DATA_POINTS));
  RyQActionPlusInt *lines = myMapActions->getShowDataAction(RyQActionsMap::MAP_DATA_LINES);
  menu->addAction(lines);
  if (hasPoints)
    menu->addAction(myMapActions->getShowDataAction(RyQActionsMap::MAP_DATA_POINTS_AND_LINES));
  if (!hasPoints && !lines->isOn())
  {
    lines->setOn(true);
    myMapActions->handleShowData(true, RyQActionsMap::MAP_DATA_LINES);
  }
  QList<RyQActionPlusString *> items;
  for (const QString &type : shownItemTypes(data))
    if (RyQActionPlusString *action = myMapActions->getShowDataItemAction(type))
      items << action;
  if (!items.isEmpty())
  {
    menu->addSeparator();
    for (RyQActionPlusString *action : items)
      menu->addAction(action);
  }
}
