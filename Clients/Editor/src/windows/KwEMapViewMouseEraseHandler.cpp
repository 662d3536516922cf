/*
 * Turns a mouse stroke into undoable commands that erase scan points and cut scan lines under a
 * square. A press resets the stroke's state and runs one move at once; each move while erasing
 * walks the square from the last centre to the new one, and a release closes the undo macro. Moves
 * build on each other through the last square, its centre and the cached lines, so these are
 * updated at the end of a move. The macro is opened by the first step that changes something, so a
 * stroke over empty ground leaves nothing on the undo stack.
 */
#include "KwEMapViewMouseEraseHandler.h"

#include <algorithm>
#include <cstdlib>

#include "KwECmdMapDataLinesReplace.h"
#include "KwECmdMapPointsErase.h"
#include "KwECommand.h"
#include "KwELineData.h"
#include "KwEUndoStack.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapRect.h"
#include "RyQMapTile.h"
#include "RyQMapView.h"
#include "RyQRectData.h"

KwEMapViewMouseEraseHandler::KwEMapViewMouseEraseHandler(RyQMapView *view, int button, int state)
  : myMapViewPtr(view), myButton(button), myState(state)
{
  myEraserRect = QRect(0, 0, myEraserSize, myEraserSize);
  myPrefs = new RyQMapItemUserPrefs("/Eraser", QColor(160, 160, 164), 0, false, this);
  myRectData = std::make_unique<RyQRectData>(0, false);
  myRectData->setInitialized(true);
  RyQMap *map = view != nullptr ? view->map() : nullptr;
  // The item gets a raw pointer to the rectangle data that the handler owns. Moving the square on
  // screen therefore means calling setGlobalCorners() on that data; changing myEraserRect alone
  // does not do it.
  myEraserPtr = new RyQMapRect(myRectData.get(), myPrefs, map, RyQ::UI_LAYER);
  myEraserPtr->setSelectable(false);
  myEraserPtr->setVisible(false);
}

KwEMapViewMouseEraseHandler::~KwEMapViewMouseEraseHandler()
{
  // The square reads the rectangle, which goes with the handler.
  if (myEraserPtr) {
    if (RyQMap *map = myEraserPtr->map())
      map->removeItem(myEraserPtr);
    else
      delete myEraserPtr.data();
  }
}

int KwEMapViewMouseEraseHandler::eraserSize() { return myEraserSize; }

void KwEMapViewMouseEraseHandler::setEraserSize(int size)
{
  if (!RYQ_ASSERT(size > 0))
    return;
  myEraserSize = size;
  // QRect keeps its top left corner here, so the square grows or shrinks at its right and bottom
  // edges until the next mouse event centres it again.
  myEraserRect.setWidth(size);
  myEraserRect.setHeight(size);
}

void KwEMapViewMouseEraseHandler::setEnabled(bool isEnabled)
{
  myIsEnabled = isEnabled;
  if (!RYQ_ASSERT(myEraserPtr))
    return;
  myEraserPtr->setVisible(isEnabled);
  myEraserPtr->update();
}

void KwEMapViewMouseEraseHandler::handleMouseEntered()
{
  // Entering shows the square only for an enabled eraser, while leaving hides it in either case.
  if (myIsEnabled && myEraserPtr) {
    myEraserPtr->setVisible(true);
    myEraserPtr->update();
  }
}

void KwEMapViewMouseEraseHandler::handleMouseLeft()
{
  if (myEraserPtr) {
    myEraserPtr->setVisible(false);
    myEraserPtr->update();
  }
}

void KwEMapViewMouseEraseHandler::handleViewChanged(double, double, double)
{
  // The cache holds just the lines that were in the visible part of the map, so a pan or zoom
  // during a stroke makes it stale. The next move fills it again.
  myIsLineCacheValid = false;
  myLineCache.clear();
}

void KwEMapViewMouseEraseHandler::moveSquareTo(int x, int y)
{
  // Qt's centre: left = x - (size - 1) / 2.
  myEraserRect.moveLeft(x - (myEraserSize - 1) / 2);
  // With size 500 and x = 1000 the left edge is 1000 - 249 = 751 and the right edge 1250, whose
  // integer middle is 1000 again.
  myEraserRect.moveTop(y - (myEraserSize - 1) / 2);
}

RyQRect KwEMapViewMouseEraseHandler::squareRect() const
{
  // QRect's right() and bottom() are the last millimetres inside the square, so a size of 500
  // gives edges 499 apart.
  RyQRect rect(myEraserRect.left(), myEraserRect.top(), myEraserRect.right(),
               myEraserRect.bottom());
  rect.normalize();
  return rect;
}

