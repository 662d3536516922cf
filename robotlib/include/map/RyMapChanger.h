#ifndef RYMAPCHANGER_H
#define RYMAPCHANGER_H

#include <list>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyLineSegment.h"
#include "RyLogLimiter.h"
#include "RyMapChangeDetails.h"
#include "RyMutex.h"
#include "RyPose.h"

class RyClientBase;
class RyFileParser;
class RyLogHold;
class RyMapFileLineGroup;
class RyMapFileLineSet;
class RyMapInterface;
class RyMapObject;
class RyNetPacket;
class RyServerBase;
class RyServerClient;

/// Carries the changes of a map, instead of the whole map file, between a
/// program that edits a map and a robot server that holds the same map, and
/// applies such changes to a map.
///
/// Built on a client connection it sends one change set as a series of
/// "processMapChanges" packets and waits for the server's single reply.
/// Built on a server and the map the server holds it takes those packets,
/// one client's change set at a time, applies them to the map, saves the
/// map file, answers the client and tells every client while changes are
/// in progress.  Built on a map alone it applies change details to that
/// map.
class RyMapChanger
{
public:
  /// The request that carries a change set.
  static const char *PROCESS_CHANGES_PACKET_NAME;
  /// Announced by a server while it applies a change set.
  static const char *CHANGES_IN_PROGRESS_PACKET_NAME;

  /// Size of every packet of a change set.
  static const int PACKET_BUFFER_SIZE = 32005;
  /// Most points and line segments that one packet carries.
  static const int MAX_POINTS_PER_PACKET = 1000;
  static const int MAX_LINES_PER_PACKET = 500;
  /// Room kept free in a packet when text lines are added.
  static const int TEXT_MARGIN = 1000;

  /// Message types of the packets of one change set.
  enum MessageType
  {
    MESSAGE_BEGIN = 0,
    MESSAGE_DATA = 1,
    MESSAGE_FINISH = 2,
    MESSAGE_CANCEL = 3,
    MESSAGE_TYPE_COUNT = 4
  };

  /// What a data packet carries.
  enum DataType
  {
    DATA_NONE = 0,
    DATA_SCAN_SUMMARY_LINES = 1,
    DATA_INFO_LINES = 2,
    DATA_SUPPLEMENT_LINES = 3,
    DATA_OBJECT_LINES = 4,
    DATA_POINTS = 5,
    DATA_LINE_SEGMENTS = 6,
    DATA_TYPE_LAST = DATA_LINE_SEGMENTS
  };

  /// The server's answer to a finish or cancel packet.
  static const unsigned short REPLY_SUCCESS = 10;
  static const unsigned short REPLY_FAILURE = 0;

  /// Seconds during which a change set being received keeps another
  /// client's change set out.
  static const int CLIENT_INFO_TIMEOUT_SECONDS = 16;
  /// Most bytes of memory one change set may hold while it is received,
  /// whatever the map.
  static constexpr long long MAX_CHANGE_SET_BYTES = 1024LL * 1024 * 1024;
  /// A change set may hold this many times the size of the map's file, and
  /// the margin besides: a change that takes every point, line and object
  /// out and puts as many in carries at most about twice the file, in
  /// packets that hold a point in 8 bytes where the file may take 4.
  static constexpr int CHANGE_SET_MAP_FACTOR = 4;
  static constexpr long long DEFAULT_CHANGE_SET_MARGIN = 16LL * 1024 * 1024;

  /// One client's change set while it is received: the sending client,
  /// when the record was made, and copies of the packets received so far,
  /// which the record owns.
  class ClientInfo
  {
  public:
    ClientInfo(RyServerClient *client, long long startMSec);
    ~ClientInfo();
    ClientInfo(const ClientInfo &) = delete;
    ClientInfo &operator=(const ClientInfo &) = delete;

    RyServerClient *getClient() const { return myClient; }
    /// When the record was made (the changer's clock, milliseconds).
    long long getStartMSec() const { return myStartMSec; }
    /// When the last packet was added.
    long long getLastPacketMSec() const { return myLastPacketMSec; }
    /// Keeps a copy of the packet, rewound to its start.
    void addPacket(RyNetPacket *packet, long long nowMSec);
    std::list<RyNetPacket *> *getPacketList() { return &myPacketList; }
    /// Bytes of memory the copies kept so far hold: each copy's object,
    /// its buffer and its list entry, as the allocator hands them out.
    long long getByteCount() const { return myByteCount; }
    /// The memory keeping a copy of the packet takes.
    static long long heldBytes(RyNetPacket *packet);

  protected:
    RyServerClient *myClient;
    long long myStartMSec;
    long long myLastPacketMSec;
    std::list<RyNetPacket *> myPacketList;
    long long myByteCount;
  };

