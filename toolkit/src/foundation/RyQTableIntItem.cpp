#include "RyQTableIntItem.h"

#include <QIntValidator>

#include "RyQLineEdit.h"

RyQTableIntItem::RyQTableIntItem(QTableWidget *table, EditType editType)
  : RyQTableEditItem(table, editType), myHasRange(false), myMinValue(0), myMaxValue(0)
{
}

RyQTableIntItem::RyQTableIntItem(QTableWidget *table, EditType editType, int value)
  : RyQTableEditItem(table, editType, QString::number(value)),
    myHasRange(false),
    myMinValue(0),
    myMaxValue(0)
{
}

RyQTableIntItem::~RyQTableIntItem() = default;

void RyQTableIntItem::setRange(int minValue, int maxValue)
{
  myHasRange = true;
  myMinValue = minValue;
  myMaxValue = maxValue;
}

QWidget *RyQTableIntItem::createEditor()
{
  auto *lineEdit = new RyQLineEdit(text(), editorParent());
  myEditor = lineEdit;
  auto *validator = new QIntValidator(lineEdit);
  if (myHasRange)
    validator->setRange(myMinValue, myMaxValue);
  lineEdit->setValidator(validator);
  connectToTable(lineEdit, SIGNAL(textChanged(QString)));
  return lineEdit;
}

void RyQTableIntItem::setContentFromEditor(QWidget *widget)
{
  auto *lineEdit = qobject_cast<RyQLineEdit *>(widget);
  if (lineEdit != nullptr)
    takeLineEditText(lineEdit);
  else
    RyQTableEditItem::setContentFromEditor(widget);
}

QString RyQTableIntItem::editorText()
{
  RyQLineEdit *lineEdit = editorAs<RyQLineEdit>();
  return lineEdit != nullptr ? lineEdit->text() : text();
}
