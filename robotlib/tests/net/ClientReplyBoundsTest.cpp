#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "FakeClient.h"
#include "FileServiceReplies.h"
#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyClientFileLister.h"
#include "RyClientFileToClient.h"
#include "RyClientHandlerConfig.h"
#include "RyUtil.h"
#include "ScratchDir.h"
#include "ScriptedServer.h"

// A server decides how much it sends; the library's clients decide how much
// of it they hold. A listing, a download or a configuration past the
// client's limits fails with a clear code and leaves what was good before.

namespace
{
using fileservice::Codes;
using fileservice::endOfListing;
using fileservice::Entry;
using fileservice::fileReply;
using fileservice::GET_FILE;
using fileservice::LISTING;
using fileservice::listingPacket;

enum
{
  SINGLE_LISTING = 302,
  CONFIG = 303
};

/// The old form: one packet, directories then files.
RyNetPacket singleListing(const char *dir, const std::vector<std::string> &dirs,
                          const std::vector<std::string> &files)
{
  RyNetPacket reply;
  reply.setCommand(SINGLE_LISTING);
  reply.writeUInt16(0);
  reply.writeString(dir);
  for (const std::vector<std::string> *names : {&dirs, &files})
  {
    reply.writeUInt16(static_cast<uint16_t>(names->size()));
    for (const std::string &name : *names)
    {
      reply.writeString(name.c_str());
      reply.writeUInt32(1);
      reply.writeUInt32(2);
      reply.writeUInt32(3);
    }
  }
  return reply;
}

std::vector<Entry> files(int count, const std::string &stem = "f")
{
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i)
    entries.push_back({2, stem + std::to_string(i)});
  return entries;
}

std::vector<std::string> names(const std::list<RyClientFileListerItem> &items)
{
  std::vector<std::string> result;
  for (const RyClientFileListerItem &item : items)
    result.push_back(item.getName());
  return result;
}

} // namespace

