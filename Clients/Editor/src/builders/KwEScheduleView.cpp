/*
 * Shows one schedule list of the map, a schedule at a time, and turns the user's actions into
 * undoable commands. A day box or a combo box picks the schedule that the calendar day view
 * displays. The button and popup handlers mostly run a dialog, then push their commands between a
 * macro begin and end, so one undo takes back the whole action. In the other direction, the task
 * list and the shown schedule signal additions, removals, renames and date changes, and the slots
 * here reselect and redisplay. setMapData needs the child widgets, so the constructor calls it
 * last.
 */
#include "KwEScheduleView.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "KwECalendarDayView.h"
#include "KwECmdSchedSetDate.h"
#include "KwECmdTaskListAppend.h"
#include "KwECmdTaskListClear.h"
#include "KwECmdTaskListRemove.h"
#include "KwECmdTaskRename.h"
#include "KwECommand.h"
#include "KwEDialogRunner.h"
#include "KwEScheduleDialogSupport.h"
#include "KwEScheduleLoadDialog.h"
#include "KwEScheduleMakeCurrentDialog.h"
#include "KwEScheduleSaveDialog.h"
#include "KwEUndoStack.h"
#include "RyQCalendarDay.h"
#include "RyQComboBox.h"
#include "RyQContextMenuEventFilter.h"
#include "RyQDayOfWeekBox.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQMapData.h"
#include "RyQPopupMenu.h"
#include "RyQPushButton.h"
#include "RyQScheduleData.h"
#include "RyQTaskListData.h"

namespace {

QDate firstOfThisYear() { return QDate(QDate::currentDate().year(), 1, 1); }

QString appName() { return RyQEnv::getIt()->getAppName(); }

} // namespace

