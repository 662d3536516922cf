#include "RyQListBoxItemDelegate.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>

#include "RyQListBoxPixmap.h"
#include "RyQListBoxText.h"

RyQListBoxItemDelegate::RyQListBoxItemDelegate(QListWidget *listBox)
  : QStyledItemDelegate(listBox), myListBox(listBox)
{
}

RyQListBoxItemDelegate::~RyQListBoxItemDelegate() = default;

QListWidgetItem *RyQListBoxItemDelegate::itemOf(const QModelIndex &index) const
{
  if (myListBox == nullptr || !index.isValid())
    return nullptr;
  return myListBox->item(index.row());
}

void RyQListBoxItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
  QListWidgetItem *item = itemOf(index);
  auto *textItem = dynamic_cast<RyQListBoxText *>(item);
  auto *pixmapItem = dynamic_cast<RyQListBoxPixmap *>(item);
  if (painter == nullptr || (textItem == nullptr && pixmapItem == nullptr))
  {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget *widget = option.widget;
  QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  painter->save();
  const bool isSelected = (option.state & QStyle::State_Selected) != 0;
  painter->setPen(option.palette.color(isSelected ? QPalette::HighlightedText
                                                  : QPalette::Text));
  painter->setFont(option.font);
  painter->translate(option.rect.topLeft());
  painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
  if (textItem != nullptr)
    textItem->paint(painter);
  else
    pixmapItem->paint(painter);
  painter->restore();
}

QSize RyQListBoxItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
  QListWidgetItem *item = itemOf(index);
  if (auto *textItem = dynamic_cast<RyQListBoxText *>(item))
    return QSize(textItem->width(myListBox), textItem->height(myListBox));
  if (auto *pixmapItem = dynamic_cast<RyQListBoxPixmap *>(item))
    return QSize(pixmapItem->width(myListBox), pixmapItem->height(myListBox));
  return QStyledItemDelegate::sizeHint(option, index);
}
