/*
 * Keeps three toggles in step with the routes, robot and schedules panes of the active map window.
 * Window activation and canDrawChanged both lead to updateActions(), which works out what is
 * enabled and checked; a changed mark then runs the same slot as a click, so the slots must return
 * early when the pane is already as wanted. Showing a route or schedule pane on a map without
 * tasks can lead to the robot tasks login. The robot pane opens only after the connection, the
 * robot's configured map and unsaved changes have been dealt with.
 */
#include "KwEActionsRoute.h"

#include "KwEActionsRobotServer.h"

#include "KwEActionsFile.h"
#include "KwEConfigChecker.h"

#include "KwEEditMapWindow.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEFileFormats.h"
#include "KwEMainWindow.h"
#include "KwESubRobotListDialog.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskListData.h"

namespace {
const char *const TASKS_FOLDER = "tasks/";
// Both builders use this one key, so the routes and schedules reminders share a single show-or-not
// setting.
const char *const DOWNLOAD_KEY = "/downloadRobotTasks";

QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}
} // namespace

KwEActionsRoute::KwEActionsRoute(QObject *parent) : RyQActionSet(parent)
{
  // With a parent of another kind no activation is followed, and a window arrives only through
  // setEditWindow(). The direct call picks up a window that was active before the connection was
  // made.
  if (auto *mainWindow = qobject_cast<KwEMainWindow *>(parent)) {
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEActionsRoute::handleEditWindowActivated);
    handleEditWindowActivated(mainWindow->activeEditWindow());
  }
}

KwEActionsRoute::~KwEActionsRoute() = default;

RyQAction *KwEActionsRoute::getShowTaskEditorAction()
{
  if (myTaskEditorAction == nullptr) {
    myTaskEditorAction = createToggleAction(QString(), TASKS_FOLDER, tr("&Route Builder"),
                                            tr("Edit routes and other tasks"),
                                            SLOT(handleShowTaskEditor(bool)), "/taskEditor");
    // updateActions() skips actions that are still null, so the member has to be set before this
    // call for the new action to get its state.
    updateActions();
  }
  return myTaskEditorAction;
}

RyQAction *KwEActionsRoute::getShowMiniScoutviewAction()
{
  if (myMiniScoutviewAction == nullptr) {
    myMiniScoutviewAction = createToggleAction(
      QString(), TASKS_FOLDER, tr("&Mini-Scoutview"),
      tr("Interact with robot while building routes"), SLOT(handleShowMiniScoutview(bool)),
      "/taskEditor");
    updateActions();
  }
  return myMiniScoutviewAction;
}

RyQAction *KwEActionsRoute::getShowScheduleEditorAction()
{
  if (myScheduleEditorAction == nullptr) {
    myScheduleEditorAction = createToggleAction(
      QString(), TASKS_FOLDER, tr("&Schedule Builder"), tr("Edit schedules of route patrols"),
      SLOT(handleShowScheduleEditor(bool)), "/scheduleEditor");
    // Hidden until updateAction() meets a map that supports schedules. From then on it stays
    // visible and is merely disabled for maps that do not.
    myScheduleEditorAction->setVisible(false);
    updateActions();
  }
  return myScheduleEditorAction;
}

void KwEActionsRoute::handleEditWindowActivated(QWidget *window)
{
  // Dropping the old connections stops a background window from driving the actions, and keeps a
  // repeated activation of the same window from connecting twice.
  if (myEditWindowPtr)
    disconnect(myEditWindowPtr, nullptr, this, nullptr);
  // A window that is not a map window becomes null here, which disables the actions and clears
  // their marks in updateAction().
  myEditWindowPtr = qobject_cast<KwEEditMapWindow *>(window);
  if (myEditWindowPtr)
    connect(myEditWindowPtr, &KwEEditWindow::canDrawChanged, this,
            &KwEActionsRoute::handleCanDrawChanged);
  updateActions();
}