KwEScheduleView::KwEScheduleView(int taskListIndex, RyQMapData *mapData,
                                 KwEEditMapWindow *editWindow, KwEUndoStack *undoStack,
                                 QWidget *parent, const char *name)
  : QWidget(parent), myEditWindow(editWindow), myTaskListIndex(taskListIndex),
    myUndoStackPtr(undoStack)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  if (!RYQ_ASSERT((myTaskListIndex >= RyQMapData::FIRST_SCHEDULE_LIST) &&
                  (myTaskListIndex <= RyQMapData::LAST_SCHEDULE_LIST)))
    return;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  myTopBox = new QWidget(this);
  auto *topLayout = new QHBoxLayout(myTopBox);
  topLayout->setContentsMargins(0, 0, 0, 0);
  // This empty label and the one added after the selector have equal stretch, which keeps the
  // selector centred in the row.
  topLayout->addWidget(new RyQLabel(myTopBox), 2);
  if (myTaskListIndex == RyQMapData::CURRENT_SCHEDULE_LIST)
  {
    myDayOfWeekBox =
        new RyQDayOfWeekBox(RyQ::DayOfWeek(QDate::currentDate().dayOfWeek()), myTopBox);
    topLayout->addWidget(myDayOfWeekBox);
    connect(myDayOfWeekBox, &RyQDayOfWeekBox::dayChanged, this,
            &KwEScheduleView::handleDayChanged);
  }
  else
  {
    myScheduleComboBox = new RyQComboBox(myTopBox);
    myScheduleComboBox->setMinimumWidth(120);
    topLayout->addWidget(myScheduleComboBox);
    mySchedulePopup = new RyQPopupMenu(this, "Schedule Popup");
    if (myTaskListIndex == RyQMapData::HOLIDAY_SCHEDULE_LIST)
    {
      mySchedulePopup->addAction(tr("Change Date"))->setData(int(CHANGE_DATE_ID));
      myDateLabel = new RyQLabel(myTopBox);
      myDateLabel->setTextFormat(Qt::PlainText);
      topLayout->addWidget(myDateLabel);
    }
    mySchedulePopup->addAction(tr("Rename"))->setData(int(RENAME_ID));
    mySchedulePopup->addAction(tr("Duplicate"))->setData(int(DUPLICATE_ID));
    mySchedulePopup->addSeparator();
    mySchedulePopup->addAction(tr("Cut"))->setData(int(CUT_ID));
    myScheduleComboBox->installEventFilter(
        new RyQContextMenuEventFilter(mySchedulePopup, myScheduleComboBox, this));
    // textActivated fires only on a user's choice. Code that selects an entry itself has to call
    // handleScheduleActivated afterwards.
    connect(myScheduleComboBox, &QComboBox::textActivated, this,
            &KwEScheduleView::handleScheduleActivated);
    connect(mySchedulePopup, &QMenu::triggered, this, [this](QAction *action) {
      handleSchedulePopupActivated(action->data().toInt());
    });
  }
  topLayout->addWidget(new RyQLabel(myTopBox), 2);
  layout->addWidget(myTopBox);

  myCalendarDayView = new KwECalendarDayView(editWindow, mapData, undoStack, this);
  layout->addWidget(myCalendarDayView, 1);

  myButtonBox = new QWidget(this);
  auto *buttonLayout = new QHBoxLayout(myButtonBox);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  if (myTaskListIndex != RyQMapData::CURRENT_SCHEDULE_LIST)
  {
    myNewButton = new RyQPushButton(tr("New"), myButtonBox);
    buttonLayout->addWidget(myNewButton);
    connect(myNewButton, &QPushButton::clicked, this, &KwEScheduleView::handleNewClicked);
  }
  if (myTaskListIndex != RyQMapData::SAVED_SCHEDULE_LIST)
  {
    mySaveButton = new RyQPushButton(tr("Save As"), myButtonBox);
    buttonLayout->addWidget(mySaveButton);
    connect(mySaveButton, &QPushButton::clicked, this, &KwEScheduleView::handleSaveClicked);
    myLoadButton = new RyQPushButton(tr("Load Saved"), myButtonBox);
    connect(myLoadButton, &QPushButton::clicked, this, &KwEScheduleView::handleLoadClicked);
  }
  else
  {
    // The saved list's view uses myLoadButton for the opposite direction, so updateButtons can
    // treat both buttons alike.
    myLoadButton = new RyQPushButton(tr("Make Current"), myButtonBox);
    connect(myLoadButton, &QPushButton::clicked, this, &KwEScheduleView::handleMakeCurrentClicked);
  }
  buttonLayout->addWidget(myLoadButton);
  layout->addWidget(myButtonBox);

  myCalendarDayView->setEditable(myIsEditable);
  // Scrolls so that the view opens at 8:00 instead of at the top of the day.
  if (RyQCalendarDay *day = myCalendarDayView->calendarDay())
    myCalendarDayView->verticalScrollBar()->setValue(
        day->yForTime(QDateTime(QDate(), QTime(8, 0))));
  setMapData(mapData);
}

KwEScheduleView::~KwEScheduleView()
{
  if (myMapDataPtr)
  {
    if (RyQTaskListData *saved = myMapDataPtr->taskList(RyQMapData::SAVED_SCHEDULE_LIST))
      saved->disconnect(this);
  }
  if (myTaskListDataPtr)
    myTaskListDataPtr->disconnect(this);
  disconnectShownSchedule();
}

// Begin and end have to come in pairs. The handlers finish their dialogs and checks before the
// begin and have no return between the two, so a macro is not left open.
void KwEScheduleView::pushMacro(bool isBegin, const QString &text)
{
  myUndoStackPtr->push(
      new KwECommand(isBegin ? QtCommand::MacroBegin : QtCommand::MacroEnd, text, false));
}

RyQScheduleData *KwEScheduleView::shownSchedule()
{
  return (myCalendarDayView != nullptr)
             ? qobject_cast<RyQScheduleData *>(myCalendarDayView->scheduleData())
             : nullptr;
}

// Only one schedule's rename and date signals are connected at a time. Dropping the old ones keeps
// a schedule that is no longer shown from changing the selection.
void KwEScheduleView::disconnectShownSchedule()
{
  if (myConnectedSchedule)
    myConnectedSchedule->disconnect(this);
  myConnectedSchedule = nullptr;
}

