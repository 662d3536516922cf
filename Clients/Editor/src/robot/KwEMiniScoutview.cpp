/*
 * Builds a robot pane around one vertical splitter and keeps it in step with the robot's
 * connection, the active edit window and the joystick. The constructor makes the action sets
 * first, then the boxes that use them, then the video controls of the cameras; layoutSplitter and
 * handleControlsVisibleChanged rely on that order of panes. Listening, window activation and a
 * lost connection all go through setJoystickModesEnabled, so one flag tells whether this pane's
 * modes are in the joystick. Without a toolkit the constructor stops early and later members stay
 * null, which is why several methods test for them.
 */
#include "KwEMiniScoutview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <QtDebug>

#include "KwEActionsMap.h"
#include "KwEActionsRoute.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapViewModeManager.h"
#include "KwERobotControlBox.h"
#include "KwERobotLostStatusDialog.h"
#include "KwETaskMonitorBox.h"
#include "KwETaskMonitorRobot.h"
#include "RyQAction.h"
#include "RyQActionsCamera.h"
#include "RyQActionsJoystick.h"
#include "RyQActionsRobot.h"
#include "RyQAudioData.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraJoystick.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQJoystick.h"
#include "RyQLabel.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQRobotCommander.h"
#include "RyQRobotJoystick.h"
#include "RyQRobotRatioJoystick.h"
#include "RyQRobotToolkit.h"
#include "RyQVideoControls.h"

namespace
{
// The map action set's index in the main window's table.
const int MAP_ACTION_SET = 4;
const int ROUTE_ACTION_SET = 7;
// In pixels. A pane no larger than this in either direction counts as not laid out yet, and
// layoutSplitter leaves it alone.
const int MIN_SIZED = 50;
const int VIDEO_SHRINK_STEP = 10;
} // namespace

