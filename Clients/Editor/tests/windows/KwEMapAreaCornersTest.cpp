// Areas whose file runs their corners either way (low to high, high to
// low, reversed in x or in y), plain or turned, of the built-in kinds and
// the map's own: a corner dragged by its handle or typed in the property
// box moves that corner and the opposite one stays where it was, the
// status bar names the corners, undo and redo give each step back, and a
// copy is resized as its original is; a corner level with the opposite
// one goes with the mouse every way; every field typed in one visit of
// the box is applied as typed, whatever the order of typing.  Saved, a
// robot reads every area
// where the map showed it, and the lines of areas whose edits were all
// taken back, or that nobody touched, are the file's, byte for byte.

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "KwECoordEdit.h"
#include "KwEEditBoxMapRect.h"
#include "KwEEditDialogMapItem.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewMousePopupHandler.h"
#include "RyLineSegment.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQDegreesSpinBox.h"
#include "RyQGlobal.h"
#include "RyQLineEdit.h"
#include "RyQMapKindsFixture.h"
#include "RyQRectData.h"
#include "RyQTestWarnings.h"

namespace {

constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180;

/// A way a file runs an area's corners: the side of its centre, in the
/// area's own frame, on which the first corner lies (the second lies on
/// the other).
struct Order
{
  const char *text;
  int signX;
  int signY;
};

const std::vector<Order> &orders()
{
  static const std::vector<Order> all = {{"low-high", -1, -1},
                                         {"high-low", 1, 1},
                                         {"reversed in x", 1, -1},
                                         {"reversed in y", -1, 1}};
  return all;
}

/// An area kind: the keyword of its file line, the type the map gives it.
struct Kind
{
  const char *keyword;
  const char *type;
};

const std::vector<Kind> &kinds()
{
  // Built in (a forbidden area, a home area) and the map's own sector.
  static const std::vector<Kind> all = {
    {"ForbiddenArea", "ForbiddenArea"}, {"RobotHome", "HomeArea"}, {"Slow", "Slow"}};
  return all;
}

const std::vector<double> &headings()
{
  static const std::vector<double> all = {0, 30, 90.25, 60};
  return all;
}

/// Half the sides of every area in its own frame: 2 m by 1.5 m.
const QPoint HALF(1000, 750);
const int SPACING = 6000;
const int COLUMNS = 8;

/// One area of the map: its name, line and where it lies.
struct Area
{
  QString name;
  std::string line;
  QPoint centre;
  double heading = 0;
  const char *what = "";
};

/// An area of the kind, in the order, turned by the heading, centred at
/// the point: its corners given in the frame turned by the heading about
/// the map origin, as a map file gives them.
Area makeArea(const QString &name, const Kind &kind, const Order &order, double heading,
              const QPoint &centre)
{
  const double c = std::cos(heading * DEG_TO_RAD);
  const double s = std::sin(heading * DEG_TO_RAD);
  const QPoint local(int(std::lround(centre.x() * c + centre.y() * s)),
                     int(std::lround(-centre.x() * s + centre.y() * c)));
  const QPoint toFirst(order.signX * HALF.x(), order.signY * HALF.y());
  const QPoint first = local + toFirst;
  const QPoint second = local - toFirst;
  Area area;
  area.name = name;
  area.centre = centre;
  area.heading = heading;
  area.what = order.text;
  area.line = ryqAreaLine(kind.keyword, name, heading, first, second).toStdString();
  return area;
}

/// The areas edited on every road: one of each kind, order and heading.
std::vector<Area> editedAreas()
{
  std::vector<Area> areas;
  for (std::size_t k = 0; k < kinds().size(); ++k)
    for (std::size_t o = 0; o < orders().size(); ++o)
      for (std::size_t h = 0; h < headings().size(); ++h) {
        const int n = int(areas.size());
        areas.push_back(makeArea(QString("A%1%2%3").arg(k).arg(o).arg(h), kinds()[k], orders()[o],
                                 headings()[h], QPoint(n % COLUMNS, n / COLUMNS) * SPACING));
      }
  return areas;
}

/// The areas whose edits are all taken back (a corner dragged and undone)
/// and those nobody touches: one of each kind and order, turned 30
/// degrees, in the rows below the edited ones.
std::vector<Area> keptAreas(bool isTouched)
{
  std::vector<Area> areas;
  const int firstRow = int(editedAreas().size()) / COLUMNS + (isTouched ? 1 : 3);
  for (std::size_t k = 0; k < kinds().size(); ++k)
    for (std::size_t o = 0; o < orders().size(); ++o) {
      const int n = int(areas.size());
      areas.push_back(makeArea(QString("%1%2%3").arg(isTouched ? "U" : "K").arg(k).arg(o),
                               kinds()[k], orders()[o], 30,
                               QPoint(n % COLUMNS, firstRow + n / COLUMNS) * SPACING));
    }
  return areas;
}

/// The map of the areas, its scan points at the corners of the place
/// they take.
QByteArray mapTextOf(const std::vector<std::vector<Area>> &groups,
                     const QByteArray &max = "48000 66000")
{
  QByteArray text = "2D-Map\n"
                    "MinPos: -3000 -3000\n"
                    "MaxPos: " + max + "\n"
                    "NumPoints: 2\n"
                    "Resolution: 10\n"
                    "MapInfo: SectorType Name=Slow\n";
  for (const std::vector<Area> &areas : groups)
    for (const Area &area : areas)
      text += QByteArray::fromStdString(area.line) + '\n';
  return text + "DATA\n-3000 -3000\n" + max + "\n";
}

/// The corners a robot reads for each region of a map file, by name: in
/// map coordinates, turned by the region's heading.
std::map<std::string, std::vector<QPointF>> robotCorners(const QString &path)
{
  std::map<std::string, std::vector<QPointF>> corners;
  RyMapSimple map("");
  map.setQuiet(true);
  EXPECT_TRUE(map.readFile(path.toLocal8Bit().constData())) << path.toStdString();
  for (RyMapObject *object : *map.getMapObjects())
    if (object->isLineOrRegion())
      for (const RyLineSegment &edge : object->getEdgeSegments())
        corners[object->getName()].emplace_back(edge.getX1(), edge.getY1());
  return corners;
}

class KwEMapAreaCornersTest : public KwEMapEditTest
{
protected:
  QByteArray mapText() const override
  {
    return mapTextOf({editedAreas(), keptAreas(true), keptAreas(false)});
  }
  QString readyType() const override { return QStringLiteral("ForbiddenArea"); }

