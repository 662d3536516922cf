/*
 * Builds the controls for one robot and turns clicks into robot commands or map modes. The
 * constructor asks the robot's commander which commands exist and creates buttons for those alone,
 * so the button pointers may stay null. Drive buttons send a command on press and a zero command
 * on release, with myIsMoving linking the two. The map toggles only switch modes in the window's
 * mode manager, whose robotModeChanged signal comes back to keep them in step; a goal picked on
 * the map is then sent by handleGoalPicked(). Handlers look the commander up again by myRobotId on
 * each call, because the robot may have gone.
 */
#include "KwERobotControlBox.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QtDebug>

#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "KwERobotVoiceBox.h"
#include "RyQAction.h"
#include "RyQActionsJoystick.h"
#include "RyQActionsRobot.h"
#include "RyQAudioData.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQMapData.h"
#include "RyQPoseData.h"
#include "RyQRobotBox.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"
#include "RyQToolButton.h"

namespace
{
// The button row fills at most four columns, one each for Stop and the three toggles. The fifth
// stays free and takes the spare width through the column stretch set in the constructor.
const int GRID_COLUMNS = 5;
// The rows below the Stop button and the map-mode toggles.
const int ACTIONS_ROW = 3;
const int VOICE_ROW = 4;
const int DRIVE_ROW = 5;
} // namespace

