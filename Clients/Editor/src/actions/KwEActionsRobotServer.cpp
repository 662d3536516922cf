/*
 * Lets the user pick a robot, exchange files with it, open one of its maps and save a map onto it;
 * task comparison is handed to the task downloader. The task methods return false when the robot
 * has no usable connection, and the handlers then show the login dialog with that robot
 * preselected. A remote file is worked on through a private local copy, which the main window
 * records against robot name and remote path. Waiting for transfers is done by running the event
 * loop, so windows, dialogs, toolkits and transfer managers can vanish in mid-method and are held
 * in QPointers or looked up again. When a toolkit is about to shut down, the dialogs kept for its
 * robot are closed, which also ends their exec() loops.
 */
#include "KwEActionsRobotServer.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QtDebug>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "KwEActionsFile.h"
#include "KwEActionsRoute.h"
#include "KwEConfigChecker.h"
#include "KwEEditMapWindow.h"
#include "KwEFileFormats.h"
#include "KwEFileTransferDialog.h"
#include "KwEFileTransferProgressDialog.h"
#include "KwEFileTransferUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwERobotLoginDialog.h"
#include "KwERobotTaskDownloader.h"
#include "KwEUmboMapFromFileProducer.h"
#include "KwEUndoStack.h"
#include "RyLog.h"
#include "RyQAction.h"
#include "RyQActionPlusString.h"
#include "RyQDirBox.h"
#include "RyQDirData.h"
#include "RyQDirDialog.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskListData.h"
#include "RyQUserNameUserPrefs.h"
#include "RyUtil.h"

namespace
{

// Gives an empty string when there is no RyQEnv instance, so titles can still be built then.
QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

// Null when there is no main window; the boxes and dialogs made here then simply have no parent.
QWidget *mainWidget() { return KwEMainWindow::peekIt(); }

// A null manager counts as not busy, so a loop on this test ends when the manager goes. Callers
// that need the manager afterwards must test it separately, as waitForIdle does.
bool isBusy(RyQFileTransferMgr *mgr)
{
  return mgr != nullptr && (mgr->isTransferInProgress() || mgr->hasPendingRequests());
}

/// Whether the directory is one only this user can enter: a real directory
/// (not a link), owned by us, with no rights for group or others.
bool isPrivateDirectory(const QString &path)
{
  // lstat looks at the link itself where stat would follow it, so a link to a private directory
  // fails the S_ISDIR test. The mask 077 covers the group and other bits: mode 0700 passes, while
  // 0750 leaves 050 and is refused. A path that cannot be examined is refused too.
  struct stat info;
  const QByteArray native = QFile::encodeName(path);
  return lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

/// How long a save waits for the robot's folder to be listed again before
/// it decides from the listing it has.
const int RELIST_TIMEOUT_MS = 10000;

/// Lets the interface run for a moment while a transfer goes on.
void letTransfersRun()
{
  // Slots run from here, among them the ones that close dialogs or handle a lost connection. Code
  // that calls this has to check its pointers again before using them.
  QApplication::processEvents();
  RyUtil::sleep(100);
}

} // namespace

KwEActionsRobotServer::KwEActionsRobotServer(QObject *parent)
  : RyQActionSet(parent), myTaskDownloader(new KwERobotTaskDownloader(this))
{
  // The signal tells of later activations, so the window that is already active is taken over by
  // hand. With a parent that is not a KwEMainWindow nothing is followed and no active map window
  // is set here.
  if (auto *mainWindow = qobject_cast<KwEMainWindow *>(parent)) {
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEActionsRobotServer::handleEditWindowActivated);
    handleEditWindowActivated(mainWindow->activeEditWindow());
  }
}

KwEActionsRobotServer::~KwEActionsRobotServer() = default;

// ---- Actions ---------------------------------------------------------------

RyQAction *KwEActionsRobotServer::getConnectTransferFilesAction()
{
  // The action is made on first request and shared afterwards. The null test also covers one that
  // was deleted in the meantime, which is then made anew; the other two connect actions work the
  // same way.
  if (myConnectActions[TRANSFER_TASK].isNull())
    myConnectActions[TRANSFER_TASK] =
        createAction("connect.png", "file/", tr("&Select Robot..."), tr("Select Robot"),
                     SLOT(handleConnectTransferFiles()), "/connect");
  return myConnectActions[TRANSFER_TASK];
}

RyQAction *KwEActionsRobotServer::getConnectOpenRemoteFileAction()
{
  if (myConnectActions[OPEN_TASK].isNull())
    myConnectActions[OPEN_TASK] =
        createAction("connect.png", "file/", tr("&Select Robot..."), tr("Select Robot"),
                     SLOT(handleConnectOpenRemoteFile()), "/connect");
  return myConnectActions[OPEN_TASK];
}

RyQAction *KwEActionsRobotServer::getConnectSaveAsRemoteFileAction()
{
  if (myConnectActions[SAVE_TASK].isNull())
    myConnectActions[SAVE_TASK] =
        createAction("connect.png", "file/", tr("&Select Robot..."), tr("Select Robot"),
                     SLOT(handleConnectSaveAsRemoteFile()), "/connect");
  return myConnectActions[SAVE_TASK];
}

RyQAction *KwEActionsRobotServer::getConnectRobotTasksAction()
{
  return myTaskDownloader->getConnectRobotTasksAction();
}

// A null robot name asks for the task's one "Select Robot" entry, and a real name asks for that
// robot's own entry. Both are made on demand and kept, so the slot is connected once for each
// entry made; a caller must pass the same slot for the same task, because a kept entry ignores the
// argument.
RyQActionPlusString *KwEActionsRobotServer::chooser(int task, const QString &robotName,
                                                    const char *slot)
{
  if (robotName.isNull()) {
    if (mySelectRobotChoosers[task].isNull()) {
      auto *action = new RyQActionPlusString(QString(), tr("&Select Robot..."), QKeySequence(),
                                             this, "/connect");
      connect(action, SIGNAL(activated(QString)), this, slot);
      mySelectRobotChoosers[task] = action;
    }
    return mySelectRobotChoosers[task];
  }
  // operator[] inserts an empty pointer for a new name, and the reference lets the assignment
  // below fill the table directly. An entry whose action was deleted is found null here and
  // replaced.
  QPointer<RyQActionPlusString> &entry = myRobotChoosers[task][robotName];
  if (entry.isNull()) {
    entry = new RyQActionPlusString(robotName, tr("%1").arg(robotName), QKeySequence(),
                                    parent());
    connect(entry.data(), SIGNAL(activated(QString)), this, slot);
  }
  return entry;
}

