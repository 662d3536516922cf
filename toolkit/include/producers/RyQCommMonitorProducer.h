#ifndef RYQCOMMMONITORPRODUCER_H
#define RYQCOMMMONITORPRODUCER_H

#include <QObject>

#include "RyQDataProducer.h"

class RyQCommMonitorData;

/// The producer of a robot connection's health figures.  It announces its
/// pauses, so that the monitor runs its checks exactly while it runs.
class RyQCommMonitorProducer : public QObject, public RyQDataProducer
{
  Q_OBJECT

public:
  explicit RyQCommMonitorProducer(QObject *parent = nullptr) : QObject(parent) {}

  /// Attaches the subject and starts production, once.
  virtual void setCommMonitorData(RyQCommMonitorData *commMonitorData) = 0;

signals:
  void pausedChanged(bool isPaused);
};

#endif // RYQCOMMMONITORPRODUCER_H
