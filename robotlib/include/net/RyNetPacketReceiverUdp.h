#ifndef RYNETPACKETRECEIVERUDP_H
#define RYNETPACKETRECEIVERUDP_H

#include <vector>

#include <netinet/in.h>

#include "RyFunctor.h"
#include "RyNetPacket.h"

class RySocket;

/// Turns the datagrams waiting on a bound, non-blocking UDP socket into
/// packets and hands each good one, with its sender's address, to a
/// callback. One datagram is one packet; a datagram whose checksum fails is
/// dropped with a log line. Never waits for data.
class RyNetPacketReceiverUdp
{
public:
  /// Bytes one datagram may bring.
  static const int RECEIVE_SIZE = 32020;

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

  /// Reads every datagram waiting now: true when the socket has nothing
  /// more, false on a socket failure or without a socket.
  bool receivePacket();

protected:
  RyFunctor2<RyNetPacket *, sockaddr_in *> *myProcessPacketCB = nullptr;
  RySocket *mySocket = nullptr;
  RyNetPacket myPacket;
  std::vector<char> myBuff;
};

#endif