// The limits by entries and by bytes, for the listing in several packets and
// for the old one-packet form: past a limit the listing is refused with
// RETURN_TOO_LARGE, the last good listing stays, the rest of the refused one
// (its end too) changes nothing, and the next request is served again.
TEST(ClientReplyBoundsTest, AListingPastTheLimitsIsRefusedAndTheLastGoodOneKept)
{
  struct Case
  {
    const char *name;
    size_t maxEntries;
    size_t maxBytes;
    std::vector<Entry> first;
    std::vector<Entry> second;
  };
  const std::string longName(1500, 'n');
  const std::vector<Case> cases = {
      {"entries", 5, 0, files(3), files(3, "g")},
      {"bytes", 0, RyClientFileLister::entryBytes(longName.c_str()) * 2 + 10,
       {{2, longName + "1"}}, {{2, longName + "2"}, {1, "d"}}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Normal);
    FakeClient client;
    client.connectWith({{LISTING, "getDirListingMultiplePackets"}});
    RyClientFileLister lister(&client);
    lister.setLimits(c.maxEntries, c.maxBytes);
    Codes codes;
    lister.addUpdateCallback(&codes.cb);

    // A listing within the limits.
    lister.enterDirectory("maps");
    client.receive(listingPacket("maps", {{2, "a.map"}, {1, "sub"}}));
    client.receive(endOfListing());
    ASSERT_EQ(codes.codes, std::vector<int>{0});
    const size_t heldBytes = lister.getHeldBytes();
    EXPECT_EQ(lister.getHeldEntries(), 2u);
    EXPECT_EQ(heldBytes, RyClientFileLister::entryBytes("a.map") +
                             RyClientFileLister::entryBytes("sub"));

    // One past them.
    lister.listDirectory("big");
    client.receive(listingPacket("big", c.first));
    EXPECT_EQ(codes.codes.size(), 1u) << "nothing told before its end";
    client.receive(listingPacket("big", c.second));
    ASSERT_EQ(codes.codes.size(), 2u);
    EXPECT_EQ(codes.codes.back(), RyClientFileLister::RETURN_TOO_LARGE);
    // The refusal answers the request for it: it is not taken for the end
    // of an older, replaced one.
    EXPECT_EQ(lister.getAnsweredRequest(), lister.getRequestCount());
    EXPECT_EQ(lister.getCurrentDir(), "maps");
    EXPECT_EQ(names(lister.getFiles()), std::vector<std::string>{"a.map"});
    EXPECT_EQ(names(lister.getDirectories()), std::vector<std::string>{"sub"});
    EXPECT_EQ(lister.getHeldBytes(), heldBytes) << "what was read of it is let go";
    EXPECT_TRUE(capture.contains("RyClientFileLister: Refused the listing of 'big'"));

    // Its rest and its end are ignored.
    client.receive(listingPacket("big", files(2, "h")));
    client.receive(endOfListing());
    EXPECT_EQ(codes.codes.size(), 2u);
    EXPECT_EQ(lister.getCurrentDir(), "maps");
    EXPECT_EQ(lister.getHeldBytes(), heldBytes);

    // The next request is served as before, also for the same folder.
    lister.listDirectory("big");
    client.receive(listingPacket("big", {{2, "z.map"}}));
    client.receive(endOfListing());
    EXPECT_EQ(codes.codes.back(), 0);
    EXPECT_EQ(lister.getCurrentDir(), "big");
    EXPECT_EQ(names(lister.getFiles()), std::vector<std::string>{"z.map"});
    EXPECT_EQ(lister.getHeldEntries(), 1u);
  }

  // The one-packet form: refused whole, the last listing kept.
  FakeClient client;
  client.connectWith({{SINGLE_LISTING, "getDirListing"}});
  RyClientFileLister lister(&client);
  lister.setLimits(3, 0);
  Codes codes;
  lister.addUpdateCallback(&codes.cb);
  lister.listDirectory("maps");
  client.receive(singleListing("maps", {"sub"}, {"a.map", "b.map"}));
  ASSERT_EQ(codes.codes, std::vector<int>{0});
  lister.listDirectory("big");
  client.receive(singleListing("big", {"d1", "d2"}, {"x", "y"}));
  EXPECT_EQ(codes.codes.back(), RyClientFileLister::RETURN_TOO_LARGE);
  EXPECT_EQ(lister.getAnsweredRequest(), lister.getRequestCount());
  EXPECT_EQ(lister.getCurrentDir(), "maps");
  EXPECT_EQ(names(lister.getFiles()), (std::vector<std::string>{"a.map", "b.map"}));
  EXPECT_EQ(lister.getHeldEntries(), 3u);
}

