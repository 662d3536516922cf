// Which objects an insert takes out of the open map, which pieces of them
// come back and which inserted objects come in, for regions of upright
// rectangles and of polygons.

#include <gtest/gtest.h>

#include <QRegion>
#include <memory>

#include "KwEMapInserter.h"
#include "RyQLineData.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {

// Each test hands open and inserted objects with a region to the inserter and compares the two
// lists it fills, one of objects to take out and one of objects to add. The inputs belong to an
// Objects and the added objects to a Result, while the removed list holds pointers to the open
// objects themselves and is compared by pointer. Two helpers wrap the two forms of the search, one
// for rectangles and one for polygons. Both pass default matrices for the two maps, and the
// expected points are in the same coordinates as the inputs.
class Inserter : public KwEMapInserter
{
public:
  Inserter() : KwEMapInserter(nullptr, nullptr) {}
  using KwEMapInserter::setInsertWholeMap;
};

using Subjects = KwEMapInserter::SubjectList;

/// Objects made for a test, deleted with it.
class Objects
{
public:
  // Every test declares its Objects before its Result, so the inputs are destroyed last and
  // outlive the lists that point to them.
  ~Objects() { qDeleteAll(myAll); }
  RyQCoordDataSubject *pose(int x, int y)
  {
    auto *pose = new RyQPoseData(0, 1, false);
    pose->setPosition(x, y);
    return keep(pose);
  }
  RyQCoordDataSubject *line(QPoint a, QPoint b) { return keep(new RyQLineData(a, b)); }
  RyQCoordDataSubject *rect(QPoint a, QPoint b)
  {
    auto *rect = new RyQRectData();
    rect->setGlobalCorners(a, b);
    return keep(rect);
  }
  // Takes ownership and passes the pointer through, so that making and registering fit in one
  // expression. An object may be kept only once, or the destructor would delete it twice.
  RyQCoordDataSubject *keep(RyQCoordDataSubject *subject)
  {
    myAll.append(subject);
    return subject;
  }

private:
  Subjects myAll;
};

/// The end points of every line among the subjects.
QList<QPair<QPoint, QPoint>> linesOf(const Subjects &subjects)
{
  // Subjects that are not lines are skipped and the order is kept. Start and end are compared as
  // they stand, so a piece running the other way would not match.
  QList<QPair<QPoint, QPoint>> lines;
  for (RyQCoordDataSubject *subject : subjects)
    if (auto *line = qobject_cast<RyQLineData *>(subject))
      lines.append({line->getStartPoint(), line->getEndPoint()});
  return lines;
}

/// Runs the rectangle form on the rectangles; the result lists are owned
/// by the caller through out.
struct Result {
  Subjects added;
  // Holds the open objects themselves, which Objects deletes; deleting them here too would free
  // them twice.
  Subjects removed;
  ~Result() { qDeleteAll(added); }
};

void clipByRects(Inserter &inserter, const Subjects &open, const Subjects &inserted,
                 const QList<QRect> &rects, Result &out)
{
  // The rectangles go in twice, united as a region and singly as a list. Neighbours such as
  // 0..1000 and 1001..2000 merge into one area in the region but stay two entries in the list.
  QRegion region;
  for (const QRect &rect : rects)
    region += rect;
  inserter.findObjectChanges(open, inserted, region, rects, RyQWMatrix(), RyQWMatrix(),
                             out.added, out.removed);
}

void clipByPolygons(Inserter &inserter, const Subjects &open, const Subjects &inserted,
                    const QList<QPolygon> &polygons, Result &out)
{
  // Starts as a null rectangle, which united() ignores, so the first polygon alone sets the
  // bounds. The diamond used below gives -500..1500 on both axes.
  QRect bounds;
  for (const QPolygon &polygon : polygons)
    bounds = bounds.united(polygon.boundingRect());
  inserter.findObjectChangesComplex(open, inserted,
                                    RyQRect(bounds.left(), bounds.top(), bounds.right(),
                                            bounds.bottom()),
                                    polygons, RyQWMatrix(), RyQWMatrix(), out.added,
                                    out.removed);
}

// Built from two corners so that right() and bottom() are 1000. Given as a width and height of
// 1000 it would end at 999, and the objects and cuts expected at 1000 would no longer fit.
const QRect SQUARE(QPoint(0, 0), QPoint(1000, 1000));

} // namespace