void KwEScheduleView::setMapData(RyQMapData *mapData)
{
  if ((mapData == myMapDataPtr) || (myCalendarDayView == nullptr))
    return;
  // The old saved list is reached through the old map, so this has to come before myMapDataPtr
  // changes.
  if (myMapDataPtr)
  {
    if (RyQTaskListData *saved = myMapDataPtr->taskList(RyQMapData::SAVED_SCHEDULE_LIST))
      saved->disconnect(this);
  }
  myMapDataPtr = mapData;
  myCalendarDayView->setMapData(mapData);
  setTaskList((mapData != nullptr) ? mapData->taskList(myTaskListIndex) : nullptr);
  if (mapData != nullptr)
  {
    // The saved list is watched whichever list is shown, because Load Saved depends on it having
    // entries. When the shown list is the saved one, it carries these connections and those of
    // setTaskList side by side.
    if (RyQTaskListData *saved = mapData->taskList(RyQMapData::SAVED_SCHEDULE_LIST))
    {
      connect(saved, &RyQTaskListData::taskAdded, this, &KwEScheduleView::handleSavedScheduleAdded);
      connect(saved, &RyQTaskListData::aboutToRemoveTask, this,
              &KwEScheduleView::handleAboutToRemoveSavedSchedule);
    }
  }
  updateButtons();
}

void KwEScheduleView::setTaskList(RyQTaskListData *list)
{
  if (list == myTaskListDataPtr)
    return;
  if (myTaskListDataPtr)
    myTaskListDataPtr->disconnect(this);
  disconnectShownSchedule();
  myTaskListDataPtr = list;
  if (list != nullptr)
  {
    connect(list, &RyQTaskListData::taskAdded, this, &KwEScheduleView::handleTaskAdded);
    connect(list, &RyQTaskListData::aboutToRemoveTask, this,
            &KwEScheduleView::handleAboutToRemoveTask);
  }
  if (myScheduleComboBox != nullptr)
    refreshScheduleComboBox();
  // The refresh ran with the combo box's signals blocked, so the schedule is put on display
  // explicitly here. An empty name shows none.
  if (myScheduleComboBox != nullptr)
  {
    const QString name = currentScheduleName();
    const bool exists = (list != nullptr) && (list->findTask(name) != nullptr);
    handleScheduleActivated(exists ? name : QString(""));
  }
  else if (myDayOfWeekBox != nullptr)
  {
    handleDayChanged(myDayOfWeekBox->day());
  }
}

void KwEScheduleView::setEditable(bool isEditable)
{
  myIsEditable = isEditable;
  if (myCalendarDayView != nullptr)
    myCalendarDayView->setEditable(isEditable);
}

QString KwEScheduleView::currentScheduleName()
{
  if ((myDayOfWeekBox != nullptr) && myMapDataPtr)
    return RyQMapData::getDaySuffix(myDayOfWeekBox->day());
  if ((myScheduleComboBox != nullptr) && (myScheduleComboBox->count() > 0))
    return myScheduleComboBox->currentText();
  return QString("");
}

void KwEScheduleView::refreshScheduleComboBox()
{
  if (!RYQ_ASSERT(myScheduleComboBox != NULL))
    return;
  // The former selection is not restored here: the first name added becomes the current one, and
  // selectScheduleName moves the selection from there.
  const QSignalBlocker blocker(myScheduleComboBox);
  myScheduleComboBox->clear();
  QStringList names = KwEScheduleDialogSupport::sortedDisplayNames(myTaskListDataPtr);
  for (const QString &curName : names)
  {
    if (RYQ_ASSERT(!curName.isNull() && !curName.isEmpty()))
      myScheduleComboBox->addItem(curName);
  }
  // An empty list has nothing to edit, so the day view is locked even if this view is editable.
  // myIsEditable itself stays unchanged and counts again at the next refresh.
  const bool hasEntries = myScheduleComboBox->count() > 0;
  myScheduleComboBox->setEnabled(hasEntries);
  if (myCalendarDayView != nullptr)
    myCalendarDayView->setEditable(hasEntries && myIsEditable);
}

