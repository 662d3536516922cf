#ifndef RYQJOYSTICKPREFSBOX_H
#define RYQJOYSTICKPREFSBOX_H

#include "RyQUserPrefsBox.h"

class RyQCheckBox;
class RyQJoystickUserPrefs;

/// The page "&Joystick": whether the joystick drives a camera in fly mode.
/// Ticking the box changes the working group at once.
class RyQJoystickPrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  /// Without a group the page works on a copy of the joystick's
  /// persistent group.
  explicit RyQJoystickPrefsBox(RyQJoystickUserPrefs *prefs = nullptr, QWidget *parent = nullptr,
                               const char *name = nullptr);
  ~RyQJoystickPrefsBox() override;

  QString getTitle() override;
  void setUserPrefs(RyQUserPrefs *userPrefs) override;
  virtual void setJoystickUserPrefs(RyQJoystickUserPrefs *prefs);
  virtual RyQJoystickUserPrefs *getJoystickUserPrefs();
  RyQCheckBox *flipCheckBox() const { return myFlipCheckBox; }

protected:
  RyQUserPrefs *getPersistentPrefs() override;

  RyQCheckBox *myFlipCheckBox;
};

#endif // RYQJOYSTICKPREFSBOX_H
