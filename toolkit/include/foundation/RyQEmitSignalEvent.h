#ifndef RYQEMITSIGNALEVENT_H
#define RYQEMITSIGNALEVENT_H

#include <QEvent>
#include <QVariant>
#include <memory>

/// The event by which an object hands a signal to itself on the GUI thread.
///
/// A thread that has something to announce posts this event to the object
/// (QCoreApplication::postEvent takes ownership); the object's customEvent
/// then emits the Qt signal that the signal id stands for.  Signal ids are
/// chosen by each receiving class and mean something only to it.
///
/// The event owns its two optional parameters and deletes them with itself.
class RyQEmitSignalEvent : public QEvent
{
public:
  /// The event takes ownership of both parameters; either may be null.
  explicit RyQEmitSignalEvent(unsigned int signalId, QVariant *param = nullptr,
                              QVariant *param2 = nullptr);
  ~RyQEmitSignalEvent() override;

  RyQEmitSignalEvent(const RyQEmitSignalEvent &) = delete;
  RyQEmitSignalEvent &operator=(const RyQEmitSignalEvent &) = delete;

  unsigned int getSignalId() const { return mySignalId; }
  /// The first parameter, or null; it stays owned by the event.
  QVariant *getSignalParam() const { return myParam.get(); }
  /// The second parameter, or null; it stays owned by the event.
  QVariant *getSignalParam2() const { return myParam2.get(); }

  /// The Qt type of every signal event (the registered type of
  /// RyQEventTypes::EMIT_SIGNAL).
  static QEvent::Type eventType();

  /// The event as a signal event, or null when it is none (or null).
  static RyQEmitSignalEvent *fromEvent(QEvent *event);

protected:
  unsigned int mySignalId;
  std::unique_ptr<QVariant> myParam;
  std::unique_ptr<QVariant> myParam2;
};

#endif // RYQEMITSIGNALEVENT_H
