/*
 * Shows one directory of a RyQDirData as a sortable table, with optional widgets for moving
 * between folders, typing a file name and choosing a filter. A navigation handler sets
 * myPendingPath (empty when moving up), asks the data to move and waits for its cdComplete signal.
 * handleCdComplete() then either rebuilds the combo box and table or returns to the last good
 * path, while refreshes end in handleRefreshComplete(). Data that is not initialized yet is only
 * watched, and connectDirData() joins it to the box once it is. Picked files leave the box through
 * the fileSelected signal.
 */
#include "RyQDirBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "RyLog.h"
#include "RyQDirData.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"

namespace {

const char *const ICON_FOLDER = "file/";
const int ENTRY_ROLE = Qt::UserRole + 1;
// Combo box lines keep their full path under this role, because their visible text is indented and
// shows only the last path component. handleDirComboBoxActivated() reads it back.
const int PATH_ROLE = Qt::UserRole + 2;

/// A cell that sorts by its key text rather than by what it shows.
class KeyItem : public QTableWidgetItem
{
public:
  KeyItem(const QString &text, const QString &key) : QTableWidgetItem(text), myKey(key)
  {
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  bool operator<(const QTableWidgetItem &other) const override
  {
    // An item of another class has no key, so the comparison falls back to the shown text. Keys
    // are compared without regard to letter case.
    const KeyItem *otherKey = dynamic_cast<const KeyItem *>(&other);
    return (otherKey != nullptr) ? myKey.compare(otherKey->myKey, Qt::CaseInsensitive) < 0
                                 : QTableWidgetItem::operator<(other);
  }
  QString myKey;
};

/// The name cell: it keeps a guarded reference to its entry.
class FileItem : public KeyItem
{
public:
  FileItem(RyQFileData *fileData, const QString &text, const QString &key)
    : KeyItem(text, key), myFileData(fileData)
  {
  }
  // Becomes null by itself when the entry is destroyed, so a row that outlives its entry yields
  // null from rowFileData() rather than a dangling pointer.
  QPointer<RyQFileData> myFileData;
};

QIcon fileIcon(const char *name)
{
  return RyQEnv::getIt()->getIconSet(QString::fromLatin1(name), QString::fromLatin1(ICON_FOLDER));
}

} // namespace

// Creates only the widgets whose flag is set. The pointers of the others stay null, which is why
// the methods below test them before use. The filter is set up before the data is attached, so
// that it is in place when the first rows are built.
RyQDirBox::RyQDirBox(RyQDirData *dirData, bool isMultiSelection, int flags, QWidget *parent,
                     const char *name)
  : QWidget(parent), myCurrentRoot(-1), myCurrentFilter(-1), myLayout(new QGridLayout(this)),
    myLookInLabel(nullptr), myDirComboBox(nullptr), myCdUpButton(nullptr),
    myDeleteButton(nullptr), myFileTable(nullptr), myFileNameLabel(nullptr),
    myFileNameEdit(nullptr), myFilterComboBox(nullptr), myIsFirstShow(true)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  myLayout->setContentsMargins(0, 0, 0, 0);
  myLayout->setSpacing(6);
  if ((flags & LOOK_IN) != 0)
  {
    myLookInLabel = new QLabel(tr("Look in:"), this);
    myDirComboBox = new QComboBox(this);
    myDirComboBox->setEditable(false);
    myDirComboBox->setMinimumWidth(200);
    myLayout->addWidget(myLookInLabel, 0, 0);
    myLayout->addWidget(myDirComboBox, 0, 1);
    connect(myDirComboBox, qOverload<int>(&QComboBox::activated), this,
            &RyQDirBox::handleDirComboBoxActivated);
  }
  if ((flags & CD_UP) != 0)
  {
    myCdUpButton = new QToolButton(this);
    myCdUpButton->setIcon(fileIcon("cd_up.png"));
    myCdUpButton->setAutoRaise(true);
    myCdUpButton->setToolTip(tr("Change directory up"));
    myLayout->addWidget(myCdUpButton, 0, 2);
    connect(myCdUpButton, &QToolButton::clicked, this, &RyQDirBox::handleCdUp);
  }
  if ((flags & DELETE_BUTTON) != 0)
  {
    myDeleteButton = new QToolButton(this);
    myDeleteButton->setIcon(fileIcon("delete.png"));
    myDeleteButton->setAutoRaise(true);
    myDeleteButton->setToolTip(tr("Delete selected files"));
    myLayout->addWidget(myDeleteButton, 0, 3);
    connect(myDeleteButton, &QToolButton::clicked, this, &RyQDirBox::deleteButtonClicked);
  }
  // Next free grid row below the top line. With a table the file name goes to row 2 and the filter
  // to row 3; without one they move up to rows 1 and 2.
  int row = 1;
  if ((flags & FILE_TABLE) != 0)
  {
    myFileTable = new QTableWidget(0, 4, this);
    myFileTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    myFileTable->setShowGrid(false);
    myFileTable->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the list for the file name field, as in any file chooser;
    // the arrow keys move within it.
    myFileTable->setTabKeyNavigation(false);
    // Hidden column that marks directories with a non-empty text; setAllSelected() reads it.
    myFileTable->setColumnHidden(IS_DIR_COLUMN, true);
    myFileTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    myFileTable->setSelectionMode(isMultiSelection ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
    myFileTable->verticalHeader()->hide();
    myFileTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    myFileTable->setHorizontalHeaderLabels({tr("Name"), tr("Size"), tr("Date Modified"), QString()});
    // Set before sorting is switched on, because setSortingEnabled(true) sorts at once by whatever
    // section and order the header shows.
    myFileTable->horizontalHeader()->setSortIndicator(NAME_COLUMN, Qt::AscendingOrder);
    myFileTable->setSortingEnabled(true);
    myFileTable->resize(200, 300);
    // Routes the table's key presses through eventFilter(), which handles Return, Enter and
    // Delete.
    myFileTable->installEventFilter(this);
    auto *box = new QHBoxLayout;
    box->addWidget(myFileTable);
    myLayout->addLayout(box, 1, 0, 1, 5);
    myLayout->setRowStretch(1, 3);
    myLayout->setColumnStretch(4, 3);
    connect(myFileTable, &QTableWidget::cellDoubleClicked, this,
            [this](int tableRow, int) { activateTableRow(tableRow); });
    // Connected ahead of the selectionChanged signal below. Slots run in the order of connection,
    // so the file name field and the delete button are up to date before outside listeners hear of
    // the change.
    connect(myFileTable, &QTableWidget::itemSelectionChanged, this,
            &RyQDirBox::handleTableSelectionChanged);
    connect(myFileTable, &QTableWidget::itemSelectionChanged, this, &RyQDirBox::selectionChanged);
    row = 2;
  }
  if ((flags & FILE_NAME) != 0)
  {
    myFileNameLabel = new QLabel(tr("File Name:"), this);
    myFileNameEdit = new QLineEdit(this);
    myFileNameEdit->setMinimumWidth(200);
    myLayout->addWidget(myFileNameLabel, row, 0);
    myLayout->addWidget(myFileNameEdit, row, 1);
    connect(myFileNameEdit, &QLineEdit::textChanged, this, &RyQDirBox::editedFileNameChanged);
    connect(myFileNameEdit, &QLineEdit::returnPressed, this,
            &RyQDirBox::handleFileNameEditReturnPressed);
    ++row;
  }
  if ((flags & FILE_FILTER) != 0)
  {
    myLayout->addWidget(new QLabel(tr("Files of Type:"), this), row, 0);
    myFilterComboBox = new QComboBox(this);
    myFilterComboBox->setEditable(false);
    myFilterComboBox->setMinimumWidth(200);
    myLayout->addWidget(myFilterComboBox, row, 1);
    connect(myFilterComboBox, qOverload<int>(&QComboBox::activated), this,
            &RyQDirBox::handleFilterComboBoxActivated);
  }
  ensureFilters();
  setDirData(dirData, true);
}

RyQDirBox::~RyQDirBox() = default;

RyQDirData *RyQDirBox::getDirData() { return myDirData.data(); }

// Installs a filter that matches every name, but only if none is set and there is a combo box to
// show it. Without the combo box myCurrentFilter stays -1, which isFileShown() takes as no
// filtering.
void RyQDirBox::ensureFilters()
{
  if (myCurrentFilter == -1 && myFilterComboBox != nullptr)
    setFilters(tr("All files (*.*)"), QStringLiteral("*"));
}

// Passing the data already held does nothing, so connections are not doubled. Data that is
// replaced loses all its connections to this box first, or its late replies would still change the
// table.
void RyQDirBox::setDirData(RyQDirData *dirData, bool refresh)
{
  if (dirData == myDirData.data())
    return;
  if (!myDirData.isNull())
    disconnect(myDirData.data(), nullptr, this, nullptr);
  myDirData = dirData;
  if (dirData == nullptr)
    return;
  connect(dirData, &QObject::destroyed, this, &RyQDirBox::handleDataDestroyed);
  if (dirData->isInitialized())
  {
    connectDirData(refresh);
    return;
  }
  connect(dirData, &RyQDataSubject::initialized, this, &RyQDirBox::handleInitialized);
  // Until a listing succeeds the box shows nothing; a listing that fails
  // on this side meanwhile (the first one too) is told all the same.
  connect(dirData, &RyQDirData::cdComplete, this, &RyQDirBox::handleListingEndedBeforeInit);
  connect(dirData, &RyQDirData::refreshComplete, this,
          &RyQDirBox::handleListingEndedBeforeInit);
  // The signal for this error may have been sent before the connections above were made, so the
  // handler is called by hand. It goes through the event loop because showListingError() says
  // nothing while the box is hidden, as it is during construction.
  if (!dirData->listingError().isEmpty())
    QTimer::singleShot(0, this, &RyQDirBox::handleListingEndedBeforeInit);
}

// Ends the waiting stage. The temporary connections must go, since from here on handleCdComplete()
// and handleRefreshComplete() deal with the same two signals. A refresh is requested whatever was
// passed to setDirData().
void RyQDirBox::handleInitialized()
{
  if (!myDirData.isNull())
  {
    disconnect(myDirData.data(), &RyQDataSubject::initialized, this,
               &RyQDirBox::handleInitialized);
    disconnect(myDirData.data(), &RyQDirData::cdComplete, this,
               &RyQDirBox::handleListingEndedBeforeInit);
    disconnect(myDirData.data(), &RyQDirData::refreshComplete, this,
               &RyQDirBox::handleListingEndedBeforeInit);
  }
  connectDirData(true);
}

void RyQDirBox::handleListingEndedBeforeInit()
{
  if (!myDirData.isNull() && !myDirData->isInitialized())
    showListingError();
}

// Returns true only if a message was really shown. handleCdComplete() relies on this to decide
// whether its own general message is still needed.
bool RyQDirBox::showListingError()
{
  // The data is shared by every view of the robot's files: a hidden one
  // (a file chooser kept for later) tells nothing.
  const QString text = myDirData.isNull() ? QString() : myDirData->listingError();
  if (text.isEmpty() || !isVisible())
    return false;
  RyQMessageBox::information(this, RyQEnv::getIt()->getAppName(), text, tr("OK"), QString(),
                             QString(), 0, -1, Qt::PlainText);
  return true;
}

// Root labels are collected before updateDirList(), which looks up the current root's index in
// them. The table is not filled here: its rows come when the refresh reports back to
// handleRefreshComplete(). The unique connections keep a second call from making each handler run
// twice.
void RyQDirBox::connectDirData(bool refresh)
{
  if (!RYQ_ASSERT(!myDirData.isNull()))
    return;
  setEnabled(true);
  connect(myDirData.data(), &RyQDataSubject::dataChanged, this, &RyQDirBox::handleDataChanged,
          Qt::UniqueConnection);
  connect(myDirData.data(), &RyQDirData::cdComplete, this, &RyQDirBox::handleCdComplete,
          Qt::UniqueConnection);
  connect(myDirData.data(), &RyQDirData::refreshComplete, this,
          &RyQDirBox::handleRefreshComplete, Qt::UniqueConnection);
  myRootLabels.clear();
  for (RyQFileData *root : myDirData->rootList())
    myRootLabels.append(getRootLabel(root->filePath()));
  handleDataChanged();
  updateDirList();
  if (refresh)
    myDirData->refresh();
}

int RyQDirBox::numSelections()
{
  if (!RYQ_ASSERT(myFileTable != NULL))
    return 0;
  return static_cast<int>(myFileTable->selectedRanges().size());
}

// Testing the name cell is enough because the table selects whole rows. The result is in the order
// shown, top to bottom.
QList<int> RyQDirBox::selectedRows()
{
  QList<int> rows;
  if (myFileTable == nullptr)
    return rows;
  for (int row = 0; row < myFileTable->rowCount(); ++row)
  {
    QTableWidgetItem *item = myFileTable->item(row, NAME_COLUMN);
    if (item != nullptr && item->isSelected())
      rows.append(row);
  }
  return rows;
}

// Null if there is no table, if the row has no name cell, or if the entry behind the cell has been
// destroyed.
RyQFileData *RyQDirBox::rowFileData(int row)
{
  if (myFileTable == nullptr)
    return nullptr;
  FileItem *item = dynamic_cast<FileItem *>(myFileTable->item(row, NAME_COLUMN));
  return (item != nullptr) ? item->myFileData.data() : nullptr;
}

bool RyQDirBox::hasSelectedFile()
{
  for (int row : selectedRows())
  {
    RyQFileData *fileData = rowFileData(row);
    if (RYQ_ASSERT(fileData != NULL) && fileData->isFile())
      return true;
  }
  return false;
}

bool RyQDirBox::hasSelectedDir()
{
  for (int row : selectedRows())
  {
    RyQFileData *fileData = rowFileData(row);
    if (RYQ_ASSERT(fileData != NULL) && fileData->isDir())
      return true;
  }
  return false;
}

// Returns clones, directories included, which the caller owns and must delete. They stay valid
// when the table is rebuilt or the listing changes.
QList<RyQFileData *> RyQDirBox::getSelectedFiles()
{
  QList<RyQFileData *> result;
  if (!RYQ_ASSERT(myFileTable != NULL))
    return result;
  for (int row : selectedRows())
  {
    RyQFileData *fd = rowFileData(row);
    if (RYQ_ASSERT(fd != NULL))
      result.append(fd->clone());
  }
  return result;
}

QString RyQDirBox::getEditedFileName()
{
  return (myFileNameEdit != nullptr) ? myFileNameEdit->text() : QString();
}

// For example, 0 gives 0 KB, 1 gives 1 KB and 1025 gives 2 KB. The value is widened before 1023 is
// added, so sizes near the top of the unsigned range do not wrap round to a small number.
QString RyQDirBox::sizeText(unsigned int bytes)
{
  // Whole kilobytes, rounded up: a file that exists shows at least 1 KB
  // and 1024 bytes are exactly 1 KB.
  const unsigned long long kilobytes = (static_cast<unsigned long long>(bytes) + 1023ULL) / 1024ULL;
  return QObject::tr("%1 KB").arg(kilobytes);
}

// Reduces a path to the name of its root: "c:/temp" becomes "C:", while "/home/a:b", "maps" and
// the empty path all become "/". The leading slash is tested so that a colon inside a file name is
// not taken for a drive.
QString RyQDirBox::getRootLabel(const QString &path)
{
  const int colon = path.indexOf(QLatin1Char(':'));
  if (path.startsWith(QLatin1Char('/')) || colon < 0)
    return QStringLiteral("/");
  return path.left(colon + 1).toUpper();
}

void RyQDirBox::clear()
{
  if (myDirComboBox != nullptr)
    myDirComboBox->clear();
  clearTable();
  if (myFileNameEdit != nullptr)
    myFileNameEdit->setText(QString());
}

void RyQDirBox::clearTable()
{
  if (myFileTable != nullptr)
    myFileTable->setRowCount(0);
}

// The two strings are parallel lists separated by ";;", such as "All files (*.*);;Text (*.txt)"
// with "*;;*.txt", and one index serves both. If their counts differ, the stripped list is dropped
// and isFileShown() uses the display strings as patterns. Rows already in the table stay until its
// next rebuild, as setCurrentIndex() does not emit activated.
void RyQDirBox::setFilters(const QString &filters, const QString &strippedFilters)
{
  myCurrentFilter = -1;
  myFilterList = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  myStrippedFilterList = strippedFilters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  if (!RYQ_ASSERT(myFilterList.count() == myStrippedFilterList.count()))
    myStrippedFilterList.clear();
  if (!myFilterList.isEmpty())
    myCurrentFilter = 0;
  if (myFilterComboBox != nullptr)
  {
    myFilterComboBox->clear();
    myFilterComboBox->addItems(myFilterList);
    myFilterComboBox->setCurrentIndex(0);
  }
}

// The text must equal one of the display strings given to setFilters(). An empty or unknown one
// leaves the index at -1, so every file is shown, and the combo box keeps its old line.
void RyQDirBox::setSelectedFilter(const QString &filter)
{
  myCurrentFilter = -1;
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(filter)))
    return;
  myCurrentFilter = static_cast<int>(myFilterList.indexOf(filter));
  if (!RYQ_ASSERT(myCurrentFilter >= 0))
  {
    myCurrentFilter = -1;
    return;
  }
  if (myFilterComboBox != nullptr)
    myFilterComboBox->setCurrentIndex(myCurrentFilter);
}

