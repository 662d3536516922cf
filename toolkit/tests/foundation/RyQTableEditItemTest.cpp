// The table cells that edit one typed value: what each kind accepts when
// the user types into its editor and ends the edit, what it refuses (the
// cell keeps its last value and says why), when a cell counts as
// modified, the choice cells' obsolete value, and the table's reports of
// changes while the user types.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "RyQSignalSpy.h"
#include "RyQTable.h"
#include "RyQTableBoolItem.h"
#include "RyQTableComboBoxItem.h"
#include "RyQTableDoubleItem.h"
#include "RyQTableIntItem.h"
#include "RyQTableTextItem.h"
#include "RyQTestWarnings.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

/// A table of one row: the cell under test in column 0, a plain cell in
/// column 1 to move to.
struct OneCellTable
{
  RyQTable table{1, 2};

  explicit OneCellTable(RyQTableEditItem *item)
  {
    table.setItem(0, 0, item);
    table.setItem(0, 1, new QTableWidgetItem(QStringLiteral("other")));
    table.resize(400, 200);
    table.show();
    pump();
  }
  RyQTableEditItem *item() { return dynamic_cast<RyQTableEditItem *>(table.item(0, 0)); }
  QWidget *editor() { return table.cellWidget(0, 0); }
  /// Makes the cell current, which opens its editor.
  QWidget *open()
  {
    table.setCurrentCell(0, 1);
    table.setCurrentCell(0, 0);
    pump();
    return editor();
  }
  /// Ends the edit by moving to the other cell.
  void leave()
  {
    table.setCurrentCell(0, 1);
    pump();
  }
  /// Replaces the editor's text by typed keys (the validator sees each).
  QString typeInto(const QString &keys)
  {
    auto *lineEdit = qobject_cast<QLineEdit *>(open());
    if (lineEdit == nullptr)
      return QStringLiteral("<no line editor>");
    lineEdit->selectAll();
    key(lineEdit, Qt::Key_Delete);
    type(lineEdit, keys);
    return lineEdit->text();
  }
};

struct TypedCase
{
  const char *keys;
  const char *shown;  // what the editor shows after the keys
  const char *stored; // the cell's text after the edit ends
  bool isRefused;
};

void checkTyping(const char *kind, RyQTableEditItem *(*make)(QTableWidget *),
                 const std::vector<TypedCase> &cases)
{
  for (const TypedCase &c : cases)
  {
    OneCellTable cell(nullptr);
    cell.table.setItem(0, 0, make(&cell.table));
    const QString before = cell.item()->text();
    RyQSignalSpy refusals(&cell.table, &RyQTable::valueRefused);
    EXPECT_EQ(cell.typeInto(QString::fromLatin1(c.keys)), QString::fromLatin1(c.shown))
      << kind << " keys " << c.keys;
    cell.leave();
    EXPECT_EQ(cell.item()->text(), QString::fromLatin1(c.stored)) << kind << " keys " << c.keys;
    EXPECT_EQ(cell.item()->refusal().isEmpty(), !c.isRefused) << kind << " keys " << c.keys;
    EXPECT_EQ(refusals.size(), c.isRefused ? 1 : 0) << kind << " keys " << c.keys;
    if (c.isRefused)
    {
      EXPECT_TRUE(cell.item()->refusal().contains(QString::fromLatin1(c.shown)));
      EXPECT_TRUE(cell.item()->refusal().contains(before)) << "names the kept value";
      EXPECT_FALSE(cell.item()->toolTip().isEmpty());
      EXPECT_FALSE(cell.item()->isModified()) << kind << " keys " << c.keys;
    }
  }
}

} // namespace

TEST(RyQTableEditItem, IntCellsTakeWholeNumbersAndKeepTheLastValueForAHalfTypedOne)
{
  checkTyping("int", [](QTableWidget *t) -> RyQTableEditItem * {
    return new RyQTableIntItem(t, RyQTableEditItem::WhenCurrent, 5);
  },
              {
                {"42", "42", "42", false},
                {"-7", "-7", "-7", false},
                {"5", "5", "5", false},
                {"-", "-", "5", true},
                {"", "", "5", true},
                {"1x2", "12", "12", false}, // the letter never reaches the field
              });

  // A range set before editing: 101 can be typed, never stored.
  checkTyping("ranged int", [](QTableWidget *t) -> RyQTableEditItem * {
    auto *item = new RyQTableIntItem(t, RyQTableEditItem::WhenCurrent, 5);
    item->setRange(0, 100);
    return item;
  },
              {{"100", "100", "100", false}, {"101", "101", "5", true}, {"0", "0", "0", false}});
}

