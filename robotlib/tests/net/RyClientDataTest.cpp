/*
 * Checks the record that describes one client command: its texts, number and flags first, then its
 * list of packet handlers. Flags go in as one string and are asked for one at a time, while the
 * string itself stays readable unchanged. Handlers are told apart by address, so the test compares
 * pointers to two functors and does not call them.
 */
#include <gtest/gtest.h>

#include "FakeClient.h"
#include "RyClientData.h"

TEST(RyClientDataTest, FlagsSplitAtBarsAndBlanksAndMatchExactly)
{
  RyClientData data("getMapName", "the map's name", 300);
  EXPECT_STREQ(data.getName(), "getMapName");
  EXPECT_STREQ(data.getDescription(), "the map's name");
  EXPECT_EQ(data.getCommand(), 300u);

  data.setDataFlags("RETURN_SINGLE|IDLE_PACKET");
  EXPECT_TRUE(data.hasDataFlag("RETURN_SINGLE"));
  EXPECT_TRUE(data.hasDataFlag("IDLE_PACKET"));
  EXPECT_FALSE(data.hasDataFlag("IDLE"));
  EXPECT_FALSE(data.hasDataFlag(nullptr));
  EXPECT_STREQ(data.getDataFlagsText(), "RETURN_SINGLE|IDLE_PACKET");

  data.setDataFlags(nullptr);
  EXPECT_STREQ(data.getDataFlagsText(), "RETURN_SINGLE|IDLE_PACKET");

  // Percent signs must come through as plain text, not act as a format. The bar and the blank both
  // split, giving 100%s, %d and done.
  data.setDataFlags("100%s|%d done");
  EXPECT_STREQ(data.getDataFlagsText(), "100%s|%d done");
  EXPECT_TRUE(data.hasDataFlag("100%s"));
  EXPECT_TRUE(data.hasDataFlag("%d"));
  EXPECT_TRUE(data.hasDataFlag("done"));

  data.setArgumentAndReturn("none", "string");
  data.setCommandGroup("Map");
  EXPECT_STREQ(data.getArgumentDescription(), "none");
  EXPECT_STREQ(data.getReturnDescription(), "string");
  EXPECT_STREQ(data.getCommandGroup(), "Map");
}

TEST(RyClientDataTest, HandlersKeepOrderAndRemoveEveryOccurrence)
{
  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> first(&recorder, &PacketRecorder::first);
  RyFunctor1C<PacketRecorder, RyNetPacket *> second(&recorder, &PacketRecorder::second);
  RyClientData data("name", "", 256, &first);
  data.addHandlerFunctor(&second);
  data.addHandlerFunctor(&first);
  data.addHandlerFunctor(nullptr);
  data.lockHandlers();
  // The list is first, second, first: the constructor's functor leads, a repeat is kept and the
  // null adds nothing. Removing first then takes out both.
  ASSERT_EQ(data.getHandlers()->size(), 3u);
  EXPECT_EQ(data.getHandlers()->front(), &first);
  data.unlockHandlers();
  data.removeHandlerFunctor(&first);
  data.lockHandlers();
  ASSERT_EQ(data.getHandlers()->size(), 1u);
  EXPECT_EQ(data.getHandlers()->front(), &second);
  EXPECT_FALSE(data.hasHandler(&first));
  data.unlockHandlers();
}