// Displays the named schedule, or none for an empty or unknown name, and moves the signal
// connections over to it. Showing the same schedule again does not double its connections, since
// they are dropped first.
void KwEScheduleView::handleScheduleActivated(const QString &name)
{
  if (!RYQ_ASSERT((myTaskListDataPtr) &&
                  (myTaskListIndex != RyQMapData::CURRENT_SCHEDULE_LIST) &&
                  (myCalendarDayView != NULL)))
    return;
  disconnectShownSchedule();
  RyQScheduleData *schedule =
      name.isEmpty() ? nullptr : qobject_cast<RyQScheduleData *>(myTaskListDataPtr->findTask(name));
  myCalendarDayView->setScheduleData(schedule);
  if (schedule != nullptr)
  {
    myConnectedSchedule = schedule;
    connect(schedule, qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged),
            this, &KwEScheduleView::handleTaskNameChanged);
    connect(schedule, &RyQScheduleData::dateChanged, this, &KwEScheduleView::handleDateChanged);
  }
  updateDateLabel(schedule);
}

// A daily schedule is found by the suffix of its day, not by a name the user chose. Its signals
// stay unconnected; the rename slot would refuse the daily list anyway.
void KwEScheduleView::handleDayChanged(int day)
{
  if (!RYQ_ASSERT((day >= RyQ::FIRST_DAY) && (day <= RyQ::LAST_DAY) && (myTaskListDataPtr) &&
                  (myMapDataPtr) && (myTaskListIndex == RyQMapData::CURRENT_SCHEDULE_LIST) &&
                  (myCalendarDayView != NULL)))
    return;
  auto *scheduleData = qobject_cast<RyQScheduleData *>(
      myTaskListDataPtr->findTask(RyQMapData::getDaySuffix(day)));
  if (!RYQ_ASSERT(scheduleData != NULL))
    return;
  myCalendarDayView->setScheduleData(scheduleData);
}

void KwEScheduleView::updateDateLabel(RyQScheduleData *schedule)
{
  if (myDateLabel == nullptr)
    return;
  if ((schedule != nullptr) && schedule->isHoliday() && schedule->date().isValid())
  {
    myDateLabel->setText(schedule->date().toString(tr("M/d/yy")));
    // The minimum follows the latest text, so the row layout gives the date its full width.
    myDateLabel->setMinimumWidth(myDateLabel->sizeHint().width());
  }
  else
  {
    myDateLabel->clear();
  }
}

void KwEScheduleView::handleDateChanged()
{
  if (!RYQ_ASSERT((myCalendarDayView != NULL) && (myCalendarDayView->scheduleData() != NULL)))
    return;
  updateDateLabel(shownSchedule());
}

// Rebuilds the combo box and selects name, else fallback, else the first entry, else nothing (-1).
// With the entries Christmas and Easter, the name "Labor Day" and the fallback "Easter", the
// searches give -1 and then 1. This only selects; the callers go on to handleScheduleActivated.
void KwEScheduleView::selectScheduleName(const QString &name, const QString &fallback)
{
  refreshScheduleComboBox();
  int index = myScheduleComboBox->findText(name);
  if (index < 0)
    index = myScheduleComboBox->findText(fallback);
  if ((index < 0) && (myScheduleComboBox->count() > 0))
    index = 0;
  myScheduleComboBox->setCurrentIndex(index);
}

void KwEScheduleView::handleTaskNameChanged(const QString &newName, const QString &)
{
  if (!RYQ_ASSERT(myTaskListIndex != RyQMapData::CURRENT_SCHEDULE_LIST))
    return;
  if (myScheduleComboBox == nullptr)
    return;
  // currentText() is read before the box is rebuilt, so the fallback is still the entry that was
  // selected until now.
  selectScheduleName(newName, myScheduleComboBox->currentText());
  handleScheduleActivated(myScheduleComboBox->currentText());
}

// An added schedule becomes the shown one. Its display name is looked up because the combo box
// lists display names while the signal carries the task name; if the list does not find the task,
// the task name itself is tried.
void KwEScheduleView::handleTaskAdded(const QString &, const QString &taskName, int)
{
  if (!RYQ_ASSERT(myTaskListIndex != RyQMapData::CURRENT_SCHEDULE_LIST))
    return;
  if (myScheduleComboBox == nullptr)
    return;
  RyQTaskData *added = myTaskListDataPtr ? myTaskListDataPtr->findTask(taskName) : nullptr;
  selectScheduleName(added != nullptr ? added->displayName() : taskName,
                     myScheduleComboBox->currentText());
  updateButtons();
  handleScheduleActivated(myScheduleComboBox->currentText());
}

