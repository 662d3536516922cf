#include "QtUndoListBox.h"

#include <QTimer>

#include "QtUndoManager.h"

QtUndoListBox::QtUndoListBox(QWidget *parent) : QListWidget(parent)
{
  setSelectionMode(QAbstractItemView::SingleSelection);
  QtUndoManager *manager = QtUndoManager::manager();
  connect(manager, &QtUndoManager::undoListChanged, this, &QtUndoListBox::updateContents);
  connect(this, &QListWidget::currentRowChanged, this, &QtUndoListBox::handleCurrentRowChanged);
  updateContents();
}

QtUndoListBox::~QtUndoListBox() = default;

void QtUndoListBox::updateContents()
{
  // While the box itself steps through the history the entries stay as
  // they are; only the current one moves, and the user moved it already.
  if (myIsStepping)
    return;
  QtUndoManager *manager = QtUndoManager::manager();
  const QStringList done = manager->undoList();
  myIsUpdating = true;
  clear();
  addItem(tr("<empty>"));
  addItems(done);
  addItems(manager->redoList());
  setCurrentRow(done.size());
  myIsUpdating = false;
}

void QtUndoListBox::handleCurrentRowChanged(int row)
{
  if (myIsUpdating || row < 0)
    return;
  QtUndoManager *manager = QtUndoManager::manager();
  const int current = manager->undoList().size();
  myIsStepping = true;
  if (row < current)
    manager->undo(current - row);
  else if (row > current)
    manager->redo(row - current);
  myIsStepping = false;
  // A step that stopped short (or changed the history) is shown once the
  // selection change is over.
  if (manager->undoList().size() != row || count() != 1 + row + manager->redoList().size())
    QTimer::singleShot(0, this, &QtUndoListBox::updateContents);
}