KwERobotControlBox::KwERobotControlBox(int robotId, QObject *robotActions,
                                       QObject *joystickActions, QWidget *mapWindow,
                                       QWidget *parent, const char *name)
  : QWidget(parent),
    myRobotId(robotId),
    myMapWindow(qobject_cast<KwEEditMapWindow *>(mapWindow)),
    myRobotActionsPtr(qobject_cast<RyQActionsRobot *>(robotActions)),
    myJoystickActionsPtr(qobject_cast<RyQActionsJoystick *>(joystickActions))
{
  if (name != nullptr)
    setObjectName(name);
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  RyQRobotCommander *commander = toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
  // Without a toolkit or commander the box stays empty: the layout and all buttons remain null and
  // no signal is connected, so callers of the getters have to expect null.
  if (!RYQ_ASSERT((toolkit != NULL) && (commander != NULL)))
    return;
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  myLayout = new QGridLayout(this);
  myLayout->setContentsMargins(6, 6, 6, 6);
  myLayout->setSpacing(4);

  // The robot's name comes from its server: shown as plain text.
  auto *nameLabel = new RyQLabel(tr("Robot %1").arg(toolkit->getRobotName()), this);
  nameLabel->setTextFormat(Qt::PlainText);
  QFont bold = nameLabel->font();
  bold.setWeight(QFont::Bold);
  nameLabel->setFont(bold);
  myLayout->addWidget(nameLabel, 0, 0, 1, GRID_COLUMNS, Qt::AlignHCenter);

  myRobotBox = new RyQRobotBox(toolkit->getRobotData(), this, nullptr, Qt::WindowFlags(),
                               RyQRobotBox::SHOW_STATUS, RyQRobotBox::SHOW_WAIT, QString(), 0);
  myLayout->addWidget(myRobotBox, 1, 0, 1, GRID_COLUMNS);

  const auto isAvailable = [commander](int type) { return commander->isCommandAvailable(type); };
  int column = 0;
  // Buttons take the next free column of grid row 2, so a missing command leaves no gap. For a
  // robot without STOP and GO_TO_POINT, "Send to Goal" lands in column 0 and "Localize" in column
  // 1.
  const auto place = [&](RyQToolButton *button) {
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    myLayout->addWidget(button, 2, column++, Qt::AlignLeft | Qt::AlignVCenter);
  };
  if (isAvailable(RyQRobotCommander::STOP))
  {
    myStopButton = makeButton(this, "stopBtn", "robot_stop.png", tr("Stop robot"), QString(),
                              tr("Stop"), false, SLOT(handleStop()));
    place(myStopButton);
  }
  if (isAvailable(RyQRobotCommander::GO_TO_GOAL))
  {
    myGoToGoalButton = makeButton(this, "goToGoalBtn", "robot_go_to_goal.png",
                                  tr("Send robot to goal double-clicked on map"),
                                  tr("Cancel robot to goal"), tr("Send to Goal"), true,
                                  SLOT(handleGoToGoalToggled(bool)));
    place(myGoToGoalButton);
  }
  if (isAvailable(RyQRobotCommander::GO_TO_POINT))
  {
    myGoToPointButton = makeButton(this, "goToPointBtn", "robot_go_to_point.png",
                                   tr("Send robot to point on map"), tr("Cancel robot to point"),
                                   tr("Send to Point"), true, SLOT(handleGoToPointToggled(bool)));
    place(myGoToPointButton);
  }
  if (isAvailable(RyQRobotCommander::LOCALIZE_TO_POINT))
  {
    myLocalizeButton = makeButton(this, "localizeBtn", "robot_localize_to_point.png",
                                  tr("Localize robot at point on map"),
                                  tr("Cancel robot localization"), tr("Localize"), true,
                                  SLOT(handleLocalizeToggled(bool)));
    place(myLocalizeButton);
  }

  // Needs myLayout, which exists by now, and fills grid rows 3 and 4 between the toggles and the
  // drive row.
  addRobotActions(toolkit);

  auto *driveRow = new QWidget(this);
  auto *driveLayout = new QHBoxLayout(driveRow);
  driveLayout->setContentsMargins(0, 0, 0, 0);
  driveLayout->setSpacing(2);
  driveLayout->addWidget(new RyQLabel(tr("Drive:  "), driveRow));
  if (myJoystickActionsPtr && myJoystickActionsPtr->isDriveRobotAvailable())
    myJoystickActionsPtr->getDriveRobotAction()->addTo(driveRow);
  driveLayout->addWidget(new RyQLabel(QStringLiteral("  "), driveRow));
  // Either drive command is enough for the four buttons; which one they send is settled later in
  // setRobotId().
  if (isAvailable(RyQRobotCommander::DRIVE) || isAvailable(RyQRobotCommander::RATIO_DRIVE))
  {
    // Each entry holds the address of a member pointer, so the loop below can create the button
    // and store it in the right member.
    struct Drive
    {
      RyQToolButton **button;
      const char *icon;
      QString toolTip;
      const char *slot;
    };
    const Drive drives[] = {
        {&myForwardButton, "robot_forward.png", tr("Drive robot forward"),
         SLOT(handleMoveRobotForward())},
        {&myReverseButton, "robot_reverse.png", tr("Drive robot in reverse"),
         SLOT(handleMoveRobotReverse())},
        {&myTurnLeftButton, "robot_turn_left.png", tr("Turn robot left"),
         SLOT(handleTurnRobotLeft())},
        {&myTurnRightButton, "robot_turn_right.png", tr("Turn robot right"),
         SLOT(handleTurnRobotRight())},
    };
    for (const Drive &drive : drives)
    {
      // The null slot keeps makeButton() from connecting clicked(), which would come only after
      // the release. Driving hangs on pressed() and released() instead, so the robot moves while
      // the button is held.
      RyQToolButton *button =
          makeButton(driveRow, "driveBtn", drive.icon, drive.toolTip, QString(), QString(),
                     false, nullptr);
      connect(button, SIGNAL(pressed()), this, drive.slot);
      connect(button, SIGNAL(released()), this, SLOT(handleCeaseMovingRobot()));
      driveLayout->addWidget(button);
      *drive.button = button;
    }
  }
  myLayout->addWidget(driveRow, DRIVE_ROW, 0, 1, GRID_COLUMNS, Qt::AlignLeft | Qt::AlignVCenter);
  // The last column and an empty row below the drive row take up the spare space, which keeps the
  // controls together at the top left.
  myLayout->setColumnStretch(GRID_COLUMNS - 1, 3);
  myLayout->setRowStretch(DRIVE_ROW + 1, 3);
  myLayout->setRowMinimumHeight(DRIVE_ROW + 1, 3);

  if (myMapWindow && myMapWindow->modeManager() != nullptr)
    connect(myMapWindow->modeManager(), &KwEMapViewModeManager::robotModeChanged, this,
            &KwERobotControlBox::handleRobotModeChanged);
  // Comes last because it binds the drive buttons to their command, and they have to exist by
  // then.
  setRobotId(robotId);
}

