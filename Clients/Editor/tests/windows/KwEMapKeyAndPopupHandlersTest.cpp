// Deleting and deselecting with keys, and the pop-up menu of a map object:
// its entries act on the object that was clicked.

#include <QAction>

#include "KwEEditDialogMapItem.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewMousePopupHandler.h"
#include "RyQPopupMenu.h"

namespace {
class KwEMapKeyAndPopupHandlersTest : public KwEMapEditTest
{
protected:
  KwEMapViewMousePopupHandler *popup()
  {
    return qobject_cast<KwEMapViewMousePopupHandler *>(
        manager->handler(KwEMapViewModeManager::POPUP_HANDLER));
  }
};
} // namespace

TEST_F(KwEMapKeyAndPopupHandlersTest, DeleteRemovesTheSelectionAsOneStepAndSpaceDeselects)
{
  drag(at(1000, 1000), at(5500, 3000)); // G1 and G2
  ASSERT_EQ(selectedNames(), (QStringList{"G1", "G2"}));
  // With a modifier held the keys do nothing.
  key(Qt::Key_Delete, Qt::ShiftModifier);
  key(Qt::Key_Delete, Qt::ControlModifier);
  key(Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_NE(object("G1"), nullptr);
  EXPECT_EQ(selectedNames(), (QStringList{"G1", "G2"}));

  key(Qt::Key_Delete);
  EXPECT_EQ(object("G1"), nullptr);
  EXPECT_EQ(object("G2"), nullptr);
  EXPECT_NE(object("G3"), nullptr);
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Delete map items"});
  stack->undo();
  settle();
  EXPECT_NE(object("G1"), nullptr);
  EXPECT_NE(object("G2"), nullptr);

  // Delete with nothing selected changes nothing.
  stack->clear();
  key(Qt::Key_Space);
  EXPECT_TRUE(selectedNames().isEmpty());
  key(Qt::Key_Delete);
  EXPECT_FALSE(stack->canUndo());
}

TEST_F(KwEMapKeyAndPopupHandlersTest, TheMenuOpensOnARightClickOnAnObjectOnly)
{
  KwEMapViewMousePopupHandler *handler = popup();
  ASSERT_NE(handler, nullptr);
  click(at(5000, 3000), Qt::RightButton);
  EXPECT_FALSE(handler->menu()->isVisible()) << "empty map";
  // A right drag pans the view and opens nothing.
  drag(at(4000, 2000), at(4000, 2000) + QPoint(5, 0), 3, Qt::RightButton);
  EXPECT_FALSE(handler->menu()->isVisible());
  click(at(4000, 2000) + QPoint(5, 0), Qt::RightButton);
  EXPECT_TRUE(handler->menu()->isVisible());
  EXPECT_EQ(selectedNames(), QStringList{"G2"});
  ASSERT_NE(handler->pickedItem(), nullptr);
  EXPECT_EQ(handler->pickedItem()->subject()->getMapObjectName(), "G2");
  // Without the preference the menu holds three entries.
  EXPECT_EQ(handler->entry(4), nullptr);
  EXPECT_TRUE(handler->entry(3)->isEnabled());
  handler->hideMenu();
}

TEST_F(KwEMapKeyAndPopupHandlersTest, TheEntriesActOnTheClickedObject)
{
  KwEMapViewMousePopupHandler *handler = popup();
  ASSERT_NE(handler, nullptr);
  // Duplicate twice: free names, each copy in the middle of the view.
  for (const QString &name : {QString("G1_Copy"), QString("G1_Copy_0")}) {
    click(at(2000, 2000), Qt::RightButton);
    ASSERT_TRUE(handler->menu()->isVisible());
    handler->entry(2)->trigger();
    settle();
    RyQCoordDataSubject *copy = object(name);
    ASSERT_NE(copy, nullptr) << name.toStdString();
    EXPECT_NEAR(copy->getPoint(0).x(), 5000, 2);
    EXPECT_NEAR(copy->getPoint(0).y(), 5000, 2);
  }
  EXPECT_EQ(stack->undoDescriptions(), (QStringList{"Add G1_Copy to map", "Add G1_Copy_0 to map"}));
  EXPECT_EQ(KwEMapViewMousePopupHandler::copyName(data, "G2"), "G2_Copy");
  EXPECT_EQ(KwEMapViewMousePopupHandler::copyName(data, "G1"), "G1_Copy_1");
  // The map takes names that differ only in case for one name.
  object("G2")->setMapObjectName("g1_copy_1");
  EXPECT_EQ(KwEMapViewMousePopupHandler::copyName(data, "G1"), "G1_Copy_2");
  object("g1_copy_1")->setMapObjectName("G2");

  // Cut takes the clicked object out.
  click(at(2000, 4000), Qt::RightButton);
  handler->entry(3)->trigger();
  settle();
  EXPECT_EQ(object("G3"), nullptr);
  EXPECT_NE(object("G1"), nullptr);

  // Properties opens the dialog on it.
  QString edited;
  KwEEditDialogMapItem::setExecHook([&edited](KwEEditDialogMapItem *dialog) {
    edited = dialog->subject()->getMapObjectName();
    dialog->reject();
    return dialog->result();
  });
  click(at(8000, 3000), Qt::RightButton);
  handler->entry(1)->trigger();
  KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
  EXPECT_EQ(edited, "FA1");
}

TEST_F(KwEMapKeyAndPopupHandlersTest, AnObjectThatGoesWhileItsMenuIsOpenIsLetGo)
{
  KwEMapViewMousePopupHandler *handler = popup();
  ASSERT_NE(handler, nullptr);
  click(at(2000, 2000), Qt::RightButton);
  ASSERT_NE(handler->pickedItem(), nullptr);
  // The goal is deleted (its map item with it) and the history let go.
  key(Qt::Key_Delete);
  stack->clear();
  settle();
  ASSERT_EQ(object("G1"), nullptr);
  EXPECT_EQ(handler->pickedItem(), nullptr);
  handler->entry(2)->trigger();
  handler->entry(1)->trigger();
  settle();
  EXPECT_FALSE(stack->canUndo()) << "nothing to act on";
  EXPECT_EQ(object("G1_Copy"), nullptr);
}
