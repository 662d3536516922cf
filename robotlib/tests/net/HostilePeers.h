#ifndef HOSTILEPEERS_H
#define HOSTILEPEERS_H

// Hostile peers of our robot server, written with raw sockets on loopback
// addresses, each on threads of its own, and the user they must not shut
// out. Shared by the server's tests and the load benchmark; no test
// framework here.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "RyClientBase.h"
#include "RyClientFileLister.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverTcp.h"
#include "RySocket.h"
#include "RyTime.h"
#include "RyUtil.h"
#include "md5.h"

namespace hostilepeers
{
/// Raises this process's soft descriptor limit to at least want (as far as
/// the hard limit lets it); the limit it has then.
inline long raiseDescriptorLimit(long want)
{
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 0;
  if (limit.rlim_cur != RLIM_INFINITY && static_cast<long>(limit.rlim_cur) < want)
  {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY
                       ? static_cast<rlim_t>(want)
                       : std::min(limit.rlim_max, static_cast<rlim_t>(want));
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  return limit.rlim_cur == RLIM_INFINITY ? want : static_cast<long>(limit.rlim_cur);
}

/// A TCP connection to 127.0.0.1:port from the loopback address (host
/// byte order), connected as far as the system does it without the
/// server's accepting it (waiting, unless nonBlocking); -1 when it failed.
inline int connectFrom(uint32_t from, int port, bool nonBlocking = false)
{
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
  if (fd < 0)
    return -1;
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(from);
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0 ||
      (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0 && errno != EINPROGRESS))
  {
    ::close(fd);
    return -1;
  }
  return fd;
}

/// Closes with a reset rather than a goodbye, as a peer that vanishes does.
inline void resetConnection(int fd)
{
  linger hard = {1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
  ::close(fd);
}

/// Connections that never send a byte, from many loopback addresses: each
/// thread cycles through its own block of addresses (127.<20 + thread>.x.y),
/// one connection per address at a time, and resets each of its
/// connections once it has opened `keep` newer ones.
class SilentChurn
{
public:
  ~SilentChurn() { stop(); }

  void start(int port, int threads, int addressesPerThread, int keep)
  {
    myStop = false;
    for (int t = 0; t < threads; ++t)
      myThreads.emplace_back([this, port, t, addressesPerThread, keep]() {
        std::deque<int> open;
        for (int i = 0; !myStop.load(); i = (i + 1) % addressesPerThread)
        {
          // 127.<20 + t>.<x>.<1..250>: never a network or broadcast address.
          const uint32_t from = (127u << 24) | (static_cast<uint32_t>(20 + t) << 16) |
                                (static_cast<uint32_t>(i / 250) << 8) |
                                static_cast<uint32_t>(i % 250 + 1);
          int fd = connectFrom(from, port);
          if (fd < 0)
          {
            // The address's last connection may linger still: go on.
            RyUtil::sleep(1);
            continue;
          }
          ++myOpened;
          open.push_back(fd);
          while (static_cast<int>(open.size()) > keep)
          {
            resetConnection(open.front());
            open.pop_front();
          }
        }
        for (int fd : open)
          resetConnection(fd);
      });
  }
  void stop()
  {
    myStop = true;
    for (std::thread &thread : myThreads)
      thread.join();
    myThreads.clear();
  }
  long opened() const { return myOpened.load(); }

private:
  std::vector<std::thread> myThreads;
  std::atomic<bool> myStop{false};
  std::atomic<long> myOpened{0};
};

/// A peer of our protocol written by hand: it logs in, and then sends
/// whatever it likes and reads only when told to.
class RawPeer
{
public:
  RawPeer() : myCB(this, &RawPeer::got)
  {
    myReceiver.setPacketCallback(&myCB);
    myReceiver.setQuietFailures(true);
  }

  /// Connects (from another loopback address, from).
  bool open(int port, const char *from = nullptr)
  {
    if (!myTcp.connect("127.0.0.1", port, RySocket::TCP, from))
      return false;
    myTcp.setNonBlocking();
    myReceiver.setSocket(&myTcp);
    return true;
  }
  /// Keeps the system from buffering more than about that many bytes of
  /// what the server sends (a reader that never reads then backs up into
  /// the server's queue at once, as many of them would on a loaded
  /// machine).
  void setReceiveBuffer(int bytes)
  {
    ::setsockopt(myTcp.getFD(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
  }
  /// Has the system acknowledge what comes at once, not after its usual
  /// delay, until it falls back to delaying (a test turning the server's
  /// loop faster than that delay then sees a reader's replies taken within
  /// its turn, as a loaded server's longer turns do).
  void acknowledgeAtOnce()
  {
    int on = 1;
    ::setsockopt(myTcp.getFD(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof(on));
  }
  /// Connects and logs in: 5 accepted (the data list read), 6 refused, 0
  /// closed or no answer within waitMs.
  int login(int port, const char *user, const char *password, int waitMs,
            const char *from = nullptr)
  {
    if (!open(port, from) || !sendLogin(user, password, waitMs))
      return 0;
    const int answer = this->answer(waitMs);
    if (answer == 5 && !readList(waitMs))
      return 0;
    return answer;
  }
  /// Waits for the introduction (at most waitMs) and answers it with the
  /// login; false when none came.
  bool sendLogin(const char *user, const char *password, int waitMs)
  {
    RyNetPacket intro;
    if (!take(2, &intro, waitMs))
      return false;
    char text[2048];
    intro.bufToStr(text, sizeof(text));
    myUdpPort = intro.readUInt16();
    myAuthKey = intro.readUInt32();
    intro.readUInt32();
    intro.bufToStr(text, sizeof(text));
    const std::string key = text;
    md5_state state;
    unsigned char digest[16];
    md5_init(&state);
    md5_append(&state, reinterpret_cast<const uint8_t *>(key.data()),
               static_cast<int32_t>(key.size()));
    md5_append(&state, reinterpret_cast<const uint8_t *>(password),
               static_cast<int32_t>(std::strlen(password)));
    md5_finish(&state, digest);
    RyNetPacket reply;
    reply.setCommand(2);
    reply.writeUInt16(0);
    reply.writeString(user);
    reply.dataToBuf(digest, 16);
    send(reply);
    return true;
  }
  /// After a login: 5 accepted, 6 refused, 0 closed or no answer in waitMs.
  int answer(int waitMs)
  {
    RyTime start;
    while (start.msecSince() < waitMs)
    {
      bool open = poll();
      for (const RyNetPacket &packet : myPackets)
        if (packet.getCommand() == 5 || packet.getCommand() == 6)
        {
          if (packet.getCommand() == 6)
          {
            RyNetPacket refusal = packet;
            refusal.resetRead();
            myRefusalReason = refusal.readInt16();
          }
          return packet.getCommand();
        }
      if (!open)
        return 0;
      RyUtil::sleep(1);
    }
    return 0;
  }
  /// The data list; asks to be sent everything over TCP.
  bool readList(int waitMs)
  {
    char text[2048];
    RyNetPacket list;
    if (!take(129, &list, waitMs))
      return false;
    RyNetPacket tcpOnly;
    tcpOnly.setCommand(5);
    send(tcpOnly);
    uint16_t count = list.readUInt16();
    for (uint16_t i = 0; i < count && list.isValid(); ++i)
    {
      uint16_t command = list.readUInt16();
      list.bufToStr(text, sizeof(text));
      myCommands[text] = command;
      list.bufToStr(text, sizeof(text));
    }
    return true;
  }
  unsigned int command(const char *name) { return myCommands[name]; }
  void send(RyNetPacket packet)
  {
    packet.finish();
    writeAll(std::string(packet.getBuf(), packet.getLength()));
  }
  /// Writes the bytes, waiting at most 5 s for the socket to take them;
  /// false when it did not.
  bool writeAll(const std::string &bytes)
  {
    size_t sent = 0;
    RyTime start;
    while (sent < bytes.size() && start.msecSince() < 5000)
    {
      int n = myTcp.write(bytes.data() + sent, static_cast<unsigned int>(bytes.size() - sent));
      if (n > 0)
        sent += static_cast<size_t>(n);
      else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        return false;
      else
        RyUtil::sleep(1);
    }
    return sent == bytes.size();
  }
  /// Waits (at most waitMs) until the server's system has taken all that
  /// was written (nothing left unacknowledged); false when it has not.
  bool delivered(int waitMs)
  {
    RyTime start;
    for (;;)
    {
      int unsent = 0;
      if (::ioctl(myTcp.getFD(), SIOCOUTQ, &unsent) != 0)
        return false;
      if (unsent == 0)
        return true;
      if (start.msecSince() >= waitMs)
        return false;
      RyUtil::sleep(1);
    }
  }
  /// Writes what the socket takes now of the bytes from offset on; the
  /// new offset, or -1 once the server has closed the connection.
  long writeSome(const std::string &bytes, long offset)
  {
    int n = myTcp.write(bytes.data() + offset, static_cast<unsigned int>(bytes.size() - offset));
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      return -1;
    return offset + std::max(n, 0);
  }
  /// Reads what has come; false once the server closed the connection.
  bool poll() { return myReceiver.receivePacket(); }
  /// Reads and drops what has come without taking it apart (a peer that
  /// reads every reply, cheaply); the bytes read, or -1 once the server
  /// has closed the connection.
  long drain()
  {
    char buffer[65536];
    long total = 0;
    for (;;)
    {
      const ssize_t n = ::read(myTcp.getFD(), buffer, sizeof(buffer));
      if (n > 0)
        total += n;
      else if (n == 0)
        return -1;
      else
        return errno == EAGAIN || errno == EWOULDBLOCK ? total : -1;
    }
  }
  /// Whether the server has closed the connection, without reading
  /// anything it sent.
  bool closedWithoutReading()
  {
    pollfd entry = {};
    entry.fd = myTcp.getFD();
    entry.events = POLLRDHUP;
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
  }

  std::deque<RyNetPacket> myPackets;
  int myRefusalReason = 0;
  /// From the server's introduction: its UDP port and this connection's key
  /// for the UDP introduction.
  uint16_t myUdpPort = 0;
  uint32_t myAuthKey = 0;

private:
  bool take(uint16_t command, RyNetPacket *out, int waitMs)
  {
    RyTime start;
    while (start.msecSince() < waitMs)
    {
      if (!poll())
        return false;
      for (auto it = myPackets.begin(); it != myPackets.end(); ++it)
        if (it->getCommand() == command)
        {
          if (out != nullptr)
          {
            *out = *it;
            out->resetRead();
          }
          myPackets.erase(it);
          return true;
        }
      RyUtil::sleep(1);
    }
    return false;
  }
  void got(RyNetPacket *packet) { myPackets.push_back(*packet); }

  RySocket myTcp;
  RyNetPacketReceiverTcp myReceiver;
  RyFunctor1C<RawPeer, RyNetPacket *> myCB;
  std::map<std::string, unsigned int> myCommands;
};

/// A user of the file services: logs in from the address with our own
/// client and lists the top folder. The milliseconds it took, or -1 when it
/// was not served within the connect time-out (seconds) and as long again
/// for the listing.
inline int listTopFolder(int port, const char *from, const char *user, const char *password,
                         int timeoutSec, int *entries = nullptr)
{
  RyTime start;
  RyClientBase client;
  client.setConnectTimeout(timeoutSec);
  if (!client.blockingConnect("127.0.0.1", port, false, user, password, from))
    return -1;
  struct Done
  {
    std::atomic<int> code{-2};
    void got(int value) { code = value; }
  } done;
  RyFunctor1C<Done, int> doneCB(&done, &Done::got);
  int served = -1;
  {
    RyClientFileLister lister(&client);
    lister.addUpdateCallback(&doneCB);
    lister.listTopDirectory();
    RyTime listing;
    while (done.code.load() == -2 && listing.msecSince() < timeoutSec * 1000 &&
           client.getState() == RyClientBase::STATE_CONNECTED)
    {
      client.runCycle();
      RyUtil::sleep(1);
    }
    if (done.code.load() == 0)
    {
      served = start.msecSince();
      if (entries != nullptr)
        *entries = static_cast<int>(lister.getFiles().size() + lister.getDirectories().size());
    }
    lister.removeUpdateCallback(&doneCB);
  }
  client.disconnect();
  return served;
}
}

#endif
