// Map object commands on maps loaded and saved back through the file
// producer: a real building's map, and a map with every kind of object
// moved, turned, resized, undone and redone, then reopened.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "KwECmdMapItemAdd.h"
#include "KwECmdMapItemDelete.h"
#include "KwECmdMapItemMove.h"
#include "KwECmdMapItemRename.h"
#include "KwECmdMapRectSetCorner.h"
#include "KwECmdMapRectSetRotation.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapKindsFixture.h"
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
  bool save()
  {
    data()->save();
    return waitFor([this] { return mySaves > 0; }) && mySaves == 1;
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

} // namespace
