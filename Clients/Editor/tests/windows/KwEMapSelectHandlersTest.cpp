// Selecting, moving and reshaping map objects with the mouse in select
// mode: click and marquee selection, drags that move the selection by
// exactly the mouse's offset, handle drags, and the cursor that tells what
// a press would do.

#include <QCursor>

#include "KwEMapMarquisRect.h"
#include "KwEMapViewMouseItemFocusHandler.h"
#include "KwEMapViewMouseMarquisSelectHandler.h"
#include "KwEMapViewMouseSelectHandler.h"
#include "KwEMapEditSupport.h"
#include "RyQLineData.h"
#include "RyQRectData.h"

namespace {
class KwEMapSelectHandlersTest : public KwEMapEditTest
{
};
} // namespace

TEST_F(KwEMapSelectHandlersTest, AClickSelectsOneObjectAloneAndEmptyMapClearsTheSelection)
{
  struct Step {
    const char *what;
    QPoint where;
    Qt::KeyboardModifiers modifiers;
    QStringList selected;
  };
  const std::vector<Step> steps = {
      {"a goal", at(2000, 2000), Qt::NoModifier, {"G1"}},
      {"another goal", at(4000, 2000), Qt::NoModifier, {"G2"}},
      {"the area, inside", at(8000, 3000), Qt::NoModifier, {"FA1"}},
      {"a goal with Control, alone too", at(2000, 4000), Qt::ControlModifier, {"G3"}},
      {"empty map", at(5000, 3000), Qt::NoModifier, {}},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    click(step.where, Qt::LeftButton, step.modifiers);
    EXPECT_EQ(selectedNames(), step.selected);
  }
  EXPECT_FALSE(stack->canUndo()) << "selecting changes nothing";
}

