#ifndef RYACTIONSTALLRECOVER_H
#define RYACTIONSTALLRECOVER_H

#include <ctime>
#include <map>

#include "RyAction.h"

class RyConfig;

/// Frees the robot when a drive motor stalls: runs a short manoeuvre
/// (back up or drive forward, and turn) for a number of cycles. A stall
/// soon after the last one (within 5 s) tries the next manoeuvre of a
/// fixed sequence; a later one starts the sequence again. A higher action
/// that takes full control of the motion interrupts the manoeuvre.
class RyActionStallRecover : public RyAction
{
public:
  /// Motion flags of a manoeuvre.
  enum Motion
  {
    BACKWARD = 1,
    FORWARD = 2,
    TURN = 4,       ///< to the side the surroundings leave free
    TURN_LEFT = 8,
    TURN_RIGHT = 16
  };

  RyActionStallRecover(const char *name = "stall recover", double obstacleDistance = 225,
                       int cyclesToMove = 50, double speed = 150, double degreesToTurn = 45);
  ~RyActionStallRecover() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  /// The speed, duration and rotation into a section of the configuration,
  /// each with the minimum.
  void addToConfig(RyConfig *config, const char *sectionName, int minimum = 0);
  void addSequenceStep(int motionFlags);

protected:
  /// Seconds of the wall clock; a test seam.
  virtual time_t wallClock() const { return std::time(nullptr); }
  void stepManoeuvre();

  int myMotionFlags;
  int myState;
  int myCount;
  int mySideStalled;
  std::map<int, int> mySequence;
  int mySequenceNum;
  int mySequencePos;
  time_t myLastFired;
  double myObstacleDistance;
  int myCyclesToMove;
  double mySpeed;
  double myDegreesToTurn;
  double myDesiredHeading;
  RyActionDesired myDesired;
};

#endif
