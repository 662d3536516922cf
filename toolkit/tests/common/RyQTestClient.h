#ifndef RYQTESTCLIENT_H
#define RYQTESTCLIENT_H

// A robot-server connection for tests: connected from the start, its data
// list filled as a server's list packet (command 129) would fill it, and
// every packet it would send kept instead of sent.

#include <initializer_list>
#include <string>
#include <vector>

#include "RyClientBase.h"
#include "RyNetPacket.h"

class RyQTestClient : public RyClientBase
{
public:
  /// The command number the first offered request gets.
  static constexpr unsigned int FIRST_COMMAND = 200;

  /// Without sockets nobody may cycle it: the network task skips a
  /// connection told to stop.
  RyQTestClient()
  {
    setState(STATE_CONNECTED);
    stopRunning();
  }

  /// The server's data list: these requests, numbered from FIRST_COMMAND.
  void offer(std::initializer_list<const char *> names)
  {
    RyNetPacket packet;
    packet.setCommand(129);
    packet.writeUInt16(static_cast<uint16_t>(names.size()));
    unsigned int command = FIRST_COMMAND + myOffered;
    for (const char *name : names)
    {
      packet.writeUInt16(static_cast<uint16_t>(command++));
      packet.writeString(name);
      packet.writeString("");
    }
    myOffered += static_cast<unsigned int>(names.size());
    receive(&packet);
  }

  /// A packet from the server for the request (its fields written by the
  /// caller); the request's handlers run on the calling thread.
  void deliver(const char *name, RyNetPacket *packet)
  {
    packet->setCommand(static_cast<uint16_t>(findCommandFromName(name)));
    receive(packet);
  }

  bool sendPacketTcp(RyNetPacket *packet) override
  {
    setupPacket(packet);
    mySent.push_back(*packet);
    mySent.back().resetRead();
    return true;
  }
  bool sendPacketUdp(RyNetPacket *packet) override { return sendPacketTcp(packet); }

  /// The packets sent once for the request, in order.
  std::vector<RyNetPacket *> sentOnce(const char *name)
  {
    std::vector<RyNetPacket *> result;
    const unsigned int command = findCommandFromName(name);
    for (RyNetPacket &packet : mySent)
      if (packet.getCommand() == command)
        result.push_back(&packet);
    return result;
  }
  /// How many periodic requests (command 129) went out for the request,
  /// and the interval of the last one.
  int requests(const char *name, int *interval = nullptr)
  {
    int count = 0;
    const unsigned int command = findCommandFromName(name);
    for (RyNetPacket &packet : mySent)
    {
      if (packet.getCommand() != 129)
        continue;
      packet.resetRead();
      if (packet.readUInt16() != command)
        continue;
      ++count;
      const int value = packet.readInt32();
      if (interval != nullptr)
        *interval = value;
    }
    return count;
  }

  /// How many stop requests (command 130) went out for the request.
  int stops(const char *name)
  {
    int count = 0;
    const unsigned int command = findCommandFromName(name);
    for (RyNetPacket &packet : mySent)
    {
      if (packet.getCommand() != 130)
        continue;
      packet.resetRead();
      if (packet.readUInt16() == command)
        ++count;
    }
    return count;
  }

  std::vector<RyNetPacket> mySent;

private:
  void receive(RyNetPacket *packet)
  {
    packet->finish();
    packet->resetRead();
    processPacket(packet, true);
  }

  unsigned int myOffered = 0;
};

#endif // RYQTESTCLIENT_H
