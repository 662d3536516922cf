/*
 * Creates the File menu's actions on request and carries out new, open, close, save and exit. The
 * main window's activation signal sets myEditWindow, from which the actions take their icon and
 * enabled state, while the handlers look up the active window afresh. Saving goes through
 * saveEditWindow(): a window without a file is passed to saveEditWindowAs(), otherwise the file is
 * written first and, for a remote file, sent to the robot if it is still needed there. The undo
 * stack is marked afterwards according to the outcome.
 */
#include "KwEActionsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtDebug>

#include "KwEActionsRobotServer.h"
#include "KwEEditMapWindow.h"
#include "KwEEditWindow.h"
#include "KwEFileDialog.h"
#include "KwEFileFormats.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEUmboMapFromFileProducer.h"
#include "KwEUndoStack.h"
#include "RyLog.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"

namespace {
const char *const FILE_FOLDER = "file/";

QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}
} // namespace

KwEActionsFile::KwEActionsFile(QObject *parent) : RyQActionSet(parent)
{
  mySaveIconSet = loadIconSet(QStringLiteral("save.png"), FILE_FOLDER, false);
  mySaveRemoteIconSet = loadIconSet(QStringLiteral("save_remote.png"), FILE_FOLDER, false);
  // An icon can be non-null and still hold no picture, so the sizes are checked too. The ordinary
  // save icon then stands in for the remote one.
  if (mySaveRemoteIconSet.isNull() || mySaveRemoteIconSet.availableSizes().isEmpty())
    mySaveRemoteIconSet = mySaveIconSet;
  if (auto *mainWindow = qobject_cast<KwEMainWindow *>(parent)) {
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEActionsFile::handleEditWindowActivated);
    handleEditWindowActivated(mainWindow->activeEditWindow());
  }
}

KwEActionsFile::~KwEActionsFile() = default;

RyQAction *KwEActionsFile::getNewAction()
{
  if (myNewAction.isNull())
    myNewAction = createAction(QStringLiteral("new.png"), FILE_FOLDER, tr("&New"), tr("New Map"),
                               SLOT(handleNew()), QStringLiteral("/new"));
  return myNewAction;
}

RyQAction *KwEActionsFile::getOpenAction()
{
  if (myOpenAction.isNull())
    myOpenAction = createAction(QStringLiteral("open.png"), FILE_FOLDER, tr("&Open..."),
                                tr("Open"), SLOT(handleOpen()), QStringLiteral("/open"));
  return myOpenAction;
}

RyQAction *KwEActionsFile::getCloseAction()
{
  if (myCloseAction.isNull()) {
    myCloseAction = createAction(QString(), QString(), tr("&Close"), tr("Close"),
                                 SLOT(handleClose()), QStringLiteral("/close"));
    // An action built after the window was activated has missed handleEditWindowActivated(), so it
    // takes its first state here.
    myCloseAction->setEnabled(myEditWindow != nullptr);
  }
  return myCloseAction;
}

RyQAction *KwEActionsFile::getSaveAction()
{
  if (mySaveAction.isNull()) {
    mySaveAction = createAction(QStringLiteral("save.png"), FILE_FOLDER, tr("&Save"), tr("Save"),
                                SLOT(handleSave()), QStringLiteral("/save"));
    // createAction() was given the ordinary icon; a window on a remote file needs it exchanged at
    // once, as no activation may follow soon.
    if (myEditWindow != nullptr && myEditWindow->isRemoteFile())
      mySaveAction->setIcon(mySaveRemoteIconSet);
    mySaveAction->setEnabled(myEditWindow != nullptr);
  }
  return mySaveAction;
}

RyQAction *KwEActionsFile::getSaveAsAction()
{
  if (mySaveAsAction.isNull()) {
    mySaveAsAction = createAction(QStringLiteral("save_as.png"), FILE_FOLDER, tr("Save &As..."),
                                  tr("Save As"), SLOT(handleSaveAs()), QStringLiteral("/saveAs"));
    mySaveAsAction->setEnabled(myEditWindow != nullptr);
  }
  return mySaveAsAction;
}

