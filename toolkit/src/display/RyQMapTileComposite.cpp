/*
 * Splits a tile's points into a tree of cells, so that drawing and searching can skip or simplify
 * whole branches. The nodes lie in one table and the points in one array. Each leaf owns a run of
 * that array, kept points first and removed ones after them, and editing reorders points inside
 * the run. The tree is built in the constructor and keeps its shape; drawing, queries and edits
 * walk it from the top-level nodes. A packed flag tells whether the array is exactly the kept
 * points or must be gathered.
 */
#include "RyQMapTileComposite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "RyQGlobal.h"

namespace {

RyQRect toRyQRect(const QRect &r)
{
  return RyQRect(r.left(), r.top(), r.right(), r.bottom());
}

/// The bounding box of a run of points; a null rectangle for none.
QRect boundsOf(const QPoint *points, quint32 count)
{
  if (count == 0)
    return QRect();
  int left = points[0].x();
  int right = left;
  int top = points[0].y();
  int bottom = top;
  for (quint32 i = 1; i < count; ++i) {
    const QPoint &p = points[i];
    if (p.x() < left)
      left = p.x();
    else if (p.x() > right)
      right = p.x();
    if (p.y() < top)
      top = p.y();
    else if (p.y() > bottom)
      bottom = p.y();
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

qint64 sideOf(int low, int high)
{
  // Borders included, so 3 to 5 is 3. It is widened first because the full int range has 2^32
  // units.
  return static_cast<qint64>(high) - low + 1;
}

float smallestSideOf(const QRect &r)
{
  return static_cast<float>(std::min(sideOf(r.left(), r.right()), sideOf(r.top(), r.bottom())));
}

bool canSubdivideRect(const QRect &r)
{
  // The same rule as RyQMapTile::canSubdivide(), applied to a node's box.
  return sideOf(r.left(), r.right()) > 2 && sideOf(r.top(), r.bottom()) > 2;
}

} // namespace

// The given tile is only read: it is neither stored nor deleted here. The packed flag must be true
// before subdivide() runs, since building clears it when points fall outside.
RyQMapTileComposite::RyQMapTileComposite(RyQMapTile *tile, int rows, int cols, int threshold)
  : RyQMapTile(tile->gridRect(), tile->resolution(), tile->layer(), tile->name()),
    myChildCount(0),
    myPointCount(tile->pointCount()),
    myHasRemovedPoints(false),
    myIsPacked(true)
{
  subdivide(tile, rows, cols, threshold);
}

RyQMapTileComposite::~RyQMapTileComposite() = default;

// ---- Building ----------------------------------------------------------------

void RyQMapTileComposite::subdivide(RyQMapTile *tile, int rows, int cols, int threshold)
{
  const QPolygon &source = tile->points();
  myPoints = source;
  // The array is about to be sorted in place, so it must not share its buffer with the source
  // tile.
  myPoints.detach();
  myNodes.clear();
  // One buffer serves all recursion depths: a node works only within its own run's index range.
  std::vector<QPoint> scratch(static_cast<size_t>(myPoints.size()));
  const RyQRect &b = tile->boundingRect();
  // Points outside this box get no node, so the tile's box must be up to date before it is split.
  const QRect bounds(QPoint(static_cast<int>(b.left()), static_cast<int>(b.top())),
                     QPoint(static_cast<int>(b.right()), static_cast<int>(b.bottom())));
  quint16 count = 0;
  buildChildren(0, static_cast<quint32>(myPoints.size()), bounds, rows, cols, threshold, scratch,
                &count);
  myChildCount = count;
  myNodes.shrink_to_fit();
}

// Sorts the points from begin to end into a grid of cells, adds a node for each filled cell and
// then splits the crowded ones in turn. Returns the table index of the first new node and sets
// count to the number of direct children. Rows cut the x axis and columns the y axis.
quint32 RyQMapTileComposite::buildChildren(quint32 begin, quint32 end, const QRect &bounds,
                                           int rows, int cols, int threshold,
                                           std::vector<QPoint> &scratch, quint16 *count)
{
  *count = 0;
  // In 64 bits: points far apart must not overflow the sizes.
  const qint64 left = bounds.left();
  const qint64 top = bounds.top();
  const qint64 width = static_cast<qint64>(bounds.right()) - left + 1;
  const qint64 height = static_cast<qint64>(bounds.bottom()) - top + 1;
  // Dividing by one less than the number of rows leaves the last row for the remainder: width 10
  // with 4 rows gives cells of 3, starting at 0, 3, 6 and 9.
  qint64 cellWidth = rows > 1 ? width / (rows - 1) : 0;
  qint64 cellHeight = cols > 1 ? height / (cols - 1) : 0;
  // A box narrower than that gives a cell size of 0, which could not be divided by, so it becomes
  // a single row: width 2 with 4 rows is one row 2 wide.
  if (cellWidth <= 0) {
    rows = 1;
    cellWidth = width > 0 ? width : 1;
  }
  if (cellHeight <= 0) {
    cols = 1;
    cellHeight = height > 0 ? height : 1;
  }
  auto toInt = [](qint64 v) {
    // Cell borders may pass the int range at the far edge; they stop at its ends rather than wrap.
    return static_cast<int>(std::clamp<qint64>(v, INT32_MIN, INT32_MAX));
  };

  // A stable counting sort of the run by cell, cells in row-major order;
  // points outside the sub-grid are dropped from the run's end.
  const int cells = rows * cols;
  // One entry more than there are cells: counts go in one place to the right, so that the running
  // sum turns them into start offsets. Counts 2, 0, 3 become 0, 2, 2, 5.
  std::vector<quint32> starts(static_cast<size_t>(cells) + 1, 0);
  QPoint *points = myPoints.data();
  auto cellOf = [&](const QPoint &p) {
    const qint64 dx = p.x() - left;
    const qint64 dy = p.y() - top;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height)
      return -1;
    // The last row and column take the remainder of the integer cell
    // size, so the points on the far edges are not lost.
    const int row = std::min(static_cast<int>(dx / cellWidth), rows - 1);
    const int col = std::min(static_cast<int>(dy / cellHeight), cols - 1);
    return row * cols + col;
  };
  quint32 inside = 0;
  for (quint32 i = begin; i < end; ++i) {
    const int cell = cellOf(points[i]);
    if (cell >= 0) {
      ++starts[static_cast<size_t>(cell) + 1];
      ++inside;
    }
  }
  for (int c = 0; c < cells; ++c)
    starts[static_cast<size_t>(c) + 1] += starts[static_cast<size_t>(c)];
  // Write positions that advance as cells fill up, while starts stays intact for the nodes' ranges
  // below.
  std::vector<quint32> next(starts.begin(), starts.end() - 1);
  for (quint32 i = begin; i < end; ++i) {
    const int cell = cellOf(points[i]);
    if (cell >= 0)
      scratch[begin + next[static_cast<size_t>(cell)]++] = points[i];
  }
  // What lies past the inside points is a leftover that no node refers to, so the array no longer
  // equals the kept points and points() has to gather them.
  std::copy(scratch.begin() + begin, scratch.begin() + begin + inside, points + begin);
  if (inside < end - begin)
    myIsPacked = false;

  // The children of one node are consecutive; their own children follow
  // later in the table.
  const quint32 first = static_cast<quint32>(myNodes.size());
  for (int c = 0; c < cells; ++c) {
    const quint32 cellBegin = begin + starts[static_cast<size_t>(c)];
    const quint32 cellEnd = begin + starts[static_cast<size_t>(c) + 1];
    // Empty cells get no node, so a child holds at least one point when built, and there may be
    // fewer children than cells.
    if (cellBegin == cellEnd)
      continue;
    const int row = c / cols;
    const int col = c % cols;
    Node node;
    node.myGrid = QRect(QPoint(toInt(left + row * cellWidth), toInt(top + col * cellHeight)),
                        QPoint(toInt(left + (row + 1) * cellWidth),
                               toInt(top + (col + 1) * cellHeight)));
    node.myBegin = cellBegin;
    node.myKeptEnd = cellEnd;
    node.myEnd = cellEnd;
    node.myFirstChild = 0;
    node.myPointCount = cellEnd - cellBegin;
    // The box fits the points, not the cell, which makes clipping and the size tests tighter than
    // the grid would.
    node.myBounds = boundsOf(points + cellBegin, cellEnd - cellBegin);
    node.mySmallestSide = smallestSideOf(node.myBounds);
    node.myChildCount = 0;
    node.myFlags = 0;
    myNodes.push_back(node);
    ++*count;
  }

  // Splitting starts once all siblings are in the table; doing it in the loop above would put
  // grandchildren between them and break the first-child-plus-count addressing. A run that fell
  // back to one row or column is not split further.
  const bool isSplit = rows > 1 && cols > 1;
  for (quint32 i = first; i < first + *count; ++i) {
    // A copy, because the recursive call adds to the table and may move it; a reference held
    // across the call would dangle. That is also why the node is looked up again afterwards.
    const Node node = myNodes[i];
    // A node with exactly threshold points stays a leaf.
    if (!isSplit || static_cast<int>(node.myPointCount) <= threshold ||
        !canSubdivideRect(node.myBounds))
      continue;
    quint16 childCount = 0;
    const quint32 firstChild = buildChildren(node.myBegin, node.myEnd, node.myBounds, rows, cols,
                                             threshold, scratch, &childCount);
    Node &inner = myNodes[i];
    inner.myFirstChild = firstChild;
    inner.myChildCount = childCount;
    // The children are fresh: their boxes already hold their points.
    QRect united;
    for (quint32 c = firstChild; c < firstChild + childCount; ++c)
      united = c == firstChild ? myNodes[c].myBounds : united.united(myNodes[c].myBounds);
    inner.myBounds = united;
    inner.mySmallestSide = smallestSideOf(inner.myBounds);
  }
  return first;
}

// ---- Drawing -----------------------------------------------------------------

void RyQMapTileComposite::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter,
                               int level)
{
  // Other levels draw nothing.
  if (level < 0 || level > 4)
    return;
  // Fine levels need the points themselves, and at level 3 a handful of children is not worth
  // simplifying.
  if (level <= 2 || (level == 3 && myChildCount < 4)) {
    drawChildren(view, rect, painter, level);
    return;
  }
  // A tile of at most two screen pixels becomes one rectangle. With removed points the box may
  // cover ground that is now empty, so the children are drawn instead.
  if (toScreenLength(view, mySmallestSide) <= 2.0 && !myHasRemovedPoints)
    fillBounds(painter);
  else
    drawChildren(view, rect, painter, level);
}

