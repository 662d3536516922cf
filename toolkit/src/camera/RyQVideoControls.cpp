/*
 * Builds the widgets for one camera of one robot: a video area with title, status label, tool bar
 * and picture, and a collapsible settings area. The constructor builds each area only if the
 * toolkit has the matching data, then attaches the input handlers to the video window and last
 * applies the preferences. Widget pointers can therefore stay null for the life of the object, and
 * later methods test them. A choice in the popup only writes a preference; the grid is rearranged
 * when the preferences report a change. setRobotId keeps the widgets and points them at another
 * robot's camera with the same index.
 */
#include "RyQVideoControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "RyQArrowKeys.h"
#include "RyQCameraBox.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQCameraKeyPanTiltHandler.h"
#include "RyQCameraKeyResetHandler.h"
#include "RyQCameraKeyZoomHandler.h"
#include "RyQCameraMousePanTiltHandler.h"
#include "RyQCameraMousePointHandler.h"
#include "RyQCameraSliderBox.h"
#include "RyQCameraWheelZoomHandler.h"
#include "RyQCenterWidget.h"
#include "RyQContextMenuEventFilter.h"
#include "RyQCustomizeToolBarDialog.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQKeys.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQMiniToolBarVideo.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include "RyQScrollView.h"
#include "RyQVideoKeyToggleAxisHandler.h"
#include "RyQVideoStatusLabel.h"
#include "RyQVideoWindow.h"
#include "RyQVideoWindowModeFilter.h"

namespace
{
// Ids of the buttons submenu.
const int POPUP_ID = 100;
// Id of "Customize..." in the video popup.
const int CUSTOMIZE_ID = 300;
// The arrow keys belong to a video window in this mode.
const int CAMERA_ARROW_KEY_MODE = 2;
// Milliseconds without a new frame before the status label alerts, used when no preferences object
// is passed in.
const int DEFAULT_ALERT_MS = 10000;
} // namespace

// A video width below 1 becomes 100, so 0 gives 100 while 1 stays 1. If the toolkit, the commander
// or the camera collection is missing, the constructor returns early and no widget exists at all.
RyQVideoControls::RyQVideoControls(int robotId, const QString &cameraName,
                                   RyQMainWindowUserPrefs *prefs, QWidget *parent,
                                   int videoWidth)
  : QObject(parent),
    myRobotId(robotId),
    myCameraName(cameraName),
    myMainWindowPrefs(prefs),
    myParentWidget(parent),
    myVideoWidth(videoWidth < 1 ? 100 : videoWidth)
{
  setObjectName("VideoControls");
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  RyQRobotCommander *commander = toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
  if (!RYQ_ASSERT((toolkit != NULL) && (commander != NULL)))
    return;
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  if (!RYQ_ASSERT(cameras != NULL))
    return;
  // The position in the name list is what setRobotId later uses to find the corresponding camera
  // of another robot. It is -1 when the name is not in the list, and setRobotId then finds no
  // camera.
  myCameraIndex = static_cast<int>(cameras->getCameraNames().indexOf(cameraName));
  const int alertTime =
    prefs != nullptr ? prefs->getVideoWarningThreshold() : DEFAULT_ALERT_MS;
  // The drive and point answers decide which handlers exist for the life of this object.
  // setRobotId asks again only about the absolute command.
  const bool isDriveOffered =
    commander->isCameraCommandAvailable(RyQRobotCommander::DRIVE_CAMERA, cameraName);
  const bool isPointOffered =
    commander->isCameraCommandAvailable(RyQRobotCommander::SET_CAMERA_PERCENT, cameraName);
  const bool isAbsoluteOffered =
    commander->isCameraCommandAvailable(RyQRobotCommander::SET_CAMERA_ABSOLUTE, cameraName);

  // The video area has to come before addHandlers, because only buildVideoArea creates the window
  // that the handlers attach to. A camera with data but no video gets the settings area alone.
  if (cameras->getVideoData(cameraName) != nullptr)
    buildVideoArea(cameras->getDisplayName(cameraName), alertTime);
  if (toolkit->getCameraData(cameraName) != nullptr)
    buildControlsArea(isAbsoluteOffered);
  if (myVideoWindow != nullptr)
    addHandlers(isDriveOffered, isPointOffered);
  if (prefs != nullptr)
  {
    connect(prefs, &RyQUserPrefs::prefsChanged, this,
            &RyQVideoControls::handleMainWindowPrefsChanged);
    // buildVideoArea arranged the grid by the initial value of myButtonLayout. This direct call
    // brings in the stored preference without waiting for the first change signal.
    handleMainWindowPrefsChanged();
  }
}

