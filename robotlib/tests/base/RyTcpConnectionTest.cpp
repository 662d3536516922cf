/*
 * Exercises the TCP connection against a listening socket on the loopback address that plays the
 * device. Opening, transfer, time-outs, a peer that closes and refused or unresolved hosts are
 * each checked by return code, status and log text. The last test covers a socket handed in from
 * outside, which outlives the connection but is still closed when a write fails.
 */
#include "RyTcpConnection.h"
#include "LogCapture.h"
#include "RySocket.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A listening socket on 127.0.0.1 that plays the device.
struct Device
{
  RySocket listener;
  RySocket peer;

  // Port 0 has the system choose a free port, which port() then reports to the connecting side.
  Device() { listener.open(0, RySocket::TCP, "127.0.0.1"); }
  int port() const { return listener.getPort(); }
  // Must follow the connection's open. The descriptor is checked as well, since accept can return
  // true without a client.
  bool accept() { return listener.accept(&peer) && peer.getFD() >= 0; }
  std::string received(int ms = 2000)
  {
    // Waits for input here, so the read below can go without a time-out of its own; silence gives
    // "" after ms.
    pollfd entry = {peer.getFD(), POLLIN, 0};
    if (::poll(&entry, 1, ms) <= 0)
      return "";
    char buf[256];
    int n = peer.read(buf, sizeof(buf), 0);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  }
};

// A port where nothing listens (just given up by a listener).
int freePort()
{
  RySocket probe;
  probe.open(0, RySocket::TCP, "127.0.0.1");
  // The number is fetched before the probe is destroyed; afterwards nothing listens there, and a
  // connection to it is refused.
  return probe.getPort();
}
} // namespace

