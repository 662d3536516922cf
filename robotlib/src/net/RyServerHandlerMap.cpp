#include "RyServerHandlerMap.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "RyLog.h"
#include "RyMapInterface.h"
#include "RyMapScan.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"

namespace {

/// Hands each line the map writes to the client as one string packet.
class LineSender
{
public:
  LineSender(RyServerHandlerMap *, RyServerClient *client)
    : myClient(client), myFunctor(this, &LineSender::send)
  {
  }
  RyFunctor1<const char *> *functor() { return &myFunctor; }

private:
  void send(const char *line)
  {
    if (line == nullptr)
      return;
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
    if (text.size() + 1 > RyNetPacket::MAX_LENGTH)
    {
      RyLog::log(RyLog::Terse, "RyServerHandlerMap: a map line of %i characters is too long to send",
                 static_cast<int>(text.size()));
      return;
    }
    RyNetPacket packet;
    packet.writeString(text.c_str());
    myClient->sendPacketTcp(&packet);
  }

  RyServerClient *myClient;
  RyFunctor1C<LineSender, const char *> myFunctor;
};

int32_t toMm(double value) { return static_cast<int32_t>(std::lround(value)); }

} // namespace

RyServerHandlerMap::RyServerHandlerMap(RyServerBase *server, RyMapSimple *map,
                                       const char *mapName, int forms)
  : myServer(server), myMap(map), myMapName(mapName != nullptr ? mapName : ""),
    myGetMapNameCB(this, &RyServerHandlerMap::handleGetMapName),
    myGetMapCB(this, &RyServerHandlerMap::handleGetMap),
    myGetMapBinaryCB(this, &RyServerHandlerMap::handleGetMapBinary),
    myGetMapMultiScansCB(this, &RyServerHandlerMap::handleGetMapMultiScans),
    myGetMapWithMaxCategoryCB(this, &RyServerHandlerMap::handleGetMapWithMaxCategory),
    myMapUpdatedCB(this, &RyServerHandlerMap::handleMapUpdated)
{
  if (myServer == nullptr || myMap == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyServerHandlerMap: a server and a map are needed");
    return;
  }
  myServer->addData("getMapName", "the file name of the map the robot uses", &myGetMapNameCB,
                    "none", "string: map file name", "Map", "RETURN_SINGLE");
  if ((forms & TEXT) != 0)
    myServer->addData("getMap", "the map, one text line per packet", &myGetMapCB, "none",
                      "string per packet, empty string at the end", "Map", "RETURN_UNTIL_EMPTY");
  if ((forms & BINARY) != 0)
    myServer->addData("getMapBinary", "the map, its data in binary blocks", &myGetMapBinaryCB,
                      "none", "text lines, then blocks of lines and points", "Map",
                      "RETURN_COMPLEX");
  if ((forms & MULTI_SCANS) != 0)
    myServer->addData("getMapMultiScans", "the map with every scan, its data in binary blocks",
                      &myGetMapMultiScansCB, "none",
                      "text lines, then blocks per scan, an empty packet at the end", "Map",
                      "RETURN_UNTIL_EMPTY");
  if ((forms & MAX_CATEGORY) != 0)
    myServer->addData("getMapWithMaxCategory",
                      "the map under the highest category the client reads",
                      &myGetMapWithMaxCategoryCB, "string: highest map category",
                      "text lines, then blocks per scan, an empty packet at the end", "Map",
                      "RETURN_UNTIL_EMPTY");
  myServer->addData("mapUpdated", "sent when the map changes", &myMapUpdatedCB, "none", "none",
                    "Map", "RETURN_NONE");
}

RyServerHandlerMap::~RyServerHandlerMap() = default;

std::string RyServerHandlerMap::getMapName()
{
  std::lock_guard<std::mutex> guard(myNameMutex);
  return myMapName;
}

int RyServerHandlerMap::getRequestCount(int form) const
{
  switch (form)
  {
  case 0:
    return myNameRequests.load();
  case TEXT:
    return myTextRequests.load();
  case BINARY:
    return myBinaryRequests.load();
  case MULTI_SCANS:
    return myMultiScansRequests.load();
  case MAX_CATEGORY:
    return myMaxCategoryRequests.load();
  default:
    return 0;
  }
}

std::string RyServerHandlerMap::getLastMaxCategory()
{
  std::lock_guard<std::mutex> guard(myNameMutex);
  return myLastMaxCategory;
}

void RyServerHandlerMap::mapChanged(const char *newMapName)
{
  if (newMapName != nullptr)
  {
    std::lock_guard<std::mutex> guard(myNameMutex);
    myMapName = newMapName;
  }
  if (myServer == nullptr)
    return;
  RyNetPacket packet;
  myServer->broadcastPacketTcp(&packet, "mapUpdated");
}

void RyServerHandlerMap::handleGetMapName(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  ++myNameRequests;
  RyNetPacket reply;
  reply.writeString(getMapName().c_str());
  client->sendPacketTcp(&reply);
}

void RyServerHandlerMap::handleGetMap(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  ++myTextRequests;
  LineSender sender(this, client);
  myMap->lock();
  myMap->writeToFunctor(sender.functor(), "");
  myMap->unlock();
  sendText(client, "");
}