void KwEActionsRoute::setEditWindow(KwEEditWindow *window) { handleEditWindowActivated(window); }

void KwEActionsRoute::handleCanDrawChanged(bool) { updateActions(); }

void KwEActionsRoute::updateActions()
{
  if (myTaskEditorAction != nullptr)
    updateAction(KwEEditMapWindow::ROUTES_PANE, myTaskEditorAction, true);
  if (myMiniScoutviewAction != nullptr)
    updateAction(KwEEditMapWindow::ROBOT_PANE, myMiniScoutviewAction, false);
  if (myScheduleEditorAction != nullptr)
    updateAction(KwEEditMapWindow::SCHEDULES_PANE, myScheduleEditorAction, true);
}

// Moves the mark without running the show slot. The earlier blocking state is restored, not simply
// switched off, so a caller that had already blocked the action keeps it blocked.
void KwEActionsRoute::setChecked(RyQAction *action, bool isChecked)
{
  const bool wasBlocked = action->blockSignals(true);
  action->setChecked(isChecked);
  action->blockSignals(wasBlocked);
}

// Passing false for isEnabledForLocal restricts an action to maps opened from a robot:
// Mini-Scoutview is disabled for a local map file, while the route action is enabled for it.
void KwEActionsRoute::updateAction(int paneId, RyQAction *action, bool isEnabledForLocal)
{
  if (action == nullptr)
    return;
  KwEEditMapWindow *window = myEditWindowPtr;
  bool isEnabled = window != nullptr && window->getFileFormat() == KwEFileFormats::MAP &&
                   (isEnabledForLocal || window->isRemoteFile());
  if (paneId == KwEEditMapWindow::SCHEDULES_PANE && isEnabled) {
    RyQMapData *data = window->mapView() != nullptr ? window->mapView()->mapData() : nullptr;
    isEnabled = data != nullptr && data->isFeatureSupported(QStringLiteral("Schedules"));
    if (isEnabled)
      action->setVisible(true);
  }
  action->setEnabled(isEnabled);
  bool isOn = false;
  if (window != nullptr && window->userPrefs() != nullptr) {
    KwEEditMapWindowUserPrefs *prefs = window->userPrefs();
    // An existing pane is asked directly; one not yet created is judged by the saved preference.
    // So a window whose routes pane is missing but preferred visible gives isOn true, and the
    // change of the mark below has the slot show the pane.
    if (window->getPane(paneId) != nullptr)
      isOn = window->isPaneVisible(paneId);
    else if (paneId == KwEEditMapWindow::ROUTES_PANE)
      isOn = prefs->isRoutePaneVisible();
    else if (paneId == KwEEditMapWindow::ROBOT_PANE)
      isOn = prefs->isRobotPaneVisible();
    else if (paneId == KwEEditMapWindow::SCHEDULES_PANE)
      isOn = prefs->isSchedPaneVisible();
    else
      return;
  }
  if (action->isChecked() == isOn)
    return;
  // Without a window, or before its map is read, there is no pane to show
  // or hide: only the mark follows.
  RyQMapData *data = (window != nullptr && window->mapView() != nullptr)
                         ? window->mapView()->mapData()
                         : nullptr;
  if (data == nullptr) {
    setChecked(action, isOn);
    return;
  }
  // A change of the mark runs the show slot, as a person's toggle would.
  action->setChecked(isOn);
}

