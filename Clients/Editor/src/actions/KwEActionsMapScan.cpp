/*
 * Connects the Scan tools to the single KwEMapScanner. Each getter builds its action on first use
 * and keeps it in myActions, while myIsActionEnabled remembers the state a tool should return to.
 * The handle slots for the tools send requests to the scanner, and its signals come back to slots
 * such as handleScanningChanged and handleRequestComplete, which update the tools. After a
 * successful request handleRequestComplete may post an event to this object, and customEvent turns
 * it into the next automatic step, a clean or a save. Most decisions compare the active scan
 * window, myEditWindowPtr, with the window the scanner is working for.
 */
#include "KwEActionsMapScan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "KwEActionsFile.h"
#include "KwEEditScanWindow.h"
#include "KwEFileFormats.h"
#include "KwEMainWindow.h"
#include "KwEMapRobotWithTrail.h"
#include "KwEMapScanner.h"
#include "KwEMapScannerPrefsDialog.h"
#include "KwEMapScannerUserPrefs.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapView.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotData.h"

namespace
{
const char *const SCAN_FOLDER = "scan/";

/// Whether inner lies wholly inside outer.
bool isInside(const RyQRect &inner, const RyQRect &outer)
{
  // Equal edges count as inside, so a rectangle is inside itself.
  return inner.left() >= outer.left() && inner.right() <= outer.right() &&
         inner.top() >= outer.top() && inner.bottom() <= outer.bottom();
}
} // namespace

// Both vectors get their full size here, so any Tool value below TOOL_COUNT is a valid index
// before its action exists. A null entry in myActions means that the getter has not run yet.
KwEActionsMapScan::KwEActionsMapScan(QObject *parent)
  : RyQActionSet(parent), myActions(TOOL_COUNT, nullptr), myIsActionEnabled(TOOL_COUNT, false)
{
  // With a parent of another type nothing here reports window changes, and myEditWindowPtr stays
  // null until handleEditWindowActivated is called directly.
  if (auto *mainWindow = qobject_cast<KwEMainWindow *>(parent))
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEActionsMapScan::handleEditWindowActivated);
  if (KwEMapScanner *scanner = KwEMapScanner::getIt())
  {
    connect(scanner, &KwEMapScanner::scanningChanged, this,
            &KwEActionsMapScan::handleScanningChanged);
    connect(scanner, &KwEMapScanner::requestInProgressChanged, this,
            &KwEActionsMapScan::handleRequestInProgressChanged);
    connect(scanner, &KwEMapScanner::requestComplete, this,
            &KwEActionsMapScan::handleRequestComplete);
    connect(scanner, &KwEMapScanner::addScansComplete, this,
            &KwEActionsMapScan::handleAddScansComplete);
    connect(scanner, &KwEMapScanner::registerScansComplete, this,
            &KwEActionsMapScan::handleRegisterScansComplete);
  }
}

KwEActionsMapScan::~KwEActionsMapScan() = default;

RyQAction *KwEActionsMapScan::getStartScanAction()
{
  if (myActions[START_SCAN] == nullptr)
  {
    myActions[START_SCAN] =
      createAction("start_scan.png", SCAN_FOLDER, tr("&Start"), tr("Start processing the scan"),
                   SLOT(handleStartScan()), "/startScan");
    // The new action carries the Start label, so the flag is reset to agree with it. It must be
    // cleared before the next call, which derives the Step state from it.
    myIsRestart = false;
    // State changes that came before the action existed reached only the remembered flags; this
    // applies the current state to the new action.
    updateActionsEnabled();
  }
  return myActions[START_SCAN];
}

RyQAction *KwEActionsMapScan::getPauseScanAction()
{
  if (myActions[PAUSE_SCAN] == nullptr)
  {
    myActions[PAUSE_SCAN] =
      createToggleAction("pause_scan.png", SCAN_FOLDER, tr("&Pause"),
                         tr("Pause the scanning process"), SLOT(handlePauseScan(bool)),
                         "/pauseScan");
    // PAUSE_SCAN may have been switched by a scan that started before this tool was built, so the
    // remembered flag supplies the first state.
    myActions[PAUSE_SCAN]->setEnabled(myIsActionEnabled[PAUSE_SCAN]);
    // Connecting inside the null check makes the connection once, however often the getter is
    // called.
    connect(KwEMapScanner::getIt(), &KwEMapScanner::pausedChanged, this,
            &KwEActionsMapScan::handleScannerPausedChanged);
  }
  return myActions[PAUSE_SCAN];
}

RyQAction *KwEActionsMapScan::getStepAction()
{
  if (myActions[STEP_SCAN] == nullptr)
  {
    myActions[STEP_SCAN] =
      createAction("step_scan.png", SCAN_FOLDER, tr("&Step"), tr("Step once in scan processing"),
                   SLOT(handleStep()), "/step");
    // setActionEnabled keeps the Step flag current whenever Start or Pause changes, even while
    // this action does not exist.
    myActions[STEP_SCAN]->setEnabled(myIsActionEnabled[STEP_SCAN]);
  }
  return myActions[STEP_SCAN];
}

RyQAction *KwEActionsMapScan::getCleanAction()
{
  if (myActions[CLEAN_SCAN] == nullptr)
  {
    myActions[CLEAN_SCAN] = createAction("clean_scan.png", SCAN_FOLDER, tr("&Clean"),
                                         tr("Clean scan points"), SLOT(handleClean()), "/cleanScan");
    updateActionsEnabled();
  }
  return myActions[CLEAN_SCAN];
}

