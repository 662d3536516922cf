#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "PeerTextCheck.h"
#include "RyClientBase.h"
#include "RyClientFileLister.h"
#include "RyClientFileToClient.h"
#include "RyClientHandlerConfig.h"
#include "RyFunctor.h"
#include "RyUtil.h"
#include "ScratchDir.h"
#include "ScriptedServer.h"

// What a robot sends stands in the client's log escaped, wherever the
// client writes it: names and descriptions of its data, its version, the
// text of a refused login, the names of configuration sections, the error
// of a save, the names of listed files and folders, the name of a file it
// refuses, the type byte of a parameter record. No line holds a control
// byte (but the tabs and line breaks of the client's own lines) nor DEL, so
// a robot can neither start a line of its own nor drive the terminal that
// shows the log.

namespace
{
using peertext::badByte;
using peertext::MARK;

bool waitFor(const std::function<bool()> &done, int msecs = 5000)
{
  RyTime start;
  while (!done() && start.msecSince() < msecs)
    RyUtil::sleep(1);
  return done();
}

struct Flags
{
  Flags()
    : gotCB(this, &Flags::got), failedCB(this, &Flags::failed), codeCB(this, &Flags::coded)
  {}
  void got() { done = true; }
  void failed(const char *) { done = true; }
  void coded(int) { done = true; }
  std::atomic<bool> done{false};
  RyFunctorC<Flags> gotCB;
  RyFunctor1C<Flags, const char *> failedCB;
  RyFunctor1C<Flags, int> codeCB;
};

/// The server's side of one case, and the client's; both get the text.
struct Case
{
  const char *what;
  std::function<void(ScriptedServer &, const std::string &)> robot;
  std::function<void(RyClientBase &, int port, const std::string &)> client;
  /// The forms of the text the client may show (a download's name as the
  /// reply gives it has its backslashes turned to slashes).
  std::function<std::vector<std::string>(const std::string &)> forms;
};

/// Keeps the connection open until the client is done.
void holdOn(ScriptedServer &s, const std::atomic<bool> &stop)
{
  while (!stop)
    RyUtil::sleep(1);
  s.closeConnection();
}

std::atomic<bool> ourStop{false};

RyNetPacket withCommand(int command)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  return packet;
}

void connectAndRun(RyClientBase &client, int port)
{
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", port, false));
  client.runAsync();
}

/// The robot's side of a configuration: logs the client in, offering it,
/// and answers the request with the records and the end.
void answerConfig(ScriptedServer &s, RyNetPacket &records)
{
  if (!s.logIn({{256, "getConfigBySections"}}) || !s.expect(256))
    return;
  records.setCommand(256);
  RyNetPacket end = withCommand(256);
  if (s.send(records) && s.send(end))
    holdOn(s, ourStop);
}

/// The client's side: asks for the configuration and waits until it came
/// or was refused.
void fetchConfig(RyClientBase &client, int port)
{
  connectAndRun(client, port);
  RyClientHandlerConfig handler(&client, false, "robot");
  Flags flags;
  handler.addGotConfigCB(&flags.gotCB);
  handler.addGetConfigFailedCB(&flags.failedCB);
  handler.requestConfigFromServer();
  EXPECT_TRUE(waitFor([&] { return flags.done.load(); }));
  client.stopRunning();
}