  void SetUp() override
  {
    myMode = RyQ::getCoordDisplay();
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
    KwEMapEditTest::SetUp();
  }

  void TearDown() override
  {
    KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
    KwEMapEditTest::TearDown();
    RyQ::setCoordDisplay(myMode);
  }

  RyQRectData *rectOf(const QString &name) { return qobject_cast<RyQRectData *>(object(name)); }

  /// Shows the map point in the middle of the view.
  void showAt(const QPoint &point)
  {
    view->setZoom(QPointF(point), ZOOM);
    settle();
  }

  QPoint mapOf(const QPoint &pixel) const
  {
    const QPointF p = view->mapFromScreen(QPointF(pixel));
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
  }

  /// The corners the status bar names ("Corners = (x, y) & (x, y)").
  std::vector<QPoint> statusCorners()
  {
    QStringList texts;
    for (QLabel *label : myMain->statusBar()->findChildren<QLabel *>())
      if (label->isVisible() && !label->text().isEmpty())
        texts << label->text();
    const QString text = texts.join(' ').simplified();
    static const QRegularExpression corners(
      "Corners = \\((-?\\d+), (-?\\d+)\\) & \\((-?\\d+), (-?\\d+)\\)");
    const QRegularExpressionMatch match = corners.match(text);
    if (!match.hasMatch()) {
      ADD_FAILURE() << "the status bar names no corners: " << text.toStdString();
      return {};
    }
    return {QPoint(match.captured(1).toInt(), match.captured(2).toInt()),
            QPoint(match.captured(3).toInt(), match.captured(4).toInt())};
  }