void RyServerHandlerMap::handleGetMapBinary(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  ++myBinaryRequests;
  sendBlockMap(client, true, nullptr, false);
}

void RyServerHandlerMap::handleGetMapMultiScans(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  ++myMultiScansRequests;
  sendBlockMap(client, false, RyMapInterface::MAP_CATEGORY_2D_MULTI_SOURCES, true);
}

void RyServerHandlerMap::handleGetMapWithMaxCategory(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr)
    return;
  char category[128] = "";
  if (packet != nullptr && packet->getDataReadLength() < packet->getDataLength())
    packet->bufToStr(category, sizeof(category));
  {
    std::lock_guard<std::mutex> guard(myNameMutex);
    myLastMaxCategory = category;
  }
  ++myMaxCategoryRequests;
  const bool isExtended = strcasecmp(category, RyMapInterface::MAP_CATEGORY_2D_EXTENDED) == 0 ||
                          strcasecmp(category, RyMapInterface::MAP_CATEGORY_2D_MULTI_SOURCES) == 0;
  // A client that reads no more than the plain category gets one scan.
  sendBlockMap(client, !isExtended, isExtended ? category : RyMapInterface::MAP_CATEGORY_2D,
               true);
}

void RyServerHandlerMap::handleMapUpdated(RyServerClient *, RyNetPacket *)
{
  // Only broadcast: a request of it just subscribes.
}

void RyServerHandlerMap::sendBlockMap(RyServerClient *client, bool isSingleScan,
                                      const char *maxCategory, bool endWithEmptyPacket)
{
  LineSender sender(this, client);
  myMap->lock();
  myMap->writeHeaderToFunctor(sender.functor(), "", isSingleScan, maxCategory);
  const std::list<std::string> scanTypes = myMap->getScanTypes();
  if (isSingleScan)
  {
    // Every scan's data under the one scan's keywords.
    bool hasLines = false;
    for (const std::string &scanType : scanTypes)
      hasLines = hasLines || myMap->getNumLines(scanType.c_str()) > 0;
    if (hasLines)
    {
      sendText(client, "LINES");
      for (const std::string &scanType : scanTypes)
        sendLineBlocks(client, scanType.c_str());
      sendEndOfBlocks(client);
    }
    sendText(client, "DATA");
    for (const std::string &scanType : scanTypes)
      sendPointBlocks(client, scanType.c_str());
    sendEndOfBlocks(client);
  }
  else
  {
    for (const std::string &scanType : scanTypes)
    {
      RyMapScan *scan = myMap->findScan(scanType.c_str());
      if (scan == nullptr || myMap->getNumLines(scanType.c_str()) <= 0)
        continue;
      sendText(client, scan->getLinesKeyword());
      sendLineBlocks(client, scanType.c_str());
      sendEndOfBlocks(client);
    }
    for (const std::string &scanType : scanTypes)
    {
      RyMapScan *scan = myMap->findScan(scanType.c_str());
      if (scan == nullptr)
        continue;
      sendText(client, scan->getPointsKeyword());
      sendPointBlocks(client, scanType.c_str());
      sendEndOfBlocks(client);
    }
  }
  myMap->unlock();
  if (endWithEmptyPacket)
  {
    RyNetPacket end;
    client->sendPacketTcp(&end);
  }
}

void RyServerHandlerMap::sendText(RyServerClient *client, const char *line)
{
  RyNetPacket packet;
  packet.writeString(line);
  client->sendPacketTcp(&packet);
}

void RyServerHandlerMap::sendPointBlocks(RyServerClient *client, const char *scanType)
{
  const std::vector<RyPose> *points = myMap->getPoints(scanType);
  if (points == nullptr)
    return;
  for (size_t start = 0; start < points->size(); start += POINTS_PER_PACKET)
  {
    const size_t end = std::min(points->size(), start + POINTS_PER_PACKET);
    RyNetPacket packet;
    packet.writeInt32(static_cast<int32_t>(end - start));
    for (size_t i = start; i < end; ++i)
    {
      packet.writeInt32(toMm((*points)[i].getX()));
      packet.writeInt32(toMm((*points)[i].getY()));
    }
    client->sendPacketTcp(&packet);
  }
}

void RyServerHandlerMap::sendLineBlocks(RyServerClient *client, const char *scanType)
{
  const std::vector<RyLineSegment> *lines = myMap->getLines(scanType);
  if (lines == nullptr)
    return;
  for (size_t start = 0; start < lines->size(); start += LINES_PER_PACKET)
  {
    const size_t end = std::min(lines->size(), start + LINES_PER_PACKET);
    RyNetPacket packet;
    packet.writeInt32(static_cast<int32_t>(end - start));
    for (size_t i = start; i < end; ++i)
    {
      const RyLineSegment &s = (*lines)[i];
      packet.writeInt32(toMm(s.getX1()));
      packet.writeInt32(toMm(s.getY1()));
      packet.writeInt32(toMm(s.getX2()));
      packet.writeInt32(toMm(s.getY2()));
    }
    client->sendPacketTcp(&packet);
  }
}

void RyServerHandlerMap::sendEndOfBlocks(RyServerClient *client)
{
  RyNetPacket packet;
  packet.writeInt32(0);
  client->sendPacketTcp(&packet);
}
