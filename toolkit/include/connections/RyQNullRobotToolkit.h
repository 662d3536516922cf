#ifndef RYQNULLROBOTTOOLKIT_H
#define RYQNULLROBOTTOOLKIT_H

#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

/// The toolkit of "no robot" (RyQ::NULL_ROBOT_ID): it has no connection and
/// produces nothing.  The environment makes one on first request and owns
/// it, so that callers asking for robot id 0 always get an object.
class RyQNullRobotToolkit : public RyQRobotToolkit
{
  Q_OBJECT

public:
  explicit RyQNullRobotToolkit(int robotId = RyQ::NULL_ROBOT_ID);
  ~RyQNullRobotToolkit() override;

  /// Marks the toolkit connected, then initialised.
  void init() override;
};

#endif // RYQNULLROBOTTOOLKIT_H