  /// Local role: applies change details to the map.
  explicit RyMapChanger(RyMapInterface *map);
  /// Receiver role: registers "processMapChanges" and
  /// "mapChangesInProgress" with the server and applies the change sets
  /// its clients send to the map.  The changer must stay alive while the
  /// server runs (the server keeps the handler; close it first).
  RyMapChanger(RyServerBase *server, RyMapInterface *map);
  /// Sender role: sends change sets over the connection; infoNames are the
  /// info names of the map being edited, in the map's order.
  RyMapChanger(RyClientBase *client, const std::list<std::string> &infoNames);
  virtual ~RyMapChanger();

  RyMapChanger(const RyMapChanger &) = delete;
  RyMapChanger &operator=(const RyMapChanger &) = delete;

  /// Sends one change set and waits for the server's reply; true only when
  /// the server answered success.
  virtual bool sendMapChanges(RyMapChangeDetails *changeDetails);
  /// Applies the details to the map, checks the result against the sender's
  /// checksum and saves the map file.  A change set that does not apply
  /// leaves the map untouched.
  virtual bool applyMapChanges(RyMapChangeDetails *changeDetails);
  /// Sends each packet of the list, then waits for the reply.
  virtual bool sendPacketList(std::list<RyNetPacket *> *packetList);

  virtual bool addChangesAppliedCB(
    RyFunctor2<RyServerClient *, std::list<RyNetPacket *> *> *functor);
  virtual bool remChangesAppliedCB(
    RyFunctor2<RyServerClient *, std::list<RyNetPacket *> *> *functor);
  /// Callbacks lent to the map's own lists while the map file is written;
  /// position 1 puts the functor first, 2 last.
  virtual void addPreWriteFileCB(RyFunctor *functor, int position = 2);
  virtual void remPreWriteFileCB(RyFunctor *functor);
  virtual void addPostWriteFileCB(RyFunctor *functor, int position = 2);
  virtual void remPostWriteFileCB(RyFunctor *functor);

  /// A packet of a change set from a client (receiver role, server's
  /// thread).
  virtual void handleChangePacket(RyServerClient *client, RyNetPacket *packet);
  /// The server's reply to a finish or cancel packet.
  virtual void handleChangeReplyPacket(RyNetPacket *packet);
  virtual void handleChangesInProgressPacket(RyNetPacket *packet);
  virtual void handleIdleProcessingPacket(RyNetPacket *packet);
  /// The connection ended: every later send fails.
  virtual void handleClientShutdown();
  /// A client left the server (receiver role): the change set it was
  /// sending is dropped, the map stays as it was.
  virtual void handleServerClientRemoved(RyServerClient *client);

  /// Whole seconds without a reply after which a send fails (30).
  void setReplyTimeoutSeconds(int seconds);
  int getReplyTimeoutSeconds() const { return myReplyTimeoutSeconds; }

  /// Receiver role: the bytes beyond CHANGE_SET_MAP_FACTOR times the map
  /// file's size that a change set may hold (DEFAULT_CHANGE_SET_MARGIN).
  void setChangeSetMargin(long long bytes);
  /// The memory a change set begun now may hold: the map's share and the
  /// margin, at most MAX_CHANGE_SET_BYTES. Past it the set is dropped and
  /// answered as a refused one.
  long long getChangeSetLimit();

protected:
  // Conversions between change details and packets.
  bool convertChangeDetailsToPacketList(RyMapChangeDetails *changeDetails,
                                        std::list<RyNetPacket *> *packetList,
                                        bool isRelaying = false);
  bool convertPacketListToChangeDetails(std::list<RyNetPacket *> *packetList,
                                        RyMapChangeDetails *changeDetails);

