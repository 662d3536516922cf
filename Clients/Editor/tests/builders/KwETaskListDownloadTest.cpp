// Downloading a robot's tasks and schedule tasks into an open map: what the
// comparison tells, the choice between adding and replacing, what happens
// to routes that use a changed or vanished task, the robot's tasks that a
// map file could not hold, and the robot-server actions that lead there.

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "KwEActionsRobotServer.h"
#include "KwECmdTaskListClear.h"
#include "KwEDialogRunner.h"
#include "KwETaskListDialogs.h"
#include "KwEMenuRoute.h"
#include "KwERobotLoginDialog.h"
#include "KwERobotTaskDownloader.h"
#include "KwERouteBuilderSupport.h"
#include "KwESchedTaskListDownloadDialog.h"
#include "KwETaskListDownloadDialog.h"
#include "KwETaskListParamsChangedDialog.h"
#include "RyQActionPlusString.h"
#include "RyQEnv.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQMacroTaskData.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQRobotToolkit.h"

namespace {

/// A connected robot as far as the download sees it: a name, a task list
/// and a schedule task list.
class TaskRobot : public RyQRobotToolkit
{
public:
  // The inherited list pointers are filled here by hand, because init() does nothing. Both lists
  // start empty; the fixture fills the task list afterwards, and a test adds schedule tasks
  // itself.
  TaskRobot(int robotId, const QString &name) : RyQRobotToolkit(robotId), myName(name)
  {
    myTaskListData = new RyQTaskListData(robotId);
    mySchedTaskListData = new RyQTaskListData(robotId);
  }
  QString getRobotName() override { return myName; }
  void init() override {}
  RyQTaskListData *tasks() { return myTaskListData; }
  RyQTaskListData *schedTasks() { return mySchedTaskListData; }
  // Setting the pointer to null after destroy() matters: schedTasks() then reports that there is
  // no list, which is a different case from an empty one.
  void dropSchedTasks()
  {
    mySchedTaskListData->destroy();
    mySchedTaskListData = nullptr;
  }
  QString myName;
};

/// A plain task with the given parameters.
RyQTaskData *makeTask(const QString &name, const QString &classes,
                      const std::list<RyConfigArg> &params, const QString &description = "")
{
  // The new task belongs to the caller until a list takes it. The classes come as one string with
  // bars between them, so "a|b" gives the two classes a and b.
  auto *task = new RyQTaskData(name, description, classes, 0, nullptr);
  for (const RyConfigArg &param : params)
    task->addParam(param);
  return task;
}

// The priority decides what a route may do with a parameter it has not seen before: 0 makes it
// important, so its value has to be confirmed, and the default 1 makes it normal, so its own
// default counts as a value. The saved map line for Speed at the end of these tests shows 1
// written as "Priority=Normal".
RyConfigArg intParam(const char *name, int value, int priority = 1)
{
  RyConfigArg param(name, value, "a number");
  param.setPriority(priority);
  return param;
}

RyConfigArg textParam(const char *name, const char *value)
{
  std::string copy(value);
  return RyConfigArg(name, copy.data(), "a text", 0);
}

// A null list reads as an empty one, so a comparison of names never has to check for it first.
QStringList namesOf(RyQTaskListData *list)
{
  return list != nullptr ? list->taskNames() : QStringList();
}

} // namespace

// Each test starts from a robot whose tasks equal the open map's. It then changes one side, builds
// a download dialog or goes through the program's actions, and checks the map's lists, the routes
// and the undo stack. The helpers that change the robot are public because the lambdas in the
// comparison table call them from outside the class.
class KwETaskListDownloadTest : public KwERouteBuilderTest
{
public:
  // The table of comparison cases changes the robot through these.
  using KwERouteBuilderTest::list;

protected:
  // The base has to open the map first, since the robot's tasks are copied from it. If that
  // failed, SetUp stops before a robot exists; gtest may still go on to the body, which is why
  // each test of this fixture begins with the same isSetUp() check.
  void SetUp() override
  {
    KwERouteBuilderTest::SetUp();
    if (!isSetUp())
      return;
    RyQEnv *env = RyQEnv::getIt();
    // The id comes from the environment so that TearDown can take the robot out again under that
    // same id. The name "r1" is the one that the dialogs' texts, the window titles and the menu
    // test look for.
    robot = new TaskRobot(env->getNextRobotId(), "r1");
    RyQRobotToolkit::setIt(robot);
    mirrorMapTasks();
  }

  void TearDown() override
  {
    // The runner may hold a pointer to a counter that was a local variable of the test body, so it
    // must be gone before another dialog could run.
    KwEDialogRunner::setRunner(KwEDialogRunner::Runner());
    // A failed ASSERT leaves a test in the middle, perhaps with a dialog still on the screen.
    // Hiding it here keeps it out of the next test's shownDialogs().
    for (QWidget *widget : QApplication::topLevelWidgets())
      if (qobject_cast<KwETaskListDownloadBase *>(widget) != nullptr ||
          qobject_cast<KwERobotLoginDialog *>(widget) != nullptr)
        widget->hide();
    // The robot is still null when SetUp gave up early. Otherwise it leaves the environment before
    // it is deleted, so that no lookup there can return a dead toolkit.
    if (robot != nullptr) {
      RyQEnv::getIt()->removeToolkit(robot->robotId(), false);
      delete robot;
      robot = nullptr;
    }
    KwERouteBuilderTest::TearDown();
  }

public:
  /// The robot offers exactly the map's robot tasks.
  void mirrorMapTasks()
  {
    // Clearing first makes this a reset as well: the table tests call it at the start of each row
    // to drop what the row before did to the robot. The robot gets clones, so deleting one of its
    // tasks leaves the map's task alone.
    robot->tasks()->clear(false, true);
    RyQTaskListData *mapTasks = list(RyQMapData::MASTER_TASK_LIST);
    for (int i = 0; i < mapTasks->count(); ++i)
      robot->tasks()->append(mapTasks->task(i)->clone(), false);
  }

