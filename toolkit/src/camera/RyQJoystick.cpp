#include "RyQJoystick.h"

#include <QCoreApplication>
#include <QPointer>

#include "RyQJoystickUserPrefs.h"

RyQJoystick::RyQJoystick() : QObject(QCoreApplication::instance()), myUserPrefs(nullptr) {}

RyQJoystick::~RyQJoystick() = default;

RyQJoystick *RyQJoystick::getIt()
{
  // Owned by the application object; made again should that one change
  // (tests make one application per process, the program too).
  static QPointer<RyQJoystick> joystick;
  if (joystick.isNull())
    joystick = new RyQJoystick();
  return joystick.data();
}

RyQJoystickUserPrefs *RyQJoystick::getUserPrefs(bool isPersistent)
{
  if (myUserPrefs == nullptr)
    myUserPrefs = new RyQJoystickUserPrefs(isPersistent, this);
  return myUserPrefs;
}
