// A goal that routes go to, deleted as a person does it (a click on the
// goal, the Delete key): the editor names the routes first; Cancel keeps
// everything, Continue takes the goal and the routes' steps to it, undo
// gives both back, and the saved file holds no step naming a goal that is
// not there.

#include <memory>

#include "KwEEndToEnd.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewModeManager.h"
#include "KwEScheduledRoutes.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"

namespace
{
/// The robot's goal task, and routes to G1 (two) and G2.
const QByteArray ROUTES = kweGoalTaskLines() + kweScheduledRouteLines() +
                          "RouteInfo: Route \"Night\"\n"
                          "RouteInfo: GoalTask \"goto\" \"G2\"\n"
                          "RouteInfo: GoalTask \"goto\" \"G1\"\n";

QStringList goalNames(RyMapSimple *map)
{
  QStringList names;
  for (RyMapObject *object : *map->getMapObjects())
    if (QString::fromLatin1(object->getType()) == "Goal")
      names.append(QString::fromUtf8(object->getName()));
  return names;
}
} // namespace

class KwEDeleteGoalEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Clicks the button of the question that is up, as a person does.
  bool answer(const QString &button, KwEEditorState *asked)
  {
    if (!waitForState(
          [&button](const KwEEditorState &s) {
            return !s.modal.isEmpty() && s.isModalFocused && s.dialogButton(button) != nullptr;
          },
          asked))
      return false;
    const QPoint at = asked->dialogButton(button)->rect.center();
    return input().moveTo(at) && input().click(at);
  }

  /// Selects the goal with a click and presses Delete.
  bool deleteGoalAt(const QPointF &goal)
  {
    return activateEditor() &&
           waitForState([](const KwEEditorState &s) { return s.isModeActive(KwEMapViewModeManager::SELECT_MODE); }) &&
           clickAtMap(goal) && keys({"Delete"});
  }
};

TEST_F(KwEDeleteGoalEndToEndTest, AGoalRoutesGoToIsDeletedWithTheirStepsAfterTheQuestion)
{
  QByteArray text = kweSmallMapText();
  // At the header's end, before its line segments.
  text.insert(text.indexOf("\nLINES\n") + 1, ROUTES);
  const QString map = writeFile("routes.map", text);
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  ASSERT_TRUE(startEditor({map}) && waitForMap(map));
  const QPointF g1(2000, 2000);

  // Cancel: the goal stays, nothing to undo, the window unmodified.
  ASSERT_TRUE(deleteGoalAt(g1));
  KwEEditorState asked;
  ASSERT_TRUE(answer("Cancel", &asked)) << "no question before the goal went";

  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
  KwEEditorState now = state();
  EXPECT_TRUE(now.isUndoAt(0, 0)) << now.undoCount << " " << now.redoCount;
  EXPECT_FALSE(now.title.endsWith('*')) << now.title.toStdString();

  // Continue: one step; undo gives all back, redo takes it again.
  ASSERT_TRUE(deleteGoalAt(g1));
  ASSERT_TRUE(answer("Continue", &asked));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.modal.isEmpty() && s.isUndoAt(1) && s.title.endsWith('*');
  })) << state().undoText.toStdString();
  ASSERT_TRUE(activateEditor() && keys({"ctrl+z"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(0, 1); }));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1, 0); }));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(map);
  ASSERT_TRUE(saved);
  const QStringList goals = goalNames(saved.get());
  EXPECT_FALSE(goals.contains("G1")) << goals.join(", ").toStdString();
  EXPECT_TRUE(goals.contains("G2")) << goals.join(", ").toStdString();
  const QStringList routes = fileLines(map, "RouteInfo:");
  const QString all = routes.join("\n");
  EXPECT_FALSE(all.contains("G1")) << all.toStdString();
  EXPECT_TRUE(routes.contains("RouteInfo: Route \"Patrol Two\"")) << all.toStdString();
  EXPECT_EQ(routes.count("RouteInfo: GoalTask \"goto\" \"G2\""), 2) << all.toStdString();
}
