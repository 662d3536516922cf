#ifndef RYQTABLETEXTITEM_H
#define RYQTABLETEXTITEM_H

#include "RyQTableEditItem.h"

/// A cell of free text, edited in a line edit without a validator.
class RyQTableTextItem : public RyQTableEditItem
{
public:
  RyQTableTextItem(QTableWidget *table, EditType editType);
  RyQTableTextItem(QTableWidget *table, EditType editType, const QString &text);
  ~RyQTableTextItem() override;

  QWidget *createEditor() override;

};

#endif // RYQTABLETEXTITEM_H