// Runs while the task is still in the list. A refresh of the combo box would list it again, so its
// entry alone is taken out here. The first remaining entry then becomes the shown schedule,
// whichever was shown before: with A, B and C listed and C shown, removing B leads to A. When the
// last entry goes, the empty text shows no schedule.
void KwEScheduleView::handleAboutToRemoveTask(const QString &, const QString &taskName, int index)
{
  if (!RYQ_ASSERT(myTaskListIndex != RyQMapData::CURRENT_SCHEDULE_LIST))
    return;
  if (myScheduleComboBox == nullptr)
    return;
  if (!RYQ_ASSERT(myTaskListDataPtr))
    return;
  RyQTaskData *targetTask = myTaskListDataPtr->task(index);
  if (!RYQ_ASSERT((targetTask != NULL) && (targetTask->taskName() == taskName)))
    return;
  {
    const QSignalBlocker blocker(myScheduleComboBox);
    const int entry = myScheduleComboBox->findText(targetTask->displayName());
    if (entry >= 0)
      myScheduleComboBox->removeItem(entry);
    if (myScheduleComboBox->count() > 0)
      myScheduleComboBox->setCurrentIndex(0);
    myScheduleComboBox->setEnabled(myScheduleComboBox->count() > 0);
  }
  updateButtons();
  handleScheduleActivated(myScheduleComboBox->currentText());
  if (myScheduleComboBox->count() == 0)
    myCalendarDayView->setEditable(false);
}

// The first saved schedule can turn Load Saved on in the views of the other lists.
void KwEScheduleView::handleSavedScheduleAdded(const QString &, const QString &, int)
{
  updateButtons();
}

void KwEScheduleView::handleAboutToRemoveSavedSchedule(const QString &, const QString &, int)
{
  updateButtons();
}

void KwEScheduleView::updateButtons()
{
  RyQTaskListData *saved =
      myMapDataPtr ? myMapDataPtr->taskList(RyQMapData::SAVED_SCHEDULE_LIST) : nullptr;
  if (!RYQ_ASSERT((myMapDataPtr) && (saved != NULL) && (myTaskListDataPtr)))
    return;
  // The removal notice comes before the removal: a list whose only entry
  // is going counts as empty already.
  auto isEmpty = [](RyQTaskListData *list) {
    return list->isEmpty() || ((list->count() == 1) && list->isRemoving());
  };
  // own gates whatever acts on an existing schedule. If the only saved schedule is being removed,
  // count() is 1 and isRemoving() is true, so the list counts as empty and the load button goes
  // off; with a count of 2 it does not. New needs no entry and follows myIsEditable alone.
  const bool own = !isEmpty(myTaskListDataPtr) && myIsEditable;
  if (myLoadButton != nullptr)
    myLoadButton->setEnabled(!isEmpty(saved) && own);
  if (mySaveButton != nullptr)
    mySaveButton->setEnabled(own);
  if (myNewButton != nullptr)
    myNewButton->setEnabled(myIsEditable);
  if (mySchedulePopup != nullptr)
  {
    for (QAction *action : mySchedulePopup->actions())
    {
      if (!action->isSeparator())
        action->setEnabled(own);
    }
  }
}

void KwEScheduleView::handleSchedulePopupActivated(int id)
{
  if (!RYQ_ASSERT((myMapDataPtr) && (myUndoStackPtr) && (myTaskListDataPtr) &&
                  (myCalendarDayView != NULL) && (myCalendarDayView->scheduleData() != NULL)))
    return;
  switch (id)
  {
  case CHANGE_DATE_ID:
    renameSchedule(tr("Change Date of"), true);
    break;
  case RENAME_ID:
    renameSchedule(tr("Rename"), false);
    break;
  case DUPLICATE_ID:
    saveScheduleAs(tr("Duplicate Schedule %1").arg(shownSchedule()->displayName()),
                   myTaskListIndex, true);
    break;
  case CUT_ID:
    // The removal is a command, so it can be undone. The display moves to another schedule through
    // handleAboutToRemoveTask.
    myUndoStackPtr->push(
        new KwECmdTaskListRemove(shownSchedule(), myTaskListDataPtr, myMapDataPtr));
    break;
  default:
    break;
  }
}