TEST(RyQTableEditItem, DoubleCellsKeepTheTextAsTypedButNeverAHalfTypedNumber)
{
  checkTyping("double", [](QTableWidget *t) -> RyQTableEditItem * {
    return new RyQTableDoubleItem(t, RyQTableEditItem::WhenCurrent, 0.1);
  },
              {
                {"2.50", "2.50", "2.50", false},
                {"1e3", "1e3", "1e3", false},
                {"1e", "1e", "0.1", true},
                {"-", "-", "0.1", true},
                {"", "", "0.1", true},
              });

  struct Shown
  {
    double value;
    const char *text;
  };
  for (const Shown &s : {Shown{0.1, "0.1"}, Shown{1234567.0, "1.23457e+06"}, Shown{-2.5, "-2.5"}})
    EXPECT_EQ(RyQTableDoubleItem(nullptr, RyQTableEditItem::WhenCurrent, s.value).text(),
              QString::fromLatin1(s.text));
  EXPECT_EQ(RyQTableIntItem(nullptr, RyQTableEditItem::WhenCurrent, -5).text(), "-5");
}

TEST(RyQTableEditItem, TextCellsTakeAnyText)
{
  checkTyping("text", [](QTableWidget *t) -> RyQTableEditItem * {
    return new RyQTableTextItem(t, RyQTableEditItem::WhenCurrent, QStringLiteral("old"));
  },
              {{"new", "new", "new", false}, {"", "", "", false}});
}

TEST(RyQTableEditItem, ModifiedComparesTextsAndIsNeverSetOnAReadOnlyTable)
{
  // A null text read back as an empty one is not a change; 0 and 0.0 are.
  {
    OneCellTable cell(nullptr);
    cell.table.setItem(0, 0, new RyQTableTextItem(&cell.table, RyQTableEditItem::WhenCurrent));
    cell.open();
    cell.leave();
    EXPECT_FALSE(cell.item()->isModified());
  }
  {
    OneCellTable cell(nullptr);
    cell.table.setItem(0, 0, new RyQTableDoubleItem(&cell.table, RyQTableEditItem::WhenCurrent, 0));
    EXPECT_EQ(cell.typeInto(QStringLiteral("0.0")), "0.0");
    cell.leave();
    EXPECT_TRUE(cell.item()->isModified());
    cell.item()->setModified(false);
    EXPECT_FALSE(cell.item()->isModified());
  }
  // Typing differs from the cell: modified before the edit even ends.
  {
    OneCellTable cell(nullptr);
    cell.table.setItem(0, 0, new RyQTableIntItem(&cell.table, RyQTableEditItem::WhenCurrent, 1));
    cell.typeInto(QStringLiteral("2"));
    EXPECT_TRUE(cell.item()->isModified());
  }
  // A read-only table keeps every flag down; clearing always works.
  {
    OneCellTable cell(nullptr);
    cell.table.setItem(0, 0, new RyQTableIntItem(&cell.table, RyQTableEditItem::WhenCurrent, 1));
    cell.table.setReadOnly(true);
    EXPECT_EQ(cell.open(), nullptr) << "no editor opens on a read-only table";
    cell.item()->setModified(true);
    cell.item()->setText(QStringLiteral("9"));
    EXPECT_FALSE(cell.item()->isModified());
    cell.table.setReadOnly(false);
    cell.item()->setModified(true);
    EXPECT_TRUE(cell.item()->isModified());
    cell.item()->setModified(false);
    EXPECT_FALSE(cell.item()->isModified());
  }
}

TEST(RyQTableEditItem, ARyQTableReportsTypingAtOnceAPlainTableOnlyWhenEditingEnds)
{
  OneCellTable cell(nullptr);
  cell.table.setItem(0, 0, new RyQTableIntItem(&cell.table, RyQTableEditItem::WhenCurrent, 1));
  RyQSignalSpy changes(&cell.table, &RyQTable::valueChanged);
  cell.typeInto(QStringLiteral("23"));
  EXPECT_GE(changes.size(), 2) << "one report per keystroke";
  EXPECT_EQ(changes[0][0].toInt(), 0);
  EXPECT_EQ(changes[0][1].toInt(), 0);

  // In a plain QTableWidget the cell still edits, and says nothing while
  // the user types.
  QTableWidget plain(1, 2);
  auto *item = new RyQTableIntItem(&plain, RyQTableEditItem::WhenCurrent, 1);
  EXPECT_EQ(item->getTable(), nullptr);
  plain.setItem(0, 0, item);
  auto *editor = qobject_cast<QLineEdit *>(item->createEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("8"));
  item->setContentFromEditor(editor);
  EXPECT_EQ(item->text(), "8");
  EXPECT_TRUE(item->isModified());
  delete editor;
  EXPECT_EQ(item->editorText(), "8") << "a deleted editor leaves the cell's own text";
}