void RyQDirBox::setLookInLabel(const QString &text)
{
  if (myLookInLabel != nullptr)
    myLookInLabel->setText(text);
}

void RyQDirBox::setFileNameLabel(const QString &text)
{
  if (myFileNameLabel != nullptr)
    myFileNameLabel->setText(text);
}

void RyQDirBox::setFileNameEdit(const QString &text)
{
  if (myFileNameEdit != nullptr)
    myFileNameEdit->setText(text);
}

// Directories always pass, or a filter such as "*.txt" would leave no way down into them. A
// missing or out-of-range filter lets everything pass.
bool RyQDirBox::isFileShown(RyQFileData *fileData)
{
  if (!RYQ_ASSERT(fileData != NULL))
    return false;
  if (fileData->isDir() || myCurrentFilter < 0 || myCurrentFilter >= myFilterList.count())
    return true;
  const QString pattern = myStrippedFilterList.isEmpty() ? myFilterList[myCurrentFilter]
                                                         : myStrippedFilterList[myCurrentFilter];
  // Wildcards split at ";" (or at blanks when there is none); letter case
  // counts.
  const QStringList patterns =
      pattern.split(pattern.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(' '),
                    Qt::SkipEmptyParts);
  const QString name = fileData->fileName();
  for (const QString &wildcard : patterns)
  {
    // Trimming copes with a blank after the separator, as in "*.txt; *.log". The resulting
    // expression is anchored at both ends, so "*.txt" does not match "a.txt.bak".
    const QRegularExpression expression(
        QRegularExpression::wildcardToRegularExpression(wildcard.trimmed()));
    if (expression.match(name).hasMatch())
      return true;
  }
  return false;
}

