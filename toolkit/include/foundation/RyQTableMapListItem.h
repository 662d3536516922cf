#ifndef RYQTABLEMAPLISTITEM_H
#define RYQTABLEMAPLISTITEM_H

#include "RyQTableComboBoxItem.h"

/// A cell naming a map object of a robot's map: it offers the names of the
/// map's objects of a type (its sub-types' objects, or its own and its
/// parent type's), sorted, rebuilt whenever the editor opens.  A name the
/// map no longer holds shows as obsolete.
class RyQTableMapListItem : public RyQTableComboBoxItem
{
public:
  /// typeMode: 0 the objects of the type's sub-types, 2 the objects of
  /// the type and of its parent type, any other value the objects of the
  /// type itself.  isOptional puts an empty choice first.
  RyQTableMapListItem(QTableWidget *table, EditType editType, const QString &currentValue,
                      int robotId, const QString &objectType, int typeMode, bool isOptional);
  ~RyQTableMapListItem() override;

  /// The names of the objects the cell offers now.
  QStringList getChoices();
  void fillComboBox(QComboBox *comboBox) override;

protected:
  int myRobotId;
  QString myObjectType;
  int myTypeMode;
  bool myIsOptional;
  bool myIsSorted;
};

#endif // RYQTABLEMAPLISTITEM_H
