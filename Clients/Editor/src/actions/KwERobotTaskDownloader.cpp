/*
 * Finds a robot's toolkit and task list by name and builds the dialog that compares or downloads
 * them for the active map window. Both the select action and the choosers end in handleRobotTasks,
 * which tries the download and falls back to the login dialog when that returns false. On the way
 * a name without a robot id is stored as pending, and showLoginDialog uses it up as the
 * preselection. Downloads and comparisons meet again in showDialog, which discards a dialog with
 * nothing to ask or sets it beside one already visible.
 */
#include "KwERobotTaskDownloader.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QtDebug>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwERobotLoginDialog.h"
#include "KwESchedTaskListDownloadDialog.h"
#include "KwETaskListDownloadBase.h"
#include "KwETaskListDownloadDialog.h"
#include "RyQAction.h"
#include "RyQActionPlusString.h"
#include "RyQActionSet.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapView.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskListData.h"
#include "RyQUserNameUserPrefs.h"

namespace {
QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

// Id 0 stands for no robot, so the 0 that getRobotId returns on failure passes through here as a
// null toolkit.
RyQRobotToolkit *toolkitOf(int robotId)
{
  RyQEnv *env = RyQEnv::getIt();
  return (env != nullptr && robotId != 0) ? env->getToolkit(robotId) : nullptr;
}
} // namespace

KwERobotTaskDownloader::KwERobotTaskDownloader(QObject *parent) : QObject(parent) {}

KwERobotTaskDownloader::~KwERobotTaskDownloader() = default;

KwERobotLoginDialog *KwERobotTaskDownloader::loginDialog() const { return myLoginDialog; }

RyQAction *KwERobotTaskDownloader::getConnectRobotTasksAction()
{
  if (myConnectAction == nullptr) {
    // Owned like the other actions of a set: by the set's parent.
    QObject *owner = parent() != nullptr && parent()->parent() != nullptr ? parent()->parent()
                                                                          : this;
    myConnectAction = new RyQAction(RyQActionSet::loadIconSet("connect.png", "file/", false),
                                    tr("&Select Robot..."), QKeySequence(), owner, "/connect");
    myConnectAction->setToolTip(tr("Select Robot"));
    connect(myConnectAction, &QAction::triggered, this,
            &KwERobotTaskDownloader::handleConnectRobotTasks);
  }
  return myConnectAction;
}

// The test is for a null name, not an empty one: an empty name would get a chooser of its own.
// Repeated calls with one name return the same object, so its signal is connected once.
RyQActionPlusString *KwERobotTaskDownloader::getRobotTasksMenu(const QString &robotName)
{
  if (robotName.isNull()) {
    if (mySelectChooser == nullptr) {
      mySelectChooser = new RyQActionPlusString(QString(), tr("&Select Robot..."),
                                                QKeySequence(), this, "/connect");
      connect(mySelectChooser, &RyQActionPlusString::activated, this,
              &KwERobotTaskDownloader::handleRobotTasks);
    }
    return mySelectChooser;
  }
  // operator[] adds a null entry for a new name, and the reference lets the assignment below fill
  // that entry in place.
  RyQActionPlusString *&chooser = myChoosers[robotName];
  if (chooser == nullptr) {
    QObject *owner = parent() != nullptr && parent()->parent() != nullptr ? parent()->parent()
                                                                          : this;
    chooser = new RyQActionPlusString(robotName, tr("%1").arg(robotName), QKeySequence(), owner);
    connect(chooser, &RyQActionPlusString::activated, this,
            &KwERobotTaskDownloader::handleRobotTasks);
  }
  return chooser;
}

void KwERobotTaskDownloader::handleConnectRobotTasks() { handleRobotTasks(QString()); }

// A false result is what opens the login dialog. The null name from handleConnectRobotTasks fails
// in isRobotConnected without becoming pending, so that route leads to the login dialog with no
// new preselection.
void KwERobotTaskDownloader::handleRobotTasks(const QString &robotName)
{
  if (!downloadRobotTasks(robotName))
    showLoginDialog();
}

