#ifndef RYQDATAPRODUCER_H
#define RYQDATAPRODUCER_H

#include <QMutex>

/// The interface through which a data subject drives the producer that
/// fills it.  Every producer (map producers, robot-server producers, camera
/// and video producers) implements it; producers that are also Qt objects
/// derive from QObject first.
class RyQDataProducer
{
public:
  RyQDataProducer();
  virtual ~RyQDataProducer();

  RyQDataProducer(const RyQDataProducer &) = delete;
  RyQDataProducer &operator=(const RyQDataProducer &) = delete;

  /// Begins production.  The default does nothing.
  virtual void start();
  /// Stops delivering data until resumed.  The default does nothing.
  virtual void pause();
  /// Delivers data again.  The default does nothing.
  virtual void resume();
  /// Ends production for good: unregisters what the producer registered
  /// and calls its subject's clearProducer().
  virtual void stopProduction() = 0;
  /// Whether the producer is paused.  The default answers false.
  virtual bool isPaused();
  /// Lock and unlock the producer's own recursive mutex.
  virtual void lock();
  virtual void unlock();

protected:
  QRecursiveMutex myMutex;
};

#endif // RYQDATAPRODUCER_H
