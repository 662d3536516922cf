#include "RyPriority.h"

const char *RyPriority::ourUnknownPriorityName = "Unknown";

// The table is built on first use by the thread-safe initialisation of a
// function-local static and only read afterwards, so concurrent first calls
// cannot see it half filled.
const std::map<int, std::string> &RyPriority::priorityNames()
{
  static const std::map<int, std::string> names = {
      {Basic, "Basic"},       {Intermediate, "Intermediate"}, {Advanced, "Advanced"},
      {Expert, "Expert"},     {Factory, "Factory"}};
  return names;
}

const char *RyPriority::getPriorityName(int priority)
{
  const std::map<int, std::string> &names = priorityNames();
  std::map<int, std::string>::const_iterator it = names.find(priority);
  if (it == names.end())
    return ourUnknownPriorityName;
  return it->second.c_str();
}
