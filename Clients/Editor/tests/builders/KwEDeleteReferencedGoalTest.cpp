// Deleting a goal that routes name: the window asks first, naming the
// lists concerned; Continue takes the goal and the steps that name it in one
// undo step, and Cancel changes nothing.

#include "KwERouteBuilderSupport.h"
#include "KwEMapView.h"
#include "KwEScheduledRoutes.h"
#include "QtUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMessageBox.h"

class KwEDeleteReferencedGoalTest : public KwERouteBuilderTest
{
protected:
  QByteArray extraRobotTaskLines() const override
  {
    // A second route of G1, so that the goal is named twice.
    return kweScheduledRouteLines() + "RouteInfo: Route \"Night\"\n"
                                      "RouteInfo: GoalTask \"goto\" \"G2\"\n"
                                      "RouteInfo: GoalTask \"goto\" \"G1\"\n";
  }

  /// The routes and the map's goals (by name: a goal given back takes
  /// another place among the objects, which a save sorts anyway).
  QStringList content()
  {
    QStringList goals;
    for (RyQCoordDataSubject *goal : data->objects("Goal", true))
      goals.append(goal->getMapObjectName());
    goals.sort();
    return kweListText(list(RyQMapData::ROUTE_LIST)) + goals;
  }

  /// Selects the goal alone on the map and cuts it, answering the question
  /// with the button; the questions asked.
  QStringList cutGoal(const QString &name, const QString &answer)
  {
    RyQMap *map = window->mapView()->map();
    map->clearSelection();
    RyQMapCoordItem *item = map->findItem(name, QStringLiteral("Goal"), 0);
    EXPECT_NE(item, nullptr) << name.toStdString();
    if (item == nullptr)
      return {};
    map->selectItem(item);
    QStringList asked;
    RyQMessageBox::setAnswerHook([&](RyQMessageBox *box) {
      asked.append(box->text());
      for (int i = 0; i < 3; ++i)
        if (box->buttonText(i) == answer)
          return i;
      ADD_FAILURE() << "no button " << answer.toStdString() << " in "
                    << box->text().toStdString();
      return 1;
    });
    window->handleCut();
    RyQMessageBox::setAnswerHook(nullptr);
    settle();
    return asked;
  }
};

TEST_F(KwEDeleteReferencedGoalTest, ContinueTakesTheGoalAndItsStepsInOneUndoStepAndCancelNothing)
{
  if (!isSetUp())
    return;
  const QStringList before = content();
  ASSERT_TRUE(before.contains("Patrol Two: goto G1")) << before.join("\n").toStdString();
  ASSERT_TRUE(before.contains("Night: goto G2 | goto G1")) << before.join("\n").toStdString();
  ASSERT_TRUE(before.contains("G1"));
  const QStringList undoBefore = stack->undoDescriptions();

  // Cancel: nothing is taken, and nothing is left to undo.
  QStringList asked = cutGoal("G1", "Cancel");
  ASSERT_EQ(asked.size(), 1) << "the goal was deleted without a question";
  EXPECT_TRUE(asked[0].startsWith("The goal \"G1\" will also be deleted\nfrom the following "
                                  "lists:\n"))
      << asked[0].toStdString();
  EXPECT_TRUE(asked[0].contains("Continue to delete \"G1\"?")) << asked[0].toStdString();
  EXPECT_EQ(content(), before);
  EXPECT_EQ(stack->undoDescriptions(), undoBefore);
  EXPECT_FALSE(window->windowTitle().endsWith('*'));

  // Continue: the goal and both steps that name it go; the other goal's
  // step stays.
  asked = cutGoal("G1", "Continue");
  ASSERT_EQ(asked.size(), 1);
  QStringList after = content();
  EXPECT_FALSE(after.contains("G1")) << after.join("\n").toStdString();
  EXPECT_TRUE(after.contains("Patrol Two: ")) << after.join("\n").toStdString();
  EXPECT_TRUE(after.contains("Night: goto G2")) << after.join("\n").toStdString();
  EXPECT_EQ(stack->undoDescriptions().size(), undoBefore.size() + 1);

  // One Undo gives the goal and its steps back, in their places; Redo takes
  // them again.
  stack->undo();
  settle();
  EXPECT_EQ(content(), before);
  stack->redo();
  settle();
  EXPECT_EQ(content(), after);
}

/// The same map without routes: only the "Goals" list names its goals.
class KwEDeleteUnreferencedGoalTest : public KwEDeleteReferencedGoalTest
{
protected:
  QByteArray extraRobotTaskLines() const override { return QByteArray(); }
};

TEST_F(KwEDeleteUnreferencedGoalTest, AGoalNoRouteNamesGoesWithoutAQuestion)
{
  if (!isSetUp())
    return;
  ASSERT_TRUE(content().contains("G1"));
  const int undoBefore = stack->undoDescriptions().size();
  EXPECT_EQ(cutGoal("G1", "Continue"), QStringList());
  EXPECT_FALSE(content().contains("G1"));
  EXPECT_EQ(stack->undoDescriptions().size(), undoBefore + 1);
  stack->undo();
  settle();
  EXPECT_TRUE(content().contains("G1"));
}
