#ifndef RYROBOTPACKETRECEIVER_H
#define RYROBOTPACKETRECEIVER_H

#include <cstdint>
#include <functional>

#include "RyElapsed.h"
#include "RyRobotPacket.h"

class RyDeviceConnection;

/// Frames the controller's packets out of the byte stream of a device
/// connection: it waits for the two sync bytes, reads the count and the
/// rest of the packet, checks the checksum and time-stamps the packet. A
/// replayed log gives one whole packet per read and is taken unchecked.
class RyRobotPacketReceiver
{
public:
  RyRobotPacketReceiver(bool allocatePackets = false, uint8_t sync1 = 0xfa,
                        uint8_t sync2 = 0xfb);
  RyRobotPacketReceiver(RyDeviceConnection *connection, bool allocatePackets = false,
                        uint8_t sync1 = 0xfa, uint8_t sync2 = 0xfb);
  virtual ~RyRobotPacketReceiver();
  RyRobotPacketReceiver(const RyRobotPacketReceiver &) = delete;
  RyRobotPacketReceiver &operator=(const RyRobotPacketReceiver &) = delete;

  void setDeviceConnection(RyDeviceConnection *connection) { myConnection = connection; }
  RyDeviceConnection *getDeviceConnection() const { return myConnection; }

  /// The next good packet, or null when none came within msWait
  /// milliseconds. A packet under way when the wait ends is still read to
  /// its end, as long as its bytes keep coming (100 ms of silence drops it).
  /// With allocatePackets the caller owns and deletes the packet; otherwise
  /// the receiver's one packet is returned, valid until the next call.
  RyRobotPacket *receivePacket(unsigned int msWait = 0);

  /// The longest silence inside a packet before it is dropped. The
  /// packet is given up only when a look at the line after the limit finds
  /// nothing: bytes that came while the reading thread was held up are
  /// still taken.
  static const int SILENCE_LIMIT_MS = 100;

  /// The clock that the wait and the silence limit are measured on, in
  /// milliseconds from any origin; tests give their own. An empty function
  /// restores the monotonic clock.
  void setClock(std::function<long long()> msClock) { myClock.set(std::move(msClock)); }

protected:
  RyRobotPacket *receiveFromLog(RyRobotPacket *packet);
  long long clockNow() const;

  RyDeviceConnection *myConnection;
  bool myAllocatePackets;
  RyRobotPacket myPacket;
  uint8_t mySync1;
  uint8_t mySync2;
  RyMsecClock myClock;
};

#endif