RyQAction *KwEActionsMapScan::getUnCleanAction()
{
  if (myActions[UNCLEAN_SCAN] == nullptr)
  {
    myActions[UNCLEAN_SCAN] =
      createAction("reset_scan.png", SCAN_FOLDER, tr("&Reset"),
                   tr("Undo clean and restore original scan"), SLOT(handleUnClean()),
                   "/uncleanScan");
    updateActionsEnabled();
  }
  return myActions[UNCLEAN_SCAN];
}

// This tool stands in for the file set's Save As. It is created without a slot and its trigger
// goes straight to KwEActionsFile, so a click does not pass through handleSaveAs below, which
// serves the automatic save.
RyQAction *KwEActionsMapScan::getSaveAsAction()
{
  if (myActions[SAVE_AS_SCAN] == nullptr)
  {
    RyQAction *action =
      createAction("save_scan.png", SCAN_FOLDER, tr("Save &As"),
                   tr("Save the scan to another file format"), nullptr, "/saveAs");
    myActions[SAVE_AS_SCAN] = action;
    // The flag stays true from here on; the temporary disabling elsewhere does not remember its
    // value, so updateActionsEnabled can switch the tool back on for the scanning window.
    myIsActionEnabled[SAVE_AS_SCAN] = true;
    KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
    auto *fileActions = mainWindow != nullptr
                          ? qobject_cast<KwEActionsFile *>(
                              mainWindow->getActionSet(KwEMainWindow::FILE_ACTIONS))
                          : nullptr;
    if (RYQ_ASSERT(fileActions != NULL))
    {
      RyQAction *fileSaveAs = fileActions->getSaveAsAction();
      connect(action, &QAction::triggered, fileActions, &KwEActionsFile::handleSaveAs);
      // With the action as context object the connection ends when the action is destroyed, so the
      // lambda cannot run on a dangling pointer.
      connect(fileSaveAs, &QAction::enabledChanged, action,
              [action](bool isEnabled) { action->setEnabled(isEnabled); });
      // enabledChanged reports only later changes, so the present state has to be copied once.
      action->setEnabled(fileSaveAs->isEnabled());
    }
  }
  return myActions[SAVE_AS_SCAN];
}

RyQAction *KwEActionsMapScan::getCloseAction()
{
  if (myActions[CLOSE_SCAN] == nullptr)
  {
    myActions[CLOSE_SCAN] =
      createAction("close_scan.png", SCAN_FOLDER, tr("&Finish"),
                   tr("Close the scan and edit the map"), SLOT(handleClose()), "/closeAs");
    setActionEnabled(CLOSE_SCAN, true, true);
  }
  return myActions[CLOSE_SCAN];
}

RyQAction *KwEActionsMapScan::getSettingsAction()
{
  if (myActions[SCAN_SETTINGS] == nullptr)
  {
    myActions[SCAN_SETTINGS] =
      createAction("settings.png", SCAN_FOLDER, tr("Settin&gs"), tr("Edit scan parameters"),
                   SLOT(handleSettings()), "/settings");
    setActionEnabled(SCAN_SETTINGS, true, true);
  }
  return myActions[SCAN_SETTINGS];
}

RyQAction *KwEActionsMapScan::getAutoFitInWindowAction()
{
  if (myActions[AUTO_FIT] == nullptr)
  {
    myActions[AUTO_FIT] =
      createToggleAction("auto_fit.png", SCAN_FOLDER, tr("A&uto Fit"), tr("Keep map in view"),
                         SLOT(handleAutoFitInWindow(bool)), "/autoFitInWindow");
    const bool isOn = KwEMapScanner::getIt()->userPrefs()->isAutoFit();
    // setToggle blocks the signal that would run the slot, so the slot is called by hand. That
    // call must follow the assignment to myActions, because handleAutoFitInWindow returns at once
    // while the entry is null.
    setToggle(myActions[AUTO_FIT], isOn);
    handleAutoFitInWindow(isOn);
  }
  return myActions[AUTO_FIT];
}

RyQAction *KwEActionsMapScan::getAutoTrackRobotAction()
{
  if (myActions[AUTO_TRACK] == nullptr)
  {
    myActions[AUTO_TRACK] =
      createToggleAction("auto_track.png", SCAN_FOLDER, tr("&Track"), tr("Keep robot in view"),
                         SLOT(handleAutoTrackRobot(bool)), "/autoTrackRobot");
    const bool isOn = KwEMapScanner::getIt()->userPrefs()->isAutoTrack();
    // If both preferences are on, the tool built last wins: with Auto Fit already checked,
    // handleAutoTrackRobot(true) unchecks it and clears its preference.
    setToggle(myActions[AUTO_TRACK], isOn);
    handleAutoTrackRobot(isOn);
  }
  return myActions[AUTO_TRACK];
}

RyQAction *KwEActionsMapScan::getHelpAction()
{
  if (myActions[SCAN_HELP] == nullptr)
    myActions[SCAN_HELP] =
      createAction("help_scan.png", SCAN_FOLDER, tr("&Help"), tr("Display help about scanning"),
                   SLOT(handleHelp()), "/helpScan");
  return myActions[SCAN_HELP];
}

// Changes the check mark with the action's signals blocked. A caller that also needs the effect of
// the toggle must call the matching slot itself, as handleClose does for Pause.
void KwEActionsMapScan::setToggle(RyQAction *action, bool isOn)
{
  if (action == nullptr || action->isChecked() == isOn)
    return;
  const QSignalBlocker blocker(action);
  action->setChecked(isOn);
}

