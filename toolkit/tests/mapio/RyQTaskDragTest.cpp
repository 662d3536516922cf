// Tasks dragged as "application/x-ryqtask" data: encoded as route info
// lines, decoded into new tasks against the map they are dropped on, and
// payloads from elsewhere refused when they are too large or not text.

#include <gtest/gtest.h>

#include <QMimeData>
#include <QWidget>
#include <memory>

#include "RyConfigArg.h"
#include "RyQGoalTaskData.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMapData.h"
#include "RyQTestWarnings.h"
#include "RyQRouteData.h"
#include "RyQRouteInfo.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskDrag.h"
#include "RyQTaskListData.h"

using namespace RyQSectionTest;

namespace {

class RyQTaskDragTest : public SectionFixture
{
protected:
  void TearDown() override
  {
    for (RyQTaskData *task : myDecoded)
      delete task;
    SectionFixture::TearDown();
  }
  /// Decodes and keeps the tasks for deletion.
  QList<RyQTaskData *> decode(const QByteArray &payload, RyQMapData *dropMap)
  {
    QMimeData mime;
    mime.setData(RyQTaskDrag::MIME_TYPE, payload);
    const QList<RyQTaskData *> tasks = RyQTaskDrag::decode(&mime, dropMap);
    myDecoded.append(tasks);
    return tasks;
  }
  static QString text(const QByteArray &payload)
  {
    return QString::fromUtf8(payload.left(payload.size() - 1));
  }

  QList<RyQTaskData *> myDecoded;
};

RyQTaskListData *patrolList(RyQMapData *mapData)
{
  return mapData->taskList(RyQMapData::ROUTE_LIST)->findTask("Patrol")->taskList(0);
}

} // namespace

TEST_F(RyQTaskDragTest, TasksEncodeAsRouteInfoLinesAndDecodeInOrder)
{
  auto loaded = load(basicMap(), 7401);
  ASSERT_TRUE(loaded);
  RyQMapData *mapData = loaded->mapData();
  RyQTaskListData *patrol = patrolList(mapData);
  ASSERT_EQ(2, patrol->count());
  RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(patrol->task(0));
  ASSERT_NE(nullptr, goalTask);
  RyQTaskData *wait = patrol->task(1);
  RyQTaskData *route = mapData->taskList(RyQMapData::ROUTE_LIST)->findTask("Quick");

  QWidget source;
  RyQTaskDrag drag(Qt::MoveAction, {goalTask, wait, route}, &source);
  const QByteArray payload = drag.mimeData()->data(RyQTaskDrag::MIME_TYPE);
  ASSERT_FALSE(payload.isEmpty());
  EXPECT_EQ('\0', payload.back());
  EXPECT_EQ(QString("GoalTask \"goto\" \"G1\";_goalBefore \"G1\";Task \"Wait\" 7;"
                    "RouteTask \"Quick\";"),
            text(payload));

  const QList<RyQTaskData *> tasks = decode(payload, nullptr);
  ASSERT_EQ(3, tasks.size());
  RyQGoalTaskData *goalCopy = qobject_cast<RyQGoalTaskData *>(tasks.at(0));
  ASSERT_NE(nullptr, goalCopy);
  EXPECT_EQ(goalTask->goalData(), goalCopy->goalData());
  EXPECT_TRUE(goalCopy->isTaskListEnabled(1));
  EXPECT_EQ(QString("Wait"), tasks.at(1)->taskName());
  EXPECT_EQ(7, tasks.at(1)->params()->front().getInt());
  RyQMacroRefTaskData *routeRef = qobject_cast<RyQMacroRefTaskData *>(tasks.at(2));
  ASSERT_NE(nullptr, routeRef);
  EXPECT_EQ(route, routeRef->getRefTask());
  // The copies belong to the caller, not to any list of the map.
  for (RyQTaskData *task : tasks)
    EXPECT_EQ(nullptr, task->parentTaskList());
  // Decoding leaves nothing behind for the next section or drop.
  EXPECT_EQ(nullptr, RyQRouteInfo::currentTask());
  EXPECT_EQ(nullptr, RyQRouteInfo::currentTaskList());
}

