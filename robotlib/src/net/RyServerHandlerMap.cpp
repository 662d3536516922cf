/*
 * Serves a map to network clients in up to four forms, along with its name and a notice when it
 * changes. A request handler queues a download for its client; when the download's turn comes the
 * map is rendered into a snapshot, one byte string cut into packet bodies, and cycle() feeds these
 * to the client as its queue has room. Downloads of the same form, category and map generation
 * share a snapshot while one of them still holds it. mySendsMutex guards the download queues, the
 * timeout, the clock and the reused packet; the cache and the names have their own mutexes.
 */
#include "RyServerHandlerMap.h"

#include "RyElapsed.h"

#include <algorithm>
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

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3, where
// a plain cast would give 2 and -2.
int32_t toMm(double value) { return static_cast<int32_t>(std::lround(value)); }

/// Adds the data of one packet to the snapshot, unless the packet could
/// not be sent (too long for the protocol).
void addPacket(std::string *bytes, std::vector<uint32_t> *ends, RyNetPacket &packet)
{
  // The footer is not yet part of getLength(), so it is added here to compare the full size on the
  // wire with the limit.
  const long wireLength = packet.getLength() + RyNetPacket::FOOTER_LENGTH;
  if (!packet.isValid() || wireLength > RyNetPacket::MAX_LENGTH)
  {
    RyLog::log(RyLog::Terse, "RyServerHandlerMap: a map packet of %ld bytes is too long to send",
               wireLength);
    // Neither bytes nor an end is stored for a dropped packet, so the two containers stay in step
    // and the packets after it keep their right boundaries.
    return;
  }
  // Only the body is kept. The header is left out because continueSend() writes the body into a
  // new packet that carries the command of the download.
  bytes->append(packet.getBuf() + packet.getHeaderLength(),
                packet.getLength() - packet.getHeaderLength());
  ends->push_back(static_cast<uint32_t>(bytes->size()));
}

/// Hands each line the map writes to the snapshot as one string packet.
class LineRecorder
{
public:
  // The functor is bound to this very object, so the pointer from functor() is good only while the
  // recorder lives, and a copy of the recorder would still write through the first one.
  LineRecorder(std::string *bytes, std::vector<uint32_t> *ends)
    : myBytes(bytes), myEnds(ends), myFunctor(this, &LineRecorder::add)
  {
  }
  RyFunctor1<const char *> *functor() { return &myFunctor; }
  void add(const char *line)
  {
    if (line == nullptr)
      return;
    std::string text(line);
    // Line ends are stripped because the packet already marks where a line stops: "LINES\r\n" is
    // stored as "LINES".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
    // The extra 1 is the string's terminating null. This stops a line that could not fit even
    // alone before it is written; addPacket() then checks the size with header and footer.
    if (text.size() + 1 > RyNetPacket::MAX_LENGTH)
    {
      RyLog::log(RyLog::Terse, "RyServerHandlerMap: a map line of %i characters is too long to send",
                 static_cast<int>(text.size()));
      return;
    }
    myPacket.empty();
    myPacket.writeString(text.c_str());
    addPacket(myBytes, myEnds, myPacket);
  }

private:
  std::string *myBytes;
  std::vector<uint32_t> *myEnds;
  RyNetPacket myPacket;
  RyFunctor1C<LineRecorder, const char *> myFunctor;
};

} // namespace

RyServerHandlerMap::RyServerHandlerMap(RyServerBase *server, RyMapSimple *map,
                                       const char *mapName, int forms)
  : myServer(server), myMap(map), myMapName(mapName != nullptr ? mapName : ""),
    myGetMapNameCB(this, &RyServerHandlerMap::handleGetMapName),
    myGetMapCB(this, &RyServerHandlerMap::handleGetMap),
    myGetMapBinaryCB(this, &RyServerHandlerMap::handleGetMapBinary),
    myGetMapMultiScansCB(this, &RyServerHandlerMap::handleGetMapMultiScans),
    myGetMapWithMaxCategoryCB(this, &RyServerHandlerMap::handleGetMapWithMaxCategory),
    myMapUpdatedCB(this, &RyServerHandlerMap::handleMapUpdated),
    myCycleCB(this, &RyServerHandlerMap::cycle),
    myClientRemovedCB(this, &RyServerHandlerMap::clientRemoved),
    myMapChangedCB(this, &RyServerHandlerMap::mapContentsChanged)
{
  myMapChangedCB.setName("RyServerHandlerMap");
  if (myServer == nullptr || myMap == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyServerHandlerMap: a server and a map are needed");
    // Without both pointers the object stays inert: no command and no callback is registered, and
    // the destructor makes the same test before it removes anything.
    return;
  }
  myServer->addData("getMapName", "the file name of the map the robot uses", &myGetMapNameCB,
                    "none", "string: map file name", "Map", "RETURN_SINGLE");
  // forms is a bit mask, so TEXT | BINARY offers just those two downloads. The name request and
  // the change notice do not depend on it.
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
  // A download asked for every turn would queue one more each turn.
  for (const char *name : {"getMap", "getMapBinary", "getMapMultiScans", "getMapWithMaxCategory"})
    myServer->setDataOneShot(name);
  // cycle() carries on the downloads that did not fit into a client's queue at once, and the
  // removal callback discards the downloads of a client that goes away.
  myServer->addCycleCallback(&myCycleCB);
  myServer->addClientRemovedCallback(&myClientRemovedCB);
  myMap->addMapChangedCB(&myMapChangedCB);
}

