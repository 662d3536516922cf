// Inserting a map as a person does it: File > Insert Map..., the file
// chosen in the file chooser, the placed map dragged with the mouse, turned
// and merged with the buttons of the Insert Map tools.

#include <QFile>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyArgumentBuilder.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"

namespace {

const char *const APP = "Varevez3";

QByteArray fileBytes(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using MapPoint = std::pair<int, int>;

std::set<MapPoint> pointsOf(RyMapSimple *map)
{
  std::set<MapPoint> points;
  for (const RyPose &pose : *map->getPoints())
    points.emplace(int(std::lround(pose.getX())), int(std::lround(pose.getY())));
  return points;
}

QRect boundsOf(const std::set<MapPoint> &points)
{
  QRect bounds;
  for (const MapPoint &p : points)
    bounds |= QRect(p.first, p.second, 1, 1);
  return bounds;
}

} // namespace

TEST_F(KwEEndToEndTest, AFileThatIsNoMapIsRefusedAndAMapIsPlacedOverTheOpenOne)
{
  const QString open = copyMap("mit-csail.map");
  const QString inserted = copyMap("intel-lab.map");
  ASSERT_FALSE(open.isEmpty() || inserted.isEmpty());
  const QString junk = writeFile("junk.map", "this is not a map\n");
  const QByteArray original = fileBytes(open);
  ASSERT_TRUE(startEditor({open}));
  ASSERT_TRUE(waitForMap(open));
  ASSERT_TRUE(activateEditor());

  // A file that cannot be read: the user is told, the map stays as it is.
  ASSERT_TRUE(chooseFileFromFileMenu('i', junk));
  KwEEditorState now;
  ASSERT_TRUE(waitForModal(APP, &now)) << "a message says why";
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.modal.isEmpty() && s.hasView && s.canSave; },
      &now));
  EXPECT_EQ(now.file.toStdString(), open.toStdString());

  // A map: placed over the open one (no saving meanwhile) and dragged.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFileFromFileMenu('i', inserted));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.modal.isEmpty() && s.hasView && !s.canSave; },
      &now))
      << "while a map is placed, the open one is not saved";
  // The placed map lies in the middle of the view, selected.
  const QPointF middle = now.toMap(now.inView(0.5, 0.5));
  ASSERT_TRUE(dragOnMap(middle, middle + QPointF(2000, 0)));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.canSave; }));

  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_EQ(fileBytes(open), original) << "nothing was merged, nothing was written";
}

TEST_F(KwEEndToEndTest, AMapIsPlacedTurnedAndMergedWithTheInsertTools)
{
  const QString open = copyMap("mit-csail.map");
  const QString inserted = copyMap("intel-lab.map");
  ASSERT_FALSE(open.isEmpty() || inserted.isEmpty());
  std::unique_ptr<RyMapSimple> before = readMap(open);
  std::unique_ptr<RyMapSimple> insertedMap = readMap(inserted);
  ASSERT_TRUE(before && insertedMap);
  const std::set<MapPoint> original = pointsOf(before.get());
  const std::set<MapPoint> insertedPoints = pointsOf(insertedMap.get());

  ASSERT_TRUE(startEditor({open}));
  ASSERT_TRUE(waitForMap(open));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+f", "i"}) && waitForModal() && input().type(inserted) &&
              keys({"Return"}));
  // The Insert Map tools come up with the placed map.
  KwEEditorState now;
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.modal.isEmpty() && s.button("&Insert") != nullptr && s.hasView;
      },
      &now))
      << "the Insert Map tools are shown";
  const QPointF middle = now.toMap(now.inView(0.5, 0.5));
  ASSERT_TRUE(dragOnMap(middle, middle + QPointF(2000, 0)));

  // A quarter turn to the left and a step to the right, with the tools.
  const QString left = QString("90") + QChar(0x00B0) + " Left";
  ASSERT_TRUE(pressButton(left));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.undoText == "Rotate Map Insert"; }, &now))
      << now.undoText.toStdString();
  ASSERT_TRUE(pressButton("Right"));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.undoText == "Move map insert"; }, &now))
      << now.undoText.toStdString();

  ASSERT_TRUE(pressButton("&Insert"));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.button("&Insert") == nullptr && s.canSave &&
               s.undoText == "Merge inserted map" && s.isUndoAt(1);
      },
      &now))
      << "merged as one step, the tools gone: " << now.undoText.toStdString();
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  // The saved map holds the inserted map's points, turned a quarter: the
  // new points span the inserted map's height across and its width up.
  std::unique_ptr<RyMapSimple> saved = readMap(open);
  ASSERT_TRUE(saved);
  std::set<MapPoint> added;
  for (const MapPoint &p : pointsOf(saved.get()))
    if (original.count(p) == 0)
      added.insert(p);
  EXPECT_GE(added.size(), insertedPoints.size() * 9 / 10);
  EXPECT_LE(added.size(), insertedPoints.size());
  const QRect from = boundsOf(insertedPoints);
  const QRect to = boundsOf(added);
  const int tolerance = 200;
  EXPECT_NEAR(to.width(), from.height(), tolerance);
  EXPECT_NEAR(to.height(), from.width(), tolerance);
}

