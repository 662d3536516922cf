/*
 * Edits the start time, duration and parameters of one scheduled item at a time. setSchedInfo
 * loads the item into the fields, updateEndTime derives the end, and accept writes back the times
 * that differ and leaves the parameters to applyParams. Changes go to the undo stack inside one
 * macro, or straight into the item when the dialog was made without a stack. Closing by accept or
 * reject unloads the item, so setSchedInfo must be called again before the next use.
 */
#include "KwESchedInfoEditDialog.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

#include "KwECmdSchedSetDuration.h"
#include "KwECmdSchedSetTime.h"
#include "KwECmdTaskSetParams.h"
#include "KwECommand.h"
#include "KwEEditMapWindow.h"
#include "KwETaskParamsEditBox.h"
#include "KwEUndoStack.h"
#include "RyQArgTable.h"
#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQSchedGroupData.h"
#include "RyQSeparator.h"
#include "RyQTaskData.h"

namespace {

// A 12-hour clock without seconds: 13:05 shows as 1:05 PM and midnight as 12:00 AM.
const char *const TIME_FORMAT = "h:mm AP";

} // namespace

KwESchedInfoEditDialog::KwESchedInfoEditDialog(const QString &caption,
                                               KwEEditMapWindow *mapWindow,
                                               KwEUndoStack *undoStack, QWidget *parent,
                                               const char *name)
  : QDialog(parent), myUndoStackPtr(undoStack)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  if (!RYQ_ASSERT((mapWindow != NULL) && (mapWindow->mapView() != NULL)))
    return;
  myMapDataPtr = mapWindow->mapView()->mapData();
  setWindowTitle(caption);
  setSizeGripEnabled(true);

  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(6);
  myNameLabel = new QLabel(tr("Name:"), this);
  myNameText = new QLabel(this);
  myNameText->setTextFormat(Qt::PlainText);
  QFont bold = myNameText->font();
  bold.setWeight(QFont::Bold);
  myNameText->setFont(bold);
  grid->addWidget(myNameLabel, 0, 0);
  grid->addWidget(myNameText, 0, 1);
  grid->setRowMinimumHeight(1, 6);

  myStartTimeEdit = new QTimeEdit(this);
  myStartTimeEdit->setDisplayFormat(QString::fromLatin1(TIME_FORMAT));
  grid->addWidget(new QLabel(tr("Start Time:"), this), 2, 0);
  grid->addWidget(myStartTimeEdit, 2, 1);
  myEndTimeEdit = new QTimeEdit(this);
  myEndTimeEdit->setDisplayFormat(QString::fromLatin1(TIME_FORMAT));
  // Only a result of the other two fields, so it cannot be edited.
  myEndTimeEdit->setEnabled(false);
  grid->addWidget(new QLabel(tr("End Time:"), this), 3, 0);
  grid->addWidget(myEndTimeEdit, 3, 1);

  myDurationLabel = new QLabel(tr("Approximate\nDuration:"), this);
  myDurationSpinBox = new QSpinBox(this);
  // In minutes, from a quarter of an hour to a full day (24 * 60 = 1440). The step applies to the
  // arrows only: a typed 50 stays 50.
  myDurationSpinBox->setRange(15, 1440);
  myDurationSpinBox->setSingleStep(15);
  myDurationSpinBox->setValue(15);
  myDurationSpinBox->setSuffix(tr(" min"));
  grid->addWidget(myDurationLabel, 4, 0);
  grid->addWidget(myDurationSpinBox, 4, 1, Qt::AlignLeft | Qt::AlignBottom);

  mySeparator = new RyQSeparator(this);
  grid->addWidget(mySeparator, 5, 0, 1, 3);
  // Defaults for a scheduled task's parameters come from the map's
  // schedulable tasks of the same name.
  RyQTaskListData *reference =
    myMapDataPtr ? myMapDataPtr->taskList(RyQMapData::SCHEDULE_TASK_LIST) : nullptr;
  myParamsBox = new KwETaskParamsEditBox(mapWindow->getLocalRobotId(), mapWindow->getRobotId(),
                                         reference, this, "paramsBox");
  grid->addWidget(myParamsBox, 6, 0, 1, 3);

  auto *buttons = new RyQPushButtonBar(this);
  myOkButton = new RyQPushButton(tr("&OK"), buttons);
  myOkButton->setDefault(true);
  myCancelButton = new RyQPushButton(tr("&Cancel"), buttons);
  grid->addWidget(buttons, 7, 0, 1, 3);

  connect(myStartTimeEdit, &QTimeEdit::timeChanged, this, &KwESchedInfoEditDialog::updateEndTime);
  connect(myDurationSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
          &KwESchedInfoEditDialog::updateEndTime);
  connect(myOkButton, &QPushButton::clicked, this, &KwESchedInfoEditDialog::accept);
  connect(myCancelButton, &QPushButton::clicked, this, &KwESchedInfoEditDialog::reject);
  // Starts with no item, which keeps the fields and OK disabled until one is loaded.
  setSchedInfo(nullptr, nullptr);
}

