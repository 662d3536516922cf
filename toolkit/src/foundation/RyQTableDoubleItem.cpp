#include "RyQTableDoubleItem.h"

#include <QDoubleValidator>

#include "RyQLineEdit.h"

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
  auto *lineEdit = new RyQLineEdit(text(), editorParent());
  myEditor = lineEdit;
  // Numbers are written the C way ("0.5", "1e+06") whatever the locale.
  auto *validator = new QDoubleValidator(lineEdit);
  validator->setLocale(QLocale::c());
  lineEdit->setValidator(validator);
  connectToTable(lineEdit, SIGNAL(textChanged(QString)));
  return lineEdit;
}

void RyQTableDoubleItem::setContentFromEditor(QWidget *widget)
{
  auto *lineEdit = qobject_cast<RyQLineEdit *>(widget);
  if (lineEdit != nullptr)
    takeLineEditText(lineEdit);
  else
    RyQTableEditItem::setContentFromEditor(widget);
}

QString RyQTableDoubleItem::editorText()
{
  RyQLineEdit *lineEdit = editorAs<RyQLineEdit>();
  return lineEdit != nullptr ? lineEdit->text() : text();
}
