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
  auto *comboBox = new RyQComboBox(false, editorParent());
  myEditor = comboBox;
  comboBox->addItem(toText(true));
  comboBox->addItem(toText(false));
  comboBox->setCurrentText(text());
  connectToTable(comboBox, SIGNAL(activated(int)));
  return comboBox;
}

void RyQTableBoolItem::setContentFromEditor(QWidget *widget)
{
  auto *comboBox = qobject_cast<RyQComboBox *>(widget);
  if (comboBox != nullptr)
    takeEditorValue(comboBox->currentText());
  else
    RyQTableEditItem::setContentFromEditor(widget);
}

QString RyQTableBoolItem::editorText()
{
  RyQComboBox *comboBox = editorAs<RyQComboBox>();
  return comboBox != nullptr ? comboBox->currentText() : text();
}
