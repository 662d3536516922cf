#include "KwEPaneMap.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "KwEEditMapWindow.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQMapViewShowInitialHandler.h"

namespace {

// How much of the view the whole map takes once its data is ready, and
// again when the view is first shown.
constexpr double READY_FIT_RATIO = 0.95;
constexpr double SHOWN_FIT_RATIO = 0.9;

} // namespace

KwEPaneMap::KwEPaneMap(KwEEditWindow *editWindow, QWidget *parent, const char *name,
                       Qt::WindowFlags flags, bool isDetailsVisible)
  : KwEMainSplitterPane(editWindow, parent, name, flags, isDetailsVisible ? 1 : 0)
{
  auto *paneLayout = new QVBoxLayout(this);
  paneLayout->setContentsMargins(0, 0, 0, 0);
  if (!RYQ_ASSERT(mapWindow() != NULL))
    return;
  KwEEditMapWindow *window = mapWindow();
  mySplitter = new QSplitter(Qt::Vertical, this);
  mySplitter->setHandleWidth(std::max(0, mySplitter->handleWidth() - 2));
  paneLayout->addWidget(mySplitter);
  myMapView = new RyQMapView(nullptr, window->userPrefs(), mySplitter);
  myMapView->setPaletteBackgroundColor(Qt::white);
  QPalette palette = myMapView->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  myMapView->setPalette(palette);
  myMapView->setLineTypeColor(RyQMapView::LINE_TYPE_ORIGIN, Qt::gray);
  myMapView->resize(300, 300);
  QApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
  myMapView->setScale(QPointF(0, 0), 0.05);
}

KwEPaneMap::~KwEPaneMap()
{
  delete myShowInitialHandler;
}

void KwEPaneMap::setMap(RyQMap *map)
{
  if (!myMapView || myMapView->map() == map)
    return;
  myMapView->setMap(map);
  if (map == nullptr)
    return;
  connect(map, &RyQMap::mapDataSet, this, &KwEPaneMap::handleMapDataSet, Qt::UniqueConnection);
  if (map->mapData() != nullptr)
    handleMapDataSet();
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

void KwEPaneMap::setDetailsVisible(bool isVisible)
{
  myPaneId = isVisible ? 1 : 0;
}

void KwEPaneMap::setInitialFocus()
{
  if (myMapView)
    myMapView->setFocus();
}

void KwEPaneMap::handleMapDataSet()
{
  if (!myMapView || myMapView->mapData() == nullptr)
    return;
  // True when the data was ready already; initialized() then never comes.
  if (myMapView->mapData()->connectInitialized(this, SLOT(handleMapDataInit())))
    handleMapDataInit();
}

void KwEPaneMap::handleMapDataInit()
{
  if (!myMapView || myMapView->mapData() == nullptr || !myIsFirstMapDataInit)
    return;
  myIsFirstMapDataInit = false;
  const RyQRect rect = myMapView->mapData()->boundingRect(nullptr);
  myMapView->moveAround(rect, READY_FIT_RATIO);
  myShowInitialHandler = new RyQMapViewShowInitialHandler(myMapView, rect, SHOWN_FIT_RATIO);
  connect(myMapView.data(), &RyQMapView::shown, myShowInitialHandler,
          &RyQMapViewShowInitialHandler::handleShown);
  // The view says shown() once; when that has happened already, fit now.
  if (myMapView->isVisible())
    myShowInitialHandler->handleShown();
}