RyQActionPlusString *KwEActionsRobotServer::getTransferFilesMenu(const QString &robotName)
{
  return chooser(TRANSFER_TASK, robotName, SLOT(handleTransferFiles(QString)));
}

RyQActionPlusString *KwEActionsRobotServer::getOpenRemoteFileMenu(const QString &robotName)
{
  return chooser(OPEN_TASK, robotName, SLOT(handleOpenRemoteFile(QString)));
}

RyQActionPlusString *KwEActionsRobotServer::getSaveAsRemoteFileMenu(const QString &robotName)
{
  return chooser(SAVE_TASK, robotName, SLOT(handleSaveAsRemoteFile(QString)));
}

RyQActionPlusString *KwEActionsRobotServer::getRobotTasksMenu(const QString &robotName)
{
  return myTaskDownloader->getRobotTasksMenu(robotName);
}

// ---- The four tasks --------------------------------------------------------

void KwEActionsRobotServer::handleConnectTransferFiles() { handleTransferFiles(QString()); }

// False from transferFiles leads to the login dialog, which gets the entry without a robot name as
// its action. The open and save handlers follow the same pattern, so those methods must return
// true once they have dealt with the request, even if the user cancelled or the transfer failed.
void KwEActionsRobotServer::handleTransferFiles(const QString &robotName)
{
  if (!transferFiles(robotName))
    showLoginDialog(FILE_LOGIN, &myLoginDialogs[TRANSFER_TASK], getTransferFilesMenu(QString()));
}

void KwEActionsRobotServer::handleConnectOpenRemoteFile() { handleOpenRemoteFile(QString()); }

void KwEActionsRobotServer::handleOpenRemoteFile(const QString &robotName)
{
  if (!openFileOnRobot(robotName))
    showLoginDialog(FILE_LOGIN, &myLoginDialogs[OPEN_TASK], getOpenRemoteFileMenu(QString()));
}

void KwEActionsRobotServer::handleConnectSaveAsRemoteFile() { handleSaveAsRemoteFile(QString()); }

void KwEActionsRobotServer::handleSaveAsRemoteFile(const QString &robotName)
{
  if (!saveFileOnRobot(robotName))
    showLoginDialog(FILE_LOGIN, &myLoginDialogs[SAVE_TASK], getSaveAsRemoteFileMenu(QString()));
}

// A robot's tasks and schedule tasks come into the active map through the
// task downloader, which logs in first where the robot has no connection.
void KwEActionsRobotServer::handleConnectRobotTasks() { myTaskDownloader->handleConnectRobotTasks(); }

void KwEActionsRobotServer::handleRobotTasks(const QString &robotName)
{
  myTaskDownloader->handleRobotTasks(robotName);
}

bool KwEActionsRobotServer::downloadRobotTasks(const QString &robotName)
{
  return myTaskDownloader->downloadRobotTasks(robotName);
}
bool KwEActionsRobotServer::compareRobotTasks(const QString &robotName)
{
  return myTaskDownloader->compareRobotTasks(robotName);
}
bool KwEActionsRobotServer::compareRobotTaskList(RyQTaskListData *taskListData)
{
  return myTaskDownloader->compareRobotTaskList(taskListData);
}
bool KwEActionsRobotServer::compareSchedTasks(const QString &robotName)
{
  return myTaskDownloader->compareSchedTasks(robotName);
}
bool KwEActionsRobotServer::compareSchedTaskList(RyQTaskListData *taskListData)
{
  return myTaskDownloader->compareSchedTaskList(taskListData);
}

// The cast gives null for a window that is not a map window, so activating one clears the active
// map window.
void KwEActionsRobotServer::handleEditWindowActivated(QWidget *window)
{
  myActiveMapWindow = qobject_cast<KwEEditMapWindow *>(window);
}

// This is more than a query: the name of a robot that is not connected is kept for showLoginDialog
// to preselect. A null name is refused without touching a name that is already waiting.
bool KwEActionsRobotServer::isRobotConnected(const QString &robotName)
{
  if (robotName.isNull())
    return false;
  if (RyQEnv::getIt()->findRobotId(robotName) != RyQ::NULL_ROBOT_ID)
    return true;
  myPendingRobotName = robotName;
  return false;
}

// The caller passes the address of its slot in myLoginDialogs, so a dialog is built at the first
// need and reused afterwards. Mode and action count only when the dialog is built.
void KwEActionsRobotServer::showLoginDialog(int mode, QPointer<KwERobotLoginDialog> *dialog,
                                            RyQActionPlusString *action)
{
  if (!RYQ_ASSERT(dialog != NULL))
    return;
  RyQEnv *env = RyQEnv::getIt();
  if (dialog->isNull())
    *dialog = new KwERobotLoginDialog(tr("%1 - Robot Login").arg(appName()), mode, action,
                                      env->getUserNameUserPrefs(),
                                      env->getRobotServerUserPrefs(), mainWidget(), "loginDlg",
                                      true);
  if (!myPendingRobotName.isNull()) {
    (*dialog)->setSelectedRobotServer(myPendingRobotName);
    // The name is used up here, so that a later login without a chosen robot does not preselect an
    // old one.
    myPendingRobotName = QString();
  }
  (*dialog)->show();
}

KwERobotLoginDialog *KwEActionsRobotServer::loginDialog(int task) const
{
  // The bounds are those of the four tasks, 0 to 3; a number outside them gives null instead of
  // reading past the array.
  return task >= 0 && task < 4 ? myLoginDialogs[task].data() : nullptr;
}