  // Puts the task in the place of the one with the same name, or at the end when there is none.
  // With the map's tasks mirrored, a new "Wait" keeps the old position, while "Beep" comes last;
  // the tests that compare the order of names build on this. The list takes over the task.
  void replaceRobotTask(RyQTaskData *task)
  {
    if (RyQTaskData *old = robot->tasks()->findTask(task->taskName())) {
      // The index has to be read before the removal, as the old task can't be found in the list
      // afterwards.
      const int index = robot->tasks()->indexOf(old);
      robot->tasks()->remove(old, false);
      delete old;
      robot->tasks()->insert(task, index, false);
    } else {
      robot->tasks()->append(task, false);
    }
  }

  // The ASSERT ends only this helper, not the test that called it; a missing name is reported as a
  // failure and the test runs on with the robot unchanged.
  void removeRobotTask(const QString &name)
  {
    RyQTaskData *old = robot->tasks()->findTask(name);
    ASSERT_NE(old, nullptr);
    robot->tasks()->remove(old, false);
    delete old;
  }

protected:
  /// Takes the map's robot tasks away, as a map made without a robot.
  void emptyMapTasks()
  {
    // The tasks go through the same kind of command the editor uses, and then the history is
    // dropped. The empty list thus becomes the starting state: a later undo stops there and can't
    // bring the old tasks back, and the map counts as unmodified.
    stack->push(new KwECmdTaskListClear(list(RyQMapData::MASTER_TASK_LIST), data));
    stack->clear();
    stack->setClean();
    settle();
  }

  // The caller owns the dialog. The constructor already compares the lists, and may even finish
  // the download, so the robot has to be changed before this call. In comparison mode the
  // accepting button reads "Yes" instead of "OK".
  std::unique_ptr<KwETaskListDownloadDialog> robotDialog(bool isCompare)
  {
    return std::make_unique<KwETaskListDownloadDialog>("Robot Tasks", robot->robotId(),
                                                       robot->tasks(), window, myMain.get(),
                                                       nullptr, false, Qt::WindowFlags(),
                                                       isCompare);
  }

  // Works like robotDialog(), but on the schedule tasks. It hands over whatever schedTasks()
  // returns at the time of the call.
  std::unique_ptr<KwESchedTaskListDownloadDialog> schedDialog(bool isCompare)
  {
    return std::make_unique<KwESchedTaskListDownloadDialog>(
      "Schedule Tasks", robot->robotId(), robot->schedTasks(), window, myMain.get(), nullptr,
      false, Qt::WindowFlags(), isCompare);
  }

  /// Answers the parameter-change question with the resolution.
  void answerResolution(int resolution, bool isAccepted = true, int *runs = nullptr)
  {
    // The runner stands in for running the dialog: it sets the choice and returns the result code
    // at once, with nobody at the screen. The counter behind runs has to live until the runner is
    // replaced or TearDown resets it.
    KwEDialogRunner::setRunner([resolution, isAccepted, runs](QDialog *dialog) {
      auto *changed = qobject_cast<KwETaskListParamsChangedDialog *>(dialog);
      // A dialog of another kind is turned down as if cancelled and isn't counted, so runs tells
      // only how often the parameter question was asked.
      if (changed == nullptr)
        return static_cast<int>(QDialog::Rejected);
      if (runs != nullptr)
        ++*runs;
      // The choice is set for a rejected answer too. That way the cancelled case shows that a
      // choice made before Cancel has no effect.
      changed->choice(resolution)->setChecked(true);
      return static_cast<int>(isAccepted ? QDialog::Accepted : QDialog::Rejected);
    });
  }

  /// A route "Patrol" of the map's Wait and Say.
  RyQTaskData *makePatrol()
  {
    // Returns null when the route could not be made, so callers assert on it before they go on.
    // The finished route reads "Patrol: Wait (10) | Say hello", where 10 and hello are the values
    // that the tests later expect to survive.
    RyQTaskData *patrol = makeNamed(routes, "Patrol");
    if (patrol != nullptr)
      addRobotTasks(routes, patrol, {"Wait", "Say"});
    return patrol;
  }

  /// The visible download dialogs.
  static QList<KwETaskListDownloadBase *> shownDialogs() { return kweShownTaskListDialogs(); }

  // Owned by the fixture: null until SetUp makes it and null again after TearDown.
  TaskRobot *robot = nullptr;
};

