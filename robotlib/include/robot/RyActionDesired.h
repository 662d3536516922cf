#ifndef RYACTIONDESIRED_H
#define RYACTIONDESIRED_H

/// One desired quantity of a motion with its strength (0, or 0.000001 to
/// 1), whether another desire may replace it instead of being blended with
/// it, and which of two replacing desires wins.
class RyActionDesiredChannel
{
public:
  static const double NO_STRENGTH;
  static const double MIN_STRENGTH;
  static const double MAX_STRENGTH;

  RyActionDesiredChannel() { reset(); }

  /// Stores the three; the strength is clamped into its range, and one too
  /// small to count (or not a number) becomes 0. A value that is not a
  /// number is no desire at all: it would spread into every blend.
  void setDesired(double desired, double strength, bool allowOverride = false);
  /// Value 0, no strength, overriding allowed; the rule and totals stay.
  void reset()
  {
    myDesired = 0;
    myStrength = NO_STRENGTH;
    myAllowOverride = true;
  }
  double getDesired() const { return myDesired; }
  double getStrength() const { return myStrength; }
  double getAllowOverride() const { return myAllowOverride ? 1.0 : 0.0; }
  void setOverrideTakesLower(bool takesLower) { myOverrideTakesLower = takesLower; }
  /// Folds a lower-priority desire in: this channel never loses strength,
  /// the other gets only what strength is left.
  void merge(const RyActionDesiredChannel *other);
  /// Averaging of desires of equal priority: begin, add each, finish. The
  /// channel's own strength stays until finishAverage sets the total.
  void beginAverage();
  void addToAverage(const RyActionDesiredChannel *other);
  void finishAverage();

protected:
  double myDesired = 0;
  double myStrength = 0;
  bool myAllowOverride = true;
  double myDesiredTotal = 0;
  double myStrengthTotal = 0;
  bool myOverrideTakesLower = true;
};

/// What motion an action (or the robot's resolution of all actions) wants
/// this cycle: an absolute heading and fifteen channels (velocities,
/// a heading change, and limits on speeds, accelerations and
/// decelerations). Distances in mm, angles in degrees.
class RyActionDesired
{
public:
  static const double NO_STRENGTH;
  static const double MIN_STRENGTH;
  static const double MAX_STRENGTH;

  RyActionDesired();
  virtual ~RyActionDesired();

  virtual void setVel(double vel, double strength = MAX_STRENGTH);
  virtual void setDeltaHeading(double deltaHeading, double strength = MAX_STRENGTH);
  virtual void setHeading(double heading, double strength = MAX_STRENGTH);
  virtual void setRotVel(double rotVel, double strength = MAX_STRENGTH);
  virtual void setMaxTransVel(double value, double strength = MAX_STRENGTH,
                              bool allowOverride = true);
  virtual void setMaxTransNegVel(double value, double strength = MAX_STRENGTH,
                                 bool allowOverride = true);
  virtual void setTransAccel(double value, double strength = MAX_STRENGTH,
                             bool allowOverride = true);
  virtual void setTransDecel(double value, double strength = MAX_STRENGTH,
                             bool allowOverride = true);
  virtual void setMaxRotVel(double value, double strength = MAX_STRENGTH,
                            bool allowOverride = true);
  virtual void setRotAccel(double value, double strength = MAX_STRENGTH,
                           bool allowOverride = true);
  virtual void setRotDecel(double value, double strength = MAX_STRENGTH,
                           bool allowOverride = true);
  virtual void setLeftLatVel(double latVel, double strength = MAX_STRENGTH);
  virtual void setRightLatVel(double latVel, double strength = MAX_STRENGTH);
  virtual void setMaxLeftLatVel(double value, double strength = MAX_STRENGTH,
                                bool allowOverride = true);
  virtual void setMaxRightLatVel(double value, double strength = MAX_STRENGTH,
                                 bool allowOverride = true);
  virtual void setLatAccel(double value, double strength = MAX_STRENGTH,
                           bool allowOverride = true);
  virtual void setLatDecel(double value, double strength = MAX_STRENGTH,
                           bool allowOverride = true);
  /// Every channel reset; no heading request.
  virtual void reset();

