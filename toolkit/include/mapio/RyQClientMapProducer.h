#ifndef RYQCLIENTMAPPRODUCER_H
#define RYQCLIENTMAPPRODUCER_H

#include <QMutex>
#include <QString>
#include <string>

#include "RyFunctor.h"
#include "RyQEventTypes.h"
#include "RyQNullableString.h"
#include "RyQUmboMapProducer.h"

class QTimer;
class RyClientBase;
class RyNetPacket;

/// The producer of the map a robot server currently uses (the robot's
/// "mapData" ability, behind the request getPacketName()).
///
/// It asks the server for the map's name ("getMapName"); the name's map
/// data is then made here (or found, when another window or producer has
/// it already), and the map is downloaded in the best form the server
/// offers: "getMapWithMaxCategory", "getMapMultiScans", "getMapBinary" or
/// the text form "getMap".  The download fills a robot-library map line by
/// line and block by block; at its end processMap() fills the map data on
/// the GUI thread.  The server's "mapUpdated" starts the whole cycle again;
/// updates asked for while one runs collapse into one further update.
///
/// A central server's producer passes the map name and map updates on to
/// the producers of the robots it manages.  A robot whose central server
/// decides its map ("centralServerPushMap") takes the central server's map
/// instead of downloading its own; until that map data exists the
/// create-map step is tried again every 50 ms (the timer "RetryCreateMap").
///
/// Packet handlers run on the connection's thread (the binary form's
/// packets are only copied there and parsed on the GUI thread); everything
/// else runs on the GUI thread through events the producer posts to
/// itself.  The state lock guards the flags, the line buffer, the map name
/// and the robot-library map while packets are parsed.
///
/// Saving a map back through this producer is not offered.
class RyQClientMapProducer : public RyQUmboMapProducer
{
  Q_OBJECT

public:
  /// Signal id of the create-map event (a RyQEmitSignalEvent with the map
  /// name and the create flag).
  static const unsigned int CREATE_MAP_SIGNAL_ID = 89656;
  /// Custom event numbers (see RyQEventTypes): start a map update; a
  /// download has ended, process the map.
  static const int MAP_UPDATED_EVENT_TYPE = RyQEventTypes::MAP_UPDATED;
  static const int PROCESS_MAP_EVENT_TYPE = RyQEventTypes::PROCESS_MAP;
  /// Sub-type of the packet events that carry a binary map packet.
  static const int BINARY_PACKET_TYPE = 1;
  /// The pause before the create-map step is tried again.
  static const int RETRY_CREATE_MAP_MSECS = 50;
  /// How long one text line of a packet may be, terminator included.
  static const int LINE_BUFFER_SIZE = 10000;

  /// The connection belongs to the robot's toolkit and must not be null.
  RyQClientMapProducer(int robotId, RyClientBase *client, bool isMapEditable);
  ~RyQClientMapProducer() override;

  /// "getMapWithMaxCategory": the server data behind a robot's map.
  static const char *getPacketName();

  /// Registers the handlers, asks for the map name and subscribes to the
  /// map updates.
  void startProduction() override;
  /// Removes the handlers and lets go of the map data.
  void stopProduction() override;
  /// Asks for the map again (whatever is under way).
  void refreshMap() override;
  /// Warns: saving is not offered.
  void saveData() override;

  int robotId() const { return myRobotId; }
  virtual int getRobotId();
  /// A map update asked for by the central server's producer.
  virtual void updateMap();
  /// A map identity packet: its file name becomes the map to show.
  virtual void handleMapIdPacket(RyNetPacket *packet);
  /// The central server's producer passes on the name of its map; taken
  /// only by a robot whose central server decides its map.
  virtual void updateMapName(const QString &mapName);
  virtual void handleMapNamePacket(RyNetPacket *packet);
  virtual void handleMapDataPacket(RyNetPacket *packet);
  virtual void queueMapDataBinaryPacket(RyNetPacket *packet);
  virtual void handleMapDataMultiScansPacket(RyNetPacket *packet);
  virtual void doHandleExtendedMap(RyNetPacket *packet);
  virtual void handleMapUpdatePacket(RyNetPacket *packet);

  /// The live producer made for the robot, or null.  A central server's
  /// producer reaches its robots' producers this way: it never makes one.
  /// Any thread.
  static RyQClientMapProducer *findProducer(int robotId);

  /// Whether the robot records this map name, and no configuration of the
  /// robot names a map file of its own.
  virtual bool matchesRobotMap(int robotId, const RyQNullableString &mapName);

