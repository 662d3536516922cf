// Tasks: names and display names, classes, parameter typing and the
// argument sub-tasks of reference parameters, the summary line, nesting and
// copies.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQGlobal.h"
#include "RyQMacroTaskData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQCoordTaskData.h"
#include "RyQGoalData.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::deleteLaterNow;
using RyQTaskTest::pump;
using RyQTaskTest::stringParam;

namespace {

// Checks tasks one behaviour at a time: the cases build their own tasks and lists, change them and
// compare names, parameters and parents with literal expectations. Plain tasks mostly come from
// makeTask, which passes no map, so a case about resolving references brings its own RyQMapData.
// NameWatch records the signals and has to be connected before the change under test. After a
// rename the parameter notice travels through the event queue, so it can be counted only after
// pump(), and replaced argument tasks go only when deleteLaterNow() has run.
std::unique_ptr<RyQTaskData> makeTask(const char *name, const char *classes = "")
{
  return std::make_unique<RyQTaskData>(name, "a task", classes, 0, nullptr);
}

// Records a task's signals so that a case can compare them with what it expects. The two forms of
// taskNameChanged are kept in separate lists, which shows that both were sent.
struct NameWatch
{
  // Receiver context of the three connections. They end when it is destroyed, so no lambda runs on
  // a watch that has gone. As a QObject it also makes the struct uncopyable, which keeps the
  // captured this valid.
  QObject myContext;
  QStringList myNew;
  // Entries read new name first: a rename from M1 to M2 adds "M2<-M1".
  QStringList myPairs;
  int myParamsChanged = 0;

  void watch(RyQTaskData *task)
  {
    // The signal exists with one and with two arguments, so its bare address would be ambiguous
    // and qOverload has to pick the form.
    QObject::connect(task, qOverload<const QString &>(&RyQTaskData::taskNameChanged), &myContext,
                     [this](const QString &name) { myNew.append(name); });
    QObject::connect(task,
                     qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged),
                     &myContext, [this](const QString &newName, const QString &oldName) {
                       myPairs.append(newName + "<-" + oldName);
                     });
    QObject::connect(task, &RyQTaskData::taskParamsChanged, &myContext,
                     [this]() { ++myParamsChanged; });
  }
};

} // namespace

TEST(RyQTaskData, DisplayNameFollowsTheNameUntilSetApart)
{
  RyQMacroTaskData macro("patrol", "", nullptr);
  EXPECT_EQ(QString("patrol"), macro.displayName());
  ASSERT_TRUE(macro.setTaskName("rounds", true));
  EXPECT_EQ(QString("rounds"), macro.displayName());

  // From here on the display name has its own text: the rename to tour changes taskName() and
  // leaves this alone.
  macro.setDisplayName("Night rounds");
  ASSERT_TRUE(macro.setTaskName("tour", true));
  EXPECT_EQ(QString("tour"), macro.taskName());
  EXPECT_EQ(QString("Night rounds"), macro.displayName());
}

TEST(RyQTaskData, RenamingAnnouncesNewAndOldNameOnlyForEditableNames)
{
  RyQMacroTaskData macro("M1", "", nullptr);
  NameWatch watch;
  watch.watch(&macro);
  EXPECT_TRUE(macro.setTaskName("M1", true)) << "the same name is no change";
  EXPECT_TRUE(watch.myNew.isEmpty());
  EXPECT_TRUE(macro.setTaskName("M2", true));
  EXPECT_EQ(QStringList({"M2"}), watch.myNew);
  EXPECT_EQ(QStringList({"M2<-M1"}), watch.myPairs);
  // With false neither form of the signal is sent, so the list still holds just the M2 of the
  // earlier rename.
  EXPECT_TRUE(macro.setTaskName("M3", false));
  EXPECT_EQ(1, watch.myNew.size()) << "renamed without signals";

  // A plain task cannot be renamed, yet setting the name it already has succeeds. The result
  // therefore tells whether the task now bears the name, not whether something changed.
  auto plain = makeTask("say");
  EXPECT_TRUE(plain->setTaskName("say", true));
  EXPECT_FALSE(plain->setTaskName("speak", true));
  EXPECT_EQ(QString("say"), plain->taskName());
  // Names are 8-bit: what Latin-1 cannot hold does not survive.
  EXPECT_TRUE(macro.setTaskName(QString::fromUtf8("caf\u00e9"), false));
  EXPECT_EQ(QString::fromUtf8("caf\u00e9"), macro.taskName());
  // U+00E9 is part of Latin-1 and came back whole above. U+20AC is not, and it turns into one
  // question mark while the call still reports success.
  EXPECT_TRUE(macro.setTaskName(QString::fromUtf8("\u20ac"), false));
  EXPECT_EQ(QString("?"), macro.taskName());
}

