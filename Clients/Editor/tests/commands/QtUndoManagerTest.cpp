// The undo kit's manager (which stack the Undo and Redo entries work on,
// and their texts) and the history list box.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <vector>

#include "KwECommand.h"
#include "KwEUndoStack.h"
#include "QtUndoListBox.h"
#include "QtUndoManager.h"
#include "QtUndoStack.h"

namespace {

// Adds its amount to a value; its undo may try to push another command,
// as a careless command would.
class StepCmd : public KwECommand
{
public:
  // Passes false for merging, so steps pushed in a row stay separate entries, and 1 as the clean
  // kind, so a pushed step leaves the stack modified.
  StepCmd(const QString &name, int *value, KwEUndoStack *pushOnUndo = nullptr)
    : KwECommand(name, false, 1), myValue(value), myPushOnUndo(pushOnUndo)
  {
  }
  // Redo adds one and undo takes one away, so the value equals the number of steps now in effect.
  void doRedo() override { ++*myValue; }
  void undo() override
  {
    --*myValue;
    // Runs while the stack is still inside its undo. The new command gets no stack of its own, so
    // it could not push a further one.
    if (myPushOnUndo)
      myPushOnUndo->push(new StepCmd("Sneaked in", myValue));
  }

private:
  int *myValue;
  KwEUndoStack *myPushOnUndo;
};

// Keeps the manager's signals in one list in order of arrival, so a test checks their order and
// also that no others came. Changes made before it is constructed are not in the list.
struct Recorder {
  std::vector<QString> events;
  // Declared after events and so destroyed before it: no connected lambda can reach a list that is
  // gone.
  QObject context; // the connections end with the recorder
  explicit Recorder(QtUndoManager *manager)
  {
    QObject::connect(manager, &QtUndoManager::canUndoChanged, &context,
                     [this](bool on) { events.push_back(QString("canUndo %1").arg(on)); });
    QObject::connect(manager, &QtUndoManager::canRedoChanged, &context,
                     [this](bool on) { events.push_back(QString("canRedo %1").arg(on)); });
    QObject::connect(manager, &QtUndoManager::undoDescriptionChanged, &context,
                     [this](const QString &text) { events.push_back(text); });
    QObject::connect(manager, &QtUndoManager::redoDescriptionChanged, &context,
                     [this](const QString &text) { events.push_back(text); });
  }
};

TEST(QtUndoManager, WorksOnTheStackOfTheFocusedView)
{
  QtUndoManager *manager = QtUndoManager::manager();
  ASSERT_EQ(manager, QtUndoManager::manager());
  auto windowA = std::make_unique<QWidget>();
  auto windowB = std::make_unique<QWidget>();
  QWidget *insideB = new QWidget(windowB.get());
  QWidget toolBar;
  KwEUndoStack stackA;
  KwEUndoStack stackB;
  int a = 0;
  int b = 0;
  stackA.push(new StepCmd("Move G1", &a));
  stackB.push(new StepCmd("Rename G2", &b));
  stackB.push(new StepCmd("Delete G3", &b));
  // Leaves stack B with one step to undo and one to redo, and b at 1, while stack A has nothing to
  // redo.
  stackB.undo(1);

  manager->associateView(windowA.get(), stackA.getStack());
  manager->associateView(windowB.get(), stackB.getStack());
  manager->handleFocusChanged(nullptr, windowA.get());
  EXPECT_EQ(manager->currentStack(), stackA.getStack());
  EXPECT_EQ(manager->undoDescription(), "Undo Move G1");
  EXPECT_EQ(manager->redoDescription(), "Redo");

  Recorder recorder(manager);
  manager->handleFocusChanged(windowA.get(), insideB);
  EXPECT_EQ(manager->currentStack(), stackB.getStack());
  // Both stacks can undo, so canUndo does not change and sends nothing; canRedo goes from 0 to 1.
  EXPECT_EQ(recorder.events, (std::vector<QString>{"canRedo 1", "Undo Rename G2", "Redo Delete G3"}));
  // Focus on a widget without a stack keeps the stack in use.
  manager->handleFocusChanged(insideB, &toolBar);
  EXPECT_EQ(manager->currentStack(), stackB.getStack());

  recorder.events.clear();
  manager->undo(1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(stackB.isClean());
  // "Delete G3" was already waiting to be redone, so canRedo stays 1 and only its text changes.
  EXPECT_EQ(recorder.events,
            (std::vector<QString>{"canUndo 0", "Undo", "Redo Rename G2"}));
  manager->redo(2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(manager->undoDescription(), "Undo Delete G3");

  // A view that goes takes its stack out of use.
  windowB.reset();
  EXPECT_EQ(manager->currentStack(), nullptr);
  // Stack B still holds its two steps; the manager offers none because no stack is in use.
  EXPECT_FALSE(manager->canUndo());
  EXPECT_EQ(manager->undoDescription(), "Undo");
  manager->handleFocusChanged(nullptr, windowA.get());
  EXPECT_EQ(manager->currentStack(), stackA.getStack());
  manager->disassociateView(windowA.get());
  EXPECT_EQ(manager->currentStack(), nullptr);
  EXPECT_EQ(manager->stackOf(windowA.get()), nullptr);
}

TEST(QtUndoManager, NoCommandGetsInWhileTheManagerUndoes)
{
  QtUndoManager *manager = QtUndoManager::manager();
  QWidget view;
  KwEUndoStack stack;
  int value = 0;
  stack.push(new StepCmd("Move G1", &value, &stack));
  manager->associateView(&view, stack.getStack());
  manager->handleFocusChanged(nullptr, &view);
  manager->undo(1);
  // Had the sneaked-in command run, the value would be back at 1 and "Move G1" could no longer be
  // redone.
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(stack.undoDescriptions().isEmpty());
  EXPECT_EQ(stack.redoDescriptions(), (QStringList{"Move G1"}));
}

TEST(QtUndoListBox, ChoosingAnEntryUndoesOrRedoesUpToIt)
{
  QtUndoManager *manager = QtUndoManager::manager();
  QWidget view;
  KwEUndoStack stack;
  int value = 0;
  for (const char *name : {"Add G1 to map", "Rename G1", "Move Lobby"})
    stack.push(new StepCmd(name, &value));
  manager->associateView(&view, stack.getStack());
  manager->handleFocusChanged(nullptr, &view);
  // Counted only from here, after the pushes that made the stack modified.
  int cleanChanges = 0;
  QObject::connect(&stack, &KwEUndoStack::cleanChanged, [&](bool) { ++cleanChanges; });

  QtUndoListBox box;
  // One row for the start and one per step, so row n stands for the state with n steps done.
  ASSERT_EQ(box.count(), 4);
  EXPECT_EQ(box.item(0)->text(), "<empty>");
  EXPECT_EQ(box.item(3)->text(), "Move Lobby");
  EXPECT_EQ(box.currentRow(), 3);

  box.setCurrentRow(0);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(stack.isClean());
  // Three steps were undone, but only the last one reached the clean position.
  EXPECT_EQ(cleanChanges, 1);
  box.setCurrentRow(2);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(stack.redoDescription(), "Move Lobby");
  EXPECT_EQ(box.count(), 4);

  // A new command drops the steps that were undone.
  stack.push(new StepCmd("Delete Lobby", &value));
  // "Move Lobby" went and "Delete Lobby" came, so the count is unchanged and the text has to tell
  // them apart.
  ASSERT_EQ(box.count(), 4);
  EXPECT_EQ(box.item(3)->text(), "Delete Lobby");
  EXPECT_EQ(box.currentRow(), 3);
  manager->disassociateView(&view);
  EXPECT_EQ(box.count(), 1);
}

} // namespace
