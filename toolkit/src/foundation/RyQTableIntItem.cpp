#include "RyQTableIntItem.h"

#include <QIntValidator>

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
  auto *validator = new QIntValidator();
  if (myHasRange)
    validator->setRange(myMinValue, myMaxValue);
  return createLineEditor(validator);
}