TEST(RyQTaskData, ClassTextSplitsAtBarsAndQtNameIsFixed)
{
  RyQTestWarnings warnings;
  // The empty piece between the two bars is dropped, but the second Move stays, which gives three
  // entries.
  RyQTaskData task("dock", "", "Move|Dock||Move", 0, nullptr, nullptr, "my name");
  EXPECT_EQ(QStringList({"Move", "Dock", "Move"}), task.taskClasses());
  // Unlike the constructor's text, addTaskClass skips a class that is already present, so the
  // count stays at three.
  task.addTaskClass("Dock");
  EXPECT_EQ(3, task.taskClasses().size());
  task.addTaskClass("Speak");
  EXPECT_EQ(QString("Speak"), task.taskClasses().last());
  // An empty class fails an assertion, which the warnings object collects. It is counted by the
  // text of its condition, so rewording that condition breaks this expectation.
  task.addTaskClass("");
  EXPECT_EQ(1, warnings.assertCount("!RyQ::isStringEmpty(taskClass)"));
  // The last constructor argument does not reach the object name, which is the same text whatever
  // was passed.
  EXPECT_EQ(QString("Task Data"), task.objectName());
  EXPECT_TRUE(makeTask("t", "")->taskClasses().isEmpty());
}

TEST(RyQTaskData, ReferenceParametersGetOneArgumentSubTaskList)
{
  auto task = makeTask("inspect");
  // A parameter without a reference hint creates no list. The list appears with the first
  // reference parameter.
  task->addParam(RyConfigArg("count", 3));
  EXPECT_EQ(nullptr, task->argSubTaskList());
  EXPECT_FALSE(task->isReferencingTask());

  task->addParam(stringParam("macro", "M1", "Macro:Move|x"));
  RyQTaskListData *list = task->argSubTaskList();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(QString("inspect Parameters"), list->taskListName());
  EXPECT_EQ(-2, list->taskListType());
  // Without a name index the list accepts repeated names, so two parameters can refer to the same
  // macro.
  EXPECT_FALSE(list->isNameIndexed());
  EXPECT_TRUE(task->isReferencingTask());

  task->addParam(stringParam("where", "Dock1", "MapItem"));
  // The second reference parameter reuses the list, so the pointer fetched earlier stays good.
  EXPECT_EQ(list, task->argSubTaskList());
  EXPECT_EQ(3u, task->params()->size());
}

TEST(RyQTaskData, ReferenceHintsAreRecognisedByTypeAndPrefix)
{
  struct Case
  {
    RyConfigArg param;
    bool isMacro;
    bool isMapItem;
    QStringList hintList;
  };
  // The text after the prefix splits at semicolons and loses empty pieces: Move;;Dock|other gives
  // Move and Dock, without the part behind the bar. If nothing stands before the bar, as in
  // Macro:|Speak, the part behind it counts. The prefix is case-sensitive, and the last case shows
  // that an int parameter is no reference whatever its hint says.
  const Case cases[] = {
      {stringParam("m", "", "Macro:Move;;Dock|other"), true, false, {"Move", "Dock"}},
      {stringParam("m", "", "Macro"), true, false, {}},
      {stringParam("m", "", "Macro:|Speak"), true, false, {"Speak"}},
      {stringParam("m", "", "macro:Move"), false, false, {}},
      {stringParam("o", "", "MapItem"), false, true, {}},
      {stringParam("s", ""), false, false, {}},
      {[] {
         RyConfigArg p("n", 1);
         p.setDisplayHint("Macro:Move");
         return p;
       }(),
       false, false, {}},
  };
  for (const Case &c : cases)
  {
    // Null for the parameter that was given no hint, hence the substitute text in the messages.
    const char *hint = c.param.getDisplayHint();
    EXPECT_EQ(c.isMacro, RyQTaskData::isMacroArg(&c.param)) << (hint ? hint : "(none)");
    EXPECT_EQ(c.isMapItem, RyQTaskData::isMapItemArg(&c.param)) << (hint ? hint : "(none)");
    // The hint list is compared only for macro parameters; in the other rows the empty list is
    // just a filler.
    if (c.isMacro)
    {
      EXPECT_EQ(c.hintList, RyQTaskData::displayHintList(&c.param)) << hint;
    }
  }
}

