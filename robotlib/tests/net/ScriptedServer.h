#ifndef SCRIPTEDSERVER_H
#define SCRIPTEDSERVER_H

// The server's side of a connection, played by a test on a thread of its
// own over real sockets on 127.0.0.1: a listening socket, the transport
// classes, and small steps (accept, send, expect a command) that a test
// strings together into a script.

#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverTcp.h"
#include "RyNetPacketReceiverUdp.h"
#include "RyNetPacketSenderTcp.h"
#include "RySocket.h"
#include "RyTime.h"
#include "md5.h"

class ScriptedServer
{
public:
  /// How long a step waits for the client at most.
  static const int STEP_MS = 3000;

  ScriptedServer()
    : myTcpCB(this, &ScriptedServer::gotTcp), myUdpCB(this, &ScriptedServer::gotUdp)
  {
    myListening = myListener.open(0, RySocket::TCP, "127.0.0.1") && myListener.setNonBlocking();
    myReceiver.setSocket(&myConnection);
    myReceiver.setPacketCallback(&myTcpCB);
    myReceiver.setQuietFailures(true);
    mySender.setSocket(&myConnection);
    myUdpReceiver.setSocket(&myUdp);
    myUdpReceiver.setPacketCallback(&myUdpCB);
  }

  ~ScriptedServer() { join(); }

  bool listening() const { return myListening; }
  int port() const { return myListener.getPort(); }

  /// Runs the script on the server's thread.
  void run(std::function<void(ScriptedServer &)> script)
  {
    myThread = std::thread([this, script] {
      script(*this);
      myDone = true;
    });
  }
  void join()
  {
    if (myThread.joinable())
      myThread.join();
  }
  bool done() const { return myDone.load(); }

  // --- steps --------------------------------------------------------------
  bool accept()
  {
    RyTime start;
    while (start.msecSince() < STEP_MS)
    {
      if (myListener.accept(&myConnection) && myConnection.getFD() >= 0)
        return myConnection.setNonBlocking();
      wait(myListener.getFD(), 10);
    }
    return false;
  }

  /// A UDP socket of the server's own, announced in the introduction.
  bool openUdp()
  {
    return myUdp.create(RySocket::UDP) && myUdp.bindFirstFreePort(30000, "127.0.0.1") &&
           myUdp.setNonBlocking();
  }
  int udpPort() const { return myUdp.getPort(); }

