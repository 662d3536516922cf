#ifndef RYQTABLEDOUBLEITEM_H
#define RYQTABLEDOUBLEITEM_H

#include "RyQTableEditItem.h"

/// A cell holding a real number, shown with 6 significant digits in the
/// shorter of the fixed and the exponent form and edited in a line edit
/// with a double validator.  A typed text is kept as typed; only a text
/// the validator accepts as complete is taken when editing ends.
class RyQTableDoubleItem : public RyQTableEditItem
{
public:
  /// No text.
  RyQTableDoubleItem(QTableWidget *table, EditType editType);
  RyQTableDoubleItem(QTableWidget *table, EditType editType, double value);
  ~RyQTableDoubleItem() override;

  QWidget *createEditor() override;

};

#endif // RYQTABLEDOUBLEITEM_H
