#include "KwEEditWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

#include "KwEActionsFile.h"
#include "KwEEditWindowEvent.h"
#include "KwEFileFormats.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEFileTransferUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEUndoStack.h"
#include "RyLog.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"

namespace {
// How often a close that waits for a save looks again.
constexpr int CLOSE_RETRY_MSECS = 100;
} // namespace

KwEEditWindow::KwEEditWindow(const QString &filePathName, QWidget *parent, const char *name,
                             bool isNewFile)
  : QWidget(parent), myIsNewFile(isNewFile)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setAttribute(Qt::WA_DeleteOnClose);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setFilePathName(filePathName);
}

KwEEditWindow::~KwEEditWindow() = default;

QString KwEEditWindow::getFileFormat() { return QString(); }
QString KwEEditWindow::getFileName() { return myFileName; }
QString KwEEditWindow::getDirPath() { return myDirPath; }
QString KwEEditWindow::getFilePathName() { return myFilePathName; }
bool KwEEditWindow::isNewFile() { return myIsNewFile; }

bool KwEEditWindow::isRemoteFile()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  return mainWindow != nullptr && mainWindow->isTempFile(myFilePathName);
}

QString KwEEditWindow::getRobotName()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  return mainWindow != nullptr ? mainWindow->getRobotName(myFilePathName) : QString();
}

QString KwEEditWindow::getRemoteFilePath()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  return mainWindow != nullptr ? mainWindow->getRemoteFilePath(myFilePathName) : QString();
}

int KwEEditWindow::getRobotId()
{
  if (myRobotId == 0) {
    const QString robotName = getRobotName();
    if (!robotName.isEmpty() && RyQEnv::getIt() != nullptr)
      setRobotId(RyQEnv::getIt()->findRobotId(robotName));
  }
  return myRobotId;
}

void KwEEditWindow::setSavedFilePathName(const QString &filePathName)
{
  myDisplayName.clear();
  setFilePathName(filePathName);
  handleUndoStackCleanChanged(true);
}

QString KwEEditWindow::getSaveFilter() { return QStringLiteral("*.*"); }
QString KwEEditWindow::getSaveFileName() { return getFilePathName(); }
QString KwEEditWindow::getSaveCaption() { return tr("Save Map File As"); }
bool KwEEditWindow::prepareSaveAs(const QString &, const QString &) { return true; }
QString KwEEditWindow::adjustSaveFileName(const QString &fileName, const QString &) { return fileName; }
bool KwEEditWindow::isConfirmOverwrite(const QString &, const QString &) { return true; }

int KwEEditWindow::saveAs(const QString &, const QString &, const QString &, const QString &)
{
  if (myIsCloseAfterSave)
    finishCloseAfterSave(true);
  return 0;
}

bool KwEEditWindow::saveAndWait()
{
  if (myIsCloseAfterSave)
    finishCloseAfterSave(true);
  return true;
}

bool KwEEditWindow::saveAsAndWait(const QString &, const QString &, const QString &,
                                  const QString &)
{
  return saveAndWait();
}

bool KwEEditWindow::canCut() { return false; }
bool KwEEditWindow::canDraw() { return false; }
bool KwEEditWindow::canSave() { return false; }
bool KwEEditWindow::hasFile() { return !myIsNewFile; }

KwEUndoStack *KwEEditWindow::undoStack()
{
  if (myUndoStack == nullptr) {
    myUndoStack = new KwEUndoStack(this, QStringLiteral("undoStack"));
    connect(myUndoStack.data(), &KwEUndoStack::cleanChanged, this,
            &KwEEditWindow::handleUndoStackCleanChanged);
  }
  return myUndoStack;
}

bool KwEEditWindow::isCloseAfterSave() { return myIsCloseAfterSave; }
bool KwEEditWindow::isClosing() { return myIsClosing; }

void KwEEditWindow::save()
{
  if (myIsCloseAfterSave)
    finishCloseAfterSave(true);
}

bool KwEEditWindow::close()
{
  return QWidget::close();
}

void KwEEditWindow::handleCut() {}
void KwEEditWindow::updateContents() {}

void KwEEditWindow::handleUndoStackCleanChanged(bool)
{
  updateCaption();
}

void KwEEditWindow::setInitialFocus() {}

void KwEEditWindow::handleMapChangeInProgressChanged(bool)
{
  emit canSaveChanged(canSave());
}

void KwEEditWindow::computeDisplayName()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  const bool hasMainWindow = RYQ_ASSERT(mainWindow != NULL);
  if (myIsNewFile) {
    myRobotName.clear();
    myDisplayFileName = myFileName;
    myDisplayName = KwEMainWindow::stripNameSuffix(myFileName);
  } else if (hasMainWindow && isRemoteFile()) {
    myRobotName = getRobotName();
    myDisplayFileName = getRemoteFilePath();
    myDisplayName = QStringLiteral("%1:%2").arg(myRobotName,
                                                RyQFileData::getFileName(myDisplayFileName));
  } else {
    myRobotName.clear();
    myDisplayFileName = myFileName;
    myDisplayName = myFileName;
  }
}

