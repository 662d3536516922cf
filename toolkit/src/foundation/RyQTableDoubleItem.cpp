#include "RyQTableDoubleItem.h"

#include <QDoubleValidator>

namespace
{
/// Where a cell keeps the exact number beside its text.
const int NUMBER_ROLE = Qt::UserRole + 1;
} // namespace

RyQTableDoubleItem::RyQTableDoubleItem(QTableWidget *table, EditType editType)
  : RyQTableEditItem(table, editType)
{
}

RyQTableDoubleItem::RyQTableDoubleItem(QTableWidget *table, EditType editType,
                                       double value)
  : RyQTableEditItem(table, editType)
{
  setNumber(this, value);
}

RyQTableDoubleItem::~RyQTableDoubleItem() = default;

QWidget *RyQTableDoubleItem::createEditor()
{
  // Numbers are written the C way ("0.5", "1e+06") whatever the locale.
  auto *validator = new QDoubleValidator();
  validator->setLocale(QLocale::c());
  return createLineEditor(validator);
}

QString RyQTableDoubleItem::toText(double value) { return QString::number(value, 'g', 6); }

void RyQTableDoubleItem::setNumber(QTableWidgetItem *cell, double value)
{
  if (cell == nullptr)
    return;
  cell->setText(toText(value));
  cell->setData(NUMBER_ROLE, value);
}

double RyQTableDoubleItem::number(const QTableWidgetItem *cell, bool *ok)
{
  if (cell == nullptr)
  {
    if (ok != nullptr)
      *ok = false;
    return 0;
  }
  const QVariant kept = cell->data(NUMBER_ROLE);
  const QString text = cell->text();
  if (kept.typeId() == QMetaType::Double && text == toText(kept.toDouble()))
  {
    if (ok != nullptr)
      *ok = true;
    return kept.toDouble();
  }
  return text.toDouble(ok);
}
