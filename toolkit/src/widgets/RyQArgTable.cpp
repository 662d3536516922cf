/*
 * Shows a list of configuration parameters as table rows and reads edited values back with checks
 * on type and range. addArgs and addRow turn each argument into cells, some in hidden columns that
 * later serve as the row's own record of type, priority, section and marks. setPriority then
 * decides which rows are visible and picks the selected one. Edits reach handleValueChanged, which
 * marks the row, and a change of current cell makes handleCurrentChanged check the row being left
 * through readValue. myCurrentArgRow holds the last row announced by signal, and it moves on only
 * after that check has passed.
 */
#include "RyQArgTable.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <climits>
#include <cmath>

#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQArgDisplay.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQTableBoolItem.h"
#include "RyQTableColorItem.h"
#include "RyQTableComboBoxItem.h"
#include "RyQTableDoubleItem.h"
#include "RyQTableEditDelegate.h"
#include "RyQTableIntItem.h"
#include "RyQTableMapListItem.h"
#include "RyQTableTaskListItem.h"
#include "RyQTableRobotFileItem.h"
#include "RyQTableTextItem.h"

namespace
{
// Indexed by priority level, 0 to 4, in step with myPriorityPixmaps and with the clamp in addRow.
const char *const PRIORITY_ICONS[5] = {"important.png", "normal.png", "detailed.png",
                                       "expert.png", "factory.png"};
// Both marks count by presence alone: the row tests look for any text in the cell and never
// compare it with these words.
const char MODIFIED_MARK[] = "true";
const char SEPARATOR_MARK[] = "1";
// Where the band of a separator lies in its row, and how high it is.
const int BAND_TOP = 10;
const int BAND_HEIGHT = 3;
const int MAX_COLUMN_WIDTH = 200;

/// The parameter table's delegate: a row with a separator mark draws its
/// cells, and places its editor, below the band.
class ArgTableDelegate : public RyQTableEditDelegate
{
public:
  explicit ArgTableDelegate(RyQArgTable *table) : RyQTableEditDelegate(table), myArgTable(table)
  {
  }

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override
  {
    if (!myArgTable->hasSeparatorMark(index.row()))
    {
      RyQTableEditDelegate::paint(painter, option, index);
      return;
    }
    // Only the top edge moves, so the cell is drawn in the height left under the band and its
    // bottom edge stays where it was.
    QStyleOptionViewItem below(option);
    below.rect.setTop(option.rect.top() + RyQArgTable::SEPARATOR_HEIGHT);
    RyQTableEditDelegate::paint(painter, below, index);

    painter->save();
    QColor band = option.palette.color(QPalette::Mid);
    // The style hint is an int. The values -1 and 0 are taken as no colour given, and the
    // palette's Mid colour stays in use.
    const int gridHint =
      myArgTable->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, myArgTable);
    if (gridHint != -1 && gridHint != 0)
      band = QColor::fromRgba(static_cast<QRgb>(gridHint));
    painter->fillRect(QRect(option.rect.left(), option.rect.top() + BAND_TOP,
                            option.rect.width(), BAND_HEIGHT),
                      band);
    painter->restore();
  }

  // Applies the same offset as paint(), so an opened editor covers exactly the area where the
  // cell's text was drawn.
  void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const override
  {
    if (editor == nullptr)
      return;
    QRect rect = option.rect;
    if (myArgTable->hasSeparatorMark(index.row()))
      rect.setTop(rect.top() + RyQArgTable::SEPARATOR_HEIGHT);
    editor->setGeometry(rect);
  }

private:
  RyQArgTable *myArgTable;
};

/// Fields of a display hint after its prefix and one separator character,
/// split at "|", empty fields dropped.
QStringList hintFields(const QString &hint, int prefixLength)
{
  // "MapItem:A|B" with length 7 is cut from position 8 and gives "A" and "B". The skipped
  // separator character is not checked. Since empty fields are dropped, later fields move forward:
  // "MapItem:A||B" gives the same two fields, so a blank cannot hold a place.
  return hint.mid(prefixLength + 1).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString field(const QStringList &fields, int index, const QString &fallback)
{
  return index < fields.size() ? fields.at(index) : fallback;
}
} // namespace

// The negative start values mean "none yet": no announced row, and no measured row height until
// setPriority first needs one.
RyQArgTable::RyQArgTable(QWidget *parent, const char *name)
  : RyQTable(1, COLUMN_COUNT, parent, name),
    myRobotId(0),
    myRemoteRobotId(0),
    myHiddenColumns({SECTION_COLUMN, PRIORITY_COLUMN, DESCRIPTION_COLUMN, TYPE_COLUMN,
                     MODIFIED_COLUMN, DEFAULT_COLUMN, SEPARATOR_COLUMN}),
    myIsEditable(true),
    myIsRequireImportantStrings(false),
    myIsModified(false),
    myIsUpdating(false),
    myNumVisibleRows(0),
    myCurrentArgRow(-1),
    myPriority(4),
    myRowHeight(-1)
{
  setItemDelegate(new ArgTableDelegate(this));
  RyQEnv *env = RyQEnv::getIt();
  for (int level = 0; level < 5; ++level)
  {
    // Without an environment object the pixmaps stay null. adjustColumns tests their width for
    // this case.
    if (env != nullptr)
      myPriorityPixmaps[level] = env->getPixmap(QString::fromLatin1(PRIORITY_ICONS[level]),
                                                QStringLiteral("priority/"));
  }

  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalHeaderLabels({QString(), tr("Priority"), QString(), tr("Parameter"), tr("Value"),
                             tr("Min"), tr("Max"), tr("Type"), tr("Description"),
                             QString::number(MODIFIED_COLUMN + 1), tr("Default"), QString()});
  // Leaves the value column as the sole one open to edits; setEditable later switches that column
  // alone.
  for (int column = 0; column < COLUMN_COUNT; ++column)
  {
    if (column != VALUE_COLUMN)
      setColumnReadOnly(column, true);
  }
  for (int column : myHiddenColumns)
    hideColumn(column);
  verticalHeader()->hide();

  connect(this, &QTableWidget::currentCellChanged, this, &RyQArgTable::handleCurrentChanged);
  connect(this, &RyQTable::valueChanged, this, &RyQArgTable::handleValueChanged);
  connect(this, &RyQTable::lostFocus, this, &RyQArgTable::handleLostFocus);
  connect(this, &RyQTable::gotFocus, this, &RyQArgTable::handleGotFocus);

  // The base table was built with one row, which goes away here so that addArgs starts at row 0.
  setRowCount(0);
}

