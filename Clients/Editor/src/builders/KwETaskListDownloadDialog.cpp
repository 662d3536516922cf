/*
 * Merges a robot's task list into the master task list of the open map. The constructor decides
 * how far to go: it shows a notice when there is nothing to download, fills an empty map at once,
 * ends silently when a comparison finds no difference, or builds the choice form. The form's OK
 * leads to download(), which asks its questions first and only then changes the map, between a
 * macro begin and a macro end. The comparison lists kept in the base class tie the steps together:
 * compareTasks() fills them, and the questions and updateTaskUses() read them.
 */
#include "KwETaskListDownloadDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QHash>

#include "KwECmdTaskChangeClasses.h"
#include "KwECmdTaskChangeParams.h"
#include "KwEDialogRunner.h"
#include "KwEEditMapWindow.h"
#include "KwERobotLoginDialog.h"
#include "KwETaskListParamsChangedDialog.h"
#include "RyQGlobal.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPushButton.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {
// Only marked for translation here; tr(DESCRIPTION) does the lookup where the text is used, so the
// context named here must stay the name of this class.
const char *const DESCRIPTION = QT_TRANSLATE_NOOP("KwETaskListDownloadDialog",
                                                  "Download robot tasks");
// Ties the test whether the question is still to be shown to the question itself; both must use
// the same key.
const char *const EXTRA_TASKS_KEY = "/extraMapTasksMsg";
} // namespace

KwETaskListDownloadDialog::KwETaskListDownloadDialog(const QString &caption, int robotId,
                                                     RyQTaskListData *robotTasks,
                                                     KwEEditMapWindow *mapWindow,
                                                     QWidget *parent, const char *name,
                                                     bool modal, Qt::WindowFlags flags,
                                                     bool isCompare)
  : KwETaskListDownloadBase(caption, robotId, robotTasks, mapWindow, parent, name, modal, flags)
{
  // The user has been told and the dialog is marked done by then, so no form is built and the
  // buttons stay null.
  if (!checkMapOpen())
    return;
  const QString robot = robotName();
  RyQRobotToolkit *toolkit = robotToolkit();
  // The caller may pass no list; the toolkit's own list then stands in. It can still be null or
  // empty, which the next test catches.
  if (!myRobotListPtr && toolkit != nullptr)
    myRobotListPtr = toolkit->getTaskListData();

  // With nothing to download the notice is the whole dialog. myIsDone stays false on this path, so
  // the notice can be shown.
  if (!myRobotListPtr || myRobotListPtr->isEmpty()) {
    buildNotice(KwERobotLoginDialog::checkServerAbility(toolkit,
                                                        KwERobotLoginDialog::TASK_DOWNLOADING));
    return;
  }
  RyQTaskListData *mapTasks = mapTaskList(RyQMapData::MASTER_TASK_LIST);
  // An empty map has nothing to compare or to lose, so the robot's tasks go in without a question.
  // Refused tasks are reported here because download(), which does it on the other paths, is not
  // run.
  if (mapTasks == nullptr || mapTasks->isEmpty()) {
    replaceAllRobotTasks();
    reportRefusedTasks();
    myIsDone = true;
    return;
  }
  const QString map = mapName();
  QString text;
  if (isCompare) {
    QString message;
    const int result = compareTaskLists(&message);
    // Results 0 and 1 finish the work inside the constructor; a result of 3 goes on to the choice
    // form with the message in its text.
    if (result == 0) {
      myIsDone = true;
      return;
    }
    if (result == 1) {
      // Set before the question, so that the dialog counts as done whether the user says yes, says
      // no or is not asked at all.
      myIsDone = true;
      const QString key = QString::fromLatin1(EXTRA_TASKS_KEY);
      if (!RyQOptionalMessageBox::isShowMessage(key))
        return;
      // An override cursor set by whoever makes this dialog would lie over the question. It is
      // lifted for that time and a wait cursor is put back, so that the caller's own restore still
      // finds an entry to remove.
      const bool hadWaitCursor = QApplication::overrideCursor() != nullptr;
      if (hadWaitCursor)
        QApplication::restoreOverrideCursor();
      const int answer = RyQOptionalMessageBox::question(
        key, boxParent(), appName(),
        tr("Some tasks in the map are not available on the robot.\n\nRemove the extra tasks "
           "from the map?\n\n"),
        tr("Yes"), tr("No"), QString(), 1, 1, Qt::PlainText);
      if (hadWaitCursor)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      // Answer 0 is "Yes". Extra map tasks are the only difference here, so replacing all amounts
      // to dropping them. The dialog was not opened, hence no accept at the end.
      if (answer == 0)
        download(true, false);
      return;
    }
    if (!message.isEmpty())
      message = tr("(%1)").arg(message);
    // The names go in with a single arg() call, which fills all places in one pass; a % followed
    // by a digit in a robot or map name is therefore not taken for a place.
    text = tr("The tasks on robot %1 are different from those in map %2.  %3\n\nThe map's task "
              "list may be updated as follows:")
             .arg(robot, map, message);
  } else {
    text = tr("Map %1 already contains a list of robot tasks.").arg(map);
  }
  buildChoiceForm(text,
                  tr("Add all tasks from %1, but do not delete any extra tasks in the map.")
                    .arg(robot),
                  tr("Replace all tasks in the map with %1's list.").arg(robot),
                  tr("Update the map's task list?\n"), isCompare);
  // OK starts the download, which calls accept() itself after the changes. A declined question
  // returns before that point, so the user can still choose differently.
  connect(myOkButton, &QPushButton::clicked, this,
          &KwETaskListDownloadDialog::handleDownloadChoice);
}

