#ifndef RYACTIONRATIOINPUT_H
#define RYACTIONRATIOINPUT_H

#include <list>
#include <map>

#include "RyAction.h"
#include "RyFunctor.h"

class RyConfig;

/// Drives the robot by ratios of its full speed: translational (forward
/// positive), rotational (counter-clockwise positive) and lateral (left
/// positive), each -100 to 100, and a throttle of 0 to 100. Input objects
/// set the ratios from their fire callbacks, which run at the start of
/// every fire, lowest priority number first, so later inputs override
/// earlier ones. Turning and sideways speeds depend on how fast the robot
/// already goes; reversing against the motion asks for harder braking.
class RyActionRatioInput : public RyAction
{
public:
  explicit RyActionRatioInput(const char *name = "RatioInput");
  ~RyActionRatioInput() override;

  void setRatios(double transRatio, double rotRatio, double throttleRatio, double latRatio = 0);
  /// Each clamped to -100..100.
  void setTransRatio(double transRatio);
  void setRotRatio(double rotRatio);
  void setLatRatio(double latRatio);
  /// Clamped to 0..100.
  void setThrottleRatio(double throttleRatio);
  double getTransRatio() const { return myTransRatio; }
  double getRotRatio() const { return myRotRatio; }
  double getLatRatio() const { return myLatRatio; }
  double getThrottleRatio() const { return myThrottleRatio; }

  /// Full-throttle and turning speeds; a value below 1 stands for one
  /// derived from the robot's current maxima at each fire.
  void setParameters(double fullThrottleForwards, double fullThrottleBackwards,
                     double rotAtFullForwards, double rotAtFullBackwards, double rotAtStopped,
                     double latAtFullForwards = 0, double latAtFullBackwards = 0,
                     double latAtStopped = 0);

  /// After any callbacks of equal priority.
  void addFireCallback(int priority, RyFunctor *functor);
  void remFireCallback(RyFunctor *functor);
  /// Position 1 at the front, 2 at the back; any other is refused.
  void addActivateCallback(RyFunctor *functor, int position = 2);
  void remActivateCallback(RyFunctor *functor);
  void addDeactivateCallback(RyFunctor *functor, int position = 2);
  void remDeactivateCallback(RyFunctor *functor);

  /// Clears the ratios and tells the inputs (which take or give up their
  /// keys).
  void activate() override;
  void deactivate() override;
  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  /// The speed parameters (the lateral ones only on a robot that moves
  /// sideways) into a section of the configuration, between separators.
  void addToConfig(RyConfig *config, const char *section);

protected:
  std::multimap<int, RyFunctor *> myFireCallbacks;
  std::list<RyFunctor *> myActivateCallbacks;
  std::list<RyFunctor *> myDeactivateCallbacks;
  double myTransDeadZone;
  double myRotDeadZone;
  double myLatDeadZone;
  double myFullThrottleForwards;
  double myFullThrottleBackwards;
  double myRotAtFullForwards;
  double myRotAtFullBackwards;
  double myRotAtStopped;
  double myLatAtFullForwards;
  double myLatAtFullBackwards;
  double myLatAtStopped;
  double myTransRatio;
  double myRotRatio;
  double myThrottleRatio;
  double myLatRatio;
  RyActionDesired myDesired;
};

#endif