RyQArgTable::~RyQArgTable() = default;

int RyQArgTable::robotId() { return myRobotId; }

// A remote id of 0 means none is set. Robot file cells use this id, while map and macro cells use
// robotId().
int RyQArgTable::getRequestRobotId() { return myRemoteRobotId != 0 ? myRemoteRobotId : myRobotId; }

void RyQArgTable::setRobotId(int robotId) { myRobotId = robotId; }

void RyQArgTable::setRemoteRobotId(int robotId) { myRemoteRobotId = robotId; }

QSize RyQArgTable::sizeHint() const { return QSize(120, 80); }

// ---- Cells and row queries -------------------------------------------------

QString RyQArgTable::cellText(int row, int column)
{
  // A missing cell and a cell with empty text both come back as a null string. The callers depend
  // on this, as they use isNull() as the one test for "nothing here".
  QTableWidgetItem *cell = item(row, column);
  if (cell == nullptr)
    return QString();
  const QString text = cell->text();
  return text.isEmpty() ? QString() : text;
}

// Stores a number with its full precision beside the shown text. A plain or missing cell first
// gets its text, so that an item exists to carry the number. An edit item must not go through
// setCellText, which would replace it with a plain item.
void RyQArgTable::setNumberCell(int row, int column, double value)
{
  if (dynamic_cast<RyQTableEditItem *>(item(row, column)) == nullptr)
    setCellText(row, column, RyQTableDoubleItem::toText(value));
  RyQTableDoubleItem::setNumber(item(row, column), value);
}

// A null text removes the cell, while an empty but non-null text leaves an item behind. takeItem
// hands over ownership, hence the delete, which does nothing when there was no item.
void RyQArgTable::setCellText(int row, int column, const QString &text)
{
  if (text.isNull())
  {
    delete takeItem(row, column);
    return;
  }
  QTableWidgetItem *cell = item(row, column);
  // An edit item is replaced, not reused, so the cell loses its editor. QTableWidget::setItem
  // deletes the item that was there. Code that wants to keep the editor has to set the text on the
  // item itself.
  if (cell == nullptr || dynamic_cast<RyQTableEditItem *>(cell) != nullptr)
  {
    QTableWidget::setItem(row, column, new QTableWidgetItem(text));
    return;
  }
  cell->setText(text);
}

bool RyQArgTable::isSeparatorType(int type) { return type == RyConfigArg::SEPARATOR; }

// The type is not kept as a number: it is looked up again from the name in the type column, so
// that text must stay as addRow wrote it. A row outside the table gives INVALID, which lets
// callers pass a myCurrentArgRow of -1.
int RyQArgTable::argType(int row)
{
  if (row < 0 || row >= rowCount())
    return RyConfigArg::INVALID;
  return RyQArgDisplay::getIt()->getTypeFromName(cellText(row, TYPE_COLUMN));
}

int RyQArgTable::priority(int row)
{
  return RyQArgDisplay::getIt()->getPriorityFromName(cellText(row, PRIORITY_COLUMN));
}

QString RyQArgTable::paramName(int row) { return cellText(row, NAME_COLUMN); }

QString RyQArgTable::sectionName(int row) { return cellText(row, SECTION_COLUMN); }

bool RyQArgTable::isRowModified(int row) { return !cellText(row, MODIFIED_COLUMN).isNull(); }

bool RyQArgTable::hasSeparatorMark(int row) { return !cellText(row, SEPARATOR_COLUMN).isNull(); }

// The first match wins. A null section name matches rows of every section, while an empty non-null
// one matches only rows that have no section text. Returns -1 when nothing fits.
int RyQArgTable::findRow(const QString &paramName, const QString &sectionName)
{
  for (int row = 0; row < rowCount(); ++row)
  {
    if (cellText(row, NAME_COLUMN) == paramName &&
        (sectionName.isNull() || cellText(row, SECTION_COLUMN) == sectionName))
      return row;
  }
  return -1;
}

// The result points into the caller's list, so it is valid only as long as that element is. With
// equal names the first one is returned.
RyConfigArg *RyQArgTable::findParam(const char *name, std::list<RyConfigArg> *inList)
{
  if (!RYQ_ASSERT(inList != NULL) || name == nullptr)
    return nullptr;
  for (RyConfigArg &arg : *inList)
    if (std::string(arg.getName()) == name)
      return &arg;
  return nullptr;
}

// ---- Filling ---------------------------------------------------------------

void RyQArgTable::beginUpdate()
{
  // While this flag is set, handleCurrentChanged ignores moves of the current cell. It is a flag
  // and not a counter, so pairs of beginUpdate and endUpdate do not nest: the first endUpdate ends
  // the update.
  myIsUpdating = true;
  viewport()->hide();
  setUpdatesEnabled(false);
  setReadOnly(true);
}

void RyQArgTable::endUpdate()
{
  myIsUpdating = false;
  viewport()->show();
  setUpdatesEnabled(true);
  setReadOnly(false);
}

