// The route builder as a person uses it: a route of goals, robot tasks and
// a macro built with the pane's buttons and by drag and drop, reordered,
// a parameter edited, each step undone and redone, then saved and read
// back.

#include "KwERouteBuilderSupport.h"
#include "RyQTestWarnings.h"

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

namespace {
/// The route's steps as its row in the view shows them, top to bottom.
QStringList shownSteps(KwETaskListView *view, RyQTaskData *route)
{
  QStringList steps;
  RyQTaskItem *row = view->findTopLevelItem(route);
  if (row == nullptr)
    return {"(no row)"};
  view->setItemOpen(row, true);
  for (int i = 0; i < row->childCount(); ++i) {
    RyQTaskItem *step = RyQTaskItem::toTaskItem(row->child(i));
    steps.append(step != nullptr && step->task() != nullptr ? step->task()->summary().trimmed()
                                                            : QString("?"));
  }
  return steps;
}

/// The route's steps as the map holds them.
QStringList heldSteps(RyQTaskData *route)
{
  QStringList steps;
  RyQTaskListData *own = route->taskList(0);
  for (int i = 0; i < own->count(); ++i)
    steps.append(own->task(i)->summary().trimmed());
  return steps;
}
} // namespace

TEST_F(KwERouteBuildTest, TheViewShowsARoutesStepsInTheRoutesOrder)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  RyQTaskData *night = makeNamed(routes, "Night");
  ASSERT_NE(night, nullptr);
  RyQTaskListData *goalList = list(RyQMapData::GOAL_TASK_LIST);
  routes->insertTasks({goalList->findTask("G1", true)->clone(), goalList->findTask("G3", true)->clone()},
                      routes->findTopLevelItem(night), "Copy tasks", false);
  settle();
  const QStringList goals({"goto G1", "goto G3"});
  ASSERT_EQ(heldSteps(night), goals);

  // Wait dropped between the two goals.
  KwETaskListView *robotTasks = pane->sourceView(RyQMapData::MASTER_TASK_LIST);
  select(robotTasks, robotTasks->findTopLevelItem(list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait")));
  answerParams(QString(), true);
  ASSERT_NO_FATAL_FAILURE(dragTo(robotTasks, routes, child(routes, night, 0), false, true));
  const QStringList built({"goto G1", "Wait (10)", "goto G3"});
  ASSERT_EQ(heldSteps(night), built);
  EXPECT_EQ(shownSteps(routes, night), built);

  // Renamed, the route re-sorts among the routes; its steps do not move.
  makeNamed(routes, "Alpha");
  routes->findTopLevelItem(night)->startRename(0);
  ASSERT_NO_FATAL_FAILURE(typeName(routes, "Able"));
  ASSERT_EQ(night->taskName(), "Able");
  EXPECT_EQ(heldSteps(night), built);
  EXPECT_EQ(shownSteps(routes, night), built);
  EXPECT_EQ(routes->topLevelItem(0), routes->findTopLevelItem(night)) << "sorted by name";
  stack->undo();
  settle();
  EXPECT_EQ(night->taskName(), "Night");
  EXPECT_EQ(shownSteps(routes, night), built);
  stack->redo();
  settle();
  EXPECT_EQ(shownSteps(routes, night), built);

  // A goal's lists and the tasks in them keep their order as well.
  KwETaskListView *goalView = pane->targetView(RyQMapData::GOAL_TASK_LIST);
  ASSERT_NE(goalView, nullptr);
  RyQTaskItem *g1 = goalView->findTopLevelItem(goalList->findTask("G1", true));
  ASSERT_NE(g1, nullptr);
  goalView->setItemOpen(g1, true);
  QStringList listRows;
  for (int i = 0; i < g1->childCount(); ++i)
    listRows.append(g1->child(i)->text(0));
  goalView->sortItems(0, Qt::AscendingOrder);
  QStringList sortedRows;
  for (int i = 0; i < g1->childCount(); ++i)
    sortedRows.append(g1->child(i)->text(0));
  EXPECT_EQ(sortedRows, listRows);

  // Saved and opened again, the view shows what the file holds.
  ASSERT_TRUE(window->saveAndWait());
  const QByteArray text = kweReadFile(myPath);
  const int routeAt = text.indexOf("RouteInfo: Route \"Able\"");
  ASSERT_GE(routeAt, 0);
  const int g1At = text.indexOf("\"G1\"", routeAt);
  const int waitAt = text.indexOf("\"Wait\"", routeAt);
  const int g3At = text.indexOf("\"G3\"", routeAt);
  EXPECT_TRUE(g1At < waitAt && waitAt < g3At) << text.mid(routeAt, 300).toStdString();
  stack = nullptr;
  myMain.reset();
  settle();
  openMain();
  ASSERT_NO_FATAL_FAILURE(openWindow());
  ASSERT_NO_FATAL_FAILURE(showBuilder());
  RyQTaskData *reread = list(RyQMapData::ROUTE_LIST)->findTask("Able");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(heldSteps(reread), built);
  EXPECT_EQ(shownSteps(routes, reread), built);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
}

namespace {
/// The building's map as it comes, without any task definitions.
class KwERouteWithoutTasksTest : public KwERouteBuilderTest
{
protected:
  QByteArray robotTaskLines() const override { return QByteArray(); }
  /// The builder opens with its reminder to download the robot's tasks,
  /// answered OK (the robot's login is then offered beside it).
  KwEBoxAnswers myBoxes;
};
} // namespace

// A map that defines no tasks still has its goals' tasks: a route of them,
// built with the arrow and by picking goals on the map, is saved with the
// goal task's definition it needs, read back the same, and saved again
// unchanged.
TEST_F(KwERouteWithoutTasksTest, ARouteOfGoalsIsSavedAndReadBack)
{
  if (!isSetUp())
    return;
  ASSERT_EQ(myBoxes.texts.size(), 1);
  myBoxes.texts.clear();
  ASSERT_EQ(list(RyQMapData::MASTER_TASK_LIST)->count(), 0);
  ASSERT_NE(list(RyQMapData::GOAL_TASK_LIST)->findTask("G1", true), nullptr);
  const QByteArray original = kweReadFile(myPath);
  ASSERT_FALSE(original.contains("TaskInfo:"));

  pane->targetTab()->setCurrentWidget(routes);
  settle();
  pane->newButton()->click();
  ASSERT_NO_FATAL_FAILURE(typeName(routes, "Patrol"));
  RyQTaskData *patrol = list(RyQMapData::ROUTE_LIST)->findTask("Patrol");
  ASSERT_NE(patrol, nullptr);
  KwETaskListView *goals = pane->sourceView(RyQMapData::GOAL_TASK_LIST);
  select(routes, routes->findTopLevelItem(patrol));
  select(goals, goals->findTopLevelItem(list(RyQMapData::GOAL_TASK_LIST)->findTask("G1", true)));
  pane->arrowButton()->click();
  settle();
  select(routes, child(routes, patrol, 0));
  pane->handleGoalPicked("G2");
  settle();
  const QStringList built{"Patrol: goto G1 | goto G2"};
  ASSERT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), built);

  RyQTestWarnings warnings;
  ASSERT_TRUE(window->saveAndWait());
  EXPECT_FALSE(warnings.hasWarningStartingWith("RyQRouteInfoTask::addArgBuilder()"));
  const QByteArray saved = kweReadFile(myPath);
  EXPECT_TRUE(saved.contains("TaskInfo: GoalTaskDesc \"Name=goto\""))
      << saved.left(saved.indexOf("\nDATA\n")).right(1500).toStdString();
  EXPECT_TRUE(saved.contains("RouteInfo: GoalTask \"goto\" \"G2\""));
  EXPECT_TRUE(myBoxes.texts.isEmpty()) << myBoxes.texts.join("\n").toStdString();

  // Read back: the same route, and saved again without edits the same file.
  stack = nullptr;
  myMain.reset();
  settle();
  openMain();
  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), built);
  ASSERT_TRUE(window->saveAndWait());
  EXPECT_EQ(kweReadFile(myPath), saved);

  for (const QString &warning : warnings.warnings())
    EXPECT_FALSE(warning.startsWith("ASSERT")) << warning.toStdString();
}
