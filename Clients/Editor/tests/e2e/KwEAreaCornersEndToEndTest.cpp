// Areas whose file runs their corners each way (high to low, reversed in
// x, reversed in y, low to high, and a turned area of the map's own kind
// given high to low), resized with real X input: a corner dragged by its
// handle goes where the mouse took it and the opposite corner stays, and
// the status bar names the corners; undo and redo give each step back; a
// Corner X typed in the property box moves that corner alone, and a
// corner typed after the Angle lies where it was typed; a corner level
// with the opposite one follows the mouse toward higher x.  File > Save
// writes every area where the map showed it, as a robot reads it, and the
// line of an area nobody touched byte for byte.

#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyLineSegment.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQMapKindsFixture.h"

namespace
{
const double DEG_TO_RAD = 3.14159265358979323846 / 180;

/// An area of the map: its name, what its corners' order is, its kind's
/// keyword, its heading and its two corners as the file gives them (in
/// the frame turned by the heading about the map origin).
struct CornerArea
{
  const char *name;
  const char *what;
  const char *keyword;
  double heading;
  QPoint first;
  QPoint second;

  /// Where the map shows a corner given in the file's frame.
  QPoint shown(const QPoint &filePoint) const
  {
    const double c = std::cos(heading * DEG_TO_RAD);
    const double s = std::sin(heading * DEG_TO_RAD);
    return QPoint(int(std::lround(filePoint.x() * c - filePoint.y() * s)),
                  int(std::lround(filePoint.x() * s + filePoint.y() * c)));
  }
  QPoint corner0() const { return shown(first); }
  QPoint corner2() const { return shown(second); }
  QPointF centre() const { return QPointF(corner0() + corner2()) / 2; }
  QByteArray line() const { return ryqAreaLine(keyword, name, heading, first, second) + '\n'; }
};

/// The areas: the 2 m square of the report given high to low, areas
/// reversed in one axis and one low to high, and a sector of the map's
/// own kind turned 60 degrees about (6000, 6000), given high to low.
const std::vector<CornerArea> &cornerAreas()
{
  static const std::vector<CornerArea> areas = {
    {"FA5", "high-low", "ForbiddenArea", 0, QPoint(10000, 10000), QPoint(8000, 8000)},
    {"FX", "reversed in x", "ForbiddenArea", 0, QPoint(4000, 2000), QPoint(2000, 4000)},
    {"FY", "reversed in y", "RobotHome", 0, QPoint(8000, 4000), QPoint(10000, 2000)},
    {"FL", "low-high", "ForbiddenArea", 0, QPoint(2000, 8000), QPoint(4000, 10000)},
    {"S60", "turned, high-low", "Slow", 60, QPoint(9196, -1446), QPoint(7196, -2946)},
  };
  return areas;
}

const char *const KEPT_LINE =
  "Vizev: ForbiddenArea 6000 1000 0.000000 \"\" ICON \"FK\" 7000 1500 5000 500\n";

/// The two corners the status bar names ("Corners = (x, y) & (x, y)"),
/// when it names them.
std::optional<std::pair<QPoint, QPoint>> statusCorners(const KwEEditorState &state)
{
  static const QRegularExpression corners(
    "Corners = \\((-?\\d+), (-?\\d+)\\) & \\((-?\\d+), (-?\\d+)\\)");
  const QRegularExpressionMatch match = corners.match(state.statusTexts.join(' ').simplified());
  if (!match.hasMatch())
    return std::nullopt;
  return std::make_pair(QPoint(match.captured(1).toInt(), match.captured(2).toInt()),
                        QPoint(match.captured(3).toInt(), match.captured(4).toInt()));
}

/// Whether a robot reads a corner of the object within the tolerance (a
/// millimetre) of the point.
::testing::AssertionResult readsCorner(RyMapObject *object, const QPointF &point,
                                       double tolerance = 1.01)
{
  for (const RyLineSegment &edge : object->getEdgeSegments())
    if (ryqIsWithin(QPointF(edge.getX1(), edge.getY1()), point, tolerance))
      return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a robot reads no corner within " << tolerance << " of "
                                       << point.x() << ", " << point.y() << " in "
                                       << object->toString();
}

} // namespace

class KwEAreaCornersEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Waits until the status bar names the corners, the first within the
  /// tolerance of the point given, the second exactly; they go to shown.
  bool waitForCorners(const QPointF &first, double tolerance, const QPoint &second,
                      std::pair<QPoint, QPoint> *shown = nullptr)
  {
    KwEEditorState now;
    const bool isShown = waitForState(
      [&](const KwEEditorState &s) {
        const auto corners = statusCorners(s);
        return corners && corners->second == second && ryqIsWithin(corners->first, first, tolerance);
      },
      &now);
    const auto corners = statusCorners(now);
    if (!isShown) {
      ADD_FAILURE() << "the status bar says " << now.statusTexts.join(' ').toStdString()
                    << ", not corners near (" << first.x() << ", " << first.y() << ") and ("
                    << second.x() << ", " << second.y() << ")";
      return false;
    }
    if (shown != nullptr)
      *shown = *corners;
    return true;
  }
};

// Each area selected and its corner 0 (the file's first corner) dragged
// 360 mm straight away from corner 2; undone and redone; its Corner X
// typed 500 mm further out in the property box, undone and redone.  The
// status bar follows each step, the file then holds each area where the
// map showed it, and the area nobody touched keeps its line.
TEST_F(KwEAreaCornersEndToEndTest, ACornerDraggedOrTypedMovesAndTheOppositeStaysForEveryOrder)
{
  QByteArray lines = "MapInfo: SectorType Name=Slow\n";
  for (const CornerArea &area : cornerAreas())
    lines += area.line();
  lines += KEPT_LINE;
  const QString path = writeFile("corners.map", roomMapText(12000, 200, lines));

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  // The map's own area kind brings its tool: the view is placed once it
  // is there.
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.button("Advanced Areas") != nullptr; }, &now));
  ASSERT_GT(360 * now.zoom, 10) << "the map is shown too small to drag a corner";

  std::vector<std::pair<QPoint, QPoint>> shown;
  int steps = 0;
  for (const CornerArea &area : cornerAreas())
  {
    SCOPED_TRACE(std::string(area.name) + ", " + area.what);
    const QPoint corner = area.corner0();
    const QPoint opposite = area.corner2();
    const bool isTurned = area.heading != 0;
    const double tolerance = isTurned ? 4 : 3;

    // Selected by a click beside its middle, away from the handles.
    ASSERT_TRUE(clickAtMap(area.centre() + QPointF(-300, -250)));
    ASSERT_TRUE(waitForCorners(corner, 0, opposite));

    const QPointF away = QPointF(corner - opposite) /
                         std::hypot(corner.x() - opposite.x(), corner.y() - opposite.y());
    const QPoint grab = now.toScreen(corner);
    const QPoint drop = now.toScreen(QPointF(corner) + away * 360);
    ASSERT_TRUE(input().drag(grab, drop));
    ASSERT_TRUE(waitForSteps(++steps, 0, &now));
    const QPointF dragged = QPointF(corner) + now.toMap(drop) - now.toMap(grab);
    std::pair<QPoint, QPoint> afterDrag;
    ASSERT_TRUE(waitForCorners(dragged, tolerance, opposite, &afterDrag));
    EXPECT_EQ(now.undoText, QString("Resize %1").arg(area.name));
    ASSERT_TRUE(input().moveTo(drop + QPoint(30, 30)));

    ASSERT_TRUE(keys({"ctrl+z"}));
    ASSERT_TRUE(waitForSteps(steps - 1, 1));
    ASSERT_TRUE(waitForCorners(corner, 0, opposite));
    ASSERT_TRUE(keys({"ctrl+shift+z"}));
    ASSERT_TRUE(waitForSteps(steps, 0));
    ASSERT_TRUE(waitForCorners(afterDrag.first, 0, opposite));

    // Corner X typed 500 mm further out.
    const int typedX = afterDrag.first.x() + (corner.x() > opposite.x() ? 500 : -500);
    ASSERT_TRUE(clickAtMap(area.centre() + QPointF(-300, -250), 1, 2));
    ASSERT_TRUE(waitForModal(QString(), &now));
    ASSERT_TRUE(now.modal.startsWith("Edit ")) << now.modal.toStdString();
    ASSERT_TRUE(tabTo("KwECoordEdit"));
    ASSERT_TRUE(replaceText(QString::number(typedX)));
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_TRUE(waitForSteps(++steps, 0, &now));
    ASSERT_TRUE(activateEditor());
    const QPointF typed(typedX, afterDrag.first.y());
    std::pair<QPoint, QPoint> afterTyping;
    ASSERT_TRUE(waitForCorners(typed, isTurned ? 2 : 0, opposite, &afterTyping));
    ASSERT_TRUE(keys({"ctrl+z"}));
    ASSERT_TRUE(waitForSteps(steps - 1, 1));
    ASSERT_TRUE(waitForCorners(afterDrag.first, 0, opposite));
    ASSERT_TRUE(keys({"ctrl+shift+z"}));
    ASSERT_TRUE(waitForSteps(steps, 0));
    ASSERT_TRUE(waitForCorners(afterTyping.first, 0, opposite));
    shown.push_back(afterTyping);
  }

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(2000).toStdString();

  // A robot reads each area between the corners the map showed, turned
  // as it was; the area nobody touched is the file's line.
  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  for (std::size_t i = 0; i < cornerAreas().size(); ++i)
  {
    const CornerArea &area = cornerAreas()[i];
    SCOPED_TRACE(area.name);
    RyMapObject *object = findObject(saved.get(), area.name);
    ASSERT_NE(object, nullptr);
    EXPECT_DOUBLE_EQ(object->getRegionHeading(), area.heading) << object->toString();
    EXPECT_TRUE(readsCorner(object, shown[i].first));
    EXPECT_TRUE(readsCorner(object, shown[i].second));
    EXPECT_TRUE(readsCorner(object, area.corner2())) << "the opposite corner stayed";
  }
  // The report's square: x 8000 to 10500 and more, y 8000 to about 10250.
  RyMapObject *fa5 = findObject(saved.get(), "FA5");
  ASSERT_NE(fa5, nullptr);
  EXPECT_GT(shown[0].first.x(), 10700);
  EXPECT_GT(shown[0].first.y(), 10150);
  EXPECT_TRUE(fileLines(path, "Vizev: ").contains(QString(KEPT_LINE).trimmed()))
    << fileLines(path, "Vizev: ").join('\n').toStdString();
}

