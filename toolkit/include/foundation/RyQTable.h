#ifndef RYQTABLE_H
#define RYQTABLE_H

#include <QAbstractItemDelegate>
#include <QList>
#include <QTableWidget>

/// The toolkit's table, the base of its parameter tables.
///
/// On top of QTableWidget it
/// - reports the keyboard focus entering and leaving the table and its
///   cell editors and cell widgets as a whole (gotFocus(), lostFocus());
/// - keeps the selected rows selected through a sort, at their new places;
/// - lets a cell editor keep the horizontal navigation keys while a cell
///   is edited, so that they move the text cursor and not the current cell;
/// - moves down to the next visible row when an edit ends with Return;
/// - announces a cell value changed by the user, or by a cell editor
///   through doValueChanged() or emitValueChanged(), with valueChanged();
/// - lets each RyQTableEditItem make and read back its own editor (through
///   its edit delegate), opens the editor of a cell edited while current
///   when the cell becomes current, and keeps the editor of a cell edited
///   always in the cell;
/// - can be made read-only as a whole or column by column.
class RyQTable : public QTableWidget
{
  Q_OBJECT

public:
  explicit RyQTable(QWidget *parent = nullptr, const char *name = nullptr);
  RyQTable(int numRows, int numCols, QWidget *parent = nullptr,
           const char *name = nullptr);
  ~RyQTable() override;

  /// The column and direction of the last sortColumn(); -1 and true
  /// before any sort.
  virtual int getSortColumn();
  virtual bool isSortAscending();
  /// Emits valueChanged(row, column) on behalf of another object.
  virtual void emitValueChanged(int row, int column);

  /// Sorts whole rows by the column; the rows selected before are selected
  /// again where their data went.  wholeRows is kept for callers and
  /// ignored: rows are always moved whole.
  virtual void sortColumn(int column, bool ascending = true, bool wholeRows = true);
  /// Swaps the items of two rows (and their header items when asked).
  /// Cell widgets stay where they are.
  virtual void swapRows(int row1, int row2, bool swapHeader = false);

  /// Sets the item and fits the row's height to its contents; an edit
  /// item edited always gets its editor in the cell.
  void setItem(int row, int column, QTableWidgetItem *item);
  void setCellWidget(int row, int column, QWidget *widget);
  QWidget *cellWidget(int row, int column) const;
  void clearCellWidget(int row, int column);

  /// True when at least one cell of the row is selected, or with full
  /// when all its cells are.
  bool isRowSelected(int row, bool full = false) const;
  /// Whether a cell editor is open.
  bool isEditing() const;

  /// A read-only table opens no cell editors (editors kept in cells stay)
  /// and its edit items cannot become modified.
  virtual void setReadOnly(bool isReadOnly);
  bool isReadOnly() const { return myIsReadOnly; }
  /// A read-only column opens no cell editors.
  virtual void setColumnReadOnly(int column, bool isReadOnly);
  bool isColumnReadOnly(int column) const;
  /// Tells the user, next to the cell, why the value typed into it was not
  /// taken, and emits valueRefused().
  virtual void reportRefusedValue(int row, int column, const QString &reason);

  /// The least size that shows every visible column and the first maxRows
  /// visible rows (all of them with maxRows 0) without scrolling: frame,
  /// headers, the scroll bars the table always shows, and the vertical one
  /// when rows are left out.  A column that stretches or fits its contents
  /// counts with the width its contents ask for.
  QSize wholeContentSize(int maxRows = 0) const;

  /// Header clicks sort by the clicked column, the direction turning on a
  /// second click of the same column.
  void setSorting(bool isSorting);
  bool sorting() const { return myIsSorting; }

public slots:
  /// Announces the value of the cell being edited (the current cell) as
  /// changed; cell editors connect their change signals here.
  virtual void doValueChanged();

signals:
  void gotFocus();
  void lostFocus();
  void valueChanged(int row, int column);
  /// A cell editor's value was not taken; the cell kept its value.
  void valueRefused(int row, int column, const QString &reason);

protected slots:
  void commitData(QWidget *editor) override;
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
  /// Watches the cell editors and cell widgets: an edit ended with Return
  /// moves to the next row.
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  /// Refused for a read-only table or column.
  bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
  /// Opens the editor of a cell whose edit item is edited while current.
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void resizeEvent(QResizeEvent *event) override;

  /// Called when an edit ends with Return: moves to the next row below
  /// that is not hidden, in the same column; falls back to
  /// defaultActivateNextCell() at the end of the table.
  virtual void activateNextCell();
  /// The plain table's move: down to the next visible row, or to the top
  /// of the next visible column after the last row.
  void defaultActivateNextCell();

  /// A key that the cell editor keeps while a cell is edited.
  bool isEditNavigationKey(QKeyEvent *event) const;
  /// Whether the widget is the table or lies inside it.
  bool isInside(QWidget *widget) const;

  void handleFocusChanged(QWidget *old, QWidget *now);
  void handleItemChanged(QTableWidgetItem *item);
  void handleHeaderClicked(int column);

  bool myHasFocus;
  int mySortColumn;
  bool myIsSortAscending;
  /// Rows selected when the running sort began; empty outside a sort.
  QList<int> mySelectedRows;
  bool myIsCommitting;
  bool myIsSorting;
  /// Return or Enter was pressed in a cell editor that has not closed yet.
  bool myIsReturnPending;
  bool myIsReadOnly;
  QList<int> myReadOnlyColumns;

private:
  void init(const char *name);
};

#endif // RYQTABLE_H
