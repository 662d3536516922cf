// The task parameter dialog: what it shows of a task, where the defaults
// come from, the widths it keeps per task name, and what OK stores.

#include "KwERouteBuilderSupport.h"

// The tests drive one dialog directly, calling accept() themselves, and read the results from its
// widgets, the task and the undo stack.
class KwETaskParamsEditTest : public KwERouteBuilderTest
{
protected:
  // Only the first call builds the dialog. Later calls hand the next task to the same object, so
  // dialog, box and table pointers taken earlier in a test stay good and show the new task.
  KwETaskParamsEditDialog *dialogFor(RyQTaskData *task, bool isEditable)
  {
    if (myDialog == nullptr)
      myDialog = std::make_unique<KwETaskParamsEditDialog>("Editor", window, stack);
    myDialog->setTask(task, isEditable);
    return myDialog.get();
  }
  // Reads myDialog directly, so dialogFor() has to run first. A missing cell and an empty one both
  // come back as an empty string.
  QString defaultText(int row)
  {
    QTableWidgetItem *cell = myDialog->paramsBox()->argTable()->item(row, RyQArgTable::DEFAULT_COLUMN);
    return cell != nullptr ? cell->text() : QString();
  }
  void TearDown() override
  {
    // The dialog was given the window and the undo stack, so it goes before the base fixture is
    // torn down.
    myDialog.reset();
    KwERouteBuilderTest::TearDown();
  }
  std::unique_ptr<KwETaskParamsEditDialog> myDialog;
};

