#include "RyServerClientIdentifier.h"

#include <strings.h>

void RyServerClientIdentifier::setConnectionID(uint32_t id)
{
  myConnectionID = id;
  rebuildIDString();
}

void RyServerClientIdentifier::setSelfIdentifier(const char *selfIdentifier)
{
  mySelfIdentifier = selfIdentifier != nullptr ? selfIdentifier : "";
  rebuildIDString();
}

void RyServerClientIdentifier::setHereGoal(const char *hereGoal)
{
  myHereGoal = hereGoal != nullptr ? hereGoal : "";
  rebuildIDString();
}

void RyServerClientIdentifier::rebuildIDString()
{
  std::string parts;
  if (myConnectionID != 0)
    parts = "connectionID " + std::to_string(myConnectionID);
  if (!mySelfIdentifier.empty())
    parts += (parts.empty() ? "" : " ") + std::string("selfID ") + mySelfIdentifier;
  if (!myHereGoal.empty())
    parts += (parts.empty() ? "" : " ") + std::string("hereGoal ") + myHereGoal;
  myIDString = parts.empty() ? std::string() : "(" + parts + ")";
}

bool RyServerClientIdentifier::matches(const RyServerClientIdentifier &identifier,
                                       bool matchConnectionID) const
{
  if (matchConnectionID)
    return myConnectionID == identifier.myConnectionID;
  if (!mySelfIdentifier.empty() && !identifier.mySelfIdentifier.empty() &&
      strcasecmp(mySelfIdentifier.c_str(), identifier.mySelfIdentifier.c_str()) == 0)
    return true;
  if (!myHereGoal.empty() && !identifier.myHereGoal.empty() &&
      strcasecmp(myHereGoal.c_str(), identifier.myHereGoal.c_str()) != 0)
    return false;
  return true;
}
