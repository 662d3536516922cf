// Areas moved and turned with real X input, saved through the File menu,
// closed and opened again: the saved file, read back with the robot
// library, places every area where the editor showed it, and the reopened
// map shows it there.  Forbidden areas, home areas and areas turned in
// their file are moved by dragging their bodies (a forbidden line beside
// them as the kind that always kept its place); areas are turned with the
// rotation handle and with the angle of their property box.  The lines of
// objects nobody edited go back byte for byte, and a line turned in its
// file is shown, and moved, where a robot reads it.

#include <QPointF>
#include <QString>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const int SELECT_MODE = 5;
const double DEG_TO_RAD = 3.14159265358979323846 / 180;

/// A 20 m by 16 m room of scan points 200 mm apart, centred on the origin,
/// with the objects' lines.
QByteArray roomMap(const QByteArray &objects)
{
  QByteArray points;
  int count = 0;
  for (int i = -10000; i <= 10000; i += 200)
  {
    points += QByteArray::number(i) + " -8000\n" + QByteArray::number(i) + " 8000\n";
    count += 2;
  }
  for (int i = -7800; i <= 7800; i += 200)
  {
    points += "-10000 " + QByteArray::number(i) + "\n10000 " + QByteArray::number(i) + "\n";
    count += 2;
  }
  return "2D-Map\n"
         "MinPos: -10000 -8000\n"
         "MaxPos: 10000 8000\n"
         "NumPoints: " +
         QByteArray::number(count) +
         "\n"
         "Resolution: 100\n" +
         objects + "DATA\n" + points;
}

/// The centre of a line or region object as its file places it.
QPointF centreOf(RyMapObject *object)
{
  const RyPose centre = object->getRegionCenter();
  return QPointF(centre.getX(), centre.getY());
}

/// Width and height of a region in its own frame, as its file gives them.
QPointF sizeOf(RyMapObject *object)
{
  return QPointF(object->getEndPose().getX() - object->getStartPose().getX(),
                 object->getEndPose().getY() - object->getStartPose().getY());
}

} // namespace

class KwEAreaPlaceEndToEndTest : public KwEEndToEndTest
{
protected:
  /// A double-click at a map point opens the property box of an object
  /// shown there; it is closed again with Escape.
  bool opensPropertiesAt(const QPointF &mapPoint, const std::string &what)
  {
    KwEEditorState now;
    if (!clickAtMap(mapPoint, 1, 2) || !waitForModal(QString(), &now))
    {
      ADD_FAILURE() << "no object is shown at " << what << " (" << mapPoint.x() << ", "
                    << mapPoint.y() << ")";
      return false;
    }
    EXPECT_TRUE(now.modal.startsWith("Edit")) << now.modal.toStdString();
    if (!keys({"Escape"}) ||
        !waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }))
    {
      ADD_FAILURE() << "the property box of " << what << " did not close";
      return false;
    }
    return activateEditor();
  }

  /// File > Close, then File > Open of the same file.
  bool closeAndReopen(const QString &path)
  {
    if (!chooseFromFileMenu('c') ||
        !waitForState([](const KwEEditorState &s) { return s.windows == 0; }))
    {
      ADD_FAILURE() << "the map window did not close";
      return false;
    }
    return openFile(path) && activateEditor();
  }
};

