/*
 * Exercises a server data's flags, its change callback, and the packet kept for a client's
 * repeated request. For the callback, the data asks Owner for the current frequency, then reports
 * that value with its own command number, and Owner records the pair for the test to compare.
 */
#include <gtest/gtest.h>

#include "RyFunctor.h"
#include "RyServerClientData.h"
#include "RyServerData.h"

namespace
{
// Stands in for the server's frequency look-up and for a data's owner.
struct Owner
{
  long frequency = -2;
  std::vector<std::pair<long, unsigned int>> changes;
  long getFrequency(unsigned int, bool internalCall)
  {
    EXPECT_TRUE(internalCall);
    return frequency;
  }
  void requestChanged(long freq, unsigned int command) { changes.emplace_back(freq, command); }
};
}

TEST(ServerDataTest, FlagsSplitAtBarsAndBlanksAndMarkSlowAndIdleOnlyAtConstruction)
{
  RyServerData data("processMapChanges", "changes", 300, nullptr, "args", "ret", nullptr,
                    "RETURN_SINGLE|IDLE_PACKET");
  EXPECT_STREQ(data.getCommandGroup(), "");
  EXPECT_TRUE(data.hasDataFlag("RETURN_SINGLE"));
  EXPECT_TRUE(data.hasDataFlag("IDLE_PACKET"));
  // Flags compare by exact case and as whole words: IDLE does not find IDLE_PACKET.
  EXPECT_FALSE(data.hasDataFlag("return_single"));
  EXPECT_FALSE(data.hasDataFlag("IDLE"));
  EXPECT_FALSE(data.hasDataFlag(nullptr));
  EXPECT_TRUE(data.isIdlePacket());
  EXPECT_FALSE(data.isSlowPacket());

  // Flags added later show, but do not make the data slow.
  EXPECT_TRUE(data.addDataFlags("SLOW_PACKET"));
  EXPECT_TRUE(data.hasDataFlag("SLOW_PACKET"));
  EXPECT_FALSE(data.isSlowPacket());
  EXPECT_NE(data.getDataFlagsString().find("SLOW_PACKET"), std::string::npos);
}

TEST(ServerDataTest, RemovingAFlagTakesOnlyTheFirstOfTwo)
{
  RyServerData data("d", "", 256, nullptr, "", "", "Group", "A B A");
  // The first removal leaves one A beside B, the second only B; with no A left, the third returns
  // false.
  EXPECT_TRUE(data.remDataFlag("A"));
  EXPECT_TRUE(data.hasDataFlag("A"));
  EXPECT_TRUE(data.remDataFlag("A"));
  EXPECT_FALSE(data.hasDataFlag("A"));
  EXPECT_FALSE(data.remDataFlag("A"));
  EXPECT_TRUE(data.hasDataFlag("B"));
}

TEST(ServerDataTest, RequestChangedTellsTheOwnerOnlyWithBothCallbacks)
{
  Owner owner;
  RyRetFunctor2C<long, Owner, unsigned int, bool> frequency(&owner, &Owner::getFrequency);
  RyFunctor2C<Owner, long, unsigned int> changed(&owner, &Owner::requestChanged);

  RyServerData withoutOwner("a", "", 256, nullptr, "", "", nullptr, nullptr, &frequency);
  withoutOwner.callRequestChangedFunctor();
  EXPECT_TRUE(owner.changes.empty());

  RyServerData data("b", "", 257, nullptr, "", "", nullptr, nullptr, &frequency, &changed);
  // The frequency is looked up anew at each call, so the same data reports 100 first and -2 after,
  // both with command 257.
  owner.frequency = 100;
  data.callRequestChangedFunctor();
  owner.frequency = -2;
  data.callRequestChangedFunctor();
  ASSERT_EQ(owner.changes.size(), 2u);
  EXPECT_EQ(owner.changes[0], std::make_pair(100L, 257u));
  EXPECT_EQ(owner.changes[1], std::make_pair(-2L, 257u));
}

TEST(ServerDataTest, AStoredRequestGivesItsArgumentsAgainEveryTime)
{
  RyServerData data("getMapName", "", 300, nullptr, "", "");
  RyNetPacket request;
  request.setCommand(129);
  request.writeUInt16(300);
  request.writeInt32(100);
  request.writeString("first");
  request.finish();
  // Reading the 300 and the 100 leaves the read position at the arguments. The stored request is
  // made at that point, and each getPacket starts there again.
  request.resetRead();
  request.readUInt16();
  request.readInt32();

  RyServerClientData stored(&data, 100, &request);
  char text[32];
  for (int i = 0; i < 2; ++i)
  {
    RyNetPacket *packet = stored.getPacket();
    // The packet carries the data's command 300, not the 129 it was built with.
    EXPECT_EQ(packet->getCommand(), 300);
    packet->bufToStr(text, sizeof(text));
    EXPECT_STREQ(text, "first");
    // A handler that reads too far leaves nothing broken for the next one.
    packet->readUInt32();
  }
  // The last pass read past the end; fetching the packet again makes it valid.
  EXPECT_TRUE(stored.getPacket()->isValid());
}
