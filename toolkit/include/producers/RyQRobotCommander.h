#ifndef RYQROBOTCOMMANDER_H
#define RYQROBOTCOMMANDER_H

#include <QObject>
#include <QString>

#include "RyQHasRobotId.h"

/// The object through which the program sends commands to one robot.
///
/// So far the class holds what command-bound widgets and the message of
/// the day need: the lookup by robot id, whether a command is available
/// and enabled, sending a command with a text, and the signals that report
/// a command's enabled state and its completion.  The networked subclass
/// supplies the operations.
class RyQRobotCommander : public QObject, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Command type of the set-message-of-the-day command ("setMOTD").
  static constexpr int SET_MOTD = 33;
  /// Command type of sending the robot to a point (x, y[, heading]).
  static constexpr int GO_TO_POINT = 9;
  /// Command type of telling the robot where it is (x, y, heading).
  static constexpr int LOCALIZE_TO_POINT = 25;

  explicit RyQRobotCommander(int robotId);
  ~RyQRobotCommander() override;

  /// The commander of the robot whose toolkit the environment holds for
  /// the id; null when there is no such toolkit (the toolkit lookup warns
  /// about an id it never knew) or the toolkit has no commander yet.
  static RyQRobotCommander *getIt(int robotId);

  int robotId() override;
  /// The server offers the command's request.
  virtual bool isCommandAvailable(int commandType) = 0;
  /// The command is available and currently enabled by the server.
  virtual bool isCommandEnabled(int commandType) = 0;
  /// Sends the command with the text as its argument; true when it went
  /// out.
  virtual bool sendCommand(int commandType, const QString &text) = 0;
  /// Sends the command with two or three integer arguments (millimetres,
  /// degrees); true when it went out.  Here nothing is sent: the networked
  /// subclass supplies the sending.  A commander that sent a command
  /// announces it with robotCommandSent(int) later, on the GUI thread.
  virtual bool sendCommand(int commandType, int first, int second);
  virtual bool sendCommand(int commandType, int first, int second, int third);

signals:
  /// One of the robot's commands became enabled or disabled.
  void commandEnabledChanged(int robotId, int commandType, bool isEnabled);
  /// The server answered a sent command.
  void commandComplete(int commandType, bool isSuccess);
  /// A command went out to the robot (emitted on the GUI thread).
  void robotCommandSent(int commandType);

protected:
  int myRobotId;
};

#endif // RYQROBOTCOMMANDER_H