void KwEScheduleView::handleSaveClicked()
{
  RyQScheduleData *shown = shownSchedule();
  saveScheduleAs(tr("Save Schedule %1").arg(shown != nullptr ? shown->displayName() : QString()),
                 RyQMapData::SAVED_SCHEDULE_LIST, false);
}

// One dialog serves saving, duplicating, renaming and creating, and keeps its state between runs,
// so each caller sets the labels, schedule, date, map and list again. The date row is decided at
// creation and exists in the holiday view only.
KwEScheduleSaveDialog *KwEScheduleView::saveDialog()
{
  if (mySaveDialog == nullptr)
  {
    mySaveDialog = new KwEScheduleSaveDialog(
        appName(), (myTaskListIndex == RyQMapData::HOLIDAY_SCHEDULE_LIST) ? 1 : 0, this);
    mySaveDialog->setModal(true);
  }
  return mySaveDialog;
}

// Copies the shown schedule's items to the name the user picks in the target list. A name not in
// the list makes a new schedule, the name of another schedule has its items replaced, and the
// shown schedule's own name copies nothing.
void KwEScheduleView::saveScheduleAs(const QString &title, int targetIndex, bool isDuplicate)
{
  RyQTaskListData *targetList = myMapDataPtr ? myMapDataPtr->taskList(targetIndex) : nullptr;
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr && (targetList != NULL) &&
                  (myCalendarDayView != NULL) && (myCalendarDayView->scheduleData() != NULL)))
    return;
  KwEScheduleSaveDialog *dialog = saveDialog();
  if (!RYQ_ASSERT(dialog != NULL))
    return;
  // Kept for the rest of the method: a schedule appended to this view's own list becomes the shown
  // one through handleTaskAdded, and a second call of shownSchedule() would then give the target
  // instead of the source.
  RyQScheduleData *shown = shownSchedule();
  const bool isHolidayTarget = (targetIndex == RyQMapData::HOLIDAY_SCHEDULE_LIST);
  dialog->setLabels(tr("Save"), QString());
  dialog->setSchedule(shown, false, isDuplicate);
  // The invalid date hides the row, as when a holiday goes to the saved list, whose schedules get
  // no date here.
  dialog->setDate(isHolidayTarget ? firstOfThisYear() : QDate());
  dialog->setMapData(myMapDataPtr);
  dialog->setTaskList(targetList);
  dialog->setInitialFocus(0);
  dialog->setWindowTitle(tr("%1 - %2").arg(appName(), title));
  if (KwEDialogRunner::run(dialog) != QDialog::Accepted)
    return;
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr))
    return;
  const QString name = dialog->name();
  const QDate date = dialog->date();
  auto *target = qobject_cast<RyQScheduleData *>(targetList->findTask(name));
  pushMacro(true, title);
  // Copying a schedule onto itself would clear the items before they are read.
  if (target != shown)
  {
    if (target == nullptr)
    {
      target = new RyQScheduleData(name, QString(""), isHolidayTarget, myMapDataPtr);
      myUndoStackPtr->push(new KwECmdTaskListAppend(target, targetList, myMapDataPtr));
    }
    copyScheduleItems(shown->taskList(0), target->taskList(0));
  }
  // The date goes through a command inside the macro, so it is undone together with the items.
  if (target->isHoliday())
    myUndoStackPtr->push(new KwECmdSchedSetDate(target, date));
  pushMacro(false, title);
}

