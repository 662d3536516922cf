// Goals chosen with the mouse: picking in goal-pick mode (a click) and in
// go-to-goal mode (a double-click), the highlight under the mouse, and the
// drag of a goal that needs the routes pane.

#include "KwEMapEditSupport.h"
#include "KwEMapViewMouseGoalDragHandler.h"
#include "KwEMapViewMouseGoalPickHandler.h"
#include "RyQKeys.h"
#include "RyQTaskDrag.h"

namespace {
class KwEMapGoalHandlersTest : public KwEMapEditTest
{
};

// A window whose routes pane is shown, over the test's view.
class RoutesWindow : public KwEEditMapWindow
{
public:
  explicit RoutesWindow(RyQMapView *view) : KwEEditMapWindow("/tmp/routes.map"), myView(view) {}
  bool isPaneVisible(int index) override { return index == ROUTES_PANE; }
  RyQMapView *mapView() override { return myView; }
  RyQMapView *myView;
};
} // namespace

TEST_F(KwEMapGoalHandlersTest, AClickOnAGoalPicksItInGoalPickMode)
{
  QStringList picked;
  QObject::connect(view, &KwEMapView::goalPicked,
                   [&picked](const QString &name) { picked.append(name); });
  manager->activate(KwEMapViewModeManager::GOAL_PICK_MODE);
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::GOAL_PICK_MODE));
  hover(at(4000, 2000));
  ASSERT_NE(view->focusItem(), nullptr) << "the goal under the mouse is highlighted";
  click(at(4000, 2000));
  ASSERT_EQ(picked.size(), 1);
  EXPECT_EQ(picked.at(0), "G2");
  EXPECT_TRUE(selectedNames().isEmpty()) << "picking leaves the selection alone";
  // Empty map and other objects pick nothing.
  hover(at(5000, 3000));
  EXPECT_EQ(view->focusItem(), nullptr);
  click(at(5000, 3000));
  click(at(8000, 3000));
  EXPECT_EQ(picked.size(), 1);

  // In double-click mode a click picks nothing, a double-click does.
  auto *pick = qobject_cast<KwEMapViewMouseGoalPickHandler *>(
      manager->handler(KwEMapViewModeManager::GOAL_PICK_HANDLER));
  ASSERT_NE(pick, nullptr);
  pick->setSingleClick(false);
  hover(at(2000, 2000));
  click(at(2000, 2000));
  EXPECT_EQ(picked.size(), 1);
  doubleClick(at(2000, 2000));
  ASSERT_EQ(picked.size(), 2);
  EXPECT_EQ(picked.at(1), "G1");
}

TEST_F(KwEMapGoalHandlersTest, AGoalIsDraggedIntoARouteOnlyWhileTheRoutesPaneIsShown)
{
  int drags = 0;
  RyQTaskDrag::setExecSeam([&drags](RyQTaskDrag *, Qt::DropAction) {
    ++drags;
    return Qt::IgnoreAction;
  });
  ASSERT_FALSE(window->isPaneVisible(KwEEditMapWindow::ROUTES_PANE));
  auto *goalDrag = qobject_cast<KwEMapViewMouseGoalDragHandler *>(
      manager->handler(KwEMapViewModeManager::GOAL_DRAG_HANDLER));
  ASSERT_NE(goalDrag, nullptr);
  drag(at(2000, 2000), at(3000, 2000), 4, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(drags, 0);
  EXPECT_FALSE(goalDrag->isDragStarted());

  // With the pane shown, a Control drag of a goal starts one copy drag;
  // without Control, or on another object, none.
  // The select handler has moved the goal meanwhile, as a drag with
  // Control does; it goes back.
  EXPECT_EQ(pointOf("G1"), QPoint(3000, 2000));
  stack->undo();
  settle();
  RoutesWindow routes(view);
  KwEMapViewMouseGoalDragHandler handler(&routes, view, RyQKeys::LEFT_BUTTON,
                                         RyQKeys::CONTROL_BUTTON);
  const int held = RyQKeys::LEFT_BUTTON | RyQKeys::CONTROL_BUTTON;
  struct Case {
    const char *what;
    QPoint from;
    int state;
    int drags;
  };
  const std::vector<Case> cases = {
      {"a goal with Control", at(2000, 2000), held, 1},
      {"a goal without Control", at(2000, 2000), RyQKeys::LEFT_BUTTON, 0},
      {"the area with Control", at(8000, 3000), held, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    drags = 0;
    handler.handleMousePressed(c.from, RyQKeys::CONTROL_BUTTON, RyQKeys::LEFT_BUTTON);
    for (int i = 1; i <= 10; ++i)
      handler.handleMouseMoved(c.from + QPoint(2 * i, 0), c.state, 0);
    handler.handleMouseReleased(c.from + QPoint(20, 0), c.state, RyQKeys::LEFT_BUTTON);
    EXPECT_EQ(drags, c.drags);
  }
  RyQTaskDrag::setExecSeam(RyQTaskDrag::ExecSeam());
}
