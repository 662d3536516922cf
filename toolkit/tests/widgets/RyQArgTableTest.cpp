// The parameter table: rows filled from typed parameters, filtering by
// priority and section with separator bands, the cell kind each parameter
// gets, the checks of an edited value with their messages, the modified
// marks, and the return to a refused cell.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>
#include <list>

#include "RyConfigArg.h"
#include "RyQArgTable.h"
#include "RyQMessageBox.h"
#include "RyQSignalSpy.h"
#include "RyQTableColorItem.h"
#include "RyQTableComboBoxItem.h"
#include "RyQTableEditItem.h"
#include "RyQTableMapListItem.h"
#include "RyQTableRobotFileItem.h"
#include "RyQTableTextItem.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

/// Shows texts in the test's failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Lets queued work of the table happen. The tests call it after changing the current cell, before
// they look for the cell's editor or check that a refused cell is current again.
void pump()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

/// Types digits into a field key by key.
void type(QWidget *widget, const QString &text)
{
  // Sent as real key presses because QLineEdit reports typed text as edited by the user, which
  // setText() does not.
  for (const QChar c : text)
  {
    // The character code doubles as the key code. That holds for digits and the decimal point, but
    // not for lower-case letters, whose Qt key codes are those of the capitals.
    QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

/// Records the text of every message box and answers it with OK.
struct Boxes
{
  QStringList texts;
  QStringList captions;
  Boxes()
  {
    // The hook keeps a pointer to this object, so a Boxes must not be copied or moved while it is
    // installed. It answers at once, so no box waits for a user.
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      texts.append(box->text());
      captions.append(box->windowTitle());
      return 0;
    });
  }
  // Installs an empty hook and does not bring back an earlier one, so only one Boxes should be
  // alive at a time.
  ~Boxes() { RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook()); }
};

// Works on a copy and returns it, so it can be used inside an initializer list. Without a hint the
// argument's own is left alone.
RyConfigArg withPriority(RyConfigArg arg, int priority, const char *hint = nullptr)
{
  // A lower number is more important: filter level 0 shows only priority 0, level 4 also shows
  // priority 3.
  arg.setPriority(priority);
  if (hint != nullptr)
    arg.setDisplayHint(hint);
  return arg;
}

// Null when the row has no value item or one that is not an edit item.
RyQTableEditItem *valueCell(RyQArgTable &table, int row)
{
  return dynamic_cast<RyQTableEditItem *>(table.item(row, RyQArgTable::VALUE_COLUMN));
}

// A missing item reads as an empty text, so this does not tell an absent cell from an empty one.
QString cell(RyQArgTable &table, int row, int column)
{
  QTableWidgetItem *item = table.item(row, column);
  return item != nullptr ? item->text() : QString();
}

// Fills the table in one update and leaves its rows shown. Without defaults the rows have nothing
// to fall back on when a value is empty.
void fill(RyQArgTable &table, std::list<RyConfigArg> &args, const QString &section = QString(),
          std::list<RyConfigArg> *defaults = nullptr)
{
  table.beginUpdate();
  table.addArgs(&args, section, defaults);
  table.adjustColumns();
  // The empty section name means no limit by section, and level 4 covers the priorities used in
  // these tests. Separator rows stay hidden all the same.
  table.setPriority(4, QString(), true);
  table.endUpdate();
}

} // namespace