TEST_F(KwETaskListDownloadTest, TheComparisonNamesWhatDiffers)
{
  if (!isSetUp())
    return;
  // Each case changes the robot's copy of the map's tasks.
  const struct
  {
    const char *what;
    std::function<void(KwETaskListDownloadTest *)> change;
    // As the rows have it, 0 means nothing worth telling, 1 means that the map merely has tasks
    // the robot lacks, and 3 means that the robot brings something new or changed. The last row
    // shows that 3 wins when both are true.
    int result;
    const char *message;
  } cases[] = {
    {"the same tasks", [](KwETaskListDownloadTest *) {}, 0, ""},
    {"other values only",
     [](KwETaskListDownloadTest *t) {
       // The name and type of the parameter stay the same and only its value moves to 99. A value
       // belongs to the place a task is used in, so it must not count as a difference.
       t->replaceRobotTask(makeTask("Wait", "", {intParam("Seconds", 99)}));
     },
     0, ""},
    {"a new task",
     [](KwETaskListDownloadTest *t) { t->replaceRobotTask(makeTask("Beep", "", {})); }, 3,
     "Robot tasks have been added."},
    {"a parameter of another type",
     [](KwETaskListDownloadTest *t) {
       // The name stays "Seconds" but the number becomes a text, so a value held in a route would
       // no longer fit. That counts as a modified parameter.
       t->replaceRobotTask(makeTask("Wait", "", {textParam("Seconds", "ten")}));
     },
     3, "Robot task parameters have been modified."},
    {"a parameter renamed",
     [](KwETaskListDownloadTest *t) {
       // There is no notion of renaming: Seconds is gone and Minutes is there, which is reported
       // as a modification of Wait and not as an added task.
       t->replaceRobotTask(makeTask("Wait", "", {intParam("Minutes", 1)}));
     },
     3, "Robot task parameters have been modified."},
    {"classes only",
     [](KwETaskListDownloadTest *t) {
       // A clone keeps the parameters as they are, so the classes are the only thing that differs.
       // Changing the map's own Wait instead would change both the side compared against and the
       // source of the next row's mirror.
       RyQTaskData *wait = t->list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait")->clone();
       wait->setTaskClasses({"Move"});
       t->replaceRobotTask(wait);
     },
     3, "The task class information has changed."},
    {"a map task the robot lacks", [](KwETaskListDownloadTest *t) { t->removeRobotTask("Say"); },
     1, "Some tasks in the map are not available on the robot."},
    {"added and modified",
     [](KwETaskListDownloadTest *t) {
       t->replaceRobotTask(makeTask("Beep", "", {}));
       t->replaceRobotTask(makeTask("Wait", "", {intParam("Minutes", 1)}));
     },
     3, "Robot tasks have been added and modified."},
    {"all three",
     [](KwETaskListDownloadTest *t) {
       t->replaceRobotTask(makeTask("Beep", "", {}));
       t->replaceRobotTask(makeTask("Wait", "", {intParam("Minutes", 1)}));
       t->removeRobotTask("Say");
     },
     3,
     "Some robot tasks have been added and modified.  Other tasks in the map are not "
     "available on the robot."},
  };
  // The rows are independent because the robot is mirrored afresh for each. This relies on
  // compareTaskLists() leaving the map as it was. The dialog is never shown here; it is only asked
  // for its result and message, and the message must be empty when nothing differs.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    mirrorMapTasks();
    c.change(this);
    auto dialog = robotDialog(false);
    QString message;
    EXPECT_EQ(dialog->compareTaskLists(&message), c.result);
    EXPECT_EQ(message, QString::fromLatin1(c.message));
  }

  // Reordered classes are the same classes.
  std::unique_ptr<RyQTaskData> first(makeTask("T", "a|b", {}));
  std::unique_ptr<RyQTaskData> second(makeTask("T", "b|a", {}));
  EXPECT_TRUE(KwETaskListDownloadBase::isSameClasses(first.get(), second.get()));
  // A subset is not enough: a alone differs from a and b, although each of its classes is found in
  // the other task.
  second->setTaskClasses({"a"});
  EXPECT_FALSE(KwETaskListDownloadBase::isSameClasses(first.get(), second.get()));
}

TEST_F(KwETaskListDownloadTest, AMapWithoutRobotTasksGetsThemAtOnceAsOneStep)
{
  if (!isSetUp())
    return;
  // The names are taken first, so the later checks compare with what the robot offered when the
  // download began.
  const QStringList robotNames = namesOf(robot->tasks());
  emptyMapTasks();
  ASSERT_TRUE(list(RyQMapData::MASTER_TASK_LIST)->isEmpty());

  auto dialog = robotDialog(true);
  // The constructor did the whole download, since with no tasks in the map there is nothing to
  // choose between. show() must then leave the dialog hidden, or a person would face a question
  // that is already settled.
  EXPECT_TRUE(dialog->isDone());
  dialog->show();
  EXPECT_FALSE(dialog->isVisible()) << "nothing is left to ask";
  EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)), robotNames);
  // The pointers have to differ: the robot's tasks go away with the robot, while the map's must
  // outlive it.
  EXPECT_NE(list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait"), robot->tasks()->findTask("Wait"))
    << "the map holds copies";
  EXPECT_EQ(stack->undoDescription(), "Download robot tasks");
  stack->undo();
  settle();
  EXPECT_TRUE(list(RyQMapData::MASTER_TASK_LIST)->isEmpty());
  // emptyMapTasks() dropped the history, so the download is the only step there can be. If it had
  // pushed several commands, one undo would leave some behind.
  EXPECT_FALSE(stack->canUndo());
  stack->redo();
  settle();
  EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)), robotNames);

  // Identical lists in comparison mode: nothing to ask, nothing changed.
  auto again = robotDialog(true);
  EXPECT_TRUE(again->isDone());
  // The newest step is still the first download, so the second dialog pushed nothing. An empty
  // step would have been worse than useless, as each push also throws away what could be redone.
  EXPECT_EQ(stack->undoDescription(), "Download robot tasks");
  EXPECT_FALSE(stack->canRedo());
}

TEST_F(KwETaskListDownloadTest, AddingAllKeepsExtraTasksAndUpdatesTheRoutesThatUseAChangedOne)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  RyQTaskData *patrol = makePatrol();
  ASSERT_NE(patrol, nullptr);
  ASSERT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: Wait (10) | Say hello"}));
  // Making the route left steps of its own. Without them, a single undo after the download has to
  // empty the stack, which is how the test proves that the task list and the route changed in one
  // step.
  stack->clear();
  const QStringList mapNames = namesOf(list(RyQMapData::MASTER_TASK_LIST));

  // The robot's Wait gained a speed; Say is gone; Beep is new.
  replaceRobotTask(makeTask("Wait", "", {intParam("Seconds", 5), intParam("Speed", 3)}));
  removeRobotTask("Say");
  replaceRobotTask(makeTask("Beep", "", {}));

  auto dialog = robotDialog(false);
  ASSERT_FALSE(dialog->isDone());
  EXPECT_TRUE(dialog->textLabel()->text().startsWith("Map ")) << dialog->textLabel()->text().toStdString();
  EXPECT_TRUE(dialog->textLabel()->text().endsWith("already contains a list of robot tasks."));
  // Adding is the preselected choice, the one of the two that never removes a task from the map.
  // The test accepts it without touching the buttons.
  EXPECT_TRUE(dialog->addAllButton()->isChecked());
  EXPECT_EQ(dialog->addAllButton()->text(),
            "Add all tasks from r1, but do not delete any extra tasks in the map.");
  EXPECT_EQ(dialog->okButton()->text(), "OK");
  dialog->show();
  int runs = 0;
  answerResolution(0, true, &runs);
  dialog->okButton()->click();
  settle();
  EXPECT_EQ(runs, 1) << "Patrol uses the changed Wait";
  EXPECT_EQ(dialog->result(), QDialog::Accepted);

  // The map's tasks the robot lacks stay; the robot's follow in its order.
  EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)),
            QStringList({"Say"}) + namesOf(robot->tasks()));
  EXPECT_EQ(list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait")->params()->size(), 2u);
  // The 10 is the route's own value and beats the robot's 5 for Seconds. The 3 is the default of
  // the new Speed, which the route had no value for.
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)),
            QStringList({"Patrol: Wait (10, 3) | Say hello"}))
    << "the route's Wait keeps its value and gets the new parameter";
  RyQTaskData *routeWait = patrol->taskList(0)->task(0);
  EXPECT_TRUE(routeWait->isValid());
  // No question is asked about Say, although the robot lacks it and Patrol uses it: adding all
  // keeps extra tasks, so the route loses nothing.
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();

  // One step, undone as one.
  EXPECT_EQ(stack->undoDescription(), "Download robot tasks");
  stack->undo();
  settle();
  EXPECT_FALSE(stack->canUndo());
  EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)), mapNames);
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: Wait (10) | Say hello"}));
}

