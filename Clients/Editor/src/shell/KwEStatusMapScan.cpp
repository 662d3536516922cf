/*
 * Shows the state of KwEMapScanner as an icon and moves a robot across it during a request. The
 * scanner's signals set myIsScanning and myIsRequestInProgress, from which updatePixmap picks the
 * icon; the timer advances myRobotX, and paintEvent draws from it. When a scan or request ends,
 * the active edit window is passed through handleEditWindowActivated again to decide whether the
 * item stays visible.
 */
#include "KwEStatusMapScan.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include "KwEEditScanWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapScanner.h"
#include "RyQEnv.h"

namespace
{
QPixmap scanPixmap(const char *fileName)
{
  RyQEnv *env = RyQEnv::getIt();
  return env != nullptr ? env->getPixmap(fileName, "scan/") : QPixmap();
}
} // namespace

KwEStatusMapScan::KwEStatusMapScan(QStatusBar *parent)
  : QLabel(parent),
    myStatusBar(parent),
    myInactivePixmap(scanPixmap("status_inactive.png")),
    myActivePixmap(scanPixmap("status_active.png")),
    myInProgressPixmap(scanPixmap("status_in_progress.png")),
    myRobotPixmap(scanPixmap("status_robot.png"))
{
  setObjectName(QStringLiteral("KwEStatusMapScan"));
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  connect(scanner, &KwEMapScanner::scanningChanged, this,
          &KwEStatusMapScan::handleScanningChanged);
  connect(scanner, &KwEMapScanner::requestInProgressChanged, this,
          &KwEStatusMapScan::handleRequestInProgressChanged);
  connect(scanner, &KwEMapScanner::requestComplete, this,
          &KwEStatusMapScan::handleRequestComplete);
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEStatusMapScan::handleEditWindowActivated);
  if (parent != nullptr)
    parent->addPermanentWidget(this, 0);
  updatePixmap();
  setAlignment(Qt::AlignLeft);
  setMinimumWidth(75);
  adjustSize();
  myTrackY = myRobotPixmap.height() - 5;
  // Computed after adjustSize, which settles width(). With a width of 75 and a robot 20 pixels
  // wide, the limit is 53.
  myMaxX = width() - myRobotPixmap.width() - 2;
  myRobotXOffset = 1;
  myTimer = new QTimer(this);
  connect(myTimer, &QTimer::timeout, this, &KwEStatusMapScan::handleTimeout);
}

KwEStatusMapScan::~KwEStatusMapScan() = default;

void KwEStatusMapScan::updatePixmap()
{
  setPixmap(myIsRequestInProgress ? myInProgressPixmap
                                  : (myIsScanning ? myActivePixmap : myInactivePixmap));
  update();
}

void KwEStatusMapScan::handleEditWindowActivated(QWidget *window)
{
  if (qobject_cast<KwEEditScanWindow *>(window) != nullptr)
    show();
  else if (!myIsScanning && !myIsRequestInProgress)
    hide();
}

void KwEStatusMapScan::handleScanningChanged(bool isScanning)
{
  myIsScanning = isScanning;
  updatePixmap();
  if (!isScanning)
    if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
      handleEditWindowActivated(mainWindow->activeEditWindow());
}

// Also called with an unchanged state when the animation is switched, and by
// handleRequestComplete. A repeated call with false merely stops the timer again and rechecks
// visibility.
void KwEStatusMapScan::handleRequestInProgressChanged(bool isInProgress)
{
  myIsRequestInProgress = isInProgress;
  updatePixmap();
  if (isInProgress && myIsAnimationShown)
  {
    myRobotX = 0;
    myTimer->start(ANIMATION_MSECS);
  }
  else
  {
    myTimer->stop();
  }
  if (!isInProgress)
    if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
      handleEditWindowActivated(mainWindow->activeEditWindow());
}

void KwEStatusMapScan::handleRequestComplete(int, bool, const QString &)
{
  handleRequestInProgressChanged(false);
}

void KwEStatusMapScan::handleTimeout()
{
  myRobotX += myIsMovingRight ? 1 : -1;
  // The turn comes one step past the limit: with myMaxX at 53 the robot reaches 54 and then heads
  // back, and at -1 it turns right again.
  if (myRobotX > myMaxX)
    myIsMovingRight = false;
  else if (myRobotX < 0)
    myIsMovingRight = true;
  if (myIsRequestInProgress && myStatusBar != nullptr)
  {
    const QString text = KwEMapScanner::getIt()->statusText();
    // Written only when it differs, so a message from elsewhere is replaced at the next tick but
    // the same text is not shown again and again.
    if (!text.isEmpty() && myStatusBar->currentMessage() != text)
      myStatusBar->showMessage(text);
  }
  repaint();
}

void KwEStatusMapScan::paintEvent(QPaintEvent *event)
{
  // The base class paints the icon first, so trail and robot lie on top. At myRobotX 10 the trail
  // runs from 8 to 18 and the robot is drawn from 11.
  QLabel::paintEvent(event);
  if (!myIsRequestInProgress)
    return;
  QPainter painter(this);
  painter.setPen(Qt::blue);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(myTrackX, myTrackY, myTrackX + myRobotX, myTrackY);
  painter.drawPixmap(myRobotX + myRobotXOffset, myRobotY, myRobotPixmap);
}

void KwEStatusMapScan::mousePressEvent(QMouseEvent *event)
{
  if (event->button() != Qt::RightButton)
    return;
  if (myPopupMenu == nullptr)
  {
    myPopupMenu = new QMenu(this);
    myAnimationAction = myPopupMenu->addAction(tr("Show animation"));
    myAnimationAction->setCheckable(true);
    // Set before the connection is made, so that building the menu does not run the handler.
    myAnimationAction->setChecked(myIsAnimationShown);
    connect(myAnimationAction, &QAction::toggled, this, [this](bool isShown) {
      myIsAnimationShown = isShown;
      // Applies the choice to a request already running: off halts the robot where it stands, on
      // starts it again from 0.
      handleRequestInProgressChanged(myIsRequestInProgress);
    });
  }
  myPopupMenu->popup(event->globalPosition().toPoint());
}