void RyQDirBox::createTableRows()
{
  if (!RYQ_ASSERT((myFileTable != NULL) && (myDirData != NULL)))
    return;
  const QList<RyQFileData *> entries = myDirData->fileList();
  // With sorting on, setting the cell of the sort column could move the row at once, and the
  // remaining cells would land in another entry's row.
  myFileTable->setSortingEnabled(false);
  myFileTable->setUpdatesEnabled(false);
  const int previous = myFileTable->rowCount();
  // Makes room for every entry. Filtered ones are skipped without using up a row, and the surplus
  // is cut off after the loop.
  myFileTable->setRowCount(static_cast<int>(entries.size()));
  qDebug("RyQDirBox::createTableRows() table has %i rows, prev %i",
         static_cast<int>(entries.size()), previous);
  int row = 0;
  for (RyQFileData *fileData : entries)
  {
    if (!RYQ_ASSERT(fileData != NULL) || !isFileShown(fileData))
      continue;
    const bool isDir = fileData->isDir();
    const QString name = fileData->fileName();
    // The prefix groups directories before files in ascending order: "0src" sorts ahead of
    // "1alpha.txt" although "alpha" comes before "src".
    auto *nameItem = new FileItem(fileData, name, (isDir ? QStringLiteral("0") : QStringLiteral("1")) + name);
    if (isDir)
      nameItem->setIcon(fileIcon("folder.png"));
    myFileTable->setItem(row, NAME_COLUMN, nameItem);
    const unsigned int size = static_cast<unsigned int>(fileData->size());
    // Keys are compared as text, so sizes are padded with zeros to 20 digits; unpadded, "12000"
    // would sort before "950". The blank key of a directory sorts below any digit.
    if (isDir)
      myFileTable->setItem(row, SIZE_COLUMN, new KeyItem(QStringLiteral(" "), QStringLiteral(" ")));
    else
      myFileTable->setItem(row, SIZE_COLUMN,
                           new KeyItem(sizeText(size), QStringLiteral("%1").arg(size, 20, 10, QLatin1Char('0'))));
    const QDateTime modified = fileData->lastModified();
    // The shown date would not sort by time, as "1/5/2021" comes before "9/1/2020" as text. The
    // key is therefore the padded number of seconds since the epoch.
    myFileTable->setItem(
        row, DATE_COLUMN,
        new KeyItem(QLocale::c().toString(modified, QObject::tr("M/d/yyyy h:mm AP")),
                    QStringLiteral("%1").arg(modified.toSecsSinceEpoch(), 30, 10, QLatin1Char('0'))));
    myFileTable->setItem(row, IS_DIR_COLUMN,
                         new KeyItem(isDir ? QStringLiteral("1") : QString(), QString()));
    ++row;
  }
  myFileTable->setRowCount(row);
  myFileTable->setUpdatesEnabled(true);
  myFileTable->setSortingEnabled(true);
  myFileTable->sortItems(myFileTable->horizontalHeader()->sortIndicatorSection(),
                         myFileTable->horizontalHeader()->sortIndicatorOrder());
  // Sized with the sort arrow shown again: a heading sized without it
  // (wider than what its column holds, as in an empty folder) is cut.
  for (int column = NAME_COLUMN; column <= DATE_COLUMN; ++column)
    myFileTable->resizeColumnToContents(column);
}

