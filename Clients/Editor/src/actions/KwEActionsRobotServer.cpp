#include "KwEActionsRobotServer.h"

#include <QtDebug>

#include "KwEActionsFile.h"
#include "KwEMainWindow.h"
#include "KwERobotTaskDownloader.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"

KwEActionsRobotServer::KwEActionsRobotServer(QObject *parent)
  : RyQActionSet(parent), myTaskDownloader(new KwERobotTaskDownloader(this))
{
}

KwEActionsRobotServer::~KwEActionsRobotServer() = default;

bool KwEActionsRobotServer::saveRemoteFile(const QString &robotName, const QString &remotePath,
                                           const QString &localPath, int *status)
{
  qDebug("KwEActionsRobotServer::saveRemoteFile() robot = %s file = %s local = %s",
         qUtf8Printable(robotName), qUtf8Printable(remotePath), qUtf8Printable(localPath));
  // Uploads to robots come with the file transfers; until then a robot
  // file cannot reach its robot, which the user meets as a lost
  // connection, and the local copy is offered instead.
  if (status != nullptr)
    *status = STATUS_FAILED;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  const QString appName = RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
  const int answer = RyQMessageBox::warning(
      mainWindow, appName,
      tr("The connection to %1 has been lost.\n\nPlease save a copy of %2 on the local computer.")
          .arg(robotName, RyQFileData::getFileName(remotePath)),
      tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  if (answer == 0 && mainWindow != nullptr) {
    auto *fileActions = qobject_cast<KwEActionsFile *>(mainWindow->getActionSet(0));
    if (RYQ_ASSERT(fileActions != NULL))
      fileActions->handleSaveAs();
  }
  return false;
}

// ---- Robot tasks and schedule tasks ---------------------------------------

RyQAction *KwEActionsRobotServer::getConnectRobotTasksAction()
{
  return myTaskDownloader->getConnectRobotTasksAction();
}
RyQActionPlusString *KwEActionsRobotServer::getRobotTasksMenu(const QString &robotName)
{
  return myTaskDownloader->getRobotTasksMenu(robotName);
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
void KwEActionsRobotServer::handleConnectRobotTasks() { myTaskDownloader->handleConnectRobotTasks(); }
void KwEActionsRobotServer::handleRobotTasks(const QString &robotName)
{
  myTaskDownloader->handleRobotTasks(robotName);
}