// A hostile server on 127.0.0.1 answers a listing and never sends its end:
// entries without end, as fast as the client takes them, of a kind the
// lister keeps or of one it does not. With the lister's own limits the
// listing is refused once it has counted 64 MiB, what it holds stays there
// while the server goes on sending, and an entry of an unknown kind (its
// name made to look like a line of its own) is logged once per interval.
TEST(ClientReplyBoundsTest, AnEndlessListingStopsAtTheLimits)
{
  for (int kind : {2, 7})
  {
    SCOPED_TRACE(kind);
    LogCapture capture(RyLog::Normal);
    ScriptedServer server;
    ASSERT_TRUE(server.listening());
    std::atomic<bool> stop{false};
    std::atomic<long long> sent{0};
    std::atomic<bool> requested{false};
    const std::string name = kind == 2 ? "x12345" : "x\nforged line";
    server.run([&](ScriptedServer &s) {
      if (!s.logIn({{256, "getDirListingMultiplePackets"}}) || !s.expect(256))
        return;
      requested = true;
      // As many as one packet holds.
      std::vector<Entry> entries;
      for (size_t i = 0; i < 30000 / (name.size() + 14); ++i)
        entries.push_back({kind, name});
      RyNetPacket packet = listingPacket("", entries);
      packet.setCommand(256);
      while (!stop && s.send(packet))
        sent += static_cast<long long>(entries.size());
    });

    RyClientBase client;
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port(), false));
    client.runAsync();
    RyClientFileLister lister(&client);
    lister.setLogClock([] { return 0LL; });
    EXPECT_EQ(lister.getMaxBytes(), RyClientFileLister::DEFAULT_MAX_BYTES);
    EXPECT_EQ(lister.getMaxEntries(), RyClientFileLister::DEFAULT_MAX_ENTRIES);
    Codes codes;
    lister.addUpdateCallback(&codes.cb);
    lister.listTopDirectory();

    // What the lister holds, at its highest, until the listing is refused
    // and for as many entries again after that.
    size_t most = 0;
    long long sentAtRefusal = -1;
    RyTime start;
    while (start.msecSince() < 60000)
    {
      most = std::max(most, lister.getHeldBytes());
      if (sentAtRefusal < 0 && codes.last == RyClientFileLister::RETURN_TOO_LARGE)
        sentAtRefusal = sent;
      if (sentAtRefusal >= 0 && sent > 2 * sentAtRefusal)
        break;
      RyUtil::sleep(1);
    }
    stop = true;
    EXPECT_TRUE(requested);
    ASSERT_GE(sentAtRefusal, 0) << "the listing was never refused; " << sent << " entries sent";
    EXPECT_GT(sent, 2 * sentAtRefusal) << "the server went on sending";
    EXPECT_EQ(codes.codes, std::vector<int>{RyClientFileLister::RETURN_TOO_LARGE});
    EXPECT_LE(most, RyClientFileLister::DEFAULT_MAX_BYTES);
    // Refused only once the limit was reached, not before.
    EXPECT_GE(sentAtRefusal, static_cast<long long>(RyClientFileLister::DEFAULT_MAX_BYTES /
                                                    RyClientFileLister::entryBytes(name.c_str())));
    EXPECT_EQ(lister.getHeldEntries(), 0u);
    EXPECT_EQ(lister.getHeldBytes(), 0u);
    EXPECT_TRUE(lister.getFiles().empty());
    EXPECT_TRUE(capture.contains("RyClientFileLister: Refused the listing of ''"));
    if (kind != 2)
    {
      EXPECT_EQ(capture.count("RyClientFileLister: Got unknown file type (7) for file "
                              "x\\x0aforged line (ignoring it)"),
                1);
      for (const std::string &line : capture.lines())
        EXPECT_NE(line.rfind("forged", 0), 0u) << "a line of the server's making: " << line;
    }

    client.stopRunning();
    client.disconnect();
    server.join();
  }
}

// Entries of a kind the lister does not keep count against the limits as
// the kept ones do; a line about them is logged once per interval, with the
// count of those left out.
TEST(ClientReplyBoundsTest, EntriesOfUnknownKindsCountAgainstTheLimits)
{
  LogCapture capture(RyLog::Normal);
  FakeClient client;
  client.connectWith({{LISTING, "getDirListingMultiplePackets"}});
  RyClientFileLister lister(&client);
  long long now = 0;
  lister.setLogClock([&now] { return now; });
  lister.setLimits(3, 0);
  Codes codes;
  lister.addUpdateCallback(&codes.cb);

  // Three entries, two of them of unknown kinds: within the limit.
  lister.listDirectory("maps");
  client.receive(listingPacket("maps", {{2, "a.map"}, {0, "odd"}, {9, "odd\r"}}));
  client.receive(endOfListing());
  ASSERT_EQ(codes.codes, std::vector<int>{0});
  EXPECT_EQ(names(lister.getFiles()), std::vector<std::string>{"a.map"});
  EXPECT_EQ(lister.getHeldEntries(), 1u);
  EXPECT_EQ(capture.count("Got unknown file type"), 1);
  EXPECT_TRUE(capture.contains("Got unknown file type (0) for file odd (ignoring it)"));

  // One more unknown entry passes it.
  lister.listDirectory("big");
  client.receive(listingPacket("big", {{2, "b.map"}, {5, "u1"}, {5, "u2"}, {5, "u3"}}));
  ASSERT_EQ(codes.codes.size(), 2u);
  EXPECT_EQ(codes.codes.back(), RyClientFileLister::RETURN_TOO_LARGE);
  EXPECT_EQ(names(lister.getFiles()), std::vector<std::string>{"a.map"});
  EXPECT_EQ(capture.count("Got unknown file type"), 1);

  // After the interval the next such line tells how many were left out.
  now += 10000;
  lister.listDirectory("next");
  client.receive(listingPacket("next", {{4, "u4"}}));
  EXPECT_TRUE(capture.contains(
      "Got unknown file type (4) for file u4 (ignoring it) (3 more not logged)"));
}

