/*
 * Checks the text an identifier builds from its set fields, and the rule by which two identifiers
 * match.
 */
#include <gtest/gtest.h>

#include "RyServerClientIdentifier.h"

TEST(ServerClientIdentifierTest, IdTextNamesWhatIsSet)
{
  RyServerClientIdentifier id;
  EXPECT_STREQ(id.getIDString(), "");
  id.setSelfIdentifier("ops");
  EXPECT_STREQ(id.getIDString(), "(selfID ops)");
  // Null clears the self identifier, so the next text has no selfID part.
  id.setSelfIdentifier(nullptr);
  id.setConnectionID(7);
  id.setHereGoal("Dock");
  EXPECT_STREQ(id.getIDString(), "(connectionID 7 hereGoal Dock)");
  // Set last but printed in the middle: the text has a fixed order, whatever the order of the
  // setters.
  id.setSelfIdentifier("me");
  EXPECT_STREQ(id.getIDString(), "(connectionID 7 selfID me hereGoal Dock)");
}

TEST(ServerClientIdentifierTest, MatchRule)
{
  struct Case
  {
    uint32_t idA, idB;
    const char *selfA, *selfB, *goalA, *goalB;
    bool byId;
    bool expected;
  };
  // With byId, ids 3 and 4 fail although nothing else is set, while 3 and 3 match despite
  // different self ids and goals. Without it, ids 1 and 2 do not count, and Dock matches dock
  // because case is ignored.
  const Case cases[] = {
    {0, 0, "", "", "", "", true, true},
    {3, 4, "", "", "", "", true, false},
    {3, 3, "x", "y", "A", "B", true, true},
    {0, 0, "Ops", "ops", "A", "B", false, true},   // same self id wins over goals
    {0, 0, "ops", "dev", "Dock", "dock", false, true},
    {0, 0, "ops", "dev", "Dock", "Lab", false, false},
    {0, 0, "", "", "", "Lab", false, true},        // no here goal on one side
    {1, 2, "", "", "", "", false, true},
  };
  for (const Case &c : cases)
  {
    RyServerClientIdentifier a;
    RyServerClientIdentifier b;
    a.setConnectionID(c.idA);
    b.setConnectionID(c.idB);
    a.setSelfIdentifier(c.selfA);
    b.setSelfIdentifier(c.selfB);
    a.setHereGoal(c.goalA);
    b.setHereGoal(c.goalB);
    EXPECT_EQ(a.matches(b, c.byId), c.expected)
      << c.idA << "/" << c.idB << " " << c.selfA << "/" << c.selfB << " " << c.goalA << "/"
      << c.goalB << " byId " << c.byId;
  }
}