KwEMiniScoutview::KwEMiniScoutview(int robotId, QWidget *editWindow, QObject *,
                                   QObject *mainWindowPrefs, QWidget *parent, const char *name)
  : QWidget(parent),
    myEditWindowPtr(qobject_cast<KwEEditMapWindow *>(editWindow)),
    myRobotId(robotId),
    myMainWindowPrefs(mainWindowPrefs)
{
  if (name != nullptr)
    setObjectName(name);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setEnabled(robotId != RyQ::NULL_ROBOT_ID);
  if (myEditWindowPtr && myEditWindowPtr->modeManager() != nullptr)
    myEditWindowPtr->modeManager()->setRobotId(robotId);

  myRobotActions = new RyQActionsRobot(robotId, KwEMainWindow::peekIt(), this, true);
  // Come Here looks for the nearest goal in the map beside the pane too:
  // the pane opens for the map the robot's configuration names, which the
  // robot's toolkit may not know (a robot that does not tell its map's
  // name).
  QPointer<KwEEditMapWindow> window = myEditWindowPtr;
  // The function may be called after the edit window has gone. It captures a guarded pointer, not
  // this or a raw pointer, so it then answers null.
  myRobotActions->setMapSource(
      [window]() -> RyQMapData * { return window ? window->mapData() : nullptr; });
  myCameraActions = new RyQActionsCamera(robotId, this, true);
  myJoystickActions = new RyQActionsJoystick(robotId, this, true);

  // The line that says the robot is gone, hidden while it is connected.
  myGoneBox = new QWidget(this);
  auto *goneLayout = new QHBoxLayout(myGoneBox);
  goneLayout->setContentsMargins(6, 6, 6, 6);
  myGoneLabel = new RyQLabel(myGoneBox);
  myGoneLabel->setTextFormat(Qt::PlainText);
  myGoneLabel->setWordWrap(true);
  goneLayout->addWidget(myGoneLabel, 1);
  myReconnectButton = new QPushButton(tr("&Reconnect"), myGoneBox);
  myReconnectButton->setObjectName("reconnectBtn");
  connect(myReconnectButton, &QPushButton::clicked, this, &KwEMiniScoutview::handleReconnect);
  goneLayout->addWidget(myReconnectButton);
  layout->addWidget(myGoneBox);
  myGoneBox->hide();

  mySplitter = new QSplitter(Qt::Vertical, this);
  // Thins the handle by two pixels but keeps at least one to grab: a width of 5 becomes 3, and a
  // width of 2 becomes 1.
  mySplitter->setHandleWidth(qMax(1, mySplitter->handleWidth() - 2));
  layout->addWidget(mySplitter, 1);

  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  // From here on a toolkit is needed. Without one the pane keeps an empty splitter and has no
  // boxes, lost-robot dialog, connections or help text.
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  myToolkit = toolkit;
  // A robot without cameras has no camera collection: it still gets its
  // tasks and controls, only no camera rows.
  RyQCameraCollectionData *cameraCollection = toolkit->getCameraCollectionData();

  // A widget made with the splitter as its parent becomes its next pane, so the order of creation
  // is the order on screen: tasks, robot controls, then video and controls camera by camera.
  myTaskMonitorBox = new KwETaskMonitorBox(myEditWindowPtr.data(), mySplitter);
  mySplitter->setStretchFactor(mySplitter->indexOf(myTaskMonitorBox), 1);
  myRobotControlBox = new KwERobotControlBox(robotId, myRobotActions, myJoystickActions,
                                             myEditWindowPtr.data(), mySplitter);
  // The control box made the robot actions it shows: bound now, each
  // follows its command and the robot's docking, waiting and sound.
  myRobotActions->setRobotId(robotId);
  KwETaskMonitorRobot *robotMonitor = myTaskMonitorBox->addRobotMonitor(robotId);
  if (robotMonitor != nullptr)
    connect(myRobotControlBox, &KwERobotControlBox::goToLocalOnlyGoalSent, robotMonitor,
            &KwETaskMonitorRobot::handleGoToLocalOnlyGoalSent);

  auto *mainPrefs = qobject_cast<RyQMainWindowUserPrefs *>(mainWindowPrefs);
  const QStringList cameras =
      cameraCollection != nullptr ? cameraCollection->getCameraNames() : QStringList();
  for (const QString &camera : cameras)
  {
    // A camera that is named but lacks its video data or its camera data gets neither a task row
    // nor controls.
    if (cameraCollection->getVideoData(camera) == nullptr ||
        toolkit->getCameraData(camera) == nullptr)
      continue;
    myTaskMonitorBox->addCameraMonitor(robotId, camera);
    auto *controls = new RyQVideoControls(robotId, camera, mainPrefs, mySplitter, 0);
    controls->setActions(myCameraActions, myJoystickActions);
    myVideoControlsList.append(controls);
    if (QWidget *video = controls->getVideoContainer())
      mySplitter->setStretchFactor(mySplitter->indexOf(video), 1);
    if (QWidget *area = controls->getControlsContainer())
    {
      const int index = mySplitter->indexOf(area);
      mySplitter->setStretchFactor(index, 1);
      mySplitter->setCollapsible(index, true);
    }
    connect(controls, &RyQVideoControls::controlsVisibleChanged, this,
            &KwEMiniScoutview::handleControlsVisibleChanged);
  }
  myTaskMonitorBox->addMakeGoalButton(robotId);
  myTaskMonitorBox->finishLayout();
  // If the pane is still too small this does nothing, and resizeEvent tries again once there is
  // room.
  layoutSplitter();

  const QString appName = RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
  myLostStatusDialog = new KwERobotLostStatusDialog(appName, robotId, myEditWindowPtr.data());

  // The connection of the robot: lost, the monitor says so.
  connect(toolkit, SIGNAL(connectionChanged(int, bool)), this,
          SLOT(handleConnectionChanged(int, bool)));
  // A toolkit that is deleted counts as a lost connection. Having this as the context object drops
  // the function when the pane goes first.
  connect(toolkit, &QObject::destroyed, this,
          [this]() { handleConnectionChanged(myRobotId, false); });
  // The signal tells only of changes, so a robot already disconnected when the pane opens has to
  // be asked about here.
  if (!toolkit->isConnected())
    showRobotGone(true);

  if (KwEMainWindow *main = KwEMainWindow::peekIt())
  {
    connect(main, &KwEMainWindow::editWindowActivated, this,
            &KwEMiniScoutview::handleEditWindowActivated);
    // The window may have become active before the connection above was made, so its present state
    // is taken over by hand.
    handleEditWindowActivated(main->activeEditWindow());
  }
  buildWhatsThis();
}