void RyQMapTileComposite::drawChildren(RyQMapView *view, const RyQRect &rect, QPainter *painter,
                                       int level)
{
  // Pixels per map unit, taken once: the nodes scale their own sides with it and need no view.
  drawNodeChildren(0, myChildCount, toScreenLength(view, 1.0), rect, painter, level);
}

void RyQMapTileComposite::drawNodeChildren(quint32 first, int count, double zoom,
                                           const RyQRect &rect, QPainter *painter, int level)
{
  // Sub-tiles outside the painted area are skipped: a small repaint
  // touches only the sub-tiles it needs.
  const bool isClipped = !rect.isNull();
  for (quint32 i = first; i < first + static_cast<quint32>(count); ++i) {
    const QRect &b = myNodes[i].myBounds;
    // Strict comparisons, so a child that just touches the painted area is still drawn.
    if (isClipped && (b.right() < rect.left() || b.left() > rect.right() ||
                      b.bottom() < rect.top() || b.top() > rect.bottom()))
      continue;
    drawNode(static_cast<int>(i), zoom, rect, painter, level);
  }
}

void RyQMapTileComposite::drawNode(int index, double zoom, const RyQRect &rect,
                                   QPainter *painter, int level)
{
  const Node &node = myNodes[static_cast<size_t>(index)];
  if (node.isLeaf()) {
    // resetNode() leaves the points in place, so the flag is what hides them.
    if (node.myFlags & NODE_RESTART)
      return;
    // A sub-tile's bounds always hold its kept points.
    drawPointRange(painter, level, false, myPoints.constData() + node.myBegin, node.keptCount(),
                   myResolution, node.mySmallestSide * zoom, node.myBounds, true);
    return;
  }
  // The same choice as in draw(), made again for each inner node with its own child count, size
  // and removed flag, so that one branch can be a rectangle while its neighbour shows points.
  if (level <= 2 || (level == 3 && node.myChildCount < 4)) {
    drawNodeChildren(node.myFirstChild, node.myChildCount, zoom, rect, painter, level);
    return;
  }
  if (node.mySmallestSide * zoom <= 2.0 && !(node.myFlags & NODE_HAS_REMOVED))
    fillRect(painter, node.myBounds);
  else
    drawNodeChildren(node.myFirstChild, node.myChildCount, zoom, rect, painter, level);
}

