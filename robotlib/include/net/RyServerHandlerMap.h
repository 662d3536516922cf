#ifndef RYSERVERHANDLERMAP_H
#define RYSERVERHANDLERMAP_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyElapsed.h"
#include "RyTime.h"

class RyMapSimple;
class RyServerBase;
class RyServerClient;

/// Serves the map a robot server uses to its clients: its file name
/// ("getMapName"), the map itself in each of the forms a client may ask for,
/// and the announcement that it changed ("mapUpdated").
///
/// The forms:
///  - "getMap": one text line of the map file per packet, an empty string
///    at the end;
///  - "getMapBinary": the header as text lines of a single-scan map, then
///    the lines ("LINES" and blocks of segments) and the points ("DATA" and
///    blocks of points) of every scan together; the empty point block ends
///    the map;
///  - "getMapMultiScans": the header of every scan, then each scan's lines
///    and each scan's points in blocks; a packet without data ends the map;
///  - "getMapWithMaxCategory": as "getMapMultiScans", under the highest
///    category the client names (its one string argument); a client that
///    reads only "2D-Map" gets the single-scan form, with an empty packet
///    at the end.
/// A block is a signed 32-bit count n and n points (x, y) or n segments
/// (x1, y1, x2, y2), signed 32-bit millimetres; a count of 0 ends the
/// section.
///
/// A download goes out as the client's connection takes it: the handler
/// makes its packets only while the client's send queue has room
/// (QUEUE_ROOM_BYTES, counting each packet's memory), a slice per turn of
/// the server's loop. One client has one map download under way; up to
/// MAX_WAITING_SENDS more wait their turn, and further requests are
/// refused (logged once per interval per address, nothing sent). A client whose send
/// queue stays full for the send time-out (60 s) is dropped. The contents
/// of each form are made once per version of the map and shared by every
/// download of that form; a download under way goes on with the version
/// it began with. The download requests are one-shot: a periodic request
/// for one of them is refused.
///
/// The map belongs to the caller and must outlive the handler; it is read
/// under its lock on the server's thread. A change of the map is seen
/// through the map's changed callbacks and through mapChanged.
class RyServerHandlerMap
{
public:
  /// Which map requests the handler offers (or-ed together).
  enum Form
  {
    TEXT = 1,
    BINARY = 2,
    MULTI_SCANS = 4,
    MAX_CATEGORY = 8,
    ALL_FORMS = 15
  };

  /// Registers "getMapName", "mapUpdated" and the requests of the forms.
  RyServerHandlerMap(RyServerBase *server, RyMapSimple *map, const char *mapName,
                     int forms = ALL_FORMS);
  ~RyServerHandlerMap();
  RyServerHandlerMap(const RyServerHandlerMap &) = delete;
  RyServerHandlerMap &operator=(const RyServerHandlerMap &) = delete;

  /// The name the handler gives the map.
  std::string getMapName();
  /// Gives the map a new name (null keeps it) and tells every client that
  /// listens for "mapUpdated" that the map changed.  Any thread.
  void mapChanged(const char *newMapName = nullptr);

  /// How many requests of the form's map the handler answered; of the map
  /// name with 0.
  int getRequestCount(int form) const;
  /// The category the last "getMapWithMaxCategory" request named.
  std::string getLastMaxCategory();

  /// Milliseconds a download may find its client's send queue full before
  /// the client is dropped (60 s).
  void setSendTimeout(int msecs);
  /// The clock of that time-out (milliseconds, any origin); tests replace it.
  void setClock(std::function<long long()> msClock);
  /// Downloads under way or waiting, of every client.
  int getSendCount();
  /// Bytes of packets (and of the memory each takes besides) a download
  /// lets wait in its client's send queue.
  long getQueueRoom() const { return QUEUE_ROOM_BYTES; }