// The filter sits on the application object, so it is taken out while it still exists; its
// unique_ptr destroys it only after this body has run. The two containers are not deleted here
// because they were created as children of myParentWidget.
RyQVideoControls::~RyQVideoControls()
{
  if (myModeFilter != nullptr)
    qApp->removeEventFilter(myModeFilter.get());
}

// Relies on the constructor having checked the toolkit, the camera collection and the video data,
// so none of them is tested again. The widgets must all exist before layoutControls is called near
// the end, since it adds them to the grid.
void RyQVideoControls::buildVideoArea(const QString &displayName, int alertTime)
{
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
  RyQVideoData *video = toolkit->getCameraCollectionData()->getVideoData(myCameraName);
  myVideoContainer = new QWidget(myParentWidget);
  myVideoGridLayout = new QGridLayout(myVideoContainer);
  myVideoGridLayout->setContentsMargins(1, 1, 1, 1);
  myVideoGridLayout->setSpacing(1);
  myTitleLabel = new QLabel(myVideoContainer);
  // With plain text, a display name that contains markup characters is shown literally.
  myTitleLabel->setTextFormat(Qt::PlainText);
  myTitleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setTitle(displayName);
  myStatusLabel = new RyQVideoStatusLabel(video, alertTime, myVideoContainer);
  myToolBar = new RyQMiniToolBarVideo(myRobotId, myCameraName, Qt::Horizontal,
                                      myVideoContainer, true);
  connect(myToolBar, &RyQMiniToolBar::layoutChanged, this,
          &RyQVideoControls::handleToolBarLayoutChanged);
  connect(myToolBar, &RyQMiniToolBarVideo::showControlsToggled, this,
          &RyQVideoControls::handleShowControlsToggled);
  connect(myToolBar, &RyQMiniToolBarVideo::pointToggled, this,
          &RyQVideoControls::handlePointToggled);
  myToolBar->readState();

  myVideoBox = new QWidget(myVideoContainer);
  auto *boxLayout = new QHBoxLayout(myVideoBox);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  auto *centre = new RyQCenterWidget(myVideoBox);
  boxLayout->addWidget(centre, 3);
  // The window starts as Custom at the requested width. It has no video data yet while its
  // constructor works out the height, so a width of 100 gives a height of 75.
  myVideoWindow =
    new RyQVideoWindow(video, centre, RyQVideoWindow::Custom, myVideoWidth, true);
  // Lifts the small minimum set by the window's constructor. It holds until the window's size
  // timer fires and updateResizable sets a minimum again.
  myVideoWindow->setMinimumSize(0, 0);
  myStatusLabel->setVideoWindow(myVideoWindow);

  // The layout passed in is the current one, so without the force flag layoutControls would return
  // at once and leave the grid empty.
  layoutControls(myButtonLayout, true);
  // Both arrangements fill three rows and five columns, so the stretch goes to row 2 and column 3.
  // The video box covers that cell either way, which is why the stretch need not be set again when
  // the layout changes.
  myVideoGridLayout->setRowStretch(myVideoGridLayout->rowCount() - 1, 3);
  myVideoGridLayout->setColumnStretch(myVideoGridLayout->columnCount() - 2, 3);

  myVideoPopup = new QMenu(myParentWidget);
  myButtonsPopup = new QMenu(myVideoPopup);
  connect(myVideoPopup, &QMenu::aboutToShow, this,
          &RyQVideoControls::handleVideoPopupAboutToShow);
  // The connection is made to the menu and not to its actions, because handleVideoPopupAboutToShow
  // deletes and recreates the actions each time the popup opens.
  connect(myButtonsPopup, &QMenu::triggered, this,
          [this](QAction *action) { handleButtonsPopupActivated(action->data().toInt()); });
  // The window's own size presets; the free size follows the area's layout.
  myVideoWindow->addVideoSizeMenu(myVideoPopup, -1, true);
  // The button count is looked at once, here; without buttons there is nothing to customize and
  // the entry is left out.
  if (myToolBar->getButtonCount() > 0)
  {
    QAction *customize = myVideoPopup->addAction(tr("Customize..."));
    customize->setData(CUSTOMIZE_ID);
    connect(customize, &QAction::triggered, this,
            [this] { handleVideoPopupActivated(CUSTOMIZE_ID); });
  }
  // The filter watches the container. A context menu event over the picture does not get here by
  // propagation, because RyQVideoWindow accepts it; the right button there belongs to the pan and
  // tilt handler.
  myVideoContainer->installEventFilter(
    new RyQContextMenuEventFilter(myVideoPopup, myVideoContainer, this));
}

