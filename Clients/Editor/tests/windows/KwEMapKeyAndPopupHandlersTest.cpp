// Deleting and deselecting with keys, and the pop-up menu of a map object:
// its entries act on the object that was clicked.

#include <QAction>

#include "KwEEditDialogMapItem.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewMousePopupHandler.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQPopupMenu.h"
#include "RyQUmboMapProducer.h"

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

// A copy's name shares its line in the map file with its description: the
// copy of an object whose name takes all the room the line leaves gets as
// much of the name as fits with "_Copy", still free, and the map saves and
// reads back with it; where the description leaves no room for a name at
// all, Duplicate says so and adds nothing.
TEST_F(KwEMapKeyAndPopupHandlersTest, ACopyOfANameAtTheLimitIsCutToFitItsLine)
{
  KwEMapViewMousePopupHandler *handler = popup();
  ASSERT_NE(handler, nullptr);
  KwEBoxAnswers answers;
  struct Kind
  {
    const char *name;
    QPoint at;
  };
  const Kind kinds[] = {{"G1", at(2000, 2000)}, {"FA1", at(8000, 3000)}};
  QStringList copies;
  for (const Kind &k : kinds) {
    SCOPED_TRACE(k.name);
    RyQCoordDataSubject *subject = object(k.name);
    ASSERT_NE(subject, nullptr);
    subject->setDescription(QStringLiteral("near the door"));
    const int room = RyQUmboMapProducer::maxObjectTextLength(subject, subject->getType()) -
                     static_cast<int>(subject->getDescription().size());
    ASSERT_GT(room, 9000);
    const QString name = QString(room - 1, QLatin1Char(k.name[0])) + QStringLiteral("x");
    subject->setMapObjectName(name);
    for (const QString &ending : {QStringLiteral("_Copy"), QStringLiteral("_Copy_0")}) {
      click(k.at, Qt::RightButton);
      ASSERT_TRUE(handler->menu()->isVisible());
      handler->entry(2)->trigger();
      settle();
      const QString expected = name.left(room - ending.size()) + ending;
      RyQCoordDataSubject *copy = object(expected);
      ASSERT_NE(copy, nullptr) << ending.toStdString();
      EXPECT_EQ(copy->getMapObjectName().size(), room);
      EXPECT_EQ(copy->getDescription(), subject->getDescription());
      copies.append(expected);
    }
  }
  EXPECT_EQ(stack->undoDescriptions().size(), 4);
  EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").left(300).toStdString();

  int saves = 0;
  bool isSaved = false;
  QObject context;
  QObject::connect(data, &RyQMapData::saveComplete, &context, [&](bool ok, const QString &) {
    ++saves;
    isSaved = ok;
  });
  data->save();
  ASSERT_TRUE(kweWaitFor([&] { return saves > 0; }));
  ASSERT_TRUE(isSaved) << "every copy fits its line";
  RyMapSimple saved;
  ASSERT_TRUE(saved.readFile(myPath.toLocal8Bit().constData()));
  QStringList names;
  for (RyMapObject *o : *saved.getMapObjects())
    names.append(QString::fromLatin1(o->getName()));
  for (const QString &copy : copies)
    EXPECT_TRUE(names.contains(copy)) << copy.right(10).toStdString();

  // A description that fills the line: no copy, and a word why.
  stack->clear();
  RyQCoordDataSubject *goal = object("G2");
  ASSERT_NE(goal, nullptr);
  const int room = RyQUmboMapProducer::maxObjectTextLength(goal, goal->getType());
  goal->setDescription(QString(room - 3, QLatin1Char('d')));
  const int goals = static_cast<int>(data->objects("Goal", true).size());
  answers.texts.clear();
  click(at(4000, 2000), Qt::RightButton);
  ASSERT_TRUE(handler->menu()->isVisible());
  handler->entry(2)->trigger();
  settle();
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].contains("G2 cannot be duplicated")) << answers.texts[0].toStdString();
  EXPECT_FALSE(stack->canUndo());
  EXPECT_EQ(static_cast<int>(data->objects("Goal", true).size()), goals);
}
