/*
 * Shows the daily and holiday schedules as check lists on two tabs and reports which were ticked.
 * setMapData must come before use, as it fills both tables through refresh; later ticks arrive at
 * handleValueChanged, which enables OK while at least one box is ticked. After the dialog closes,
 * selectedNames gives the ticked names for one list. The tables and their list indexes are kept in
 * two parallel lists, so position i in one belongs to position i in the other.
 */
#include "KwEScheduleMakeCurrentDialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTabWidget>

#include "KwEScheduleDialogSupport.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQMapData.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQTable.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {
const int MAX_SHOWN_ROWS = 10;
} // namespace

KwEScheduleMakeCurrentDialog::KwEScheduleMakeCurrentDialog(const QString &caption,
                                                           QWidget *parent, const char *name,
                                                           bool isModal, Qt::WindowFlags flags)
  : QDialog(parent, flags)
{
  QGridLayout *grid = KwEScheduleDialogSupport::layOut(this, caption, name, isModal);
  grid->setRowMinimumHeight(0, 6);
  myPromptLabel = new RyQLabel(tr("Select the schedules to be modified."), this);
  myPromptLabel->setTextFormat(Qt::PlainText);
  myPromptLabel->setWordWrap(true);
  myPromptLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(myPromptLabel, 1, 0);
  grid->setRowMinimumHeight(2, 6);
  myTabWidget = new QTabWidget(this);
  grid->addWidget(myTabWidget, 3, 0);
  auto *buttons = new RyQPushButtonBar(this);
  myOkButton = new RyQPushButton(tr("&OK"), buttons);
  myOkButton->setDefault(true);
  myOkButton->setEnabled(false);
  myCancelButton = new RyQPushButton(tr("&Cancel"), buttons);
  grid->addWidget(buttons, 4, 0);
  connect(myOkButton, &QPushButton::clicked, this, &KwEScheduleMakeCurrentDialog::accept);
  connect(myCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The tabs come after the buttons, since a change in a table leads to code that uses myOkButton.
  addTargetTab(RyQMapData::CURRENT_SCHEDULE_LIST, tr("Daily"), myTabWidget);
  addTargetTab(RyQMapData::HOLIDAY_SCHEDULE_LIST, tr("Holidays"), myTabWidget);
}

KwEScheduleMakeCurrentDialog::~KwEScheduleMakeCurrentDialog() = default;

void KwEScheduleMakeCurrentDialog::addTargetTab(int taskListIndex, const QString &title,
                                                QTabWidget *tabWidget)
{
  if (!RYQ_ASSERT(myTabWidget != NULL))
    return;
  auto *table = new RyQTable(this);
  connect(table, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem *item) { handleValueChanged(item->row(), item->column()); });
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setColumnCount(2);
  // Column 1 is hidden and carries the task name, while column 0 shows the display name with its
  // check box.
  table->setColumnHidden(1, true);
  table->setShowGrid(false);
  table->horizontalHeader()->setStretchLastSection(false);
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Both appends belong together: the daily list is position 0 in each, the holidays position 1.
  myListIndexes.append(taskListIndex);
  myTargetTables.append(table);
  tabWidget->addTab(table, title);
}

void KwEScheduleMakeCurrentDialog::setSourceName(const QString &name)
{
  mySourceName = name;
  myPromptLabel->setText(name.isEmpty() ? tr("Select the schedules to be modified.")
                                        : tr("Copy %1 to the selected schedules.").arg(name));
}

void KwEScheduleMakeCurrentDialog::setMapData(RyQMapData *mapData)
{
  myMapData = mapData;
  refresh();
}

void KwEScheduleMakeCurrentDialog::refresh()
{
  if (!RYQ_ASSERT((myMapData != NULL) && (myTabWidget != NULL)))
    return;
  for (int i = 0; (i < myTargetTables.count()) && (i < myListIndexes.count()); ++i)
    fillTable(myMapData->taskList(myListIndexes.at(i)), myTargetTables.at(i));
  // Filling cleared the ticks with the table's signals blocked, so no handler has updated OK; it
  // is switched off by hand.
  myOkButton->setEnabled(false);
}

void KwEScheduleMakeCurrentDialog::fillTable(RyQTaskListData *list, RyQTable *table)
{
  if (!RYQ_ASSERT(table != NULL))
    return;
  table->setUpdatesEnabled(false);
  // Each setItem would otherwise emit itemChanged and have isAnyChecked scan rows that have no
  // item yet, where it asserts.
  const QSignalBlocker blocker(table);
  table->setRowCount(0);
  if (list != nullptr)
  {
    table->setRowCount(list->count());
    for (int i = 0; i < list->count(); ++i)
    {
      RyQTaskData *task = list->task(i);
      if (!RYQ_ASSERT(task != NULL))
        continue;
      auto *check = new QTableWidgetItem(task->displayName());
      // Without the selectable and editable flags, a row can only be ticked.
      check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      check->setCheckState(Qt::Unchecked);
      // Naming QTableWidget calls the base version directly, whatever RyQTable declares; the table
      // takes ownership of the items.
      table->QTableWidget::setItem(i, 0, check);
      table->QTableWidget::setItem(i, 1, new QTableWidgetItem(task->taskName()));
    }
  }
  // Every day of the week in sight (a long list of holidays scrolls).
  table->setMinimumSize(table->wholeContentSize(MAX_SHOWN_ROWS));
  table->setUpdatesEnabled(true);
}

QStringList KwEScheduleMakeCurrentDialog::selectedNames(int taskListIndex)
{
  QStringList names;
  // Turns the map's list index into a tab position: for the holidays indexOf gives 1, while an
  // index without a tab gives -1 and so no names.
  const int tableIndex = myListIndexes.indexOf(taskListIndex);
  if (!RYQ_ASSERT((tableIndex >= 0) && (tableIndex < myTargetTables.count())))
    return names;
  RyQTable *table = myTargetTables.at(tableIndex);
  if (!RYQ_ASSERT(table != NULL))
    return names;
  for (int row = 0; row < table->rowCount(); ++row)
  {
    QTableWidgetItem *curItem = table->item(row, 0);
    if (!RYQ_ASSERT(curItem != NULL))
      continue;
    // The hidden task name is returned, not the text the user saw.
    if ((curItem->checkState() == Qt::Checked) && (table->item(row, 1) != nullptr))
      names.append(table->item(row, 1)->text());
  }
  return names;
}

bool KwEScheduleMakeCurrentDialog::isAnyChecked()
{
  for (RyQTable *table : myTargetTables)
  {
    if (!RYQ_ASSERT(table != NULL))
      continue;
    for (int row = 0; row < table->rowCount(); ++row)
    {
      QTableWidgetItem *checkItem = table->item(row, 0);
      if (!RYQ_ASSERT(checkItem != NULL))
        continue;
      if (checkItem->checkState() == Qt::Checked)
        return true;
    }
  }
  return false;
}

void KwEScheduleMakeCurrentDialog::handleValueChanged(int, int)
{
  // Both tabs are scanned again because unticking one box may leave others: with one tick on each
  // tab, clearing the daily one keeps OK enabled.
  myOkButton->setEnabled(isAnyChecked());
}

void KwEScheduleMakeCurrentDialog::accept() { QDialog::accept(); }

void KwEScheduleMakeCurrentDialog::showEvent(QShowEvent *event)
{
  QDialog::showEvent(event);
  // Kept for the next run, the dialog would come back with the keyboard
  // on the button that closed it, where Return cancels again.
  if (QWidget *table = myTabWidget->currentWidget())
    table->setFocus(Qt::OtherFocusReason);
}