// Builds the scrollable settings area around exactly one of two boxes, so one of mySliderBox and
// myCameraBox stays null. Expects the camera data to exist, which the constructor has checked.
void RyQVideoControls::buildControlsArea(bool isAbsoluteOffered)
{
  RyQCameraData *camera = RyQEnv::getIt()->getToolkit(myRobotId)->getCameraData(myCameraName);
  myControlsContainer = new RyQScrollView(myParentWidget, nullptr, Qt::WindowFlags(), true);
  connect(myControlsContainer, &RyQScrollView::collapsed, this,
          &RyQVideoControls::handleControlsCollapsed);
  myControlsContainer->setMinimumSize(0, 22);
  myControlsContainer->setWidgetResizable(true);
  myControlsContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Created without a parent; setWidget hands it to the scroll view at the end, once its layout
  // has been filled.
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  if (camera->hasCameraInfo())
  {
    mySliderBox = new RyQCameraSliderBox(camera, box);
    mySliderBox->setMinimumSize(0, 0);
    // The sliders are usable only if the robot takes absolute camera commands. setRobotId decides
    // this afresh for the new robot.
    mySliderBox->setEnabled(isAbsoluteOffered);
    layout->addWidget(mySliderBox);
  }
  else
  {
    myCameraBox = new RyQCameraBox(camera, box, 1);
    layout->addWidget(myCameraBox);
  }
  box->setMinimumSize(0, 0);
  myControlsContainer->setWidget(box);
}

// Needs myVideoWindow. Handlers kept in unique_ptr members end with this object, while the axis
// handler makes itself a child of the video window and ends with that.
void RyQVideoControls::addHandlers(bool isDriveOffered, bool isPointOffered)
{
  if (isDriveOffered)
  {
    RyQArrowKeys::getIt()->addArrowKeyWidget(CAMERA_ARROW_KEY_MODE, myVideoWindow);
    // Up and Down serve two handlers: with the zoom modifier they zoom, and with no modifier they
    // tilt. The modifier is read from the preferences once, here.
    const int zoomState = RyQEnv::getIt()->getKeyboardUserPrefs()->getZoomState();
    myZoomKeyHandler = std::make_unique<RyQCameraKeyZoomHandler>(
      RyQKeys::KEY_UP, zoomState, RyQKeys::KEY_DOWN, zoomState, RyQKeys::KEY_BUTTON_MASK);
    myPanTiltKeyHandler = std::make_unique<RyQCameraKeyPanTiltHandler>(
      RyQKeys::KEY_UP, 0, RyQKeys::KEY_DOWN, 0, RyQKeys::KEY_RIGHT, 0, RyQKeys::KEY_LEFT, 0,
      RyQKeys::KEY_BUTTON_MASK);
    myResetKeyHandler = std::make_unique<RyQCameraKeyResetHandler>(
      'R', RyQKeys::CONTROL_BUTTON, RyQKeys::KEY_BUTTON_MASK);
    // Every key press goes to all three handlers, and each gets its own key and modifier
    // combination to pick from the stream.
    connect(myVideoWindow, &RyQVideoWindow::keyPressed, myPanTiltKeyHandler.get(),
            &RyQCameraKeyPanTiltHandler::handleKeyPressed);
    connect(myVideoWindow, &RyQVideoWindow::keyPressed, myZoomKeyHandler.get(),
            &RyQCameraKeyZoomHandler::handleKeyPressed);
    connect(myVideoWindow, &RyQVideoWindow::keyPressed, myResetKeyHandler.get(),
            &RyQCameraKeyResetHandler::handleKeyPressed);
    auto *wheel = new RyQCameraWheelZoomHandler(myVideoWindow, 0);
    connect(myVideoWindow, &RyQVideoWindow::wheeled, wheel,
            &RyQCameraWheelZoomHandler::handleWheeled);
  }
  if (isPointOffered)
  {
    // Two handlers share the left button. This one wants Ctrl held down; the next one wants no
    // modifier and starts inactive, so that a plain click does not move the camera until the tool
    // bar switches pointing on through handlePointToggled.
    myPointModeHandler = std::make_unique<RyQCameraMousePointHandler>(
      myVideoWindow, RyQKeys::LEFT_BUTTON, RyQKeys::CONTROL_BUTTON);
    myMousePointHandler =
      std::make_unique<RyQCameraMousePointHandler>(myVideoWindow, RyQKeys::LEFT_BUTTON, 0);
    myMousePointHandler->setActive(false);
    myMousePanTiltHandler =
      std::make_unique<RyQCameraMousePanTiltHandler>(myVideoWindow, RyQKeys::RIGHT_BUTTON, 0);
    myPointModeHandler->connectToVideo();
    myMousePointHandler->connectToVideo();
    myMousePanTiltHandler->connectToVideo();
    myModeFilter = std::make_unique<RyQVideoWindowModeFilter>(myVideoWindow);
    // Installed on the application, the filter also sees events bound for other widgets. That is
    // why the destructor has to reach for qApp to remove it.
    qApp->installEventFilter(myModeFilter.get());
  }
  // Added whatever commands the robot offers, since the axes are only drawn over the picture and
  // nothing is sent to the camera.
  auto *axes = new RyQVideoKeyToggleAxisHandler(myVideoWindow, 'A', RyQKeys::CONTROL_BUTTON,
                                                RyQKeys::KEY_BUTTON_MASK);
  connect(myVideoWindow, &RyQVideoWindow::keyPressed, axes,
          &RyQVideoKeyToggleAxisHandler::handleKeyPressed);
  myVideoWindow->setWhatsThis(helpText(isPointOffered));
}

