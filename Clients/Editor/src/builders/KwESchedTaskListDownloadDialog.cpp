/*
 * Merges or replaces the map's schedule tasks with those a robot reports, and carries changed
 * parameters into the schedules that use them. The constructor decides how much to ask: a map list
 * that is missing, empty or all macros is filled at once, a comparison that finds no difference
 * ends there, and otherwise a form with two choices is built. Its OK button leads to
 * handleDownloadChoice, which compares again, asks about tasks in use, and only then edits the map
 * between two pushMacro calls. The comparison results link these steps, so compareTasks must run
 * before they are read.
 */
#include "KwESchedTaskListDownloadDialog.h"

#include <QButtonGroup>

#include "KwECmdTaskChangeParams.h"
#include "KwEDialogRunner.h"
#include "KwEEditMapWindow.h"
#include "KwETaskListParamsChangedDialog.h"
#include "RyQGlobal.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQPushButton.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {
const char *const DESCRIPTION = QT_TRANSLATE_NOOP("KwESchedTaskListDownloadDialog",
                                                  "Download schedule tasks");
const char *const SCHEDULES_FEATURE = "Schedules";

/// Route groups and the like are part of every map's schedule list and no
/// robot's: they are never compared.
bool isComparedTask(RyQTaskData *task)
{
  auto *macro = qobject_cast<RyQMacroTaskData *>(task);
  return macro == nullptr || macro->getMacroFlag();
}

// Null entries are passed over and an empty list counts as only macros; a single non-macro task
// makes the result false.
bool isOnlyMacros(RyQTaskListData *list)
{
  for (int i = 0; i < list->count(); ++i)
    if (list->task(i) != nullptr && !list->task(i)->isMacroTask())
      return false;
  return true;
}
} // namespace

KwESchedTaskListDownloadDialog::KwESchedTaskListDownloadDialog(
  const QString &caption, int robotId, RyQTaskListData *schedTasks, KwEEditMapWindow *mapWindow,
  QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags, bool isCompare)
  : KwETaskListDownloadBase(caption, robotId, schedTasks, mapWindow, parent, name, modal, flags)
{
  if (!checkMapOpen())
    return;
  const QString robot = robotName();
  if (!myRobotListPtr)
    if (RyQRobotToolkit *toolkit = robotToolkit())
      myRobotListPtr = toolkit->getSchedTaskListData();
  RyQTaskListData *mapTasks = mapTaskList(RyQMapData::SCHEDULE_TASK_LIST);
  if (mapTasks == nullptr || mapTasks->isEmpty() || isOnlyMacros(mapTasks)) {
    // No question is asked here. Inside a constructor this virtual call runs this class's version,
    // even when a derived class overrides it.
    replaceAllSchedTasks();
    reportRefusedTasks();
    myIsDone = true;
    return;
  }
  const QString map = mapName();
  QString text;
  if (isCompare) {
    QString message;
    // False means the lists agree, so there is no form to build.
    if (!compareTaskLists(&message)) {
      myIsDone = true;
      return;
    }
    if (!message.isEmpty())
      message = tr("(%1)").arg(message);
    text = tr("The schedule tasks on robot %1 are different from those in map %2.  %3\n\nThe "
              "map's schedule task list may be updated as follows:")
             .arg(robot, map, message);
  } else {
    text = tr("Map %1 already contains a list of schedule tasks.").arg(map);
  }
  // handleDownloadChoice recognises the replacement by button id 1 and treats any other id as
  // adding.
  buildChoiceForm(
    text,
    tr("Add all schedule tasks from %1, but do not delete any extra schedule tasks in the map.")
      .arg(robot),
    tr("Replace all schedule tasks in the map with %1's list.").arg(robot),
    tr("Update the map's schedule task list?\n"), isCompare);
  connect(myOkButton, &QPushButton::clicked, this,
          &KwESchedTaskListDownloadDialog::handleDownloadChoice);
}

KwESchedTaskListDownloadDialog::~KwESchedTaskListDownloadDialog() = default;

void KwESchedTaskListDownloadDialog::accept() { QDialog::accept(); }

// ---- Comparison -----------------------------------------------------------

void KwESchedTaskListDownloadDialog::compareTasks()
{
  compareWithRobot(RyQMapData::SCHEDULE_TASK_LIST, isComparedTask, false);
}

