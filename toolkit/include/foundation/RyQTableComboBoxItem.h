#ifndef RYQTABLECOMBOBOXITEM_H
#define RYQTABLECOMBOBOXITEM_H

#include <QPixmap>
#include <QStringList>

#include "RyQTableEditItem.h"

class QComboBox;
class RyQMapData;
class RyQComboBox;

/// A cell holding one of a list of choices, chosen in a read-only combo
/// box.  A value given at construction that is not among the choices is
/// obsolete: the cell shows it with the obsolete icon while it holds it,
/// and the combo box offers it last, with the icon and a tool tip saying
/// that it is no longer a valid choice.
class RyQTableComboBoxItem : public RyQTableEditItem
{
public:
  RyQTableComboBoxItem(QTableWidget *table, EditType editType, const QString &currentValue,
                       const QStringList &choices);
  ~RyQTableComboBoxItem() override;

  /// Appends every choice and, for an obsolete initial value, that value
  /// with the obsolete icon.
  virtual void fillComboBox(QComboBox *comboBox);
  /// New choices; the initial value is checked against them again.
  void setChoices(const QStringList &choices);
  QStringList choices() const { return myChoices; }
  bool isInitialObsolete() const { return myIsInitialObsolete; }
  QString initialValue() const { return myInitialValue; }

  /// Shows the obsolete icon in the cell exactly while the cell holds an
  /// obsolete initial value.
  void setText(const QString &text) override;
  QWidget *createEditor() override;

protected:
  /// The map data of the robot's toolkit, for the cells whose choices come
  /// from the map; null (reported) when the robot has no toolkit or map.
  static RyQMapData *robotMapData(int robotId);
  /// Sorts the names and, for an optional value, puts an empty one first.
  static void finishChoices(QStringList *names, bool isOptional);

  QString myInitialValue;
  QStringList myChoices;
  bool myIsInitialObsolete;
  QPixmap myObsoletePixmap;
};

#endif // RYQTABLECOMBOBOXITEM_H
