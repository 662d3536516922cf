// The robot task list producer: the tasks a robot offers, with their
// classes and typed parameters, built on the GUI thread from the queued
// reply packets; a parameter that cannot be read is left out with the
// ones after it, and only a record cut short before its parameters is
// refused.

#include <gtest/gtest.h>

#include <string>

#include "RyClientArg.h"
#include "RyConfigArg.h"
#include "RyNetPacket.h"
#include "RyQClientRobotTaskListProducer.h"
#include "RyQGoalTaskData.h"
#include "RyQLogLines.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

void writeParam(RyNetPacket *packet, const RyConfigArg &param, bool hints)
{
  RyClientArg writer(hints, 4);
  writer.createPacket(param, packet);
}

RyNetPacket taskPacket(const char *name, const char *classes, std::vector<RyConfigArg> params,
                       bool withClasses = true, int count = -1000)
{
  RyNetPacket packet;
  packet.writeString(name);
  packet.writeString("does a thing");
  if (withClasses)
    packet.writeString(classes);
  packet.writeInt16(static_cast<int16_t>(count == -1000 ? static_cast<int>(params.size()) : count));
  for (const RyConfigArg &p : params)
    writeParam(&packet, p, withClasses);
  return packet;
}

RyNetPacket endPacket()
{
  RyNetPacket packet;
  packet.writeString("");
  return packet;
}

RyConfigArg textParam(const char *name, const char *value, const char *description)
{
  std::string copy(value);
  return RyConfigArg(name, copy.data(), description, 0);
}

QStringList paramNames(RyQTaskData *task)
{
  QStringList names;
  task->lock("test");
  for (const RyConfigArg &p : *task->params())
    names << p.getName();
  task->unlock("test");
  return names;
}

/// A networked toolkit whose server offers the requests, with the robot's
/// task list made (and so asked for) at once.
struct OfferedTasks
{
  explicit OfferedTasks(std::initializer_list<const char *> offered)
  {
    toolkit->offer(offered);
    tasks = toolkit->getTaskListData();
  }
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  RyQTestClient *client = toolkit->client();
  RyQTaskListData *tasks = nullptr;
};

} // namespace

TEST(RyQClientRobotTaskListProducer, TasksWithClassesAndParametersInArrivalOrder)
{
  OfferedTasks offered({"getRobotTaskList", "getTaskList", "getSchedTaskList"});
  RyQTestNetToolkit *toolkit = offered.toolkit;
  RyQTestClient *client = offered.client;
  RyQTaskListData *tasks = offered.tasks;
  RyQTaskListData *schedTasks = toolkit->getSchedTaskListData();
  ASSERT_NE(tasks, nullptr);
  ASSERT_NE(schedTasks, nullptr);
  EXPECT_EQ(tasks->objectName(), "Robot Task List");
  EXPECT_EQ(schedTasks->objectName(), "Schedule Task List");
  EXPECT_EQ(client->sentOnce("getRobotTaskList").size(), 1u);
  EXPECT_EQ(client->sentOnce("getSchedTaskList").size(), 1u);
  EXPECT_EQ(client->sentOnce("getTaskList").size(), 0u);

  // Three packets queued before the GUI thread runs: built in order by the
  // first event.
  RyNetPacket say = taskPacket("say", "Speech|Sound",
                               {textParam("text", "hello", "what to say"),
                                RyConfigArg("volume", 5, "how loud", 0, 10)});
  RyNetPacket go = taskPacket("goto", "Move", {textParam("where", "", "the goal")});
  RyNetPacket wait = taskPacket("wait", "Time", {}, true, 0);
  client->deliver("getRobotTaskList", &say);
  client->deliver("getRobotTaskList", &go);
  client->deliver("getRobotTaskList", &wait);
  RyNetPacket end = endPacket();
  client->deliver("getRobotTaskList", &end);
  EXPECT_EQ(tasks->count(), 0) << "tasks are made on the GUI thread";
  pump();
  ASSERT_EQ(tasks->taskNames(), QStringList({"say", "goto", "wait"}));
  EXPECT_TRUE(tasks->isInitialized());
  RyQTaskData *sayTask = tasks->findTask("say");
  EXPECT_EQ(sayTask->taskClasses(), QStringList({"Speech", "Sound"}));
  EXPECT_EQ(sayTask->description(), "does a thing");
  EXPECT_EQ(paramNames(sayTask), QStringList({"text", "volume"}));
  auto *goTask = qobject_cast<RyQGoalTaskData *>(tasks->findTask("goto"));
  ASSERT_NE(goTask, nullptr) << "\"goto\" is a goal task";
  EXPECT_EQ(paramNames(goTask), QStringList({"where"})) << "only the packet's parameters";
  EXPECT_TRUE(paramNames(tasks->findTask("wait")).isEmpty());
  EXPECT_FALSE(schedTasks->isInitialized());
}

