// The task list view follows its list: rows in list order for an ordered
// list, added and removed rows where the list says, one deferred report
// per burst of changes, and macros that contain themselves stop unfolding.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>

#include "RyQMacroTaskData.h"
#include "RyQTaskData.h"
#include "RyQTaskItem.h"
#include "RyQTaskListBox.h"
#include "RyQTaskListData.h"
#include "RyQTaskListDialog.h"
#include "RyQTaskListView.h"
#include "RyQArgTable.h"
#include "RyQListBox.h"

namespace {

// Makes a task without parameters, described as "Does" and its name. It is created with new and
// meant to be put into a list.
RyQTaskData *plainTask(const char *name)
{
  return new RyQTaskData(QString::fromLatin1(name), QStringLiteral("Does %1").arg(name),
                         QString(), 0, nullptr);
}

QStringList rowTexts(RyQTaskListView &view)
{
  QStringList texts;
  for (int i = 0; i < view.topLevelItemCount(); ++i)
    texts.append(view.topLevelItem(i)->text(0));
  return texts;
}

// Handling one event can post another, so the queue is run several times to let deferred work
// finish.
void settle()
{
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
}

class RyQTaskListViewTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The names are out of alphabetical order on purpose, so that list order and sorted order can
    // be told apart. The false adds them without a report, as no view is attached yet.
    for (const char *name : {"C", "A", "B"})
      list.append(plainTask(name), false);
    list.setInitialized(true);
  }
  RyQTaskListData list{QStringLiteral("Tasks"), RyQTaskListData::NAME_INDEXED | RyQTaskListData::ORDERED, -1};
};

} // namespace

TEST_F(RyQTaskListViewTest, OrderedListKeepsListOrderThroughAddsAndRemovals)
{
  RyQTaskListView view(nullptr);
  int reports = 0;
  QObject::connect(&view, &RyQTaskListView::deferredSelectionChanged, [&reports] { ++reports; });
  view.setTaskList(&list);
  EXPECT_EQ(rowTexts(view), QStringList({"C", "A", "B"}));
  // Passing true reports the change to the attached view. D goes in after C, then E in front of
  // everything.
  list.insert(plainTask("D"), 1, true);
  list.insert(plainTask("E"), 0, true);
  EXPECT_EQ(rowTexts(view), QStringList({"E", "C", "D", "A", "B"}));
  settle();
  // Attaching the list and adding rows may have caused reports of their own. They are let through
  // first and then left out of the count.
  reports = 0;

  // Several rows selected and one removed: one report once the loop runs.
  view.topLevelItem(1)->setSelected(true);
  view.topLevelItem(2)->setSelected(true);
  // The pointer is fetched before the removal, because removeAt() does not delete the task and the
  // test has to do so itself.
  RyQTaskData *removed = list.task(2);
  list.removeAt(2, true);
  delete removed;
  EXPECT_EQ(rowTexts(view), QStringList({"E", "C", "A", "B"}));
  // Nothing is reported while the changes are being made, so a receiver never sees the view
  // halfway through them.
  EXPECT_EQ(reports, 0);
  settle();
  // Two selections and one removal are gathered into a single report.
  EXPECT_EQ(reports, 1);

  list.clear(true, true);
  EXPECT_EQ(view.topLevelItemCount(), 0);
  view.setTaskList(nullptr);
}

TEST_F(RyQTaskListViewTest, UnorderedListIsSorted)
{
  // Lacks the ORDERED flag, which is what makes the view sort its rows.
  RyQTaskListData unordered(QStringLiteral("Loose"), RyQTaskListData::NAME_INDEXED, -1);
  for (const char *name : {"C", "A", "B"})
    unordered.append(plainTask(name), false);
  RyQTaskListView view(nullptr);
  view.setTaskList(&unordered);
  EXPECT_EQ(rowTexts(view), QStringList({"A", "B", "C"}));
  // Added at the end of the list, yet its row appears between A and B.
  unordered.append(plainTask("AA"), true);
  EXPECT_EQ(rowTexts(view), QStringList({"A", "AA", "B", "C"}));
  view.setTaskList(nullptr);
}

