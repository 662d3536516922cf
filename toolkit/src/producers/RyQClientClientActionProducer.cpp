#include "RyQClientClientActionProducer.h"

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQClientActionData.h"
#include "RyQGlobal.h"

RyQClientClientActionProducer::RyQClientClientActionProducer(RyClientBase *client)
  : myClientActionData(nullptr), myClient(client)
{
  RYQ_ASSERT(myClient != NULL);
  myBeepCB = new RyFunctor1C<RyQClientClientActionProducer, RyNetPacket *>(
      this, &RyQClientClientActionProducer::handleBeepPacket, nullptr);
  myScreenshotCB = new RyFunctor1C<RyQClientClientActionProducer, RyNetPacket *>(
      this, &RyQClientClientActionProducer::handleScreenshotPacket, nullptr);
}

RyQClientClientActionProducer::~RyQClientClientActionProducer()
{
  delete myBeepCB;
  delete myScreenshotCB;
}

void RyQClientClientActionProducer::setClientActionData(RyQClientActionData *clientActionData)
{
  if (!RYQ_ASSERT(clientActionData != NULL) || !RYQ_ASSERT(myClientActionData == NULL) ||
      !RYQ_ASSERT(myClient != NULL))
    return;
  myClientActionData = clientActionData;
  if (myClient->hasData("beep"))
  {
    myClient->addHandler("beep", myBeepCB);
    myClient->request("beep", -1);
  }
  const bool hasScreenshot = myClient->hasData("requestClientScreenshot");
  myClientActionData->setScreenshotAvailable(hasScreenshot);
  if (hasScreenshot)
  {
    myClient->addHandler("requestClientScreenshot", myScreenshotCB);
    myClient->request("requestClientScreenshot", -1);
  }
  myClientActionData->setInitialized(true);
}

void RyQClientClientActionProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  if (myClient->hasData("beep"))
    myClient->remHandler("beep", myBeepCB);
  if (myClient->hasData("requestClientScreenshot"))
    myClient->remHandler("requestClientScreenshot", myScreenshotCB);
  if (myClientActionData != nullptr)
  {
    myClientActionData->clearProducer();
    myClientActionData = nullptr;
  }
}

void RyQClientClientActionProducer::handleBeepPacket(RyNetPacket *)
{
  if (myClientActionData == nullptr)
    return;
  RyLog::log(RyLog::Verbose, "%sBeep", RyQ::logPrefix(myClientActionData->robotId()));
  myClientActionData->requestBeep();
}

void RyQClientClientActionProducer::handleScreenshotPacket(RyNetPacket *packet)
{
  if (myClientActionData == nullptr || packet == nullptr)
    return;
  char fileName[512] = "";
  packet->bufToStr(fileName, sizeof(fileName));
  RyLog::log(RyLog::Verbose, "%sScreenshot to %s", RyQ::logPrefix(myClientActionData->robotId()),
             RyLog::escaped(fileName).c_str());
  myClientActionData->requestScreenshot(RyQ::fromStdPath(fileName));
}