TEST_F(KwETaskListDownloadTest, ReplacingAllAsksBeforeTakingAVanishedTaskOutOfTheRoutes)
{
  if (!isSetUp())
    return;
  RyQTaskData *patrol = makePatrol();
  ASSERT_NE(patrol, nullptr);
  stack->clear();
  const QStringList mapNames = namesOf(list(RyQMapData::MASTER_TASK_LIST));
  removeRobotTask("Say");

  // Cancel: nothing changes and the dialog stays open.
  {
    // The inner block ends this box recorder and its dialog before the second round makes its own,
    // so each round sees only its own answers and texts.
    KwEBoxAnswers boxes;
    boxes.answers = {1};
    auto dialog = robotDialog(false);
    dialog->show();
    dialog->replaceAllButton()->setChecked(true);
    dialog->okButton()->click();
    settle();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("The following tasks are not in r1's task\nlist, but "
                                          "are currently used in other lists:\n     Say\n"))
      << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].endsWith("\n\nContinue to replace all tasks?"));
    // Cancelling the question cancels only the question. The choice form stays, so the person can
    // still change to adding all tasks.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(stack->canUndo());
    EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)), mapNames);
  }

  // Continue: Say leaves the map's tasks and the route in one step.
  KwEBoxAnswers boxes;
  boxes.answers = {0};
  auto dialog = robotDialog(false);
  dialog->show();
  dialog->replaceAllButton()->setChecked(true);
  dialog->okButton()->click();
  settle();
  EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)), namesOf(robot->tasks()));
  // Only the vanished task leaves the route; Patrol itself and its Wait with the value 10 remain.
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: Wait (10)"}));
  EXPECT_EQ(stack->undoDescription(), "Download robot tasks");
  stack->undo();
  settle();
  EXPECT_FALSE(stack->canUndo()) << "the nested replacement is part of the one step";
  EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)), mapNames);
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: Wait (10) | Say hello"}));
}

TEST_F(KwETaskListDownloadTest, TheThreeAnswersToChangedParameters)
{
  if (!isSetUp())
    return;
  RyQTaskData *patrol = makePatrol();
  ASSERT_NE(patrol, nullptr);
  stack->clear();
  // An important new parameter has no value to carry over; a normal one
  // has its default.
  const struct
  {
    // The rows show what each answer does to Wait in Patrol. 0 keeps it and marks it invalid only
    // when the new parameter is important. 1 keeps it but marks it invalid in any case. 2 keeps it
    // when the new parameter is normal, and takes it out of the route when it is important.
    int resolution;
    int newPriority;
    bool isAccepted;
    const char *route;
    // Checked only while Wait is still the route's first task. In the row where Wait is taken out,
    // this value is never looked at.
    bool isWaitValid;
  } cases[] = {
    {0, 1, true, "Patrol: Wait (10, 3) | Say hello", true},
    {0, 0, true, "Patrol: Wait (10, 3) | Say hello", false},
    {1, 1, true, "Patrol: Wait (10, 3) | Say hello", false},
    {2, 1, true, "Patrol: Wait (10, 3) | Say hello", true},
    {2, 0, true, "Patrol: Say hello", false},
    {2, 0, false, "Patrol: Wait (10) | Say hello", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "resolution " << c.resolution << ", priority "
                                    << c.newPriority << (c.isAccepted ? "" : ", cancelled"));
    mirrorMapTasks();
    // The robot's Seconds is 5 while the route holds 10, so a row that reads "Wait (10, 3)" also
    // proves that the route's value was carried over.
    replaceRobotTask(
      makeTask("Wait", "", {intParam("Seconds", 5), intParam("Speed", 3, c.newPriority)}));
    answerResolution(c.resolution, c.isAccepted);
    auto dialog = robotDialog(false);
    dialog->show();
    dialog->okButton()->click();
    settle();
    EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({c.route}));
    RyQTaskData *first = patrol->taskList(0)->task(0);
    // After a removal the first task is Say, whose validity says nothing about the answer given.
    if (first->taskName() == "Wait") {
      EXPECT_EQ(first->isValid(), c.isWaitValid);
    }
    // A cancelled question must leave no step at all, not even an empty one. An accepted one must
    // leave something to undo.
    EXPECT_EQ(stack->canUndo(), c.isAccepted);
    // Brings map and route back to the start for the next row. The clear that follows also drops
    // the steps that could be redone, so no row sees the history of another.
    while (stack->canUndo())
      stack->undo();
    settle();
    stack->clear();
    EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)),
              QStringList({"Patrol: Wait (10) | Say hello"}));
  }
}

