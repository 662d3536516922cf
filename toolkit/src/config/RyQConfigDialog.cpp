/*
 * Runs a dialog that edits one robot's configuration in a table box and sends, files, loads or
 * resets it through the robot's RyQConfigData. User actions call that data object, and its "about
 * to" and "complete" signals come back to lock and unlock the controls. Edits pass from the table
 * into the user copy with updateConfigFromTable() before a save. A few flags tie this together:
 * myIsSaving while a save runs, myIsOkPending when success should close the window,
 * myIsSwitchBlocked when invalid edits hold up a robot change, and myIsMessageShowing while a
 * nested event loop must not let the dialog close.
 */
#include "RyQConfigDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSizeGrip>
#include <QThread>
#include <QVariant>
#include <map>

#include "RyConfig.h"
#include "RyLog.h"
#include "RyQConfigBox.h"
#include "RyQConfigData.h"
#include "RyQConfigSectionDialog.h"
#include "RyQConfigUserPrefs.h"
#include "RyQDirData.h"
#include "RyQDirDialog.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"

namespace {
const int MIN_WIDTH = 600;
const int MIN_HEIGHT = 450;
const char *const SAVE_ON_IDLE_MSG = "/saveConfigOnIdleMsg";
const char *const WAIT_TO_EDIT_MSG = "/waitToEditConfigMsg";
const char *const SECTIONS_TO_LOAD = "/sectionsToLoad";
const char *const SECTIONS_TO_SAVE = "/sectionsToSave";

// Rich text appended to the notices after a file load and after a reset, since both change values
// here that still have to be sent with OK or Apply.
QString afterSaveHint()
{
  return QCoreApplication::translate(
      "RyQConfigDialog",
      "<p>To save the changes on the robot server, press the <b>OK</b> button or the "
      "<b>Apply</b> button on the <nobr>Robot Configuration</nobr> window.</p><br>");
}
} // namespace

// Hands out one shared preferences object per group name, so dialogs using the same group see the
// same stored state. An empty name means "/ConfigData". The registry holds guarded pointers: if an
// object has been destroyed, its entry reads null and the next call builds a new one.
RyQConfigUserPrefs *RyQConfigDialog::findUserPrefs(const QString &name)
{
  // GUI thread only, like the dialog.
  static std::map<QString, QPointer<RyQConfigUserPrefs>> registry;
  const QString group = RyQ::isStringEmpty(name) ? QStringLiteral("/ConfigData") : name;
  QPointer<RyQConfigUserPrefs> &prefs = registry[group];
  if (prefs.isNull())
    prefs = new RyQConfigUserPrefs(group, true, QCoreApplication::instance());
  return prefs.data();
}