  void expectStatusShows(RyQRectData *rect)
  {
    settle();
    EXPECT_EQ(statusCorners(), std::vector<QPoint>({rect->getCorner(0), rect->getCorner(2)}));
  }

  /// Selects the area by a click at its middle.
  void select(RyQRectData *rect)
  {
    const QPoint middle = (rect->getCorner(0) + rect->getCorner(2)) / 2;
    click(at(middle.x(), middle.y()));
    ASSERT_EQ(selectedNames(), QStringList{rect->getMapObjectName()});
  }

  /// Drags the corner of the selected area 15 pixels straight away from
  /// the opposite corner: the corner goes where the mouse took it and the
  /// opposite one stays; the drag is one step.
  void dragCornerOutward(RyQRectData *rect, int index)
  {
    SCOPED_TRACE("corner " + std::to_string(index));
    const int opposite = (index + 2) % RyQRectData::CORNER_COUNT;
    const std::vector<QPoint> before = ryqCornersOf(*rect);
    const RyQRect sides = rect->getLocalRect();
    const QPoint from = at(before[index].x(), before[index].y());
    const QPoint away = from - at(before[opposite].x(), before[opposite].y());
    const double length = std::hypot(away.x(), away.y());
    const QPoint to = from + QPoint(int(std::lround(away.x() * 15 / length)),
                                    int(std::lround(away.y() * 15 / length)));
    const int steps = stack->undoDescriptions().size();
    drag(from, to, 3);
    const QPoint expected = before[index] + mapOf(to) - mapOf(from);
    EXPECT_TRUE(ryqIsWithin(rect->getCorner(index), expected, 4));
    EXPECT_EQ(rect->getCorner(opposite), before[opposite]);
    // Straight outward: both sides grow, the diagonal by the drag.
    const RyQRect after = rect->getLocalRect();
    EXPECT_GT(after.right() - after.left(), sides.right() - sides.left());
    EXPECT_GT(after.bottom() - after.top(), sides.bottom() - sides.top());
    const QPoint diagonal = rect->getCorner(index) - before[opposite];
    const QPoint was = before[index] - before[opposite];
    const QPoint moved = mapOf(to) - mapOf(from);
    EXPECT_NEAR(std::hypot(diagonal.x(), diagonal.y()),
                std::hypot(was.x(), was.y()) + std::hypot(moved.x(), moved.y()), 40);
    EXPECT_EQ(stack->undoDescriptions().size(), steps + 1);
    EXPECT_EQ(stack->undoDescription(), "Resize " + rect->getMapObjectName());
    expectStatusShows(rect);
  }

  /// Opens the area's property box with a double-click at its middle, lets
  /// the edit fill it, then presses OK (or Cancel).
  void editInBox(RyQRectData *rect, const std::function<void(KwEEditBoxMapRect *)> &edit,
                 bool isCancelled = false)
  {
    bool isAnswered = false;
    KwEEditDialogMapItem::setExecHook([&](KwEEditDialogMapItem *dialog) {
      isAnswered = true;
      auto *box = qobject_cast<KwEEditBoxMapRect *>(dialog->currentBox());
      EXPECT_NE(box, nullptr);
      if (box != nullptr)
        edit(box);
      if (isCancelled)
        dialog->reject();
      else
        dialog->accept();
      return dialog->result();
    });
    const QPoint middle = (rect->getCorner(0) + rect->getCorner(2)) / 2;
    doubleClick(at(middle.x(), middle.y()));
    KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
    EXPECT_TRUE(isAnswered);
  }