TEST_F(KwETaskListDownloadTest, RobotTasksAMapFileCannotHoldAreLeftOutAndTheRestSurvivesSaving)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  // Texts a robot may send that the map's info lines cannot hold, and one
  // whose description is harmless between quotes.
  replaceRobotTask(makeTask("Say", "", {textParam("Text", "two\nlines")}));
  replaceRobotTask(makeTask("Bad;Name", "", {}));
  replaceRobotTask(makeTask("Quoted", "", {}, "say \"hi\""));
  replaceRobotTask(makeTask("Classy", "A|B#C", {}));
  replaceRobotTask(makeTask("Beep", "Sound", {intParam("Count", 2)}, "Beep; then #wait"));
  // The robot's Say is refused for the line break in its text. The summary of the map's own Say is
  // kept here to show later that the refusal neither changed nor removed it.
  const QString sayBefore = list(RyQMapData::MASTER_TASK_LIST)->findTask("Say")->summary();

  auto dialog = robotDialog(false);
  dialog->show();
  dialog->okButton()->click();
  settle();
  EXPECT_EQ(list(RyQMapData::MASTER_TASK_LIST)->findTask("Say")->summary(), sayBefore)
    << "the map's own Say stays";
  EXPECT_NE(list(RyQMapData::MASTER_TASK_LIST)->findTask("Beep"), nullptr);
  for (const char *refused : {"Bad;Name", "Quoted", "Classy"})
    EXPECT_EQ(list(RyQMapData::MASTER_TASK_LIST)->findTask(refused), nullptr) << refused;
  // All refused tasks are told in one box, each name on an indented line of its own, so a robot
  // with many such tasks doesn't bring up a row of boxes.
  ASSERT_EQ(boxes.texts.size(), 1);
  for (const char *named : {"Say", "Bad;Name", "Quoted", "Classy"})
    EXPECT_TRUE(boxes.texts[0].contains(QString("     %1\n").arg(named))) << named;
  // The semicolon and the hash in Beep's description are no reason to refuse it, unlike the
  // semicolon in the name "Bad;Name" or the hash in the class "B#C".
  EXPECT_FALSE(boxes.texts[0].contains("Beep"));

  // What went in is written and read back as it was (the map's robot
  // tasks are kept by name, not in an order).
  dialog.reset();
  ASSERT_TRUE(window->saveAndWait());
  QStringList saved = namesOf(list(RyQMapData::MASTER_TASK_LIST));
  saved.sort();
  // With the robot's list empty, the names found after opening the map again can only have come
  // from the saved file.
  robot->tasks()->clear(false, true);
  // The stack goes away with the window, so the pointer is cleared before the main window is
  // destroyed. openWindow() then has to open the file anew before list() can be used again.
  stack = nullptr;
  myMain.reset();
  settle();
  openMain();
  ASSERT_NO_FATAL_FAILURE(openWindow());
  QStringList read = namesOf(list(RyQMapData::MASTER_TASK_LIST));
  read.sort();
  EXPECT_EQ(read, saved);
  RyQTaskData *beep = list(RyQMapData::MASTER_TASK_LIST)->findTask("Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->description(), "Beep; then #wait");
  EXPECT_EQ(beep->taskClasses(), QStringList({"Sound"}));
  EXPECT_EQ(beep->summary().trimmed(), "Beep (2)");
}

TEST_F(KwETaskListDownloadTest, ScheduleTasksComeAfterTheRouteGroups)
{
  if (!isSetUp())
    return;
  // The same list object is used to the end of the test, through downloads, undo and clearing;
  // only its contents change.
  RyQTaskListData *mapSched = list(RyQMapData::SCHEDULE_TASK_LIST);
  ASSERT_NE(mapSched, nullptr);
  // These names are the fixed front part of each later expectation. A download may change only
  // what comes after them.
  const QStringList groups = namesOf(mapSched);
  ASSERT_FALSE(groups.isEmpty()) << "a map's schedule list starts with its route groups";

  // Nothing on the robot and nothing but route groups in the map: no step.
  auto none = schedDialog(true);
  EXPECT_TRUE(none->isDone());
  EXPECT_FALSE(stack->canUndo());

  robot->schedTasks()->append(makeTask("Clean", "", {intParam("Rooms", 1)}), false);
  robot->schedTasks()->append(makeTask("Patrol", "", {}), false);
  auto first = schedDialog(true);
  EXPECT_TRUE(first->isDone()) << "only route groups: taken at once";
  EXPECT_EQ(namesOf(mapSched), groups + QStringList({"Clean", "Patrol"}));
  // Taking schedule tasks also switches the map's schedules on. The last part of the test checks
  // the way back.
  EXPECT_TRUE(data->isFeatureSupported("Schedules"));
  EXPECT_EQ(stack->undoDescription(), "Download schedule tasks");

  // The robot drops Patrol: the route groups are never extra, Patrol is.
  RyQTaskData *patrol = robot->schedTasks()->findTask("Patrol");
  // The list gives the task up on removal, so it has to be deleted here.
  robot->schedTasks()->remove(patrol, false);
  delete patrol;
  auto second = schedDialog(true);
  ASSERT_FALSE(second->isDone()) << "the choice form is shown even for extra tasks only";
  EXPECT_TRUE(second->textLabel()->text().contains(
    "(Some tasks in the map are not available in the schedule.)"))
    << second->textLabel()->text().toStdString();
  EXPECT_EQ(second->okButton()->text(), "Yes");
  second->show();
  second->replaceAllButton()->setChecked(true);
  second->okButton()->click();
  settle();
  EXPECT_EQ(second->result(), QDialog::Accepted);
  // Replacing all means all but the route groups: they are the map's own and stay in front, and
  // only Patrol goes.
  EXPECT_EQ(namesOf(mapSched), groups + QStringList({"Clean"}));
  stack->undo();
  settle();
  EXPECT_EQ(namesOf(mapSched), groups + QStringList({"Clean", "Patrol"}));

  // A robot without schedule tasks: the map offers no schedules.
  robot->dropSchedTasks();
  // A null list stands for a robot that has no schedule tasks to offer. This first dialog finishes
  // without a question and leaves the map's Clean and Patrol where they are.
  auto gone = std::make_unique<KwESchedTaskListDownloadDialog>(
    "Schedule Tasks", robot->robotId(), nullptr, window, myMain.get(), nullptr, false,
    Qt::WindowFlags(), true);
  EXPECT_TRUE(gone->isDone());
  EXPECT_EQ(namesOf(mapSched), groups + QStringList({"Clean", "Patrol"}));
  stack->push(new KwECmdTaskListClear(mapSched, data));
  settle();
  auto emptied = std::make_unique<KwESchedTaskListDownloadDialog>(
    "Schedule Tasks", robot->robotId(), nullptr, window, myMain.get(), nullptr, false,
    Qt::WindowFlags(), true);
  EXPECT_TRUE(emptied->isDone());
  // Schedules are switched off once the map's own schedule tasks are gone as well. The clear
  // command before this dialog provides that state.
  EXPECT_FALSE(data->isFeatureSupported("Schedules"));
}

