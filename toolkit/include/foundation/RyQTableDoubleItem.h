#ifndef RYQTABLEDOUBLEITEM_H
#define RYQTABLEDOUBLEITEM_H

#include "RyQTableEditItem.h"

/// A cell holding a real number, shown with 6 significant digits in the
/// shorter of the fixed and the exponent form and edited in a line edit
/// with a double validator.  A typed text is kept as typed; only a text
/// the validator accepts as complete is taken when editing ends.
///
/// The cell keeps the exact number it was made with beside its text: as
/// long as the text is still the one shown for that number, the cell
/// stands for the exact number, so a value the user did not edit is not
/// rounded to its 6 digits when the table is read back.
class RyQTableDoubleItem : public RyQTableEditItem
{
public:
  /// No text.
  RyQTableDoubleItem(QTableWidget *table, EditType editType);
  RyQTableDoubleItem(QTableWidget *table, EditType editType, double value);
  ~RyQTableDoubleItem() override;

  QWidget *createEditor() override;
  /// The text a real number is shown with.
  static QString toText(double value);
  /// Fills a cell of any class with a number: its text, and the exact
  /// number kept beside it.
  static void setNumber(QTableWidgetItem *cell, double value);
  /// The number a cell stands for: the exact number it was filled with
  /// while it still shows that number's text, else its text read as a
  /// number (ok, when given, says whether it is one).  A missing cell is
  /// no number.
  static double number(const QTableWidgetItem *cell, bool *ok);
};

#endif // RYQTABLEDOUBLEITEM_H