// A download stops at the size limit: the old local file stays, no
// temporary file is left, and the code says why.
TEST(ClientReplyBoundsTest, ADownloadPastTheSizeLimitFailsAndLeavesTheOldFile)
{
  LogCapture capture(RyLog::Normal);
  ScratchDir local;
  const std::string target = local.write("office.map", "the old copy");
  FakeClient client;
  client.connectWith({{GET_FILE, "getFile"}});
  RyClientFileToClient getter(&client);
  EXPECT_EQ(getter.getMaxFileSize(), RyClientFileToClient::DEFAULT_MAX_FILE_SIZE);
  getter.setMaxFileSize(10);
  Codes codes;
  getter.addUpdateCallback(&codes.cb);
  auto chunk = [](const std::string &data) {
    return fileReply("office.map", 0, static_cast<uint32_t>(data.size()), data);
  };

  // Exactly the limit is taken.
  ASSERT_TRUE(getter.getFileFromDirectory(nullptr, "office.map", target.c_str()));
  client.receive(chunk("0123456"));
  client.receive(chunk("789"));
  client.receive(chunk(""));
  ASSERT_EQ(codes.codes, std::vector<int>{0});
  EXPECT_EQ(ScratchDir::read(target), "0123456789");

  // One byte more is not, whatever comes after.
  ASSERT_TRUE(getter.getFileFromDirectory(nullptr, "office.map", target.c_str()));
  client.receive(chunk("abcdefg"));
  client.receive(chunk("hijk"));
  ASSERT_EQ(codes.codes.size(), 2u);
  EXPECT_EQ(codes.codes.back(), RyClientFileToClient::RETURN_TOO_LARGE);
  EXPECT_FALSE(getter.isTransferring());
  client.receive(chunk("l"));
  client.receive(chunk(""));
  EXPECT_EQ(codes.codes.size(), 2u);
  EXPECT_EQ(ScratchDir::read(target), "0123456789");
  EXPECT_EQ(ScratchDir::countEntries(local.path()), 1) << "no temporary file left";
  EXPECT_TRUE(capture.contains("RyClientFileToClient: Refused file office.map: it passed the "
                               "size limit of 10 bytes"));
}

namespace
{
RyNetPacket sections(int first, int count)
{
  RyNetPacket reply;
  reply.setCommand(CONFIG);
  for (int i = first; i < first + count; ++i)
  {
    reply.writeInt8('S');
    reply.writeString(("Section " + std::to_string(i)).c_str());
    reply.writeString("");
  }
  return reply;
}

/// The reasons of failed configuration downloads, told on the connection's
/// cycle.
struct ConfigFailures
{
  void failed(const char *text)
  {
    std::lock_guard<std::mutex> guard(mutex);
    reasons.push_back(text);
  }
  std::vector<std::string> get()
  {
    std::lock_guard<std::mutex> guard(mutex);
    return reasons;
  }
  std::mutex mutex;
  std::vector<std::string> reasons;
};

struct ConfigEvents
{
  ConfigEvents() : gotCB(this, &ConfigEvents::got), failedCB(this, &ConfigEvents::failed) {}
  void got() { ++gotCount; }
  void failed(const char *text) { failures.push_back(text); }
  int gotCount = 0;
  std::vector<std::string> failures;
  RyFunctorC<ConfigEvents> gotCB;
  RyFunctor1C<ConfigEvents, const char *> failedCB;
};
} // namespace