bool KwERobotTaskDownloader::isRobotConnected(const QString &robotName)
{
  if (robotName.isNull())
    return false;
  if (RyQEnv::getIt() != nullptr && RyQEnv::getIt()->findRobotId(robotName) != 0)
    return true;
  // The name stays pending until showLoginDialog runs. A failed comparison stores it too, although
  // the comparison itself opens no login dialog.
  myPendingRobotName = robotName;
  return false;
}

int KwERobotTaskDownloader::getRobotId(const QString &robotName)
{
  const int robotId = RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->findRobotId(robotName) : 0;
  if (robotId == 0)
    return 0;
  if (!RYQ_ASSERT(toolkitOf(robotId) != NULL))
    return 0;
  return robotId;
}

void KwERobotTaskDownloader::showLoginDialog()
{
  // The dialog is made once and reused; the QPointer turns null if it is destroyed, and the next
  // call then makes a new one. It is given the null-name chooser, whose activated signal leads
  // back to handleRobotTasks.
  if (!myLoginDialog) {
    RyQEnv *env = RyQEnv::getIt();
    myLoginDialog = new KwERobotLoginDialog(
      tr("%1 - Robot Login").arg(appName()), KwERobotLoginDialog::TASK_DOWNLOADING,
      getRobotTasksMenu(QString()), env != nullptr ? env->getUserNameUserPrefs() : nullptr,
      env != nullptr ? env->getRobotServerUserPrefs() : nullptr, KwEMainWindow::peekIt(),
      "loginDlg", true);
  }
  if (!myPendingRobotName.isNull()) {
    myLoginDialog->setSelectedRobotServer(myPendingRobotName);
    // Clearing the name keeps an old choice from being preselected at the next login.
    myPendingRobotName = QString();
  }
  myLoginDialog->show();
}

KwEEditMapWindow *KwERobotTaskDownloader::activeMapWindow()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  return mainWindow != nullptr ? qobject_cast<KwEEditMapWindow *>(mainWindow->activeEditWindow())
                               : nullptr;
}

namespace {
// Moves a rectangle onto the screen where it fits there.
QRect keptOn(QRect rect, const QRect &screen)
{
  // The right and bottom edges are corrected first and the left and top last, so a rectangle
  // larger than the screen ends with its top left corner, and thus its title bar, visible.
  if (rect.right() > screen.right())
    rect.moveRight(screen.right());
  if (rect.bottom() > screen.bottom())
    rect.moveBottom(screen.bottom());
  if (rect.left() < screen.left())
    rect.moveLeft(screen.left());
  if (rect.top() < screen.top())
    rect.moveTop(screen.top());
  return rect;
}
} // namespace

std::pair<QRect, QRect> KwERobotTaskDownloader::placeApart(const QRect &first,
                                                           const QSize &second,
                                                           const QRect &screen)
{
  // For a first dialog of 400x300 at (100, 50), a second of 300x200 and a 1000x800 screen at (0,
  // 0), the width is 400 + 8 + 300 = 708, which fits. Centred on the first one the pair would
  // start at x = -54, so it is moved to 0; the first dialog goes to (0, 50) and the second to
  // (408, 50).
  const int width = first.width() + SIDE_GAP + second.width();
  if (width <= screen.width()) {
    QRect pair(0, 0, width, qMax(first.height(), second.height()));
    pair.moveCenter(QPoint(first.center().x(), pair.center().y()));
    pair.moveTop(first.top());
    pair = keptOn(pair, screen);
    const QRect left(pair.topLeft(), first.size());
    // QRect::right() is the last column inside the rectangle, hence the 1 added before the gap.
    const QRect right(QPoint(left.right() + 1 + SIDE_GAP, pair.top()), second);
    return {keptOn(left, screen), keptOn(right, screen)};
  }
  // Here the first dialog keeps its place and only the second is moved onto the screen.
  const QRect below(first.topLeft() + QPoint(CASCADE_OFFSET, CASCADE_OFFSET), second);
  return {first, keptOn(below, screen)};
}

