#ifndef RYQITEMPACKETEVENT_H
#define RYQITEMPACKETEVENT_H

#include <QEvent>
#include <memory>

class RyNetPacket;

/// One server packet carried from a network thread to a GUI-thread object:
/// a kind chosen by the receiver and a copy of the packet, which the event
/// owns, so that the network layer may reuse its own packet at once.
class RyQItemPacketEvent : public QEvent
{
public:
  /// Copies the packet (none for null).
  RyQItemPacketEvent(int kind, const RyNetPacket *packet);
  ~RyQItemPacketEvent() override;

  RyQItemPacketEvent(const RyQItemPacketEvent &) = delete;
  RyQItemPacketEvent &operator=(const RyQItemPacketEvent &) = delete;

  int getKind() const { return myKind; }
  /// The copy, read from its start; null when none was given.
  RyNetPacket *getPacket() const { return myPacket.get(); }

  /// The registered type of these events.
  static QEvent::Type eventType();

protected:
  /// For events of the same form under another registered type.
  RyQItemPacketEvent(QEvent::Type type, int kind, const RyNetPacket *packet);

  int myKind;
  std::unique_ptr<RyNetPacket> myPacket;
};

#endif // RYQITEMPACKETEVENT_H
