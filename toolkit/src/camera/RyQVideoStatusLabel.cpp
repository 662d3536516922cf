/*
 * Shows an icon, a coloured border and an optional message box when a camera has stopped
 * delivering frames. A timer calls handleTimeout every second, and that method alone decides
 * between hidden, paused and alert from the age of the last frame. setVideoData and showEvent call
 * it too, so a change shows without waiting for the next tick. The message box follows the label's
 * visibility: hiding the label hides the box, and showing the label can bring it back.
 */
#include "RyQVideoStatusLabel.h"

#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>

#include "RyQCameraCollectionData.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotToolkit.h"
#include "RyQVideoData.h"
#include "RyQVideoWindow.h"

namespace
{
const int CHECK_MS = 1000;
// How long the alert box stays after it was told the alert is over.
const int CLOSE_DELAY_MS = 2000;
const QColor ALERT_BORDER(254, 190, 90);
} // namespace

RyQVideoStatusLabel::RyQVideoStatusLabel(RyQVideoData *videoData, int alertTime,
                                         QWidget *parent)
  : QLabel(parent), myAlertTime(alertTime), myTimer(new QTimer(this))
{
  RyQEnv *env = RyQEnv::getIt();
  myStatusPixmaps[NORMAL] = env->getPixmap("small_camera_blank.png", "camera/");
  myStatusPixmaps[ALERT] = env->getPixmap("small_camera_critical.png", "camera/");
  showPixmap(NORMAL);
  connect(myTimer, &QTimer::timeout, this, &RyQVideoStatusLabel::handleTimeout);
  myTimer->start(CHECK_MS);
  setVideoData(videoData);
}

RyQVideoStatusLabel::~RyQVideoStatusLabel() = default;

void RyQVideoStatusLabel::showPixmap(int index)
{
  setPixmap(myStatusPixmaps[index]);
}

RyQVideoData *RyQVideoStatusLabel::videoData()
{
  return myVideoData.data();
}

void RyQVideoStatusLabel::setVideoWindow(RyQVideoWindow *videoWindow)
{
  myVideoWindow = videoWindow;
}

void RyQVideoStatusLabel::setVideoData(RyQVideoData *videoData)
{
  if (videoData == myVideoData.data())
    return;
  RyQEnv *env = RyQEnv::getIt();
  // The old robot's signal is cut before the pointer is replaced, because the old robot id is read
  // from the old data. Otherwise its disconnection would still end the alert for the new video.
  if (myVideoData != nullptr)
    if (RyQRobotToolkit *old = env->getToolkit(myVideoData->robotId()))
      disconnect(old, nullptr, this, SLOT(handleConnectionChanged(bool)));
  myVideoData = videoData;
  myDisplayName = QString();
  if (videoData != nullptr)
  {
    if (RyQRobotToolkit *toolkit = env->getToolkit(videoData->robotId()))
    {
      connect(toolkit, SIGNAL(connectionChanged(bool)), this,
              SLOT(handleConnectionChanged(bool)));
      if (RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData())
        myDisplayName = cameras->getDisplayName(videoData->cameraName());
    }
  }
  handleTimeout();
}

// Whole units, rounded down: 59999 ms gives "59 seconds", 60000 ms gives "1 minute" and 150000 ms
// gives "2 minutes".
QString RyQVideoStatusLabel::ageText(int ageMs)
{
  const int seconds = ageMs / 1000;
  if (seconds < 60)
    return tr("%1 seconds").arg(seconds);
  const int minutes = seconds / 60;
  return minutes == 1 ? tr("%1 minute").arg(1) : tr("%1 minutes").arg(minutes);
}