TEST(RyQClientRobotTaskListProducer, AServerWithoutRobotTaskListsIsAskedForItsPlainList)
{
  OfferedTasks offered({"getTaskList"});
  RyQTestClient *client = offered.client;
  RyQTaskListData *tasks = offered.tasks;
  ASSERT_NE(tasks, nullptr);
  EXPECT_EQ(client->sentOnce("getTaskList").size(), 1u);
  EXPECT_EQ(offered.toolkit->getSchedTaskListData(), nullptr);

  // No classes field, and no display hints in the parameter records.
  RyNetPacket beep = taskPacket("beep", "", {RyConfigArg("times", 2, "how often", 1, 9)}, false);
  client->deliver("getTaskList", &beep);
  RyNetPacket end = endPacket();
  client->deliver("getTaskList", &end);
  pump();
  ASSERT_EQ(tasks->taskNames(), QStringList({"beep"}));
  EXPECT_TRUE(tasks->findTask("beep")->taskClasses().isEmpty());
  EXPECT_EQ(paramNames(tasks->findTask("beep")), QStringList({"times"}));
  EXPECT_TRUE(tasks->isInitialized());
}

// A parameter that cannot be read costs only itself and the ones after it
// (their place in the record is lost): the task stays with the parameters
// read before, also when its count claims far more records than it
// carries.  A record cut short before its parameters is left out; the
// tasks before and after it stay.
TEST(RyQClientRobotTaskListProducer, ATaskKeepsTheParametersThatCouldBeRead)
{
  RyQTestWarnings warnings;
  RyLogLines log;
  OfferedTasks offered({"getRobotTaskList"});
  RyQTestClient *client = offered.client;
  RyQTaskListData *tasks = offered.tasks;
  ASSERT_NE(tasks, nullptr);

  struct Case
  {
    const char *what;
    const char *name;
    RyNetPacket packet;
    QStringList params; // of the task kept
    bool isKept;
  };
  auto start = [](const char *name, int count) {
    RyNetPacket packet;
    packet.writeString(name);
    packet.writeString("");
    packet.writeString("");
    packet.writeInt16(static_cast<int16_t>(count));
    writeParam(&packet, RyConfigArg("n", 1, "", 0, 9), true);
    return packet;
  };
  RyNetPacket unknownType = start("odd", 3);
  unknownType.writeString("p");
  unknownType.writeString("");
  unknownType.writeInt8(0);
  unknownType.writeInt8('Q');
  unknownType.writeInt32(7);
  writeParam(&unknownType, RyConfigArg("m", 2, "", 0, 9), true);
  RyNetPacket cutShort = start("cut", 2);
  cutShort.writeString("q");
  cutShort.writeString("");
  cutShort.writeInt8(0);
  cutShort.writeInt8('I');
  cutShort.writeInt32(1); // the bounds are missing
  RyNetPacket goalCut = start("goto", 2);
  goalCut.writeString("x");
  RyNetPacket noCount;
  noCount.writeString("nocount");
  noCount.writeString("");
  noCount.writeString("");
  noCount.writeInt8(1); // half of the count
  Case cases[] = {
      {"a parameter of an unknown type", "odd", std::move(unknownType), {"n"}, true},
      {"a record cut short", "cut", std::move(cutShort), {"n"}, true},
      {"a goal task cut short keeps only the packet's parameters", "goto", std::move(goalCut),
       {"n"}, true},
      {"a count of 30000 parameters in a few bytes", "liar",
       taskPacket("liar", "", {RyConfigArg("n", 1, "", 0, 9)}, true, 30000), {"n"}, true},
      {"a record cut short in its count", "nocount", std::move(noCount), {}, false},
  };
  RyNetPacket first = taskPacket("first", "", {});
  client->deliver("getRobotTaskList", &first);
  for (Case &c : cases)
    client->deliver("getRobotTaskList", &c.packet);
  RyNetPacket last = taskPacket("last", "", {RyConfigArg("n", 1, "", 0, 9)});
  client->deliver("getRobotTaskList", &last);
  RyNetPacket end = endPacket();
  client->deliver("getRobotTaskList", &end);
  pump();

  QStringList expected = {"first"};
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyQTaskData *task = tasks->findTask(c.name);
    if (!c.isKept)
    {
      EXPECT_EQ(task, nullptr);
      continue;
    }
    ASSERT_NE(task, nullptr);
    expected << c.name;
    EXPECT_EQ(paramNames(task), c.params);
  }
  expected << "last";
  EXPECT_EQ(tasks->taskNames(), expected);
  EXPECT_EQ(paramNames(tasks->findTask("last")), QStringList({"n"}));
  EXPECT_EQ(log.count("RyQClientRobotTaskListProducer: refused task nocount"), 1);
  EXPECT_EQ(log.count("task liar keeps 1 of its 30000 parameters"), 1);
  EXPECT_EQ(log.count("parameter #1 cannot be read"), 4);
  EXPECT_TRUE(tasks->isInitialized());
}

