// Map objects edited in map data and saved: every kind of object (goals,
// docks, lines and areas, built in and of the map's own types, home areas
// and points), moved, turned, resized and carried by a map transform,
// reads back from the saved file where it was, and the objects nobody
// touched are written exactly as they were read.

#include <gtest/gtest.h>

#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQMapData.h"
#include "RyQMapKindsFixture.h"
#include "RyQMapioTestSupport.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQTestWarnings.h"
#include "RyQWMatrix.h"

using namespace RyQMapioTest;

namespace {

/// A map of every kind: its text, its objects' names, its areas' names.
struct KindsMap
{
  std::string text;
  std::vector<QString> names;
  std::vector<QString> areas;
};

/// The built-in kinds, and the kinds a map declares itself.
const std::vector<KindsMap> &kindsMaps()
{
  static const std::vector<KindsMap> maps = {
    {ryqKindsMapText(), ryqKindsMapNames(), ryqKindsMapAreas()},
    {ryqOwnKindsMapText().toStdString(), ryqOwnKindsMapNames(), {"SL1", "OW1"}}};
  return maps;
}

/// What an object shows: its points (a pose's position, a line's ends, a
/// rectangle's four corners), its heading or rotation, the size of a
/// rectangle in its own frame.
struct Shown
{
  QPolygon points;
  double angle = 0;
  QSizeF size;
};

Shown shownOf(RyQCoordDataSubject *subject)
{
  Shown shown;
  shown.points = subject->getPoints();
  if (auto *rect = qobject_cast<RyQRectData *>(subject))
  {
    shown.angle = rect->getRotation();
    const RyQRect local = rect->getLocalRect();
    shown.size = QSizeF(local.right() - local.left(), local.bottom() - local.top());
  }
  else if (auto *pose = qobject_cast<RyQPoseData *>(subject))
  {
    shown.angle = pose->heading();
  }
  return shown;
}

/// The difference of two angles in degrees, brought into -180 to 180.
double angleDifference(double a, double b)
{
  double d = std::fmod(a - b, 360.0);
  if (d > 180)
    d -= 360;
  if (d < -180)
    d += 360;
  return d;
}

/// An edit of the loaded map data, named for the failure message.
struct Edit
{
  std::string text;
  QString name;
  std::function<void(RyQCoordDataSubject *)> apply;
};

std::map<QString, Shown> shownObjects(RyQMapData *data, const std::vector<QString> &names)
{
  std::map<QString, Shown> shown;
  for (const QString &name : names)
  {
    RyQCoordDataSubject *subject = data->findObject(name, true);
    EXPECT_NE(subject, nullptr) << name.toStdString();
    if (subject != nullptr)
      shown[name] = shownOf(subject);
  }
  return shown;
}

/// The object lines of a file by the object's name.
std::map<std::string, std::string> objectLines(const std::string &path)
{
  std::map<std::string, std::string> lines;
  RyMapSimple map("");
  EXPECT_TRUE(map.readFile(path.c_str())) << path;
  for (RyMapObject *object : *map.getMapObjects())
    lines[object->getName()] = object->toString();
  return lines;
}

class RyQMapObjectEditSaveTest : public ::testing::Test
{
protected:
  /// Loads the map, applies the edit, saves under another name and loads
  /// that file: every object must show there what it showed before the
  /// save.  The edited object's file line is returned.
  std::string editSaveAndReload(const Edit &edit, const KindsMap &kinds)
  {
    SCOPED_TRACE(edit.text);
    const std::string source = myScratch.path("kinds.map");
    const std::string saved = myScratch.path("saved.map");
    EXPECT_TRUE(writeText(source, kinds.text));
    std::map<QString, Shown> before;
    {
      LoadedMap loaded(source, ++myRobotId);
      EXPECT_TRUE(loaded.waitRead());
      EXPECT_TRUE(loaded.outcome().readOk);
      RyQMapData *data = loaded.mapData();
      RyQCoordDataSubject *subject = data->findObject(edit.name, true);
      EXPECT_NE(subject, nullptr);
      if (subject == nullptr)
        return std::string();
      edit.apply(subject);
      data->setEditedForType(subject->getType(), true);
      before = shownObjects(data, kinds.names);
      data->saveAs(QString::fromStdString(saved), "", "");
      EXPECT_TRUE(loaded.waitSave());
      EXPECT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
    }
    LoadedMap reloaded(saved, ++myRobotId);
    EXPECT_TRUE(reloaded.waitRead());
    EXPECT_TRUE(reloaded.outcome().readOk);
    const std::map<QString, Shown> after = shownObjects(reloaded.mapData(), kinds.names);
    for (const QString &name : kinds.names)
    {
      SCOPED_TRACE(name.toStdString());
      const Shown &was = before[name];
      const Shown &is = after.count(name) != 0 ? after.at(name) : Shown();
      EXPECT_NEAR(angleDifference(is.angle, was.angle), 0, 1e-5);
      EXPECT_EQ(is.size, was.size);
      EXPECT_EQ(is.points.size(), was.points.size());
      // A turned rectangle's corners are whole millimetres on the screen
      // and in the file's turned frame: they meet within a millimetre.
      const int tolerance = qobject_cast<RyQRectData *>(
                              reloaded.mapData()->findObject(name, true)) != nullptr
                              ? 1
                              : 0;
      for (int i = 0; i < std::min(is.points.size(), was.points.size()); ++i)
      {
        EXPECT_LE(std::abs(is.points[i].x() - was.points[i].x()), tolerance)
          << "corner " << i << " at " << is.points[i].x() << "," << is.points[i].y()
          << " was shown at " << was.points[i].x() << "," << was.points[i].y();
        EXPECT_LE(std::abs(is.points[i].y() - was.points[i].y()), tolerance)
          << "corner " << i << " at " << is.points[i].x() << "," << is.points[i].y()
          << " was shown at " << was.points[i].x() << "," << was.points[i].y();
      }
    }
    // Nothing else changed in the file: the other objects' lines are
    // those that were read.
    const std::map<std::string, std::string> original = objectLines(source);
    const std::map<std::string, std::string> written = objectLines(saved);
    EXPECT_EQ(written.size(), original.size());
    for (const auto &[name, line] : original)
    {
      if (name != edit.name.toStdString())
      {
        EXPECT_EQ(written.count(name) != 0 ? written.at(name) : std::string(), line) << name;
      }
    }
    return written.count(edit.name.toStdString()) != 0 ? written.at(edit.name.toStdString())
                                                       : std::string();
  }