// The maps' own object types: a map that names an area type like the open
// map's point type is refused with a box and changes nothing; a map whose
// type of that name is a point type too is merged under the open map's
// type line, and the open map's objects stay.
TEST_F(KwEEndToEndTest, AnInsertKeepsTheOpenMapsOwnTypesAndRefusesAnotherKindOfTheName)
{
  auto squareMap = [](const QByteArray &lines) {
    QByteArray points;
    int count = 0;
    for (int x = 0; x <= 4000; x += 500)
      for (int y = 0; y <= 4000; y += 500, ++count)
        points += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
    return "2D-Map\nMinPos: 0 0\nMaxPos: 4000 4000\nNumPoints: " + QByteArray::number(count) +
           "\nResolution: 100\n" + lines + "DATA\n" + points;
  };
  const QString open = writeFile(
      "beacons.map", squareMap("MapInfo: LocationType Name=Beacon Color0=0xff0000 Shape=X\n"
                               "Vizev: Beacon 1000 700 0.000000 \"\" ICON \"B1\"\n"
                               "Vizev: Beacon 2000 3200 0.000000 \"\" ICON \"B2\"\n"));
  const QString areas = writeFile(
      "areas.map", squareMap("MapInfo: SectorType Name=Beacon IsData=1 Color0=0x0000ff\n"
                             "Vizev: Beacon 2000 2000 0.000000 \"\" ICON \"BA1\" 1500 1500 "
                             "2500 2500\n"));
  const QString points = writeFile(
      "points.map", squareMap("MapInfo: LocationType Name=Beacon IsData=1 Color0=0x0000ff\n"
                              "Vizev: Beacon 1500 1500 0.000000 \"\" ICON \"I1\"\n"));
  const QByteArray original = fileBytes(open);
  ASSERT_TRUE(startEditor({open}));
  ASSERT_TRUE(waitForMap(open));
  ASSERT_TRUE(activateEditor());

  ASSERT_TRUE(chooseFileFromFileMenu('i', areas));
  KwEEditorState now;
  ASSERT_TRUE(waitForModal(APP, &now)) << "a box names the types";
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.modal.isEmpty() && s.hasView && s.canSave && s.button("&Insert") == nullptr;
      },
      &now));
  EXPECT_EQ(now.undoCount, 0) << "nothing was merged";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFileFromFileMenu('i', points));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.modal.isEmpty() && s.button("&Insert") != nullptr && s.hasView;
      },
      &now));
  ASSERT_TRUE(pressButton("&Insert"));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.button("&Insert") == nullptr && s.canSave && s.undoText == "Merge inserted map";
      },
      &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT")) << editor().log().right(4000).toStdString();
  EXPECT_NE(fileBytes(open), original);

  std::unique_ptr<RyMapSimple> saved = readMap(open);
  ASSERT_TRUE(saved);
  std::set<std::string> beacons;
  for (RyMapObject *object : *saved->getMapObjects())
    if (std::string(object->getType()) == "Beacon")
      beacons.insert(object->getName());
  EXPECT_EQ(beacons, (std::set<std::string>{"B1", "B2", "I1"}));
  // The Beacon type's line as the open map had it (beside the built-in
  // Goal and Dock kinds' lines the writer adds).
  std::vector<std::string> types;
  for (RyArgumentBuilder *line : *saved->getMapInfo())
    if (std::string(line->getFullString()).find("Beacon") != std::string::npos)
      types.push_back(line->getFullString());
  ASSERT_EQ(types.size(), 1u);
  EXPECT_NE(types.front().find("Color0=0xff0000"), std::string::npos) << types.front();
  EXPECT_NE(types.front().find("Shape=X"), std::string::npos) << types.front();
  EXPECT_EQ(types.front().find("IsData"), std::string::npos) << types.front();
}