bool KwESchedTaskListDownloadDialog::compareTaskLists(QString *message)
{
  RyQTaskListData *mapTasks = mapTaskList(RyQMapData::SCHEDULE_TASK_LIST);
  if (mapTasks == nullptr || mapTasks->isEmpty())
    return true;
  compareTasks();
  // A negative index stands for no difference. From 0 up it picks a text below, so the order of
  // the texts must match the numbers differenceIndex() returns: 5, for example, gives "Schedule
  // tasks have been added."
  const int difference = differenceIndex();
  if (difference < 0)
    return false;
  const QString texts[] = {
    tr("Some schedule tasks have been added and modified.  Other tasks in the map are not "
       "available on the robot."),
    tr("Some schedule tasks have been added. Other tasks in the map are not available on the "
       "robot."),
    tr("Some schedule tasks have been modified.  Other tasks in the map are not available on "
       "the robot."),
    tr("Schedule tasks have been added and modified."),
    tr("Some tasks in the map are not available in the schedule."),
    tr("Schedule tasks have been added."),
    tr("Schedule task parameters have been modified."),
    tr("The task class information has changed."),
  };
  if (message != nullptr)
    *message = texts[difference];
  return true;
}

// ---- Download -------------------------------------------------------------

void KwESchedTaskListDownloadDialog::handleDownloadChoice()
{
  if (!RYQ_ASSERT(myMapWindowPtr && (myButtonGroup != NULL)))
    return;
  if (warnIfListGone(tr("The schedule task list of %1 is no longer available.").arg(robotName())))
    return;
  const bool isReplaceAll = myButtonGroup->checkedId() == 1;
  RyQTaskListData *mapTasks = mapTaskList(RyQMapData::SCHEDULE_TASK_LIST);
  // Without isCompare the constructor has compared nothing, and with it the lists may have changed
  // while the form was open. The changed tasks read below need this fresh comparison.
  if (mapTasks != nullptr && !mapTasks->isEmpty())
    compareTasks();

  QList<RyQTaskData *> extraUsers;
  QList<RyQTaskData *> extraUsed;
  // Adding leaves extra tasks alone, so the question comes up only for a replacement. A refusal
  // returns before the map is edited.
  if (isReplaceAll &&
      !confirmExtraTaskRemoval(
        RyQMapData::FIRST_SCHEDULE_LIST, RyQMapData::LAST_SCHEDULE_LIST,
        tr("The following tasks are not in %1's schedule task\nlist, but are currently used in "
           "other lists:\n%2\nIf all schedule tasks are replaced, then these tasks\nwill also be "
           "deleted from the other lists."),
        tr("%1\n\nContinue to replace all schedule tasks?"), &extraUsers, &extraUsed))
    return;

  QList<RyQTaskData *> updateUsers, updateUsed, removeUsers, removeUsed;
  bool isMarkAllInvalid = false;
  if (!myParamsChangedMapTasks.isEmpty()) {
    QList<RyQTaskData *> users, used;
    {
      WaitCursor wait;
      findTaskUsers(myParamsChangedMapTasks, RyQMapData::FIRST_SCHEDULE_LIST,
                    RyQMapData::LAST_SCHEDULE_LIST, &users, &used);
    }
    if (!used.isEmpty()) {
      auto *dialog = new KwETaskListParamsChangedDialog(
        appName(), true, false,
        tr("The parameters of the following schedule tasks have changed:\n%1")
          .arg(getTaskNamesText(used)),
        this);
      const int answer = KwEDialogRunner::run(dialog);
      const int resolution = dialog->resolution();
      delete dialog;
      if (answer != QDialog::Accepted)
        return;
      // 0 updates the uses and lets them stay valid where possible, 1 updates them but marks them
      // all invalid, and any other value removes them. Only one pair of lists is filled, so one of
      // the two calls below gets empty lists.
      if (resolution == 0 || resolution == 1) {
        isMarkAllInvalid = resolution == 1;
        updateUsers = users;
        updateUsed = used;
      } else {
        removeUsers = users;
        removeUsed = used;
      }
    }
  }

  // All questions are answered by now, so a cancelled download leaves no edit and no open macro.
  // There is no return between the opening pushMacro and the closing one, which keeps the pair
  // balanced.
  myMapDataPtr->setEdited(RyQMapData::SCHED_TASK_INFO_DATA, true);
  pushMacro(true, tr(DESCRIPTION));
  // Uses are handled first, while the task pointers gathered above still refer to entries of the
  // map's list; the list itself is changed afterwards.
  updateTaskUses(updateUsers, updateUsed, isMarkAllInvalid);
  removeTaskUses(removeUsers, removeUsed);
  if (!isReplaceAll) {
    addAllSchedTasks(true);
  } else {
    removeTaskUses(extraUsers, extraUsed);
    replaceAllSchedTasks();
  }
  pushMacro(false, tr(DESCRIPTION));
  reportRefusedTasks();
  accept();
}