TEST(RyQArgTable, RowsShowTheParametersBoundsTypesAndDefaults)
{
  RyQTestEnv env;
  RyQArgTable table;
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_EQ(table.sizeHint(), QSize(120, 80));
  for (int column = 0; column < RyQArgTable::COLUMN_COUNT; ++column)
  {
    // Relies on the order of the column constants: the shown columns are one run from ICON_COLUMN
    // to MAX_COLUMN.
    const bool isShown = column >= RyQArgTable::ICON_COLUMN && column <= RyQArgTable::MAX_COLUMN;
    EXPECT_EQ(table.isColumnHidden(column), !isShown) << column;
  }

  std::list<RyConfigArg> empty;
  table.addArgs(&empty, QString());
  EXPECT_EQ(table.rowCount(), 0);

  // Infinite bounds count as no bounds: "real" has both cells empty and "half" shows only 0.5. The
  // last entry is a comment without a value, and it takes a row as well.
  std::list<RyConfigArg> args{
    RyConfigArg("free", 3, "no bounds"),
    RyConfigArg("bounded", 50, "in bounds", 0, 100),
    RyConfigArg("real", 1.5, "open", -HUGE_VAL, HUGE_VAL),
    RyConfigArg("half", 1.0, "from a half", 0.5, HUGE_VAL),
    RyConfigArg("text", const_cast<char *>("words"), "a text", 0),
    RyConfigArg("flag", true, "a flag"),
    RyConfigArg("a comment", RyConfigArg::DESCRIPTION_HOLDER),
  };
  // Defaults are found by name, not by position: "bounded" is second above and first here.
  // Parameters missing from this list get an empty Default cell.
  std::list<RyConfigArg> defaults{RyConfigArg("bounded", 7, "", 0, 100),
                                  RyConfigArg("text", "kept as text")};
  {
    // In a scope of its own, so that only the messages of this one fill are caught.
    RyQTestWarnings warnings;
    fill(table, args, QStringLiteral("Sec"), &defaults);
    EXPECT_TRUE(warnings.debugs().filter("invalid type 6").size() == 1);
  }
  ASSERT_EQ(table.rowCount(), 7);
  struct Row
  {
    const char *name;
    const char *value;
    const char *min;
    const char *max;
    // 1 for integers, 2 for reals, 3 for texts, 4 for the flag and 0 for the comment row.
    int type;
    const char *defaultText;
  };
  const Row rows[] = {
    {"free", "3", "", "", 1, ""},          {"bounded", "50", "0", "100", 1, "7"},
    {"real", "1.5", "", "", 2, ""},        {"half", "1", "0.5", "", 2, ""},
    {"text", "words", "", "", 3, "kept as text"}, {"flag", "True", "", "", 4, ""},
    {"", "", "", "", 0, ""},
  };
  for (int row = 0; row < 7; ++row)
  {
    const Row &r = rows[row];
    EXPECT_EQ(table.paramName(row), QString::fromLatin1(r.name));
    EXPECT_EQ(table.sectionName(row), "Sec");
    EXPECT_EQ(cell(table, row, RyQArgTable::VALUE_COLUMN), QString::fromLatin1(r.value)) << r.name;
    EXPECT_EQ(cell(table, row, RyQArgTable::MIN_COLUMN), QString::fromLatin1(r.min)) << r.name;
    EXPECT_EQ(cell(table, row, RyQArgTable::MAX_COLUMN), QString::fromLatin1(r.max)) << r.name;
    EXPECT_EQ(table.argType(row), r.type) << r.name;
    EXPECT_EQ(cell(table, row, RyQArgTable::DEFAULT_COLUMN), QString::fromLatin1(r.defaultText))
      << r.name;
  }
  // An empty section finds the row in whichever section it is, here "Sec"; a section that does not
  // match gives -1.
  EXPECT_EQ(table.findRow(QStringLiteral("text"), QString()), 4);
  EXPECT_EQ(table.findRow(QStringLiteral("text"), QStringLiteral("Other")), -1);
  EXPECT_TRUE(table.isReadOnly() == false);

  table.setColumnVisible(RyQArgTable::DEFAULT_COLUMN, true);
  EXPECT_FALSE(table.isColumnHidden(RyQArgTable::DEFAULT_COLUMN));
  // Column widths are capped at 200, and the column just made visible is no exception.
  for (int column = 0; column < RyQArgTable::COLUMN_COUNT; ++column)
    EXPECT_LE(table.columnWidth(column), 200);
}

