/*
 * Holds the enabling, command binding and icon logic that button classes share. A button is
 * enabled only if its owner asks for it and its robot command is enabled; both wishes are stored
 * separately, and apply() combines them. bind() ties the button to a robot's commander, whose
 * changes go through the bindable, while setCommandEnabled() accepts those for the bound command.
 */
#include "RyQButtonCore.h"

#include <QAbstractButton>

#include "RyQEnv.h"
#include "RyQRefreshableIconInfo.h"
#include "RyQRobotCommandBindable.h"
#include "RyQRobotCommander.h"

RyQButtonCore::RyQButtonCore(QAbstractButton *button, RyQRobotCommandBindable *bindable,
                             bool isDisabledWithoutCommander)
    : myButton(button), myBindable(bindable),
      myIsDisabledWithoutCommander(isDisabledWithoutCommander)
{
}

RyQButtonCore::~RyQButtonCore()
{
  // The connected lambda holds a plain pointer to the bindable, so it must not outlive this
  // object.
  if (myCommanderConnection)
    QObject::disconnect(myCommanderConnection);
}

bool RyQButtonCore::apply()
{
  // QWidget::setEnabled itself: the buttons hide it with their own.
  QWidget *widget = myButton;
  const bool wasEnabled = widget->isEnabled();
  widget->setEnabled(myIsEnabled && myIsCommandEnabled);
  // isEnabled() also depends on the parent widgets: under a disabled parent it stays false, and no
  // change is reported.
  return widget->isEnabled() != wasEnabled;
}

bool RyQButtonCore::requestEnabled(bool isEnabled)
{
  // The wish is kept even while the command is disabled, so the button comes on by itself once the
  // command is enabled.
  myIsEnabled = isEnabled;
  return apply();
}

bool RyQButtonCore::setCommandEnabled(int robotId, int commandType, bool isEnabled)
{
  // One signal carries every command of the robot.
  if (robotId != myRobotId || commandType != myCommandType)
    return false;
  myIsCommandEnabled = isEnabled;
  return apply();
}

void RyQButtonCore::bind(int robotId, int commandType)
{
  if (myCommanderConnection)
    QObject::disconnect(myCommanderConnection);
  myCommanderConnection = QMetaObject::Connection();
  myCommander = nullptr;
  // Stored before the bindable is told anything, since setCommandEnabled() compares against these
  // two values.
  myRobotId = robotId;
  myCommandType = commandType;
  RyQRobotCommander *commander = nullptr;
  // Robot id 0 is treated as no robot, so no commander is looked up.
  if (robotId != 0)
    commander = RyQRobotCommander::getIt(robotId);
  if (commander == nullptr)
  {
    // Without a commander the command cannot be sent.
    if (myIsDisabledWithoutCommander)
      myBindable->handleCommandEnabledChanged(robotId, commandType, false);
    return;
  }
  myCommander = commander;
  RyQRobotCommandBindable *bindable = myBindable;
  // Using the button as context object makes Qt drop the connection when the button is destroyed.
  myCommanderConnection =
      QObject::connect(commander, &RyQRobotCommander::commandEnabledChanged, myButton,
                       [bindable](int signalRobotId, int signalCommandType, bool isEnabled) {
                         bindable->handleCommandEnabledChanged(signalRobotId, signalCommandType,
                                                               isEnabled);
                       });
  // The signal reports only later changes, so the present state is fetched and passed on here.
  myBindable->handleCommandEnabledChanged(robotId, commandType,
                                          commander->isCommandEnabled(commandType));
}

void RyQButtonCore::showPixmap(const QPixmap &pixmap)
{
  myButton->setIcon(QIcon(pixmap));
  // A null pixmap clears the icon but leaves the icon size as it was.
  if (!pixmap.isNull())
    myButton->setIconSize(pixmap.size());
}

// Returns true only for the call that creates the record. namedPixmap() and namedIconSet() share
// it, so refreshPixmaps() is connected once, whichever of them runs first.
bool RyQButtonCore::makeIconInfo()
{
  if (myIconInfo)
    return false;
  myIconInfo = std::make_unique<RyQRefreshableIconInfo>();
  return true;
}

QPixmap RyQButtonCore::namedPixmap(const QString &fileName, const QString &relPathName)
{
  // The first name connects the button to the icon directory for good.
  const bool isFirst = makeIconInfo();
  myIconInfo->setPixmap(fileName, relPathName);
  // The slot is looked up by name at run time, so the button's class must declare refreshPixmaps()
  // as a slot.
  return RyQEnv::getIt()->getPixmap(fileName, relPathName, isFirst ? myButton : nullptr,
                                    isFirst ? SLOT(refreshPixmaps()) : nullptr);
}

QIcon RyQButtonCore::namedIconSet(const QString &fileName, const QString &relPathName,
                                  bool withOnState)
{
  const bool isFirst = makeIconInfo();
  myIconInfo->setIcon(fileName, relPathName, withOnState);
  return RyQEnv::getIt()->getIconSet(fileName, relPathName, withOnState,
                                     isFirst ? myButton : nullptr,
                                     isFirst ? SLOT(refreshPixmaps()) : nullptr);
}

bool RyQButtonCore::iconNames(RyQRefreshableIconInfo *names) const
{
  // False means that no icon has been named yet or that there is nowhere to copy to; names is then
  // left untouched.
  if (!myIconInfo || (names == nullptr))
    return false;
  *names = *myIconInfo;
  return true;
}