RyQAction *KwEActionsFile::getExitAction()
{
  if (myExitAction.isNull()) {
    myExitAction = new RyQAction(tr("E&xit"), QKeySequence(), parent());
    connect(myExitAction.data(), &QAction::triggered, this, &KwEActionsFile::handleExit);
  }
  return myExitAction;
}

// Null when there is no main window or it has no active edit window, so the callers check the
// result.
KwEEditWindow *KwEActionsFile::activeEditWindow()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  return mainWindow != nullptr ? mainWindow->activeEditWindow() : nullptr;
}

void KwEActionsFile::handleNew()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  mainWindow->addNewEditWindow(KwEFileFormats::MAP);
}

void KwEActionsFile::handleOpen()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  QString dir;
  const QString current = KwEFileHistoryUserPrefs::getIt()->getCurrent();
  // The dialog starts in the folder of the history's current file, and in the working directory if
  // there is none.
  if (!current.isEmpty())
    dir = RyQFileData::getDirPath(current);
  if (dir.isEmpty())
    dir = QDir::currentPath();
  KwEFileFormats *formats = KwEFileFormats::getIt();
  // Every kind of file that opens in an edit window, and every file.
  const QString filter = formats != nullptr ? formats->getOpenFilters() : QString();
  const QString caption = tr("Open %1 File(s)").arg(appName());
  const QStringList names = KwEFileDialog::getOpenFileNames(
      filter, dir, mainWindow, "open_file_dialog", caption, nullptr, true);
  // Several files can be chosen, and each is opened by a call of its own. A cancelled dialog that
  // yields an empty list opens nothing.
  for (const QString &name : names)
    if (!name.isEmpty())
      mainWindow->addEditWindow(name);
}

void KwEActionsFile::handleClose()
{
  KwEEditWindow *window = activeEditWindow();
  if (window != nullptr)
    window->close();
}

void KwEActionsFile::handleSave() { saveEditWindow(activeEditWindow()); }

void KwEActionsFile::handleSaveAs()
{
  KwEEditWindow *editWindow = activeEditWindow();
  if (!RYQ_ASSERT(editWindow != NULL))
    return;
  saveEditWindowAs(editWindow);
}

void KwEActionsFile::handleExit()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  // Closing the main window goes through its own close handling; without one, the event loop is
  // ended with code 0.
  if (mainWindow != nullptr)
    mainWindow->close();
  else
    QCoreApplication::exit(0);
}

void KwEActionsFile::handleEditWindowActivated(QWidget *window)
{
  // Close needs just some window, whereas Save and Save As also need an edit window that reports
  // it can be saved.
  if (!myCloseAction.isNull())
    myCloseAction->setEnabled(window != nullptr);
  myEditWindow = qobject_cast<KwEEditWindow *>(window);
  if (!mySaveAction.isNull()) {
    if (myEditWindow != nullptr && myEditWindow->isRemoteFile())
      mySaveAction->setIcon(mySaveRemoteIconSet);
    else
      mySaveAction->setIcon(mySaveIconSet);
  }
  handleCanSaveChanged(myEditWindow != nullptr && myEditWindow->canSave());
}

void KwEActionsFile::handleCanSaveChanged(bool canSave)
{
  if (!mySaveAction.isNull())
    mySaveAction->setEnabled(canSave);
  if (!mySaveAsAction.isNull())
    mySaveAsAction->setEnabled(canSave);
}

