#ifndef RYROBOTMODELVALUES_H
#define RYROBOTMODELVALUES_H

/// The values one built-in robot model puts over the defaults of the base
/// parameter set. Sonar and IR units are described by a layout that the
/// model set turns into units fitted to the robot's size.
struct RyRobotModelValues
{
  enum SonarLayout
  {
    NO_SONAR,  ///< no sonar units
    FRONT7,    ///< seven on the front arc, 90 to -90 degrees
    FRONT8,    ///< eight on the front arc
    FRONT_REAR16, ///< eight on the front arc and eight on the rear arc
    RING24,    ///< evenly around a round body
    RING31,
    RING32
  };

  struct Size
  {
    double radius, diagonal, width, length, lengthFront, lengthRear; ///< mm; 0 length: half
  };
  struct Speeds
  {
    int maxVelocity, maxRVelocity, maxLatVelocity; ///< mm/s, deg/s, mm/s (0: none)
  };
  struct Conversions
  {
    double angle, dist, vel, range, diff, vel2Divisor;
  };
  struct Drive
  {
    bool hasMoveCommand, hasLatVel;
    int switchToBaudRate;
    bool requestIOPackets;
  };
  struct Movement
  {
    bool settableVelMaxes, settableAccsDecs;
    int transVelMax, rotVelMax, transAccel, transDecel, rotAccel, rotDecel;
  };
  struct Accessories
  {
    bool frontBumpers;
    int numFrontBumpers;
    bool rearBumpers;
    int numRearBumpers;
    bool tableSensingIR, newTableSensingIR;
  };
  struct Laser
  {
    bool possessed;
    const char *port;
    bool flipped, powerControlled;
    int x, y;
    double th;
  };
  struct Gps
  {
    int px, py;
    const char *port, *type;
    int baud;
  };
  struct Units
  {
    int sonarNum;
    SonarLayout sonarLayout;
    int irNum; ///< 0 or 4 (four table-edge IRs at the corners)
  };

  const char *code;
  Size size;
  Speeds speeds;
  Conversions conversions;
  Drive drive;
  Movement movement;
  Accessories accessories;
  Laser laser;
  Gps gps;
  Units units;
  double gyroScaler;
};

#endif
