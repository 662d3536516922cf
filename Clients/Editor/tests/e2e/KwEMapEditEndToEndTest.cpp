// Editing a real building's map as a person does, with real X input: the
// mouse moves, adds and edits goals and erases points, the keys switch the
// drawing tools and undo, the File menu saves.  What counts is the saved
// file, read back with the robot library: exactly the changes made, and
// nothing else.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
using MapPoint = std::pair<int, int>;

const int SELECT_MODE = 5;
const int ADD_ITEM_MODE = 6;
const int ERASE_POINTS_MODE = 7;
/// The eraser's size (millimetres) when the user has not chosen another.
const int ERASER_SIZE = 500;

std::vector<MapPoint> pointsOf(RyMapSimple *map)
{
  std::vector<MapPoint> points;
  for (const RyPose &pose : *map->getPoints())
    points.emplace_back(int(std::lround(pose.getX())), int(std::lround(pose.getY())));
  std::sort(points.begin(), points.end());
  return points;
}

/// Each map object's whole line, by its name.
std::map<std::string, std::string> objectLines(RyMapSimple *map)
{
  std::map<std::string, std::string> lines;
  for (RyMapObject *object : *map->getMapObjects())
    lines[object->getName()] = object->toString();
  return lines;
}

/// The Chebyshev distance from a point to a segment: how far the centre of
/// a square brush dragged along the segment stays from the point, in the
/// brush's own measure (a square of side s covers the point when the
/// distance is at most s / 2).
double brushDistance(const QPointF &p, const QPointF &a, const QPointF &b)
{
  double best = 1e300;
  const int samples = 2000;
  for (int i = 0; i <= samples; ++i)
  {
    const QPointF c = a + (b - a) * (double(i) / samples);
    best = std::min(best, std::max(std::abs(p.x() - c.x()), std::abs(p.y() - c.y())));
  }
  return best;
}

/// The stroke's end pushed on by one brush step along its main axis: the
/// brush fills fast drags in steps of a quarter of its size and may pass
/// the mouse's last position by up to one step.
QPointF overshootEnd(const QPointF &from, const QPointF &to, double step)
{
  const QPointF d = to - from;
  const double major = std::max(std::abs(d.x()), std::abs(d.y()));
  return major > 0 ? to + d * (step / major) : to;
}

QPointF positionOf(RyMapObject *object)
{
  return QPointF(object->getPose().getX(), object->getPose().getY());
}
} // namespace

class KwEMapEditEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Waits until the edit window's undo stack holds exactly these steps,
  /// with no drag or stroke under way.
  bool waitForSteps(int undoable, int redoable = 0, KwEEditorState *out = nullptr)
  {
    const bool isThere = waitForState(
      [&](const KwEEditorState &s) { return s.isUndoAt(undoable, redoable); }, out);
    if (!isThere)
      ADD_FAILURE() << "the undo stack did not reach " << undoable << " undoable and "
                    << redoable << " redoable steps";
    return isThere;
  }

  bool waitForMode(int mode, const QString &addType = QString())
  {
    const bool isThere = waitForState([&](const KwEEditorState &s) {
      return s.isModeActive(mode) && s.addType == addType;
    });
    if (!isThere)
      ADD_FAILURE() << "view mode " << mode << " did not come on";
    return isThere;
  }

  /// A brush stroke across the map at the screen row of a map point,
  /// between two map x positions; its ends as the editor saw them.
  bool eraseStroke(double y, double fromX, double toX, QPointF *from, QPointF *to)
  {
    const KwEEditorState now = state();
    const QPoint a = now.toScreen(QPointF(fromX, y));
    const QPoint b(now.toScreen(QPointF(toX, y)).x(), a.y());
    *from = now.toMap(a);
    *to = now.toMap(b);
    return input().drag(a, b, 1, 12);
  }
};

