#include "RyQTable.h"

#include <algorithm>

#include <QApplication>
#include <QChildEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>

#include "RyQGlobal.h"
#include "RyQTableEditDelegate.h"
#include "RyQTableEditItem.h"

namespace {
// How far up the widget tree a focus widget is looked for in the table.
const int MAX_FOCUS_DEPTH = 20;
} // namespace

RyQTable::RyQTable(QWidget *parent, const char *name)
  : QTableWidget(parent)
{
  init(name);
}

RyQTable::RyQTable(int numRows, int numCols, QWidget *parent, const char *name)
  : QTableWidget(numRows, numCols, parent)
{
  init(name);
}

void RyQTable::init(const char *name)
{
  myHasFocus = false;
  mySortColumn = -1;
  myIsSortAscending = true;
  myIsCommitting = false;
  myIsSorting = false;
  myIsReturnPending = false;
  myIsReadOnly = false;
  setItemDelegate(new RyQTableEditDelegate(this));
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  connect(qApp, &QApplication::focusChanged, this, &RyQTable::handleFocusChanged);
  connect(this, &QTableWidget::itemChanged, this, &RyQTable::handleItemChanged);
  // Cell editors and cell widgets are children of the viewport; the table
  // watches them from their creation on.
  viewport()->installEventFilter(this);
}

RyQTable::~RyQTable()
{
  // The widget base clears the focus while it is destroyed, which must not
  // reach this part of the table any more.
  disconnect(qApp, &QApplication::focusChanged, this, &RyQTable::handleFocusChanged);
}

bool RyQTable::eventFilter(QObject *watched, QEvent *event)
{
  if (event != nullptr && watched != nullptr)
  {
    if (watched == viewport() && event->type() == QEvent::ChildAdded)
    {
      QObject *child = static_cast<QChildEvent *>(event)->child();
      if (child != nullptr && child->isWidgetType())
        child->installEventFilter(this);
    }
    else if (watched != viewport() && event->type() == QEvent::KeyPress)
    {
      const int key = static_cast<QKeyEvent *>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter)
        myIsReturnPending = true;
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

int RyQTable::getSortColumn() { return mySortColumn; }

bool RyQTable::isSortAscending() { return myIsSortAscending; }

void RyQTable::emitValueChanged(int row, int column) { emit valueChanged(row, column); }

void RyQTable::doValueChanged() { emit valueChanged(currentRow(), currentColumn()); }

bool RyQTable::isInside(QWidget *widget) const
{
  for (int depth = 0; widget != nullptr && depth <= MAX_FOCUS_DEPTH; ++depth)
  {
    if (widget == this)
      return true;
    widget = widget->parentWidget();
  }
  return false;
}

void RyQTable::handleFocusChanged(QWidget *old, QWidget *now)
{
  if (isInside(now))
  {
    if (!myHasFocus)
    {
      myHasFocus = true;
      emit gotFocus();
    }
    return;
  }
  // The focus went to a widget outside (or to no widget at all).
  if (isInside(old))
  {
    myHasFocus = false;
    emit lostFocus();
  }
}

void RyQTable::handleItemChanged(QTableWidgetItem *item)
{
  // Only values the user committed through a cell editor are announced;
  // the program's own changes are not.
  if (myIsCommitting && item != nullptr)
    emit valueChanged(item->row(), item->column());
}

void RyQTable::commitData(QWidget *editor)
{
  myIsCommitting = true;
  QTableWidget::commitData(editor);
  myIsCommitting = false;
}

void RyQTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
  const bool isReturn = myIsReturnPending;
  myIsReturnPending = false;
  QTableWidget::closeEditor(editor, hint);
  // An edit ended with Return or Enter in the editor moves on; one ended
  // by moving the current cell elsewhere does not.
  if (isReturn && hint == QAbstractItemDelegate::SubmitModelCache)
    activateNextCell();
}

bool RyQTable::isEditing() const { return state() == QAbstractItemView::EditingState; }

bool RyQTable::isEditNavigationKey(QKeyEvent *event) const
{
  if (event == nullptr || !isEditing())
    return false;
  const QTableWidgetItem *cell = item(currentRow(), currentColumn());
  if (cell == nullptr || !(cell->flags() & Qt::ItemIsEditable))
    return false;
  switch (event->key())
  {
  case Qt::Key_PageUp:
  case Qt::Key_Home:
  case Qt::Key_PageDown:
  case Qt::Key_End:
  case Qt::Key_Left:
  case Qt::Key_Right:
    break;
  default:
    return false;
  }
  return event->modifiers() != Qt::ControlModifier;
}

void RyQTable::keyPressEvent(QKeyEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (isEditNavigationKey(event))
  {
    // The current cell stays; the key belongs to the cell editor.
    event->ignore();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void RyQTable::resizeEvent(QResizeEvent *event)
{
  bool isCurrentVisible = false;
  const QModelIndex current = currentIndex();
  if (current.isValid())
  {
    const QRect rect = visualRect(current);
    const int height = viewport()->height();
    isCurrentVisible = (rect.top() >= 0 && rect.top() < height) ||
                       (rect.bottom() >= 0 && rect.bottom() < height);
  }
  QTableWidget::resizeEvent(event);
  if (isCurrentVisible)
    scrollTo(currentIndex());
}

void RyQTable::setItem(int row, int column, QTableWidgetItem *item)
{
  QTableWidget::setItem(row, column, item);
  auto *editItem = dynamic_cast<RyQTableEditItem *>(item);
  if (editItem != nullptr && editItem->editType() == RyQTableEditItem::Always)
    openPersistentEditor(item);
  resizeRowToContents(row);
}

void RyQTable::setReadOnly(bool isReadOnly) { myIsReadOnly = isReadOnly; }

void RyQTable::setColumnReadOnly(int column, bool isReadOnly)
{
  myReadOnlyColumns.removeAll(column);
  if (isReadOnly)
    myReadOnlyColumns.append(column);
}

bool RyQTable::isColumnReadOnly(int column) const { return myReadOnlyColumns.contains(column); }

bool RyQTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
  if (index.isValid() && (myIsReadOnly || isColumnReadOnly(index.column())))
    return false;
  return QTableWidget::edit(index, trigger, event);
}

void RyQTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
  QTableWidget::currentChanged(current, previous);
  if (!current.isValid())
    return;
  auto *editItem = dynamic_cast<RyQTableEditItem *>(item(current.row(), current.column()));
  if (editItem != nullptr && editItem->editType() == RyQTableEditItem::WhenCurrent &&
      indexWidget(current) == nullptr)
    edit(current, AllEditTriggers, nullptr);
}

void RyQTable::reportRefusedValue(int row, int column, const QString &reason)
{
  if (isVisible() && row >= 0 && column >= 0)
  {
    const QRect cell = visualRect(model()->index(row, column));
    QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()),
                       RyQ::toPlainToolTip(reason), viewport(), cell);
  }
  emit valueRefused(row, column, reason);
}