KwERobotControlBox::~KwERobotControlBox() = default;

void KwERobotControlBox::addRobotActions(RyQRobotToolkit *toolkit)
{
  RyQActionsRobot *actions = myRobotActionsPtr.data();
  if (actions == nullptr)
    return;
  // The robot action set's commands, each offered only when the robot
  // has it; each button enables itself from the robot's command.  The
  // set's Stop is this box's Stop button, and its Drive toggle would show
  // the drive row, which this box always shows.
  myRobotActionsRow = new QWidget(this);
  myRobotActionsRow->setObjectName(QStringLiteral("robotActionsRow"));
  auto *rowLayout = new QHBoxLayout(myRobotActionsRow);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(2);
  rowLayout->addWidget(new RyQLabel(tr("Robot:  "), myRobotActionsRow));
  QList<RyQAction *> shown;
  // Takes a pair of member functions, the test and the getter, and calls the getter only when the
  // test holds. The order of the offer() calls is the order of the buttons in the row.
  const auto offer = [actions, &shown](bool (RyQActionsRobot::*isAvailable)(),
                                       RyQAction *(RyQActionsRobot::*action)()) {
    if ((actions->*isAvailable)())
      shown << (actions->*action)();
  };
  offer(&RyQActionsRobot::isStopAllRobotsAvailable, &RyQActionsRobot::getStopAllRobotsAction);
  offer(&RyQActionsRobot::isSendRobotHomeAvailable, &RyQActionsRobot::getSendRobotHomeAction);
  // A robot that reports its docking gets the toggle that shows it;
  // another one a Dock and an Undock button.
  if (toolkit->getDockingStatusData() != nullptr)
  {
    offer(&RyQActionsRobot::isDockPlusStatusAvailable, &RyQActionsRobot::getDockPlusStatusAction);
  }
  else
  {
    offer(&RyQActionsRobot::isDockAvailable, &RyQActionsRobot::getDockAction);
    offer(&RyQActionsRobot::isUndockAvailable, &RyQActionsRobot::getUndockAction);
  }
  offer(&RyQActionsRobot::isFollowAvailable, &RyQActionsRobot::getFollowAction);
  offer(&RyQActionsRobot::isWanderAvailable, &RyQActionsRobot::getWanderAction);
  offer(&RyQActionsRobot::isTourGoalsAvailable, &RyQActionsRobot::getTourGoalsAction);
  offer(&RyQActionsRobot::isComeHereAvailable, &RyQActionsRobot::getComeHereAction);
  offer(&RyQActionsRobot::isCancelWaitAvailable, &RyQActionsRobot::getCancelWaitAction);
  for (RyQAction *action : shown)
    action->addTo(myRobotActionsRow);
  rowLayout->addStretch(1);
  myLayout->addWidget(myRobotActionsRow, ACTIONS_ROW, 0, 1, GRID_COLUMNS,
                      Qt::AlignLeft | Qt::AlignVCenter);
  // The row exists even when it has no button, so that robotActionsRow() is null only without the
  // action set; hiding it keeps a lone "Robot:" label off the screen.
  if (shown.isEmpty())
    myRobotActionsRow->hide();

  // Voice over a live connection only: asked for earlier, the robot's
  // audio would never learn what its server offers.
  RyQAudioData *audio = toolkit->isConnected() ? toolkit->getAudioData() : nullptr;
  if (KwERobotVoiceBox::hasVoice(audio))
  {
    myVoiceBox = new KwERobotVoiceBox(audio, actions, this);
    myLayout->addWidget(myVoiceBox, VOICE_ROW, 0, 1, GRID_COLUMNS);
  }
}

