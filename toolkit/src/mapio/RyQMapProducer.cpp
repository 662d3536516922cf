#include "RyQMapProducer.h"

#include "RyQMapData.h"

RyQMapProducer::RyQMapProducer() : QObject(nullptr) {}

RyQMapProducer::~RyQMapProducer() = default;

void RyQMapProducer::refreshMap() {}

RyQMapData *RyQMapProducer::getMapData() { return myMapDataPtr.data(); }