// Keeps myDirPathList as the chain of paths from the root down to the current folder, changing it
// as little as the move allows. With "/", "/home", "/home/ann" in the list, going to "/home" cuts
// the last element, and going to "/home/ann/maps" appends one. Any other jump rebuilds the chain
// from the path.
void RyQDirBox::updateDirList()
{
  if (!RYQ_ASSERT(myDirData != NULL))
    return;
  myCurrentPath = myDirData->path();
  // The byte array takes its own copy, because the string returned by toStdPath() is gone at the
  // end of this statement.
  const QByteArray current = RyQ::toStdPath(myCurrentPath).c_str();
  const bool isRoot = myDirData->isRoot(current.constData());
  // Up leads somewhere exactly where the folder is not a top one: so from
  // the first listing on, not only after a change of folder.
  if (myCdUpButton != nullptr)
    myCdUpButton->setEnabled(!isRoot);
  const QString rootLabel = getRootLabel(myCurrentPath);
  myCurrentRoot = static_cast<int>(myRootLabels.indexOf(rootLabel));
  if (myCurrentRoot < 0)
    myCurrentRoot = static_cast<int>(myRootLabels.indexOf(rootLabel.toUpper()));
  if (isRoot)
  {
    myDirPathList = QStringList{rootLabel};
  }
  else if (myDirPathList.contains(myCurrentPath))
  {
    myDirPathList = myDirPathList.mid(0, myDirPathList.indexOf(myCurrentPath) + 1);
  }
  else
  {
    QString parent = RyQFileData::removeTrailingSeparator(
        RyQFileData::getDirPath(RyQFileData::removeTrailingSeparator(myCurrentPath)));
    // An empty parent means that the folder lies directly below the top, which the chain lists
    // under its root label.
    if (parent.isEmpty())
      parent = rootLabel;
    if (!myDirPathList.isEmpty() && myDirPathList.last() == parent)
    {
      myDirPathList.append(myCurrentPath);
    }
    else
    {
      const QStringList parts = myCurrentPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
      myDirPathList.clear();
      QString prefix;
      int first = 0;
      // A drive becomes the first element and the start of every later one: "c:/a/b" gives "C:",
      // "C:/a", "C:/a/b". Without a drive the root label comes first: "/var/log" gives "/",
      // "/var", "/var/log".
      if (!parts.isEmpty() && parts[0].contains(QLatin1Char(':')))
      {
        prefix = parts[0].toUpper();
        myDirPathList.append(prefix);
        first = 1;
      }
      else
      {
        myDirPathList.append(rootLabel);
      }
      for (int i = first; i < parts.size(); ++i)
      {
        // The leading slash is put back only if the path had one, so the relative path "maps/old"
        // gives "maps" and "maps/old" below the root label.
        if (prefix.isEmpty())
          prefix = myCurrentPath.startsWith(QLatin1Char('/')) ? QStringLiteral("/") + parts[i]
                                                              : parts[i];
        else
          prefix = prefix + QLatin1Char('/') + parts[i];
        myDirPathList.append(prefix);
      }
    }
  }
  fillDirList();
}

