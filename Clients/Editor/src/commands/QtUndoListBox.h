#ifndef QTUNDOLISTBOX_H
#define QTUNDOLISTBOX_H

#include <QListWidget>

/// The history of the undo stack in use (the undo manager's), one entry
/// per step: first "<empty>" for the state before every command, then the
/// descriptions, oldest first.  The current entry is the last step done;
/// choosing another entry undoes or redoes up to it.
class QtUndoListBox : public QListWidget
{
  Q_OBJECT
public:
  explicit QtUndoListBox(QWidget *parent = nullptr);
  ~QtUndoListBox() override;

public slots:
  /// Shows the manager's stack as it is now.
  void updateContents();

private:
  void handleCurrentRowChanged(int row);

  bool myIsUpdating = false;
  bool myIsStepping = false;
};

#endif