void RyQArgTable::removeAllRows()
{
  // The flag is raised so that current cell changes caused by the removal do not start a check of
  // rows that are going away. The old value is put back, so this also works between beginUpdate
  // and endUpdate.
  const bool wasUpdating = myIsUpdating;
  myIsUpdating = true;
  for (int row = 0; row < rowCount(); ++row)
    showRow(row);
  setRowCount(0);
  myIsUpdating = wasUpdating;
  // With no rows left currentRow() is -1, so argSelectionCleared is emitted if a row had been
  // announced before.
  updateArgSelection();
}

// Appends to the rows already present: with 3 rows and a list of 2, the new ones are rows 3 and 4.
// No priority filter is applied here. setPriority has to run afterwards to hide separators, place
// the bands and count the visible rows, and until that count is above zero updateArgSelection
// treats the table as having no selection.
void RyQArgTable::addArgs(std::list<RyConfigArg> *argList, const QString &sectionName,
                          std::list<RyConfigArg> *defaultArgList)
{
  if (argList == nullptr || argList->empty())
    return;
  int row = rowCount();
  setRowCount(row + static_cast<int>(argList->size()));
  const bool hasDefaults = defaultArgList != nullptr && !defaultArgList->empty();
  for (RyConfigArg &arg : *argList)
  {
    // Defaults are matched by name, so the two lists may differ in order and an argument may have
    // no default.
    RyConfigArg *defaultArg = hasDefaults ? findParam(arg.getName(), defaultArgList) : nullptr;
    addRow(row++, &arg, sectionName, defaultArg);
  }
}

void RyQArgTable::addRow(int row, RyConfigArg *arg, const QString &sectionName,
                         RyConfigArg *defaultArg)
{
  if (!RYQ_ASSERT(arg != NULL))
    return;
  // A STRING_HOLDER default carries its value as text whatever the argument's own type is. It is
  // shown as plain text; any other default must have the argument's type, or the row is not
  // filled.
  const bool isTextDefault =
    defaultArg != nullptr && defaultArg->getType() == RyConfigArg::STRING_HOLDER;
  if (isTextDefault)
    qDebug("RyQArgTable::addRow(%i) arg %s has default string holder %s", row,
           RyLog::escaped(arg->getName()).c_str(), RyLog::escaped(defaultArg->getString()).c_str());
  else if (!RYQ_ASSERT((defaultArg == NULL) || (defaultArg->getType() == arg->getType())))
    return;
  if (row >= rowCount())
    setRowCount(row + 1);

  const int type = arg->getType();
  // The clamped level only picks the icon: a priority of -1 or 7 gets the icon of level 4. The
  // name written to the priority column comes from the unclamped number.
  int level = arg->getPriority();
  if (level < 0 || level > 4)
    level = 4;
  RyQArgDisplay *display = RyQArgDisplay::getIt();
  setCellText(row, SECTION_COLUMN, sectionName);
  setCellText(row, PRIORITY_COLUMN, display->getPriorityName(arg->getPriority()));
  auto *icon = new QTableWidgetItem();
  icon->setIcon(QIcon(myPriorityPixmaps[level]));
  QTableWidget::setItem(row, ICON_COLUMN, icon);
  setCellText(row, NAME_COLUMN, RyQ::toQString(arg->getName()));
  setCellText(row, TYPE_COLUMN, display->getTypeName(type));
  setCellText(row, DESCRIPTION_COLUMN, RyQ::toQString(arg->getDescription()));
  setCellText(row, MODIFIED_COLUMN, QString());
  if (isTextDefault)
    setCellText(row, DEFAULT_COLUMN, RyQ::toQString(defaultArg->getString()));
  // Null for a text default, so the switch below does not overwrite the text just put into the
  // default column.
  const RyConfigArg *typedDefault = isTextDefault ? nullptr : defaultArg;

  switch (type)
  {
  case RyConfigArg::INT:
    QTableWidget::setItem(row, VALUE_COLUMN, createIntItem(arg));
    // The extreme int values stand for "no bound" and get no cell, and checkNumber skips a bound
    // whose text is empty. With a minimum of 0 and a maximum of INT_MAX only the minimum cell is
    // filled.
    if (arg->getMinInt() != INT_MIN)
      setCellText(row, MIN_COLUMN, QString::number(arg->getMinInt()));
    if (arg->getMaxInt() != INT_MAX)
      setCellText(row, MAX_COLUMN, QString::number(arg->getMaxInt()));
    if (typedDefault != nullptr)
      QTableWidget::setItem(row, DEFAULT_COLUMN, createIntItem(defaultArg));
    break;
  case RyConfigArg::DOUBLE:
    QTableWidget::setItem(row, VALUE_COLUMN, createDoubleItem(arg));
    // The bounds keep their exact numbers too: a value at its bound is
    // not refused for the 6 digits they are shown with.
    if (!std::isinf(arg->getMinDouble()) || arg->getMinDouble() > 0)
      setNumberCell(row, MIN_COLUMN, arg->getMinDouble());
    // Only plus infinity means no upper bound, as only minus infinity means no lower one above. An
    // infinity of the other sign does restrict the value, so it gets a cell.
    if (!std::isinf(arg->getMaxDouble()) || arg->getMaxDouble() < 0)
      setNumberCell(row, MAX_COLUMN, arg->getMaxDouble());
    if (typedDefault != nullptr)
      QTableWidget::setItem(row, DEFAULT_COLUMN, createDoubleItem(defaultArg));
    break;
  case RyConfigArg::STRING:
    QTableWidget::setItem(row, VALUE_COLUMN, createStringItem(arg));
    break;
  case RyConfigArg::BOOL:
    QTableWidget::setItem(row, VALUE_COLUMN, createBoolItem(arg));
    if (typedDefault != nullptr)
      QTableWidget::setItem(row, DEFAULT_COLUMN, createBoolItem(defaultArg));
    break;
  // A separator has no value cell. Its row stays in the table so that setPriority can find where a
  // group ends.
  case RyConfigArg::SEPARATOR:
    break;
  case RyConfigArg::INVALID:
  case RyConfigArg::FUNCTOR:
  case RyConfigArg::DESCRIPTION_HOLDER:
    qDebug("RyQArgTable::addRow() row %i param %s invalid type %i", row,
           RyLog::escaped(arg->getName()).c_str(), type);
    break;
  default:
    qDebug("RyQArgTable::addRow() row %i param %s unexpected type %i", row,
           RyLog::escaped(arg->getName()).c_str(),
           type);
    break;
  }
}

