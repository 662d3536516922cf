#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeClient.h"
#include "FileServiceReplies.h"
#include "LogCapture.h"
#include "RyClientFileFromClient.h"
#include "RyClientFileLister.h"
#include "RyClientFileToClient.h"
#include "RyUtil.h"
#include "ScratchDir.h"

// The client's file services against a scripted peer: the packets they send
// are taken from the fake connection, and the replies, well-formed or not,
// are handed to it as if the server had sent them.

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
  PUT_FILE = 302,
  PUT_INTERLEAVED = 303
};

std::string firstString(RyNetPacket packet)
{
  packet.resetRead();
  char text[256];
  packet.bufToStr(text, sizeof(text));
  return text;
}
}

TEST(FileServicesPeerTest, TheRequestCarriesTheServersNameOfTheFile)
{
  struct Case
  {
    const char *dir;
    const char *file;
    const char *expected;
  };
  const std::vector<Case> cases = {{"maps", "office.map", "maps/office.map"},
                                   {"maps\\", "sub\\office.map", "maps/sub/office.map"},
                                   {nullptr, "office.map", "office.map"},
                                   {"", "office.map", "/office.map"}};
  ScratchDir local;
  for (const Case &c : cases)
  {
    FakeClient client;
    client.connectWith({{GET_FILE, "getFile"}});
    RyClientFileToClient getter(&client);
    ASSERT_TRUE(getter.getFileFromDirectory(c.dir, c.file, local.file("x").c_str()));
    ASSERT_EQ(client.tcp.size(), 1u);
    EXPECT_EQ(firstString(client.tcp[0]), c.expected);
    // Only one download at a time.
    EXPECT_FALSE(getter.getFileFromDirectory(c.dir, c.file, local.file("y").c_str()));
    EXPECT_EQ(client.tcp.size(), 1u);
  }
}

TEST(FileServicesPeerTest, MalformedOrForeignDownloadRepliesNeverHarmTheLocalFile)
{
  LogCapture capture;
  ScratchDir local;
  std::string target = local.write("office.map", "the old copy");
  FakeClient client;
  client.connectWith({{GET_FILE, "getFile"}});
  RyClientFileToClient getter(&client);
  Codes codes;
  getter.addUpdateCallback(&codes.cb);

  // A reply for another file is dropped; one differing in case is taken.
  ASSERT_TRUE(getter.getFileFromDirectory("maps", "office.map", target.c_str()));
  client.receive(fileReply("maps/other.map", 0, 3, "abc"));
  EXPECT_TRUE(codes.codes.empty());
  client.receive(fileReply("MAPS/Office.map", 0, 3, "abc"));
  // More bytes announced than the packet holds.
  client.receive(fileReply("maps/office.map", 0, 30000, "def"));
  ASSERT_EQ(codes.codes, std::vector<int>{RyClientFileToClient::RETURN_BAD_REPLY});
  EXPECT_FALSE(getter.isTransferring());
  EXPECT_EQ(ScratchDir::read(target), "the old copy");
  EXPECT_EQ(ScratchDir::countEntries(local.path()), 1);

  // The server's error before any data: its code, and no file made.
  ASSERT_TRUE(getter.getFileFromDirectory(nullptr, "new.map", local.file("new.map").c_str()));
  client.receive(fileReply("new.map", 2, 0, ""));
  EXPECT_EQ(codes.codes.back(), 2);
  EXPECT_FALSE(RyUtil::findFile(local.file("new.map").c_str()));

  // A server that falls silent: the download times out once the time-out
  // has passed since its last packet.
  long long now = 1000;
  getter.setClock([&now]() { return now; });
  getter.setTimeout(20);
  ASSERT_TRUE(getter.getFileFromDirectory("maps", "office.map", target.c_str()));
  now += 15;
  client.receive(fileReply("maps/office.map", 0, 3, "abc"));
  now += 19;
  getter.checkTimeout();
  EXPECT_TRUE(getter.isTransferring());
  now += 1;
  getter.checkTimeout();
  EXPECT_EQ(codes.codes.back(), RyClientFileToClient::RETURN_TIMED_OUT);
  EXPECT_FALSE(getter.isTransferring());
  EXPECT_EQ(ScratchDir::read(target), "the old copy");
  EXPECT_EQ(ScratchDir::countEntries(local.path()), 1);

  // A stale packet of the abandoned download changes nothing.
  client.receive(fileReply("maps/office.map", 0, 0, ""));
  EXPECT_EQ(ScratchDir::read(target), "the old copy");

  // Packets of another file (the rest of one given up before, or a
  // server's that never ends) do not hold the time-out off; the download's
  // own packets do.
  getter.setTimeout(200);
  ASSERT_TRUE(getter.getFileFromDirectory("maps", "office.map", target.c_str()));
  now += 130;
  client.receive(fileReply("maps/office.map", 0, 3, "new"));
  now += 130;
  client.receive(fileReply("maps/huge.map", 0, 3, "xyz"));
  getter.checkTimeout();
  EXPECT_TRUE(getter.isTransferring());
  now += 69;
  client.receive(fileReply("maps/huge.map", 0, 3, "xyz"));
  getter.checkTimeout();
  EXPECT_TRUE(getter.isTransferring());
  now += 1;
  client.receive(fileReply("maps/huge.map", 0, 3, "xyz"));
  getter.checkTimeout();
  EXPECT_EQ(codes.codes.back(), RyClientFileToClient::RETURN_TIMED_OUT);
  EXPECT_EQ(ScratchDir::read(target), "the old copy");

  ASSERT_TRUE(getter.getFileFromDirectory("maps", "office.map", target.c_str()));
  client.receive(fileReply("maps/office.map", 0, 3, "new"));
  client.receive(fileReply("maps/office.map", 0, 0, ""));
  EXPECT_EQ(codes.codes.back(), 0);
  EXPECT_EQ(ScratchDir::read(target), "new");
}