void RyQVideoStatusLabel::handleTimeout()
{
  RyQVideoData *data = myVideoData.data();
  if (data == nullptr)
  {
    hide();
    return;
  }
  if (data->isPaused())
  {
    // Leaving NORMAL makes the first good check after the pause run the full reset at the end,
    // including the border.
    myState = PAUSED;
    hide();
    return;
  }
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(data->robotId());
  // A lost connection is not reported as a video problem, so the label is hidden however old the
  // last frame is.
  if (toolkit != nullptr && !toolkit->isConnected())
  {
    hide();
    return;
  }

  const int age = data->msSinceLastFrame();
  // An alert time of 0 or less switches the alert off.
  if (myAlertTime > 0 && age >= myAlertTime)
  {
    if (myState != ALERT)
    {
      showPixmap(ALERT);
      myState = ALERT;
    }
    show();
    if (myVideoWindow != nullptr)
    {
      myVideoWindow->setBorderColor(ALERT_BORDER);
      myVideoWindow->setBorderShown(true);
      myVideoWindow->setFocusFrameShown(false);
      myVideoWindow->update();
    }
    if (RyQOptionalMessageBox::isShowMessage(ALERT_KEY))
    {
      if (myAlertBox.isNull())
      {
        myAlertBox = new RyQOptionalMessageBox(QString(ALERT_KEY), this);
        myAlertBox->setWindowTitle(RyQEnv::getIt()->getAppName());
        myAlertBox->setIcon(QMessageBox::Warning);
        myAlertBox->setButtonText(0, tr("OK"));
        myAlertBox->setDefaultButton(0);
        myAlertBox->setEscapeButton(0);
        myAlertBox->setModal(false);
      }
      myAlertBox->setText(tr("<p><nobr>There is a problem with the video from %1.</nobr></p><p>It "
                             "has been %2 since a video image was last received.")
                            .arg(myDisplayName.toHtmlEscaped(), ageText(age)));
      // The box pops up once per outage, while its text is refreshed every second. The flag is set
      // again only when frames are back.
      if (myIsAlertAllowed)
      {
        myIsAlertAllowed = false;
        myAlertBox->adjustSize();
        myAlertBox->show();
        myIsAlertBoxShown = true;
      }
    }
    return;
  }

  if (myState == NORMAL)
    return;
  if (myState == ALERT && myAlertBox != nullptr && myAlertBox->isVisible())
    endAlertBox(tr("Video from %1 is now being received.").arg(myDisplayName.toHtmlEscaped()));
  if (myVideoWindow != nullptr)
  {
    myVideoWindow->setBorderShown(false);
    myVideoWindow->setFocusFrameShown(true);
    myVideoWindow->update();
  }
  myIsAlertAllowed = true;
  showPixmap(NORMAL);
  myState = NORMAL;
  hide();
}

void RyQVideoStatusLabel::endAlertBox(const QString &text)
{
  myAlertBox->setText(text);
  // The box is the timer's context object, so the delayed close is dropped if the box is destroyed
  // first.
  QTimer::singleShot(CLOSE_DELAY_MS, myAlertBox.data(), &QWidget::close);
  myIsAlertBoxShown = false;
}

void RyQVideoStatusLabel::handleConnectionChanged(bool isConnected)
{
  if (!isConnected && myAlertBox != nullptr && myAlertBox->isVisible())
    endAlertBox(tr("Video from %1 has been discontinued because the robot has disconnected.")
                  .arg(myDisplayName.toHtmlEscaped()));
}

void RyQVideoStatusLabel::showEvent(QShowEvent *event)
{
  handleTimeout();
  QLabel::showEvent(event);
  if (myAlertBox != nullptr && myIsAlertBoxShown)
    myAlertBox->show();
}

void RyQVideoStatusLabel::hideEvent(QHideEvent *event)
{
  QLabel::hideEvent(event);
  // myIsAlertBoxShown is left as it is, so that showEvent knows to show the box again.
  if (myAlertBox != nullptr)
    myAlertBox->hide();
}

bool RyQVideoStatusLabel::event(QEvent *event)
{
  if (event->type() != QEvent::ToolTip)
    return QLabel::event(event);
  // In the normal state there is nothing to explain, so an open tooltip is removed and the event
  // is ignored.
  if (myState == NORMAL)
  {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  if (!RYQ_ASSERT(myVideoData != NULL))
    return true;
  const int age = myVideoData->msSinceLastFrame();
  // 59999 ms reads as 59 seconds and 150000 ms as 2 minutes.
  const QString text = age / 1000 >= 60
                         ? tr("Video not updated (%1 minutes).").arg(age / 60000)
                         : tr("Video not updated (%1 seconds).").arg(age / 1000);
  QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, this, rect());
  return true;
}
