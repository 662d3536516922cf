#ifndef KWETESTPOPUPSERVER_H
#define KWETESTPOPUPSERVER_H

// A robot's pop-ups on our own robot server: "popupCreate" and
// "popupClose" go out to the clients that asked for them, each
// "popupClicked" answer is kept as "id:button", and a robot told so closes
// a pop-up as soon as it is answered.  Made before the server starts.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"

class KwETestPopupServer
{
public:
  explicit KwETestPopupServer(RyServerBase &server) : myServer(server)
  {
    server.addData("popupCreate", "pops a message up", &myIgnoreCB, "none", "message", "Robot");
    server.addData("popupClose", "closes a message", &myIgnoreCB, "none", "reason", "Robot");
    server.addData("popupClicked", "a button of a message", &myClickedCB, "id, button", "none",
                   "Robot");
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

  RyServerBase &myServer;
  RyFunctor2C<KwETestPopupServer, RyServerClient *, RyNetPacket *> myIgnoreCB{
      this, &KwETestPopupServer::ignore};
  RyFunctor2C<KwETestPopupServer, RyServerClient *, RyNetPacket *> myClickedCB{
      this, &KwETestPopupServer::clicked};
  std::mutex myMutex;
  std::vector<std::string> myClicks;
  std::string myCloseReason;
};

#endif // KWETESTPOPUPSERVER_H
