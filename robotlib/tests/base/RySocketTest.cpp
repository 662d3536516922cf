/*
 * Exercises RySocket over the loopback address, with both ends of a connection held in the same
 * thread. Most TCP cases start from TcpPair, which listens on a port chosen by the system,
 * connects and accepts. Blocking ends wait through the time-out passed to the call; non-blocking
 * ones are polled in bounded loops with short sleeps, so a failure ends the test and does not hang
 * it. The readString cases also depend on state kept between calls: the partial line, and whether
 * the rest of a line too long is still being dropped.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>

#include "LogCapture.h"
#include "RyFunctor.h"
#include "RySocket.h"
#include "RyTime.h"

namespace
{
// A bad descriptor makes fcntl return -1, which has every bit set, so the sign is checked before
// the flag.
bool closeOnExec(int fd)
{
  int flags = fcntl(fd, F_GETFD);
  return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

/// A listening socket on a free port of 127.0.0.1 with one client connected
/// to it and the accepted end.
struct TcpPair
{
  RySocket listener;
  RySocket client;
  RySocket server;
  // Stays false unless the last step is reached. Tests must check it first, since the constructor
  // has no other way to tell of a failure.
  bool ok = false;

  TcpPair()
  {
    // Port 0 lets the system pick a free port, and getPort() then gives the number it picked.
    // Fixed numbers could clash with other programs.
    if (!listener.open(0, RySocket::TCP, "127.0.0.1"))
      return;
    // The system completes the connection while it waits in the listener's queue, so connect
    // returns before accept is called and no second thread is needed.
    if (!client.connect("127.0.0.1", listener.getPort(), RySocket::TCP))
      return;
    // accept also returns true when no client was waiting, so the descriptor is what shows that a
    // connection was made.
    ok = listener.accept(&server) && server.getFD() >= 0;
  }

  /// Bytes the server end reads within a short wait.
  std::string serverReads(size_t atMost)
  {
    std::string out;
    char buf[4096];
    // TCP may deliver one write in several pieces, so reads go on until atMost bytes are in or 200
    // ms pass with none. The result can be longer than atMost, as a single read takes up to 4096
    // bytes; surplus bytes thus show up in the comparison.
    while (out.size() < atMost)
    {
      int n = server.read(buf, sizeof(buf), 200);
      if (n <= 0)
        break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
};
}

TEST(RySocketTest, ConnectListenAcceptAndTransfer)
{
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  EXPECT_EQ(pair.listener.getType(), RySocket::TCP);
  EXPECT_EQ(pair.server.getType(), RySocket::TCP);
  EXPECT_STREQ(pair.client.getIPString(), "127.0.0.1");
  EXPECT_STREQ(pair.server.getIPString(), "127.0.0.1");
  EXPECT_EQ(pair.client.getError(), RySocket::NO_ERROR);
  for (int fd : {pair.listener.getFD(), pair.client.getFD(), pair.server.getFD()})
    EXPECT_TRUE(closeOnExec(fd)) << fd;

  EXPECT_EQ(pair.client.write("hello", 5), 5);
  // Zero-filled, because read adds no terminator; the five bytes are then followed by a NUL for
  // the string comparison.
  char buf[16] = {};
  EXPECT_EQ(pair.server.read(buf, sizeof(buf), 500), 5);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(pair.client.getSends(), 1);
  EXPECT_EQ(pair.client.getBytesSent(), 5);
  EXPECT_EQ(pair.server.getRecvs(), 1);
  EXPECT_EQ(pair.server.getBytesRecvd(), 5);
  pair.server.resetTracking();
  EXPECT_EQ(pair.server.getRecvs(), 0);

  // The peer closing reads as 0.
  pair.client.close();
  EXPECT_EQ(pair.server.read(buf, sizeof(buf), 500), 0);
}

TEST(RySocketTest, ConnectToAPortWhereNothingListens)
{
  int port;
  {
    // The probe lives only in this block. Its port was free a moment ago and has no listener once
    // it is gone, which is what makes the connection be refused.
    RySocket probe;
    ASSERT_TRUE(probe.open(0, RySocket::TCP, "127.0.0.1"));
    port = probe.getPort();
  }
  RySocket sock;
  EXPECT_FALSE(sock.connect("127.0.0.1", port, RySocket::TCP));
  EXPECT_EQ(sock.getError(), RySocket::CONNECTION_REFUSED);
  EXPECT_STREQ(sock.getErrorText(), "Failure to connect socket; Connection refused");
  EXPECT_EQ(sock.getFD(), -1);

  // The same through create and connectToHost.
  RySocket made;
  ASSERT_TRUE(made.create(RySocket::TCP));
  EXPECT_TRUE(closeOnExec(made.getFD()));
  EXPECT_FALSE(made.connectToHost("127.0.0.1", port));
  EXPECT_EQ(made.getError(), RySocket::CONNECTION_REFUSED);
  // The error code is the same on both ways, but only connect adds the cause to the text.
  EXPECT_STREQ(made.getErrorText(), "Failure to connect socket");
}

TEST(RySocketTest, OpenOnATakenPortFails)
{
  RySocket first;
  ASSERT_TRUE(first.open(0, RySocket::TCP, "127.0.0.1"));
  RySocket second;
  EXPECT_FALSE(second.open(first.getPort(), RySocket::TCP, "127.0.0.1"));
  EXPECT_EQ(second.getError(), RySocket::NETWORK_FAILED);
  EXPECT_EQ(std::string(second.getErrorText()),
            "Failure to bind socket to port " + std::to_string(first.getPort()));
}

TEST(RySocketTest, ReadWaitsAtMostItsTimeOut)
{
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  char buf[8];
  RyTime start;
  // A time-out gives 0, the same value as a closed peer, so the result alone does not tell the two
  // apart. The lower bound of 40 ms leaves some room for the clock.
  EXPECT_EQ(pair.server.read(buf, sizeof(buf), 50), 0);
  EXPECT_GE(start.msecSince(), 40);

  // Non-blocking with no wait: -1 at once, EAGAIN, which is no read error.
  ASSERT_TRUE(pair.server.setNonBlocking());
  EXPECT_TRUE(pair.server.isNonBlocking());
  pair.server.setErrorTracking(true);
  // Cleared first, so that the value checked below was set by this read.
  errno = 0;
  EXPECT_EQ(pair.server.read(buf, sizeof(buf), 0), -1);
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
  EXPECT_FALSE(pair.server.getBadRead());

  // A closed socket reads and writes nothing and says so.
  LogCapture capture;
  RySocket closed;
  // On a closed socket both calls give 0 and not -1; the log line is what tells this from a read
  // that found nothing.
  EXPECT_EQ(closed.read(buf, sizeof(buf), 0), 0);
  EXPECT_EQ(closed.write("x", 1), 0);
  EXPECT_TRUE(LogCapture::has("RySocket::read: called after socket closed"));
  EXPECT_TRUE(LogCapture::has("RySocket::write: called after socket closed"));
}

TEST(RySocketTest, WriteNeverBlocksAndSurvivesAClosedPeer)
{
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  // The peer reads nothing: the socket fills up and then takes nothing, at
  // once, even though it is a blocking socket.
  std::vector<char> chunk(65536, 'x');
  // Starts above 0 so that the loop is entered. The limit of 2000 chunks of 65,536 bytes, about
  // 131 million bytes, ends the loop should the socket never fill up.
  int result = 1;
  for (int i = 0; i < 2000 && result > 0; ++i)
    result = pair.client.write(chunk.data(), static_cast<unsigned int>(chunk.size()));
  EXPECT_EQ(result, 0);
  RyTime start;
  EXPECT_EQ(pair.client.write(chunk.data(), 10), 0);
  EXPECT_LT(start.msecSince(), 100);

  // A peer that is gone: the write fails, and the process lives on
  // (no SIGPIPE).
  TcpPair gone;
  ASSERT_TRUE(gone.ok);
  gone.server.close();
  gone.client.setErrorTracking(true);
  result = 1;
  for (int i = 0; i < 200 && result >= 0; ++i)
  {
    // The first write can succeed, since the system learns only from the peer's answer that it is
    // gone. The short read after it gives that answer time to arrive.
    result = gone.client.write("data", 4);
    if (result >= 0)
      gone.client.read(chunk.data(), 16, 5);
  }
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(gone.client.getBadWrite());
}

TEST(RySocketTest, UdpFirstFreePortAndDatagrams)
{
  RySocket first;
  ASSERT_TRUE(first.create(RySocket::UDP));
  EXPECT_TRUE(closeOnExec(first.getFD()));
  ASSERT_TRUE(first.bindFirstFreePort(20000, "127.0.0.1"));
  int taken = first.getPort();
  EXPECT_GE(taken, 20000);
  RySocket second;
  ASSERT_TRUE(second.create(RySocket::UDP));
  // The search starts at the port the first socket holds, so it must step over it to a higher one.
  ASSERT_TRUE(second.bindFirstFreePort(taken, "127.0.0.1"));
  EXPECT_GT(second.getPort(), taken);

  // Datagrams both ways, with the sender's address and the counters.
  sockaddr_in to = *second.getAddress();
  EXPECT_EQ(first.sendTo("ping", 4, &to), 4);
  char buf[16] = {};
  sockaddr_in from = {};
  ASSERT_TRUE(second.setNonBlocking());
  int n = -1;
  // Up to 100 tries with 2 ms between them: a datagram need not be readable the moment it was
  // sent, and recvFrom gives -1 until it is.
  for (int i = 0; i < 100 && n < 0; ++i)
  {
    n = second.recvFrom(buf, sizeof(buf), &from);
    if (n < 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(n, 4);
  EXPECT_STREQ(buf, "ping");
  // The sender's port arrives in network byte order and must be converted before it can be
  // compared.
  EXPECT_EQ(RySocket::portToHostOrder(from.sin_port), taken);
  EXPECT_EQ(first.getSends(), 1);
  EXPECT_EQ(first.getBytesSent(), 4);
  EXPECT_EQ(second.getRecvs(), 1);
  EXPECT_EQ(second.getBytesRecvd(), 4);
  // Nothing more waiting.
  EXPECT_EQ(second.recvFrom(buf, sizeof(buf), &from), -1);

  // The no-delay option belongs to TCP, so it fails on a UDP socket.
  EXPECT_FALSE(second.setNoDelay(true));
  EXPECT_TRUE(second.close());
  EXPECT_TRUE(second.close());
}

TEST(RySocketTest, FirstFreePortGivesUpAtTheTopOfTheRange)
{
  // Take every port from 64990 up; the next search finds none. (Ports this
  // high lie above the system's range for ephemeral ports.)
  std::vector<std::unique_ptr<RySocket>> held;
  bool bound = true;
  // The cap of 20 ends the loop if the search ran on past its top; bound would then still be true
  // and the check below would fail.
  while (bound && held.size() < 20)
  {
    // The sockets are kept in the vector because a port stays taken only while its socket is open.
    held.push_back(std::make_unique<RySocket>());
    ASSERT_TRUE(held.back()->create(RySocket::UDP));
    bound = held.back()->bindFirstFreePort(64990, "127.0.0.1");
  }
  EXPECT_FALSE(bound);
  // The last socket is the one that failed, so 11 sockets mean ten ports, 64990 to 64999. Other
  // programs may hold some of these, hence a limit and not an exact count.
  EXPECT_LE(held.size(), 11u);
}

TEST(RySocketTest, OptionsOnOpenAndClosedSockets)
{
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  EXPECT_TRUE(pair.client.setNoDelay(true));
  EXPECT_TRUE(pair.client.setLinger(2));
  EXPECT_TRUE(pair.client.setReuseAddress());
  RySocket udp;
  ASSERT_TRUE(udp.create(RySocket::UDP));
  EXPECT_TRUE(udp.setBroadcast());

  RySocket closed;
  EXPECT_FALSE(closed.setNonBlocking());
  EXPECT_EQ(closed.getError(), RySocket::NETWORK_FAILED);
  EXPECT_STREQ(closed.getErrorText(), "Failure to fcntl O_NONBLOCK");
  EXPECT_FALSE(closed.setReuseAddress());
  EXPECT_STREQ(closed.getErrorText(), "Failure to setsockopt REUSEADDR");
  EXPECT_FALSE(closed.readLocalAddress());
  EXPECT_STREQ(closed.getErrorText(), "Trying to get socket name on an unopened socket");
}

TEST(RySocketTest, AcceptWithNothingPendingOnANonBlockingSocket)
{
  RySocket listener;
  ASSERT_TRUE(listener.open(0, RySocket::TCP, "127.0.0.1"));
  ASSERT_TRUE(listener.setNonBlocking());
  RySocket other;
  EXPECT_TRUE(listener.accept(&other));
  // An empty queue is no failure for accept; callers must look at the descriptor to learn that
  // nobody was there.
  EXPECT_LT(other.getFD(), 0);
}

TEST(RySocketTest, CloseCallbackAndBorrowedDescriptors)
{
  struct Counter
  {
    int calls = 0;
    void called() { ++calls; }
  } counter;
  // The counter and the functor are declared before the sockets and so are destroyed after them,
  // which keeps the callback pointer valid for as long as a socket may use it.
  RyFunctorC<Counter> functor(counter, &Counter::called);

  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  RySocket borrowed;
  // False leaves the descriptor with its owner: closing the borrowing socket runs its callback,
  // but the descriptor must stay open.
  ASSERT_TRUE(borrowed.adoptDescriptor(pair.client.getFD(), false));
  EXPECT_EQ(borrowed.getType(), RySocket::UNKNOWN_TYPE);
  borrowed.setCloseCallback(&functor);
  EXPECT_TRUE(borrowed.close());
  EXPECT_EQ(counter.calls, 1);
  // Closing again succeeds but must not run the callback a second time.
  EXPECT_TRUE(borrowed.close());
  EXPECT_EQ(counter.calls, 1);
  // The owner's descriptor is still open.
  EXPECT_EQ(pair.client.write("a", 1), 1);

  RySocket bad;
  EXPECT_FALSE(bad.adoptDescriptor(-1, false));
  EXPECT_EQ(bad.getError(), RySocket::NETWORK_FAILED);
  EXPECT_STREQ(bad.getErrorText(), "Failed to getsockname on fd -1");
}

TEST(RySocketTest, ReadStringLines)
{
  struct Case
  {
    const char *sent;
    // Decides what "\r\n" gives. When false, the return ends "abc" and the line feed then ends a
    // second, empty line; when true the return is passed over and one line results.
    bool ignoreReturn;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
    {"abc\r\n", false, {"abc", ""}},
    {"abc\r\n", true, {"abc"}},
    {"one\ntwo\n", false, {"one", "two"}},
    // A telnet client's command bytes (each with its option byte) are skipped.
    {"\xff\xfb\x01hello\r", false, {"hello"}},
  };
  for (const Case &c : cases)
  {
    TcpPair pair;
    ASSERT_TRUE(pair.ok);
    pair.server.setStringAutoEcho(false);
    pair.server.setStringIgnoreReturn(c.ignoreReturn);
    // strlen measures the text, so a case cannot contain a NUL byte.
    ASSERT_EQ(pair.client.write(c.sent, static_cast<unsigned int>(std::strlen(c.sent))),
              static_cast<int>(std::strlen(c.sent)));
    for (const std::string &line : c.lines)
    {
      char *got = pair.server.readString(500);
      ASSERT_NE(got, nullptr) << c.sent;
      EXPECT_EQ(std::string(got), line) << c.sent;
    }
    // Nothing more within the wait.
    EXPECT_EQ(pair.server.readString(20), nullptr) << c.sent;
  }
}

TEST(RySocketTest, ReadStringPartialLinesAndEcho)
{
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  ASSERT_TRUE(pair.server.setNonBlocking());
  pair.server.setStringEcho(true);
  ASSERT_EQ(pair.client.write("pa", 2), 2);
  char *got = nullptr;
  // A part of a line comes back as "", and stays for the next call.
  for (int i = 0; i < 200; ++i)
  {
    got = pair.server.readString(0);
    // An empty result can mean that nothing has arrived yet, so the partial text itself is
    // compared before going on.
    if (got != nullptr && pair.server.comparePartialString("pa") == 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "");
  EXPECT_EQ(pair.server.comparePartialString("pa"), 0);
  EXPECT_NE(pair.server.comparePartialString("px"), 0);
  ASSERT_EQ(pair.client.write("rt\n", 3), 3);
  got = nullptr;
  // Both null and "" count as "not complete" here; the loop ends at the first whole line.
  for (int i = 0; i < 200 && (got == nullptr || *got == '\0'); ++i)
  {
    got = pair.server.readString(0);
    if (got == nullptr || *got == '\0')
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "part");
  // What was typed was echoed back.
  char echo[16] = {};
  EXPECT_GT(pair.client.read(echo, sizeof(echo) - 1, 500), 0);
  // Only the first two bytes are compared, as the echo of the rest may not have arrived in the
  // same read.
  EXPECT_EQ(std::string(echo).substr(0, 2), "pa");

  pair.server.clearPartialString();
  EXPECT_EQ(pair.server.comparePartialString(""), 0);
}

TEST(RySocketTest, ReadStringDropsALineTooLongAndReadsTheNext)
{
  LogCapture capture;
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  pair.server.setStringAutoEcho(false);
  std::string noise(1100, 'n');
  // No line end is sent, so the buffer overflows on length alone. The call returns null, and the
  // sender is told.
  ASSERT_EQ(pair.client.write(noise.data(), 1100), 1100);
  EXPECT_EQ(pair.server.readString(500), nullptr);
  EXPECT_TRUE(LogCapture::has(
    "Some trouble in RySocket::readString to 127.0.0.1 (cannot fit string into buffer?)"));
  char reply[64] = {};
  ASSERT_GT(pair.client.read(reply, sizeof(reply) - 1, 500), 0);
  EXPECT_STREQ(reply, "String too long\r\n");
  // The rest of the long line, however long, is dropped up to its end, and
  // the lines after it are read as they come.
  std::string rest = std::string(3000, 'm') + "ok\nnext\n";
  ASSERT_EQ(pair.client.write(rest.data(), static_cast<unsigned int>(rest.size())),
            static_cast<int>(rest.size()));
  char *got = pair.server.readString(500);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "next");
  // The long line was told about once.
  EXPECT_EQ(pair.client.read(reply, sizeof(reply) - 1, 20), 0);

  // A line of 1,099 characters still fits; one more character does not,
  // and the next long line is told about again.
  std::string fits = std::string(1099, 'f') + "\n" + std::string(1100, 'g') + "\rlast\r";
  ASSERT_EQ(pair.client.write(fits.data(), static_cast<unsigned int>(fits.size())),
            static_cast<int>(fits.size()));
  got = pair.server.readString(500);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), std::string(1099, 'f'));
  EXPECT_EQ(pair.server.readString(500), nullptr);
  // The same text is still in the buffer from before; without clearing it the comparison could not
  // show that a new message came.
  std::memset(reply, 0, sizeof(reply));
  ASSERT_GT(pair.client.read(reply, sizeof(reply) - 1, 500), 0);
  EXPECT_STREQ(reply, "String too long\r\n");
  got = pair.server.readString(500);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "last");
}

TEST(RySocketTest, ReadStringDropsALongLineArrivingInPieces)
{
  // Non-blocking, the long line's rest arriving bit by bit: each call
  // says "nothing complete yet" until the line after it is whole.
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  ASSERT_TRUE(pair.server.setNonBlocking());
  pair.server.setStringAutoEcho(false);
  std::string noise(1200, 'n');
  ASSERT_EQ(pair.client.write(noise.data(), 1200), 1200);
  char *got = pair.server.readString(0);
  // While the noise is still on its way the call gives ""; null marks the moment the line became
  // too long.
  for (int i = 0; i < 200 && got != nullptr; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    got = pair.server.readString(0);
  }
  EXPECT_EQ(got, nullptr);
  // The first piece is dropped whole. The second ends the long line and leaves "hel" as the start
  // of a new one, which the third makes into "hello", still without its end.
  for (const char *piece : {"nnnn", "nn\nhel", "lo"})
  {
    ASSERT_EQ(pair.client.write(piece, static_cast<unsigned int>(std::strlen(piece))),
              static_cast<int>(std::strlen(piece)));
    got = pair.server.readString(0);
    // The result is "" whether or not the piece has arrived yet, so no wait is needed here.
    ASSERT_NE(got, nullptr) << piece;
    EXPECT_STREQ(got, "") << piece;
  }
  // Waits until the pieces are in and only "hello" remains, which shows that nothing of the long
  // line got into the next one.
  for (int i = 0; i < 200 && pair.server.comparePartialString("hello") != 0; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    got = pair.server.readString(0);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, "");
  }
  EXPECT_EQ(pair.server.comparePartialString("hello"), 0);
  ASSERT_EQ(pair.client.write("\n", 1), 1);
  got = nullptr;
  for (int i = 0; i < 200 && (got == nullptr || *got == '\0'); ++i)
  {
    got = pair.server.readString(0);
    if (got == nullptr || *got == '\0')
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "hello");
}

TEST(RySocketTest, WriteStringCutsAndEndsLines)
{
  LogCapture capture;
  TcpPair pair;
  ASSERT_TRUE(pair.ok);
  std::string longText(2000, 'w');
  // The cut leaves room for the line end: 1197 characters of text and two for "\r\n" make the 1199
  // returned.
  EXPECT_EQ(pair.client.writeString("%s", longText.c_str()), 1199);
  std::string got = pair.serverReads(1199);
  EXPECT_EQ(got, std::string(1197, 'w') + "\r\n");

  pair.client.setStringUseWrongEndChars(true);
  pair.client.setLogWriteStrings(true);
  // Outside text stays an argument: its % signs are not formats.
  EXPECT_EQ(pair.client.writeString("%s", "100%s"), 7);
  EXPECT_EQ(pair.serverReads(7), "100%s\n\r");
  // The log shows the text without its line end, escaped.
  EXPECT_TRUE(LogCapture::has("Sent to 127.0.0.1: 100%s"));
}