RyServerHandlerMap::~RyServerHandlerMap()
{
  // Mirrors the early return of the constructor, where none of these callbacks was added.
  if (myServer == nullptr || myMap == nullptr)
    return;
  myServer->remCycleCallback(&myCycleCB);
  myServer->remClientRemovedCallback(&myClientRemovedCB);
  myMap->remMapChangedCB(&myMapChangedCB);
}

std::string RyServerHandlerMap::getMapName()
{
  // The name is copied under the mutex, since mapChanged() may replace it meanwhile.
  std::lock_guard<std::mutex> guard(myNameMutex);
  return myMapName;
}

// Takes a single form, not a mask: 0 stands for the name requests, and a value that matches no
// case gives 0. Downloads are counted when asked for, so refused ones are included.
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

// A negative time turns the dropping of stalled clients off; otherwise a download may go without
// progress for up to this many milliseconds.
void RyServerHandlerMap::setSendTimeout(int msecs)
{
  std::lock_guard<std::mutex> guard(mySendsMutex);
  mySendTimeout = msecs;
}

void RyServerHandlerMap::setClock(std::function<long long()> msClock)
{
  std::lock_guard<std::mutex> guard(mySendsMutex);
  myClock.set(std::move(msClock));
}

// Takes no lock itself: queueSend() and cycle() call it with mySendsMutex already held, and
// locking that std::mutex a second time in the same thread would not work.
long long RyServerHandlerMap::now()
{
  return myClock.now();
}

// Counts the downloads under way and those still waiting, over all clients.
int RyServerHandlerMap::getSendCount()
{
  std::lock_guard<std::mutex> guard(mySendsMutex);
  int count = 0;
  for (const auto &entry : mySends)
    count += static_cast<int>(entry.second.size());
  return count;
}

// A null name keeps the present one but still counts as a change. The name and the generation are
// updated before the broadcast, so a client that reacts to the notice at once is served the new
// state.
void RyServerHandlerMap::mapChanged(const char *newMapName)
{
  if (newMapName != nullptr)
  {
    std::lock_guard<std::mutex> guard(myNameMutex);
    myMapName = newMapName;
  }
  mapContentsChanged();
  if (myServer == nullptr)
    return;
  RyNetPacket packet;
  myServer->broadcastPacketTcp(&packet, "mapUpdated");
}

// Only raises the counter and takes no mutex, so a map change does not have to wait for a download
// that holds mySendsMutex. A snapshot already being sent is left as it is, and its client gets one
// consistent map.
void RyServerHandlerMap::mapContentsChanged()
{
  // Downloads begun from now on get the map as it is now.
  ++myGeneration;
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
  queueSend(client, TEXT, "");
}

void RyServerHandlerMap::handleGetMapBinary(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  ++myBinaryRequests;
  queueSend(client, BINARY, "");
}

void RyServerHandlerMap::handleGetMapMultiScans(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  ++myMultiScansRequests;
  queueSend(client, MULTI_SCANS, "");
}

