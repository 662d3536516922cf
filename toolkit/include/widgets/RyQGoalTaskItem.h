#ifndef RYQGOALTASKITEM_H
#define RYQGOALTASKITEM_H

#include "RyQTaskItem.h"

class RyQGoalTaskData;
class RyQGoalTaskListItem;

/// The row of a goal task.  Opened, it shows rows for the goal's task
/// lists (before every goal, before this goal, after this goal, after
/// every goal) and, when asked, a row for the goal itself; which lists get
/// a row is told by the item flags:
///   0x01 the goal's own row; 0x02 / 0x04 lists 0 and 3 always / when they
///   hold tasks; 0x08 / 0x10 lists 1 and 2 always / when they hold tasks
///   (0x08 also drops the childless list rows when the row closes); 0x20
///   list rows carry check boxes; 0x40 opening opens the list rows too;
///   0x80 the row always shows an expander.
class RyQGoalTaskItem : public RyQTaskItem
{
  Q_OBJECT

public:
  enum
  {
    SHOW_GOAL_ROW = 0x01,
    ALWAYS_EVERY = 0x02,
    FILLED_EVERY = 0x04,
    ALWAYS_OWN = 0x08,
    FILLED_OWN = 0x10,
    CHECK_BOXES = 0x20,
    OPEN_CHILDREN = 0x40,
    ALWAYS_EXPANDABLE = 0x80
  };
  static constexpr int LIST_COUNT = 4;

  RyQGoalTaskItem(RyQTaskListView *view, RyQGoalTaskData *task, int itemFlags);
  RyQGoalTaskItem(QTreeWidgetItem *parent, RyQGoalTaskData *task, int itemFlags);
  ~RyQGoalTaskItem() override;

  int itemFlags() const { return myItemFlags; }
  RyQGoalTaskData *goalTask() const;
  void createChildren() override;
  void setOpen(bool isOpen) override;
  /// The row of list index, or null.
  RyQGoalTaskListItem *listRow(int listIndex) const;
  QTreeWidgetItem *goalRow() const { return myGoalRow; }
  bool isPopulated() const { return myIsPopulated; }
  /// Sets whether the expander shows; whether that changed.
  virtual bool updateExpandable();
  /// Shows the goal's own row while a list row shows, drops it otherwise.
  virtual void updateGoalRow();
  /// Reports the user's toggle of a list's check box.
  virtual void emitTaskListOnChanged(int listIndex, bool isOn);

signals:
  void taskListOnChanged(int listIndex, bool isOn);

public slots:
  virtual void handleTaskAdded(const QString &listName, int listIndex, const QString &taskName,
                               int index);
  virtual void handleAboutToRemoveTask(const QString &listName, int listIndex,
                                       const QString &taskName, int index);
  virtual void handleTaskListEnabledChanged(int listIndex, bool isOn);

private:
  void connectTask();
  /// Makes the row of the list when the flags ask for it.
  void createTaskListItem(int listIndex, bool populate);
  void placeChild(QTreeWidgetItem *child, int orderKey);
  static int orderKeyOf(int listIndex) { return listIndex < 2 ? listIndex : listIndex + 1; }
  bool isListConsidered(int listIndex) const;
  void dropChildren();

  int myItemFlags;
  bool myIsPopulated = false;
  RyQGoalTaskListItem *myChildLists[LIST_COUNT] = {nullptr, nullptr, nullptr, nullptr};
  RyQTaskItem *myGoalRow = nullptr;
};

#endif // RYQGOALTASKITEM_H