void RyQTable::setCellWidget(int row, int column, QWidget *widget)
{
  QTableWidget::setCellWidget(row, column, widget);
}

QWidget *RyQTable::cellWidget(int row, int column) const
{
  return QTableWidget::cellWidget(row, column);
}

void RyQTable::clearCellWidget(int row, int column)
{
  QTableWidget::removeCellWidget(row, column);
}

bool RyQTable::isRowSelected(int row, bool full) const
{
  const QItemSelectionModel *selection = selectionModel();
  if (selection == nullptr || row < 0 || row >= rowCount())
    return false;
  const QModelIndex parent = rootIndex();
  if (full)
    return columnCount() > 0 && selection->isRowSelected(row, parent);
  for (int column = 0; column < columnCount(); ++column)
    if (selection->isSelected(model()->index(row, column, parent)))
      return true;
  return false;
}

void RyQTable::sortColumn(int column, bool ascending, bool)
{
  // The selected rows are followed through the sort by persistent
  // indexes, which the model moves with the rows.
  QList<QPersistentModelIndex> selected;
  for (int row = 0; row < rowCount(); ++row)
  {
    if (isRowSelected(row, false))
    {
      mySelectedRows.append(row);
      selected.append(QPersistentModelIndex(model()->index(row, 0)));
    }
  }
  const bool wasUpdating = updatesEnabled();
  setUpdatesEnabled(false);
  clearSelection();
  setUpdatesEnabled(wasUpdating);

  sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  mySortColumn = column;
  myIsSortAscending = ascending;

  QItemSelection selection;
  for (const QPersistentModelIndex &index : selected)
  {
    if (!index.isValid())
      continue;
    const int row = index.row();
    selection.select(model()->index(row, 0), model()->index(row, columnCount() - 1));
  }
  if (!selection.isEmpty() && selectionModel() != nullptr)
    selectionModel()->select(selection, QItemSelectionModel::Select |
                                            QItemSelectionModel::Rows);
  mySelectedRows.clear();
}