TEST(KwEMapInserterClip, OpenPosesAndRectanglesGoWholeOrComeBackWhole)
{
  Inserter inserter;
  Objects objects;
  // Lies exactly on the right edge, which counts as inside.
  RyQCoordDataSubject *onBorder = objects.pose(1000, 500);
  RyQCoordDataSubject *outside = objects.pose(2000, 500);
  RyQCoordDataSubject *halfInside = objects.rect(QPoint(500, 200), QPoint(1500, 400));
  RyQCoordDataSubject *inside = objects.rect(QPoint(100, 100), QPoint(900, 900));
  Result result;
  clipByRects(inserter, {onBorder, outside, halfInside, inside}, {}, {SQUARE}, result);
  EXPECT_EQ(result.removed, (Subjects{onBorder, halfInside, inside}));
  // Only the rectangle that is half outside comes back, as a copy.
  ASSERT_EQ(result.added.size(), 1);
  // It has to be a copy: Result deletes what was added and Objects deletes the original.
  EXPECT_NE(result.added.first(), halfInside);
  // The copy still spans 500..1500 in x; it is not cut at 1000.
  EXPECT_EQ(result.added.first()->getPoints(), halfInside->getPoints());
}

TEST(KwEMapInserterClip, OpenLinesKeepTheirPiecesOutsideTheRegion)
{
  Inserter inserter;
  Objects objects;
  RyQCoordDataSubject *across = objects.line(QPoint(-500, 500), QPoint(1500, 500));
  RyQCoordDataSubject *fromInside = objects.line(QPoint(500, 300), QPoint(1500, 300));
  RyQCoordDataSubject *within = objects.line(QPoint(100, 100), QPoint(200, 200));
  across->setMapObjectName("wall");
  Result result;
  clipByRects(inserter, {across, fromInside, within}, {}, {SQUARE}, result);
  EXPECT_EQ(result.removed, (Subjects{across, fromInside, within}));
  // Pieces follow the order of the open lines and, within a line, run from its start to its end.
  // The line lying wholly within the square leaves none.
  const QList<QPair<QPoint, QPoint>> expected{{QPoint(-500, 500), QPoint(0, 500)},
                                              {QPoint(1000, 500), QPoint(1500, 500)},
                                              {QPoint(1000, 300), QPoint(1500, 300)}};
  EXPECT_EQ(linesOf(result.added), expected);
  EXPECT_EQ(result.added.first()->getMapObjectName(), "wall") << "pieces keep the line's data";

  // A line through two rectangles is cut by each in turn.
  Result twice;
  RyQCoordDataSubject *long_ = objects.line(QPoint(-500, 500), QPoint(4500, 500));
  // The square leaves -500..0 and 1000..4500; the second rectangle then splits the latter into
  // 1000..3000 and 4000..4500.
  clipByRects(inserter, {long_}, {}, {SQUARE, QRect(QPoint(3000, 0), QPoint(4000, 1000))},
              twice);
  const QList<QPair<QPoint, QPoint>> pieces{{QPoint(-500, 500), QPoint(0, 500)},
                                            {QPoint(1000, 500), QPoint(3000, 500)},
                                            {QPoint(4000, 500), QPoint(4500, 500)}};
  EXPECT_EQ(linesOf(twice.added), pieces);
}

TEST(KwEMapInserterClip, InsertedLinesAreCutAndJoinedAcrossAdjacentRectangles)
{
  Inserter inserter;
  Objects objects;
  RyQCoordDataSubject *across = objects.line(QPoint(-500, 500), QPoint(2500, 500));
  Result joined;
  clipByRects(inserter, {}, {across},
              {SQUARE, QRect(QPoint(1001, 0), QPoint(2000, 1000))}, joined);
  EXPECT_EQ(linesOf(joined.added), (QList<QPair<QPoint, QPoint>>{{QPoint(0, 500), QPoint(2000, 500)}}));
  EXPECT_NE(joined.added.first()->getObjectNumber(), across->getObjectNumber())
      << "what comes in is a new object";

  RyQCoordDataSubject *outAndBack = objects.line(QPoint(-500, 500), QPoint(4500, 500));
  Result apart;
  // Here the gap from 1000 to 3000 belongs to neither rectangle, so the two pieces must stay
  // separate.
  clipByRects(inserter, {}, {outAndBack}, {SQUARE, QRect(QPoint(3000, 0), QPoint(4000, 1000))},
              apart);
  EXPECT_EQ(linesOf(apart.added),
            (QList<QPair<QPoint, QPoint>>{{QPoint(0, 500), QPoint(1000, 500)},
                                          {QPoint(3000, 500), QPoint(4000, 500)}}));
}