// Besides looking up the id, this prepares the robot for use: it makes sure of a config checker
// and follows the toolkit's signals, on which the closing of dialogs and the disconnect notice
// depend. The task methods call it before they build a dialog for the robot.
int KwEActionsRobotServer::getRobotId(const QString &robotName)
{
  const int robotId = RyQEnv::getIt()->findRobotId(robotName);
  if (robotId == RyQ::NULL_ROBOT_ID)
    return robotId;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return RyQ::NULL_ROBOT_ID;
  getConfigChecker(robotName);
  // Each toolkit is followed exactly once.
  disconnect(toolkit, nullptr, this, nullptr);
  // The disconnect above removes whatever this object has connected to the toolkit, so calling
  // getRobotId again does not make one lost connection arrive twice. A connection from the toolkit
  // to this object made elsewhere would be dropped as well and has to be made here.
  connect(toolkit, qOverload<int, bool>(&RyQRobotToolkit::connectionChanged), this,
          &KwEActionsRobotServer::handleConnectionChanged);
  connect(toolkit, &RyQRobotToolkit::aboutToShutdown, this,
          &KwEActionsRobotServer::handleAboutToShutdown);
  return robotId;
}

RyQFileTransferMgr *KwEActionsRobotServer::getTransferMgr(int robotId)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  return toolkit != nullptr ? toolkit->getFileTransferMgr() : nullptr;
}

// The checker is kept by robot name but built for a robot id. handleConnectionChanged takes it out
// of the table when the connection goes, so a later connection gets one with its own id. The
// result is null when the robot is not connected.
KwEConfigChecker *KwEActionsRobotServer::getConfigChecker(const QString &robotName)
{
  const int robotId = RyQEnv::getIt()->findRobotId(robotName);
  if (!RYQ_ASSERT(robotId != RyQ::NULL_ROBOT_ID))
    return nullptr;
  auto found = myConfigCheckers.find(robotName);
  if (found != myConfigCheckers.end() && !found.value().isNull())
    return found.value();
  auto *checker = new KwEConfigChecker(robotId, this);
  myConfigCheckers.insert(robotName, checker);
  return checker;
}

// Null stands both for a robot that has no entry and for a dialog that has been destroyed since;
// callers make a new dialog in either case and overwrite the entry.
QDialog *KwEActionsRobotServer::findTransferDialog(const QString &robotName) const
{
  return myTransferDialogs.value(robotName).data();
}

QDialog *KwEActionsRobotServer::findOpenDialog(const QString &robotName) const
{
  return myOpenDialogs.value(robotName).data();
}

QDialog *KwEActionsRobotServer::findSaveDialog(const QString &robotName) const
{
  return mySaveDialogs.value(robotName).data();
}

void KwEActionsRobotServer::removeDialog(const QString &robotName, DialogTable &table)
{
  auto found = table.find(robotName);
  if (found == table.end())
    return;
  // The entry leaves the table before the dialog is closed, because closing and processEvents can
  // run code that looks here again; it must not find a dialog that is on its way out. The QPointer
  // tells whether closing has already deleted the dialog, in which case deleteLater must not be
  // called.
  QPointer<QDialog> dialog = found.value();
  table.erase(found);
  if (dialog.isNull())
    return;
  dialog->hide();
  dialog->close();
  QApplication::processEvents();
  if (!dialog.isNull())
    dialog->deleteLater();
}

// Shows one transfer dialog for a connected robot and does not wait for it. A dialog that is still
// in the table is brought to the front instead of making a second.
bool KwEActionsRobotServer::transferFiles(const QString &robotName)
{
  if (!isRobotConnected(robotName))
    return false;
  if (QDialog *dialog = findTransferDialog(robotName)) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
  }
  const int robotId = getRobotId(robotName);
  // A toolkit without a transfer manager is treated like a missing connection, so the handler
  // offers the login dialog.
  if (robotId == RyQ::NULL_ROBOT_ID || getTransferMgr(robotId) == nullptr)
    return false;
  auto *dialog = new KwEFileTransferDialog(
      tr("%1 - Download/Upload Files (%2)").arg(appName(), robotName), robotId, mainWidget());
  myTransferDialogs.insert(robotName, dialog);
  dialog->show();
  return true;
}

// ---- Connections -----------------------------------------------------------

namespace {
// The robots that one Robot Disconnected notice names; it counts the
// rest.
constexpr int MAX_DISCONNECTED_NAMED = 8;
} // namespace

// Only the loss of a connection is dealt with. The messages are collected first, while the toolkit
// can still tell its error and its manager its open transfers; then the notice is shown or
// extended, and the shutdown is started last.
void KwEActionsRobotServer::handleConnectionChanged(int robotId, bool connected)
{
  if (connected)
    return;
  QString toolkitMessage;
  QString transferMessage;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (RYQ_ASSERT(toolkit != NULL)) {
    RyQFileTransferMgr *mgr = toolkit->getFileTransferMgr();
    const QString robotName = toolkit->getRobotName();
    // take() empties the table entry at once, so getConfigChecker cannot hand out the old checker
    // while its deletion is pending.
    if (KwEConfigChecker *checker = myConfigCheckers.take(robotName).data())
      checker->deleteLater();
    // A connection that the server ended, or that broke, is told as the
    // toolkit knows it (a server that shut down is no error); one the user
    // closed is not told.
    if (!RyQEnv::getIt()->isShuttingDown()) {
      const QString lost = toolkit->getDisconnectMessage();
      if (!lost.isEmpty())
        toolkitMessage = lost;
      else if (!toolkit->getErrorMessage().isEmpty() || toolkit->getExitErrorCode() != 0)
        toolkitMessage = tr("Robot %1 disconnected after an error.").arg(robotName);
    }
    // This stands apart from the reason above: unfinished transfers are told even when the toolkit
    // has no message, and also while the program is shutting down.
    if (isBusy(mgr))
      transferMessage =
          tr("\n\nThe requested file transfers were not successfully\ncompleted.");
  }
  // With nothing to tell the method ends here, so the shutdown at the end is reached only after a
  // notice.
  if (toolkitMessage.isEmpty() && transferMessage.isEmpty())
    return;
  // It comes while the user works elsewhere: it takes none of the keys
  // typed there and waits for a click.  Robots that go while it waits
  // (all those of a central server, say) are told in it too.
  const QString told = tr("%1%2\n").arg(toolkitMessage, transferMessage);
  // A notice still waiting for its click is extended; one that was answered or closed is followed
  // by a fresh notice, and the count starts again at 1.
  if (myDisconnectedNotice && myDisconnectedNotice->isVisible() &&
      !myDisconnectedNotice->isAnswered()) {
    // A few are named, the rest counted.
    ++myDisconnectedCount;
    // Names are added up to the eighth robot. For the ninth the text stays as it is and more
    // becomes 1, for the tenth 2. The counting line is put on for display and not stored in
    // myDisconnectedText, so it is replaced each time instead of piling up.
    if (myDisconnectedCount <= MAX_DISCONNECTED_NAMED)
      myDisconnectedText = tr("%1\n%2").arg(myDisconnectedText, told);
    const int more = myDisconnectedCount - MAX_DISCONNECTED_NAMED;
    // The two-argument form of arg() fills both places in one pass. With chained calls a "%2"
    // inside a robot's message would be taken for the place of the count.
    myDisconnectedNotice->setText(
        more > 0 ? tr("%1\n(%2 more robots disconnected.)\n")
                       .arg(myDisconnectedText, QString::number(more))
                 : myDisconnectedText);
  } else {
    myDisconnectedText = told;
    myDisconnectedCount = 1;
    myDisconnectedNotice = RyQMessageBox::showUnasked(
        QMessageBox::Warning, mainWidget(), tr("%1 - Robot Disconnected").arg(appName()), told,
        tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  }
  // The toolkit is looked up by id again rather than kept across the notice. The test for a
  // started shutdown keeps this from starting a second one.
  toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit != nullptr && !toolkit->isShutdownStarted()) {
    qDebug("KwEActionsRobotServer::handleConnectionChanged() about to shutdown toolkit %i",
           robotId);
    toolkit->shutdown();
  }
}