RyQConfigDialog::RyQConfigDialog(int robotId, QWidget *parent, const char *name, bool modal,
                                 Qt::WindowFlags f, bool followCurrentRobot,
                                 bool isCentralServer)
  : QDialog(parent, f), myRobotId(RyQ::NULL_ROBOT_ID),
    myIsFollowingCurrentRobot(followCurrentRobot), myIsCentralServer(isCentralServer),
    myConfigBox(nullptr), myIsOkPending(false), myOkButton(nullptr), myCancelButton(nullptr),
    myApplyButton(nullptr), myFileButton(nullptr), myResetButton(nullptr), myFileMenu(nullptr),
    myResetMenu(nullptr), myThisSectionAction(nullptr), myIsUpdateWhenIdle(false),
    myIsSaving(false), myIsSwitchBlocked(false), myIsDoneRequested(false),
    myIsMessageShowing(false)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  myPrefs = findUserPrefs(myIsCentralServer ? QStringLiteral("/CentralConfig")
                                            : QStringLiteral("/ConfigData"));

  QGridLayout *layout = new QGridLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(2);
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  // The box receives the same preferences object that the dialog uses, so myPrefs has to be set
  // before this line.
  myConfigBox = new RyQConfigBox(nullptr, myPrefs.data(), this, "configBox");
  layout->addWidget(myConfigBox, 0, 0, 1, 4);

  RyQPushButtonBar *leftBar = new RyQPushButtonBar(this, "fileBar", true, false);
  myFileButton = new RyQPushButton(tr("&File Options"), leftBar, "fileButton");
  myResetButton = new RyQPushButton(tr("&Reset to Default"), leftBar, "resetButton");
  myFileMenu = new QMenu(this);
  myFileMenu->addAction(tr("Load from file..."))->setData(LOAD_ITEM);
  myFileMenu->addAction(tr("Save to file..."))->setData(SAVE_ITEM);
  myFileButton->setMenu(myFileMenu);
  // Each menu entry carries its item id as action data, so one handler serves the whole menu and
  // the translated text plays no part in the choice.
  connect(myFileMenu, &QMenu::triggered, this,
          [this](QAction *action) { handleFileActivated(action->data().toInt()); });
  myResetMenu = new QMenu(this);
  myThisSectionAction = myResetMenu->addAction(tr("This Section"));
  myThisSectionAction->setData(THIS_SECTION_ITEM);
  myResetMenu->addAction(tr("All Sections"))->setData(ALL_SECTIONS_ITEM);
  myResetButton->setMenu(myResetMenu);
  connect(myResetMenu, &QMenu::aboutToShow, this, &RyQConfigDialog::handleResetAboutToShow);
  connect(myResetMenu, &QMenu::triggered, this,
          [this](QAction *action) { handleResetActivated(action->data().toInt()); });
  layout->addWidget(leftBar, 1, 0);

  RyQPushButtonBar *rightBar = new RyQPushButtonBar(this, "okBar");
  myOkButton = new RyQPushButton(tr("&OK"), rightBar, "okButton");
  myOkButton->setDefault(true);
  myCancelButton = new RyQPushButton(tr("&Cancel"), rightBar, "cancelButton");
  myApplyButton = new RyQPushButton(tr("&Apply"), rightBar, "applyButton");
  connect(myOkButton, &QPushButton::clicked, this, &RyQConfigDialog::handleOk);
  connect(myCancelButton, &QPushButton::clicked, this, &RyQConfigDialog::reject);
  connect(myApplyButton, &QPushButton::clicked, this, &RyQConfigDialog::handleApply);
  layout->addWidget(rightBar, 1, 3);
  layout->setColumnStretch(1, 3);
  layout->setRowStretch(1, 3);
  // Both bars take the height of the right one, which keeps the two rows of buttons level.
  const int barHeight = rightBar->sizeHint().height();
  leftBar->setFixedHeight(barHeight);
  rightBar->setFixedHeight(barHeight);
  setSizeGripEnabled(true);
  // The connection reports later changes only; the setEnabled() call after it gives Apply its
  // starting state.
  connect(myConfigBox, &RyQConfigBox::modificationChanged, myApplyButton,
          &QPushButton::setEnabled);
  myApplyButton->setEnabled(myConfigBox->isConfigModified());

  setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
  const QScreen *screen = QGuiApplication::primaryScreen();
  const QRect desktop = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  if (myPrefs)
  {
    // The stored size is raised to the minimum first and then cut to the screen. On a 1920 pixel
    // wide screen a stored width of 500 gives 600, and 3000 gives 1920. On a screen narrower than
    // the minimum, the screen width is what is asked for.
    resize(qMin(qMax(myPrefs->getWidth(), MIN_WIDTH), desktop.width()),
           qMin(qMax(myPrefs->getHeight(), MIN_HEIGHT), desktop.height()));
    // A stored -1 in either coordinate means no position, and placement is left to the system.
    // Otherwise the point is held at least 30 pixels in and 100 pixels short of the far edges:
    // with 1024 by 768 available, x stays within 30 to 924 and y within 30 to 668. The inner qMax
    // keeps the upper bound from falling below the lower one on a tiny screen.
    if (myPrefs->getX() != -1 && myPrefs->getY() != -1)
    {
      QPoint where(myPrefs->getX(), myPrefs->getY());
      if (parentWidget() != nullptr)
        where = parentWidget()->mapToGlobal(where);
      where.setX(qBound(30, where.x(), qMax(30, desktop.width() - 100)));
      where.setY(qBound(30, where.y(), qMax(30, desktop.height() - 100)));
      move(where);
    }
  }
  // Comes last because setRobotId() uses the box, the buttons and the preferences created above.
  setRobotId(robotId);
}

// Gives up the edit mark on the data and has the preferences store their state. Both objects live
// outside the dialog, so each pointer is tested first.
RyQConfigDialog::~RyQConfigDialog()
{
  if (myConfigDataPtr)
    myConfigDataPtr->setEditInProgress(false);
  if (myPrefs)
    myPrefs->saveState();
}

int RyQConfigDialog::robotId() { return myRobotId; }

QString RyQConfigDialog::appName() const { return RyQEnv::getIt()->getAppName(); }

// Returns the index of the pressed button: 0 for Yes, 1 for No and, if withCancel is set, 2 for
// Cancel. The box runs its own event loop, so myIsMessageShowing is raised around it to make
// done(), hideEvent() and closeEvent() hold back. Callers must test the data pointer again
// afterwards.
int RyQConfigDialog::askSaveChanges(bool withCancel)
{
  myIsMessageShowing = true;
  const int answer = RyQMessageBox::question(
      this, appName(),
      tr("The robot configuration has been modified.\n\nDo you want to save the changes on "
         "robot %1?")
          .arg(myRobotName),
      tr("Yes"), tr("No"), withCancel ? tr("Cancel") : QString(), 0, withCancel ? 2 : 1,
      Qt::PlainText);
  myIsMessageShowing = false;
  return answer;
}