KwETaskListDownloadDialog::~KwETaskListDownloadDialog() = default;

void KwETaskListDownloadDialog::accept() { QDialog::accept(); }

// ---- Comparison -----------------------------------------------------------

void KwETaskListDownloadDialog::compareTasks()
{
  // No filter, so each task of the list counts. Class changes are kept as pairs, because
  // updateTaskUses() needs the robot's half to copy the classes from.
  compareWithRobot(RyQMapData::MASTER_TASK_LIST, nullptr, true);
}

int KwETaskListDownloadDialog::compareTaskLists(QString *message)
{
  RyQTaskListData *mapTasks = mapTaskList(RyQMapData::MASTER_TASK_LIST);
  // The message is left as it was for the results 2 and 0; only a difference writes it.
  if (mapTasks == nullptr || mapTasks->isEmpty())
    return 2;
  compareTasks();
  const int difference = differenceIndex();
  if (difference < 0)
    return 0;
  // The order must match the indexes of differenceIndex(). New robot tasks alone, for example,
  // give index 5, the text "Robot tasks have been added." and the result 3; extra map tasks alone
  // give index 4 and the result 1.
  const QString texts[] = {
    tr("Some robot tasks have been added and modified.  Other tasks in the map are not "
       "available on the robot."),
    tr("Some robot tasks have been added. Other tasks in the map are not available on the "
       "robot."),
    tr("Some robot tasks have been modified.  Other tasks in the map are not available on the "
       "robot."),
    tr("Robot tasks have been added and modified."),
    tr("Some tasks in the map are not available on the robot."),
    tr("Robot tasks have been added."),
    tr("Robot task parameters have been modified."),
    tr("The task class information has changed."),
  };
  if (message != nullptr)
    *message = texts[difference];
  // Only extra map tasks: the map may simply drop them.
  return difference == 4 ? 1 : 3;
}

// ---- Download -------------------------------------------------------------

void KwETaskListDownloadDialog::handleDownloadChoice()
{
  if (!RYQ_ASSERT(myMapWindowPtr && (myButtonGroup != NULL)))
    return;
  // Id 1 is "replace all". Any other id, also the -1 that QButtonGroup gives when no button is
  // checked, comes out as "add all".
  download(myButtonGroup->checkedId() == 1, true);
}

