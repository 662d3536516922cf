#ifndef RYACTION_H
#define RYACTION_H

#include <map>
#include <string>

#include "RyActionDesired.h"
#include "RyArg.h"

class RyRobot;

/// The base of every robot action: a named object that, once per cycle of
/// the robot it was added to, says what motion it wants (fire). Only active
/// actions are fired. An action removes itself from its robot when it is
/// destroyed.
class RyAction
{
public:
  RyAction(const char *name, const char *description = "");
  virtual ~RyAction();
  RyAction(const RyAction &) = delete;
  RyAction &operator=(const RyAction &) = delete;

  virtual bool isActive() const { return myIsActive; }
  virtual void activate() { myIsActive = true; }
  virtual void deactivate() { myIsActive = false; }
  /// What the action wants this cycle, given what the actions above it
  /// resolved so far; a record the action owns, or null for nothing.
  virtual RyActionDesired *fire(RyActionDesired currentDesired) = 0;
  /// The robot tells the action it was added (or, with null, that the
  /// robot is going away). Subclasses that override it store it too.
  virtual void setRobot(RyRobot *robot) { myRobot = robot; }
  virtual int getArgCount() const { return myNumArgs; }
  /// The argument at the position, or null.
  virtual RyArg *getArg(int number);
  virtual const RyArg *getArg(int number) const;
  virtual const char *getName() const { return myName.c_str(); }
  virtual const char *getDescription() const { return myDescription.c_str(); }
  virtual RyActionDesired *getDesired() { return nullptr; }
  virtual const RyActionDesired *getDesired() const { return nullptr; }
  /// At level Terse: the name and the active flag, the desires of an active
  /// action, and with verbose its description and arguments.
  virtual void log(bool verbose = true) const;

  RyRobot *getRobot() const { return myRobot; }

  /// Whether new actions start active.
  static bool ourDefaultActivationState;

protected:
  /// Stores a copy at the next position.
  void addArgument(const RyArg &arg);

  RyRobot *myRobot;
  bool myIsActive;
  int myNumArgs;
  std::map<int, RyArg> myArgumentMap;
  std::string myName;
  std::string myDescription;
};

#endif