TEST(RyQArgTable, FilteringShowsSeparatorsAsABandOnTheNextShownRow)
{
  RyQTestEnv env;
  RyQArgTable table;
  table.show();
  // Rows 0 and 2 are separators, 1 is A, 3 is B with priority 3 and 4 is C. The separators never
  // show as rows themselves.
  std::list<RyConfigArg> args{
    withPriority(RyConfigArg(RyConfigArg::SEPARATOR), 0),
    withPriority(RyConfigArg("A", 1, ""), 0),
    withPriority(RyConfigArg(RyConfigArg::SEPARATOR), 0),
    withPriority(RyConfigArg("B", 2, ""), 3),
    withPriority(RyConfigArg("C", 3, ""), 0),
  };
  fill(table, args, QStringLiteral("S1"));
  // Measured on row 1, which has no band at either level: the separator before it has no shown row
  // above it to divide from.
  const int normal = table.rowHeight(1);

  struct Filter
  {
    int level;
    std::vector<int> shown;
    std::vector<int> banded;
  };
  // The band of separator row 2 goes to the next shown row. At level 0 B is hidden, so C in row 4
  // carries it; at level 4 it moves to B in row 3.
  for (const Filter &f : {Filter{0, {1, 4}, {4}}, Filter{4, {1, 3, 4}, {3}}})
  {
    table.setPriority(f.level, QString(), true);
    for (int row = 0; row < table.rowCount(); ++row)
    {
      const bool isShown = std::count(f.shown.begin(), f.shown.end(), row) > 0;
      const bool isBanded = std::count(f.banded.begin(), f.banded.end(), row) > 0;
      EXPECT_EQ(!table.isRowHidden(row), isShown) << "level " << f.level << " row " << row;
      EXPECT_EQ(table.hasSeparatorMark(row), isBanded) << "level " << f.level << " row " << row;
      if (isShown)
      {
        // Row 4 is banded at the first level and not at the second, so this also checks that a row
        // gives up the extra height with its band.
        EXPECT_EQ(table.rowHeight(row), isBanded ? normal + RyQArgTable::SEPARATOR_HEIGHT : normal);
      }
    }
    EXPECT_EQ(table.numVisibleRows(), static_cast<int>(f.shown.size()));
  }

  // By section: the first shown row becomes current and is announced; no
  // shown row clears the selection.
  std::list<RyConfigArg> more{RyConfigArg("D", 4, "in S2")};
  table.addArgs(&more, QStringLiteral("S2"));
  // Both spies start after the rows are added, so they count only what the filter changes cause.
  RyQSignalSpy selected(&table, &RyQArgTable::argSelected);
  RyQSignalSpy cleared(&table, &RyQArgTable::argSelectionCleared);
  table.setPriority(4, QStringLiteral("S2"), true);
  EXPECT_EQ(table.numVisibleRows(), 1);
  // Rows keep their numbers while hidden: D comes after the five rows of S1.
  EXPECT_EQ(table.currentRow(), 5);
  EXPECT_EQ(table.currentColumn(), RyQArgTable::VALUE_COLUMN);
  ASSERT_EQ(selected.size(), 1);
  // The signal carries the name first, then the description, and the section as its fifth value.
  EXPECT_EQ(selected[0][0].toString(), "D");
  EXPECT_EQ(selected[0][1].toString(), "in S2");
  EXPECT_EQ(selected[0][4].toString(), "S2");
  table.setPriority(4, QStringLiteral("None"), true);
  EXPECT_EQ(cleared.size(), 1);

  // With editing off there is no value to go to, so the first shown row is made current in its
  // name column instead.
  table.setEditable(false);
  table.setPriority(4, QStringLiteral("S2"), true);
  EXPECT_EQ(table.currentColumn(), RyQArgTable::NAME_COLUMN);
}