// Shows or hides the routes or schedules pane and records the choice in the window's preferences.
// When a pane is shown on a map with an empty master task list, the user is then offered a
// download of tasks from a robot.
void KwEActionsRoute::showBuilder(int paneId, bool isShown, RyQAction *action,
                                  const QString &reminder)
{
  KwEEditMapWindow *window = myEditWindowPtr;
  KwEEditMapWindowUserPrefs *prefs = window != nullptr ? window->userPrefs() : nullptr;
  const bool isRoutes = paneId == KwEEditMapWindow::ROUTES_PANE;
  if (!RYQ_ASSERT(myEditWindowPtr && (myEditWindowPtr->userPrefs() != NULL) &&
                  (myEditWindowPtr->mapView() != NULL) && (KwEMainWindow::peekIt() != NULL)))
    return;
  RyQMapData *data = window->mapView()->mapData();
  // A map not read yet ends the call for both panes, but only the routes pane reports it through
  // the assertion.
  if (data == nullptr) {
    if (isRoutes)
      RYQ_ASSERT(myEditWindowPtr->mapView()->mapData() != NULL);
    return;
  }
  const bool isVisible = isRoutes ? prefs->isRoutePaneVisible() : prefs->isSchedPaneVisible();
  // Preference and pane must both match already. If the preference says visible while the pane is
  // still hidden, the call goes on, which lets updateAction() restore a preferred pane.
  if (action != nullptr && isShown == isVisible && window->isPaneVisible(paneId) == isShown)
    return;
  if (isRoutes)
    prefs->setRoutePaneVisible(isShown);
  else
    prefs->setSchedulePaneVisible(isShown);
  window->setPaneVisible(paneId, isShown);
  if (!isShown || KwEMainWindow::peekIt()->isClosing())
    return;
  RyQTaskListData *tasks = data->taskList(RyQMapData::MASTER_TASK_LIST);
  if (tasks != nullptr && !tasks->isEmpty())
    return;
  // When the reminder is switched off the method ends here, so the login is not started either.
  if (!RyQOptionalMessageBox::isShowMessage(QString::fromLatin1(DOWNLOAD_KEY)))
    return;
  const int answer = RyQOptionalMessageBox::information(
    QString::fromLatin1(DOWNLOAD_KEY), window, appName(), reminder, tr("OK"), tr("Cancel"),
    QString(), 0, 0);
  // Cancel takes back the showing. The mark is cleared silently, since a signal would run the slot
  // as well; the nested call then hides the pane and returns at the isShown test, so it goes only
  // one level deep.
  if (answer == 1) {
    if (action != nullptr)
      setChecked(action, false);
    showBuilder(paneId, false, action, reminder);
    return;
  }
  // Any answer other than OK or Cancel leaves the pane open without starting a download.
  if (answer != 0)
    return;
  // The robot-tasks login leads to the download into this map.
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
    KwEMainWindow::peekIt()->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  if (RYQ_ASSERT(serverActions != NULL))
    serverActions->getConnectRobotTasksAction()->activate(QAction::Trigger);
}

void KwEActionsRoute::handleShowTaskEditor(bool isShown)
{
  showBuilder(KwEEditMapWindow::ROUTES_PANE, isShown, myTaskEditorAction,
              tr("Before routes can be created, the\navailable tasks must be downloaded\nfrom a "
                 "robot."));
}

void KwEActionsRoute::handleShowScheduleEditor(bool isShown)
{
  showBuilder(KwEEditMapWindow::SCHEDULES_PANE, isShown, myScheduleEditorAction,
              tr("Before schedules can be created, the\navailable tasks must be downloaded\nfrom "
                 "a robot."));
}

