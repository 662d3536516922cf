#ifndef RYSYNCLOOP_H
#define RYSYNCLOOP_H

#include <atomic>

#include "RyASyncTask.h"

class RyRobot;

/// The robot's cycle thread: runs the robot's task tree once per cycle
/// time, or, with a packet-paced cycle on a connected robot, as fast as
/// the motor packets come.
class RySyncLoop : public RyASyncTask
{
public:
  RySyncLoop();
  ~RySyncLoop() override;

  void setRobot(RyRobot *robot) { myRobot = robot; }
  void setStopRunIfNotConnected(bool stop) { myStopRunIfNotConnected = stop; }
  void *runThread(void *arg) override;
  /// The task the cycle is running now.
  const char *getActivityText() override;

protected:
  std::atomic<bool> myStopRunIfNotConnected;
  RyRobot *myRobot;
  std::atomic<bool> myInRun;
};

#endif