TEST(RyQTaskData, RemovedAndRenamedReferenceTasksFlowBackIntoTheParameters)
{
  auto task = makeTask("run");
  task->addParam(stringParam("first", "M1", "Macro:Move"));
  task->addParam(stringParam("second", "M1", "Macro:Move"));
  // It holds the same text but has no hint, so neither the rename nor the removal below may touch
  // it.
  task->addParam(stringParam("plain", "M1"));
  NameWatch watch;
  watch.watch(task.get());

  // A rename rewrites every reference parameter that held the old name and
  // announces the new parameters only later, from the event queue.
  task->handleArgSubTaskNameChanged("M2", "M1");
  QStringList values;
  for (const RyConfigArg &p : *task->params())
    values << RyQ::toQString(p.getString());
  EXPECT_EQ(QStringList({"M2", "M2", "M1"}), values);
  // The values are already new while the signal is still queued. Two parameters changed, yet a
  // single notice follows.
  EXPECT_EQ(0, watch.myParamsChanged);
  pump();
  EXPECT_EQ(1, watch.myParamsChanged);
  EXPECT_TRUE(task->isParamsInitialized());

  // Removing the reference task from the argument list empties them.
  RyQTaskListData *list = task->argSubTaskList();
  ASSERT_NE(nullptr, list);
  // Named M2 because the parameters hold that name by now, and the removal finds them by name.
  RyQTaskData *reference = new RyQMacroTaskData("M2", "", nullptr);
  list->append(reference, false);
  ASSERT_TRUE(list->remove(reference, true));
  values.clear();
  for (const RyConfigArg &p : *task->params())
    values << RyQ::toQString(p.getString());
  // Removing one task empties both reference parameters, since both held its name.
  EXPECT_EQ(QStringList({"", "", "M1"}), values);
  // remove() gave the task back without a parent, so nobody else would delete it.
  delete reference;
}

TEST(RyQTaskData, SetParamsCarriesOldValuesWhereTypesAndBoundsAllow)
{
  struct Case
  {
    const char *what;
    RyConfigArg oldParam;
    RyConfigArg newParam;
    QString expected;
  };
  // Brings the values to one text form for the table. QString::number() writes a double without
  // trailing zeros, so 7.0 appears as 7.
  auto text = [](const RyConfigArg &p) -> QString {
    switch (p.getType())
    {
    case RyConfigArg::INT:
      return QString::number(p.getInt());
    case RyConfigArg::DOUBLE:
      return QString::number(p.getDouble());
    case RyConfigArg::BOOL:
      return p.getBool() ? "true" : "false";
    case RyConfigArg::STRING:
      return RyQ::toQString(p.getString());
    default:
      return "?";
    }
  };
  // Numbers convert between int and double, cut towards zero: 250.7 becomes 250 and -2.9 becomes
  // -2. Other type changes keep the new default. A value outside the new bounds is not clamped:
  // 500 against 0 to 100 gives the default 5, not 100. 1e12 does not fit an int and gives the
  // default as well.
  const Case cases[] = {
      {"double to int truncates", RyConfigArg("v", 250.7), RyConfigArg("v", 0), "250"},
      {"negative double to int", RyConfigArg("v", -2.9), RyConfigArg("v", 0), "-2"},
      {"int to double", RyConfigArg("v", 7), RyConfigArg("v", 0.5), "7"},
      {"double to double", RyConfigArg("v", 2.5), RyConfigArg("v", 0.0), "2.5"},
      {"string to string", stringParam("v", "old"), stringParam("v", "new"), "old"},
      {"int to string keeps default", RyConfigArg("v", 3), stringParam("v", "d"), "d"},
      {"bool to bool", RyConfigArg("v", true), RyConfigArg("v", false), "true"},
      {"int to bool keeps default", RyConfigArg("v", 1), RyConfigArg("v", false), "false"},
      {"out of bounds keeps default", RyConfigArg("v", 500), RyConfigArg("v", 5, "", 0, 100), "5"},
      {"beyond int keeps default", RyConfigArg("v", 1e12), RyConfigArg("v", 5), "5"},
      {"name case matters", RyConfigArg("V", 9), RyConfigArg("v", 5), "5"},
  };
  for (const Case &c : cases)
  {
    auto task = makeTask("t");
    task->addParam(c.oldParam);
    std::list<RyConfigArg> newParams{c.newParam};
    task->setParams(&newParams);
    ASSERT_EQ(1u, task->params()->size()) << c.what;
    // The type comes from the new parameter even where the value was carried over.
    EXPECT_EQ(c.newParam.getType(), task->params()->front().getType()) << c.what;
    EXPECT_EQ(c.expected, text(task->params()->front())) << c.what;
  }
}

