#ifndef RYQTASKLISTROWITEM_H
#define RYQTASKLISTROWITEM_H

#include <QPointer>
#include <QTreeWidgetItem>

#include "RyQHasTaskDepth.h"

class RyQTaskData;
class RyQTaskItem;
class RyQTaskListData;
class RyQTaskListView;

/// The row of one task list of a goal or map-object task: its label is
/// the list's, its children the list's tasks.  The goal and object list
/// rows derive from it.
class RyQTaskListRowItem : public QTreeWidgetItem, public RyQHasTaskDepth
{
public:
  RyQTaskListRowItem(RyQTaskItem *ownerRow, RyQTaskData *ownerTask, int listIndex, int rtti);
  ~RyQTaskListRowItem() override;

  virtual RyQTaskListData *taskList() const;
  int taskListIndex() const { return myTaskListIndex; }
  RyQTaskItem *ownerRow() const { return myOwnerRow; }
  int taskDepth() const override;
  virtual void createChildren();
  virtual QTreeWidgetItem *childAt(int index);
  virtual RyQTaskListView *taskListView() const;
  virtual bool checkTask() const;
  /// The lists of a goal or map object keep their order when the view sorts.
  bool operator<(const QTreeWidgetItem &other) const override;
  /// Makes the row of the list's task at the index, after its predecessor.
  void insertTask(int taskIndex);
  /// Deletes the row of the list's task at the index.
  void removeTask(int taskIndex);

protected:
  RyQTaskItem *myOwnerRow;
  int myTaskListIndex;
  QPointer<RyQTaskListData> myTaskList;
};

#endif // RYQTASKLISTROWITEM_H