// Serves both Rename and Change Date: isChangeDate only decides which field has the focus. A
// holiday's name and date can both be changed in one run, and one macro covers them.
void KwEScheduleView::renameSchedule(const QString &title, bool isChangeDate)
{
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr && (myTaskListDataPtr) &&
                  (myCalendarDayView != NULL) && (myCalendarDayView->scheduleData() != NULL)))
    return;
  KwEScheduleSaveDialog *dialog = saveDialog();
  RyQScheduleData *shown = shownSchedule();
  dialog->setWindowTitle(tr("%1 - %2").arg(appName(), title));
  dialog->setLabels(tr("OK"), QString());
  dialog->setSchedule(shown, true, false);
  dialog->setDate(shown->isHoliday() ? shown->date() : QDate());
  dialog->setMapData(myMapDataPtr);
  dialog->setTaskList(myTaskListDataPtr);
  dialog->setInitialFocus(isChangeDate ? 1 : 0);
  if (KwEDialogRunner::run(dialog) != QDialog::Accepted)
    return;
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr))
    return;
  const QString newName = dialog->name();
  // Built before the rename, so the undo text carries the old name, as in "Rename Summer".
  const QString text = tr("%1 %2").arg(title, shown->displayName());
  RyQTaskData *found = myTaskListDataPtr->findTask(newName);
  pushMacro(true, text);
  if (found == shown)
  {
    qDebug("KwEScheduleView::renameSchedule() name not changed");
  }
  else
  {
    // The user has agreed in the dialog to overwrite this schedule. It is removed before the
    // rename so that two schedules of one name do not meet in the list.
    if (found != nullptr)
      myUndoStackPtr->push(new KwECmdTaskListRemove(found, myTaskListDataPtr, myMapDataPtr));
    myUndoStackPtr->push(new KwECmdTaskRename(shown, newName));
  }
  if (shown->isHoliday() && (dialog->date() != shown->date()))
    myUndoStackPtr->push(new KwECmdSchedSetDate(shown, dialog->date()));
  pushMacro(false, text);
}

void KwEScheduleView::handleNewClicked()
{
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr && myTaskListDataPtr))
    return;
  KwEScheduleSaveDialog *dialog = saveDialog();
  if (!RYQ_ASSERT(dialog != NULL))
    return;
  const QString title = tr("Create Schedule");
  dialog->setWindowTitle(tr("%1 - %2").arg(appName(), title));
  dialog->setLabels(tr("OK"), tr("New"));
  // With no schedule given, the dialog exempts none from its checks: a name already in the list
  // asks before overwriting, and a holiday date in use is refused.
  dialog->setSchedule(nullptr, false, false);
  dialog->setDate(firstOfThisYear());
  dialog->setMapData(myMapDataPtr);
  dialog->setTaskList(myTaskListDataPtr);
  dialog->setInitialFocus(0);
  if (KwEDialogRunner::run(dialog) != QDialog::Accepted)
    return;
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr))
    return;
  const QString name = dialog->name();
  pushMacro(true, title);
  if (auto *existing = qobject_cast<RyQScheduleData *>(myTaskListDataPtr->findTask(name)))
  {
    // The existing schedule stays in the list and loses its items; it is not replaced by a new
    // object.
    myUndoStackPtr->push(new KwECmdTaskListClear(existing->taskList(0), myMapDataPtr));
  }
  else
  {
    const bool isHoliday = (myTaskListIndex == RyQMapData::HOLIDAY_SCHEDULE_LIST);
    auto *schedule = new RyQScheduleData(name, QString(""), isHoliday, myMapDataPtr);
    // Set directly, without a command, because the schedule is not in the list yet: undoing the
    // append takes the schedule out together with its date.
    if (dialog->date().isValid() && isHoliday)
      schedule->setDate(dialog->date(), false);
    myUndoStackPtr->push(new KwECmdTaskListAppend(schedule, myTaskListDataPtr, myMapDataPtr));
  }
  pushMacro(false, title);
}