TEST(RyQTaskData, SetParamsReportsANewMostImportantParameter)
{
  auto task = makeTask("t");
  task->addParam(RyConfigArg("speed", 100));
  NameWatch watch;
  watch.watch(task.get());

  RyConfigArg advanced("extra", 1);
  advanced.setPriority(2);
  std::list<RyConfigArg> withAdvanced{RyConfigArg("speed", 5), advanced};
  EXPECT_FALSE(task->setParams(&withAdvanced));
  EXPECT_EQ(100, task->params()->front().getInt());
  // Counted without pump(): setParams sends this signal before it returns, unlike the queued
  // notice after a rename.
  EXPECT_EQ(1, watch.myParamsChanged);

  RyConfigArg basic("distance", 10);
  // Priority 0 together with the lack of an old value makes setParams return true. The extra
  // parameter above was just as new, but its priority 2 is not reported.
  basic.setPriority(0);
  std::list<RyConfigArg> withBasic{RyConfigArg("speed", 5), basic};
  EXPECT_TRUE(task->setParams(&withBasic));
  EXPECT_FALSE(task->setParams(&withBasic)) << "now it has an old value";

  // A null list is a valid way to remove all parameters.
  EXPECT_FALSE(task->setParams(nullptr));
  EXPECT_TRUE(task->params()->empty());
}

TEST(RyQTaskData, SummaryShowsNameAndParameterValues)
{
  struct Case
  {
    const char *name;
    std::list<RyConfigArg> params;
    QString expected;
  };
  // A lone string stands bare after the name, other values go in parentheses. A string before
  // another value is followed by dots instead of a comma even when it is complete, as hello is;
  // longer ones are cut to 12 characters. A bool shows as 1, a double has six significant digits,
  // and a task without parameters keeps the space after its name.
  const Case cases[] = {
      {"say", {stringParam("text", "hello"), RyConfigArg("times", 3)}, "say (hello...3)"},
      {"goto", {stringParam("goal", "Goal1")}, "goto Goal1"},
      {"wait", {RyConfigArg("seconds", 5)}, "wait (5)"},
      {"stop", {}, "stop "},
      {"t", {stringParam("s", "abcdefghijklmnop"), RyConfigArg("n", 1)}, "t (abcdefghijkl...1)"},
      {"t", {RyConfigArg("d", 0.5), RyConfigArg("b", true)}, "t (0.5, 1)"},
      {"t", {RyConfigArg("d", 1234567.0)}, "t (1.23457e+06)"},
  };
  for (const Case &c : cases)
  {
    auto task = makeTask(c.name);
    for (const RyConfigArg &p : c.params)
      task->addParam(p);
    EXPECT_EQ(c.expected, task->summary());
  }
}

TEST(RyQTaskData, TopLevelTaskIsTheOneInTheMapsList)
{
  RyQTaskListData routes("Routes", RyQTaskListData::NAME_INDEXED, 4);
  RyQTaskData *route = new RyQTaskData("route", "", "", 0, nullptr);
  routes.append(route, false);
  // The last argument makes route the parent of this list. Over that link the walk climbs from
  // step through inner to route and ends in routes, which has no parent.
  auto *inner = new RyQTaskListData("route", RyQTaskListData::ORDERED, -1, route);
  RyQTaskData *step = new RyQTaskData("step", "", "", 0, nullptr);
  inner->append(step, false);

  EXPECT_EQ(route, step->topLevelTask());
  EXPECT_EQ(&routes, step->topLevelTaskList());
  EXPECT_EQ(route, route->topLevelTask());
  EXPECT_EQ(&routes, route->topLevelTaskList());

  auto loose = makeTask("loose");
  // A task in no list is its own top, and there is no list to report.
  EXPECT_EQ(loose.get(), loose->topLevelTask());
  EXPECT_EQ(nullptr, loose->topLevelTaskList());

  // A list without a Qt parent ends the walk.
  RyQTaskListData orphan("args", 0, -2);
  RyQTaskData *argument = new RyQTaskData("arg", "", "", 0, nullptr);
  orphan.append(argument, false);
  EXPECT_EQ(argument, argument->topLevelTask());
  EXPECT_EQ(&orphan, argument->topLevelTaskList());
}

