#ifndef RYQROBOTUNIONSTARTUPTOOLKIT_H
#define RYQROBOTUNIONSTARTUPTOOLKIT_H

#include "RyQRobotToolkit.h"

/// A toolkit that stands for several robots at once while an application
/// starts up.  It has a robot id of its own and is registered like any
/// other toolkit, but it is not a robot: the environment leaves it out of
/// its list of robot ids.
///
/// So far only its identity is here; the pooling of member robots comes
/// with the robot commanders and data subjects it combines.
class RyQRobotUnionStartupToolkit : public RyQRobotToolkit
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupToolkit(int robotId);
  ~RyQRobotUnionStartupToolkit() override;

  /// "Start-up".
  QString getRobotName() override;
  /// Nothing to initialise: the application marks it initialised.
  void init() override;
};

#endif // RYQROBOTUNIONSTARTUPTOOLKIT_H
