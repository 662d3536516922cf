// What a Cancel leaves behind, and renames after a refused name: a dialog
// cancelled after its action had begun an undo step leaves the undo
// history exactly as it was (its steps, the saved state, the caption), and
// every name the route builder takes is one undo step that marks the map
// modified, also after a name was refused.

#include <QFocusEvent>
#include <QMouseEvent>

#include "KwEEditDialogMapItem.h"
#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "KwERouteBuilderSupport.h"
#include "KwEScheduledRoutes.h"
#include "QtUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQMap.h"

namespace
{
/// What the user sees of the undo history.
struct History
{
  QStringList undo;
  QStringList redo;
  bool isClean = false;
  QString caption;
  bool operator==(const History &other) const
  {
    return undo == other.undo && redo == other.redo && isClean == other.isClean &&
           caption == other.caption;
  }
};

std::ostream &operator<<(std::ostream &out, const History &h)
{
  return out << "undo {" << h.undo.join("; ").toStdString() << "} redo {"
             << h.redo.join("; ").toStdString() << "} " << (h.isClean ? "clean" : "modified")
             << " \"" << h.caption.toStdString() << "\"";
}
} // namespace

class KwECancelAndRenameTest : public KwERouteBuilderTest
{
protected:
  QByteArray extraRobotTaskLines() const override { return kweScheduledRouteLines(); }

  void TearDown() override
  {
    KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
    KwERouteBuilderTest::TearDown();
  }

  History history() const
  {
    return {stack->undoDescriptions(), stack->redoDescriptions(), stack->isClean(),
            window->windowTitle()};
  }

  /// The routes, the macros and the map's goals.
  QStringList content()
  {
    QStringList lines = kweListText(list(RyQMapData::ROUTE_LIST));
    lines += kweListText(list(RyQMapData::MACRO_TASK_LIST));
    for (RyQCoordDataSubject *goal : data->objects("Goal", true))
      lines.append(goal->getMapObjectName());
    return lines;
  }

  /// A click of the left button on the map view at a map point.
  void clickMap(const QPointF &mapPoint)
  {
    QWidget *view = window->mapView();
    const QPointF pos = window->mapView()->mapToScreen(mapPoint);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
      QMouseEvent event(type, pos, view->mapToGlobal(pos), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(view, &event);
    }
    settle();
  }
};

TEST_F(KwECancelAndRenameTest, ACancelledDialogLeavesTheUndoHistoryAsItWas)
{
  if (!isSetUp())
    return;
  RyQTaskData *patrol = list(RyQMapData::ROUTE_LIST)->findTask("Patrol Two");
  ASSERT_NE(patrol, nullptr);
  // A step done and saved, then one undone, so that there is one to undo
  // and one to redo.
  ASSERT_NE(makeNamed(routes, "Night"), nullptr);
  stack->setClean();
  ASSERT_NE(makeNamed(routes, "Spare"), nullptr);
  stack->undo();
  settle();
  const History before = history();
  ASSERT_EQ(before.undo, QStringList{"Add Route"});
  ASSERT_EQ(before.redo, QStringList{"Add Route"});
  ASSERT_TRUE(before.isClean) << before;
  ASSERT_FALSE(before.caption.endsWith('*')) << before;
  const QStringList contentBefore = content();

  const QPointF freeFloor =
    window->mapView()->mapFromScreen(QPointF(window->mapView()->width() / 2.0,
                                             window->mapView()->height() / 3.0));
  struct Road
  {
    const char *what;
    std::function<void()> cancel;
    int boxes; // the questions answered with Cancel on the way
  };
  const Road roads[] = {
    {"Cut of a route a schedule uses, Cancel in the question",
     [&] {
       select(routes, routes->findTopLevelItem(patrol));
       routes->deleteSelected();
     },
     1},
    {"A robot task into a route, Cancel in its parameters",
     [&] {
       KwETaskListView *robotTasks = pane->sourceView(RyQMapData::MASTER_TASK_LIST);
       select(routes, child(routes, patrol, 0));
       select(robotTasks,
              robotTasks->findTopLevelItem(list(RyQMapData::MASTER_TASK_LIST)->findTask("Wait")));
       answerParams(QString(), false);
       pane->arrowButton()->click();
       settle();
     },
     0},
    {"A goal drawn with the goal tool, Cancel in its name dialog",
     [&] {
       KwEEditDialogMapItem::setExecHook([](KwEEditDialogMapItem *dialog) {
         dialog->nameEdit()->setText("Kitchen");
         dialog->reject();
         return dialog->result();
       });
       KwEMapViewModeManager *modes = window->modeManager();
       modes->activate(KwEMapViewModeManager::ADD_ITEM_MODE, "Goal");
       clickMap(freeFloor);
       modes->deactivate(KwEMapViewModeManager::ADD_ITEM_MODE, "Goal");
     },
     0},
  };
  for (const Road &road : roads)
  {
    SCOPED_TRACE(road.what);
    KwEBoxAnswers boxes;
    boxes.answers = {1};
    road.cancel();
    settle();
    EXPECT_EQ(boxes.texts.size(), road.boxes) << boxes.texts.join("\n").toStdString();
    EXPECT_EQ(history(), before);
    EXPECT_EQ(content(), contentBefore);
    EXPECT_EQ(stack->getStack()->macroDepth(), 0);
  }
  // The history goes on as before: the step to redo is still there.
  stack->redo();
  settle();
  EXPECT_NE(list(RyQMapData::ROUTE_LIST)->findTask("Spare"), nullptr);
}