// Moves the dialog to another robot, or puts the move off. A running save or edits that failed
// validation postpone it through deferSwitch(), which calls back here later. Unsaved edits on a
// connected robot are asked about first; if the robot is not connected they cannot be sent, so no
// question is put. Once nothing is in the way, the old data is released and the new data is
// connected.
void RyQConfigDialog::setRobotId(int newId)
{
  // In central server mode the id is replaced by the one the server data reports, so robots that
  // share server data count as the same target. If robots 3 and 4 both lead to data with id 7,
  // going from 3 to 4 ends at the comparison below and the edits stay untouched.
  if (myIsCentralServer)
  {
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(newId);
    RyQConfigData *serverData = toolkit != nullptr ? toolkit->getServerConfigData() : nullptr;
    if (serverData != nullptr)
      newId = serverData->robotId();
  }
  if (newId == myRobotId)
    return;
  if (myConfigDataPtr)
  {
    // Tested before the question so that repeated retries do not ask the user again while a save
    // is running or the table still holds rejected values.
    if (myIsSaving || myIsSwitchBlocked)
    {
      deferSwitch(newId);
      return;
    }
    RyQRobotToolkit *current = RyQRobotToolkit::getIt(myRobotId);
    if (myConfigBox->isConfigModified() && current != nullptr && current->isConnected())
    {
      const int answer = askSaveChanges(false);
      if (!RYQ_ASSERT(myConfigDataPtr))
        return;
      if (answer == 0)
      {
        // On Yes the switch waits in either case. After a good save handleSaveSuccess() clears the
        // modified mark, and the retry goes through. After a failed one the edits are still
        // marked, so the retry asks again. If the table is rejected, myIsSwitchBlocked keeps
        // retries waiting until the user corrects, saves or discards the edits.
        if (myConfigBox->updateConfigFromTable())
        {
          myIsSaving = true;
          myIsSwitchBlocked = false;
          myConfigDataPtr->save();
        }
        else
          myIsSwitchBlocked = true;
        deferSwitch(newId);
        return;
      }
      // The answer was No: the data goes back to its current values and the mark is cleared, so
      // the new robot does not start out as modified.
      myConfigDataPtr->resetToCurrent();
      myConfigBox->resetConfigModified();
    }
    else
      myIsSwitchBlocked = false;
  }
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    // Read from the box while it still shows the old robot, before setConfigData() below replaces
    // its contents.
    if (myPrefs)
    {
      myPrefs->setSection(myConfigBox->getSectionName());
      myPrefs->setPriority(myConfigBox->getPriority());
      myPrefs->setParameter(myConfigBox->getParamName());
    }
    if (myConfigDataPtr)
    {
      myConfigDataPtr->setEditInProgress(false);
      myIsSwitchBlocked = false;
      // Cuts every signal from the old data object to this dialog, including the save results
      // connected in handleAboutToSave(). Without this, a later save on the former robot would act
      // on the new robot's window.
      disconnect(myConfigDataPtr.data(), nullptr, this, nullptr);
    }
  }
  myRobotId = newId;
  myConfigDataPtr = nullptr;
  myRobotName.clear();
  myIsUpdateWhenIdle = false;
  RyQRobotToolkit *toolkit =
      newId != RyQ::NULL_ROBOT_ID ? RyQRobotToolkit::getIt(newId) : nullptr;
  if (toolkit != nullptr)
  {
    myRobotName = toolkit->getRobotName();
    myConfigDataPtr = myIsCentralServer ? toolkit->getServerConfigData() : toolkit->getConfigData();
    RyQRobotStatusData *status = toolkit->getRobotStatusData();
    // True for a robot that is not a sub robot and whose status offers the idle processing item.
    // It changes how OK behaves: handleOk() hides the window before the save is confirmed, and
    // handleSaveSuccess() no longer closes it.
    myIsUpdateWhenIdle =
        !toolkit->isSubRobot() && status != nullptr &&
        status->isItemAvailable(RyQRobotStatusData::IDLE_PROCESSING_PENDING_ITEM);
  }
  if (RyQConfigData *data = myConfigDataPtr.data())
  {
    myIsSaving = false;
    data->setEditInProgress(true);
    myResetButton->setVisible(data->isActionAvailable(RyQConfigData::RESET_TO_DEFAULT_ACTION));
    connect(data, &RyQConfigData::configChanged, this, &RyQConfigDialog::handleConfigChanged);
    connect(data, &RyQConfigData::aboutToSave, this, &RyQConfigDialog::handleAboutToSave);
    connect(data, &RyQConfigData::aboutToSaveToFile, this,
            &RyQConfigDialog::handleAboutToSaveToFile);
    connect(data, &RyQConfigData::saveToFileComplete, this,
            &RyQConfigDialog::handleSaveToFileComplete);
    connect(data, &RyQConfigData::aboutToLoadFromFile, this,
            &RyQConfigDialog::handleAboutToLoadFromFile);
    connect(data, &RyQConfigData::loadFromFileComplete, this,
            &RyQConfigDialog::handleLoadFromFileComplete);
    connect(data, &RyQConfigData::aboutToResetToDefault, this,
            &RyQConfigDialog::handleAboutToResetToDefault);
    connect(data, &RyQConfigData::resetToDefaultComplete, this,
            &RyQConfigDialog::handleResetToDefaultComplete);
  }
  // With no toolkit or no data for the new id, both menus are disabled and the box is given a null
  // pointer, so it is not left on the former robot's data.
  myFileButton->setEnabled(!myConfigDataPtr.isNull());
  myResetButton->setEnabled(!myConfigDataPtr.isNull());
  setWindowTitle(tr("%1 - Robot %2 Configuration").arg(appName(), myRobotName));
  myConfigBox->setConfigData(myConfigDataPtr.data());
}