TEST(KwEMapInserterClip, InsertedPosesAndRectanglesComeWholeByTheirForm)
{
  Inserter inserter;
  Objects objects;
  RyQCoordDataSubject *poseOnBorder = objects.pose(1000, 1000);
  RyQCoordDataSubject *poseFar = objects.pose(5000, 5000);
  // Its bounds meet the square; none of its corners lies inside.
  RyQCoordDataSubject *bridging = objects.rect(QPoint(-200, 400), QPoint(1200, 600));
  Result byRects;
  clipByRects(inserter, {}, {poseOnBorder, poseFar, bridging}, {SQUARE}, byRects);
  ASSERT_EQ(byRects.added.size(), 2) << "the pose on the border and the rectangle";
  EXPECT_EQ(byRects.added.at(0)->getPoint(0), QPoint(1000, 1000));
  EXPECT_EQ(byRects.added.at(1)->getPoints(), bridging->getPoints());

  // As polygons: a rectangle only with a corner inside, a pose only inside.
  const QPolygon diamond({QPoint(500, -500), QPoint(1500, 500), QPoint(500, 1500),
                          QPoint(-500, 500)});
  RyQCoordDataSubject *poseInside = objects.pose(500, 500);
  // The diamond holds points whose distances from 500 in x and y add up to at most 1000. Here they
  // add up to 1800, although the point is within the bounds -500..1500.
  RyQCoordDataSubject *poseInBoundsOnly = objects.pose(-400, -400);
  RyQCoordDataSubject *cornerInside = objects.rect(QPoint(400, 400), QPoint(2000, 2000));
  // Its nearest corner, (-400, -400), is outside the diamond as well, so meeting the bounds is not
  // enough.
  RyQCoordDataSubject *cornersOutside = objects.rect(QPoint(-500, -500), QPoint(-400, -400));
  Result byPolygons;
  clipByPolygons(inserter, {}, {poseInside, poseInBoundsOnly, cornerInside, cornersOutside},
                 {diamond}, byPolygons);
  ASSERT_EQ(byPolygons.added.size(), 2);
  EXPECT_EQ(byPolygons.added.at(0)->getPoint(0), QPoint(500, 500));
  EXPECT_EQ(byPolygons.added.at(1)->getPoints(), cornerInside->getPoints());
}

TEST(KwEMapInserterClip, OpenObjectsInsideAPolygonGo)
{
  Inserter inserter;
  Objects objects;
  const QPolygon triangle({QPoint(0, 0), QPoint(1000, 0), QPoint(0, 1000)});
  RyQCoordDataSubject *in = objects.pose(100, 100);
  RyQCoordDataSubject *inBoundsOnly = objects.pose(900, 900);
  // At y = 500 the triangle reaches from x = 0 to its slanted side at x = 500, which is where the
  // line is cut.
  RyQCoordDataSubject *crossing = objects.line(QPoint(-500, 500), QPoint(1500, 500));
  Result result;
  clipByPolygons(inserter, {in, inBoundsOnly, crossing}, {}, {triangle}, result);
  // The pose at (900, 900) is taken out too, since it lies within the triangle's bounds, and is
  // made good by a copy among the added objects.
  EXPECT_EQ(result.removed, (Subjects{in, inBoundsOnly, crossing}));
  // The pose outside the triangle comes back whole, the line in two.
  ASSERT_EQ(result.added.size(), 3);
  EXPECT_EQ(result.added.at(0)->getPoint(0), QPoint(900, 900));
  EXPECT_EQ(linesOf(result.added),
            (QList<QPair<QPoint, QPoint>>{{QPoint(-500, 500), QPoint(0, 500)},
                                          {QPoint(500, 500), QPoint(1500, 500)}}));
}

TEST(KwEMapInserterClip, TheWholeMapBringsEveryInsertedObject)
{
  Inserter inserter;
  // Must be set before the search. The square is still passed, but it neither keeps out the far
  // pose nor cuts the line to 0..1000.
  inserter.setInsertWholeMap(true);
  Objects objects;
  RyQCoordDataSubject *far = objects.pose(90000, 90000);
  RyQCoordDataSubject *line = objects.line(QPoint(-500, 500), QPoint(2500, 500));
  Result result;
  clipByRects(inserter, {}, {far, line}, {SQUARE}, result);
  ASSERT_EQ(result.added.size(), 2);
  EXPECT_EQ(result.added.at(0)->getPoint(0), QPoint(90000, 90000));
  EXPECT_EQ(result.added.at(1)->getPoints(), line->getPoints()) << "not cut";
}