KwEMiniScoutview::~KwEMiniScoutview()
{
  // The joystick is shared and outlives the pane, so the modes added for this robot have to be
  // taken out before the pane goes.
  setJoystickModesEnabled(false);
  stopVoice();
  // The dialog is the edit window's child; it goes with the monitor.
  delete myLostStatusDialog.data();
}

int KwEMiniScoutview::robotId()
{
  return myRobotId;
}

void KwEMiniScoutview::setEnabled(bool isEnabled)
{
  QWidget::setEnabled(isEnabled);
}

bool KwEMiniScoutview::isRobotGone() const
{
  // Asks whether the box itself is hidden, not whether it is visible on screen, so the answer
  // stays right while the whole pane is out of sight.
  return myGoneBox != nullptr && !myGoneBox->isHidden();
}

void KwEMiniScoutview::setListening(bool isListening)
{
  if (isListening)
  {
    setJoystickModesEnabled(true);
    if (myLostStatusDialog)
      myLostStatusDialog->setListening(true);
    return;
  }
  setJoystickModesEnabled(false);
  stopVoice();
  // The dialog belongs to the edit window, so hiding the pane would not take it off the screen; it
  // is hidden here explicitly.
  if (myLostStatusDialog)
  {
    myLostStatusDialog->setListening(false);
    myLostStatusDialog->hide();
  }
}

void KwEMiniScoutview::stopVoice()
{
  // Without the pane the user has no Listen or Talk to end the sound with.
  // Only a robot with a voice row has audio made for it.
  RyQRobotToolkit *toolkit = myToolkit.data();
  if (myRobotControlBox == nullptr || myRobotControlBox->voiceBox() == nullptr ||
      toolkit == nullptr || toolkit->isShutdownStarted())
    return;
  RyQAudioData *audio = toolkit->getAudioData();
  if (audio == nullptr)
    return;
  if (audio->isListening())
    audio->setListening(false);
  if (audio->isTalking())
    audio->setTalking(false);
}

// Repeated calls do no harm: the flag lets the modes be added once, and they are cleared only when
// this pane has added them, so a pane that is not in use leaves the joystick's modes alone.
void KwEMiniScoutview::setJoystickModesEnabled(bool isEnabled)
{
  RyQJoystick *joystick = RyQJoystick::getIt();
  if (!RYQ_ASSERT(joystick != NULL))
    return;
  if (isEnabled)
  {
    // A robot whose connection has gone is driven by nothing.
    if (myIsJoystickModesAdded || isRobotGone())
      return;
    addJoystickModes();
    myIsJoystickModesAdded = true;
    return;
  }
  if (!myIsJoystickModesAdded)
    return;
  joystick->clearModes(true);
  myIsJoystickModesAdded = false;
}

void KwEMiniScoutview::addJoystickModes()
{
  RyQJoystick *joystick = RyQJoystick::getIt();
  RyQRobotToolkit *toolkit = myToolkit.data();
  // A robot gone, or one that takes no commands, is driven by nothing.
  RyQRobotCommander *commander =
      toolkit != nullptr ? RyQRobotCommander::getIt(myRobotId) : nullptr;
  if (joystick == nullptr || commander == nullptr)
    return;
  joystick->setRobotId(myRobotId);
  // Ratio driving is preferred: a robot that offers both commands gets only the ratio mode. A
  // robot with neither can still get camera modes below.
  if (commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE))
  {
    joystick->addMode(new RyQRobotRatioJoystick());
    // A mode is made current only when a joystick is plugged in; otherwise it is just registered.
    if (joystick->isConnected())
      joystick->setCurrentMode(RyQRobotRatioJoystick::MODE_ID);
  }
  else if (commander->isCommandAvailable(RyQRobotCommander::DRIVE))
  {
    joystick->addMode(new RyQRobotJoystick());
    if (joystick->isConnected())
      joystick->setCurrentMode(RyQRobotJoystick::MODE_ID);
  }
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  if (cameras == nullptr)
    return;
  for (const QString &camera : cameras->getCameraNames())
  {
    if (!commander->isCameraCommandAvailable(RyQRobotCommander::DRIVE_CAMERA, camera))
      continue;
    auto *mode = new RyQCameraJoystick(camera);
    joystick->addMode(mode);
    // Taken only while the current mode id is 0, so a camera mode does not push out a mode with
    // another id that is already current, such as a driving mode chosen above.
    if (joystick->isConnected() && joystick->getCurrentModeId() == 0)
      joystick->setCurrentMode(mode->modeId());
  }
}

