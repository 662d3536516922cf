#include "RyActionAvoidFront.h"

#include "RyRobot.h"
#include "RyRobotParams.h"

RyActionAvoidFront::RyActionAvoidFront(const char *name, double obstacleDistance,
                                       double avoidVelocity, double turnAmount,
                                       bool useTableIRIfAvail)
  : RyAction(name, "Slows down and avoids obstacles in front of the robot."),
    myTurnAmount(turnAmount), myObsDist(obstacleDistance), myAvoidVel(avoidVelocity),
    myTurnAmountParam(turnAmount), myUseTableIRIfAvail(useTableIRIfAvail), myTurning(0),
    myQuadrants(8)
{
  addArgument(RyArg("obstacle distance", &myObsDist, "Distance at which to turn. (mm)"));
  addArgument(RyArg("avoid speed", &myAvoidVel,
                    "Speed at which to go while avoiding an obstacle. (mm/sec)"));
  addArgument(RyArg("turn ammount", &myTurnAmountParam,
                    "Degrees to turn relative to current heading while avoiding obstacle (deg)"));
  addArgument(RyArg("use table IR", &myUseTableIRIfAvail,
                    "true to use table sensing IR for avoidance if the robot has them, false "
                    "otherwise"));
}

RyActionAvoidFront::~RyActionAvoidFront() = default;

RyActionDesired *RyActionAvoidFront::fire(RyActionDesired currentDesired)
{
  // A higher action controls the heading.
  if (currentDesired.getDeltaHeadingStrength() >= 1.0)
    myTurning = 0;
  myDesired.reset();
  if (myRobot == nullptr)
    return nullptr;

  // Without a range sensor the query gives -1 and no angle: an obstacle
  // right at the robot, turned away from to the left.
  double angle = 0;
  const double reading = myRobot->closestCurrentReadingInSector(-70, 70, &angle, nullptr, true);
  const bool noSensor = reading < 0;
  const double dist = reading - myRobot->getParamSet()->getRobotRadius();
  const bool tableIR = myUseTableIRIfAvail && myRobot->getParamSet()->getTableSensingIR();
  const bool table1 = tableIR && myRobot->isTableSensingIRTriggered1();
  const bool table2 = tableIR && myRobot->isTableSensingIRTriggered2();
  const bool tableSeen = table1 || table2;

  if (dist > myObsDist && !tableSeen)
  {
    if (myTurning == 0)
      return nullptr;
    myDesired.setDeltaHeading(0, RyActionDesired::MAX_STRENGTH);
    myTurning = 0;
    return &myDesired;
  }

  if (myTurning == 0)
  {
    if (table1)
      myTurning = 1;
    else if (table2)
      myTurning = -1;
    else if (noSensor || angle < 0)
      myTurning = 1;
    else
      myTurning = -1;
    myTurnAmount = myTurnAmountParam;
    myQuadrants.clear();
  }

  myQuadrants.update(myRobot->getTh());
  if (myQuadrants.didAll())
  {
    myQuadrants.clear();
    myTurnAmount /= 2;
    if (myTurnAmount == 0)
      myTurnAmount = myTurnAmountParam;
  }
  myDesired.setDeltaHeading(myTurning * myTurnAmount, RyActionDesired::MAX_STRENGTH);

  if (dist > myObsDist / 2 && !tableSeen)
    myDesired.setVel(myAvoidVel * dist / myObsDist, RyActionDesired::MAX_STRENGTH);
  else
    myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
  return &myDesired;
}
