#ifndef RYSERVERCLIENTIDENTIFIER_H
#define RYSERVERCLIENTIDENTIFIER_H

#include <cstdint>
#include <string>

/// Who a server connection belongs to: a connection id that one server
/// hands out and the client sets on its other connections, a free-form self
/// identifier and a here goal. A value type; every setter rebuilds the id
/// text, e.g. "(connectionID 7 hereGoal Dock)", empty when nothing is set.
class RyServerClientIdentifier
{
public:
  RyServerClientIdentifier() = default;

  uint32_t getConnectionID() const { return myConnectionID; }
  void setConnectionID(uint32_t id);
  const char *getSelfIdentifier() const { return mySelfIdentifier.c_str(); }
  /// Null is stored as empty.
  void setSelfIdentifier(const char *selfIdentifier);
  const char *getHereGoal() const { return myHereGoal.c_str(); }
  void setHereGoal(const char *hereGoal);
  const char *getIDString() const { return myIDString.c_str(); }

  /// With matchConnectionID: the ids are equal. Without: equal non-empty
  /// self identifiers match; else differing non-empty here goals do not;
  /// else they match. Texts compare without regard to case.
  bool matches(const RyServerClientIdentifier &identifier, bool matchConnectionID) const;

protected:
  void rebuildIDString();

  uint32_t myConnectionID = 0;
  std::string mySelfIdentifier;
  std::string myHereGoal;
  std::string myIDString;
};

#endif
