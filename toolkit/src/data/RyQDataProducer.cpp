#include "RyQDataProducer.h"

RyQDataProducer::RyQDataProducer() = default;

RyQDataProducer::~RyQDataProducer() = default;

void RyQDataProducer::start() {}

void RyQDataProducer::pause() {}

void RyQDataProducer::resume() {}

bool RyQDataProducer::isPaused() { return false; }

void RyQDataProducer::lock() { myMutex.lock(); }

void RyQDataProducer::unlock() { myMutex.unlock(); }