// Finds a button by its default action in the action row and then the voice row, either of which
// may be null. The first match wins.
QToolButton *KwERobotControlBox::robotActionButton(QAction *action) const
{
  const QWidget *rows[] = {myRobotActionsRow, myVoiceBox};
  for (const QWidget *row : rows)
  {
    // A null action must not reach the comparison below: a tool button without a default action
    // returns null there and would match.
    if (row == nullptr || action == nullptr)
      continue;
    for (QToolButton *button : row->findChildren<QToolButton *>())
      if (button->defaultAction() == action)
        return button;
  }
  return nullptr;
}

int KwERobotControlBox::robotId()
{
  return myRobotId;
}

// Creates a button, connects it and records its tool tips in myButtonToInfoMap. The slot is a
// string made by SLOT(), so its signature has to match a declared slot exactly: toggles need one
// taking a bool, plain buttons one without arguments. Qt checks this only when the connection is
// made at run time.
RyQToolButton *KwERobotControlBox::makeButton(QWidget *parent, const QString &name,
                                              const QString &iconFile, const QString &toolTip,
                                              const QString &onToolTip, const QString &text,
                                              bool isToggle, const char *slot)
{
  auto *button = new RyQToolButton(parent, qPrintable(name));
  ButtonInfo info;
  info.myToolButton = button;
  info.myName = name;
  info.myToolTip = toolTip;
  button->setIconSet(iconFile, "robot/", isToggle);
  button->setToolTip(toolTip);
  if (!text.isEmpty())
    button->setText(text);
  if (isToggle)
  {
    button->setCheckable(true);
    info.myOnToolTip = onToolTip;
    // Connected ahead of the button's own slot, and Qt calls slots in the order of connection, so
    // the tool tip is already switched when the mode handler runs.
    connect(button, &QToolButton::toggled, this, &KwERobotControlBox::updateToggleButton);
    if (slot != nullptr)
      connect(button, SIGNAL(toggled(bool)), this, slot);
  }
  else if (slot != nullptr)
  {
    connect(button, SIGNAL(clicked()), this, slot);
  }
  // updateToggleButton() finds the tool tips through this entry, so a toggle needs one before it
  // is first switched.
  myButtonToInfoMap[button] = info;
  return button;
}

// Has no early return for an unchanged id: the constructor has already set myRobotId to the same
// value and relies on this call to choose the drive command and bind the buttons.
void KwERobotControlBox::setRobotId(int robotId)
{
  myRobotId = robotId;
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  myDriveCommandType = -1;
  if (commander != nullptr)
  {
    // RATIO_DRIVE wins when the robot offers both. With neither, or without a commander, the type
    // stays -1 and sendDriveCommand() sends nothing.
    if (commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE))
      myDriveCommandType = RyQRobotCommander::RATIO_DRIVE;
    else if (commander->isCommandAvailable(RyQRobotCommander::DRIVE))
      myDriveCommandType = RyQRobotCommander::DRIVE;
  }
  for (RyQToolButton *button :
       {myForwardButton, myReverseButton, myTurnLeftButton, myTurnRightButton})
    if (button != nullptr)
      button->bindRobotCommand(robotId, myDriveCommandType);
}

void KwERobotControlBox::handleMoveRobotForward()
{
  sendDriveCommand(0, 1);
}

void KwERobotControlBox::handleMoveRobotReverse()
{
  sendDriveCommand(0, -1);
}

void KwERobotControlBox::handleTurnRobotRight()
{
  // A right turn is the negative rotation, a left turn the positive one.
  sendDriveCommand(-1, 0);
}