// The forbidden area of the report, an area turned 30 degrees in its file
// and a home area, each selected and dragged 2000 mm to the right by its
// body, then the first renamed in its property box, the rename undone and
// redone: File > Save writes every one where it was dropped, under the
// new name, and the map opened again shows them there.
TEST_F(KwEAreaPlaceEndToEndTest, DraggedAreasAreSavedAndReopenedWhereTheyWereDropped)
{
  // The turned area is centred on (2000, 4000): its corners are given in
  // the frame turned 30 degrees about the origin.
  const QString path = writeFile(
    "areas.map",
    roomMap("Vizev: ForbiddenArea -5000 -3000 0.000000 \"\" ICON \"FA0\" -6000 -4000 -4000 -2000\n"
            "Vizev: ForbiddenArea 2000 4000 30.000000 \"\" ICON \"FA30\" 2232 1714 5232 3214\n"
            "Vizev: RobotHome 0 -5500 0.000000 \"\" ICON \"H1\" -1000 -6500 1000 -4500\n"
            "Vizev: ForbiddenLine -8000 6000 0.000000 \"\" ICON \"FL\" -9000 6000 -7000 6000\n"));
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  const std::vector<std::string> names = {"FA0", "FA30", "H1", "FL"};
  std::vector<QPointF> before;
  for (const std::string &name : names)
  {
    RyMapObject *object = findObject(original.get(), QString::fromStdString(name));
    ASSERT_NE(object, nullptr) << name;
    before.push_back(centreOf(object));
  }
  ASSERT_TRUE(isNear(before[1], QPointF(2000, 4000), 2));

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(now.isModeActive(SELECT_MODE));
  const int dragPixels = int(std::lround(2000 * now.zoom));
  ASSERT_GT(dragPixels, 40) << "the map is shown too small to drag by 2 m";

  std::vector<QPointF> offsets;
  for (std::size_t i = 0; i < names.size(); ++i)
  {
    SCOPED_TRACE(names[i]);
    // Selected with a click and taken by its body a little way off (not
    // a double-click), beside the centre and away from the handles; the
    // line along itself.
    const bool isLine = names[i] == "FL";
    const QPoint select = now.toScreen(before[i] + QPointF(-300, isLine ? 0 : -250));
    const QPoint grab = now.toScreen(before[i] + (isLine ? QPointF(300, 0) : QPointF(-300, 250)));
    ASSERT_TRUE(input().click(select));
    const QPoint drop = grab + QPoint(dragPixels, 0);
    ASSERT_TRUE(input().drag(grab, drop));
    ASSERT_TRUE(waitForSteps(int(i) + 1, 0, &now));
    offsets.push_back(now.toMap(drop) - now.toMap(grab));
    EXPECT_NEAR(offsets.back().x(), 2000, 1.5 / now.zoom + 1);
    // The mouse goes on over the map: nothing more is recorded.
    ASSERT_TRUE(input().moveTo(drop + QPoint(30, 30)));
  }

  // A rename in the property box after the move, undone and redone.
  const QPointF fa0Moved = before[0] + offsets[0];
  ASSERT_TRUE(clickAtMap(fa0Moved, 1, 2));
  ASSERT_TRUE(waitForModal(QString(), &now));
  ASSERT_TRUE(replaceText("Zone A"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForSteps(5));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(4, 1));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(5, 0));

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(waitForSteps(0, 0)) << "a save clears the undo history";

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->getMapObjects()->size(), original->getMapObjects()->size());
  EXPECT_EQ(findObject(saved.get(), "FA0"), nullptr) << "saved under its new name";
  for (std::size_t i = 0; i < names.size(); ++i)
  {
    SCOPED_TRACE(names[i]);
    RyMapObject *was = findObject(original.get(), QString::fromStdString(names[i]));
    RyMapObject *is = findObject(saved.get(), i == 0 ? "Zone A" : QString::fromStdString(names[i]));
    ASSERT_NE(is, nullptr);
    EXPECT_STREQ(is->getType(), was->getType());
    EXPECT_TRUE(isNear(centreOf(is), before[i] + offsets[i], 2));
    EXPECT_DOUBLE_EQ(is->getRegionHeading(), was->getRegionHeading());
    EXPECT_EQ(sizeOf(is), sizeOf(was)) << "the size is kept";
  }

  // Closed and opened again, the map shows each area where it was
  // dropped.
  ASSERT_TRUE(closeAndReopen(path));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(opensPropertiesAt(before[i] + offsets[i], names[i]));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}