// Raw scans are never offered Clean or Reset; handleRequestComplete uses this to keep both tools
// off and to skip the automatic clean.
bool KwEActionsMapScan::isRawMode()
{
  return KwEMapScanner::getIt()->getScanMode() == KwEMapScanner::SCAN_MODE_RAW;
}

// The copy is taken once, on the first call. The settings dialog edits this object, whereas the
// Auto Fit and Track tools write directly to the scanner's own preferences.
KwEMapScannerUserPrefs *KwEActionsMapScan::getScannerUserPrefs()
{
  if (myUserPrefs == nullptr)
  {
    myUserPrefs = new KwEMapScannerUserPrefs(false, this);
    myUserPrefs->copyFrom(KwEMapScanner::getIt()->userPrefs());
  }
  return myUserPrefs;
}

// Sets the live action, if there is one, and with isRemember also the flag that later restores it.
// Passing false is meant for passing states, such as another window being active or a request
// running, so that the lasting state survives. An index out of range is ignored.
void KwEActionsMapScan::setActionEnabled(int index, bool isEnabled, bool isRemember)
{
  if (index < 0 || index >= TOOL_COUNT)
    return;
  if (myActions[index] != nullptr)
    myActions[index]->setEnabled(isEnabled);
  if (isRemember)
    myIsActionEnabled[index] = isEnabled;
  // Step follows Start and Pause. Start enabled as a first start gives Step on; Start enabled as
  // Restart gives Step on only while Pause is enabled. The call recurses just one level, since
  // STEP_SCAN is neither of the two indexes tested here.
  if (index == START_SCAN || index == PAUSE_SCAN)
    setActionEnabled(STEP_SCAN,
                     (isActionEnabled(START_SCAN) && !myIsRestart) || isActionEnabled(PAUSE_SCAN),
                     true);
}

// The live action wins over the remembered flag, and the two can differ: after
// setActionEnabled(CLEAN_SCAN, false, false) on an existing action this returns false although the
// flag may still be true. Without an action the flag is the answer.
bool KwEActionsMapScan::isActionEnabled(int index)
{
  if (index < 0 || index >= TOOL_COUNT)
    return false;
  return myActions[index] != nullptr ? myActions[index]->isEnabled() : myIsActionEnabled[index];
}

// Recomputes the tools for the active window. Say window A is being scanned: with A active Start
// is enabled and the other tools get their remembered state; with a second scan window B active,
// Start and the other scan tools are disabled until the scan of A is closed.
void KwEActionsMapScan::updateActionsEnabled()
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  KwEEditScanWindow *window = myEditWindowPtr.data();
  setActionEnabled(START_SCAN,
                   window != nullptr && (!scanner->isScanning() || scanner->scanWindow() == window),
                   true);
  if (scanner->scanWindow() == window)
  {
    // The flag is written to the action but not stored again, so this branch undoes whatever the
    // other branch switched off.
    for (int index : {PAUSE_SCAN, CLEAN_SCAN, UNCLEAN_SCAN, SAVE_AS_SCAN})
      setActionEnabled(index, myIsActionEnabled[index], false);
    setActionEnabled(CLOSE_SCAN, true, false);
  }
  else
  {
    // Not remembering the false value is essential here: otherwise a short visit to another window
    // would leave Clean, Reset and Pause off for good.
    for (int index : {PAUSE_SCAN, CLEAN_SCAN, UNCLEAN_SCAN, SAVE_AS_SCAN})
      setActionEnabled(index, false, false);
    // Finish stays usable while no scan is open, so that a scan window whose processing never
    // began can still be closed; handleClose has a branch for that case.
    setActionEnabled(CLOSE_SCAN, scanner->scanWindow() == nullptr, false);
  }
}

void KwEActionsMapScan::handleStartScan()
{
  KwEEditScanWindow *window = myEditWindowPtr.data();
  if (!RYQ_ASSERT(myEditWindowPtr))
    return;
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  if (scanner->isRequestInProgress())
  {
    // The engine still works on a request: a restart now would close the
    // scan and then fail to open it again.
    RyQMessageBox::warning(KwEMainWindow::peekIt(), RyQEnv::getIt()->getAppName(),
                           tr("The scan cannot be started again while a scan request is "
                              "still running.  Please try again when it has finished."),
                           tr("OK"));
    return;
  }
  // Start acts as Restart here. If the user declines, the running scan is left untouched;
  // otherwise it must be closed before initScan opens the file again.
  if (scanner->isScanning())
  {
    if (!window->askClose(tr("Restart the scan?")))
      return;
    scanner->closeScan();
  }
  // Both flags belong to one run of the automatic sequence. They are cleared before the new
  // requests so that an earlier run cannot influence this one.
  myIsAutoCleaning = false;
  myIsAutoSavePosted = false;
  if (!scanner->initScan(window->getFilePathName(), window))
  {
    // A scan that cannot be opened leaves nothing to work on, so the window takes the same way out
    // as with Finish.
    handleClose();
    return;
  }
  scanner->makeMap();
  // Tracking holds on to the robot item it found when it was switched on. Running the slot again
  // after makeMap picks up the item of the new scan.
  if (myActions[AUTO_TRACK] != nullptr)
    handleAutoTrackRobot(myActions[AUTO_TRACK]->isChecked());
  setActionEnabled(PAUSE_SCAN, true, true);
  // Clean and Reset wait for a map: the flags are remembered as false until handleRequestComplete
  // reports the result of REQUEST_MAKE_MAP.
  setActionEnabled(CLEAN_SCAN, false, true);
  setActionEnabled(UNCLEAN_SCAN, false, true);
}

