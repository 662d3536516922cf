#ifndef RYQCAMERASLIDERBOX_H
#define RYQCAMERASLIDERBOX_H

#include <QPointer>

#include "RyQFeedbackSliderBox.h"

class RyQCameraData;
class RyQDataVisibleEventFilter;
class RyQLineEdit;

/// Pan, tilt and zoom of a camera as three sliders with step buttons and
/// their numbers.  Moving a slider moves the camera (an absolute position,
/// or a relative zoom where the camera offers it); each slider shows both
/// where the user put it and, by its marker, where the camera reports
/// itself.  Sliders work in quarter units; the tilt slider runs the other
/// way.  Every change the user makes is sent: a second change while the
/// first is on its way is not lost.  It follows its camera data only while
/// it is visible.
class RyQCameraSliderBox : public RyQFeedbackSliderBox
{
  Q_OBJECT

public:
  enum
  {
    PAN_SLIDER = 0,
    TILT_SLIDER = 1,
    ZOOM_SLIDER = 2
  };

  /// The camera data must not be null.
  explicit RyQCameraSliderBox(RyQCameraData *cameraData, QWidget *parent = nullptr);

  virtual RyQCameraData *cameraData();
  virtual void setCameraData(RyQCameraData *cameraData);
  virtual bool isDetailsVisible() { return myIsDetailsVisible; }
  bool isFollowingFeedback(RyQFeedbackSlider *slider) override;
  /// The value text of the row.
  QString valueText(int index) const;
  /// Commands sent by this box that the commander has not announced yet.
  int pendingCommands() const { return myPendingCommands; }

public slots:
  virtual void clear();
  virtual void setDetailsVisible(bool isVisible);
  virtual void handleInitialized();
  virtual void handleDataChanged();
  virtual void handleDataDestroyed();
  virtual void handleSliderValueChanged(int value);
  virtual void handleZoomSliderValueChanged(int value);
  virtual void handleCameraCommandSent(int commandType, const QString &cameraName);

private:
  void createControls(RyQCameraData *cameraData);
  RyQLineEdit *addValueField();
  void setSliderValue(int index, int value);
  void sendAbsolute();

  bool myIsDetailsVisible = true;
  bool myIsFollowingData = true;
  bool myIsUpdating = false;
  int myRobotId = 0;
  QPointer<RyQCameraData> myCameraData;
  RyQDataVisibleEventFilter *myFilter = nullptr;
  RyQLineEdit *myFields[3] = {nullptr, nullptr, nullptr};
  double myLastStepZoom = -1.0;
  double myLastSentZoom = -1.0;
  /// Counted, not a flag: each of this box's commands is announced once.
  int myPendingCommands = 0;
};

#endif // RYQCAMERASLIDERBOX_H