// Replaces the defaults of rows that already exist, matching by name within the section. A null
// default list clears them; otherwise both lists must have the same length.
void RyQArgTable::setDefaultArgs(std::list<RyConfigArg> *argList, const QString &sectionName,
                                 std::list<RyConfigArg> *defaultArgList)
{
  if (!RYQ_ASSERT(argList != NULL))
    return;
  if (defaultArgList == nullptr)
  {
    for (RyConfigArg &arg : *argList)
    {
      const int row = findRow(RyQ::toQString(arg.getName()), sectionName);
      if (row >= 0)
        setCellText(row, DEFAULT_COLUMN, QString());
    }
    return;
  }
  if (!RYQ_ASSERT(defaultArgList->size() == argList->size()))
    return;
  for (RyConfigArg &arg : *argList)
  {
    const int row = findRow(RyQ::toQString(arg.getName()), sectionName);
    if (!RYQ_ASSERT(row >= 0))
      continue;
    RyConfigArg *defaultArg = findParam(arg.getName(), defaultArgList);
    if (defaultArg == nullptr || defaultArg->getType() != arg.getType())
      continue;
    // Stays null for types other than INT, DOUBLE and BOOL, in which case the default column keeps
    // what it had.
    RyQTableEditItem *cell = nullptr;
    if (arg.getType() == RyConfigArg::INT)
      cell = createIntItem(defaultArg);
    else if (arg.getType() == RyConfigArg::DOUBLE)
      cell = createDoubleItem(defaultArg);
    else if (arg.getType() == RyConfigArg::BOOL)
      cell = createBoolItem(defaultArg);
    if (cell != nullptr)
      QTableWidget::setItem(row, DEFAULT_COLUMN, cell);
  }
}

// Puts the argument's current value into its row without touching the row's modified mark. A
// separator has no value to show and counts as success.
bool RyQArgTable::showArgValue(RyConfigArg *arg, const QString &sectionName)
{
  if (!RYQ_ASSERT(arg != NULL))
    return false;
  if (arg->getType() == RyConfigArg::SEPARATOR)
    return true;
  const int row = findRow(RyQ::toQString(arg->getName()), sectionName);
  if (!RYQ_ASSERT((row >= 0) && (row < rowCount())))
    return false;
  QString text;
  switch (arg->getType())
  {
  case RyConfigArg::INT:
    text = QString::number(arg->getInt());
    break;
  case RyConfigArg::DOUBLE:
    // Goes through setNumberCell and returns early, because the text route below would not hand
    // over the exact number.
    setNumberCell(row, VALUE_COLUMN, arg->getDouble());
    return true;
  case RyConfigArg::STRING:
    text = RyQ::toQString(arg->getString());
    break;
  case RyConfigArg::BOOL:
    text = RyQTableBoolItem::toText(arg->getBool());
    break;
  default:
    return false;
  }
  // The text is set on the edit item itself, since setCellText would swap it for a plain item.
  auto *cell = dynamic_cast<RyQTableEditItem *>(item(row, VALUE_COLUMN));
  if (cell != nullptr)
    cell->setText(text);
  else
    setCellText(row, VALUE_COLUMN, text);
  return true;
}

QString RyQArgTable::valueText(int row)
{
  if (row < 0 || row >= rowCount())
    return QString();
  auto *cell = dynamic_cast<RyQTableEditItem *>(item(row, VALUE_COLUMN));
  if (cell != nullptr)
    return cell->editorText();
  return cellText(row, VALUE_COLUMN);
}

// Acts as if the user had typed the text: the item's flag, the row's mark and the table's flag are
// set together. setModified(false) clears all three. The text is not checked here, and a row
// without an edit item is left alone.
void RyQArgTable::setEditedValue(int row, const QString &text)
{
  if (row < 0 || row >= rowCount())
    return;
  auto *cell = dynamic_cast<RyQTableEditItem *>(item(row, VALUE_COLUMN));
  if (cell == nullptr)
    return;
  cell->setText(text);
  cell->setModified(true);
  setCellText(row, MODIFIED_COLUMN, QString::fromLatin1(MODIFIED_MARK));
  setModified(true);
}

// ---- Cell items ------------------------------------------------------------

RyQTableEditItem *RyQArgTable::createIntItem(RyConfigArg *arg)
{
  if (!RYQ_ASSERT(arg != NULL))
    return nullptr;
  const char *hint = arg->getDisplayHint();
  if (hint != nullptr && QByteArray(hint).startsWith("Color"))
  {
    // The mask clears the top eight bits, so -1 (0xFFFFFFFF) becomes 0x00FFFFFF. fromRgba reads
    // alpha from those bits, which makes it 0.
    const QRgb rgb = static_cast<QRgb>(arg->getInt()) & 0xFFFFFFu;
    return new RyQTableColorItem(this, RyQTableEditItem::WhenCurrent,
                                 QColor::fromRgba(rgb));
  }
  return new RyQTableIntItem(this, RyQTableEditItem::WhenCurrent, arg->getInt());
}

