#ifndef RYQMACROTASKITEM_H
#define RYQMACROTASKITEM_H

#include "RyQTaskItem.h"

/// The row of a macro or route: its children are the tasks of the macro's
/// list, in list order, kept in step with the list.
class RyQMacroTaskItem : public RyQTaskItem
{
  Q_OBJECT

public:
  RyQMacroTaskItem(RyQTaskListView *view, RyQTaskData *task);
  RyQMacroTaskItem(QTreeWidgetItem *parent, RyQTaskData *task);
  ~RyQMacroTaskItem() override;

  void createChildren() override;

public slots:
  virtual void handleTaskAdded(const QString &listName, int listIndex, const QString &taskName,
                               int index);
  virtual void handleAboutToRemoveTask(const QString &listName, int listIndex,
                                       const QString &taskName, int index);

private:
  void connectTask();
};

#endif // RYQMACROTASKITEM_H
