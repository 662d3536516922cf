/*
 * Lists the tasks of a task list beside a table of their arguments, with labels that describe the
 * chosen task and argument. A change in the data leads to updateTasks(), which rebuilds the list
 * and the table; the chosen task is remembered by name, so the choice outlives the rows. A new
 * choice is refused while the table's current row fails validation. The widget is disabled until
 * its data is initialized and again once the data is destroyed.
 */
#include "RyQTaskListBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "RyQArgTable.h"
#include "RyQGlobal.h"
#include "RyQListBox.h"
#include "RyQListBoxTask.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {
QLabel *titleLabel(const QString &text, QWidget *parent)
{
  auto *label = new QLabel(QStringLiteral(" "), parent);
  QFont font = label->font();
  font.setWeight(QFont::Bold);
  label->setFont(font);
  label->setText(text);
  return label;
}

QLabel *descriptionLabel(QWidget *parent)
{
  // Two line breaks make three empty lines, whose height becomes the minimum below, so the layout
  // keeps room for three lines of description before there is a text.
  auto *label = new QLabel(QStringLiteral("\n\n"), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label->setWordWrap(true);
  label->setMinimumHeight(label->sizeHint().height());
  return label;
}
} // namespace

RyQTaskListBox::RyQTaskListBox(RyQTaskListData *taskList, QWidget *parent, const char *name)
  : QWidget(parent)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  myLayout = new QGridLayout(this);
  myLayout->setContentsMargins(10, 10, 10, 10);
  myLayout->setSpacing(6);
  // Spare width goes to column 3 and spare height to row 6, both of which hold the argument table.
  myLayout->setColumnStretch(3, 3);
  myLayout->setRowStretch(6, 3);
  myLayout->setColumnMinimumWidth(1, 10);
  myLayout->setRowMinimumHeight(1, 10);
  myLayout->setRowMinimumHeight(4, 6);
  myLayout->addWidget(titleLabel(tr("Tasks:"), this), 2, 0);
  myTaskListBox = new RyQListBox(this, "taskListBox");
  myTaskListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list spans rows 3 to 7, beside everything from the description down to the argument frame.
  myLayout->addWidget(myTaskListBox, 3, 0, 5, 1);
  myTaskDescTitleLabel = titleLabel(tr("Task Description:"), this);
  myLayout->addWidget(myTaskDescTitleLabel, 2, 2, 1, 2);
  myTaskDescLabel = descriptionLabel(this);
  myLayout->addWidget(myTaskDescLabel, 3, 2, 1, 2);
  myLayout->addWidget(titleLabel(tr("Parameters:"), this), 5, 2, 1, 2);
  myArgTable = new RyQArgTable(this, "argTable");
  myLayout->addWidget(myArgTable, 6, 2, 1, 2);
  auto *frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto *frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(4, 4, 4, 4);
  frameLayout->setSpacing(4);
  myArgNameLabel = titleLabel(QString(), frame);
  // Plain text shows an argument name as it is, even if it contains markup characters.
  myArgNameLabel->setTextFormat(Qt::PlainText);
  frameLayout->addWidget(myArgNameLabel);
  myArgDescLabel = descriptionLabel(frame);
  frameLayout->addWidget(myArgDescLabel);
  myLayout->addWidget(frame, 7, 2, 1, 2);
  myArgTable->setColumnVisible(2, true);
  connect(myTaskListBox, &QListWidget::currentRowChanged, this,
          &RyQTaskListBox::handleTaskHighlighted);
  connect(myArgTable, &RyQArgTable::argSelected, this, &RyQTaskListBox::handleArgSelected);
  connect(myArgTable, &RyQArgTable::argSelectionCleared, this,
          &RyQTaskListBox::handleArgSelectionCleared);
  frame->adjustSize();
  // This must come before setTaskListData(), which may enable the widget at once when the data is
  // ready.
  setEnabled(false);
  setTaskListData(taskList);
  adjustSize();
}

RyQTaskListBox::~RyQTaskListBox() = default;

RyQTaskListData *RyQTaskListBox::taskListData() const { return myTaskListData; }
QString RyQTaskListBox::selectedTaskName() const { return mySelectedTaskName; }
QString RyQTaskListBox::taskDescriptionText() const { return myTaskDescLabel->text(); }
QString RyQTaskListBox::argNameText() const { return myArgNameLabel->text(); }
QString RyQTaskListBox::argDescriptionText() const { return myArgDescLabel->text(); }

void RyQTaskListBox::setTaskListData(RyQTaskListData *taskList)
{
  myTaskListData = taskList;
  // A true result runs handleInitialized() directly; otherwise that is left to the slot registered
  // in this call.
  if (taskList != nullptr &&
      taskList->connectInitialized(this, SLOT(handleInitialized()), SLOT(handleDataDestroyed())))
    handleInitialized();
}