// Runs both for a click and for a change that came from the scanner. The label and tool tip follow
// in either case, but the scanner is told only when the change did not come from it.
void KwEActionsMapScan::handlePauseScan(bool isOn)
{
  if (RyQAction *pause = myActions[PAUSE_SCAN])
  {
    pause->setText(isOn ? tr("Resume") : tr("Pause"));
    pause->setToolTip(isOn ? tr("Resume the scanning process") : tr("Pause the scanning process"));
  }
  if (!myIsSettingPausedState)
    KwEMapScanner::getIt()->setPaused(isOn);
}

void KwEActionsMapScan::handleScannerPausedChanged(bool isPaused)
{
  RyQAction *pause = myActions[PAUSE_SCAN];
  if (pause == nullptr || pause->isChecked() == isPaused)
    return;
  myIsSettingPausedState = true;
  // setChecked is used rather than setToggle because the slot has to run to change the label. The
  // flag around it keeps handlePauseScan from sending the same state back to the scanner.
  pause->setChecked(isPaused);
  myIsSettingPausedState = false;
}

void KwEActionsMapScan::handleStep()
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  scanner->step();
  // The scanner's state is read after step(), so with no scan running a press of Step goes on to
  // start one, provided Start is enabled.
  if (isActionEnabled(START_SCAN) && !scanner->isScanning())
    handleStartScan();
}

// Serves the tool as well as the posted SCAN_AUTO_CLEAN event. The outcome is handled later, in
// the REQUEST_CLEAN case of handleRequestComplete.
void KwEActionsMapScan::handleClean()
{
  if (!RYQ_ASSERT(myEditWindowPtr))
    return;
  KwEMapScanner::getIt()->clean();
}

void KwEActionsMapScan::handleUnClean()
{
  if (!RYQ_ASSERT(myEditWindowPtr))
    return;
  KwEMapScanner::getIt()->unClean();
}

// Saves the window the scanner works for, which need not be the active one. Normally the file set
// takes over; in batch mode the file name is worked out here instead.
void KwEActionsMapScan::handleSaveAs()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *fileActions = mainWindow != nullptr
                        ? qobject_cast<KwEActionsFile *>(
                            mainWindow->getActionSet(KwEMainWindow::FILE_ACTIONS))
                        : nullptr;
  if (!RYQ_ASSERT((fileActions != NULL) && (KwEMapScanner::getIt() != NULL) &&
                  (KwEMapScanner::getIt()->scanWindow() != NULL) &&
                  (KwEMapScanner::getIt()->userPrefs() != NULL)))
    return;
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  auto *window = qobject_cast<KwEEditScanWindow *>(scanner->scanWindow());
  if (window == nullptr)
    return;
  if (!scanner->isBatchMode())
  {
    fileActions->saveEditWindowAs(window);
    return;
  }
  QString name = window->getFilePathName();
  // The stamp goes before the ending: hall.2d becomes hall_yyyyMMdd_hhmm.2d with the current local
  // time filled in. The ending test is case-sensitive, and a name without .2d simply gets stamp
  // and ending added. Two saves of one file within the same minute produce the same name.
  if (scanner->userPrefs()->isAppendDateTimeInBatchMode())
  {
    if (name.endsWith(QLatin1String(".2d")))
      name.chop(3);
    name += QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_hhmm")) +
            QStringLiteral(".2d");
  }
  const QString filter = KwEFileFormats::getIt()->getFilter(KwEFileFormats::MAP);
  window->saveAs(window->adjustSaveFileName(name, filter), QString(), QString(), filter);
}

// Distinguishes three cases: the active window owns the scan, so the scan is closed with it;
// another window owns a scan, so nothing happens; or no scan is open, so just the active window is
// closed.
void KwEActionsMapScan::handleClose()
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  KwEEditScanWindow *window = myEditWindowPtr.data();
  if (window != nullptr && scanner->scanWindow() == window)
  {
    // Asked before anything is changed, so a refusal leaves scan, tool bar and pause state as they
    // were.
    if (!window->confirmClose())
      return;
    if (RyQAction *pause = myActions[PAUSE_SCAN])
      if (pause->isChecked())
      {
        // Blocking the signal and then calling the slot once restores the Pause label and releases
        // the scanner's paused state before the scan is closed, so the pause does not carry over
        // to the next scan.
        setToggle(pause, false);
        handlePauseScan(false);
      }
    scanner->closeScan();
    hideScanToolBar();
    // A scan that was saved as a map continues in the same window as that map. Without a saved
    // map, or in batch mode, the window closes.
    if (!window->getSavedMapFilePath().isEmpty() && !scanner->isBatchMode())
      window->switchToMapFile(window->getSavedMapFilePath());
    else
      window->close();
    return;
  }
  if (scanner->scanWindow() != nullptr)
    return;
  if (window == nullptr)
    return;
  hideScanToolBar();
  window->close();
}

void KwEActionsMapScan::handleSettings()
{
  // The dialog is built once and reused, and it works on the set's own copy of the preferences.
  if (mySettingsDialog == nullptr)
    mySettingsDialog = new KwEMapScannerPrefsDialog(
      tr("%1 - Scan Settings").arg(RyQEnv::getIt()->getAppName()), getScannerUserPrefs(),
      KwEMainWindow::peekIt(), "scanSettingsDialog", false);
  mySettingsDialog->show();
}