// Builds the rich text for "What's This?". The section on pointing is added only when the handlers
// for it were created too.
QString RyQVideoControls::helpText(bool isPointOffered)
{
  const QString zoomName = RyQKeyboardUserPrefs::getModifierText(
    RyQEnv::getIt()->getKeyboardUserPrefs()->getZoomState());
  // The hyphen belongs to the prefix. A modifier named "Shift" gives "Shift-Up arrow", and a null
  // name gives just "Up arrow".
  const QString zoomKey = zoomName.isNull() ? QString() : zoomName + tr("-");
  QString text =
    tr("<p align=center><b>%1</b></p>The camera may be panned, tilted, and zoomed using the "
       "mouse, the joystick, or the keyboard.<p><b>Mouse</b><ol><li>Transfer focus to the video "
       "image using the tab key or by clicking on it. </li><li>Pan by moving the mouse while "
       "holding down the right mouse button.</li><li>Zoom in by moving the mouse wheel forward; "
       "zoom out by moving the mouse wheel back.</li></ol><b>Joystick</b><ol><li>Click on the "
       "Joystick button on the camera tool bar. </li><li>Pan and tilt by moving the "
       "joystick.</li><li>Zoom in by pressing Button 2 on the joystick; zoom out by pressing "
       "Button 3.</li></ol><b>Keyboard</b><ol><li>Transfer focus to the video image using the "
       "tab key or by clicking on it. </li><li>Pan using the Left and Right arrow "
       "keys.</li><li>Tilt using the Down and Up arrow keys.</li><li>Zoom in by pressing %2Up "
       "arrow; zoom out by pressing %3Down arrow.</li></ol><p>")
      .arg(tr("Video"), zoomKey, zoomKey);
  if (isPointOffered)
  {
    const QString cursor = RyQEnv::getIt()->iconPath() + "cursors/camera_point_cursor.png";
    const QString mode =
      tr("<p><img src=\"%3\"><b>  \"Point Camera\" Mode</b></p><p>  Enter this mode by "
         "<i>first</i> pressing the %1 key and holding it down.  Click on the video window with "
         "the left mouse button to point the camera at the clicked location.  Exit the mode by "
         "releasing the %2 key.</p>")
        .arg("Ctrl", "Ctrl", cursor.toHtmlEscaped());
    text += tr("<p align=center><b>Special Video Modes</b></p>%1").arg(mode);
  }
  return text;
}