// Works in two phases: comparison and questions first, where each refusal returns with the lists
// as they were, then the edits inside one macro. A new question belongs before setEdited(); asked
// after pushMacro(true), a refusal would leave the macro open with half a download in it.
void KwETaskListDownloadDialog::download(bool isReplaceAll, bool isAcceptWhenDone)
{
  if (!RYQ_ASSERT(myMapWindowPtr))
    return;
  // The robot's list and the map are watched by QPointers and can vanish while the form stands
  // open, so the constructor's tests do not hold any more.
  if (warnIfListGone(tr("The task list of %1 is no longer available.").arg(robotName())))
    return;
  RyQTaskListData *mapTasks = mapTaskList(RyQMapData::MASTER_TASK_LIST);
  // Compared again because either list may have changed since the dialog was made; without
  // comparison mode this is the first comparison.
  if (mapTasks != nullptr && !mapTasks->isEmpty())
    compareTasks();

  QList<RyQTaskData *> extraUsers;
  QList<RyQTaskData *> extraUsed;
  // The uses found are only remembered here. They are removed further down, inside the macro, once
  // no question can stop the download.
  if (isReplaceAll &&
      !confirmExtraTaskRemoval(
        RyQMapData::SPECIAL_TASK_LIST, RyQMapData::CURRENT_SCHEDULE_LIST,
        tr("The following tasks are not in %1's task\nlist, but are currently used in other "
           "lists:\n%2\nIf all tasks are replaced, then these tasks\nwill also be deleted from "
           "the other lists."),
        tr("%1\n\nContinue to replace all tasks?"), &extraUsers, &extraUsed))
    return;

  bool isMarkAllInvalid = false;
  bool isDeleteInvalid = false;
  QList<RyQTaskData *> users;
  QList<RyQTaskData *> usedTasks;
  if (!myParamsChangedMapTasks.isEmpty() || !myClassesChangedMapTasks.isEmpty()) {
    // Parameter and class changes are searched for separately so that the question can name the
    // tasks of each kind. After the answer both are merged, as the update handles them together.
    QList<RyQTaskData *> paramUsers, paramUsed, classUsers, classUsed;
    {
      // The block ends the wait cursor before the dialog below opens.
      WaitCursor wait;
      findTaskUsers(myParamsChangedMapTasks, RyQMapData::SPECIAL_TASK_LIST,
                    RyQMapData::CURRENT_SCHEDULE_LIST, &paramUsers, &paramUsed);
      findTaskUsers(myClassesChangedMapTasks, RyQMapData::SPECIAL_TASK_LIST,
                    RyQMapData::CURRENT_SCHEDULE_LIST, &classUsers, &classUsed);
    }
    // Changed tasks that no other list uses need no decision; users then stays empty and
    // updateTaskUses() returns at once.
    if (!paramUsed.isEmpty() || !classUsed.isEmpty()) {
      QString text;
      if (!paramUsed.isEmpty()) {
        text = tr("The parameters of the following tasks have changed:\n%1")
                 .arg(getTaskNamesText(paramUsed));
        if (!classUsed.isEmpty())
          text = tr("%1\n\nThe classes of the following tasks have changed:\n%2")
                   .arg(text, getTaskNamesText(classUsed));
      } else {
        text = tr("The classes of the following tasks have changed:\n%1")
                 .arg(getTaskNamesText(classUsed));
      }
      auto *dialog = new KwETaskListParamsChangedDialog(appName(), !paramUsed.isEmpty(),
                                                        !classUsed.isEmpty(), text,
                                                        boxParent());
      const int answer = KwEDialogRunner::run(dialog);
      // Read before the dialog is deleted, since the answer comes from its radio buttons.
      const int resolution = dialog->resolution();
      delete dialog;
      // Cancel gives up the whole download, the plain additions included.
      if (answer != QDialog::Accepted)
        return;
      // Resolution 0 leaves both flags false: only entries that need values or whose classes are
      // not allowed get marked.
      isMarkAllInvalid = resolution == 1;
      isDeleteInvalid = resolution == 2;
      users = paramUsers;
      mergeTaskLists(&users, classUsers);
      usedTasks = paramUsed;
      mergeTaskLists(&usedTasks, classUsed);
    }
  }

  myMapDataPtr->setEdited(RyQMapData::TASK_INFO_DATA, true);
  pushMacro(true, tr(DESCRIPTION));
  // The order matters. The used tasks belong to the map's own list, which the steps below fill
  // anew, so their uses are updated first. removeInvalidTaskUses() goes by the marks that
  // updateTaskUses() sets and must follow it.
  updateTaskUses(users, usedTasks, isMarkAllInvalid);
  if (isDeleteInvalid)
    removeInvalidTaskUses(users, usedTasks);
  if (!isReplaceAll) {
    addAllRobotTasks(true);
  } else {
    removeTaskUses(extraUsers, extraUsed);
    replaceAllRobotTasks();
  }
  pushMacro(false, tr(DESCRIPTION));
  reportRefusedTasks();
  if (isAcceptWhenDone)
    accept();
}