void KwEMiniScoutview::handleEditWindowActivated(QWidget *window)
{
  // Null is tested separately: once the edit window has gone its guarded pointer is null too, and
  // the two would compare equal.
  if (window != myEditWindowPtr.data() || window == nullptr)
  {
    setJoystickModesEnabled(false);
    return;
  }
  // True when the pane would show if the window did, so a window still coming up counts, while a
  // pane hidden inside its window gets no joystick.
  setJoystickModesEnabled(isVisibleTo(window));
}

void KwEMiniScoutview::setInitialFocus()
{
  // Without cameras the focus stays where it is.
  if (myVideoControlsList.isEmpty())
    return;
  if (QWidget *video = myVideoControlsList.first()->getVideoContainer())
    video->setFocus();
}

void KwEMiniScoutview::resizeEvent(QResizeEvent *event)
{
  QWidget::resizeEvent(event);
  // Stored before the layout, because the height of each video is worked out from this width.
  myWidth = event->size().width();
  // Only until the first successful layout. Later resizes are left to the splitter, so sizes the
  // user has dragged are not thrown away.
  if (!myIsSplitterSized && myWidth > 0)
    layoutSplitter();
}

// Collects one wanted height per pane, in the splitter's own order, and shrinks the first video
// when the sum is too tall. A pane left out or added out of order would shift all the heights
// after it.
void KwEMiniScoutview::layoutSplitter()
{
  if (!RYQ_ASSERT(mySplitter != NULL))
    return;
  // Returns before the flag is set, so the next resize tries again.
  if (height() <= MIN_SIZED || width() <= MIN_SIZED)
    return;
  myIsSplitterSized = true;
  QList<int> sizes;
  int firstVideo = -1;
  for (QWidget *box : {static_cast<QWidget *>(myTaskMonitorBox),
                       static_cast<QWidget *>(myRobotControlBox)})
  {
    if (box == nullptr)
      continue;
    box->adjustSize();
    sizes.append(box->sizeHint().height());
  }
  for (RyQVideoControls *controls : myVideoControlsList)
  {
    if (controls->getVideoContainer() != nullptr)
    {
      // The size of the list before the append is the index the video is about to get, 2 when both
      // boxes are there.
      if (firstVideo < 0)
        firstVideo = sizes.size();
      sizes.append(controls->getVideoHeightForWidth(myWidth));
    }
    if (controls->getControlsContainer() != nullptr)
      sizes.append(controls->getControlsHeight());
  }
  int sum = 0;
  for (int size : sizes)
    sum += size;
  if (firstVideo >= 0)
  {
    // Only the first video gives way. With heights 100, 150, 240 and 80 in a pane 500 high, the
    // sum of 570 needs seven steps of 10, and the video ends at 170. The loop also ends when the
    // video has nothing left to give.
    while (sum > height() && sum > 0 && sizes[firstVideo] > 0)
    {
      sum -= VIDEO_SHRINK_STEP;
      sizes[firstVideo] -= VIDEO_SHRINK_STEP;
    }
  }
  // QSplitter keeps its own total height and spreads any surplus or shortage over the panes, so
  // the sum need not match exactly.
  mySplitter->setSizes(sizes);
}

