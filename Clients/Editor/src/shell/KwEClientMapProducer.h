#ifndef KWECLIENTMAPPRODUCER_H
#define KWECLIENTMAPPRODUCER_H

#include "RyQClientMapProducer.h"

/// The editor's client map producer: the toolkit's with a meta-object of
/// its own.  The editor finds a robot's map among its local copies of
/// robot files instead of downloading it, so nothing in the editor makes
/// one.
class KwEClientMapProducer : public RyQClientMapProducer
{
  Q_OBJECT

public:
  KwEClientMapProducer(int robotId, RyClientBase *client, bool isMapEditable);
  ~KwEClientMapProducer() override;
};

#endif // KWECLIENTMAPPRODUCER_H
