#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ServerLoad.h"

// Fifty editors connect to one robot server at the same moment, log in and
// are served for a few seconds (the longer and larger runs are a benchmark).
TEST(ServerLoadTest, FiftyClientsConnectingAtOnceAreAllServedWithoutLoss)
{
  LogCapture capture(RyLog::Terse);
  serverload::Options options;
  options.clients = 50;
  options.seconds = 5;
  serverload::Result result = serverload::run(options);
  for (const std::string &problem : result.problems)
    ADD_FAILURE() << problem;
  EXPECT_EQ(result.connected, options.clients);
  EXPECT_EQ(result.lost, 0);
  EXPECT_EQ(result.garbled, 0);
  // Every client served all along: a fair part of the periodic packets due
  // in the time it was connected (a starved client gets next to none; the
  // share is kept low because a machine busy with other tests slows every
  // pass), and every broadcast from its first on (checked by the run, a
  // problem otherwise).
  EXPECT_GE(result.worstPeriodicShare, 0.2);
  EXPECT_GT(result.fewestBroadcasts, 0);
}
