// Map object commands on maps loaded and saved back through the file
// producer: a real building's map, and a map with every kind of object
// moved, turned, resized, undone and redone, then reopened; the lines of
// objects nobody edited written back byte for byte on every road.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KwECmdMapItemAdd.h"
#include "KwECmdMapItemDelete.h"
#include "KwECmdMapItemMove.h"
#include "KwECmdMapItemRename.h"
#include "KwECmdMapLineSetPoint.h"
#include "KwECmdMapLineSetStartX.h"
#include "KwECmdMapRectSetCorner.h"
#include "KwECmdMapRectSetRotation.h"
#include "KwEUndoStack.h"
#include "RyLineSegment.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapKindsFixture.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQTestWarnings.h"
#include "RyQUmboMapFromFileProducer.h"

namespace {

bool waitFor(const std::function<bool()> &condition)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 20000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return true;
}

TEST(KwECmdMapItemOnFile, EditsOfARealMapUndoAndSave)
{
  const char *mapsDir = std::getenv("RY_MAPS_DIR");
  if (mapsDir == nullptr)
    GTEST_SKIP() << "RY_MAPS_DIR is not set";
  QTemporaryDir dir(QDir::tempPath() + "/editwin-XXXXXX");
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("intel-lab.map");
  ASSERT_TRUE(QFile::copy(QString(mapsDir) + "/intel-lab.map", path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

  const int robotId = RyQEnv::getIt()->getNextRobotId();
  auto producer = std::make_unique<RyQUmboMapFromFileProducer>(robotId, path.toLocal8Bit().constData(),
                                                               "", "", true);
  producer->initProduction();
  RyQMapData *data = producer->getMapData();
  ASSERT_NE(data, nullptr);
  int reads = 0;
  int saves = 0;
  bool saveOk = false;
  QObject::connect(data, &RyQMapData::readComplete, [&](bool, const QString &) { ++reads; });
  QObject::connect(data, &RyQMapData::saveComplete, [&](bool ok, const QString &) {
    ++saves;
    saveOk = ok;
  });
  ASSERT_TRUE(waitFor([&] { return reads > 0; }));

  RyQCoordDataSubject *g1 = data->findObject("G1", true);
  RyQCoordDataSubject *g2 = data->findObject("G2", true);
  ASSERT_NE(g1, nullptr);
  ASSERT_NE(g2, nullptr);
  const QPoint start = g1->getPoint(0);

  {
    RyQMap map(data);
    KwEUndoStack stack;
    stack.push(new KwECmdMapItemRename(&map, g1, "Lobby"));
    stack.push(new KwECmdMapItemMove(&map, g1, 100, 0));
    stack.push(new KwECmdMapItemMove(&map, g1, 100, 50));
    stack.push(new KwECmdMapItemDelete(&map, {g2}));
    EXPECT_EQ(stack.undoDescriptions(),
              (QStringList{"Rename G1", "Move Lobby", "Delete G2 from map"}));
    EXPECT_EQ(g1->getPoint(0), start + QPoint(200, 50));
    EXPECT_EQ(data->findObject("G2", true), nullptr);

    stack.undo(3);
    EXPECT_EQ(g1->getPoint(0), start);
    EXPECT_EQ(g1->getMapObjectName(), "G1");
    EXPECT_EQ(data->findObject("G2", true), g2);
    EXPECT_TRUE(stack.isClean());
    stack.redo(3);
    EXPECT_FALSE(stack.isClean());

    data->save();
    ASSERT_TRUE(waitFor([&] { return saves > 0; }));
    EXPECT_TRUE(saveOk);
    stack.clear();
    stack.setClean();
    EXPECT_TRUE(stack.isClean());
    EXPECT_FALSE(stack.canUndo());
  }
  producer.reset();
  RyQEnv::getIt()->clearRobotMap(robotId);
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray text = saved.readAll();
  EXPECT_TRUE(text.contains("\"Lobby\""));
  EXPECT_FALSE(text.contains("\"G2\""));
  EXPECT_TRUE(text.contains("\"G3\""));
}

/// A map file read through the file producer into map data.
class OpenedMap
{
public:
  explicit OpenedMap(const QString &path)
    : myRobotId(RyQEnv::getIt()->getNextRobotId()),
      myProducer(std::make_unique<RyQUmboMapFromFileProducer>(
        myRobotId, path.toLocal8Bit().constData(), "", "", true))
  {
    myProducer->initProduction();
    RyQMapData *data = myProducer->getMapData();
    if (data != nullptr) {
      QObject::connect(data, &RyQMapData::readComplete, &myContext,
                       [this](bool ok, const QString &) { myReads += ok ? 1 : 100; });
      QObject::connect(data, &RyQMapData::saveComplete, &myContext,
                       [this](bool ok, const QString &) { mySaves += ok ? 1 : 100; });
    }
  }
  ~OpenedMap()
  {
    myProducer.reset();
    RyQEnv::getIt()->clearRobotMap(myRobotId);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool read() { return waitFor([this] { return myReads > 0; }) && myReads == 1; }
  /// Saves in place: true when this save, and every one before, held.
  bool save()
  {
    const int before = mySaves;
    data()->save();
    return waitFor([this, before] { return mySaves > before; }) && mySaves == before + 1;
  }
  RyQMapData *data() { return myProducer->getMapData(); }

private:
  int myRobotId;
  QObject myContext;
  std::unique_ptr<RyQUmboMapFromFileProducer> myProducer;
  int myReads = 0;
  int mySaves = 0;
};

/// The maps of every kind of object, built in and the map's own, written
/// to dir: each one's path and the names of its objects; empty when one
/// could not be written.
std::vector<std::pair<QString, std::vector<QString>>> writeKindsMaps(const QTemporaryDir &dir)
{
  const std::vector<std::pair<QByteArray, std::vector<QString>>> maps = {
      {ryqKindsMapText(), ryqKindsMapNames()}, {ryqOwnKindsMapText(), ryqOwnKindsMapNames()}};
  std::vector<std::pair<QString, std::vector<QString>>> written;
  for (const auto &[text, names] : maps) {
    const QString path = dir.filePath(QString("kinds%1.map").arg(written.size()));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
      return {};
    written.emplace_back(path, names);
  }
  return written;
}

/// The number of the map's items that show the object.
int itemsShowing(RyQMap &map, RyQCoordDataSubject *object)
{
  int count = 0;
  for (int layer : map.layerIds()) {
    const RyQMap::ItemList *items = map.layerItems(layer);
    for (int i = 0; items != nullptr && i < static_cast<int>(items->size()); ++i) {
      auto *item = dynamic_cast<RyQMapCoordItem *>(items->at(i));
      if (item != nullptr && item->subject() == object)
        ++count;
    }
  }
  return count;
}

TEST(KwECmdMapItemOnFile, StepsTakenBackBeforeTheMapHearsOfThemLeaveOneItemPerObject)
{
  // Keys typed ahead (Undo and Redo pressed quickly) are handled before the
  // map hears of the first change: an object deleted, put back and deleted
  // again, or added and taken back, has no item; one put back has one.
  // Every kind, built in or the map's own.
  QTemporaryDir dir(QDir::tempPath() + "/editwin-XXXXXX");
  const auto maps = writeKindsMaps(dir);
  ASSERT_EQ(maps.size(), 2u);
  for (const auto &[path, names] : maps) {
    {
      OpenedMap opened(path);
      ASSERT_TRUE(opened.read());
      RyQMapData *data = opened.data();
      RyQMap map(data);
      KwEUndoStack stack;
      RyQTestWarnings warnings;
      auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, 0);
        QCoreApplication::sendPostedEvents(nullptr, 0);
      };
      settle();
      for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        RyQCoordDataSubject *subject = data->findObject(name, true);
        ASSERT_NE(subject, nullptr);
        ASSERT_EQ(itemsShowing(map, subject), 1);

        stack.push(new KwECmdMapItemDelete(&map, {subject}));
        stack.undo();
        stack.redo();
        settle();
        EXPECT_EQ(data->findObject(name, true), nullptr);
        EXPECT_EQ(itemsShowing(map, subject), 0);

        stack.undo();
        stack.redo();
        stack.undo();
        settle();
        EXPECT_EQ(data->findObject(name, true), subject);
        EXPECT_EQ(itemsShowing(map, subject), 1);

        RyQCoordDataSubject *copy = subject->clone();
        ASSERT_NE(copy, nullptr);
        copy->setMapObjectName(name + " 2");
        stack.push(new KwECmdMapItemAdd(&map, copy));
        stack.undo();
        settle();
        EXPECT_EQ(data->findObject(name + " 2", true), nullptr);
        EXPECT_EQ(itemsShowing(map, copy), 0);
        stack.redo();
        settle();
        EXPECT_EQ(itemsShowing(map, copy), 1);
        stack.undo();
        settle();
        EXPECT_EQ(itemsShowing(map, copy), 0);
      }
      EXPECT_EQ(warnings.assertLines(), "");
      ASSERT_TRUE(opened.save());
      stack.clear();
    }
    OpenedMap reopened(path);
    ASSERT_TRUE(reopened.read());
    for (const QString &name : names) {
      EXPECT_NE(reopened.data()->findObject(name, true), nullptr) << name.toStdString();
      EXPECT_EQ(reopened.data()->findObject(name + " 2", true), nullptr) << name.toStdString();
    }
  }
}