TEST(RyQArgTable, EachParameterGetsTheCellItsTypeAndHintAskFor)
{
  RyQTestEnv env;
  RyQArgTable table;
  // The display hint picks the cell. Choices are separated by two semicolons, and the list after
  // "Choices:" may be empty.
  std::list<RyConfigArg> args{
    withPriority(RyConfigArg("color", 0xFF0000, ""), 1, "Color"),
    withPriority(RyConfigArg("level", const_cast<char *>("Normal"), "", 0), 1,
                 "Choices:Terse;;Normal;;Verbose"),
    withPriority(RyConfigArg("nothing", const_cast<char *>("x"), "", 0), 1, "Choices:"),
    withPriority(RyConfigArg("file", const_cast<char *>("maps/a.map"), "", 0), 1, "RobotFile"),
    withPriority(RyConfigArg("goal", const_cast<char *>(""), "", 0), 1, "MapItem:Goal|SubType|Required"),
  };
  fill(table, args);
  EXPECT_NE(dynamic_cast<RyQTableColorItem *>(valueCell(table, 0)), nullptr);
  // The hint also changes how the integer is written: hexadecimal instead of 16711680.
  EXPECT_EQ(cell(table, 0, RyQArgTable::VALUE_COLUMN), "0xFF0000");
  auto *choices = dynamic_cast<RyQTableComboBoxItem *>(valueCell(table, 1));
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(choices->choices(), (QStringList{"Terse", "Normal", "Verbose"}));
  // With no choices to pick from, the cell is a disabled text cell, and the stored "x" is not
  // shown.
  auto *nothing = dynamic_cast<RyQTableTextItem *>(valueCell(table, 2));
  ASSERT_NE(nothing, nullptr);
  EXPECT_TRUE(nothing->text().isEmpty());
  EXPECT_FALSE(nothing->flags() & Qt::ItemIsEnabled);
  EXPECT_NE(dynamic_cast<RyQTableTextItem *>(valueCell(table, 3)), nullptr)
    << "no robot: a file is edited as text";
  EXPECT_NE(dynamic_cast<RyQTableTextItem *>(valueCell(table, 4)), nullptr)
    << "no robot: a map item is edited as text";
  // Filling alone does not count as a change, not even for "nothing", whose cell differs from its
  // value.
  EXPECT_FALSE(table.isModified());

  // With a robot, a required map item that is empty proposes a value.
  RyQArgTable robotTable;
  // Set before filling, so the robot is known when the cells are made.
  robotTable.setRobotId(7);
  std::list<RyConfigArg> goal{
    withPriority(RyConfigArg("goal", const_cast<char *>(""), "", 0), 1,
                 "MapItem:Goal|SubType|Required")};
  // Connected before filling, because the change to look for happens during the fill.
  RyQSignalSpy modified(&robotTable, &RyQArgTable::modificationChanged);
  RyQTestWarnings warnings; // the robot has no toolkit here
  fill(robotTable, goal);
  EXPECT_NE(dynamic_cast<RyQTableMapListItem *>(valueCell(robotTable, 0)), nullptr);
  // The proposed value is not what the parameter holds, so the table counts as modified, and says
  // so once, without any edit by the user.
  EXPECT_TRUE(robotTable.isModified());
  EXPECT_EQ(modified.size(), 1);

  // With a robot, a robot file is chosen from the robot's folders.
  RyQArgTable fileTable;
  fileTable.setRobotId(7);
  std::list<RyConfigArg> files{
    withPriority(RyConfigArg("file", const_cast<char *>("maps/a.map"), "", 0), 1,
                 "RobotFile:Maps (*.map)")};
  fill(fileTable, files);
  auto *fileCell = dynamic_cast<RyQTableRobotFileItem *>(valueCell(fileTable, 0));
  ASSERT_NE(fileCell, nullptr);
  EXPECT_EQ(fileCell->robotId(), 7);
  EXPECT_EQ(fileCell->text(), "maps/a.map");
}

