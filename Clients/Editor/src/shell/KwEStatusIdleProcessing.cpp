/*
 * Shows an animated item while the followed robot has an update pending. Activating an edit window
 * selects the robot through setRobotId(), which connects to that robot's status data and passes
 * its present state to handleIdleProcessingPendingChanged(). That method only sets the text and
 * the visibility; the show and hide events then register the item with RyQAnimator and remove it
 * again. While registered, animate() advances the frame through nextAnimationStep().
 */
#include "KwEStatusIdleProcessing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QVector>

#include "KwEEditWindow.h"
#include "KwEMainWindow.h"
#include "RyQAnimator.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"

namespace
{
const int MAX_CYCLES = 5;

/// The twelve frames, loaded once.
const QVector<QPixmap> &frames()
{
  // Shared by all instances. The list stays empty while there is no environment, so a later call
  // tries again. File numbers 1 to 12 land at indexes 0 to 11.
  static QVector<QPixmap> pixmaps;
  if (pixmaps.isEmpty() && RyQEnv::getIt() != nullptr)
    for (int i = 1; i <= KwEStatusIdleProcessing::FRAME_COUNT; ++i)
      pixmaps.append(
          RyQEnv::getIt()->getPixmap(QString("robot_idle_process%1.png").arg(i), "status/"));
  return pixmaps;
}
} // namespace

KwEStatusIdleProcessing::KwEStatusIdleProcessing(int robotId, QStatusBar *parent,
                                                 bool isAnimationContinuous, bool hasText)
  : QWidget(parent), myIsAnimationContinuous(isAnimationContinuous)
{
  frames();
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  myPixmapLabel = new QLabel(this);
  myPixmapLabel->setMargin(0);
  layout->addWidget(myPixmapLabel);
  if (hasText)
  {
    myTextLabel = new QLabel(this);
    myTextLabel->setMargin(0);
    myTextLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    myTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(myTextLabel);
  }
  if (parent != nullptr)
  {
    parent->addPermanentWidget(this, 0);
    // Hidden before setRobotId() runs below, since that call may show the item at once when an
    // update is already pending.
    hide();
  }
  setRobotId(robotId);
  if (KwEMainWindow *main = KwEMainWindow::peekIt())
    connect(main, &KwEMainWindow::editWindowActivated, this,
            &KwEStatusIdleProcessing::handleEditWindowActivated);
}

KwEStatusIdleProcessing::~KwEStatusIdleProcessing()
{
  // By the time the QWidget base is destroyed, this class's hideEvent() can no longer be reached,
  // so a visible item has to leave the animator here.
  if (myIsAnimating)
    RyQAnimator::getIt()->removeAnimation(this);
}

int KwEStatusIdleProcessing::robotId()
{
  return myRobotId;
}

QString KwEStatusIdleProcessing::text() const
{
  return myTextLabel != nullptr ? myTextLabel->text() : QString();
}

void KwEStatusIdleProcessing::setRobotId(int robotId)
{
  RyQEnv *env = RyQEnv::getIt();
  // An unchanged id returns early, so switching between windows of the same robot neither
  // reconnects the signals nor restarts the animation.
  if ((env != nullptr && env->isShuttingDown()) || robotId == myRobotId)
    return;
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    setToolTip(QString());
    // Drops the old robot's signals, which would otherwise go on showing and hiding the item for a
    // robot it no longer follows.
    if (myRobotStatusData)
      disconnect(myRobotStatusData.data(), nullptr, this, nullptr);
  }
  myRobotId = robotId;
  myRobotStatusData = nullptr;
  if (robotId != RyQ::NULL_ROBOT_ID)
  {
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
    if (!RYQ_ASSERT(toolkit != NULL))
      return;
    // A server that reports no status (a file server) has no update
    // pending to show: the item stays hidden.
    myRobotStatusData = toolkit->getRobotStatusData();
    if (myRobotStatusData)
      connect(myRobotStatusData.data(), &QObject::destroyed, this,
              &KwEStatusIdleProcessing::handleRobotStatusDataDestroyed);
    if (myRobotStatusData &&
        myRobotStatusData->isItemAvailable(RyQRobotStatusData::IDLE_PROCESSING_PENDING_ITEM))
    {
      // The robot's name comes from its server: escaped in a rich tip, so
      // that it shows as it is.
      setToolTip(QStringLiteral("<p>%1</p>")
                     .arg(tr("Robot %1 will update when idle")
                              .arg(toolkit->getRobotName().toHtmlEscaped())));
      connect(myRobotStatusData.data(), &RyQRobotStatusData::idleProcessingPendingChanged, this,
              &KwEStatusIdleProcessing::handleIdleProcessingPendingChanged);
      // The signal covers later changes only, so the present state is applied here. The return
      // keeps the hiding call at the end from undoing it.
      handleIdleProcessingPendingChanged(myRobotStatusData->isIdleProcessingPending());
      return;
    }
  }
  // Reached for the null id, for a robot without status data and for one that does not offer the
  // item: all of them hide it.
  handleIdleProcessingPendingChanged(false);
}

void KwEStatusIdleProcessing::handleIdleProcessingPendingChanged(bool isPending)
{
  if (myTextLabel != nullptr)
    myTextLabel->setText(isPending ? tr("Update Pending") : QString());
  // Visibility also drives the animation, through showEvent() and hideEvent().
  setVisible(isPending);
}

void KwEStatusIdleProcessing::handleRobotStatusDataDestroyed()
{
  myRobotStatusData = nullptr;
  handleIdleProcessingPendingChanged(false);
}

void KwEStatusIdleProcessing::handleEditWindowActivated(QWidget *window)
{
  // The cast gives null for no window or one of another class; these and windows with a local file
  // select the null id, which hides the item.
  auto *editWindow = qobject_cast<KwEEditWindow *>(window);
  if (editWindow != nullptr && editWindow->isRemoteFile())
    setRobotId(editWindow->getRobotId());
  else
    setRobotId(RyQ::NULL_ROBOT_ID);
}

void KwEStatusIdleProcessing::nextAnimationStep()
{
  // Stops the motion after five full passes: from frame 0 that is 5 x 12 = 60 steps, ending on
  // frame 0 again. The item stays visible and registered, but further steps do nothing.
  if (myCycleCount >= MAX_CYCLES)
    return;
  myFrame = (myFrame + 1) % FRAME_COUNT;
  if (myFrame < frames().size())
    myPixmapLabel->setPixmap(frames().at(myFrame));
  // A pass is counted when the frame wraps from 11 to 0. A continuous animation never counts, so
  // the limit above does not stop it.
  if (myFrame == 0 && !myIsAnimationContinuous && myCycleCount <= MAX_CYCLES)
    ++myCycleCount;
}

void KwEStatusIdleProcessing::showEvent(QShowEvent *event)
{
  // Each showing gets its five passes afresh; without the reset, an item that had used them up
  // would reappear motionless.
  myCycleCount = 0;
  if (!frames().isEmpty())
    myPixmapLabel->setPixmap(frames().first());
  RyQAnimator::getIt()->addAnimation(this);
  myIsAnimating = true;
  QWidget::showEvent(event);
}

void KwEStatusIdleProcessing::hideEvent(QHideEvent *event)
{
  if (myIsAnimating)
    RyQAnimator::getIt()->removeAnimation(this);
  myIsAnimating = false;
  QWidget::hideEvent(event);
}