void KwERobotTaskDownloader::showDialog(QDialog *dialog, bool isDone)
{
  KwEEditMapWindow *window = activeMapWindow();
  if (isDone || window == nullptr || window->mapView() == nullptr) {
    // The dialog was never shown, so WA_DeleteOnClose would not free it; it has to be deleted
    // here.
    dialog->deleteLater();
    return;
  }
  // The robot's task list and its schedule tasks are compared at the same
  // time: the second dialog goes beside the first, not over it.
  QWidget *shown = nullptr;
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (widget != dialog && widget->isVisible() &&
        qobject_cast<KwETaskListDownloadBase *>(widget) != nullptr)
      shown = widget;
  // Showing comes before measuring because the frame geometry of a window has no title bar or
  // borders until it has been shown.
  dialog->show();
  QScreen *screen = shown != nullptr ? shown->screen() : nullptr;
  if (screen == nullptr)
    return;
  const auto placed = placeApart(shown->frameGeometry(), dialog->frameGeometry().size(),
                                 screen->availableGeometry());
  // move() places a top-level window by its frame, which matches the frame rectangles given to
  // placeApart.
  shown->move(placed.first.topLeft());
  dialog->move(placed.second.topLeft());
}

// False means that the robot could not supply a list, and the caller then offers the login. A
// missing map window returns true instead, since logging in would not help there.
bool KwERobotTaskDownloader::downloadRobotTasks(const QString &robotName)
{
  if (!isRobotConnected(robotName))
    return false;
  RyQRobotToolkit *toolkit = toolkitOf(getRobotId(robotName));
  if (toolkit == nullptr)
    return false;
  RyQTaskListData *tasks = toolkit->getTaskListData();
  if (tasks == nullptr)
    return false;
  KwEEditMapWindow *window = activeMapWindow();
  // Nothing is made over no map: there would be nothing to show.
  if (window == nullptr || window->mapView() == nullptr)
    return true;
  auto *dialog = new KwETaskListDownloadDialog(
    tr("%1 - Robot Tasks (%2)").arg(appName(), robotName), toolkit->robotId(), tasks, window,
    KwEMainWindow::peekIt(), nullptr, false, Qt::WindowFlags(), false);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setMapData(window->mapView()->mapData());
  showDialog(dialog, dialog->isDone());
  return true;
}

bool KwERobotTaskDownloader::compareRobotTasks(const QString &robotName)
{
  if (!isRobotConnected(robotName))
    return false;
  RyQRobotToolkit *toolkit = toolkitOf(getRobotId(robotName));
  // A missing toolkit becomes a null list, which showCompareDialog answers with false.
  return compareRobotTaskList(toolkit != nullptr ? toolkit->getTaskListData() : nullptr);
}

bool KwERobotTaskDownloader::compareSchedTasks(const QString &robotName)
{
  if (!isRobotConnected(robotName))
    return false;
  RyQRobotToolkit *toolkit = toolkitOf(getRobotId(robotName));
  return compareSchedTaskList(toolkit != nullptr ? toolkit->getSchedTaskListData() : nullptr);
}

bool KwERobotTaskDownloader::compareRobotTaskList(RyQTaskListData *taskListData)
{
  return showCompareDialog(taskListData, false);
}

bool KwERobotTaskDownloader::compareSchedTaskList(RyQTaskListData *taskListData)
{
  return showCompareDialog(taskListData, true);
}

// Takes the robot from the list itself, so the callers that already hold a list need no robot
// name. As with the download, true with no map window means that nothing was opened.
bool KwERobotTaskDownloader::showCompareDialog(RyQTaskListData *taskListData, bool isSchedule)
{
  if (taskListData == nullptr)
    return false;
  const int robotId = taskListData->robotId();
  const QString robot = RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getRobotName(robotId)
                                                   : QString();
  KwEEditMapWindow *window = activeMapWindow();
  if (window == nullptr || window->mapView() == nullptr)
    return true;
  const QString caption =
    tr("%1 - %2 (%3)").arg(appName(), isSchedule ? tr("Schedule Tasks") : tr("Robot Tasks"), robot);
  KwETaskListDownloadBase *dialog = nullptr;
  if (isSchedule)
    dialog = new KwESchedTaskListDownloadDialog(caption, robotId, taskListData, window,
                                                KwEMainWindow::peekIt(), nullptr, false,
                                                Qt::WindowFlags(), true);
  else
    dialog = new KwETaskListDownloadDialog(caption, robotId, taskListData, window,
                                           KwEMainWindow::peekIt(), nullptr, false,
                                           Qt::WindowFlags(), true);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  showDialog(dialog, dialog->isDone());
  return true;
}