void KwEActionsMapScan::handleAutoFitInWindow(bool isOn)
{
  if (myActions[AUTO_FIT] == nullptr)
    return;
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  if (isOn)
  {
    // Fit and Track would both move the view, so at most one stays on. The other slot is called
    // with false, which skips this branch there, so the two do not call each other endlessly.
    if (myActions[AUTO_TRACK] != nullptr && myActions[AUTO_TRACK]->isChecked())
    {
      setToggle(myActions[AUTO_TRACK], false);
      handleAutoTrackRobot(false);
    }
    // The slot can run with true several times in a row; UniqueConnection keeps the handler from
    // being called more than once per signal.
    connect(scanner, &KwEMapScanner::mapBoundsChanged, this,
            &KwEActionsMapScan::handleMapBoundsChanged, Qt::UniqueConnection);
    // Brings the map into view now instead of waiting for its bounds to change next.
    handleMapBoundsChanged();
  }
  else
  {
    disconnect(scanner, &KwEMapScanner::mapBoundsChanged, this,
               &KwEActionsMapScan::handleMapBoundsChanged);
  }
  scanner->userPrefs()->setAutoFit(isOn);
}

void KwEActionsMapScan::handleAutoTrackRobot(bool isOn)
{
  if (myActions[AUTO_TRACK] == nullptr)
    return;
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  if (isOn)
  {
    if (myActions[AUTO_FIT] != nullptr && myActions[AUTO_FIT]->isChecked())
    {
      setToggle(myActions[AUTO_FIT], false);
      handleAutoFitInWindow(false);
    }
    // Dropping the earlier connection first prevents double calls when the item is the same, and
    // stray calls from the old item when a new scan has brought another.
    if (myRobotPtr)
      disconnect(myRobotPtr, nullptr, this, nullptr);
    myRobotPtr = scanner->robotItem();
    if (!myRobotPtr || !myRobotPtr->isVisible())
      return;
    connect(myRobotPtr, &RyQMapRobot::positionChanged, this,
            &KwEActionsMapScan::handleRobotPositionChanged);
    handleRobotPositionChanged();
  }
  else if (myRobotPtr)
  {
    disconnect(myRobotPtr, nullptr, this, nullptr);
  }
  scanner->userPrefs()->setAutoTrack(isOn);
}

// Leaves the view alone while the whole map is visible. Otherwise a map that is small against the
// view is just centred, and one that nearly fills it or exceeds it goes to moveAround.
void KwEActionsMapScan::handleMapBoundsChanged()
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  KwEEditScanWindow *window = myEditWindowPtr.data();
  if (window == nullptr || scanner->scanWindow() != window)
    return;
  RyQMapView *view = window->mapView();
  if (view == nullptr || view->map() == nullptr)
    return;
  const RyQRect bounds = view->map()->boundingRect();
  const RyQRect visible = view->visibleMapRect();
  if (isInside(bounds, visible))
    return;
  // Edges are inclusive, hence the added 1. With x from 0 to 999 visible, a map from 800 to 1299
  // is 500 wide, a ratio of 0.5; if its height is also below 0.9 of the view, the view is centred
  // at x = 1050. A map 950 wide gives 0.95 and takes the moveAround branch.
  const double w = bounds.right() - bounds.left() + 1;
  const double h = bounds.bottom() - bounds.top() + 1;
  if (w / (visible.right() - visible.left() + 1) >= 0.9 ||
      h / (visible.bottom() - visible.top() + 1) >= 0.9)
    view->moveAround(bounds, 0.9);
  else
    view->centerOn(QPointF(bounds.left() + w / 2, bounds.top() + h / 2));
}

// Recentres on the robot when it leaves an inner part of the view, so it is caught before it
// reaches the edge and the view does not move at every step.
void KwEActionsMapScan::handleRobotPositionChanged()
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  KwEEditScanWindow *window = myEditWindowPtr.data();
  KwEMapRobotWithTrail *robot = scanner->robotItem();
  if (window == nullptr || scanner->scanWindow() != window || robot == nullptr)
    return;
  RyQMapView *view = window->mapView();
  if (view == nullptr || view->map() == nullptr)
    return;
  const RyQRect visible = view->visibleMapRect();
  const double visibleWidth = visible.right() - visible.left() + 1;
  const double visibleHeight = visible.bottom() - visible.top() + 1;
  // The margin is a fifth of the shorter side. A view of 0 to 999 by 0 to 599 measures 1000 by
  // 600, so the margin is 120 and the inner box runs from 120 to 879 and from 120 to 479. A robot
  // whose right edge is at 900 triggers the recentring.
  const double margin = qMin(visibleWidth / 5, visibleHeight / 5);
  RyQRect inner = visible;
  if (2 * margin < visibleWidth && 2 * margin < visibleHeight)
    inner = RyQRect(visible.left() + margin, visible.top() + margin, visible.right() - margin,
                    visible.bottom() - margin);
  if (isInside(robot->boundingRect(), inner))
    return;
  if (RyQRobotData *data = robot->robotData())
    view->centerOn(QPointF(data->x(), data->y()));
}