// Lists the roots in their order, with the chain of the current folder unfolded in place of its
// own root. The other roots take one line each.
void RyQDirBox::fillDirList()
{
  if (myDirComboBox == nullptr)
    return;
  myDirComboBox->clear();
  const QIcon drive = fileIcon("drive.png");
  const QIcon folder = fileIcon("folder.png");
  auto addLine = [&](const QString &path, int depth) {
    // A root may have no file name part, so its whole path is shown instead, or "/" if that is
    // empty too.
    QString text = RyQFileData::getFileName(RyQFileData::removeTrailingSeparator(path));
    if (text.isEmpty())
      text = path;
    if (text.isEmpty())
      text = QStringLiteral("/");
    myDirComboBox->addItem(depth == 0 ? drive : folder, QString(depth * 3, QLatin1Char(' ')) + text,
                           path);
    myDirComboBox->setItemData(myDirComboBox->count() - 1, path, PATH_ROLE);
  };
  for (int i = 0; i < myRootLabels.size(); ++i)
  {
    if (i != myCurrentRoot)
    {
      addLine(myRootLabels[i], 0);
      continue;
    }
    for (int depth = 0; depth < myDirPathList.size(); ++depth)
      addLine(myDirPathList[depth], depth);
  }
  if (myDirPathList.isEmpty())
    return;
  // One line for each root before the current one, then the chain. With roots C:, D:, E: and the
  // chain "D:", "D:/a", "D:/a/b" this is 1 + 3 - 1 = 3, the line of "D:/a/b". Setting the index
  // does not emit activated, so it starts no navigation.
  myDirComboBox->setCurrentIndex(qMax(myCurrentRoot, 0) + static_cast<int>(myDirPathList.size()) - 1);
}