void RyServerHandlerMap::handleGetMapWithMaxCategory(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr)
    return;
  char category[128] = "";
  // A request without data leaves the category empty, which falls through to the plain 2D category
  // below.
  if (packet != nullptr && packet->getDataReadLength() < packet->getDataLength())
    packet->bufToStr(category, sizeof(category));
  {
    std::lock_guard<std::mutex> guard(myNameMutex);
    // Kept just as the client sent it, even if it matches no known category; the download itself
    // uses the constant chosen below.
    myLastMaxCategory = category;
  }
  ++myMaxCategoryRequests;
  // A client that reads no more than the plain category gets one scan; the
  // map's header compares the category without regard to case.
  const char *kept = RyMapInterface::MAP_CATEGORY_2D;
  if (strcasecmp(category, RyMapInterface::MAP_CATEGORY_2D_EXTENDED) == 0)
    kept = RyMapInterface::MAP_CATEGORY_2D_EXTENDED;
  else if (strcasecmp(category, RyMapInterface::MAP_CATEGORY_2D_MULTI_SOURCES) == 0)
    kept = RyMapInterface::MAP_CATEGORY_2D_MULTI_SOURCES;
  // Passing the constant instead of the client's spelling lets requests that differ only in case
  // share one snapshot, and lets render() compare the category exactly.
  queueSend(client, MAX_CATEGORY, kept);
}

void RyServerHandlerMap::handleMapUpdated(RyServerClient *, RyNetPacket *)
{
  // Only broadcast: a request of it just subscribes.
}

// Appends a download to the client's queue and starts it if nothing is ahead of it. Downloads of
// one client run one after another, so their packets do not mix.
void RyServerHandlerMap::queueSend(RyServerClient *client, int form, const char *category)
{
  Send send;
  send.form = form;
  send.category = category;
  // Noted now because the download may go on in later turns, when the client's current command can
  // be another one.
  send.command = static_cast<uint16_t>(client->getCommand());
  std::unique_lock<std::mutex> guard(mySendsMutex);
  std::deque<Send> &queue = mySends[client];
  // The front entry is the one under way, so the limit applies to those behind it: with a limit of
  // 2, three downloads are held and a fourth is refused.
  if (queue.size() > static_cast<size_t>(MAX_WAITING_SENDS))
  {
    // The size is copied before the unlock, because the queue must not be touched once the mutex
    // is released for logging.
    const size_t waiting = queue.size();
    guard.unlock();
    std::string more;
    if (client->allowPeerLine("map download refused", &more))
      RyLog::log(RyLog::Normal,
                 "RyServerHandlerMap: Refused a map download for %s: %d of its downloads are "
                 "under way or wait already%s",
                 client->getIPString(), static_cast<int>(waiting), more.c_str());
    return;
  }
  queue.push_back(send);
  // The only one: it starts at once, as far as the client's queue takes it.
  if (queue.size() == 1 && continueSend(client, &queue.front(), now()))
    mySends.erase(client);
}

// Moves as many packets of one download as there is room for and returns true once the last is
// handed over. The caller must hold mySendsMutex, since the packet used here is shared by all
// downloads.
bool RyServerHandlerMap::continueSend(RyServerClient *client, Send *send, long long when)
{
  if (!send->snapshot)
  {
    // Rendered when the download reaches the front, not when it was asked for. A waiting download
    // thus gets the map as it is at its start, and its waiting time does not count towards the
    // timeout.
    send->snapshot = snapshotFor(send->form, send->category);
    send->lastProgress = when;
  }
  const Snapshot &snapshot = *send->snapshot;
  // The client's queue only grows while packets are made here (it is
  // written out on the loop's turn, as this is), so what it holds is read
  // once and counted on.
  long held = client->getTcpQueuedBytes() + client->getTcpQueuedCount() * PACKET_COST;
  int made = 0;
  // Nor beyond what the server's bounds allow the client.
  while (send->next < snapshot.ends.size() && held < QUEUE_ROOM_BYTES &&
         client->hasRoomFor(RyServerClient::LARGEST_REPLY))
  {
    // ends holds the end offset of each body. With ends 10, 25, 25 the bodies are bytes 0 to 9,
    // bytes 10 to 24 and an empty one.
    const uint32_t begin = send->next == 0 ? 0 : snapshot.ends[send->next - 1];
    const uint32_t length = snapshot.ends[send->next] - begin;
    // One packet reused: the client's queue keeps a compact copy.
    mySendPacket.empty();
    mySendPacket.setCommand(send->command);
    mySendPacket.writeBytes(snapshot.bytes.data() + begin, static_cast<int>(length));
    client->sendPacketTcp(&mySendPacket);
    // Every packet weighs PACKET_COST on top of its length, so many short text lines use up the
    // room as well as a few large blocks do.
    held += mySendPacket.getLength() + PACKET_COST;
    ++send->next;
    ++made;
  }
  // Progress means that packets could be queued in this turn. A client that stops reading keeps
  // its queue full, so the time stands still and the timeout in cycle() takes effect.
  if (made > 0)
    send->lastProgress = when;
  return send->next >= snapshot.ends.size();
}