QString KwEEditWindow::getDisplayName()
{
  if (myDisplayName.isEmpty())
    computeDisplayName();
  return myDisplayName;
}

bool KwEEditWindow::isInTempDir(const QString &path)
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *prefs = mainWindow != nullptr
                    ? qobject_cast<KwEFileTransferUserPrefs *>(mainWindow->fileTransferUserPrefs(0))
                    : nullptr;
  if (prefs == nullptr)
    return false;
  QString dir = prefs->getTempPathName();
  if (dir.isEmpty())
    return false;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return path.startsWith(dir);
}

void KwEEditWindow::updateCaption()
{
  QString caption = windowTitle();
  if (isRemoteFile() || !isInTempDir(myFilePathName))
    caption = getDisplayName();
  KwEUndoStack *stack = undoStack();
  if (stack->isClean()) {
    if (caption.endsWith(QLatin1Char('*')))
      caption.chop(1);
  } else if (!caption.endsWith(QLatin1Char('*'))) {
    caption += QLatin1Char('*');
  }
  setWindowTitle(caption);
}

void KwEEditWindow::setFilePathName(const QString &filePathName)
{
  if (filePathName == myFilePathName) {
    if (myDisplayName.isEmpty())
      updateCaption();
    return;
  }
  const QString oldPath = myFilePathName;
  myFilePathName = filePathName;
  myFileName = RyQFileData::getFileName(filePathName);
  myDirPath = RyQFileData::getDirPath(filePathName);
  qDebug("KwEEditWindow::setFilePathName(%s) file = %s dir = %s",
         RyLog::escaped(qUtf8Printable(myFilePathName)).c_str(),
         RyLog::escaped(qUtf8Printable(myFileName)).c_str(),
         RyLog::escaped(qUtf8Printable(myDirPath)).c_str());
  myDisplayName.clear();
  updateCaption();
  emit filePathNameChanged(myFilePathName, oldPath);
}

QString KwEEditWindow::getSaveFilePath()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return getFilePathName();
  if (!isNewFile() && !isRemoteFile())
    return getFilePathName();
  // New and robot files are proposed where the user worked last: the
  // directory of the current or most recent file, else the home directory.
  QString recent;
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  if (RYQ_ASSERT(history != NULL)) {
    recent = history->getCurrent();
    if (recent.isEmpty() && !history->getHistory().isEmpty())
      recent = history->getHistory().first();
  }
  QString dir = recent.isEmpty() ? QString() : RyQFileData::getDirPath(recent);
  if (dir.isEmpty() || dir == QLatin1String("/"))
    dir = QDir::homePath();
  if (isNewFile())
    return RyQFileData::appendPath(dir, getDisplayName() +
                                            KwEFileFormats::getIt()->getExtension(KwEFileFormats::MAP));
  return RyQFileData::appendPath(dir, RyQFileData::getFileName(getRemoteFilePath()));
}

void KwEEditWindow::setRobotId(int robotId)
{
  if (myRobotId != 0 && myRobotStatusData)
    disconnect(myRobotStatusData.data(), nullptr, this, nullptr);
  myRobotStatusData = nullptr;
  myRobotId = robotId;
  RyQRobotToolkit *toolkit = robotId != 0 ? RyQRobotToolkit::getIt(robotId) : nullptr;
  if (toolkit != nullptr) {
    myRobotStatusData = toolkit->getRobotStatusData();
    if (myRobotStatusData)
      connect(myRobotStatusData.data(), &RyQRobotStatusData::mapChangeInProgressChanged, this,
              &KwEEditWindow::handleMapChangeInProgressChanged);
  }
  emit canSaveChanged(canSave());
}

bool KwEEditWindow::isRobotMapChangeInProgress() const
{
  return myRobotStatusData && myRobotStatusData->isMapChangeInProgress();
}

void KwEEditWindow::clearNewFile()
{
  myIsNewFile = false;
}

void KwEEditWindow::polish()
{
  undoStack();
}

void KwEEditWindow::recordEditMaximized(bool isMaximized)
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  KwEMainWindowUserPrefs *prefs = mainWindow != nullptr ? mainWindow->userPrefs() : nullptr;
  if (prefs != nullptr)
    prefs->setEditMaximized(isMaximized);
}

// In the workspace the window is shown in a frame of its own: the frame is
// what gets maximised, minimised or restored.
void KwEEditWindow::showMinimized()
{
  if (myFrame)
    myFrame->showMinimized();
  else
    QWidget::showMinimized();
  recordEditMaximized(false);
}

void KwEEditWindow::showMaximized()
{
  if (myFrame)
    myFrame->showMaximized();
  else
    QWidget::showMaximized();
  recordEditMaximized(true);
}

void KwEEditWindow::showNormal()
{
  if (myFrame)
    myFrame->showNormal();
  else
    QWidget::showNormal();
  recordEditMaximized(false);
}