void RyQTable::swapRows(int row1, int row2, bool swapHeader)
{
  if (row1 == row2 || row1 < 0 || row2 < 0 || row1 >= rowCount() ||
      row2 >= rowCount())
    return;
  if (!mySelectedRows.isEmpty())
  {
    for (int &row : mySelectedRows)
    {
      if (row == row1)
        row = row2;
      else if (row == row2)
        row = row1;
    }
  }
  for (int column = 0; column < columnCount(); ++column)
  {
    QTableWidgetItem *item1 = takeItem(row1, column);
    QTableWidgetItem *item2 = takeItem(row2, column);
    if (item2 != nullptr)
      QTableWidget::setItem(row1, column, item2);
    if (item1 != nullptr)
      QTableWidget::setItem(row2, column, item1);
  }
  if (swapHeader)
  {
    QTableWidgetItem *header1 = takeVerticalHeaderItem(row1);
    QTableWidgetItem *header2 = takeVerticalHeaderItem(row2);
    if (header2 != nullptr)
      setVerticalHeaderItem(row1, header2);
    if (header1 != nullptr)
      setVerticalHeaderItem(row2, header1);
  }
}

void RyQTable::activateNextCell()
{
  const int column = currentColumn();
  int next = currentRow() + 1;
  while (next < rowCount() && isRowHidden(next))
    ++next;
  if (next >= rowCount() || next <= 0)
    defaultActivateNextCell();
  else
    setCurrentCell(next, column);
  qDebug("RyQTable::activateNextCell() new = %i, %i", currentRow(), currentColumn());
}

void RyQTable::defaultActivateNextCell()
{
  if (rowCount() <= 0 || columnCount() <= 0)
    return;
  int firstRow = 0;
  while (firstRow < rowCount() && isRowHidden(firstRow))
    ++firstRow;
  int firstColumn = 0;
  while (firstColumn < columnCount() && isColumnHidden(firstColumn))
    ++firstColumn;
  int nextRow = currentRow();
  int nextColumn = currentColumn();
  do
    ++nextRow;
  while (nextRow < rowCount() && isRowHidden(nextRow));
  if (nextRow >= rowCount())
  {
    nextRow = firstRow;
    do
      ++nextColumn;
    while (nextColumn < columnCount() && isColumnHidden(nextColumn));
    if (nextColumn >= columnCount())
      nextColumn = firstColumn;
  }
  if (nextRow >= rowCount() || nextColumn >= columnCount())
    return;
  clearSelection();
  setCurrentCell(nextRow, nextColumn);
}

QSize RyQTable::wholeContentSize(int maxRows) const
{
  const int frame = 2 * frameWidth();
  int width = frame;
  int height = frame;
  if (!verticalHeader()->isHidden())
    width += verticalHeader()->sizeHint().width();
  if (!horizontalHeader()->isHidden())
    height += horizontalHeader()->sizeHint().height();
  for (int column = 0; column < columnCount(); ++column)
  {
    if (isColumnHidden(column))
      continue;
    const QHeaderView::ResizeMode mode = horizontalHeader()->sectionResizeMode(column);
    const bool isFitted = mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents ||
                          (column == columnCount() - 1 &&
                           horizontalHeader()->stretchLastSection());
    width += isFitted ? std::max(sizeHintForColumn(column),
                                 horizontalHeader()->sectionSizeHint(column))
                      : columnWidth(column);
  }
  int rows = 0;
  int shown = 0;
  for (int row = 0; row < rowCount(); ++row)
  {
    if (isRowHidden(row))
      continue;
    ++rows;
    if (maxRows > 0 && shown >= maxRows)
      continue;
    height += rowHeight(row);
    ++shown;
  }
  if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || shown < rows)
    width += verticalScrollBar()->sizeHint().width();
  if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
    height += horizontalScrollBar()->sizeHint().height();
  return QSize(width, height);
}

void RyQTable::setSorting(bool isSorting)
{
  if (isSorting == myIsSorting)
    return;
  myIsSorting = isSorting;
  QHeaderView *header = horizontalHeader();
  if (isSorting)
  {
    connect(header, &QHeaderView::sectionClicked, this, &RyQTable::handleHeaderClicked);
    header->setSectionsClickable(true);
  }
  else
  {
    disconnect(header, &QHeaderView::sectionClicked, this, &RyQTable::handleHeaderClicked);
    header->setSortIndicatorShown(false);
  }
}

void RyQTable::handleHeaderClicked(int column)
{
  const bool ascending = (column == mySortColumn) ? !myIsSortAscending : true;
  sortColumn(column, ascending, true);
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder
                                                         : Qt::DescendingOrder);
}