void RyServerHandlerMap::cycle()
{
  std::lock_guard<std::mutex> guard(mySendsMutex);
  const long long when = now();
  for (auto it = mySends.begin(); it != mySends.end();)
  {
    RyServerClient *client = it->first;
    std::deque<Send> &queue = it->second;
    // A finished download makes way for the next one in the same turn, until one has to wait for
    // room.
    while (!queue.empty() && continueSend(client, &queue.front(), when))
      queue.pop_front();
    if (!queue.empty() && mySendTimeout >= 0 && when - queue.front().lastProgress > mySendTimeout)
    {
      // Its queue has stayed full: it reads nothing. The server removes it
      // at its next turn (the client-removed callback finds nothing left).
      std::string more;
      if (client->allowActivityLine("map download stalled", &more))
        RyLog::log(RyLog::Normal,
                   "RyServerHandlerMap: %s read nothing of its map download for %d ms, "
                   "dropped%s",
                   client->getIPString(), mySendTimeout, more.c_str());
      client->forceDisconnect(true);
      queue.clear();
    }
    // erase() hands back the following entry, which keeps the loop valid while clients are taken
    // out of the map.
    if (queue.empty())
      it = mySends.erase(it);
    else
      ++it;
  }
}

// The queues are keyed by the bare client pointer, so the entry must go with the client, or
// cycle() would use a pointer to an object that is gone.
void RyServerHandlerMap::clientRemoved(RyServerClient *client)
{
  std::lock_guard<std::mutex> guard(mySendsMutex);
  mySends.erase(client);
}

std::shared_ptr<const RyServerHandlerMap::Snapshot>
RyServerHandlerMap::snapshotFor(int form, const std::string &category)
{
  const std::string key = std::to_string(form) + ":" + category;
  // Read before the map is rendered. If the map changes in between, the entry carries the older
  // generation and the next request renders anew instead of reusing a doubtful snapshot.
  const unsigned long generation = myGeneration.load();
  {
    std::lock_guard<std::mutex> guard(myCacheMutex);
    auto it = myCache.find(key);
    // The cache holds weak pointers only, so a snapshot lives as long as some download uses it,
    // and lock() gives null once the last is done.
    if (it != myCache.end() && it->second.generation == generation)
      if (std::shared_ptr<const Snapshot> kept = it->second.snapshot.lock())
        return kept;
  }
  auto snapshot = std::make_shared<Snapshot>();
  // The map stays locked for the whole rendering, so that header, lines and points come from one
  // state. The cache mutex is not held meanwhile.
  myMap->lock();
  render(snapshot.get(), form, category);
  myMap->unlock();
  std::lock_guard<std::mutex> guard(myCacheMutex);
  // Snapshots no download holds any more are forgotten.
  for (auto it = myCache.begin(); it != myCache.end();)
    if (it->second.snapshot.expired())
      it = myCache.erase(it);
    else
      ++it;
  myCache[key] = CacheEntry{snapshot, generation};
  return snapshot;
}

void RyServerHandlerMap::render(Snapshot *snapshot, int form, const std::string &category)
{
  switch (form)
  {
  case TEXT:
  {
    LineRecorder lines(&snapshot->bytes, &snapshot->ends);
    myMap->writeToFunctor(lines.functor(), "");
    // The empty string tells the client that the text form is complete.
    lines.add("");
    break;
  }
  case BINARY:
    renderBlockMap(snapshot, true, nullptr, false);
    break;
  case MULTI_SCANS:
    renderBlockMap(snapshot, false, RyMapInterface::MAP_CATEGORY_2D_MULTI_SOURCES, true);
    break;
  default:
  {
    // Only the plain category is rendered as a single scan; the two higher ones keep the scans
    // apart.
    const bool isExtended = category != RyMapInterface::MAP_CATEGORY_2D;
    renderBlockMap(snapshot, !isExtended, category.c_str(), true);
    break;
  }
  }
}

