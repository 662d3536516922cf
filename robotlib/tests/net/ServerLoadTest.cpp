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
  options.clientPollMs = 10;
  options.clientsPerThread = 10;
  serverload::Result result = serverload::run(options);
  for (const std::string &problem : result.problems)
    ADD_FAILURE() << problem;
  EXPECT_EQ(result.connected, options.clients);
  EXPECT_EQ(result.lost, 0);
  EXPECT_EQ(result.garbled, 0);
  // Every client served all along: each got periodic packets, and no
  // fewer for its time than a fair part of what the middle client got (a
  // starved client gets next to none). The share is measured against the
  // other clients, not against the clock: a machine busy with other tests
  // slows every pass for all of them alike; how many a fast machine
  // delivers is the benchmark's figure. And every broadcast from its first
  // on (checked by the run, a problem otherwise).
  EXPECT_GT(result.fewestPeriodic, 0);
  EXPECT_GE(result.worstShareOfMedian, 0.2);
  EXPECT_GT(result.fewestBroadcasts, 0);
}
