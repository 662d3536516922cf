// The toolkit's table: selection kept through sorting, the cell editor
// keeping its navigation keys, Return moving down to the next visible row,
// values announced after an edit, and focus reported for the table as a
// whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <vector>

#include "RyQTable.h"
#include "RyQTestWarnings.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

/// A table of rows (name, id) with the names in the given order.
void fill(RyQTable *table, const std::vector<const char *> &names)
{
  // The dimensions must come first: setItem() works only on cells that exist, so an item given to
  // a cell outside the table would not be stored.
  table->setRowCount(static_cast<int>(names.size()));
  table->setColumnCount(2);
  for (int row = 0; row < table->rowCount(); ++row)
  {
    table->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(names[row])));
    // The id is the row's number at filling time, so it still tells which row this was after
    // sorting or swapping.
    table->setItem(row, 1, new QTableWidgetItem(QString::number(row)));
  }
}

// Adds the row to the selection without clearing what is already selected, so calls add up; the
// Rows flag extends the one index to both columns.
void selectRow(RyQTable *table, int row)
{
  table->selectionModel()->select(table->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

/// The ids (column 1) of the selected rows, top to bottom.
std::vector<QString> selectedIds(RyQTable *table)
{
  std::vector<QString> ids;
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->isRowSelected(row, true))
      ids.push_back(table->item(row, 1)->text());
  return ids;
}

// Makes the cell current before editing it, since Return later moves on from the current cell. The
// line edit is looked up among the viewport's descendants and is null if no editor opened, so
// callers assert on it first.
QLineEdit *openEditor(RyQTable *table, int row, int column)
{
  table->setCurrentCell(row, column);
  table->editItem(table->item(row, column));
  return table->viewport()->findChild<QLineEdit *>();
}

} // namespace

TEST(RyQTable, SortingKeepsTheSelectedRowsWithTheirData)
{
  RyQTable table;
  table.setSelectionMode(QAbstractItemView::MultiSelection);
  fill(&table, {"f", "e", "d", "c", "b", "a"});
  EXPECT_EQ(-1, table.getSortColumn());
  EXPECT_TRUE(table.isSortAscending());

  selectRow(&table, 2); // "d", id 2
  selectRow(&table, 5); // "a", id 5

  // The names run backwards, so ascending order reverses the rows: id 5 ("a") goes to row 0 and id
  // 2 ("d") to row 3. Selection kept by position would give rows 2 and 5 instead.
  table.sortColumn(0, true, false);
  EXPECT_EQ(0, table.getSortColumn());
  EXPECT_TRUE(table.isSortAscending());
  EXPECT_EQ(QStringLiteral("a"), table.item(0, 0)->text());
  EXPECT_EQ((std::vector<QString>{QStringLiteral("5"), QStringLiteral("2")}),
            selectedIds(&table));
  EXPECT_TRUE(table.isRowSelected(0, true));
  EXPECT_TRUE(table.isRowSelected(3, true));

  // Descending ids give 5, 4, 3, 2, 1, 0, the same order as the sort by name, so the expected
  // selection is unchanged while column and direction differ.
  table.sortColumn(1, false);
  EXPECT_EQ(1, table.getSortColumn());
  EXPECT_FALSE(table.isSortAscending());
  EXPECT_EQ(QStringLiteral("5"), table.item(0, 1)->text());
  EXPECT_EQ((std::vector<QString>{QStringLiteral("5"), QStringLiteral("2")}),
            selectedIds(&table));
}

TEST(RyQTable, SettingAnItemFitsTheRowToItsContents)
{
  RyQTable table(2, 1);
  table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("one")));
  // Read before the second item is set. No resize is requested anywhere, so the taller row 1 can
  // only come from setItem() itself.
  const int oneLine = table.rowHeight(0);
  table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("one\ntwo\nthree\nfour")));
  EXPECT_GT(table.rowHeight(1), oneLine);
}

TEST(RyQTable, TheEditorKeepsHorizontalKeysWhileUpAndDownMove)
{
  RyQTable table;
  fill(&table, {"alpha", "beta", "gamma"});
  table.show();

  QLineEdit *editor = openEditor(&table, 1, 0);
  ASSERT_NE(nullptr, editor);
  ASSERT_TRUE(table.isEditing());
  // Position 3 in "beta" leaves room on both sides and drops any selection, so Left moves exactly
  // one character, to 2.
  editor->setCursorPosition(3);
  key(editor, Qt::Key_Left);
  EXPECT_EQ(2, editor->cursorPosition());

  // Keys that reach the table while a cell is edited.
  for (const int code : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                         Qt::Key_PageUp, Qt::Key_PageDown})
  {
    // Starting from the middle row, a page key that moved the current cell would show in either
    // direction, as would Right or End in the column.
    EXPECT_FALSE(key(&table, code)) << code;
    EXPECT_EQ(1, table.currentRow()) << code;
    EXPECT_EQ(0, table.currentColumn()) << code;
  }

  key(&table, Qt::Key_Up);
  EXPECT_EQ(0, table.currentRow());
}

