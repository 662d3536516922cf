// Tab and Shift+Tab through the builders, as a person walks them with the
// keyboard: from a source list on to the arrow, the editable lists' tabs,
// the shown editable list and its buttons, around the window and back to
// the source lists' tabs and the list; Shift+Tab the same way backwards.
// On every pair of pages, with rows selected (the arrow can be pressed) and
// without.

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "KwEFocusWalk.h"
#include "KwERouteBuilderSupport.h"
#include "RyQTestWarnings.h"

class KwEBuilderTabOrderTest : public KwERouteBuilderTest
{
};

TEST_F(KwEBuilderTabOrderTest, TabAndShiftTabMoveOnFromEveryPageOfTheRouteBuilderAndBack)
{
  if (!isSetUp())
    return;
  RyQTestWarnings warnings;
  RyQTaskData *patrol = makeNamed(routes, "Patrol");
  ASSERT_NE(patrol, nullptr);
  addRobotTasks(routes, patrol, {"Wait"});
  ASSERT_NE(makeNamed(macros, "Errand"), nullptr);
  QTabWidget *sources = pane->sourceTab();
  QTabWidget *targets = pane->targetTab();
  int walked = 0;
  for (int target = 0; target < targets->count(); ++target) {
    for (int source = 0; source < sources->count(); ++source) {
      for (bool isSelected : {false, true}) {
        targets->setCurrentIndex(target);
        settle();
        if (!sources->isTabEnabled(source))
          continue;
        sources->setCurrentIndex(source);
        settle();
        auto *sourceView = qobject_cast<KwETaskListView *>(sources->currentWidget());
        auto *targetView = qobject_cast<KwETaskListView *>(targets->currentWidget());
        ASSERT_NE(sourceView, nullptr);
        ASSERT_NE(targetView, nullptr);
        SCOPED_TRACE(QString("%1 beside %2, %3")
                       .arg(sources->tabText(source), targets->tabText(target),
                            isSelected ? "rows selected" : "nothing selected")
                       .toStdString());
        sourceView->clearSelection();
        targetView->clearSelection();
        if (isSelected) {
          ASSERT_GT(sourceView->topLevelItemCount(), 0);
          select(sourceView, sourceView->topLevelItem(0));
          if (targetView->topLevelItemCount() > 0)
            select(targetView, targetView->topLevelItem(0));
        }
        settle();
        const QList<QPair<QWidget *, QString>> named{
          {sources->tabBar(), "source tabs"}, {sourceView, "source list"},
          {pane->arrowButton(), "arrow"},     {targets->tabBar(), "editable tabs"},
          {targetView, "editable list"},      {pane->newButton(), "New"},
          {pane->quickPickButton(), "Pick Goals"}};
        QStringList expected;
        if (pane->arrowButton()->isEnabled())
          expected << "arrow";
        expected << "editable tabs"
                 << "editable list";
        if (pane->newButton()->isEnabled())
          expected << "New";
        if (pane->quickPickButton()->isEnabled())
          expected << "Pick Goals";
        expected << "source tabs";
        bool isBack = false;
        EXPECT_EQ(kweWalkFocus(sourceView, true, named, &isBack), expected);
        EXPECT_TRUE(isBack) << "Tab did not come back to the source list";
        EXPECT_EQ(kweWalkFocus(sourceView, false, named, &isBack), kweReversed(expected));
        EXPECT_TRUE(isBack) << "Shift+Tab did not come back to the source list";
        // The editable list lets the keyboard go on as well.
        const QStringList fromTarget = kweWalkFocus(targetView, true, named, &isBack);
        EXPECT_TRUE(isBack) << fromTarget.join(", ").toStdString();
        ++walked;
      }
    }
  }
  // The goals among the source lists stand beside the routes and the
  // macros only.
  EXPECT_EQ(walked, 2 * (3 * 2 + 2 * 2));
  EXPECT_EQ(warnings.assertLines(), "");
}