void KwEMiniScoutview::handleControlsVisibleChanged(const QString &cameraName, bool isVisible)
{
  if (!RYQ_ASSERT(mySplitter != NULL) || !isVisible)
    return;
  // Starts at the index of the first camera pane and counts along as the constructor added them.
  // With both boxes and two full cameras, the first video is 2 and its controls 3, the second
  // video 4 and its controls 5. Any new pane above the cameras has to be counted here too.
  int index = (myTaskMonitorBox != nullptr ? 1 : 0) + (myRobotControlBox != nullptr ? 1 : 0);
  RyQVideoControls *target = nullptr;
  int targetIndex = -1;
  for (RyQVideoControls *controls : myVideoControlsList)
  {
    if (!RYQ_ASSERT(controls != NULL))
      continue;
    if (controls->getVideoContainer() != nullptr)
      ++index;
    if (controls->getControlsContainer() != nullptr)
    {
      if (controls->cameraName() == cameraName)
      {
        target = controls;
        targetIndex = index;
        break;
      }
      ++index;
    }
  }
  if (target == nullptr)
    return;
  const int targetSize = target->getControlsHeight();
  QList<int> sizes = mySplitter->sizes();
  // Guards the indexing below in case the splitter holds fewer panes than were counted.
  if (!RYQ_ASSERT(sizes.count() > targetIndex))
    return;
  sizes[targetIndex] = targetSize;
  // The room comes from the pane just above, normally the same camera's video. With controls 80
  // high, a video of 240 drops to 160, while one of 60 keeps its size and the splitter evens out
  // the difference.
  if (targetIndex > 0 && sizes[targetIndex - 1] > targetSize)
    sizes[targetIndex - 1] -= targetSize;
  // Painting is held back while the panes move and then done once, which avoids flicker.
  mySplitter->setUpdatesEnabled(false);
  mySplitter->setSizes(sizes);
  mySplitter->setUpdatesEnabled(true);
  mySplitter->repaint();
}

void KwEMiniScoutview::tellMapActions(bool isShown)
{
  KwEMainWindow *main = KwEMainWindow::peekIt();
  auto *mapActions =
      main != nullptr ? qobject_cast<RyQActionsMap *>(main->getActionSet(MAP_ACTION_SET)) : nullptr;
  // Null when there is no main window or the set at that index is of another kind; then there is
  // nobody to tell.
  if (mapActions != nullptr)
    mapActions->setHideScansWhileMapping(isShown);
}

void KwEMiniScoutview::showEvent(QShowEvent *event)
{
  tellMapActions(true);
  QWidget::showEvent(event);
}

void KwEMiniScoutview::hideEvent(QHideEvent *event)
{
  tellMapActions(false);
  QWidget::hideEvent(event);
}

void KwEMiniScoutview::showRobotGone(bool isGone)
{
  if (myGoneBox == nullptr)
    return;
  if (isGone)
  {
    // When the toolkit is being destroyed the guarded pointer is already clear, so the name has to
    // come from the environment, or stay empty without one.
    const QString name = myToolkit ? myToolkit->getRobotName()
                                   : (RyQEnv::getIt() != nullptr
                                          ? RyQEnv::getIt()->getRobotName(myRobotId)
                                          : QString());
    myGoneLabel->setText(
        tr("The connection to robot %1 has been lost.  The robot cannot be controlled until "
           "it is connected again.")
            .arg(name));
  }
  myGoneBox->setVisible(isGone);
  // Only the splitter is disabled, not the whole pane, so that the Reconnect button above it can
  // still be clicked.
  mySplitter->setEnabled(!isGone);
  // Comes after the box is shown: from then on isRobotGone answers true and
  // setJoystickModesEnabled refuses to add modes. When the connection returns, the modes are not
  // added here but by setListening or the next activation of the window.
  if (isGone)
    setJoystickModesEnabled(false);
}

void KwEMiniScoutview::handleConnectionChanged(int robotId, bool isConnected)
{
  if (robotId != myRobotId)
    return;
  // The dialog hears from here only of losses, not of a connection that comes back.
  if (!isConnected && myLostStatusDialog)
    myLostStatusDialog->handleConnectionChanged(robotId, false);
  // A report of a connection does not clear the message once the toolkit itself has gone, since
  // nothing is left to control the robot through.
  showRobotGone(!isConnected || !myToolkit);
}

void KwEMiniScoutview::handleReconnect()
{
  emit reconnectRequested(myRobotId);
  // Connecting again goes the way the session started: through the route
  // actions' Mini-Scoutview toggle, with all of its checks.
  KwEMainWindow *main = KwEMainWindow::peekIt();
  auto *routes =
      main != nullptr ? qobject_cast<KwEActionsRoute *>(main->getActionSet(ROUTE_ACTION_SET))
                      : nullptr;
  if (routes == nullptr)
    return;
  RyQAction *toggle = routes->getShowMiniScoutviewAction();
  // Checking an action that is already checked changes nothing, so it is switched off first to
  // make the second call a real change. Both calls use only a local pointer; keep members out of
  // here in case switching off ends this pane.
  toggle->setChecked(false);
  toggle->setChecked(true);
}