// ---- Bounds and points -------------------------------------------------------

QRect RyQMapTileComposite::computeNodeBounds(int index)
{
  Node &node = myNodes[static_cast<size_t>(index)];
  if (node.isLeaf()) {
    // Like a tile: the box of the kept points, unchanged without any.
    if (node.keptCount() > 0)
      node.myBounds = boundsOf(myPoints.constData() + node.myBegin,
                               static_cast<quint32>(node.keptCount()));
    return node.myBounds;
  }
  QRect bounds;
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i) {
    const QRect r = computeNodeBounds(static_cast<int>(i));
    bounds = i == node.myFirstChild ? r : bounds.united(r);
  }
  myNodes[static_cast<size_t>(index)].myBounds = bounds;
  return bounds;
}

// Refreshes the boxes of the whole tree, then unites those at the top. Without children the former
// box stays.
const RyQRect &RyQMapTileComposite::computeBoundingRect()
{
  for (int i = 0; i < myChildCount; ++i) {
    const RyQRect r = toRyQRect(computeNodeBounds(i));
    myBoundingRect = i == 0 ? r : myBoundingRect.unite(r);
  }
  return myBoundingRect;
}

int RyQMapTileComposite::pointCount()
{
  return myPointCount;
}

// Gives a reference to the array itself while it is packed, otherwise to a member list that the
// next call rebuilds. Take a copy if the points must outlive a later call or edit.
const QPolygon &RyQMapTileComposite::points()
{
  if (myIsPacked)
    return myPoints;
  myGathered.clear();
  for (int i = 0; i < myChildCount; ++i)
    appendKept(i, myGathered);
  return myGathered;
}

