#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <vector>

#include "KwECommand.h"
#include "KwEMainWindow.h"
#include "KwEUndoStack.h"
#include "QtUndoStack.h"

namespace {

// A command that adds its amount to a shared value; undo subtracts it.
// Merges with a following command of its class by taking over its amount.
class AddCmd : public KwECommand
{
public:
  AddCmd(int *value, int amount, bool canMerge, int cleanKind = 1,
         std::vector<int> *log = nullptr)
    : KwECommand(QString("Add %1").arg(amount), canMerge, cleanKind), myValue(value),
      myAmount(amount), myLog(log)
  {
  }
  void doRedo() override
  {
    *myValue += myAmount;
    if (myLog) myLog->push_back(myAmount);
  }
  void undo() override
  {
    *myValue -= myAmount;
    if (myLog) myLog->push_back(-myAmount);
  }
  bool mergeFollowing(QtCommand *following) override
  {
    myAmount += static_cast<AddCmd *>(following)->myAmount;
    setDescription(QString("Add %1").arg(myAmount));
    return true;
  }

private:
  int *myValue;
  int myAmount;
  std::vector<int> *myLog;
};

class OtherAddCmd : public AddCmd
{
public:
  using AddCmd::AddCmd;
};

// Pushes another command from inside its own undo, as a slot reacting to
// restored data would.
class PushingCmd : public KwECommand
{
public:
  PushingCmd(KwEUndoStack *stack, int *value) : KwECommand("Pushing", false, 0), myStack(stack), myValue(value) {}
  void doRedo() override {}
  void undo() override { myStack->push(new AddCmd(myValue, 100, false)); }

private:
  KwEUndoStack *myStack;
  int *myValue;
};

KwECommand *begin(const QString &text) { return new KwECommand(QtCommand::MacroBegin, text, false); }
KwECommand *end() { return new KwECommand(QtCommand::MacroEnd, QString(), false); }

TEST(KwEUndoStack, PushRunsAndUndoRedoRestore)
{
  KwEUndoStack stack;
  int value = 0;
  int executed = 0;
  QObject::connect(&stack, &KwEUndoStack::commandExecuted, [&] { ++executed; });
  QStringList undoText;
  QObject::connect(&stack, &KwEUndoStack::undoDescriptionChanged,
                   [&](const QString &text) { undoText.append(text); });
  stack.push(new AddCmd(&value, 5, false));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(stack.undoDescription(), "Add 5");
  EXPECT_EQ(undoText, QStringList{"Add 5"});
  stack.undo();
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(stack.canRedo());
  EXPECT_EQ(stack.redoDescription(), "Add 5");
  stack.redo();
  EXPECT_EQ(value, 5);
  // Undoing more than there is stops at the start.
  stack.undo(3);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(stack.canUndo());
  // A new push discards what could be redone.
  stack.push(new AddCmd(&value, 2, false));
  EXPECT_FALSE(stack.canRedo());
  stack.push(nullptr);
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Add 2"});
}

TEST(KwEUndoStack, CleanStateFollowsSavedPositionAndContentFlags)
{
  KwEUndoStack stack;
  int value = 0;
  std::vector<bool> clean;
  QObject::connect(&stack, &KwEUndoStack::cleanChanged, [&](bool c) { clean.push_back(c); });
  EXPECT_TRUE(stack.isClean());
  stack.push(new AddCmd(&value, 1, false, 1));
  EXPECT_FALSE(stack.isClean());
  EXPECT_FALSE(stack.isMapContentClean());
  EXPECT_TRUE(stack.isTaskContentClean());
  stack.undo();
  EXPECT_TRUE(stack.isClean());
  EXPECT_EQ(clean, (std::vector<bool>{false, true}));

  // Clearing without setClean: nothing to undo, still modified.
  stack.push(new AddCmd(&value, 1, false, 2));
  stack.clear();
  EXPECT_FALSE(stack.canUndo());
  EXPECT_FALSE(stack.isClean());
  EXPECT_FALSE(stack.isTaskContentClean());

  clean.clear();
  stack.setClean();
  EXPECT_TRUE(stack.isClean());
  EXPECT_EQ(clean, std::vector<bool>{true});
  clean.clear();
  stack.setClean();
  EXPECT_TRUE(clean.empty());

  stack.changeClean(false, true);
  EXPECT_FALSE(stack.isClean());
  EXPECT_EQ(clean, std::vector<bool>{false});
}

TEST(KwEUndoStack, MergingRules)
{
  KwEUndoStack stack;
  int value = 0;
  stack.push(new AddCmd(&value, 1, true));
  stack.push(new AddCmd(&value, 2, true));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Add 3"});

  // Never into the command at the saved position...
  stack.setClean();
  stack.push(new AddCmd(&value, 4, true));
  EXPECT_EQ(stack.undoDescriptions().size(), 2);
  stack.undo();
  EXPECT_TRUE(stack.isClean());
  EXPECT_EQ(value, 3);
  // ...but the next one after it may merge into the new command.
  stack.push(new AddCmd(&value, 4, true));
  stack.push(new AddCmd(&value, 5, true));
  EXPECT_EQ(stack.undoDescriptions(), (QStringList{"Add 3", "Add 9"}));

  // Different classes, or a new command without the flag, never merge.
  stack.push(new OtherAddCmd(&value, 1, true));
  stack.push(new AddCmd(&value, 1, false));
  EXPECT_EQ(stack.undoDescriptions().size(), 4);
  // A recorded command without the flag still takes a mergeable follower.
  stack.push(new AddCmd(&value, 6, true));
  EXPECT_EQ(stack.undoDescriptions().size(), 4);
  EXPECT_EQ(stack.undoDescription(), "Add 7");
  stack.undo();
  EXPECT_EQ(value, 3 + 9 + 1);
}

TEST(KwEUndoStack, MacroGroupIsOneStep)
{
  KwEUndoStack stack;
  int value = 0;
  std::vector<int> log;
  int executed = 0;
  QObject::connect(&stack, &KwEUndoStack::commandExecuted, [&] { ++executed; });
  stack.push(begin("Delete map items"));
  stack.push(new AddCmd(&value, 1, false, 1, &log));
  stack.push(new AddCmd(&value, 2, false, 1, &log));
  stack.push(new AddCmd(&value, 3, false, 1, &log));
  EXPECT_EQ(executed, 0);
  stack.push(end());
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(stack.undoDescription(), "Delete map items");
  log.clear();
  stack.undo();
  EXPECT_EQ(value, 0);
  EXPECT_EQ(log, (std::vector<int>{-3, -2, -1}));
  log.clear();
  stack.redo();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  // An end marker with no open group is refused.
  stack.push(end());
  EXPECT_EQ(stack.undoDescriptions().size(), 1);
}

// A group that ends without a command (a dialog cancelled after its
// action began the step) is no step: the history, what can be redone, the
// saved state and the undo texts are as they were, at any depth.
TEST(KwEUndoStack, AGroupThatEndsEmptyLeavesTheHistoryAsItWas)
{
  KwEUndoStack stack;
  int value = 0;
  stack.push(new AddCmd(&value, 1, false, 1));
  stack.setClean();
  stack.push(new AddCmd(&value, 2, false, 1));
  stack.undo();
  std::vector<bool> clean;
  QObject::connect(&stack, &KwEUndoStack::cleanChanged, [&](bool c) { clean.push_back(c); });
  int executed = 0;
  QObject::connect(&stack, &KwEUndoStack::commandExecuted, [&] { ++executed; });

  const char *const shapes[][3] = {{"Delete tasks", nullptr, nullptr},
                                   {"Add Goal", "Edit Goal", nullptr},
                                   {"Copy tasks", "Add Wait to Patrol", "Edit Wait"}};
  for (const auto &shape : shapes) {
    int depth = 0;
    for (const char *text : shape)
      if (text != nullptr) {
        stack.push(begin(text));
        ++depth;
        EXPECT_TRUE(stack.isClean()) << "nothing changed yet";
      }
    for (int i = 0; i < depth; ++i)
      stack.push(end());
    EXPECT_EQ(stack.undoDescriptions(), QStringList{"Add 1"}) << shape[0];
    EXPECT_EQ(stack.redoDescriptions(), QStringList{"Add 2"}) << shape[0];
    EXPECT_TRUE(stack.isClean()) << shape[0];
    EXPECT_EQ(stack.getStack()->macroDepth(), 0);
  }
  EXPECT_TRUE(clean.empty());
  EXPECT_EQ(executed, 0);
  stack.redo();
  EXPECT_EQ(value, 3);
}

// Backing out of a group takes back what was pushed into it and leaves no
// step to redo; the saved state and what changed since it are as before.
TEST(KwEUndoStack, AnAbandonedGroupIsTakenBackWithoutATrace)
{
  KwEUndoStack stack;
  int value = 0;
  std::vector<int> log;
  stack.push(new AddCmd(&value, 1, false, 1));
  stack.setClean();
  std::vector<bool> clean;
  QObject::connect(&stack, &KwEUndoStack::cleanChanged, [&](bool c) { clean.push_back(c); });

  // Nothing pushed yet: nothing to take back.
  stack.push(begin("Add New Goal to map"));
  stack.abandonMacro();
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Add 1"});
  EXPECT_TRUE(clean.empty());

  // Pushed into the group, task and map changes, inner groups included.
  stack.push(begin("Copy tasks"));
  stack.push(new AddCmd(&value, 2, false, 2, &log));
  stack.push(begin("Add Wait to Patrol"));
  stack.push(new AddCmd(&value, 3, false, 1, &log));
  stack.push(end());
  EXPECT_FALSE(stack.isClean());
  log.clear();
  stack.abandonMacro();
  EXPECT_EQ(value, 1);
  EXPECT_EQ(log, (std::vector<int>{-3, -2}));
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Add 1"});
  EXPECT_TRUE(stack.redoDescriptions().isEmpty());
  EXPECT_TRUE(stack.isClean());
  EXPECT_TRUE(stack.isMapContentClean());
  EXPECT_TRUE(stack.isTaskContentClean());
  ASSERT_FALSE(clean.empty());
  EXPECT_TRUE(clean.back());

  // An inner group cancelled before it held anything: the outer goes on.
  stack.push(begin("Copy tasks"));
  stack.push(new AddCmd(&value, 4, false, 2));
  stack.push(begin("Add Say to Patrol"));
  stack.abandonMacro();
  stack.push(end());
  EXPECT_EQ(stack.undoDescriptions(), (QStringList{"Add 1", "Copy tasks"}));
  EXPECT_EQ(value, 5);
}

// A group can be renamed while it is open, before or after its first
// command: the step is named after an object once the user named it.
TEST(KwEUndoStack, AnOpenGroupTakesANewDescription)
{
  KwEUndoStack stack;
  int value = 0;
  stack.push(begin("Add New Goal to map"));
  stack.setMacroDescription("Add Kitchen to map");
  stack.push(new AddCmd(&value, 1, false));
  stack.push(end());
  EXPECT_EQ(stack.undoDescription(), "Add Kitchen to map");

  QStringList undoTexts;
  QObject::connect(&stack, &KwEUndoStack::undoDescriptionChanged,
                   [&](const QString &text) { undoTexts.append(text); });
  stack.push(begin("Add New Goal to map"));
  stack.push(begin("Edit Goal"));
  stack.push(new AddCmd(&value, 1, false));
  stack.push(end());
  stack.push(new AddCmd(&value, 1, false));
  stack.setMacroDescription("Add Kitchen 2 to map");
  stack.push(end());
  EXPECT_EQ(stack.undoDescriptions(), (QStringList{"Add Kitchen to map", "Add Kitchen 2 to map"}));
  EXPECT_EQ(undoTexts.last(), "Add Kitchen 2 to map");
  stack.undo();
  EXPECT_EQ(stack.redoDescription(), "Add Kitchen 2 to map");
  EXPECT_EQ(value, 1);
}

TEST(KwEUndoStack, PushDuringUndoIsRefusedAndDestroyed)
{
  KwEUndoStack stack;
  int value = 0;
  stack.push(new AddCmd(&value, 1, false));
  stack.push(new PushingCmd(&stack, &value));
  stack.undo();
  EXPECT_EQ(value, 1);
  EXPECT_EQ(stack.undoDescription(), "Add 1");
  EXPECT_EQ(stack.redoDescription(), "Pushing");
}

// A locked stack (a save under way) takes no step by any road, offers
// none, says so for each refusal, and takes steps again once every lock is
// gone; the history, the clean state and its flags stay as they were.
TEST(KwEUndoStack, ALockedStackTakesNoStepUntilEveryLockIsGone)
{
  KwEUndoStack stack;
  int value = 0;
  stack.push(new AddCmd(&value, 1, false, 0));
  stack.setClean();
  stack.push(new AddCmd(&value, 2, false, 0));
  stack.push(new AddCmd(&value, 4, false, 0));
  stack.undo();
  ASSERT_EQ(value, 3);
  ASSERT_TRUE(stack.canUndo() && stack.canRedo());

  std::vector<bool> canUndo;
  std::vector<bool> canRedo;
  QObject::connect(&stack, &KwEUndoStack::canUndoChanged, [&](bool c) { canUndo.push_back(c); });
  QObject::connect(&stack, &KwEUndoStack::canRedoChanged, [&](bool c) { canRedo.push_back(c); });
  int refusals = 0;
  QObject::connect(&stack, &KwEUndoStack::editRefused, [&] { ++refusals; });
  stack.lock();
  stack.lock();
  EXPECT_TRUE(stack.isLocked());
  EXPECT_FALSE(stack.canUndo());
  EXPECT_FALSE(stack.canRedo());
  EXPECT_TRUE(stack.undoDescription().isEmpty());
  EXPECT_EQ(canUndo, std::vector<bool>{false});
  EXPECT_EQ(canRedo, std::vector<bool>{false});

  struct Road
  {
    const char *name;
    std::function<void()> run;
  };
  QPointer<KwECommand> refused;
  const Road roads[] = {
      {"undo", [&] { stack.undo(); }},
      {"redo", [&] { stack.redo(); }},
      {"undo on the kit's stack", [&] { stack.getStack()->undo(1); }},
      {"redo on the kit's stack", [&] { stack.getStack()->redo(1); }},
      {"a command", [&] { stack.push(refused = new AddCmd(&value, 8, false, 1)); }},
      {"a merging command", [&] { stack.push(refused = new AddCmd(&value, 8, true, 1)); }},
      {"a group", [&] { stack.push(refused = begin("Move items")); }},
      {"a command on the kit's stack",
       [&] { stack.getStack()->push(refused = new AddCmd(&value, 8, false, 1)); }},
  };
  for (const Road &road : roads)
  {
    SCOPED_TRACE(road.name);
    const int before = refusals;
    road.run();
    EXPECT_EQ(refusals, before + 1);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(refused.isNull()) << "a refused command is deleted";
    EXPECT_EQ(stack.undoDescriptions(), (QStringList{"Add 1", "Add 2"}));
    EXPECT_EQ(stack.redoDescriptions(), QStringList{"Add 4"});
    EXPECT_TRUE(stack.isMapContentClean()) << "a refused change leaves the flags";
    EXPECT_TRUE(stack.isTaskContentClean());
    EXPECT_EQ(stack.getStack()->macroDepth(), 0);
  }
  EXPECT_FALSE(stack.isClean());

  // Clearing and marking clean (the end of a save) still work.
  stack.unlock();
  EXPECT_TRUE(stack.isLocked()) << "locks nest";
  EXPECT_FALSE(stack.canUndo());
  stack.unlock();
  EXPECT_FALSE(stack.isLocked());
  EXPECT_TRUE(stack.canUndo());
  EXPECT_TRUE(stack.canRedo());
  EXPECT_EQ(canUndo, (std::vector<bool>{false, true}));
  stack.undo();
  EXPECT_EQ(value, 1);
  // An unlock too many changes nothing.
  stack.unlock();
  EXPECT_FALSE(stack.isLocked());
}

// A group open when the lock came (a drag under way) may still be closed,
// so that the stack is never left with a group that no end can close.
TEST(KwEUndoStack, AGroupOpenBeforeTheLockIsClosed)
{
  KwEUndoStack stack;
  int value = 0;
  stack.push(begin("Move items"));
  stack.push(new AddCmd(&value, 1, false));
  stack.lock();
  stack.push(new AddCmd(&value, 2, false));
  stack.push(end());
  EXPECT_EQ(stack.getStack()->macroDepth(), 0);
  EXPECT_EQ(value, 1);
  stack.unlock();
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Move items"});
  stack.undo();
  EXPECT_EQ(value, 0);
}

// A save that holds clears the history and marks the document clean: no
// undo past a save.
TEST(KwEUndoStack, ASavedStackHasNoHistoryAndIsClean)
{
  KwEUndoStack stack;
  int value = 0;
  stack.push(new AddCmd(&value, 1, false, 1));
  stack.push(new AddCmd(&value, 2, false, 2));
  stack.undo();
  stack.setSaved();
  EXPECT_FALSE(stack.canUndo());
  EXPECT_FALSE(stack.canRedo());
  EXPECT_TRUE(stack.isClean());
  EXPECT_TRUE(stack.isMapContentClean());
  EXPECT_TRUE(stack.isTaskContentClean());
}

TEST(KwEUndoStack, CommandsDieWithTheirHistory)
{
  KwEUndoStack stack;
  int value = 0;
  QPointer<KwECommand> kept = new AddCmd(&value, 1, true);
  stack.push(kept);
  EXPECT_FALSE(kept.isNull());
  QPointer<KwECommand> merged = new AddCmd(&value, 1, true);
  stack.push(merged);
  EXPECT_TRUE(merged.isNull());
  stack.clear();
  EXPECT_TRUE(kept.isNull());
}

TEST(KwEUndoStack, FallbackWithoutEditWindow)
{
  const bool hadMainWindow = KwEMainWindow::peekIt() != nullptr;
  KwEUndoStack *stack = KwEUndoStack::getIt();
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack, KwEUndoStack::getIt());
  if (!hadMainWindow)
  {
    EXPECT_EQ(KwEMainWindow::peekIt(), nullptr) << "looking the stack up makes no main window";
  }
}

} // namespace