void KwEActionsMapScan::handleEditWindowActivated(QWidget *window)
{
  auto *scanWindow = qobject_cast<KwEEditScanWindow *>(window);
  // A scan window that now shows a map file counts as no scan window, so the tools and the tool
  // bar go away for it. The pointer must be set before the calls below, which all depend on it.
  myEditWindowPtr = scanWindow != nullptr && !scanWindow->isMapFile() ? scanWindow : nullptr;
  updateActionsEnabled();
  if (myActions[AUTO_TRACK] != nullptr)
    handleAutoTrackRobot(myActions[AUTO_TRACK]->isChecked());
  if (myEditWindowPtr)
    showScanToolBar();
  else
    hideScanToolBar();
}

void KwEActionsMapScan::showScanToolBar()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  QToolBar *toolBar = mainWindow->getToolBar(SCAN_TOOL_BAR);
  if (!RYQ_ASSERT(toolBar != NULL))
    return;
  toolBar->show();
}

void KwEActionsMapScan::hideScanToolBar()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  // A missing tool bar is accepted as already hidden, whereas showScanToolBar asserts that it
  // exists.
  if (QToolBar *toolBar = mainWindow->getToolBar(SCAN_TOOL_BAR))
    toolBar->hide();
}

void KwEActionsMapScan::handleScanningChanged(bool isScanning)
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  if (isScanning)
  {
    const bool isThisWindow =
      myEditWindowPtr && scanner->scanWindow() == myEditWindowPtr.data();
    setActionEnabled(START_SCAN, isThisWindow, true);
    // Start means Restart only while the running scan belongs to the active window; for any other
    // window it has just been disabled.
    myIsRestart = isActionEnabled(START_SCAN);
  }
  else
  {
    // Cleared before setActionEnabled, which reads it to decide whether Step is available.
    myIsRestart = false;
    setActionEnabled(START_SCAN, !myEditWindowPtr.isNull(), true);
  }
  if (RyQAction *start = myActions[START_SCAN])
    start->setText(myIsRestart ? tr("Re&start") : tr("&Start"));
}

void KwEActionsMapScan::handleRequestInProgressChanged(bool isRequestInProgress)
{
  // This must come first, because it brings back the remembered states that the loop then
  // overrides. When the request ends, this call alone is enough to restore the tools.
  updateActionsEnabled();
  if (isRequestInProgress)
    for (int index : {CLEAN_SCAN, UNCLEAN_SCAN, SAVE_AS_SCAN})
      setActionEnabled(index, false, false);
}

// Each case stores which of Clean and Reset now make sense and prepares an error text on failure.
// After a map or an automatic clean succeeds, the next stage is posted as an event. The remembered
// flags are set regardless of the active window; the closing updateActionsEnabled limits the live
// tools to the right one.
void KwEActionsMapScan::handleRequestComplete(int request, bool isSuccess,
                                              const QString &errorMsg)
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  const QString caption = tr("%1 - Scan Error").arg(RyQEnv::getIt()->getAppName());
  const bool isRaw = isRawMode();
  KwEMapScannerUserPrefs *prefs = scanner->userPrefs();
  QWidget *parent = KwEMainWindow::peekIt();
  QString error;
  // Without a scan-processing engine every request fails the same way:
  // the box then says why, and does not ask the user to try again.
  const bool isRetryUseful = scanner->isEngineAvailable();

  setActionEnabled(SAVE_AS_SCAN, true, false);
  switch (request)
  {
  case KwEMapScanner::REQUEST_MAKE_MAP:
    setActionEnabled(CLEAN_SCAN, isSuccess && !isRaw, true);
    myIsAutoSavePosted = false;
    if (!isSuccess)
    {
      error = isRetryUseful ? tr("An error occurred while making the map.\n\n%1\n\nPlease "
                                 "close the file and try again.")
                                .arg(errorMsg)
                          : tr("An error occurred while making the map.\n\n%1").arg(errorMsg);
    }
    else if (prefs != nullptr)
    {
      // The sequence either ends with this map, when cleaning is off or the scan is raw, or
      // continues with a clean. In the second case the completion notice and the save wait for the
      // clean to succeed.
      if (!prefs->isAutoClean() || isRaw)
      {
        showRegistrationComplete();
        if (prefs->isAutoSave() || scanner->isBatchMode())
        {
          myIsAutoSavePosted = true;
          // Posting lets this slot finish, including its final tool update, before the save
          // begins. Qt's event queue takes ownership of the event.
          QCoreApplication::postEvent(
            this, new QEvent(RyQEventTypes::toType(RyQEventTypes::SCAN_AUTO_SAVE)));
        }
      }
      else
      {
        // Tells the REQUEST_CLEAN case that this clean belongs to the sequence. A clean the user
        // starts after the sequence has finished shows no notice and triggers no save.
        myIsAutoCleaning = true;
        QCoreApplication::postEvent(
          this, new QEvent(RyQEventTypes::toType(RyQEventTypes::SCAN_AUTO_CLEAN)));
      }
    }
    break;
  case KwEMapScanner::REQUEST_CLEAN:
    // Clean remains available after a failure, so that it can be tried again, but Reset needs a
    // clean that succeeded.
    setActionEnabled(CLEAN_SCAN, !isRaw, true);
    setActionEnabled(UNCLEAN_SCAN, isSuccess && !isRaw, true);
    if (!isSuccess)
    {
      error = isRetryUseful
                ? tr("An error occurred while cleaning the scan.\n\n%1\n\nPlease try again.")
                    .arg(errorMsg)
                : tr("An error occurred while cleaning the scan.\n\n%1").arg(errorMsg);
    }
    else if (prefs != nullptr && myIsAutoCleaning)
    {
      // Cleared only on success: if the automatic clean fails and the user's second attempt
      // succeeds, the notice and the save still follow.
      myIsAutoCleaning = false;
      showRegistrationComplete();
      if (!myIsAutoSavePosted && (prefs->isAutoSave() || scanner->isBatchMode()))
      {
        myIsAutoSavePosted = true;
        QCoreApplication::postEvent(
          this, new QEvent(RyQEventTypes::toType(RyQEventTypes::SCAN_AUTO_SAVE)));
      }
    }
    break;
  case KwEMapScanner::REQUEST_UNCLEAN:
    setActionEnabled(CLEAN_SCAN, !isRaw, true);
    // After a failed reset the scan still counts as cleaned, so Reset stays on; after a successful
    // one there is nothing left to undo.
    setActionEnabled(UNCLEAN_SCAN, !isSuccess && !isRaw, true);
    if (!isSuccess)
      error = isRetryUseful
                ? tr("An error occurred while resetting the scan.\n\n%1\n\nPlease try again.")
                    .arg(errorMsg)
                : tr("An error occurred while resetting the scan.\n\n%1").arg(errorMsg);
    break;
  case KwEMapScanner::REQUEST_SAVE_AS:
    // Saving changes neither state. Writing the flags back merely re-enables what
    // handleRequestInProgressChanged had switched off.
    setActionEnabled(CLEAN_SCAN, myIsActionEnabled[CLEAN_SCAN], true);
    setActionEnabled(UNCLEAN_SCAN, myIsActionEnabled[UNCLEAN_SCAN], true);
    if (!isSuccess)
    {
      auto *window = qobject_cast<KwEEditScanWindow *>(scanner->scanWindow());
      const QString path = window != nullptr ? window->getLastSaveFilePath() : QString();
      error = isRetryUseful
                ? tr("An error occurred while saving the file\n%1.\n\n%2\n\nPlease try again.")
                    .arg(path, errorMsg)
                : tr("An error occurred while saving the file\n%1.\n\n%2").arg(path, errorMsg);
    }
    break;
  default:
    break;
  }
  // The text contains engine messages and file paths, so it is shown as plain text; characters
  // such as angle brackets are then not read as markup.
  if (!error.isEmpty())
    RyQMessageBox::warning(parent, caption, error, tr("OK"), QString(), QString(), 0, -1,
                           Qt::PlainText);
  updateActionsEnabled();
}

