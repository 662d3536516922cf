#ifndef KWECLIENTROBOTCOMMANDER_H
#define KWECLIENTROBOTCOMMANDER_H

#include <QString>

#include "RyQClientRobotCommander.h"

class RyClientBase;

/// The commander of the editor's networked robot toolkits: it sends like
/// the toolkit's networked commander and then tells, by its own signals,
/// that a robot was sent to a goal, or driven forward or turned, so that
/// the task monitors can follow what the user did.  A signal follows every
/// such send, whether or not the request reached the server.  GUI thread.
class KwEClientRobotCommander : public RyQClientRobotCommander
{
  Q_OBJECT

public:
  KwEClientRobotCommander(int robotId, const QString &robotName, RyClientBase *client);
  ~KwEClientRobotCommander() override;

  using RyQClientRobotCommander::sendCommand;
  /// GO_TO_GOAL: goToGoalSent with the goal name.
  bool sendCommand(int commandType, const QString &text) override;
  /// DRIVE (rotation, translation): moveSent when the translation is not
  /// 0, else turnSent when the rotation is not 0.
  bool sendCommand(int commandType, int first, int second) override;
  /// RATIO_DRIVE (translation, rotation, ...): moveSent when the
  /// translation is not 0.0, else turnSent when the rotation is not 0.0; a
  /// NaN counts as not 0.0.
  bool sendCommand(int commandType, double first, double second, double third,
                   double fourth) override;

signals:
  void goToGoalSent(const QString &goalName);
  void turnSent();
  void moveSent();
};

#endif // KWECLIENTROBOTCOMMANDER_H
