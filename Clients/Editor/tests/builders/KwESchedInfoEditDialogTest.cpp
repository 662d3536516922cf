// The scheduled item dialog's parameter box: shown for a scheduled task
// with parameters only; an edited value goes into the dialog's one undo
// step (or straight into an item not yet scheduled); a value the map file
// could not hold keeps the dialog open on the same item.

#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include "KwESchedInfoEditDialog.h"
#include "KwEScheduleTestSupport.h"
#include "KwETaskParamsEditBox.h"
#include "RyQArgTable.h"
#include "RyQGlobal.h"
#include "RyQPushButton.h"
#include "RyQSchedRouteData.h"
#include "RyQSchedTaskData.h"

namespace {

class KwESchedInfoEditDialogTest : public KwEScheduleTest
{
protected:
  QByteArray mapText() const override
  {
    return kweScheduleMapText().replace(
      "LINES\n", "SchedTaskInfo: TaskDesc \"Name=Charge\" \"Desc=Charge the battery\"\n"
                 "SchedTaskInfo: ArgDesc \"Name=Dock\" \"Parent=Charge\" \"Type=string\" "
                 "\"Priority=Important\" \"Desc=Where\" \"Value=Dock1\"\n"
                 "SchedInfo: Current \"_Monday\"\n"
                 "SchedInfo: Task \"Charge\" 07:00 20 \"Dock1\"\n"
                 "LINES\n");
  }

  RyQSchedTaskData *charge()
  {
    RyQScheduleData *monday = schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Monday");
    if (monday == nullptr || monday->taskList(0)->count() != 1)
      return nullptr;
    return qobject_cast<RyQSchedTaskData *>(monday->taskList(0)->task(0));
  }

  static QString dockOf(RyQTaskData *task)
  {
    return (task->params() != nullptr && !task->params()->empty())
             ? RyQ::toQString(task->params()->front().getString())
             : QString();
  }

  /// Types a value into the first row, as the table's own editor takes it.
  static void typeDock(KwESchedInfoEditDialog *dialog, const QString &value)
  {
    RyQArgTable *table = dialog->paramsBox()->argTable();
    table->setCurrentCell(0, RyQArgTable::VALUE_COLUMN);
    QCoreApplication::processEvents();
    if (auto *line = qobject_cast<QLineEdit *>(table->cellWidget(0, RyQArgTable::VALUE_COLUMN)))
      line->setText(value);
    else if (QTableWidgetItem *cell = table->item(0, RyQArgTable::VALUE_COLUMN))
      cell->setText(value);
    table->setModified(true);
  }
};

} // namespace

TEST_F(KwESchedInfoEditDialogTest, ATasksParametersAreEditedInTheSameStep)
{
  RyQSchedTaskData *item = charge();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(dockOf(item), "Dock1");
  KwESchedInfoEditDialog dialog("test", window, stack);

  // A scheduled route has no parameters: no box, no separator line.
  RyQSchedRouteData route(this->route("Quick"), QDateTime(QDate(), QTime(9, 0)));
  dialog.setSchedInfo(&route, nullptr);
  EXPECT_FALSE(dialog.isParamsBoxShown());
  dialog.reject();

  dialog.setSchedInfo(item, nullptr);
  ASSERT_TRUE(dialog.isParamsBoxShown());
  dialog.startTimeEdit()->setTime(QTime(7, 30));
  typeDock(&dialog, "Dock2");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dockOf(item), "Dock2");
  EXPECT_EQ(item->time().time(), QTime(7, 30));
  EXPECT_EQ(stack->undoDescription(), "Edit Scheduled Charge");
  stack->undo();
  EXPECT_EQ(dockOf(item), "Dock1");
  EXPECT_EQ(item->time().time(), QTime(7, 0));
  stack->redo();
  EXPECT_EQ(dockOf(item), "Dock2");

  // A double quote would end the value early in the map file's line: the
  // user is told, the dialog stays on the item; once corrected, OK closes.
  KwEBoxAnswers warnings;
  dialog.setResult(QDialog::Rejected);
  dialog.setSchedInfo(item, nullptr);
  typeDock(&dialog, "Dock \"3\"");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(warnings.texts.size(), 1);
  EXPECT_EQ(dialog.task(), item);
  EXPECT_EQ(dockOf(item), "Dock2");
  typeDock(&dialog, "Dock3");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dockOf(item), "Dock3");
  EXPECT_EQ(stack->undoDescription(), "Edit Scheduled Charge");
}

TEST_F(KwESchedInfoEditDialogTest, WithoutAStackTheValuesGoIntoTheItem)
{
  RyQSchedTaskData *item = charge();
  ASSERT_NE(item, nullptr);
  const QString before = stack->undoDescription();
  KwESchedInfoEditDialog dialog("test", window, nullptr);
  dialog.setSchedInfo(item, nullptr);
  typeDock(&dialog, "Dock9");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dockOf(item), "Dock9");
  EXPECT_TRUE(item->isParamsInitialized());
  EXPECT_EQ(stack->undoDescription(), before);
}

// The dialog is kept for the next item: each run opens with the keyboard
// on the start time, whatever closed the run before (a click on OK or
// Cancel leaves the keyboard on that button, a task's parameters take it
// to their table), and Return there confirms.  (A time typed there is
// tried end to end, on a real display.)
TEST_F(KwESchedInfoEditDialogTest, EachRunOpensOnTheStartTime)
{
  RyQSchedTaskData *task = charge();
  ASSERT_NE(task, nullptr);
  RyQScheduleData *weekend = schedule(RyQMapData::SAVED_SCHEDULE_LIST, "Weekend");
  ASSERT_NE(weekend, nullptr);
  auto *route = dynamic_cast<RyQHasSchedTime *>(weekend->taskList(0)->task(0));
  ASSERT_NE(route, nullptr);
  KwESchedInfoEditDialog dialog("test", window, stack);
  const std::pair<const char *, RyQHasSchedTime *> items[] = {{"route", route}, {"task", task}};

  for (KwECloseBy way : {KwECloseBy::OK, KwECloseBy::CANCEL, KwECloseBy::ESCAPE,
                         KwECloseBy::WINDOW})
    for (const auto &[closedName, closed] : items)
      for (const auto &[nextName, next] : items)
      {
        SCOPED_TRACE(std::string("after ") + kweCloseByName(way) + " on the " + closedName +
                     ", the " + nextName);
        dialog.setSchedInfo(closed, nullptr);
        EXPECT_EQ(kweShowDialog(&dialog), dialog.startTimeEdit())
          << kweWidgetName(dialog.focusWidget());
        kweCloseDialog(&dialog, way, dialog.okButton(), dialog.cancelButton());
        ASSERT_FALSE(dialog.isVisible());

        dialog.setSchedInfo(next, nullptr);
        EXPECT_EQ(kweShowDialog(&dialog), dialog.startTimeEdit())
          << kweWidgetName(dialog.focusWidget());
        dialog.setResult(QDialog::Rejected);
        kwePressKey(&dialog, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(dialog.isVisible()) << "Return did not close the dialog";
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        dialog.hide();
      }
}
