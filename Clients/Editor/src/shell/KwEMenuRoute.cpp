/*
 * Builds the Routes menu from two action sets of the main window: the route set gives the show
 * actions, the robot-server set the download sub-menu. After construction only the enabled state
 * of that sub-menu changes; it is worked out anew each time the main window reports another active
 * edit window.
 */
#include "KwEMenuRoute.h"

#include "KwEActionsRobotServer.h"
#include "KwEActionsRoute.h"
#include "KwEEditMapWindow.h"
#include "KwEFileFormats.h"
#include "KwEMainWindow.h"
#include "KwEPopupRobots.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQGlobal.h"

KwEMenuRoute::KwEMenuRoute(KwEMainWindow *parent, const char *name)
  : KwEMainPopupMenu(parent, name)
{
  if (parent == nullptr)
    return;
  auto *routeActions =
    qobject_cast<KwEActionsRoute *>(parent->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
  if (!RYQ_ASSERT(routeActions != NULL))
    return;
  routeActions->getShowTaskEditorAction()->addTo(this);
  routeActions->getShowMiniScoutviewAction()->addTo(this);
  routeActions->getShowScheduleEditorAction()->addTo(this);

  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
    parent->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  // This set is optional: without it the menu ends after the three route actions, the download
  // menu stays null and nothing is connected.
  if (serverActions == nullptr)
    return;
  addSeparator();
  // The robots logged in to before are offered by name, as in the File
  // menu's robot menus; "Select Robot..." leads to the login of any robot.
  myDownloadMenu = new KwEPopupRobots(serverActions->getConnectRobotTasksAction(),
                                      serverActions->getRobotTasksMenu(QString()),
                                      RyQEnv::getIt()->getRobotServerUserPrefs(), this);
  myDownloadMenu->setTitle(tr("&Download Robot Tasks"));
  myDownloadMenu->setObjectName(QStringLiteral("downloadRobotTasksMenu"));
  addMenu(myDownloadMenu)->setData(101);
  connect(parent, &KwEMainWindow::editWindowActivated, this,
          &KwEMenuRoute::handleEditWindowActivated);
  // The signal tells of later changes only, so the window active now is applied by hand; otherwise
  // the sub-menu would stay enabled until the first switch.
  handleEditWindowActivated(parent->activeEditWindow());
}

void KwEMenuRoute::handleEditWindowActivated(QWidget *window)
{
  if (myDownloadMenu == nullptr)
    return;
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  // No window, or one of another kind, makes the cast null and disables the sub-menu; a map window
  // must also have the map format.
  myDownloadMenu->setEnabled(mapWindow != nullptr &&
                             mapWindow->getFileFormat() == KwEFileFormats::MAP);
}

KwEMenuRoute::~KwEMenuRoute() = default;