// Writes the header as text, then sections made of a keyword line, data blocks and a closing zero
// count. The caller must hold the map's lock.
void RyServerHandlerMap::renderBlockMap(Snapshot *snapshot, bool isSingleScan,
                                        const char *maxCategory, bool endWithEmptyPacket)
{
  LineRecorder text(&snapshot->bytes, &snapshot->ends);
  RyNetPacket endOfBlocks;
  // A data block starts with its number of entries, which is at least 1, so a lone 0 cannot be
  // taken for one.
  endOfBlocks.writeInt32(0);
  myMap->writeHeaderToFunctor(text.functor(), "", isSingleScan, maxCategory);
  const std::list<std::string> scanTypes = myMap->getScanTypes();
  if (isSingleScan)
  {
    // Every scan's data under the one scan's keywords.
    bool hasLines = false;
    // The LINES section is left out if no scan has lines, while DATA is written even without
    // points.
    for (const std::string &scanType : scanTypes)
      hasLines = hasLines || myMap->getNumLines(scanType.c_str()) > 0;
    if (hasLines)
    {
      text.add("LINES");
      for (const std::string &scanType : scanTypes)
        renderLineBlocks(snapshot, scanType.c_str());
      addPacket(&snapshot->bytes, &snapshot->ends, endOfBlocks);
    }
    text.add("DATA");
    for (const std::string &scanType : scanTypes)
      renderPointBlocks(snapshot, scanType.c_str());
    addPacket(&snapshot->bytes, &snapshot->ends, endOfBlocks);
  }
  else
  {
    // All line sections come before the first point section, so the scans are gone through twice.
    for (const std::string &scanType : scanTypes)
    {
      RyMapScan *scan = myMap->findScan(scanType.c_str());
      if (scan == nullptr || myMap->getNumLines(scanType.c_str()) <= 0)
        continue;
      text.add(scan->getLinesKeyword());
      renderLineBlocks(snapshot, scanType.c_str());
      addPacket(&snapshot->bytes, &snapshot->ends, endOfBlocks);
    }
    for (const std::string &scanType : scanTypes)
    {
      RyMapScan *scan = myMap->findScan(scanType.c_str());
      if (scan == nullptr)
        continue;
      text.add(scan->getPointsKeyword());
      renderPointBlocks(snapshot, scanType.c_str());
      addPacket(&snapshot->bytes, &snapshot->ends, endOfBlocks);
    }
  }
  if (endWithEmptyPacket)
  {
    // Nothing is written into this packet: it is stored as a body of length zero by repeating the
    // last end offset.
    RyNetPacket end;
    addPacket(&snapshot->bytes, &snapshot->ends, end);
  }
}

void RyServerHandlerMap::renderPointBlocks(Snapshot *snapshot, const char *scanType)
{
  const std::vector<RyPose> *points = myMap->getPoints(scanType);
  if (points == nullptr)
    return;
  RyNetPacket packet;
  // Cuts the points into blocks of a count followed by x and y pairs. If a block held 1000 points,
  // 2500 points would give blocks of 1000, 1000 and 500; no points give no block.
  for (size_t start = 0; start < points->size(); start += POINTS_PER_PACKET)
  {
    const size_t end = std::min(points->size(), start + POINTS_PER_PACKET);
    packet.empty();
    packet.writeInt32(static_cast<int32_t>(end - start));
    for (size_t i = start; i < end; ++i)
    {
      packet.writeInt32(toMm((*points)[i].getX()));
      packet.writeInt32(toMm((*points)[i].getY()));
    }
    addPacket(&snapshot->bytes, &snapshot->ends, packet);
  }
}

void RyServerHandlerMap::renderLineBlocks(Snapshot *snapshot, const char *scanType)
{
  const std::vector<RyLineSegment> *lines = myMap->getLines(scanType);
  if (lines == nullptr)
    return;
  RyNetPacket packet;
  // Works like the point blocks, with four numbers per entry: both ends of the segment.
  for (size_t start = 0; start < lines->size(); start += LINES_PER_PACKET)
  {
    const size_t end = std::min(lines->size(), start + LINES_PER_PACKET);
    packet.empty();
    packet.writeInt32(static_cast<int32_t>(end - start));
    for (size_t i = start; i < end; ++i)
    {
      const RyLineSegment &s = (*lines)[i];
      packet.writeInt32(toMm(s.getX1()));
      packet.writeInt32(toMm(s.getY1()));
      packet.writeInt32(toMm(s.getX2()));
      packet.writeInt32(toMm(s.getY2()));
    }
    addPacket(&snapshot->bytes, &snapshot->ends, packet);
  }
}