void RyQDirBox::activateTableRow(int row)
{
  if (!RYQ_ASSERT(myFileTable != NULL))
    return;
  RyQFileData *fileData = rowFileData(row);
  if (!RYQ_ASSERT(fileData != NULL))
    return;
  if (fileData->isDir())
  {
    // Noted before the move is requested: handleCdComplete() makes it the last good path on
    // success and names it in the message on failure.
    myPendingPath = fileData->filePath();
    changeDir(fileData->fileName());
  }
  else
  {
    emit fileSelected(fileData->filePath());
  }
}

// The rows are removed at once, so nobody can activate an entry of the old folder while the new
// listing is awaited. The wait cursor stays until handleCdComplete() takes it off.
void RyQDirBox::changeDir(const QString &name)
{
  if (!RYQ_ASSERT(myDirData != NULL))
    return;
  setCursor(Qt::WaitCursor);
  clearTable();
  myDirData->cd(name);
}

void RyQDirBox::handleCdUp()
{
  if (!RYQ_ASSERT(myDirData != NULL))
    return;
  setCursor(Qt::WaitCursor);
  clearTable();
  // The target is not worked out here. With an empty pending path a failed move shows only the
  // data's own listing error, not the general message that names a folder.
  myPendingPath.clear();
  myDirData->cdUp();
}