TEST(KwECmdMapItemOnFile, EveryKindOfObjectIsReopenedWhereItWasLeftAfterEditsAndUndo)
{
  // The built-in kinds, and the kinds a map declares itself.
  QTemporaryDir dir(QDir::tempPath() + "/editwin-XXXXXX");
  const auto maps = writeKindsMaps(dir);
  ASSERT_EQ(maps.size(), 2u);
  for (const auto &[path, names] : maps) {
    std::map<QString, QPolygon> shown;
    std::map<QString, double> rotations;
    {
      OpenedMap opened(path);
      ASSERT_TRUE(opened.read());
      RyQMapData *data = opened.data();
      RyQMap map(data);
      KwEUndoStack stack;
      for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        RyQCoordDataSubject *subject = data->findObject(name, true);
        ASSERT_NE(subject, nullptr);
        // Every object moved; an area then resized and turned, the turn
        // undone and done again, and turned once more and undone.
        stack.push(new KwECmdMapItemMove(&map, subject, 2000, -700));
        if (auto *rect = qobject_cast<RyQRectData *>(subject)) {
          stack.push(new KwECmdMapRectSetCorner(&map, rect, 2, rect->getCorner(2) + QPoint(300, 200)));
          stack.push(new KwECmdMapRectSetRotation(&map, rect, rect->getRotation() + 30));
          stack.undo();
          stack.redo();
          stack.push(new KwECmdMapRectSetRotation(&map, rect, rect->getRotation() + 45));
          stack.undo();
          rotations[name] = rect->getRotation();
        }
        shown[name] = subject->getPoints();
      }
      ASSERT_TRUE(opened.save());
      stack.clear();
    }
    OpenedMap reopened(path);
    ASSERT_TRUE(reopened.read());
    for (const QString &name : names) {
      SCOPED_TRACE(name.toStdString());
      RyQCoordDataSubject *subject = reopened.data()->findObject(name, true);
      ASSERT_NE(subject, nullptr);
      const QPolygon points = subject->getPoints();
      ASSERT_EQ(points.size(), shown[name].size());
      auto *rect = qobject_cast<RyQRectData *>(subject);
      if (rect != nullptr) {
        EXPECT_NEAR(std::fmod(rect->getRotation() - rotations[name] + 360, 360), 0, 1e-6);
      }
      // A turned area's corners meet those shown within a millimetre; the
      // others exactly.
      const int tolerance = rect != nullptr ? 1 : 0;
      for (int i = 0; i < points.size(); ++i) {
        EXPECT_LE(std::abs(points[i].x() - shown[name][i].x()), tolerance) << i;
        EXPECT_LE(std::abs(points[i].y() - shown[name][i].y()), tolerance) << i;
      }
    }
  }
}