// An area turned 30 degrees with the Angle of its property box and another
// turned with its rotation handle (undone and redone) turn about their
// centres on the screen; File > Save writes their corners in the frame
// turned about the map origin, so that the file places each where it was
// shown, its size unchanged, and the map opened again shows them there.
TEST_F(KwEAreaPlaceEndToEndTest, TurnedAreasAreSavedAndReopenedWhereTheyWereShown)
{
  const QString path = writeFile(
    "turned.map",
    roomMap("Vizev: ForbiddenArea 4000 4500 0.000000 \"\" ICON \"FA\" 2000 3500 6000 5500\n"
            "Vizev: ForbiddenArea -5000 -4000 0.000000 \"\" ICON \"FB\" -7000 -5000 -3000 -3000\n"));
  const QPointF faCentre(4000, 4500);
  const QPointF fbCentre(-5000, -4000);

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());

  // FA: Angle 30 in its property box.
  ASSERT_TRUE(clickAtMap(faCentre + QPointF(-500, -300), 1, 2));
  ASSERT_TRUE(waitForModal(QString(), &now));
  ASSERT_TRUE(tabTo("RyQDegreesSpinBox"));
  ASSERT_TRUE(replaceText("30"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  ASSERT_TRUE(activateEditor());

  // FB: selected, then its rotation handle dragged round its centre to 30
  // degrees.  The handle's arm runs from the centre along the heading: 75
  // pixels, or 5/8 of the area's smaller side when that is shorter.
  ASSERT_TRUE(clickAtMap(fbCentre + QPointF(-500, -300)));
  const double arm = std::min(75 / now.zoom, 0.625 * 2000);
  // Taken 3 pixels short of the arrow's tip, inside its head.
  const QPointF tip = now.toScreen(fbCentre + QPointF(arm, 0));
  const QPointF centre = now.toScreen(fbCentre);
  const QPointF inward = (centre - tip) / std::hypot(centre.x() - tip.x(), centre.y() - tip.y());
  const QPoint handle = (tip + inward * 3).toPoint();
  const QPointF turnedTo =
    fbCentre + QPointF(std::cos(30 * DEG_TO_RAD), std::sin(30 * DEG_TO_RAD)) * arm;
  ASSERT_TRUE(input().drag(handle, now.toScreen(turnedTo), 1, 10));
  ASSERT_TRUE(waitForSteps(2, 0, &now));
  ASSERT_TRUE(input().moveTo(now.toScreen(fbCentre + QPointF(0, 2500))));
  // Undone, the turn is taken back; redone, it is there again.
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(1, 1));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(2, 0));

  ASSERT_TRUE(saveFile());
  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  RyMapObject *fa = findObject(saved.get(), "FA");
  ASSERT_NE(fa, nullptr);
  EXPECT_DOUBLE_EQ(fa->getRegionHeading(), 30.0);
  EXPECT_TRUE(isNear(centreOf(fa), faCentre, 2)) << fa->toString();
  EXPECT_EQ(sizeOf(fa), QPointF(4000, 2000)) << fa->toString();
  RyMapObject *fb = findObject(saved.get(), "FB");
  ASSERT_NE(fb, nullptr);
  EXPECT_NEAR(fb->getRegionHeading(), 30, 6) << "turned toward the mouse";
  EXPECT_NE(fb->getRegionHeading(), 0);
  EXPECT_TRUE(isNear(centreOf(fb), fbCentre, 2)) << fb->toString();
  EXPECT_EQ(sizeOf(fb), QPointF(4000, 2000)) << fb->toString();

  // Opened again, each area is shown about its centre, not where its
  // unturned corners turned about the origin would put it.
  ASSERT_TRUE(closeAndReopen(path));
  EXPECT_TRUE(opensPropertiesAt(faCentre, "FA's centre"));
  EXPECT_TRUE(opensPropertiesAt(fbCentre, "FB's centre"));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}