void RyQDirBox::handleDirComboBoxActivated(int index)
{
  if (!RYQ_ASSERT((myDirData != NULL) && (myDirComboBox != NULL)))
    return;
  const QVariant path = myDirComboBox->itemData(index, PATH_ROLE);
  if (!RYQ_ASSERT(path.isValid()))
  {
    QApplication::beep();
    return;
  }
  myPendingPath = path.toString();
  myDirData->setPath(myPendingPath);
}

// Needs no new listing, because the table is rebuilt from the entries the data already holds.
// Picking the current filter again does nothing.
void RyQDirBox::handleFilterComboBoxActivated(int index)
{
  if (index == myCurrentFilter)
    return;
  myCurrentFilter = index;
  if (myFileTable != nullptr && !myDirData.isNull())
    rebuildTable();
}

void RyQDirBox::handleFileNameEditReturnPressed()
{
  if (!RYQ_ASSERT(myFileNameEdit != NULL))
    return;
  const QString text = myFileNameEdit->text();
  if (text.isEmpty())
    return;
  // A typed name is taken relative to the folder last shown. Whether it exists is left to the
  // receiver of the signal.
  const QString filePathName = RyQFileData::appendPath(myCurrentPath, text);
  qDebug("RyQDirBox::handleFileNameEditReturnPressed() filePathName = %s",
         RyLog::escaped(qPrintable(filePathName)).c_str());
  emit fileSelected(filePathName);
}

// The file name field follows selected files only; a selected directory leaves its text alone.
// With several files selected the lowest row wins, since each one overwrites the field in turn.
// The delete button needs at least one selected file.
void RyQDirBox::handleTableSelectionChanged()
{
  if (!RYQ_ASSERT(myFileTable != NULL))
    return;
  bool isFileSelected = false;
  for (int row : selectedRows())
  {
    RyQFileData *fileData = rowFileData(row);
    if (!RYQ_ASSERT(fileData != NULL))
      continue;
    if (fileData->isFile())
    {
      isFileSelected = true;
      if (myFileNameEdit != nullptr)
        myFileNameEdit->setText(fileData->fileName());
    }
  }
  if (myDeleteButton != nullptr)
    myDeleteButton->setEnabled(isFileSelected);
}