// The report's area: its box typed Angle 25, Tab, Corner X 1000, Tab,
// Corner Y 1500, and one click on OK: the area is turned and its corner
// lies where it was typed, the opposite corner turned with it.  An area of
// no width, its first corner dragged toward higher x and lower y: it goes
// with the mouse and the area grows that way.  Each step undone and
// redone; saved, a robot reads both areas so.
TEST_F(KwEAreaCornersEndToEndTest, ACornerTypedAfterTheAngleAndOneDraggedFromLevelGoWhereAsked)
{
  const QByteArray lines =
    "Vizev: ForbiddenArea 2500 2500 0.000000 \"\" ICON \"FA1\" 1300 1700 3700 3300\n"
    "Vizev: ForbiddenArea 8000 3000 0.000000 \"\" ICON \"FZ\" 8000 2000 8000 4000\n";
  const QString path = writeFile("typed.map", roomMapText(12000, 200, lines));
  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_GT(600 * now.zoom, 10) << "the map is shown too small to drag a corner";

  // The box, typed in the order of the report.
  ASSERT_TRUE(clickAtMap(QPointF(2500, 2500), 1, 2));
  ASSERT_TRUE(waitForModal(QString(), &now));
  ASSERT_TRUE(now.modal.startsWith("Edit ")) << now.modal.toStdString();
  ASSERT_TRUE(tabTo("RyQDegreesSpinBox"));
  ASSERT_TRUE(replaceText("25"));
  ASSERT_TRUE(keys({"Tab"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusClass == "KwECoordEdit"; },
                           &now));
  ASSERT_TRUE(replaceText("1000"));
  const QRect cornerX = now.focusRect;
  ASSERT_TRUE(keys({"Tab"}));
  ASSERT_TRUE(waitForState(
    [&cornerX](const KwEEditorState &s) {
      return s.focusClass == "KwECoordEdit" && s.focusRect != cornerX;
    },
    &now));
  ASSERT_TRUE(replaceText("1500"));
  const KwEEditorState::Button *ok = now.dialogButton("&OK");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(input().click(ok->rect.center()));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }, &now));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  // The opposite corner turned 25 degrees about the area's centre.
  const double turn = 25 * DEG_TO_RAD;
  const QPoint turnedOpposite(int(std::lround(2500 + 1200 * std::cos(turn) - 800 * std::sin(turn))),
                              int(std::lround(2500 + 1200 * std::sin(turn) + 800 * std::cos(turn))));
  std::pair<QPoint, QPoint> typed;
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(clickAtMap(QPointF(2300, 2500)));
  KwEEditorState shown;
  ASSERT_TRUE(waitForState(
    [&](const KwEEditorState &s) {
      const auto corners = statusCorners(s);
      return corners && ryqIsWithin(corners->first, QPointF(1000, 1500), 2) &&
             ryqIsWithin(corners->second, turnedOpposite, 2);
    },
    &shown))
    << shown.statusTexts.join(' ').toStdString();
  typed = *statusCorners(shown);
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(0, 1));
  ASSERT_TRUE(waitForCorners(QPoint(1300, 1700), 0, QPoint(3700, 3300)));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(1, 0));
  ASSERT_TRUE(waitForCorners(typed.first, 0, typed.second));

  // The area of no width, selected by a click on it, its first corner
  // dragged 600 mm toward higher x and 400 mm toward lower y.
  ASSERT_TRUE(clickAtMap(QPointF(8000, 3000)));
  ASSERT_TRUE(waitForCorners(QPoint(8000, 2000), 0, QPoint(8000, 4000)));
  const QPoint grab = now.toScreen(QPointF(8000, 2000));
  const QPoint drop = now.toScreen(QPointF(8600, 1600));
  ASSERT_TRUE(input().drag(grab, drop));
  ASSERT_TRUE(waitForSteps(2, 0, &now));
  const QPointF dragged = QPointF(8000, 2000) + now.toMap(drop) - now.toMap(grab);
  std::pair<QPoint, QPoint> afterDrag;
  ASSERT_TRUE(waitForCorners(dragged, 3, QPoint(8000, 4000), &afterDrag));
  EXPECT_GT(afterDrag.first.x(), 8500) << "the corner went toward higher x";
  ASSERT_TRUE(input().moveTo(drop + QPoint(30, 30)));
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(1, 1));
  ASSERT_TRUE(waitForCorners(QPoint(8000, 2000), 0, QPoint(8000, 4000)));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(2, 0));
  ASSERT_TRUE(waitForCorners(afterDrag.first, 0, QPoint(8000, 4000)));

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  RyMapObject *fa1 = findObject(saved.get(), "FA1");
  ASSERT_NE(fa1, nullptr);
  EXPECT_DOUBLE_EQ(fa1->getRegionHeading(), 25) << fa1->toString();
  EXPECT_TRUE(readsCorner(fa1, QPointF(1000, 1500), 2)) << "the corner as typed";
  EXPECT_TRUE(readsCorner(fa1, turnedOpposite, 3));
  RyMapObject *fz = findObject(saved.get(), "FZ");
  ASSERT_NE(fz, nullptr);
  EXPECT_TRUE(readsCorner(fz, afterDrag.first));
  EXPECT_TRUE(readsCorner(fz, QPoint(8000, 4000)));
}
