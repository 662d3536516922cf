#ifndef RYQJOYSTICKUSERPREFS_H
#define RYQJOYSTICKUSERPREFS_H

#include "RyQUserPrefs.h"

/// The preference group "/JoystickPrefs": whether the joystick drives a
/// camera in fly mode (its vertical axis flipped), and a joystick mode
/// number kept for the application.
///
/// The setters announce a change with a signal of their own, never with
/// prefsChanged().
class RyQJoystickUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  explicit RyQJoystickUserPrefs(bool isPersistent, QObject *parent = nullptr,
                                const char *name = nullptr);
  ~RyQJoystickUserPrefs() override;

  virtual bool isCameraFlip() const { return myIsCameraFlip; }
  virtual int getMode() const { return myMode; }

  /// Applies both values through the setters, so only the signals of the
  /// values that change are emitted.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  virtual void setCameraFlip(bool isCameraFlip);
  virtual void setMode(int mode);

signals:
  void cameraFlipChanged(bool isCameraFlip);
  void modeChanged(int mode);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  bool myIsCameraFlip;
  int myMode;
};

#endif // RYQJOYSTICKUSERPREFS_H
