/*
 * Supplies a processingComplete() handler that does nothing, with plain default construction and
 * destruction.
 */
#include "RyQUmboMapSectionFactory.h"

RyQUmboMapSectionFactory::RyQUmboMapSectionFactory() = default;

RyQUmboMapSectionFactory::~RyQUmboMapSectionFactory() = default;

void RyQUmboMapSectionFactory::processingComplete(RyQUmboMapProducer *, RyQMapData *) {}
