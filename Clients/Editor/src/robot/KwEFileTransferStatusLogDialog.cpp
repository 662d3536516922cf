/*
 * Lists the requests of one robot's file transfer manager in a table, one row each, and keeps the
 * rows current through the manager's signals. refresh() fills the table with the requests that
 * already exist; afterwards a pending request adds a row, and a started or completed one updates
 * it. Rows are found by the id in their first cell and not by a stored row number, because a
 * header click can reorder them. Cell texts go through setCell, and column widths are fitted fully
 * at some points and only widened at others, to keep updates cheap.
 */
#include "KwEFileTransferStatusLogDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyQGlobal.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotToolkit.h"
#include "RyQTable.h"

namespace
{

/// Sorts by the number a cell holds where it holds one (the id column).
class NumberItem : public QTableWidgetItem
{
public:
  using QTableWidgetItem::QTableWidgetItem;
  // Compares as numbers when both texts are whole numbers, so request 9 sorts before 10, which
  // plain text order would reverse. If either is not a number, the normal item comparison applies.
  // setCell uses this class for every column, so two purely numeric texts elsewhere also sort by
  // value.
  bool operator<(const QTableWidgetItem &other) const override
  {
    bool isNumber = false;
    bool isOtherNumber = false;
    const int value = text().toInt(&isNumber);
    const int otherValue = other.text().toInt(&isOtherNumber);
    if (isNumber && isOtherNumber)
      return value < otherValue;
    return QTableWidgetItem::operator<(other);
  }
};

} // namespace

// Builds the table and then follows the manager. Without a toolkit or manager the window still
// appears, with an empty table and no connections.
KwEFileTransferStatusLogDialog::KwEFileTransferStatusLogDialog(const QString &caption,
                                                               int robotId, QWidget *parent,
                                                               const char *name, bool modal,
                                                               Qt::WindowFlags f)
  : QDialog(parent, f), myRobotId(robotId), myTable(nullptr), myOkButton(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);
  if (RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId))
    myTransferMgrPtr = toolkit->getFileTransferMgr();
  RYQ_ASSERT(myTransferMgrPtr);
  auto *layout = new QVBoxLayout(this);
  auto *box = new QHBoxLayout();
  layout->addLayout(box);
  myTable = new RyQTable(0, COLUMN_COUNT, this, "logTable");
  myTable->setHorizontalHeaderLabels({tr("#"), tr("Type"), tr("Robot File"), QString(),
                                      tr("Local File"), tr("Status"), tr("Time"),
                                      tr("Details")});
  myTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  myTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  myTable->setSelectionMode(QAbstractItemView::SingleSelection);
  // A header click sorts once by that column; rows stay where they are
  // otherwise, so requests keep their order and a new one comes last.
  myTable->setSorting(true);
  myTable->verticalHeader()->hide();
  // One line a request: a row is sized as its cells are filled, before
  // their columns are fitted, and a wrapped text would leave it taller
  // than the others for good.
  myTable->setWordWrap(false);
  myTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  myTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  myTable->resize(200, 300);
  box->addWidget(myTable);
  auto *bar = new RyQPushButtonBar(this, "buttonBar");
  layout->addWidget(bar);
  myOkButton = new RyQPushButton(tr("OK"), bar, "okButton");
  myOkButton->setDefault(true);
  myOkButton->setFocus();
  connect(myOkButton, &QAbstractButton::clicked, this, &KwEFileTransferStatusLogDialog::accept);
  if (myTransferMgrPtr) {
    connect(myTransferMgrPtr.data(), &RyQFileTransferMgr::transferPending, this,
            &KwEFileTransferStatusLogDialog::handleTransferPending);
    connect(myTransferMgrPtr.data(), &RyQFileTransferMgr::transferStarted, this,
            &KwEFileTransferStatusLogDialog::handleTransferStarted);
    connect(myTransferMgrPtr.data(), &RyQFileTransferMgr::transferComplete, this,
            &KwEFileTransferStatusLogDialog::handleTransferComplete);
  }
  // The table must be filled before the window is sized, because fittingWidth adds up the column
  // widths that this sets.
  refresh();
  resize(fittingWidth(), 300);
}

KwEFileTransferStatusLogDialog::~KwEFileTransferStatusLogDialog() = default;

void KwEFileTransferStatusLogDialog::accept() { QDialog::accept(); }

// A cell that does not exist reads as an empty text, so callers need no check of their own.
QString KwEFileTransferStatusLogDialog::cellText(int row, int column) const
{
  QTableWidgetItem *item = myTable != nullptr ? myTable->item(row, column) : nullptr;
  return item != nullptr ? item->text() : QString();
}

