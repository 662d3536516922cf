/*
 * An item packet event whose Qt type eventType() derives from the PACKET id.
 */
#include "RyQPacketEvent.h"

#include "RyQEventTypes.h"

RyQPacketEvent::RyQPacketEvent(int packetType, const RyNetPacket *packet)
  : RyQItemPacketEvent(eventType(), packetType, packet)
{
}

QEvent::Type RyQPacketEvent::eventType() { return RyQEventTypes::toType(RyQEventTypes::PACKET); }
