/*
 * Wraps the parameter box in a modal dialog with OK and Cancel and turns an accepted edit into an
 * undoable command. The caller gives it a task with setTask() and then calls run(). On OK,
 * accept() collects the table's values, tries them out for loops when the task refers to other
 * tasks, and pushes a command only if the table was modified. A refused value or a loop leaves the
 * dialog open with the task's values as they were.
 */
#include "KwETaskParamsEditDialog.h"

#include <QVBoxLayout>

#include "KwECmdTaskSetParams.h"
#include "KwEEditMapWindow.h"
#include "KwETaskListView.h"
#include "KwETaskParamsEditBox.h"
#include "KwEUndoStack.h"
#include "RyQArgTable.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

// Shared by all dialogs of this class. While it is empty, run() opens the dialog normally.
KwETaskParamsEditDialog::RunHook KwETaskParamsEditDialog::ourRunHook;

KwETaskParamsEditDialog::KwETaskParamsEditDialog(const QString &caption,
                                                 KwEEditMapWindow *mapWindow,
                                                 KwEUndoStack *undoStack, QWidget *parent,
                                                 const char *name)
  : QDialog(parent), myUndoStackPtr(undoStack)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(true);
  if (!RYQ_ASSERT((mapWindow != NULL) && (mapWindow->mapView() != NULL)))
    return;
  myMapDataPtr = mapWindow->mapView()->mapData();
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Gives the box its default values; without map data the box simply gets no reference list.
  RyQTaskListData *reference =
    myMapDataPtr ? myMapDataPtr->taskList(RyQMapData::MASTER_TASK_LIST) : nullptr;
  myParamsBox = new KwETaskParamsEditBox(mapWindow->getLocalRobotId(), mapWindow->getRobotId(),
                                         reference, this, "paramsBox", 10);
  layout->addWidget(myParamsBox);
  auto *bar = new RyQPushButtonBar(this, "buttonBar", true, true);
  myOkButton = new RyQPushButton(tr("&OK"), bar, "okButton");
  myOkButton->setDefault(true);
  connect(myOkButton, &QPushButton::clicked, this, &KwETaskParamsEditDialog::accept);
  myCancelButton = new RyQPushButton(tr("&Cancel"), bar, "cancelButton");
  connect(myCancelButton, &QPushButton::clicked, this, &KwETaskParamsEditDialog::reject);
  layout->addWidget(bar);
  setMinimumSize(bar->sizeHint());
}

KwETaskParamsEditDialog::~KwETaskParamsEditDialog() = default;

void KwETaskParamsEditDialog::setRunHook(const RunHook &hook) { ourRunHook = hook; }

int KwETaskParamsEditDialog::run()
{
  if (ourRunHook) {
    // Clears a result left by an earlier run, so a hook that neither accepts nor rejects leaves
    // the dialog rejected. The return value is the hook's own.
    setResult(QDialog::Rejected);
    return ourRunHook(this);
  }
  return exec();
}

void KwETaskParamsEditDialog::setTask(RyQTaskData *task, bool isEditable)
{
  if (!RYQ_ASSERT(myParamsBox != NULL))
    return;
  myTaskPtr = task;
  myParamsBox->setTask(task, isEditable);
  // A read-only task has nothing to cancel, so only OK remains.
  myCancelButton->setVisible(isEditable);
}

RyQTaskData *KwETaskParamsEditDialog::task() const { return myTaskPtr; }

bool KwETaskParamsEditDialog::isCancelShown() const
{
  return myCancelButton != nullptr && !myCancelButton->isHidden();
}

void KwETaskParamsEditDialog::reject() { QDialog::reject(); }

void KwETaskParamsEditDialog::refuse(const QString &text)
{
  RyQMessageBox::warning(this, tr("Invalid Parameter"), text, tr("&OK"));
}

void KwETaskParamsEditDialog::accept()
{
  RyQArgTable *table = myParamsBox != nullptr ? myParamsBox->argTable() : nullptr;
  if (!RYQ_ASSERT(myUndoStackPtr && (myParamsBox != NULL) && (table != NULL) && myTaskPtr)) {
    QDialog::accept();
    return;
  }
  RyQTaskData *task = myTaskPtr;
  const bool hasParams = task->params() != nullptr && !task->params()->empty();
  // Closes at once when there is nothing to edit. An invalid task goes on even when read-only or
  // without parameters, so that it reaches the last branch at the end.
  if (task->isValid() && (!table->isEditable() || !hasParams)) {
    QDialog::accept();
    return;
  }
  const bool isModified = table->isModified();
  std::list<RyConfigArg> values;
  // The user has already been told which value was refused, and the dialog stays open for a
  // correction.
  if (!myParamsBox->storeParams(&values))
    return;
  // The loop search works on the task itself, so the new values are put in for the duration of the
  // search and taken out again afterwards.
  if (task->isReferencingTask()) {
    const bool wasInitialized = task->isParamsInitialized();
    task->lock();
    const std::list<RyConfigArg> saved = *task->params();
    *task->params() = values;
    task->unlock();
    task->paramsChanged(false);
    bool hasLoop = false;
    QString loopName;
    if (RyQTaskListData *list = task->parentTaskList()) {
      // Listeners of the list must not react to values that are only on trial. The earlier
      // blocking state is put back rather than simply cleared, in case the signals were blocked
      // already.
      const bool wasBlocked = list->blockSignals(true);
      RyQTaskData *top = task->topLevelTask();
      hasLoop = top != nullptr && top->findLoop(&loopName);
      list->blockSignals(wasBlocked);
    }
    // Restored whether or not a loop was found: the edit must reach the task through the undo
    // command, starting from the old values. The initialized flag goes back too, so the trial
    // leaves no trace in it.
    task->lock();
    *task->params() = saved;
    task->unlock();
    task->setParamsInitialized(wasInitialized);
    if (hasLoop) {
      QString paramName;
      int index = 0;
      // Looks for the parameter to blame, the first macro parameter whose value is the loop's
      // name. If the loop is "Patrol" and the second parameter holds "Patrol", the message names
      // the second; with no match the general message is used.
      for (const RyConfigArg &param : values) {
        if (index++ >= table->rowCount())
          break;
        if (RyQTaskData::isMacroArg(&param) && !loopName.isNull() &&
            RyQ::toQString(param.getString()) == loopName) {
          paramName = RyQ::toQString(param.getName());
          break;
        }
      }
      if (!paramName.isEmpty() && !loopName.isEmpty())
        refuse(tr("Parameter %1 cannot be set to macro %2 because\nit would create a loop in the "
                  "robot's execution.")
                 .arg(paramName, loopName));
      else
        refuse(tr("The specified parameters would create a loop in the robot's execution."));
      return;
    }
  }
  // Only a modified table adds an undo step. OK on unchanged values of a valid task confirms them
  // by marking the parameters as initialized, while an invalid task gets a change notice instead.
  if (isModified)
    myUndoStackPtr->push(new KwECmdTaskSetParams(task, values));
  else if (task->isValid())
    task->setParamsInitialized(true);
  else
    task->paramsChanged(true);
  QDialog::accept();
}