RyQTableEditItem *RyQArgTable::createDoubleItem(RyConfigArg *arg)
{
  if (!RYQ_ASSERT(arg != NULL))
    return nullptr;
  return new RyQTableDoubleItem(this, RyQTableEditItem::WhenCurrent, arg->getDouble());
}

RyQTableEditItem *RyQArgTable::createBoolItem(RyConfigArg *arg)
{
  if (!RYQ_ASSERT(arg != NULL))
    return nullptr;
  return new RyQTableBoolItem(this, RyQTableEditItem::WhenCurrent, arg->getBool());
}

// Picks the kind of cell from the start of the display hint. A hint that fits no branch, or whose
// branch lacks a robot id or item types, ends at the plain text cell at the bottom.
RyQTableEditItem *RyQArgTable::createStringItem(RyConfigArg *arg)
{
  if (!RYQ_ASSERT(arg != NULL))
    return nullptr;
  const QString value = RyQ::toQString(arg->getString());
  const QString hint = RyQ::toQString(arg->getDisplayHint());
  const RyQTableEditItem::EditType editType = RyQTableEditItem::WhenCurrent;

  static const QString CHOICES = QStringLiteral("Choices:");
  static const QString MAP_ITEM = QStringLiteral("MapItem");
  static const QString MACRO = QStringLiteral("Macro");
  static const QString REQUIRED = QStringLiteral("Required");
  static const QString ROBOT_FILE = QStringLiteral("RobotFile");

  if (hint.startsWith(CHOICES))
  {
    // "Choices:a;;b" gives the choices "a" and "b".
    const QStringList choices =
      hint.mid(CHOICES.size()).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (choices.isEmpty())
    {
      // With nothing to choose from, the cell is empty and disabled, and the argument's value is
      // not shown in it.
      auto *cell = new RyQTableTextItem(this, editType, QString());
      cell->setFlags(cell->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsEditable));
      return cell;
    }
    return new RyQTableComboBoxItem(this, editType, value, choices);
  }
  if (hint.startsWith(ROBOT_FILE))
  {
    const QStringList fields = hintFields(hint, ROBOT_FILE.size());
    const QString firstFilter = field(fields, 0, QString());
    // With a single field in the hint, both filters are the same.
    const QString secondFilter = field(fields, 1, firstFilter);
    if (getRequestRobotId() != 0)
      return new RyQTableRobotFileItem(this, editType, getRequestRobotId(), value, QString(),
                                       firstFilter, secondFilter);
  }
  else if (hint.startsWith(MAP_ITEM))
  {
    // The order of fields is types, relation, required. "MapItem:Goal|SubType|Required" gives the
    // type "Goal", a typeMode of 1 and isRequired true. A missing or unknown relation leaves the
    // mode at 0.
    const QStringList fields = hintFields(hint, MAP_ITEM.size());
    const QString types = field(fields, 0, QString());
    const QString relation = field(fields, 1, QStringLiteral("Parent"));
    const bool isRequired = field(fields, 2, QStringLiteral("Optional")) == REQUIRED;
    if (robotId() != 0 && !types.isEmpty())
    {
      int typeMode = 0;
      if (relation == QLatin1String("SubType"))
        typeMode = 1;
      else if (relation == QLatin1String("SubTypeAndParent"))
        typeMode = 2;
      auto *cell = new RyQTableMapListItem(this, editType, value, robotId(), types, typeMode,
                                           !isRequired);
      // A required but empty value makes the whole table count as modified while it is still being
      // filled. The row itself gets no mark, and modificationChanged can be emitted before this
      // cell has been placed in the table.
      if (isRequired && value.isEmpty())
        setModified(true);
      return cell;
    }
  }
  else if (hint.startsWith(MACRO))
  {
    const QStringList fields = hintFields(hint, MACRO.size());
    // The first field is itself a list: "Macro:a;;b|Required" gives the names "a" and "b" and
    // makes a value required.
    const QStringList names =
      field(fields, 0, QString()).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const bool isRequired = field(fields, 1, QStringLiteral("Optional")) == REQUIRED;
    if (robotId() != 0)
    {
      auto *cell =
        new RyQTableTaskListItem(this, editType, value, robotId(), 3, names, !isRequired);
      if (isRequired && value.isEmpty())
        setModified(true);
      return cell;
    }
  }
  return new RyQTableTextItem(this, editType, value);
}

// ---- Showing ---------------------------------------------------------------

int RyQArgTable::adjustColumns()
{
  int total = 0;
  for (int column = 0; column < COLUMN_COUNT; ++column)
  {
    if (myHiddenColumns.contains(column))
    {
      setColumnWidth(column, 0);
      hideColumn(column);
      continue;
    }
    // The contents give the base width, a margin is added, and the result is capped. Contents of
    // 60 give 90 in the value column and 70 in an ordinary one, while 195 becomes 205 and is cut
    // to 200. Hidden columns add nothing to the returned total.
    resizeColumnToContents(column);
    int width = columnWidth(column);
    if (column == VALUE_COLUMN)
      width += 30;
    else if (column == ICON_COLUMN)
    {
      if (myPriorityPixmaps[0].width() > 0)
        width = myPriorityPixmaps[0].width() + 1;
    }
    else
      width += 10;
    width = qMin(width, MAX_COLUMN_WIDTH);
    setColumnWidth(column, width);
    total += width;
  }
  return total;
}

void RyQArgTable::setColumnVisible(int column, bool isVisible)
{
  // Removing first keeps each column in the list at most once, however often it is hidden.
  myHiddenColumns.removeAll(column);
  if (isVisible)
  {
    showColumn(column);
  }
  else
  {
    myHiddenColumns.prepend(column);
    hideColumn(column);
  }
  adjustColumns();
}