  /// Saves the map, with no assertion report on the way: a robot reads
  /// each named area with four corners, one within the tolerance of each
  /// of its points.
  void expectSavedCorners(const std::map<QString, std::vector<QPoint>> &areas, double tolerance,
                          const RyQTestWarnings &warnings)
  {
    ASSERT_TRUE(window->saveAndWait());
    EXPECT_EQ(warnings.assertLines(), "");
    const std::map<std::string, std::vector<QPointF>> robot = robotCorners(myPath);
    for (const auto &[name, points] : areas) {
      SCOPED_TRACE(name.toStdString());
      ASSERT_EQ(robot.count(name.toStdString()), 1u);
      const std::vector<QPointF> &reads = robot.at(name.toStdString());
      ASSERT_EQ(reads.size(), 4u);
      for (const QPoint &point : points) {
        const bool isRead = std::any_of(reads.begin(), reads.end(), [&](const QPointF &p) {
          return ryqIsWithin(p, point, tolerance);
        });
        EXPECT_TRUE(isRead) << "a robot reads no corner at " << point.x() << ", " << point.y();
      }
    }
  }

  /// A field typed in: its text replaced, and its editing finished, which
  /// applies it live.
  static void typeInto(KwECoordEdit *field, int value)
  {
    field->setText(QString::number(value));
    emit field->editingFinished();
  }

  int myMode = 0;
};

} // namespace