TEST_F(KwETaskParamsEditTest, ShowsTheTaskWithDefaultsFromTheRobotsTaskOfTheSameShape)
{
  if (!isSetUp())
    return;
  RyQTaskData *wait = list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait");
  ASSERT_NE(wait, nullptr);
  std::unique_ptr<RyQTaskData> copy(wait->clone());
  KwETaskParamsEditDialog *dialog = dialogFor(copy.get(), true);
  KwETaskParamsEditBox *box = dialog->paramsBox();
  EXPECT_EQ(box->descriptionCaption(), "Task \"Wait\" Description:");
  EXPECT_TRUE(box->isParamsVisible());
  EXPECT_TRUE(dialog->isCancelShown());
  EXPECT_EQ(defaultText(0), "10");

  // A task of that name with other parameters gets no defaults.
  std::unique_ptr<RyQTaskData> other(
    new RyQTaskData("Wait", "Wait otherwise", QString(), 2, data));
  // The name still matches the robot's task, so only the parameters can keep the default column
  // empty.
  other->addParam(RyConfigArg("Seconds", 3, "How long"));
  other->addParam(RyConfigArg("Minutes", 1, "How long"));
  dialogFor(other.get(), true);
  EXPECT_TRUE(defaultText(0).isEmpty());

  // Read-only: OK alone; a task without parameters hides the table.
  std::unique_ptr<RyQTaskData> bare(new RyQTaskData("Beep", "Beeps", "Sound|Signal", 0, data));
  dialogFor(bare.get(), false);
  EXPECT_FALSE(dialog->isCancelShown());
  EXPECT_FALSE(box->isParamsVisible());
  // The class string "Sound|Signal" is split at the bar and shown with commas.
  EXPECT_EQ(box->classText(), "Sound, Signal");
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(KwETaskParamsEditTest, ColumnWidthsComeBackForTheSameTaskName)
{
  if (!isSetUp())
    return;
  RyQTaskData *wait = list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait");
  RyQTaskData *say = list(RyQMapData::MASTER_TASK_LIST)->findTask("Say");
  KwETaskParamsEditDialog *dialog = dialogFor(wait, true);
  RyQArgTable *table = dialog->paramsBox()->argTable();
  table->setColumnWidth(RyQArgTable::VALUE_COLUMN, 177);
  dialogFor(say, true);
  // Shows that the table really changed widths for Say; otherwise the last check could pass on a
  // width merely left over.
  EXPECT_NE(table->columnWidth(RyQArgTable::VALUE_COLUMN), 177);
  // A clone is another object with the same name, so the width has to be found by name and not by
  // task pointer.
  std::unique_ptr<RyQTaskData> copy(wait->clone());
  dialogFor(copy.get(), true);
  EXPECT_EQ(table->columnWidth(RyQArgTable::VALUE_COLUMN), 177);
}

TEST_F(KwETaskParamsEditTest, OkStoresAnEditAsOneStepAndAnUnchangedInvalidTaskBecomesValid)
{
  if (!isSetUp())
    return;
  RyQTaskData *patrolTask = nullptr;
  routes->newTask();
  typeName(routes, "Patrol");
  patrolTask = list(RyQMapData::ROUTE_LIST)->findTask("Patrol");
  ASSERT_NE(patrolTask, nullptr);
  answerParams(QString(), true);
  routes->insertTasks({list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait")->clone()},
                      routes->findTopLevelItem(patrolTask), "Copy tasks", false);
  // Read back from the route, so that the checks below look at the task the route holds.
  RyQTaskData *step = patrolTask->taskList(0)->task(0);
  ASSERT_NE(step, nullptr);
  // With the run hook cleared, nothing answers in place of the test, which types the value and
  // accepts by itself.
  KwETaskParamsEditDialog::setRunHook(nullptr);

  KwETaskParamsEditDialog *dialog = dialogFor(step, true);
  RyQArgTable *table = dialog->paramsBox()->argTable();
  typeValue(table, 0, "25");
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(step->summary(), "Wait (25)");
  EXPECT_EQ(stack->undoDescription(), "Edit Wait parameters");
  // A single undo has to bring 25 back to 10, which shows the edit was one step.
  stack->undo();
  EXPECT_EQ(step->summary(), "Wait (10)");

  // An invalid task opened read-only: OK marks it valid without a step.
  step->setValid(false);
  dialog = dialogFor(step, false);
  // Taken after the undo above; a step pushed by accept() would replace this description.
  const QString before = stack->undoDescription();
  dialog->accept();
  EXPECT_TRUE(step->isValid());
  EXPECT_EQ(stack->undoDescription(), before);
}

namespace
{
/// A robot task with two reals, one with more digits than the table shows.
class KwETaskParamsRealsTest : public KwETaskParamsEditTest
{
protected:
  // Both arguments name Move as their parent. Dist comes first and Speed second, which gives table
  // rows 0 and 1 and the front and back of params(). Written with six significant digits, Dist
  // would turn into 1.23457e+06, so a rounded write-back shows up.
  QByteArray extraRobotTaskLines() const override
  {
    return "TaskInfo: TaskDesc \"Name=Move\" \"Desc=Drive a distance\"\n"
           "TaskInfo: ArgDesc \"Name=Dist\" \"Parent=Move\" \"Type=double\" "
           "\"Priority=Important\" \"Desc=How far\" \"Value=1234567.891\"\n"
           "TaskInfo: ArgDesc \"Name=Speed\" \"Parent=Move\" \"Type=double\" "
           "\"Priority=Important\" \"Desc=How fast\" \"Value=2.5\" \"Min=0\" \"Max=10\"\n";
  }
};
} // namespace

// Editing one real of a task leaves the other as it was, in the task and
// in the saved file.
TEST_F(KwETaskParamsRealsTest, EditingOneRealKeepsTheOthersDigitsThroughSave)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  RyQTaskData *patrol = makeNamed(routes, "Patrol");
  ASSERT_NE(patrol, nullptr);
  addRobotTasks(routes, patrol, {"Move"});
  RyQTaskData *move = patrol->taskList(0)->task(0);
  ASSERT_NE(move, nullptr);
  KwETaskParamsEditDialog::setRunHook(nullptr);

  KwETaskParamsEditDialog *dialog = dialogFor(move, true);
  // Row 1 is Speed, and 3.5 lies within its range of 0 to 10. Dist in row 0 is not touched.
  typeValue(dialog->paramsBox()->argTable(), 1, "3.5");
  dialog->accept();
  ASSERT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(boxes.texts, QStringList());
  ASSERT_EQ(move->params()->size(), 2u);
  // Exact comparison is intended: the same decimal text gives the same double, and any rounding on
  // the way through the table would fail here.
  EXPECT_EQ(move->params()->front().getDouble(), 1234567.891);
  EXPECT_EQ(move->params()->back().getDouble(), 3.5);
  EXPECT_EQ(stack->undoDescription(), "Edit Move parameters");

  ASSERT_TRUE(window->saveAndWait());
  const QByteArray text = kweReadFile(myPath);
  const int routeAt = text.indexOf("RouteInfo: Route \"Patrol\"");
  ASSERT_GE(routeAt, 0);
  // The search starts at the route's own line, so a Move step of an earlier route cannot be
  // matched.
  const int lineAt = text.indexOf("RouteInfo: Task \"Move\"", routeAt);
  ASSERT_GE(lineAt, 0) << text.mid(routeAt, 400).toStdString();
  const QByteArray line = text.mid(lineAt, text.indexOf('\n', lineAt) - lineAt);
  // The leading blank makes the whole first number count, not just its last digits.
  EXPECT_TRUE(line.endsWith(" 1234567.891 3.5")) << line.toStdString();
}