TEST(FileServicesPeerTest, MultiPacketListingsAreJoinedAndTheirCountsBounded)
{
  LogCapture capture;
  FakeClient client;
  client.connectWith({{LISTING, "getDirListingMultiplePackets"}});
  RyClientFileLister lister(&client);
  Codes codes;
  lister.addUpdateCallback(&codes.cb);

  // An end before anything was accepted calls nobody.
  client.receive(endOfListing());
  EXPECT_TRUE(codes.codes.empty());

  lister.enterDirectory("maps");
  EXPECT_EQ(lister.getPendingDirectory(), "maps");
  client.receive(listingPacket("maps", {{1, "old"}, {2, "a.map"}}, 2));
  // A count far beyond what the packet holds reads what is there.
  client.receive(listingPacket("maps", {{2, "b.map"}}, 65535));
  // Kind 3 is skipped, the rest taken.
  client.receive(listingPacket("maps", {{3, "odd"}, {2, "c.map"}}, 2));
  EXPECT_TRUE(codes.codes.empty());
  client.receive(endOfListing());
  ASSERT_EQ(codes.codes, std::vector<int>{0});
  EXPECT_EQ(lister.getCurrentDir(), "maps");
  std::vector<std::string> files;
  for (const RyClientFileListerItem &item : lister.getFiles())
    files.push_back(item.getName());
  EXPECT_EQ(files, (std::vector<std::string>{"a.map", "b.map", "c.map"}));
  ASSERT_EQ(lister.getDirectories().size(), 1u);
  EXPECT_TRUE(capture.contains("RyClientFileLister: Got unknown file type (3) for file odd"));

  // A listing of another folder than the awaited one: -1, lists kept.
  lister.enterDirectory("old");
  EXPECT_EQ(lister.getPendingDirectory(), "maps/old");
  client.receive(listingPacket("maps", {{2, "x.map"}}, 1));
  EXPECT_EQ(codes.codes.back(), -1);
  EXPECT_EQ(lister.getFiles().size(), 3u);

  // The parent of a\b is a.
  lister.listDirectory("a\\b");
  client.receive(listingPacket("a\\b", {}, 0));
  client.receive(endOfListing());
  EXPECT_EQ(lister.getCurrentDir(), "a\\b");
  lister.goToParent();
  EXPECT_EQ(lister.getPendingDirectory(), "a");
}

TEST(FileServicesPeerTest, UploadPacketsAndTheirTimeOuts)
{
  ScratchDir local;
  std::string source = local.write("up.map", std::string(60000, 'u'));
  FakeClient client;
  client.connectWith({{PUT_FILE, "putFile"}, {PUT_INTERLEAVED, "putFileInterleaved"}});
  RyClientFileFromClient putter(&client);
  Codes codes;
  putter.addUpdateCallback(&codes.cb);
  putter.setTimeout(30);

  // Straight: start, two full chunks, an empty one, the end.
  ASSERT_TRUE(putter.putFileToDirectory("maps", "up.map", source.c_str(),
                                        RyClientFileFromClient::PACE_FULL));
  std::vector<std::pair<int, int>> sent; // code, bytes
  for (RyNetPacket packet : client.tcp)
  {
    EXPECT_EQ(packet.getCommand(), PUT_FILE);
    packet.resetRead();
    int code = packet.readUInt16();
    char name[64];
    packet.bufToStr(name, sizeof(name));
    EXPECT_STREQ(name, "maps/up.map");
    sent.emplace_back(code, code == 1 ? static_cast<int>(packet.readUInt32()) : -1);
  }
  EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{0, -1}, {1, 30000}, {1, 30000}, {1, 0}, {2, -1}}));
  // No outcome arrives: the upload fails after the time-out.
  EXPECT_TRUE(putter.isUploading());
  RyUtil::sleep(40);
  putter.checkTimeout();
  EXPECT_EQ(codes.codes, std::vector<int>{RyClientFileToClient::RETURN_TIMED_OUT});
  EXPECT_FALSE(putter.isUploading());

  // Interleaved without a go-ahead: false after the time-out, idle again,
  // and no chunk sent.
  client.tcp.clear();
  EXPECT_FALSE(putter.putFileToDirectory("maps", "up.map", source.c_str(),
                                         RyClientFileFromClient::PACE_INTERLEAVED));
  EXPECT_FALSE(putter.isUploading());
  ASSERT_EQ(client.tcp.size(), 1u);
  EXPECT_EQ(client.tcp[0].getCommand(), PUT_INTERLEAVED);

  // A timestamp the server cannot take: refused, nothing sent.
  client.tcp.clear();
  EXPECT_FALSE(putter.putFileToDirectory("maps", "up.map", source.c_str(),
                                         RyClientFileFromClient::PACE_EITHER, true));
  EXPECT_TRUE(client.tcp.empty());
  EXPECT_EQ(codes.codes.size(), 1u);
}
