/*
 * Shows a table of request intervals, one row per kind of data, and writes the edited values into
 * a RyQClientRobotUserPrefs. setClientRobotUserPrefs() rebuilds the rows from the preferences and
 * the current robot's toolkit. Edits then stay as cell text until savePrefs() stores them. A
 * negative interval in the preferences is a blank cell, 0 is a valid value of its own, and other
 * numbers must lie from MIN_INTERVAL to MAX_INTERVAL. Both verifyInput() and savePrefs() read
 * cells through intervalOf(), and verifyInput() has to come first because savePrefs() stores
 * unusable text as -1.
 */
#include "RyQClientRobotAdvancedPrefsBox.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QVBoxLayout>

#include "RyQCameraCollectionData.h"
#include "RyQClientDataTypes.h"
#include "RyQClientRobotPrefsBox.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQMessageBox.h"
#include "RyQRobotToolkit.h"
#include "RyQTable.h"
#include "RyQTableIntItem.h"

namespace {
// The hidden key travels with its row, so savePrefs() can still match an interval to its data type
// after the rows are sorted by display name.
constexpr int KEY_COLUMN = 0;
constexpr int NAME_COLUMN = 1;
constexpr int INTERVAL_COLUMN = 2;

/// Takes an interval as a complete value when it lies in the range, and
/// also when it is empty (the built-in interval) or 0 (the data is not
/// sent): an editor that held these back as half-typed numbers would keep
/// the user from ever choosing them.
class IntervalValidator : public QIntValidator
{
public:
  IntervalValidator(int bottom, int top) : QIntValidator(bottom, top, nullptr) {}

  State validate(QString &input, int &position) const override
  {
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("0"))
      return Acceptable;
    return QIntValidator::validate(input, position);
  }
};

/// The interval cell: a number cell whose editor accepts the two values
/// outside the range that an interval may have.
class IntervalItem : public RyQTableIntItem
{
public:
  using RyQTableIntItem::RyQTableIntItem;

  QWidget *createEditor() override
  {
    // The limits are read when an editor is made, not when the cell is, so the setRange() call
    // that follows construction in addIntervalRow() still counts.
    return createLineEditor(new IntervalValidator(myMinValue, myMaxValue));
  }
};
} // namespace

RyQClientRobotAdvancedPrefsBox::RyQClientRobotAdvancedPrefsBox(RyQClientRobotUserPrefs *prefs,
                                                               QWidget *parent, const char *name)
  : RyQUserPrefsBox(prefs, parent, name)
{
  myLayout->setContentsMargins(15, 15, 15, 15);
  myLayout->setSpacing(20);
  if (prefs == nullptr)
  {
    // Without a set from the caller the box works on a copy, so its savePrefs() changes that copy
    // and not the persistent preferences.
    prefs = new RyQClientRobotUserPrefs(false, this);
    prefs->copyFrom(getPersistentPrefs());
  }
  myTable = new RyQTable(1, 3, this, "intervalTable");
  myTable->setHorizontalHeaderLabels({tr("Data"), tr("Data"), tr("Refresh Rate (msecs)")});
  myTable->setColumnHidden(KEY_COLUMN, true);
  myTable->setColumnReadOnly(KEY_COLUMN, true);
  myTable->setColumnReadOnly(NAME_COLUMN, true);
  myTable->horizontalHeader()->setSectionResizeMode(INTERVAL_COLUMN, QHeaderView::Stretch);
  myTable->verticalHeader()->hide();
  connect(myTable, &RyQTable::valueChanged, this,
          &RyQClientRobotAdvancedPrefsBox::handleTableValueChanged);
  myLayout->addWidget(myTable);
  adjustSize();
  myUserPrefs = nullptr;
  setClientRobotUserPrefs(prefs);
}

RyQClientRobotAdvancedPrefsBox::~RyQClientRobotAdvancedPrefsBox() = default;

QString RyQClientRobotAdvancedPrefsBox::getTitle() { return tr("&Advanced Comm"); }

RyQUserPrefs *RyQClientRobotAdvancedPrefsBox::getPersistentPrefs()
{
  return RyQClientRobotPrefsBox::findPersistentPrefs();
}

void RyQClientRobotAdvancedPrefsBox::setUserPrefs(RyQUserPrefs *userPrefs)
{
  // A null pointer or preferences of another class both become null here, which empties the table.
  setClientRobotUserPrefs(dynamic_cast<RyQClientRobotUserPrefs *>(userPrefs));
}

