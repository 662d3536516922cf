#ifndef RYQLISTBOXITEMDELEGATE_H
#define RYQLISTBOXITEMDELEGATE_H

#include <QStyledItemDelegate>

class QListWidget;
class QListWidgetItem;

/// Lets the toolkit's list items measure and draw themselves in a list
/// box; other items are drawn as Qt draws them.
class RyQListBoxItemDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  explicit RyQListBoxItemDelegate(QListWidget *listBox);
  ~RyQListBoxItemDelegate() override;

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;
  QSize sizeHint(const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

protected:
  QListWidgetItem *itemOf(const QModelIndex &index) const;

  QListWidget *myListBox;
};

#endif // RYQLISTBOXITEMDELEGATE_H