TEST(RyTcpConnectionTest, OpensAndCarriesBytesBothWays)
{
  Device device;
  RyTcpConnection tcp;
  EXPECT_EQ(tcp.getStatus(), RyDeviceConnection::NEVER_OPENED);
  // Succeeds before the device accepts, because the system completes the connection in the
  // listener's queue.
  ASSERT_EQ(tcp.open("127.0.0.1", device.port()), 0);
  ASSERT_TRUE(device.accept());
  EXPECT_EQ(tcp.getStatus(), RyDeviceConnection::OPEN);
  EXPECT_STREQ(tcp.getHost(), "127.0.0.1");
  EXPECT_EQ(tcp.getPort(), device.port());
  EXPECT_TRUE(tcp.getSocket()->isNonBlocking());
  int noDelay = 0;
  socklen_t len = sizeof(noDelay);
  // Asks the system itself and not the connection, so this shows the option really in force on the
  // descriptor.
  ASSERT_EQ(getsockopt(tcp.getSocket()->getFD(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &len), 0);
  EXPECT_NE(noDelay, 0) << "small packets leave at once";
  EXPECT_FALSE(tcp.isTimeStamping());

  EXPECT_EQ(tcp.write("hello", 5), 5);
  EXPECT_EQ(device.received(), "hello");

  ASSERT_EQ(device.peer.write("0123456789", 10), 10);
  char buf[64];
  EXPECT_EQ(tcp.read(buf, 10, 5000), 10) << "a full buffer returns before the time-out";
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  ASSERT_EQ(device.peer.write("abc", 3), 3);
  // Three bytes cannot fill the buffer, so the read collects until its 50 ms are over.
  EXPECT_EQ(tcp.read(buf, sizeof(buf), 50), 3) << "what came within the time-out";
  EXPECT_EQ(tcp.read(buf, sizeof(buf), 0), 0) << "nothing waiting";

  EXPECT_TRUE(tcp.close());
  EXPECT_EQ(tcp.getStatus(), RyDeviceConnection::CLOSED);
  LogCapture log;
  EXPECT_EQ(tcp.read(buf, sizeof(buf), 0), -1);
  EXPECT_TRUE(log.has("RyTcpConnection::read: Attempt to use port that is not open."));
  EXPECT_EQ(tcp.write("x", 1), -1);
  EXPECT_TRUE(log.has("RyTcpConnection::write: Attempt to use port that is not open."));
}

// A peer that has closed is readable at once and for ever: the read hands
// over what came before and then reports the loss, instead of spinning
// until its time-out.
TEST(RyTcpConnectionTest, AReadReturnsAtOnceWhenThePeerHasClosed)
{
  Device device;
  RyTcpConnection tcp;
  ASSERT_EQ(tcp.open("127.0.0.1", device.port()), 0);
  ASSERT_TRUE(device.accept());
  // Written before the close, so these four bytes reach the reader ahead of the end of the stream.
  ASSERT_EQ(device.peer.write("last", 4), 4);
  device.peer.close();

  LogCapture log;
  char buf[64];
  RyTime start;
  start.setToNow();
  // The loss is met while four bytes are already in hand, so they are returned first; only the
  // next read gives -1.
  EXPECT_EQ(tcp.read(buf, sizeof(buf), 20000), 4);
  EXPECT_EQ(std::string(buf, 4), "last");
  EXPECT_EQ(tcp.read(buf, sizeof(buf), 20000), -1);
  EXPECT_EQ(tcp.read(buf, sizeof(buf), 20000), -1);
  EXPECT_LT(start.msecSince(), 10000) << "no read waited for its time-out";
  EXPECT_TRUE(log.has("RyTcpConnection::read: The other end closed the connection."));
  size_t reports = 0;
  // Adds 1 for each log line with the text, as a true comparison counts as 1.
  for (const std::string &line : log.lines())
    reports += line.find("closed the connection") != std::string::npos;
  EXPECT_EQ(reports, 1u) << "reported once, not on every read";
}

TEST(RyTcpConnectionTest, FailedOpensGiveTheirCodes)
{
  LogCapture log;
  RyTcpConnection tcp;
  int port = freePort();
  EXPECT_EQ(tcp.open("127.0.0.1", port), RyTcpConnection::OPEN_CON_REFUSED);
  EXPECT_EQ(tcp.getStatus(), RyDeviceConnection::OPEN_FAILED);
  EXPECT_STREQ(tcp.getOpenMessage(RyTcpConnection::OPEN_CON_REFUSED), "Connection refused.");

  // A host name the resolver refuses without asking anyone (a label longer
  // than 63 characters): no cause is known.
  const std::string badHost = std::string(70, 'h') + ".invalid";
  testing::internal::CaptureStderr();
  // A failed lookup of this kind has no code of its own, so the result is the general -1, for
  // which getOpenMessage has an empty text.
  EXPECT_EQ(tcp.open(badHost.c_str(), port), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(log.has("RyTcpConnection::open: No error!\n"));
  EXPECT_STREQ(tcp.getOpenMessage(-1), "");

  const struct
  {
    int code;
    const char *text;
  } texts[] = {{1, "Network failed."},
               {2, "Could not find host."},
               {3, "No route to host."},
               {4, "Connection refused."}};
  for (const auto &t : texts)
    EXPECT_STREQ(tcp.getOpenMessage(t.code), t.text);

  // A null host falls back to "localhost". Nothing listens on the port there, so the open below
  // fails.
  tcp.setHostAndPort(nullptr, port);
  EXPECT_STREQ(tcp.getHost(), "localhost");
  EXPECT_FALSE(tcp.openWithSettings());
}

TEST(RyTcpConnectionTest, AGivenSocketIsUsedWithoutBeingOwned)
{
  Device device;
  RySocket own;
  {
    // The connection lives only in this block, while the socket outside it goes on; this is how
    // the test sees that destroying the one leaves the other open.
    RyTcpConnection tcp;
    tcp.setSocket(&own);
    EXPECT_EQ(tcp.getSocket(), &own);
    tcp.setHostAndPort("127.0.0.1", device.port());
    ASSERT_TRUE(tcp.openWithSettings());
    ASSERT_TRUE(device.accept());
    EXPECT_EQ(tcp.write("x", 1), 1);
  }
  // The connection went; the socket is still there and still connected.
  EXPECT_GE(own.getFD(), 0);
  EXPECT_EQ(device.received(), "x");

  // A write that fails closes the connection.
  LogCapture log;
  RyTcpConnection tcp;
  tcp.setSocket(&own);
  // Set by hand, because this connection never ran open itself: the socket it is given was
  // connected earlier.
  tcp.setStatus(RyDeviceConnection::OPEN);
  device.peer.close();
  int result = 0;
  RyTime start;
  start.setToNow();
  // The first writes may still succeed until the system learns that the peer has gone, so the test
  // repeats them every millisecond, for 5 seconds at most.
  while (result != -1 && start.msecSince() < 5000)
  {
    result = tcp.write("more", 4);
    usleep(1000);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(tcp.getStatus(), RyDeviceConnection::CLOSED);
  EXPECT_TRUE(log.has("RyTcpConnection::write: Write failed, closing connection."));
  // Not owning the socket protects it only when the connection is destroyed; closing after a
  // failed write closes the given socket too.
  EXPECT_LT(own.getFD(), 0);
}