// Returns whether the save succeeded. For a remote file that includes the transfer, except where
// the robot already has the changes.
bool KwEActionsFile::saveEditWindow(KwEEditWindow *editWindow)
{
  if (!RYQ_ASSERT(editWindow != NULL))
    return false;
  KwEUndoStack *stack = editWindow->undoStack();
  // Read before anything is written, because a failed or cancelled transfer has to put exactly
  // these two values back. With an edited map and untouched tasks they are false and true.
  const bool wasMapContentClean = stack != nullptr && stack->isMapContentClean();
  const bool wasTaskContentClean = stack != nullptr && stack->isTaskContentClean();
  // Decided before the lock is taken, so the Save As route does not run under this lock.
  if (!editWindow->hasFile())
    return saveEditWindowAs(editWindow);

  // What is written (and uploaded) is the map as it stands now: no edit,
  // undo or redo is taken until the save is over.
  KwEUndoStack::Locker locker(stack);
  // The waits below run the event loop: the window (and its stack) may go
  // meanwhile.
  const QPointer<KwEEditWindow> window(editWindow);
  // The window tells the user why its save failed; the changes stay, and
  // a robot gets no upload of a file that was not written.
  if (!editWindow->saveAndWait()) {
    if (window)
      qWarning("KwEActionsFile::saveEditWindow() %s was not saved",
               RyLog::escaped(qUtf8Printable(editWindow->getFilePathName())).c_str());
    return false;
  }

  // The changes may have gone to the robot already, as map changes: then
  // the robot has the saved map and no file needs to travel.
  if (auto *mapWindow = qobject_cast<KwEEditMapWindow *>(editWindow)) {
    auto *producer = qobject_cast<KwEUmboMapFromFileProducer *>(mapWindow->mapProducer());
    // All four conditions must hold: the map comes from a file producer, the file is remote,
    // change details exist, and the producer does not ask for a file transfer. Otherwise the
    // upload below goes ahead.
    if (producer != nullptr && editWindow->isRemoteFile() &&
        producer->mapChangeDetails() != nullptr && !producer->isTransferFileNeeded()) {
      qDebug("KwEActionsFile::saveEditWindow() do not need to transfer file for %s",
             RyLog::escaped(qUtf8Printable(editWindow->getFileName())).c_str());
      if (stack != nullptr)
        stack->setSaved();
      return true;
    }
  }

  if (editWindow->isRemoteFile()) {
    KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
    if (!RYQ_ASSERT(mainWindow != NULL))
      return false;
    // The set is fetched by position and then checked by type, so a different set in that place
    // ends the save with false.
    auto *transferActions = qobject_cast<KwEActionsRobotServer *>(mainWindow->getActionSet(1));
    if (!RYQ_ASSERT(transferActions != NULL))
      return false;
    int status = 0;
    const QString path = editWindow->getFilePathName();
    const bool result = transferActions->saveRemoteFile(
        editWindow->getRobotName(), editWindow->getRemoteFilePath(), path, &status);
    // The transfer may outlast the window. From here on editWindow may not be used if it has gone,
    // so just the result is passed on.
    if (!window)
      return result;
    if (status == KwEActionsRobotServer::STATUS_COMPLETED) {
      if (stack != nullptr)
        stack->setSaved();
      return result;
    }
    // The robot does not have the changes: the window still counts as
    // changed and keeps its history (unless the user has meanwhile saved it
    // as a local file, which is then saved).
    if ((status == KwEActionsRobotServer::STATUS_FAILED ||
         status == KwEActionsRobotServer::STATUS_CANCELLED) &&
        editWindow->isRemoteFile() && editWindow->getFilePathName() == path) {
      // Restores the clean marks from before the save, then the observers are told so that they
      // see the restored state.
      if (stack != nullptr)
        stack->changeClean(wasMapContentClean, wasTaskContentClean);
      mainWindow->notifyActiveWindowObservers();
    }
    // Any other status leaves the stack as it is and hands on the transfer's result.
    return result;
  }
  if (stack != nullptr)
    stack->setClean();
  return true;
}