  ScratchDir myScratch;
  int myRobotId = 7600;
};

RyQRectData *rectOf(RyQCoordDataSubject *subject)
{
  auto *rect = qobject_cast<RyQRectData *>(subject);
  EXPECT_NE(rect, nullptr);
  return rect;
}

} // namespace

TEST_F(RyQMapObjectEditSaveTest, EveryKindOfObjectMovedIsSavedWhereItWasMoved)
{
  for (const KindsMap &kinds : kindsMaps())
    for (const QString &name : kinds.names)
    {
      const std::string line = editSaveAndReload(
        {"moved " + name.toStdString(), name,
         [](RyQCoordDataSubject *subject) { subject->translate(2000, -700); }},
        kinds);
      EXPECT_FALSE(line.empty()) << name.toStdString();
    }
}

TEST_F(RyQMapObjectEditSaveTest, EveryKindOfAreaTurnedResizedOrCarriedIsSavedAsShown)
{
  const std::vector<std::pair<std::string, std::function<void(RyQCoordDataSubject *)>>> edits = {
    {"turned 30 degrees about its centre",
     [](RyQCoordDataSubject *s) { rectOf(s)->rotate(30); }},
    {"turned a quarter and moved",
     [](RyQCoordDataSubject *s) {
       rectOf(s)->rotate(90);
       s->translate(-1234, 567);
     }},
    {"moved, turned 45 degrees, then a corner dragged",
     [](RyQCoordDataSubject *s) {
       RyQRectData *rect = rectOf(s);
       s->translate(2000, 0);
       rect->rotate(45);
       rect->setCorner(2, rect->getCorner(2) + QPoint(700, 300));
     }},
    {"turned by 330 degrees in steps, as a drag of its handle does",
     [](RyQCoordDataSubject *s) {
       for (int i = 0; i < 11; ++i)
         rectOf(s)->rotate(30);
     }},
    {"carried by a map transform that turns and moves",
     [](RyQCoordDataSubject *s) {
       RyQWMatrix matrix;
       matrix.translate(3000, -2000);
       matrix.rotate(25);
       s->transform(matrix, true);
     }},
  };
  for (const KindsMap &kinds : kindsMaps())
    for (const auto &[text, apply] : edits)
      for (const QString &name : kinds.areas)
        editSaveAndReload({text + " " + name.toStdString(), name, apply}, kinds);
}

