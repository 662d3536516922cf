/*
 * Holds one robot's parameters as fields with defaults, registers them by name with the RyConfig
 * base so that they can be read from and written to a parameter file, and can fill them from a
 * RyRobotModelValues record. Sonar, IR and ranging IR units sit in tables keyed by unit number and
 * then by field index. The parse callbacks fill these tables from file lines and the get callbacks
 * turn them back into lines, both through the same order arrays. To produce a file for a model,
 * setModelValues has to run before writeParamFile, because the file is named after the subclass it
 * stores.
 */
#include "RyRobotParams.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyPriority.h"
#include "RyRobotModelValues.h"
#include "Umbo.h"

#include <cmath>

namespace
{
// Field order of the unit lines after the unit number, as table indexes.
const int SONAR_LINE_ORDER[] = {0, 1, 2};           // x, y, heading
// The stored indexes are x 0, y 1, type 2, persistence 3, while the line puts type and persistence
// first. The line "0 1 2 100 150" therefore stores type 1 under index 2, persistence 2 under index
// 3, x 100 under index 0 and y 150 under index 1. The indexes have to agree with those written by
// setIRUnit.
const int IR_LINE_ORDER[] = {2, 3, 0, 1};           // type, persistence, x, y
const int RANGING_IR_LINE_ORDER[] = {0, 1, 2, 3};   // x, y, th, tilt

// Longest name isSafeFileName accepts, in characters, not counting the ".p" that writeParamFile
// adds.
const size_t MAX_SAFE_NAME = 100;

// Headings are in degrees with 0 straight ahead, positive to the left and negative to the right,
// so unit 0 is the leftmost one. The position in the array becomes the unit number.
const double FRONT_ARC8[] = {90, 50, 30, 10, -10, -30, -50, -90};
const double FRONT_ARC7[] = {90, 45, 20, 0, -20, -45, -90};
// Carries on clockwise from the right side through the rear to the left side. Joined to FRONT_ARC8
// it gives units 8 to 15, so units 7 and 8 both point to -90 and units 0 and 15 both point to 90.
const double REAR_ARC8[] = {-90, -130, -150, -170, 170, 150, 130, 90};

// Headings of the sonar of a layout, in unit order.
std::vector<double> layoutHeadings(RyRobotModelValues::SonarLayout layout)
{
  std::vector<double> headings;
  // Stays 0 for the arc layouts, so the ring loop at the end adds nothing to the headings they
  // have already assigned.
  int ring = 0;
  switch (layout)
  {
  // Leaves the list empty, so setModelValues places no sonar units. A value that matches no case
  // ends the same way.
  case RyRobotModelValues::NO_SONAR:
    break;
  case RyRobotModelValues::FRONT7:
    headings.assign(std::begin(FRONT_ARC7), std::end(FRONT_ARC7));
    break;
  case RyRobotModelValues::FRONT8:
    headings.assign(std::begin(FRONT_ARC8), std::end(FRONT_ARC8));
    break;
  case RyRobotModelValues::FRONT_REAR16:
    headings.assign(std::begin(FRONT_ARC8), std::end(FRONT_ARC8));
    headings.insert(headings.end(), std::begin(REAR_ARC8), std::end(REAR_ARC8));
    break;
  case RyRobotModelValues::RING24:
    ring = 24;
    break;
  case RyRobotModelValues::RING31:
    ring = 31;
    break;
  case RyRobotModelValues::RING32:
    ring = 32;
    break;
  }
  // Rings start on the left and go round clockwise, as the arcs do.
  for (int i = 0; i < ring; ++i)
    headings.push_back(90.0 - 360.0 * i / ring);
  // Ring headings are not wrapped into -180 to 180: with 24 units the step is 15 degrees and the
  // last heading is 90 - 345 = -255. Sine and cosine give the right position for it all the same.
  // With 31 units the step is not whole, so unit 1 is at about 78.39 degrees and the caller has to
  // round.
  return headings;
}
} // namespace

