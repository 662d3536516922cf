/*
 * Checks that configuration values survive the trip through packets, and that a client can fetch,
 * edit, save and reset a server's configuration over a real loopback connection. The value tests
 * write a packet by hand or with RyClientArg, finish and rewind it through readable(), and read it
 * back without a network. The service tests run server and client loops in the background, so each
 * reply is awaited with waitFor() and the client's configuration is looked at under the handler's
 * lock. Callbacks land in Flag objects, whose counters tell the test thread that a reply has been
 * handled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyClientArg.h"
#include "RyClientBase.h"
#include "RyClientHandlerConfig.h"
#include "RyConfig.h"
#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerHandlerConfig.h"
#include "RyUtil.h"
#include "ScratchDir.h"

namespace
{
// Polls about once a millisecond on the calling thread. The condition is evaluated once more after
// the loop, so one that comes true just at the deadline still counts as success.
bool waitFor(const std::function<bool()> &done, int msecs = 5000)
{
  RyTime start;
  while (!done() && start.msecSince() < msecs)
    RyUtil::sleep(1);
  return done();
}

// Finishes the caller's packet in place, then returns a rewound copy, so reading does not move the
// original's read position.
RyNetPacket readable(RyNetPacket &written)
{
  written.finish();
  RyNetPacket copy(written);
  copy.resetRead();
  return copy;
}
}

TEST(RyClientArgTest, RecordsRoundTripWithAndWithoutDisplayHints)
{
  std::vector<RyConfigArg> params = {RyConfigArg("speed", 250, "mm/s", 0, 1000),
                                     RyConfigArg("ratio", 0.5, "", -1.0, 2.0),
                                     RyConfigArg("name", const_cast<char *>("lab"), "who", 0),
                                     RyConfigArg("sonar", true, "on?"),
                                     RyConfigArg(RyConfigArg::SEPARATOR)};
  for (bool hints : {false, true})
    for (RyConfigArg &param : params)
    {
      param.setPriority(2);
      // The doubled semicolon makes an empty choice, which must come back unchanged. The params
      // are reused in the second round, so the hint is set on each pass.
      param.setDisplayHint(hints ? "Choices:a;;b" : nullptr);
      RyClientArg writer(hints, 4);
      RyNetPacket packet;
      ASSERT_TRUE(writer.createPacket(param, &packet)) << param.getName();
      RyNetPacket in = readable(packet);
      RyClientArg reader(hints, 4);
      RyConfigArg out;
      ASSERT_TRUE(reader.createArg(&in, out)) << param.getName();
      EXPECT_EQ(out.getType(), param.getType());
      EXPECT_EQ(out.getPriority(), 2);
      // For a separator only type and priority are compared.
      if (param.getType() == RyConfigArg::SEPARATOR)
        continue;
      EXPECT_STREQ(out.getName(), param.getName());
      EXPECT_TRUE(out.hasSameValue(param)) << param.getName();
      // A missing hint and an empty one count as equal here; EXPECT_STREQ alone would tell null
      // from "".
      EXPECT_STREQ(out.getDisplayHint() != nullptr ? out.getDisplayHint() : "",
                   hints ? "Choices:a;;b" : "");
    }
}

TEST(RyClientArgTest, PrioritiesAreClampedAndLowerCaseNeedsHints)
{
  LogCapture capture;
  struct Case
  {
    int8_t priority;
    char type;
    bool ok;
    int expected;
  };
  // With 4 as the reader's second argument, priorities 9 and -1 both become 4, while 2 stays 2.
  // The last two rows fail on their type, yet the priority read before it is still stored in the
  // result.
  const std::vector<Case> cases = {{9, 'I', true, 4}, {-1, 'I', true, 4}, {2, 'I', true, 2},
                                   {2, 'i', false, 2}, {1, 'X', false, 1}};
  for (const Case &c : cases)
  {
    RyNetPacket packet;
    // The fields must be written in the order createArg() reads them: two strings, priority, type,
    // then the value 3 and its bounds 0 and 10.
    packet.writeString("p");
    packet.writeString("");
    packet.writeInt8(c.priority);
    packet.writeInt8(c.type);
    packet.writeInt32(3);
    packet.writeInt32(0);
    packet.writeInt32(10);
    RyNetPacket in = readable(packet);
    RyClientArg reader(false, 4);
    // A limiter of its own: the line is not left out for another test's.
    RyLogLimiter limiter;
    reader.setLogLimiter(&limiter);
    RyConfigArg out;
    EXPECT_EQ(reader.createArg(&in, out), c.ok) << c.type;
    EXPECT_EQ(out.getPriority(), c.expected) << static_cast<int>(c.priority);
  }
  EXPECT_TRUE(LogCapture::contains("RyClientArg::createArg() unsupported param type X"));
}

TEST(RyClientArgTest, ValuesAsTextAndBareValuesKeepTheirBounds)
{
  RyClientArg arg;
  RyNetPacket packet;
  ASSERT_TRUE(arg.argTextToBuf(RyConfigArg("d", 0.5), &packet));
  ASSERT_TRUE(arg.argTextToBuf(RyConfigArg("b", false), &packet));
  // A separator still writes an empty string, so the three reads below stay in step with the three
  // writes.
  ASSERT_TRUE(arg.argTextToBuf(RyConfigArg(RyConfigArg::SEPARATOR), &packet));
  RyNetPacket in = readable(packet);
  char text[64];
  for (const char *expected : {"0.5", "false", ""})
  {
    in.bufToStr(text, sizeof(text));
    EXPECT_STREQ(text, expected);
  }

  RyConfigArg bounded("n", 5, "", 0, 10);
  RyNetPacket value;
  value.writeInt32(11);
  RyNetPacket valueIn = readable(value);
  // 11 lies above the maximum of 10, so the call fails and the old value 5 is kept.
  EXPECT_FALSE(arg.bufToArgValue(&valueIn, bounded));
  EXPECT_EQ(bounded.getInt(), 5);
  EXPECT_FALSE(arg.argValueToBuf(RyConfigArg("c", RyConfigArg::DESCRIPTION_HOLDER), &packet));
}

namespace
{
// The server's side of the configuration. config is bound to the addresses of the fields below, so
// an accepted save shows up directly in maxSpeed; the object must therefore stay where it was
// built. defaults holds values of its own and has no Ratio, which lets a test see that parameters
// without a default are left out.
struct ConfigServer
{
  ConfigServer()
  {
    config.addParam(RyConfigArg("MaxSpeed", &maxSpeed, "mm/s", 0, 2000), "Motion", 1);
    config.addParam(RyConfigArg("Ratio", &ratio, "", 0.0, 1.0), "Motion", 2);
    config.addParam(RyConfigArg("Sonar", &sonar, "use the sonar"), "Sensors", 0);
    config.addSectionFlags("Sensors", "Hidden");
    defaults.addParam(RyConfigArg("MaxSpeed", 750, "mm/s", 0, 2000), "Motion", 1);
    defaults.addParam(RyConfigArg("Sonar", false, "use the sonar"), "Sensors", 0);
  }
  int maxSpeed = 1000;
  double ratio = 0.25;
  bool sonar = true;
  RyConfig config;
  RyConfig defaults;
};

struct Flag
{
  Flag() : cb(this, &Flag::hit), textCB(this, &Flag::text) {}
  void hit() { ++count; }
  void text(const char *t)
  {
    // The text is stored before the count rises, so a test that has seen the new count can read
    // last.
    last = t;
    ++count;
  }
  std::atomic<int> count{0};
  std::string last;
  RyFunctorC<Flag> cb;
  RyFunctor1C<Flag, const char *> textCB;
};
}

TEST(ConfigServicesTest, ReadsEditsAndSavesTheServersConfiguration)
{
  ScratchDir dir;
  std::string file = dir.file("server.cfg");
  ConfigServer robot;
  RyServerBase server(false, "Config");
  RyServerHandlerConfig handler(&server, &robot.config, file.c_str(), &robot.defaults);
  // Port 0 lets the system choose a free port; the client asks getTcpPort() for it.
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  server.runAsync();
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
  client.runAsync();

  RyClientHandlerConfig config(&client, false, "robot");
  Flag got, saved, failed, defaults;
  config.addGotConfigCB(&got.cb);
  config.addSaveConfigSucceededCB(&saved.cb);
  config.addSaveConfigFailedCB(&failed.textCB);
  config.addGotConfigDefaultsCB(&defaults.cb);
  config.requestConfigFromServer();
  // The handler says so after it has taken the whole configuration in.
  ASSERT_TRUE(waitFor([&]() { return config.hasWholeConfig() && got.count >= 1; }));
  EXPECT_EQ(got.count, 1);

  config.lock();
  RyConfigSection *motion = config.getConfig()->findSection("Motion");
  ASSERT_NE(motion, nullptr);
  RyConfigArg *speed = motion->findParam("MaxSpeed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->getInt(), 1000);
  EXPECT_EQ(speed->getMaxInt(), 2000);
  RyConfigSection *sensors = config.getConfig()->findSection("Sensors");
  ASSERT_NE(sensors, nullptr);
  EXPECT_TRUE(sensors->hasFlag("Hidden"));
  // Changes the client's copy only; the server's maxSpeed follows once the save has gone through.
  speed->setInt(1500);
  config.unlock();

  config.saveConfigToServer();
  ASSERT_TRUE(waitFor([&]() { return saved.count == 1; }));
  EXPECT_EQ(robot.maxSpeed, 1500);
  RyConfig reread;
  // Starts at 0, so 1500 can only have come from the saved file.
  int rereadSpeed = 0;
  reread.addParam(RyConfigArg("MaxSpeed", &rereadSpeed, ""), "Motion");
  ASSERT_TRUE(reread.parseFile(file.c_str(), true));
  EXPECT_EQ(rereadSpeed, 1500);

  // A value outside the server's bounds: the server's error, and its value
  // stays.
  RyConfig bad;
  // This argument carries no bounds, so 5000 gets as far as the server, whose maximum is 2000.
  bad.addParam(RyConfigArg("MaxSpeed", 5000, ""), "Motion");
  config.saveConfigToServerSections(&bad);
  ASSERT_TRUE(waitFor([&]() { return failed.count == 1; }));
  EXPECT_FALSE(failed.last.empty());
  EXPECT_EQ(robot.maxSpeed, 1500);

  // Defaults kept apart: only what the server gave defaults for.
  ASSERT_TRUE(config.serverOffersDefaults());
  // The handler's lock keeps the reply from being taken in until the
  // second request has been tried (the client's own thread would take it
  // as soon as it came).
  config.lock();
  EXPECT_TRUE(config.requestDefaultConfigFromServer());
  // Both request methods share one pending state: the second is refused until the first is
  // answered or times out.
  EXPECT_FALSE(config.requestConfigDefaults());
  config.unlock();
  ASSERT_TRUE(waitFor([&]() { return defaults.count == 1; }));
  config.lock();
  RyConfig *copy = config.getDefaultConfig();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->findSection("Motion"), nullptr);
  // The defaults land in a separate copy (750), and the working configuration keeps the edited
  // 1500.
  EXPECT_EQ(copy->findSection("Motion")->findParam("MaxSpeed")->getInt(), 750);
  EXPECT_EQ(copy->findSection("Motion")->findParam("Ratio"), nullptr);
  EXPECT_EQ(config.getConfig()->findSection("Motion")->findParam("MaxSpeed")->getInt(), 1500);
  config.unlock();

  EXPECT_FALSE(config.requestSectionDefaults("NoSuchSection"));
  ASSERT_TRUE(config.requestSectionDefaults("Sensors"));
  ASSERT_TRUE(waitFor([&]() { return defaults.count == 2; }));
  config.lock();
  // Unlike the request above, section defaults go into the working configuration: Sonar turns from
  // true to false, and Motion is untouched.
  EXPECT_FALSE(config.getConfig()->findSection("Sensors")->findParam("Sonar")->getBool());
  EXPECT_EQ(config.getConfig()->findSection("Motion")->findParam("MaxSpeed")->getInt(), 1500);
  config.unlock();

  client.stopRunning();
  client.disconnect();
  server.close();
}

TEST(ConfigServicesTest, AnUnansweredDefaultsRequestTimesOut)
{
  RyServerBase server(false, "Silent");
  // Listed, but never answered.
  ASSERT_TRUE(server.addData("getConfigDefaults", "", nullptr, "none", "none"));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  server.runAsync();
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
  client.runAsync();

  RyClientHandlerConfig config(&client);
  config.setDefaultsTimeout(30);
  ASSERT_TRUE(config.requestConfigDefaults());
  EXPECT_TRUE(config.isDefaultsRequestPending());
  EXPECT_FALSE(config.requestDefaultConfigFromServer());
  ASSERT_TRUE(waitFor([&]() { return !config.isDefaultsRequestPending(); }));
  // Once the timeout has cleared the pending state, a new request is accepted again.
  EXPECT_TRUE(config.requestDefaultConfigFromServer());
  client.stopRunning();
  client.disconnect();
}

TEST(ConfigServicesTest, InvalidCallbackPositionsAreRefused)
{
  LogCapture capture;
  // No connection is needed, since only the registration of callbacks is tried.
  RyClientHandlerConfig config(nullptr);
  Flag flag;
  config.addGotConfigCB(&flag.cb, 3);
  config.addSaveConfigFailedCB(&flag.textCB, 0);
  EXPECT_TRUE(LogCapture::contains("RyClientHandlerConfig::addGotConfigCB: Invalid position."));
  EXPECT_TRUE(
    LogCapture::contains("RyClientHandlerConfig::addSaveConfigFailedCB: Invalid position."));
}