void KwEMiniScoutview::buildWhatsThis()
{
  // A robot that takes no commands has none of the map's robot modes.
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  // A missing commander counts as no command being available, so the help then names none of the
  // three modes.
  const auto isAvailable = [commander](int type) {
    return commander != nullptr && commander->isCommandAvailable(type);
  };
  RyQEnv *env = RyQEnv::getIt();
  QString cursorPath;
  if (env != nullptr)
  {
    // Asked through the environment, so the pictures are known to exist.
    for (const char *picture : {"go_to_goal.png", "robot_go_to_cursor.png",
                                "robot_loc_to_cursor.png"})
      env->getPixmap(picture, "cursors/");
    cursorPath = env->iconPath() + "cursors/";
  }
  const auto image = [&cursorPath](const char *file) {
    // The path is escaped because an ampersand or a quote in the icon folder's name would break
    // the image tag.
    return QString("<img src=\"%1\">").arg((cursorPath + file).toHtmlEscaped());
  };
  // Each text stays empty when the robot lacks the command, and its place in the help then simply
  // closes up.
  QString goal;
  QString point;
  QString localize;
  if (isAvailable(RyQRobotCommander::GO_TO_GOAL))
    goal = tr("<p>%1<b>  \"Send To Goal\"</b></p><p>  Send the robot to a goal by "
              "double-clicking on the goal in the map.</p>")
               .arg(image("go_to_goal.png"));
  if (isAvailable(RyQRobotCommander::GO_TO_POINT))
    point = tr("<p>%1<b>  \"Send To Point\"</b></p><p>  Send the robot to a point by clicking "
               "on the map with the left mouse button.  Drag the mouse in the direction of the "
               "robot heading that is desired upon arrival at the point.  </p>")
                .arg(image("robot_go_to_cursor.png"));
  if (isAvailable(RyQRobotCommander::LOCALIZE_TO_POINT))
    localize = tr("<p>%1<b>  \"Localize (To Point)\"</b></p><p>  Localize the robot by marking "
                  "its current position and heading on the map with the left mouse button.  "
                  "</p>")
                   .arg(image("robot_loc_to_cursor.png"));
  // The three texts go into one arg call, which replaces all the markers in a single pass. With
  // chained calls, a percent sign and digit in an inserted picture path could be taken for a
  // marker.
  setWhatsThis(
      tr("<p align=center><b>Mini-Scoutview</b></p><p>The Mini-Scoutview pane provides the "
         "ability to interact with the robot in order to facilitate the creation of routes.   It "
         "is only available when the robot's current map is being edited, and it is recommended "
         "that a backup copy of the map be made before using this feature.  </p><p>When "
         "Mini-Scoutview is displayed, most of the map editing features (e.g. erasing points "
         "and adding objects) are disabled.   Generally speaking, the map should be edited as "
         "much as possible before routes are created. </p><p>Mini-Scoutview consists of three "
         "sections:</p><p><b>Current Tasks</b></p><p>The most recent tasks performed by the "
         "robot are described in the Current Tasks section.  </p><p>To add a current task to a "
         "task list, select the editable list to be modified in the Route Builder and then "
         "click the \"Add Task\" button (with the '+' sign) next to the current task.  "
         "Alternatively, drag and drop the current task text to the desired task list "
         "location.  </p><p>The Current Tasks section also contains the \"New Goal at Robot\" "
         "button.  Click on this button to insert a new goal into the map at the robot's "
         "current position. </p><p><p><b>Robot Controls</b></p><p>The Robot Controls provide a "
         "subset of the controls that are available in Scoutview.  Most notably:  "
         "</p>%1%2%3<p><b>Camera Controls</b></p>All of the camera and video controls that are "
         "available in Scoutview are available in Mini-Scoutview.  For more information, "
         "display the \"What's This?\" help text on the actual video window.")
          .arg(goal, point, localize));
}
