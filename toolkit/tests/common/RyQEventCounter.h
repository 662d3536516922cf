#ifndef RYQEVENTCOUNTER_H
#define RYQEVENTCOUNTER_H

// Counts the events an object gets to handle, by type and, for signal
// events, by signal id: what a peer made the program queue for it.

#include <QEvent>
#include <QObject>
#include <map>

#include "RyQEmitSignalEvent.h"

class RyQEventCounter : public QObject
{
public:
  explicit RyQEventCounter(QObject *target) { target->installEventFilter(this); }

  int count(QEvent::Type type) const
  {
    auto it = myTypes.find(type);
    return it != myTypes.end() ? it->second : 0;
  }
  int countSignal(unsigned int signalId) const
  {
    auto it = mySignals.find(signalId);
    return it != mySignals.end() ? it->second : 0;
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override
  {
    ++myTypes[event->type()];
    if (const RyQEmitSignalEvent *signal = RyQEmitSignalEvent::fromEvent(event))
      ++mySignals[signal->getSignalId()];
    return false;
  }

private:
  std::map<int, int> myTypes;
  std::map<unsigned int, int> mySignals;
};

#endif // RYQEVENTCOUNTER_H