// The configuration by sections: within the limits it arrives whole; past
// them it is dropped with a reason, its rest ignored, and the next request
// is served again. The bytes count as well as the records.
TEST(ClientReplyBoundsTest, AConfigurationPastTheLimitsIsRefused)
{
  struct Case
  {
    const char *name;
    size_t maxRecords;
    size_t maxBytes;
    const char *reason;
  };
  const std::vector<Case> cases = {
      {"records", 5, 0, "The configuration the robot sent passed 5 entries or"},
      {"bytes", 0, 40, "passed 100000 entries or 40 bytes."},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Normal);
    FakeClient client;
    client.connectWith({{CONFIG, "getConfigBySections"}});
    RyClientHandlerConfig handler(&client);
    handler.setLimits(c.maxRecords, c.maxBytes);
    ConfigEvents events;
    handler.addGotConfigCB(&events.gotCB);
    handler.addGetConfigFailedCB(&events.failedCB);

    handler.requestConfigFromServer();
    client.receive(sections(0, 2));
    client.receive(sections(2, 4));
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_NE(events.failures[0].find(c.reason), std::string::npos) << events.failures[0];
    EXPECT_FALSE(handler.hasWholeConfig());
    handler.lock();
    EXPECT_TRUE(handler.getConfig()->getSections()->empty()) << "what came is let go";
    handler.unlock();
    EXPECT_TRUE(capture.contains("Refused the configuration from the server"));
    client.receive(sections(6, 1));
    RyNetPacket endOfRefused;
    endOfRefused.setCommand(CONFIG);
    client.receive(endOfRefused);
    EXPECT_EQ(events.gotCount, 0) << "the rest of the refused reply is ignored";
    EXPECT_EQ(events.failures.size(), 1u);

    handler.requestConfigFromServer();
    client.receive(sections(0, 1));
    RyNetPacket end;
    end.setCommand(CONFIG);
    client.receive(end);
    EXPECT_EQ(events.gotCount, 1);
    EXPECT_TRUE(handler.hasWholeConfig());
    handler.lock();
    EXPECT_EQ(handler.getConfig()->getSections()->size(), 1u);
    handler.unlock();
  }
}

namespace
{
enum
{
  FLAGS = 304
};

/// A reply of section flags: (section, flags) pairs.
RyNetPacket flagsReply(const std::vector<std::pair<std::string, std::string>> &pairs,
                       int announced = -1)
{
  RyNetPacket reply;
  reply.setCommand(FLAGS);
  reply.writeInt32(announced < 0 ? static_cast<int32_t>(pairs.size()) : announced);
  for (const auto &pair : pairs)
  {
    reply.writeString(pair.first.c_str());
    reply.writeString(pair.second.c_str());
  }
  return reply;
}

/// Flags "f0|f1|...".
std::string flagWords(int first, int count)
{
  std::string text;
  for (int i = first; i < first + count; ++i)
    text += (text.empty() ? "f" : "|f") + std::to_string(i);
  return text;
}

size_t sectionCount(RyClientHandlerConfig *handler)
{
  handler->lock();
  size_t count = handler->getConfig()->getSections()->size();
  handler->unlock();
  return count;
}
} // namespace