TEST(RyQArgTable, EditedValuesAreCheckedWithTheirMessages)
{
  RyQTestEnv env;
  RyQArgTable table;
  // "atLeast" has only a lower bound and "atMost" uses INT_MIN as no lower bound, so their
  // messages name one limit instead of a range.
  std::list<RyConfigArg> args{
    RyConfigArg("bounded", 50, "", 0, 100),
    RyConfigArg("atLeast", 5, "", 5),
    RyConfigArg("atMost", 5, "", INT_MIN, 9),
    RyConfigArg("real", 1.0, "", 0.0, 2.5),
  };
  std::list<RyConfigArg> defaults{RyConfigArg("bounded", 7, "", 0, 100),
                                  RyConfigArg("atLeast", 5, "", 5),
                                  RyConfigArg("atMost", 5, "", INT_MIN, 9),
                                  RyConfigArg("real", 1.0, "", 0.0, 2.5)};
  // No editor is open: the values are the cells' texts.
  table.setEditable(false);
  fill(table, args, QString(), &defaults);
  // The Default column of "bounded" holds 7; "atLeast" gets an empty one.
  delete table.takeItem(1, RyQArgTable::DEFAULT_COLUMN);

  // The cases build on each other in order, since table and parameters are shared. Moving one
  // changes what the next refused case must find stored.
  struct Case
  {
    int row;
    const char *text;
    bool isAccepted;
    const char *message; // the box's text; empty when accepted
    // After a refusal this is the value of the last accepted case: 101 leaves the 100 from before,
    // and "abc" leaves 8.
    double stored;       // the parameter's value afterwards
  };
  // Bounds are inclusive, so 100 passes and 101 does not. Integers follow the C prefixes: "0x10"
  // is 16 and "010" is octal, so 8. An empty text takes the default in row 0 but is refused in row
  // 1, whose Default item was removed.
  const Case cases[] = {
    {0, "50", true, "", 50},
    {0, "100", true, "", 100},
    {0, "101", false, "bounded: The value must be between 0 and 100.", 100},
    {0, "0x10", true, "", 16},
    {0, "010", true, "", 8},
    {0, "abc", false, "bounded: Error converting \"abc\" to an integer.", 8},
    {0, "", true, "", 7}, // an empty value takes the default
    {1, "", false, "atLeast: The value field cannot be blank.", 5},
    {1, "4", false, "atLeast: The value must be greater than 5.", 5},
    {2, "10", false, "atMost: The value must be less than 9.", 5},
    {3, "2.6", false, "real: The value must be between 0 and 2.5.", 1.0},
    {3, "2.5", true, "", 2.5},
    {3, "x", false, "real: Error converting \"x\" to a floating point (double) number.", 2.5},
  };
  for (const Case &c : cases)
  {
    // New for each case, so the texts below are those of this one value.
    Boxes boxes;
    valueCell(table, c.row)->setText(QString::fromLatin1(c.text));
    auto arg = args.begin();
    // No separators here, so a row's number is also its parameter's place in the list.
    std::advance(arg, c.row);
    EXPECT_EQ(table.readValue(c.row, table.argType(c.row), &*arg, true), c.isAccepted)
      << c.row << " " << c.text;
    EXPECT_EQ(boxes.texts, c.isAccepted ? QStringList() : QStringList{QString::fromLatin1(c.message)})
      << c.row << " " << c.text;
    if (!c.isAccepted)
    {
      EXPECT_EQ(boxes.captions.value(0), "Invalid Parameter");
    }
    // Read with the getter of the parameter's own type, then compared as a double for both kinds.
    const double value = arg->getType() == RyConfigArg::INT ? arg->getInt() : arg->getDouble();
    EXPECT_DOUBLE_EQ(value, c.stored) << c.row << " " << c.text;
  }
}