void KwERobotControlBox::handleTurnRobotLeft()
{
  sendDriveCommand(1, 0);
}

void KwERobotControlBox::sendDriveCommand(int rotation, int translation)
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  RyQRobotCommanderUserPrefs *prefs =
      commander != nullptr ? RyQRobotCommander::getUserPrefs() : nullptr;
  if (commander == nullptr || prefs == nullptr)
    return;
  if (myDriveCommandType == RyQRobotCommander::DRIVE)
  {
    // The preferences give a separate speed for each direction, and the sign comes from
    // translation. With a reverse velocity of 200, translation -1 gives -200. A pure turn has
    // translation 0 and takes the second branch, which gives 0.
    const int velocity = translation > 0 ? translation * prefs->getForwardKeyVelocity()
                                         : translation * prefs->getReverseKeyVelocity();
    commander->sendCommand(RyQRobotCommander::DRIVE, rotation * prefs->getTurnKeyVelocity(),
                           velocity);
  }
  else if (myDriveCommandType == RyQRobotCommander::RATIO_DRIVE)
  {
    // The order differs from DRIVE: translation comes first here, rotation second. Forward (0, 1)
    // sends 100.0 and 0.0, a right turn (-1, 0) sends 0.0 and -100.0, each followed by the
    // throttle ratio from the preferences.
    commander->sendCommand(RyQRobotCommander::RATIO_DRIVE, translation * 100.0,
                           rotation * 100.0, static_cast<double>(prefs->getKeyThrottleRatio()),
                           0.0);
  }
  myIsMoving = true;
}

void KwERobotControlBox::handleCeaseMovingRobot()
{
  // sender() is set only while a signal is being delivered, so this slot works from a button's
  // released() and not from a direct call.
  auto *source = qobject_cast<RyQToolButton *>(sender());
  if (!RYQ_ASSERT(source != NULL))
    return;
  // Qt's auto-repeat emits released() while the button is still held down; such a release must not
  // stop the robot. Without a preceding drive command there is nothing to stop either.
  if (source->isDown() || !myIsMoving)
    return;
  myIsMoving = false;
  // A button let go after the robot went away (its pane closed, the
  // release held up by the box that said so) has nothing left to stop.
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr)
    return;
  // Stopping uses the same command type as driving, with zero in each argument, and is separate
  // from the STOP command that handleStop() sends.
  if (myDriveCommandType == RyQRobotCommander::DRIVE)
    commander->sendCommand(RyQRobotCommander::DRIVE, 0, 0);
  else if (myDriveCommandType == RyQRobotCommander::RATIO_DRIVE)
    commander->sendCommand(RyQRobotCommander::RATIO_DRIVE, 0.0, 0.0, 0.0, 0.0);
}

void KwERobotControlBox::handleStop()
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr)
    return;
  commander->sendCommand(RyQRobotCommander::STOP);
}

void KwERobotControlBox::handleGoToGoalToggled(bool isOn)
{
  if (!RYQ_ASSERT((myMapWindow) && (myMapWindow->mapView() != NULL) &&
                  (myMapWindow->modeManager() != NULL)))
    return;
  auto *view = qobject_cast<KwEMapView *>(myMapWindow->mapView());
  if (isOn)
  {
    // The unique connection matters because this handler can run again while the mode is on; a
    // second connection would send the robot to each picked goal twice.
    if (view != nullptr)
      connect(view, &KwEMapView::goalPicked, this, &KwERobotControlBox::handleGoalPicked,
              Qt::UniqueConnection);
    myMapWindow->modeManager()->activate(KwEMapViewModeManager::GO_TO_GOAL_MODE, QString());
  }
  else
  {
    // With the toggle off, a goal picked on the map no longer sends the robot anywhere.
    if (view != nullptr)
      disconnect(view, &KwEMapView::goalPicked, this, &KwERobotControlBox::handleGoalPicked);
    myMapWindow->modeManager()->deactivate(KwEMapViewModeManager::GO_TO_GOAL_MODE, QString());
  }
}