TEST(RyQClientRobotTaskListProducer, APlainListRefusesParametersWithDisplayHints)
{
  RyQTestWarnings warnings;
  OfferedTasks offered({"getTaskList"});
  RyQTestClient *client = offered.client;
  RyQTaskListData *tasks = offered.tasks;
  ASSERT_NE(tasks, nullptr);
  // Without display hints a lower-case type is no parameter: the task keeps
  // the one before it.
  RyNetPacket beep;
  beep.writeString("beep");
  beep.writeString("");
  beep.writeInt16(2);
  writeParam(&beep, RyConfigArg("times", 2, "how often", 1, 9), false);
  writeParam(&beep, RyConfigArg("pitch", 2, "how high", 1, 9), true);
  client->deliver("getTaskList", &beep);
  RyNetPacket end = endPacket();
  client->deliver("getTaskList", &end);
  pump();
  ASSERT_EQ(tasks->taskNames(), QStringList({"beep"}));
  EXPECT_EQ(paramNames(tasks->findTask("beep")), QStringList({"times"}));
  EXPECT_TRUE(warnings.warnings().join("\n").contains(
      "error creating param #1 for task beep"));
}

// The list ends with an empty name or with a packet that holds no data
// bytes at all; either way it is complete with the tasks before it, and a
// start-up that waits for it goes on.
TEST(RyQClientRobotTaskListProducer, AnEmptyNameOrAnEmptyPacketCompletesTheList)
{
  struct Case
  {
    const char *what;
    RyNetPacket end;
  };
  Case cases[] = {{"an empty name", endPacket()}, {"a packet without data bytes", RyNetPacket()}};
  for (Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyLogLines log;
    OfferedTasks offered({"getRobotTaskList"});
    RyQTestClient *client = offered.client;
    RyQTaskListData *tasks = offered.tasks;
    ASSERT_NE(tasks, nullptr);
    RyNetPacket say = taskPacket("say", "Speech", {textParam("text", "hello", "what to say")});
    client->deliver("getRobotTaskList", &say);
    client->deliver("getRobotTaskList", &c.end);
    pump();
    EXPECT_TRUE(tasks->isInitialized());
    EXPECT_EQ(tasks->taskNames(), QStringList({"say"}));
    EXPECT_EQ(log.count("refused"), 0);
  }
}

// A robot that offers more tasks than the producer's bound: the list is
// refused whole, its rest and its end change nothing, and the log says why.
TEST(RyQClientRobotTaskListProducer, AListPastTheBoundIsRefused)
{
  RyLogLines log;
  OfferedTasks offered({"getRobotTaskList"});
  RyQTaskListData *tasks = offered.tasks;
  ASSERT_NE(tasks, nullptr);
  auto *producer =
      dynamic_cast<RyQClientRobotTaskListProducer *>(offered.toolkit->getTaskListProducer());
  ASSERT_NE(producer, nullptr);
  producer->setMaxTasks(3);
  for (const char *name : {"a", "b", "c"})
  {
    RyNetPacket task = taskPacket(name, "Misc", {});
    offered.client->deliver("getRobotTaskList", &task);
  }
  pump();
  EXPECT_EQ(tasks->count(), 3) << "within the bound";
  for (const char *name : {"d", "e"})
  {
    RyNetPacket task = taskPacket(name, "Misc", {});
    offered.client->deliver("getRobotTaskList", &task);
  }
  RyNetPacket end = endPacket();
  offered.client->deliver("getRobotTaskList", &end);
  pump();
  EXPECT_EQ(tasks->count(), 0) << "none of a refused list is kept";
  EXPECT_FALSE(tasks->isInitialized());
  EXPECT_EQ(log.count("refused the task list: it holds more than 3 tasks"), 1);
}