  virtual double getVel() const { return myVel.getDesired(); }
  virtual double getVelStrength() const { return myVel.getStrength(); }
  virtual double getHeading() const { return myHeading; }
  virtual double getHeadingStrength() const { return myHeadingStrength; }
  virtual double getDeltaHeading() const { return myDeltaHeading.getDesired(); }
  virtual double getDeltaHeadingStrength() const { return myDeltaHeading.getStrength(); }
  virtual double getRotVel() const { return myRotVel.getDesired(); }
  virtual double getRotVelStrength() const { return myRotVel.getStrength(); }
  virtual double getMaxTransVel() const { return myMaxTransVel.getDesired(); }
  virtual double getMaxTransVelStrength() const { return myMaxTransVel.getStrength(); }
  virtual double getMaxTransVelAllowOverride() const { return myMaxTransVel.getAllowOverride(); }
  virtual double getMaxTransNegVel() const { return myMaxTransNegVel.getDesired(); }
  virtual double getMaxTransNegVelStrength() const { return myMaxTransNegVel.getStrength(); }
  virtual double getMaxTransNegVelAllowOverride() const
  {
    return myMaxTransNegVel.getAllowOverride();
  }
  virtual double getTransAccel() const { return myTransAccel.getDesired(); }
  virtual double getTransAccelStrength() const { return myTransAccel.getStrength(); }
  virtual double getTransAccelAllowOverride() const { return myTransAccel.getAllowOverride(); }
  virtual double getTransDecel() const { return myTransDecel.getDesired(); }
  virtual double getTransDecelStrength() const { return myTransDecel.getStrength(); }
  virtual double getTransDecelAllowOverride() const { return myTransDecel.getAllowOverride(); }
  virtual double getMaxRotVel() const { return myMaxRotVel.getDesired(); }
  virtual double getMaxRotVelStrength() const { return myMaxRotVel.getStrength(); }
  virtual double getMaxRotVelAllowOverride() const { return myMaxRotVel.getAllowOverride(); }
  virtual double getRotAccel() const { return myRotAccel.getDesired(); }
  virtual double getRotAccelStrength() const { return myRotAccel.getStrength(); }
  virtual double getRotAccelAllowOverride() const { return myRotAccel.getAllowOverride(); }
  virtual double getRotDecel() const { return myRotDecel.getDesired(); }
  virtual double getRotDecelStrength() const { return myRotDecel.getStrength(); }
  virtual double getRotDecelAllowOverride() const { return myRotDecel.getAllowOverride(); }
  virtual double getLatVel() const { return myLatVel.getDesired(); }
  virtual double getLatVelStrength() const { return myLatVel.getStrength(); }
  virtual double getMaxLeftLatVel() const { return myMaxLeftLatVel.getDesired(); }
  virtual double getMaxLeftLatVelStrength() const { return myMaxLeftLatVel.getStrength(); }
  virtual double getMaxLeftLatVelAllowOverride() const
  {
    return myMaxLeftLatVel.getAllowOverride();
  }
  virtual double getMaxRightLatVel() const { return myMaxRightLatVel.getDesired(); }
  virtual double getMaxRightLatVelStrength() const { return myMaxRightLatVel.getStrength(); }
  virtual double getMaxRightLatVelAllowOverride() const
  {
    return myMaxRightLatVel.getAllowOverride();
  }
  virtual double getLatAccel() const { return myLatAccel.getDesired(); }
  virtual double getLatAccelStrength() const { return myLatAccel.getStrength(); }
  virtual double getLatAccelAllowOverride() const { return myLatAccel.getAllowOverride(); }
  virtual double getLatDecel() const { return myLatDecel.getDesired(); }
  virtual double getLatDecelStrength() const { return myLatDecel.getStrength(); }
  virtual double getLatDecelAllowOverride() const { return myLatDecel.getAllowOverride(); }

  /// Folds a lower-priority record in (nothing for null). Of the two
  /// rotational channels only the one this record already holds merges.
  virtual void merge(const RyActionDesired *other);
  /// Averages records of equal priority: every channel begins, each other
  /// record adds (of the rotational channels only the one this record
  /// already holds), and finishAverage sets the blended values.
  virtual void beginAverage();
  virtual void addToAverage(const RyActionDesired *other);
  virtual void finishAverage();
  /// A pending heading request becomes a heading change from the robot's
  /// heading, with the same strength; the request is then used up.
  virtual void convertHeading(double robotHeading);
  /// Logs every channel that has strength, at level Normal.
  virtual void log() const;
  /// Whether any channel or the heading has strength.
  virtual bool hasDesires() const;

protected:
  /// Calls f with each channel after Vel and the two rotational ones
  /// (MaxTransVel to LatDecel, in table order) and the other record's
  /// counterpart.
  template <class F> void forEachLimitChannel(const RyActionDesired *other, F f)
  {
    RyActionDesiredChannel RyActionDesired::*const channels[] = {
      &RyActionDesired::myMaxTransVel,   &RyActionDesired::myMaxTransNegVel,
      &RyActionDesired::myMaxRotVel,     &RyActionDesired::myTransAccel,
      &RyActionDesired::myTransDecel,    &RyActionDesired::myRotAccel,
      &RyActionDesired::myRotDecel,      &RyActionDesired::myLatVel,
      &RyActionDesired::myMaxLeftLatVel, &RyActionDesired::myMaxRightLatVel,
      &RyActionDesired::myLatAccel,      &RyActionDesired::myLatDecel};
    for (RyActionDesiredChannel RyActionDesired::*channel : channels)
      f(&(this->*channel), &(other->*channel));
  }

  double myHeading;
  double myHeadingStrength;
  bool myHeadingSet;
  RyActionDesiredChannel myRotVel;
  RyActionDesiredChannel myVel;
  RyActionDesiredChannel myDeltaHeading;
  RyActionDesiredChannel myMaxTransVel;
  RyActionDesiredChannel myMaxTransNegVel;
  RyActionDesiredChannel myMaxRotVel;
  RyActionDesiredChannel myTransAccel;
  RyActionDesiredChannel myTransDecel;
  RyActionDesiredChannel myRotAccel;
  RyActionDesiredChannel myRotDecel;
  RyActionDesiredChannel myLatVel;
  RyActionDesiredChannel myMaxLeftLatVel;
  RyActionDesiredChannel myMaxRightLatVel;
  RyActionDesiredChannel myLatAccel;
  RyActionDesiredChannel myLatDecel;
};

#endif