// Shows the rows of the section whose priority number is at most the given one, so a larger number
// shows more. A null section name takes in all sections. Separator rows are always hidden;
// instead, the next shown row after one carries the band. For rows A(0), separator, B(4), C(1) and
// priority 1, A is shown, B is hidden, and C is shown with the band.
void RyQArgTable::setPriority(int priority, const QString &sectionName, bool isRepaint)
{
  myPriority = priority;
  myNumVisibleRows = 0;
  int firstShownRow = -1;
  const bool wasUpdatesEnabled = updatesEnabled();
  setUpdatesEnabled(false);
  setReadOnly(true);
  bool isSeparatorPending = false;
  bool isFirst = true;

  for (int row = 0; row < rowCount(); ++row)
  {
    const bool hadMark = hasSeparatorMark(row);
    bool isShown = false;
    if (sectionName.isNull() || cellText(row, SECTION_COLUMN) == sectionName)
    {
      setCellText(row, SEPARATOR_COLUMN, QString());
      if (!isSeparatorType(argType(row)))
      {
        // Needs this-> because the parameter has the same name as the method.
        isShown = this->priority(row) <= priority;
        if (isShown)
        {
          // A separator above the first shown row leaves no band, as there is no group above to
          // divide from. Several separators in a row, or with hidden rows between them, give a
          // single band.
          if (isSeparatorPending && !isFirst)
            setCellText(row, SEPARATOR_COLUMN, QString::fromLatin1(SEPARATOR_MARK));
          isSeparatorPending = false;
        }
      }
      else
      {
        isSeparatorPending = true;
      }
    }
    const bool hasMark = hasSeparatorMark(row);
    if (hadMark != hasMark)
    {
      // The plain height is measured once, from the first row whose mark changes, and kept for
      // later calls. A row that had the band is already taller, so the extra part is taken off
      // first.
      if (myRowHeight < 0)
      {
        myRowHeight = rowHeight(row) - (hadMark ? SEPARATOR_HEIGHT : 0);
        if (myRowHeight <= 0)
          myRowHeight = 20;
      }
      setRowHeight(row, hasMark ? myRowHeight + SEPARATOR_HEIGHT : myRowHeight);
    }
    // An open editor is a widget of its own on top of the cell, so it is shown and hidden along
    // with the row.
    QWidget *editor = indexWidget(model()->index(row, VALUE_COLUMN));
    if (isShown)
    {
      showRow(row);
      if (editor != nullptr)
        editor->show();
      ++myNumVisibleRows;
      if (isFirst)
        firstShownRow = row;
      isFirst = false;
    }
    else
    {
      hideRow(row);
      if (editor != nullptr)
        editor->hide();
    }
  }

  setReadOnly(false);
  // Outside an update this moves the current cell and so runs handleCurrentChanged, which checks
  // the row being left. During an update that slot does nothing, and the updateArgSelection call
  // at the end announces the new row.
  if (firstShownRow >= 0)
    selectArgRow(firstShownRow);
  // Between beginUpdate and endUpdate painting stays off if it was off before, and endUpdate turns
  // it on again.
  setUpdatesEnabled(wasUpdatesEnabled || !myIsUpdating);
  if (isRepaint)
  {
    viewport()->update();
    update();
  }
  updateArgSelection();
}

void RyQArgTable::selectArgRow(int row)
{
  if (row < 0 || row >= rowCount())
    return;
  selectRow(row);
  // The current cell goes to the value column, where edits happen, or to the name column when the
  // table is not editable.
  setCurrentCell(row, myIsEditable ? VALUE_COLUMN : NAME_COLUMN);
}

// Announces the current row if it differs from the last one announced. A hidden current row
// changes nothing, and with no visible rows the selection counts as cleared.
void RyQArgTable::updateArgSelection()
{
  const int candidate = myNumVisibleRows > 0 ? currentRow() : -1;
  if ((candidate >= 0 && isRowHidden(candidate)) || candidate == myCurrentArgRow)
    return;
  // Set before the signals, so a slot that calls back into the table, for example
  // validateCurrentRow, already works on the new row.
  myCurrentArgRow = candidate;
  if (candidate < 0)
  {
    emit argSelectionCleared();
  }
  else
  {
    emit argSelected(cellText(candidate, NAME_COLUMN), cellText(candidate, DESCRIPTION_COLUMN),
                     cellText(candidate, TYPE_COLUMN), cellText(candidate, PRIORITY_COLUMN),
                     cellText(candidate, SECTION_COLUMN));
    QTableWidgetItem *value = item(candidate, VALUE_COLUMN);
    if (value != nullptr)
      scrollToItem(value);
  }
  viewport()->update();
}

void RyQArgTable::handleGotFocus()
{
  if (!myIsUpdating && updatesEnabled())
    viewport()->update();
}

void RyQArgTable::handleLostFocus() { viewport()->update(); }

void RyQArgTable::showEvent(QShowEvent *event)
{
  horizontalScrollBar()->setValue(0);
  RyQTable::showEvent(event);
}

// The current cell can lie in a row that setPriority has hidden, and no editor may open there.
bool RyQArgTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
  if (index.isValid() && isRowHidden(index.row()))
    return false;
  return RyQTable::edit(index, trigger, event);
}

// ---- Editing and checks ------------------------------------------------------

void RyQArgTable::setModified(bool isModified)
{
  // Returning early leaves no row marks behind, because the places that mark a row also set this
  // flag.
  if (isModified == myIsModified)
    return;
  myIsModified = isModified;
  // Clearing takes the marks off all rows. Setting the flag marks no row, which is left to the
  // caller.
  if (!isModified)
  {
    for (int row = 0; row < rowCount(); ++row)
    {
      setCellText(row, MODIFIED_COLUMN, QString());
      auto *cell = dynamic_cast<RyQTableEditItem *>(item(row, VALUE_COLUMN));
      if (cell != nullptr)
        cell->setModified(false);
    }
  }
  emit modificationChanged(isModified);
}