void KwERobotControlBox::handleGoToPointToggled(bool isOn)
{
  if (!RYQ_ASSERT((myMapWindow) && (myMapWindow->modeManager() != NULL)))
    return;
  if (isOn)
    myMapWindow->modeManager()->activate(KwEMapViewModeManager::GO_TO_POINT_MODE, QString());
  else
    myMapWindow->modeManager()->deactivate(KwEMapViewModeManager::GO_TO_POINT_MODE, QString());
}

void KwERobotControlBox::handleLocalizeToggled(bool isOn)
{
  if (!RYQ_ASSERT((myMapWindow) && (myMapWindow->modeManager() != NULL)))
    return;
  const auto mode = KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE;
  if (isOn)
    myMapWindow->modeManager()->activate(mode, QString());
  else
    myMapWindow->modeManager()->deactivate(mode, QString());
}

void KwERobotControlBox::handleGoalPicked(const QString &goalName)
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr)
    return;
  if (!RYQ_ASSERT((myMapWindow) && (myMapWindow->mapView() != NULL) &&
                  (myMapWindow->mapView()->mapData() != NULL)))
    return;
  // A goal that is not local to the edited map goes out by name, and the robot's side resolves it.
  // The rest of the method handles a local-only goal by sending its coordinates.
  if (!myMapWindow->isLocalOnlyGoal(goalName))
  {
    commander->sendCommand(RyQRobotCommander::GO_TO_GOAL, goalName);
    return;
  }
  auto *goal = dynamic_cast<RyQPoseData *>(myMapWindow->mapView()->mapData()->findGoal(goalName));
  if (!RYQ_ASSERT(goal != NULL))
    return;
  // The heading is passed only if the goal has one, and the cast to int drops any fraction: 89.7
  // would go out as 89.
  if (goal->hasHeading())
    commander->sendCommand(RyQRobotCommander::GO_TO_POINT, goal->x(), goal->y(),
                           static_cast<int>(goal->heading()));
  else
    commander->sendCommand(RyQRobotCommander::GO_TO_POINT, goal->x(), goal->y());
  emit goToLocalOnlyGoalSent(goalName);
}

// Brings the toggle in line with the mode manager. Modes without a button here, and buttons this
// robot does not have, leave button null and are ignored.
void KwERobotControlBox::handleRobotModeChanged(int mode, bool isActive)
{
  RyQToolButton *button = nullptr;
  if (mode == KwEMapViewModeManager::GO_TO_GOAL_MODE)
    button = myGoToGoalButton;
  else if (mode == KwEMapViewModeManager::GO_TO_POINT_MODE)
    button = myGoToPointButton;
  else if (mode == KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE)
    button = myLocalizeButton;
  // setChecked() emits toggled(), so a mode switched on elsewhere runs the same handler as a
  // click; for the goal mode that is what connects goalPicked. The comparison ends the round trip
  // once button and mode agree.
  if (button != nullptr && button->isChecked() != isActive)
    button->setChecked(isActive);
}

void KwERobotControlBox::updateToggleButton(bool isOn)
{
  auto *button = qobject_cast<RyQToolButton *>(sender());
  if (!RYQ_ASSERT(button != NULL))
    return;
  // find() is used rather than the index operator, which would add an empty entry for an unknown
  // button.
  auto it = myButtonToInfoMap.find(button);
  if (!RYQ_ASSERT(it != myButtonToInfoMap.end()))
    return;
  const ButtonInfo &info = it->second;
  if (!RYQ_ASSERT(info.myToolButton != NULL))
    return;
  // A toggle created without an on-state text keeps its one tool tip in both states.
  if (info.myOnToolTip.isEmpty())
    return;
  button->setToolTip(isOn ? info.myOnToolTip : info.myToolTip);
}