RyQRect KwEMapViewMouseEraseHandler::lineBox(RyQLineData *line)
{
  // The extra millimetre gives a horizontal or vertical line a box with some area, and keeps
  // inside it a precise end that lies less than a millimetre from the integer one.
  const QPoint a = line->getStartPoint();
  const QPoint b = line->getEndPoint();
  return RyQRect(std::min(a.x(), b.x()) - 1, std::min(a.y(), b.y()) - 1,
                 std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1);
}

void KwEMapViewMouseEraseHandler::handleMousePressed(QPoint position, int state, int button)
{
  if (button != myButton || state != myState)
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map())))
    return;
  if (myEraserPtr) {
    myPrefs->setBrushStyle(Qt::SolidPattern);
    const QPointF pressed = myMapViewPtr->mapFromScreen(QPointF(position));
    moveSquareTo(static_cast<int>(pressed.x()), static_cast<int>(pressed.y()));
    myRectData->setGlobalCorners(myEraserRect.topLeft(), myEraserRect.bottomRight());
    myEraserPtr->setVisible(true);
    myEraserPtr->update();
  }
  // Lines may have been added or replaced since the last stroke, for example by an undo, so each
  // stroke collects them anew.
  myIsLineCacheValid = false;
  myIsErasing = true;
  // The unique connection keeps a second press without a release between them from connecting the
  // slot twice.
  connect(myMapViewPtr.data(), &RyQMapView::viewChanged, this,
          &KwEMapViewMouseEraseHandler::handleViewChanged, Qt::UniqueConnection);
  myLastRect = squareRect();
  const QPointF p = myMapViewPtr->mapFromScreen(QPointF(position));
  myLastCenter = QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
  myLastScreenPoint = QPointF(position);
  // Running a move from the point just stored makes both differences 0, so a click without any
  // motion erases exactly once.
  handleMouseMoved(position, state, button);
}

void KwEMapViewMouseEraseHandler::fillLineCache()
{
  // Collects the visible lines of those scan types that have a line type. They are held as
  // QPointers, so a line deleted elsewhere turns null and the next move skips it.
  myLineCache.clear();
  RyQMapData *data = myMapViewPtr->mapData();
  const RyQRect visible = myMapViewPtr->visibleMapRect();
  for (const QString &scanType : data->scanTypeList()) {
    const QByteArray bytes = scanType.toLatin1();
    const QString lineType = data->getDataLineType(bytes.constData());
    if (lineType.isEmpty())
      continue;
    for (RyQCoordDataSubject *object : data->objects(lineType, true))
      if (auto *line = qobject_cast<RyQLineData *>(object))
        if (lineBox(line).intersects(visible))
          myLineCache.append(line);
  }
  myIsLineCacheValid = true;
}