void RyQDirBox::setAllSelected(bool select, bool includeDirs)
{
  if (!RYQ_ASSERT(myFileTable != NULL))
    return;
  if (!select)
  {
    myFileTable->clearSelection();
    return;
  }
  // Rows are added to the selection, never toggled: a row chosen before
  // stays chosen (selecting rows one by one in multi-selection mode would
  // take such a row out again).
  QItemSelection rows;
  // Ranges reach from the first to the last column, the hidden one included. They are collected
  // first and applied in one call, so the selection handlers do not run once per row.
  const int lastColumn = myFileTable->columnCount() - 1;
  for (int row = 0; row < myFileTable->rowCount(); ++row)
  {
    QTableWidgetItem *isDir = myFileTable->item(row, IS_DIR_COLUMN);
    if (includeDirs || isDir == nullptr || isDir->text().isEmpty())
      rows.select(myFileTable->model()->index(row, 0),
                  myFileTable->model()->index(row, lastColumn));
  }
  if (!rows.isEmpty() && myFileTable->selectionModel() != nullptr)
    myFileTable->selectionModel()->select(rows, QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
  myFileTable->setFocus();
}

void RyQDirBox::handleDataChanged()
{
  myLastGoodPath = !myDirData.isNull() ? myDirData->path() : QString();
}

// Empties the folder list, the table and the file name but keeps the filters, which still apply if
// setDirData() brings new data.
void RyQDirBox::handleDataDestroyed()
{
  myDirData = nullptr;
  clear();
}

void RyQDirBox::handleCdComplete(bool success)
{
  if (success)
  {
    myLastGoodPath = myPendingPath;
    clearTable();
    updateDirList();
    createTableRows();
  }
  else
  {
    if (!showListingError() && !myPendingPath.isEmpty())
    {
      RyQMessageBox::information(this, RyQEnv::getIt()->getAppName(),
                                 tr("Error changing to folder %1.  It may be unreadable.")
                                     .arg(myPendingPath),
                                 tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    }
    if (!myLastGoodPath.isEmpty() && !myDirData.isNull())
    {
      // The last good path is cleared before it is used, so a folder that has become unreadable is
      // not tried for ever. If "/x/bad" fails, "/x" is requested; if that fails too and the data
      // is already at "/x", neither branch asks again.
      myPendingPath = myLastGoodPath;
      myLastGoodPath.clear();
      myDirData->setPath(myPendingPath);
    }
    else if (!myDirData.isNull() && myFileTable != nullptr && myFileTable->rowCount() == 0 &&
             myPendingPath != myDirData->path())
    {
      // The data is still in the directory it was in (the top of a robot's
      // files has the empty path, which is no "last good" path): that
      // directory is asked for again, once, rather than leaving the table
      // empty.  (A refresh would wait for the refused listing's reply,
      // which has come already.)
      myPendingPath = myDirData->path();
      myDirData->setPath(myPendingPath);
    }
  }
  unsetCursor();
}

void RyQDirBox::handleRefreshComplete()
{
  if (myFileTable == nullptr || myDirData.isNull())
    return;
  rebuildTable();
  // The last good listing stays shown under the message.
  showListingError();
}

// Works on the listing already held and sends no request. Both a refresh and a change of filter
// end here.
void RyQDirBox::rebuildTable()
{
  setCursor(Qt::WaitCursor);
  updateDirList();
  clearTable();
  createTableRows();
  unsetCursor();
}

// The first show is skipped because attaching the data normally requests a listing already. Later
// ones ask again, so a box that is hidden and reused does not keep showing an old listing.
void RyQDirBox::showEvent(QShowEvent *event)
{
  if (myIsFirstShow)
    myIsFirstShow = false;
  else if (!myDirData.isNull())
    myDirData->refresh();
  QWidget::showEvent(event);
}

// Returning true ends the key press here; otherwise Return could travel on to a dialog and press
// its default button as well. Other keys, such as the arrows, go on to the table.
bool RyQDirBox::eventFilter(QObject *watched, QEvent *event)
{
  if (watched != myFileTable || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
  {
    if (myFileTable->currentRow() < 0)
      return false;
    activateTableRow(myFileTable->currentRow());
    return true;
  }
  if (key == Qt::Key_Delete && myDeleteButton != nullptr)
  {
    // Brings the button's state in line with the selection first, because the button is created
    // enabled and is otherwise updated only when the selection changes.
    handleTableSelectionChanged();
    if (!myDeleteButton->isEnabled())
      QApplication::beep();
    else
      emit deleteButtonClicked();
    return true;
  }
  return false;
}