TEST_F(RyQTaskDragTest, ADropDecodesAgainstTheMapItIsDroppedOn)
{
  auto from = load(basicMap(), 7402);
  ASSERT_TRUE(from);
  RyQTaskData *wait = patrolList(from->mapData())->task(1);
  const QByteArray payload = RyQTaskDrag::encode({wait});
  ASSERT_FALSE(payload.isEmpty());

  // The other map defines Wait with other bounds: its definition is used.
  std::string other = basicMap();
  const std::string max = "\"Max=3600\"";
  other.replace(other.find(max), max.size(), "\"Max=5\"");
  auto to = load(other, 7403);
  ASSERT_TRUE(to);
  RyQTestWarnings log;
  EXPECT_TRUE(decode(payload, to->mapData()).isEmpty());
  const QList<RyQTaskData *> tasks = decode(payload, from->mapData());
  ASSERT_EQ(1, tasks.size());
  EXPECT_EQ(from->mapData(), tasks.first()->mapData());

  // Once the dragged map is gone, a drop without a map of its own decodes
  // nothing instead of reaching freed map data.
  from.reset();
  EXPECT_TRUE(decode(payload, nullptr).isEmpty());
  const QList<RyQTaskData *> dropped = decode(QByteArray("Task \"Wait\" 3;"), to->mapData());
  ASSERT_EQ(1, dropped.size());
  EXPECT_EQ(to->mapData(), dropped.first()->mapData());
}

TEST_F(RyQTaskDragTest, PayloadsFromElsewhereAreCheckedBeforeUse)
{
  auto loaded = load(basicMap(), 7404);
  ASSERT_TRUE(loaded);
  RyQMapData *mapData = loaded->mapData();
  RyQTestWarnings log;
  struct Case
  {
    const char *what;
    QByteArray payload;
    int expected;
  };
  QByteArray oversized("Task \"Wait\" 5;");
  oversized.append(QByteArray(RyQTaskDrag::MAX_PAYLOAD_BYTES, ' '));
  const QByteArray badUtf8 = QByteArray("Task \"Wait\" 5;") + QByteArray("\xff\xfe;", 3);
  const std::vector<Case> cases = {
      {"no terminating zero byte", "Task \"Wait\" 5;", 1},
      {"text after the zero byte is ignored", QByteArray("Task \"Wait\" 5;\0Task \"Wait\" 6;", 30),
       1},
      {"unknown keyword skipped", "Bogus \"x\";Task \"Wait\" 5;", 1},
      {"unknown task fails alone", "Task \"Nope\" 1;Task \"Wait\" 5;", 1},
      {"attribute line without a goal task", "_goalBefore \"G1\";", 0},
      {"value out of bounds", "Task \"Wait\" 99999;", 0},
      {"empty payload", "", 0},
      {"oversized payload", oversized, 0},
      {"not UTF-8", badUtf8, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.expected, decode(c.payload, mapData).size()) << c.what;
  EXPECT_TRUE(RyQTaskDrag::canDecode([] {
    static QMimeData empty;
    empty.setData(RyQTaskDrag::MIME_TYPE, QByteArray());
    return &empty;
  }()));
}

TEST_F(RyQTaskDragTest, TasksThatALineCannotCarryAreNotDragged)
{
  auto loaded = load(basicMap(), 7405);
  ASSERT_TRUE(loaded);
  RyQMapData *mapData = loaded->mapData();
  RyQTaskData *say =
      mapData->taskList(RyQMapData::MACRO_TASK_LIST)->findTask("Inspect")->taskList(0)->task(0);
  ASSERT_NE(nullptr, say);
  RyQTestWarnings log;
  struct Case
  {
    const char *value;
    bool isDraggable;
  };
  // A value read from a file with a double quote or odd blanks in it is
  // carried escaped, as a save writes it, and dropped exactly as it was;
  // the line separator and white space other than blanks are not carried.
  const std::vector<Case> cases = {{"plain words", true},     {"a \"quote\"", true},
                                   {"\"", true},               {" lead  and trail ", true},
                                   {"a\\ b", true},            {"semi;colon", false},
                                   {"tab\there", false},       {"two\nlines", false}};
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(say->params()->front().setString(c.value));
    const QByteArray payload = RyQTaskDrag::encode({say});
    EXPECT_EQ(c.isDraggable, !payload.isEmpty());
    if (payload.isEmpty())
      continue;
    const QList<RyQTaskData *> dropped = decode(payload, mapData);
    ASSERT_EQ(1, dropped.size());
    EXPECT_STREQ(c.value, dropped.first()->params()->front().getString());
  }
  // A goal task without its goal cannot be written: nothing is stored.
  RyQGoalTaskData orphanGoalTask(nullptr);
  EXPECT_TRUE(RyQTaskDrag::encode({say, &orphanGoalTask}).isEmpty());
}