// Does nothing without a video area. An empty name clears the text, as happens when setRobotId
// finds no camera.
void RyQVideoControls::setTitle(const QString &displayName)
{
  if (myTitleLabel == nullptr)
    return;
  if (displayName.isEmpty())
  {
    myTitleLabel->setText(QString());
  }
  else
  {
    myTitleLabel->setText(tr("%1: ").arg(displayName));
    // The minimum width only ever grows. If one title needs 90 pixels and the next needs 40, the
    // label keeps 90, so the status label beside it does not jump when cameras change.
    if (myTitleLabel->sizeHint().width() > myTitleLabel->minimumWidth())
      myTitleLabel->setMinimumWidth(myTitleLabel->sizeHint().width());
  }
  myTitleLabel->adjustSize();
  myTitleLabel->updateGeometry();
}

// Puts the four widgets into the grid for the given layout. The force flag is for calls where the
// layout value is unchanged but the widgets are new, or their size or visibility has changed.
void RyQVideoControls::layoutControls(int buttonLayout, bool isForced)
{
  if (buttonLayout == myButtonLayout && !isForced)
    return;
  myButtonLayout = buttonLayout;
  if (!RYQ_ASSERT(myVideoGridLayout != NULL))
    return;
  // The widgets are taken out before being added again, so that none of them is left with an item
  // in its old cell. Removing does not hide or delete a widget.
  for (QWidget *widget : {static_cast<QWidget *>(myTitleLabel),
                          static_cast<QWidget *>(myStatusLabel),
                          static_cast<QWidget *>(myToolBar), myVideoBox})
    myVideoGridLayout->removeWidget(widget);
  const int lastRow = 2;
  const int lastColumn = 4;
  // Row 0 holds the title in columns 0 and 1, the status label in column 2 and the tool bar in
  // column 4. The video box takes rows 1 and 2 across all five columns.
  if (buttonLayout == BUTTONS_ON_TOP)
  {
    myTitleLabel->show();
    myVideoGridLayout->addWidget(myTitleLabel, 0, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    myVideoGridLayout->addWidget(myStatusLabel, 0, 2);
    myToolBar->setOrientation(Qt::Horizontal);
    myVideoGridLayout->addWidget(myToolBar, 0, lastColumn, Qt::AlignRight | Qt::AlignVCenter);
    myVideoGridLayout->addWidget(myVideoBox, 1, 0, lastRow, lastColumn + 1);
  }
  else
  {
    // On the side there is no room for a title, so it is hidden and stays out of the grid. The
    // tool bar and the status label share column 0, at its top and bottom, and the video box takes
    // columns 1 to 4 over all three rows.
    myTitleLabel->hide();
    myVideoGridLayout->addWidget(myStatusLabel, lastRow, 0, Qt::AlignHCenter | Qt::AlignBottom);
    myToolBar->setOrientation(Qt::Vertical);
    myVideoGridLayout->addWidget(myToolBar, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    myVideoGridLayout->addWidget(myVideoBox, 0, 1, lastRow + 1, lastColumn);
  }
  myVideoGridLayout->invalidate();
}

void RyQVideoControls::setActions(RyQActionsCamera *cameraActions,
                                  RyQActionsJoystick *joystickActions)
{
  if (myToolBar != nullptr)
    myToolBar->setActions(cameraActions, joystickActions);
}

// Null when the camera had no video data at construction. The same holds for the video window and
// the tool bar.
QWidget *RyQVideoControls::getVideoContainer() { return myVideoContainer; }
QWidget *RyQVideoControls::getControlsContainer() { return myControlsContainer; }
RyQVideoWindow *RyQVideoControls::getVideoWindow() { return myVideoWindow; }
RyQMiniToolBarVideo *RyQVideoControls::getToolBar() { return myToolBar; }
// Null until "Customize..." is chosen for the first time.
RyQCustomizeToolBarDialog *RyQVideoControls::getCustomizeDialog() { return myCustomizeDialog; }

int RyQVideoControls::getVideoHeightForWidth(int width)
{
  return myVideoWindow != nullptr ? myVideoWindow->heightForWidth(width) : 0;
}

int RyQVideoControls::getControlsHeight()
{
  return myControlsContainer != nullptr ? myControlsContainer->sizeHint().height() : 0;
}

// Asks for visibility relative to the parent, so the answer is true for controls that are switched
// on even while the parent itself is hidden.
bool RyQVideoControls::areControlsVisible()
{
  return myControlsContainer != nullptr && myControlsContainer->isVisibleTo(myParentWidget);
}

// Passes null data to the widgets if the robot or its camera cannot be found. The widgets are
// neither created nor destroyed here, so what was built for the first robot stays.
void RyQVideoControls::setRobotId(int robotId)
{
  myRobotId = robotId;
  // Cleared first, so that a lookup that stops at any step leaves the name empty and the data
  // pointers null.
  myCameraName = QString();
  RyQCameraData *camera = nullptr;
  RyQVideoData *video = nullptr;
  QString displayName;
  RyQRobotToolkit *toolkit =
    robotId != RyQ::NULL_ROBOT_ID ? RyQEnv::getIt()->getToolkit(robotId) : nullptr;
  RyQCameraCollectionData *cameras =
    toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
  if (cameras != nullptr)
  {
    const QStringList names = cameras->getCameraNames();
    // The index may not fit the new robot: index 2 with only two cameras fails the test, and the
    // name stays empty.
    if (myCameraIndex >= 0 && myCameraIndex < names.size())
      myCameraName = names.at(myCameraIndex);
    if (!myCameraName.isEmpty())
    {
      camera = toolkit->getCameraData(myCameraName);
      video = cameras->getVideoData(myCameraName);
      displayName = cameras->getDisplayName(myCameraName);
    }
  }
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  const bool isAbsoluteOffered =
    commander != nullptr && !myCameraName.isEmpty() &&
    commander->isCameraCommandAvailable(RyQRobotCommander::SET_CAMERA_ABSOLUTE, myCameraName);
  setTitle(displayName);
  if (myVideoWindow != nullptr)
    myVideoWindow->setVideoData(video);
  if (mySliderBox != nullptr)
  {
    mySliderBox->setCameraData(camera);
    mySliderBox->setEnabled(isAbsoluteOffered);
  }
  if (myCameraBox != nullptr)
    myCameraBox->setCameraData(camera);
  if (myStatusLabel != nullptr)
    myStatusLabel->setVideoData(video);
  // Forced, because the layout value is the same as before while the title may have changed its
  // width.
  if (myVideoGridLayout != nullptr)
    layoutControls(myButtonLayout, true);
  // Depends on the robot id alone and not on whether a camera was found.
  setEnabled(robotId != RyQ::NULL_ROBOT_ID);
}

// Enabling the container does not enable a slider box that was itself disabled, because Qt keeps a
// child's explicit disabled state.
void RyQVideoControls::setEnabled(bool isEnabled)
{
  if (myControlsContainer != nullptr)
    myControlsContainer->setEnabled(isEnabled);
  if (myToolBar != nullptr)
    myToolBar->setEnabled(isEnabled);
}

// The slider box stays and is told to show or hide its details, whereas the camera box is shown or
// hidden as a whole.
void RyQVideoControls::setDetailsVisible(bool isVisible)
{
  if (mySliderBox != nullptr)
    mySliderBox->setDetailsVisible(isVisible);
  if (myCameraBox != nullptr)
    myCameraBox->setVisible(isVisible);
}

// Goes through the tool bar instead of the container, so that the two stay in step; the container
// follows in handleShowControlsToggled.
void RyQVideoControls::setControlsVisible(bool isVisible)
{
  if (!RYQ_ASSERT(myToolBar != NULL))
    return;
  myToolBar->setShowControls(isVisible);
}

void RyQVideoControls::handleControlsCollapsed()
{
  if (myToolBar != nullptr)
    myToolBar->setShowControls(false);
}

// Rebuilds the button submenu each time the popup opens, because its texts depend on which tool
// bar buttons are visible at that moment.
void RyQVideoControls::handleVideoPopupAboutToShow()
{
  if (!RYQ_ASSERT((myVideoPopup != NULL) && (myButtonsPopup != NULL)))
    return;
  // Taken out before the insertion below, so that the first action found there is another entry
  // and not the submenu's own.
  myVideoPopup->removeAction(myButtonsPopup->menuAction());
  myButtonsPopup->clear();
  bool isAnyShown = false;
  for (int i = 0; myToolBar != nullptr && i < myToolBar->getButtonCount(); ++i)
    isAnyShown = isAnyShown || myToolBar->isButtonVisible(i);
  // With no button visible, the layout only decides whether the title appears, so the same two
  // choices are worded "Show" and "Hide" under "Camera Title".
  const QString texts[2] = {isAnyShown ? tr("On Top") : tr("Show"),
                            isAnyShown ? tr("On Side") : tr("Hide")};
  for (int i = 0; i < 2; ++i)
  {
    QAction *action = myButtonsPopup->addAction(texts[i]);
    // The ids are 100 and 101. The loop index doubles as the layout value, so the check mark is
    // right only while BUTTONS_ON_TOP is 0 and BUTTONS_ON_SIDE is 1.
    action->setData(POPUP_ID + i);
    action->setCheckable(true);
    action->setChecked(myButtonLayout == i);
  }
  myButtonsPopup->setTitle(isAnyShown ? tr("Button Layout") : tr("Camera Title"));
  QAction *first = myVideoPopup->actions().isEmpty() ? nullptr : myVideoPopup->actions().first();
  // A null first action makes Qt append the submenu, which covers an empty popup.
  myVideoPopup->insertMenu(first, myButtonsPopup);
}

void RyQVideoControls::handleButtonsPopupActivated(int id)
{
  if (!RYQ_ASSERT(myMainWindowPrefs != NULL) || !RYQ_ASSERT(id >= POPUP_ID))
    return;
  // Id 100 stores true and 101 stores false; higher ids are ignored. The grid is not touched here
  // but in handleMainWindowPrefsChanged.
  if (id == POPUP_ID || id == POPUP_ID + 1)
    myMainWindowPrefs->setHorizontalCameraButtons(id == POPUP_ID);
}

void RyQVideoControls::handleVideoPopupActivated(int id)
{
  if (id != CUSTOMIZE_ID)
    return;
  if (!RYQ_ASSERT(myToolBar != NULL))
    return;
  // The dialog is created on first use and then reused, with the title composed that first time.
  // It is not modal and may already be open behind other windows, hence the raise after the show.
  if (myCustomizeDialog == nullptr)
  {
    RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
    RyQCameraCollectionData *cameras =
      toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
    const QString displayName =
      cameras != nullptr ? cameras->getDisplayName(myCameraName) : QString();
    myCustomizeDialog = new RyQCustomizeToolBarDialog(
      tr("%1 - Customize %2 Buttons").arg(RyQEnv::getIt()->getAppName(), displayName),
      QList<RyQHasToolButtons *>{myToolBar}, myVideoContainer, "customizeVideoButtons", false);
    myCustomizeDialog->setModal(false);
  }
  myCustomizeDialog->show();
  myCustomizeDialog->raise();
}

void RyQVideoControls::handleMainWindowPrefsChanged()
{
  if (!RYQ_ASSERT(myMainWindowPrefs != NULL))
    return;
  // Not forced: the signal does not say which preference changed, and layoutControls returns early
  // if the button layout is still the same.
  if (myVideoGridLayout != nullptr)
    layoutControls(myMainWindowPrefs->isHorizontalCameraButtons() ? BUTTONS_ON_TOP
                                                                  : BUTTONS_ON_SIDE,
                   false);
}

void RyQVideoControls::handleToolBarLayoutChanged()
{
  if (!RYQ_ASSERT(myToolBar != NULL))
    return;
  bool isAnyShown = false;
  for (int i = 0; i < myToolBar->getButtonCount(); ++i)
    isAnyShown = isAnyShown || myToolBar->isButtonVisible(i);
  // A tool bar with no visible button is hidden altogether. The layout is then forced, since its
  // value has not changed but the space needed has.
  myToolBar->setVisible(isAnyShown);
  if (myVideoGridLayout != nullptr)
    layoutControls(myButtonLayout, true);
}

void RyQVideoControls::handleShowControlsToggled(bool isShown)
{
  if (!RYQ_ASSERT(myControlsContainer != NULL))
    return;
  myControlsContainer->setVisible(isShown);
}

void RyQVideoControls::handlePointToggled(bool isOn)
{
  // This handler exists only if the robot takes the point command, so the toggle is not expected
  // without it.
  if (!RYQ_ASSERT(myMousePointHandler != NULL))
    return;
  // Stops a repeated signal with the same state from setting the handler and the cursor again.
  if (isOn == myMousePointHandler->isActive())
    return;
  myMousePointHandler->setActive(isOn);
  if (myModeFilter != nullptr)
    myModeFilter->setPointCursorOn(isOn);
}