KwESchedInfoEditDialog::~KwESchedInfoEditDialog() = default;

RyQTaskData *KwESchedInfoEditDialog::task() { return myTaskPtr; }

void KwESchedInfoEditDialog::setSchedInfo(RyQHasSchedTime *schedInfo, QObject *paramContext)
{
  if (myStartTimeEdit == nullptr)
    return;
  mySchedInfo = schedInfo;
  // The same object seen through another base class. The result is null for a null schedInfo or an
  // item that is no task; the name row and the parameters are then hidden.
  myTaskPtr = dynamic_cast<RyQTaskData *>(schedInfo);
  myParamContextPtr = paramContext;
  const bool isGroup = dynamic_cast<RyQSchedGroupData *>(schedInfo) != nullptr;

  const QString name = myTaskPtr ? myTaskPtr->displayName() : QString();
  myNameLabel->setVisible(!name.isEmpty());
  myNameText->setVisible(!name.isEmpty());
  myNameText->setText(name);

  if (schedInfo == nullptr)
  {
    myStartTimeEdit->setTime(QTime(0, 0));
    myStartTimeEdit->setEnabled(false);
    myDurationSpinBox->setValue(myDurationSpinBox->minimum());
    myDurationSpinBox->setEnabled(false);
  }
  else
  {
    // QTimeEdit ignores an invalid time, so an item without one starts at the midnight that the
    // last unloading left in the field.
    myStartTimeEdit->setTime(schedInfo->time().time());
    myStartTimeEdit->setEnabled(true);
    myDurationLabel->setText(schedInfo->isFixedDuration() ? tr("\nDuration:")
                                                          : tr("Approximate\nDuration:"));
    // The minimum must be set before the value, because the spin box clamps to its present range:
    // after a group, a 15-minute item would otherwise show 30.
    myDurationSpinBox->setMinimum(isGroup ? 30 : 15);
    myDurationSpinBox->setValue(schedInfo->duration());
    myDurationSpinBox->setEnabled(true);
  }
  // Called directly, as the fields send no change signal when the new values equal the old ones.
  updateEndTime();
  const bool hasParams = myTaskPtr && (myTaskPtr->params() != nullptr) &&
                         !myTaskPtr->params()->empty();
  // Without parameters the box is not told of the new task, only hidden. applyParams checks the
  // task's own parameters first and so does not store from it then.
  if (hasParams)
    myParamsBox->setTask(myTaskPtr, true);
  myParamsBox->setVisible(hasParams);
  mySeparator->setVisible(hasParams);
  myOkButton->setEnabled(schedInfo != nullptr);
  adjustSize();
}

// A start of 11:30 PM with 90 minutes shows an end of 1:00 AM; with 1440 minutes the end equals
// the start.
void KwESchedInfoEditDialog::updateEndTime()
{
  if (myEndTimeEdit == nullptr)
    return;
  if (!RYQ_ASSERT((myStartTimeEdit != NULL) && (myDurationSpinBox != NULL)))
    return;
  // QTime wraps at midnight: an item past midnight ends on the next day's
  // clock.
  myEndTimeEdit->setTime(myStartTimeEdit->time().addSecs(myDurationSpinBox->value() * 60));
}