void KwEMapViewMouseEraseHandler::handleMouseMoved(QPoint position, int, int button)
{
  // Button 0 is let through as well, for moves that name no button.
  if (button != 0 && button != myButton)
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map() != NULL) &&
                  (myMapViewPtr->mapData() != NULL) && (myEraserPtr)))
    return;
  RyQRectData *rectData = myRectData.get();
  if (!RYQ_ASSERT(rectData != NULL))
    return;
  const QPointF p = myMapViewPtr->mapFromScreen(QPointF(position));
  // Without a stroke the square merely follows the mouse. The last centre and rectangle stay as
  // they are, since a press sets them afresh.
  if (!myIsErasing) {
    moveSquareTo(static_cast<int>(p.x()), static_cast<int>(p.y()));
    rectData->setGlobalCorners(myEraserRect.topLeft(), myEraserRect.bottomRight());
    return;
  }
  // A quarter of the square, but never less than a millimetre: a step of 0
  // would never reach the mouse.
  const int step = std::max(1, myEraserSize / 4);
  // The walk starts where the square was centred, which for an even size
  // is not the middle of its last rectangle rounded up.
  const int cx0 = myLastCenter.x();
  const int cy0 = myLastCenter.y();
  const int cx1 = static_cast<int>(p.x());
  const int cy1 = static_cast<int>(p.y());
  const int dx = std::abs(cx1 - cx0);
  const int dy = std::abs(cy1 - cy0);
  const int sx = cx1 < cx0 ? -step : step;
  const int sy = cy1 < cy0 ? -step : step;

  if (!myIsLineCacheValid)
    fillLineCache();
  // The lines near the way from the last square to the new one.
  moveSquareTo(cx1, cy1);
  // The union covers both squares and the way between them, so lines far from this move are
  // neither cloned nor tested at each step.
  const RyQRect span = myLastRect.unite(squareRect());
  QList<RyQLineData *> touched;
  QList<RyQLineData *> working;
  for (const QPointer<RyQLineData> &line : std::as_const(myLineCache))
    if (line && lineBox(line).intersects(span)) {
      touched.append(line);
      // The cutting works on clones, because the undo command needs the originals unchanged. Plain
      // lines are wrapped in KwELineData, the class whose precise ends eraseLines() cuts at.
      auto *precise = qobject_cast<KwELineData *>(line.data());
      working.append(precise != nullptr ? static_cast<RyQLineData *>(precise->clone())
                                        : new KwELineData(line.data()));
    }

  bool isLinesChanged = false;
  auto eraseAt = [&](int x, int y) {
    moveSquareTo(x, y);
    const RyQRect rect = squareRect();
    erasePoints(rect);
    // eraseLines() stands first in the condition: the other way round, the first cut would
    // short-circuit the later ones away.
    if (!touched.isEmpty())
      isLinesChanged = eraseLines(rect, working) || isLinesChanged;
  };
  // A move of at most one step in both directions needs no filling in. Size 500 gives a step of
  // 125, so a move by (125, 40) erases just at its end.
  const bool isWalking = step < dx || step < dy;
  if (isWalking) {
    // Bresenham's walk along the axis of the larger difference: at least
    // one step, and at most one step past the new centre.
    const bool isXMajor = 2 * dy < 2 * dx;
    int major = isXMajor ? cx0 : cy0;
    int minor = isXMajor ? cy0 : cx0;
    const int majorEnd = isXMajor ? cx1 : cy1;
    const int majorStep = isXMajor ? sx : sy;
    const int minorStep = isXMajor ? sy : sx;
    const int dMajor = isXMajor ? dx : dy;
    const int dMinor = isXMajor ? dy : dx;
    // Example with step 125 from (0, 0) to (300, 100): err starts at 200 - 300 = -100, and the
    // loop erases at (125, 0), (250, 125) and (375, 125). The call after the loop then erases at
    // (300, 100).
    int err = 2 * dMinor - dMajor;
    bool isDone = false;
    while (!isDone) {
      if (err >= 0) {
        minor += minorStep;
        err -= 2 * dMajor;
      }
      major += majorStep;
      isDone = majorStep > 0 ? major >= majorEnd : major <= majorEnd;
      err += 2 * dMinor;
      if (isXMajor)
        eraseAt(major, minor);
      else
        eraseAt(minor, major);
    }
  }
  // Puts the square exactly on the mouse, which the walk in whole steps may miss.
  eraseAt(cx1, cy1);

  if (isLinesChanged) {
    // The cache swaps the originals for what is left of them, so the next move of the stroke cuts
    // the pieces and not the replaced lines.
    for (RyQLineData *line : std::as_const(touched))
      myLineCache.removeAll(line);
    for (RyQLineData *line : std::as_const(working))
      myLineCache.append(line);
    KwEUndoStack *stack = KwEUndoStack::getIt();
    if (!myIsMacroOpen) {
      myIsMacroOpen = true;
      stack->push(new KwECommand(QtCommand::MacroBegin, tr("Erase map points"), false));
    }
    // Both lists go to the command and must not be deleted here afterwards.
    stack->push(new KwECmdMapDataLinesReplace(myMapViewPtr->map(), touched, working));
  } else {
    // No box met a square, so the clones are unchanged copies and are dropped.
    qDeleteAll(working);
  }
  rectData->setGlobalCorners(myEraserRect.topLeft(), myEraserRect.bottomRight());
  if (isWalking || isLinesChanged) {
    // Half the square in pixels plus 2 for the outline: at zoom 0.1 and size 500 this is 25 + 2 =
    // 27. The band has to cover the whole path, as points and lines may have vanished anywhere
    // along it.
    const int margin = static_cast<int>(myMapViewPtr->zoom() * myEraserSize * 0.5 + 2);
    const QPointF a = myLastScreenPoint;
    const QPointF b = QPointF(position);
    const QRect band(QPoint(static_cast<int>(std::min(a.x(), b.x())) - margin,
                            static_cast<int>(std::min(a.y(), b.y())) - margin),
                     QPoint(static_cast<int>(std::max(a.x(), b.x())) + margin,
                            static_cast<int>(std::max(a.y(), b.y())) + margin));
    myMapViewPtr->update(band);
  } else {
    myEraserPtr->update();
  }
  myLastRect = squareRect();
  myLastCenter = QPoint(cx1, cy1);
  myLastScreenPoint = QPointF(position);
}