  bool addHeaderToPacket(MessageType msgType, DataType dataType,
                         RyMapChangeDetails::ChangeType changeType, const char *scanType,
                         RyNetPacket *packet);
  bool addFileLineSetToPacketList(RyMapFileLineSet *fileLineSet, DataType dataType,
                                  RyMapChangeDetails::ChangeType changeType,
                                  const char *scanType, int infoIndex,
                                  std::list<RyNetPacket *> *packetList);
  bool addFileLineGroupToPacketList(RyMapFileLineGroup *fileLineGroup, DataType dataType,
                                    RyMapChangeDetails::ChangeType changeType,
                                    const char *scanType, int infoIndex,
                                    std::list<RyNetPacket *> *packetList);
  bool addFileLineToPacketList(RyMapFileLine *fileLine, DataType dataType,
                               RyMapChangeDetails::ChangeType changeType,
                               const char *scanType, int infoIndex,
                               std::list<RyNetPacket *> *packetList);
  bool addPointsToPacketList(std::vector<RyPose> *points, RyMapChangeDetails::ChangeType changeType,
                             const char *scanType, std::list<RyNetPacket *> *packetList);
  bool addLinesToPacketList(std::vector<RyLineSegment> *lines,
                            RyMapChangeDetails::ChangeType changeType, const char *scanType,
                            std::list<RyNetPacket *> *packetList);
  /// The last packet of the list when the line's text and the given
  /// overhead still fit in it, else a new continuation packet (its header,
  /// the info index and continuationFields times -1); null, logged in the
  /// caller's name, when even a new packet cannot hold the line.
  RyNetPacket *packetWithRoomFor(const RyMapFileLine *line, size_t overhead,
                                 int continuationFields, DataType dataType,
                                 RyMapChangeDetails::ChangeType changeType,
                                 const char *scanType, int infoIndex,
                                 std::list<RyNetPacket *> *packetList, const char *caller);
  /// A new data packet in the list with its header and its first field
  /// written (the count of points or segments, or the info index of file
  /// lines); null when the header could not be written.
  RyNetPacket *startDataPacket(DataType dataType, RyMapChangeDetails::ChangeType changeType,
                               const char *scanType, int firstField,
                               std::list<RyNetPacket *> *packetList);

  /// Counters that live across the packets of one list.
  struct UnpackState
  {
    int myGroupsRemaining = 0;
    int myChildrenRemaining = 0;
    int myPointsRemaining = 0;
    int myLinesRemaining = 0;
  };

  bool unpackHeader(RyNetPacket *packet, MessageType *msgTypeOut,
                    RyMapFileIdentity *origMapIdOut, RyMapFileIdentity *newMapIdOut,
                    DataType *dataTypeOut, RyMapChangeDetails::ChangeType *changeTypeOut,
                    std::string *scanTypeOut);
  bool unpackFileLineSet(RyNetPacket *packet, DataType dataType,
                         RyMapChangeDetails::ChangeType changeType, const char *scanType,
                         UnpackState *state, RyMapChangeDetails *changeDetails);
  bool unpackPoints(RyNetPacket *packet, RyMapChangeDetails::ChangeType changeType,
                    const char *scanType, UnpackState *state,
                    RyMapChangeDetails *changeDetails);
  bool unpackLines(RyNetPacket *packet, RyMapChangeDetails::ChangeType changeType,
                   const char *scanType, UnpackState *state,
                   RyMapChangeDetails *changeDetails);

  // The steps of applying a change set, on the working copy.
  bool applyScanChanges(RyMapChangeDetails *changeDetails);
  bool applyScanChanges(RyMapChangeDetails *changeDetails, const char *scanType,
                        RyFileParser &parser);
  /// Makes the working copy of the map and runs every step of the change
  /// set on it; false when a step failed.
  bool makeWorkingMap(RyMapChangeDetails *changeDetails);
  /// Whether the copy has the checksum of the sender's new file, in the
  /// form that setting a map from it gives or else as the steps left it (it
  /// is made again for that); the copy is left in the form that matched.
  /// Without a checksum to match, the copy is left in the first form.
  bool matchSendersForm(RyMapChangeDetails *changeDetails, const RyMapFileIdentity &newMapId);
  /// Whether a map file of that identity is the one the sender says its
  /// change set makes (or it says nothing); logs the two identities when
  /// not.
  static bool isSendersFile(const RyMapFileIdentity &sendersMapId,
                            const RyMapFileIdentity &fileMapId);
  /// The working copy's 16-byte checksum.
  void calculateWorkingChecksum(unsigned char *checksum);
  static bool isSameChecksum(const RyMapFileIdentity &mapId, const unsigned char *checksum);
  /// Puts the copy in the form that setting a map from it gives: objects
  /// sorted, points and lines sorted, counted and bounded anew; true when
  /// that changed it.
  bool setLikeSettingDoes();
  /// Marks the points or lines of a scan type sorted through the parser.
  void markSorted(const char *scanType, const char *keyword, RyFileParser &parser);
  /// Whether every object and info line the set adds is written as a line
  /// that reads back as what was sent (it fits in a line, and a reader
  /// makes the same object or arguments of it); logs the first that does
  /// not.
  bool isReadBackAsSent(RyMapChangeDetails *changeDetails);
  bool applySupplementChanges(RyMapChangeDetails *changeDetails);
  bool applyObjectChanges(RyMapChangeDetails *changeDetails);
  bool applyInfoChanges(RyMapChangeDetails *changeDetails);
  bool isMatchingObjects(RyMapObject *obj1, RyMapObject *obj2);