// The section flags come in one reply to the one request: a reply nobody
// asked for, or a second one, is not taken; a reply counts with the
// configuration's records, and a section given more flags than any has
// refuses the configuration with a reason.
TEST(ClientReplyBoundsTest, TheSectionFlagsAreTakenOncePerRequestAndBounded)
{
  LogCapture capture(RyLog::Normal);
  FakeClient client;
  client.connectWith({{CONFIG, "getConfigBySections"}, {FLAGS, "getConfigSectionFlags"}});
  RyClientHandlerConfig handler(&client);
  handler.setLimits(10, 0);
  ConfigEvents events;
  handler.addGotConfigCB(&events.gotCB);
  handler.addGetConfigFailedCB(&events.failedCB);

  // Not asked for.
  client.receive(flagsReply({{"Early", "ReadOnly"}}));
  EXPECT_EQ(sectionCount(&handler), 0u);

  // Asked for: the first reply is taken, the next one is not.
  handler.requestConfigFromServer();
  client.receive(flagsReply({{"Motion", "ReadOnly|Advanced"}, {"Safety", ""}}));
  client.receive(flagsReply({{"More", "x"}, {"Motion", "Other"}}));
  client.receive(sections(0, 1));
  RyNetPacket end;
  end.setCommand(CONFIG);
  client.receive(end);
  ASSERT_EQ(events.gotCount, 1);
  handler.lock();
  ASSERT_NE(handler.getConfig()->findSection("Motion"), nullptr);
  EXPECT_STREQ(handler.getConfig()->findSection("Motion")->getFlags(), "ReadOnly|Advanced");
  EXPECT_EQ(handler.getConfig()->findSection("More"), nullptr);
  EXPECT_EQ(handler.getConfig()->getSections()->size(), 3u);
  handler.unlock();

  struct Case
  {
    const char *name;
    std::vector<std::pair<std::string, std::string>> pairs;
    const char *reason;
  };
  const std::vector<Case> cases = {
      {"flags of one section", {{"Motion", flagWords(0, 60)}, {"motion", flagWords(60, 5)}},
       "The configuration the robot sent gave a section more than 64 flags."},
      {"pairs", std::vector<std::pair<std::string, std::string>>(11, {"S", "f"}),
       "The configuration the robot sent passed 10 entries or"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    events.failures.clear();
    handler.requestConfigFromServer();
    client.receive(flagsReply(c.pairs));
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_NE(events.failures[0].find(c.reason), std::string::npos) << events.failures[0];
    EXPECT_EQ(sectionCount(&handler), 0u) << "what came is let go";
    EXPECT_FALSE(handler.hasWholeConfig());
    // The configuration that follows is the rest of the refused download.
    client.receive(sections(0, 1));
    client.receive(end);
    EXPECT_EQ(events.gotCount, 1);
  }
}

namespace
{
/// One packet of a configuration: count records from number first on,
/// sections ('S') or boolean parameters ('P').
RyNetPacket configRecords(char kind, long long first, int count)
{
  RyNetPacket reply;
  reply.setCommand(256);
  for (long long i = first; i < first + count; ++i)
  {
    const std::string name = (kind == 'S' ? "Section " : "Param ") + std::to_string(i);
    reply.writeInt8(kind);
    reply.writeString(name.c_str());
    reply.writeString("");
    if (kind == 'P')
    {
      reply.writeInt8(1);
      reply.writeInt8('B');
      reply.writeInt8(1);
      // A configuration by sections gives each parameter a display hint;
      // without it each parameter would read as several records.
      reply.writeString("");
    }
  }
  return reply;
}
} // namespace

// A hostile server on 127.0.0.1 sends a configuration without end: new
// sections, or new parameters of one section, and flags replies nobody
// asked for. The configuration is refused at the records' limit as the
// records arrive, the rest is ignored while the server goes on, the flags
// are taken once, and the connection's cycle goes on serving its other
// handlers.
TEST(ClientReplyBoundsTest, AnEndlessConfigurationIsRefusedAtTheLimitsAsItArrives)
{
  for (char kind : {'S', 'P'})
  {
    SCOPED_TRACE(kind);
    LogCapture capture(RyLog::Normal);
    ScriptedServer server;
    ASSERT_TRUE(server.listening());
    std::atomic<bool> stop{false};
    std::atomic<long long> sent{0};
    server.run([&](ScriptedServer &s) {
      if (!s.logIn({{256, "getConfigBySections"}, {257, "getConfigSectionFlags"}, {258, "ping"}}) ||
          !s.expect(257) || !s.expect(256))
        return;
      RyNetPacket flags = flagsReply({{"Flagged", "ReadOnly"}});
      flags.setCommand(257);
      RyNetPacket first = configRecords('S', -1, 1);
      s.send(first);
      for (long long next = 0; !stop; next += 500)
      {
        RyNetPacket records = configRecords(kind, next, 500);
        RyNetPacket ping;
        ping.setCommand(258);
        if (!s.send(records) || !s.send(flags) || !s.send(ping))
          break;
        sent = next + 500;
      }
    });

    RyClientBase client;
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port(), false));
    struct Pings
    {
      void got(RyNetPacket *) { ++count; }
      std::atomic<long long> count{0};
    } pings;
    RyFunctor1C<Pings, RyNetPacket *> pingCB(&pings, &Pings::got);
    client.addHandler("ping", &pingCB);
    RyClientHandlerConfig handler(&client);
    ConfigFailures failures;
    RyFunctor1C<ConfigFailures, const char *> failedCB(&failures, &ConfigFailures::failed);
    handler.addGetConfigFailedCB(&failedCB);
    client.runAsync();
    handler.requestConfigFromServer();

    long long sentAtRefusal = -1;
    long long pingsAtRefusal = 0;
    RyTime start;
    while (start.msecSince() < 60000)
    {
      if (sentAtRefusal < 0 && !failures.get().empty())
      {
        sentAtRefusal = sent;
        pingsAtRefusal = pings.count;
      }
      if (sentAtRefusal >= 0 && pings.count > pingsAtRefusal + 200)
        break;
      RyUtil::sleep(1);
    }
    stop = true;
    ASSERT_GE(sentAtRefusal, 0) << "never refused; " << sent << " records sent";
    EXPECT_GT(pings.count, pingsAtRefusal + 200) << "the cycle went on after the refusal";
    // Refused once the limit was reached, not before.
    EXPECT_GE(sentAtRefusal + 1000,
              static_cast<long long>(RyClientHandlerConfig::DEFAULT_MAX_RECORDS));
    const std::vector<std::string> reasons = failures.get();
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_NE(reasons[0].find("passed 100000 entries"), std::string::npos) << reasons[0];
    handler.lock();
    EXPECT_TRUE(handler.getConfig()->getSections()->empty()) << "what came is let go";
    handler.unlock();
    EXPECT_FALSE(handler.hasWholeConfig());

    client.stopRunning();
    client.disconnect();
    client.remHandler("ping", &pingCB);
    server.join();
  }
}