// Walks the task lists owned by each user and refreshes the children whose name matches a used
// task. Goals and macros are passed over even when the name matches.
void KwESchedTaskListDownloadDialog::updateTaskUses(const QList<RyQTaskData *> &users,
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
        if (childTask->isGoalTask() || childTask->isMacroTask())
          continue;
        const QString name = childTask->taskName();
        if (findTaskByName(usedTasks, name) == nullptr)
          continue;
        // Without the robot's counterpart the entry cannot run as it is.
        bool isValid = false;
        KwECmdTaskChangeParams *command = nullptr;
        if (RyQTaskData *source = findTaskByName(myParamsChangedRobotTasks, name)) {
          command = pushParamsChange(childTask, source);
          // A child ends valid only if the command needs no values and the user did not choose to
          // invalidate all. With resolution 1 the result is false even for a command that needs
          // nothing.
          isValid = !command->needsValues() && !isMarkAllInvalid;
        }
        // With a command, the validity is handed to it along with the parameter change; without
        // one, isValid is still false here.
        if (command != nullptr)
          command->setValidAfter(isValid);
        else
          childTask->setValid(isValid);
      }
    }
  }
}

void KwESchedTaskListDownloadDialog::addSchedulesFeature()
{
  const QString feature = QString::fromLatin1(SCHEDULES_FEATURE);
  if (myMapDataPtr && !myMapDataPtr->isFeatureSupported(feature)) {
    myMapDataPtr->addSupportedFeature(feature);
    myMapDataPtr->setEdited(RyQMapData::META_INFO_DATA, true);
  }
}

void KwESchedTaskListDownloadDialog::addAllSchedTasks(bool isReplaceSameNamed)
{
  if (!RYQ_ASSERT(myRobotListPtr && myMapDataPtr &&
                  (myMapDataPtr->taskList(RyQMapData::SCHEDULE_TASK_LIST) != NULL)))
    return;
  if (appendRobotTasks(RyQMapData::SCHEDULE_TASK_LIST, isReplaceSameNamed, true) > 0)
    addSchedulesFeature();
}

void KwESchedTaskListDownloadDialog::replaceAllSchedTasks()
{
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  RyQTaskListData *robotTasks = myRobotListPtr;
  // A missing list differs from an empty one: here the map's tasks stay and the feature goes,
  // whereas an empty list can reduce the map to its default route groups.
  if (robotTasks == nullptr) {
    // A robot without schedule tasks: the map offers no schedules either.
    myMapDataPtr->removeSupportedFeature(QString::fromLatin1(SCHEDULES_FEATURE));
    myMapDataPtr->setEdited(RyQMapData::META_INFO_DATA, true);
    return;
  }
  RyQTaskListData *mapTasks = myMapDataPtr->taskList(RyQMapData::SCHEDULE_TASK_LIST);
  if (!RYQ_ASSERT((mapTasks != NULL)))
    return;
  RyQTaskListData groups(QString(), 0, -1);
  RyQMapData::addDefaultRouteGroups(myMapDataPtr, &groups);
  // With no robot tasks and as many map entries as default groups, say 2 and 2, nothing is
  // replaced or marked as edited. With 3 entries against 2 groups the replacement goes ahead.
  if (robotTasks->isEmpty() && mapTasks->count() == groups.count())
    return;
  WaitCursor wait;
  mapTasks->lock();
  QList<RyQTaskData *> copies;
  for (int i = 0; i < groups.count(); ++i) {
    RyQTaskData *task = groups.task(i);
    if (!RYQ_ASSERT(task != NULL))
      continue;
    // The groups list ends with this function, so the map receives clones, bound to its own map
    // data.
    RyQTaskData *copy = task->clone();
    if (!RYQ_ASSERT(copy != NULL))
      continue;
    copy->setMapData(myMapDataPtr);
    copies.append(copy);
  }
  // The robot's tasks join copies behind the groups, so the route groups head the map's list.
  copyRobotTasks(robotTasks, mapTasks, true, &copies);
  replaceMapTasks(mapTasks, copies, tr(DESCRIPTION));
  mapTasks->unlock();
  myMapDataPtr->setEdited(RyQMapData::SCHED_TASK_INFO_DATA, true);
  addSchedulesFeature();
  mapTasks->setInitialized(true);
}