TEST_F(KwEMapAreaCornersTest, ACornerDraggedOrTypedMovesAndTheOppositeStaysForEveryOrder)
{
  RyQTestWarnings warnings;
  auto *popup = qobject_cast<KwEMapViewMousePopupHandler *>(
    manager->handler(KwEMapViewModeManager::POPUP_HANDLER));
  ASSERT_NE(popup, nullptr);
  std::map<QString, std::vector<QPoint>> shown;

  const std::vector<Area> areas = editedAreas();
  for (std::size_t n = 0; n < areas.size(); ++n) {
    const Area &area = areas[n];
    SCOPED_TRACE(area.line);
    RyQRectData *rect = rectOf(area.name);
    ASSERT_NE(rect, nullptr);
    stack->clear();
    showAt(area.centre);
    const RyQRectData::Geometry asRead = rect->getGeometry();
    const std::vector<QPoint> read = ryqCornersOf(*rect);
    // Shown about the centre its line gives.
    EXPECT_TRUE(ryqIsWithin((read[0] + read[2]) / 2, area.centre, 2));

    // Each corner dragged outward, one step each; all undone, the area is
    // as read; all redone, as dragged.
    select(rect);
    expectStatusShows(rect);
    for (int index = 0; index < RyQRectData::CORNER_COUNT; ++index)
      dragCornerOutward(rect, index);
    const RyQRectData::Geometry dragged = rect->getGeometry();
    stack->undo(RyQRectData::CORNER_COUNT);
    settle();
    EXPECT_EQ(rect->getGeometry(), asRead);
    EXPECT_EQ(ryqCornersOf(*rect), read);
    expectStatusShows(rect);
    stack->redo(RyQRectData::CORNER_COUNT);
    settle();
    EXPECT_EQ(rect->getGeometry(), dragged);

    // Corner X typed 400 mm outward: corner 0 goes there, corner 2 stays;
    // applied live, and taken back by Cancel, then applied by OK.
    const QPoint corner = rect->getCorner(0);
    const QPoint opposite = rect->getCorner(2);
    const int outwardX = corner.x() >= opposite.x() ? 400 : -400;
    const int tolerance = std::fmod(area.heading, 90.0) == 0.0 ? 0 : 2;
    const int dragSteps = stack->undoDescriptions().size();
    editInBox(
      rect,
      [&](KwEEditBoxMapRect *box) {
        typeInto(box->cornerXEdit(), corner.x() + outwardX);
        settle();
        EXPECT_TRUE(ryqIsWithin(rect->getCorner(0), corner + QPoint(outwardX, 0), tolerance))
          << "applied live";
      },
      true);
    settle();
    EXPECT_EQ(rect->getGeometry(), dragged) << "cancelled";
    EXPECT_EQ(stack->undoDescriptions().size(), dragSteps);
    editInBox(rect, [&](KwEEditBoxMapRect *box) {
      typeInto(box->cornerXEdit(), corner.x() + outwardX);
      settle();
      EXPECT_TRUE(ryqIsWithin(rect->getCorner(0), corner + QPoint(outwardX, 0), tolerance))
        << "applied live";
      EXPECT_EQ(rect->getCorner(2), opposite);
    });
    settle();
    EXPECT_TRUE(ryqIsWithin(rect->getCorner(0), corner + QPoint(outwardX, 0), tolerance));
    EXPECT_EQ(rect->getCorner(2), opposite);
    expectStatusShows(rect);
    // Opposite Y typed beyond corner 0: the area spans the two corners as
    // typed, corner 0 where it was.
    const QPoint typedCorner = rect->getCorner(0);
    const int beyondY = typedCorner.y() + (typedCorner.y() >= opposite.y() ? 500 : -500);
    editInBox(rect, [&](KwEEditBoxMapRect *box) { typeInto(box->oppositeYEdit(), beyondY); });
    settle();
    EXPECT_TRUE(ryqIsWithin(rect->getCorner(2), QPoint(opposite.x(), beyondY), tolerance));
    EXPECT_EQ(rect->getCorner(0), typedCorner);
    expectStatusShows(rect);
    const RyQRectData::Geometry typed = rect->getGeometry();
    const int steps = stack->undoDescriptions().size();
    EXPECT_EQ(steps, RyQRectData::CORNER_COUNT + 2);
    stack->undo(2);
    settle();
    EXPECT_EQ(rect->getGeometry(), dragged);
    stack->redo(2);
    settle();
    EXPECT_EQ(rect->getGeometry(), typed);

    // Duplicated (the copy lies where the view's middle is, below the
    // area), then the copy's corner dragged: the copy is resized as its
    // original was, and the original stays as it was.
    const std::vector<QPoint> original = ryqCornersOf(*rect);
    showAt(area.centre + QPoint(0, SPACING / 2));
    const QPoint middle = (rect->getCorner(0) + rect->getCorner(2)) / 2;
    click(at(middle.x(), middle.y()), Qt::RightButton);
    ASSERT_TRUE(popup->menu() != nullptr && popup->menu()->isVisible());
    popup->entry(2)->trigger(); // Duplicate
    settle();
    RyQRectData *copy = rectOf(area.name + "_Copy");
    ASSERT_NE(copy, nullptr);
    select(copy);
    const int index = int(n % RyQRectData::CORNER_COUNT);
    dragCornerOutward(copy, index);
    dragCornerOutward(copy, (index + 1) % RyQRectData::CORNER_COUNT);
    EXPECT_EQ(ryqCornersOf(*rect), original);
    stack->undo();
    stack->redo();
    settle();
    key(Qt::Key_Space);
    shown[area.name] = ryqCornersOf(*rect);
    shown[copy->getMapObjectName()] = ryqCornersOf(*copy);
  }

  // The kept areas: a corner of each of the first dragged, then undone.
  for (const Area &area : keptAreas(true)) {
    SCOPED_TRACE(area.line);
    RyQRectData *rect = rectOf(area.name);
    ASSERT_NE(rect, nullptr);
    showAt(area.centre);
    select(rect);
    dragCornerOutward(rect, 0);
    stack->undo();
    settle();
    key(Qt::Key_Space);
  }

  // A robot reads each edited area, and each copy, where the map showed
  // it, within the millimetre a turned area is written to.
  expectSavedCorners(shown, 1.01, warnings);
  // The areas whose drag was undone and those nobody touched keep their
  // lines byte for byte.
  const QStringList saved = kweFileLines(myPath);
  for (bool isTouched : {true, false})
    for (const Area &area : keptAreas(isTouched))
      EXPECT_TRUE(saved.contains(QString::fromStdString(area.line)))
        << "written anew: " << area.line;
}

namespace {

/// A field of the area's property box.
enum class Field
{
  ANGLE,
  CORNER_X,
  CORNER_Y,
  OPPOSITE_X,
  OPPOSITE_Y,
  DESCRIPTION
};

/// The fields typed in one visit of the box, in the order typed.
struct Typing
{
  const char *text;
  std::vector<Field> fields;

