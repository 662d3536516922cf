#ifndef RYQTABLEINTITEM_H
#define RYQTABLEINTITEM_H

#include "RyQTableEditItem.h"

/// A cell holding a whole number in decimal, edited in a line edit with an
/// integer validator (within the range, once one is set).  Only a text the
/// validator accepts as complete is taken when editing ends.
class RyQTableIntItem : public RyQTableEditItem
{
public:
  /// No text.
  RyQTableIntItem(QTableWidget *table, EditType editType);
  RyQTableIntItem(QTableWidget *table, EditType editType, int value);
  ~RyQTableIntItem() override;

  /// The range of the editors made from now on.
  virtual void setRange(int minValue, int maxValue);

  QWidget *createEditor() override;

  bool myHasRange;
  int myMinValue;
  int myMaxValue;
};

#endif // RYQTABLEINTITEM_H
