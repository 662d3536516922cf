// The schedule builder pane: made by its window, it lists the map's routes
// and schedules; the arrow adds the selected routes to the shown schedule
// (one undo step for several) or into the selected route group; its close
// button switches the builder off; Tab goes from the source lists to the
// arrow and on.


#include <QToolButton>

#include "KwEActionsRoute.h"
#include "KwECmdTaskListAppend.h"
#include "KwEFocusWalk.h"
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

// Tab from a source list goes on to the arrow and the schedules' tabs, and
// comes back around the window; Shift+Tab walks the same way back.
TEST_F(KwEPaneSchedulesTest, TabMovesOnFromTheSourceListsAndBack)
{
  QTabWidget *sources = pane->sourceTab();
  QTabWidget *targets = pane->targetTab();
  for (int source = 0; source < sources->count(); ++source) {
    for (int target = 0; target < targets->count(); ++target) {
      for (bool isSelected : {false, true}) {
        sources->setCurrentIndex(source);
        targets->setCurrentIndex(target);
        auto *view = qobject_cast<KwETaskListView *>(sources->currentWidget());
        ASSERT_NE(view, nullptr);
        SCOPED_TRACE(QString("%1 beside %2, %3")
                       .arg(sources->tabText(source), targets->tabText(target),
                            isSelected ? "a row selected" : "nothing selected")
                       .toStdString());
        view->clearSelection();
        if (isSelected && view->topLevelItemCount() > 0)
          view->topLevelItem(0)->setSelected(true);
        settle();
        const QList<QPair<QWidget *, QString>> named{{sources->tabBar(), "source tabs"},
                                                     {view, "source list"},
                                                     {pane->arrowButton(), "arrow"},
                                                     {targets->tabBar(), "schedule tabs"},
                                                     {targets->currentWidget(), "schedule"}};
        QStringList expected;
        if (pane->arrowButton()->isEnabled())
          expected << "arrow";
        expected << "schedule tabs"
                 << "schedule"
                 << "source tabs";
        bool isBack = false;
        EXPECT_EQ(kweWalkFocus(view, true, named, &isBack), expected);
        EXPECT_TRUE(isBack) << "Tab did not come back to the source list";
        EXPECT_EQ(kweWalkFocus(view, false, named, &isBack), kweReversed(expected));
        EXPECT_TRUE(isBack) << "Shift+Tab did not come back to the source list";
      }
    }
  }
}
