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
