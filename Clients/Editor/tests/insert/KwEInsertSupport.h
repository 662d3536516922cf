#ifndef KWEINSERTSUPPORT_H
#define KWEINSERTSUPPORT_H

// A map open in the main window's edit window, into which the tests insert
// another map, and a way to compare what a map data holds with a file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapInsertData.h"
#include "KwEMapInserter.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "RyConfigArg.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQUmboMapFromFileProducer.h"

/// What a map holds, in an order that does not depend on how it got there:
/// each scan type's points (sorted), each object type's objects as name
/// and points (sorted), the parameter values of the objects that have
/// them, and for a file read, the lines it could not use.  The scan bounds
/// are kept for messages only: the display widens them in memory to take
/// in its items, and the writer writes the bounds of the points.
struct KwEMapContent {
  std::map<QString, std::vector<std::pair<int, int>>> points;
  std::map<QString, std::pair<QPoint, QPoint>> bounds;
  std::map<QString, std::vector<std::pair<QString, std::vector<std::pair<int, int>>>>> objects;
  /// "type name" -> "parameter=value ..." of each object with parameters.
  std::map<QString, QString> values;
  QStringList unread;

  /// The object's parameter values as text, in their order.
  static QString valuesOf(RyQCoordDataSubject *object)
  {
    QStringList values;
    object->lock();
    if (object->params() != nullptr)
      for (const RyConfigArg &param : *object->params()) {
        QString value;
        switch (param.getType()) {
        case RyConfigArg::INT:
          value = QString::number(param.getInt());
          break;
        case RyConfigArg::DOUBLE:
          value = QString::number(param.getDouble(), 'g', 17);
          break;
        case RyConfigArg::BOOL:
          value = param.getBool() ? "true" : "false";
          break;
        case RyConfigArg::STRING:
          value = QString::fromLatin1(param.getString() != nullptr ? param.getString() : "");
          break;
        default:
          break;
        }
        values.append(QString::fromLatin1(param.getName()) + "=" + value);
      }
    object->unlock();
    return values.join(' ');
  }

  static KwEMapContent of(RyQMapData *data)
  {
    KwEMapContent content;
    for (const QString &type : data->scanTypeList()) {
      const QByteArray name = type.toLatin1();
      std::vector<std::pair<int, int>> &points = content.points[type];
      for (const QPoint &p : data->points(name.constData()))
        points.emplace_back(p.x(), p.y());
      std::sort(points.begin(), points.end());
      content.bounds[type] = {data->minPos(name.constData()), data->maxPos(name.constData())};
    }
    for (const QString &type : data->getPrototypeMgr()->registeredTypes()) {
      auto &objects = content.objects[type];
      for (RyQCoordDataSubject *object : data->objects(type, true)) {
        std::vector<std::pair<int, int>> points;
        for (const QPoint &p : object->getPoints())
          points.emplace_back(p.x(), p.y());
        objects.emplace_back(object->getMapObjectName(), points);
        const QString values = valuesOf(object);
        if (!values.isEmpty())
          content.values[type + " " + object->getMapObjectName()] = values;
      }
      std::sort(objects.begin(), objects.end());
      if (objects.empty())
        content.objects.erase(type);
    }
    return content;
  }
  bool operator==(const KwEMapContent &other) const
  {
    return points == other.points && objects == other.objects && values == other.values &&
           unread == other.unread;
  }
  /// The first difference, for a failure message.
  std::string diff(const KwEMapContent &other) const
  {
    for (const auto &type : points) {
      auto it = other.points.find(type.first);
      if (it == other.points.end())
        return "scan type only here: " + type.first.toStdString();
      if (it->second.size() != type.second.size())
        return "points of " + type.first.toStdString() + ": " +
               std::to_string(type.second.size()) + " vs " + std::to_string(it->second.size());
      if (it->second != type.second)
        return "points of " + type.first.toStdString() + " differ";
    }
    for (const auto &type : objects) {
      auto it = other.objects.find(type.first);
      if (it == other.objects.end())
        return "objects only here: " + type.first.toStdString();
      if (it->second.size() != type.second.size())
        return "objects of " + type.first.toStdString() + ": " +
               std::to_string(type.second.size()) + " vs " + std::to_string(it->second.size());
      for (size_t i = 0; i < type.second.size(); ++i)
        if (type.second[i] != it->second[i])
          return "object " + type.second[i].first.toStdString() + " vs " +
                 it->second[i].first.toStdString();
    }
    if (objects.size() != other.objects.size())
      return "object types: " + std::to_string(objects.size()) + " vs " +
             std::to_string(other.objects.size());
    for (const auto &type : bounds) {
      auto it = other.bounds.find(type.first);
      if (it != other.bounds.end() && it->second != type.second)
        return "bounds of " + type.first.toStdString() + ": (" +
               std::to_string(type.second.first.x()) + "," +
               std::to_string(type.second.first.y()) + ")-(" +
               std::to_string(type.second.second.x()) + "," +
               std::to_string(type.second.second.y()) + ") vs (" +
               std::to_string(it->second.first.x()) + "," + std::to_string(it->second.first.y()) +
               ")-(" + std::to_string(it->second.second.x()) + "," +
               std::to_string(it->second.second.y()) + ")";
    }
    if (values != other.values)
      for (const auto &object : values)
        if (other.values.count(object.first) == 0 ||
            other.values.at(object.first) != object.second)
          return "values of " + object.first.toStdString() + ": " +
                 object.second.toStdString() + " vs " +
                 (other.values.count(object.first) == 0
                      ? std::string("none")
                      : other.values.at(object.first).toStdString());
    if (values.size() != other.values.size())
      return "objects with values: " + std::to_string(values.size()) + " vs " +
             std::to_string(other.values.size());
    if (unread != other.unread)
      return "unread lines: " + unread.join(" | ").toStdString() + " vs " +
             other.unread.join(" | ").toStdString();
    return points.size() != other.points.size() ? "scan types differ" : "";
  }
};