QPolygon RyQMapTileComposite::nodePoints(int index) const
{
  QPolygon out;
  // An index outside the table gives an empty list.
  if (index >= 0 && index < static_cast<int>(myNodes.size()))
    appendKept(index, out);
  return out;
}

// Collects leaf by leaf in table order, so neighbouring points end up near each other rather than
// in the source tile's order.
void RyQMapTileComposite::appendKept(int index, QPolygon &out) const
{
  const Node &node = myNodes[static_cast<size_t>(index)];
  if (node.isLeaf()) {
    out.append(QList<QPoint>(myPoints.constData() + node.myBegin,
                             myPoints.constData() + node.myKeptEnd));
    return;
  }
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i)
    appendKept(static_cast<int>(i), out);
}

void RyQMapTileComposite::appendRemoved(int index, QPolygon &out) const
{
  const Node &node = myNodes[static_cast<size_t>(index)];
  // Leaves come before the flag test because editing sets the flag on inner nodes alone; a leaf
  // shows its removed points by the gap between its kept end and its end.
  if (node.isLeaf()) {
    out.append(QList<QPoint>(myPoints.constData() + node.myKeptEnd,
                             myPoints.constData() + node.myEnd));
    return;
  }
  // Skips a whole branch that no removal has passed through.
  if (!(node.myFlags & NODE_HAS_REMOVED))
    return;
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i)
    appendRemoved(static_cast<int>(i), out);
}

QPolygon RyQMapTileComposite::removedPoints()
{
  QPolygon result;
  if (myHasRemovedPoints)
    for (int i = 0; i < myChildCount; ++i)
      appendRemoved(i, result);
  return result;
}

void RyQMapTileComposite::appendPointsIn(int index, const QRect &rect, bool keptOnly,
                                         QPolygon &out) const
{
  // A child wholly inside gives all its kept points; one that only meets
  // the rectangle is asked in turn.
  const Node &node = myNodes[static_cast<size_t>(index)];
  const RyQRect query = toRyQRect(rect);
  if (node.isLeaf()) {
    // The leaf's box is tested first to spare a scan over points that cannot match.
    if (!query.intersects(toRyQRect(node.myBounds)))
      return;
    for (quint32 i = node.myBegin; i < node.myKeptEnd; ++i)
      if (rect.contains(myPoints.at(i)))
        out.append(myPoints.at(i));
    if (!keptOnly)
      for (quint32 i = node.myKeptEnd; i < node.myEnd; ++i)
        if (rect.contains(myPoints.at(i)))
          out.append(myPoints.at(i));
    return;
  }
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i) {
    const QRect &b = myNodes[i].myBounds;
    if (rect.contains(b))
      appendKept(static_cast<int>(i), out);
    else if (query.intersects(toRyQRect(b)))
      appendPointsIn(static_cast<int>(i), rect, keptOnly, out);
  }
}