/// A map whose object lines the editor shows otherwise than they stand:
/// turned lines (built in and of the map's own kind), icon names other
/// than ICON, an area's corners the other way round (turned too, and
/// turned by more than half a turn), coordinates with fractions, a point
/// kind without headings whose line gives one.
QByteArray oddLinesMapText()
{
  return "2D-Map\n"
         "MinPos: -10000 -10000\n"
         "MaxPos: 10000 10000\n"
         "NumPoints: 2\n"
         "Resolution: 10\n"
         "MapInfo: BoundaryType Name=Rail\n"
         "MapInfo: SectorType Name=Slow\n"
         "MapInfo: LocationType Name=Spot Heading=None\n"
         "MapInfo: GoalType Name=Pickup Heading=Required\n"
         "Vizev: ForbiddenLine 5000 5000 30.000000 \"\" ICON \"FL9\" 4000 5000 6000 5000\n"
         "Vizev: ForbiddenLine 0 0 -120.5 \"\" MyLine \"FL8\" -100 200 1100 200\n"
         "Vizev: Goal 100 100 0.000000 \"\" STAR \"G9\"\n"
         "Vizev: Goal 100.4 200.6 0.000000 \"\" ICON \"G4\"\n"
         "Vizev: GoalWithHeading -300.5 700.25 33.5 \"a goal\" ICON \"G5\"\n"
         "Vizev: Dock 2000 1000 90 \"\" DockIcon \"D1\"\n"
         "Vizev: ForbiddenArea 0 0 0.000000 \"\" ICON \"FA5\" 10000 10000 8000 8000\n"
         "Vizev: ForbiddenArea 0 0 30.000000 \"\" MyIcon \"FR2\" 1000 2000 2000 1000\n"
         "Vizev: ForbiddenArea 100 100 200.000000 \"\" ICON \"FA7\" -1000 -1000 -3000 -2000\n"
         "Vizev: RobotHome 0 0 45.000000 \"\" ICON \"H1\" 2000 -7000 4000 -5000\n"
         "Vizev: RobotHome -7000.7 7000.2 10.5 \"\" HOMEICON \"HP\"\n"
         "Vizev: Rail 0 0 30.000000 \"\" ICON \"R9\" 1000 -2000 3000 -2000\n"
         "Vizev: Slow 12 34 -30.000000 \"\" MyIcon \"S9\" 3000 2500 1000 1000\n"
         "Vizev: Spot 500 -500 45.000000 \"\" ICON \"SP9\"\n"
         "Vizev: PickupWithHeading 10.5 20 10 \"\" Cup \"P9\"\n"
         "DATA\n"
         "-10000 -10000\n"
         "10000 10000\n";
}