std::vector<Case> cases()
{
  const auto same = [](const std::string &text) { return std::vector<std::string>{text}; };
  return {
    {"the name and description of a data entry",
     [](ScriptedServer &s, const std::string &text) {
       RyNetPacket intro = ScriptedServer::introduction(0);
       RyNetPacket list = withCommand(129);
       list.writeUInt16(1);
       list.writeUInt16(256);
       list.writeString(text.c_str());
       list.writeString(text.c_str());
       if (s.accept() && s.send(intro) && s.expect(2) && s.sendCommand(5) && s.send(list))
         holdOn(s, ourStop);
     },
     [](RyClientBase &client, int port, const std::string &) {
       ASSERT_TRUE(client.blockingConnect("127.0.0.1", port, false));
       client.logServerData();
     },
     same},
    {"the server's version",
     [](ScriptedServer &s, const std::string &text) {
       RyNetPacket intro = withCommand(2);
       intro.writeString(text.c_str());
       intro.writeUInt16(0);
       intro.writeUInt32(0x1234);
       intro.writeUInt32(0x5678);
       intro.writeString("pwkey");
       RyNetPacket list = ScriptedServer::dataList({});
       if (s.accept() && s.send(intro) && s.expect(2) && s.sendCommand(5) && s.send(list))
         holdOn(s, ourStop);
     },
     [](RyClientBase &client, int port, const std::string &) {
       ASSERT_TRUE(client.blockingConnect("127.0.0.1", port, false));
     },
     same},
    {"the text of a refused login",
     [](ScriptedServer &s, const std::string &text) {
       RyNetPacket intro = ScriptedServer::introduction(0);
       RyNetPacket rejected = withCommand(6);
       rejected.writeInt16(3);
       rejected.writeString(text.c_str());
       if (s.accept() && s.send(intro) && s.expect(2) && s.send(rejected))
         holdOn(s, ourStop);
     },
     [](RyClientBase &client, int port, const std::string &) {
       EXPECT_FALSE(client.blockingConnect("127.0.0.1", port, false));
     },
     same},
    {"the name of a configuration section and its parameter",
     [](ScriptedServer &s, const std::string &text) {
       RyNetPacket section;
       section.writeInt8('S');
       section.writeString(text.c_str());
       section.writeString("");
       section.writeInt8('P');
       section.writeString(text.c_str());
       section.writeString("");
       section.writeInt8(1);
       section.writeInt8('b');
       section.writeInt8(1);
       section.writeString("");
       answerConfig(s, section);
     },
     [](RyClientBase &client, int port, const std::string &) { fetchConfig(client, port); },
     same},
    {"the error of a save",
     [](ScriptedServer &s, const std::string &text) {
       if (!s.logIn({{256, "setConfig"}}) || !s.expect(256))
         return;
       RyNetPacket reply = withCommand(256);
       reply.writeString(text.c_str());
       if (s.send(reply))
         holdOn(s, ourStop);
     },
     [](RyClientBase &client, int port, const std::string &) {
       connectAndRun(client, port);
       RyClientHandlerConfig handler(&client);
       Flags flags;
       handler.addSaveConfigFailedCB(&flags.failedCB);
       handler.requestConfigFromServer();
       handler.saveConfigToServer();
       EXPECT_TRUE(waitFor([&] { return flags.done.load(); }));
       client.stopRunning();
     },
     same},
    {"the names of a listed folder and of a file of an unknown kind",
     [](ScriptedServer &s, const std::string &text) {
       if (!s.logIn({{256, "getDirListingMultiplePackets"}}) || !s.expect(256))
         return;
       RyNetPacket other = withCommand(256);
       other.writeUInt16(0);
       other.writeString(text.c_str());
       other.writeUInt16(0);
       RyNetPacket listing = withCommand(256);
       listing.writeUInt16(0);
       listing.writeString("dir");
       listing.writeUInt16(1);
       listing.writeInt8(7);
       listing.writeString(text.c_str());
       listing.writeUInt32(1);
       listing.writeUInt32(2);
       listing.writeUInt32(3);
       RyNetPacket end = withCommand(256);
       if (s.send(other) && s.send(listing) && s.send(end))
         holdOn(s, ourStop);
     },
     [](RyClientBase &client, int port, const std::string &) {
       connectAndRun(client, port);
       RyClientFileLister lister(&client);
       Flags flags;
       lister.addUpdateCallback(&flags.codeCB);
       lister.listDirectory("dir");
       EXPECT_TRUE(waitFor([&] { return LogCapture::contains("for file peer:"); }));
       client.stopRunning();
     },
     same},
    {"the name of a file the robot refuses",
     [](ScriptedServer &s, const std::string &) {
       RyNetPacket request;
       if (!s.logIn({{256, "getFile"}}) || !s.expect(256, &request))
         return;
       // The file asked for came from the robot's own listing.
       char name[2048];
       request.bufToStr(name, sizeof(name));
       RyNetPacket reply = withCommand(256);
       reply.writeUInt16(4);
       reply.writeString(name);
       if (s.send(reply))
         holdOn(s, ourStop);
     },
     [](RyClientBase &client, int port, const std::string &text) {
       connectAndRun(client, port);
       ScratchDir dir;
       RyClientFileToClient download(&client);
       Flags flags;
       download.addUpdateCallback(&flags.codeCB);
       download.getFileFromDirectory("", text.c_str(), dir.file("copy").c_str());
       // A name longer than the reply holds comes back cut: the client
       // takes it for another file's.
       EXPECT_TRUE(waitFor([&] {
         return flags.done.load() || LogCapture::contains("Got data for a file (");
       }));
       client.stopRunning();
     },
     [](const std::string &text) {
       std::string replied = text;
       std::replace(replied.begin(), replied.end(), '\\', '/');
       return std::vector<std::string>{text, replied};
     }},
  };
}
/// Plays the case with the text: the robot's script on the server's thread,
/// the client's steps on this one, until both are done.
void play(const Case &c, const std::string &text)
{
  ourStop = false;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  server.run([&](ScriptedServer &s) { c.robot(s, text); });
  {
    RyClientBase client;
    client.setLogIdentity("robot", true, 0);
    c.client(client, server.port(), text);
    ourStop = true;
    client.stopRunning();
    client.disconnect();
  }
  server.join();
}
} // namespace

