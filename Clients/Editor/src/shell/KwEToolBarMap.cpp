/*
 * Lays out the map tools and ties the robot-centring button to the active window. Robot buttons
 * are remembered by index, and two separate states apply to them: setRobotActionsVisible()
 * controls whether they are shown, while handleWindowActivated() enables them according to the
 * window's robot pane.
 */
#include "KwEToolBarMap.h"

#include "KwEActionsMap.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "RyQAction.h"
#include "RyQGlobal.h"

KwEToolBarMap::KwEToolBarMap(KwEActionsMap *mapActions, const QString &settingsGroup,
                             QMainWindow *mainWindow, const char *name)
  : RyQToolBarMap(mapActions, settingsGroup, mainWindow, name), myIsRobotActionsVisible(false)
{
  if (auto *editorWindow = qobject_cast<KwEMainWindow *>(mainWindow))
    connect(editorWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEToolBarMap::handleWindowActivated);
  if (!RYQ_ASSERT(mapActions != NULL))
    return;
  setWindowTitle(tr("Map Tools"));
  mapActions->getFitInWindowAction()->addTo(this);
  addRobotAction(mapActions->getCenterRobotAction());
  addSeparator();
  createZoomButtons();
  createPanButtons();
  addSeparator();
  mapActions->getRotateLeftAction()->addTo(this);
  mapActions->getRotateRightAction()->addTo(this);
  addSeparator();
  mapActions->getShowGridAction()->addTo(this);
}

KwEToolBarMap::~KwEToolBarMap() = default;

void KwEToolBarMap::addRobotAction(QAction *action)
{
  auto *ryAction = qobject_cast<RyQAction *>(action);
  if (!RYQ_ASSERT(action != NULL) || ryAction == nullptr)
    return;
  ryAction->addTo(this);
  // Relies on addTo() having just appended the button at the end. The stored indices hold only
  // while no button is inserted before or removed ahead of them.
  const int index = getButtonCount() - 1;
  myRobotButtons.append(index);
  setButtonHiddenByApp(index, !myIsRobotActionsVisible);
  setButtonCustomizable(index, false);
}

bool KwEToolBarMap::robotActionsVisible() { return myIsRobotActionsVisible; }

void KwEToolBarMap::setRobotActionsVisible(bool isVisible)
{
  if (isVisible == myIsRobotActionsVisible)
    return;
  myIsRobotActionsVisible = isVisible;
  for (int index : myRobotButtons)
    setButtonHiddenByApp(index, !isVisible);
  // Hiding or showing buttons can change which separators still have something to divide.
  updateSeparators();
  // Centring is switched off together with its button, since the user could no longer turn it off
  // here.
  if (!isVisible && !myMapActions.isNull())
  {
    if (RyQAction *center = myMapActions->getCenterRobotAction())
    {
      center->setOn(false);
      if (myMapActions->getMapView() != nullptr)
        myMapActions->handleCenterRobot(false);
    }
  }
}

void KwEToolBarMap::handleWindowActivated(QWidget *window)
{
  RyQToolBarMap::handleWindowActivated(window);
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  const bool isRobotShown =
    mapWindow != nullptr && mapWindow->isPaneVisible(KwEEditMapWindow::ROBOT_PANE);
  for (int index : myRobotButtons)
    setButtonEnabled(index, isRobotShown);
  // Activation only reveals the buttons; a window without a robot pane disables them but does not
  // hide them.
  if (isRobotShown)
    setRobotActionsVisible(true);
  if (!myMapActions.isNull() && myMapActions->getMapView() != nullptr)
  {
    // Applies the button's present state again, so that it also holds for the window just
    // activated.
    RyQAction *center = myMapActions->getCenterRobotAction();
    myMapActions->handleCenterRobot(center->isOn());
  }
}