// Asks for a name and writes the window's content there. False means that the user cancelled, the
// name was refused or the save failed.
bool KwEActionsFile::saveEditWindowAs(KwEEditWindow *editWindow)
{
  if (!RYQ_ASSERT(editWindow != NULL))
    return false;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  QString selectedFilter;
  const QString fileName = KwEFileDialog::getSaveFileName(
      editWindow->getSaveFileName(), editWindow->getSaveFilter(), mainWindow, "save_file_dialog",
      editWindow->getSaveCaption(), &selectedFilter, true);
  if (fileName.isEmpty())
    return false;
  qDebug("KwEActionsFile::handleSaveAs() fileName = %s, selectedFilter = %s",
         RyLog::escaped(qUtf8Printable(fileName)).c_str(), qUtf8Printable(selectedFilter));
  // Runs once unless saveAs() answers 1, which repeats all checks with the same name and filter.
  for (;;) {
    const bool ok = editWindow->prepareSaveAs(fileName, selectedFilter);
    const QString name = editWindow->adjustSaveFileName(fileName, selectedFilter);
    // Compared after the name was adjusted and before ok is looked at: choosing the window's
    // present file is an ordinary save and needs no overwrite question.
    if (name == editWindow->getFilePathName())
      return editWindow->saveAndWait();
    if (!ok)
      return false;
    // The window's own file has been dealt with above, so a match here means that the name is open
    // elsewhere.
    if (mainWindow != nullptr && mainWindow->isEditWindowOpen(name)) {
      RyQMessageBox::warning(mainWindow, appName(),
                             tr("The file %1 is already open\nand cannot be saved.\n\nPlease "
                                "close the file and then try again.")
                                 .arg(name),
                             tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
      return false;
    }
    // The user is asked just when the window wants a confirmation; refusing ends the whole
    // operation, with no second file dialog.
    if (editWindow->isConfirmOverwrite(name, selectedFilter) && !confirmReplace(name))
      return false;
    // A map is written in the background: wait for its outcome, so that a
    // failed save is never taken for a saved one.
    KwEFileFormats *formats = KwEFileFormats::getIt();
    if (formats != nullptr && formats->getFormatFromFilter(selectedFilter) == KwEFileFormats::MAP)
      return editWindow->saveAsAndWait(name, QString(), QString(), selectedFilter);
    const int status = editWindow->saveAs(name, QString(), QString(), selectedFilter);
    if (status == 1)
      continue;
    // A status of 2 is reported as failure and 0, for example, as success; 1 has already gone back
    // to the top.
    return status != 2;
  }
}

bool KwEActionsFile::confirmReplace(const QString &path)
{
  // Nothing is there to be replaced, so no question is asked.
  if (!QFileInfo::exists(path))
    return true;
  QString shown = QDir::toNativeSeparators(path);
  if (shown.isEmpty())
    shown = path;
  RyQMessageBox box(KwEMainWindow::peekIt(), "RyQMessageBox");
  box.setWindowTitle(appName());
  // Plain text shows a file name literally even if it contains characters that look like markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(tr("The file %1 already exists.\n\nDo you want to replace the existing file?")
                  .arg(shown));
  box.setIcon(QMessageBox::Warning);
  box.setButtonText(0, tr("Yes"));
  box.setButtonText(1, tr("No"));
  // Button 1 is "No": both the Enter and the Escape key lead to the answer that keeps the file.
  box.setDefaultButton(1);
  box.setEscapeButton(1);
  // Only a click on "Yes" replaces the file: a box closed any other way
  // keeps it.
  int clicked = -1;
  // Connected before exec(), which blocks until the box closes. "Yes" stores 0 and gives true,
  // "No" stores 1 and gives false, and a box closed without a click leaves -1, which is false as
  // well.
  connect(&box, &RyQMessageBox::buttonClicked, &box, [&clicked](int index) { clicked = index; });
  box.adjustSize();
  box.exec();
  return clicked == 0;
}