// A map whose lines the editor shows otherwise than they stand: a
// forbidden line turned in its file (its icon not ICON), a line of the
// map's own kind turned, a goal of another icon, one at fractional
// coordinates, areas whose corners run the other way, one of them turned.
// Another area dragged and File > Save: every other line is the file's,
// byte for byte.  The turned line is shown where a robot reads it (its
// property box opens there); dragged by its body, undone and redone, and
// saved, a robot reads it moved by the drag and no more, with its icon.
TEST_F(KwEAreaPlaceEndToEndTest, LinesNobodyEditedStayAsReadAndATurnedLineMovesAsDragged)
{
  const QString path = writeFile(
    "lines.map",
    roomMap("MapInfo: BoundaryType Name=Rail\n"
            "Vizev: ForbiddenArea -5000 -3000 0.000000 \"\" ICON \"FA0\" -6000 -4000 -4000 -2000\n"
            "Vizev: ForbiddenLine 5000 5000 30.000000 \"\" MyLine \"FL9\" 4000 5000 6000 5000\n"
            "Vizev: Rail 0 0 30.000000 \"\" ICON \"R9\" -4000 -3000 -2000 -3000\n"
            "Vizev: Goal -6000 -6000 0.000000 \"\" STAR \"G9\"\n"
            "Vizev: Goal -6000.4 6000.6 0.000000 \"\" ICON \"G4\"\n"
            "Vizev: ForbiddenArea 0 0 0.000000 \"\" ICON \"FA5\" 9000 -5000 7000 -7000\n"
            "Vizev: ForbiddenArea 0 0 30.000000 \"\" MyIcon \"FR2\" 6000 -2000 7000 -3000\n"));
  const QStringList originalLines = fileLines(path, "Vizev: ");
  ASSERT_EQ(originalLines.size(), 7);
  std::unique_ptr<RyMapSimple> original = readMap(path);
  ASSERT_TRUE(original);
  RyMapObject *fl9 = findObject(original.get(), "FL9");
  ASSERT_NE(fl9, nullptr);
  // Where a robot reads the turned line's ends: about (964, 6330) and
  // (2696, 7330), not (4000, 5000) and (6000, 5000).
  const RyPose start = fl9->toMapFrame(fl9->getStartPose());
  const RyPose end = fl9->toMapFrame(fl9->getEndPose());
  const QPointF robotStart(start.getX(), start.getY());
  const QPointF robotEnd(end.getX(), end.getY());
  ASSERT_TRUE(isNear(robotStart, QPointF(964, 6330), 1));
  const QPointF middle = (robotStart + robotEnd) / 2;
  const QPointF along = (robotEnd - robotStart) / std::hypot(robotEnd.x() - robotStart.x(),
                                                             robotEnd.y() - robotStart.y());

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path));
  ASSERT_TRUE(activateEditor());
  // The map's own line kind brings its tool: the view is placed once it
  // is there.
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.button("Advanced Lines") != nullptr; }, &now));
  ASSERT_TRUE(now.isModeActive(SELECT_MODE));
  const int dragPixels = int(std::lround(2000 * now.zoom));
  ASSERT_GT(dragPixels, 40) << "the map is shown too small to drag by 2 m";

  // Another area dragged by its body, saved.
  const QPointF fa0(-5000, -3000);
  ASSERT_TRUE(input().click(now.toScreen(fa0 + QPointF(-300, -250))));
  const QPoint grabArea = now.toScreen(fa0 + QPointF(-300, 250));
  ASSERT_TRUE(input().drag(grabArea, grabArea + QPoint(dragPixels, 0)));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(waitForSteps(0, 0));
  QStringList saved = fileLines(path, "Vizev: ");
  EXPECT_EQ(saved.size(), originalLines.size());
  for (const QString &line : originalLines)
    if (!line.contains("\"FA0\""))
    {
      EXPECT_TRUE(saved.contains(line)) << "written anew: " << line.toStdString() << "\nfile:\n"
                                        << saved.join('\n').toStdString();
    }

  // The turned line: its property box opens where a robot reads it.
  EXPECT_TRUE(opensPropertiesAt(middle, "the turned forbidden line"));
  ASSERT_TRUE(input().click(now.toScreen(middle - along * 300)));
  const QPoint grab = now.toScreen(middle + along * 300);
  const QPoint drop = grab + QPoint(dragPixels, 0);
  ASSERT_TRUE(input().drag(grab, drop));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  const QPointF offset = now.toMap(drop) - now.toMap(grab);
  EXPECT_NEAR(offset.x(), 2000, 1.5 / now.zoom + 1);
  ASSERT_TRUE(input().moveTo(drop + QPoint(30, 30)));
  ASSERT_TRUE(undoAndRedoLast(1));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> moved = readMap(path);
  ASSERT_TRUE(moved);
  RyMapObject *line = findObject(moved.get(), "FL9");
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(line->getIconName(), "MyLine");
  const RyPose movedStart = line->toMapFrame(line->getStartPose());
  const RyPose movedEnd = line->toMapFrame(line->getEndPose());
  EXPECT_TRUE(isNear(QPointF(movedStart.getX(), movedStart.getY()), robotStart + offset, 2));
  EXPECT_TRUE(isNear(QPointF(movedEnd.getX(), movedEnd.getY()), robotEnd + offset, 2));
  saved = fileLines(path, "Vizev: ");
  for (const QString &other : originalLines)
    if (!other.contains("\"FA0\"") && !other.contains("\"FL9\""))
    {
      EXPECT_TRUE(saved.contains(other)) << "written anew: " << other.toStdString();
    }
}