void RyQTaskListBox::handleInitialized()
{
  if (!myTaskListData)
    return;
  // The unique connection keeps a second call of this slot from doubling every later rebuild.
  connect(myTaskListData, &RyQDataSubject::dataChanged, this, &RyQTaskListBox::handleDataChanged,
          Qt::UniqueConnection);
  handleDataChanged();
  setEnabled(true);
}

void RyQTaskListBox::handleDataChanged() { updateTasks(); }

void RyQTaskListBox::handleDataDestroyed()
{
  myTaskListData = nullptr;
  setEnabled(false);
}

void RyQTaskListBox::resetSelectedTask()
{
  // With the name cleared, choosing the same task again is no longer taken for a repeat in
  // handleTaskHighlighted().
  mySelectedTaskName.clear();
  updateTasks();
}

void RyQTaskListBox::updateTasks()
{
  myArgNameLabel->clear();
  myArgDescLabel->clear();
  // The pointers in myTasks belong to items that the list box deletes in clear(), so they are
  // dropped first.
  myTasks.clear();
  // Clearing would otherwise report row -1, for which handleTaskHighlighted() finds no item and
  // its assertion fails.
  const bool wasBlocked = myTaskListBox->blockSignals(true);
  myTaskListBox->clear();
  myTaskListBox->blockSignals(wasBlocked);
  myArgTable->beginUpdate();
  myArgTable->removeAllRows();
  if (myTaskListData) {
    // The lock is held over the whole walk, so the count and the tasks read by index belong to the
    // same state of the list. A null task is skipped without leaving the loop, so the unlock is
    // still reached.
    myTaskListData->lock();
    for (int i = 0; i < myTaskListData->count(); ++i) {
      RyQTaskData *task = myTaskListData->task(i);
      if (!RYQ_ASSERT(task != NULL))
        continue;
      addTask(task);
      myArgTable->addArgs(task->params(), task->taskName());
    }
    myTaskListData->unlock();
  }
  myArgTable->adjustColumns();
  // After sorting, a row number no longer matches the task's index in the data, which is why tasks
  // are told apart by name in this class.
  myTaskListBox->sortItems(Qt::AscendingOrder);
  // The width fits the longest name: a column hint of 120 and a frame of 1 give 120 + 2 + 4 = 126.
  // An empty list keeps its earlier minimum.
  if (myTaskListBox->count() > 0)
    myTaskListBox->setMinimumWidth(myTaskListBox->sizeHintForColumn(0) +
                                   2 * myTaskListBox->frameWidth() + 4);
  // The table's rows are new, so the remembered task name is applied to them again before the
  // update ends.
  myArgTable->setPriority(2, mySelectedTaskName, true);
  myArgTable->endUpdate();
  update();
}

void RyQTaskListBox::addTask(RyQTaskData *task)
{
  if (!RYQ_ASSERT((task != NULL) && (myTaskListBox != NULL)))
    return;
  // The list box owns the item once it is added; myTasks just refers to it.
  auto *item = new RyQListBoxTask(task->taskName(), task->taskName(), task->description());
  myTasks.append(item);
  const bool wasBlocked = myTaskListBox->blockSignals(true);
  myTaskListBox->addItem(item);
  myTaskListBox->blockSignals(wasBlocked);
}

void RyQTaskListBox::handleTaskHighlighted(int index)
{
  if (!RYQ_ASSERT(myTaskListData != NULL))
    return;
  auto *item = dynamic_cast<RyQListBoxTask *>(myTaskListBox->item(index));
  if (!RYQ_ASSERT(item != NULL))
    return;
  // A repeated highlight of the same task changes nothing, so the argument being edited is left
  // alone.
  if (item->taskName() == mySelectedTaskName)
    return;
  if (!myArgTable->validateCurrentRow()) {
    // A value the table cannot take keeps the person on the task they were
    // editing.
    const bool wasBlocked = myTaskListBox->blockSignals(true);
    for (int i = 0; i < myTaskListBox->count(); ++i) {
      auto *other = dynamic_cast<RyQListBoxTask *>(myTaskListBox->item(i));
      if (other != nullptr && other->taskName() == mySelectedTaskName)
        myTaskListBox->setCurrentRow(i);
    }
    // Until here the signals are blocked, since moving the highlight back would call this handler
    // again.
    myTaskListBox->blockSignals(wasBlocked);
    myArgTable->setFocus();
    return;
  }
  mySelectedTaskName = item->taskName();
  myArgTable->setPriority(2, mySelectedTaskName, false);
  myTaskDescLabel->setText(item->taskDescription());
  myTaskListBox->setFocus();
  myArgTable->viewport()->update();
}

void RyQTaskListBox::handleArgSelected(const QString &name, const QString &description,
                                       const QString &type, const QString &, const QString &)
{
  // Both values go in with one arg() call, so a "%2" inside the description is not taken for a
  // placeholder. "Speed limit" and "double" give "Speed limit (double)".
  myArgDescLabel->setText(tr("%1 (%2)").arg(description, type));
  myArgNameLabel->setText(name);
}

void RyQTaskListBox::handleArgSelectionCleared()
{
  myArgNameLabel->clear();
  myArgDescLabel->clear();
}