void KwEActionsRoute::handleShowMiniScoutview(bool isShown)
{
  KwEEditMapWindow *window = myEditWindowPtr;
  if (!RYQ_ASSERT(myEditWindowPtr && (myEditWindowPtr->userPrefs() != NULL) &&
                  (myEditWindowPtr->mapView() != NULL) &&
                  (myEditWindowPtr->mapView()->mapData() != NULL) &&
                  (KwEMainWindow::peekIt() != NULL)))
    return;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
    mainWindow->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  if (!RYQ_ASSERT(serverActions != NULL))
    return;
  // Also ends calls that come from updateAction() when the pane already has the wanted state.
  if (isShown == window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE))
    return;
  // Hiding needs no checks and counts as done at once. Showing starts as not done, and a check
  // that fails leaves it so, which makes the end of the method clear the mark.
  bool isDone = !isShown;
  if (isShown) {
    const QString robotName = window->getRobotName();
    // An id of 0 means that no robot was found; toolkit and checker then stay null and the
    // lost-connection warning follows.
    const int robotId = RyQEnv::getIt()->findRobotId(robotName);
    RyQRobotToolkit *toolkit = robotId != 0 ? RyQRobotToolkit::getIt(robotId) : nullptr;
    QPointer<KwEConfigChecker> checker =
      robotId != 0 ? serverActions->getConfigChecker(robotName) : nullptr;
    const bool isCentral = toolkit != nullptr && toolkit->isCentralServer();
    // Without a toolkit it is unknown whether the name belongs to a central server, so it is used
    // bare. For R1 the label is "R1", "Central Server R1" or "robot R1".
    const QString label = toolkit == nullptr ? robotName
                          : isCentral       ? tr("Central Server %1").arg(robotName)
                                            : tr("robot %1").arg(robotName);
    const QString remotePath = window->getRemoteFilePath();
    bool isGoingOn = false;
    // Only two of the four cases can go on: the open map is the configured one, or
    // checkChangeConfig() returns true for switching the robot to it. A lost connection or a
    // configuration without a map parameter ends in a warning.
    if (toolkit == nullptr || !checker) {
      RyQMessageBox::warning(window, appName(),
                             tr("The connection to %1 appears to have been lost.\n\n"
                                "Mini-Scoutview is currently unavailable.")
                               .arg(label),
                             tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    } else if (checker->hasMapParam() && !checker->isConfigMap(remotePath)) {
      isGoingOn = checker->checkChangeConfig(
        remotePath, tr("The Mini-Scoutview feature may only be\nused with the robot's current "
                       "map.\n"));
    } else if (!checker->hasMapParam()) {
      RyQMessageBox::warning(
        window, appName(),
        isCentral ? tr("%1 is not managing all of the robots' maps.  To use\nMini-Scoutview, "
                       "open the map on the desired robot.")
                      .arg(label)
                  : tr("The configuration on %1 does not contain a map file\n(or is "
                       "unavailable).\n\nPlease consult your robot administrator for "
                       "assistance.")
                      .arg(label),
        tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    } else {
      isGoingOn = true;
    }
    // The session works on the map as the robot has it: changes made here
    // go to the robot first.
    KwEUndoStack *stack = isGoingOn && myEditWindowPtr ? window->undoStack() : nullptr;
    if (stack != nullptr && !stack->isMapContentClean()) {
      const int answer = RyQMessageBox::question(
        mainWindow, appName(),
        tr("The local copy of %1 has been modified.\nIt needs to be saved on %2 before\nthe "
           "Mini-Scoutview session can be started.\n\nSave map on %3?")
          .arg(RyQFileData::getFileName(remotePath), label, label),
        tr("Save"), tr("Cancel"), QString(), 1, 1, Qt::PlainText);
      auto *fileActions =
        qobject_cast<KwEActionsFile *>(mainWindow->getActionSet(KwEMainWindow::FILE_ACTIONS));
      if (!RYQ_ASSERT(fileActions != NULL))
        return;
      // Needs the Save answer (0), a window that survived the question, and a save that succeeded.
      // Cancel (1) gives false, and the pointer test comes before the window is used.
      isGoingOn = answer == 0 && myEditWindowPtr && fileActions->saveEditWindow(window);
    }
    // A question above may have outlived the window or the robot.
    if (isGoingOn && (!myEditWindowPtr || RyQRobotToolkit::getIt(robotId) != toolkit))
      isGoingOn = false;
    if (isGoingOn) {
      if (isCentral) {
        qDebug("KwEActionsRoute::handleShowMiniScoutview() central server");
        const int subRobotId = selectSubRobot(toolkit);
        // The selection dialog lets events run, so the window may have closed or another become
        // active meanwhile; the chosen robot is then given to neither.
        if (myEditWindowPtr != window)
          return;
        window->setRobotPaneRobotId(subRobotId);
        // Id 0 means that no robot was chosen, so the pane is not shown.
        isDone = subRobotId != 0;
      } else {
        window->setRobotPaneRobotId(toolkit->robotId());
        isDone = true;
      }
    }
  }
  if (!myEditWindowPtr)
    return;
  // The robot id is set before the pane is shown and cleared only after it is hidden, so a visible
  // pane is not switched to robot 0 on the way out.
  if (isDone) {
    window->userPrefs()->setRobotPaneVisible(isShown);
    window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, isShown);
    if (!isShown)
      window->setRobotPaneRobotId(0);
  } else if (myMiniScoutviewAction != nullptr) {
    // Reached only when showing failed, so this clears the mark. Doing it silently avoids a
    // further run of this slot.
    setChecked(myMiniScoutviewAction, !isShown);
  }
  // The environment's current robot follows the pane, including 0 after the pane has been hidden.
  RyQEnv::getIt()->setCurrentRobotId(window->getRobotPaneRobotId(), false);
}

