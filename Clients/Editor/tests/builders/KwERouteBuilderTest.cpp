// The route builder as a person uses it: a route of goals, robot tasks and
// a macro built with the pane's buttons and by drag and drop, reordered,
// a parameter edited, each step undone and redone, then saved and read
// back.

#include "KwERouteBuilderSupport.h"

namespace {
/// What the map's routes and macros hold.
struct Snapshot
{
  QStringList routes;
  QStringList macros;
  bool operator==(const Snapshot &other) const
  {
    return routes == other.routes && macros == other.macros;
  }
};

std::ostream &operator<<(std::ostream &out, const Snapshot &shot)
{
  return out << "routes {" << shot.routes.join("; ").toStdString() << "} macros {"
             << shot.macros.join("; ").toStdString() << "}";
}
} // namespace

class KwERouteBuildTest : public KwERouteBuilderTest
{
protected:
  Snapshot snapshot()
  {
    return {kweListText(list(RyQMapData::ROUTE_LIST)), kweListText(list(RyQMapData::MACRO_TASK_LIST))};
  }
};

TEST_F(KwERouteBuildTest, RouteOfGoalsTasksAndMacroSurvivesUndoRedoSaveAndReload)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  std::vector<Snapshot> steps{snapshot()};
  std::vector<QString> descriptions;
  auto step = [&](const QString &description) {
    steps.push_back(snapshot());
    descriptions.push_back(description);
    EXPECT_EQ(stack->undoDescription(), description);
  };

  // A new route, named in place.
  pane->targetTab()->setCurrentWidget(routes);
  settle();
  ASSERT_TRUE(pane->newButton()->isEnabled());
  pane->newButton()->click();
  ASSERT_NO_FATAL_FAILURE(typeName(routes, "Patrol"));
  step("Add Route");
  RyQTaskData *patrol = list(RyQMapData::ROUTE_LIST)->findTask("Patrol");
  ASSERT_NE(patrol, nullptr);

  // A goal from the source list, copied with the arrow button.
  KwETaskListView *goals = pane->sourceView(RyQMapData::GOAL_TASK_LIST);
  ASSERT_NE(goals, nullptr);
  select(routes, routes->findTopLevelItem(patrol));
  select(goals, goals->findTopLevelItem(list(RyQMapData::GOAL_TASK_LIST)->findTask("G1", true)));
  ASSERT_TRUE(pane->arrowButton()->isEnabled());
  pane->arrowButton()->click();
  settle();
  step("Copy tasks");

  // A robot task: its parameters are asked for before it goes in.
  KwETaskListView *robotTasks = pane->sourceView(RyQMapData::MASTER_TASK_LIST);
  select(routes, child(routes, patrol, 0));
  select(robotTasks, robotTasks->findTopLevelItem(list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait")));
  int runs = 0;
  answerParams("30", true, &runs);
  pane->arrowButton()->click();
  settle();
  EXPECT_EQ(runs, 1);
  step("Copy tasks");

  // A macro, filled by dropping a robot task on it.
  pane->targetTab()->setCurrentWidget(macros);
  settle();
  pane->newButton()->click();
  ASSERT_NO_FATAL_FAILURE(typeName(macros, "Inspect"));
  step("Add Macro");
  RyQTaskData *inspect = list(RyQMapData::MACRO_TASK_LIST)->findTask("Inspect");
  ASSERT_NE(inspect, nullptr);
  select(robotTasks, robotTasks->findTopLevelItem(list(RyQMapData::MASTER_TASK_LIST)->findTask("Say")));
  answerParams("look left", true);
  ASSERT_NO_FATAL_FAILURE(dragTo(robotTasks, macros, macros->findTopLevelItem(inspect), false, true));
  step("Drag & Drop");

  // The macro dropped into the route after the goal.
  KwETaskListView *macroSource = pane->sourceView(RyQMapData::MACRO_TASK_LIST);
  pane->targetTab()->setCurrentWidget(routes);
  select(macroSource, macroSource->findTopLevelItem(inspect));
  ASSERT_NO_FATAL_FAILURE(dragTo(macroSource, routes, child(routes, patrol, 0), false, true));
  step("Drag & Drop");
  EXPECT_EQ(snapshot().routes, QStringList({"Patrol: goto G1 | Inspect | Wait (30)"}));

  // Reorder: Wait moved up above the goal.
  select(routes, child(routes, patrol, 2));
  ASSERT_NO_FATAL_FAILURE(dragTo(routes, routes, child(routes, patrol, 0), true, false));
  step("Drag & Drop");
  EXPECT_EQ(snapshot().routes, QStringList({"Patrol: Wait (30) | goto G1 | Inspect"}));

  // A parameter edited with the space key.
  select(routes, child(routes, patrol, 0));
  answerParams("45", true);
  key(routes, Qt::Key_Space);
  settle();
  step("Edit Wait parameters");
  EXPECT_EQ(snapshot().routes, QStringList({"Patrol: Wait (45) | goto G1 | Inspect"}));
  EXPECT_EQ(snapshot().macros, QStringList({"Inspect: Say look left"}));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();

  // Every step undoes and redoes as one.
  for (size_t i = steps.size() - 1; i > 0; --i) {
    EXPECT_EQ(stack->undoDescription(), descriptions[i - 1]);
    stack->undo();
    settle();
    EXPECT_EQ(snapshot(), steps[i - 1]) << "after undoing " << descriptions[i - 1].toStdString();
  }
  EXPECT_FALSE(stack->canUndo());
  for (size_t i = 1; i < steps.size(); ++i) {
    stack->redo();
    settle();
    EXPECT_EQ(snapshot(), steps[i]) << "after redoing " << descriptions[i - 1].toStdString();
  }

  // Saved and read back, the same routes and macros.
  const Snapshot saved = snapshot();
  ASSERT_TRUE(window->saveAndWait());
  const QByteArray text = kweReadFile(myPath);
  EXPECT_TRUE(text.contains("RouteInfo: Route \"Patrol\"")) << text.right(600).toStdString();
  stack = nullptr;
  myMain.reset();
  settle();
  openMain();
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(snapshot(), saved);
}
