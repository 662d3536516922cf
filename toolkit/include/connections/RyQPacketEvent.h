#ifndef RYQPACKETEVENT_H
#define RYQPACKETEVENT_H

#include "RyQItemPacketEvent.h"

/// A copy of a server packet on its way from the network thread to a
/// networked toolkit or commander, with a sub-type chosen by the receiver.
class RyQPacketEvent : public RyQItemPacketEvent
{
public:
  RyQPacketEvent(int packetType, const RyNetPacket *packet);

  int getPacketType() const { return getKind(); }

  /// The registered type of these events.
  static QEvent::Type eventType();
};

#endif // RYQPACKETEVENT_H
