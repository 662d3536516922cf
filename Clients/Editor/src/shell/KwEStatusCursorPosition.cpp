/*
 * Turns mouse moves over the active map view into two whole-number texts. setMapView() moves the
 * connections from the old view and its map to the new ones; after that, moves run through
 * handleMouseMoved() to showPosition(), and leaving the view runs clearValues(). A change of
 * selection updates mySubject but leaves the texts alone.
 */
#include "KwEStatusCursorPosition.h"

#include <QStatusBar>

#include "KwEStableLabel.h"
#include "RyQMap.h"
#include "RyQMapView.h"

KwEStatusCursorPosition::KwEStatusCursorPosition(QStatusBar *parent)
  : KwEStatusMapItem(parent), myXIndex(-1), myYIndex(-1)
{
  myXIndex = addCoordLabel(tr("X:"));
  myYIndex = addCoordLabel(tr("Y:"));
  if (parent != nullptr)
    parent->addPermanentWidget(this, 0);
}

KwEStatusCursorPosition::~KwEStatusCursorPosition() = default;

// Any subject will do, since the values come from the mouse and not from the subject.
bool KwEStatusCursorPosition::isSupported(RyQCoordDataSubject *) { return true; }

void KwEStatusCursorPosition::setMapView(RyQMapView *view)
{
  if (!myMapView.isNull())
  {
    // Both the view and its map are detached before myMapView is overwritten, because the old map
    // is reached through the old view. A connection left behind would have the old view's mouse
    // positions converted by the new view, as handleMouseMoved() reads myMapView.
    disconnect(myMapView.data(), nullptr, this, nullptr);
    if (RyQMap *map = myMapView->map())
      disconnect(map, nullptr, this, nullptr);
  }
  myMapView = view;
  adjustSize();
  if (view == nullptr)
    return;
  if (RyQMap *map = view->map())
    connect(map, &RyQMap::selectionChanged, this,
            &KwEStatusCursorPosition::handleMapSelectionChanged);
  connect(view, &RyQMapView::mouseMoved, this, &KwEStatusCursorPosition::handleMouseMoved);
  connect(view, &RyQMapView::mouseLeft, this, &KwEStatusCursorPosition::handleMouseLeft);
}

void KwEStatusCursorPosition::handleMapSelectionChanged()
{
  if (myMapView.isNull() || myMapView->map() == nullptr)
    return;
  mySubject = findSelectedSubject();
}

void KwEStatusCursorPosition::handleDataChanged() {}

void KwEStatusCursorPosition::handleMouseMoved(QPoint position, int, int)
{
  if (myMapView.isNull())
    return;
  // The conversion is done in floating point and cut to integers only afterwards, so 0.9 and -0.9
  // both show as 0.
  const QPointF point = myMapView->mapFromScreen(QPointF(position));
  // Toward zero: -12.7 mm is shown as -12.
  showPosition(QPoint(static_cast<int>(point.x()), static_cast<int>(point.y())));
}

void KwEStatusCursorPosition::showPosition(const QPoint &point)
{
  setCoordLabel(myXIndex, point.x());
  setCoordLabel(myYIndex, point.y());
}

void KwEStatusCursorPosition::handleMouseLeft() { clearValues(); }

void KwEStatusCursorPosition::clearValues()
{
  for (int index : {myXIndex, myYIndex})
  {
    // The qualified call takes QLabel's plain setText(), so only the text changes. The check skips
    // an index that is still -1 or past the last label.
    if (index >= 0 && index < mySimpleLabels.count())
      mySimpleLabels.at(index)->myValueLabel->QLabel::setText(QString());
  }
}