  /// Sets the retry pause (tests).
  void setRetryCreateMapInterval(int msecs) { myRetryIntervalMsecs = msecs; }
  /// Whether a download or a map name request is under way.
  bool isUpdateInProgress();
  /// Why the last download was refused, or empty (GUI thread, after the
  /// download ended).
  QString lastError();
  /// Bounds what one download may bring (0 keeps a bound): past any of
  /// them the download is refused, as a broken one is.
  void setDownloadLimits(qint64 maxPoints, qint64 maxLines, qint64 maxTextBytes);
  /// Far above the maps of real buildings (a few million points), yet an
  /// endless download cannot take all memory.
  static constexpr qint64 DEFAULT_MAX_POINTS = 64000000;
  static constexpr qint64 DEFAULT_MAX_LINES = 16000000;
  static constexpr qint64 DEFAULT_MAX_TEXT_BYTES = 64 * 1024 * 1024;

public slots:
  /// Tries the create-map step again after it could not go on.
  virtual void handleRetryCreateMapTimeout();

signals:
  void statusMessageChanged(const QString &text);
  void downloadingMapData(int robotId);
  void downloadMapDataComplete(int robotId);

protected:
  void customEvent(QEvent *event) override;

  virtual void handleMapDataBinaryPacket(RyNetPacket *packet);
  virtual void handleExtendedMapData(RyNetPacket *packet, const char *handlerName);
  virtual void finishCompleteNotice();
  virtual void setDownloadStatus(const QString &text, const QString &centralServerText,
                                 int kind);
  virtual void addRobotDownloadInfo(int robotId, const QString &text, int kind);
  void lockState(const char *caller);
  void unlockState(const char *caller);

  /// The steps run by customEvent.
  void createMap(const RyQNullableString &mapName, bool isCreate);
  void processDownloadedMap();
  void startMapUpdate();
  /// Posts the create-map event to the producer.
  void postCreateMap(const RyQNullableString &mapName, bool isCreate);
  /// Whether this robot's map is decided by its central server.
  bool isMapPushedByCentralServer();
  /// Reads one text line into the line buffer; false for a packet that
  /// holds no whole string.
  bool readLine(RyNetPacket *packet);
  /// Reads a block count and checks that the packet holds that many items
  /// of itemSize bytes; false (with the reason kept) otherwise.
  bool readBlockCount(RyNetPacket *packet, int itemSize, const char *handlerName, int *countOut);
  /// Loads a block of count points (x, y) or line segments (x1, y1, x2,
  /// y2) into the map being made; the count was checked against the
  /// packet.  A block past the limits refuses the download instead.
  void loadPointBlock(RyNetPacket *packet, int count, const char *handlerName);
  void loadLineBlock(RyNetPacket *packet, int count, const char *handlerName);
  /// Hands the line buffer to the robot-library map, unless it passes the
  /// limits (which refuses the download).  isTextForm: the map comes as
  /// text only, its points and line segments as lines too.
  void readMapTextLine(const char *handlerName, bool isTextForm);
  /// Counts points, lines and text bytes into the download; false (with
  /// the download refused) when that passes a limit.  Under the state lock.
  bool takeWithinLimits(const char *handlerName, qint64 points, qint64 lines, qint64 textBytes);
  void resetDownloadCounts();
  /// The most bytes of binary packets one download may queue for the GUI
  /// thread.
  qint64 maxQueuedBytes() const;
  /// The download is broken: the rest of it is ignored and the map is
  /// processed as far as it came.  Under the state lock.
  void abandonDownload(const char *handlerName, const char *reason);
  /// Ends the text reading and posts the processing event.
  void endDownload();

  QMutex myStateMutex;
  int myRobotId;
  std::string myRobotName;
  bool myIsInitialized;
  bool myIsFirstPacket;
  RyClientBase *myClient;
  RyFunctor1C<RyQClientMapProducer, RyNetPacket *> *myMapNameCB;
  RyFunctor1C<RyQClientMapProducer, RyNetPacket *> *myMapDataCB;
  RyFunctor1C<RyQClientMapProducer, RyNetPacket *> *myMapDataBinaryCB;
  RyFunctor1C<RyQClientMapProducer, RyNetPacket *> *myMapDataMultiScansCB;
  RyFunctor1C<RyQClientMapProducer, RyNetPacket *> *myExtendedMapCB;
  RyFunctor1C<RyQClientMapProducer, RyNetPacket *> *myMapUpdateCB;
  int myPointCount;
  /// Line segments and bytes of map text of the download under way, and
  /// the bytes of binary packets it has queued.
  qint64 myLineCount = 0;
  qint64 myTextBytes = 0;
  qint64 myQueuedBytes = 0;
  qint64 myMaxPoints = DEFAULT_MAX_POINTS;
  qint64 myMaxLines = DEFAULT_MAX_LINES;
  qint64 myMaxTextBytes = DEFAULT_MAX_TEXT_BYTES;
  bool myIsPointDataDone;
  bool myIsLineDataDone;
  int myPendingCompleteNotices;
  char myLineBuffer[LINE_BUFFER_SIZE];
  std::string myMapFileName;
  bool myIsUpdateInProgress;
  bool myIsUpdatePending;
  bool myIsCentralServerUpdate;
  QTimer *myRetryTimer;
  bool myIsRetryPending;
  RyQNullableString myRetryMapName;
  bool myRetryCreate;
  /// The download has ended (its end, or a broken packet): packets that
  /// still come are dropped.
  bool myIsDownloadEnded;
  int myRetryIntervalMsecs;
  std::string myLastError;
};

#endif // RYQCLIENTMAPPRODUCER_H