/// The content of a map file, read by the map producer as a window reads
/// it.  A copy is read, so that the map data of a window that has the file
/// open is not the one read.
inline KwEMapContent kweReadMapContent(const QString &path)
{
  static int ourCopies = 0;
  const QString copy = path + ".read" + QString::number(++ourCopies) + ".map";
  QFile::remove(copy);
  EXPECT_TRUE(QFile::copy(path, copy));
  const int robotId = RyQEnv::getIt()->getNextRobotId();
  auto producer = std::make_unique<RyQUmboMapFromFileProducer>(
      robotId, copy.toLocal8Bit().constData(), "", "", true);
  producer->initProduction();
  RyQMapData *data = producer->getMapData();
  EXPECT_NE(data, nullptr);
  if (data == nullptr)
    return KwEMapContent();
  bool isRead = false;
  QObject::connect(data, &RyQMapData::readComplete, [&](bool, const QString &) { isRead = true; });
  EXPECT_TRUE(kweWaitFor([&] { return isRead; }));
  KwEMapContent content = KwEMapContent::of(data);
  content.unread = producer->loadErrorLines();
  const RyQNullableString name = data->mapId();
  producer.reset();
  RyQEnv::getIt()->clearRobotMap(robotId);
  RyQEnv::getIt()->deleteMapData(name);
  QFile::remove(copy);
  return content;
}

/// A test with a map open in a shown main window; SetUp() of a subclass
/// calls openMap().
class KwEInsertTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
  }

  void TearDown() override
  {
    if (window != nullptr && window->undoStack() != nullptr) {
      window->undoStack()->clear();
      window->undoStack()->setClean();
    }
    myMain.reset();
    settle();
    RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  static void settle()
  {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  /// Opens the file in the main window and waits until it is shown.
  void openMap(const QString &path)
  {
    myMain = std::make_unique<Main>();
    myMain->resize(1200, 900);
    myMain->show();
    myMain->addEditWindow(path);
    window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kweWaitFor([this] {
      return window->mapData() != nullptr && window->mapData()->isInitialized() &&
             window->map() != nullptr && window->map()->hasPoints();
    }));
    if (QMdiSubWindow *sub = myMain->getWorkspace()->currentSubWindow())
      sub->showMaximized();
    settle();
    inserter = window->mapInserter();
    ASSERT_NE(inserter, nullptr);
  }

  /// Starts inserting the file and waits until the map is placed.
  void startInsert(const QString &path)
  {
    inserter->startInsert(path);
    ASSERT_TRUE(kweWaitFor([this] { return inserter->state() == KwEMapInserter::INSERTING; }));
    ASSERT_NE(inserter->mapInsertData(), nullptr);
    ASSERT_NE(inserter->mapInsertData()->mapData(), nullptr);
  }

  /// Merges and waits until the insert has ended.
  void merge()
  {
    bool isComplete = false;
    const QMetaObject::Connection done =
        QObject::connect(inserter, &KwEMapInserter::insertComplete, [&] { isComplete = true; });
    inserter->mergeInsert();
    const bool isDone = kweWaitFor([&] { return isComplete; });
    // Gone with this call's flag: a later merge must not set it.
    QObject::disconnect(done);
    ASSERT_TRUE(isDone);
    settle();
  }

  class Main : public KwEMainWindow
  {
  public:
    Main() { init(); }
  };

  QTemporaryDir myDir{QDir::tempPath() + "/insert-XXXXXX"};
  bool myWasAutoDelete = false;
  std::unique_ptr<Main> myMain;
  KwEEditMapWindow *window = nullptr;
  KwEMapInserter *inserter = nullptr;
};

#endif
