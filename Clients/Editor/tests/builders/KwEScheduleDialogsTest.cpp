// Whole schedules: loading a saved schedule into a day, making one current
// for chosen days and holidays, creating and renaming holidays, and the
// names and dates the save dialog refuses.

#include <QDateEdit>
#include <QTableWidget>

#include "KwEScheduleLoadDialog.h"
#include "KwEScheduleMakeCurrentDialog.h"
#include "KwEScheduleSaveDialog.h"
#include "KwEScheduleTestSupport.h"
#include "RyQComboBox.h"
#include "RyQDayOfWeekBox.h"
#include "RyQHasSchedTime.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQListBox.h"
#include "RyQMapFileText.h"
#include "RyQPushButton.h"
#include "RyQTable.h"

namespace {

// Gives each item as "name hh:mm" in list order, without sorting, so the comparisons below check
// the order too. Only the start time is kept; date and duration are not compared. Each entry has
// to be a RyQHasSchedTime, since the cast result is used directly.
QStringList itemNames(RyQScheduleData *schedule)
{
  QStringList names;
  RyQTaskListData *items = schedule->taskList(0);
  for (int i = 0; i < items->count(); ++i)
    names.append(items->task(i)->displayName() + " " +
                 dynamic_cast<RyQHasSchedTime *>(items->task(i))->time().toString("hh:mm"));
  return names;
}

/// Ticks the row of a display name in a make-current table.
void tick(QTableWidget *table, const QString &name)
{
  // A name without a row ticks nothing and reports nothing; a misspelt name shows up only in the
  // caller's later expectations.
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, 0)->text() == name)
      table->item(row, 0)->setCheckState(Qt::Checked);
}

} // namespace

