/*
 * Steers a camera with pan, tilt and optional zoom sliders and shows its reported position in
 * fields beside them. createControls builds the controls, then setCameraData ties the box to the
 * camera's data and to its robot's commander. Reported positions come in through
 * handleDataChanged, while user moves go out through sendAbsolute or, for zoom, as a relative
 * drive where available. myIsFollowingData says whether the knobs follow the reports; a user move
 * switches it off, and a command sent by another control switches it on again.
 */
#include "RyQCameraSliderBox.h"

#include <QGridLayout>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "RyQCameraData.h"
#include "RyQDataVisibleEventFilter.h"
#include "RyQEnv.h"
#include "RyQFeedbackSlider.h"
#include "RyQGlobal.h"
#include "RyQLineEdit.h"
#include "RyQRobotCommander.h"

namespace
{
QString number(double value)
{
  return QString("%1").arg(value, 0, 'f', 1);
}

/// A line step from a page step: a fortieth, rounded a little down, at
/// least 1.
int lineStep(double pageStep)
{
  // A page step of 60 gives 1.99 and so 1, while 61 gives 2.015 and so 2.
  const double step = std::floor(pageStep / 40.0 + 0.49);
  if (step >= 2147483647.0)
    return 2147483647;
  return std::max(1, static_cast<int>(step));
}
} // namespace

RyQCameraSliderBox::RyQCameraSliderBox(RyQCameraData *cameraData, QWidget *parent)
  : RyQFeedbackSliderBox(1, parent)
{
  createControls(cameraData);
}

RyQLineEdit *RyQCameraSliderBox::addValueField()
{
  auto *field = new RyQLineEdit(this, nullptr, 5);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  // The field spans the last two rows of the layout, so this must be called right after the
  // addSlider whose value it shows.
  const int row = myLayout->rowCount() - 2;
  myLayout->addWidget(field, row, 2, 2, 1, Qt::AlignTop);
  return field;
}

void RyQCameraSliderBox::createControls(RyQCameraData *cameraData)
{
  setEnabled(false);
  if (!RYQ_ASSERT(myLayout != NULL) || !RYQ_ASSERT(cameraData != NULL))
    return;
  const double minPan = cameraData->getMinPan();
  const double maxPan = cameraData->getMaxPan();
  const double minTilt = cameraData->getMinTilt();
  const double maxTilt = cameraData->getMaxTilt();
  const double minZoom = cameraData->getMinZoom();
  const double maxZoom = cameraData->getMaxZoom();
  myLayout->setColumnMinimumWidth(3, 6);
  RyQEnv *env = RyQEnv::getIt();

  // Slider positions are quarter units, so a pan range of -90 to 90 becomes -360 to 360.
  const int panIndex = addSlider(tr("Pan:"), env->getIconSet("arrow_left.png", "camera/"),
                                 env->getIconSet("arrow_right.png", "camera/"), tr("Left"),
                                 tr("Right"), static_cast<int>(4 * minPan),
                                 static_cast<int>(4 * maxPan), this,
                                 SLOT(handleSliderValueChanged(int)));
  // Later code finds the sliders by these constants, so they must be added in this order.
  RYQ_ASSERT(panIndex == PAN_SLIDER);
  myFields[PAN_SLIDER] = addValueField();
  // The sign is turned so that up lies at the low end: tilt limits of -30 and 60 give a slider
  // from -240 to 120.
  const int tiltIndex = addSlider(tr("Tilt:"), env->getIconSet("arrow_up.png", "camera/"),
                                  env->getIconSet("arrow_down.png", "camera/"), tr("Up"),
                                  tr("Down"), static_cast<int>(-4 * maxTilt),
                                  static_cast<int>(-4 * minTilt), this,
                                  SLOT(handleSliderValueChanged(int)));
  RYQ_ASSERT(tiltIndex == TILT_SLIDER);
  myFields[TILT_SLIDER] = addValueField();
  if (cameraData->isZoomAvailable())
  {
    const int zoomIndex = addSlider(tr("Zoom:"), env->getIconSet("zoom_out.png", "camera/"),
                                    env->getIconSet("zoom_in.png", "camera/"), tr("Out"),
                                    tr("In"), static_cast<int>(4 * minZoom),
                                    static_cast<int>(4 * maxZoom), this,
                                    SLOT(handleZoomSliderValueChanged(int)));
    RYQ_ASSERT(zoomIndex == ZOOM_SLIDER);
    const double range = maxZoom - minZoom;
    if (RyQFeedbackSlider *zoom = getSlider(ZOOM_SLIDER))
    {
      // A zoom range of 100 gives a page step of 20 positions, or 5 units, and a single step of 5
      // positions.
      zoom->setPageStep(static_cast<int>(std::max(2.0, 4 * range / 20)));
      zoom->setSingleStep(static_cast<int>(std::max(1.0, range / 20)));
    }
    myFields[ZOOM_SLIDER] = addValueField();
  }
  adjustSize();
  setCameraData(cameraData);
}

RyQCameraData *RyQCameraSliderBox::cameraData()
{
  return myCameraData.data();
}

