/*
 * Sends packets through real sockets and checks what comes out at the other end. Over TCP, bytes
 * written raw or from a sender's queue reach a receiver that looks for the two sync bytes, checks
 * length and checksum and hands good packets to a callback; over UDP one datagram has to hold one
 * whole packet. The callbacks note each packet as text in Received. The tests start no threads:
 * data moves when they call sendData or receivePacket, and the loops that wait for packets have a
 * time limit.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverTcp.h"
#include "RyNetPacketReceiverUdp.h"
#include "RyNetPacketSenderTcp.h"
#include "RySocket.h"
#include "SocketPair.h"

namespace
{
/// What the receivers handed over: command and text of each packet.
struct Received
{
  std::vector<std::string> packets;
  std::vector<int> ports;
  // Filled by tcp only. Since describe cuts long texts, this is what shows that a long packet
  // arrived whole.
  std::vector<int> lengths;
  void tcp(RyNetPacket *packet)
  {
    packets.push_back(describe(packet));
    lengths.push_back(packet->getLength());
  }
  void udp(RyNetPacket *packet, sockaddr_in *sin)
  {
    packets.push_back(describe(packet));
    ports.push_back(RySocket::portToHostOrder(sin->sin_port));
  }
  // Gives the bare command for a packet without data, such as 341, and otherwise command, colon
  // and text, such as 331:small. Reading the text moves the packet's read position.
  static std::string describe(RyNetPacket *packet)
  {
    std::string out = std::to_string(packet->getCommand());
    if (packet->getDataLength() > 0)
    {
      char text[64];
      packet->bufToStr(text, sizeof(text));
      out += ":" + std::string(text);
    }
    return out;
  }
};

/// A TCP receiver on one socket that collects the packets it hands over.
struct TcpCollector
{
  // The receiver is handed the addresses of the socket and of the callback member, so the socket
  // has to outlive the collector and the collector must not be copied or moved.
  explicit TcpCollector(RySocket *socket) : callback(got, &Received::tcp)
  {
    receiver.setSocket(socket);
    receiver.setPacketCallback(&callback);
  }
  // The order of these members matters: callback is built on got, and receiver, which points to
  // callback, is destroyed first.
  Received got;
  RyFunctor1C<Received, RyNetPacket *> callback;
  RyNetPacketReceiverTcp receiver;
};

/// A sender whose backlog clock the test can set back.
class ClockedSender : public RyNetPacketSenderTcp
{
public:
  // Moves the inherited time of the last send back, so that ms more milliseconds seem to have
  // passed without a real wait.
  void ageLastSent(int ms) { myLastSentMs -= ms; }
};

/// Receives until the count of packets arrived or a second passed.
void receiveUntil(RyNetPacketReceiverTcp &receiver, Received &got, size_t count, int fd)
{
  RyTime start;
  while (got.packets.size() < count && start.msecSince() < 1000)
  {
    waitReadable(fd, 50);
    // A failed ASSERT leaves only this helper, not the test that called it, so callers still have
    // to check got themselves.
    ASSERT_TRUE(receiver.receivePacket());
  }
}
}

TEST(RyNetPacketTransportTest, NoiseBeforeAPacketCostsOneStepPerByte)
{
  LogCapture capture;
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  RyNetPacketReceiverTcp receiver;
  receiver.setSocket(&pair.near);
  receiver.setLogPrefix("peer: ");
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, \x0fa would be one escape and not 0F followed by 'a'.
  ASSERT_TRUE(pair.farWrites("xy\x0f" "a" + wire(300, "hello")));
  // Three calls use up the four noise bytes: x, then y, then 0F together with the 'a' behind it.
  EXPECT_EQ(receiver.readPacket(), RyNetPacketReceiverTcp::RET_BAD_PACKET);
  EXPECT_EQ(receiver.readPacket(), RyNetPacketReceiverTcp::RET_BAD_PACKET);
  // A first sync byte followed by anything but the second starts over.
  EXPECT_EQ(receiver.readPacket(), RyNetPacketReceiverTcp::RET_BAD_PACKET);
  EXPECT_EQ(receiver.readPacket(), RyNetPacketReceiverTcp::RET_GOT_PACKET);
  EXPECT_TRUE(LogCapture::has("peer: Bad char in sync1 120"));
  EXPECT_TRUE(LogCapture::has("peer: Bad char in sync2 97, returning to sync1"));
  // Nothing more: the read fails with EAGAIN, which receivePacket takes as fine.
  EXPECT_EQ(receiver.readPacket(), RyNetPacketReceiverTcp::RET_FAILED_READ);
  EXPECT_TRUE(receiver.receivePacket());
}

TEST(RyNetPacketTransportTest, APacketArrivingOneByteAtATime)
{
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  TcpCollector in(&pair.near);
  std::string bytes = wire(301, "slow") + wire(302, "");
  for (char c : bytes)
  {
    // Each call finds at most one new byte, so the receiver has to keep its place within the
    // packet from call to call and report an incomplete packet as no failure.
    ASSERT_TRUE(pair.farWrites(std::string(1, c)));
    ASSERT_TRUE(in.receiver.receivePacket());
  }
  EXPECT_EQ(in.got.packets, (std::vector<std::string>{"301:slow", "302"}));
}

TEST(RyNetPacketTransportTest, ImpossibleLengthsAndBadChecksumsAreDropped)
{
  struct Case
  {
    const char *name;
    std::string bad;
    std::string logged;
  };
  std::string corrupt = wire(303, "corrupt");
  // Offset 8 lies behind the six header bytes, so length and command stay readable and the log can
  // still name packet 303.
  corrupt[8] = 'X';
  // The lengths are low byte first: 01 7D is 0x7D01 = 32001 and 40 9C is 0x9C40 = 40000, which a
  // signed 16-bit value would show as negative. The explicit count of 4 keeps the zero byte that
  // ends the first string.
  const std::vector<Case> cases = {
    {"length 7", std::string("\x0f\x0c\x07\x00", 4),
     "bad packet length, it is 7 which is more than max length of 32000 bytes or less than "
     "the minimum 8"},
    {"length 32001", std::string("\x0f\x0c\x01\x7d", 4), "bad packet length, it is 32001"},
    {"length 40000", std::string("\x0f\x0c\x40\x9c", 4), "bad packet length, it is 40000"},
    {"checksum", corrupt,
     "RyNetPacketReceiverTcp::receivePacket: bad packet, bad checksum on packet 303"},
  };
  for (const Case &c : cases)
  {
    LogCapture capture;
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    TcpCollector in(&pair.near);
    // The bad bytes sit between two good packets, which shows that dropping them neither ends the
    // connection nor swallows what follows.
    ASSERT_TRUE(pair.farWrites(wire(310, "before") + c.bad + wire(311, "after")));
    receiveUntil(in.receiver, in.got, 2, pair.near.getFD());
    EXPECT_EQ(in.got.packets, (std::vector<std::string>{"310:before", "311:after"})) << c.name;
    EXPECT_TRUE(LogCapture::contains(c.logged)) << c.name;
  }
}

TEST(RyNetPacketTransportTest, ThePeerClosingEndsTheConnection)
{
  for (bool quiet : {false, true})
  {
    LogCapture capture;
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    TcpCollector in(&pair.near);
    in.receiver.setLogPrefix("peer: ");
    in.receiver.setQuietFailures(quiet);
    // Half a packet, then the peer goes.
    std::string bytes = wire(320, "never finished");
    ASSERT_TRUE(pair.farWrites(bytes.substr(0, 10)));
    pair.far.close();
    bool alive = true;
    RyTime start;
    // The first calls may still return true while they take in the ten bytes; the end of the
    // stream shows only after those are read.
    while (alive && start.msecSince() < 1000)
    {
      waitReadable(pair.near.getFD(), 50);
      alive = in.receiver.receivePacket();
    }
    EXPECT_FALSE(alive);
    EXPECT_TRUE(in.got.packets.empty());
    // Quiet mode silences the message only: receivePacket returns false either way.
    EXPECT_EQ(LogCapture::has("peer: Connection to 127.0.0.1 closed"), !quiet);
  }
}

TEST(RyNetPacketTransportTest, SenderWritesTheQueueInOrderUpToTheLongestPacket)
{
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  TcpCollector in(&pair.far);
  RyNetPacketSenderTcp sender;
  sender.setSocket(&pair.near);

  RyNetPacket largest;
  largest.setCommand(330);
  // The longest text that fits: 32000 less 8 for header and checksum and 1 for the closing zero is
  // 31991 characters.
  std::string big(RyNetPacket::MAX_LENGTH - 8 - 1, 'b');
  largest.writeString(big.c_str());
  largest.finish();
  ASSERT_EQ(largest.getLength(), RyNetPacket::MAX_LENGTH);
  RyNetPacket small;
  small.setCommand(331);
  small.writeString("small");
  small.finish();
  sender.queuePacket(&largest);
  sender.queuePacket(&small);
  EXPECT_EQ(sender.getQueuedCount(), 2);

  RyTime start;
  // Sending and receiving take turns because the socket may not take the largest packet in one go;
  // the sender then needs the far end emptied before it can write the rest.
  while (in.got.packets.size() < 2 && start.msecSince() < 2000)
  {
    ASSERT_TRUE(sender.sendData());
    waitReadable(pair.far.getFD(), 10);
    ASSERT_TRUE(in.receiver.receivePacket());
  }
  ASSERT_EQ(in.got.packets.size(), 2u);
  EXPECT_EQ(in.got.packets[0].substr(0, 6), "330:bb");
  EXPECT_EQ(in.got.lengths[0], RyNetPacket::MAX_LENGTH);
  EXPECT_EQ(in.got.packets[1], "331:small");
  EXPECT_EQ(sender.getQueuedCount(), 0);
}

TEST(RyNetPacketTransportTest, APacketTooLongForTheProtocolIsDroppedAndTheRestSent)
{
  LogCapture capture;
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  TcpCollector in(&pair.far);
  RyNetPacketSenderTcp sender;
  sender.setSocket(&pair.near);
  sender.setLogPrefix("peer: ");

  // The buffer has to exceed the default so that the packet can be built at all: 6 + 33001 + 2 =
  // 33009 bytes, above the limit of 32000.
  RyNetPacket tooLong(40000);
  tooLong.setCommand(340);
  std::string text(33000, 't');
  tooLong.writeString(text.c_str());
  tooLong.finish();
  RyNetPacket fine;
  fine.setCommand(341);
  fine.finish();
  sender.queuePacket(&tooLong);
  sender.queuePacket(&fine);
  // The only call to sendData, so it has to drop the long packet, go on to 341 in the same pass
  // and still report success.
  EXPECT_TRUE(sender.sendData());
  EXPECT_TRUE(LogCapture::contains("peer: RyNetPacketSenderTcp: getLength for command 340 packet "
                                   "is bad at 33009"));
  receiveUntil(in.receiver, in.got, 1, pair.far.getFD());
  EXPECT_EQ(in.got.packets, (std::vector<std::string>{"341"}));
}

TEST(RyNetPacketTransportTest, BackedUpConnectionsCloseOnlyWithABacklogTimeOut)
{
  for (double minutes : {0.0, -1.0})
  {
    LogCapture capture;
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    // The peer reads nothing: fill the socket until it takes not even one
    // byte more.  Fixed small buffers, since a buffer the kernel sizes
    // itself can take a few more bytes after refusing a large write.
    const int small = 4096;
    for (int fd : {pair.near.getFD(), pair.far.getFD()})
    {
      setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    }
    std::string chunk(65536, 'f');
    // Halves the size from 65536 down to 1 and repeats each size until a write takes nothing, as a
    // socket that refuses a large piece may still take a smaller one.
    for (size_t size = chunk.size(); size >= 1; size /= 2)
    {
      int n = 1;
      for (int i = 0; i < 2000 && n > 0; ++i)
        n = pair.near.write(chunk.data(), static_cast<unsigned int>(size));
      ASSERT_EQ(n, 0);
    }

    {
      // The inner block ends the sender before the last check, which looks for what is logged
      // about its leftover packet: 6 header bytes and 2 of checksum make the 8.
      ClockedSender sender;
      sender.setSocket(&pair.near);
      sender.setLogPrefix("peer: ");
      sender.setBacklogTimeout(minutes);
      RyNetPacket packet;
      packet.setCommand(350);
      packet.finish();
      sender.queuePacket(&packet);
      EXPECT_TRUE(sender.sendData());
      EXPECT_EQ(sender.getQueuedCount(), 1);
      // Four whole seconds are not yet too long...
      sender.ageLastSent(4500);
      EXPECT_TRUE(sender.sendData());
      // ...more are, with a time-out of 0; without one nothing is too long.
      sender.ageLastSent(1000);
      EXPECT_EQ(sender.sendData(), minutes < 0);
      EXPECT_EQ(LogCapture::has("peer: Connection to 127.0.0.1 backed up for 0 minutes and is "
                                "being closed"),
                minutes >= 0);
    }
    // What was still queued is dropped, and said so.
    EXPECT_TRUE(LogCapture::has("Deleted 1 packets of 8 bytes"));
  }
}

TEST(RyNetPacketTransportTest, UdpDatagramsBecomePackets)
{
  LogCapture capture;
  UdpPair udp;
  ASSERT_TRUE(udp.ok);
  RySocket &receiving = udp.receiving;

  Received got;
  RyFunctor2C<Received, RyNetPacket *, sockaddr_in *> callback(got, &Received::udp);
  RyNetPacketReceiverUdp receiver;
  // Without a socket there is nothing to read from, which counts as failure.
  EXPECT_FALSE(receiver.receivePacket());
  receiver.setSocket(&receiving);
  receiver.setPacketCallback(&callback);

  std::string good = wire(360, "datagram");
  std::string corrupt = wire(361, "corrupt");
  corrupt[7] = 'X';
  // Datagrams that bring less than their header states, or not even a
  // length: dropped, never made whole with zeros (the three bytes 0F 0C 08
  // would otherwise read as a good packet of command 0).
  std::string shortened = wire(362, "shortened").substr(0, 12);
  std::string huge = wire(363, "huge");
  // Both length bytes become FF, so the header states 65535, far more than the datagram brings.
  huge[2] = '\xff';
  huge[3] = '\xff';
  const std::string noLength("\x0f\x0c\x08", 3);
  const std::string headerOnly("\x0f\x0c\x08\x00", 4);
  // The good datagram is sent first and last. Once the second one has arrived, those in between
  // have been dealt with, so the log can be checked without further waiting.
  for (const std::string &datagram : {good, corrupt, shortened, huge, noLength, headerOnly, good})
    ASSERT_TRUE(udp.send(datagram));
  RyTime start;
  while (got.packets.size() < 2 && start.msecSince() < 1000)
  {
    waitReadable(receiving.getFD(), 50);
    // A dropped datagram must not count as failure: the socket stays usable for the next one.
    ASSERT_TRUE(receiver.receivePacket());
  }
  EXPECT_EQ(got.packets, (std::vector<std::string>{"360:datagram", "360:datagram"}));
  EXPECT_EQ(got.ports, (std::vector<int>{udp.sending.getPort(), udp.sending.getPort()}));
  EXPECT_TRUE(LogCapture::has(
    "RyNetPacketReceiverUdp::receivePacket: bad packet, bad checksum on packet 361"));
  const std::string dropped = "RyNetPacketReceiverUdp::receivePacket: dropped a datagram of ";
  EXPECT_TRUE(LogCapture::has(dropped + "12 bytes whose header states " +
                              std::to_string(wire(362, "shortened").size())));
  EXPECT_TRUE(LogCapture::has(dropped + std::to_string(huge.size()) + " bytes whose header states 65535"));
  EXPECT_TRUE(LogCapture::has(dropped + "3 bytes, too short for a packet"));
  EXPECT_TRUE(LogCapture::has(dropped + "4 bytes whose header states 8"));
  // The size is compared before the checksum, so the shortened datagram gets only the message
  // about its size.
  EXPECT_FALSE(LogCapture::contains("bad checksum on packet 362"));
}