QByteArray fileBytes(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// The object lines of a map file, sorted.
std::vector<std::string> objectLinesOf(const QByteArray &text)
{
  std::vector<std::string> lines;
  for (const QByteArray &line : text.split('\n'))
    if (line.startsWith("Vizev: "))
      lines.push_back(line.toStdString());
  std::sort(lines.begin(), lines.end());
  return lines;
}

/// The lines of after that are not in before, and those of before that
/// are not in after (as multisets).
std::pair<std::vector<std::string>, std::vector<std::string>> lineChanges(const QByteArray &before,
                                                                          const QByteArray &after)
{
  std::multiset<std::string> was;
  for (const QByteArray &line : before.split('\n'))
    was.insert(line.toStdString());
  std::vector<std::string> added;
  for (const QByteArray &line : after.split('\n')) {
    auto iter = was.find(line.toStdString());
    if (iter != was.end())
      was.erase(iter);
    else
      added.push_back(line.toStdString());
  }
  return {added, std::vector<std::string>(was.begin(), was.end())};
}

/// An object as a robot reads it from the file: its line, its icon name,
/// where it stands (a point's position; a line's or an area's corners in
/// map coordinates, turned by its heading: for a line its ends) and its
/// heading.
struct RobotReading
{
  std::string line;
  std::string icon;
  std::vector<QPointF> points;
  double heading = 0;
};

std::map<std::string, RobotReading> robotReadings(const QString &path)
{
  std::map<std::string, RobotReading> readings;
  RyMapSimple map("");
  map.setQuiet(true);
  EXPECT_TRUE(map.readFile(path.toLocal8Bit().constData())) << path.toStdString();
  for (RyMapObject *object : *map.getMapObjects()) {
    RobotReading &reading = readings[object->getName()];
    reading.line = object->toString();
    reading.icon = object->getIconName();
    reading.heading = object->getPose().getTh();
    if (!object->isLineOrRegion()) {
      reading.points.emplace_back(object->getPose().getX(), object->getPose().getY());
      continue;
    }
    for (const RyLineSegment &edge : object->getEdgeSegments())
      reading.points.emplace_back(edge.getX1(), edge.getY1());
  }
  return readings;
}

/// Whether a robot reads the object of after where it read the one of
/// before, moved by the offset: a point at its position, a line at its ends
/// (corners 0 and 2 of its rectangle), an area at its four corners in any
/// order; each within the millimetre the map shows.
::testing::AssertionResult isReadMoved(const RobotReading &before, const RobotReading &after,
                                       bool isLine, const QPointF &offset)
{
  std::vector<QPointF> expected = before.points;
  std::vector<QPointF> found = after.points;
  if (isLine && expected.size() == 4 && found.size() == 4) {
    expected = {expected[0], expected[2]};
    found = {found[0], found[2]};
  }
  if (expected.size() != found.size())
    return ::testing::AssertionFailure() << after.line << " has " << found.size()
                                         << " points, not " << expected.size();
  for (const QPointF &point : expected) {
    const QPointF want = point + offset;
    const bool isFound = std::any_of(found.begin(), found.end(), [&](const QPointF &p) {
      return std::abs(p.x() - want.x()) <= 1.01 && std::abs(p.y() - want.y()) <= 1.01;
    });
    if (!isFound)
      return ::testing::AssertionFailure()
             << "a robot reads no point at " << want.x() << "," << want.y() << " in "
             << after.line << " (was " << before.line << ")";
  }
  return ::testing::AssertionSuccess();
}

/// The names of a map file's objects.
std::vector<QString> objectNamesOf(const QString &path)
{
  std::vector<QString> names;
  for (const auto &[name, reading] : robotReadings(path))
    names.push_back(QString::fromStdString(name));
  return names;
}

/// One road a user takes through the map's objects before a save: what
/// the road does (all objects in the map data, the stack, the map), and
/// whether the file's lines must then be those read, byte for byte.
struct Road
{
  const char *what;
  std::function<void(RyQMap &, KwEUndoStack &, const std::vector<RyQCoordDataSubject *> &)> take;
};

const QPoint STEP(1000, -500);
const QPoint COPY_OFFSET(300, 300);

/// The roads after which every line is the one read: nothing, a move
/// taken back, undone, undone and redone, a deletion undone.
const std::vector<Road> &asReadRoads()
{
  static const std::vector<Road> roads = {
    {"moved and moved back",
     [](RyQMap &map, KwEUndoStack &stack, const std::vector<RyQCoordDataSubject *> &objects) {
       for (RyQCoordDataSubject *object : objects)
         stack.push(new KwECmdMapItemMove(&map, object, STEP.x(), STEP.y()));
       for (RyQCoordDataSubject *object : objects)
         stack.push(new KwECmdMapItemMove(&map, object, -STEP.x(), -STEP.y()));
     }},
    {"moved and undone",
     [](RyQMap &map, KwEUndoStack &stack, const std::vector<RyQCoordDataSubject *> &objects) {
       for (RyQCoordDataSubject *object : objects)
         stack.push(new KwECmdMapItemMove(&map, object, STEP.x(), STEP.y()));
       stack.undo(static_cast<int>(objects.size()));
     }},
    {"moved, undone, redone and moved back",
     [](RyQMap &map, KwEUndoStack &stack, const std::vector<RyQCoordDataSubject *> &objects) {
       for (RyQCoordDataSubject *object : objects)
         stack.push(new KwECmdMapItemMove(&map, object, STEP.x(), STEP.y()));
       stack.undo(static_cast<int>(objects.size()));
       stack.redo(static_cast<int>(objects.size()));
       for (RyQCoordDataSubject *object : objects)
         stack.push(new KwECmdMapItemMove(&map, object, -STEP.x(), -STEP.y()));
     }},
    {"cut and undone",
     [](RyQMap &map, KwEUndoStack &stack, const std::vector<RyQCoordDataSubject *> &objects) {
       stack.push(new KwECmdMapItemDelete(
         &map, QList<RyQCoordDataSubject *>(objects.begin(), objects.end())));
       stack.undo();
     }},
  };
  return roads;
}

/// A map of odd lines opened and saved through the editor's commands: the
/// file it was read from, the file its first save wrote (whose lines are
/// then those of every save of a road that leaves them as read).
class KwEMapLinesAsReadTest : public ::testing::Test
{
protected:
  /// The maps of the table: the odd lines, and every kind built in and
  /// of the map's own with its lines as the editor writes them.
  static std::vector<QByteArray> mapTexts()
  {
    return {oddLinesMapText(), ryqKindsMapText(), ryqOwnKindsMapText()};
  }

  /// Opens the file, takes the road, saves in place and returns the
  /// objects' kinds by name (whether each is a line).
  std::map<std::string, bool> takeRoadAndSave(const QString &path, const Road &road)
  {
    SCOPED_TRACE(road.what);
    std::map<std::string, bool> isLine;
    OpenedMap opened(path);
    EXPECT_TRUE(opened.read());
    RyQMapData *data = opened.data();
    RyQMap map(data);
    KwEUndoStack stack;
    std::vector<RyQCoordDataSubject *> objects;
    for (const QString &name : objectNamesOf(path)) {
      RyQCoordDataSubject *object = data->findObject(name, true);
      EXPECT_NE(object, nullptr) << name.toStdString();
      if (object == nullptr)
        continue;
      objects.push_back(object);
      isLine[name.toStdString()] = qobject_cast<RyQLineData *>(object) != nullptr;
    }
    road.take(map, stack, objects);
    EXPECT_TRUE(opened.save());
    stack.clear();
    return isLine;
  }

  QTemporaryDir myDir{QDir::tempPath() + "/asread-XXXXXX"};
};

} // namespace