// Waits briefly and then queues another setRobotId(newId). The 50 ms sleep keeps repeated retries
// from spinning, and processEvents() lets save results and user input arrive, for up to 3 seconds
// if events keep coming. The retry is posted rather than called directly, so the stack does not
// grow with each attempt.
void RyQConfigDialog::deferSwitch(int newId)
{
  myIsDoneRequested = false;
  myIsMessageShowing = true;
  QThread::msleep(50);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 3000);
  myIsMessageShowing = false;
  // A close asked for during the wait was recorded but held back by myIsMessageShowing. It is
  // carried out now with the result that done() stored, and the switch is dropped.
  if (myIsDoneRequested)
  {
    QDialog::done(result());
    return;
  }
  QCoreApplication::postEvent(this,
                              new RyQEmitSignalEvent(RETRY_SWITCH_SIGNAL, new QVariant(newId)));
}

void RyQConfigDialog::hide() { QDialog::hide(); }

bool RyQConfigDialog::close() { return QDialog::close(); }

// Warns before showing the window if the robot still has an earlier save waiting for it to become
// idle. The user can turn this notice off, which is what isShowMessage() tests.
void RyQConfigDialog::show()
{
  if (myConfigDataPtr && myConfigDataPtr->isSaveInProgress() && myIsUpdateWhenIdle &&
      RyQOptionalMessageBox::isShowMessage(WAIT_TO_EDIT_MSG))
  {
    myIsMessageShowing = true;
    RyQOptionalMessageBox::information(
        WAIT_TO_EDIT_MSG, this, appName(),
        tr("Robot %1 has not yet updated its configuration with the previous changes.  It will "
           "do so once it becomes idle.\n\nYou may edit the configuration in the meantime, but "
           "it might be more difficult to correct any errors in the configuration.  Please "
           "proceed with caution.")
            .arg(myRobotName),
        tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    myIsMessageShowing = false;
  }
  QDialog::show();
}

// Saves the edits and lets the outcome decide when the window closes. Without edits it accepts at
// once. Rejected table values leave the window open with the switch blocked. Otherwise save() is
// started and handleSaveSuccess() calls accept() later, except for robots that update when idle.
void RyQConfigDialog::handleOk()
{
  if (!RYQ_ASSERT((myConfigBox != NULL) && (myConfigDataPtr)))
    return;
  if (!myConfigBox->isConfigModified())
  {
    myIsSwitchBlocked = false;
    accept();
    return;
  }
  if (!myConfigBox->updateConfigFromTable())
  {
    myIsSwitchBlocked = true;
    return;
  }
  // The flags are set before save() so that the result handlers find them however soon the signals
  // arrive.
  myIsSaving = true;
  myIsOkPending = true;
  myIsSwitchBlocked = false;
  if (myIsUpdateWhenIdle)
  {
    if (RyQOptionalMessageBox::isShowMessage(SAVE_ON_IDLE_MSG))
    {
      myIsMessageShowing = true;
      RyQOptionalMessageBox::information(
          SAVE_ON_IDLE_MSG, this, appName(),
          tr("Robot %1 will update its configuration when it is idle.  In the meantime, "
             "\"Update Pending\" will be displayed in the status bar below.\n\nIf an error "
             "occurs during the update, then %2 will display the Configuration Editor again, "
             "along with an error message.")
              .arg(myRobotName, appName()),
          tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
      myIsMessageShowing = false;
    }
    // The update may take long to come, so the window goes away now. QDialog::hide() sets no
    // result, and handleSaveFailure() can bring the window back.
    QDialog::hide();
  }
  // Tested again because the notice above ran an event loop in which the robot's data may have
  // disappeared.
  if (myConfigDataPtr)
    myConfigDataPtr->save();
}

// Works like handleOk() but does not set myIsOkPending, so a successful save leaves the window
// open.
void RyQConfigDialog::handleApply()
{
  if (!RYQ_ASSERT((myConfigBox != NULL) && (myConfigDataPtr)))
    return;
  if (!myConfigBox->isConfigModified())
    return;
  if (!myConfigBox->updateConfigFromTable())
  {
    myIsSwitchBlocked = true;
    return;
  }
  myIsSaving = true;
  myIsSwitchBlocked = false;
  myConfigDataPtr->save();
}

void RyQConfigDialog::accept()
{
  myIsOkPending = false;
  if (myConfigDataPtr)
    myConfigDataPtr->setEditInProgress(false);
  QDialog::accept();
}

// Leaves the dialog, asking about unsaved edits first. While a save is running it does not ask,
// because the edits are already on their way. The controls are enabled first since a running save
// may have disabled them.
void RyQConfigDialog::reject()
{
  setControlsEnabled(true);
  myIsOkPending = false;
  if (myConfigBox == nullptr || !myConfigDataPtr)
  {
    RYQ_ASSERT((myConfigBox != NULL) && (myConfigDataPtr));
    QDialog::reject();
    return;
  }
  if (!myIsSaving && myConfigBox->isConfigModified())
  {
    const int answer = askSaveChanges(true);
    if (!RYQ_ASSERT(myConfigDataPtr))
      return;
    if (answer == 0)
    {
      // Yes takes the same path as the OK button, so the window stays open if the values are
      // rejected and otherwise closes through the save. Cancel, index 2, returns with edits and
      // window unchanged.
      handleOk();
      return;
    }
    if (answer == 2)
      return;
    myConfigDataPtr->resetToCurrent();
    myConfigBox->resetConfigModified();
    myIsSwitchBlocked = false;
  }
  myConfigDataPtr->setEditInProgress(false);
  QDialog::reject();
}

// QDialog's accept() and reject() both end here. The result is stored before the test so that a
// close held back by an open message or by the wait in deferSwitch() can still be finished there
// with the right value.
void RyQConfigDialog::done(int result)
{
  setResult(result);
  myIsDoneRequested = true;
  if (myIsMessageShowing)
    return;
  QDialog::done(result);
}

void RyQConfigDialog::handleFileActivated(int id)
{
  if (!RYQ_ASSERT(myConfigBox != NULL))
    return;
  if (id == LOAD_ITEM)
    loadConfigFile();
  else if (id == SAVE_ITEM)
    saveConfigFile();
}

// Returns true when there is nothing to lose or the user agrees. Button 1, No, is the default, so
// pressing Enter by habit does not discard edits. It returns false if the data vanished, which
// lets callers use myConfigDataPtr straight after a true result.
bool RyQConfigDialog::confirmOverwriteEdits(const QString &question)
{
  if (!myConfigBox->isConfigModified())
    return true;
  myIsMessageShowing = true;
  const int answer = RyQMessageBox::warning(this, appName(), question, tr("Yes"), tr("No"),
                                            QString(), 1, 1, Qt::PlainText);
  myIsMessageShowing = false;
  // The robot's data may have gone while the question was open.
  if (!RYQ_ASSERT(myConfigDataPtr))
    return false;
  return answer == 0;
}

void RyQConfigDialog::loadConfigFile()
{
  if (!RYQ_ASSERT((myConfigBox != NULL) && (myConfigDataPtr)))
    return;
  if (!confirmOverwriteEdits(
          tr("The configuration data has been edited.\n\nLoading the data from a file may "
             "overwrite\nyour changes.\n\nContinue to load the file?")))
    return;
  RyQDirDialog *dirDialog = new RyQDirDialog(tr("%1 - Load Configuration").arg(appName()),
                                             RyQ::NULL_ROBOT_ID, tr("Load"), QString(), this);
  const QString startPath = myPrefs ? myPrefs->getPathName() : QString();
  if (dirDialog->getDirData() != nullptr && !startPath.isEmpty())
    dirDialog->getDirData()->setPath(startPath);
  dirDialog->setMode(RyQDirDialog::OPEN_MODE);
  dirDialog->setModal(true);
  const int result = dirDialog->exec();
  // The selected file is read before deleteLater(). A cancelled dialog gives an empty name, which
  // ends the load below.
  const QString file = (result == QDialog::Accepted) ? dirDialog->getSelectedFile() : QString();
  dirDialog->deleteLater();
  if (!RYQ_ASSERT(myConfigDataPtr) || file.isEmpty())
    return;
  fileWithSections(file, true);
}

void RyQConfigDialog::saveConfigFile()
{
  if (!RYQ_ASSERT((myConfigBox != NULL) && (myConfigDataPtr)))
    return;
  // Moves the table's edits into the configuration first so the file contains them. Nothing is
  // sent to the robot, and if the table is rejected no file name is asked for.
  if (!myConfigBox->updateConfigFromTable())
    return;
  const QString file = askSaveFileName();
  if (file.isEmpty() || !myConfigDataPtr)
    return;
  fileWithSections(file, false);
}

// Shared last step of loading and saving: the user picks sections, then the work goes to the data
// object. The folder is remembered before the section dialog opens, so it is kept even if that
// dialog is cancelled.
void RyQConfigDialog::fileWithSections(const QString &file, bool isLoad)
{
  if (myPrefs)
    myPrefs->setPathName(RyQFileData::getDirPath(file));
  RyQConfigSectionDialog sections(
      isLoad ? tr("%1 - Load Sections").arg(appName()) : tr("%1 - Save Sections").arg(appName()),
      file, isLoad, isLoad ? tr("Sections to load:") : tr("Sections to save:"),
      isLoad ? tr("Continue to load file?") : tr("Continue to save file?"),
      myConfigDataPtr.data(), myPrefs.data(),
      QLatin1String(isLoad ? SECTIONS_TO_LOAD : SECTIONS_TO_SAVE), myConfigBox->getSectionNames(),
      myConfigBox->getGroupStartSectionNames(), this);
  const int choice = sections.exec();
  if (!RYQ_ASSERT(myConfigDataPtr))
    return;
  // No choice to make: the whole file or configuration.
  const QStringList chosen = sections.getSelectedSections();
  // Three outcomes are told apart here: CHOSEN passes the picked sections, CANCELLED stops, and
  // any other result leaves the list null and takes the calls without a section list.
  const QStringList *list = (choice == RyQConfigSectionDialog::CHOSEN) ? &chosen : nullptr;
  if (choice == RyQConfigSectionDialog::CANCELLED)
    return;
  if (isLoad && list != nullptr)
    myConfigDataPtr->loadFromFile(file, list);
  else if (isLoad)
    myConfigDataPtr->loadFromFile(file);
  else if (list != nullptr)
    myConfigDataPtr->saveToFile(file, list);
  else
    myConfigDataPtr->saveToFile(file);
}

// Asks until the user names a new file, agrees to overwrite an existing one, or cancels, which
// returns an empty string. Answering No for /data/a.cfg sets path to /data, so the next round
// opens in that folder.
QString RyQConfigDialog::askSaveFileName()
{
  QString path = myPrefs ? myPrefs->getPathName() : QString();
  QString file;
  for (;;)
  {
    RyQDirDialog *dirDialog = new RyQDirDialog(tr("%1 - Save Configuration").arg(appName()),
                                               RyQ::NULL_ROBOT_ID, tr("Save"), QString(), this);
    if (dirDialog->getDirData() != nullptr && !path.isEmpty())
      dirDialog->getDirData()->setPath(path);
    dirDialog->setMode(RyQDirDialog::SAVE_MODE);
    dirDialog->setModal(true);
    const int result = dirDialog->exec();
    file = (result == QDialog::Accepted) ? dirDialog->getSelectedFile() : QString();
    dirDialog->deleteLater();
    if (file.isEmpty())
      break;
    path = RyQFileData::getDirPath(file);
    if (myPrefs)
      myPrefs->setPathName(path);
    if (!QFileInfo::exists(file))
      break;
    myIsMessageShowing = true;
    const int answer = RyQMessageBox::warning(
        this, tr("%1 - File Exists").arg(appName()),
        tr("%1 already exists.\n\nOverwrite the file?\n").arg(file), tr("Yes"), tr("No"),
        QString(), 1, 1, Qt::PlainText);
    myIsMessageShowing = false;
    if (answer == 0)
      break;
  }
  return file;
}

void RyQConfigDialog::setStatus(const QString &text)
{
  if (myConfigBox != nullptr)
    myConfigBox->setStatus(text);
}

void RyQConfigDialog::clearStatus()
{
  if (myConfigBox != nullptr)
    myConfigBox->clearStatus();
}

// Runs when the data object announces a save, whichever caller started it, so myIsSaving is set
// here too.
void RyQConfigDialog::handleAboutToSave()
{
  myIsSaving = true;
  setCursor(Qt::WaitCursor);
  setControlsEnabled(false);
  setStatus(tr("Sending configuration to the robot server..."));
  if (RyQConfigData *data = myConfigDataPtr.data())
  {
    // These connections are made at each save. Without UniqueConnection a second save on the same
    // data would call the handlers twice.
    connect(data, &RyQConfigData::saveSuccess, this, &RyQConfigDialog::handleSaveSuccess,
            Qt::UniqueConnection);
    connect(data, &RyQConfigData::saveFailure, this, &RyQConfigDialog::handleSaveFailure,
            Qt::UniqueConnection);
  }
}

void RyQConfigDialog::handleSaveSuccess()
{
  if (myIsSaving)
  {
    myIsSaving = false;
    myConfigBox->resetConfigModified();
  }
  unsetCursor();
  setControlsEnabled(true);
  clearStatus();
  // For robots that update when idle handleOk() has already hidden the window, so there is nothing
  // to accept here.
  if (myIsOkPending && !myIsUpdateWhenIdle)
    accept();
}

// Ends the saving state but keeps the modified mark untouched, so the edits can be corrected and
// sent again. Clearing myIsOkPending stops a later Apply from closing the window. Both texts are
// escaped before they go to the log.
void RyQConfigDialog::handleSaveFailure(const QString &paramName, const QString &details)
{
  std::string name;
  std::string text;
  RyQ::toStdString(&name, paramName);
  RyQ::toStdString(&text, details);
  qDebug("RyQConfigDialog::handleSaveFailure(%s, %s)", RyLog::escaped(name).c_str(),
         RyLog::escaped(text).c_str());
  if (myIsSaving)
  {
    myIsOkPending = false;
    myIsSaving = false;
    if (myIsUpdateWhenIdle)
      QDialog::show();
  }
  unsetCursor();
  setControlsEnabled(true);
}

void RyQConfigDialog::handleAboutToSaveToFile(const QString &fileName)
{
  setCursor(Qt::WaitCursor);
  setControlsEnabled(false);
  setStatus(tr("Saving configuration to %1...").arg(fileName));
}

void RyQConfigDialog::handleSaveToFileComplete(bool isOk, const QString &errorText)
{
  unsetCursor();
  setControlsEnabled(true);
  if (isOk)
  {
    clearStatus();
    return;
  }
  myIsMessageShowing = true;
  RyQMessageBox::warning(this, appName(),
                         tr("Error saving file.\n%1\n\nPlease try again.").arg(errorText),
                         tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  myIsMessageShowing = false;
}

void RyQConfigDialog::handleAboutToLoadFromFile(const QString &fileName)
{
  setCursor(Qt::WaitCursor);
  setControlsEnabled(false);
  setStatus(tr("Loading configuration from %1...").arg(fileName));
}

void RyQConfigDialog::handleLoadFromFileComplete(bool isOk, const QString &errorText)
{
  unsetCursor();
  setControlsEnabled(true);
  myIsMessageShowing = true;
  if (isOk)
  {
    clearStatus();
    // Loaded values differ from what the robot holds, so they count as edits. Apply was set from
    // the old state in setControlsEnabled() above and follows through the modificationChanged
    // connection.
    myConfigBox->setConfigModified();
    if (myPrefs && myPrefs->isShowLoadFileComplete())
    {
      bool isShowAgain = true;
      RyQOptionalMessageBox::information(
          &isShowAgain, this, appName(),
          tr("<p><nobr>The configuration data has been loaded from the file.</nobr></p>") +
              afterSaveHint(),
          tr("OK"), QString(), QString(), 0, -1, Qt::RichText);
      // The box writes the user's choice into isShowAgain. The preferences are tested again
      // because they could have been destroyed while the box was open.
      if (myPrefs)
        myPrefs->setShowLoadFileComplete(isShowAgain);
    }
  }
  else
    RyQMessageBox::warning(this, appName(),
                           tr("Error loading file.\n%1\n\nPlease try again.").arg(errorText),
                           tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  myIsMessageShowing = false;
}

void RyQConfigDialog::handleResetAboutToShow()
{
  if (!RYQ_ASSERT((myConfigBox != NULL) && (myResetMenu != NULL)))
    return;
  const QString section = myConfigBox->getSectionName();
  myThisSectionAction->setText(section.isEmpty() ? tr("This Section")
                                                 : tr("Section \"%1\"").arg(section));
}

void RyQConfigDialog::handleResetActivated(int id)
{
  if (!RYQ_ASSERT((myConfigBox != NULL) && (myConfigDataPtr)))
    return;
  if (!confirmOverwriteEdits(
          tr("The configuration data has been edited.\n\nResetting the data to default values "
             "will\noverwrite your changes.\n\nContinue to reset the data?")))
    return;
  // Kept in a member because the progress text and the completion message need it after this
  // method returns. An empty name stands for all sections.
  myResetSectionName = (id == THIS_SECTION_ITEM) ? myConfigBox->getSectionName() : QString();
  myConfigDataPtr->resetToDefault(myResetSectionName);
}

void RyQConfigDialog::handleAboutToResetToDefault()
{
  setCursor(Qt::WaitCursor);
  setControlsEnabled(false);
  setStatus(myResetSectionName.isEmpty()
                ? tr("Resetting all parameters to default values...")
                : tr("Resetting the parameters in %1 to default values...").arg(myResetSectionName));
}

void RyQConfigDialog::handleResetToDefaultComplete(bool isOk, const QString &errorText)
{
  unsetCursor();
  setControlsEnabled(true);
  myIsMessageShowing = true;
  if (isOk)
  {
    myConfigBox->setConfigModified();
    clearStatus();
    if (myPrefs && myPrefs->isShowResetComplete())
    {
      // The message is rich text, so the section name is escaped; a name such as "A<B" would
      // otherwise be read as markup. The text is built before the member is cleared.
      const QString text =
          myResetSectionName.isEmpty()
              ? tr("<p><nobr>All configuration parameters have been reset to their default "
                   "values.</nobr></p>")
              : tr("<p><nobr>The parameters in %1 have been reset to their default "
                   "values.</nobr></p>")
                    .arg(myResetSectionName.toHtmlEscaped());
      myResetSectionName.clear();
      bool isShowAgain = true;
      RyQOptionalMessageBox::information(&isShowAgain, this, appName(), text + afterSaveHint(),
                                         tr("OK"), QString(), QString(), 0, -1, Qt::RichText);
      if (myPrefs)
        myPrefs->setShowResetComplete(isShowAgain);
    }
  }
  else
    RyQMessageBox::warning(this, appName(),
                           tr("Error resetting parameters.\n%1\n\nPlease try again.")
                               .arg(errorText),
                           tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  myIsMessageShowing = false;
}

// Reacts when the server's copy changes. Changes seen during a save are ignored here, since they
// may stem from that save. Without local edits the new copy is taken at once; otherwise the user
// is asked in a box that does not block, and takeServerConfig() follows the answer.
void RyQConfigDialog::handleConfigChanged(int type)
{
  if (!RYQ_ASSERT((myConfigDataPtr) && (myConfigBox != NULL)))
    return;
  if (type != RyQConfigData::SERVER_CONFIG || myIsSaving)
    return;
  // Asked already: the answer takes the robot's copy as it is then.
  if (myServerChangedBox)
    return;
  if (!myConfigBox->isConfigModified())
  {
    takeServerConfig(false);
    return;
  }
  // The robot's change comes while the user may be typing here or in
  // another window: the question takes none of those keys and waits for a
  // click.  The answer is taken from the event loop, not from inside the
  // closing box.
  QPointer<RyQConfigDialog> self(this);
  myServerChangedBox = RyQMessageBox::showUnasked(
      QMessageBox::Warning, this, tr("%1 - Configuration Changed").arg(appName()),
      tr("The robot's configuration has been modified on the server and is about to be "
         "downloaded.\n\nThis will overwrite your changes.  Save a local copy?"),
      tr("Yes"), tr("No"), QString(), 0, 1, Qt::PlainText, [self](int answer) {
        // The queued call uses the dialog as its context, so Qt drops it if the dialog is
        // destroyed before it runs.
        QMetaObject::invokeMethod(
            self.data(),
            [self, answer]() {
              if (self)
                self->takeServerConfig(answer == 0);
            },
            Qt::QueuedConnection);
      });
}

// Replaces the user copy with the server's copy, after writing the user copy to a file if asked.
// Clearing the box pointer first lets the next server change raise a new question.
void RyQConfigDialog::takeServerConfig(bool isLocalCopySaved)
{
  myServerChangedBox = nullptr;
  // A save the user started meanwhile decides: its own news brings the
  // robot's copy afterwards.
  if (!myConfigDataPtr || myIsSaving)
    return;
  if (isLocalCopySaved)
  {
    myIsMessageShowing = true;
    const QString file = askSaveFileName();
    myIsMessageShowing = false;
    if (!file.isEmpty() && myConfigDataPtr)
    {
      // Written at once: the user copy is about to be replaced.
      myConfigDataPtr->lock("RyQConfigDialog::takeServerConfig");
      // Writes the configuration directly under the data's lock instead of going through
      // saveToFile(), so no section dialog or completion message comes between the write and the
      // copy below. lock() and unlock() must stay paired.
      if (RyConfig *user = myConfigDataPtr->config(RyQConfigData::USER_CONFIG))
        user->writeFile(RyQ::toStdPath(file).c_str(), false, nullptr, false, nullptr);
      myConfigDataPtr->unlock("RyQConfigDialog::takeServerConfig");
    }
  }
  // Tested a second time because the file dialogs ran event loops in which the data may have gone
  // or a save may have begun.
  if (!myConfigDataPtr || myIsSaving)
    return;
  myConfigDataPtr->copyConfig(RyQConfigData::SERVER_CONFIG, RyQConfigData::USER_CONFIG, true,
                              false);
  myConfigBox->resetConfigModified();
}

// Cancel is left out on purpose of this list, so the user can leave while an operation runs.
// Enabling is conditional: the menus also need a data object, and Apply also needs edits.
void RyQConfigDialog::setControlsEnabled(bool isEnabled)
{
  myOkButton->setEnabled(isEnabled);
  myFileButton->setEnabled(isEnabled && myConfigDataPtr);
  myResetButton->setEnabled(isEnabled && myConfigDataPtr);
  myApplyButton->setEnabled(isEnabled && myConfigBox->isConfigModified());
}

// A dialog that follows the current robot listens while it is visible, so it may have missed
// changes and catches up here before it appears. It then starts afresh, with no save in progress
// and no modified mark.
void RyQConfigDialog::showEvent(QShowEvent *event)
{
  if (myIsFollowingCurrentRobot)
  {
    RyQEnv::getIt()->addRobotIdListener(this);
    const int current = RyQEnv::getIt()->getCurrentRobotId();
    if (current != myRobotId)
      setRobotId(current);
  }
  setControlsEnabled(true);
  myIsSaving = false;
  unsetCursor();
  myConfigBox->resetConfigModified();
  QDialog::showEvent(event);
}

void RyQConfigDialog::hideEvent(QHideEvent *event)
{
  // The robot's question goes with the dialog; what the dialog was left
  // with (a save, the robot's values again) decides.
  if (myServerChangedBox)
    delete myServerChangedBox.data();
  if (myIsFollowingCurrentRobot)
    RyQEnv::getIt()->removeRobotIdListener(this);
  // Recorded before the early return so that deferSwitch() learns of a hide that happened during
  // its wait. In that case settings are not stored and the edit mark is not released here.
  myIsDoneRequested = true;
  if (myIsMessageShowing)
    return;
  saveDialogSettings();
  if (myConfigDataPtr)
    myConfigDataPtr->setEditInProgress(false);
  QDialog::hideEvent(event);
}

// Refuses to close while a message is open. Otherwise QDialog::closeEvent() calls reject() for a
// visible dialog, so closing from the title bar asks about unsaved edits just as Cancel does.
void RyQConfigDialog::closeEvent(QCloseEvent *event)
{
  myIsDoneRequested = true;
  if (myIsMessageShowing)
  {
    event->ignore();
    return;
  }
  saveDialogSettings();
  if (myConfigDataPtr)
    myConfigDataPtr->setEditInProgress(false);
  QDialog::closeEvent(event);
}

// Receives the retry posted by deferSwitch() and calls setRobotId() with the id it carries; a
// missing parameter counts as no robot. Other events go on to QDialog.
void RyQConfigDialog::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() == RyQEmitSignalEvent::eventType())
  {
    RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
    if (sigEvt != nullptr && sigEvt->getSignalId() == RETRY_SWITCH_SIGNAL)
    {
      const QVariant *param = sigEvt->getSignalParam();
      setRobotId(param != nullptr ? param->toInt() : RyQ::NULL_ROBOT_ID);
      return;
    }
  }
  QDialog::customEvent(event);
}

void RyQConfigDialog::saveDialogSettings()
{
  if (!myPrefs)
    return;
  // Acts once: when the flag is off, this call turns it back on and stores nothing, so the earlier
  // section, size and position survive.
  if (!myPrefs->isRestoreDialogSettings())
  {
    myPrefs->setRestoreDialogSettings(true);
    return;
  }
  if (myConfigBox != nullptr)
  {
    myPrefs->setSection(myConfigBox->getSectionName());
    myPrefs->setPriority(myConfigBox->getPriority());
    myPrefs->setParameter(myConfigBox->getParamName());
  }
  myPrefs->setWidth(width());
  myPrefs->setHeight(height());
  myPrefs->setX(x());
  myPrefs->setY(y());
}
