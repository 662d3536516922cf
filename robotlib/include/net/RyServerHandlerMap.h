#ifndef RYSERVERHANDLERMAP_H
#define RYSERVERHANDLERMAP_H

#include <atomic>
#include <mutex>
#include <string>

#include "RyFunctor.h"

class RyMapSimple;
class RyNetPacket;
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
/// The map belongs to the caller and must outlive the handler; it is read
/// under its lock on the server's thread.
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

  /// Points and segments per block packet.
  static const int POINTS_PER_PACKET = 1000;
  static const int LINES_PER_PACKET = 500;

protected:
  void handleGetMapName(RyServerClient *client, RyNetPacket *packet);
  void handleGetMap(RyServerClient *client, RyNetPacket *packet);
  void handleGetMapBinary(RyServerClient *client, RyNetPacket *packet);
  void handleGetMapMultiScans(RyServerClient *client, RyNetPacket *packet);
  void handleGetMapWithMaxCategory(RyServerClient *client, RyNetPacket *packet);
  void handleMapUpdated(RyServerClient *client, RyNetPacket *packet);

  /// The header of the category (null for the map's own), then the data in
  /// blocks: one section of each kind for a single scan, per scan
  /// otherwise; with endWithEmptyPacket a packet without data follows.
  void sendBlockMap(RyServerClient *client, bool isSingleScan, const char *maxCategory,
                    bool endWithEmptyPacket);
  void sendText(RyServerClient *client, const char *line);
  void sendPointBlocks(RyServerClient *client, const char *scanType);
  void sendLineBlocks(RyServerClient *client, const char *scanType);
  void sendEndOfBlocks(RyServerClient *client);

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
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapNameCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapBinaryCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapMultiScansCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myGetMapWithMaxCategoryCB;
  RyFunctor2C<RyServerHandlerMap, RyServerClient *, RyNetPacket *> myMapUpdatedCB;
};

#endif // RYSERVERHANDLERMAP_H