// Replaces the items of the shown schedule with copies of a saved schedule's items. The saved one
// is looked up by name after the dialog closes and is only read.
void KwEScheduleView::handleLoadClicked()
{
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr && (myCalendarDayView != NULL) &&
                  (myCalendarDayView->scheduleData() != NULL)))
    return;
  RyQTaskListData *savedScheduleList = myMapDataPtr->taskList(RyQMapData::SAVED_SCHEDULE_LIST);
  if (!RYQ_ASSERT(savedScheduleList != NULL))
    return;
  if (myLoadDialog == nullptr)
    myLoadDialog = new KwEScheduleLoadDialog(appName(), this, nullptr, true);
  myLoadDialog->setTargetName(shownSchedule()->displayName());
  myLoadDialog->setMapData(myMapDataPtr);
  myLoadDialog->setSourceList(savedScheduleList);
  if (KwEDialogRunner::run(myLoadDialog) != QDialog::Accepted)
    return;
  const QString sourceName = myLoadDialog->selectedName();
  if (!RYQ_ASSERT(!sourceName.isNull() && !sourceName.isEmpty()))
    return;
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr &&
                  (myMapDataPtr->taskList(RyQMapData::SAVED_SCHEDULE_LIST) != NULL) &&
                  (myTaskListDataPtr)))
    return;
  auto *loadSched = qobject_cast<RyQScheduleData *>(savedScheduleList->findTask(sourceName));
  if (!RYQ_ASSERT(loadSched != NULL))
    return;
  const QString title = tr("Load Schedule");
  pushMacro(true, title);
  copyScheduleItems(loadSched->taskList(0), shownSchedule()->taskList(0));
  pushMacro(false, title);
}

void KwEScheduleView::handleMakeCurrentClicked()
{
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr && (myCalendarDayView != NULL) &&
                  (myCalendarDayView->scheduleData() != NULL)))
    return;
  if (myMakeCurrentDialog == nullptr)
    myMakeCurrentDialog = new KwEScheduleMakeCurrentDialog(appName(), this, nullptr, true);
  RyQScheduleData *shown = shownSchedule();
  myMakeCurrentDialog->setSourceName(shown->displayName());
  myMakeCurrentDialog->setMapData(myMapDataPtr);
  if (KwEDialogRunner::run(myMakeCurrentDialog) != QDialog::Accepted)
    return;
  if (!RYQ_ASSERT(myUndoStackPtr && myMapDataPtr))
    return;
  const QString title = tr("Load Schedule");
  // One macro spans both lists. With 3 source items and 2 ticked targets it holds 2 x (1 clear + 3
  // appends) = 8 commands, which one undo takes back.
  pushMacro(true, title);
  for (int listIndex : {int(RyQMapData::HOLIDAY_SCHEDULE_LIST), int(RyQMapData::CURRENT_SCHEDULE_LIST)})
  {
    RyQTaskListData *currentScheduleList = myMapDataPtr->taskList(listIndex);
    // A missing list or schedule skips only its own part; the loop goes on and the macro still
    // gets its end.
    if (!RYQ_ASSERT(currentScheduleList != NULL))
      continue;
    for (const QString &name : myMakeCurrentDialog->selectedNames(listIndex))
    {
      auto *curSched = qobject_cast<RyQScheduleData *>(currentScheduleList->findTask(name));
      if (RYQ_ASSERT(curSched != NULL))
        copyScheduleItems(shown->taskList(0), curSched->taskList(0));
    }
  }
  pushMacro(false, title);
}

// Replaces the target's items with clones of the source's. Each step is a separate command, so the
// caller has to open the macro. The two lists must differ, because the source is read after the
// target has been cleared.
void KwEScheduleView::copyScheduleItems(RyQTaskListData *source, RyQTaskListData *target)
{
  if (!RYQ_ASSERT((source != NULL) && (target != NULL)))
    return;
  myUndoStackPtr->push(new KwECmdTaskListClear(target, myMapDataPtr));
  for (int i = 0; i < source->count(); ++i)
  {
    RyQTaskData *taskData = source->task(i);
    if (!RYQ_ASSERT(taskData != NULL))
      continue;
    // Each schedule gets task objects of its own; with a shared one, an edit in the copy would
    // also change the source.
    RyQTaskData *copy = taskData->clone();
    if (!RYQ_ASSERT(copy != NULL))
      continue;
    myUndoStackPtr->push(new KwECmdTaskListAppend(copy, target, myMapDataPtr));
  }
}