TEST(RyQArgTable, ImportantTextsMustNotBeEmptyWhenTheTableRequiresThem)
{
  RyQTestEnv env;
  RyQArgTable table;
  table.setRequireImportantStrings(true);
  table.setEditable(false);
  // Only priority 0 counts as important: emptying both values is refused for the first and
  // accepted for the second. No defaults are given, so an empty text has nothing to fall back on.
  std::list<RyConfigArg> args{
    withPriority(RyConfigArg("important", const_cast<char *>("x"), "", 0), 0),
    withPriority(RyConfigArg("normal", const_cast<char *>("y"), "", 0), 1),
  };
  fill(table, args);
  Boxes boxes;
  for (int row : {0, 1})
    valueCell(table, row)->setText(QString());
  EXPECT_TRUE(table.validateRow(0)) << "only checked when the value is read back";
  EXPECT_FALSE(table.readValue(0, RyConfigArg::STRING, &args.front(), true));
  EXPECT_EQ(boxes.texts, QStringList{"important: The value field cannot be blank."});
  // The refused empty text has not replaced the stored one.
  EXPECT_STREQ(args.front().getString(), "x");
  EXPECT_TRUE(table.readValue(1, RyConfigArg::STRING, &args.back(), true));
  EXPECT_STREQ(args.back().getString(), "");
}

TEST(RyQArgTable, ChangesMarkTheirRowsAndTheTableOnce)
{
  RyQTestEnv env;
  RyQArgTable table;
  table.show();
  std::list<RyConfigArg> args{RyConfigArg("a", 1, ""), RyConfigArg("b", 2, "")};
  fill(table, args);
  RyQSignalSpy modified(&table, &RyQArgTable::modificationChanged);
  // Making the value cell current is what opens its editor, and the editor can be found only after
  // pump().
  table.setCurrentCell(0, RyQArgTable::VALUE_COLUMN);
  pump();
  auto *editor = qobject_cast<QLineEdit *>(table.cellWidget(0, RyQArgTable::VALUE_COLUMN));
  ASSERT_NE(editor, nullptr);
  // Typing has to replace the old value; otherwise the new digits would be added to the 1 already
  // there.
  editor->selectAll();
  type(editor, QStringLiteral("42"));
  EXPECT_TRUE(table.isRowModified(0));
  EXPECT_FALSE(table.isRowModified(1));
  // Two keys were pressed but one signal came: only the step from unmodified to modified is
  // announced.
  ASSERT_EQ(modified.size(), 1);
  EXPECT_TRUE(modified[0][0].toBool());

  table.setModified(true);
  EXPECT_EQ(modified.size(), 1) << "the state it has announces nothing";
  table.setModified(false);
  ASSERT_EQ(modified.size(), 2);
  EXPECT_FALSE(modified[1][0].toBool());
  // Resetting the table also clears the marks of its rows.
  EXPECT_FALSE(table.isRowModified(0));
}

TEST(RyQArgTable, LeavingARefusedValueBringsItsCellBack)
{
  RyQTestEnv env;
  RyQArgTable table;
  table.show();
  std::list<RyConfigArg> args{RyConfigArg("real", 1.0, "", 0.0, 2.5), RyConfigArg("b", 2, "")};
  fill(table, args);
  table.selectArgRow(0);
  pump();
  // Connected after row 0 was selected, so it sees only what the refused change causes.
  RyQSignalSpy selected(&table, &RyQArgTable::argSelected);
  auto *editor = qobject_cast<QLineEdit *>(table.cellWidget(0, RyQArgTable::VALUE_COLUMN));
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("2.6"));
  // Has to be in place before the current cell changes, because the box opens during that call and
  // not in pump().
  Boxes boxes;
  table.setCurrentCell(1, RyQArgTable::VALUE_COLUMN);
  EXPECT_EQ(boxes.texts, QStringList{"real: The value must be between 0 and 2.5."});
  // The way back to the refused cell is queued, so it takes place only here.
  pump();
  EXPECT_EQ(table.currentRow(), 0);
  EXPECT_EQ(table.currentColumn(), RyQArgTable::VALUE_COLUMN);
  // Neither the attempt to leave nor the return is announced as a selection, so listeners do not
  // see row 1 come and go.
  EXPECT_EQ(selected.size(), 0);
  EXPECT_DOUBLE_EQ(args.front().getDouble(), 1.0) << "the parameter keeps its value";
}

