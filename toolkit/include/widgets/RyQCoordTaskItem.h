/*
 * Puts a map object's task into the task tree with a variable number of list rows beneath it, kept
 * in a vector where the goal task's row has a fixed array of four. Its slots take task additions,
 * removals and resets of the lists, so the rows can follow the data.
 */
#ifndef RYQCOORDTASKITEM_H
#define RYQCOORDTASKITEM_H

#include <vector>

#include "RyQTaskItem.h"

class RyQCoordTaskData;
class RyQCoordTaskListItem;

/// The row of a map object's task: opened, one row per task list of the
/// object, in list order.
class RyQCoordTaskItem : public RyQTaskItem
{
  Q_OBJECT

public:
  RyQCoordTaskItem(RyQTaskListView *view, RyQCoordTaskData *task);
  RyQCoordTaskItem(QTreeWidgetItem *parent, RyQCoordTaskData *task);
  ~RyQCoordTaskItem() override;

  RyQCoordTaskData *coordTask() const;
  void createChildren() override;
  void setOpen(bool isOpen) override;
  RyQCoordTaskListItem *listRow(int listIndex) const;
  virtual bool updateExpandable();

public slots:
  virtual void handleTaskAdded(const QString &listName, int listIndex, const QString &taskName,
                               int index);
  virtual void handleAboutToRemoveTask(const QString &listName, int listIndex,
                                       const QString &taskName, int index);
  virtual void handleTaskListsReset();

private:
  void connectTask();
  void createTaskListItem(int listIndex, bool populate);

  bool myIsPopulated = false;
  // Plain pointers, which do not notice a deletion: code that deletes a list row must drop its
  // entry here too.
  std::vector<RyQCoordTaskListItem *> myChildLists;
};

#endif // RYQCOORDTASKITEM_H