void KwEEditWindow::followFrame()
{
  auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (frame == myFrame.data())
    return;
  if (myFrame)
    disconnect(myFrame.data(), nullptr, this, nullptr);
  myFrame = frame;
  if (frame == nullptr)
    return;
  // The frame's buttons, its menu and a double click on its title change
  // its state without going through this window.  Only a change between
  // maximised, minimised and normal counts, not one of activation.
  connect(frame, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
            const Qt::WindowStates shown = Qt::WindowMaximized | Qt::WindowMinimized;
            if (myIsClosing || (oldState & shown) == (newState & shown))
              return;
            recordEditMaximized(newState.testFlag(Qt::WindowMaximized) &&
                                !newState.testFlag(Qt::WindowMinimized));
          });
}

bool KwEEditWindow::event(QEvent *event)
{
  if (event->type() == QEvent::ParentChange)
    followFrame();
  if (event->type() == QEvent::Polish && !myIsPolished) {
    myIsPolished = true;
    const bool result = QWidget::event(event);
    polish();
    return result;
  }
  return QWidget::event(event);
}

void KwEEditWindow::finishCloseAfterSave(bool isSaveOk)
{
  if (!myIsCloseAfterSave)
    return;
  if (!isSaveOk) {
    // The user still has the changes in front of them; a later save made
    // on its own must not close the window.
    myIsCloseAfterSave = false;
    return;
  }
  myIsSaveDoneForClose = true;
  // A save that ends inside the close handling lets that handling go on;
  // one that ends later closes the window now.
  if (!myIsInCloseEvent)
    close();
}

void KwEEditWindow::closeEvent(QCloseEvent *event)
{
  const QByteArray fileName = myFileName.toLocal8Bit();
  qDebug("KwEEditWindow::closeEvent %s", RyLog::escaped(fileName.constData()).c_str());
  if (myIsInCloseEvent) {
    // This window's own close is under way (saving first): that close
    // decides, a second one arriving meanwhile changes nothing.
    event->ignore();
    return;
  }
  if (myUndoStack != nullptr && myUndoStack->isLocked()) {
    // A save is under way (for a robot's map until the robot has it), and
    // whoever waits for it works with this window: it closes once the save
    // is over, which the lock tells.
    qDebug("KwEEditWindow::closeEvent %s waits for its save",
           RyLog::escaped(fileName.constData()).c_str());
    event->ignore();
    QPointer<KwEEditWindow> self(this);
    QTimer::singleShot(CLOSE_RETRY_MSECS, this, [self] {
      if (self)
        self->close();
    });
    return;
  }
  bool goOn = true;
  if (myIsSaveDoneForClose) {
    // The save asked for in the prompt has succeeded: nothing left to ask.
  } else if (myUndoStack != nullptr && !myUndoStack->isClean()) {
    const QString appName = RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
    const int answer = RyQMessageBox::question(
        parentWidget(), appName, tr("Save changes to %1?").arg(getDisplayName()), tr("Yes"),
        tr("No"), tr("Cancel"), 0, 2, Qt::PlainText);
    if (answer == 0) {
      myIsCloseAfterSave = true;
      myIsInCloseEvent = true;
      KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
      auto *fileActions =
          mainWindow != nullptr ? qobject_cast<KwEActionsFile *>(mainWindow->getActionSet(0)) : nullptr;
      if (fileActions != nullptr) {
        // The file actions save and wait (asking for a name first for a new
        // map, uploading a robot's file); a local file's save has ended the
        // close through finishCloseAfterSave by the time they return.
        const bool isSaved = fileActions->saveEditWindow(this);
        goOn = myIsSaveDoneForClose || (isSaved && isRemoteFile());
        // Nothing is saving any more: a save given up or failed here must
        // not close the window when the user saves later.
        if (!goOn)
          myIsCloseAfterSave = false;
      } else {
        save();
        goOn = myIsSaveDoneForClose;
      }
      myIsInCloseEvent = false;
      // A save given up (Save As cancelled) or failed keeps the window, as
      // Cancel does: whoever closes it (File > Exit) is told, so that the
      // program is not left on its way out.  A save still under way closes
      // the window when it ends.
      if (!goOn && !myIsCloseAfterSave)
        emit cancellingClose(this);
    } else if (answer == 2) {
      emit cancellingClose(this);
      goOn = false;
    }
  }
  if (!goOn) {
    event->ignore();
  } else {
    myIsClosing = true;
    QWidget::closeEvent(event);
    event->accept();
    // The window lives in a frame of the workspace: the frame goes with
    // it, so that the workspace brings the next window forward and the
    // main window follows that one.  A close that came from the frame
    // itself is already under way there.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
      frame->close();
    qDebug("KwEEditWindow::closeEvent posting custom event for main window");
    KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
    if (mainWindow != nullptr)
      QCoreApplication::postEvent(mainWindow, new KwEEditWindowEvent(0, myFilePathName));
  }
  qDebug("KwEEditWindow::closeEvent end %s ", RyLog::escaped(fileName.constData()).c_str());
}
