/*
 * Passes an empty source name to the base, so a new map starts as local, without a robot.
 */
#include "KwEUmboNewMapProducer.h"

KwEUmboNewMapProducer::KwEUmboNewMapProducer(int robotId, const QString &fileName,
                                             bool isMapEditable)
    : KwEUmboMapFromFileProducer(robotId, fileName, QString(), fileName, isMapEditable)
{
}

KwEUmboNewMapProducer::~KwEUmboNewMapProducer() = default;

void KwEUmboNewMapProducer::startReading() {}
