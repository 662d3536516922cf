#ifndef RYQROBOTKEYDRIVEHANDLER_H
#define RYQROBOTKEYDRIVEHANDLER_H

#include <QObject>
#include <QString>
#include <QTime>

#include "RyQHasModifiableRobotId.h"

class RyQRobotCommander;

/// Drives one robot with the arrow keys that a widget reports: while a
/// direction key is held the robot drives that way (held keys add up),
/// releasing the last one stops it, and losing the keyboard focus or any
/// other command sent to the robot forgets the held keys.
///
/// This handler sends DRIVE in velocities from the robot command
/// preferences; RyQRobotKeyRatioDriveHandler sends RATIO_DRIVE instead.
/// Key codes and modifier states are the toolkit's stored values
/// (RyQKeys), as the map view's key signals carry them.
///
/// Automatic key repeats never stop the robot, and a repeated press is
/// sent again only after the preferences' key-drive send interval, so a
/// held key neither floods the robot nor lets it stop between repeats.
class RyQRobotKeyDriveHandler : public QObject, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// The directions.
  enum Direction
  {
    FORWARD = 0,
    REVERSE = 1,
    TURN_RIGHT = 2,
    TURN_LEFT = 3,
    DIRECTION_COUNT = 6
  };

  /// isFollowingRobot: the environment's current robot reaches setRobotId.
  RyQRobotKeyDriveHandler(int robotId, bool isFollowingRobot);
  ~RyQRobotKeyDriveHandler() override;

  /// Forgets the held keys and stops the robot when one was held.
  virtual void stopDriving();
  int robotId() override;
  /// Sets the key (-1 for none) and the modifier state that a direction
  /// needs; a direction out of range changes nothing.
  virtual void setDirectionKey(int direction, int key, int modifiers);
  /// -1 for a direction out of range.
  virtual int getDirectionKey(int direction);
  virtual int getDirectionModifiers(int direction);
  virtual void setModifierMask(int mask);
  virtual int getModifierMask();
  /// The key and focus reports with their sender named.
  virtual void keyPressed(const QObject *source, const QString &text, int state, int key);
  virtual void keyReleased(const QObject *source, const QString &text, int state, int key);
  virtual void focusChanged(const QObject *source, bool hasFocus);
  /// Whether this handler's kind of driving suits the robot.
  virtual bool isDriveAvailable();
  /// Whether the direction is held.
  bool isDirectionPressed(int direction) const;

public slots:
  virtual void handleRobotCommandSent(int commandType);
  void setRobotId(int robotId) override;
  virtual void handleKeyPressed(const QString &text, int state, int key);
  virtual void handleKeyReleased(const QString &text, int state, int key);
  virtual void handleFocusChanged(bool hasFocus);
  virtual void doKeyPressed(const QObject *source, QString text, int state, int key);
  virtual void doKeyReleased(const QObject *source, QString text, int state, int key);

signals:
  void directionKeyPressed(int direction);
  void directionKeyReleased(int direction);

protected:
  /// Whether any direction is held; with isRelease every held one is also
  /// let go, with its directionKeyReleased().
  virtual bool isAnyKeyPressed(bool isRelease);
  /// The first direction with the key (and, unless isAnyModifiers, the
  /// masked state as its modifiers); -1 when none.
  virtual int findDirection(int key, int state, bool isAnyModifiers);
  virtual void driveRobot();
  virtual void stopRobot();
  /// The key-repeat filter: type 6 a press, 7 a release.
  virtual bool isKeyEventAccepted(int eventType, const QObject *source, const QString &text,
                                  int state, int key);
  /// Records the time of the command about to be sent.
  void recordCommandTime();
  RyQRobotCommander *commander();

  int myRobotId;
  int myModifierMask;
  int myDirectionKeys[DIRECTION_COUNT];
  int myDirectionModifiers[DIRECTION_COUNT];
  bool myAreKeysPressed[DIRECTION_COUNT];
  QTime myLastCommandTime;
  /// The commander connected to handleRobotCommandSent.
  QObject *myConnectedCommander;
};

#endif // RYQROBOTKEYDRIVEHANDLER_H