QPolygon RyQMapTileComposite::pointsIn(const RyQRect &rect, bool keptOnly)
{
  QPolygon result;
  // Points are whole millimetres: the integer rectangle inside rect holds
  // exactly the points rect holds.
  auto toInt = [](double v) {
    // Clamped first, since casting a double beyond the int range is undefined.
    return static_cast<int>(std::clamp(v, static_cast<double>(INT32_MIN),
                                       static_cast<double>(INT32_MAX)));
  };
  // Rounded inwards: a range from 1.5 to 4.2 becomes 2 to 4.
  const QRect inner(QPoint(toInt(std::ceil(rect.left())), toInt(std::ceil(rect.top()))),
                    QPoint(toInt(std::floor(rect.right())), toInt(std::floor(rect.bottom()))));
  for (int i = 0; i < myChildCount; ++i) {
    const QRect &b = myNodes[static_cast<size_t>(i)].myBounds;
    // Compared with the unrounded rectangle, which decides the same for whole coordinates.
    if (b.left() >= rect.left() && b.right() <= rect.right() && b.top() >= rect.top() &&
        b.bottom() <= rect.bottom())
      appendKept(i, result);
    else if (rect.intersects(toRyQRect(b)) && inner.isValid())
      appendPointsIn(i, inner, keptOnly, result);
  }
  return result;
}

// ---- Editing -------------------------------------------------------------------

int RyQMapTileComposite::moveNodePoints(int index, const QPolygon &selection, bool toRemoved)
{
  Node &node = myNodes[static_cast<size_t>(index)];
  if (!node.isLeaf()) {
    int count = 0;
    for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i)
      count += moveNodePoints(static_cast<int>(i), selection, toRemoved);
    // Set even if nothing moved, which merely gives up the rectangle shortcut for this branch.
    // Restoring selected points leaves it set; restoreAllNodePoints() clears it.
    if (toRemoved)
      myNodes[static_cast<size_t>(index)].myFlags |= NODE_HAS_REMOVED;
    return count;
  }
  // Non-const access detaches the array if a copy of it is held elsewhere, so that copy does not
  // change.
  QPoint *points = myPoints.data();
  // With A, B, C kept and D removed, removing B gives A, C kept and D, B removed, and the kept end
  // moves back by one. Restoring D then gives A, C, D kept and B removed.
  const quint32 fromBegin = toRemoved ? node.myBegin : node.myKeptEnd;
  const quint32 fromEnd = toRemoved ? node.myKeptEnd : node.myEnd;
  std::vector<QPoint> taken;
  std::vector<QPoint> rest;
  const int moved = takePoints(selection, toRyQRect(node.myBounds), points + fromBegin,
                               static_cast<int>(fromEnd - fromBegin), &taken, &rest);
  // Must leave before any write: takePoints() returns an empty rest in this case, and writing it
  // back would lose the run.
  if (moved == 0)
    return 0;
  // The run stays the same size: kept points, then removed ones, each in
  // their order, the newly moved points at the end of where they go.
  if (toRemoved) {
    // [kept - taken][old removed][taken]
    std::vector<QPoint> removed(points + node.myKeptEnd, points + node.myEnd);
    quint32 at = node.myBegin;
    for (const QPoint &p : rest)
      points[at++] = p;
    node.myKeptEnd = at;
    for (const QPoint &p : removed)
      points[at++] = p;
    for (const QPoint &p : taken)
      points[at++] = p;
    // Removed points now sit between the kept runs. Restoring does not set this back to true, so
    // points() goes on gathering, with the right result.
    myIsPacked = false;
  } else {
    // [kept][taken][removed - taken]
    quint32 at = node.myKeptEnd;
    for (const QPoint &p : taken)
      points[at++] = p;
    node.myKeptEnd = at;
    for (const QPoint &p : rest)
      points[at++] = p;
  }
  return moved;
}

