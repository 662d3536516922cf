/*
 * Gives dialogs that bring a robot's tasks into the open map their common steps: checking,
 * comparing, asking and changing. compareWithRobot sorts the differences into member lists, which
 * differenceIndex and confirmExtraTaskRemoval then read, so it has to run before them. Robot tasks
 * pass acceptRobotTask before they are compared or copied, and the refused ones are gathered for a
 * single report. Changes to the map's lists go through push as undo commands. The robot's list or
 * the map can vanish while a dialog is open, which is why their pointers are tested again and
 * again.
 */
#include "KwETaskListDownloadBase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "KwECommand.h"
#include "KwECmdTaskChangeParams.h"
#include "KwECmdTaskListAppend.h"
#include "KwECmdTaskListClear.h"
#include "KwECmdTaskListRemove.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwETaskListView.h"
#include "KwEUndoStack.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair to a
// scope restores the cursor on every way out, and lets guards nest.
KwETaskListDownloadBase::WaitCursor::WaitCursor()
{
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

KwETaskListDownloadBase::WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

KwETaskListDownloadBase::KwETaskListDownloadBase(const QString &caption, int robotId,
                                                 RyQTaskListData *robotTasks,
                                                 KwEEditMapWindow *mapWindow, QWidget *parent,
                                                 const char *name, bool modal,
                                                 Qt::WindowFlags flags)
  : QDialog(parent, flags),
    myRobotId(robotId),
    myMapWindowPtr(mapWindow),
    myRobotListPtr(robotTasks)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);
  myLayout = new QVBoxLayout(this);
  // Without a map window or view no map data is taken here. setMapData can supply it later; until
  // then checkMapOpen refuses to go on.
  if (mapWindow != nullptr && mapWindow->mapView() != nullptr)
    myMapDataPtr = mapWindow->mapView()->mapData();
}

// The button group is created without a parent, so Qt does not delete it with the dialog's child
// widgets. It is null when no choice form was built, and deleting null does nothing.
KwETaskListDownloadBase::~KwETaskListDownloadBase() { delete myButtonGroup; }

void KwETaskListDownloadBase::setMapData(RyQMapData *mapData) { myMapDataPtr = mapData; }

// Puts each display name on a line of its own, indented by five spaces, for use inside message
// texts. Null entries are skipped and an empty list gives an empty string.
QString KwETaskListDownloadBase::getTaskNamesText(const QList<RyQTaskData *> &tasks)
{
  QString text;
  for (RyQTaskData *task : tasks)
    if (task != nullptr)
      text += tr("     %1\n").arg(task->displayName());
  return text;
}

void KwETaskListDownloadBase::setVisible(bool visible)
{
  // Qt's show() ends up here, so a dialog that finished or gave up before it was shown, as after a
  // failed checkMapOpen, does not appear. Hiding still goes through.
  if (visible && myIsDone)
    return;
  QDialog::setVisible(visible);
}

void KwETaskListDownloadBase::showEvent(QShowEvent *event)
{
  if (myIsDone)
    return;
  QDialog::showEvent(event);
}

// ---- Comparing tasks ------------------------------------------------------

bool KwETaskListDownloadBase::isSameParams(RyQTaskData *first, RyQTaskData *second)
{
  // Two null tasks count as the same; one null and one real task do not.
  if (first == nullptr || second == nullptr)
    return first == second;
  // params() hands out a pointer into the task, so both tasks stay locked until the comparison is
  // over. There is one way out below, which keeps the locks and unlocks paired.
  first->lock();
  second->lock();
  const std::list<RyConfigArg> *firstParams = first->params();
  const std::list<RyConfigArg> *secondParams = second->params();
  // Values are not compared, nor bounds: a task whose parameters a robot
  // bounds otherwise is the same task.
  bool isSame = (firstParams == nullptr) == (secondParams == nullptr);
  // Having no parameter list is not the same as having an empty one: null against an empty list
  // has already given false, and only two real lists are compared here.
  if (isSame && firstParams != nullptr)
    isSame = RyConfigArg::isSameParams(*firstParams, *secondParams, false);
  second->unlock();
  first->unlock();
  return isSame;
}