bool RyQCameraSliderBox::isFollowingFeedback(RyQFeedbackSlider *)
{
  return myIsFollowingData;
}

void RyQCameraSliderBox::setCameraData(RyQCameraData *cameraData)
{
  if (cameraData == myCameraData.data() && myFilter != nullptr)
    return;
  if (myCameraData != nullptr)
  {
    disconnect(myCameraData, nullptr, this, nullptr);
    // Must happen while myRobotId still names the old robot, or its commander would keep reporting
    // to this box.
    if (RyQRobotCommander *old = RyQRobotCommander::getIt(myRobotId))
      disconnect(old, nullptr, this, nullptr);
  }
  myCameraData = cameraData;
  // Commands sent for the old camera must not be counted against reports about the new one.
  myPendingCommands = 0;
  if (myFilter == nullptr)
  {
    myFilter = new RyQDataVisibleEventFilter(this, cameraData, "1handleDataChanged()");
    installEventFilter(myFilter);
  }
  else
  {
    myFilter->setDataSubject(cameraData, "1handleDataChanged()");
  }
  if (cameraData == nullptr || !cameraData->hasCameraInfo())
  {
    myRobotId = 0;
    clear();
    return;
  }
  myRobotId = cameraData->robotId();
  RyQRobotCommander *robotCommander = RyQRobotCommander::getIt(myRobotId);
  if (RYQ_ASSERT(robotCommander != NULL))
    connect(robotCommander, &RyQRobotCommander::cameraCommandSent, this,
            &RyQCameraSliderBox::handleCameraCommandSent);
  if (cameraData->connectInitialized(this, SLOT(handleInitialized()), SLOT(handleDataDestroyed())))
    handleInitialized();
}

void RyQCameraSliderBox::handleInitialized()
{
  if (!RYQ_ASSERT(myCameraData != NULL))
    return;
  const bool wasFollowing = myIsFollowingData;
  // Following is forced on for this one call so the sliders take the camera's reported position
  // even if a user move had switched it off.
  myIsFollowingData = true;
  handleDataChanged();
  myIsFollowingData = wasFollowing;
  setEnabled(true);
  const bool hasInfo = myCameraData->hasCameraInfo();
  setSliderEnabled(PAN_SLIDER, hasInfo);
  setSliderEnabled(TILT_SLIDER, hasInfo);
  if (getSlider(ZOOM_SLIDER) != nullptr)
    setSliderEnabled(ZOOM_SLIDER, hasInfo && myCameraData->isZoomAvailable());
}

void RyQCameraSliderBox::setSliderValue(int index, int value)
{
  setFeedbackValue(getSlider(index), value);
}

void RyQCameraSliderBox::handleDataChanged()
{
  RyQCameraData *data = myCameraData.data();
  if (data == nullptr || !data->hasCameraInfo())
    return;
  // Setting the sliders can raise their value-change slots; the flag keeps those from sending the
  // camera its own position back.
  myIsUpdating = true;
  const double pan = data->getPan();
  const double tilt = data->getTilt();
  const double zoom = data->getZoom();
  // The cast drops the fraction: a pan of 10.3 is 41.2 quarters and is set as 41.
  setSliderValue(PAN_SLIDER, static_cast<int>(4 * pan));
  setSliderValue(TILT_SLIDER, static_cast<int>(-4 * tilt));
  if (data->isZoomAvailable() && getSlider(ZOOM_SLIDER) != nullptr)
  {
    setSliderValue(ZOOM_SLIDER, static_cast<int>(4 * zoom));
    const double minZoom = data->getMinZoom();
    const double maxZoom = data->getMaxZoom();
    // The steps are redone only when the zoom has changed since the last time; equal limits are
    // left out because they would divide by zero.
    if (zoom != myLastStepZoom && maxZoom != minZoom)
    {
      // Zoomed in, the steps get finer.
      myLastStepZoom = zoom;
      // For pan limits of -90 and 90 the page step is 72 unzoomed. With zoom limits 0 and 100, a
      // zoom of 25 gives t = 0.25 and a step of 54, and full zoom gives 7.
      const double t = std::fabs(zoom / (maxZoom - minZoom));
      double panStep = 4 * (data->getMaxPan() - data->getMinPan()) / 10;
      double tiltStep = 4 * (data->getMaxTilt() - data->getMinTilt()) / 10;
      // At full zoom the factor 1 - t would be 0, so a tenth is used instead.
      if (t == 1.0)
      {
        panStep /= 10;
        tiltStep /= 10;
      }
      else if (t != 0.0)
      {
        panStep *= 1 - t;
        tiltStep *= 1 - t;
      }
      // Also catches t above 1, possible when the lower zoom limit is above 0, where the factor
      // turns negative.
      panStep = std::max(2.0, panStep);
      tiltStep = std::max(2.0, tiltStep);
      if (RyQFeedbackSlider *slider = getSlider(PAN_SLIDER))
      {
        slider->setPageStep(static_cast<int>(panStep));
        slider->setSingleStep(lineStep(panStep));
      }
      if (RyQFeedbackSlider *slider = getSlider(TILT_SLIDER))
      {
        slider->setPageStep(static_cast<int>(tiltStep));
        slider->setSingleStep(lineStep(tiltStep));
      }
    }
  }
  else
  {
    resetSlider(getSlider(ZOOM_SLIDER));
  }
  myIsUpdating = false;
  myFields[PAN_SLIDER]->setText(number(pan));
  myFields[TILT_SLIDER]->setText(number(tilt));
  if (myFields[ZOOM_SLIDER] != nullptr)
    myFields[ZOOM_SLIDER]->setText(number(zoom));
}