// Open a real map, drag a goal, add a goal in goal mode, erase two patches
// of points, undo the last stroke, save through the File menu and quit: the
// saved file holds the moved goal, the new goal and the first patch erased,
// with the second patch back exactly once, and every other point and object
// as it was.
TEST_F(KwEMapEditEndToEndTest, DragAddEraseUndoAndSaveChangeExactlyThat)
{
  const QString path = copyMap("intel-lab.map");
  ASSERT_FALSE(path.isEmpty());
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  const std::vector<MapPoint> originalPoints = pointsOf(original.get());
  const std::map<std::string, std::string> originalObjects = objectLines(original.get());
  RyMapObject *g1 = findObject(original.get(), "G1");
  ASSERT_NE(g1, nullptr);
  const QPointF g1Before = positionOf(g1);

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(now.isModeActive(SELECT_MODE));

  // Zoomed in about G1 far enough that a selected goal can be taken by its
  // body, off its handle.
  const double fitZoom = now.zoom;
  ASSERT_TRUE(wheelAtMap(g1Before, 30));
  ASSERT_TRUE(waitForState(
    [fitZoom](const KwEEditorState &s) { return s.zoom > fitZoom * 4.2; }, &now));
  const QPointF newGoalAt(21000, 23000);
  for (const QPointF &p : {g1Before, newGoalAt, QPointF(29500, 27000), QPointF(32700, 27000),
                           QPointF(20000, 28500), QPointF(23200, 28500)})
    ASSERT_TRUE(now.view.contains(now.toScreen(p))) << p.x() << " " << p.y();
  // One screen pixel in millimetres: how far what the editor saw can be
  // from what the test computes from the pixel it moved to.
  const double pixel = 1.0 / now.zoom + 2;

  // G1 selected with a click, then dragged by its body: it moves by the
  // mouse's offset.
  ASSERT_TRUE(clickAtMap(g1Before));
  const QPoint grab = now.toScreen(g1Before) + QPoint(8, 0);
  const QPoint drop = grab + QPoint(70, 45);
  ASSERT_TRUE(input().drag(grab, drop));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  const QPointF g1Offset = now.toMap(drop) - now.toMap(grab);

  // Goal mode (Ctrl+G), a click on free floor, the new goal's name in its
  // property dialog, OK.
  ASSERT_TRUE(keys({"ctrl+g"}));
  ASSERT_TRUE(waitForMode(ADD_ITEM_MODE, "Goal"));
  const QPoint newGoalPixel = now.toScreen(newGoalAt);
  ASSERT_TRUE(input().click(newGoalPixel));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Reception"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForSteps(2));
  EXPECT_TRUE(state().modal.isEmpty());

  // The eraser (Ctrl+E, after a click to bring the main window back
  // forward): one stroke across walls, then another, which Ctrl+Z takes
  // back.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+e"}));
  ASSERT_TRUE(waitForMode(ERASE_POINTS_MODE));
  QPointF keptFrom, keptTo, undoneFrom, undoneTo;
  ASSERT_TRUE(eraseStroke(27000, 29500, 32500, &keptFrom, &keptTo));
  ASSERT_TRUE(waitForSteps(3));
  ASSERT_TRUE(eraseStroke(28500, 20000, 23000, &undoneFrom, &undoneTo));
  ASSERT_TRUE(waitForSteps(4, 0, &now));
  EXPECT_EQ(now.undoText.toStdString(), "Erase map points");
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(3, 1));

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(waitForSteps(0, 0)) << "a save clears the undo history";
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);

  // The objects: G1 moved, Reception added, the others unchanged.
  RyMapObject *movedG1 = findObject(saved.get(), "G1");
  ASSERT_NE(movedG1, nullptr);
  EXPECT_TRUE(isNear(positionOf(movedG1), g1Before + g1Offset, 2));
  EXPECT_EQ(movedG1->getPose().getTh(), g1->getPose().getTh());
  RyMapObject *added = findObject(saved.get(), "Reception");
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->getType(), "Goal");
  EXPECT_TRUE(isNear(positionOf(added), now.toMap(newGoalPixel), 2));
  std::map<std::string, std::string> savedObjects = objectLines(saved.get());
  EXPECT_EQ(savedObjects.size(), originalObjects.size() + 1);
  for (const auto &[name, line] : originalObjects)
  {
    if (name != "G1")
    {
      EXPECT_EQ(savedObjects[name], line) << name;
    }
  }

  // The points: those under the kept stroke are gone, those under the
  // undone one are back exactly once, all others are there.
  const std::vector<MapPoint> savedPoints = pointsOf(saved.get());
  EXPECT_TRUE(std::adjacent_find(savedPoints.begin(), savedPoints.end()) == savedPoints.end())
    << "a point is in the file twice";
  const double half = ERASER_SIZE / 2.0;
  const QPointF keptEnd = overshootEnd(keptFrom, keptTo, ERASER_SIZE / 4);
  int erased = 0;
  int restored = 0;
  for (const MapPoint &point : originalPoints)
  {
    const QPointF p(point.first, point.second);
    const bool isThere = std::binary_search(savedPoints.begin(), savedPoints.end(), point);
    if (brushDistance(p, keptFrom, keptTo) <= half - pixel)
    {
      EXPECT_FALSE(isThere) << "under the brush: " << point.first << " " << point.second;
      ++erased;
    }
    else if (brushDistance(p, keptFrom, keptEnd) > half + pixel)
    {
      EXPECT_TRUE(isThere) << "away from the brush: " << point.first << " " << point.second;
      if (brushDistance(p, undoneFrom, undoneTo) <= half - pixel)
        ++restored;
    }
  }
  EXPECT_GE(erased, 20) << "the kept stroke crosses a wall";
  EXPECT_GE(restored, 20) << "the undone stroke crossed a wall";
  for (const MapPoint &point : savedPoints)
    EXPECT_TRUE(std::binary_search(originalPoints.begin(), originalPoints.end(), point))
      << "a point that was not in the map: " << point.first << " " << point.second;
}