  bool has(Field field) const
  {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
  }
};

const std::vector<Typing> &typings()
{
  using F = Field;
  static const std::vector<Typing> all = {
    {"angle then corner", {F::ANGLE, F::CORNER_X, F::CORNER_Y}},
    {"corner then angle", {F::CORNER_X, F::CORNER_Y, F::ANGLE}},
    {"corner x, angle, corner y", {F::CORNER_X, F::ANGLE, F::CORNER_Y}},
    {"opposite then angle", {F::OPPOSITE_X, F::OPPOSITE_Y, F::ANGLE}},
    {"angle then opposite y", {F::ANGLE, F::OPPOSITE_Y}},
    {"corner alone", {F::CORNER_X, F::CORNER_Y}},
    {"angle alone", {F::ANGLE}},
    {"all of them",
     {F::OPPOSITE_Y, F::DESCRIPTION, F::CORNER_X, F::ANGLE, F::OPPOSITE_X, F::CORNER_Y}},
  };
  return all;
}

const std::vector<double> &boxHeadings()
{
  static const std::vector<double> all = {0, 25, -90};
  return all;
}

/// One area of the map for each typing, kind, order and heading.
struct BoxCase
{
  Area area;
  const Typing *typing;
};

std::vector<BoxCase> boxCases()
{
  std::vector<BoxCase> cases;
  for (std::size_t t = 0; t < typings().size(); ++t)
    for (std::size_t k = 0; k < kinds().size(); ++k)
      for (std::size_t o = 0; o < orders().size(); ++o)
        for (std::size_t h = 0; h < boxHeadings().size(); ++h) {
          const int n = int(cases.size());
          cases.push_back({makeArea(QString("B%1%2%3%4").arg(t).arg(k).arg(o).arg(h), kinds()[k],
                                    orders()[o], boxHeadings()[h],
                                    QPoint(n % 16, n / 16) * SPACING),
                           &typings()[t]});
        }
  return cases;
}

/// An angle brought into 0 to below 360 degrees.
double turnOf(double degrees)
{
  const double turn = std::fmod(degrees, 360.0);
  return turn < 0 ? turn + 360 : turn;
}

class KwEAreaBoxTypingTest : public KwEMapAreaCornersTest
{
protected:
  QByteArray mapText() const override
  {
    std::vector<Area> areas;
    for (const BoxCase &c : boxCases())
      areas.push_back(c.area);
    return mapTextOf({areas}, "96000 108000");
  }
};

} // namespace