// The callbacks are bound to this object and the registered arguments are given the addresses of
// its fields, so both are tied to this instance. Registration comes last, when each registered
// field already has its default.
RyRobotParams::RyRobotParams()
  : RyConfig(nullptr, true, false, false, true),
    myGetSonarUnitsCB(this, &RyRobotParams::getSonarUnits),
    myParseSonarUnitCB(this, &RyRobotParams::parseSonarUnit),
    myGetIRUnitsCB(this, &RyRobotParams::getIRUnits),
    myParseIRUnitCB(this, &RyRobotParams::parseIRUnit),
    myGetRangingIRUnitsCB(this, &RyRobotParams::getRangingIRUnits),
    myParseRangingIRUnitCB(this, &RyRobotParams::parseRangingIRUnit)
{
  setText(myClass, "Kelvard");
  setText(mySubclass, "");
  myRobotRadius = 250;
  myRobotDiagonal = 120;
  myRobotWidth = 400;
  myRobotLength = 500;
  // Zero means that no separate front or rear length is given; setModelValues then uses half of
  // the whole length when it places units.
  myRobotLengthFront = 0;
  myRobotLengthRear = 0;
  myHolonomic = true;
  myMaxRVelocity = 0;
  myMaxVelocity = 0;
  myMaxLatVelocity = 0;
  myHasMoveCommand = true;
  myRequestIOPackets = false;
  myRequestEncoderPackets = false;
  mySwitchToBaudRate = 38400;

  // 2 * pi / 4096 is about 0.00153398, rounded here to six decimals.
  myAngleConvFactor = 0.001534;
  myDistConvFactor = 1.0;
  myVelConvFactor = 1.0;
  myRangeConvFactor = 1.0;
  // Every model set gives its own; this is the ratio of a 330 mm wheel base.
  myDiffConvFactor = 0.0056;
  myVel2Divisor = 20;
  myGyroScaler = 1.626;

  myTableSensingIR = false;
  myNewTableSensingIR = false;
  myFrontBumpers = false;
  myNumFrontBumpers = 5;
  myRearBumpers = false;
  myNumRearBumpers = 5;

  mySonarNum = 0;
  myIRNum = 0;
  myRangingIRNum = 0;

  myLaserPossessed = false;
  setText(myLaserPort, "COM3");
  myLaserFlipped = false;
  myLaserPowerControlled = true;
  myLaserX = 0;
  myLaserY = 0;
  myLaserTh = 0;
  myLaserZ = 0;
  setText(myLaserIgnore, "");
  myLaser2Possessed = false;
  setText(myLaser2Port, "COM4");
  myLaser2Flipped = false;
  myLaser2PowerControlled = true;
  myLaser2X = 0;
  myLaser2Y = 0;
  myLaser2Th = 0;
  myLaser2Z = 0;
  setText(myLaser2Ignore, "");

  // The maxima and accelerations below start at 0, which stands for the values in the robot's
  // flash and not for a robot that may not move. The two Settable flags say whether such values
  // can be set at all.
  mySettableVelMaxes = true;
  myTransVelMax = 0;
  myRotVelMax = 0;
  mySettableAccsDecs = true;
  myTransAccel = 0;
  myTransDecel = 0;
  myRotAccel = 0;
  myRotDecel = 0;
  myHasLatVel = false;
  myLatVelMax = 0;
  myLatAccel = 0;
  myLatDecel = 0;

  myGPSPossessed = false;
  myGPSPX = 0;
  myGPSPY = 0;
  setText(myGPSType, "standard");
  setText(myGPSPort, "COM2");
  myGPSBaud = 9600;

  registerParams();
}

// Frees the line builders left from the last get calls, so pointers obtained from getSonarUnits,
// getIRUnits or getRangingIRUnits must not be used after this object is gone.
RyRobotParams::~RyRobotParams()
{
  clearLines(&mySonarUnitLines);
  clearLines(&myIRUnitLines);
  clearLines(&myRangingIRUnitLines);
}

