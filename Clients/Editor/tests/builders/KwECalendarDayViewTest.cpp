// The editable calendar's menus and keys, and the scheduled item dialog:
// duplicate, cut, clear, reorder a group's routes, Space and Delete; the
// end time past midnight, a group's least length, and edits applied with
// and without an undo stack.

#include <QKeyEvent>
#include <QSpinBox>
#include <QTimeEdit>

#include "KwECmdTaskListAppend.h"
#include "KwESchedInfoEditDialog.h"
#include "KwEScheduleTestSupport.h"
#include "RyQCalendarDayGroupItem.h"
#include "RyQCalendarDayItem.h"
#include "RyQDayOfWeekBox.h"
#include "RyQHasSchedTime.h"
#include "RyQListBox.h"
#include "RyQMacroRefTaskData.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPushButton.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedRouteData.h"

namespace {

class KwECalendarDayViewTest : public KwEScheduleTest
{
protected:
  void SetUp() override
  {
    KwEScheduleTest::SetUp();
    if (HasFatalFailure())
      return;
    KwEScheduleView *daily = views[RyQMapData::CURRENT_SCHEDULE_LIST];
    daily->dayOfWeekBox()->setDay(RyQ::WEDNESDAY);
    calendar = daily->calendarDayView();
    items = schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Wednesday")->taskList(0);
  }

  RyQSchedRouteData *addRoute(const QString &name, const QTime &time)
  {
    auto *item = new RyQSchedRouteData(route(name), QDateTime(QDate(), time));
    item->setMapData(data);
    stack->push(new KwECmdTaskListAppend(item, items, data));
    return item;
  }

  void keyOn(QWidget *target, int key)
  {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    settle();
  }

  QStringList groupNames(RyQSchedGroupData *group)
  {
    QStringList names;
    for (int i = 0; i < group->taskList(0)->count(); ++i)
      names.append(group->taskList(0)->task(i)->displayName());
    return names;
  }

  KwECalendarDayView *calendar = nullptr;
  RyQTaskListData *items = nullptr;
};

} // namespace

TEST_F(KwECalendarDayViewTest, DuplicateCutAndClear)
{
  RyQSchedRouteData *late = addRoute("Patrol", QTime(23, 50));
  // Duplicating wraps past midnight: the copy starts at 00:05.
  calendar->calendarDay()->findItem(late)->setSelected(true);
  calendar->handleItemPopupActivated(KwECalendarDayView::DUPLICATE_ID);
  ASSERT_EQ(items->count(), 2);
  auto *copy = dynamic_cast<RyQHasSchedTime *>(items->task(1));
  EXPECT_EQ(copy->time().time().toString(), "00:05:00");
  EXPECT_EQ(copy->duration(), late->duration());
  // The copy's block was selected when it came; Delete cuts it.
  EXPECT_EQ(calendar->calendarDay()->selectedItem()->schedInfo(), copy);
  keyOn(calendar, Qt::Key_Delete);
  EXPECT_EQ(items->count(), 1);
  stack->undo();
  EXPECT_EQ(items->count(), 2);

  // Clear asks first; "No" keeps the items, "Yes" empties the day in one
  // step.
  KwEBoxAnswers answers;
  answers.answers = {1, 0};
  calendar->handlePopupActivated(KwECalendarDayView::CLEAR_ID);
  EXPECT_EQ(items->count(), 2);
  calendar->handlePopupActivated(KwECalendarDayView::CLEAR_ID);
  EXPECT_EQ(items->count(), 0);
  ASSERT_EQ(answers.texts.size(), 2);
  EXPECT_EQ(answers.texts.first(), "Remove all scheduled items from Wednesday?");
  stack->undo();
  EXPECT_EQ(items->count(), 2);
  EXPECT_EQ(calendar->calendarDay()->items().count(), 2);
  // An empty day is cleared without a question.
  stack->redo();
  calendar->handlePopupActivated(KwECalendarDayView::CLEAR_ID);
  EXPECT_EQ(answers.texts.size(), 2);
}

