#ifndef RYQTABLEEDITDELEGATE_H
#define RYQTABLEEDITDELEGATE_H

#include <QStyledItemDelegate>

class QTableWidget;
class RyQTableEditItem;

/// The item delegate of the toolkit's tables: a cell whose item is a
/// RyQTableEditItem is edited, read back, sized and drawn by the item
/// itself; any other cell as by Qt's own delegate.
class RyQTableEditDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  explicit RyQTableEditDelegate(QTableWidget *table);
  ~RyQTableEditDelegate() override;

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;
  /// The item lets go of the editor before the table deletes it.
  void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;

  /// The edit item of the cell, null for another item or no table.
  RyQTableEditItem *editItem(const QModelIndex &index) const;

protected:
  QTableWidget *myTable;
};

#endif // RYQTABLEEDITDELEGATE_H
