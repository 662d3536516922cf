// The task parameter dialog: what it shows of a task, where the defaults
// come from, the widths it keeps per task name, and what OK stores.

#include "KwERouteBuilderSupport.h"

class KwETaskParamsEditTest : public KwERouteBuilderTest
{
protected:
  KwETaskParamsEditDialog *dialogFor(RyQTaskData *task, bool isEditable)
  {
    if (myDialog == nullptr)
      myDialog = std::make_unique<KwETaskParamsEditDialog>("Editor", window, stack);
    myDialog->setTask(task, isEditable);
    return myDialog.get();
  }
  QString defaultText(int row)
  {
    QTableWidgetItem *cell = myDialog->paramsBox()->argTable()->item(row, RyQArgTable::DEFAULT_COLUMN);
    return cell != nullptr ? cell->text() : QString();
  }
  void TearDown() override
  {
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
  other->addParam(RyConfigArg("Seconds", 3, "How long"));
  other->addParam(RyConfigArg("Minutes", 1, "How long"));
  dialogFor(other.get(), true);
  EXPECT_TRUE(defaultText(0).isEmpty());

  // Read-only: OK alone; a task without parameters hides the table.
  std::unique_ptr<RyQTaskData> bare(new RyQTaskData("Beep", "Beeps", "Sound|Signal", 0, data));
  dialogFor(bare.get(), false);
  EXPECT_FALSE(dialog->isCancelShown());
  EXPECT_FALSE(box->isParamsVisible());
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
  EXPECT_NE(table->columnWidth(RyQArgTable::VALUE_COLUMN), 177);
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
  RyQTaskData *step = patrolTask->taskList(0)->task(0);
  ASSERT_NE(step, nullptr);
  KwETaskParamsEditDialog::setRunHook(nullptr);

  KwETaskParamsEditDialog *dialog = dialogFor(step, true);
  RyQArgTable *table = dialog->paramsBox()->argTable();
  typeValue(table, 0, "25");
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(step->summary(), "Wait (25)");
  EXPECT_EQ(stack->undoDescription(), "Edit Wait parameters");
  stack->undo();
  EXPECT_EQ(step->summary(), "Wait (10)");

  // An invalid task opened read-only: OK marks it valid without a step.
  step->setValid(false);
  dialog = dialogFor(step, false);
  const QString before = stack->undoDescription();
  dialog->accept();
  EXPECT_TRUE(step->isValid());
  EXPECT_EQ(stack->undoDescription(), before);
}
