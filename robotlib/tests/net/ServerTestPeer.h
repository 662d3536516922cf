#ifndef SERVERTESTPEER_H
#define SERVERTESTPEER_H

// A scripted client of the robot-server protocol on 127.0.0.1: it sends
// whatever packets (or raw bytes) a test writes and keeps every packet the
// server sends, while the test turns the server's loop in the same thread.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverTcp.h"
#include "RyNetPacketReceiverUdp.h"
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "RyServerBase.h"
#include "RySocket.h"
#include "RyTime.h"
#include "RyUtil.h"
#include "md5.h"

class ServerTestPeer
{
public:
  ServerTestPeer()
    : myTcpCB(this, &ServerTestPeer::gotTcp), myUdpCB(this, &ServerTestPeer::gotUdp)
  {
    myReceiver.setPacketCallback(&myTcpCB);
    myReceiver.setQuietFailures(true);
    myUdpReceiver.setPacketCallback(&myUdpCB);
  }

  /// Connects from 127.0.0.1, or from another loopback address (from).
  bool connect(int port, const char *from = nullptr)
  {
    if (!myTcp.connect("127.0.0.1", port, RySocket::TCP, from))
      return false;
    myTcp.setNonBlocking();
    myReceiver.setSocket(&myTcp);
    if (!myUdp.open(0, RySocket::UDP, "127.0.0.1"))
      return false;
    myUdp.setNonBlocking();
    myUdpReceiver.setSocket(&myUdp);
    return true;
  }

  int udpPort() const { return myUdp.getPort(); }
  /// The port of this end of the TCP connection (0 when there is none).
  int tcpLocalPort() const
  {
    sockaddr_in local = {};
    socklen_t length = sizeof(local);
    if (::getsockname(myTcp.getFD(), reinterpret_cast<sockaddr *>(&local), &length) != 0)
      return 0;
    return ntohs(local.sin_port);
  }

