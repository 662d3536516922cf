/*
 * Keeps the view's cursor in step with the pointer, the selection and the select mode. Mouse
 * moves, selection changes, mode changes and rotations of a single selected subject lead to
 * handleMouseMoved, which works out one shape number and passes it to showShape. The last
 * position, state and button are stored, so a change that comes without a mouse event can be
 * replayed at the same spot. Selection changes are noticed only after connectView has run.
 */
#include "KwEMapViewMouseItemFocusHandler.h"

#include <QCursor>

#include "KwEMapCoordItemDecorator.h"
#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "KwEMapViewMouseItemPickHandler.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapView.h"

KwEMapViewMouseItemFocusHandler::KwEMapViewMouseItemFocusHandler(
    KwEMapViewModeManager *modeManager, RyQMapView *view, bool followsSelectMode, QObject *parent,
    const char *name)
  : RyQMapViewMouseItemFocusHandler(view, parent, name),
    myModeMgr(modeManager),
    myMapViewPtr(view),
    myMap(view != nullptr ? view->map() : nullptr),
    myIsFollowingSelectMode(followsSelectMode)
{
  if (!RYQ_ASSERT((myModeMgr != NULL) && (myMap != NULL)))
    return;
  if (myIsFollowingSelectMode) {
    connect(myModeMgr.data(), &KwEMapViewModeManager::selectModeChanged, this,
            &KwEMapViewMouseItemFocusHandler::handleSelectModeChanged);
    // The signal reports later changes only, so the present mode is read once here.
    handleSelectModeChanged(myModeMgr->isActive(KwEMapViewModeManager::SELECT_MODE));
  }
}

KwEMapViewMouseItemFocusHandler::~KwEMapViewMouseItemFocusHandler() = default;

void KwEMapViewMouseItemFocusHandler::connectView(RyQMapView *mapView)
{
  RyQMapViewMouseItemFocusHandler::connectView(mapView);
  if (!RYQ_ASSERT((mapView != NULL) && (mapView->map() != NULL)))
    return;
  // Dropping an earlier connection first keeps it to one call per change when the same view is
  // connected again.
  disconnect(mapView->map(), &RyQMap::selectionChanged, this, nullptr);
  connect(mapView->map(), &RyQMap::selectionChanged, this,
          &KwEMapViewMouseItemFocusHandler::handleSelectionChanged);
  // Takes in a selection made before the connection existed.
  handleSelectionChanged();
}

void KwEMapViewMouseItemFocusHandler::disconnectView(RyQMapView *mapView)
{
  RyQMapViewMouseItemFocusHandler::disconnectView(mapView);
  if (!RYQ_ASSERT((mapView != NULL) && (mapView->map() != NULL)))
    return;
  disconnect(mapView->map(), nullptr, this, nullptr);
  mapView->setFocusItem(nullptr);
}

void KwEMapViewMouseItemFocusHandler::handleMousePressed(QPoint, int, int)
{
  myIsPressed = true;
}

void KwEMapViewMouseItemFocusHandler::handleMouseReleased(QPoint position, int, int)
{
  // The flag must be cleared first, because handleMouseMoved leaves the cursor alone while it is
  // set.
  myIsPressed = false;
  handleMouseMoved(position, myLastState, myLastButton);
}

void KwEMapViewMouseItemFocusHandler::handleMouseLeft()
{
  myIsPressed = false;
  // Outside select mode a following handler does not own the cursor, and with shape 0 the mode's
  // cursor is already showing.
  if ((myIsFollowingSelectMode && !myIsSelectMode) || myShownShape == 0)
    return;
  if (myMapViewPtr)
    myMapViewPtr->setCursor(Qt::ArrowCursor);
  myShownShape = 0;
}

void KwEMapViewMouseItemFocusHandler::handleSelectModeChanged(bool isOn)
{
  myIsSelectMode = isOn;
  // Starts again from the mode's cursor. A leftover ROTATE_SHAPE would also make
  // redoHandleMouseMoved return at once.
  if (isOn)
    myShownShape = 0;
  redoHandleMouseMoved();
}

void KwEMapViewMouseItemFocusHandler::handleSelectionChanged()
{
  if (myFollowedSubject)
    disconnect(myFollowedSubject.data(), nullptr, this, nullptr);
  myFollowedSubject = nullptr;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMap != NULL))) {
    // With a count of 0 handleMouseMoved treats the map as having no selection.
    mySelectedCount = 0;
    return;
  }
  mySelectedCount = myMap->selectedCount();
  // The resize arrows depend on the item's rotation, so a single selected subject is followed and
  // the shape worked out again when it turns under a still mouse.
  if (mySelectedCount == 1 && !myMap->selectedSubjects()->isEmpty()) {
    myFollowedSubject = myMap->selectedSubjects()->first();
    if (myFollowedSubject)
      connect(myFollowedSubject.data(), &RyQCoordDataSubject::rotationChanged, this,
              &KwEMapViewMouseItemFocusHandler::redoHandleMouseMoved);
  }
  redoHandleMouseMoved();
}

