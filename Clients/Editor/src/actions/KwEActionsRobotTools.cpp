/*
 * Carries the localize toggle and the map view mode in both directions. A change made by the user
 * activates or deactivates the mode on the manager that is active at that moment; the manager's
 * activeChanged signal comes back to set the toggle. A flag shared by the two handlers tells these
 * directions apart, so that mirroring a mode does not request it again.
 */
#include "KwEActionsRobotTools.h"

#include "KwEMapViewModeManager.h"
#include "RyQAction.h"
#include "RyQGlobal.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

KwEActionsRobotTools::KwEActionsRobotTools(int robotId, QWidget *parentWidget, QObject *parent)
  : RyQActionsRobotTools(robotId, parentWidget, parent, true),
    myLocalizeMode(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE)
{
  RYQ_ASSERT(RyQRobotToolkit::getIt(robotId) != NULL);
}

KwEActionsRobotTools::~KwEActionsRobotTools() = default;

RyQAction *KwEActionsRobotTools::getLocalizeToPointAction()
{
  // Returning the existing action also keeps the activeChanged connection below to a single one.
  if (myLocalizeAction != nullptr)
    return myLocalizeAction;
  myLocalizeAction = createToggleAction(
      "robot_localize_to_point.png", "robot/", tr("&Localize"),
      tr("Select localization point on the map"), SLOT(handleLocalizeToPoint(bool)),
      "/LocalizeToPoint");
  myLocalizeAction->setWhatsThis(
      tr("<p>Click this button to mark the robot's location on the map.</p>"));
  myLocalizeAction->setToggleToolTips(tr("Cancel localization"),
                                      tr("Select localization point on the map"));
  KwEMapViewModeManager *modeManager = KwEMapViewModeManager::getActive();
  // RYQ_ASSERT hands back its condition: without a manager the action is still returned, but it
  // follows no mode.
  if (RYQ_ASSERT(modeManager != NULL))
    connect(modeManager, &KwEMapViewModeManager::activeChanged, this,
            &KwEActionsRobotTools::handleActiveModeChanged);
  return myLocalizeAction;
}

bool KwEActionsRobotTools::isLocalizeToPointAvailable()
{
  return isCommandAvailable(RyQRobotCommander::LOCALIZE_TO_POINT);
}

void KwEActionsRobotTools::setRobotId(int robotId)
{
  RyQActionsRobotTools::setRobotId(robotId);
  if (myLocalizeAction != nullptr)
    myLocalizeAction->bindRobotCommand(robotId, RyQRobotCommander::LOCALIZE_TO_POINT);
}

void KwEActionsRobotTools::handleLocalizeToPoint(bool isOn)
{
  if (myIsUpdating)
    return;
  KwEMapViewModeManager *modeManager = KwEMapViewModeManager::getActive();
  if (!RYQ_ASSERT(modeManager != NULL))
    return;
  const auto mode = static_cast<KwEMapViewModeManager::ModeType>(myLocalizeMode);
  if (isOn)
    modeManager->activate(mode, QString());
  else
    modeManager->deactivate(mode, QString());
}

void KwEActionsRobotTools::handleActiveModeChanged(int mode, bool isActive)
{
  if (myLocalizeAction == nullptr || mode != myLocalizeMode)
    return;
  // Setting the toggle can run handleLocalizeToPoint(), which returns at once while this flag is
  // set; otherwise the manager would be asked for the very change it is reporting.
  myIsUpdating = true;
  if (myLocalizeAction->isOn() != isActive)
    myLocalizeAction->setOn(isActive);
  myIsUpdating = false;
}