void KwEActionsMapScan::handleAddScansComplete()
{
  // With all scans added there is nothing left to pause. Since Start is now a Restart for the
  // scanning window, this also turns Step off.
  setActionEnabled(PAUSE_SCAN, false, true);
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  if (scanner->userPrefs() == nullptr || !scanner->userPrefs()->isShowRegisteringStatus())
    return;
  // The box is reused for later scans. QPointer becomes null if its parent deletes it, and a new
  // one is then built.
  if (!myRegisteringBoxPtr)
  {
    myRegisteringBoxPtr = new RyQOptionalMessageBox(&myIsShowRegisteringAgain,
                                                    KwEMainWindow::peekIt(), "RyQOptionalInfoBox");
    myRegisteringBoxPtr->setWindowTitle(
      tr("%1 - Registering Scans").arg(RyQEnv::getIt()->getAppName()));
    myRegisteringBoxPtr->setIcon(QMessageBox::Information);
    myRegisteringBoxPtr->setButtonText(0, tr("OK"));
    connect(myRegisteringBoxPtr.data(), &RyQOptionalMessageBox::showAgainToggled, this,
            &KwEActionsMapScan::handleShowAgainToggled);
  }
  QString shortFileName;
  if (auto *window = qobject_cast<KwEEditWindow *>(scanner->scanWindow()))
    shortFileName = window->getDisplayName();
  // The name goes into rich text, so it is escaped; a file name with an ampersand or angle bracket
  // would otherwise garble the message.
  const QString where =
    RYQ_ASSERT(!shortFileName.isNull()) ? tr("in %1").arg(shortFileName.toHtmlEscaped()) : QString();
  myRegisteringBoxPtr->setTextFormat(Qt::RichText);
  myRegisteringBoxPtr->setText(
    tr("<p><nobr>All of the scans %1 </nobr>are currently being compared, adjusted, and "
       "aligned.  </p><p>This is a very time-consuming process.  When it is complete, this "
       "dialog box will automatically close and the icon in the status bar below will stop "
       "animating. </p><p>Please be patient...</p>")
      .arg(where));
  myRegisteringBoxPtr->adjustSize();
  myRegisteringBoxPtr->show();
}

void KwEActionsMapScan::handleRegisterScansComplete()
{
  // Hidden, not deleted, so the next scan finds it ready. The pointer is null if the notice was
  // never shown.
  if (myRegisteringBoxPtr)
    myRegisteringBoxPtr->hide();
}

// The choice goes to the scanner's preferences, which handleAddScansComplete checks before it
// shows the box again.
void KwEActionsMapScan::handleShowAgainToggled(bool isShowAgain)
{
  myIsShowRegisteringAgain = isShowAgain;
  KwEMapScanner::getIt()->userPrefs()->setShowRegisteringStatus(isShowAgain);
}