// Creates the item on first use and changes only its text later. The table owns the items once
// they are set. The flags leave out editing, so cells can be selected but not changed.
void KwEFileTransferStatusLogDialog::setCell(int row, int column, const QString &text)
{
  QTableWidgetItem *item = myTable->item(row, column);
  if (item == nullptr) {
    item = new NumberItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    myTable->setItem(row, column, item);
  } else {
    item->setText(text);
  }
}

// Rebuilds the whole table from the manager's ids. Updates are switched off while rows are added,
// so the table is painted once at the end and not for each row; they must be switched on again
// before the repaint.
void KwEFileTransferStatusLogDialog::refresh()
{
  if (!RYQ_ASSERT((myTransferMgrPtr) && (myTable != NULL)))
    return;
  myTable->setRowCount(0);
  myTable->setUpdatesEnabled(false);
  const QList<int> ids = myTransferMgrPtr->getRequestIds();
  for (int id : ids)
    addRequestRow(id);
  myTable->setUpdatesEnabled(true);
  adjustColumns();
  myTable->viewport()->repaint();
}

// Appends one row for a request the manager still knows; for an unknown id no row is inserted.
void KwEFileTransferStatusLogDialog::addRequestRow(int id)
{
  if (!RYQ_ASSERT((myTransferMgrPtr) && (myTable != NULL)))
    return;
  RyQFileTransferRequest *request = myTransferMgrPtr->findRequest(id);
  if (!RYQ_ASSERT(request != NULL))
    return;
  const int row = myTable->rowCount();
  myTable->insertRow(row);
  // findRequestRow reads this text back as a number, so it has to stay a plain decimal id.
  setCell(row, ID_COLUMN, QString::number(id));
  QString type;
  QString arrow;
  QString local;
  // The arrow is read between the robot file on its left and the local file on its right: "->" for
  // a download, "<-" for an upload. A delete has no local side, so both cells stay blank.
  switch (request->getType()) {
  case RyQFileTransferRequest::GET_FILE:
    type = tr("Download");
    arrow = QStringLiteral("->");
    local = request->getOtherFileName();
    break;
  case RyQFileTransferRequest::PUT_FILE:
    type = tr("Upload");
    arrow = QStringLiteral("<-");
    local = request->getOtherFileName();
    break;
  case RyQFileTransferRequest::DELETE_FILE:
    type = tr("Delete");
    break;
  default:
    break;
  }
  setCell(row, TYPE_COLUMN, type);
  setCell(row, ROBOT_FILE_COLUMN, request->getFileName());
  setCell(row, ARROW_COLUMN, arrow);
  setCell(row, LOCAL_FILE_COLUMN, local);
  setRequestStatus(row, id, request->getStatus(), request->getTime(), request->getResult());
  // The first row fits all columns to their contents. Later rows rely on setRequestStatus, which
  // widens columns where needed.
  if (myTable->rowCount() == 1)
    adjustColumns();
}

// Searches from the bottom, where new requests are added, but goes through all rows because
// sorting may have moved them. Returns -1 if the id is not listed.
int KwEFileTransferStatusLogDialog::findRequestRow(int id)
{
  if (!RYQ_ASSERT(myTable != NULL))
    return -1;
  for (int row = myTable->rowCount() - 1; row >= 0; --row) {
    bool isNumber = false;
    // toInt gives 0 for a text that is not a number, so without the isNumber check a blank cell
    // would match id 0.
    if (cellText(row, ID_COLUMN).toInt(&isNumber) == id && isNumber)
      return row;
  }
  return -1;
}