TEST_F(KwEAreaBoxTypingTest, EveryFieldTypedInOneVisitIsAppliedAsTypedInAnyOrder)
{
  // Each area's box gets the fields of its typing, each typed and left
  // (applied live), then OK: the angle is the one typed, every typed
  // coordinate lies where it was typed and the others are those of the
  // area as read turned by the typed angle about its centre; what OK gives
  // is what the map showed before it.  Undo gives the area back exactly as
  // read, redo exactly as edited; saved, a robot reads every corner where
  // it was typed or shown.
  RyQTestWarnings warnings;
  std::map<QString, std::vector<QPoint>> expected;
  const std::vector<BoxCase> cases = boxCases();
  for (const BoxCase &c : cases) {
    const Typing &typing = *c.typing;
    SCOPED_TRACE(std::string(typing.text) + ": " + c.area.line);
    RyQRectData *rect = rectOf(c.area.name);
    ASSERT_NE(rect, nullptr);
    showAt(c.area.centre);
    const RyQRectData::Geometry asRead = rect->getGeometry();
    const QPoint corner = rect->getCorner(0);
    const QPoint opposite = rect->getCorner(2);
    const double angle = c.area.heading + 40;
    const QPoint typedCorner = corner + QPoint(-310, 170);
    const QPoint typedOpposite = opposite + QPoint(240, -330);

    // Where the coordinates nobody types go: the area as read, turned.
    RyQRectData turned;
    turned.setGeometry(asRead);
    if (typing.has(Field::ANGLE))
      turned.setRotation(angle);
    const QPoint wantCorner(typing.has(Field::CORNER_X) ? typedCorner.x() : turned.getCorner(0).x(),
                            typing.has(Field::CORNER_Y) ? typedCorner.y() : turned.getCorner(0).y());
    const QPoint wantOpposite(
      typing.has(Field::OPPOSITE_X) ? typedOpposite.x() : turned.getCorner(2).x(),
      typing.has(Field::OPPOSITE_Y) ? typedOpposite.y() : turned.getCorner(2).y());

    const int steps = stack->undoDescriptions().size();
    RyQRectData::Geometry live;
    editInBox(rect, [&](KwEEditBoxMapRect *box) {
      for (Field field : typing.fields) {
        switch (field) {
        case Field::ANGLE:
          box->angleSpinBox()->setDegrees(angle);
          break;
        case Field::CORNER_X:
          typeInto(box->cornerXEdit(), typedCorner.x());
          break;
        case Field::CORNER_Y:
          typeInto(box->cornerYEdit(), typedCorner.y());
          break;
        case Field::OPPOSITE_X:
          typeInto(box->oppositeXEdit(), typedOpposite.x());
          break;
        case Field::OPPOSITE_Y:
          typeInto(box->oppositeYEdit(), typedOpposite.y());
          break;
        case Field::DESCRIPTION:
          box->descriptionEdit()->setText("typed by h\xc3\xa4nd");
          emit box->descriptionEdit()->editingFinished();
          break;
        }
        settle();
      }
      // The typed fields still say what was typed.
      if (typing.has(Field::CORNER_X))
      {
        EXPECT_EQ(box->cornerXEdit()->text().toInt(), typedCorner.x());
      }
      if (typing.has(Field::OPPOSITE_Y))
      {
        EXPECT_EQ(box->oppositeYEdit()->text().toInt(), typedOpposite.y());
      }
      live = rect->getGeometry();
    });
    settle();
    EXPECT_EQ(rect->getGeometry(), live) << "OK gives what the map showed";
    EXPECT_NEAR(turnOf(rect->getRotation()),
                turnOf(typing.has(Field::ANGLE) ? angle : c.area.heading), 1e-9);
    EXPECT_TRUE(ryqIsWithin(rect->getCorner(0), wantCorner, 2));
    EXPECT_TRUE(ryqIsWithin(rect->getCorner(2), wantOpposite, 2));
    if (typing.has(Field::DESCRIPTION))
    {
      EXPECT_EQ(rect->getDescription(), "typed by h\xc3\xa4nd");
    }
    ASSERT_EQ(stack->undoDescriptions().size(), steps + 1);
    EXPECT_TRUE(stack->undoDescription().startsWith("Edit ")) << stack->undoDescription().toStdString();

    const RyQRectData::Geometry edited = rect->getGeometry();
    stack->undo();
    settle();
    EXPECT_EQ(rect->getGeometry(), asRead);
    EXPECT_EQ(rect->getCorner(0), corner);
    stack->redo();
    settle();
    EXPECT_EQ(rect->getGeometry(), edited);
    expected[c.area.name] = {wantCorner, wantOpposite};
  }

  expectSavedCorners(expected, 2.01, warnings);
}

namespace {

/// Areas whose dragged corner is level with its opposite corner: read so
/// (of no width, of no height and turned, a point) or brought there by a
/// first drag past the opposite corner.
class KwEAreaLevelCornerTest : public KwEMapAreaCornersTest
{
protected:
  QByteArray mapText() const override
  {
    const auto area = [](const char *keyword, const char *name, double heading,
                         const QPoint &first, const QPoint &second) {
      Area a;
      a.name = name;
      a.line = ryqAreaLine(keyword, name, heading, first, second).toStdString();
      return a;
    };
    return mapTextOf({{
      area("ForbiddenArea", "Z", 0, QPoint(8000, 2000), QPoint(8000, 4000)),
      area("Slow", "H", 30, QPoint(14000, 6000), QPoint(12000, 6000)),
      area("RobotHome", "P", 0, QPoint(2000, 8000), QPoint(2000, 8000)),
      area("ForbiddenArea", "C", 0, QPoint(14000, 14000), QPoint(12000, 12500)),
    }});
  }
};

} // namespace