RyQClientRobotUserPrefs *RyQClientRobotAdvancedPrefsBox::getClientRobotUserPrefs()
{
  return dynamic_cast<RyQClientRobotUserPrefs *>(myUserPrefs);
}

// Rebuilds the whole table, so cell text not yet saved is dropped. The pointer itself is kept, not
// a copy, and it is stored before the toolkit check so that getClientRobotUserPrefs() answers even
// when the current robot has no toolkit.
void RyQClientRobotAdvancedPrefsBox::setClientRobotUserPrefs(RyQClientRobotUserPrefs *prefs)
{
  myUserPrefs = prefs;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(RyQEnv::getIt()->getCurrentRobotId());
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  // Painting is off while rows come and go; every return below this point has to turn it on again.
  myTable->setUpdatesEnabled(false);
  myTable->setRowCount(0);
  if (prefs == nullptr)
  {
    myTable->setUpdatesEnabled(true);
    myTable->show();
    return;
  }
  RyQClientDataTypes *types = RyQClientDataTypes::getIt();
  const QStringList keys = prefs->getRequestIntervalTypes();
  // This is an upper bound, since setItem() needs an existing row and skipped keys use none. With
  // 5 keys of which 2 are skipped, rows 0 to 2 are filled and row ends at 3; the spare rows go
  // later.
  myTable->setRowCount(static_cast<int>(keys.count()));
  int row = 0;
  // Keys that already have a row, so that a camera type also listed in the preferences is not
  // shown twice.
  QStringList shown;
  for (const QString &key : keys)
  {
    // Custom types are listed whether or not the robot reports them; other types need the robot to
    // have the data.
    if (!types->isCustomType(key) && !toolkit->hasData(key))
      continue;
    // Getting the key itself back is taken to mean that no display name is known, and the map
    // prototypes are then asked for one.
    QString displayName = types->getDisplayName(key);
    if (displayName == key && toolkit->getPrototypeMgr() != nullptr)
      displayName = toolkit->getPrototypeMgr()->toDisplay(key);
    if (displayName.isEmpty())
    {
      qDebug("RyQClientRobotAdvancedPrefsBox::setUserPrefs() could not find display for %s",
             qUtf8Printable(key));
      // A type without a row keeps its stored interval, because savePrefs() only goes through the
      // rows.
      continue;
    }
    shown.append(key);
    addIntervalRow(row++, key, displayName, prefs);
  }
  // Each camera's position data and pictures have their own intervals.
  if (RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData())
  {
    const auto addCameraRow = [&](const QString &key, const QString &displayName) {
      if (key.isEmpty() || shown.contains(key))
        return;
      shown.append(key);
      // Makes room for exactly one more row. After skipped keys this may shrink the table, as from
      // 5 rows to 4 when row is 3, but only unfilled rows are lost.
      myTable->setRowCount(row + 1);
      addIntervalRow(row++, key, displayName, prefs);
    };
    for (const QString &camera : cameras->getCameraNames())
    {
      const QString name = cameras->getDisplayName(camera);
      if (cameras->getCameraData(camera) != nullptr)
        addCameraRow(cameras->getDataTypeName(camera, QStringLiteral("getCameraData"), false),
                     tr("%1 Data").arg(name));
      if (cameras->getVideoData(camera) != nullptr)
      {
        // The last argument selects between two picture types of the same camera, each with an
        // interval of its own.
        addCameraRow(cameras->getDataTypeName(camera, QStringLiteral("getPicture"), false),
                     tr("%1 Video").arg(name));
        addCameraRow(cameras->getDataTypeName(camera, QStringLiteral("getPicture"), true),
                     tr("%1 Slow Video").arg(name));
      }
    }
  }
  myTable->setRowCount(row);
  // Sorting has to wait until the table is full, because row serves as an index during filling and
  // a sort would move the rows under it.
  myTable->sortColumn(NAME_COLUMN, true, true);
  myTable->setUpdatesEnabled(true);
  myTable->update();
}

// The row must already exist. The table takes ownership of the three items.
void RyQClientRobotAdvancedPrefsBox::addIntervalRow(int row, const QString &key,
                                                    const QString &displayName,
                                                    RyQClientRobotUserPrefs *prefs)
{
  myTable->setItem(row, KEY_COLUMN, new QTableWidgetItem(key));
  myTable->setItem(row, NAME_COLUMN, new QTableWidgetItem(displayName));
  const int interval = prefs->getRequestInterval(key);
  // A negative interval is not passed on as a number, so the user sees a blank cell and not -1;
  // intervalOf() later turns the blank back into -1.
  auto *cell = interval >= 0
                   ? new IntervalItem(myTable, RyQTableEditItem::OnTyping, interval)
                   : new IntervalItem(myTable, RyQTableEditItem::OnTyping);
  cell->setRange(MIN_INTERVAL, MAX_INTERVAL);
  if (interval < 0)
    cell->setText(QString());
  myTable->setItem(row, INTERVAL_COLUMN, cell);
}

