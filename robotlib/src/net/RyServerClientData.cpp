#include "RyServerClientData.h"

#include "RyServerData.h"

RyServerClientData::RyServerClientData(RyServerData *serverData, long mSec, RyNetPacket *packet)
  : myServerData(serverData), myMSec(mSec)
{
  setPacket(packet);
  myLastSent.setToNow();
}

RyNetPacket *RyServerClientData::getPacket()
{
  myPacket.resetValid();
  myPacket.setReadLength(myReadLength);
  return &myPacket;
}

void RyServerClientData::setPacket(RyNetPacket *packet)
{
  if (packet != nullptr)
  {
    myPacket.copyFrom(packet);
    myReadLength = packet->getReadLength();
  }
  else
  {
    myPacket.empty();
    myReadLength = myPacket.getHeaderLength();
  }
  if (myServerData != nullptr)
    myPacket.setCommand(static_cast<uint16_t>(myServerData->getCommand()));
}
