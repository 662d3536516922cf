#ifndef RYQTABLEBOOLITEM_H
#define RYQTABLEBOOLITEM_H

#include "RyQTableEditItem.h"

class RyQComboBox;

/// A cell holding "True" or "False", chosen in a read-only combo box.
class RyQTableBoolItem : public RyQTableEditItem
{
public:
  /// No text.
  RyQTableBoolItem(QTableWidget *table, EditType editType);
  RyQTableBoolItem(QTableWidget *table, EditType editType, bool value);
  ~RyQTableBoolItem() override;

  /// "True" or "False".
  static QString toText(bool value);
  /// True exactly for "True" (case-sensitive).
  static bool fromText(const QString &text);

  QWidget *createEditor() override;

};

#endif // RYQTABLEBOOLITEM_H