TEST_F(KwETaskListDownloadTest, TheRouteMenuLeadsToTheDownloadOrToTheLogin)
{
  if (!isSetUp())
    return;
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
    myMain->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  ASSERT_NE(serverActions, nullptr);
  // Makes the two lists differ, so that the download has something to ask about.
  removeRobotTask("Say");

  // A connected robot over the map window: the dialog opens at once.
  serverActions->getRobotTasksMenu("r1")->activate(QString("r1"));
  settle();
  QList<KwETaskListDownloadBase *> shown = shownDialogs();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->windowTitle(), RyQEnv::getIt()->getAppName() + " - Robot Tasks (r1)");
  EXPECT_EQ(shown[0]->parentWidget(), myMain.get());
  // The dialog deletes itself once closed, so shown[0] must not be touched after the reject below;
  // the test asks for a new list of shown dialogs instead.
  EXPECT_TRUE(shown[0]->testAttribute(Qt::WA_DeleteOnClose));
  shown[0]->reject();
  settle();
  EXPECT_TRUE(shownDialogs().isEmpty());
  // The login dialog is made only when it is needed. That it is still null proves that a connected
  // robot was used directly.
  EXPECT_EQ(serverActions->taskDownloader()->loginDialog(), nullptr);

  // A robot without toolkit: the login dialog for task downloading.
  serverActions->handleRobotTasks("elsewhere:7300");
  settle();
  KwERobotLoginDialog *login = serverActions->taskDownloader()->loginDialog();
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->isVisible());
  login->hide();

  // The Routes menu offers it over map windows.
  KwEMenuRoute menu(myMain.get(), "routes");
  ASSERT_NE(menu.downloadMenu(), nullptr);
  EXPECT_TRUE(menu.downloadMenu()->isEnabled());
  // The robots logged in to before come first, by name; a pick downloads
  // from that robot.
  RyQEnv::getIt()->getRobotServerUserPrefs()->setCurrent("elsewhere:7300");
  // The menu is filled when it is about to open, so the signal is sent by hand after the
  // preferences have changed. Without it the new entry would not be there yet.
  emit menu.downloadMenu()->aboutToShow();
  EXPECT_TRUE(menu.downloadMenu()->actions().contains(serverActions->getConnectRobotTasksAction()));
  ASSERT_FALSE(menu.downloadMenu()->actions().isEmpty());
  EXPECT_EQ(menu.downloadMenu()->actions().first()->text(), "&1: elsewhere:7300");
  // No active map window means there is nothing to download into, so the menu goes grey.
  menu.handleEditWindowActivated(nullptr);
  EXPECT_FALSE(menu.downloadMenu()->isEnabled());
}

TEST_F(KwETaskListDownloadTest, ARobotsMapIsComparedWithItsTasksWhenRead)
{
  if (!isSetUp())
    return;
  replaceRobotTask(makeTask("Beep", "", {}));
  // The map opened again as r1's own file.
  const QString path = myPath;
  stack = nullptr;
  myMain.reset();
  settle();
  openMain();
  myMain->addRemoteEditWindow("r1", "/maps/building.map", path);
  auto *remote = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(remote, nullptr);
  // The map is read in the background, so the window may have no data, or unfinished data, for a
  // while. The comparison follows only after the reading, hence the second wait for its dialog.
  ASSERT_TRUE(kweWaitFor([remote] {
    return remote->mapData() != nullptr && remote->mapData()->isInitialized();
  }));
  ASSERT_TRUE(kweWaitFor([] { return !shownDialogs().isEmpty(); }));
  KwETaskListDownloadBase *shown = shownDialogs().first();
  EXPECT_TRUE(shown->windowTitle().endsWith(" - Robot Tasks (r1)"));
  EXPECT_TRUE(shown->textLabel()->text().contains("(Robot tasks have been added.)"));
  EXPECT_EQ(shown->okButton()->text(), "Yes");
  shown->okButton()->click();
  settle();
  // The task is looked up through the remote window's own data. The fixture's data pointer
  // belonged to the window that was closed above.
  EXPECT_NE(remote->mapData()->taskList(RyQMapData::MASTER_TASK_LIST)->findTask("Beep"), nullptr);
}

TEST_F(KwETaskListDownloadTest, TheRouteBuilderOnAMapWithoutTasksLeadsToTheRobotLogin)
{
  if (!isSetUp())
    return;
  emptyMapTasks();
  auto *routeSet =
    qobject_cast<KwEActionsRoute *>(myMain->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
    myMain->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  RyQAction *builder = routeSet->getShowTaskEditorAction();
  // The fixture starts with the builder open. Triggering the action once closes it, so that the
  // next trigger is a real opening and runs the check for missing tasks.
  ASSERT_TRUE(builder->isChecked());
  builder->trigger();
  settle();
  ASSERT_FALSE(builder->isChecked());

  // Cancel: the builder closes again and no login is offered.
  {
    KwEBoxAnswers boxes;
    boxes.answers = {1};
    builder->trigger();
    settle();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0],
              "Before routes can be created, the\navailable tasks must be downloaded\nfrom a robot.");
    // The action must spring back together with the pane, or the menu would show a checked builder
    // that isn't there.
    EXPECT_FALSE(builder->isChecked());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(serverActions->taskDownloader()->loginDialog(), nullptr);
  }

  // OK: the builder stays and the robot login for task downloading opens.
  KwEBoxAnswers boxes;
  builder->trigger();
  settle();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(builder->isChecked());
  KwERobotLoginDialog *login = serverActions->taskDownloader()->loginDialog();
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->isVisible());
  login->hide();
}