// A server that sends packets of another file without end does not keep a
// download waiting: the time-out runs from the download's own last packet,
// and the stray packets are logged once per interval.
TEST(ClientReplyBoundsTest, PacketsOfAnotherFileDoNotHoldOffTheDownloadsTimeOut)
{
  LogCapture capture(RyLog::Normal);
  ScratchDir local;
  const std::string target = local.write("office.map", "the old copy");
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> stop{false};
  std::atomic<long long> sent{0};
  server.run([&](ScriptedServer &s) {
    if (!s.logIn({{GET_FILE, "getFile"}}) || !s.expect(GET_FILE))
      return;
    RyNetPacket own = fileReply("office.map", 0, 3, "abc");
    RyNetPacket other = fileReply("maps/other.map", 0, 3, "xyz");
    if (!s.send(own))
      return;
    while (!stop && s.send(other))
      ++sent;
  });

  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port(), false));
  RyClientFileToClient getter(&client);
  std::atomic<long long> now{1000};
  getter.setClock([&now] { return now.load(); });
  Codes codes;
  getter.addUpdateCallback(&codes.cb);
  client.runAsync();
  ASSERT_TRUE(getter.getFileFromDirectory(nullptr, "office.map", target.c_str()));

  // The server has sent the download's first packet and many others.
  RyTime start;
  while (sent < 1000 && start.msecSince() < 10000)
    RyUtil::sleep(1);
  ASSERT_GE(sent, 1000);
  // Sent is not yet read: the client's thread may still be behind.
  while (capture.count("we don't want") == 0 && start.msecSince() < 10000)
    RyUtil::sleep(1);
  EXPECT_TRUE(getter.isTransferring());
  EXPECT_EQ(capture.count("we don't want"), 1);
  now += 30000; // the default time-out
  start.setToNow();
  while (codes.last == 1 && start.msecSince() < 10000)
    RyUtil::sleep(1);
  stop = true;
  EXPECT_EQ(codes.codes, std::vector<int>{RyClientFileToClient::RETURN_TIMED_OUT});
  EXPECT_FALSE(getter.isTransferring());
  EXPECT_EQ(ScratchDir::read(target), "the old copy");
  EXPECT_EQ(ScratchDir::countEntries(local.path()), 1) << "no temporary file left";

  client.stopRunning();
  client.disconnect();
  server.join();
}