// Lets the user pick one of the central server's robots and returns its id, or 0 when the dialog
// is not accepted. The chosen robot's connection is followed from here on.
int KwEActionsRoute::selectSubRobot(RyQRobotToolkit *serverToolkit)
{
  if (!RYQ_ASSERT((serverToolkit != NULL) && (serverToolkit->getSubRobotListData() != NULL)))
    return 0;
  auto *dialog = new KwESubRobotListDialog(
      myLastSubRobotName, myEditWindowPtr ? myEditWindowPtr->getRemoteFilePath() : QString(),
      serverToolkit->robotId(), appName(), myEditWindowPtr.data());
  const int robotId = dialog->exec() == QDialog::Accepted ? dialog->getSelectedRobotId() : 0;
  // Cleared first, so a cancelled choice, or a robot whose toolkit is gone, leaves no name for the
  // next dialog.
  myLastSubRobotName = QString();
  RyQRobotToolkit *toolkit = robotId != 0 ? RyQRobotToolkit::getIt(robotId) : nullptr;
  if (toolkit != nullptr) {
    myLastSubRobotName = toolkit->getRobotName();
    // Choosing the same robot again would otherwise add a second connection, and one loss would be
    // handled twice.
    disconnect(toolkit, nullptr, this, nullptr);
    connect(toolkit, SIGNAL(connectionChanged(int, bool)), this,
            SLOT(handleConnectionChanged(int, bool)));
  }
  delete dialog;
  return robotId;
}

// Ends the session of a sub-robot whose connection is lost; reports of a connection being made are
// ignored.
void KwEActionsRoute::handleConnectionChanged(int robotId, bool isConnected)
{
  if (isConnected)
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  if (myEditWindowPtr && myEditWindowPtr->getRobotPaneRobotId() == robotId) {
    RyQMessageBox::warning(
      KwEMainWindow::peekIt(), appName(),
      tr("The connection to robot %1 has been lost.\n\nThe Mini-Scoutview session has been "
         "ended.  To reconnect to\nrobot %2 (or another robot), show the Mini-Scoutview pane "
         "again.")
        .arg(toolkit->getRobotName(), toolkit->getRobotName()),
      tr("OK"));
    // The signal is wanted here: the change of the mark runs handleShowMiniScoutview(false), which
    // hides the pane and resets its robot id.
    if (myMiniScoutviewAction != nullptr)
      myMiniScoutviewAction->setChecked(false);
  }
  // Runs for a lost robot even when the pane shows another one. It comes last because the message
  // above still reads the name from the toolkit.
  toolkit->shutdown();
}