// The dialogs were built for this toolkit's robot id, so they have to go before it does. Hiding an
// open or save dialog also ends its exec() call in openFileOnRobot or saveFileOnRobot.
void KwEActionsRobotServer::handleAboutToShutdown(int robotId)
{
  qDebug("KwEActionsRobotServer::handleAboutToShutdown(%i)", robotId);
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  // The name is copied before the first removeDialog, which runs the event loop; the toolkit
  // pointer is not used after that.
  const QString robotName = toolkit->getRobotName();
  removeDialog(robotName, myTransferDialogs);
  removeDialog(robotName, myOpenDialogs);
  removeDialog(robotName, mySaveDialogs);
}

// ---- Local copies ----------------------------------------------------------

QString KwEActionsRobotServer::makeTempLocalName(const QString &remotePath)
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *prefs = mainWindow != nullptr
                    ? qobject_cast<KwEFileTransferUserPrefs *>(mainWindow->fileTransferUserPrefs(0))
                    : nullptr;
  QString dir;
  if (RYQ_ASSERT(prefs != NULL))
    dir = prefs->getTempPathName();
  if (dir.isEmpty()) {
    // Without a user name the numeric user id keeps the folder this
    // user's own: a name shared by every such user would make the first
    // one's folder refused to all the others.
    QString user = qEnvironmentVariable("USER");
    // With USER unset and an effective user id of 1000, the directory becomes "/tmp/1000."
    // followed by the application name.
    if (user.isEmpty())
      user = QString::number(static_cast<qulonglong>(geteuid()));
    dir = QStringLiteral("/tmp") + QDir::separator() + user + QLatin1Char('.') + appName();
    qDebug("KwEActionsRobotServer::openRemoteFile set tempPathName = %s",
           RyLog::escaped(qUtf8Printable(dir)).c_str());
  }
  const QString fileName = RyQFileData::getFileName(remotePath);
  // The last part of the remote path is joined to a local directory below, so one that is not a
  // bare name is refused here, before any directory is made.
  if (!RyQDirData::isBareName(fileName)) {
    RyQMessageBox::warning(mainWidget(), appName(),
                           tr("The robot's file name %1 cannot be used on this computer.")
                               .arg(fileName),
                           tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    return QString();
  }
  // The copies of robot files may hold a site's maps: the directory is
  // made for this user alone, and one that someone else could reach (or
  // that is a link) is not used.
  bool isMade = false;
  if (!QFileInfo::exists(dir)) {
    const QByteArray native = QFile::encodeName(dir);
    // Mode 0700 gives the directory its rights from the moment it exists; a umask can only take
    // rights away. Only the last part of the path is made, so a missing parent directory ends in
    // the error below.
    if (mkdir(native.constData(), 0700) == 0) {
      isMade = true;
      qDebug("KwEActionsRobotServer::openRemoteFile() created temp dir %s",
             RyLog::escaped(qUtf8Printable(dir)).c_str());
    } else {
      qWarning("KwEActionsRobotServer::makeTempLocalName() cannot make %s: %s",
               RyLog::escaped(qUtf8Printable(dir)).c_str(), std::strerror(errno));
    }
  }
  // The directory is looked for again because mkdir also fails when something else has made it in
  // between. It then counts as existing, and the ownership and rights test below decides whether
  // it may be used.
  if (!QFileInfo::exists(dir) && !isMade) {
    RyQMessageBox::warning(
        mainWidget(), tr("%1 - Open Error").arg(appName()),
        tr("This operation requires a temporary directory in which to copy files.\nThe "
           "temporary directory is currently set to:\n\t%1\n\nThis directory does not exist "
           "and cannot be created by %2.\n\nPlease consult your system administrator for "
           "assistance.\n")
            .arg(dir, appName()),
        tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    return QString();
  }
  // The test covers a directory from the preferences, one found under /tmp and one just made
  // alike, so none of them gets round it.
  if (!isPrivateDirectory(dir)) {
    RyQMessageBox::warning(
        mainWidget(), tr("%1 - Open Error").arg(appName()),
        tr("This operation requires a temporary directory in which to copy files.\nThe "
           "temporary directory is currently set to:\n\t%1\n\nThis directory can be reached by "
           "other users of this computer, or is not a directory of yours, so %2 does not "
           "use it.\n\nPlease choose another temporary directory.\n")
            .arg(dir, appName()),
        tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    return QString();
  }
  // The default goes into the preferences only after the directory has passed the checks, so a
  // refused one is not remembered.
  if (prefs != nullptr && prefs->getTempPathName().isEmpty())
    prefs->setTempPathName(dir);
  // At second 1000 the remote file lab.map gives 1000_lab.map. Two calls for the same name within
  // one second give the same path, which saveFileOnRobot allows for with isNewCopy. The file name
  // is filled in last, so a percent sign in it is not taken for a placeholder.
  return RyQFileData::appendPath(
      dir, QStringLiteral("%1_%2").arg(QDateTime::currentSecsSinceEpoch()).arg(fileName));
}

// The dialog comes up before the wait, so that the user sees why nothing happens yet. A null
// result means that the manager or the dialog went in the meantime; whatever was left of the
// dialog has then been disposed of. Otherwise the dialog is handed over showing, and the caller
// has to delete it.
QPointer<KwEFileTransferProgressDialog> KwEActionsRobotServer::showProgressWhenIdle(
    QPointer<RyQFileTransferMgr> &mgr, const QString &title, const char *name, int requestType,
    const QString &text)
{
  QPointer<KwEFileTransferProgressDialog> progress = new KwEFileTransferProgressDialog(
      title, mgr, nullptr, mainWidget(), name, true, Qt::WindowFlags(),
      KwEFileTransferProgressDialog::CANCEL_BUTTON);
  progress->setCloseTimeout(0);
  if (isBusy(mgr)) {
    // The transfer being waited for may be of another type than the one to come, so the waiting
    // text is set for types 0 to 2; the real text replaces it for the requested type after the
    // wait.
    const QString waitingText = tr("Waiting for other file transfers to complete...   ");
    for (int type = 0; type < 3; ++type)
      progress->setStartMessage(type, waitingText);
  } else {
    progress->setStartMessage(requestType, text);
  }
  progress->show();
  // The manager can be deleted during the wait, and so can the dialog; both are needed for the
  // transfer that follows.
  if (!waitForIdle(mgr) || progress.isNull()) {
    RyQ::reportAssert("mgr && progress", __FILE__, __LINE__);
    if (!progress.isNull())
      progress->deleteLater();
    return nullptr;
  }
  progress->setStartMessage(requestType, text);
  // followTransfer takes a hidden dialog for a finished transfer, so the dialog has to be showing
  // again before the request is made.
  progress->show();
  return progress;
}

// Waits until the progress dialog is hidden or gone. True says that the wait is over, not that the
// transfer succeeded: callers read the outcome from the request. False means that the manager gave
// no valid id; the user has been told and the dialog is already on its way out.
bool KwEActionsRobotServer::followTransfer(QPointer<KwEFileTransferProgressDialog> &progress,
                                           int id, const QString &refusedText)
{
  if (id <= 0) {
    RyQ::reportAssert("id > 0", __FILE__, __LINE__);
    // The progress dialog is hidden before the box comes up, so that it does not stand there as if
    // a transfer were going on.
    progress->hide();
    RyQMessageBox::warning(mainWidget(), appName(), refusedText, tr("OK"), QString(), QString(),
                           0, -1, Qt::PlainText);
    progress->close();
    progress->deleteLater();
    return false;
  }
  while (!progress.isNull() && progress->isVisible())
    letTransfersRun();
  return true;
}

// The QPointer is tested again on each turn, because the events run in between may delete the
// manager. False means exactly that; there is no time limit.
bool KwEActionsRobotServer::waitForIdle(QPointer<RyQFileTransferMgr> &mgr)
{
  while (!mgr.isNull() && isBusy(mgr.data()))
    letTransfersRun();
  return !mgr.isNull();
}

// ---- Opening ---------------------------------------------------------------

bool KwEActionsRobotServer::openFileOnRobot(const QString &robotName)
{
  if (!isRobotConnected(robotName))
    return false;
  int robotId = RyQEnv::getIt()->findRobotId(robotName);
  QPointer<QDialog> found = myOpenDialogs.value(robotName);
  auto *dialog = qobject_cast<RyQDirDialog *>(found.data());
  // Following the toolkit and building the dialog happen together, so a kept dialog implies that
  // its robot is already followed and needs only the id found above.
  if (dialog == nullptr) {
    robotId = getRobotId(robotName);
    if (robotId == RyQ::NULL_ROBOT_ID)
      return false;
    if (!RYQ_ASSERT(getTransferMgr(robotId) != NULL))
      return false;
    dialog = new RyQDirDialog(tr("%1 - Open File on Robot (%2)").arg(appName(), robotName),
                              robotId, tr("&Open"), tr("Open Current &Map"), mainWidget());
    myOpenDialogs.insert(robotName, dialog);
    dialog->setModal(true);
    dialog->setMode(RyQDirDialog::OPEN_MODE);
    if (KwEFileFormats *ff = KwEFileFormats::getIt()) {
      const QString filter = ff->getFilter(KwEFileFormats::MAP);
      dialog->setFilters(filter, ff->getPattern(filter));
    }
  }
  // Asked on each call, since the robot may have changed its map while the dialog was kept.
  // Without a known map name the special button is disabled and the header is empty.
  KwEConfigChecker *checker = getConfigChecker(robotName);
  const QString currentMap = checker != nullptr ? checker->getConfigMapName() : QString();
  if (dialog->getSpecialButton() != nullptr)
    dialog->getSpecialButton()->setEnabled(!currentMap.isEmpty());
  dialog->setHeaderText(currentMap.isEmpty() ? QString()
                                             : tr("Current map in use: %1").arg(currentMap));
  // The connection can go while exec() runs, and the dialog is then deleted through
  // handleAboutToShutdown. The raw pointer may be used only while this guard is not null.
  QPointer<RyQDirDialog> guard(dialog);
  for (;;) {
    const int result = dialog->exec();
    if (guard.isNull())
      break;
    // Cancelling leaves this true and ends the loop. A false result from openRemoteFile brings the
    // dialog back, so that the user can choose another file.
    bool isOver = true;
    if (result == QDialog::Accepted)
      isOver = openRemoteFile(robotId, robotName, dialog->getSelectedFile());
    else if (result == RyQDirDialog::SPECIAL_RESULT)
      isOver = openRemoteFile(robotId, robotName, currentMap);
    if (isOver || guard.isNull())
      break;
  }
  return true;
}

// The result tells openFileOnRobot whether to stop, not whether the file was opened. A refused
// request or a failed download gives false and the dialog returns; success, cancelling and
// problems that another choice would hardly cure give true.
bool KwEActionsRobotServer::openRemoteFile(int robotId, const QString &robotName,
                                           const QString &remotePath)
{
  qDebug("KwEActionsRobotServer::openRemoteFile():\n         robot = %s\n\t       file  = %s",
         RyLog::escaped(qUtf8Printable(robotName)).c_str(),
         RyLog::escaped(qUtf8Printable(remotePath)).c_str());
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return true;
  // A robot file that already has a recorded local copy is opened from that copy. Downloading it
  // again would give the same remote file two copies that could be edited apart.
  const QString recorded = mainWindow->findLocalFilePath(robotName, remotePath);
  if (!recorded.isNull()) {
    mainWindow->addEditWindow(recorded);
    return true;
  }
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  QPointer<RyQFileTransferMgr> mgr = toolkit != nullptr ? toolkit->getFileTransferMgr() : nullptr;
  if (!RYQ_ASSERT(toolkit != NULL && mgr))
    return true;
  const QString localName = makeTempLocalName(remotePath);
  if (localName.isNull())
    return true;
  QPointer<KwEFileTransferProgressDialog> progress = showProgressWhenIdle(
      mgr, tr("%1 - Open Progress").arg(appName()), "OpenRemoteProgress",
      RyQFileTransferRequest::GET_FILE,
      tr("Opening file %1 on robot %2...     ").arg(RyQFileData::getFileName(remotePath), robotName));
  if (progress.isNull())
    return true;
  const int id = mgr->getFileFromRobot(remotePath, localName);
  if (!followTransfer(progress, id,
                      tr("An internal error occurred while attempting to open %1").arg(remotePath)))
    return false;
  // The wait in followTransfer ran the event loop, so both pointers are tested again before the
  // request is looked up.
  if (mgr.isNull() || progress.isNull()) {
    RyQ::reportAssert("mgr && progress", __FILE__, __LINE__);
    if (!progress.isNull())
      progress->deleteLater();
    return true;
  }
  RyQFileTransferRequest *request = mgr->findRequest(id);
  const int status = request != nullptr ? request->getStatus() : 0;
  progress->deleteLater();
  if (status == RyQFileTransferRequest::COMPLETE) {
    // The window is made only after the request is complete, so a partly loaded copy is not shown
    // as a map.
    mainWindow->addRemoteEditWindow(robotName, remotePath, localName);
    return true;
  }
  // Whatever a failed or cancelled download left behind is no copy.
  QFile::remove(localName);
  return status == RyQFileTransferRequest::CANCELLED;
}

// ---- Saving ----------------------------------------------------------------

bool KwEActionsRobotServer::saveFileOnRobot(const QString &robotName)
{
  if (!isRobotConnected(robotName))
    return false;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  KwEEditWindow *window = mainWindow != nullptr ? mainWindow->activeEditWindow() : nullptr;
  if (!RYQ_ASSERT(window != NULL))
    return false;
  // Only map windows are saved to a robot; another kind of window ends the method before a dialog
  // is built.
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  if (mapWindow == nullptr)
    return false;
  int robotId = RyQEnv::getIt()->findRobotId(robotName);
  auto *dialog = qobject_cast<RyQDirDialog *>(findSaveDialog(robotName));
  if (dialog == nullptr) {
    robotId = getRobotId(robotName);
    if (robotId == RyQ::NULL_ROBOT_ID || getTransferMgr(robotId) == nullptr)
      return false;
    dialog = new RyQDirDialog(tr("%1 - Save File on Robot (%2)").arg(appName(), robotName),
                              robotId, tr("&Save"), QString(), mainWidget());
    mySaveDialogs.insert(robotName, dialog);
    dialog->setModal(true);
    dialog->setMode(RyQDirDialog::SAVE_MODE);
  }
  KwEFileFormats *ff = KwEFileFormats::getIt();
  const QString mapFilter = ff != nullptr ? ff->getFilter(KwEFileFormats::MAP) : QString();
  if (ff != nullptr && !window->getFileFormat().isNull()) {
    const QString filter = ff->getFilter(window->getFileFormat());
    dialog->setFilters(filter, ff->getPattern(filter));
  }
  dialog->setFileName(RyQFileData::getFileName(window->getSaveFileName()));
  RyQDirData *dirData = dialog->getDirData();
  if (!RYQ_ASSERT(dirData != NULL))
    return false;
  // Both the dialog and the map window can be destroyed while the event loop runs in exec(), the
  // relisting, the boxes and the upload, so both are guarded and tested after such steps.
  QPointer<RyQDirDialog> guard(dialog);
  QPointer<KwEEditMapWindow> windowGuard(mapWindow);
  bool isSaved = false;
  for (;;) {
    const int result = dialog->exec();
    if (guard.isNull() || windowGuard.isNull() || result != QDialog::Accepted)
      break;
    // A name typed without its extension gets the chosen format's, as in
    // a local Save As: without it the file would not be listed where maps
    // are opened.
    QString chosen = dialog->getSelectedFile();
    if (ff != nullptr) {
      QString chosenFilter =
          dialog->getDirBox() != nullptr ? dialog->getDirBox()->selectedFilter() : QString();
      // A selected filter that belongs to no known format, or a dialog without a directory box,
      // falls back to the map filter, so the name still gets an extension.
      if (ff->getFormatFromFilter(chosenFilter).isEmpty())
        chosenFilter = mapFilter;
      chosen = mapWindow->adjustSaveFileName(chosen, chosenFilter);
    }
    const QString chosenName = RyQFileData::getFileName(chosen);
    // True when the chosen robot file is the one the window already works on. Saving back to it
    // needs neither the check for another window nor the question about replacing.
    const bool isOwn = mainWindow->findLocalFilePath(robotName, chosen) == window->getFilePathName();
    // The recorded copy is open in another window here. Replacing the robot's file would leave
    // that window with a copy that no longer matches it, so the save ends without returning to the
    // dialog.
    if (!isOwn && mainWindow->isEditWindowOpen(mainWindow->findLocalFilePath(robotName, chosen))) {
      RyQMessageBox::warning(mainWidget(), appName(),
                             tr("The file %1 is already open\nand cannot be saved.\n\nPlease "
                                "close the file and then try again.")
                                 .arg(chosenName),
                             tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
      break;
    }
    if (!isOwn) {
      // The folder was listed when the dialog came up: a file that has
      // appeared on the robot since must be asked about as well.
      dirData->refreshAndWait(RELIST_TIMEOUT_MS);
      if (guard.isNull() || windowGuard.isNull())
        break;
    }
    if (!isOwn && dirData->contains(chosenName)) {
      const int answer = RyQMessageBox::warning(
          mainWidget(), appName(),
          tr("The file %1 already exists on %2.\n\nDo you want to replace the existing file?")
              .arg(chosenName, robotName),
          tr("Yes"), tr("No"), QString(), 1, 1, Qt::PlainText);
      // The connection may have gone while the question was waiting, so it is tested after the
      // answer. Yes without a connection gets a message and ends the save; No ends it silently
      // without a connection and otherwise brings the dialog back.
      RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
      const bool isLost = toolkit == nullptr || !toolkit->isConnected();
      if (answer == 0 && isLost) {
        RyQMessageBox::warning(mainWidget(), appName(),
                               tr("Cannot save file %1 because the connection\nto robot %2 has "
                                  "been lost.")
                                   .arg(chosenName, robotName),
                               tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
        break;
      }
      if (answer != 0) {
        if (isLost)
          break;
        continue;
      }
    }
    const QString localName = makeTempLocalName(chosen);
    if (localName.isNull())
      break;
    KwEUndoStack *stack = mapWindow->undoStack();
    // Both flags are read before the save touches the window, because giveBack needs the state
    // from before it. Map and task changes are tracked apart, so one may be clean while the other
    // is not.
    const bool wasMapClean = stack != nullptr && stack->isMapContentClean();
    const bool wasTaskClean = stack != nullptr && stack->isTaskContentClean();
    // What the window goes back to when the robot does not get the file:
    // the file it has (a robot's copy with its records, or a local file)
    // and the robot its saves go to.
    const QString oldPath = mapWindow->getFilePathName();
    const bool wasRemote = mapWindow->isRemoteFile();
    const QString oldRobot = mapWindow->getRobotName();
    const QString oldRemote = mapWindow->getRemoteFilePath();
    auto *producer = qobject_cast<KwEUmboMapFromFileProducer *>(mapWindow->mapProducer());
    const QString oldSource = producer != nullptr ? producer->sourceName() : QString();
    const QString oldSourceFile = producer != nullptr ? producer->sourceFileName() : QString();
    // The time in the local name counts whole seconds, so saving the same name twice within one
    // second gives the same path. Old and new copy are then one file, and the code that deletes
    // either of them must be skipped.
    const bool isNewCopy = localName != oldPath;
    // The map stays as it is written and uploaded.
    KwEUndoStack::Locker locker(stack);
    // The window's former copy stays until the robot has the new file: its
    // records go now, so that the window's taking its new name does not
    // delete it.
    if (wasRemote && isNewCopy)
      mainWindow->forgetTempFile(oldPath);
    // The new copy is recorded before the map is written to it. If the save or the upload fails,
    // giveBack calls removeTempFile on it.
    mainWindow->recordRemoteFile(robotName, chosen, localName);
    // The window goes on with the file it had, under its name, its changes
    // still unsaved; the new copy goes.
    const auto giveBack = [&]() {
      // The former record is restored first, so that robot and remote path are known again when
      // the window returns to its file. A former local file has no such record.
      if (wasRemote)
        mainWindow->recordRemoteFile(oldRobot, oldRemote, oldPath);
      // Without a window nobody works on the former robot copy any more, so it goes as well. A
      // user's own local file is left alone, since wasRemote is false for it.
      if (windowGuard.isNull()) {
        if (wasRemote && isNewCopy)
          mainWindow->removeTempFile(oldPath);
      } else {
        // The producer is fetched again instead of using the pointer from before the save, as the
        // save may have changed it.
        if (auto *own = qobject_cast<KwEUmboMapFromFileProducer *>(mapWindow->mapProducer()))
          own->setSource(oldSource, oldSourceFile);
        mapWindow->returnToFile(oldPath);
      }
      // When both paths are equal this file is the one the window has just gone back to, so it
      // must stay.
      if (isNewCopy && mainWindow->isTempFile(localName))
        mainWindow->removeTempFile(localName);
      // The clean marks are set after the window has its file back, and they take the values from
      // before the save: a map with unsaved changes is marked unsaved again.
      if (!windowGuard.isNull() && mapWindow->undoStack() != nullptr)
        mapWindow->undoStack()->changeClean(wasMapClean, wasTaskClean);
      mainWindow->notifyActiveWindowObservers();
    };
    if (!mapWindow->saveAsAndWait(localName, robotName, chosen, mapFilter)) {
      // Nothing was written: no upload.
      giveBack();
      break;
    }
    // The return value says whether to leave the loop, while status says whether the robot has the
    // file; the two must not be mixed up. saveAsRemoteFile also returns true for a failed or
    // cancelled upload.
    int status = 0;
    const bool isOver = saveAsRemoteFile(robotId, robotName, chosen, localName, &status);
    // Say the window worked on 1000_a.map and is saved as b.map at second 1005. On success
    // 1000_a.map is deleted and the window keeps 1005_b.map; on failure giveBack removes
    // 1005_b.map and the window returns to 1000_a.map. The undo stack is marked saved only in the
    // first case.
    if (status == STATUS_COMPLETED && !windowGuard.isNull()) {
      if (wasRemote && isNewCopy)
        QFile::remove(oldPath);
      if (KwEUndoStack *saved = mapWindow->undoStack())
        saved->setSaved();
      isSaved = true;
    } else if (status != STATUS_COMPLETED) {
      // The robot does not hold the file (the box of the progress dialog
      // told why): nothing may say that it does.
      giveBack();
    } else if (wasRemote && isNewCopy) {
      // The window went while the file travelled: so do its copies.
      QFile::remove(oldPath);
    }
    if (windowGuard.isNull())
      break;
    if (isOver)
      break;
  }
  // This stands after the loop because the undo stack's locker lives for one turn of it: comparing
  // tasks can change the map, which needs the stack unlocked.
  if (isSaved && !windowGuard.isNull())
    offerRobotTasks(robotName);
  return true;
}

void KwEActionsRobotServer::offerRobotTasks(const QString &robotName)
{
  // Once the robot holds the map (and the map's undo stack takes commands
  // again), the map is offered the robot's current task lists, as when a
  // map is read from a robot.
  const int robotId = RyQEnv::getIt()->findRobotId(robotName);
  if (RyQRobotToolkit *toolkit =
          robotId != RyQ::NULL_ROBOT_ID ? RyQRobotToolkit::getIt(robotId) : nullptr) {
    // A robot without a task list skips the first comparison, but the schedule comparison below is
    // still made.
    if (RyQTaskListData *tasks = toolkit->getTaskListData()) {
      qDebug("KwEEditMapWindow::handleMapDataReadComplete() about to compare robot tasks");
      compareRobotTaskList(tasks);
    }
    // The first question may have outlived the robot's connection.
    toolkit = RyQRobotToolkit::getIt(robotId);
    // The toolkit may be gone by now; the comparison then gets a null list instead of data from a
    // toolkit that no longer exists.
    compareSchedTaskList(toolkit != nullptr ? toolkit->getSchedTaskListData() : nullptr);
  }
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow == nullptr)
    return;
  // The comparisons may have changed the map's tasks while its window stayed active, so the route
  // actions are told of the active window once more.
  if (auto *routes =
          qobject_cast<KwEActionsRoute *>(mainWindow->getActionSet(KwEMainWindow::ROUTE_ACTIONS)))
    routes->handleEditWindowActivated(mainWindow->activeEditWindow());
}

// Uploads a file whose robot path is already known, without a file dialog. The result is true only
// when the upload completed. Without a connection the user is led to a local Save As, but the
// result stays false and the status failed, because the robot did not get the file.
bool KwEActionsRobotServer::saveRemoteFile(const QString &robotName, const QString &remotePath,
                                           const QString &localPath, int *status)
{
  const int robotId = RyQEnv::getIt()->findRobotId(robotName);
  if (robotId != RyQ::NULL_ROBOT_ID) {
    int result = 0;
    // The return value is meant for a dialog loop and is ignored here; success is read from the
    // status. That status comes straight from the transfer request, so STATUS_COMPLETED has to
    // equal the request's COMPLETE.
    saveAsRemoteFile(robotId, robotName, remotePath, localPath, &result);
    if (status != nullptr)
      *status = result;
    return result == STATUS_COMPLETED;
  }
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  const int answer = RyQMessageBox::warning(
      mainWidget(), appName(),
      tr("The connection to %1 has been lost.\n\nPlease save a copy of %2 on the local computer.")
          .arg(robotName, RyQFileData::getFileName(remotePath)),
      tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  // Save As starts only if the box was answered with its OK button; closing it in another way
  // gives -1 and leaves the file as it is.
  if (answer == 0 && mainWindow != nullptr) {
    auto *fileActions = qobject_cast<KwEActionsFile *>(mainWindow->getActionSet(0));
    if (RYQ_ASSERT(fileActions != NULL))
      fileActions->handleSaveAs();
  }
  if (status != nullptr)
    *status = STATUS_FAILED;
  return false;
}

// Uploads the local copy and waits for the end. Status is 0 until a request has been made, 1 once
// the manager was asked, and the request's own status after the wait. True means that the caller
// is finished, which includes a failed or cancelled upload; false lets saveFileOnRobot show its
// dialog again.
bool KwEActionsRobotServer::saveAsRemoteFile(int robotId, const QString &robotName,
                                             const QString &remotePath, const QString &localPath,
                                             int *status)
{
  qDebug("KwEActionsRobotServer::saveAsRemoteFile():\n      robot = %s\n\t  file  = %s",
         RyLog::escaped(qUtf8Printable(robotName)).c_str(),
         RyLog::escaped(qUtf8Printable(remotePath)).c_str());
  int dummy = 0;
  if (status == nullptr)
    status = &dummy;
  *status = 0;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  QPointer<RyQFileTransferMgr> mgr = toolkit != nullptr ? toolkit->getFileTransferMgr() : nullptr;
  if (!RYQ_ASSERT(toolkit != NULL && mgr))
    return true;
  // A caller may pass a null local path to mean the copy already recorded for this robot file;
  // without such a record nothing is uploaded.
  QString tempLocalName = localPath;
  if (tempLocalName.isNull() && KwEMainWindow::peekIt() != nullptr)
    tempLocalName = KwEMainWindow::peekIt()->findLocalFilePath(robotName, remotePath);
  if (!RYQ_ASSERT(!tempLocalName.isNull()))
    return true;
  QPointer<KwEFileTransferProgressDialog> progress = showProgressWhenIdle(
      mgr, tr("%1 - Save Progress").arg(appName()), "SaveAsRemoteProgress",
      RyQFileTransferRequest::PUT_FILE,
      tr("Saving file %1 on %2...     ").arg(RyQFileData::getFileName(remotePath), robotName));
  if (progress.isNull())
    return true;
  const int id = mgr->putFileOnRobot(tempLocalName, remotePath);
  *status = 1;
  if (!followTransfer(progress, id,
                      tr("An internal error occurred while attempting to save %1").arg(remotePath)))
    return false;
  // The dialog may be gone already, and that does not matter here: the outcome is read from the
  // manager, so only the manager must have survived the wait.
  if (!progress.isNull())
    progress->deleteLater();
  if (!RYQ_ASSERT(mgr))
    return true;
  RyQFileTransferRequest *request = mgr->findRequest(id);
  // Status still holds 1 here, since there is no request left to read an outcome from.
  if (request == nullptr)
    return false;
  *status = request->getStatus();
  if (*status == RyQFileTransferRequest::COMPLETE) {
    // The checker learns of the upload only once the robot has the complete file, so a failed or
    // cancelled one does not reach it.
    KwEConfigChecker *checker = getConfigChecker(robotName);
    if (RYQ_ASSERT(checker != NULL))
      checker->checkChangeConfig(remotePath, QString());
    return true;
  }
  return *status == RyQFileTransferRequest::FAILED ||
         *status == RyQFileTransferRequest::CANCELLED;
}