// Ties each file keyword to the field that holds its value. The keywords are what parameter files
// contain, so renaming one cuts existing files off from their field. The section variable is
// reassigned as the list goes on, and each addParam call uses its current value; moving a call
// past an assignment moves the parameter to another section.
void RyRobotParams::registerParams()
{
  addComment("Robot parameter file", "", RyPriority::Intermediate);

  const char *section = "General settings";
  // Text parameters pass the character array itself together with TEXT_SIZE, the same limit
  // setText keeps to. An array registered this way must have room for at least that many
  // characters.
  addParam(RyConfigArg("Class", myClass, "general type of robot", TEXT_SIZE), section,
           RyPriority::Advanced);
  addParam(RyConfigArg("Subclass", mySubclass, "specific type of robot", TEXT_SIZE), section,
           RyPriority::Advanced);
  addParam(RyConfigArg("RobotRadius", &myRobotRadius, "radius in mm"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("RobotDiagonal", &myRobotDiagonal, "half-height to diagonal of octagon"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("RobotWidth", &myRobotWidth, "width in mm"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("RobotLength", &myRobotLength, "length in mm of the whole robot"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("RobotLengthFront", &myRobotLengthFront,
                       "length in mm to the front of the robot (if this is 0 (or non existant) "
                       "this value will be set to half of RobotLength)"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("RobotLengthRear", &myRobotLengthRear,
                       "length in mm to the rear of the robot (if this is 0 (or non existant) "
                       "this value will be set to half of RobotLength)"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("Holonomic", &myHolonomic, "turns in own radius"), section,
           RyPriority::Advanced);
  addParam(RyConfigArg("MaxRVelocity", &myMaxRVelocity, "absolute maximum degrees / sec"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("MaxVelocity", &myMaxVelocity, "absolute maximum mm / sec"), section,
           RyPriority::Advanced);
  addParam(RyConfigArg("MaxLatVelocity", &myMaxLatVelocity, "absolute lateral maximum mm / sec"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("HasMoveCommand", &myHasMoveCommand, "has built in move command"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("RequestIOPackets", &myRequestIOPackets,
                       "automatically request IO packets"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("RequestEncoderPackets", &myRequestEncoderPackets,
                       "automatically request encoder packets"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("SwitchToBaudRate", &mySwitchToBaudRate,
                       "switch to this baud if non-0 and supported on robot"),
           section, RyPriority::Basic);

  section = "Conversion factors";
  addParam(RyConfigArg("AngleConvFactor", &myAngleConvFactor,
                       "radians per angular unit (2PI/4096)"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("DistConvFactor", &myDistConvFactor, "multiplier to mm from robot units"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("VelConvFactor", &myVelConvFactor,
                       "multiplier to mm/sec from robot units"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("RangeConvFactor", &myRangeConvFactor,
                       "multiplier to mm from sonar units"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("DiffConvFactor", &myDiffConvFactor,
                       "ratio of angular velocity to wheel velocity (unused in newer firmware "
                       "that calculates and returns this)"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("Vel2Divisor", &myVel2Divisor, "divisor for VEL2 commands"), section,
           RyPriority::Advanced);
  addParam(RyConfigArg("GyroScaler", &myGyroScaler, "Scaling factor for gyro readings"),
           section, RyPriority::Basic);

  section = "Accessories the robot has";
  addParam(RyConfigArg("TableSensingIR", &myTableSensingIR,
                       "if robot has upwards facing table sensing IR"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("NewTableSensingIR", &myNewTableSensingIR,
                       "if table sensing IR are sent in IO packet"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("FrontBumpers", &myFrontBumpers, "if robot has a front bump ring"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("NumFrontBumpers", &myNumFrontBumpers,
                       "number of front bumpers on the robot"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("RearBumpers", &myRearBumpers, "if the robot has a rear bump ring"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("NumRearBumpers", &myNumRearBumpers,
                       "number of rear bumpers on the robot"),
           section, RyPriority::Advanced);

  section = "Sonar parameters";
  addParam(RyConfigArg("SonarNum", &mySonarNum, "number of sonar on the robot"), section,
           RyPriority::Intermediate);
  // Units take a pair of callbacks in place of a field address, because one keyword covers many
  // lines: the first callback parses a line, the second supplies the lines to write. The order in
  // the description has to match SONAR_LINE_ORDER, with the unit number in front.
  addParam(RyConfigArg("SonarUnit", &myParseSonarUnitCB, &myGetSonarUnitsCB,
                       "SonarUnit <sonarNumber> <x position, mm> <y position, mm> <heading of "
                       "disc, degrees>"),
           section, RyPriority::Advanced);

  section = "IR parameters";
  addParam(RyConfigArg("IRNum", &myIRNum, "number of IRs on the robot"), section,
           RyPriority::Intermediate);
  // The description follows the line, with type and persistence ahead of the position, and not the
  // order in which the table stores the fields. IR_LINE_ORDER translates between the two.
  addParam(RyConfigArg("IRUnit", &myParseIRUnitCB, &myGetIRUnitsCB,
                       "IRUnit <IR Number> <IR Type> <Persistance, cycles> <x position, mm> <y "
                       "position, mm>"),
           section, RyPriority::Advanced);

  section = "Ranging IR parameters";
  addParam(RyConfigArg("RangingIRNum", &myRangingIRNum, "number of Ranging IRs on the robot"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("RangingIRUnit", &myParseRangingIRUnitCB, &myGetRangingIRUnitsCB,
                       "RangingIRUnit <Ranging IR Number> <x position, mm> <y position, mm> "
                       "<th> <tilt>"),
           section, RyPriority::Advanced);

  // Shared by the LaserIgnore and Laser2Ignore parameters, so that both describe the same format.
  const char *ignoreText = "Readings within a degree of the listed degrees (separated by a "
                           "space) will be ignored";
  section = "Laser parameters";
  addParam(RyConfigArg("LaserPossessed", &myLaserPossessed, "if there is a laser on the robot"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("LaserPort", myLaserPort, "port the laser is on", TEXT_SIZE), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("LaserFlipped", &myLaserFlipped, "if the laser is upside-down or not"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("LaserPowerControlled", &myLaserPowerControlled,
                       "if the power to the laser is controlled by serial"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("LaserX", &myLaserX, "x location of laser, mm"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("LaserY", &myLaserY, "y location of laser, mm"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("LaserTh", &myLaserTh, "rotation of laser, deg"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("LaserZ", &myLaserZ,
                       "height of the laser off the ground, mm (0 means unknown)"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("LaserIgnore", myLaserIgnore, ignoreText, TEXT_SIZE), section,
           RyPriority::Intermediate);

  section = "Second laser parameters";
  addParam(RyConfigArg("Laser2Possessed", &myLaser2Possessed,
                       "if there is a laser on the robot"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("Laser2Port", myLaser2Port, "port the laser is on", TEXT_SIZE), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("Laser2Flipped", &myLaser2Flipped, "if the laser is upside-down or not"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("Laser2PowerControlled", &myLaser2PowerControlled,
                       "if the power to the laser is controlled by serial"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("Laser2X", &myLaser2X, "x location of laser, mm"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("Laser2Y", &myLaser2Y, "y location of laser, mm"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("Laser2Th", &myLaser2Th, "rotation of laser, deg"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("Laser2Z", &myLaser2Z,
                       "height of the laser off the ground, in mm (0 means uknown)"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("Laser2Ignore", myLaser2Ignore, ignoreText, TEXT_SIZE), section,
           RyPriority::Intermediate);

  section = "Movement control parameters";
  // Attached to the section as a whole, since the meaning of 0 applies to several of the values
  // that follow.
  setSectionComment(section, "if these are 0 the parameters from robot flash will be used, "
                             "otherwise these values will be used");
  addParam(RyConfigArg("SettableVelMaxes", &mySettableVelMaxes,
                       "if TransVelMax and RotVelMax can be set"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("TransVelMax", &myTransVelMax,
                       "maximum desired translational velocity for the robot"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("RotVelMax", &myRotVelMax,
                       "maximum desired rotational velocity for the robot"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("SettableAccsDecs", &mySettableAccsDecs,
                       "if the accel and decel parameters can be set"),
           section, RyPriority::Advanced);
  addParam(RyConfigArg("TransAccel", &myTransAccel, "translational acceleration"), section,
           RyPriority::Basic);
  addParam(RyConfigArg("TransDecel", &myTransDecel, "translational deceleration"), section,
           RyPriority::Basic);
  addParam(RyConfigArg("RotAccel", &myRotAccel, "rotational acceleration"), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("RotDecel", &myRotDecel, "rotational deceleration"), section,
           RyPriority::Basic);
  addParam(RyConfigArg("HasLatVel", &myHasLatVel, "if the robot has lateral velocity"), section,
           RyPriority::Advanced);
  addParam(RyConfigArg("LatVelMax", &myLatVelMax,
                       "maximum desired lateral velocity for the robot"),
           section, RyPriority::Basic);
  addParam(RyConfigArg("LatAccel", &myLatAccel, "lateral acceleration"), section,
           RyPriority::Basic);
  addParam(RyConfigArg("LatDecel", &myLatDecel, "lateral deceleration"), section,
           RyPriority::Basic);

  section = "GPS parameters";
  addParam(RyConfigArg("GPSPossessed", &myGPSPossessed, "if the robot has a gps"), section,
           RyPriority::Advanced);
  addParam(RyConfigArg("GPSPX", &myGPSPX, "x location of gps receiver antenna on robot, mm"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("GPSPY", &myGPSPY, "y location of gps receiver antenna on robot, mm"),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("GPSType", myGPSType, "type of gps receiver (trimble, novatel, standard)",
                       TEXT_SIZE),
           section, RyPriority::Intermediate);
  addParam(RyConfigArg("GPSPort", myGPSPort, "port the gps is on", TEXT_SIZE), section,
           RyPriority::Intermediate);
  addParam(RyConfigArg("GPSBaud", &myGPSBaud, "gps baud rate (9600, 19200, 38400, etc.)"),
           section, RyPriority::Intermediate);
}

// Copies text into a fixed field of TEXT_SIZE characters. A null pointer is stored as an empty
// string, and longer text is cut to TEXT_SIZE - 1 characters without notice. The field must really
// have TEXT_SIZE characters, since strncpy fills the rest of its range with zeros even for short
// text.
void RyRobotParams::setText(char *field, const char *text)
{
  if (text == nullptr)
    text = "";
  std::strncpy(field, text, TEXT_SIZE - 1);
  // strncpy writes no terminator when the text fills the whole range, so the last character is set
  // by hand.
  field[TEXT_SIZE - 1] = '\0';
}

// Looks a field up with find and not with operator[], which would insert missing entries and
// cannot be used on a const table. A missing unit or field gives 0, so the caller cannot tell it
// from a stored 0.
int RyRobotParams::unitField(const UnitTable &table, int number, int index)
{
  UnitTable::const_iterator unit = table.find(number);
  if (unit == table.end())
    return 0;
  std::map<int, int>::const_iterator field = unit->second.find(index);
  if (field == unit->second.end())
    return 0;
  return field->second;
}

// Shared by the three parse callbacks. The count includes the unit number, so indexOf must have
// count - 1 entries, and entry i - 1 tells under which index argument i is stored. The sonar line
// "3 100 150 45" has count 4 and stores 100, 150 and 45 under indexes 0, 1 and 2 of unit 3. The
// key is used just for the log message.
bool RyRobotParams::parseUnit(UnitTable *table, RyArgumentBuilder *builder, size_t count,
                              const int *indexOf, const char *key)
{
  // The null test has to come first, as the count is read through the pointer. The loop below
  // stops at the first argument that is not an integer.
  bool good = builder != nullptr && builder->getCount() == count;
  for (size_t i = 0; good && i < count; ++i)
    good = builder->isIntAt(i);
  if (!good)
  {
    RyLog::log(RyLog::Terse, "RyRobotParams: %s parameters invalid", key);
    return false;
  }
  // Reached after the whole line has been checked, so a rejected line neither creates a unit nor
  // changes part of one. operator[] creates a new unit or returns the existing one, so a later
  // line for the same number replaces the earlier values.
  std::map<int, int> &unit = (*table)[builder->getIntAt(0)];
  for (size_t i = 1; i < count; ++i)
    unit[indexOf[i - 1]] = builder->getIntAt(i);
  return true;
}

bool RyRobotParams::parseSonarUnit(RyArgumentBuilder *builder)
{
  return parseUnit(&mySonarUnits, builder, 4, SONAR_LINE_ORDER, "SonarUnit");
}

bool RyRobotParams::parseIRUnit(RyArgumentBuilder *builder)
{
  return parseUnit(&myIRUnits, builder, 5, IR_LINE_ORDER, "IRUnit");
}

bool RyRobotParams::parseRangingIRUnit(RyArgumentBuilder *builder)
{
  return parseUnit(&myRangingIRUnits, builder, 5, RANGING_IR_LINE_ORDER, "RangingIRUnit");
}

// Deletes the builders as well as emptying the list, because the list holds plain pointers that it
// owns. Clearing the list alone would leak them.
void RyRobotParams::clearLines(std::list<RyArgumentBuilder *> *lines)
{
  for (RyArgumentBuilder *line : *lines)
    delete line;
  lines->clear();
}

// Does the reverse of parseUnit: each unit becomes one line with its number first and then its
// fields in the order given by indexOf. The returned list and its builders stay owned by this
// object and last until the next call for the same kind of unit, which deletes them. Callers must
// neither free them nor keep them across such a call.
const std::list<RyArgumentBuilder *> *
RyRobotParams::buildUnitLines(std::list<RyArgumentBuilder *> *lines, const UnitTable &table,
                              size_t count, const int *indexOf)
{
  clearLines(lines);
  for (UnitTable::const_iterator unit = table.begin(); unit != table.end(); ++unit)
  {
    RyArgumentBuilder *builder = new RyArgumentBuilder(512, '\0');
    std::string text = std::to_string(unit->first);
    // Starts at 1 because the unit number already stands at the front, which makes indexOf[i - 1]
    // the same mapping that parseUnit uses. An IR unit with x 100, y 150, type 1 and persistence 2
    // under number 0 comes out as "0 1 2 100 150".
    for (size_t i = 1; i < count; ++i)
      text += " " + std::to_string(unitField(table, unit->first, indexOf[i - 1]));
    builder->add("%s", text.c_str());
    lines->push_back(builder);
  }
  return lines;
}

const std::list<RyArgumentBuilder *> *RyRobotParams::getSonarUnits()
{
  return buildUnitLines(&mySonarUnitLines, mySonarUnits, 4, SONAR_LINE_ORDER);
}

const std::list<RyArgumentBuilder *> *RyRobotParams::getIRUnits()
{
  return buildUnitLines(&myIRUnitLines, myIRUnits, 5, IR_LINE_ORDER);
}

const std::list<RyArgumentBuilder *> *RyRobotParams::getRangingIRUnits()
{
  return buildUnitLines(&myRangingIRUnitLines, myRangingIRUnits, 5, RANGING_IR_LINE_ORDER);
}

// Adds the unit or overwrites the one with that number. The indexes must stay in step with
// SONAR_LINE_ORDER, or written lines would have their values in the wrong places. mySonarNum is
// not touched, so the caller sets the count separately.
void RyRobotParams::setSonarUnit(int number, int x, int y, int heading)
{
  std::map<int, int> &unit = mySonarUnits[number];
  unit[0] = x;
  unit[1] = y;
  unit[2] = heading;
}

// Takes type and persistence before the position, as the file line does, but stores x and y under
// indexes 0 and 1 as the other unit tables do.
void RyRobotParams::setIRUnit(int number, int type, int persistence, int x, int y)
{
  std::map<int, int> &unit = myIRUnits[number];
  unit[0] = x;
  unit[1] = y;
  unit[2] = type;
  unit[3] = persistence;
}

void RyRobotParams::setRangingIRUnit(int number, int x, int y, int th, int tilt)
{
  std::map<int, int> &unit = myRangingIRUnits[number];
  unit[0] = x;
  unit[1] = y;
  unit[2] = th;
  unit[3] = tilt;
}

// Copies a model's values over the current ones and then works out where its sonar and IR units
// sit. Fields the record is not used for keep what they had: among them the class, Holonomic,
// RequestEncoderPackets, the height and ignore list of the first laser, everything about the
// second laser, GPSPossessed, the lateral maximum and accelerations, and the ranging IR units.
void RyRobotParams::setModelValues(const RyRobotModelValues &values)
{
  // The model code becomes the subclass, which writeParamFile later uses as the file name.
  setText(mySubclass, values.code);
  myRobotRadius = values.size.radius;
  myRobotDiagonal = values.size.diagonal;
  myRobotWidth = values.size.width;
  myRobotLength = values.size.length;
  myRobotLengthFront = values.size.lengthFront;
  myRobotLengthRear = values.size.lengthRear;

  myMaxVelocity = values.speeds.maxVelocity;
  myMaxRVelocity = values.speeds.maxRVelocity;
  myMaxLatVelocity = values.speeds.maxLatVelocity;

  myAngleConvFactor = values.conversions.angle;
  myDistConvFactor = values.conversions.dist;
  myVelConvFactor = values.conversions.vel;
  myRangeConvFactor = values.conversions.range;
  myDiffConvFactor = values.conversions.diff;
  myVel2Divisor = values.conversions.vel2Divisor;
  myGyroScaler = values.gyroScaler;

  myHasMoveCommand = values.drive.hasMoveCommand;
  myHasLatVel = values.drive.hasLatVel;
  mySwitchToBaudRate = values.drive.switchToBaudRate;
  myRequestIOPackets = values.drive.requestIOPackets;

  mySettableVelMaxes = values.movement.settableVelMaxes;
  mySettableAccsDecs = values.movement.settableAccsDecs;
  myTransVelMax = values.movement.transVelMax;
  myRotVelMax = values.movement.rotVelMax;
  myTransAccel = values.movement.transAccel;
  myTransDecel = values.movement.transDecel;
  myRotAccel = values.movement.rotAccel;
  myRotDecel = values.movement.rotDecel;

  myFrontBumpers = values.accessories.frontBumpers;
  myNumFrontBumpers = values.accessories.numFrontBumpers;
  myRearBumpers = values.accessories.rearBumpers;
  myNumRearBumpers = values.accessories.numRearBumpers;
  myTableSensingIR = values.accessories.tableSensingIR;
  myNewTableSensingIR = values.accessories.newTableSensingIR;

  myLaserPossessed = values.laser.possessed;
  setText(myLaserPort, values.laser.port);
  myLaserFlipped = values.laser.flipped;
  myLaserPowerControlled = values.laser.powerControlled;
  myLaserX = values.laser.x;
  myLaserY = values.laser.y;
  myLaserTh = values.laser.th;

  myGPSPX = values.gps.px;
  myGPSPY = values.gps.py;
  setText(myGPSPort, values.gps.port);
  setText(myGPSType, values.gps.type);
  myGPSBaud = values.gps.baud;

  // Units sit just inside the body outline: the front or rear length along
  // x, half the width along y.
  const double front = myRobotLengthFront > 0 ? myRobotLengthFront : myRobotLength / 2;
  // The lengths were copied from the record above, so the fallback to half of the whole length
  // works on the new model's numbers. The fields themselves keep their 0.
  const double rear = myRobotLengthRear > 0 ? myRobotLengthRear : myRobotLength / 2;
  const double side = myRobotWidth / 2;
  // The count comes from the record, while the units placed below come from the layout's headings;
  // the two are independent inputs and have to agree in the model's data.
  mySonarNum = values.units.sonarNum;
  std::vector<double> headings = layoutHeadings(values.units.sonarLayout);
  for (size_t i = 0; i < headings.size(); ++i)
  {
    // Headings are in degrees, and the library functions take radians.
    double cosine = std::cos(headings[i] * M_PI / 180.0);
    double sine = std::sin(headings[i] * M_PI / 180.0);
    // Units facing forward or exactly sideways use the front length and the others the rear
    // length, as the two may differ. For a front of 250, a side of 200 and a heading of 50, x is
    // 250 * 0.9 * 0.643, about 145, and y is 200 * 0.9 * 0.766, about 138.
    double x = (cosine >= 0 ? front : rear) * 0.9 * cosine;
    double y = side * 0.9 * sine;
    // The table holds integers, so values are rounded to the nearest one; a bare cast would cut
    // 144.6 to 144. The position is computed from the exact heading, and the heading is rounded
    // just for storage.
    setSonarUnit(static_cast<int>(i), static_cast<int>(std::lround(x)),
                 static_cast<int>(std::lround(y)), static_cast<int>(std::lround(headings[i])));
  }
  myIRNum = values.units.irNum;
  for (int i = 0; i < values.units.irNum; ++i)
  {
    // Corners, front left first, going round clockwise; type 1 looks down
    // for table edges, and a reading counts for 2 cycles.
    double x = (i == 0 || i == 1) ? front * 0.8 : -rear * 0.8;
    // Together with x this gives front left for 0, front right for 1, rear right for 2 and rear
    // left for 3. With a front of 250 and a side of 200, unit 0 lands at x 200, y 160.
    double y = (i == 0 || i == 3) ? side * 0.8 : -side * 0.8;
    setIRUnit(i, 1, 2, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
}

// Decides whether a name may be used as a plain file name. Letters, digits, '-', '_' and '.' pass,
// so no path separator or space can occur. A leading dot is refused, which also rules out "." and
// "..". Null and empty names are refused too.
bool RyRobotParams::isSafeFileName(const char *name)
{
  if (name == nullptr || name[0] == '\0' || name[0] == '.')
    return false;
  size_t length = 0;
  for (const char *c = name; *c != '\0'; ++c, ++length)
  {
    // std::isalnum is defined for unsigned char values and EOF, so a negative char must be
    // converted first.
    unsigned char ch = static_cast<unsigned char>(*c);
    // Tested before the character is accepted: a name of 100 characters passes, and the 101st
    // character makes it fail.
    if (length >= MAX_SAFE_NAME)
      return false;
    // The limit of 128 keeps the result the same in every locale, since isalnum may accept
    // accented letters in some of them.
    if (!(std::isalnum(ch) && ch < 128) && ch != '-' && ch != '_' && ch != '.')
      return false;
  }
  return true;
}

// Writes the parameters to "<subclass>.p" in the params directory and returns what writeFile
// returns. The constructor leaves the subclass empty, so the call fails until setModelValues or a
// loaded file has given it a value.
bool RyRobotParams::writeParamFile()
{
  std::string directory = Umbo::getDirectory();
  // Appended without a separator in between, so the path relies on the directory from Umbo ending
  // in one.
  directory += "params/";
  setBaseDirectory(directory.c_str());
  if (!isSafeFileName(mySubclass))
  {
    // The refused name may contain arbitrary characters, so it goes through RyLog::escaped before
    // it reaches the log. The base directory has already been changed at this point and stays so
    // after the refusal.
    RyLog::log(RyLog::Terse,
               "RyRobotParams::writeParamFile: Will not write a parameter file named after "
               "the subclass '%s': only letters, digits, '-', '_' and '.' are allowed",
               RyLog::escaped(mySubclass).c_str());
    return false;
  }
  std::string fileName = mySubclass;
  fileName += ".p";
  return writeFile(fileName.c_str(), false, nullptr, false, nullptr);
}