TEST_F(KwEAreaLevelCornerTest, ACornerLevelWithTheOppositeOneGoesWithTheMouseEveryWay)
{
  // Each area's first corner dragged by its handle toward higher and lower
  // x and y (each drag undone, exactly): the corner goes where the mouse
  // took it, the opposite corner stays, and the area grows on the side it
  // was dragged to.  The last drag, toward higher x and lower y as the
  // report had it, is redone and saved; a robot reads the area so.
  RyQTestWarnings warnings;
  const std::vector<QPoint> moves = {
    QPoint(-600, 400), QPoint(500, 500), QPoint(-500, -500), QPoint(600, -400)};
  std::map<QString, std::vector<QPoint>> dragged;
  for (const QString name : {"Z", "H", "P", "C"}) {
    SCOPED_TRACE(name.toStdString());
    RyQRectData *rect = rectOf(name);
    ASSERT_NE(rect, nullptr);
    showAt(rect->getCorner(0));
    const QPoint opposite = rect->getCorner(2);
    if (name == "C") {
      // Taken past the opposite corner, it stops there: a point.
      select(rect);
      const QPoint from = at(rect->getCorner(0).x(), rect->getCorner(0).y());
      drag(from, at(opposite.x() - 700, opposite.y() - 900), 4);
      for (const QPoint &corner : ryqCornersOf(*rect))
        EXPECT_EQ(corner, opposite);
      key(Qt::Key_Space);
    }
    const RyQRectData::Geometry before = rect->getGeometry();
    const QPoint corner = rect->getCorner(0);
    // A line or a point is selected by a click on it.
    click(at(corner.x(), corner.y()));
    ASSERT_EQ(selectedNames(), QStringList{name});
    for (std::size_t m = 0; m < moves.size(); ++m) {
      const QPoint move = moves[m];
      SCOPED_TRACE("moved by " + std::to_string(move.x()) + ", " + std::to_string(move.y()));
      const QPoint from = at(corner.x(), corner.y());
      const QPoint to = at(corner.x() + move.x(), corner.y() + move.y());
      const int steps = stack->undoDescriptions().size();
      drag(from, to, 4);
      ASSERT_EQ(stack->undoDescriptions().size(), steps + 1);
      const QPoint want = corner + mapOf(to) - mapOf(from);
      const std::vector<QPoint> corners = ryqCornersOf(*rect);
      const bool isThere = std::any_of(corners.begin(), corners.end(), [&](const QPoint &p) {
        return ryqIsWithin(p, want, 4);
      });
      EXPECT_TRUE(isThere) << "no corner near " << want.x() << ", " << want.y();
      EXPECT_NE(std::find(corners.begin(), corners.end(), opposite), corners.end())
        << "the opposite corner moved";
      // A side of no length takes the drag's length in its axis.
      const RyQRect sides = rect->getLocalRect();
      const QPoint local0 = before.localCorners[0];
      const QPoint local2 = before.localCorners[2];
      const double c = std::cos(rect->getRotation() * DEG_TO_RAD);
      const double s = std::sin(rect->getRotation() * DEG_TO_RAD);
      const QPoint moved = mapOf(to) - mapOf(from);
      if (local0.x() == local2.x())
      {
        EXPECT_NEAR(sides.right() - sides.left(), std::abs(moved.x() * c + moved.y() * s), 4);
      }
      if (local0.y() == local2.y())
      {
        EXPECT_NEAR(sides.bottom() - sides.top(), std::abs(-moved.x() * s + moved.y() * c), 4);
      }
      stack->undo();
      settle();
      EXPECT_EQ(rect->getGeometry(), before);
      if (m + 1 == moves.size()) {
        stack->redo();
        settle();
        dragged[name] = {want, opposite};
      }
    }
    key(Qt::Key_Space);
  }

  expectSavedCorners(dragged, 5, warnings);
}