  /// Points and segments per block packet.
  static const int POINTS_PER_PACKET = 1000;
  static const int LINES_PER_PACKET = 500;
  /// Downloads of one client that wait behind the one under way at most.
  static constexpr int MAX_WAITING_SENDS = 4;
  /// See getQueueRoom; PACKET_COST is what each queued packet is reckoned
  /// to take besides its bytes.
  static constexpr long QUEUE_ROOM_BYTES = 512L * 1024;
  static constexpr long PACKET_COST = 256;

protected:
  /// The packets of one form of one version of the map: the data of each
  /// packet, one after the other, and where each ends.
  struct Snapshot
  {
    std::string bytes;
    std::vector<uint32_t> ends;
  };
  /// A download asked for: under way once it has its snapshot.
  struct Send
  {
    int form = 0;
    std::string category;
    uint16_t command = 0;
    std::shared_ptr<const Snapshot> snapshot;
    size_t next = 0;
    long long lastProgress = 0;
  };
  /// A snapshot made, kept while a download uses it.
  struct CacheEntry
  {
    std::weak_ptr<const Snapshot> snapshot;
    unsigned long generation = 0;
  };

  void handleGetMapName(RyServerClient *client, RyNetPacket *packet);
  void handleGetMap(RyServerClient *client, RyNetPacket *packet);
  void handleGetMapBinary(RyServerClient *client, RyNetPacket *packet);
  void handleGetMapMultiScans(RyServerClient *client, RyNetPacket *packet);
  void handleGetMapWithMaxCategory(RyServerClient *client, RyNetPacket *packet);
  void handleMapUpdated(RyServerClient *client, RyNetPacket *packet);

  /// Queues a download of the form for the client (or refuses it) and
  /// starts it when it is the client's only one.
  void queueSend(RyServerClient *client, int form, const char *category);
  /// Sends what the client's queue takes of its download; true when the
  /// download is done. Sends mutex held.
  bool continueSend(RyServerClient *client, Send *send, long long now);
  /// The snapshot of the form for the map as it is now.
  std::shared_ptr<const Snapshot> snapshotFor(int form, const std::string &category);
  /// Makes the form's packets; map locked.
  void render(Snapshot *snapshot, int form, const std::string &category);
  /// The header of the category (null for the map's own), then the data in
  /// blocks: one section of each kind for a single scan, per scan
  /// otherwise; with endWithEmptyPacket a packet without data follows.
  void renderBlockMap(Snapshot *snapshot, bool isSingleScan, const char *maxCategory,
                      bool endWithEmptyPacket);
  void renderPointBlocks(Snapshot *snapshot, const char *scanType);
  void renderLineBlocks(Snapshot *snapshot, const char *scanType);
  void cycle();
  void clientRemoved(RyServerClient *client);
  void mapContentsChanged();
  long long now();

  RyServerBase *myServer;
  RyMapSimple *myMap;
  std::mutex myNameMutex;
  std::string myMapName;
  std::string myLastMaxCategory;
  std::atomic<int> myNameRequests{0};
  std::atomic<int> myTextRequests{0};
  std::atomic<int> myBinaryRequests{0};
  std::atomic<int> myMultiScansRequests{0};
  std::atomic<int> myMaxCategoryRequests{0};

  std::mutex mySendsMutex;
  // The packet each download's data goes out in; under the sends mutex.
  RyNetPacket mySendPacket;
  // Per client in the order asked: the first is under way.
  std::map<RyServerClient *, std::deque<Send>> mySends;
  int mySendTimeout = 60000;
  RyMsecClock myClock;
  std::mutex myCacheMutex;
  std::map<std::string, CacheEntry> myCache;
  std::atomic<unsigned long> myGeneration{0};

  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapNameCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapBinaryCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapMultiScansCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapWithMaxCategoryCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myMapUpdatedCB;
  RyFunctorC<RyServerHandlerMap> myCycleCB;
  RyFunctor1C<RyServerHandlerMap, RyServerClient *> myClientRemovedCB;
  RyFunctorC<RyServerHandlerMap> myMapChangedCB;
};

#endif // RYSERVERHANDLERMAP_H