void RyQArgTable::setEditable(bool isEditable)
{
  myIsEditable = isEditable;
  setColumnReadOnly(VALUE_COLUMN, !isEditable);
}

void RyQArgTable::setRequireImportantStrings(bool isRequired)
{
  // Affects only strings of priority 0, in readStringValue.
  myIsRequireImportantStrings = isRequired;
}

// A row of -1 names no cell. The change is then credited to the announced row, provided its editor
// is of the kind that is always open.
void RyQArgTable::handleValueChanged(int row, int column)
{
  if (row == -1)
  {
    auto *current = dynamic_cast<RyQTableEditItem *>(item(myCurrentArgRow, VALUE_COLUMN));
    if (current == nullptr || current->editType() != RyQTableEditItem::Always)
      return;
    row = myCurrentArgRow;
    column = VALUE_COLUMN;
  }
  auto *cell = dynamic_cast<RyQTableEditItem *>(item(row, column));
  // Plain cells, such as those of the modified column, fail the cast, and text set by the program
  // without the item's modified flag is ignored. So filling the table does not count as an edit.
  if (cell == nullptr || !cell->isModified())
    return;
  setCellText(row, MODIFIED_COLUMN, QString::fromLatin1(MODIFIED_MARK));
  setModified(true);
}

// myCurrentArgRow still names the row being left, so that row is the one checked. Only if it
// passes does updateArgSelection move on to the new row. On the first selection it is -1, which
// readValue accepts.
void RyQArgTable::handleCurrentChanged(int row, int column)
{
  if (myIsUpdating || row < 0)
    return;
  if (isSeparatorType(argType(row)))
  {
    // Looks for a visible row below first, then above. setCurrentCell enters this slot again with
    // the row found, and that inner call does the check, so nothing more is done here.
    int target = -1;
    for (int below = row + 1; below < rowCount() && target < 0; ++below)
      if (!isRowHidden(below))
        target = below;
    for (int above = row - 1; above >= 0 && target < 0; --above)
      if (!isRowHidden(above))
        target = above;
    if (target >= 0)
      setCurrentCell(target, column);
    return;
  }
  if (row == myCurrentArgRow && column == VALUE_COLUMN)
    return;
  if (readValue(myCurrentArgRow, argType(myCurrentArgRow), nullptr, true))
    updateArgSelection();
}

bool RyQArgTable::validateCurrentRow() { return validateRow(myCurrentArgRow); }

// With a null argument the value is checked but stored nowhere. An empty value cell can still be
// filled from the default on the way.
bool RyQArgTable::validateRow(int row) { return readValue(row, argType(row), nullptr, true); }

// Brings the value cell up to date before it is read. Text in an open editor may not have reached
// the item yet, so it is copied first. An empty value then takes the default: with a default of
// "5" the cell itself becomes "5". Without a default it stays empty.
QString RyQArgTable::valueTextToCheck(int row)
{
  auto *cell = dynamic_cast<RyQTableEditItem *>(item(row, VALUE_COLUMN));
  if (cell != nullptr && cell->editType() == RyQTableEditItem::WhenCurrent)
  {
    QWidget *editor = indexWidget(model()->index(row, VALUE_COLUMN));
    if (editor != nullptr)
      cell->setContentFromEditor(editor);
  }
  const QString text = cellText(row, VALUE_COLUMN);
  if (!text.isNull())
    return text;
  const QString fallback = cellText(row, DEFAULT_COLUMN);
  if (!fallback.isNull())
  {
    if (cell != nullptr)
      cell->setText(fallback);
    else
      setCellText(row, VALUE_COLUMN, fallback);
  }
  return fallback;
}

// Checks a row and, if an argument is given, stores the value in it. A null error text means
// accepted. Rows outside the table, separators and types without a reader pass unchecked.
bool RyQArgTable::readValue(int row, int type, RyConfigArg *arg, bool isShowErrors)
{
  if (row < 0 || row >= rowCount() || isSeparatorType(argType(row)))
    return true;
  // The result can be dropped because the readers below take the text from the cell again, so this
  // call has to come first.
  valueTextToCheck(row);
  QString errorText;
  switch (type)
  {
  case RyConfigArg::INT:
    readIntValue(row, arg, &errorText);
    break;
  case RyConfigArg::DOUBLE:
    readDoubleValue(row, arg, &errorText);
    break;
  case RyConfigArg::STRING:
    readStringValue(row, arg, &errorText);
    break;
  case RyConfigArg::BOOL:
    readBoolValue(row, arg, &errorText);
    break;
  default:
    break;
  }
  if (isShowErrors && !errorText.isNull())
    showValueError(row, errorText);
  return errorText.isNull();
}

void RyQArgTable::showValueError(int row, const QString &errorText)
{
  // Plain text keeps a parameter name or value that contains markup from being rendered.
  RyQMessageBox::warning(this, tr("Invalid Parameter"), errorText, tr("&OK"), QString(),
                         QString(), 0, 0, Qt::PlainText);
  // The return to the cell is posted and not done at once, because this can run inside the slot
  // for a current cell change. The event is handled after that change has finished.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(RETURN_TO_CELL_SIGNAL,
                                                           new QVariant(row),
                                                           new QVariant(int(VALUE_COLUMN))));
}

void RyQArgTable::customEvent(QEvent *event)
{
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == RETURN_TO_CELL_SIGNAL)
  {
    // When the refused row is still the announced one, handleCurrentChanged sees its value cell
    // and returns at once, so the same warning does not appear a second time.
    if (signalEvent->getSignalParam() != nullptr && signalEvent->getSignalParam2() != nullptr)
      setCurrentCell(signalEvent->getSignalParam()->toInt(),
                     signalEvent->getSignalParam2()->toInt());
    return;
  }
  RyQTable::customEvent(event);
}