// The macro is closed before the result of applyParams is looked at, so the stack is not left with
// an open one. When the parameters are refused the dialog stays open with its item; at the next
// OK, times already stored compare equal and are not written again.
void KwESchedInfoEditDialog::accept()
{
  if (!RYQ_ASSERT(mySchedInfo != NULL))
  {
    QDialog::accept();
    return;
  }
  const QString text = tr("Edit Scheduled %1").arg(myTaskPtr ? myTaskPtr->displayName() : QString());
  KwEUndoStack *stack = myUndoStackPtr;
  if (stack != nullptr)
    stack->push(new KwECommand(QtCommand::MacroBegin, text, false));
  const QTime newTime = myStartTimeEdit->time();
  if (newTime != mySchedInfo->time().time())
  {
    if (stack != nullptr)
      stack->push(new KwECmdSchedSetTime(mySchedInfo, newTime));
    else
      mySchedInfo->setTime(QDateTime(QDate(), newTime));
  }
  const int newDuration = myDurationSpinBox->value();
  if (newDuration != mySchedInfo->duration())
  {
    if (stack != nullptr)
      stack->push(new KwECmdSchedSetDuration(mySchedInfo, newDuration));
    else
      mySchedInfo->setDuration(newDuration);
  }
  const bool isValid = applyParams(stack);
  if (stack != nullptr)
    stack->push(new KwECommand(QtCommand::MacroEnd, text, false));
  if (!isValid)
    return;
  // Unloaded before closing, so that the kept dialog holds no pointer to an item its caller may
  // destroy.
  setSchedInfo(nullptr, nullptr);
  QDialog::accept();
}

// Returns false only when the box refuses to store its values. A task without parameters, or a
// table that is missing or not editable, counts as success.
bool KwESchedInfoEditDialog::applyParams(KwEUndoStack *stack)
{
  RyQTaskData *task = myTaskPtr;
  RyQArgTable *table = myParamsBox->argTable();
  if ((task == nullptr) || (task->params() == nullptr) || task->params()->empty() ||
      (table == nullptr) || !table->isEditable())
    return true;
  // Read before storeParams runs, so that it tells what the user changed and not what storing may
  // do to the table.
  const bool isModified = table->isModified();
  std::list<RyConfigArg> values;
  if (!myParamsBox->storeParams(&values))
    return false;
  if (isModified) {
    if (stack != nullptr) {
      stack->push(new KwECmdTaskSetParams(task, values));
    } else {
      // The lock covers just the assignment; the change is announced after unlocking, so code that
      // reacts to it does not run under this lock.
      task->lock();
      *task->params() = values;
      task->unlock();
      task->paramsChanged(true);
    }
  } else if (task->isValid()) {
    // OK on untouched parameters still has an effect: it confirms the present values of a valid
    // task as initialized.
    task->setParamsInitialized(true);
  } else {
    task->paramsChanged(true);
  }
  return true;
}

// Asks isHidden and not isVisible, which would also be false while the dialog itself is not on
// screen.
bool KwESchedInfoEditDialog::isParamsBoxShown() const
{
  return (myParamsBox != nullptr) && !myParamsBox->isHidden();
}

void KwESchedInfoEditDialog::showEvent(QShowEvent *event)
{
  QDialog::showEvent(event);
  // The dialog is kept for the next item: it would come back with the
  // keyboard where it was when it closed (on Cancel, or on the parameter
  // table the item's task filled), where typed times go nowhere and Return
  // cancels again.
  if (myStartTimeEdit != nullptr && myStartTimeEdit->isEnabled())
    myStartTimeEdit->setFocus(Qt::OtherFocusReason);
}

// Also reached by Escape. The fields are simply dropped, since accept alone writes them to the
// item.
void KwESchedInfoEditDialog::reject()
{
  setSchedInfo(nullptr, nullptr);
  QDialog::reject();
}