TEST_F(KwETaskListDownloadTest, ARobotWithoutTasksIsANoticeNotAChoice)
{
  if (!isSetUp())
    return;
  const QStringList mapNames = namesOf(list(RyQMapData::MASTER_TASK_LIST));
  robot->tasks()->clear(false, true);
  auto dialog = robotDialog(false);
  ASSERT_FALSE(dialog->isDone()) << "the notice is shown";
  // With no tasks on offer there is nothing to add or replace, so the form has no choice buttons
  // and callers must expect null here.
  EXPECT_EQ(dialog->addAllButton(), nullptr);
  EXPECT_TRUE(dialog->textLabel()->text().contains("does not support task downloading"))
    << dialog->textLabel()->text().toStdString();
  ASSERT_NE(dialog->okButton(), nullptr);
  dialog->show();
  dialog->okButton()->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Accepting the notice must not be taken as a replacement by an empty list, which would strip
  // the map of its tasks.
  EXPECT_EQ(namesOf(list(RyQMapData::MASTER_TASK_LIST)), mapNames);
  EXPECT_FALSE(stack->canUndo());
}

TEST(KwERobotTaskDownloaderPlacement, TwoDialogsGoSideBySideWhereTheyFitAndSetOffWhereNot)
{
  const QRect screen(0, 0, 1280, 1000);
  struct Case
  {
    const char *what;
    QRect first;
    QSize second;
    QRect placedFirst;
    QRect placedSecond;
  };
  // The first row shows the sum. The first dialog's middle is at 390 + 250 = 640, the pair is 500
  // + 8 + 500 = 1008 wide, and 640 - 504 = 136 is its left edge. In the second row the pair is 708
  // wide and would run past the right edge, so it is moved back to 1280 - 708 = 572.
  const int gap = KwERobotTaskDownloader::SIDE_GAP;
  // Used when the pair is wider than the screen, as with 800 + 700 on 1280; the first dialog then
  // stays where it is. In the last row the offset would push the second one out, so it stops at
  // 1280 - 900 = 380 and 1000 - 400 = 600.
  const int step = KwERobotTaskDownloader::CASCADE_OFFSET;
  const Case cases[] = {
      {"both fit across: side by side about the first one's middle", QRect(390, 300, 500, 400),
       QSize(500, 300), QRect(136, 300, 500, 400), QRect(136 + 500 + gap, 300, 500, 300)},
      {"near the screen's edge: kept on it", QRect(900, 300, 300, 200), QSize(400, 200),
       QRect(572, 300, 300, 200), QRect(572 + 300 + gap, 300, 400, 200)},
      {"too wide for both: the second below and right of the first's title bar",
       QRect(200, 100, 800, 600), QSize(700, 500), QRect(200, 100, 800, 600),
       QRect(200 + step, 100 + step, 700, 500)},
      {"set off past the bottom right: kept on the screen", QRect(370, 590, 900, 400),
       QSize(900, 400), QRect(370, 590, 900, 400), QRect(380, 600, 900, 400)},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    const auto placed = KwERobotTaskDownloader::placeApart(c.first, c.second, screen);
    EXPECT_EQ(placed.first, c.placedFirst);
    EXPECT_EQ(placed.second, c.placedSecond);
    // These checks hold for each row, whatever its numbers: both dialogs lie fully on the screen,
    // and their corners differ, so neither hides the other's title bar completely.
    EXPECT_TRUE(screen.contains(placed.first));
    EXPECT_TRUE(screen.contains(placed.second));
    EXPECT_NE(placed.first.topLeft(), placed.second.topLeft());
  }
}

TEST_F(KwETaskListDownloadTest, TheTwoComparisonsOpenApartAndTheirQuestionsOverTheEditor)
{
  if (!isSetUp())
    return;
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
    myMain->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  ASSERT_NE(serverActions, nullptr);
  KwERobotTaskDownloader *downloader = serverActions->taskDownloader();
  // The robot has a task and a schedule task more than the map.
  replaceRobotTask(makeTask("Beep", "", {}));
  robot->schedTasks()->append(makeTask("Clean", "", {}), false);
  // With only route groups in the map, this dialog takes Clean at once. The map then has a
  // schedule task of its own, so the Patrol added next leads to a question instead of another
  // silent download.
  ASSERT_TRUE(schedDialog(true)->isDone());
  robot->schedTasks()->append(makeTask("Patrol", "", {}), false);

  EXPECT_TRUE(downloader->compareRobotTaskList(robot->tasks()));
  EXPECT_TRUE(downloader->compareSchedTaskList(robot->schedTasks()));
  settle();
  QList<KwETaskListDownloadBase *> shown = shownDialogs();
  ASSERT_EQ(shown.size(), 2);
  // The frame is measured, not just the contents, since it is the title bars that must not cover
  // each other.
  const QRect first = shown[0]->frameGeometry();
  const QRect second = shown[1]->frameGeometry();
  EXPECT_NE(first.topLeft(), second.topLeft());
  // Beside each other where the screen has room, else the second below
  // and right of the first one's title bar.
  const QRect screen = shown[0]->screen()->availableGeometry();
  // Which branch runs depends on the test machine's screen. In the second one, the offset may be
  // smaller than usual when the first dialog ends close to the bottom of the screen, so the limit
  // is lowered to the room that is left there.
  if (first.width() + second.width() + KwERobotTaskDownloader::SIDE_GAP <= screen.width())
    EXPECT_FALSE(first.intersects(second)) << first.x() << "," << second.x();
  else
    EXPECT_GE(std::min(std::abs(second.x() - first.x()), std::abs(second.y() - first.y())),
              std::min(KwERobotTaskDownloader::CASCADE_OFFSET,
                       screen.bottom() - first.bottom()));
  for (KwETaskListDownloadBase *dialog : shown)
    dialog->reject();
  settle();

  // A map with only a task more than the robot asks whether to remove it:
  // the question opens over the editor, not over the hidden dialog.
  mirrorMapTasks();
  removeRobotTask("Say");
  QWidget *boxParent = nullptr;
  QString boxText;
  // The hook notes the box's parent and text and gives the answer No. It refers to local
  // variables, so it is taken away right after the one call it is meant for.
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *box) {
    boxParent = box->parentWidget();
    boxText = box->text();
    return 1;
  });
  EXPECT_TRUE(downloader->compareRobotTaskList(robot->tasks()));
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
  EXPECT_TRUE(boxText.contains("Remove the extra tasks from the map?"))
    << boxText.toStdString();
  ASSERT_NE(boxParent, nullptr);
  EXPECT_TRUE(boxParent->isVisible());
  // The parent may be a widget inside the editor, so its top window is compared with the main
  // window. A box over a dialog that was never shown could come up in an odd place.
  EXPECT_EQ(boxParent->window(), myMain.get());
  EXPECT_NE(list(RyQMapData::MASTER_TASK_LIST)->findTask("Say"), nullptr) << "No keeps it";
}