// Goes over the users twice. The first pass gives each entry named like a used task the robot's
// parameters and classes by commands and marks its validity; the second refreshes the macros among
// the users and keeps those marks.
void KwETaskListDownloadDialog::updateTaskUses(const QList<RyQTaskData *> &users,
                                               const QList<RyQTaskData *> &usedTasks,
                                               bool isMarkAllInvalid)
{
  if (users.isEmpty() || usedTasks.isEmpty())
    return;
  WaitCursor wait;
  for (RyQTaskData *refTask : users) {
    if (!RYQ_ASSERT(refTask != NULL))
      continue;
    for (int k = 0; k < refTask->taskListCount(); ++k) {
      RyQTaskListData *own = refTask->taskList(k);
      if (own == nullptr || own->isEmpty())
        continue;
      for (int i = 0; i < own->count(); ++i) {
        RyQTaskData *childTask = own->task(i);
        if (!RYQ_ASSERT(childTask != NULL))
          continue;
        const QString name = childTask->taskName();
        if (findTaskByName(usedTasks, name) == nullptr)
          continue;
        RyQTaskData *paramsSource = findTaskByName(myParamsChangedRobotTasks, name);
        // Parameters are left alone on goal and macro entries. The source is found by name among
        // the robot's halves of the changed pairs; null means that only the classes changed.
        if (!childTask->isGoalTask() && !childTask->isMacroTask() && paramsSource != nullptr) {
          KwECmdTaskChangeParams *command = pushParamsChange(childTask, paramsSource);
          // Valid afterwards only when no value is needed and the user did not choose to mark all:
          // with resolution 1 an entry becomes not valid even if needsValues() is false.
          command->setValidAfter(!command->needsValues() && !isMarkAllInvalid);
        }
        if (RyQTaskData *classSource = findTaskByName(myClassesChangedRobotTasks, name)) {
          auto *command = new KwECmdTaskChangeClasses(childTask, classSource->taskClasses());
          push(command);
          // Asked after the push, when the entry already carries the new classes; earlier the
          // answer would be about the old ones. It can only take validity away, so a mark from the
          // parameters stands.
          if (!refTask->isTaskAllowed(childTask))
            command->setValidAfter(false);
        }
      }
    }
  }
  for (RyQTaskData *refTask : users) {
    auto *macro = qobject_cast<RyQMacroTaskData *>(refTask);
    if (macro == nullptr)
      continue;
    // Refreshing marks every entry valid again: the marks just given to
    // the used tasks' entries must survive it.
    QHash<RyQTaskData *, bool> marks;
    for (int k = 0; k < macro->taskListCount(); ++k) {
      RyQTaskListData *own = macro->taskList(k);
      for (int i = 0; own != nullptr && i < own->count(); ++i) {
        RyQTaskData *childTask = own->task(i);
        if (childTask != nullptr && findTaskByName(usedTasks, childTask->taskName()) != nullptr)
          marks.insert(childTask, childTask->isValid());
      }
    }
    macro->refreshArgSubTasks();
    for (auto mark = marks.cbegin(); mark != marks.cend(); ++mark)
      mark.key()->setValid(mark.value());
    // A last look at the used entries still valid: one that the macro does not allow is marked.
    // This only goes from valid to not valid, so the marks restored above are not lifted.
    for (int k = 0; k < macro->taskListCount(); ++k) {
      RyQTaskListData *own = macro->taskList(k);
      for (int i = 0; own != nullptr && i < own->count(); ++i) {
        RyQTaskData *childTask = own->task(i);
        if (childTask != nullptr && childTask->isValid() &&
            findTaskByName(usedTasks, childTask->taskName()) != nullptr &&
            !macro->isTaskAllowed(childTask))
          childTask->setValid(false);
      }
    }
  }
}

void KwETaskListDownloadDialog::addAllRobotTasks(bool isReplaceSameNamed)
{
  if (!RYQ_ASSERT(myRobotListPtr && myMapDataPtr &&
                  (myMapDataPtr->taskList(RyQMapData::MASTER_TASK_LIST) != NULL)))
    return;
  // The last argument lets macros be replaced too: with isReplaceSameNamed, a macro of the map
  // gives way to the robot's task of that name.
  appendRobotTasks(RyQMapData::MASTER_TASK_LIST, isReplaceSameNamed, false);
}

// Also runs from the constructor before any form exists, and as a slot, so it looks up the robot's
// list again through the toolkit when the pointer has none.
void KwETaskListDownloadDialog::replaceAllRobotTasks()
{
  RyQTaskListData *robotTasks = myRobotListPtr;
  if (robotTasks == nullptr)
    if (RyQRobotToolkit *toolkit = robotToolkit())
      robotTasks = toolkit->getTaskListData();
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  RyQTaskListData *mapTasks = myMapDataPtr->taskList(RyQMapData::MASTER_TASK_LIST);
  // An empty robot list is refused here, because replacing by it would merely clear the map's
  // list.
  if (!RYQ_ASSERT((robotTasks != NULL) && (!robotTasks->isEmpty()) && (mapTasks != NULL)))
    return;
  WaitCursor wait;
  // Locked over both steps. The copies must be made while the old tasks are still in the list: for
  // a robot task the map file cannot hold, copyRobotTasks() copies the map's own one.
  mapTasks->lock();
  QList<RyQTaskData *> copies;
  copyRobotTasks(robotTasks, mapTasks, false, &copies);
  replaceMapTasks(mapTasks, copies, tr(DESCRIPTION));
  mapTasks->unlock();
  myMapDataPtr->setEdited(RyQMapData::TASK_INFO_DATA, true);
  mapTasks->setInitialized(true);
}