// Compares the classes as sets, so their order does not matter.
bool KwETaskListDownloadBase::isSameClasses(RyQTaskData *first, RyQTaskData *second)
{
  if (first == nullptr || second == nullptr)
    return first == second;
  const QStringList firstClasses = first->taskClasses();
  const QStringList secondClasses = second->taskClasses();
  if (firstClasses.size() != secondClasses.size())
    return false;
  for (const QString &taskClass : firstClasses)
    if (!secondClasses.contains(taskClass))
      return false;
  // The second direction matters when a class is listed twice. With A, A, B against A, B, C the
  // sizes match and the first loop passes; only this loop finds that C is missing.
  for (const QString &taskClass : secondClasses)
    if (!firstClasses.contains(taskClass))
      return false;
  return true;
}

// Returns the first task whose internal name matches exactly, not its display name, or null if
// there is none.
RyQTaskData *KwETaskListDownloadBase::findTaskByName(const QList<RyQTaskData *> &tasks,
                                                     const QString &name)
{
  for (RyQTaskData *task : tasks)
    if (task != nullptr && task->taskName() == name)
      return task;
  return nullptr;
}

namespace {
/// Free text that stands between double quotes on one line of the map file.
bool isWritableText(const QString &text)
{
  // Line breaks and tabs are among the control characters refused here. Empty text passes.
  for (const QChar c : text)
    if (c == QChar('"') || c.category() == QChar::Other_Control)
      return false;
  return true;
}
} // namespace

// Tests name, classes, description and parameters in that order and stops at the first failure, so
// the reason names one problem even if there are several. The reason is left untouched when the
// task passes or is null.
bool KwETaskListDownloadBase::isWritableTask(RyQTaskData *task, QString *reason)
{
  if (task == nullptr)
    return false;
  QString why;
  if (!KwETaskListView::isWritableName(task->taskName(), &why)) {
    if (reason != nullptr)
      *reason = tr("Its name cannot be used. %1").arg(why);
    return false;
  }
  // A class name must meet the same rule as a task name and must also be free of the vertical bar.
  for (const QString &taskClass : task->taskClasses())
    if (taskClass.contains(QChar('|')) || !KwETaskListView::isWritableName(taskClass, &why)) {
      if (reason != nullptr)
        *reason = tr("Its class %1 cannot be used.").arg(taskClass);
      return false;
    }
  if (!isWritableText(task->description())) {
    if (reason != nullptr)
      *reason = tr("Its description holds a double quote or a line break.");
    return false;
  }
  bool isWritable = true;
  // From here to the unlock a failure breaks out of the loop instead of returning, because a
  // return would leave the task locked.
  task->lock();
  if (const std::list<RyConfigArg> *params = task->params()) {
    for (const RyConfigArg &param : *params) {
      const QString paramName = RyQ::toQString(param.getName());
      // Separators of a parameter list have no name.
      const bool isSeparator = param.getType() == RyConfigArg::SEPARATOR;
      if (!isSeparator && !KwETaskListView::isWritableName(paramName, &why)) {
        why = tr("Its parameter %1 has a name that cannot be used.").arg(paramName);
        isWritable = false;
      } else if (!isWritableText(RyQ::toQString(param.getDescription())) ||
                 !isWritableText(RyQ::toQString(param.getDisplayHint()))) {
        // A bad display hint is reported with this text too.
        why = tr("The description of its parameter %1 holds a double quote or a line break.")
                .arg(paramName);
        isWritable = false;
      } else if (param.getType() == RyConfigArg::STRING && param.getString() != nullptr &&
                 !KwETaskListView::isWritableValue(RyQ::toQString(param.getString()), &why)) {
        // The two-argument arg() fills both places in one pass, so a percent sign followed by a
        // digit in the parameter name is not taken for a place marker. The old value of why is
        // read before the new one is assigned.
        why = tr("The value of its parameter %1 cannot be used. %2").arg(paramName, why);
        isWritable = false;
      }
      if (!isWritable)
        break;
    }
  }
  task->unlock();
  if (!isWritable && reason != nullptr)
    *reason = why;
  return isWritable;
}

// The gate robot tasks pass on their way into the map. Besides answering, it remembers the refused
// names for reportRefusedTasks. A null task is refused without a trace.
bool KwETaskListDownloadBase::acceptRobotTask(RyQTaskData *robotTask)
{
  QString reason;
  if (isWritableTask(robotTask, &reason))
    return true;
  if (robotTask != nullptr) {
    const QString name = robotTask->displayName();
    // The same task can be tested several times, for instance while comparing and again while
    // appending, so each display name is recorded and logged once.
    if (!myRefusedNames.contains(name)) {
      myRefusedNames.append(name);
      qWarning("KwETaskListDownloadBase: robot task %s left out: %s",
               RyLog::escaped(qUtf8Printable(name)).c_str(),
               RyLog::escaped(qUtf8Printable(reason)).c_str());
    }
  }
  return false;
}