// Writes the changing cells of a row: status, time and details. The details are written even when
// empty, so an old error text does not remain once the status is no longer failed.
void KwEFileTransferStatusLogDialog::setRequestStatus(int row, int id, int status,
                                                      const QDateTime &time, intptr_t result)
{
  if (!RYQ_ASSERT((myTransferMgrPtr) && (myTable != NULL)))
    return;
  // Indexed directly by the status value, so the order must match those values: 1 gives "Pending",
  // 4 gives "Failed". The texts are only marked for translation here and translated when used.
  static const char *const TEXTS[] = {QT_TR_NOOP("Unknown"),     QT_TR_NOOP("Pending"),
                                      QT_TR_NOOP("In Progress"), QT_TR_NOOP("Complete"),
                                      QT_TR_NOOP("Failed"),      QT_TR_NOOP("Cancelled")};
  // A status outside 0 to 5 leaves the cell empty instead of reading past the array. A status
  // added later needs both a text and a higher limit here.
  const QString statusText = status >= 0 && status <= 5 ? tr(TEXTS[status]) : QString();
  setCell(row, STATUS_COLUMN, statusText);
  // The format itself can be translated, so a language can have its own order of day and month. An
  // invalid time gives an empty text.
  setCell(row, TIME_COLUMN, time.toString(tr("d/M h:mm:ss AP")));
  QString details;
  if (status == RyQFileTransferRequest::FAILED)
    details = myTransferMgrPtr->getErrorMessage(id, static_cast<int>(result));
  setCell(row, DETAILS_COLUMN, details);
  // An error text triggers a full fit of all columns, which can also make them narrower. Otherwise
  // only this row is measured and columns can only grow.
  if (!details.isEmpty())
    adjustColumns();
  else
    widenColumnsFor(row);
}

void KwEFileTransferStatusLogDialog::widenColumnsFor(int row)
{
  // A status or a name longer than any before it would be cut ("Comp..."):
  // its column grows to take it.  Only the row's own cells are measured,
  // so a long log costs nothing more per update.
  if (myTable == nullptr || row < 0 || row >= myTable->rowCount())
    return;
  // The grid line takes one pixel of the column's width. A text needing 80 pixels therefore asks
  // for 81: a column of 75 grows to 81, one of 90 stays.
  const int grid = myTable->showGrid() ? 1 : 0;
  for (int column = 0; column < COLUMN_COUNT; ++column) {
    // The arrow column keeps its width (narrower than its text by design).
    if (column == ARROW_COLUMN || myTable->item(row, column) == nullptr)
      continue;
    const int needed =
        myTable->sizeHintForIndex(myTable->model()->index(row, column)).width() + grid;
    if (needed > myTable->columnWidth(column))
      myTable->setColumnWidth(column, needed);
  }
}

int KwEFileTransferStatusLogDialog::fittingWidth() const
{
  // Wide enough for every column that is sized already, within the
  // screen; never narrower than the window has always been.
  const int minimum = 500;
  if (myTable == nullptr)
    return minimum;
  int columns = 0;
  for (int column = 0; column < COLUMN_COUNT; ++column)
    columns += myTable->columnWidth(column);
  const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
  const int wanted = columns + myTable->verticalScrollBar()->sizeHint().width() +
                     2 * myTable->frameWidth() + margins.left() + margins.right();
  const QScreen *shown = screen();
  // At most nine tenths of the screen is used: 1728 of 1920 pixels. Without a known screen there
  // is no such limit.
  const int room = shown != nullptr ? shown->availableGeometry().width() * 9 / 10 : wanted;
  // The minimum is applied last and wins: on a screen 500 pixels wide the room is 450, but the
  // result is still 500.
  return qMax(minimum, qMin(wanted, room));
}

void KwEFileTransferStatusLogDialog::adjustColumns()
{
  if (myTable == nullptr)
    return;
  for (int column = 0; column < COLUMN_COUNT; ++column)
    myTable->resizeColumnToContents(column);
  // Takes three pixels off the fitted arrow column, with 0 as the lower bound. widenColumnsFor
  // skips this column, as it would otherwise undo this at the next update.
  myTable->setColumnWidth(ARROW_COLUMN, qMax(0, myTable->columnWidth(ARROW_COLUMN) - 3));
}

void KwEFileTransferStatusLogDialog::handleTransferPending(int id) { addRequestRow(id); }

// Passes the running status itself instead of reading it from the request, with 0 as the result
// since there is none yet. A request without a row is ignored.
void KwEFileTransferStatusLogDialog::handleTransferStarted(int id)
{
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  RyQFileTransferRequest *request = myTransferMgrPtr->findRequest(id);
  if (!RYQ_ASSERT(request != NULL))
    return;
  const int row = findRequestRow(id);
  if (row >= 0)
    setRequestStatus(row, id, RyQFileTransferRequest::IN_PROGRESS, request->getTime(), 0);
}

// The code from the signal is not used: status, time and result come from the request, which must
// already hold its final values when the signal arrives.
void KwEFileTransferStatusLogDialog::handleTransferComplete(int id, int)
{
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  RyQFileTransferRequest *request = myTransferMgrPtr->findRequest(id);
  if (!RYQ_ASSERT(request != NULL))
    return;
  const int row = findRequestRow(id);
  if (row >= 0)
    setRequestStatus(row, id, request->getStatus(), request->getTime(), request->getResult());
}