namespace {

/// A task the robot does not have, in a form of its own, and a task line
/// the editor makes nothing of after it.
const QByteArray BEEP_LINE = "TaskInfo: TaskDesc Name=Beep Desc=  Extra=1";
const QByteArray GADGET_LINE = "TaskInfo: Gadget \"Name=Fan\"";

// Adds two lines to the robot tasks of the map text before the base opens it. The Beep line has no
// quotes and an additional field, a form that would not come out the same if the line were written
// anew, so finding it byte for byte in the saved file proves that it was kept.
class KwETaskListDownloadKeptLinesTest : public KwETaskListDownloadTest
{
protected:
  QByteArray extraRobotTaskLines() const override
  {
    // The order counts: the Gadget line has to follow the Beep line, because the test checks that
    // it stays behind it.
    return BEEP_LINE + "\n" + GADGET_LINE + "\n";
  }
};

} // namespace

// The download rewrites the map's task lines: the ones it does not replace
// are saved as the file held them, a robot task it replaces is written
// anew, and a line the editor makes nothing of stays after the line it
// followed; both ways (all tasks added, or the list replaced) and undone.
TEST_F(KwETaskListDownloadKeptLinesTest, TheLinesADownloadDoesNotReplaceAreSavedAsTheFileHeldThem)
{
  if (!isSetUp())
    return;
  ASSERT_NE(list(RyQMapData::MASTER_TASK_LIST)->findTask("Beep"), nullptr);
  // The mirror in SetUp gave the robot a Beep too. Without it, Beep is a task that only the map
  // has: adding all keeps it, replacing all takes it away.
  removeRobotTask("Beep");
  replaceRobotTask(makeTask("Wait", "", {intParam("Seconds", 5), intParam("Speed", 3)}));
  struct Road
  {
    const char *what;
    bool isReplacingAll;
    bool isUndone;
  };
  // Each save ends the undo history: the undone road comes first.
  for (const Road &road : {Road{"the list replaced, undone", true, true},
                           Road{"all tasks added", false, false},
                           Road{"the list replaced", true, false}}) {
    // The roads share one map and build on each other. Adding all has to come before the final
    // replacement, since that one removes Beep for good and the add road expects to find it.
    SCOPED_TRACE(road.what);
    KwEBoxAnswers boxes;
    boxes.answers = {0};
    answerResolution(0);
    auto dialog = robotDialog(false);
    dialog->show();
    if (road.isReplacingAll)
      dialog->replaceAllButton()->setChecked(true);
    dialog->okButton()->click();
    settle();
    dialog.reset();
    ASSERT_EQ(stack->undoDescription(), "Download robot tasks");
    if (road.isUndone) {
      stack->undo();
      settle();
    }
    // Beep is lost only when the list was replaced and the replacement stands. For the three roads
    // in order this gives true, true and false.
    const bool isBeepKept = !road.isReplacingAll || road.isUndone;
    ASSERT_EQ(list(RyQMapData::MASTER_TASK_LIST)->findTask("Beep") != nullptr, isBeepKept);
    ASSERT_TRUE(window->saveAndWait());
    const QList<QByteArray> lines = kweReadFile(myPath).split('\n');
    const auto beep = std::find(lines.begin(), lines.end(), BEEP_LINE);
    if (isBeepKept) {
      ASSERT_NE(beep, lines.end()) << kweReadFile(myPath).constData();
      // Beep could be the last line found, so the end is ruled out before the line after it is
      // read.
      ASSERT_NE(beep + 1, lines.end());
      EXPECT_EQ(*(beep + 1), GADGET_LINE) << kweReadFile(myPath).constData();
    } else {
      EXPECT_EQ(beep, lines.end());
      // With the line it followed gone, the Gadget line has no fixed neighbour left to check. It
      // must still be there, and just once, neither dropped nor written twice.
      EXPECT_EQ(std::count(lines.begin(), lines.end(), GADGET_LINE), 1)
        << kweReadFile(myPath).constData();
    }
    // The new Speed parameter is in the file exactly when the download stands, written from the
    // robot's task with its value 3.
    EXPECT_EQ(lines.contains("TaskInfo: ArgDesc \"Name=Speed\" \"Parent=Wait\" \"Type=int\" "
                             "\"Priority=Normal\" \"Desc=a number\" \"Value=3\""),
              !road.isUndone)
      << kweReadFile(myPath).constData();
    // The reverse check: the map's old Seconds line, with its own description and limits, is back
    // only after an undo. Otherwise the robot's Seconds has taken its place.
    EXPECT_EQ(lines.contains("TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
                             "\"Priority=Important\" \"Desc=How long\" \"Value=10\" \"Min=0\" "
                             "\"Max=3600\""),
              road.isUndone)
      << kweReadFile(myPath).constData();
  }
}
