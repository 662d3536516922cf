#ifndef KWETESTPOPUPSERVER_H
#define KWETESTPOPUPSERVER_H

// A robot's pop-ups on our own robot server: "popupCreate" and
// "popupClose" go out to the clients that asked for them, each
// "popupClicked" answer is kept as "id:button", and a robot told so closes
// a pop-up as soon as it is answered.  Made before the server starts; one
// made with a message of the day offers that too ("getMOTD", and
// "MOTDUpdated" when it changes).

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"

class KwETestPopupServer
{
public:
  explicit KwETestPopupServer(RyServerBase &server, const char *messageOfTheDay = nullptr)
    : myServer(server)
  {
    server.addData("popupCreate", "pops a message up", &myIgnoreCB, "none", "message", "Robot");
    server.addData("popupClose", "closes a message", &myIgnoreCB, "none", "reason", "Robot");
    server.addData("popupClicked", "a button of a message", &myClickedCB, "id, button", "none",
                   "Robot");
    if (messageOfTheDay != nullptr)
    {
      myMessageOfTheDay = messageOfTheDay;
      server.addData("getMOTD", "the message of the day", &myGetMotdCB, "none",
                     "string: text; uint32: changed; uint32: now", "RobotInfo");
      server.addData("MOTDUpdated", "the message of the day changed", &myIgnoreCB, "none",
                     "none", "RobotInfo");
    }
  }
  KwETestPopupServer(const KwETestPopupServer &) = delete;
  KwETestPopupServer &operator=(const KwETestPopupServer &) = delete;

  /// Whether a client listens for pop-ups.
  bool isListened()
  {
    return myServer.getFrequency(myServer.findCommandFromName("popupCreate")) == -1 &&
           myServer.getFrequency(myServer.findCommandFromName("popupClose")) == -1;
  }
  /// A pop-up with up to three buttons (the first "OK" when none is
  /// given).
  void popUp(uint32_t id, const char *text, std::vector<const char *> buttons,
             const char *caption = "Dock")
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString("");
    packet.writeString(caption);
    packet.writeString(text);
    packet.writeInt8(4);
    buttons.resize(3, "");
    for (const char *button : buttons)
      packet.writeString(button);
    packet.writeInt8(0);
    packet.writeInt8(1);
    myServer.broadcastPacketTcp(&packet, "popupCreate");
  }
  void close(uint32_t id, const char *reason)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString(reason);
    myServer.broadcastPacketTcp(&packet, "popupClose");
  }
  /// Closes the pop-ups of the ids first to end (not included) as a robot
  /// does that sends no faster than its clients read: each close waits
  /// until what the server holds for its clients is well within their
  /// bound (a broadcast that finds no room is dropped, and a box the robot
  /// took back would stay up), for 10 s at most.
  void closeAll(uint32_t first, uint32_t end, const char *reason)
  {
    const long room = 512L * 1024;
    for (uint32_t id = first; id < end; ++id)
    {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (myServer.getQueuedReplyBytesNow() > room && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      close(id, reason);
    }
  }
  /// From now on an answered pop-up is closed at once with the reason.
  void closeWhenAnswered(const std::string &reason)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myCloseReason = reason;
  }
  std::vector<std::string> clicks()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myClicks;
  }
  /// A new message of the day, told to the clients that listen.
  void setMessageOfTheDay(const std::string &text)
  {
    {
      std::lock_guard<std::mutex> guard(myMutex);
      myMessageOfTheDay = text;
    }
    RyNetPacket packet;
    myServer.broadcastPacketTcp(&packet, "MOTDUpdated");
  }
  /// Whether a client listens for changes of the message of the day.
  bool isMessageOfTheDayListened()
  {
    return myServer.getFrequency(myServer.findCommandFromName("MOTDUpdated")) == -1;
  }

private:
  void ignore(RyServerClient *, RyNetPacket *) {}
  void clicked(RyServerClient *, RyNetPacket *packet)
  {
    const uint32_t id = packet->readUInt32();
    const int button = packet->readInt8();
    std::string reason;
    {
      std::lock_guard<std::mutex> guard(myMutex);
      myClicks.push_back(std::to_string(id) + ":" + std::to_string(button));
      reason = myCloseReason;
    }
    if (!reason.empty())
      close(id, reason.c_str());
  }

  void getMotd(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    {
      std::lock_guard<std::mutex> guard(myMutex);
      reply.writeString(myMessageOfTheDay.c_str());
    }
    const uint32_t now = static_cast<uint32_t>(time(nullptr));
    reply.writeUInt32(now - 60);
    reply.writeUInt32(now);
    client->sendPacketTcp(&reply);
  }

  RyServerBase &myServer;
  RyFunctor2C<KwETestPopupServer, RyServerClient *, RyNetPacket *> myIgnoreCB{
      this, &KwETestPopupServer::ignore};
  RyFunctor2C<KwETestPopupServer, RyServerClient *, RyNetPacket *> myClickedCB{
      this, &KwETestPopupServer::clicked};
  RyFunctor2C<KwETestPopupServer, RyServerClient *, RyNetPacket *> myGetMotdCB{
      this, &KwETestPopupServer::getMotd};
  std::mutex myMutex;
  std::vector<std::string> myClicks;
  std::string myCloseReason;
  std::string myMessageOfTheDay;
};

#endif // KWETESTPOPUPSERVER_H
