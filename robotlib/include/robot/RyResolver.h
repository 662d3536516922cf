#ifndef RYRESOLVER_H
#define RYRESOLVER_H

#include <map>
#include <string>

class RyAction;
class RyActionDesired;
class RyRobot;

/// Folds the robot's actions into one desired motion, once per cycle.
class RyResolver
{
public:
  /// The robot's actions by priority; a larger number is more important.
  typedef std::multimap<int, RyAction *> ActionMap;

  RyResolver(const char *name, const char *description = "")
    : myName(name ? name : ""), myDescription(description ? description : "")
  {
  }
  virtual ~RyResolver() = default;

  /// Fires the active actions of the table for the robot and returns the
  /// combined desire, owned by the resolver and valid until the next call;
  /// null only for a null table.
  virtual RyActionDesired *resolve(ActionMap *actions, RyRobot *robot,
                                   bool logActions = false) = 0;
  virtual const char *getName() const { return myName.c_str(); }
  virtual const char *getDescription() const { return myDescription.c_str(); }

protected:
  std::string myName;
  std::string myDescription;
};

#endif