TEST_F(RyQMapObjectEditSaveTest, AnAreaTurnedAboutItsCentreIsWrittenInTheTurnedFrame)
{
  // Drawn at (2000, 3500)-(6000, 5500) and turned 30 degrees about its
  // centre (4000, 4500): the file's corners are those of the same
  // rectangle in the frame turned about the origin, and the object's pose
  // is the centre, where the area stays.
  const std::string line = editSaveAndReload({"FA0 redrawn and turned", "FA0",
                                              [](RyQCoordDataSubject *s) {
                                                RyQRectData *rect = rectOf(s);
                                                rect->setRect(QPoint(2000, 3500),
                                                              QPoint(6000, 5500), 0);
                                                rect->setRotation(30);
                                              }},
                                             kindsMaps().front());
  RyMapSimple map("");
  ASSERT_TRUE(map.readFile(myScratch.path("saved.map").c_str()));
  RyMapObject *area = map.findMapObject("FA0");
  ASSERT_NE(area, nullptr) << line;
  EXPECT_DOUBLE_EQ(area->getRegionHeading(), 30.0);
  EXPECT_NEAR(area->getRegionCenter().getX(), 4000, 1.5) << line;
  EXPECT_NEAR(area->getRegionCenter().getY(), 4500, 1.5) << line;
  EXPECT_NEAR(area->getPose().getX(), 4000, 1.5) << line;
  EXPECT_NEAR(area->getPose().getY(), 4500, 1.5) << line;
  EXPECT_EQ(area->getEndPose().getX() - area->getStartPose().getX(), 4000) << line;
  EXPECT_EQ(area->getEndPose().getY() - area->getStartPose().getY(), 2000) << line;
}