  /// Finishes the packet and writes all of it.
  bool send(RyNetPacket &packet)
  {
    packet.finish();
    mySender.queuePacket(&packet);
    RyTime start;
    while (mySender.getQueuedCount() > 0 && start.msecSince() < STEP_MS)
    {
      if (!mySender.sendData())
        return false;
    }
    return mySender.getQueuedCount() == 0;
  }
  bool sendCommand(int command)
  {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(command));
    return send(packet);
  }
  /// Closes the connection to the client at once.
  void hangUp() { myConnection.close(); }
  /// Writes the bytes as they are.
  bool sendRaw(const std::string &bytes)
  {
    size_t done = 0;
    RyTime start;
    while (done < bytes.size() && start.msecSince() < STEP_MS)
    {
      int n = myConnection.write(bytes.data() + done,
                                 static_cast<unsigned int>(bytes.size() - done));
      if (n > 0)
        done += static_cast<size_t>(n);
    }
    return done == bytes.size();
  }
  /// Writes the chunk again and again, as fast as the client takes it,
  /// until the client closes the connection (true) or ms pass (false).
  bool streamUntilClosed(const std::string &chunk, int ms)
  {
    RyTime start;
    while (start.msecSince() < ms)
    {
      int n = myConnection.write(chunk.data(), static_cast<unsigned int>(chunk.size()));
      if (n < 0)
        return true;
      if (n == 0)
        waitWritable(myConnection.getFD(), 10);
    }
    return false;
  }

  /// One datagram to the given port of 127.0.0.1.
  bool sendUdp(RyNetPacket &packet, int toPort)
  {
    packet.finish();
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = RySocket::portToNetworkOrder(static_cast<unsigned short>(toPort));
    in_addr local = {};
    RySocket::lookupHostAddress("127.0.0.1", local);
    to.sin_addr = local;
    return myUdp.sendTo(packet.getBuf(), packet.getLength(), &to) == packet.getLength();
  }

  /// Waits for a packet with the command (by TCP, or by UDP when asked);
  /// packets with other commands are kept for later steps.
  bool expect(int command, RyNetPacket *out = nullptr, bool byUdp = false)
  {
    RyTime start;
    while (start.msecSince() < STEP_MS)
    {
      if (take(command, out, byUdp))
        return true;
      if (myConnection.getFD() >= 0)
        myReceiver.receivePacket();
      if (myUdp.getFD() >= 0)
        myUdpReceiver.receivePacket();
      if (take(command, out, byUdp))
        return true;
      wait(byUdp ? myUdp.getFD() : myConnection.getFD(), 10);
    }
    return false;
  }

  /// Waits until the client closes the connection.
  bool expectClosed()
  {
    RyTime start;
    while (start.msecSince() < STEP_MS)
    {
      if (!myReceiver.receivePacket())
        return true;
      wait(myConnection.getFD(), 10);
    }
    return false;
  }

  void closeConnection() { myConnection.close(); }

  /// The server's introduction (command 2).
  static RyNetPacket introduction(uint16_t udpPort, uint32_t authKey = 0x1234,
                                  uint32_t introKey = 0x5678, const char *passwordKey = "pwkey")
  {
    RyNetPacket intro;
    intro.setCommand(2);
    intro.writeString("scripted 1.0");
    intro.writeUInt16(udpPort);
    intro.writeUInt32(authKey);
    intro.writeUInt32(introKey);
    intro.writeString(passwordKey);
    return intro;
  }

  /// The login digest a client with these secrets must send.
  static std::string digest(const std::string &serverKey, const std::string &passwordKey,
                            const std::string &password)
  {
    std::string all = serverKey + passwordKey + password;
    md5_state state;
    uint8_t out[16];
    md5_init(&state);
    md5_append(&state, reinterpret_cast<const uint8_t *>(all.data()),
               static_cast<int32_t>(all.size()));
    md5_finish(&state, out);
    return std::string(reinterpret_cast<char *>(out), 16);
  }

  /// The data list (command 129) with one entry.
  static RyNetPacket dataList(int command, const char *name) { return dataList({{command, name}}); }
  /// The data list with the (command, name) entries.
  static RyNetPacket dataList(const std::vector<std::pair<int, const char *>> &entries)
  {
    RyNetPacket list;
    list.setCommand(129);
    list.writeUInt16(static_cast<uint16_t>(entries.size()));
    for (const auto &entry : entries)
    {
      list.writeUInt16(static_cast<uint16_t>(entry.first));
      list.writeString(entry.second);
      list.writeString("scripted data");
    }
    return list;
  }
  /// Accepts the client, introduces itself, logs it in and sends the data
  /// list; false when the client did not follow.
  bool logIn(const std::vector<std::pair<int, const char *>> &entries)
  {
    RyNetPacket intro = introduction(0);
    RyNetPacket list = dataList(entries);
    return accept() && send(intro) && expect(2) && sendCommand(5) && send(list);
  }

  /// The port the last UDP packet came from.
  int lastUdpSenderPort() const { return myLastUdpSenderPort; }

private:
  struct Got
  {
    RyNetPacket packet;
    bool byUdp;
  };

  void gotTcp(RyNetPacket *packet) { keep(packet, false); }
  void gotUdp(RyNetPacket *packet, sockaddr_in *sin)
  {
    myLastUdpSenderPort = RySocket::portToHostOrder(sin->sin_port);
    keep(packet, true);
  }
  void keep(RyNetPacket *packet, bool byUdp)
  {
    Got got{RyNetPacket(), byUdp};
    got.packet.copyFrom(packet);
    got.packet.resetRead();
    std::lock_guard<std::mutex> guard(myMutex);
    myGot.push_back(got);
  }
  bool take(int command, RyNetPacket *out, bool byUdp)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    for (auto it = myGot.begin(); it != myGot.end(); ++it)
    {
      if (it->packet.getCommand() == command && it->byUdp == byUdp)
      {
        if (out != nullptr)
        {
          out->copyFrom(&it->packet);
          out->resetRead();
        }
        myGot.erase(it);
        return true;
      }
    }
    return false;
  }
  static void waitWritable(int fd, int ms)
  {
    pollfd entry = {};
    entry.fd = fd;
    entry.events = POLLOUT;
    ::poll(&entry, 1, ms);
  }
  static void wait(int fd, int ms)
  {
    if (fd < 0)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
    }
    pollfd entry = {};
    entry.fd = fd;
    entry.events = POLLIN;
    ::poll(&entry, 1, ms);
  }

  RySocket myListener;
  RySocket myConnection;
  RySocket myUdp;
  bool myListening = false;
  RyFunctor1C<ScriptedServer, RyNetPacket *> myTcpCB;
  RyFunctor2C<ScriptedServer, RyNetPacket *, sockaddr_in *> myUdpCB;
  RyNetPacketReceiverTcp myReceiver;
  RyNetPacketReceiverUdp myUdpReceiver;
  RyNetPacketSenderTcp mySender;
  std::mutex myMutex;
  std::deque<Got> myGot;
  std::atomic<int> myLastUdpSenderPort{0};
  std::thread myThread;
  std::atomic<bool> myDone{false};
};

#endif
