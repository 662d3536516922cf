// The schedule builder pane: made by its window, it lists the map's routes
// and schedules; the arrow adds the selected routes to the shown schedule
// (one undo step for several) or into the selected route group; its close
// button switches the builder off.


#include <QToolButton>

#include "KwEActionsRoute.h"
#include "KwECmdTaskListAppend.h"
#include "KwEPaneSchedules.h"
#include "KwESchedInfoEditDialog.h"
#include "KwEScheduleTestSupport.h"
#include "KwETabWidget.h"
#include "KwETaskListView.h"
#include "RyQAction.h"
#include "RyQCalendarDayGroupItem.h"
#include "RyQDayOfWeekBox.h"
#include "RyQSchedGroupData.h"
#include "RyQTaskItem.h"

namespace {

class KwEPaneSchedulesTest : public KwEScheduleTest
{
protected:
  void SetUp() override
  {
    KwEScheduleTest::SetUp();
    if (HasFatalFailure())
      return;
    window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
    settle();
    pane = qobject_cast<KwEPaneSchedules *>(window->getPane(KwEEditMapWindow::SCHEDULES_PANE));
    ASSERT_NE(pane, nullptr);
    routes = qobject_cast<KwETaskListView *>(pane->sourceTab()->widget(0));
    ASSERT_NE(routes, nullptr);
    daily = qobject_cast<KwEScheduleView *>(pane->targetTab()->widget(0));
    ASSERT_NE(daily, nullptr);
    daily->dayOfWeekBox()->setDay(RyQ::THURSDAY);
    thursday = schedule(RyQMapData::CURRENT_SCHEDULE_LIST, "_Thursday")->taskList(0);
    answerDialogs([](QDialog *dialog) {
      dialog->accept();
      return dialog->result();
    });
  }

  void selectRoutes(const QStringList &names)
  {
    routes->clearSelection();
    for (const QString &name : names)
      routes->findTopLevelItem(route(name))->setSelected(true);
    settle();
  }

  KwEPaneSchedules *pane = nullptr;
  KwETaskListView *routes = nullptr;
  KwEScheduleView *daily = nullptr;
  RyQTaskListData *thursday = nullptr;
};

} // namespace

TEST_F(KwEPaneSchedulesTest, TheArrowAddsTheSelectedRoutes)
{
  EXPECT_EQ(pane->targetTab()->count(), 3);
  EXPECT_EQ(routes->topLevelItemCount(), 2);
  selectRoutes({"Patrol"});
  pane->arrowButton()->click();
  ASSERT_EQ(thursday->count(), 1);
  EXPECT_EQ(stack->undoDescription(), "Add Patrol to Thursday");

  selectRoutes({"Patrol", "Quick"});
  pane->arrowButton()->click();
  EXPECT_EQ(thursday->count(), 3);
  EXPECT_EQ(stack->undoDescription(), "Add items to Thursday");
  stack->undo();
  EXPECT_EQ(thursday->count(), 1);

  // With a route group selected, the routes go into the group.
  auto *group = new RyQSchedGroupData(QDateTime(QDate(), QTime(9, 0)), data);
  stack->push(new KwECmdTaskListAppend(group, thursday, data));
  daily->calendarDayView()->calendarDay()->findItem(group)->setSelected(true);
  selectRoutes({"Quick"});
  pane->arrowButton()->click();
  ASSERT_EQ(group->taskList(0)->count(), 1);
  EXPECT_EQ(group->taskList(0)->task(0)->displayName(), "Quick");
  EXPECT_EQ(thursday->count(), 2);
}

TEST_F(KwEPaneSchedulesTest, TheCloseButtonSwitchesTheBuilderOff)
{
  auto *routeActions = qobject_cast<KwEActionsRoute *>(
      myMain->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
  ASSERT_NE(routeActions, nullptr);
  // The map has no robot tasks: the reminder to download them is answered.
  KwEBoxAnswers boxes;
  routeActions->getShowScheduleEditorAction()->setChecked(true);
  pane->closeButton()->click();
  settle();
  EXPECT_FALSE(routeActions->getShowScheduleEditorAction()->isChecked());
  EXPECT_FALSE(window->isPaneVisible(KwEEditMapWindow::SCHEDULES_PANE));
}
