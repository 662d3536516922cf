#include "RyQTableTextItem.h"

#include "RyQLineEdit.h"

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

QWidget *RyQTableTextItem::createEditor()
{
  auto *lineEdit = new RyQLineEdit(text(), editorParent());
  myEditor = lineEdit;
  connectToTable(lineEdit, SIGNAL(textChanged(QString)));
  return lineEdit;
}

void RyQTableTextItem::setContentFromEditor(QWidget *widget)
{
  auto *lineEdit = qobject_cast<RyQLineEdit *>(widget);
  if (lineEdit != nullptr)
    takeEditorValue(lineEdit->text());
  else
    RyQTableEditItem::setContentFromEditor(widget);
}

QString RyQTableTextItem::editorText()
{
  RyQLineEdit *lineEdit = editorAs<RyQLineEdit>();
  return lineEdit != nullptr ? lineEdit->text() : text();
}