  /// What receiving one packet of a change set led to.
  enum ReceiveResult
  {
    RECEIVE_NOTHING,       ///< no change of state, no answer
    RECEIVE_BEGAN,         ///< a change set began
    RECEIVE_ENDED_SUCCESS, ///< a change set ended and was applied
    RECEIVE_ENDED_FAILURE, ///< a change set ended without being applied
    RECEIVE_DROPPED        ///< a change set being received was dropped, unanswered
  };
  /// The part of handleChangePacket done under the client-info mutex.
  ReceiveResult receiveChangePacket(RyServerClient *client, RyNetPacket *packet,
                                    MessageType msgType);
  /// Writes the lines held while the client's change set was taken (or
  /// refused), and a line of the outcome with the count of sets whose lines
  /// were left out, when the server's log limiter allows a line of that
  /// outcome for the client (applied sets count as its activity, refused
  /// ones as its refusals); drops them otherwise.
  void releaseSetLines(RyServerClient *client, bool isApplied, RyLogHold *setLines);
  /// Drops the change set the client is sending, if any; whether there was
  /// one.
  bool dropChangeSetOf(RyServerClient *client);
  /// Converts the record's packets, applies them and calls the
  /// changes-applied callbacks; whether the changes were applied.
  bool internalChangeMap(ClientInfo *clientInfo);
  /// Tells every client whether changes are in progress.
  void broadcastChangesInProgress(bool isInProgress);
  /// Answers a finish or cancel packet.
  void sendReply(RyServerClient *client, bool isSuccess);
  /// Answers a change set for a map this server does not hold: a failure,
  /// then this map's identity under the client's "getMapId" command.
  void replyOtherMap(RyServerClient *client, const RyMapFileIdentity &thisMapId,
                     const RyMapFileIdentity &origMapId, const RyMapFileIdentity &newMapId);

  bool isIdleProcessingPending();
  /// Waits for the server's reply; stampMSec is when the last packet went.
  bool waitForReply(long long stampMSec);
  /// The clock the wait measures with, in milliseconds; tests replace it.
  virtual long long getClockMSec();

  bool addToCallbackList(RyFunctor *functor, int position, std::list<RyFunctor *> *cbList);
  bool remFromCallbackList(RyFunctor *functor, std::list<RyFunctor *> *cbList);

  /// A fresh packet of the size every change packet has.
  static RyNetPacket *createPacket();
  static void deletePacketList(std::list<RyNetPacket *> *packetList);
  /// The name at a position of the info-name list, null when out of range.
  const char *findInfoName(int infoIndex) const;

  RyMapInterface *myMap;
  RyMapInterface *myWorkingMap;
  RyMapChangeDetails *myChangeDetails;
  std::list<std::string> myInfoNames;

  /// The server the receiver role serves; null in the other roles.
  RyServerBase *myServer;

  RyMutex myClientMutex;
  /// The connection to send over; cleared when the connection ends.
  RyClientBase *myClient;
  /// The connection the handlers and callbacks were given to.
  RyClientBase *myRegisteredClient;

  RyMutex myClientInfoMutex;
  /// The change set being received, or null.
  ClientInfo *myClientInfo;
  /// What the change set being received may hold (getChangeSetLimit when
  /// it began), and the margin that goes into it.
  long long myClientInfoLimit = 0;
  long long myChangeSetMargin = DEFAULT_CHANGE_SET_MARGIN;
  /// Packets of no change set of their client are told about once per
  /// interval: a peer that goes on sending after its set was dropped
  /// cannot flood the log.
  RyLogLimiter myStrayPacketLog{5000};

  RyMutex myReplyMutex;
  bool myIsReplyReceived;
  bool myIsWaitingForReturn;

  RyMutex myIdleProcessingMutex;
  bool myIsIdleProcessingPending;

  int myReplyTimeoutSeconds;

  std::list<RyFunctor *> myPreWriteCBList;
  std::list<RyFunctor *> myPostWriteCBList;
  std::list<RyFunctor2<RyServerClient *, std::list<RyNetPacket *> *> *> myChangesAppliedCBList;

  RyFunctor1C<RyMapChanger, RyNetPacket *> myHandleReplyPacketCB;
  RyFunctor1C<RyMapChanger, RyNetPacket *> myHandleChangesInProgressPacketCB;
  RyFunctor1C<RyMapChanger, RyNetPacket *> myHandleIdleProcessingPacketCB;
  RyFunctorC<RyMapChanger> myClientShutdownCB;
  RyFunctor2C<RyMapChanger, RyServerClient *, RyNetPacket *> myHandleChangePacketCB;
  RyFunctor1C<RyMapChanger, RyServerClient *> myServerClientRemovedCB;
};

#endif