// A configuration request the robot leaves unanswered, or answers only with
// section flags and other packets, fails once the time-out has passed
// without a packet of the configuration; what of it comes later is
// ignored, and the next request is served. A configuration whose packets
// keep coming, each within the time-out, goes on to its end.
TEST(ClientReplyBoundsTest, AConfigurationTheRobotDoesNotSendFailsAtTheTimeOut)
{
  enum
  {
    PING = 305
  };
  RyNetPacket end;
  end.setCommand(CONFIG);
  RyNetPacket ping;
  ping.setCommand(PING);
  struct Case
  {
    const char *name;
    // What the robot sends at each 10 s of the wait.
    std::vector<RyNetPacket> every10s;
  };
  const std::vector<Case> cases = {
    {"nothing", {}},
    {"section flags and other packets", {flagsReply({{"Motion", "ReadOnly"}}), ping}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Normal);
    FakeClient client;
    client.connectWith({{CONFIG, "getConfigBySections"}, {FLAGS, "getConfigSectionFlags"},
                        {PING, "ping"}});
    RyClientHandlerConfig handler(&client);
    long long now = 5000;
    handler.setClock([&now] { return now; });
    ConfigEvents events;
    handler.addGotConfigCB(&events.gotCB);
    handler.addGetConfigFailedCB(&events.failedCB);

    handler.requestConfigFromServer();
    for (int second = 1; second < 30; ++second)
    {
      now += 1000;
      if (second % 10 == 0)
        for (const RyNetPacket &packet : c.every10s)
          client.receive(packet);
      handler.checkTimeout();
    }
    now += 999;
    handler.checkTimeout();
    EXPECT_TRUE(events.failures.empty()) << "failed before the time-out";
    now += 1;
    handler.checkTimeout();
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_EQ(events.failures[0], "The robot sent no configuration for 30 seconds.");
    EXPECT_FALSE(handler.hasWholeConfig());
    EXPECT_TRUE(capture.contains("Refused the configuration from the server"));
    now += 60000;
    handler.checkTimeout();
    EXPECT_EQ(events.failures.size(), 1u) << "told once";

    // What comes of it later is ignored; the next request is served.
    client.receive(sections(0, 1));
    client.receive(end);
    EXPECT_EQ(events.gotCount, 0);
    EXPECT_EQ(sectionCount(&handler), 0u);
    handler.requestConfigFromServer();
    client.receive(sections(0, 2));
    client.receive(end);
    EXPECT_EQ(events.gotCount, 1);
    EXPECT_EQ(sectionCount(&handler), 2u);
    now += 60000;
    handler.checkTimeout();
    EXPECT_EQ(events.failures.size(), 1u) << "a download that ended is not timed";
  }

  // A long configuration whose packets keep coming, each 20 s after the one
  // before (and a shorter time-out of the caller's own).
  for (int timeout : {30000, 25000})
  {
    SCOPED_TRACE(timeout);
    FakeClient client;
    client.connectWith({{CONFIG, "getConfigBySections"}});
    RyClientHandlerConfig handler(&client);
    long long now = 0;
    handler.setClock([&now] { return now; });
    handler.setConfigTimeout(timeout);
    ConfigEvents events;
    handler.addGotConfigCB(&events.gotCB);
    handler.addGetConfigFailedCB(&events.failedCB);
    handler.requestConfigFromServer();
    for (int packet = 0; packet < 10; ++packet)
    {
      for (int second = 0; second < 20; ++second)
      {
        now += 1000;
        handler.checkTimeout();
      }
      client.receive(sections(packet, 1));
    }
    now += 20000;
    handler.checkTimeout();
    client.receive(end);
    EXPECT_TRUE(events.failures.empty());
    EXPECT_EQ(events.gotCount, 1);
    EXPECT_EQ(sectionCount(&handler), 10u);
  }
}

// On a real connection the connection's own cycle tells a configuration
// request that a mute robot leaves waiting: the robot lists the requests,
// reads them, and answers none.
TEST(ClientReplyBoundsTest, AMuteRobotsConfigurationRequestEndsOnTheConnectionsCycle)
{
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> asked{false};
  std::atomic<bool> stop{false};
  server.run([&](ScriptedServer &s) {
    if (!s.logIn({{256, "getConfigBySections"}, {257, "getConfigSectionFlags"}}) ||
        !s.expect(257) || !s.expect(256))
      return;
    asked = true;
    while (!stop)
      RyUtil::sleep(1);
  });
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port(), false));
  RyClientHandlerConfig handler(&client);
  std::atomic<long long> now{1000};
  handler.setClock([&now] { return now.load(); });
  ConfigFailures failures;
  RyFunctor1C<ConfigFailures, const char *> failedCB(&failures, &ConfigFailures::failed);
  handler.addGetConfigFailedCB(&failedCB);
  client.runAsync();
  handler.requestConfigFromServer();
  RyTime start;
  while (!asked && start.msecSince() < 10000)
    RyUtil::sleep(1);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(failures.get().empty());
  now += 30000;
  while (failures.get().empty() && start.msecSince() < 20000)
    RyUtil::sleep(1);
  stop = true;
  EXPECT_EQ(failures.get(), std::vector<std::string>{"The robot sent no configuration for 30 seconds."});
  client.stopRunning();
  client.disconnect();
  server.join();
}