TEST_F(KwEMapSelectHandlersTest, AMarqueeSelectsWhatLiesInsideWhicheverWayItIsDrawn)
{
  struct Case {
    const char *what;
    QPoint from;
    QPoint to;
    Qt::KeyboardModifiers modifiers;
    QStringList selected;
  };
  const std::vector<Case> cases = {
      {"two goals", at(1000, 1000), at(5500, 3000), Qt::NoModifier, {"G1", "G2"}},
      {"the same, backwards", at(5500, 3000), at(1000, 1000), Qt::NoModifier, {"G1", "G2"}},
      {"three goals and the line", at(1000, 1000), at(7500, 5500), Qt::NoModifier,
       {"FL1", "G1", "G2", "G3"}},
      // The data line is selected only with Control held.
      {"over the data line", at(500, 8800), at(9500, 9200), Qt::NoModifier, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    drag(c.from, c.to, 6, Qt::LeftButton, c.modifiers);
    EXPECT_EQ(selectedNames(), c.selected);
  }
  drag(at(500, 8800), at(9500, 9200), 6, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(map->selectedSubjects()->size(), 1);
  EXPECT_TRUE(data->isDataLineType(map->selectedSubjects()->first()->getType()));

  // The rectangle follows the mouse while the button is held and is
  // hidden after the release.
  auto *select =
      qobject_cast<KwEMapViewMouseSelectHandler *>(manager->handler(KwEMapViewModeManager::SELECT_HANDLER));
  ASSERT_NE(select, nullptr);
  KwEMapMarquisRect *marquee = select->marquisHandler()->marquee();
  ASSERT_NE(marquee, nullptr);
  hover(at(1000, 1000));
  press(at(1000, 1000));
  moveHeld(at(3500, 3000));
  settle();
  EXPECT_TRUE(marquee->isVisible());
  EXPECT_EQ(selectedNames(), QStringList{"G1"});
  moveHeld(at(5500, 3000));
  settle();
  EXPECT_EQ(selectedNames(), (QStringList{"G1", "G2"}));
  moveHeld(at(1100, 1100));
  settle();
  EXPECT_EQ(selectedNames(), QStringList{});
  release(at(1100, 1100));
  EXPECT_FALSE(marquee->isVisible());
  EXPECT_FALSE(stack->canUndo());
}

TEST_F(KwEMapSelectHandlersTest, ADragMovesTheSelectionByExactlyTheMousesOffsetAsOneStep)
{
  // 30 mm and a third per pixel: a move event of one pixel is not a whole
  // number of millimetres, and the fractions must not be lost.
  view->setZoom(QPointF(5000, 5000), 0.03);
  settle();
  drag(at(1000, 1000), at(5500, 3000)); // marquee over G1 and G2
  ASSERT_EQ(selectedNames(), (QStringList{"G1", "G2"}));
  const QPoint g1 = pointOf("G1");
  const QPoint g2 = pointOf("G2");

  const QPoint from = at(2000, 2000);
  const QPoint to = from + QPoint(31, -17);
  hover(from);
  press(from);
  QPoint pos = from;
  while (pos != to) {
    pos += QPoint(pos.x() < to.x() ? 1 : 0, pos.y() > to.y() ? -1 : 0);
    moveHeld(pos);
  }
  release(to);
  settle();
  const QPointF mapFrom = view->mapFromScreen(QPointF(from));
  const QPointF mapTo = view->mapFromScreen(QPointF(to));
  const QPoint offset(static_cast<int>(mapTo.x() - mapFrom.x()),
                      static_cast<int>(mapTo.y() - mapFrom.y()));
  EXPECT_EQ(pointOf("G1"), g1 + offset);
  EXPECT_EQ(pointOf("G2"), g2 + offset);
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Move items"});
  stack->undo();
  EXPECT_EQ(pointOf("G1"), g1);
  EXPECT_EQ(pointOf("G2"), g2);

  // A click, and a drag of a pixel, move nothing.
  stack->clear();
  click(at(2000, 2000));
  drag(at(2000, 2000), at(2000, 2000) + QPoint(1, 0), 1);
  EXPECT_EQ(pointOf("G1"), g1);
  EXPECT_FALSE(stack->canUndo());
}

TEST_F(KwEMapSelectHandlersTest, ACornerDraggedPastTheOppositeOneKeepsTheCornerOrder)
{
  auto *area = qobject_cast<RyQRectData *>(object("FA1"));
  ASSERT_NE(area, nullptr);
  click(at(8000, 3000));
  ASSERT_EQ(selectedNames(), QStringList{"FA1"});
  const QPoint corner0 = area->getCorner(0);
  const QPoint corner2 = area->getCorner(2);
  ASSERT_EQ(corner2, QPoint(8500, 3500));

  // Corner 2 is dragged over corner 0 and beyond, then back out.
  const QPoint handle = at(8500, 3500);
  hover(handle);
  press(handle);
  moveHeld(at(8000, 3000));
  moveHeld(at(6000, 1000));
  EXPECT_EQ(area->getCorner(0), corner0);
  EXPECT_EQ(area->getCorner(2), corner0) << "held at the opposite corner";
  moveHeld(at(9000, 4000));
  release(at(9000, 4000));
  settle();
  EXPECT_EQ(area->getCorner(0), corner0);
  EXPECT_NEAR(area->getCorner(2).x(), 9000, 20);
  EXPECT_NEAR(area->getCorner(2).y(), 4000, 20);
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Resize FA1"});
  stack->undo();
  EXPECT_EQ(area->getCorner(2), corner2);
  EXPECT_EQ(area->getCorner(0), corner0);
}

TEST_F(KwEMapSelectHandlersTest, ALineEndDragIsSnappableWhileItLasts)
{
  auto *line = qobject_cast<RyQLineData *>(object("FL1"));
  ASSERT_NE(line, nullptr);
  click(at(6000, 5000));
  ASSERT_EQ(selectedNames(), QStringList{"FL1"});
  const QPoint handle = at(7000, 5000);
  hover(handle);
  press(handle);
  moveHeld(at(7500, 5600));
  EXPECT_TRUE(manager->isSnappableInProgress());
  release(at(7500, 5600));
  EXPECT_FALSE(manager->isSnappableInProgress());
  EXPECT_EQ(line->getStartPoint(), QPoint(5000, 5000));
  EXPECT_NEAR(line->getEndPoint().x(), 7500, 20);
  EXPECT_NEAR(line->getEndPoint().y(), 5600, 20);
  stack->undo();
  EXPECT_EQ(line->getEndPoint(), QPoint(7000, 5000));

  // Dragging a corner of the area leaves it clear.
  click(at(8000, 3000));
  hover(at(8500, 3500));
  press(at(8500, 3500));
  moveHeld(at(8800, 3800));
  EXPECT_FALSE(manager->isSnappableInProgress());
  release(at(8800, 3800));
}

TEST_F(KwEMapSelectHandlersTest, TheCursorTellsWhatAPressWouldDo)
{
  const Qt::CursorShape arrow = Qt::ArrowCursor;
  hover(at(8000, 3000));
  EXPECT_EQ(view->cursor().shape(), arrow) << "nothing selected";
  click(at(8000, 3000));
  struct Case {
    const char *where;
    QPoint pos;
    Qt::CursorShape shape;
  };
  // Corner n + 1 is handle n + 1: even handles (corners 1 and 3) show the
  // falling diagonal, odd ones the rising one, when nothing is turned.
  const std::vector<Case> cases = {
      {"corner 0", at(7500, 2500), Qt::SizeBDiagCursor},
      {"corner 1", at(8500, 2500), Qt::SizeFDiagCursor},
      {"corner 2", at(8500, 3500), Qt::SizeBDiagCursor},
      {"corner 3", at(7500, 3500), Qt::SizeFDiagCursor},
      {"inside the selected area", at(7800, 2800), Qt::SizeAllCursor},
      {"away from it", at(5000, 6000), arrow},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.where);
    hover(c.pos);
    EXPECT_EQ(view->cursor().shape(), c.shape);
  }
  // Turned by 90 degrees the diagonals swap.
  EXPECT_EQ(KwEMapViewMouseItemFocusHandler::resizeShape(90, 2), Qt::SizeBDiagCursor);
  EXPECT_EQ(KwEMapViewMouseItemFocusHandler::resizeShape(45, 2), Qt::SizeHorCursor);
  EXPECT_EQ(KwEMapViewMouseItemFocusHandler::resizeShape(45, 1), Qt::SizeVerCursor);
  // Over a line's end handle the cross.
  click(at(6000, 5000));
  hover(at(7000, 5000));
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
}

TEST_F(KwEMapSelectHandlersTest, WhileAMapIsInsertedOnlySelectedItemsAndHandlesReact)
{
  click(at(8000, 3000));
  manager->activate(KwEMapViewModeManager::MAP_INSERT_MODE);
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::MAP_INSERT_MODE));
  click(at(4000, 2000));
  EXPECT_EQ(selectedNames(), QStringList{"FA1"}) << "an unselected goal is passed over";
  click(at(5000, 3000));
  EXPECT_EQ(selectedNames(), QStringList{"FA1"}) << "no marquee on empty map";
  const QPoint corner = object("FA1")->getPoint(0);
  drag(at(8000, 3000), at(8500, 3000));
  EXPECT_NEAR(object("FA1")->getPoint(0).x(), corner.x() + 500, 20) << "the selected area moves";
}