// Objects nobody edited keep the lines they were read with: a line or an
// area whatever pose its line gave (its writers give it its centre; its
// corners and heading place it), and a point kind that decides its
// heading itself whether its line carried the heading's suffix or not.
// The first save writes them as read, a save that writes every object
// line anew (as an edit of any object has it) keeps them too, and an
// object moved writes its centre, the others staying as read.
TEST_F(RyQMapObjectEditSaveTest, ObjectLinesNobodyEditedAreWrittenAsRead)
{
  struct Case
  {
    const char *what;
    const char *name;
    const char *line;
  };
  const Case cases[] = {
    {"an area turned, its pose the middle of its corners unturned", "FA1",
     "Vizev: ForbiddenArea 4500 10000 30.000000 \"\" ICON \"FA1\" 3000 9000 6000 11000"},
    {"an area whose pose lies elsewhere", "FA2",
     "Vizev: ForbiddenArea 4000 4000 0.000000 \"\" ICON \"FA2\" 1000 1000 2000 2000"},
    {"an area turned back, with a description", "FA3",
     "Vizev: ForbiddenArea 0 0 -45.000000 \"a zone\" ICON \"FA3\" -2000 500 1000 1500"},
    {"a forbidden line whose pose is not its middle", "FL1",
     "Vizev: ForbiddenLine 0 0 0.000000 \"\" ICON \"FL1\" 100 200 1100 200"},
    {"the home area", "H1", "Vizev: RobotHome 7 7 0.000000 \"\" ICON \"H1\" 2000 2000 4000 4000"},
    {"an area of the map's own kind", "SL1",
     "Vizev: Slow 1 2 15.000000 \"\" ICON \"SL1\" 1000 1000 3000 2500"},
    {"a line of the map's own kind", "FE1",
     "Vizev: Fence 5 5 0.000000 \"\" ICON \"FE1\" 1000 4000 3000 4000"},
    {"a point kind whose heading is required, with the heading's suffix", "ST1",
     "Vizev: StationWithHeading 8000 6000 45.000000 \"\" ICON \"ST1\""},
    {"the same kind without it", "ST2", "Vizev: Station 8500 6000 45.000000 \"\" ICON \"ST2\""},
    {"the built-in dock with the suffix", "D1",
     "Vizev: DockWithHeading 500 500 90.000000 \"\" ICON \"D1\""},
    {"a goal kind whose heading is required", "P1",
     "Vizev: PickupWithHeading 100 100 10.000000 \"\" ICON \"P1\""},
    {"a point kind without headings, with the suffix", "M1",
     "Vizev: MarkWithHeading 300 300 0.000000 \"\" ICON \"M1\""},
  };
  KindsMap kinds;
  kinds.text = "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 1\n"
               "MapInfo: LocationType Name=Station Heading=Required\n"
               "MapInfo: LocationType Name=Mark Heading=None\n"
               "MapInfo: GoalType Name=Pickup Heading=Required\n"
               "MapInfo: BoundaryType Name=Fence\n"
               "MapInfo: SectorType Name=Slow\n";
  for (const Case &c : cases)
  {
    kinds.text += std::string(c.line) + "\n";
    kinds.names.push_back(c.name);
  }
  kinds.text += "DATA\n10 10\n";
  RyQTestWarnings log;
  const std::string source = myScratch.path("as-read.map");
  const std::string first = myScratch.path("first.map");
  const std::string second = myScratch.path("second.map");
  ASSERT_TRUE(writeText(source, kinds.text));
  {
    LoadedMap loaded(source, ++myRobotId);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.outcome().readOk) << loaded.outcome().readText.toStdString();
    EXPECT_EQ(0, loaded.producer()->heldLineCount());
    ASSERT_TRUE(loaded.saveAs(first)) << loaded.outcome().saveText.toStdString();
  }
  const std::vector<std::string> written = objectLinesOf(readText(first));
  for (const Case &c : cases)
    EXPECT_NE(std::find(written.begin(), written.end(), c.line), written.end())
      << c.what << "\n" << readText(first);
  EXPECT_EQ(written, objectLinesOf(kinds.text));
  {
    LoadedMap loaded(first, ++myRobotId);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.saveAs(second, true)) << loaded.outcome().saveText.toStdString();
  }
  EXPECT_EQ(readText(first), readText(second));

  // Each moved: it is saved where it went (a line or an area with its
  // centre for its pose), and the others as read.
  for (const Case &c : cases)
  {
    const std::string line = editSaveAndReload(
      {std::string("moved: ") + c.what, c.name,
       [](RyQCoordDataSubject *subject) { subject->translate(1000, -500); }},
      kinds);
    RyMapSimple map("");
    ASSERT_TRUE(map.readFile(myScratch.path("saved.map").c_str()));
    RyMapObject *moved = map.findMapObject(c.name);
    ASSERT_NE(moved, nullptr) << c.what;
    if (moved->isLineOrRegion())
    {
      EXPECT_NEAR(moved->getPose().getX(), moved->getRegionCenter().getX(), 1) << line;
      EXPECT_NEAR(moved->getPose().getY(), moved->getRegionCenter().getY(), 1) << line;
    }
  }
  // Moved and moved back, an object stands where it was read: its line
  // is the one read.
  for (const Case &c : cases)
    EXPECT_EQ(editSaveAndReload({std::string("moved and back: ") + c.what, c.name,
                                 [](RyQCoordDataSubject *subject) {
                                   subject->translate(1000, -500);
                                   subject->translate(-1000, 500);
                                 }},
                                kinds),
              std::string(c.line).substr(std::strlen("Vizev: ")));
  for (const QString &warning : log.warnings())
    EXPECT_FALSE(warning.startsWith("ASSERT")) << warning.toStdString();
}
