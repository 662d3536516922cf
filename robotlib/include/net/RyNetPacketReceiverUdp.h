#ifndef RYNETPACKETRECEIVERUDP_H
#define RYNETPACKETRECEIVERUDP_H

#include <string>
#include <vector>

#include <netinet/in.h>

#include "RyFunctor.h"
#include "RyNetPacket.h"

class RyLogLimiter;
class RySocket;

/// Turns the datagrams waiting on a bound, non-blocking UDP socket into
/// packets and hands each good one, with its sender's address, to a
/// callback. One datagram is one packet; a datagram shorter than the length
/// its header states, or whose checksum fails, is dropped with a log line.
/// Never waits for data, and takes at most MAX_DATAGRAMS_PER_CALL datagrams
/// per call, so that a peer that keeps sending cannot hold the owner's loop.
class RyNetPacketReceiverUdp
{
public:
  /// Bytes one datagram may bring.
  static const int RECEIVE_SIZE = 32020;
  /// Datagrams one receivePacket() call takes at most.
  static constexpr int MAX_DATAGRAMS_PER_CALL = 64;

  RyNetPacketReceiverUdp();
  ~RyNetPacketReceiverUdp();
  RyNetPacketReceiverUdp(const RyNetPacketReceiverUdp &) = delete;
  RyNetPacketReceiverUdp &operator=(const RyNetPacketReceiverUdp &) = delete;

  /// The bound socket; not owned.
  void setSocket(RySocket *socket) { mySocket = socket; }
  RySocket *getSocket() { return mySocket; }
  /// Invoked with each good packet and the address it came from. The packet
  /// reads the receive buffer in place and is refilled by the next datagram.
  void setPacketCallback(RyFunctor2<RyNetPacket *, sockaddr_in *> *functor)
  {
    myProcessPacketCB = functor;
  }
  RyFunctor2<RyNetPacket *, sockaddr_in *> *getPacketCallback() { return myProcessPacketCB; }

  /// The lines a sender can repeat (datagrams dropped) go through the
  /// limiter (not owned), counted per sender's address and kind of line;
  /// null: every one is logged.
  void setLogLimiter(RyLogLimiter *limiter) { myLogLimiter = limiter; }

  /// Reads the datagrams waiting now, up to the limit per call: true when
  /// the socket has nothing more or the rest waits for the next call, false
  /// on a socket failure or without a socket.
  bool receivePacket();

protected:
  RyFunctor2<RyNetPacket *, sockaddr_in *> *myProcessPacketCB = nullptr;
  RySocket *mySocket = nullptr;
  RyNetPacket myPacket;
  std::vector<char> myBuff;
  RyLogLimiter *myLogLimiter = nullptr;

  // Whether a line of the kind about the sender is logged now; leftOut the
  // text of those left out before it.
  bool allowLine(const char *kind, const sockaddr_in &from, std::string *leftOut);
};

#endif