// Every line nobody edited goes back byte for byte: the first save (which
// writes every section), and a save after each road that leaves the
// objects where they were read (moved and moved back, undone, redone and
// moved back, cut and undone), whatever the line held that the editor does
// not show.
TEST_F(KwEMapLinesAsReadTest, LinesNobodyEditedAreWrittenBackByteForByteOnEveryRoad)
{
  ASSERT_TRUE(myDir.isValid());
  RyQTestWarnings warnings;
  int mapIndex = 0;
  for (const QByteArray &text : mapTexts()) {
    SCOPED_TRACE(text.toStdString());
    const QString source = myDir.filePath(QString("source%1.map").arg(mapIndex));
    const QString first = myDir.filePath(QString("first%1.map").arg(mapIndex));
    ++mapIndex;
    ASSERT_TRUE(writeBytes(source, text));
    ASSERT_TRUE(writeBytes(first, text));
    takeRoadAndSave(first, {"no edit", [](RyQMap &, KwEUndoStack &,
                                          const std::vector<RyQCoordDataSubject *> &) {}});
    const QByteArray saved = fileBytes(first);
    EXPECT_EQ(objectLinesOf(saved), objectLinesOf(text)) << saved.toStdString();
    for (const Road &road : asReadRoads()) {
      const QString path = myDir.filePath("road.map");
      QFile::remove(path);
      ASSERT_TRUE(QFile::copy(first, path));
      takeRoadAndSave(path, road);
      const auto [added, gone] = lineChanges(saved, fileBytes(path));
      EXPECT_TRUE(added.empty() && gone.empty())
        << road.what << ": written anew\n  "
        << (added.empty() ? std::string() : added.front()) << "\nin place of\n  "
        << (gone.empty() ? std::string() : gone.front());
    }
  }
  EXPECT_EQ(warnings.assertLines(), "");
}