TEST(RyQTaskData, CloneCopiesEverythingButTheList)
{
  RyQTaskListData list("L", 0, -1);
  RyQTaskData *task = new RyQTaskData("say", "speaks", "Speak|Sound", 2, nullptr);
  task->setDisplayName("Say hello");
  task->addParam(stringParam("text", "hello"));
  task->addParam(RyConfigArg("volume", 7));
  task->setActive(false);
  // The original sits in a list so that the null parent list of the copy proves something.
  list.append(task, false);

  std::unique_ptr<RyQTaskData> copy(task->clone());
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(QString("say"), copy->taskName());
  EXPECT_EQ(QString("Say hello"), copy->displayName());
  EXPECT_EQ(QString("speaks"), copy->description());
  EXPECT_EQ(QStringList({"Speak", "Sound"}), copy->taskClasses());
  EXPECT_EQ(2, copy->numArgs());
  ASSERT_EQ(2u, copy->params()->size());
  EXPECT_STREQ("hello", copy->params()->front().getString());
  EXPECT_EQ(7, copy->params()->back().getInt());
  EXPECT_EQ(nullptr, copy->parentTaskList());
  EXPECT_TRUE(copy->isInitialized());
  EXPECT_TRUE(copy->isValid());
  EXPECT_TRUE(copy->isActive()) << "the active flag is the original's own";
  // The copy has its own parameter list, so editing one task leaves the other alone.
  EXPECT_NE(task->params(), copy->params());
}

TEST(RyQTaskData, ReferenceParametersResolveAgainstTheMapAndFollowIt)
{
  RyQMapData map(RyQNullableString(QString("resolve.map")));
  auto *macro = new RyQMacroTaskData("M1", "", &map);
  ASSERT_TRUE(map.taskList(RyQMapData::MACRO_TASK_LIST)->append(macro, false));
  auto *dock = new RyQGoalData("Dock1", 0, 0, false, 0.0, RyQPoseData::HEADING_OPTIONAL);
  ASSERT_TRUE(map.addObject("Goal", dock, false, true));

  // Declared after the map and so destroyed before it, while the macro and the goal it refers to
  // still exist.
  RyQTaskData task("run", "", "", 0, &map);
  task.addParam(stringParam("what", "M1", "Macro:Move"));
  // Written in lower case on purpose: the goal is called Dock1 and is found all the same.
  task.addParam(stringParam("where", "dock1", "MapItem"));
  task.addParam(stringParam("missing", "M9", "Macro"));
  NameWatch watch;
  watch.watch(&task);
  // Creates the argument tasks in parameter order, so index 0 is the macro and index 1 the goal.
  task.setParamsInitialized(true);
  RyQTaskListData *arguments = task.argSubTaskList();
  ASSERT_NE(nullptr, arguments);
  ASSERT_EQ(2, arguments->count()) << "nothing is made for a name that names nothing";
  auto *reference = qobject_cast<RyQMacroRefTaskData *>(arguments->task(0));
  ASSERT_NE(nullptr, reference);
  EXPECT_EQ(macro, reference->getRefTask());
  EXPECT_EQ(dock, qobject_cast<RyQCoordTaskData *>(arguments->task(1))->coordData());

  // Resolving again rebuilds, never duplicates.
  task.setParamsInitialized(true);
  deleteLaterNow();
  EXPECT_EQ(2, task.argSubTaskList()->count());

  macro->setTaskName("M2", true);
  // The new name is in the parameter at once; only the notice waits for the queue.
  EXPECT_STREQ("M2", task.params()->front().getString());
  pump();
  // The watch was connected before both resolves, so a count of one also shows that neither of
  // them sent this signal.
  EXPECT_EQ(1, watch.myParamsChanged);
  EXPECT_EQ(2, task.argSubTaskList()->count());

  // Removing the macro's reference task empties the parameter.
  RyQTaskData *macroReference = task.argSubTaskList()->task(0);
  // The task is fetched again rather than taken from the earlier pointer, because resolving a
  // second time rebuilt the list.
  task.argSubTaskList()->remove(macroReference, true);
  EXPECT_STREQ("", task.params()->front().getString());
  delete macroReference;

  // Withdrawing the initialised state drops the remaining argument task; the call after it runs
  // the queued deletions while the map is still there.
  task.setParamsInitialized(false);
  EXPECT_EQ(0, task.argSubTaskList()->count());
  deleteLaterNow();
}
