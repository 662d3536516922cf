// Map object commands on a real map: add, move, rename, describe, retype,
// set parameters and delete, each undone and redone through the stack.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "KwECmdMapItemAdd.h"
#include "KwECmdMapItemDelete.h"
#include "KwECmdMapItemMove.h"
#include "KwECmdMapItemRename.h"
#include "KwECmdMapItemSetDescription.h"
#include "KwECmdMapItemSetParams.h"
#include "KwECmdMapItemSetType.h"
#include "KwECommand.h"
#include "KwEUndoStack.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQPoseData.h"

namespace {

// Flushes Qt's event queue by hand, since no event loop runs in these tests. Several rounds also
// catch events that handlers and destructors post while an earlier round is being delivered.
void runEvents()
{
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    // Outside an event loop a plain sendPostedEvents() leaves deleteLater() requests pending, so
    // deferred deletions have to be asked for by event type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Holds an initialized map data, the map built on it and the undo stack under test. The fixture
// owns data and map as raw pointers, so the destructor has to take them down in order.
class KwECmdMapItemTest : public ::testing::Test
{
protected:
  KwECmdMapItemTest()
  {
    data = new RyQMapData(RyQNullableString(QString("cmd.map")));
    data->setInitialized(true);
    map = new RyQMap(data);
  }
  ~KwECmdMapItemTest() override
  {
    // The stack is a member and would be destroyed after this body, when map and data are already
    // gone. Clearing it here frees the commands, and the objects they own, while the map they were
    // made with still exists.
    stack.clear();
    delete map;
    delete data;
    runEvents();
  }
  // Returns a goal that belongs to nobody yet: the test passes it to addObject() or to an add
  // command. The type is set here because KwECmdMapItemAdd is given the map and the object but no
  // type name.
  RyQGoalData *goal(const QString &name, int x = 0, int y = 0)
  {
    auto *g = new RyQGoalData(name, x, y, false, 0, RyQPoseData::HEADING_OPTIONAL);
    g->setType("Goal");
    return g;
  }
  // Clears the edited marks so that a following isEdited() reports what the next push marked.
  void resetEdited() { data->resetEdited(); }

  RyQMapData *data;
  RyQMap *map;
  KwEUndoStack stack;
};

TEST_F(KwECmdMapItemTest, AddRenameMoveDeleteWithUndoTexts)
{
  // A QPointer turns null when its object is destroyed, which lets the test tell an object taken
  // off the map from one that was freed.
  QPointer<RyQGoalData> g = goal("G1", 100, 200);
  stack.push(new KwECmdMapItemAdd(map, g));
  EXPECT_EQ(stack.undoDescription(), "Add G1 to map");
  EXPECT_EQ(data->findObject("G1", true), g.data());
  EXPECT_FALSE(stack.isClean());

  stack.push(new KwECmdMapItemRename(map, g, "Kitchen"));
  // The text keeps the name the object had before the command ran, although the object is called
  // Kitchen by now.
  EXPECT_EQ(stack.undoDescription(), "Rename G1");
  EXPECT_EQ(g->getMapObjectName(), "Kitchen");

  // A drag in three steps is one step that undoes to the start.
  stack.push(new KwECommand(QtCommand::MacroBegin, "Move Kitchen", false));
  // Three moves by (10, -5) add up to (30, -15), so the goal goes from (100, 200) to (130, 185).
  for (int i = 0; i < 3; ++i)
    stack.push(new KwECmdMapItemMove(map, g, 10, -5));
  stack.push(new KwECommand(QtCommand::MacroEnd, QString(), false));
  EXPECT_EQ(g->getPoint(0), QPoint(130, 185));
  EXPECT_EQ(stack.undoDescription(), "Move Kitchen");

  // Deleting takes the goal out of the data but keeps it alive in the command, so that undo can
  // put the same object back. The pointer check below guards the later uses of g.
  stack.push(new KwECmdMapItemDelete(map, {g.data()}));
  EXPECT_EQ(stack.undoDescription(), "Delete Kitchen from map");
  EXPECT_EQ(data->findObject("Kitchen", true), nullptr);
  ASSERT_FALSE(g.isNull());

  stack.undo();
  EXPECT_EQ(data->findObject("Kitchen", true), g.data());
  stack.undo();
  EXPECT_EQ(g->getPoint(0), QPoint(100, 200));
  stack.undo();
  EXPECT_EQ(g->getMapObjectName(), "G1");
  stack.undo();
  EXPECT_EQ(data->findObject("G1", true), nullptr);
  EXPECT_TRUE(stack.isClean());
  // Redo texts are listed in the order they would be redone, the oldest step first. The macro
  // counts as one entry, hence four steps for eight pushes.
  EXPECT_EQ(stack.redoDescriptions(),
            (QStringList{"Add G1 to map", "Rename G1", "Move Kitchen", "Delete Kitchen from map"}));
  stack.redo(4);
  EXPECT_EQ(data->findObject("Kitchen", true), nullptr);
  EXPECT_EQ(g->getPoint(0), QPoint(130, 185));
  // The stack's end frees the deleted object.
  stack.clear();
  EXPECT_TRUE(g.isNull());
}

TEST_F(KwECmdMapItemTest, MovesMergeOnlyForTheSameObjectsInOrder)
{
  RyQGoalData *a = goal("A");
  RyQGoalData *b = goal("B");
  data->addObject("Goal", a, false, true);
  data->addObject("Goal", b, false, true);
  stack.push(new KwECmdMapItemMove(map, a, 5, 0));
  stack.push(new KwECmdMapItemMove(map, a, 5, 0));
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Move A"});
  // The list {a, b} differs from the {a} moved before, so a new step starts. {b, a} names the same
  // objects in another order and does not merge either, which makes three steps in total.
  stack.push(new KwECmdMapItemMove(map, QList<RyQCoordDataSubject *>{a, b}, 1, 1));
  stack.push(new KwECmdMapItemMove(map, QList<RyQCoordDataSubject *>{b, a}, 1, 1));
  EXPECT_EQ(stack.undoDescriptions(), (QStringList{"Move A", "Move multiple items", "Move multiple items"}));
  // The steps moved a by 10 + 1 + 1 in x and b by 1 + 1, so both are back at the origin only if
  // the merged step undoes its full 10.
  stack.undo(3);
  EXPECT_EQ(a->getPoint(0), QPoint(0, 0));
  EXPECT_EQ(b->getPoint(0), QPoint(0, 0));
}

TEST_F(KwECmdMapItemTest, MovesMarkTheCategoriesOfWhatMoved)
{
  RyQGoalData *g = goal("G");
  RyQLineData *line = new RyQLineData({0, 0}, {10, 0});
  data->addObject("Goal", g, false, true);
  data->addObject("ForbiddenLine", line, false, true);
  struct Case {
    QList<RyQCoordDataSubject *> objects;
    bool lines;
    bool objectsMarked;
  };
  // Whether ForbiddenLine counts as a data line is asked of the map data, not assumed. If it does
  // not, moving the line marks object data and leaves line data unmarked; the mixed case marks
  // object data either way.
  const Case cases[] = {
      {{g}, false, true},
      {{line}, data->isDataLineType("ForbiddenLine"), !data->isDataLineType("ForbiddenLine")},
      {{g, line}, data->isDataLineType("ForbiddenLine"), true},
  };
  for (const Case &c : cases) {
    resetEdited();
    stack.push(new KwECmdMapItemMove(map, c.objects, 3, 3));
    EXPECT_EQ(data->isEdited(RyQMapData::LINE_DATA), c.lines);
    EXPECT_EQ(data->isEdited(RyQMapData::MAP_OBJECT_DATA), c.objectsMarked);
  }
}

TEST_F(KwECmdMapItemTest, RenamesAndDescriptionsMergePerObject)
{
  RyQGoalData *g = goal("G");
  data->addObject("Goal", g, false, true);
  stack.push(new KwECmdMapItemRename(map, g, "H"));
  stack.push(new KwECmdMapItemRename(map, g, "I"));
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Rename G"});
  stack.push(new KwECmdMapItemSetDescription(map, g, "first"));
  stack.push(new KwECmdMapItemSetDescription(map, g, "second"));
  EXPECT_EQ(stack.undoDescription(), "Set description of I");
  EXPECT_EQ(stack.undoDescriptions().size(), 2);
  stack.undo(2);
  EXPECT_EQ(g->getMapObjectName(), "G");
  EXPECT_EQ(g->getDescription(), "");
  stack.redo(2);
  EXPECT_EQ(g->getMapObjectName(), "I");
  EXPECT_EQ(g->getDescription(), "second");
}

TEST_F(KwECmdMapItemTest, DeletedObjectIsNeverTouched)
{
  QPointer<RyQGoalData> g = goal("G");
  // Added directly, not through the stack, so undoing everything later leaves the goal's presence
  // in the data alone.
  data->addObject("Goal", g, false, true);
  stack.push(new KwECmdMapItemRename(map, g, "H"));
  stack.push(new KwECmdMapItemMove(map, g.data(), 5, 5));
  stack.push(new KwECmdMapItemDelete(map, {g.data()}));
  stack.undo();
  // Something else takes the object away and deletes it.
  data->takeObject(g, false);
  delete g.data();
  EXPECT_TRUE(g.isNull());
  // Move and rename are undone, then rename, move and delete redone, all on an object that no
  // longer exists. The commands must notice that and do nothing, yet still count as steps, so
  // canRedo() ends up false.
  stack.undo(2);
  stack.redo(3);
  EXPECT_FALSE(stack.canRedo());
}

TEST_F(KwECmdMapItemTest, SetParamsNeedsMatchingNames)
{
  RyQGoalData *g = goal("G");
  data->addObject("Goal", g, false, true);
  g->addParam(RyConfigArg("speed", 5, "", 0, 10));
  g->addParam(RyConfigArg("mode", 1, "", 0, 10));

  std::list<RyConfigArg> good{RyConfigArg("speed", 7, "", 0, 10), RyConfigArg("mode", 2, "", 0, 10)};
  stack.push(new KwECmdMapItemSetParams(map, g, &good));
  EXPECT_EQ(stack.undoDescription(), "Edit G parameters");
  EXPECT_EQ(g->params()->front().getInt(), 7);
  stack.undo();
  EXPECT_EQ(g->params()->front().getInt(), 5);

  // One list has the right names in the wrong order, the other lacks a parameter. Both must be
  // refused whole, so speed stays 5 instead of becoming 7 or 9.
  std::list<RyConfigArg> swapped{RyConfigArg("mode", 2, "", 0, 10), RyConfigArg("speed", 7, "", 0, 10)};
  std::list<RyConfigArg> shorter{RyConfigArg("speed", 9, "", 0, 10)};
  for (std::list<RyConfigArg> *params : {&swapped, &shorter}) {
    resetEdited();
    auto *cmd = new KwECmdMapItemSetParams(map, g, params);
    // Asked before the push, which hands the command to the stack.
    EXPECT_FALSE(cmd->hasParams());
    stack.push(cmd);
    EXPECT_EQ(g->params()->front().getInt(), 5);
    // Even a refused list marks this category as edited; the reset above ensures the mark comes
    // from this push.
    EXPECT_TRUE(data->isEdited(RyQMapData::VIZEV_INFO_DATA));
  }
}

} // namespace