// An edit of other objects leaves every line of those nobody touched as it
// was read: a goal added, and every object duplicated.  A copy keeps what
// its object's line held that the editor does not show (the icon name) and
// lies where the map showed it, as a robot reads it, a turned line too.
TEST_F(KwEMapLinesAsReadTest, AnEditElsewhereAndCopiesLeaveTheOtherLinesAsRead)
{
  ASSERT_TRUE(myDir.isValid());
  RyQTestWarnings warnings;
  int mapIndex = 0;
  for (const QByteArray &text : mapTexts()) {
    SCOPED_TRACE(text.toStdString());
    const QString source = myDir.filePath(QString("source%1.map").arg(mapIndex));
    ++mapIndex;
    ASSERT_TRUE(writeBytes(source, text));
    const std::map<std::string, RobotReading> read = robotReadings(source);

    const QString added = myDir.filePath("added.map");
    ASSERT_TRUE(writeBytes(added, text));
    takeRoadAndSave(added, {"a goal added elsewhere", [](RyQMap &map, KwEUndoStack &stack,
                                                         const std::vector<RyQCoordDataSubject *> &) {
                              RyQMapData *data = map.mapData();
                              RyQCoordDataSubject *prototype =
                                data->getPrototypeMgr()->subjectPrototype("Goal");
                              if (prototype == nullptr) // a map of its own goal kinds
                                prototype = data->getPrototypeMgr()->subjectPrototype("Pickup");
                              ASSERT_NE(prototype, nullptr);
                              auto *goal = qobject_cast<RyQPoseData *>(prototype->clone());
                              ASSERT_NE(goal, nullptr);
                              goal->setMapObjectName("Added");
                              goal->setPosition(-9000, -9000);
                              stack.push(new KwECmdMapItemAdd(&map, goal));
                            }});
    std::vector<std::string> lines = objectLinesOf(fileBytes(added));
    const auto newLine = std::find_if(lines.begin(), lines.end(), [](const std::string &line) {
      return line.find("\"Added\"") != std::string::npos;
    });
    ASSERT_NE(newLine, lines.end());
    lines.erase(newLine);
    EXPECT_EQ(lines, objectLinesOf(text));

    const QString copied = myDir.filePath("copied.map");
    ASSERT_TRUE(writeBytes(copied, text));
    const std::map<std::string, bool> isLine = takeRoadAndSave(
      copied, {"every object duplicated", [](RyQMap &map, KwEUndoStack &stack,
                                             const std::vector<RyQCoordDataSubject *> &objects) {
                 for (RyQCoordDataSubject *object : objects) {
                   RyQCoordDataSubject *copy = object->clone();
                   copy->setMapObjectName(object->getMapObjectName() + "_Copy");
                   copy->translate(COPY_OFFSET.x(), COPY_OFFSET.y());
                   stack.push(new KwECmdMapItemAdd(&map, copy));
                 }
               }});
    const std::map<std::string, RobotReading> written = robotReadings(copied);
    for (const auto &[name, reading] : read) {
      SCOPED_TRACE(name);
      ASSERT_EQ(written.count(name), 1u);
      EXPECT_EQ(written.at(name).line, reading.line);
      ASSERT_EQ(written.count(name + "_Copy"), 1u);
      const RobotReading &copy = written.at(name + "_Copy");
      EXPECT_EQ(copy.icon, reading.icon) << copy.line;
      EXPECT_TRUE(isReadMoved(reading, copy, isLine.at(name), COPY_OFFSET));
    }
  }
  EXPECT_EQ(warnings.assertLines(), "");
}

