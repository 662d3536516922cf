#ifndef RYQHASROBOTID_H
#define RYQHASROBOTID_H

/// An object that belongs to one robot.
class RyQHasRobotId
{
public:
  virtual ~RyQHasRobotId();
  /// The id of the robot the object belongs to; RyQ::NULL_ROBOT_ID (0) for
  /// none.
  virtual int robotId() = 0;
};

#endif // RYQHASROBOTID_H