// A double-click on a goal opens its property dialog; a new name and a
// heading switched on and turned, OK and File > Save put both in the file,
// as one undo step.
TEST_F(KwEMapEditEndToEndTest, TheDialogRenamesAndTurnsAGoal)
{
  const QString path = copyMap("intel-lab.map");
  ASSERT_FALSE(path.isEmpty());
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  RyMapObject *g2 = findObject(original.get(), "G2");
  ASSERT_NE(g2, nullptr);
  const QPointF at = positionOf(g2);

  ASSERT_TRUE(startEditor({path}));
  ASSERT_TRUE(waitForMap(path));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(clickAtMap(at, 1, 2));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Lobby"));
  // G2 has no heading yet: the heading box switches it on.
  ASSERT_TRUE(tabTo("RyQCheckBox"));
  ASSERT_TRUE(keys({"space"}));
  ASSERT_TRUE(tabTo("RyQDegreesSpinBox"));
  ASSERT_TRUE(replaceText("135"));
  ASSERT_TRUE(keys({"Return"}));
  KwEEditorState now;
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  EXPECT_TRUE(now.modal.isEmpty());
  EXPECT_EQ(now.undoText.toStdString(), "Edit Goal");

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(findObject(saved.get(), "G2"), nullptr);
  RyMapObject *lobby = findObject(saved.get(), "Lobby");
  ASSERT_NE(lobby, nullptr);
  EXPECT_STREQ(lobby->getType(), "GoalWithHeading");
  EXPECT_TRUE(isNear(positionOf(lobby), at, 0));
  EXPECT_DOUBLE_EQ(lobby->getPose().getTh(), 135.0);
  EXPECT_EQ(saved->getMapObjects()->size(), original->getMapObjects()->size());
}
