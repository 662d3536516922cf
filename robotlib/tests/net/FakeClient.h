#ifndef FAKECLIENT_H
#define FAKECLIENT_H

// A client connection whose transport is a pair of lists: every packet the
// client sends ends up there, finished, and tests feed it packets as the
// receivers would.

#include <memory>
#include <string>
#include <utility>
#include <arpa/inet.h>
#include <vector>

#include "RyClientBase.h"
#include "RyClientData.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"

class FakeClient : public RyClientBase
{
public:
  bool sendPacketTcp(RyNetPacket *packet) override
  {
    if (!setupPacket(packet))
      return false;
    countSentPacket(packet, true);
    tcp.push_back(*packet);
    return true;
  }
  bool sendPacketUdp(RyNetPacket *packet) override
  {
    if (!setupPacket(packet))
      return false;
    countSentPacket(packet, false);
    udp.push_back(*packet);
    return true;
  }
  using RyClientBase::setState;

  /// The TCP peer's address, as the sockets would note it (host order).
  void setServerAddress(uint32_t ip) { myServerUdpAddr.sin_addr.s_addr = htonl(ip); }

  /// Hands a finished copy of the packet to the client as received by TCP.
  void receive(RyNetPacket packet, bool byTcp = true)
  {
    packet.finish();
    packet.resetRead();
    packet.setTransport(byTcp ? RyNetPacket::Tcp : RyNetPacket::Udp);
    processPacket(&packet, byTcp);
  }

  /// Connected, with a data list of (command, name) entries.
  void connectWith(const std::vector<std::pair<int, std::string>> &entries)
  {
    setState(STATE_CONNECTED);
    RyNetPacket list;
    list.setCommand(129);
    list.writeUInt16(static_cast<uint16_t>(entries.size()));
    for (const auto &entry : entries)
    {
      list.writeUInt16(static_cast<uint16_t>(entry.first));
      list.writeString(entry.second.c_str());
      list.writeString(("about " + entry.second).c_str());
    }
    receive(list);
  }

  /// The record of a command's entry, to see when it is freed.
  std::weak_ptr<RyClientData> record(unsigned int command)
  {
    myMapsMutex.lock();
    auto it = myIntDataMap.find(command);
    std::weak_ptr<RyClientData> found;
    if (it != myIntDataMap.end())
      found = it->second;
    myMapsMutex.unlock();
    return found;
  }

  std::vector<RyNetPacket> tcp;
  std::vector<RyNetPacket> udp;
};

/// Data bytes of a finished packet (between header and checksum).
inline std::vector<unsigned char> dataOf(RyNetPacket &packet)
{
  std::vector<unsigned char> out;
  for (int i = 6; i < packet.getLength() - 2; ++i)
    out.push_back(static_cast<unsigned char>(packet.getBuf()[i]));
  return out;
}

/// Records what each handler read, in call order.
struct PacketRecorder
{
  std::vector<std::string> calls;
  void first(RyNetPacket *packet) { record("first", packet); }
  void second(RyNetPacket *packet) { record("second", packet); }
  void record(const char *who, RyNetPacket *packet)
  {
    char text[64];
    packet->bufToStr(text, sizeof(text));
    calls.push_back(std::string(who) + ":" + text);
  }
};

/// Counts calls and remembers their order in a shared list.
struct CallOrder
{
  std::vector<std::string> order;
  void a() { order.push_back("A"); }
  void b() { order.push_back("B"); }
  void c() { order.push_back("C"); }
};

#endif
