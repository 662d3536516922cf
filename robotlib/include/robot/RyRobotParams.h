#ifndef RYROBOTPARAMS_H
#define RYROBOTPARAMS_H

#include <list>
#include <map>

#include "RyConfig.h"
#include "RyFunctor.h"

struct RyRobotModelValues;

class RyArgumentBuilder;

/// The description of one robot that the robot object works with: size,
/// speed limits, the factors that turn the controller's units into
/// millimetres, degrees and mm/s, accessories, the place of every sonar, IR
/// and ranging IR unit, two lasers, overrides of the motion limits kept in
/// the controller, and a GPS receiver.
///
/// It is a configuration with one fixed list of sections, so the same object
/// is filled from parameter files and written back to them. The built-in
/// model sets are subclasses that change defaults in their constructors;
/// parameter files are read on top of them.
///
/// Units are kept in three tables (unit number -> field index -> value). The
/// counts (SonarNum, IRNum, RangingIRNum) are plain parameters: nothing ties
/// them to the number of units in a table.
class RyRobotParams : public RyConfig
{
public:
  RyRobotParams();
  ~RyRobotParams() override;
  // The parameters point at this object's own fields.
  RyRobotParams(const RyRobotParams &) = delete;
  RyRobotParams &operator=(const RyRobotParams &) = delete;

  /// One unit line each (its values, without the keyword); false, with a
  /// message, for a wrong number of values or a value that is not an integer.
  bool parseSonarUnit(RyArgumentBuilder *builder);
  bool parseIRUnit(RyArgumentBuilder *builder);
  bool parseRangingIRUnit(RyArgumentBuilder *builder);
  /// The unit lines of a table, rebuilt on every call in ascending unit
  /// number; valid until the next call or the end of the set.
  const std::list<RyArgumentBuilder *> *getSonarUnits();
  const std::list<RyArgumentBuilder *> *getIRUnits();
  const std::list<RyArgumentBuilder *> *getRangingIRUnits();

  /// Store one unit directly (for the model sets).
  void setSonarUnit(int number, int x, int y, int heading);
  void setIRUnit(int number, int type, int persistence, int x, int y);
  void setRangingIRUnit(int number, int x, int y, int th, int tilt);

  /// Writes the whole set to "<library directory>params/<Subclass>.p".
  /// A Subclass that is not a safe file name is refused with a message.
  bool writeParamFile();

  /// Whether a robot's name may become a parameter file name: letters,
  /// digits, '-', '_' and '.', not beginning with '.', 1 to 100 characters.
  static bool isSafeFileName(const char *name);

  const char *getClassName() const { return myClass; }
  const char *getSubClassName() const { return mySubclass; }
  double getRobotRadius() const { return myRobotRadius; }
  double getRobotDiagonal() const { return myRobotDiagonal; }
  double getRobotWidth() const { return myRobotWidth; }
  double getRobotLength() const { return myRobotLength; }
  double getRobotLengthFront() const { return myRobotLengthFront; }
  double getRobotLengthRear() const { return myRobotLengthRear; }
  bool isHolonomic() const { return myHolonomic; }
  int getMaxRVelocity() const { return myMaxRVelocity; }
  int getMaxVelocity() const { return myMaxVelocity; }
  int getMaxLatVelocity() const { return myMaxLatVelocity; }
  bool getHasMoveCommand() const { return myHasMoveCommand; }
  bool getRequestIOPackets() const { return myRequestIOPackets; }
  bool getRequestEncoderPackets() const { return myRequestEncoderPackets; }
  int getSwitchToBaudRate() const { return mySwitchToBaudRate; }
  double getAngleConvFactor() const { return myAngleConvFactor; }
  double getDistConvFactor() const { return myDistConvFactor; }
  double getVelConvFactor() const { return myVelConvFactor; }
  double getRangeConvFactor() const { return myRangeConvFactor; }
  double getDiffConvFactor() const { return myDiffConvFactor; }
  double getVel2Divisor() const { return myVel2Divisor; }
  double getGyroScaler() const { return myGyroScaler; }
  bool getTableSensingIR() const { return myTableSensingIR; }
  bool getNewTableSensingIR() const { return myNewTableSensingIR; }
  bool getFrontBumpers() const { return myFrontBumpers; }
  int getNumFrontBumpers() const { return myNumFrontBumpers; }
  bool getRearBumpers() const { return myRearBumpers; }
  int getNumRearBumpers() const { return myNumRearBumpers; }
  bool getLaserPossessed() const { return myLaserPossessed; }
  const char *getLaserPort() const { return myLaserPort; }
  bool getLaserFlipped() const { return myLaserFlipped; }
  int getLaserX() const { return myLaserX; }
  int getLaserY() const { return myLaserY; }
  double getLaserTh() const { return myLaserTh; }
  bool getSettableVelMaxes() const { return mySettableVelMaxes; }
  int getTransVelMax() const { return myTransVelMax; }
  int getRotVelMax() const { return myRotVelMax; }
  bool getSettableAccsDecs() const { return mySettableAccsDecs; }
  int getTransAccel() const { return myTransAccel; }
  int getTransDecel() const { return myTransDecel; }
  int getRotAccel() const { return myRotAccel; }
  int getRotDecel() const { return myRotDecel; }
  bool getHasLatVel() const { return myHasLatVel; }
  int getLatVelMax() const { return myLatVelMax; }
  int getLatAccel() const { return myLatAccel; }
  int getLatDecel() const { return myLatDecel; }
  int getSonarNum() const { return mySonarNum; }
  int getIRNum() const { return myIRNum; }
  int getRangingIRNum() const { return myRangingIRNum; }
  bool getGPSPossessed() const { return myGPSPossessed; }
  const char *getGPSPort() const { return myGPSPort; }
  const char *getGPSType() const { return myGPSType; }
  int getGPSBaud() const { return myGPSBaud; }

