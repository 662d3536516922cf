#include "RyQTableDoubleItem.h"

#include <QDoubleValidator>

RyQTableDoubleItem::RyQTableDoubleItem(QTableWidget *table, EditType editType)
  : RyQTableEditItem(table, editType)
{
}

RyQTableDoubleItem::RyQTableDoubleItem(QTableWidget *table, EditType editType,
                                       double value)
  : RyQTableEditItem(table, editType, QString::number(value, 'g', 6))
{
}

RyQTableDoubleItem::~RyQTableDoubleItem() = default;

QWidget *RyQTableDoubleItem::createEditor()
{
  // Numbers are written the C way ("0.5", "1e+06") whatever the locale.
  auto *validator = new QDoubleValidator();
  validator->setLocale(QLocale::c());
  return createLineEditor(validator);
}