// Edited, an object lies where the user put it as a robot reads it: moved,
// a turned line (built in or of the map's own kind) moves by the drag and
// no more, and every object keeps its icon name; a line's end dragged or
// typed into its property box lies where it was put, and undone the line
// is written back as it was read.
TEST_F(KwEMapLinesAsReadTest, EditedObjectsLieWhereTheUserPutThemAsARobotReadsThem)
{
  ASSERT_TRUE(myDir.isValid());
  RyQTestWarnings warnings;
  const QString source = myDir.filePath("source.map");
  ASSERT_TRUE(writeBytes(source, oddLinesMapText()));
  const std::map<std::string, RobotReading> read = robotReadings(source);

  const QString moved = myDir.filePath("moved.map");
  ASSERT_TRUE(writeBytes(moved, oddLinesMapText()));
  const std::map<std::string, bool> isLine = takeRoadAndSave(
    moved, {"every object moved, undone and redone",
            [](RyQMap &map, KwEUndoStack &stack, const std::vector<RyQCoordDataSubject *> &objects) {
              for (RyQCoordDataSubject *object : objects)
                stack.push(new KwECmdMapItemMove(&map, object, STEP.x(), STEP.y()));
              stack.undo(static_cast<int>(objects.size()));
              stack.redo(static_cast<int>(objects.size()));
            }});
  const std::map<std::string, RobotReading> written = robotReadings(moved);
  for (const auto &[name, reading] : read) {
    SCOPED_TRACE(name);
    ASSERT_EQ(written.count(name), 1u);
    EXPECT_NE(written.at(name).line, reading.line);
    EXPECT_EQ(written.at(name).icon, reading.icon);
    EXPECT_TRUE(isReadMoved(reading, written.at(name), isLine.at(name), STEP));
    if (!isLine.at(name))
    {
      EXPECT_NEAR(written.at(name).heading, reading.heading, 1e-9);
    }
  }
  // Coordinates with fractions are shown, and so written once edited, at
  // the nearest millimetre.
  EXPECT_EQ(written.at("G4").line, "Goal 1100 -299 0.000000 \"\" ICON \"G4\"");
  EXPECT_EQ(written.at("HP").line, "RobotHome -6001 6500 10.500000 \"\" HOMEICON \"HP\"");

  // The turned line's end dragged and its start typed in, undone and
  // redone: each lies where it was put, the other end where the robot read
  // it.  Undone, the line is the one read.
  for (const char *name : {"FL9", "R9"}) {
    SCOPED_TRACE(name);
    const RobotReading &was = read.at(name);
    const QPoint end(7000, 8000);
    const int startX = -1234;
    for (const bool isRedone : {true, false}) {
      const QString resized = myDir.filePath("resized.map");
      QFile::remove(resized);
      ASSERT_TRUE(writeBytes(resized, oddLinesMapText()));
      OpenedMap opened(resized);
      ASSERT_TRUE(opened.read());
      RyQMap map(opened.data());
      KwEUndoStack stack;
      auto *line = qobject_cast<RyQLineData *>(opened.data()->findObject(name, true));
      ASSERT_NE(line, nullptr);
      // Shown where the robot reads it.
      EXPECT_EQ(line->getStartPoint(),
                QPoint(std::lround(was.points[0].x()), std::lround(was.points[0].y())));
      EXPECT_EQ(line->getEndPoint(),
                QPoint(std::lround(was.points[2].x()), std::lround(was.points[2].y())));
      stack.push(new KwECmdMapLineSetPoint(&map, line, true, end));
      stack.push(new KwECmdMapLineSetStartX(&map, line, startX));
      stack.undo(2);
      if (isRedone)
        stack.redo(2);
      ASSERT_TRUE(opened.save());
      stack.clear();
      const RobotReading is = robotReadings(resized).at(name);
      if (!isRedone) {
        EXPECT_EQ(is.line, was.line);
        continue;
      }
      ASSERT_EQ(is.points.size(), 4u);
      EXPECT_EQ(is.icon, was.icon);
      EXPECT_NEAR(is.points[0].x(), startX, 1e-9) << is.line;
      EXPECT_NEAR(is.points[0].y(), was.points[0].y(), 0.51) << is.line;
      EXPECT_NEAR(is.points[2].x(), end.x(), 1e-9) << is.line;
      EXPECT_NEAR(is.points[2].y(), end.y(), 1e-9) << is.line;
    }
  }
  EXPECT_EQ(warnings.assertLines(), "");
}

namespace {
} // namespace
