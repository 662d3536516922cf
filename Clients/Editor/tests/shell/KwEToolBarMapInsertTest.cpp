// The Insert Map tool bar: where it is and what it holds, the move buttons
// (one undo step per press, one screen pixel per step) and what they allow
// while the insert is locked or no insert is under way.

#include <QMouseEvent>
#include <QToolButton>

#include "../actions/KwEActionsTestSupport.h"
#include "KwEActionsMapInsert.h"
#include "KwEMapInsertData.h"
#include "KwEMapInserter.h"
#include "KwEToolBarMapInsert.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQDegreesSpinBox.h"
#include "RyQMapView.h"

namespace
{
/// The left button pressed or let go over the middle of the button.
void mouse(QAbstractButton *button, bool isPress)
{
  const QPointF at = QRectF(button->rect()).center();
  QMouseEvent event(isPress ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                    button->mapToGlobal(at), Qt::LeftButton,
                    isPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(button, &event);
}

void click(QAbstractButton *button)
{
  mouse(button, true);
  mouse(button, false);
}

/// The program's main window, laid out as the program does it.
class KwEInsertToolsMainWindow : public KwETestMainWindow
{
public:
  KwEInsertToolsMainWindow() { init(); }
};

class KwEToolBarMapInsertTest : public KwEActionsMapTest
{
protected:
  void SetUp() override
  {
    KwEActionsMapTest::SetUp();
    if (!isSetUp())
      return;
    myMain.reset();
    myMain = std::make_unique<KwEInsertToolsMainWindow>();
    myMain->resize(900, 700);
    myMain->show();
    set = qobject_cast<KwEActionsMapInsert *>(
      myMain->getActionSet(KwEMainWindow::MAP_INSERT_ACTIONS));
    bar = qobject_cast<KwEToolBarMapInsert *>(myMain->getToolBar(4));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(bar, nullptr);
  }

  /// Inserts the map through Insert Map and waits until it is placed.
  KwEMapInserter *insert(KwEEditMapWindow *window, const QString &path)
  {
    KwEDialogAnswers dialogs;
    dialogs.answer.paths = QStringList{path};
    set->getInsertMapAction()->trigger();
    if (!kweWaitFor([&] { return window->mapInserter()->state() == KwEMapInserter::INSERTING; }))
      return nullptr;
    return window->mapInserter();
  }

  /// The enabled state of the four move buttons and the degrees box.
  QList<bool> movable()
  {
    QList<bool> result;
    for (int direction = 0; direction < KwEToolBarMapInsert::MOVE_DIRECTION_COUNT; ++direction)
      result << bar->moveButton(direction)->isEnabled();
    result << bar->degreesBox()->isEnabled();
    return result;
  }

  KwEActionsMapInsert *set = nullptr;
  KwEToolBarMapInsert *bar = nullptr;
};

const QList<bool> ALL_ON{true, true, true, true, true};
const QList<bool> ALL_OFF{false, false, false, false, false};
} // namespace

TEST_F(KwEToolBarMapInsertTest, FloatsHiddenAndShowsWhileAnInsertIsUnderWay)
{
  if (!isSetUp())
    return;
  EXPECT_EQ(bar->windowTitle(), "Insert Map Tools");
  EXPECT_TRUE(bar->isWindow()) << "it floats";
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->allowedAreas(), Qt::NoToolBarArea);
  EXPECT_FALSE(bar->toggleViewAction()->isVisible());
  QStringList texts;
  for (QAction *action : bar->actions())
  {
    if (action->isSeparator())
      texts << "-";
    else if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
      texts << (button->defaultAction() != nullptr ? button->defaultAction()->text()
                                                   : button->text());
    else if (bar->widgetForAction(action) == bar->degreesBox())
      texts << "[degrees]";
  }
  const QString deg = QChar(0x00B0);
  EXPECT_EQ(texts, QStringList({"&Insert", "&Cancel", "-", "Region", "Reset", "-", "Loc&k", "-",
                                "90" + deg + " Left", "90" + deg + " Right", "[degrees]", "-",
                                "Up", "Down", "Left", "Right", "-", "&Help"}));
  EXPECT_EQ(bar->degreesBox()->toolTip(), "Number of degrees the insert has been rotated");
  EXPECT_EQ(movable(), ALL_OFF) << "no insert";
  myMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  EXPECT_EQ(bar->moveButton(0)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(bar->isHidden()) << "a window without an insert";
  KwEMapInserter *inserter = insert(window, kweCopyMap("mit-csail.map", myDir.path()));
  ASSERT_NE(inserter, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(movable(), ALL_ON);

  // The degrees box turns the insert, and shows the buttons' turns.
  bar->degreesBox()->setDegrees(45);
  EXPECT_NEAR(inserter->mapInsertRotation(), 45, 1e-9);
  set->getRotateLeftAction()->trigger();
  EXPECT_NEAR(bar->degreesBox()->getDegrees(), 135, 1e-9);

  set->getLockAction()->trigger();
  EXPECT_EQ(movable(), ALL_OFF) << "a locked insert does not move";
  set->getLockAction()->trigger();
  EXPECT_EQ(movable(), ALL_ON);

  set->getCancelAction()->trigger();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(movable(), ALL_OFF);
}

TEST_F(KwEToolBarMapInsertTest, EachPressOfAMoveButtonIsOneUndoStep)
{
  if (!isSetUp())
    return;
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  KwEMapInserter *inserter = insert(window, kweCopyMap("mit-csail.map", myDir.path()));
  ASSERT_NE(inserter, nullptr);
  KwEMapInsertData *data = set->mapInsertData();
  ASSERT_NE(data, nullptr);
  RyQMapView *view = window->mapView();
  KwEUndoStack *stack = KwEUndoStack::getIt();
  const int steps = stack->undoDescriptions().size();
  const int pixel = static_cast<int>(1 / view->zoom());
  ASSERT_GT(pixel, 0) << "a pixel is more than a map unit at this zoom";

  struct Case
  {
    int direction;
    int dx;
    int dy;
  };
  const Case cases[] = {{KwEToolBarMapInsert::MOVE_UP, 0, 1},
                        {KwEToolBarMapInsert::MOVE_DOWN, 0, -1},
                        {KwEToolBarMapInsert::MOVE_LEFT, -1, 0},
                        {KwEToolBarMapInsert::MOVE_RIGHT, 1, 0}};
  for (const Case &c : cases)
  {
    const QPoint before(data->offsetX(), data->offsetY());
    click(bar->moveButton(c.direction));
    const QPoint moved = QPoint(data->offsetX(), data->offsetY()) - before;
    EXPECT_NEAR(moved.x(), c.dx * pixel, 1) << c.direction;
    EXPECT_NEAR(moved.y(), c.dy * pixel, 1) << c.direction;
    EXPECT_EQ(stack->undoDescriptions().size(), steps + 1) << "one step per click";
    EXPECT_EQ(stack->undoDescription(), "Move map insert");
    stack->undo();
    EXPECT_EQ(QPoint(data->offsetX(), data->offsetY()), before);
  }

  // Held down: every repeat moves, the whole press is one step.
  const QPoint before(data->offsetX(), data->offsetY());
  QToolButton *right = bar->moveButton(KwEToolBarMapInsert::MOVE_RIGHT);
  mouse(right, true);
  for (int repeat = 0; repeat < 3; ++repeat)
  {
    // An auto-repeat step: released and pressed again while still down.
    emit right->released();
    emit right->clicked();
    emit right->pressed();
  }
  mouse(right, false);
  EXPECT_NEAR(data->offsetX() - before.x(), 4 * pixel, 4);
  EXPECT_EQ(stack->undoDescriptions().size(), steps + 1);
  stack->undo();
  EXPECT_EQ(QPoint(data->offsetX(), data->offsetY()), before);

  // Zoomed in so far that a pixel is less than a map unit: no move.
  view->setScale(view->center(), 4 / view->zoom());
  click(bar->moveButton(KwEToolBarMapInsert::MOVE_UP));
  EXPECT_EQ(QPoint(data->offsetX(), data->offsetY()), before);
  set->getCancelAction()->trigger();
}