TEST_F(KwECalendarDayViewTest, AGroupsRoutesMoveAndGoAsOneStepEach)
{
  auto *group = new RyQSchedGroupData(QDateTime(QDate(), QTime(9, 0)), data);
  stack->push(new KwECmdTaskListAppend(group, items, data));
  for (const char *name : {"Patrol", "Quick"})
    group->taskList(0)->append(new RyQMacroRefTaskData(route(name)), true);
  auto *block = qobject_cast<RyQCalendarDayGroupItem *>(calendar->calendarDay()->findItem(group));
  ASSERT_NE(block, nullptr);
  block->setSelected(true);
  ASSERT_EQ(block->listBox()->count(), 2);

  // Up on the first route only beeps; Down on it moves it below Quick.
  block->listBox()->setCurrentRow(0);
  calendar->handleGroupPopupActivated(KwECalendarDayView::MOVE_UP_ID);
  EXPECT_EQ(groupNames(group), (QStringList{"Patrol", "Quick"}));
  calendar->handleGroupPopupActivated(KwECalendarDayView::MOVE_DOWN_ID);
  EXPECT_EQ(groupNames(group), (QStringList{"Quick", "Patrol"}));
  EXPECT_EQ(stack->undoDescription(), "Move Patrol down");
  EXPECT_EQ(block->listBox()->item(1)->text(), "Patrol");
  stack->undo();
  EXPECT_EQ(groupNames(group), (QStringList{"Patrol", "Quick"}));

  // Delete with the focus in the group's list cuts the route, not the
  // group.
  block->listBox()->setCurrentRow(1);
  calendar->window()->activateWindow();
  settle();
  block->listBox()->setFocus();
  settle();
  ASSERT_TRUE(block->listBox()->hasFocus());
  keyOn(calendar, Qt::Key_Delete);
  EXPECT_EQ(groupNames(group), QStringList{"Patrol"});
  EXPECT_EQ(items->count(), 1);
}

TEST_F(KwECalendarDayViewTest, TheItemDialogShowsTheEndAndAppliesChangesAsOneStep)
{
  RyQSchedRouteData *item = addRoute("Quick", QTime(23, 30));
  item->setDuration(60);
  KwESchedInfoEditDialog dialog("test", window, stack);
  dialog.setSchedInfo(item, nullptr);
  EXPECT_EQ(dialog.endTimeEdit()->time(), QTime(0, 30));
  dialog.startTimeEdit()->setTime(QTime(0, 0));
  dialog.durationSpinBox()->setValue(1440);
  EXPECT_EQ(dialog.endTimeEdit()->time(), QTime(0, 0));

  // Only the start changed: one time command in the step.
  dialog.setSchedInfo(item, nullptr);
  dialog.startTimeEdit()->setTime(QTime(6, 15));
  dialog.accept();
  EXPECT_EQ(item->time(), QDateTime(QDate(), QTime(6, 15)));
  EXPECT_EQ(item->duration(), 60);
  EXPECT_EQ(stack->undoDescription(), "Edit Scheduled Quick");
  stack->undo();
  EXPECT_EQ(item->time().time(), QTime(23, 30));
  // Nothing loaded between runs; Cancel changes nothing.
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  dialog.setSchedInfo(item, nullptr);
  dialog.durationSpinBox()->setValue(90);
  dialog.reject();
  EXPECT_EQ(item->duration(), 60);

  // A group is at least half an hour; a route right after it may be 15.
  auto *group = new RyQSchedGroupData(QDateTime(QDate(), QTime(9, 0)), data);
  group->setDuration(15);
  dialog.setSchedInfo(group, nullptr);
  EXPECT_EQ(dialog.durationSpinBox()->value(), 30);
  EXPECT_EQ(dialog.durationSpinBox()->minimum(), 30);
  item->setDuration(15);
  dialog.setSchedInfo(item, nullptr);
  EXPECT_EQ(dialog.durationSpinBox()->value(), 15);
  dialog.reject();
  group->destroy();

  // Without an undo stack the dialog changes the item directly.
  KwESchedInfoEditDialog direct("test", window, nullptr);
  direct.setSchedInfo(item, nullptr);
  direct.durationSpinBox()->setValue(45);
  direct.accept();
  EXPECT_EQ(item->duration(), 45);
  EXPECT_EQ(stack->undoDescription(), "Add Quick to Wednesday");
}
