#ifndef RYNETPACKETRECEIVERTCP_H
#define RYNETPACKETRECEIVERTCP_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"

class RyLogLimiter;
class RySocket;

/// Cuts the byte stream of a connected, non-blocking TCP socket into
/// packets and hands each good one to a callback. A packet may arrive over
/// many calls: the reader keeps where it is between them. Noise, impossible
/// lengths and bad checksums cost only the bytes involved; the reader
/// resynchronises on the next sync bytes and the connection stays up.
///
/// Never waits for data; used from its owner's network thread only. The
/// socket is read in chunks, and one receivePacket() call takes at most
/// MAX_BYTES_PER_CALL bytes and MAX_PACKETS_PER_CALL packets, so that a peer
/// that keeps sending cannot hold its owner's loop: what is left waits for
/// the next call.
class RyNetPacketReceiverTcp
{
public:
  /// Bytes one receivePacket() call reads from the socket at most (it may
  /// end the chunk it is in).
  static constexpr int MAX_BYTES_PER_CALL = 65536;
  /// Packets one receivePacket() call hands over at most.
  static constexpr int MAX_PACKETS_PER_CALL = 256;

  enum State
  {
    STATE_FIRST_SYNC,
    STATE_SECOND_SYNC,
    STATE_LENGTH_LOW,
    STATE_LENGTH_HIGH,
    STATE_DATA
  };

  /// What one step of the reader came to.
  enum Ret
  {
    RET_CONN_CLOSED,  ///< the peer closed the connection
    RET_GOT_PACKET,   ///< a good packet is complete
    RET_BAD_PACKET,   ///< bytes were dropped: noise, bad length or checksum
    RET_FAILED_READ   ///< the read failed (EAGAIN: nothing there now)
  };

  RyNetPacketReceiverTcp();
  ~RyNetPacketReceiverTcp();
  RyNetPacketReceiverTcp(const RyNetPacketReceiverTcp &) = delete;
  RyNetPacketReceiverTcp &operator=(const RyNetPacketReceiverTcp &) = delete;

  /// The connected socket; not owned.
  void setSocket(RySocket *socket) { mySocket = socket; }
  RySocket *getSocket() { return mySocket; }
  /// Invoked once per good packet, on the calling thread. The packet object
  /// is refilled by the next packet: take what is needed before returning.
  void setPacketCallback(RyFunctor1<RyNetPacket *> *functor) { myProcessPacketCB = functor; }
  RyFunctor1<RyNetPacket *> *getPacketCallback() { return myProcessPacketCB; }
  void setLogPrefix(const char *prefix);
  /// Connection-level failures go unlogged.
  void setQuietFailures(bool quiet) { myQuiet = quiet; }
  /// The lines a peer can repeat (bad packets, failed reads) go through
  /// the limiter (not owned), counted under the key (the peer's) with the
  /// kind of line; null: every one is logged.
  void setLogLimiter(RyLogLimiter *limiter, const std::string &key);

  /// Reads the complete packets available now, up to the limits per call,
  /// and hands each to the callback. True while the connection is fine
  /// (also when no more data is waiting, or more waits for the next call),
  /// false when it is closed or failed. With goOn, the call also ends after
  /// a packet once goOn answers false (it is asked after every packet).
  bool receivePacket(const std::function<bool()> *goOn = nullptr);
  /// Whether bytes read ahead from the socket wait to be taken (what the
  /// system holds for the socket is not looked at).
  bool hasBufferedInput() const { return myInStart < myInEnd; }
  /// One step of the reader.
  Ret readPacket();

  State getState() const { return myState; }
  /// Bytes read from the socket so far.
  long long getBytesRead() const { return myBytesRead; }
  /// Forgets a partly read packet and the bytes read ahead, for a new
  /// connection on the same socket object: its first bytes are a packet of
  /// their own, not the rest of one the previous peer never finished.
  void reset();

protected:
  // Reads one chunk from the socket into the empty input buffer: the count,
  // 0 (closed) or -1 (errno kept).
  int fillInput();
  // Takes one header byte: 1, 0 (closed) or -1 (errno kept).
  int readByte(unsigned char &byte);

  State myState = STATE_FIRST_SYNC;
  RyFunctor1<RyNetPacket *> *myProcessPacketCB = nullptr;
  bool myQuiet = false;
  RySocket *mySocket = nullptr;
  // Made at the first packet's start.
  std::unique_ptr<RyNetPacket> myPacket;
  // The bytes of a packet after its first four; one packet at most.
  std::vector<char> myReadBuff;
  int myReadCount = 0;
  int myLength = 0;
  // errno of the last failed read.
  int myLastErrno = 0;
  // Bytes read from the socket and not yet taken: [myInStart, myInEnd).
  std::vector<char> myInBuff;
  int myInStart = 0;
  int myInEnd = 0;
  // Bytes read from the socket since construction; receivePacket measures
  // its share against MAX_BYTES_PER_CALL.
  long long myBytesRead = 0;
  std::string myLogPrefix;
  RyLogLimiter *myLogLimiter = nullptr;
  std::string myLogKey;

  // Whether a line of the kind is logged now; leftOut the text of those
  // left out before it.
  bool allowLine(const char *kind, std::string *leftOut);

  static const unsigned char SYNC1 = 0x0F;
  static const unsigned char SYNC2 = 0x0C;
};

#endif