void RyQCameraSliderBox::handleDataDestroyed()
{
  if (myCameraData == nullptr)
    return;
  qDebug("RyQCameraSliderBox::handleDataDestroyed() about to clear box");
  // Cleared first, so value changes raised while the sliders reset find no camera and send
  // nothing.
  myCameraData = nullptr;
  clear();
}

void RyQCameraSliderBox::clear()
{
  for (int index = PAN_SLIDER; index <= ZOOM_SLIDER; ++index)
  {
    if (getSlider(index) == nullptr)
      continue;
    resetSlider(getSlider(index));
    setSliderEnabled(index, false);
  }
  for (RyQLineEdit *field : myFields)
    if (field != nullptr)
      field->clear();
}

void RyQCameraSliderBox::setDetailsVisible(bool isVisible)
{
  if (isVisible == myIsDetailsVisible)
    return;
  myIsDetailsVisible = isVisible;
  for (RyQLineEdit *field : myFields)
    if (field != nullptr)
      field->setVisible(isVisible);
  if (isVisible)
  {
    myLayout->setColumnMinimumWidth(3, 6);
  }
  else
  {
    myLayout->setColumnMinimumWidth(2, 0);
    myLayout->setColumnMinimumWidth(3, 0);
  }
  if (parentWidget() != nullptr && parentWidget()->layout() != nullptr)
    parentWidget()->layout()->invalidate();
}

void RyQCameraSliderBox::sendAbsolute()
{
  // A slider let go after the robot (or its camera) went away has nothing
  // left to move.
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr || myCameraData == nullptr)
    return;
  myIsFollowingData = false;
  auto position = [this](int index) {
    RyQFeedbackSlider *slider = getSlider(index);
    return slider != nullptr ? slider->value() : 0;
  };
  const double pan = position(PAN_SLIDER) * 0.25;
  // Undoes the sign turn of the slider: position -240 is a tilt of 60.
  const double tilt = -position(TILT_SLIDER) * 0.25;
  const double zoom = position(ZOOM_SLIDER) * 0.25;
  // Only a command reported as sent is counted, since handleCameraCommandSent takes one off for
  // each report.
  if (commander->sendCameraCommand(RyQRobotCommander::SET_CAMERA_ABSOLUTE,
                                   myCameraData->cameraName(), pan, tilt, zoom))
    ++myPendingCommands;
}

void RyQCameraSliderBox::handleSliderValueChanged(int)
{
  if (myIsUpdating)
    return;
  // All axes go out together, the untouched ones at their current slider positions.
  sendAbsolute();
}

void RyQCameraSliderBox::handleZoomSliderValueChanged(int)
{
  if (myIsUpdating)
  {
    // -1 marks that no sent zoom is known, so the next user move is measured from the reported
    // zoom.
    myLastSentZoom = -1.0;
    return;
  }
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr || myCameraData == nullptr)
    return;
  const QString camera = myCameraData->cameraName();
  if (!commander->isCameraCommandAvailable(RyQRobotCommander::DRIVE_CAMERA, camera))
  {
    sendAbsolute();
    return;
  }
  myIsFollowingData = false;
  RyQFeedbackSlider *slider = getSlider(ZOOM_SLIDER);
  const double zoom = slider != nullptr ? slider->value() * 0.25 : 0.0;
  const double range = myCameraData->getMaxZoom() - myCameraData->getMinZoom();
  if (range == 0.0)
    return;
  // The change goes out as percent of the range: with limits 0 and 50 and 10 sent last, slider
  // position 80 is zoom 20 and sends (20 - 10) * 100 / 50 = 20.
  const double previous = myLastSentZoom == -1.0 ? myCameraData->getZoom() : myLastSentZoom;
  if (commander->sendCameraCommand(RyQRobotCommander::DRIVE_CAMERA, camera, 0.0, 0.0,
                                   (zoom - previous) * 100 / range))
    ++myPendingCommands;
  myLastSentZoom = zoom;
}

void RyQCameraSliderBox::handleCameraCommandSent(int, const QString &cameraName)
{
  // Reports about the robot's other cameras leave the count alone.
  if (myCameraData == nullptr || myCameraData->cameraName() != cameraName)
    return;
  if (myPendingCommands > 0)
  {
    // One of this box's own: the knobs stay where the user put them.
    --myPendingCommands;
    myIsFollowingData = false;
  }
  else
  {
    // Another control moved the camera: the knobs follow it again.
    myIsFollowingData = true;
  }
}

QString RyQCameraSliderBox::valueText(int index) const
{
  return (index >= 0 && index < 3 && myFields[index] != nullptr) ? myFields[index]->text()
                                                                 : QString();
}