void KwEMapViewMouseItemFocusHandler::redoHandleMouseMoved()
{
  // The rotate cursor stays while a rotation is under way.
  if (myShownShape == ROTATE_SHAPE)
    return;
  // The flag is lowered for the replay, which would otherwise stop early, and then restored
  // because the button may still be down.
  const bool wasPressed = myIsPressed;
  myIsPressed = false;
  handleMouseMoved(myLastPosition, myLastState, myLastButton);
  myIsPressed = wasPressed;
}

int KwEMapViewMouseItemFocusHandler::resizeShape(double angle, int handle)
{
  static const int SHAPES[4][2] = {{Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
                                   {Qt::SizeHorCursor, Qt::SizeVerCursor},
                                   {Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
                                   {Qt::SizeVerCursor, Qt::SizeHorCursor}};
  const int a = static_cast<int>(angle);
  // Adding 720 keeps the remainder from going negative for angles down to -720, and 22 centres the
  // 45 degree sectors. For 30 degrees, 52 / 45 gives sector 1, so handle 1 gets SizeVerCursor and
  // handle 2 SizeHorCursor. For -30, 352 / 45 gives 7, which is row 3, since opposite directions
  // share a double arrow.
  const int sector = (((a + 720) % 360) + 22) / 45;
  return SHAPES[sector % 4][handle % 2 == 0 ? 0 : 1];
}

void KwEMapViewMouseItemFocusHandler::handleMouseMoved(QPoint position, int state, int button)
{
  // Stored before any return, so that a replay uses the newest position even if this move is
  // otherwise ignored.
  myLastPosition = position;
  myLastState = state;
  myLastButton = button;
  if (myIsFollowingSelectMode) {
    RyQMapViewMouseItemFocusHandler::handleMouseMoved(position, state, button);
    if (!myIsSelectMode)
      return;
  }
  if (myIsPressed || !myMapViewPtr || !myMap)
    return;
  if (mySelectedCount == 0) {
    showShape(0);
    return;
  }
  const RyQRect square = KwEMapViewMouseItemPickHandler::hitSquare(myMapViewPtr, position);
  int shape = 0;
  bool isDecided = false;
  if (auto *view = qobject_cast<KwEMapView *>(myMapViewPtr.data())) {
    for (KwEMapCoordItemDecorator *decorator : view->decorators()) {
      if (!decorator->isVisible() || !decorator->isDrawnIn(square, view))
        continue;
      // Handle 0 rotates and a negative value means no handle. A decorator with at most two
      // handles gets a cross; with more, the arrow is turned by the item's and the view's rotation
      // together.
      const int handle = decorator->selectedHandle();
      if (handle == 0)
        shape = ROTATE_SHAPE;
      else if (handle < 0)
        shape = 0;
      else if (decorator->handleCount() <= 2)
        shape = Qt::CrossCursor;
      else
        shape = resizeShape(decorator->rotation() + myMapViewPtr->rotation(), handle);
      // A separate flag is needed because shape 0 is a valid decision too, and must not fall
      // through to the test for selected items.
      isDecided = true;
      break;
    }
  }
  if (!isDecided) {
    for (RyQMapItem *item : *myMap->selectedItems())
      if (item->isDrawnIn(square, myMapViewPtr)) {
        shape = Qt::SizeAllCursor;
        break;
      }
  }
  showShape(shape);
}

void KwEMapViewMouseItemFocusHandler::showShape(int shape)
{
  // Moves that keep the same shape do not set the cursor again.
  if (shape == myShownShape || !myMapViewPtr)
    return;
  myShownShape = shape;
  // Stays null if the manager is gone or has no such cursor; the arrow is used then.
  const QCursor *cursor = nullptr;
  if (shape == 0)
    cursor = myModeMgr ? myModeMgr->getActiveCursor() : nullptr;
  else if (shape == ROTATE_SHAPE)
    cursor = myModeMgr ? myModeMgr->getRotateCursor() : nullptr;
  if (shape == 0 || shape == ROTATE_SHAPE)
    myMapViewPtr->setCursor(cursor != nullptr ? *cursor : QCursor(Qt::ArrowCursor));
  else
    myMapViewPtr->setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
}
