#ifndef RYSERVERMODEIDLE_H
#define RYSERVERMODEIDLE_H

#include <memory>
#include <vector>

#include "RyServerMode.h"

class RyActionDeceleratingLimiter;
class RyActionGroupStop;
class RyConfig;

/// The mode that takes over while the server has idle-time processing
/// pending: it stops the robot and keeps it stopped (a stop group with
/// decelerating limiters on every side the robot moves to), and gives up
/// once the processing is done, so that the modes waiting get their turn.
class RyServerModeIdle : public RyServerMode
{
public:
  RyServerModeIdle(RyServerBase *server, RyRobot *robot);
  ~RyServerModeIdle() override;

  void activate() override;
  void deactivate() override;
  void userTask() override;
  RyActionGroup *getActionGroup() override;
  /// Adds the limiters' parameters to a section of the configuration.
  void addToConfig(RyConfig *config, const char *section);
  /// Passes the flag to every limiter; unless internal, under the robot's
  /// lock.
  void setLimiterFlag(bool flag, bool internalCall = false);
  bool getLimiterFlag() const { return myLimiterFlag; }
  void setModeInterrupted(RyServerMode *mode) { myModeInterrupted = mode; }
  RyServerMode *getModeInterrupted() const { return myModeInterrupted; }

protected:
  bool myLimiterFlag = true;
  RyServerMode *myModeInterrupted = nullptr;
  std::unique_ptr<RyActionGroupStop> myStopGroup;
  // The limiters the stop group holds: forward, backward, then the lateral
  // ones on robots that move sideways.
  std::vector<std::unique_ptr<RyActionDeceleratingLimiter>> myLimiters;
};

#endif
