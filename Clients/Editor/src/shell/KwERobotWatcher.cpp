#include "KwERobotWatcher.h"

#include <QTimer>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEPaneMap.h"
#include "KwEToolkitInitializer.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapView.h"
#include "RyQRobotServerInfo.h"
#include "RyQUserInfo.h"

const char *KwERobotWatcher::WATCH_ROBOT_ENV = "KW_EDITOR_WATCH_ROBOT";
const char *KwERobotWatcher::WATCH_USER_ENV = "KW_EDITOR_WATCH_USER";
int KwERobotWatcher::ourWatchedRobotId = 0;

namespace {
// How often the watcher looks for a map window to show the robot on.
constexpr int SHOW_CHECK_MSECS = 200;
} // namespace

KwERobotWatcher *KwERobotWatcher::startIfAsked(KwEMainWindow *mainWindow)
{
  const QString server = qEnvironmentVariable(WATCH_ROBOT_ENV).trimmed();
  if (server.isEmpty() || mainWindow == nullptr)
    return nullptr;
  QString user = qEnvironmentVariable(WATCH_USER_ENV).trimmed();
  if (user.isEmpty())
    user = QStringLiteral("guest");
  return new KwERobotWatcher(mainWindow, server, user);
}

int KwERobotWatcher::watchedRobotId() { return ourWatchedRobotId; }

KwERobotWatcher::KwERobotWatcher(KwEMainWindow *mainWindow, const QString &server,
                                 const QString &user)
  : QObject(mainWindow), myMainWindow(mainWindow), myServer(server), myUser(user),
    myShowTimer(new QTimer(this))
{
  connect(myShowTimer, &QTimer::timeout, this, &KwERobotWatcher::showRobot);
  QTimer::singleShot(0, this, &KwERobotWatcher::connectToRobot);
}

KwERobotWatcher::~KwERobotWatcher()
{
  if (ourWatchedRobotId == myRobotId)
    ourWatchedRobotId = 0;
}

void KwERobotWatcher::connectToRobot()
{
  const RyQRobotServerInfo serverInfo(myServer);
  std::string user;
  RyQ::toStdString(&user, myUser);
  qDebug("KwERobotWatcher: connecting to %s as %s",
         RyLog::escaped(serverInfo.getHostAndPort()).c_str(), RyLog::escaped(user).c_str());
  myRobotId = KwEToolkitInitializer::getIt()->connectToServer(RyQUserInfo(user, ""), serverInfo);
  if (myRobotId == 0)
  {
    qWarning("KwERobotWatcher: could not connect to %s",
             RyLog::escaped(serverInfo.getHostAndPort()).c_str());
    return;
  }
  ourWatchedRobotId = myRobotId;
  myShowTimer->start(SHOW_CHECK_MSECS);
  showRobot();
}

void KwERobotWatcher::showRobot()
{
  KwEMainWindow *mainWindow = myMainWindow.data();
  auto *window = mainWindow != nullptr
                     ? qobject_cast<KwEEditMapWindow *>(mainWindow->activeEditWindow())
                     : nullptr;
  auto *pane = window != nullptr
                   ? qobject_cast<KwEPaneMap *>(window->getPane(KwEEditMapWindow::MAP_PANE))
                   : nullptr;
  if (pane == nullptr || window->map() == nullptr)
    return;
  // Once the map is there the robot's items are made; the watch is done.
  // The view stays the user's, to pan and zoom as on any map: no robot
  // pane is shown, and so no Center on Robot to let go of the robot.
  pane->showRobotItems(myRobotId, false);
  if (pane->robotMapMgr(myRobotId) != nullptr)
    myShowTimer->stop();
}