void KwEActionsMapScan::showRegistrationComplete()
{
  KwEMapScannerUserPrefs *prefs = KwEMapScanner::getIt()->userPrefs();
  if (prefs == nullptr || !prefs->isShowRegistrationComplete())
    return;
  // The box reports the user's choice through this pointer, and the value is stored once the box
  // has returned.
  bool isShowAgain = true;
  RyQOptionalMessageBox::information(
    &isShowAgain, KwEMainWindow::peekIt(),
    tr("%1 - Registration Complete").arg(RyQEnv::getIt()->getAppName()),
    tr("<p>The scan registration process is complete.</p><p><nobr>You may now clean the scan "
       "(if necessary) and </nobr>save it to a map file.  When you are finished, press the "
       "<nobr><b>Scan Tools, Finish</b></nobr> button to close the scan and edit the map.</p>"),
    tr("OK"), QString(), QString(), 0, -1, Qt::RichText);
  prefs->setShowRegistrationComplete(isShowAgain);
}

void KwEActionsMapScan::handleHelp()
{
  // Closing the dialog only hides it, since it is not set to delete itself on close, so one
  // instance serves every call.
  if (myHelpDialog == nullptr)
    myHelpDialog = createHelpDialog();
  myHelpDialog->show();
}

QDialog *KwEActionsMapScan::createHelpDialog()
{
  auto *dialog = new QDialog(KwEMainWindow::peekIt());
  dialog->setModal(false);
  dialog->setWindowTitle(tr("%1 - Scan Help").arg(RyQEnv::getIt()->getAppName()));
  dialog->resize(640, 480);
  auto *layout = new QVBoxLayout(dialog);
  auto *view = new QTextEdit(dialog);
  view->setReadOnly(true);
  fillHelpText(view);
  // Appending can leave the text scrolled to its end; moving the cursor makes the help open at the
  // first heading.
  view->moveCursor(QTextCursor::Start);
  layout->addWidget(view);
  auto *ok = new QPushButton(tr("OK"), dialog);
  connect(ok, &QPushButton::clicked, dialog, &QDialog::close);
  layout->addWidget(ok);
  return dialog;
}

// The steps describe rules enforced elsewhere, such as one scan at a time in updateActionsEnabled
// and the switch to the saved map in handleClose. A change to those has to be repeated in this
// text.
void KwEActionsMapScan::fillHelpText(QTextEdit *view)
{
  view->append(tr("<center><h1>Scan Files</h1></center>"));
  view->append(tr(
    "<h3>Step 1:  Start the Scanning Process</h3><p>Open a robot's scan file (.2d) with "
    "<b>File, Open...</b>.  A map window and the Scan tool bar appear, and the map shows a red "
    "robot icon.  Processing starts at once unless the \"auto-start\" setting is off; then "
    "press <b>Start</b>.  As the file is processed, points are added to the map and the robot "
    "moves, drawing a blue trail of its previous positions.  Only one scan file is processed "
    "at a time: the Start tool of a second scan window stays disabled until the first scan is "
    "finished.</p><p>Processing needs a scan-processing engine, which is not included with this "
    "program; without it every request ends at once with an error message.</p>"));
  view->append(tr(
    "<h3>Step 2:  Be Patient</h3><p>When all scans are added, the registration phase compares "
    "and adjusts them.  At its end the robot icon and its trail are removed and the scan icon "
    "in the status bar stops animating.  Very large files need much memory; smaller files can "
    "be assembled with the map-insert feature.</p>"));
  view->append(tr(
    "<h3>Step 3:  Clean the Scan</h3><p>Cleaning removes stray points, such as people walking "
    "by.  It starts automatically after registration unless the settings say otherwise.  The "
    "grid size (mm) and maximum range (mm) decide how much is cleaned; change them through "
    "\"Change Clean Settings...\" on the Clean tool button.  <b>Clean</b> cleans again, "
    "<b>Reset</b> restores the uncleaned scan.</p>"));
  view->append(tr(
    "<h3>Step 4:  Save</h3><p>Save the scan as a map (.map), world (.wld) or JPEG image (.jpg) "
    "file with <b>Save As</b>, choosing the format in the \"Save Map File As\" window.  JPEG "
    "opens a second window for the image settings; the width and height shown there are "
    "approximate.</p>"));
  view->append(tr(
    "<h3>Step 5:  Finish</h3><p><b>Finish</b> closes the scan file and the tool bar, and opens "
    "the map for editing when the scan was saved as a .map file.  Press it before another scan "
    "is processed.</p>"));
  view->append(tr("<center><h1>Scan Settings</h1></center>"));
  view->append(tr(
    "<h3>Processing</h3><ul><li><b>Start scan when file opened</b>: when off, press Start to "
    "begin processing.</li><li><b>Clean after scans registered</b>: when off, the scan is not "
    "cleaned until you press Clean.</li><li><b>Save after scan complete</b>: when off, save the "
    "result yourself with Save As.</li></ul>"));
}

// Receives the events that handleRequestComplete posts and runs the matching step from the event
// loop. Types it does not know go on to the base class.
void KwEActionsMapScan::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  const QEvent::Type type = event->type();
  if (type == RyQEventTypes::toType(RyQEventTypes::SCAN_REGISTRATION_COMPLETE))
    showRegistrationComplete();
  else if (type == RyQEventTypes::toType(RyQEventTypes::SCAN_AUTO_SAVE))
    handleSaveAs();
  else if (type == RyQEventTypes::toType(RyQEventTypes::SCAN_AUTO_CLEAN))
    handleClean();
  else
    RyQActionSet::customEvent(event);
}