TEST(PeerTextLogTest, WhatARobotSendsStandsInTheLogEscaped)
{
  for (const Case &c : cases())
    for (const peertext::Text &t : peertext::texts())
    {
      SCOPED_TRACE(std::string(c.what) + ", " + t.what);
      const std::string text = MARK + t.body;
      LogCapture capture(RyLog::Verbose);
      play(c, text);
      std::vector<std::string> forms;
      for (const std::string &form : c.forms(text))
        forms.push_back(form.substr(std::strlen(MARK)));
      peertext::expectShownEscaped(LogCapture::lines(), forms);
      EXPECT_LT(LogCapture::bytes(), 1024u * 1024u);
    }
}

// The type byte of a parameter record the client does not know, whatever
// byte it is (a NUL too: the record is binary there), is written escaped.
TEST(PeerTextLogTest, TheTypeByteOfARecordOfAnUnknownTypeIsWrittenEscaped)
{
  for (const char type : {'\x1b', '\0', '\x07', '\n', '\x7f', '\x9b', '\xff', '?'})
  {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(type)));
    LogCapture capture(RyLog::Normal);
    const Case record = {"a parameter record",
                         [type](ScriptedServer &s, const std::string &) {
                           RyNetPacket records;
                           records.writeInt8('S');
                           records.writeString("Motion");
                           records.writeString("");
                           records.writeInt8('P');
                           records.writeString("speed");
                           records.writeString("");
                           records.writeInt8(1);
                           records.writeInt8(type);
                           answerConfig(s, records);
                         },
                         [](RyClientBase &client, int port, const std::string &) {
                           fetchConfig(client, port);
                         },
                         nullptr};
    play(record, "");
    EXPECT_EQ(LogCapture::count("RyClientArg::createArg() unsupported param type " +
                                RyLog::escaped(&type, 1)),
              1);
    for (const std::string &line : LogCapture::lines())
      EXPECT_EQ(badByte(line), -1) << line;
  }
}