TEST(RyQTable, ReturnMovesDownToTheNextVisibleRowAndAnnouncesTheValue)
{
  RyQTestWarnings warnings;
  RyQTable table;
  fill(&table, {"a", "b", "c", "d"});
  table.setRowHidden(2, true);
  table.show();
  std::vector<std::pair<int, int>> changed;
  // Collects each announced cell in order, so a repeated announcement would show as an extra
  // entry.
  QObject::connect(&table, &RyQTable::valueChanged, &table,
                   [&changed](int row, int column) { changed.emplace_back(row, column); });

  QLineEdit *editor = openEditor(&table, 1, 0);
  ASSERT_NE(nullptr, editor);
  editor->setText(QStringLiteral("changed"));
  key(editor, Qt::Key_Return);
  pump();

  EXPECT_EQ(QStringLiteral("changed"), table.item(1, 0)->text());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 0}}), changed);
  // Row 2 is hidden, so Return in row 1 lands on row 3.
  EXPECT_EQ(3, table.currentRow()) << "the hidden row is skipped";
  EXPECT_EQ(0, table.currentColumn());
  EXPECT_EQ(1, warnings.debugCount(QStringLiteral("RyQTable::activateNextCell() new = 3, 0")));

  // From the last row the plain table's move: the top of the next column.
  editor = openEditor(&table, 3, 0);
  ASSERT_NE(nullptr, editor);
  key(editor, Qt::Key_Return);
  pump();
  EXPECT_EQ(0, table.currentRow());
  EXPECT_EQ(1, table.currentColumn());

  // The program's own changes are not announced.
  changed.clear();
  table.item(0, 0)->setText(QStringLiteral("quiet"));
  EXPECT_TRUE(changed.empty());
  // Announces the given cell as it is, without an edit and although row 2 is hidden.
  table.emitValueChanged(2, 1);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 1}}), changed);
}

TEST(RyQTable, FocusIsReportedForTheTableAndItsEditorsAsAWhole)
{
  QWidget window;
  auto *layout = new QVBoxLayout(&window);
  auto *table = new RyQTable(&window);
  fill(table, {"a", "b"});
  auto *other = new QLineEdit(&window);
  layout->addWidget(table);
  layout->addWidget(other);
  window.show();
  QApplication::setActiveWindow(&window);
  pump();
  // Focus starts outside the table, and the counters are connected only afterwards, so focus
  // changes from showing the window are not counted.
  other->setFocus();
  pump();

  int got = 0;
  int lost = 0;
  QObject::connect(table, &RyQTable::gotFocus, table, [&got]() { ++got; });
  QObject::connect(table, &RyQTable::lostFocus, table, [&lost]() { ++lost; });

  table->setFocus();
  pump();
  EXPECT_EQ(1, got);
  EXPECT_EQ(0, lost);

  // Into a cell editor and back: still inside the table.
  QLineEdit *editor = openEditor(table, 0, 0);
  ASSERT_NE(nullptr, editor);
  editor->setFocus();
  pump();
  table->setFocus();
  pump();
  EXPECT_EQ(1, got);
  EXPECT_EQ(0, lost);

  // Only leaving for a widget outside the table counts as a loss; coming back is then the second
  // gain.
  other->setFocus();
  pump();
  EXPECT_EQ(1, lost);
  table->setFocus();
  pump();
  EXPECT_EQ(2, got);
}

TEST(RyQTable, SwappingRowsMovesTheirItems)
{
  RyQTable table;
  fill(&table, {"a", "b", "c"});
  // Whole rows change places: "c" brings its id 2 to row 0, and "a" goes to row 2.
  table.swapRows(0, 2);
  EXPECT_EQ(QStringLiteral("c"), table.item(0, 0)->text());
  EXPECT_EQ(QStringLiteral("2"), table.item(0, 1)->text());
  EXPECT_EQ(QStringLiteral("a"), table.item(2, 0)->text());
  table.swapRows(0, 5); // out of the table: nothing
  EXPECT_EQ(QStringLiteral("c"), table.item(0, 0)->text());
}
