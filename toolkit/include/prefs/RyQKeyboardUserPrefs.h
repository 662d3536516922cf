#ifndef RYQKEYBOARDUSERPREFS_H
#define RYQKEYBOARDUSERPREFS_H

#include "RyQUserPrefs.h"

/// The preference group "/KeyboardPrefs": which modifier keys, held with
/// the mouse or the arrow keys, switch the map view to zooming and the
/// arrow keys to driving the robot.
///
/// The states are the stored modifier masks (Shift 256, Control 512,
/// Alt 1024, Meta 2048, added together), kept as they always were so that
/// stored preferences read back unchanged.
class RyQKeyboardUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  enum
  {
    SHIFT_STATE = 256,
    CONTROL_STATE = 512,
    ALT_STATE = 1024,
    META_STATE = 2048
  };

  explicit RyQKeyboardUserPrefs(bool isPersistent, QObject *parent = nullptr,
                                const char *name = nullptr);
  ~RyQKeyboardUserPrefs() override;

  int getZoomState() const { return myZoomState; }
  int getRobotControlState() const { return myRobotControlState; }

  /// "Shift", "Ctrl", "Ctrl-Shift", "Alt", "Shift-Alt", "Ctrl-Alt",
  /// "Ctrl-Shift-Alt"; an empty text for any other state.
  static QString getModifierText(int state);
  /// The key code of a single modifier (4128 Shift, 4129 Control, 4130
  /// Meta, 4131 Alt); -1 for combinations and anything else.
  static int getModifierKey(int state);

  /// Copies both values and emits prefsChanged().
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  // No signal.
  virtual void setZoomState(int state);
  virtual void setRobotControlState(int state);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  int myZoomState;
  int myRobotControlState;
};

#endif // RYQKEYBOARDUSERPREFS_H