void KwETaskListDownloadBase::reportRefusedTasks()
{
  if (myRefusedNames.isEmpty() || myIsRefusalReported)
    return;
  // Set before the box opens, so a call that comes in while the box is up returns at once. The
  // report appears at most once per dialog.
  myIsRefusalReported = true;
  QString names;
  for (const QString &name : myRefusedNames)
    names += tr("     %1\n").arg(name);
  // Plain text keeps names that contain markup characters from being rendered as rich text.
  RyQMessageBox::warning(KwEMainWindow::peekIt(), appName(),
                         tr("The following tasks of %1 use names, classes or values that a "
                            "map file cannot hold.\nThey were not downloaded:\n%2")
                           .arg(robotName(), names),
                         tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
}

// ---- Names and lists ------------------------------------------------------

QString KwETaskListDownloadBase::robotName()
{
  QString name = tr("this robot");
  if (RyQRobotToolkit *toolkit = robotToolkit())
    name = toolkit->getRobotName();
  return name;
}

RyQRobotToolkit *KwETaskListDownloadBase::robotToolkit()
{
  RyQEnv *env = RyQEnv::getIt();
  // A robot id of 0 stands for no robot and is not looked up; callers must expect null.
  return (env != nullptr && myRobotId != 0) ? env->getToolkit(myRobotId) : nullptr;
}

QString KwETaskListDownloadBase::mapName()
{
  return myMapWindowPtr ? myMapWindowPtr->getDisplayName() : QString();
}

QString KwETaskListDownloadBase::appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

RyQTaskListData *KwETaskListDownloadBase::mapTaskList(int index)
{
  // Gives null when there is no map, so callers need only the one null test for both a missing map
  // and a missing list.
  return myMapDataPtr ? myMapDataPtr->taskList(index) : nullptr;
}

bool KwETaskListDownloadBase::checkMapOpen()
{
  if (myMapDataPtr)
    return true;
  RyQMessageBox::warning(KwEMainWindow::peekIt(), appName(), tr("A map must be open."), tr("OK"));
  // Marking the dialog as done makes setVisible ignore a later request to show it.
  myIsDone = true;
  return false;
}

// Looks for a visible window to put a message box over: this dialog, then its parent, then the
// map's top-level window, then the main window. The dialog itself, though hidden, is the last
// resort.
QWidget *KwETaskListDownloadBase::boxParent()
{
  if (isVisible())
    return this;
  if (parentWidget() != nullptr && parentWidget()->isVisible())
    return parentWidget();
  if (myMapWindowPtr && myMapWindowPtr->window()->isVisible())
    return myMapWindowPtr->window();
  return KwEMainWindow::peekIt() != nullptr ? static_cast<QWidget *>(KwEMainWindow::peekIt())
                                            : this;
}

// A true result means the user has been told and the caller has to stop, because the robot's list
// or the map no longer exists. Call it again after anything that lets events run.
bool KwETaskListDownloadBase::warnIfListGone(const QString &text)
{
  if (myRobotListPtr && myMapDataPtr)
    return false;
  RyQMessageBox::warning(boxParent(), appName(), text, tr("OK"), QString(), QString(), 0, -1,
                         Qt::PlainText);
  return true;
}

// ---- Comparing lists ------------------------------------------------------

void KwETaskListDownloadBase::compareWithRobot(int listIndex, TaskFilter isCompared,
                                               bool isKeepClassChanges)
{
  // Clearing comes before the null test, so when a list is missing the results are empty and
  // differenceIndex gives -1 rather than the outcome of an earlier run.
  myExtraMapTasks.clear();
  myNewRobotTasks.clear();
  myParamsChangedMapTasks.clear();
  myParamsChangedRobotTasks.clear();
  myClassesChangedMapTasks.clear();
  myClassesChangedRobotTasks.clear();
  myIsClassChanged = false;
  RyQTaskListData *mapTasks = mapTaskList(listIndex);
  RyQTaskListData *robotTasks = myRobotListPtr;
  if (mapTasks == nullptr || robotTasks == nullptr)
    return;
  // The map's list is locked before the robot's, as in appendRobotTasks. Keep that order in both,
  // since opposite orders could deadlock two threads.
  mapTasks->lock();
  robotTasks->lock();
  for (int i = 0; i < mapTasks->count(); ++i) {
    RyQTaskData *mapTask = mapTasks->task(i);
    // A null filter compares every task. The filter applies to map tasks only; the search for new
    // robot tasks below does not use it.
    if (mapTask == nullptr || (isCompared != nullptr && !isCompared(mapTask)))
      continue;
    RyQTaskData *robotTask = robotTasks->findTask(mapTask->taskName());
    if (robotTask == nullptr) {
      myExtraMapTasks.append(mapTask);
      continue;
    }
    // A robot task the map cannot hold leaves the map's own as it is.
    if (!acceptRobotTask(robotTask))
      continue;
    if (!isSameClasses(mapTask, robotTask)) {
      // The flag is set for any class change, while the task pairs are kept only on request. In
      // the paired lists, equal positions belong together.
      myIsClassChanged = true;
      if (isKeepClassChanges) {
        myClassesChangedMapTasks.append(mapTask);
        myClassesChangedRobotTasks.append(robotTask);
      }
    }
    // This is a separate test and not an else, so a task whose classes and parameters both differ
    // lands in both results.
    if (!isSameParams(mapTask, robotTask)) {
      myParamsChangedMapTasks.append(mapTask);
      myParamsChangedRobotTasks.append(robotTask);
    }
  }
  // Finds robot tasks whose names the map lacks. If the map has A and B and the robot has B and C,
  // A is extra, C is new and B was compared above. The name is looked up first, so a robot task
  // the map already has is not tested again here.
  for (int i = 0; i < robotTasks->count(); ++i) {
    RyQTaskData *robotTask = robotTasks->task(i);
    if (robotTask != nullptr && mapTasks->findTask(robotTask->taskName()) == nullptr &&
        acceptRobotTask(robotTask))
      myNewRobotTasks.append(robotTask);
  }
  robotTasks->unlock();
  mapTasks->unlock();
}

// Turns the kinds of difference into one number, from 0 for all three down to -1 for none.
// Combinations are tested before single kinds, or a single test would hide them: extra tasks plus
// changed parameters, with no new tasks, give 2 and not 4.
int KwETaskListDownloadBase::differenceIndex() const
{
  const bool a = !myExtraMapTasks.isEmpty();
  const bool b = !myNewRobotTasks.isEmpty();
  const bool c = !myParamsChangedMapTasks.isEmpty();
  if (a && b && c)
    return 0;
  if (a && b)
    return 1;
  if (a && c)
    return 2;
  if (b && c)
    return 3;
  if (a)
    return 4;
  if (b)
    return 5;
  if (c)
    return 6;
  // A class change shows in the number only when there is no other difference; otherwise
  // myIsClassChanged has to be read separately.
  return myIsClassChanged ? 7 : -1;
}

// Asks only if a task that is to go is used by others in the given range of lists. Both output
// lists stay filled for the caller, who can hand them to removeTaskUses after a true result.
bool KwETaskListDownloadBase::confirmExtraTaskRemoval(int firstList, int lastList,
                                                      const QString &detailText,
                                                      const QString &questionText,
                                                      QList<RyQTaskData *> *users,
                                                      QList<RyQTaskData *> *usedTasks)
{
  if (myExtraMapTasks.isEmpty())
    return true;
  {
    // The inner block ends the wait cursor before the question appears.
    WaitCursor wait;
    findTaskUsers(myExtraMapTasks, firstList, lastList, users, usedTasks);
  }
  if (usedTasks->isEmpty())
    return true;
  // The detail text takes the robot's name and the task names, and the result then becomes the
  // single argument of the question.
  const QString detail = detailText.arg(robotName(), getTaskNamesText(*usedTasks));
  return confirmRemoval(questionText.arg(detail));
}

KwECmdTaskChangeParams *KwETaskListDownloadBase::pushParamsChange(RyQTaskData *entry,
                                                                  RyQTaskData *robotTask)
{
  robotTask->lock();
  const std::list<RyConfigArg> *params = robotTask->params();
  // The parameters are copied under the lock, so the command can be built and pushed after the
  // robot's task is released.
  const std::list<RyConfigArg> copy = params != nullptr ? *params : std::list<RyConfigArg>();
  const bool hasParams = params != nullptr;
  robotTask->unlock();
  // Null is passed on as null, keeping a task without parameters apart from one with an empty
  // list, as isSameParams does.
  auto *command = new KwECmdTaskChangeParams(entry, hasParams ? &copy : nullptr);
  push(command);
  return command;
}

// ---- Filling the map's list -----------------------------------------------

int KwETaskListDownloadBase::appendRobotTasks(int listIndex, bool isReplaceSameNamed,
                                              bool isMacroKept)
{
  RyQTaskListData *mapTasks = mapTaskList(listIndex);
  RyQTaskListData *robotTasks = myRobotListPtr;
  if (mapTasks == nullptr || robotTasks == nullptr)
    return 0;
  int added = 0;
  mapTasks->lock();
  robotTasks->lock();
  for (int i = 0; i < robotTasks->count(); ++i) {
    RyQTaskData *robotTask = robotTasks->task(i);
    if (!RYQ_ASSERT(robotTask != NULL))
      continue;
    if (!acceptRobotTask(robotTask))
      continue;
    if (RyQTaskData *existing = mapTasks->findTask(robotTask->taskName())) {
      // On a name clash the map's task stays unless replacing was asked for, and even then a macro
      // stays if macros are to be kept.
      if (!isReplaceSameNamed || (isMacroKept && existing->isMacroTask()))
        continue;
      // The old task is removed before its successor is appended, so the list does not hold two of
      // that name. Undo runs the two steps backwards.
      push(new KwECmdTaskListRemove(existing, mapTasks, myMapDataPtr));
    }
    RyQTaskData *copy = robotTask->clone();
    if (!RYQ_ASSERT(copy != NULL))
      continue;
    // The clone comes from the robot's list, so it is bound to this map before it goes into the
    // map's list.
    copy->setMapData(myMapDataPtr);
    push(new KwECmdTaskListAppend(copy, mapTasks, myMapDataPtr));
    ++added;
  }
  robotTasks->unlock();
  mapTasks->unlock();
  // Counts the copies appended, replacements included. With A, B and C on the robot and B, not a
  // macro, in the map, the result is 2 without replacing and 3 with it.
  return added;
}

// Only gathers clones and leaves the map's list as it is. That has to happen before
// replaceMapTasks clears the list, because some clones are made from the map's own tasks.
void KwETaskListDownloadBase::copyRobotTasks(RyQTaskListData *robotTasks,
                                             RyQTaskListData *mapTasks, bool isMacroKept,
                                             QList<RyQTaskData *> *copies)
{
  robotTasks->lock();
  for (int i = 0; i < robotTasks->count(); ++i) {
    RyQTaskData *task = robotTasks->task(i);
    if (!RYQ_ASSERT(task != NULL))
      continue;
    // A robot task the map file could not hold keeps the map's own task of
    // that name, if there is one.
    RyQTaskData *source = task;
    if (!acceptRobotTask(task)) {
      source = mapTasks->findTask(task->taskName());
      // Without a task of that name in the map there is nothing to fall back on. A macro that is
      // to be kept is not cloned here either, so it is missing from the copies.
      if (source == nullptr || (isMacroKept && source->isMacroTask()))
        continue;
    }
    RyQTaskData *copy = source->clone();
    if (!RYQ_ASSERT(copy != NULL))
      continue;
    copy->setMapData(myMapDataPtr);
    copies->append(copy);
  }
  robotTasks->unlock();
}

void KwETaskListDownloadBase::replaceMapTasks(RyQTaskListData *mapTasks,
                                              const QList<RyQTaskData *> &copies,
                                              const QString &description)
{
  // The begin and end steps enclose the clearing and all the appends, so the user undoes the
  // replacement as one. Nothing between them may return early, or the macro would stay open.
  pushMacro(true, description);
  push(new KwECmdTaskListClear(mapTasks, myMapDataPtr));
  for (RyQTaskData *copy : copies)
    push(new KwECmdTaskListAppend(copy, mapTasks, myMapDataPtr));
  pushMacro(false, description);
}

// ---- Forms ----------------------------------------------------------------

void KwETaskListDownloadBase::buildNotice(const QString &text)
{
  myLayout->setContentsMargins(10, 10, 10, 10);
  myLayout->setSpacing(10);
  myTextLabel = new QLabel(text, this);
  // Plain text shows robot and task names as they are, even if they contain markup characters.
  myTextLabel->setTextFormat(Qt::PlainText);
  myTextLabel->setWordWrap(true);
  myLayout->addWidget(myTextLabel);
  myOkButton = new RyQPushButton(tr("OK"), this);
  myLayout->addWidget(myOkButton, 0, Qt::AlignHCenter);
  connect(myOkButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Builds the add-or-replace form. With isCompare the buttons read Yes and No, as answers to
// updateText; otherwise that text is not used. Only the cancel button is connected here.
void KwETaskListDownloadBase::buildChoiceForm(const QString &text, const QString &addText,
                                              const QString &replaceText,
                                              const QString &updateText, bool isCompare)
{
  myLayout->setContentsMargins(10, 10, 10, 10);
  myLayout->setSpacing(6);
  myTextLabel = new QLabel(text, this);
  myTextLabel->setTextFormat(Qt::PlainText);
  myTextLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  myTextLabel->setWordWrap(true);
  myLayout->addWidget(myTextLabel);
  myLayout->addSpacing(6);
  myAddAllButton = new QRadioButton(addText, this);
  // One choice is checked from the start, so the exclusive group has an answer even if the user
  // touches neither button.
  myAddAllButton->setChecked(true);
  myLayout->addWidget(myAddAllButton);
  myReplaceAllButton = new QRadioButton(replaceText, this);
  myLayout->addWidget(myReplaceAllButton);
  myLayout->addSpacing(6);
  if (isCompare) {
    auto *question = new QLabel(updateText, this);
    question->setTextFormat(Qt::PlainText);
    question->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    myLayout->addWidget(question);
    myLayout->addSpacing(6);
  }
  myLayout->addStretch(3);
  auto *buttons = new RyQPushButtonBar(this);
  myOkButton = new RyQPushButton(isCompare ? tr("Yes") : tr("OK"), buttons);
  myOkButton->setDefault(true);
  myCancelButton = new RyQPushButton(isCompare ? tr("No") : tr("Cancel"), buttons);
  myLayout->addWidget(buttons);
  connect(myCancelButton, &QPushButton::clicked, this, &QDialog::reject);

  myButtonGroup = new QButtonGroup;
  myButtonGroup->setExclusive(true);
  // The ids tell the choices apart when the group is asked for its checked id: 0 adds, 1 replaces.
  myButtonGroup->addButton(myAddAllButton, 0);
  myButtonGroup->addButton(myReplaceAllButton, 1);
}

bool KwETaskListDownloadBase::confirmRemoval(const QString &text)
{
  // Buttons count from 0, so Continue is 0 and Cancel is 1. Passing 1 twice makes Cancel both the
  // default and the escape button, so a hasty key press removes nothing.
  const int answer = RyQMessageBox::warning(boxParent(), appName(), text, tr("Continue"),
                                            tr("Cancel"), QString(), 1, 1, Qt::PlainText);
  return answer == 0;
}

// ---- Uses of tasks --------------------------------------------------------

void KwETaskListDownloadBase::findTaskUsers(const QList<RyQTaskData *> &query, int firstList,
                                            int lastList, QList<RyQTaskData *> *users,
                                            QList<RyQTaskData *> *usedTasks)
{
  // Results are added to the output lists, which are not cleared first, so one pair of lists can
  // collect several searches.
  if (!myMapDataPtr || query.isEmpty())
    return;
  // Both ends of the range are included, and indexes without a list are passed over.
  for (int index = firstList; index <= lastList; ++index) {
    RyQTaskListData *list = myMapDataPtr->taskList(index);
    if (list == nullptr)
      continue;
    list->lock();
    for (int i = 0; i < list->count(); ++i) {
      RyQTaskData *candidate = list->task(i);
      if (candidate == nullptr)
        continue;
      for (RyQTaskData *queryTask : query) {
        if (queryTask == nullptr)
          continue;
        const QString name = queryTask->taskName();
        bool isHit = false;
        // A use is an entry of the same name in one of the candidate's own task lists. The search
        // goes one level deep and stops at the first hit.
        for (int k = 0; !isHit && k < candidate->taskListCount(); ++k) {
          RyQTaskListData *own = candidate->taskList(k);
          isHit = own != nullptr && own->findTask(name) != nullptr;
        }
        if (!isHit)
          continue;
        if (!users->contains(candidate))
          users->append(candidate);
        // The query's own task is stored, not the entry found inside the user. If P contains A and
        // B, users holds P once and usedTasks holds A and B.
        if (!usedTasks->contains(queryTask))
          usedTasks->append(queryTask);
      }
    }
    list->unlock();
  }
}

void KwETaskListDownloadBase::removeTaskUses(const QList<RyQTaskData *> &users,
                                             const QList<RyQTaskData *> &usedTasks)
{
  if (users.isEmpty() || usedTasks.isEmpty())
    return;
  WaitCursor wait;
  for (RyQTaskData *useTask : users) {
    if (!RYQ_ASSERT(useTask != NULL))
      continue;
    for (int k = 0; k < useTask->taskListCount(); ++k) {
      RyQTaskListData *own = useTask->taskList(k);
      if (own == nullptr || own->isEmpty())
        continue;
      for (RyQTaskData *used : usedTasks) {
        if (used == nullptr)
          continue;
        // Each removal is checked to have happened, so a list that keeps an
        // entry cannot hold this loop.
        RyQTaskData *entry = own->findTask(used->taskName());
        while (entry != nullptr) {
          push(new KwECmdTaskListRemove(entry, own, myMapDataPtr));
          if (own->indexOf(entry) >= 0)
            break;
          entry = own->findTask(used->taskName());
        }
      }
    }
  }
}

// Narrower than removeTaskUses: an entry goes only if it is no longer valid and also bears the
// name of a used task, so entries that still work stay.
void KwETaskListDownloadBase::removeInvalidTaskUses(const QList<RyQTaskData *> &users,
                                                    const QList<RyQTaskData *> &usedTasks)
{
  if (users.isEmpty() || usedTasks.isEmpty())
    return;
  WaitCursor wait;
  // Removals are gathered first and pushed after the loops, because removing during the walk would
  // shift the indexes. With bad entries at 0 and 1, removing 0 at once would move the second to 0,
  // and the loop would go on at 1 and miss it.
  QList<KwECommand *> removals;
  for (RyQTaskData *refTask : users) {
    if (!RYQ_ASSERT(refTask != NULL))
      continue;
    for (int k = 0; k < refTask->taskListCount(); ++k) {
      RyQTaskListData *own = refTask->taskList(k);
      if (own == nullptr)
        continue;
      for (int i = 0; i < own->count(); ++i) {
        RyQTaskData *childTask = own->task(i);
        if (!RYQ_ASSERT(childTask != NULL))
          continue;
        if (!childTask->isValid() && findTaskByName(usedTasks, childTask->taskName()) != nullptr)
          removals.append(new KwECmdTaskListRemove(childTask, own, myMapDataPtr));
      }
    }
  }
  for (KwECommand *removal : removals)
    push(removal);
}

// Appends what is not there yet and keeps the order. Tasks are compared by pointer, so two tasks
// with the same name both stay.
void KwETaskListDownloadBase::mergeTaskLists(QList<RyQTaskData *> *into,
                                             const QList<RyQTaskData *> &from)
{
  for (RyQTaskData *task : from)
    if (!into->contains(task))
      into->append(task);
}

// ---- Undo -----------------------------------------------------------------

void KwETaskListDownloadBase::push(KwECommand *command)
{
  // The map's own window takes the step, whichever window is active when
  // the user answers this modeless dialog.
  KwEUndoStack *stack = myMapWindowPtr ? myMapWindowPtr->undoStack() : nullptr;
  // Falls back on the shared stack when the map window is gone or has no stack of its own.
  if (stack == nullptr)
    stack = KwEUndoStack::getIt();
  if (!RYQ_ASSERT(stack != NULL)) {
    // The command is this method's responsibility from the call on, so it is freed here when no
    // stack can take it.
    delete command;
    return;
  }
  stack->push(command);
}

// Begin and end are commands themselves and take the same way through push as the steps between
// them, so the stack receives them in order. Each begin needs a matching end.
void KwETaskListDownloadBase::pushMacro(bool isBegin, const QString &description)
{
  push(new KwECommand(isBegin ? QtCommand::MacroBegin : QtCommand::MacroEnd, description, false));
}