TEST_F(KwEScheduleTest, LoadSavedCopiesTheChosenScheduleIntoTheDay)
{
  KwEScheduleView *daily = views[RyQMapData::CURRENT_SCHEDULE_LIST];
  daily->dayOfWeekBox()->setDay(RyQ::MONDAY);
  QStringList listed;
  // The handler runs while click() below is still busy, so the names it gathers by reference are
  // ready for the checks after the click.
  answerDialogs([&](QDialog *dialog) {
    // ASSERT_NE would need a function returning void; this lambda returns the dialog's result, so
    // the check has to be an EXPECT.
    auto *load = qobject_cast<KwEScheduleLoadDialog *>(dialog);
    EXPECT_NE(load, nullptr);
    for (int i = 0; i < load->listBox()->count(); ++i)
      listed.append(load->listBox()->item(i)->text());
    // The first listed is preselected; the user picks "Weekend".
    EXPECT_EQ(load->selectedName(), "Night");
    EXPECT_TRUE(load->okButton()->isEnabled());
    // The prompt shows the day as the user knows it, "Monday", not the stored task name "_Monday".
    EXPECT_EQ(load->promptLabel()->text(), "Copy the selected schedule to Monday.");
    // Row 0 is "Night" and row 1 "Weekend". Moving off the preselected row shows that the choice
    // is copied and not merely the first entry.
    load->listBox()->setCurrentRow(1);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(daily->loadButton()->isEnabled());
  daily->loadButton()->click();
  EXPECT_EQ(listed, (QStringList{"Night", "Weekend"}));
  RyQScheduleData *monday = schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Monday");
  // The two items overlap, the second starting 15 minutes after the first; the copy keeps both
  // with their times.
  EXPECT_EQ(itemNames(monday), (QStringList{"Patrol 08:30", "Quick 08:45"}));
  EXPECT_EQ(stack->undoDescription(), "Load Schedule");
  // A copy: the saved schedule keeps its own item.
  EXPECT_NE(monday->taskList(0)->task(0),
            schedule(RyQMapData::SAVED_SCHEDULE_LIST, "Weekend")->taskList(0)->task(0));
  // The undo empties the same schedule object: the pointer fetched before it is still the one
  // inspected.
  stack->undo();
  EXPECT_TRUE(itemNames(monday).isEmpty());

  // Without saved schedules there is nothing to load.
  KwEScheduleLoadDialog empty("test");
  // Friday has no items, so its list serves as an empty source.
  empty.setSourceList(schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Friday")->taskList(0));
  EXPECT_FALSE(empty.okButton()->isEnabled());
  empty.setTargetName(QString());
  EXPECT_EQ(empty.promptLabel()->text(), "Select the schedule to load.");
}

TEST_F(KwEScheduleTest, MakeCurrentCopiesToTheTickedDaysAndHolidaysInOneStep)
{
  KwEScheduleView *saved = views[RyQMapData::SAVED_SCHEDULE_LIST];
  // Make Current copies the schedule shown in the saved view, so "Weekend" has to be activated
  // before the click. The same loadButton() that opens the load dialog in the daily view opens the
  // make-current dialog here.
  saved->handleScheduleActivated("Weekend");
  // One handler answers both clicks; the count lets it accept the first run and reject the second.
  int runs = 0;
  answerDialogs([&](QDialog *dialog) {
    auto *current = qobject_cast<KwEScheduleMakeCurrentDialog *>(dialog);
    EXPECT_NE(current, nullptr);
    ++runs;
    // Every run starts with nothing ticked.
    EXPECT_FALSE(current->okButton()->isEnabled());
    EXPECT_TRUE(current->selectedNames(RyQMapData::CURRENT_SCHEDULE_LIST).isEmpty());
    // Table 0 lists the weekdays and table 1 the holidays. Rows are found by display name, while
    // selectedNames() answers with task names: ticking "Monday" yields "_Monday".
    tick(current->targetTable(0), "Monday");
    tick(current->targetTable(0), "Saturday");
    EXPECT_TRUE(current->okButton()->isEnabled());
    tick(current->targetTable(1), "Christmas");
    // Ticks are reported per list, by task name.
    EXPECT_EQ(current->selectedNames(RyQMapData::CURRENT_SCHEDULE_LIST),
              (QStringList{"_Monday", "_Saturday"}));
    EXPECT_EQ(current->selectedNames(RyQMapData::HOLIDAY_SCHEDULE_LIST), QStringList{"Christmas"});
    // Saved schedules are the source and never a target here, so asking for that list gives no
    // names.
    EXPECT_TRUE(current->selectedNames(RyQMapData::SAVED_SCHEDULE_LIST).isEmpty());
    return runs == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  ASSERT_TRUE(saved->loadButton()->isEnabled());
  saved->loadButton()->click();
  for (const char *name : {"_Monday", "_Saturday"})
    EXPECT_EQ(itemNames(schedule(RyQMapData::CURRENT_SCHEDULE_LIST, name)),
              (QStringList{"Patrol 08:30", "Quick 08:45"}))
        << name;
  EXPECT_EQ(itemNames(schedule(RyQMapData::HOLIDAY_SCHEDULE_LIST, "Christmas")),
            (QStringList{"Patrol 08:30", "Quick 08:45"}));
  // Sunday was not ticked and has to stay empty, which shows that the copy goes to the ticked rows
  // alone.
  EXPECT_TRUE(itemNames(schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Sunday")).isEmpty());
  // A single undo has to clear the weekday and the holiday alike, though they lie in different
  // lists.
  stack->undo();
  EXPECT_TRUE(itemNames(schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Monday")).isEmpty());
  EXPECT_TRUE(itemNames(schedule(RyQMapData::HOLIDAY_SCHEDULE_LIST, "Christmas")).isEmpty());
  // A cancelled second run changes nothing.
  saved->loadButton()->click();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(stack->canRedo() && stack->undoDescription() == "Load Schedule");
}

TEST_F(KwEScheduleTest, NewAndRenamedHolidaysAreUndoSteps)
{
  KwEScheduleView *holidays = views[RyQMapData::HOLIDAY_SCHEDULE_LIST];
  QString typedName;
  QDate typedDate;
  // Name and date are captured by reference: each dialog takes the values set just before it is
  // opened.
  answerDialogs([&](QDialog *dialog) {
    auto *save = qobject_cast<KwEScheduleSaveDialog *>(dialog);
    EXPECT_NE(save, nullptr);
    save->nameEdit()->setText(typedName);
    if (typedDate.isValid())
      save->dateEdit()->setDate(typedDate);
    // accept() may refuse the input and leave the result as it was. Resetting it first keeps an
    // Accepted from an earlier run from passing as success.
    save->setResult(QDialog::Rejected);
    save->accept();
    return save->result();
  });
  typedName = "Easter";
  typedDate = QDate(2010, 4, 4);
  holidays->newButton()->click();
  RyQScheduleData *easter = schedule(RyQMapData::HOLIDAY_SCHEDULE_LIST, "Easter");
  ASSERT_NE(easter, nullptr);
  EXPECT_EQ(easter->date(), QDate(2010, 4, 4));
  // A new schedule becomes the one shown.
  EXPECT_EQ(holidays->scheduleComboBox()->currentText(), "Easter");
  EXPECT_EQ(holidays->calendarDayView()->scheduleData(), easter);
  EXPECT_EQ(stack->undoDescription(), "Create Schedule");

  // Renaming Easter to Christmas replaces the other holiday in one step.
  typedName = "Christmas";
  // One day later than at creation, so the rename step can be seen to carry the date as well as
  // the name.
  typedDate = QDate(2010, 4, 5);
  // Has to exist before the rename, which meets a name already in use and asks one question.
  KwEBoxAnswers answers;
  holidays->handleSchedulePopupActivated(KwEScheduleView::RENAME_ID);
  EXPECT_EQ(answers.texts.size(), 1);
  // Compares pointers: the Easter object itself takes the name, and the former Christmas leaves
  // the list. The count therefore drops from 2 to 1, and one undo brings back the name, the date
  // and the second holiday.
  EXPECT_EQ(schedule(RyQMapData::HOLIDAY_SCHEDULE_LIST, "Christmas"), easter);
  EXPECT_EQ(easter->date(), QDate(2010, 4, 5));
  EXPECT_EQ(list(RyQMapData::HOLIDAY_SCHEDULE_LIST)->count(), 1);
  stack->undo();
  EXPECT_EQ(easter->taskName(), "Easter");
  EXPECT_EQ(easter->date(), QDate(2010, 4, 4));
  EXPECT_EQ(list(RyQMapData::HOLIDAY_SCHEDULE_LIST)->count(), 2);
  stack->undo();
  EXPECT_EQ(schedule(RyQMapData::HOLIDAY_SCHEDULE_LIST, "Easter"), nullptr);
}

TEST_F(KwEScheduleTest, TheSaveDialogRefusesNamesAndDatesThatClash)
{
  KwEScheduleSaveDialog dialog("test", 1);
  RyQScheduleData *christmas = schedule(RyQMapData::HOLIDAY_SCHEDULE_LIST, "Christmas");
  // A null message means that no box may appear; otherwise exactly one box has to contain the
  // given text.
  struct Case
  {
    QString name;
    QDate date;
    bool isAccepted;
    const char *message;
  };
  // A holiday's name may be as long as its line holds with the date.
  const int room = RyQMapFileText::maxScheduleNameLength(true);
  // The cases sit on both sides of each limit: room characters pass and room + 1 fail; accented
  // Latin-1 letters pass, Cyrillic and an arrow fail. "Boxing Day" is a free name, refused only
  // because Christmas holds 25 December 2009.
  const Case cases[] = {
      {"Easter", QDate(2010, 4, 4), true, nullptr},
      {QString::fromUtf8("Pâques à l'est"), QDate(2010, 4, 4), true, nullptr},
      {QString(room, QLatin1Char('h')), QDate(2010, 4, 4), true, nullptr},
      {QString(room + 1, QLatin1Char('h')), QDate(2010, 4, 4), false, "at most"},
      {"Bad\"Name", QDate(2010, 4, 4), false, "cannot be used"},
      {"Two\nLines", QDate(2010, 4, 4), false, "cannot be used"},
      {"Fifty%", QDate(2010, 4, 4), false, "cannot be used"},
      {" Lead", QDate(2010, 4, 4), false, "begin or end with a blank"},
      {"Trail ", QDate(2010, 4, 4), false, "begin or end with a blank"},
      {"Two  Blanks", QDate(2010, 4, 4), false, "two blanks in a row"},
      {"A\\ B", QDate(2010, 4, 4), false, "backslash before a blank"},
      {QString::fromUtf8("Кухня"), QDate(2010, 4, 4), false, "outside Latin-1"},
      {QString::fromUtf8("Gate → A"), QDate(2010, 4, 4), false, "outside Latin-1"},
      {"Patrol", QDate(2010, 4, 4), false, "is already in use"},
      {"G1", QDate(2010, 4, 4), false, "is already in use"},
      {"Christmas", QDate(2010, 4, 4), false, "Overwrite schedule Christmas?"},
      {"Boxing Day", QDate(2009, 12, 25), false, "Holiday dates must be unique.  Christmas"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name.left(20).toStdString());
    // Fresh for each case, so the texts counted below come from this case alone.
    KwEBoxAnswers answers;
    answers.answers = {1}; // "No" to an overwrite question
    dialog.setLabels("Save", QString());
    dialog.setSchedule(nullptr, false, false);
    dialog.setDate(c.date);
    dialog.setMapData(data);
    dialog.setTaskList(list(RyQMapData::HOLIDAY_SCHEDULE_LIST));
    // setText() does not consult the field's validator, so names that could not be typed still
    // reach the checks in accept().
    dialog.nameEdit()->setText(c.name);
    // The dialog is shared by all cases; without the reset a refused name would keep the Accepted
    // of the case before it.
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.isAccepted);
    if (c.message == nullptr)
      EXPECT_TRUE(answers.texts.isEmpty());
    else
      EXPECT_TRUE(answers.texts.size() == 1 && answers.texts.first().contains(c.message))
          << answers.texts.join('|').toStdString();
  }

  // The field itself does not take the characters that break the lines.
  KwEScheduleSaveDialog typed("test", 0);
  int position = 0;
  for (const char *name : {"a#b", "a;b", "a%b", "a\"b", " a", "a  b", "a\\ b", "\xd0\x9a"})
  {
    QString text = QString::fromUtf8(name);
    // Invalid makes a line edit drop the keystroke, whereas Intermediate would let the text in.
    // validate() takes both arguments by non-const reference, hence the local variables.
    EXPECT_EQ(typed.nameEdit()->validator()->validate(text, position), QValidator::Invalid)
        << name;
  }
  // Renaming Christmas on its own date passes; as a duplicate its own
  // date clashes.
  KwEBoxAnswers answers;
  // The first flag marks a rename, the second a duplicate. In a rename the schedule's own name and
  // date do not count as clashes.
  dialog.setSchedule(christmas, true, false);
  dialog.setDate(christmas->date());
  dialog.setTaskList(list(RyQMapData::HOLIDAY_SCHEDULE_LIST));
  dialog.setResult(QDialog::Rejected);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  dialog.setSchedule(christmas, false, true);
  // With a new name, only the date is left to clash.
  dialog.nameEdit()->setText("Christmas Copy");
  dialog.setResult(QDialog::Rejected);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // These answers span both accepts, so a count of one also proves that the rename raised no box.
  EXPECT_TRUE(answers.texts.size() == 1 && answers.texts.first().contains("Holiday dates"));
}

// Load Saved and Make Current keep their dialogs for the next run: each run
// opens with the keyboard in its list (the load dialog's schedules, the
// make-current dialog's table on the shown tab), whatever closed the run
// before; a click on OK or Cancel leaves it on that button.
TEST_F(KwEScheduleTest, TheScheduleChoosersOpenInTheirListEachRun)
{
  KwEScheduleView *daily = views[RyQMapData::CURRENT_SCHEDULE_LIST];
  daily->dayOfWeekBox()->setDay(RyQ::MONDAY);
  KwEScheduleView *saved = views[RyQMapData::SAVED_SCHEDULE_LIST];
  saved->handleScheduleActivated("Weekend");
  for (KwECloseBy way : {KwECloseBy::OK, KwECloseBy::CANCEL, KwECloseBy::ESCAPE,
                         KwECloseBy::WINDOW})
    for (int run = 0; run < 2; ++run)
    {
      SCOPED_TRACE(std::string("run ") + std::to_string(run) + " after " + kweCloseByName(way));
      // Replaced before each click, because the two buttons open different dialogs.
      answerDialogs([&](QDialog *dialog) {
        auto *load = qobject_cast<KwEScheduleLoadDialog *>(dialog);
        EXPECT_NE(load, nullptr);
        QWidget *focus = kweShowDialog(dialog);
        EXPECT_EQ(focus, load->listBox()) << kweWidgetName(focus);
        kweCloseDialog(dialog, way, load->okButton(), load->cancelButton());
        EXPECT_FALSE(dialog->isVisible());
        return dialog->result();
      });
      daily->loadButton()->click();

      answerDialogs([&](QDialog *dialog) {
        auto *current = qobject_cast<KwEScheduleMakeCurrentDialog *>(dialog);
        EXPECT_NE(current, nullptr);
        QWidget *focus = kweShowDialog(dialog);
        EXPECT_EQ(focus, current->targetTable(0)) << kweWidgetName(focus);
        // Each run starts with nothing ticked and OK disabled, so a row has to be ticked again
        // before OK can close the dialog.
        tick(current->targetTable(0), "Sunday");
        kweCloseDialog(dialog, way, current->okButton(), current->cancelButton());
        EXPECT_FALSE(dialog->isVisible());
        return dialog->result();
      });
      saved->loadButton()->click();
    }
}
