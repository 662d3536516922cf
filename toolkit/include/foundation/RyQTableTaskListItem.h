#ifndef RYQTABLETASKLISTITEM_H
#define RYQTABLETASKLISTITEM_H

#include "RyQTableComboBoxItem.h"

/// A cell naming a task of one of a robot's map's task lists: it offers
/// the names of the list's tasks whose classes are all allowed, sorted,
/// built when the editor opens.  A name the list no longer holds shows as
/// obsolete after the first edit.
class RyQTableTaskListItem : public RyQTableComboBoxItem
{
public:
  /// An empty allowedClasses allows every task; isOptional puts an empty
  /// choice first.
  RyQTableTaskListItem(QTableWidget *table, EditType editType, const QString &currentValue,
                       int robotId, int taskListIndex, const QStringList &allowedClasses,
                       bool isOptional);
  ~RyQTableTaskListItem() override;

  void fillComboBox(QComboBox *comboBox) override;
  /// The names of the tasks the cell offers now.
  virtual QStringList getChoices();

protected:
  int myRobotId;
  int myTaskListIndex;
  QStringList myAllowedClasses;
  bool myIsOptional;
  bool myIsSorted;
};

#endif // RYQTABLETASKLISTITEM_H
