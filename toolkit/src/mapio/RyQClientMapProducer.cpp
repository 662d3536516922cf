#include "RyQClientMapProducer.h"

#include <QtGlobal>

RyQClientMapProducer::RyQClientMapProducer(int robotId, RyClientBase *client, bool isMapEditable)
  : RyQUmboMapProducer(nullptr, nullptr, isMapEditable), myRobotId(robotId), myClient(client)
{
}

RyQClientMapProducer::~RyQClientMapProducer() = default;

const char *RyQClientMapProducer::getPacketName() { return "getMapWithMaxCategory"; }

void RyQClientMapProducer::startProduction()
{
  qWarning("RyQClientMapProducer::startProduction() robot %i: downloading a robot's map is not "
           "available in this build",
           myRobotId);
}

void RyQClientMapProducer::saveData()
{
  qWarning("RyQClientMapProducer::saveData() not implemented");
}

void RyQClientMapProducer::handleRetryCreateMapTimeout() {}
