#include "RyQTableEditDelegate.h"

#include <QPainter>
#include <QStyle>
#include <QTableWidget>

#include "RyQTableEditItem.h"

RyQTableEditDelegate::RyQTableEditDelegate(QTableWidget *table)
  : QStyledItemDelegate(table), myTable(table)
{
}

RyQTableEditDelegate::~RyQTableEditDelegate() = default;

RyQTableEditItem *RyQTableEditDelegate::editItem(const QModelIndex &index) const
{
  if (myTable == nullptr || !index.isValid())
    return nullptr;
  return dynamic_cast<RyQTableEditItem *>(myTable->item(index.row(), index.column()));
}

QWidget *RyQTableEditDelegate::createEditor(QWidget *parent,
                                            const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
  RyQTableEditItem *item = editItem(index);
  if (item == nullptr)
    return QStyledItemDelegate::createEditor(parent, option, index);
  QWidget *editor = item->createEditor();
  if (editor != nullptr && editor->parentWidget() != parent)
    editor->setParent(parent);
  return editor;
}

void RyQTableEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
  // An edit item fills its editor when it makes it, and the editor keeps
  // what the user typed while the cell changes underneath.
  if (editItem(index) == nullptr)
    QStyledItemDelegate::setEditorData(editor, index);
}

void RyQTableEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
  RyQTableEditItem *item = editItem(index);
  if (item == nullptr)
    QStyledItemDelegate::setModelData(editor, model, index);
  else
    item->setContentFromEditor(editor);
}

void RyQTableEditDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
  RyQTableEditItem *item = editItem(index);
  if (item != nullptr)
    item->editorReleased(editor);
  QStyledItemDelegate::destroyEditor(editor, index);
}

QSize RyQTableEditDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
  const QSize standard = QStyledItemDelegate::sizeHint(option, index);
  RyQTableEditItem *item = editItem(index);
  return item != nullptr ? item->cellSizeHint(standard) : standard;
}

void RyQTableEditDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
  RyQTableEditItem *item = editItem(index);
  if (item != nullptr && painter != nullptr)
  {
    painter->save();
    painter->translate(option.rect.topLeft());
    const bool isSelected = option.state.testFlag(QStyle::State_Selected);
    const bool isPainted = item->paintCell(painter, option, isSelected);
    painter->restore();
    if (isPainted)
      return;
  }
  QStyledItemDelegate::paint(painter, option, index);
}