  /// Keeps the system from buffering more than about that many bytes of
  /// what the server sends, so that a peer that stops reading backs up
  /// into the server's queue at once.
  void setReceiveBuffer(int bytes)
  {
    ::setsockopt(myTcp.getFD(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
  }

  /// Has the system acknowledge what comes at once, at every poll, rather
  /// than after its usual delay: the server's system then holds no small
  /// reply back behind one not yet acknowledged, so that a test counting
  /// the turns of the server's loop a reply takes counts the server's
  /// turns, not that delay.
  void acknowledgeAtOnce() { myAcknowledgeAtOnce = true; }

  /// Reads what has arrived; false once the server closed the connection.
  bool poll()
  {
    if (myAcknowledgeAtOnce)
    {
      int on = 1;
      ::setsockopt(myTcp.getFD(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof(on));
    }
    myUdpReceiver.receivePacket();
    if (myClosed)
      return false;
    if (!myReceiver.receivePacket())
      myClosed = true;
    return !myClosed;
  }
  bool closed() const { return myClosed; }

  void sendRaw(const void *bytes, size_t length)
  {
    const char *p = static_cast<const char *>(bytes);
    size_t sent = 0;
    RyTime start;
    while (sent < length && start.msecSince() < 2000)
    {
      int n = myTcp.write(p + sent, static_cast<unsigned int>(length - sent));
      if (n > 0)
        sent += static_cast<size_t>(n);
    }
  }
  /// Writes all the bytes, turning the server's loop whenever the socket
  /// takes no more, so that more can be sent than the socket holds. Gives
  /// up only when the server has taken nothing for 20 s: a large flood on a
  /// loaded machine may take longer than that in all.
  bool sendPumping(RyServerBase &server, const std::string &bytes)
  {
    size_t sent = 0;
    RyTime lastProgress;
    while (sent < bytes.size() && lastProgress.msecSince() < 20000)
    {
      int n = myTcp.write(bytes.data() + sent, static_cast<unsigned int>(bytes.size() - sent));
      if (n < 0)
        return false;
      if (n > 0)
        lastProgress.setToNow();
      sent += static_cast<size_t>(n);
      server.loopOnce();
      poll();
    }
    return sent == bytes.size();
  }
  void send(RyNetPacket packet)
  {
    packet.finish();
    sendRaw(packet.getBuf(), packet.getLength());
  }
  void sendUdp(RyNetPacket packet, int serverUdpPort)
  {
    packet.finish();
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(serverUdpPort));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    myUdp.sendTo(packet.getBuf(), packet.getLength(), &to);
  }

  /// The introduction's fields.
  struct Intro
  {
    std::string version;
    uint16_t udpPort = 0;
    uint32_t authKey = 0;
    uint32_t introKey = 0;
    std::string passwordKey;
  };
  Intro readIntro(RyNetPacket packet)
  {
    Intro intro;
    char buf[2048];
    packet.resetRead();
    packet.bufToStr(buf, sizeof(buf));
    intro.version = buf;
    intro.udpPort = packet.readUInt16();
    intro.authKey = packet.readUInt32();
    intro.introKey = packet.readUInt32();
    packet.bufToStr(buf, sizeof(buf));
    intro.passwordKey = buf;
    return intro;
  }

  /// The login reply to an introduction.
  void login(const Intro &intro, const std::string &user, const std::string &password,
             const std::string &serverKey = "")
  {
    md5_state state;
    unsigned char digest[16];
    md5_init(&state);
    md5_append(&state, reinterpret_cast<const uint8_t *>(serverKey.data()),
               static_cast<int32_t>(serverKey.size()));
    md5_append(&state, reinterpret_cast<const uint8_t *>(intro.passwordKey.data()),
               static_cast<int32_t>(intro.passwordKey.size()));
    md5_append(&state, reinterpret_cast<const uint8_t *>(password.data()),
               static_cast<int32_t>(password.size()));
    md5_finish(&state, digest);
    RyNetPacket reply;
    reply.setCommand(2);
    reply.writeUInt16(static_cast<uint16_t>(udpPort()));
    reply.writeString(user.c_str());
    reply.dataToBuf(digest, 16);
    send(reply);
  }

  /// Turns the server's loop until the condition holds. Gives up after 5 s
  /// in which no packet came, or after 60 s in all: a peer that drains
  /// megabytes the server queued for it may need longer than 5 s on a
  /// loaded machine, and is making progress all the while. Where the
  /// server's work shows elsewhere than in packets to the peer, progress
  /// gives a count that grows with it; it counts as a packet when it
  /// changes.
  bool pumpUntil(RyServerBase &server, const std::function<bool()> &done,
                 const std::function<long long()> &progress = nullptr)
  {
    RyTime start;
    RyTime lastPacket;
    long long packetsSeen = myPacketCount;
    long long progressSeen = progress ? progress() : 0;
    while (lastPacket.msecSince() < 5000 && start.msecSince() < 60000)
    {
      server.loopOnce();
      poll();
      if (done())
        return true;
      if (myPacketCount != packetsSeen)
      {
        packetsSeen = myPacketCount;
        lastPacket.setToNow();
      }
      if (progress && progress() != progressSeen)
      {
        progressSeen = progress();
        lastPacket.setToNow();
      }
    }
    return false;
  }
  /// The first packet with the command, taken out of the received ones.
  bool take(RyServerBase &server, uint16_t command, RyNetPacket *out, bool udp = false)
  {
    std::deque<RyNetPacket> &from = udp ? myUdpPackets : myPackets;
    bool found = pumpUntil(server, [&]() {
      for (auto it = from.begin(); it != from.end(); ++it)
        if (it->getCommand() == command)
        {
          if (out != nullptr)
            *out = *it;
          from.erase(it);
          return true;
        }
      return false;
    });
    if (out != nullptr)
      out->resetRead();
    return found;
  }
  /// Turns the loop a few times and says whether a packet of the command came.
  bool cameDuring(RyServerBase &server, uint16_t command, int passes = 20)
  {
    for (int i = 0; i < passes; ++i)
    {
      server.loopOnce();
      poll();
      RyUtil::sleep(1);
    }
    for (const RyNetPacket &packet : myPackets)
      if (packet.getCommand() == command)
        return true;
    return false;
  }

  /// Connects, reads the introduction and logs in; true once accepted and
  /// the three list packets arrived.
  bool connectAndLogin(RyServerBase &server, const std::string &user = "",
                       const std::string &password = "", const std::string &serverKey = "",
                       const char *from = nullptr)
  {
    RyNetPacket packet;
    if (!connect(server.getTcpPort(), from) || !take(server, 2, &packet))
      return false;
    myIntro = readIntro(packet);
    login(myIntro, user, password, serverKey);
    return take(server, 5, nullptr) && take(server, 129, &myList) && take(server, 131, nullptr) &&
           take(server, 133, &myGroupList);
  }

  /// Name to command from the received data list.
  unsigned int command(const char *name)
  {
    RyNetPacket list = myList;
    list.resetRead();
    uint16_t count = list.readUInt16();
    char buf[2048];
    for (uint16_t i = 0; i < count && list.isValid(); ++i)
    {
      uint16_t cmd = list.readUInt16();
      list.bufToStr(buf, sizeof(buf));
      std::string entry = buf;
      list.bufToStr(buf, sizeof(buf));
      if (entry == name)
        return cmd;
    }
    return 0;
  }
  std::vector<std::string> listedNames()
  {
    std::vector<std::string> names;
    RyNetPacket list = myList;
    list.resetRead();
    uint16_t count = list.readUInt16();
    char buf[2048];
    for (uint16_t i = 0; i < count && list.isValid(); ++i)
    {
      list.readUInt16();
      list.bufToStr(buf, sizeof(buf));
      names.push_back(buf);
      list.bufToStr(buf, sizeof(buf));
    }
    return names;
  }

  std::deque<RyNetPacket> myPackets;
  std::deque<RyNetPacket> myUdpPackets;
  Intro myIntro;
  RyNetPacket myList;
  RyNetPacket myGroupList;

private:
  void gotTcp(RyNetPacket *packet)
  {
    myPackets.push_back(*packet);
    ++myPacketCount;
  }
  void gotUdp(RyNetPacket *packet, sockaddr_in *)
  {
    myUdpPackets.push_back(*packet);
    ++myPacketCount;
  }

  RySocket myTcp;
  RySocket myUdp;
  RyNetPacketReceiverTcp myReceiver;
  RyNetPacketReceiverUdp myUdpReceiver;
  RyFunctor1C<ServerTestPeer, RyNetPacket *> myTcpCB;
  RyFunctor2C<ServerTestPeer, RyNetPacket *, sockaddr_in *> myUdpCB;
  bool myClosed = false;
  bool myAcknowledgeAtOnce = false;
  long long myPacketCount = 0;
};

#endif
