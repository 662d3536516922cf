// Map object commands on a map of a real building, loaded and saved back
// through the file producer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <memory>

#include "KwECmdMapItemDelete.h"
#include "KwECmdMapItemMove.h"
#include "KwECmdMapItemRename.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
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

} // namespace