TEST_F(RyQTaskListViewTest, MacroRowsFollowTheirListAndStopUnfoldingAtDepthEight)
{
  RyQTaskListData macros(QStringLiteral("Macros"), RyQTaskListData::NAME_INDEXED | RyQTaskListData::ORDERED, -1);
  auto *macro = new RyQMacroTaskData(QStringLiteral("M"), QString(), nullptr);
  macros.append(macro, false);
  macro->taskList(0)->append(plainTask("X"), false);
  RyQTaskListView view(nullptr);
  view.setTaskList(&macros);
  QTreeWidgetItem *row = view.topLevelItem(0);
  ASSERT_EQ(row->type(), static_cast<int>(RyQTaskItem::MACRO_RTTI));
  ASSERT_EQ(row->childCount(), 1);
  // The report comes from the macro's own list, not from the list given to the view, so the view
  // has to follow the nested lists as well.
  macro->taskList(0)->insert(plainTask("Y"), 0, true);
  ASSERT_EQ(row->childCount(), 2);
  EXPECT_EQ(row->child(0)->text(0).trimmed(), "Y");
  // Y was put in front, so index 1 is now X.
  macro->taskList(0)->removeAt(1, true);
  EXPECT_EQ(row->childCount(), 1);

  // A macro that holds itself: rows down to depth 8, then no deeper.
  auto *self = new RyQMacroTaskData(QStringLiteral("Self"), QString(), nullptr);
  macros.append(self, true);
  self->taskList(0)->append(self->clone(), false);
  // The clone was added without a report, so the view has not seen it. Taking the list away and
  // giving it back builds the rows afresh, this time with the nesting.
  view.setTaskList(nullptr);
  view.setTaskList(&macros);
  int depth = 0;
  // Follows the first child downwards from the second top-level row and counts the rows that have
  // children. Without a limit, the unfolding of a macro inside itself would not end.
  for (QTreeWidgetItem *item = view.topLevelItem(1); item != nullptr && item->childCount() > 0;
       item = item->child(0))
    ++depth;
  EXPECT_LE(depth, RyQTaskListView::MAX_MACRO_NESTING);
  view.setTaskList(nullptr);
}

TEST_F(RyQTaskListViewTest, RenameEditorRefusesTheFileGrammarCharacters)
{
  RyQTaskListView view(nullptr);
  view.setRenameEnabled(true);
  auto *macro = new RyQMacroTaskData(QStringLiteral("M"), QString(), nullptr);
  list.append(macro, false);
  view.setTaskList(&list);
  view.show();
  // The row is looked up by its task, so the test does not depend on where the macro stands in the
  // list.
  RyQTaskItem *row = view.findTopLevelItem(macro);
  ASSERT_NE(row, nullptr);
  QString renamed;
  QObject::connect(&view, &RyQTaskListView::itemRenamed,
                   [&renamed](QTreeWidgetItem *, int, const QString &text) { renamed = text; });
  row->startRename(0);
  settle();
  // The editor exists only while a rename is running, so it is searched for by object name after
  // the events have been handled.
  auto *editor = view.viewport()->findChild<QLineEdit *>(QStringLiteral("qt_renamebox"));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(view.isRenaming());
  editor->clear();
  for (const char *typed : {"a", "#", ";", "%", "\"", "b"}) {
    // Each character is sent as a key press of its own, as in typing. Filling the field with
    // setText() would go past the check on typed input.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
    QCoreApplication::sendEvent(editor, &press);
  }
  EXPECT_EQ(editor->text(), "ab");
  // Return ends the editing, and only then is the new name reported.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(editor, &enter);
  settle();
  EXPECT_EQ(renamed, "ab");
  EXPECT_FALSE(view.isRenaming());
  view.setTaskList(nullptr);
}

TEST(RyQTaskListBoxTest, HighlightedTaskShowsItsDescriptionAndParameters)
{
  RyQTaskListData tasks(1);
  auto *wait = plainTask("Wait");
  RyConfigArg seconds("Seconds", 10, "How long");
  wait->addParam(seconds);
  tasks.append(wait, false);
  tasks.append(plainTask("Say"), false);
  tasks.setInitialized(true);
  RyQTaskListDialog dialog(QStringLiteral("Robot - Robot Task List"), &tasks);
  EXPECT_EQ(dialog.size(), QSize(600, 400));
  EXPECT_EQ(dialog.minimumSize(), QSize(600, 400));
  RyQTaskListBox *box = dialog.taskListBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isEnabled());
  // An assertion and not an expectation, as the next lines reach for items that must exist.
  ASSERT_EQ(box->listBox()->count(), 2);
  // Wait was added first but Say is on top: the box sorts the names. That is why row 1 is selected
  // below to reach Wait.
  EXPECT_EQ(box->listBox()->item(0)->text(), "Say");
  box->listBox()->setCurrentRow(1);
  EXPECT_EQ(box->selectedTaskName(), "Wait");
  EXPECT_EQ(box->taskDescriptionText(), "Does Wait");
  EXPECT_EQ(box->argTable()->numVisibleRows(), 1);
  box->listBox()->setCurrentRow(0);
  // Say has no parameters, so the row for Wait's parameter must no longer be visible.
  EXPECT_EQ(box->argTable()->numVisibleRows(), 0);

  RyQTaskListData empty(2);
  empty.setInitialized(true);
  RyQTaskListBox emptyBox(&empty);
  EXPECT_EQ(emptyBox.listBox()->count(), 0);
  // Without any task the table has no rows at all, not just hidden ones.
  EXPECT_EQ(emptyBox.argTable()->rowCount(), 0);
  EXPECT_TRUE(emptyBox.taskDescriptionText().trimmed().isEmpty());
}
