/*
 * Carries a kind number and its own copy of a packet through Qt's event queue.
 */
#include "RyQItemPacketEvent.h"

#include "RyNetPacket.h"
#include "RyQEventTypes.h"

RyQItemPacketEvent::RyQItemPacketEvent(int kind, const RyNetPacket *packet)
  : RyQItemPacketEvent(eventType(), kind, packet)
{
}

RyQItemPacketEvent::RyQItemPacketEvent(QEvent::Type type, int kind, const RyNetPacket *packet)
  : QEvent(type), myKind(kind)
{
  if (packet != nullptr)
  {
    // Copying frees the event from the caller's packet; resetRead() lets the receiver read from
    // the start. A null packet leaves myPacket null.
    myPacket = std::make_unique<RyNetPacket>(32005);
    myPacket->copyFrom(packet);
    myPacket->resetRead();
  }
}

RyQItemPacketEvent::~RyQItemPacketEvent() = default;

QEvent::Type RyQItemPacketEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::ITEM_PACKET);
}
