/*
 * Shows one check box bound to a joystick preference set: setJoystickUserPrefs() loads the box and
 * connects it, so a click changes the set at once. With no set, or one of another class, the box
 * is unchecked and disabled.
 */
#include "RyQJoystickPrefsBox.h"

#include <QVBoxLayout>

#include "RyQCheckBox.h"
#include "RyQJoystick.h"
#include "RyQJoystickUserPrefs.h"

RyQJoystickPrefsBox::RyQJoystickPrefsBox(RyQJoystickUserPrefs *prefs, QWidget *parent,
                                         const char *name)
  : RyQUserPrefsBox(prefs, parent, name), myFlipCheckBox(nullptr)
{
  // Without a set from the caller the page edits a non-persistent copy of the persistent one,
  // which it owns as parent.
  if (prefs == nullptr)
  {
    prefs = new RyQJoystickUserPrefs(false, this);
    prefs->copyFrom(getPersistentPrefs());
  }
  myLayout->setContentsMargins(15, 15, 15, 15);
  myLayout->setSpacing(20);
  myFlipCheckBox = new RyQCheckBox(tr("Fly mode for camera"), this, "flipYCheck");
  myLayout->addWidget(myFlipCheckBox);
  myLayout->addStretch(1);
  adjustSize();
  // Cleared so that the first call finds no old set to disconnect.
  myUserPrefs = nullptr;
  setJoystickUserPrefs(prefs);
}

RyQJoystickPrefsBox::~RyQJoystickPrefsBox() = default;

QString RyQJoystickPrefsBox::getTitle() { return tr("&Joystick"); }

RyQUserPrefs *RyQJoystickPrefsBox::getPersistentPrefs()
{
  return RyQJoystick::getIt()->getUserPrefs(true);
}

void RyQJoystickPrefsBox::setUserPrefs(RyQUserPrefs *userPrefs)
{
  setJoystickUserPrefs(dynamic_cast<RyQJoystickUserPrefs *>(userPrefs));
}

RyQJoystickUserPrefs *RyQJoystickPrefsBox::getJoystickUserPrefs()
{
  return dynamic_cast<RyQJoystickUserPrefs *>(myUserPrefs);
}

void RyQJoystickPrefsBox::setJoystickUserPrefs(RyQJoystickUserPrefs *prefs)
{
  // The old set is cut off before setChecked(), or loading the new value would write it into the
  // old one.
  if (RyQJoystickUserPrefs *old = getJoystickUserPrefs())
    disconnect(myFlipCheckBox, nullptr, old, nullptr);
  myUserPrefs = prefs;
  if (prefs != nullptr)
  {
    myFlipCheckBox->setChecked(prefs->isCameraFlip());
    connect(myFlipCheckBox, &QCheckBox::toggled, prefs, &RyQJoystickUserPrefs::setCameraFlip);
  }
  else
  {
    myFlipCheckBox->setChecked(false);
  }
  setEnabled(prefs != nullptr);
}
