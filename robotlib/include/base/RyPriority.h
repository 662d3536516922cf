#ifndef RYPRIORITY_H
#define RYPRIORITY_H

#include <map>
#include <string>

/// The priority levels shown beside every configuration parameter: how deep
/// into the settings a user must look to find it.
class RyPriority
{
public:
  enum Priority
  {
    Basic = 0,
    Intermediate = 1,
    Advanced = 2,
    Expert = 3,
    Factory = 4
  };

  /// The name of the level, or "Unknown" for any other value.
  static const char *getPriorityName(int priority);

private:
  RyPriority() = delete;
  static const std::map<int, std::string> &priorityNames();

  static const char *ourUnknownPriorityName;
};

#endif
