/*
 * Wraps a map legend box and an OK button in a dialog that follows the map view of the active
 * window. Window activation leads to setMapView(), which moves the signal connections from the old
 * map to the new one, and then to handleMapDataSet(), which waits for the map's data to be
 * initialized. The legend box is told of the activation separately.
 */
#include "RyQMapLegendDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "RyQGlobal.h"
#include "RyQHasMapView.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapLegendBox.h"
#include "RyQMapView.h"
#include "RyQPushButton.h"

RyQMapLegendDialog::RyQMapLegendDialog(const QString &caption, RyQHasMapView *holder,
                                       QWidget *parent, const char *name, bool modal,
                                       Qt::WindowFlags flags)
  : QDialog(parent, flags), myLegendBox(nullptr), myOkButton(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setModal(modal);
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  myLegendBox = new RyQMapLegendBox(holder, this, nullptr, Qt::WindowFlags(), true);
  RYQ_ASSERT(myLegendBox != NULL);
  layout->addWidget(myLegendBox, 2);
  auto *row = new QWidget(this);
  auto *rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  myOkButton = new RyQPushButton(tr("&OK"), row, "okButton");
  RYQ_ASSERT(myOkButton != NULL);
  myOkButton->setDefault(true);
  connect(myOkButton, &QPushButton::clicked, this, &QDialog::close);
  rowLayout->addStretch(1);
  rowLayout->addWidget(myOkButton);
  rowLayout->addStretch(1);
  row->adjustSize();
  // With its height fixed, the button row can't grow in spite of its larger stretch factor, and
  // spare height goes to the legend box.
  row->setFixedHeight(row->sizeHint().height());
  layout->addWidget(row, 5);
  adjustSize();
  if (holder != nullptr)
    setMapView(holder->getMapView());
  // Comes after adjustSize() so that this size wins.
  resize(400, 300);
}

RyQMapLegendDialog::~RyQMapLegendDialog() = default;

// A window that holds no map view gives null, which detaches the dialog from the previous map.
void RyQMapLegendDialog::handleWindowActivated(QWidget *window)
{
  auto *holder = dynamic_cast<RyQHasMapView *>(window);
  setMapView(holder != nullptr ? holder->getMapView() : nullptr);
  myLegendBox->handleWindowActivated(window);
  myOkButton->setFocus();
}

void RyQMapLegendDialog::setMapView(QObject *object)
{
  auto *view = qobject_cast<RyQMapView *>(object);
  // Returning here for the same view keeps its signals from being connected twice.
  if (view == myMapViewPtr.data())
    return;
  if (!myMapViewPtr.isNull())
  {
    if (RyQMap *map = myMapViewPtr->map())
    {
      disconnect(map, nullptr, this, nullptr);
      if (RyQMapData *data = map->mapData())
        disconnect(data, nullptr, this, nullptr);
    }
  }
  myMapViewPtr = view;
  if (view == nullptr || view->map() == nullptr)
    return;
  connect(view->map(), &RyQMap::mapDataSet, this, &RyQMapLegendDialog::handleMapDataSet);
  handleMapDataSet();
}

void RyQMapLegendDialog::handleMapDataSet()
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map())))
    return;
  RyQMapData *data = myMapViewPtr->map()->mapData();
  // No data yet is normal: mapDataSet calls this slot again later.
  if (data == nullptr)
    return;
  // A true result means that the handler has to be called from here.
  if (data->connectInitialized(this, SLOT(handleMapDataInitialized())))
    handleMapDataInitialized();
}

void RyQMapLegendDialog::handleMapDataInitialized() {}