void RyQClientRobotAdvancedPrefsBox::handleTableValueChanged(int row, int column)
{
  // Only a log entry is made here; the preferences stay unchanged until savePrefs().
  if (column != INTERVAL_COLUMN)
    return;
  auto *cell = dynamic_cast<RyQTableEditItem *>(myTable->item(row, column));
  qDebug("RyQClientRobotAdvancedPrefsBox::handleTableValueChanged text = %s",
         cell != nullptr ? qUtf8Printable(cell->text()) : "NULL");
}

// Turns cell text into an interval. The result is -1 for blank text and for bad text alike, so
// only isValid tells them apart: " 0 " gives 0 and valid, "" gives -1 and valid, "abc" gives -1
// and not valid. isValid must not be null.
int RyQClientRobotAdvancedPrefsBox::intervalOf(const QString &text, bool *isValid)
{
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty())
  {
    *isValid = true;
    return -1;
  }
  bool ok = false;
  // A number too large for an int also clears ok, so it is rejected like any other bad text.
  const int value = trimmed.toInt(&ok);
  *isValid = ok && (value == 0 || (value >= MIN_INTERVAL && value <= MAX_INTERVAL));
  return *isValid ? value : -1;
}

// Checks each row and returns true when all can be saved. A missing cell counts as blank and
// therefore as valid.
bool RyQClientRobotAdvancedPrefsBox::verifyInput(bool isTellUser)
{
  QStringList badNames;
  for (int row = 0; row < myTable->rowCount(); ++row)
  {
    QTableWidgetItem *cell = myTable->item(row, INTERVAL_COLUMN);
    bool isValid = true;
    intervalOf(cell != nullptr ? cell->text() : QString(), &isValid);
    if (isValid)
      continue;
    // Without a message to build, the first bad row settles the answer; otherwise the loop goes on
    // so that the warning can name every bad row.
    if (!isTellUser)
      return false;
    QTableWidgetItem *name = myTable->item(row, NAME_COLUMN);
    badNames.append(QStringLiteral("\t%1\n").arg(name != nullptr ? name->text() : QString()));
  }
  if (badNames.isEmpty())
    return true;
  const QString fields = (badNames.count() == 1 ? tr("Please correct the following field:\n%1")
                                                : tr("Please correct the following fields:\n%1"))
                             .arg(badNames.join(QString()));
  // The field list is filled in last, so a percent sign in a display name is not mistaken for a
  // placeholder. Plain text keeps its tabs and line breaks and shows names literally.
  RyQMessageBox::warning(
      this, tr("%1 - Invalid Interval").arg(RyQEnv::getIt()->getAppName()),
      tr("Each interval must be between %1 and %2 (msecs), or must be\nset to 0 (zero) to "
         "indicate that the data should not be sent.\n\n%3\n")
          .arg(MIN_INTERVAL)
          .arg(MAX_INTERVAL)
          .arg(fields),
      tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  return false;
}

// Stores every row, changed or not. A blank cell is stored as -1, which brings back the built-in
// interval.
void RyQClientRobotAdvancedPrefsBox::savePrefs()
{
  RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
  if (prefs == nullptr)
    return;
  for (int row = 0; row < myTable->rowCount(); ++row)
  {
    QTableWidgetItem *keyItem = myTable->item(row, KEY_COLUMN);
    QTableWidgetItem *cell = myTable->item(row, INTERVAL_COLUMN);
    if (keyItem == nullptr)
      continue;
    bool isValid = true;
    const int interval = intervalOf(cell != nullptr ? cell->text() : QString(), &isValid);
    // This condition governs the log only; clearing a cell is stored below without an entry.
    if (interval >= 0 && interval != prefs->getRequestInterval(keyItem->text()))
      qDebug("RyQClientRobotAdvancedPrefsBox::savePrefs() new %s interval = %i",
             qUtf8Printable(keyItem->text()), interval);
    prefs->setRequestInterval(keyItem->text(), interval);
  }
}

// Refills the table from the set in use, which discards cell edits made since the last save.
void RyQClientRobotAdvancedPrefsBox::resetPrefs() { setUserPrefs(myUserPrefs); }