  /// A field of a sonar unit (index 0 x, 1 y, 2 heading); 0 when the table
  /// has no such unit or the unit lacks the field. Never adds an entry.
  int getSonarUnitX(int number) const { return unitField(mySonarUnits, number, 0); }
  int getSonarUnitY(int number) const { return unitField(mySonarUnits, number, 1); }
  int getSonarUnitHeading(int number) const { return unitField(mySonarUnits, number, 2); }
  /// Fields of the other tables: IR 0 x, 1 y, 2 type, 3 persistence;
  /// ranging IR 0 x, 1 y, 2 th, 3 tilt.
  int getIRUnitField(int number, int index) const { return unitField(myIRUnits, number, index); }
  int getRangingIRUnitField(int number, int index) const
  {
    return unitField(myRangingIRUnits, number, index);
  }

  /// The size of every text field, terminator included.
  static const size_t TEXT_SIZE = 1024;

protected:
  typedef std::map<int, std::map<int, int>> UnitTable;
  typedef RyRetFunctorC<const std::list<RyArgumentBuilder *> *, RyRobotParams> LinesFunctor;
  typedef RyRetFunctor1C<bool, RyRobotParams, RyArgumentBuilder *> ParseFunctor;

  static int unitField(const UnitTable &table, int number, int index);
  /// Parses one unit line of count values into the table: value 0 is the
  /// unit number, value k (k >= 1) goes to index indexOf[k - 1].
  bool parseUnit(UnitTable *table, RyArgumentBuilder *builder, size_t count,
                 const int *indexOf, const char *key);
  /// Rebuilds lines from the table, the fields of each unit in the order
  /// of indexOf (the unit number first).
  const std::list<RyArgumentBuilder *> *buildUnitLines(std::list<RyArgumentBuilder *> *lines,
                                                       const UnitTable &table, size_t count,
                                                       const int *indexOf);
  static void clearLines(std::list<RyArgumentBuilder *> *lines);
  /// Copies text into one of the text fields.
  static void setText(char *field, const char *text);
  void registerParams();
  /// Puts a built-in model's values over the defaults: its code into
  /// Subclass, its size, limits, factors, accessories, lasers, GPS and its
  /// sonar and IR units.
  void setModelValues(const RyRobotModelValues &values);

  char myClass[TEXT_SIZE];
  char mySubclass[TEXT_SIZE];
  double myRobotRadius;
  double myRobotDiagonal;
  double myRobotWidth;
  double myRobotLength;
  double myRobotLengthFront;
  double myRobotLengthRear;
  bool myHolonomic;
  int myMaxRVelocity;
  int myMaxVelocity;
  bool myHasMoveCommand;
  bool myRequestIOPackets;
  bool myRequestEncoderPackets;
  int mySwitchToBaudRate;
  double myAngleConvFactor;
  double myDistConvFactor;
  double myVelConvFactor;
  double myRangeConvFactor;
  double myDiffConvFactor;
  double myVel2Divisor;
  double myGyroScaler;
  bool myTableSensingIR;
  bool myNewTableSensingIR;
  bool myFrontBumpers;
  int myNumFrontBumpers;
  bool myRearBumpers;
  int myNumRearBumpers;
  bool myLaserPossessed;
  char myLaserPort[TEXT_SIZE];
  bool myLaserFlipped;
  bool myLaserPowerControlled;
  int myLaserX;
  int myLaserY;
  double myLaserTh;
  int myLaserZ;
  char myLaserIgnore[TEXT_SIZE];
  bool myLaser2Possessed;
  char myLaser2Port[TEXT_SIZE];
  bool myLaser2Flipped;
  bool myLaser2PowerControlled;
  int myLaser2X;
  int myLaser2Y;
  double myLaser2Th;
  int myLaser2Z;
  char myLaser2Ignore[TEXT_SIZE];
  bool mySettableVelMaxes;
  int myTransVelMax;
  int myRotVelMax;
  bool mySettableAccsDecs;
  int myTransAccel;
  int myTransDecel;
  int myRotAccel;
  int myRotDecel;
  bool myHasLatVel;
  int myLatVelMax;
  int myLatAccel;
  int myLatDecel;
  int myMaxLatVelocity;
  int mySonarNum;
  UnitTable mySonarUnits;
  std::list<RyArgumentBuilder *> mySonarUnitLines;
  LinesFunctor myGetSonarUnitsCB;
  ParseFunctor myParseSonarUnitCB;
  int myIRNum;
  UnitTable myIRUnits;
  std::list<RyArgumentBuilder *> myIRUnitLines;
  LinesFunctor myGetIRUnitsCB;
  ParseFunctor myParseIRUnitCB;
  bool myGPSPossessed;
  int myGPSPX;
  int myGPSPY;
  char myGPSPort[TEXT_SIZE];
  char myGPSType[TEXT_SIZE];
  int myGPSBaud;
  int myRangingIRNum;
  UnitTable myRangingIRUnits;
  std::list<RyArgumentBuilder *> myRangingIRUnitLines;
  LinesFunctor myGetRangingIRUnitsCB;
  ParseFunctor myParseRangingIRUnitCB;
};

#endif
