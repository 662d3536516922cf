#ifndef RYNETPACKETRECEIVERTCP_H
#define RYNETPACKETRECEIVERTCP_H

#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"

class RySocket;

/// Cuts the byte stream of a connected, non-blocking TCP socket into
/// packets and hands each good one to a callback. A packet may arrive over
/// many calls: the reader keeps where it is between them. Noise, impossible
/// lengths and bad checksums cost only the bytes involved; the reader
/// resynchronises on the next sync bytes and the connection stays up.
///
/// Never waits for data; used from its owner's network thread only.
class RyNetPacketReceiverTcp
{
public:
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

  /// Reads every complete packet available now and hands each to the
  /// callback. True while the connection is fine (also when no more data is
  /// waiting), false when it is closed or failed.
  bool receivePacket();
  /// One step of the reader.
  Ret readPacket();

  State getState() const { return myState; }
  /// Forgets a partly read packet, for a new connection on the same socket
  /// object: its first bytes are a packet of their own, not the rest of one
  /// the previous peer never finished.
  void reset();

protected:
  // Reads one header byte into byte: 1, 0 (closed) or -1 (errno kept).
  int readByte(unsigned char &byte);

  State myState = STATE_FIRST_SYNC;
  RyFunctor1<RyNetPacket *> *myProcessPacketCB = nullptr;
  bool myQuiet = false;
  RySocket *mySocket = nullptr;
  RyNetPacket myPacket;
  // The bytes of a packet after its first four; one packet at most.
  std::vector<char> myReadBuff;
  int myReadCount = 0;
  int myLength = 0;
  // errno of the last failed read.
  int myLastErrno = 0;
  std::string myLogPrefix;

  static const unsigned char SYNC1 = 0x0F;
  static const unsigned char SYNC2 = 0x0C;
};

#endif
