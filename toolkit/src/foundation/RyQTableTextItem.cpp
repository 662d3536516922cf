/*
 * Provides a table cell for plain text: the constructors hand their arguments to the base class,
 * and createEditor() returns what createLineEditor() makes.
 */
#include "RyQTableTextItem.h"

RyQTableTextItem::RyQTableTextItem(QTableWidget *table, EditType editType)
  : RyQTableEditItem(table, editType)
{
}

RyQTableTextItem::RyQTableTextItem(QTableWidget *table, EditType editType,
                                   const QString &text)
  : RyQTableEditItem(table, editType, text)
{
}

RyQTableTextItem::~RyQTableTextItem() = default;

QWidget *RyQTableTextItem::createEditor() { return createLineEditor(nullptr); }
