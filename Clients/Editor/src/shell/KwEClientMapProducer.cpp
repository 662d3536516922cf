/*
 * Passes construction straight to the base producer and adds no behaviour here.
 */
#include "KwEClientMapProducer.h"

KwEClientMapProducer::KwEClientMapProducer(int robotId, RyClientBase *client, bool isMapEditable)
  : RyQClientMapProducer(robotId, client, isMapEditable)
{
}

KwEClientMapProducer::~KwEClientMapProducer() = default;