// Works leaf by leaf and leaves the boxes as they are, so that restorePoints() can still match the
// removed points against them.
int RyQMapTileComposite::removePoints(const QPolygon &points)
{
  int count = 0;
  for (int i = 0; i < myChildCount; ++i)
    count += moveNodePoints(i, points, true);
  // Set without looking at the count: at worst draw() goes through the children where a rectangle
  // would have done.
  myHasRemovedPoints = true;
  return count;
}

int RyQMapTileComposite::restorePoints(const QPolygon &points)
{
  int count = 0;
  for (int i = 0; i < myChildCount; ++i)
    count += moveNodePoints(i, points, false);
  return count;
}

void RyQMapTileComposite::removeAllNodePoints(int index)
{
  Node &node = myNodes[static_cast<size_t>(index)];
  if (node.isLeaf()) {
    // [old removed][kept]: every kept point appended to the removed ones
    QPoint *points = myPoints.data();
    // Turning the run at the kept end swaps its two parts and keeps the order within each: A, B
    // kept and D removed becomes D, A, B, all removed.
    std::rotate(points + node.myBegin, points + node.myKeptEnd, points + node.myEnd);
    // The kept part is now empty, but the run and its box remain, ready for restoring.
    node.myKeptEnd = node.myBegin;
    myIsPacked = false;
    return;
  }
  node.myFlags |= NODE_HAS_REMOVED;
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i)
    removeAllNodePoints(static_cast<int>(i));
}

void RyQMapTileComposite::removeAllPoints()
{
  for (int i = 0; i < myChildCount; ++i)
    removeAllNodePoints(i);
  myHasRemovedPoints = true;
}

// Forgets the removed points of each leaf for good by cutting its run at the kept end.
void RyQMapTileComposite::clearNodeRemoved(int index)
{
  Node &node = myNodes[static_cast<size_t>(index)];
  if (node.isLeaf()) {
    // The removed points leave a gap in the shared array; it is not
    // reused, and points() gathers the runs from now on.
    if (node.myEnd != node.myKeptEnd)
      myIsPacked = false;
    node.myEnd = node.myKeptEnd;
    // Shrinks the leaf to its kept points. The parents' boxes are not refreshed here; they still
    // hold their children and are merely looser until computeBoundingRect() runs.
    computeNodeBounds(index);
    return;
  }
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i)
    clearNodeRemoved(static_cast<int>(i));
}

void RyQMapTileComposite::clearRemoved()
{
  for (int i = 0; i < myChildCount; ++i)
    clearNodeRemoved(i);
}

void RyQMapTileComposite::restoreAllNodePoints(int index)
{
  Node &node = myNodes[static_cast<size_t>(index)];
  if (node.isLeaf()) {
    // The removed points directly follow the kept ones, so moving the boundary restores them
    // without copying. They end up after the kept ones, as in RyQMapTile::restoreAllPoints().
    node.myKeptEnd = node.myEnd;
    return;
  }
  node.myFlags &= ~NODE_HAS_REMOVED;
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i)
    restoreAllNodePoints(static_cast<int>(i));
}

void RyQMapTileComposite::restoreAllPoints()
{
  for (int i = 0; i < myChildCount; ++i)
    restoreAllNodePoints(i);
  // With nothing removed, the boxes may stand for their points again and draw() can use its
  // rectangle.
  myHasRemovedPoints = false;
}

// Marks the leaves as restarting and shrinks their boxes to a single unit at the origin; the
// points and the tree stay. An inner node goes back to the grid cell it was given when built, not
// to the union of its children.
void RyQMapTileComposite::resetNode(int index)
{
  Node &node = myNodes[static_cast<size_t>(index)];
  if (node.isLeaf()) {
    node.myFlags |= NODE_RESTART;
    node.myBounds = QRect(QPoint(0, 0), QPoint(0, 0));
    return;
  }
  for (quint32 i = node.myFirstChild; i < node.myFirstChild + node.myChildCount; ++i)
    resetNode(static_cast<int>(i));
  myNodes[static_cast<size_t>(index)].myBounds = myNodes[static_cast<size_t>(index)].myGrid;
}

void RyQMapTileComposite::reset()
{
  for (int i = 0; i < myChildCount; ++i)
    resetNode(i);
  // The box becomes the grid square here, whereas a plain tile gets a null one.
  myBoundingRect = myGridRect;
}