bool KwEMapViewMouseEraseHandler::erasePoints(const RyQRect &rect)
{
  RyQMap *map = myMapViewPtr ? myMapViewPtr->map() : nullptr;
  if (map == nullptr)
    return false;
  // The command is created at the first tile that has points in the rectangle, so one step pushes
  // one command for all its tiles, or none.
  KwECmdMapPointsErase *command = nullptr;
  for (RyQMapItem *item : map->tilesIn(rect)) {
    auto *tile = dynamic_cast<RyQMapTile *>(item);
    if (tile == nullptr || !tile->boundingRect().intersects(rect))
      continue;
    const QPolygon points = tile->pointsIn(rect, true);
    if (points.isEmpty())
      continue;
    if (command == nullptr) {
      command = new KwECmdMapPointsErase(map, rect);
      myLastEraseCmd = command;
    }
    command->addTilePoints(tile, points);
  }
  if (command == nullptr)
    return false;
  KwEUndoStack *stack = KwEUndoStack::getIt();
  if (!myIsMacroOpen) {
    // The command that opens the macro is the last one reached when the stroke is undone
    // backwards, so it carries the undo notification.
    command->setNotifyOnUndo(true);
    myIsMacroOpen = true;
    stack->push(new KwECommand(QtCommand::MacroBegin, tr("Erase map points"), false));
  }
  stack->push(command);
  return true;
}

bool KwEMapViewMouseEraseHandler::eraseLines(const RyQRect &rect, QList<RyQLineData *> &lines)
{
  QList<RyQLineData *> hits;
  // The list must own its lines, as the ones hit are deleted below and replaced by their remaining
  // pieces. A line counts as hit when its box meets the square, even if the exact clip then leaves
  // it whole.
  for (RyQLineData *line : std::as_const(lines))
    if (lineBox(line).intersects(rect))
      hits.append(line);
  QList<RyQLineData *> kept;
  for (RyQLineData *hit : std::as_const(hits)) {
    RyQCoordDataSubject *copy = hit->clone();
    auto *clone = qobject_cast<KwELineData *>(copy);
    if (clone == nullptr) {
      kept.append(qobject_cast<RyQLineData *>(copy));
      continue;
    }
    const QPointF start = clone->preciseStartPoint();
    const QPointF end = clone->preciseEndPoint();
    const int result = KwELineData::clipToRect(clone, rect);
    if (result == 0) {
      kept.append(clone);
      continue;
    }
    // After a clip the clone holds the part inside. For a line from 0 to 1000 clipped to 400 to
    // 600, the pieces 0 to 400 and 600 to 1000 are kept. An end that did not move lay inside the
    // square and yields no piece; any result other than 0 or 1 drops the line whole.
    if (result == 1) {
      if (clone->preciseStartPoint() != start) {
        auto *piece = static_cast<KwELineData *>(clone->clone());
        piece->setPrecisePoints(start, clone->preciseStartPoint());
        kept.append(piece);
      }
      if (clone->preciseEndPoint() != end) {
        auto *piece = static_cast<KwELineData *>(clone->clone());
        piece->setPrecisePoints(clone->preciseEndPoint(), end);
        kept.append(piece);
      }
    }
    delete clone;
  }
  for (RyQLineData *hit : std::as_const(hits)) {
    const bool isRemoved = lines.removeOne(hit);
    RYQ_ASSERT(isRemoved);
    delete hit;
  }
  for (RyQLineData *line : std::as_const(kept))
    if (line != nullptr)
      lines.append(line);
  return !hits.isEmpty();
}

void KwEMapViewMouseEraseHandler::handleMouseReleased(QPoint, int, int)
{
  if (!myIsErasing)
    return;
  if (myIsMacroOpen) {
    KwEUndoStack *stack = KwEUndoStack::getIt();
    // The last points command of the stroke carries the redo notification, which can be known only
    // now.
    if (myLastEraseCmd) {
      myLastEraseCmd->setNotifyOnRedo(true);
      myLastEraseCmd = nullptr;
    } else if (myMapViewPtr) {
      // A stroke that cut lines but erased no points has no such command, so one with an empty
      // rectangle is pushed to carry the flag. It has to come before the end of the macro.
      auto *command = new KwECmdMapPointsErase(myMapViewPtr->map(), RyQRect(0, 0, 0, 0));
      myLastEraseCmd = command;
      command->setNotifyOnRedo(true);
      stack->push(command);
      myLastEraseCmd = nullptr;
    }
    stack->push(new KwECommand(QtCommand::MacroEnd, tr("Erase map points"), false));
    myIsMacroOpen = false;
  }
  if (myEraserPtr) {
    myPrefs->setBrushStyle(Qt::NoBrush);
    myEraserPtr->update();
  }
  myIsErasing = false;
  if (myMapViewPtr) {
    disconnect(myMapViewPtr.data(), &RyQMapView::viewChanged, this,
               &KwEMapViewMouseEraseHandler::handleViewChanged);
    if (RyQMap *map = myMapViewPtr->map()) {
      map->repaintViews();
      map->setUpdatesEnabled(true);
    }
  }
}