TEST(RyQTableEditItem, BoolCellsChooseTrueOrFalse)
{
  EXPECT_EQ(RyQTableBoolItem::toText(true), "True");
  EXPECT_EQ(RyQTableBoolItem::toText(false), "False");
  for (const char *text : {"true", "TRUE", "", "1"})
    EXPECT_FALSE(RyQTableBoolItem::fromText(QString::fromLatin1(text))) << text;
  EXPECT_TRUE(RyQTableBoolItem::fromText(QStringLiteral("True")));

  OneCellTable cell(nullptr);
  cell.table.setItem(0, 0, new RyQTableBoolItem(&cell.table, RyQTableEditItem::WhenCurrent, false));
  auto *combo = qobject_cast<QComboBox *>(cell.open());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "True");
  EXPECT_EQ(combo->currentText(), "False");
  EXPECT_FALSE(combo->isEditable());
  combo->setCurrentIndex(0);
  cell.leave();
  EXPECT_EQ(cell.item()->text(), "True");
  EXPECT_TRUE(cell.item()->isModified());
}

TEST(RyQTableEditItem, AComboCellShowsAValueNoLongerAmongTheChoicesAsObsolete)
{
  OneCellTable cell(nullptr);
  auto *item = new RyQTableComboBoxItem(&cell.table, RyQTableEditItem::WhenCurrent,
                                        QStringLiteral("B"), {QStringLiteral("A"), QStringLiteral("C")});
  cell.table.setItem(0, 0, item);
  EXPECT_TRUE(item->isInitialObsolete());
  auto *combo = qobject_cast<QComboBox *>(cell.open());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "A");
  EXPECT_EQ(combo->itemText(1), "C");
  EXPECT_EQ(combo->itemText(2), "B") << "the obsolete value comes last";
  EXPECT_EQ(combo->currentText(), "B");
  EXPECT_TRUE(combo->toolTip().contains("B is no longer a valid choice."));
  combo->setCurrentIndex(0);
  cell.leave();
  EXPECT_EQ(item->text(), "A");

  // Outside text in the tool tip stays text.
  RyQTableComboBoxItem markup(&cell.table, RyQTableEditItem::WhenCurrent,
                              QStringLiteral("<b>x</b>"), {QStringLiteral("A")});
  auto *markupCombo = qobject_cast<QComboBox *>(markup.createEditor());
  ASSERT_NE(markupCombo, nullptr);
  EXPECT_TRUE(markupCombo->toolTip().contains("&lt;b&gt;x&lt;/b&gt;"));
  delete markupCombo;

  // Against no choices nothing is obsolete; an empty value never is.
  RyQTableComboBoxItem noChoices(&cell.table, RyQTableEditItem::WhenCurrent, QStringLiteral("B"), {});
  EXPECT_FALSE(noChoices.isInitialObsolete());
  auto *empty = qobject_cast<QComboBox *>(noChoices.createEditor());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count(), 0);
  delete empty;
  RyQTableComboBoxItem emptyValue(&cell.table, RyQTableEditItem::WhenCurrent, QString(),
                                  {QStringLiteral("A")});
  EXPECT_FALSE(emptyValue.isInitialObsolete());

  // A value that comes back among the choices loses its mark.
  noChoices.setChoices({QStringLiteral("A")});
  EXPECT_TRUE(noChoices.isInitialObsolete());
  noChoices.setChoices({QStringLiteral("A"), QStringLiteral("B")});
  EXPECT_FALSE(noChoices.isInitialObsolete());
  EXPECT_TRUE(noChoices.icon().isNull());
}

TEST(RyQTableEditItem, ACellEditedAlwaysKeepsItsEditorAndANeverCellHasNone)
{
  RyQTable table(2, 1);
  table.setItem(0, 0, new RyQTableTextItem(&table, RyQTableEditItem::Never, QStringLiteral("fixed")));
  table.setItem(1, 0, new RyQTableTextItem(&table, RyQTableEditItem::OnTyping, QStringLiteral("t")));
  table.show();
  table.setCurrentCell(0, 0);
  pump();
  EXPECT_EQ(table.cellWidget(0, 0), nullptr);
  EXPECT_FALSE(table.item(0, 0)->flags() & Qt::ItemIsEditable);
  table.setCurrentCell(1, 0);
  pump();
  EXPECT_EQ(table.cellWidget(1, 0), nullptr) << "typing, not the current cell, opens it";
  key(&table, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  pump();
  EXPECT_NE(table.cellWidget(1, 0), nullptr);
}
