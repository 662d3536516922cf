#ifndef RYQVIDEOCONTROLS_H
#define RYQVIDEOCONTROLS_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "RyQHasCameraName.h"
#include "RyQHasModifiableRobotId.h"

class QGridLayout;
class QLabel;
class QMenu;
class QWidget;
class RyQActionsCamera;
class RyQActionsJoystick;
class RyQCameraBox;
class RyQCameraKeyPanTiltHandler;
class RyQCameraKeyResetHandler;
class RyQCameraKeyZoomHandler;
class RyQCameraMousePanTiltHandler;
class RyQCameraMousePointHandler;
class RyQCameraSliderBox;
class RyQCustomizeToolBarDialog;
class RyQMainWindowUserPrefs;
class RyQMiniToolBarVideo;
class RyQScrollView;
class RyQVideoStatusLabel;
class RyQVideoWindow;
class RyQVideoWindowModeFilter;

/// Everything that belongs to one camera of one robot, in two pieces its
/// owner places: the video area (title, camera tool bar, status label and
/// the video window) and the controls area (pan, tilt and zoom sliders, or
/// a readout while the camera's limits are unknown).  It installs the key,
/// wheel and mouse handlers that steer the camera from the video window
/// where the robot's server offers the commands, the point-mode cursor and
/// the axis key, and the help text.  The camera's title is the server's
/// text, shown as plain text.  setRobotId shows the camera at the same
/// position of another robot's list.
class RyQVideoControls : public QObject, public RyQHasModifiableRobotId, public RyQHasCameraName
{
  Q_OBJECT

public:
  /// Layouts of the video area: tool bar on top with the title, or on the
  /// side without it.
  enum
  {
    BUTTONS_ON_TOP = 0,
    BUTTONS_ON_SIDE = 1
  };

  RyQVideoControls(int robotId, const QString &cameraName, RyQMainWindowUserPrefs *prefs,
                   QWidget *parent, int videoWidth);
  ~RyQVideoControls() override;

  virtual void setActions(RyQActionsCamera *cameraActions, RyQActionsJoystick *joystickActions);
  int robotId() override { return myRobotId; }
  QString cameraName() override { return myCameraName; }
  virtual QWidget *getVideoContainer();
  virtual QWidget *getControlsContainer();
  virtual RyQVideoWindow *getVideoWindow();
  virtual RyQMiniToolBarVideo *getToolBar();
  virtual int getVideoHeightForWidth(int width);
  virtual int getControlsHeight();
  virtual bool areControlsVisible();
  RyQVideoStatusLabel *getStatusLabel() { return myStatusLabel; }
  RyQCameraSliderBox *getSliderBox() { return mySliderBox; }
  RyQCameraBox *getCameraBox() { return myCameraBox; }
  QLabel *getTitleLabel() { return myTitleLabel; }
  int getButtonLayout() const { return myButtonLayout; }
  /// The context menu of the video area.
  QMenu *getVideoPopup() { return myVideoPopup; }
  /// The dialog of "Customize...", made on its first use.
  RyQCustomizeToolBarDialog *getCustomizeDialog();

public slots:
  void setRobotId(int robotId) override;
  virtual void setEnabled(bool isEnabled);
  virtual void setDetailsVisible(bool isVisible);
  virtual void setControlsVisible(bool isVisible);
  virtual void handleControlsCollapsed();
  virtual void handleVideoPopupAboutToShow();
  virtual void handleButtonsPopupActivated(int id);
  /// "Customize..." (300) opens the dialog that chooses the tool bar's
  /// buttons; other ids do nothing.
  virtual void handleVideoPopupActivated(int id);
  virtual void handleMainWindowPrefsChanged();
  virtual void handleToolBarLayoutChanged();
  virtual void handleShowControlsToggled(bool isShown);
  virtual void handlePointToggled(bool isOn);

signals:
  void controlsVisibleChanged(const QString &cameraName, bool isVisible);

private:
  void buildVideoArea(const QString &displayName, int alertTime);
  void buildControlsArea(bool isAbsoluteOffered);
  void addHandlers(bool isDriveOffered, bool isPointOffered);
  void layoutControls(int buttonLayout, bool isForced);
  void setTitle(const QString &displayName);
  QString helpText(bool isPointOffered);

  int myRobotId;
  int myCameraIndex = -1;
  QString myCameraName;
  QPointer<RyQMainWindowUserPrefs> myMainWindowPrefs;
  QWidget *myParentWidget;
  QWidget *myVideoContainer = nullptr;
  int myButtonLayout = BUTTONS_ON_TOP;
  QGridLayout *myVideoGridLayout = nullptr;
  QLabel *myTitleLabel = nullptr;
  RyQMiniToolBarVideo *myToolBar = nullptr;
  RyQVideoStatusLabel *myStatusLabel = nullptr;
  QWidget *myVideoBox = nullptr;
  QMenu *myVideoPopup = nullptr;
  QMenu *myButtonsPopup = nullptr;
  QPointer<RyQCustomizeToolBarDialog> myCustomizeDialog;
  RyQVideoWindow *myVideoWindow = nullptr;
  int myVideoWidth;
  std::unique_ptr<RyQCameraKeyZoomHandler> myZoomKeyHandler;
  std::unique_ptr<RyQCameraKeyPanTiltHandler> myPanTiltKeyHandler;
  std::unique_ptr<RyQCameraKeyResetHandler> myResetKeyHandler;
  std::unique_ptr<RyQCameraMousePointHandler> myPointModeHandler;
  std::unique_ptr<RyQCameraMousePointHandler> myMousePointHandler;
  std::unique_ptr<RyQCameraMousePanTiltHandler> myMousePanTiltHandler;
  RyQScrollView *myControlsContainer = nullptr;
  RyQCameraSliderBox *mySliderBox = nullptr;
  RyQCameraBox *myCameraBox = nullptr;
  std::unique_ptr<RyQVideoWindowModeFilter> myModeFilter;
};

#endif // RYQVIDEOCONTROLS_H