// Reals are shown with 6 digits, and accepting an edit reads every row
// back: a value the user did not edit must come back with all its digits,
// also one that lies exactly on a bound with more digits than shown.
TEST(RyQArgTable, ValuesTheUserDidNotEditKeepEveryDigit)
{
  RyQTestEnv env;
  // Gives a new list with the original values at each call: one to fill the table from, others to
  // read into.
  const auto makeArgs = [] {
    return std::list<RyConfigArg>{
      RyConfigArg("Dist", 1234567.891, "how far"),
      RyConfigArg("Speed", 2.5, "how fast", 0.0, 10.0),
      RyConfigArg("Low", 0.1234567, "on its lower bound", 0.1234567, 1.0),
      RyConfigArg("High", 9.87654321, "on its upper bound", 0.0, 9.87654321),
      RyConfigArg("Third", 1.0 / 3.0, "a third"),
    };
  };
  // The same literals as in makeArgs, by row. Compared exactly, since a value read back from its 6
  // shown digits would be off: 1234567.891 would come back as 1234570.
  const double exact[] = {1234567.891, 2.5, 0.1234567, 9.87654321, 1.0 / 3.0};
  struct Case
  {
    const char *what;
    int row;           // the row the user edits; -1 for none
    const char *typed; // typed over its value
    double stored;     // what the edited row stores
  };
  // Row 0 is edited to a number that itself has more than 6 digits, and row 2 moves off its bound,
  // so edited long values and bounded ones are covered too.
  const Case cases[] = {
    {"nothing edited", -1, "", 0},
    {"another row edited", 1, "3.5", 3.5},
    {"the long value itself edited", 0, "1234567.5", 1234567.5},
    {"a value on its bound edited", 2, "0.5", 0.5},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    // A new table for each case, so no row still counts as edited from the case before.
    RyQArgTable table;
    table.show();
    std::list<RyConfigArg> args = makeArgs();
    fill(table, args);
    if (c.row >= 0)
    {
      table.setCurrentCell(c.row, RyQArgTable::VALUE_COLUMN);
      pump();
      auto *editor = qobject_cast<QLineEdit *>(table.cellWidget(c.row, RyQArgTable::VALUE_COLUMN));
      ASSERT_NE(editor, nullptr);
      editor->selectAll();
      type(editor, QString::fromLatin1(c.typed));
    }
    // As the parameter dialog's OK does: every row into a copy.
    std::list<RyConfigArg> read = makeArgs();
    Boxes boxes;
    int row = 0;
    for (RyConfigArg &arg : read)
    {
      // The copy already holds the right numbers, so a refused read could go unnoticed in the
      // comparison below; the result has to be checked as well.
      EXPECT_TRUE(table.readValue(row, table.argType(row), &arg, true)) << arg.getName();
      // Only the edited row may differ from the original; the other rows must be bit for bit the
      // same.
      const double expected = row == c.row ? c.stored : exact[row];
      EXPECT_EQ(arg.getDouble(), expected) << arg.getName();
      ++row;
    }
    EXPECT_EQ(boxes.texts, QStringList());
  }

  // A value shown again from its parameter comes back as exactly.
  RyQArgTable table;
  std::list<RyConfigArg> args = makeArgs();
  fill(table, args);
  RyConfigArg &third = args.back();
  // Changed behind the table's back; the cell follows only when showArgValue() is called.
  third.setDouble(2.0 / 3.0);
  ASSERT_TRUE(table.showArgValue(&third, QString()));
  // The cell shows the rounded text, yet the read below must give the full value, so the table
  // cannot be going by the text alone.
  EXPECT_EQ(cell(table, 4, RyQArgTable::VALUE_COLUMN), "0.666667");
  // Starts at 0 instead of the expected number, so the value can only have come from the table.
  RyConfigArg back("Third", 0.0, "");
  EXPECT_TRUE(table.readValue(4, RyConfigArg::DOUBLE, &back, false));
  EXPECT_EQ(back.getDouble(), 2.0 / 3.0);
}