// "Patrol Two" renamed to a name the file cannot hold ("Bad Name ", refused
// with a message whose box takes the focus from the name editor, as a shown
// box does), then to "Night Patrol": the second name is taken as one step
// that marks the map modified, and the saved file holds it.
TEST_F(KwECancelAndRenameTest, ARenameAfterARefusedNameIsOneStepAndIsSaved)
{
  if (!isSetUp())
    return;
  RyQTaskData *route = list(RyQMapData::ROUTE_LIST)->findTask("Patrol Two");
  ASSERT_NE(route, nullptr);
  ASSERT_TRUE(stack->isClean());

  QStringList messages;
  RyQMessageBox::setAnswerHook([this, &messages](RyQMessageBox *box) {
    messages.append(box->text());
    QPointer<QLineEdit> editor = nameEditor(routes);
    routes->setFocus();
    if (editor && editor->isVisible())
    {
      QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QCoreApplication::sendEvent(editor, &out);
    }
    return 0;
  });
  select(routes, routes->findTopLevelItem(route));
  routes->findTopLevelItem(route)->startRename(0);
  ASSERT_NO_FATAL_FAILURE(typeName(routes, "Bad Name "));
  ASSERT_EQ(messages.size(), 1) << messages.join("\n---\n").toStdString();
  EXPECT_TRUE(messages[0].startsWith("Bad Name  cannot be used as a name.")) << messages[0].toStdString();
  ASSERT_NE(nameEditor(routes), nullptr) << "the name editor opens again";
  ASSERT_NO_FATAL_FAILURE(typeName(routes, "Night Patrol"));
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());

  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(route->taskName(), "Night Patrol");
  EXPECT_EQ(stack->undoDescriptions(), QStringList({"Rename Patrol Two to Night Patrol"}));
  EXPECT_FALSE(stack->isClean());
  EXPECT_TRUE(window->windowTitle().endsWith('*')) << window->windowTitle().toStdString();

  // Undo and redo take the name back and forth; the save holds the last.
  stack->undo();
  EXPECT_EQ(route->taskName(), "Patrol Two");
  EXPECT_TRUE(stack->isClean());
  stack->redo();
  EXPECT_EQ(route->taskName(), "Night Patrol");
  ASSERT_TRUE(window->saveAndWait());
  const QByteArray text = kweReadFile(myPath);
  EXPECT_TRUE(text.contains("RouteInfo: Route \"Night Patrol\"")) << text.right(400).toStdString();
  EXPECT_TRUE(text.contains("SchedInfo: Route \"Night Patrol\" 08:30")) << text.right(400).toStdString();
  EXPECT_FALSE(text.contains("Patrol Two"));
}
