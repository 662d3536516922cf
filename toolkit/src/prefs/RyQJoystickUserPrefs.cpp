/*
 * Holds the joystick's camera flip flag and mode; a persistent set reads them at construction and
 * saves them when the application quits. Copying and reading both go through the setters, so
 * cameraFlipChanged() and modeChanged() go out only for values that differ.
 */
#include "RyQJoystickUserPrefs.h"

#include <QCoreApplication>

RyQJoystickUserPrefs::RyQJoystickUserPrefs(bool isPersistent, QObject *parent,
                                           const char *name)
  : RyQUserPrefs(parent, name), myIsCameraFlip(false), myMode(0)
{
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQJoystickUserPrefs::~RyQJoystickUserPrefs() = default;

// A null pointer or another class returns false with nothing changed.
bool RyQJoystickUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = dynamic_cast<RyQJoystickUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  setCameraFlip(prefs->isCameraFlip());
  setMode(prefs->getMode());
  return true;
}

RyQUserPrefs *RyQJoystickUserPrefs::clone()
{
  auto *copy = new RyQJoystickUserPrefs(false);
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQJoystickUserPrefs::createDefault() { return new RyQJoystickUserPrefs(false); }

QString RyQJoystickUserPrefs::getGroup() { return QStringLiteral("/JoystickPrefs"); }

void RyQJoystickUserPrefs::setCameraFlip(bool isCameraFlip)
{
  // Equal values stop here, so a control that feeds the signal back into the setter does not loop.
  if (isCameraFlip == myIsCameraFlip)
    return;
  myIsCameraFlip = isCameraFlip;
  emit cameraFlipChanged(isCameraFlip);
}

void RyQJoystickUserPrefs::setMode(int mode)
{
  if (mode == myMode)
    return;
  myMode = mode;
  emit modeChanged(mode);
}

void RyQJoystickUserPrefs::doSaveState(QSettings *settings)
{
  if (!writeEntry(settings, QStringLiteral("/isCameraFlip"), myIsCameraFlip))
    qDebug("RyQJoystickUserPrefs::saveState() error saving isCameraFlip");
  if (!writeEntry(settings, QStringLiteral("/mode"), myMode))
    qDebug("RyQJoystickUserPrefs::saveState() error saving mode");
}

void RyQJoystickUserPrefs::doReadState(QSettings *settings)
{
  // Both reads report through this flag, so each result has to be tested before the next call. A
  // value is applied only on success; otherwise the current one stays.
  bool ok = false;
  const bool isCameraFlip =
      readBoolEntry(settings, QStringLiteral("/isCameraFlip"), myIsCameraFlip, &ok);
  if (ok)
    setCameraFlip(isCameraFlip);
  const int mode = readNumEntry(settings, QStringLiteral("/mode"), myMode, &ok);
  if (ok)
    setMode(mode);
}