namespace
{
/// The checks common to whole and real numbers: the value text converted,
/// then compared with the bounds that convert.  Returns the error text, a
/// null text when the value is accepted.
template <typename Number, typename Convert>
QString checkNumber(const QString &name, const QString &valueText, const QString &minText,
                    const QString &maxText, const QString &conversionError, Convert convert,
                    Number *value)
{
  // The number is written to *value even when a later check refuses it, so callers use it only if
  // the returned text is null.
  bool ok = false;
  *value = convert(RyQArgTable::VALUE_COLUMN, valueText, &ok);
  if (!ok)
  {
    // Both arguments go into one arg() call, so a "%2" inside the name is not replaced by the
    // value text.
    if (!RyQ::isStringEmpty(valueText))
      return conversionError.arg(name, valueText);
    return QCoreApplication::translate("RyQArgTable", "%1: The value field cannot be blank.")
      .arg(name);
  }
  const QString between =
    QCoreApplication::translate("RyQArgTable", "%1: The value must be between %2 and %3.");
  if (!RyQ::isStringEmpty(minText))
  {
    bool minOk = false;
    const Number minValue = convert(RyQArgTable::MIN_COLUMN, minText, &minOk);
    // A bound that cannot be converted is logged and then treated as absent; it does not make the
    // value fail.
    if (!minOk)
    {
      qDebug("RyQArgTable::readValue() %s error converting min %s to a number",
             RyLog::escaped(qUtf8Printable(name)).c_str(),
             RyLog::escaped(qUtf8Printable(minText)).c_str());
    }
    else if (*value < minValue)
    {
      if (RyQ::isStringEmpty(maxText))
        return QCoreApplication::translate("RyQArgTable",
                                           "%1: The value must be greater than %2.")
          .arg(name, minText);
      // Bounds are inclusive, as only a strictly smaller or larger value is refused. With 1 and 10
      // the value 10 passes, and 0 gives "between 1 and 10". With one bound alone the message
      // names just that one.
      return between.arg(name, minText, maxText);
    }
  }
  if (!RyQ::isStringEmpty(maxText))
  {
    bool maxOk = false;
    const Number maxValue = convert(RyQArgTable::MAX_COLUMN, maxText, &maxOk);
    if (!maxOk)
    {
      qDebug("RyQArgTable::readValue() %s error converting max %s to a number",
             RyLog::escaped(qUtf8Printable(name)).c_str(),
             RyLog::escaped(qUtf8Printable(maxText)).c_str());
    }
    else if (*value > maxValue)
    {
      if (RyQ::isStringEmpty(minText))
        return QCoreApplication::translate("RyQArgTable", "%1: The value must be less than %2.")
          .arg(name, maxText);
      return between.arg(name, minText, maxText);
    }
  }
  return QString();
}
} // namespace

bool RyQArgTable::readIntValue(int row, RyConfigArg *arg, QString *errorText)
{
  int value = 0;
  // Base 0 makes the prefix choose the base, for the value and its bounds alike: "0x1F" reads as
  // 31 and "010" as 8.
  const QString error = checkNumber<int>(
    paramName(row), cellText(row, VALUE_COLUMN), cellText(row, MIN_COLUMN),
    cellText(row, MAX_COLUMN), tr("%1: Error converting \"%2\" to an integer."),
    [](int, const QString &text, bool *ok) { return text.toInt(ok, 0); }, &value);
  if (errorText != nullptr)
    *errorText = error;
  if (error.isNull() && arg != nullptr)
    arg->setInt(value);
  return error.isNull();
}

bool RyQArgTable::readDoubleValue(int row, RyConfigArg *arg, QString *errorText)
{
  double value = 0;
  // The converter ignores the text and asks the item for its exact number; the text serves for the
  // blank tests and messages. With a minimum of 0.12345678 shown as 0.123457, that same value
  // would fall below the shown text, yet it passes against the stored number.
  const QString error = checkNumber<double>(
    paramName(row), cellText(row, VALUE_COLUMN), cellText(row, MIN_COLUMN),
    cellText(row, MAX_COLUMN),
    tr("%1: Error converting \"%2\" to a floating point (double) number."),
    [this, row](int column, const QString &, bool *ok) {
      return RyQTableDoubleItem::number(item(row, column), ok);
    },
    &value);
  if (errorText != nullptr)
    *errorText = error;
  if (error.isNull() && arg != nullptr)
    arg->setDouble(value);
  return error.isNull();
}

bool RyQArgTable::readStringValue(int row, RyConfigArg *arg, QString *errorText)
{
  if (errorText != nullptr)
    *errorText = QString();
  // The check for a required string needs the argument's priority, so it does not run when a row
  // is only validated.
  if (arg == nullptr)
    return true;
  const QString text = cellText(row, VALUE_COLUMN);
  if (myIsRequireImportantStrings && text.isEmpty() && arg->getPriority() == 0)
  {
    if (errorText != nullptr)
      *errorText = tr("%1: The value field cannot be blank.").arg(paramName(row));
    return false;
  }
  std::string value;
  RyQ::toStdString(&value, text);
  arg->setString(value.c_str());
  return true;
}

// Any text is accepted, as fromText turns it into true or false, so this never reports an error.
bool RyQArgTable::readBoolValue(int row, RyConfigArg *arg, QString *errorText)
{
  if (errorText != nullptr)
    *errorText = QString();
  if (arg != nullptr)
    arg->setBool(RyQTableBoolItem::fromText(cellText(row, VALUE_COLUMN)));
  return true;
}
