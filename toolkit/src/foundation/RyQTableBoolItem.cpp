#include "RyQTableBoolItem.h"

#include "RyQComboBox.h"

namespace
{
const char TRUE_TEXT[] = "True";
const char FALSE_TEXT[] = "False";
} // namespace

RyQTableBoolItem::RyQTableBoolItem(QTableWidget *table, EditType editType)
  : RyQTableEditItem(table, editType)
{
}

RyQTableBoolItem::RyQTableBoolItem(QTableWidget *table, EditType editType, bool value)
  : RyQTableEditItem(table, editType, toText(value))
{
}

RyQTableBoolItem::~RyQTableBoolItem() = default;

QString RyQTableBoolItem::toText(bool value)
{
  return QString::fromLatin1(value ? TRUE_TEXT : FALSE_TEXT);
}

bool RyQTableBoolItem::fromText(const QString &text)
{
  return text == QLatin1String(TRUE_TEXT);
}

QWidget *RyQTableBoolItem::createEditor()
{
  RyQComboBox *comboBox = createComboEditor();
  comboBox->addItem(toText(true));
  comboBox->addItem(toText(false));
  comboBox->setCurrentText(text());
  return comboBox;
}
