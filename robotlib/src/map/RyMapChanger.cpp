#include "RyMapChanger.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "RyArgumentBuilder.h"
#include "RyClientBase.h"
#include "RyFileParser.h"
#include "RyLog.h"
#include "RyLogHold.h"
#include "RyMD5Calculator.h"
#include "RyMapFileIdentity.h"
#include "RyMapFileLineSet.h"
#include "RyMapInterface.h"
#include "RyMapObject.h"
#include "RyMapObjects.h"
#include "RyMapScan.h"
#include "RyMapSimple.h"
#include "RyMapSupplement.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyTime.h"
#include "RyUtil.h"

const char *RyMapChanger::PROCESS_CHANGES_PACKET_NAME = "processMapChanges";
const char *RyMapChanger::CHANGES_IN_PROGRESS_PACKET_NAME = "mapChangesInProgress";

namespace
{
/// Whether a line a client can repeat packet after packet is logged now
/// (per its address once per interval, see RyServerClient::allowPeerLine);
/// more gets the count of those left out.
bool allowPeerLine(RyServerClient *client, const char *kind, std::string *more)
{
  return client == nullptr || client->allowPeerLine(kind, more);
}

/// Most lines that taking one change set, or reading one packet's header,
/// writes to the log; the rest are counted.
const size_t SET_LOG_LINES = 100;
const size_t HEADER_LOG_LINES = 8;

const char *IDLE_PROCESSING_PACKET_NAME = "idleProcessingPending";
const int DEFAULT_REPLY_TIMEOUT_SECONDS = 30;
/// Longest text line handed to a keyword parser, terminator included.
const size_t PARSE_BUFFER_SIZE = 10000;
/// Room for a scan type, a source or a file name read from a packet.
const int NAME_BUFFER_SIZE = 512;
/// Room for a text line read from a packet.
const int LINE_BUFFER_SIZE = 10000;
/// Bytes besides the text that a group's head (child count, line number,
/// terminator) and a child line (line number, terminator) take in a packet.
const int GROUP_OVERHEAD = 9;
const int LINE_OVERHEAD = 5;

const char *nonNull(const char *text) { return text != nullptr ? text : ""; }

/// Whether a line of a change set holds a line break before its end: a
/// reader would take it for two lines (or drop the carriage return), so it
/// never reads back as it came. (A sender's lines may end in their line
/// end.)
bool holdsLineBreak(const char *text)
{
  const char *at = std::strpbrk(nonNull(text), "\r\n");
  return at != nullptr && at[std::strspn(at, "\r\n")] != '\0';
}

/// What an allocation of n bytes takes from the heap: the allocator's own
/// word before it, rounded up to its 16-byte steps, 32 bytes at least.
long long allocationSize(size_t n)
{
  const size_t size = (n + sizeof(size_t) + 15) / 16 * 16;
  return static_cast<long long>(size < 32 ? 32 : size);
}
/// A list entry: two links and the pointer it keeps.
const size_t LIST_NODE_BYTES = 3 * sizeof(void *);
/// A change set that held this much is followed by giving the freed memory
/// back to the system.
const long long TRIM_AFTER_BYTES = 1024 * 1024;

/// A line of an info section, as the info section's own parser builds it:
/// the keyword dropped, quoted arguments joined with their quotes.
RyArgumentBuilder *createInfoArg(const char *lineText)
{
  RyArgumentBuilder *arg = new RyArgumentBuilder(512);
  arg->addSplit(lineText);
  if (arg->getCount() > 0)
    arg->removeArg(0, true);
  arg->joinQuoted(false);
  return arg;
}

/// The text of one line copied into a buffer a keyword parser may cut up.
void copyForParsing(const char *text, char *buffer, size_t bufferSize)
{
  size_t len = strnlen(nonNull(text), bufferSize - 1);
  std::memcpy(buffer, nonNull(text), len);
  buffer[len] = '\0';
}

/// An object of a line of a change set, as a map file's reader makes it of
/// the same line: the arguments after the keyword, and the text after it
/// (without its line end), so that the object keeps the line's form. Null
/// when the line holds no object; the caller's to free.
RyMapObject *objectFromLine(const char *lineText)
{
  RyArgumentBuilder arg(512);
  arg.addSplit(nonNull(lineText));
  if (arg.getCount() > 0)
    arg.removeArg(0, true);
  const char *afterKeyword = nonNull(lineText);
  while (*afterKeyword != '\0' && std::isspace(static_cast<unsigned char>(*afterKeyword)))
    ++afterKeyword;
  while (*afterKeyword != '\0' && !std::isspace(static_cast<unsigned char>(*afterKeyword)))
    ++afterKeyword;
  while (*afterKeyword == ' ' || *afterKeyword == '\t')
    ++afterKeyword;
  std::string asSent(afterKeyword);
  while (!asSent.empty() && (asSent.back() == '\n' || asSent.back() == '\r'))
    asSent.pop_back();
  return RyMapObject::createFromArgs(&arg, asSent.c_str());
}

bool isSamePose(const RyPose &a, const RyPose &b)
{
  return a.getX() == b.getX() && a.getY() == b.getY() && a.getTh() == b.getTh();
}

/// Whether two objects agree in every field their line holds (a number
/// that is no number agrees with nothing).
bool isSameObject(const RyMapObject &a, const RyMapObject &b)
{
  return std::strcmp(a.getType(), b.getType()) == 0 &&
         std::strcmp(a.getName(), b.getName()) == 0 &&
         std::strcmp(a.getDescription(), b.getDescription()) == 0 &&
         std::strcmp(a.getIconName(), b.getIconName()) == 0 &&
         a.isLineOrRegion() == b.isLineOrRegion() && isSamePose(a.getPose(), b.getPose()) &&
         isSamePose(a.getStartPose(), b.getStartPose()) &&
         isSamePose(a.getEndPose(), b.getEndPose()) &&
         std::strcmp(a.toString(), b.toString()) == 0;
}

/// The start of a peer's line for the log, escaped.
std::string loggedLine(const char *text)
{
  const std::string line = nonNull(text);
  return RyLog::escaped(line.size() > 200 ? line.substr(0, 200) + "..." : line);
}

/// Whether a line the map writes (its keyword first, without its line end)
/// fits in a map file line whole.
bool fitsInLine(const std::string &line)
{
  return line.size() + 1 <= RyMapInterface::MAX_LINE_LENGTH;
}

/// Whether the object of an added line is written as a line that reads
/// back as the same object; null objects are left to the caller.
bool isObjectReadBack(const RyMapObject &object)
{
  const std::string written = std::string(RyMapObjects::DEFAULT_KEYWORD) + " " + object.toString();
  if (!fitsInLine(written) || holdsLineBreak(written.c_str()))
    return false;
  std::unique_ptr<RyMapObject> back(objectFromLine(written.c_str()));
  return back != nullptr && isSameObject(object, *back);
}

/// Writes items into packets of at most perPacket items each.  startPacket
/// begins a packet with the count it is given (the whole count in the first
/// packet, -1 in those that carry the set on) and returns null when its
/// header could not be written.
template <class T, class StartPacket, class WriteItem>
bool packInRuns(const std::vector<T> &items, int perPacket, StartPacket startPacket,
                WriteItem writeItem)
{
  RyNetPacket *packet = nullptr;
  int inPacket = 0;
  for (const T &item : items)
  {
    if (packet == nullptr || inPacket == perPacket)
    {
      packet = startPacket(packet == nullptr ? static_cast<int>(items.size()) : -1);
      if (packet == nullptr)
        return false;
      inPacket = 0;
    }
    writeItem(packet, item);
    inPacket++;
  }
  return packet->isValid();
}

/// Whether a packet still holds count items of itemSize bytes each: checked
/// before any of them is read or room is made for them.
bool holdsItems(RyNetPacket *packet, int count, int itemSize)
{
  const long available = static_cast<long>(packet->getDataLength()) -
                         static_cast<long>(packet->getDataReadLength());
  return packet->isValid() && available >= static_cast<long>(count) * itemSize;
}

/// Appends count items read from a packet that holds them all.
template <class T, class ReadItem>
bool readItems(RyNetPacket *packet, int count, std::vector<T> *items, ReadItem readItem)
{
  if (items == nullptr)
    return false;
  items->reserve(items->size() + static_cast<size_t>(count));
  for (int i = 0; i < count; i++)
    items->push_back(readItem(packet));
  return true;
}
}

RyMapChanger::RyMapChanger(RyMapInterface *map)
  : myMap(map),
    myWorkingMap(nullptr),
    myChangeDetails(nullptr),
    myServer(nullptr),
    myClient(nullptr),
    myRegisteredClient(nullptr),
    myClientInfo(nullptr),
    myIsReplyReceived(false),
    myIsWaitingForReturn(false),
    myIsIdleProcessingPending(false),
    myReplyTimeoutSeconds(DEFAULT_REPLY_TIMEOUT_SECONDS),
    myHandleReplyPacketCB(this, &RyMapChanger::handleChangeReplyPacket),
    myHandleChangesInProgressPacketCB(this, &RyMapChanger::handleChangesInProgressPacket),
    myHandleIdleProcessingPacketCB(this, &RyMapChanger::handleIdleProcessingPacket),
    myClientShutdownCB(this, &RyMapChanger::handleClientShutdown),
    myHandleChangePacketCB(this, &RyMapChanger::handleChangePacket),
    myServerClientRemovedCB(this, &RyMapChanger::handleServerClientRemoved)
{
  if (myMap != nullptr)
    myInfoNames = myMap->getInfoNames();
}

RyMapChanger::RyMapChanger(RyServerBase *server, RyMapInterface *map)
  : myMap(map),
    myWorkingMap(nullptr),
    myChangeDetails(nullptr),
    myServer(server),
    myClient(nullptr),
    myRegisteredClient(nullptr),
    myClientInfo(nullptr),
    myIsReplyReceived(false),
    myIsWaitingForReturn(false),
    myIsIdleProcessingPending(false),
    myReplyTimeoutSeconds(DEFAULT_REPLY_TIMEOUT_SECONDS),
    myHandleReplyPacketCB(this, &RyMapChanger::handleChangeReplyPacket),
    myHandleChangesInProgressPacketCB(this, &RyMapChanger::handleChangesInProgressPacket),
    myHandleIdleProcessingPacketCB(this, &RyMapChanger::handleIdleProcessingPacket),
    myClientShutdownCB(this, &RyMapChanger::handleClientShutdown),
    myHandleChangePacketCB(this, &RyMapChanger::handleChangePacket),
    myServerClientRemovedCB(this, &RyMapChanger::handleServerClientRemoved)
{
  myHandleChangePacketCB.setName("RyMapChanger::handleChangePacket");
  myServerClientRemovedCB.setName("RyMapChanger::handleServerClientRemoved");
  if (myMap != nullptr)
    myInfoNames = myMap->getInfoNames();
  if (myServer == nullptr)
    return;
  myServer->addData(PROCESS_CHANGES_PACKET_NAME, "Applies changes to the map",
                    &myHandleChangePacketCB, "TODO", "TODO", "Map",
                    "RETURN_SINGLE|IDLE_PACKET");
  myServer->addData(CHANGES_IN_PROGRESS_PACKET_NAME,
                    "Notifies clients that changes are being applied to the map", nullptr, "TODO",
                    "TODO", "Map", "RETURN_NONE");
  // A client that leaves in the middle of its change set takes the set
  // with it: its record must not outlive it (nor be taken for that of a
  // later client).
  myServer->addClientRemovedCallback(&myServerClientRemovedCB);
}

RyMapChanger::RyMapChanger(RyClientBase *client, const std::list<std::string> &infoNames)
  : myMap(nullptr),
    myWorkingMap(nullptr),
    myChangeDetails(nullptr),
    myInfoNames(infoNames),
    myServer(nullptr),
    myClient(client),
    myRegisteredClient(client),
    myClientInfo(nullptr),
    myIsReplyReceived(false),
    myIsWaitingForReturn(false),
    myIsIdleProcessingPending(false),
    myReplyTimeoutSeconds(DEFAULT_REPLY_TIMEOUT_SECONDS),
    myHandleReplyPacketCB(this, &RyMapChanger::handleChangeReplyPacket),
    myHandleChangesInProgressPacketCB(this, &RyMapChanger::handleChangesInProgressPacket),
    myHandleIdleProcessingPacketCB(this, &RyMapChanger::handleIdleProcessingPacket),
    myClientShutdownCB(this, &RyMapChanger::handleClientShutdown),
    myHandleChangePacketCB(this, &RyMapChanger::handleChangePacket),
    myServerClientRemovedCB(this, &RyMapChanger::handleServerClientRemoved)
{
  myClientMutex.setLogName("RyMapChanger_ClientMutex");
  myClientInfoMutex.setLogName("RyMapChanger_ClientInfoMutex");
  myHandleReplyPacketCB.setName("RyMapChanger::handleChangeReplyPacket");
  myHandleChangesInProgressPacketCB.setName("RyMapChanger::handleChangesInProgressPacket");
  myHandleIdleProcessingPacketCB.setName("RyMapChanger::handleIdleProcessingPacket");
  myClientShutdownCB.setName("RyMapChanger::handleClientShutdown");

  if (myClient == nullptr)
    return;
  myClientMutex.lock();
  if (myClient->hasData(PROCESS_CHANGES_PACKET_NAME))
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::ctor() server supports map changes");
    myClient->addHandler(PROCESS_CHANGES_PACKET_NAME, &myHandleReplyPacketCB);
  }
  if (myClient->hasData(CHANGES_IN_PROGRESS_PACKET_NAME))
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::ctor() server notifies of map changes");
    myClient->addHandler(CHANGES_IN_PROGRESS_PACKET_NAME, &myHandleChangesInProgressPacketCB);
    myClient->requestOnce(CHANGES_IN_PROGRESS_PACKET_NAME);
    myClient->request(CHANGES_IN_PROGRESS_PACKET_NAME, -1);
  }
  if (myClient->hasData(IDLE_PROCESSING_PACKET_NAME))
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::ctor() server notifies of idle processing");
    myClient->addHandler(IDLE_PROCESSING_PACKET_NAME, &myHandleIdleProcessingPacketCB);
    myClient->requestOnce(IDLE_PROCESSING_PACKET_NAME);
    myClient->request(IDLE_PROCESSING_PACKET_NAME, -1);
  }
  myClient->addServerShutdownCB(&myClientShutdownCB, 2);
  myClient->addDisconnectOnErrorCB(&myClientShutdownCB, 2);
  myClientMutex.unlock();
}

RyMapChanger::~RyMapChanger()
{
  // A connection that ended is still the object the handlers and callbacks
  // were given to, and it keeps its callbacks when it connects again: they
  // are taken back whether or not the connection ended meanwhile.
  myClientMutex.lock();
  if (myRegisteredClient != nullptr)
  {
    myRegisteredClient->remHandler(PROCESS_CHANGES_PACKET_NAME, &myHandleReplyPacketCB);
    myRegisteredClient->remHandler(CHANGES_IN_PROGRESS_PACKET_NAME,
                                   &myHandleChangesInProgressPacketCB);
    myRegisteredClient->remHandler(IDLE_PROCESSING_PACKET_NAME, &myHandleIdleProcessingPacketCB);
    myRegisteredClient->removeServerShutdownCallback(&myClientShutdownCB);
    myRegisteredClient->removeErrorDisconnectCallback(&myClientShutdownCB);
  }
  myClient = nullptr;
  myRegisteredClient = nullptr;
  myClientMutex.unlock();

  if (myServer != nullptr)
    myServer->remClientRemovedCallback(&myServerClientRemovedCB);
  myClientInfoMutex.lock();
  delete myClientInfo;
  myClientInfo = nullptr;
  myClientInfoMutex.unlock();
}

void RyMapChanger::setReplyTimeoutSeconds(int seconds)
{
  myReplyTimeoutSeconds = seconds < 0 ? 0 : seconds;
}

long long RyMapChanger::getClockMSec()
{
  RyTime now;
  return static_cast<long long>(now.getSec()) * 1000 + now.getMSec();
}

// ---------------------------------------------------------------------------
// Sending

bool RyMapChanger::sendMapChanges(RyMapChangeDetails *changeDetails)
{
  if (changeDetails == nullptr)
    return false;
  myClientMutex.lock();
  bool hasClient = myClient != nullptr;
  myClientMutex.unlock();
  if (!hasClient)
    return false;

  myReplyMutex.lock();
  if (myIsWaitingForReturn)
  {
    myReplyMutex.unlock();
    RyLog::log(RyLog::Terse, "RyMapChanger: already busy sending changes");
    return false;
  }
  myIsWaitingForReturn = true;
  myIsReplyReceived = false;
  myReplyMutex.unlock();

  RyMapFileIdentity origMapId;
  RyMapFileIdentity newMapId;
  changeDetails->getOrigMapId(&origMapId);
  changeDetails->getNewMapId(&newMapId);

  // The name the connection was given is the robot's name.
  std::string robotName;
  myClientMutex.lock();
  if (myClient != nullptr)
    robotName = nonNull(myClient->getLogName());
  myClientMutex.unlock();

  // A map that came from this very robot is named without its source and
  // time, so that the server recognises it as its own file.
  if (!robotName.empty())
  {
    if (origMapId.getSource()[0] != '\0' &&
        RyUtil::compareNoCase(robotName.c_str(), origMapId.getSource()) == 0)
    {
      RyMapFileIdentity sent(origMapId);
      sent.setSource("");
      sent.setTimestamp(-1);
      changeDetails->setOrigMapId(sent);
    }
    if (newMapId.getSource()[0] != '\0' &&
        RyUtil::compareNoCase(robotName.c_str(), newMapId.getSource()) == 0)
    {
      RyMapFileIdentity sent(newMapId);
      sent.setSource("");
      sent.setTimestamp(-1);
      changeDetails->setNewMapId(sent);
    }
  }

  std::list<RyNetPacket *> packetList;
  bool isSuccess = convertChangeDetailsToPacketList(changeDetails, &packetList, false);
  if (!isSuccess)
    RyLog::log(RyLog::Normal,
               "RyMapChanger::sendMapChanges() error converting change details to network packets");
  else
    isSuccess = sendPacketList(&packetList);

  // The caller's details keep the identities they came with, whatever happened.
  changeDetails->setOrigMapId(origMapId);
  changeDetails->setNewMapId(newMapId);
  deletePacketList(&packetList);

  myReplyMutex.lock();
  myIsWaitingForReturn = false;
  myReplyMutex.unlock();
  return isSuccess;
}

bool RyMapChanger::sendPacketList(std::list<RyNetPacket *> *packetList)
{
  if (packetList == nullptr)
    return false;
  long long stamp = getClockMSec();
  for (RyNetPacket *packet : *packetList)
  {
    stamp = getClockMSec();
    if (packet == nullptr)
      continue;
    myClientMutex.lock();
    if (myClient == nullptr)
    {
      myClientMutex.unlock();
      RyLog::log(RyLog::Terse, "RyMapChanger::sendPacketList aborted because connection lost");
      return false;
    }
    bool isSent = myClient->requestOnce(PROCESS_CHANGES_PACKET_NAME, packet, false);
    myClientMutex.unlock();
    // A packet that never left cannot be answered: waiting would only delay
    // the failure.
    if (!isSent)
    {
      RyLog::log(RyLog::Terse, "RyMapChanger::sendPacketList could not send packet");
      return false;
    }
  }
  if (packetList->empty())
    return true;
  return waitForReply(stamp);
}

bool RyMapChanger::isIdleProcessingPending()
{
  myIdleProcessingMutex.lock();
  bool isPending = myIsIdleProcessingPending;
  myIdleProcessingMutex.unlock();
  return isPending;
}

bool RyMapChanger::waitForReply(long long stampMSec)
{
  myReplyMutex.lock();
  while (!myIsReplyReceived)
  {
    if (!myIsWaitingForReturn)
    {
      myReplyMutex.unlock();
      RyLog::log(RyLog::Normal, "RyMapChanger::waitForReply: Put was cancelled or failed.");
      return false;
    }
    myReplyMutex.unlock();

    myClientMutex.lock();
    bool isClientGone = myClient == nullptr;
    myClientMutex.unlock();
    if (isClientGone)
    {
      RyLog::log(RyLog::Normal, "RyMapChanger::waitForReply: Client was shutdown.");
      return false;
    }

    RyUtil::sleep(1);

    // While the server is busy with idle processing the wait goes on.
    if (isIdleProcessingPending())
    {
      stampMSec = getClockMSec();
    }
    else if ((getClockMSec() - stampMSec) / 1000 > myReplyTimeoutSeconds)
    {
      myReplyMutex.lock();
      myIsWaitingForReturn = false;
      myReplyMutex.unlock();
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::waitForReply: No return from client within %i seconds, failing put.",
                 myReplyTimeoutSeconds);
      return false;
    }
    myReplyMutex.lock();
  }
  myIsReplyReceived = false;
  myReplyMutex.unlock();
  return true;
}

// ---------------------------------------------------------------------------
// Handlers

void RyMapChanger::handleChangeReplyPacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  myReplyMutex.lock();
  if (myIsWaitingForReturn)
  {
    unsigned short reply = packet->readUInt16();
    RyLog::log(RyLog::Normal, "RyMapChanger::handleChangeReplyPacket() reply = %i",
               static_cast<int>(reply));
    if (reply == REPLY_SUCCESS)
      myIsReplyReceived = true;
    else
      myIsWaitingForReturn = false;
  }
  myReplyMutex.unlock();
}

void RyMapChanger::handleChangesInProgressPacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  int isInProgress = packet->readUInt8() != 0 ? 1 : 0;
  RyLog::log(RyLog::Normal, "RyMapChanger::handleChangesInProgressPacket() in progress = %i",
             isInProgress);
}

void RyMapChanger::handleIdleProcessingPacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  bool isPending = packet->readInt8() != 0;
  RyLog::log(RyLog::Normal,
             "RyMapChanger::handleIdleProcessingPacket() idleProcessingPending = %i",
             isPending ? 1 : 0);
  myIdleProcessingMutex.lock();
  myIsIdleProcessingPending = isPending;
  myIdleProcessingMutex.unlock();
}

void RyMapChanger::handleClientShutdown()
{
  RyLog::log(RyLog::Normal, "RyMapChanger::handleClientShutdown() received");
  myClientMutex.lock();
  myClient = nullptr;
  myClientMutex.unlock();
}

// ---------------------------------------------------------------------------
// Receiving (server side)

RyMapChanger::ClientInfo::ClientInfo(RyServerClient *client, long long startMSec)
  : myClient(client), myStartMSec(startMSec), myLastPacketMSec(startMSec), myByteCount(0)
{
}

RyMapChanger::ClientInfo::~ClientInfo()
{
  for (RyNetPacket *packet : myPacketList)
    delete packet;
  myPacketList.clear();
#if defined(__GLIBC__)
  // Thousands of small copies went back to the allocator, which keeps
  // freed memory in the middle of its heap: hand it back to the system,
  // so that a large set dropped leaves the server as large as before.
  if (myByteCount >= TRIM_AFTER_BYTES)
    malloc_trim(0);
#endif
}

long long RyMapChanger::ClientInfo::heldBytes(RyNetPacket *packet)
{
  if (packet == nullptr)
    return 0;
  // The copy is compact: its buffer holds the packet and its footer.
  const size_t buffer = static_cast<size_t>(packet->getLength()) + RyNetPacket::FOOTER_LENGTH;
  return allocationSize(sizeof(RyNetPacket)) + allocationSize(buffer) +
         allocationSize(LIST_NODE_BYTES);
}

void RyMapChanger::ClientInfo::addPacket(RyNetPacket *packet, long long nowMSec)
{
  if (packet == nullptr)
    return;
  // A copy as large as the packet: a change set of a large map holds
  // thousands of them.
  RyNetPacket *copy = packet->newCompactCopy();
  copy->resetRead();
  myPacketList.push_back(copy);
  myByteCount += heldBytes(copy);
  myLastPacketMSec = nowMSec;
}

void RyMapChanger::setChangeSetMargin(long long bytes)
{
  myClientInfoMutex.lock();
  // Beyond the absolute bound a margin changes nothing (and the limit's sum
  // stays far from overflowing).
  myChangeSetMargin = std::clamp(bytes, 0LL, MAX_CHANGE_SET_BYTES);
  myClientInfoMutex.unlock();
}

long long RyMapChanger::getChangeSetLimit()
{
  long long mapSize = 0;
  if (myMap != nullptr)
  {
    RyMapFileIdentity mapId;
    myMap->getMapId(&mapId, false);
    mapSize = mapId.getSize() > 0 ? mapId.getSize() : 0;
  }
  myClientInfoMutex.lock();
  const long long limit = CHANGE_SET_MAP_FACTOR * mapSize + myChangeSetMargin;
  myClientInfoMutex.unlock();
  return std::min(limit, MAX_CHANGE_SET_BYTES);
}

void RyMapChanger::handleChangePacket(RyServerClient *client, RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  std::string more;
  if (myMap == nullptr)
  {
    if (allowPeerLine(client, "change without a map", &more))
      RyLog::log(RyLog::Normal, "RyMapChanger::handleChangePacket no map to change%s",
                 more.c_str());
    return;
  }

  RyMapFileIdentity thisMapId;
  myMap->getMapId(&thisMapId, false);

  packet->resetRead();
  MessageType msgType = MESSAGE_BEGIN;
  RyMapFileIdentity origMapId;
  RyMapFileIdentity newMapId;
  // What reading a bad header logs is told once per interval, as the
  // refusal is.
  RyLogHold headerLines(HEADER_LOG_LINES);
  const bool isHeaderRead =
    unpackHeader(packet, &msgType, &origMapId, &newMapId, nullptr, nullptr, nullptr);
  if (!isHeaderRead)
  {
    const bool logged = allowPeerLine(client, "bad change packet", &more);
    if (logged)
    {
      headerLines.release();
      RyLog::log(RyLog::Terse, "RyMapChanger::handleChangePacket() cannot unpack header%s",
                 more.c_str());
    }
    else
    {
      headerLines.drop();
    }
    // The set this packet belonged to lacks it now: applying the rest would
    // not give the sender's map.
    const bool isDropped = dropChangeSetOf(client);
    if (isDropped && logged)
      RyLog::log(RyLog::Terse,
                 "RyMapChanger::handleChangePacket() dropping the changes of the client that "
                 "sent it");
    sendReply(client, false);
    if (isDropped)
      broadcastChangesInProgress(false);
    return;
  }
  headerLines.release();

  // The packet's original map is this map's file as it is now, and its new
  // map is this map's file once changed. A sender that has no checksum of
  // its original is judged by the rest of the identity.
  const bool isThisMap =
    thisMapId.matchesFileWhereKnown(origMapId) &&
    RyUtil::compareNoCase(thisMapId.getFileName(), newMapId.getFileName()) == 0;
  if (!isThisMap)
  {
    if (msgType == MESSAGE_FINISH)
    {
      // The sender's set ends here, refused, whatever map it began for (the
      // map may have been replaced under it): a record left behind would
      // keep every other client's set out until it timed out.
      const bool isDropped = dropChangeSetOf(client);
      if (isDropped && allowPeerLine(client, "change set finished for another map", &more))
        RyLog::log(RyLog::Normal,
                   "RyMapChanger::handleChangePacket() the client's changes finish for another "
                   "map than they began for, dropped%s",
                   more.c_str());
      replyOtherMap(client, thisMapId, origMapId, newMapId);
      if (isDropped)
        broadcastChangesInProgress(false);
    }
    else if (msgType == MESSAGE_BEGIN &&
             allowPeerLine(client, "changes begun for another map", &more))
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::handleChangePacket() changes begun for other map %s, ignored%s",
                 RyLog::escaped(origMapId.getFileName()).c_str(), more.c_str());
    return;
  }

  const ReceiveResult result = receiveChangePacket(client, packet, msgType);
  if (result == RECEIVE_NOTHING)
    return;
  if (result == RECEIVE_BEGAN)
  {
    broadcastChangesInProgress(true);
    return;
  }
  sendReply(client, result == RECEIVE_ENDED_SUCCESS);
  // Another client's change set may still be on its way.
  myClientInfoMutex.lock();
  const bool isInProgress = myClientInfo != nullptr;
  myClientInfoMutex.unlock();
  if (!isInProgress)
    broadcastChangesInProgress(false);
}

RyMapChanger::ReceiveResult RyMapChanger::receiveChangePacket(RyServerClient *client,
                                                              RyNetPacket *packet,
                                                              MessageType msgType)
{
  const long long now = getClockMSec();
  ReceiveResult result = RECEIVE_NOTHING;
  std::string more;
  myClientInfoMutex.lock();
  switch (msgType)
  {
  case MESSAGE_BEGIN:
    if (myClientInfo != nullptr && myClientInfo->getClient() != client &&
        now - myClientInfo->getLastPacketMSec() < CLIENT_INFO_TIMEOUT_SECONDS * 1000LL)
    {
      // Another client's change set is on its way: this one is not taken.
      if (allowPeerLine(client, "change set begin refused", &more))
        RyLog::log(RyLog::Normal,
                   "RyMapChanger::handleChangePacket() changes from another client in progress, "
                   "begin dropped%s",
                   more.c_str());
      break;
    }
    if (myClientInfo != nullptr && allowPeerLine(client, "change set begun again", &more))
      RyLog::log(RyLog::Normal, "%s%s",
                 myClientInfo->getClient() == client
                   ? "RyMapChanger::handleChangePacket() client begins anew, its unfinished changes dropped"
                   : "RyMapChanger::handleChangePacket() unfinished changes of another client dropped",
                 more.c_str());
    if (myClientInfo != nullptr)
    {
      delete myClientInfo;
    }
    myClientInfo = new ClientInfo(client, now);
    myClientInfo->addPacket(packet, now);
    // What a change of this map can need: it is reckoned once, as the map
    // is when the set begins.
    myClientInfoLimit = getChangeSetLimit();
    result = RECEIVE_BEGAN;
    break;

  case MESSAGE_DATA:
    if (myClientInfo == nullptr || myClientInfo->getClient() != client)
    {
      long leftOut = 0;
      if (myStrayPacketLog.allow(&leftOut))
        RyLog::log(RyLog::Normal,
                   "RyMapChanger::handleChangePacket() data packet without a change set begun by "
                   "its client, dropped (%ld more not logged)",
                   leftOut);
      break;
    }
    // The memory the set holds counts, not the bytes received: a packet
    // with next to no data still takes its object, buffer and list entry.
    if (myClientInfo->getByteCount() + ClientInfo::heldBytes(packet) > myClientInfoLimit)
    {
      if (allowPeerLine(client, "change set too large", &more))
        RyLog::log(RyLog::Terse,
                   "RyMapChanger::handleChangePacket() change set would hold more than %lld "
                   "bytes, more than a change of this map can need, dropped (%ld packets "
                   "received)%s",
                   myClientInfoLimit, static_cast<long>(myClientInfo->getPacketList()->size()),
                   more.c_str());
      delete myClientInfo;
      myClientInfo = nullptr;
      result = RECEIVE_ENDED_FAILURE;
      break;
    }
    myClientInfo->addPacket(packet, now);
    break;

  case MESSAGE_FINISH:
    if (myClientInfo == nullptr || myClientInfo->getClient() != client)
    {
      if (allowPeerLine(client, "change set finish refused", &more))
        RyLog::log(RyLog::Normal,
                   "RyMapChanger::handleChangePacket() cannot finish changes from other client%s",
                   more.c_str());
      result = RECEIVE_ENDED_FAILURE;
      break;
    }
    myClientInfo->addPacket(packet, now);
    {
      // A peer may send set after set: what taking one logs is written
      // once its outcome is known, as a line of that outcome is allowed.
      RyLogHold setLines(SET_LOG_LINES);
      const bool isApplied = internalChangeMap(myClientInfo);
      result = isApplied ? RECEIVE_ENDED_SUCCESS : RECEIVE_ENDED_FAILURE;
      delete myClientInfo;
      myClientInfo = nullptr;
      releaseSetLines(client, isApplied, &setLines);
    }
    break;

  case MESSAGE_CANCEL:
  default:
    if (myClientInfo == nullptr || myClientInfo->getClient() != client)
    {
      if (allowPeerLine(client, "change set cancel refused", &more))
        RyLog::log(RyLog::Normal,
                   "RyMapChanger::handleChangePacket() cannot cancel changes from other client%s",
                   more.c_str());
      result = RECEIVE_ENDED_FAILURE;
      break;
    }
    if (client == nullptr || client->allowActivityLine("change set cancelled", &more))
      RyLog::log(RyLog::Normal, "RyMapChanger::handleChangePacket() cancelling changes%s",
                 more.c_str());
    delete myClientInfo;
    myClientInfo = nullptr;
    result = RECEIVE_ENDED_SUCCESS;
    break;
  }
  myClientInfoMutex.unlock();
  return result;
}

bool RyMapChanger::internalChangeMap(ClientInfo *clientInfo)
{
  RyMapChangeDetails changeDetails;
  if (!convertPacketListToChangeDetails(clientInfo->getPacketList(), &changeDetails))
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::internalChangeMap Error converting packet list to map change details");
    return false;
  }
  // The sender's new identity, as sent: applying replaces it by that of
  // the file written.
  RyMapFileIdentity sentNewMapId;
  changeDetails.getNewMapId(&sentNewMapId);
  if (!applyMapChanges(&changeDetails))
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::internalChangeMap Error applying change details to map");
    return false;
  }
  RyLog::log(RyLog::Normal,
             "RyMapChanger::internalChangeMap Change details successfully applied to map");
  if (myChangesAppliedCBList.empty())
    return true;

  // A sender that left the time open is relayed the changes with the time
  // of the file written here.
  std::list<RyNetPacket *> recreated;
  std::list<RyNetPacket *> *relayed = clientInfo->getPacketList();
  if (sentNewMapId.getTimestamp() == -1)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::internalChangeMap Recreating change packets");
    if (!convertChangeDetailsToPacketList(&changeDetails, &recreated, true))
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::internalChangeMap Error recreating change packets, not relayed");
    relayed = &recreated;
  }
  else
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::internalChangeMap Relaying original change packets");
  }
  if (relayed != &recreated || !recreated.empty())
  {
    for (auto *functor : myChangesAppliedCBList)
    {
      for (RyNetPacket *packet : *relayed)
        packet->resetRead();
      functor->invoke(clientInfo->getClient(), relayed);
    }
  }
  deletePacketList(&recreated);
  return true;
}

void RyMapChanger::releaseSetLines(RyServerClient *client, bool isApplied, RyLogHold *setLines)
{
  std::string more;
  const bool isLogged =
    client == nullptr || (isApplied ? client->allowActivityLine("change set applied", &more)
                                    : client->allowPeerLine("change set refused", &more));
  if (!isLogged)
  {
    setLines->drop();
    return;
  }
  setLines->release();
  RyLog::log(isApplied ? RyLog::Normal : RyLog::Terse,
             "RyMapChanger::handleChangePacket() change set %s%s",
             isApplied ? "applied" : "refused", more.c_str());
}

bool RyMapChanger::dropChangeSetOf(RyServerClient *client)
{
  myClientInfoMutex.lock();
  const bool isDropped = myClientInfo != nullptr && myClientInfo->getClient() == client;
  if (isDropped)
  {
    delete myClientInfo;
    myClientInfo = nullptr;
  }
  myClientInfoMutex.unlock();
  return isDropped;
}

void RyMapChanger::handleServerClientRemoved(RyServerClient *client)
{
  if (!dropChangeSetOf(client))
    return;
  // A peer may begin a set and leave, again and again.
  std::string more;
  if (client == nullptr || client->allowActivityLine("change set left unfinished", &more))
    RyLog::log(RyLog::Normal,
               "RyMapChanger::handleServerClientRemoved() client left before finishing its "
               "changes, changes dropped%s",
               more.c_str());
  broadcastChangesInProgress(false);
}

void RyMapChanger::broadcastChangesInProgress(bool isInProgress)
{
  if (myServer == nullptr)
    return;
  RyNetPacket packet;
  packet.writeUInt8(isInProgress ? 1 : 0);
  myServer->broadcastPacketTcp(&packet, CHANGES_IN_PROGRESS_PACKET_NAME);
}

void RyMapChanger::sendReply(RyServerClient *client, bool isSuccess)
{
  if (client == nullptr)
    return;
  RyNetPacket reply;
  reply.writeUInt16(isSuccess ? REPLY_SUCCESS : REPLY_FAILURE);
  client->sendPacketTcp(&reply);
}

void RyMapChanger::replyOtherMap(RyServerClient *client, const RyMapFileIdentity &thisMapId,
                                 const RyMapFileIdentity &origMapId,
                                 const RyMapFileIdentity &newMapId)
{
  std::string more;
  const bool logged = allowPeerLine(client, "changes of another map", &more);
  if (logged)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::handleChangePacket() packet received for other map%s",
               more.c_str());
    thisMapId.log("This Map");
    origMapId.log("Received Map - Original");
    newMapId.log("Received Map - New");
  }
  sendReply(client, false);
  if (client == nullptr)
    return;
  // The client learns which map this server holds, where it asks for that.
  const unsigned int command = client->findCommandFromName("getMapId");
  if (command == 0)
  {
    if (logged)
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::internalChangeMap() no \"getMapId\" command, map Id not sent");
    return;
  }
  RyNetPacket idPacket;
  idPacket.setCommand(static_cast<uint16_t>(command));
  RyMapFileIdentity::writeToPacket(thisMapId, &idPacket);
  if (logged)
    RyLog::log(RyLog::Normal,
               "RyMapChanger::internalChangeMap() packet sending map Id packet command = %i",
               static_cast<int>(command));
  client->sendPacketTcp(&idPacket);
}

// ---------------------------------------------------------------------------
// Callback lists

bool RyMapChanger::addChangesAppliedCB(
  RyFunctor2<RyServerClient *, std::list<RyNetPacket *> *> *functor)
{
  if (functor == nullptr)
    return false;
  myChangesAppliedCBList.push_back(functor);
  return true;
}

bool RyMapChanger::remChangesAppliedCB(
  RyFunctor2<RyServerClient *, std::list<RyNetPacket *> *> *functor)
{
  if (functor == nullptr)
    return false;
  myChangesAppliedCBList.remove(functor);
  return true;
}

void RyMapChanger::addPreWriteFileCB(RyFunctor *functor, int position)
{
  addToCallbackList(functor, position, &myPreWriteCBList);
}

void RyMapChanger::remPreWriteFileCB(RyFunctor *functor)
{
  remFromCallbackList(functor, &myPreWriteCBList);
}

void RyMapChanger::addPostWriteFileCB(RyFunctor *functor, int position)
{
  addToCallbackList(functor, position, &myPostWriteCBList);
}

void RyMapChanger::remPostWriteFileCB(RyFunctor *functor)
{
  remFromCallbackList(functor, &myPostWriteCBList);
}

bool RyMapChanger::addToCallbackList(RyFunctor *functor, int position,
                                     std::list<RyFunctor *> *cbList)
{
  if (functor == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapChanger::addToCallbackList cannot add null functor");
    return false;
  }
  if (cbList == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapChanger::addToCallbackList cannot add functor to null list");
    return false;
  }
  switch (position)
  {
  case 1:
    cbList->push_front(functor);
    return true;
  case 2:
    cbList->push_back(functor);
    return true;
  default:
    RyLog::log(RyLog::Terse, "RyMapChanger::addToCallbackList invalid position (%i)", position);
    return false;
  }
}

bool RyMapChanger::remFromCallbackList(RyFunctor *functor, std::list<RyFunctor *> *cbList)
{
  if (functor == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapChanger::remFromCallbackList cannot remove null functor");
    return false;
  }
  if (cbList == nullptr)
  {
    RyLog::log(RyLog::Terse,
               "RyMapChanger::remFromCallbackList cannot remove functor from null list");
    return false;
  }
  cbList->remove(functor);
  return true;
}

// ---------------------------------------------------------------------------
// Details to packets

RyNetPacket *RyMapChanger::createPacket() { return new RyNetPacket(PACKET_BUFFER_SIZE); }

void RyMapChanger::deletePacketList(std::list<RyNetPacket *> *packetList)
{
  if (packetList == nullptr)
    return;
  for (RyNetPacket *packet : *packetList)
    delete packet;
  packetList->clear();
}

const char *RyMapChanger::findInfoName(int infoIndex) const
{
  if (infoIndex < 0 || static_cast<size_t>(infoIndex) >= myInfoNames.size())
    return nullptr;
  auto it = myInfoNames.begin();
  std::advance(it, infoIndex);
  return it->c_str();
}

bool RyMapChanger::convertChangeDetailsToPacketList(RyMapChangeDetails *changeDetails,
                                                    std::list<RyNetPacket *> *packetList,
                                                    bool isRelaying)
{
  if (packetList == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::convertChangeDetailsToPacketList() packet list");
    return false;
  }
  if (changeDetails == nullptr)
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::convertChangeDetailsToPacketList() no change details");
    return false;
  }
  packetList->clear();
  myChangeDetails = changeDetails;

  if (!isRelaying)
  {
    RyMapFileIdentity newMapId;
    changeDetails->getNewMapId(&newMapId);
    if (newMapId.getSource()[0] != '\0')
    {
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::convertChangeDetailsToPacketList() removing timestamp source = %s",
                 RyLog::escaped(newMapId.getSource()).c_str());
      newMapId.setTimestamp(-1);
      changeDetails->setNewMapId(newMapId);
    }
  }

  RyNetPacket *beginPacket = createPacket();
  packetList->push_back(beginPacket);
  bool isSuccess = addHeaderToPacket(MESSAGE_BEGIN, DATA_NONE, RyMapChangeDetails::ADDED_LINES,
                                     "", beginPacket);

  const RyMapChangeDetails::ChangeType changeTypes[] = {RyMapChangeDetails::DELETED_LINES,
                                                        RyMapChangeDetails::ADDED_LINES};
  std::list<std::string> scanTypes = *changeDetails->getScanTypeList();
  for (RyMapChangeDetails::ChangeType change : changeTypes)
  {
    if (!isSuccess)
      break;
    for (const std::string &scanType : scanTypes)
    {
      if (!isSuccess)
        break;
      isSuccess = addFileLineSetToPacketList(
        changeDetails->getChangedSummaryLines(change, scanType.c_str()),
        DATA_SCAN_SUMMARY_LINES, change, scanType.c_str(), -1, packetList);
    }
    if (isSuccess)
      isSuccess = addFileLineSetToPacketList(changeDetails->getSupplementLineSet(change),
                                             DATA_SUPPLEMENT_LINES, change, "", -1, packetList);
    int infoIndex = 0;
    for (const std::string &infoName : myInfoNames)
    {
      if (!isSuccess)
        break;
      isSuccess = addFileLineSetToPacketList(
        changeDetails->getInfoLineSet(infoName.c_str(), change), DATA_INFO_LINES, change, "",
        infoIndex, packetList);
      infoIndex++;
    }
    if (isSuccess)
      isSuccess = addFileLineSetToPacketList(changeDetails->getObjectLineSet(change),
                                             DATA_OBJECT_LINES, change, "", -1, packetList);
    for (const std::string &scanType : scanTypes)
    {
      if (!isSuccess)
        break;
      isSuccess = addPointsToPacketList(
        changeDetails->getChangedPoints(change, scanType.c_str()), change, scanType.c_str(),
        packetList);
    }
    for (const std::string &scanType : scanTypes)
    {
      if (!isSuccess)
        break;
      isSuccess = addLinesToPacketList(
        changeDetails->getChangedLineSegments(change, scanType.c_str()), change,
        scanType.c_str(), packetList);
    }
  }

  RyNetPacket *finishPacket = createPacket();
  packetList->push_back(finishPacket);
  if (!addHeaderToPacket(MESSAGE_FINISH, DATA_NONE, RyMapChangeDetails::ADDED_LINES, "",
                         finishPacket))
    isSuccess = false;
  myChangeDetails = nullptr;
  return isSuccess;
}

bool RyMapChanger::addHeaderToPacket(MessageType msgType, DataType dataType,
                                     RyMapChangeDetails::ChangeType changeType,
                                     const char *scanType, RyNetPacket *packet)
{
  RyLog::log(RyLog::Normal,
             "RyMapChanger::addHeaderToPacket() creating packet for data type %i change type %i",
             static_cast<int>(dataType), static_cast<int>(changeType));
  if (myChangeDetails == nullptr)
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::addHeaderToPacket() cannot create packet because no change details");
    return false;
  }
  if (packet == nullptr)
    return false;
  packet->writeUInt16(static_cast<unsigned short>(msgType));
  RyMapFileIdentity origMapId;
  RyMapFileIdentity newMapId;
  myChangeDetails->getOrigMapId(&origMapId);
  myChangeDetails->getNewMapId(&newMapId);
  RyMapFileIdentity::writeToPacket(origMapId, packet);
  RyMapFileIdentity::writeToPacket(newMapId, packet);
  if (msgType == MESSAGE_DATA)
  {
    packet->writeUInt8(static_cast<unsigned char>(dataType));
    packet->writeUInt8(static_cast<unsigned char>(changeType));
    bool hasScanType = dataType == DATA_SCAN_SUMMARY_LINES || dataType == DATA_POINTS ||
                       dataType == DATA_LINE_SEGMENTS;
    packet->writeString(hasScanType ? nonNull(scanType) : "");
  }
  return packet->isValid();
}

bool RyMapChanger::addFileLineSetToPacketList(RyMapFileLineSet *fileLineSet, DataType dataType,
                                              RyMapChangeDetails::ChangeType changeType,
                                              const char *scanType, int infoIndex,
                                              std::list<RyNetPacket *> *packetList)
{
  if (fileLineSet == nullptr || fileLineSet->empty())
    return true;
  RyNetPacket *packet = startDataPacket(dataType, changeType, scanType, infoIndex, packetList);
  if (packet == nullptr)
    return false;
  packet->writeInt32(static_cast<int>(fileLineSet->size()));
  for (RyMapFileLineGroup &group : *fileLineSet)
    if (!addFileLineGroupToPacketList(&group, dataType, changeType, scanType, infoIndex,
                                      packetList))
      return false;
  return true;
}

bool RyMapChanger::addFileLineGroupToPacketList(RyMapFileLineGroup *fileLineGroup,
                                                DataType dataType,
                                                RyMapChangeDetails::ChangeType changeType,
                                                const char *scanType, int infoIndex,
                                                std::list<RyNetPacket *> *packetList)
{
  if (fileLineGroup == nullptr || packetList->empty())
    return false;
  const RyMapFileLine *parent = fileLineGroup->getParentLine();
  RyNetPacket *packet = packetWithRoomFor(parent, GROUP_OVERHEAD, 1, dataType, changeType,
                                          scanType, infoIndex, packetList,
                                          "addFileLineGroupToPacketList");
  if (packet == nullptr)
    return false;
  std::vector<RyMapFileLine> *children = fileLineGroup->getChildLines();
  packet->writeInt32(static_cast<int>(children->size()));
  packet->writeInt32(parent->getLineNum());
  packet->writeString(parent->getLineText());
  for (RyMapFileLine &child : *children)
    if (!addFileLineToPacketList(&child, dataType, changeType, scanType, infoIndex, packetList))
      return false;
  return packet->isValid();
}

bool RyMapChanger::addFileLineToPacketList(RyMapFileLine *fileLine, DataType dataType,
                                           RyMapChangeDetails::ChangeType changeType,
                                           const char *scanType, int infoIndex,
                                           std::list<RyNetPacket *> *packetList)
{
  if (fileLine == nullptr || packetList->empty())
    return false;
  RyNetPacket *packet = packetWithRoomFor(fileLine, LINE_OVERHEAD, 2, dataType, changeType,
                                          scanType, infoIndex, packetList,
                                          "addFileLineToPacketList");
  if (packet == nullptr)
    return false;
  packet->writeInt32(fileLine->getLineNum());
  packet->writeString(fileLine->getLineText());
  return packet->isValid();
}

bool RyMapChanger::addPointsToPacketList(std::vector<RyPose> *points,
                                         RyMapChangeDetails::ChangeType changeType,
                                         const char *scanType,
                                         std::list<RyNetPacket *> *packetList)
{
  if (points == nullptr || points->empty())
    return true;
  return packInRuns(
      *points, MAX_POINTS_PER_PACKET,
      [&](int count) { return startDataPacket(DATA_POINTS, changeType, scanType, count, packetList); },
      [](RyNetPacket *packet, const RyPose &pose) {
        packet->writeInt32(static_cast<int>(pose.getX()));
        packet->writeInt32(static_cast<int>(pose.getY()));
      });
}

bool RyMapChanger::addLinesToPacketList(std::vector<RyLineSegment> *lines,
                                        RyMapChangeDetails::ChangeType changeType,
                                        const char *scanType,
                                        std::list<RyNetPacket *> *packetList)
{
  if (lines == nullptr || lines->empty())
    return true;
  return packInRuns(
      *lines, MAX_LINES_PER_PACKET,
      [&](int count) {
        return startDataPacket(DATA_LINE_SEGMENTS, changeType, scanType, count, packetList);
      },
      [](RyNetPacket *packet, const RyLineSegment &line) {
        packet->writeInt32(static_cast<int>(line.getX1()));
        packet->writeInt32(static_cast<int>(line.getY1()));
        packet->writeInt32(static_cast<int>(line.getX2()));
        packet->writeInt32(static_cast<int>(line.getY2()));
      });
}

RyNetPacket *RyMapChanger::packetWithRoomFor(const RyMapFileLine *line, size_t overhead,
                                             int continuationFields, DataType dataType,
                                             RyMapChangeDetails::ChangeType changeType,
                                             const char *scanType, int infoIndex,
                                             std::list<RyNetPacket *> *packetList,
                                             const char *caller)
{
  const size_t textLen = std::strlen(line->getLineText());
  auto fits = [&](RyNetPacket *packet) {
    return static_cast<size_t>(packet->getMaxLength()) >=
           packet->getLength() + textLen + TEXT_MARGIN + overhead;
  };
  RyNetPacket *packet = packetList->back();
  if (fits(packet))
    return packet;
  // A continuation packet: the set's group count, and for a line also the
  // child count of the group it continues, are -1.
  packet = startDataPacket(dataType, changeType, scanType, infoIndex, packetList);
  if (packet == nullptr)
    return nullptr;
  for (int i = 0; i < continuationFields; i++)
    packet->writeInt32(-1);
  if (!fits(packet))
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::%s() line #%i is too long to add", caller,
               line->getLineNum());
    return nullptr;
  }
  return packet;
}

RyNetPacket *RyMapChanger::startDataPacket(DataType dataType,
                                           RyMapChangeDetails::ChangeType changeType,
                                           const char *scanType, int firstField,
                                           std::list<RyNetPacket *> *packetList)
{
  RyNetPacket *packet = createPacket();
  packetList->push_back(packet);
  if (!addHeaderToPacket(MESSAGE_DATA, dataType, changeType, scanType, packet))
    return nullptr;
  packet->writeInt32(firstField);
  return packet;
}

// ---------------------------------------------------------------------------
// Packets to details

bool RyMapChanger::unpackHeader(RyNetPacket *packet, MessageType *msgTypeOut,
                                RyMapFileIdentity *origMapIdOut,
                                RyMapFileIdentity *newMapIdOut, DataType *dataTypeOut,
                                RyMapChangeDetails::ChangeType *changeTypeOut,
                                std::string *scanTypeOut)
{
  if (packet == nullptr || msgTypeOut == nullptr || origMapIdOut == nullptr ||
      newMapIdOut == nullptr)
    return false;
  unsigned int msgType = packet->readUInt16();
  if (msgType >= MESSAGE_TYPE_COUNT)
    return false;
  *msgTypeOut = static_cast<MessageType>(msgType);
  RyMapFileIdentity::readFromPacket(packet, origMapIdOut);
  RyMapFileIdentity::readFromPacket(packet, newMapIdOut);
  if (msgType == MESSAGE_DATA && dataTypeOut != nullptr && changeTypeOut != nullptr &&
      scanTypeOut != nullptr)
  {
    unsigned int dataType = packet->readUInt8();
    unsigned int changeType = packet->readUInt8();
    char scanType[NAME_BUFFER_SIZE];
    packet->bufToStr(scanType, sizeof(scanType));
    if (dataType > DATA_TYPE_LAST)
    {
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::convertPacketListToChangeDetails() data type error (%i)",
                 static_cast<int>(dataType));
      return false;
    }
    if (changeType > RyMapChangeDetails::ADDED_LINES)
    {
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::convertPacketListToChangeDetails() change type error (%i)",
                 static_cast<int>(changeType));
      return false;
    }
    *dataTypeOut = static_cast<DataType>(dataType);
    *changeTypeOut = static_cast<RyMapChangeDetails::ChangeType>(changeType);
    *scanTypeOut = scanType;
  }
  if (!packet->isValid())
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::unpackHeader() packet too short for its header");
    return false;
  }
  return true;
}

bool RyMapChanger::convertPacketListToChangeDetails(std::list<RyNetPacket *> *packetList,
                                                    RyMapChangeDetails *changeDetails)
{
  if (changeDetails == nullptr || packetList == nullptr)
    return false;
  UnpackState state;
  for (RyNetPacket *packet : *packetList)
  {
    if (packet == nullptr)
      continue;
    packet->resetRead();
    MessageType msgType = MESSAGE_BEGIN;
    RyMapFileIdentity origMapId;
    RyMapFileIdentity newMapId;
    DataType dataType = DATA_NONE;
    RyMapChangeDetails::ChangeType changeType = RyMapChangeDetails::DELETED_LINES;
    std::string scanType;
    if (!unpackHeader(packet, &msgType, &origMapId, &newMapId, &dataType, &changeType,
                      &scanType))
      return false;
    if (msgType == MESSAGE_BEGIN)
    {
      changeDetails->setOrigMapId(origMapId);
      changeDetails->setNewMapId(newMapId);
    }
    else if (msgType == MESSAGE_DATA)
    {
      bool isSuccess;
      if (dataType == DATA_POINTS)
        isSuccess = unpackPoints(packet, changeType, scanType.c_str(), &state, changeDetails);
      else if (dataType == DATA_LINE_SEGMENTS)
        isSuccess = unpackLines(packet, changeType, scanType.c_str(), &state, changeDetails);
      else
        isSuccess = unpackFileLineSet(packet, dataType, changeType, scanType.c_str(), &state,
                                      changeDetails);
      if (!isSuccess)
        return false;
    }
  }
  // A list that ends inside a set has lost packets: what arrived is not the
  // change set that was sent.
  if (state.myGroupsRemaining > 0 || state.myPointsRemaining > 0 ||
      state.myLinesRemaining > 0)
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::convertPacketListToChangeDetails() change set incomplete (groups %i, points %i, lines %i remaining)",
               state.myGroupsRemaining, state.myPointsRemaining, state.myLinesRemaining);
    return false;
  }
  return true;
}

bool RyMapChanger::unpackFileLineSet(RyNetPacket *packet, DataType dataType,
                                     RyMapChangeDetails::ChangeType changeType,
                                     const char *scanType, UnpackState *state,
                                     RyMapChangeDetails *changeDetails)
{
  if (packet == nullptr || state == nullptr || changeDetails == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() param error");
    return false;
  }
  int infoIndex = packet->readInt32();
  int groupCount = packet->readInt32();
  if (groupCount >= 0)
    state->myGroupsRemaining = groupCount;
  if (state->myGroupsRemaining <= 0)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() invalid group count %i",
               groupCount);
    return false;
  }

  RyMapFileLineSet *lineSet = nullptr;
  switch (dataType)
  {
  case DATA_SCAN_SUMMARY_LINES:
    lineSet = changeDetails->getChangedSummaryLines(changeType, scanType);
    break;
  case DATA_INFO_LINES:
  {
    const char *infoName = findInfoName(infoIndex);
    if (infoName != nullptr)
      lineSet = changeDetails->getInfoLineSet(infoName, changeType);
    break;
  }
  case DATA_SUPPLEMENT_LINES:
    lineSet = changeDetails->getSupplementLineSet(changeType);
    break;
  case DATA_OBJECT_LINES:
    lineSet = changeDetails->getObjectLineSet(changeType);
    break;
  default:
    RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() unexpected data type %i",
               static_cast<int>(dataType));
    return false;
  }
  if (lineSet == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() null file line set for %i",
               static_cast<int>(dataType));
    return false;
  }

  char text[LINE_BUFFER_SIZE];
  while (state->myGroupsRemaining > 0 && packet->getDataReadLength() < packet->getDataLength() &&
         packet->isValid())
  {
    int childCount = packet->readInt32();
    if (childCount >= 0)
    {
      state->myChildrenRemaining = childCount;
      int lineNum = packet->readInt32();
      packet->bufToStr(text, sizeof(text));
      if (!packet->isValid())
      {
        RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() packet not valid");
        return false;
      }
      if (holdsLineBreak(text))
      {
        RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() line %i holds a line break",
                   lineNum);
        return false;
      }
      lineSet->push_back(RyMapFileLineGroup(RyMapFileLine(lineNum, text)));
    }
    else if (state->myChildrenRemaining <= 0)
    {
      // Only a packet that carries on the children of an open group starts
      // with a negative count.
      RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() invalid child count %i",
                 childCount);
      return false;
    }

    while (state->myChildrenRemaining > 0 &&
           packet->getDataReadLength() < packet->getDataLength() && packet->isValid())
    {
      if (lineSet->empty())
      {
        RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() no parent for children");
        return false;
      }
      int lineNum = packet->readInt32();
      packet->bufToStr(text, sizeof(text));
      if (!packet->isValid())
      {
        RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() invalid packet in child read");
        return false;
      }
      if (holdsLineBreak(text))
      {
        RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() line %i holds a line break",
                   lineNum);
        return false;
      }
      lineSet->back().addChild(RyMapFileLine(lineNum, text));
      state->myChildrenRemaining--;
    }
    if (state->myChildrenRemaining == 0)
      state->myGroupsRemaining--;
  }
  if (!packet->isValid())
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::unpackFileLineSet() packet not valid");
    return false;
  }
  // A line set ends its packet: bytes after its last line are most often
  // the rest of a line that held a NUL, which the line was cut at.
  if (state->myGroupsRemaining == 0 && packet->getDataReadLength() < packet->getDataLength())
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::unpackFileLineSet() %i bytes after the set's last line",
               static_cast<int>(packet->getDataLength() - packet->getDataReadLength()));
    return false;
  }
  return true;
}

bool RyMapChanger::unpackPoints(RyNetPacket *packet, RyMapChangeDetails::ChangeType changeType,
                                const char *scanType, UnpackState *state,
                                RyMapChangeDetails *changeDetails)
{
  int count = packet->readInt32();
  if (count >= 0)
  {
    state->myPointsRemaining = count;
    RyLog::log(RyLog::Normal, "Set numPoints = %i", count);
  }
  if (state->myPointsRemaining <= 0)
    return false;
  const int inPacket = std::min(state->myPointsRemaining, static_cast<int>(MAX_POINTS_PER_PACKET));
  if (!holdsItems(packet, inPacket, 8))
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::unpackPoints() packet holds fewer than the %i points it announces",
               inPacket);
    return false;
  }
  if (!readItems(packet, inPacket, changeDetails->getChangedPoints(changeType, scanType),
                 [](RyNetPacket *p) {
                   int x = p->readInt32();
                   int y = p->readInt32();
                   return RyPose(x, y, 0);
                 }))
    return false;
  state->myPointsRemaining -= inPacket;
  return true;
}

bool RyMapChanger::unpackLines(RyNetPacket *packet, RyMapChangeDetails::ChangeType changeType,
                               const char *scanType, UnpackState *state,
                               RyMapChangeDetails *changeDetails)
{
  int count = packet->readInt32();
  if (count >= 0)
    state->myLinesRemaining = count;
  if (state->myLinesRemaining <= 0)
    return false;
  const int inPacket = std::min(state->myLinesRemaining, static_cast<int>(MAX_LINES_PER_PACKET));
  if (!holdsItems(packet, inPacket, 16))
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::unpackLines() packet holds fewer than the %i lines it announces",
               inPacket);
    return false;
  }
  if (!readItems(packet, inPacket, changeDetails->getChangedLineSegments(changeType, scanType),
                 [](RyNetPacket *p) {
                   int x1 = p->readInt32();
                   int y1 = p->readInt32();
                   int x2 = p->readInt32();
                   int y2 = p->readInt32();
                   return RyLineSegment(x1, y1, x2, y2);
                 }))
    return false;
  state->myLinesRemaining -= inPacket;
  return true;
}

// ---------------------------------------------------------------------------
// Applying a change set

struct RyMapChanger::ParsedAdditions
{
  /// The object of each added object line, in the set's order; null where
  /// a line holds none.
  std::vector<std::unique_ptr<RyMapObject>> myObjects;
  /// The arguments of each added info line, parent and child lines alike.
  std::map<const RyMapFileLine *, std::unique_ptr<RyArgumentBuilder>> myInfoArgs;
};

bool RyMapChanger::applyMapChanges(RyMapChangeDetails *changeDetails)
{
  if (changeDetails == nullptr || myMap == nullptr)
    return false;

  myMap->lock();
  RyLog::log(RyLog::Normal, "RyMapChanger::applyMapChanges() begin");
  // A line the file would not give back as it came is refused: the map
  // would hold what its file does not.
  ParsedAdditions additions;
  bool isSuccess =
    isReadBackAsSent(changeDetails, &additions) && makeWorkingMap(changeDetails, additions);

  RyMapFileIdentity origMapId;
  myMap->getMapId(&origMapId, true);
  RyMapFileIdentity changesNewMapId;
  changeDetails->getNewMapId(&changesNewMapId);

  if (isSuccess)
    isSuccess = matchSendersForm(changeDetails, additions, changesNewMapId);

  if (isSuccess)
  {
    // The map takes the copy as it is, in the order and with the counts
    // whose checksum was just compared.
    RyMapSimple *map = dynamic_cast<RyMapSimple *>(myMap);
    RyMapSimple *workingMap = dynamic_cast<RyMapSimple *>(myWorkingMap);
    if (map != nullptr && workingMap != nullptr)
      *map = std::move(*workingMap);
    else
      myMap->set(myWorkingMap);
    // The map's own name, kept apart: writing renames the map to it.
    std::string fileName = nonNull(myMap->getFileName());
    RyLog::log(RyLog::Normal, "Successfully applied changes to map %s, saving file",
               RyLog::escaped(fileName).c_str());
    for (RyFunctor *functor : myPreWriteCBList)
      myMap->addPreWriteFileCB(functor, 2);
    for (RyFunctor *functor : myPostWriteCBList)
      myMap->addPostWriteFileCB(functor, 2);
    // A map of our own writes the text whose checksum was compared, and
    // puts it in place only when it is the file the sender says it made: a
    // sender told its set failed must find the file as it was (it sends
    // the whole file next).
    bool isWritten =
      map != nullptr
        ? map->writeRenderedFile(fileName.c_str(), true, changesNewMapId.getTimestamp(),
                                 [&](const RyMapFileIdentity &toBeWritten) {
                                   return isSendersFile(changesNewMapId, toBeWritten);
                                 })
        : myMap->writeFile(fileName.c_str(), true, nullptr, 0, changesNewMapId.getTimestamp());
    for (RyFunctor *functor : myPreWriteCBList)
      myMap->remPreWriteFileCB(functor);
    for (RyFunctor *functor : myPostWriteCBList)
      myMap->remPostWriteFileCB(functor);
    if (!isWritten)
    {
      isSuccess = false;
      // The file stays as it was, and so does the map: the move left the
      // map's former content in the copy, and moving again gives it back.
      if (map != nullptr && workingMap != nullptr)
        *map = std::move(*workingMap);
    }

    RyMapFileIdentity writtenMapId;
    myMap->getMapId(&writtenMapId, true);
    // Another kind of map can be judged only once its file is written.
    if (isSuccess && (map != nullptr || isSendersFile(changesNewMapId, writtenMapId)))
      changeDetails->setNewMapId(writtenMapId);
    else
      isSuccess = false;
  }

  if (isSuccess)
  {
    RyLog::log(RyLog::Normal, "Successfully saved file for map %s, emitting mapChanged",
               RyLog::escaped(myMap->getFileName()).c_str());
    myMap->mapChanged();
  }
  else
  {
    RyLog::log(RyLog::Terse, "An error occurred while applying changes to map %s",
               RyLog::escaped(myMap->getFileName()).c_str());
  }

  delete myWorkingMap;
  myWorkingMap = nullptr;
  myMap->unlock();
  RyLog::log(RyLog::Normal, "RyMapChanger::applyMapChanges() end");
  return isSuccess;
}

bool RyMapChanger::isSendersFile(const RyMapFileIdentity &sendersMapId,
                                 const RyMapFileIdentity &fileMapId)
{
  if (sendersMapId.isNull() || sendersMapId == fileMapId)
    return true;
  RyLog::log(RyLog::Normal,
             "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n Map IDs different after applying changes\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  sendersMapId.log("Changes Map ID");
  fileMapId.log("New Map ID");
  return false;
}

bool RyMapChanger::applyScanChanges(RyMapChangeDetails *changeDetails)
{
  RyFileParser parser("./");
  myWorkingMap->addToFileParser(&parser);
  bool isSuccess = true;
  std::list<std::string> scanTypes = *changeDetails->getScanTypeList();
  for (const std::string &scanType : scanTypes)
  {
    if (!isSuccess)
      break;
    isSuccess = applyScanChanges(changeDetails, scanType.c_str(), parser);
  }
  myWorkingMap->remFromFileParser(&parser);
  return isSuccess;
}

namespace
{
/// The values' own order, called directly rather than through the table of
/// virtual functions: the elements of a vector are of the type itself, and
/// a direct call is inlined where millions of map points are compared.
template <class T>
struct OwnLess
{
  bool operator()(const T &a, const T &b) const { return a.T::operator<(b); }
};

/// Brings the sorted values of a map up to date with sorted deleted and
/// added values, in place: each deleted value takes out at most one equal
/// map value (a sorted set difference), then the added values are merged
/// in from the back, an added value equal to a kept one after it (a sorted
/// merge), duplicates kept.  Returns the milliseconds the deletions took
/// when values were deleted, else -1; keptOut gets how many map values
/// stayed.
template <class T>
int applySortedChanges(std::vector<T> *values, const std::vector<T> &deleted,
                       const std::vector<T> &added, int *keptOut)
{
  const OwnLess<T> less;
  *keptOut = 0;
  if (deleted.size() >= values->size())
  {
    *values = added;
    return -1;
  }
  int msecs = -1;
  size_t kept = values->size();
  if (!deleted.empty())
  {
    RyTime started;
    auto toDelete = deleted.begin();
    kept = 0;
    for (size_t i = 0; i < values->size(); i++)
    {
      const T &value = (*values)[i];
      while (toDelete != deleted.end() && less(*toDelete, value))
        ++toDelete;
      if (toDelete != deleted.end() && !less(value, *toDelete))
      {
        ++toDelete;
        continue;
      }
      if (kept != i)
        (*values)[kept] = value;
      kept++;
    }
    msecs = started.msecSince();
  }
  *keptOut = static_cast<int>(kept);
  RyMapScan::reserveData(values, kept + added.size());
  values->resize(kept + added.size());
  size_t write = values->size();
  size_t fromKept = kept;
  size_t fromAdded = added.size();
  while (fromAdded > 0)
  {
    if (fromKept > 0 && less(added[fromAdded - 1], (*values)[fromKept - 1]))
      (*values)[--write] = (*values)[--fromKept];
    else
      (*values)[--write] = added[--fromAdded];
  }
  return msecs;
}

/// Sorts values unless they are in order already (a map's own values
/// mostly are, and then need one look, not a sort).
template <class T>
void sortIfNeeded(std::vector<T> *values)
{
  if (!std::is_sorted(values->begin(), values->end(), OwnLess<T>()))
    std::sort(values->begin(), values->end(), OwnLess<T>());
}
}

bool RyMapChanger::applyScanChanges(RyMapChangeDetails *changeDetails, const char *scanType,
                                    RyFileParser &parser)
{
  RyLog::log(RyLog::Normal, "RyMapChanger::applyScanChanges() for scan type %s",
             RyLog::escaped(scanType).c_str());

  RyMapFileLineSet *addedSummary =
    changeDetails->getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, scanType);
  if (addedSummary == nullptr)
  {
    RyLog::log(RyLog::Normal,
               "RyMapChanger::applyScanChanges() for scan type %s, error getting added summary lines",
               RyLog::escaped(scanType).c_str());
    return false;
  }
  bool isSuccess = true;
  char buffer[PARSE_BUFFER_SIZE];
  for (RyMapFileLineGroup &group : *addedSummary)
  {
    copyForParsing(group.getParentLine()->getLineText(), buffer, sizeof(buffer));
    RyLog::log(RyLog::Normal, isSuccess ? "Parsing summary line: %s" : "Error parsing summary line: %s",
               RyLog::escaped(buffer).c_str());
    if (!parser.parseLine(buffer))
      isSuccess = false;
  }

  std::vector<RyPose> *deletedPoints =
    changeDetails->getChangedPoints(RyMapChangeDetails::DELETED_LINES, scanType);
  std::vector<RyPose> *addedPoints =
    changeDetails->getChangedPoints(RyMapChangeDetails::ADDED_LINES, scanType);
  std::vector<RyPose> *mapPoints = myWorkingMap->getPoints(scanType);
  if (deletedPoints == nullptr || addedPoints == nullptr || mapPoints == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::applyScanChanges() no points for scan type %s",
               RyLog::escaped(scanType).c_str());
    return false;
  }
  RyLog::log(RyLog::Normal,
             "RyMapChanger::applyScanChanges() for scan type %s initial points: %i  deletedPoints: %i  addedPoints: %i, numPointsInMap: %i",
             RyLog::escaped(scanType).c_str(), myWorkingMap->getNumPoints(scanType),
             static_cast<int>(deletedPoints->size()), static_cast<int>(addedPoints->size()),
             static_cast<int>(mapPoints->size()));
  // A sender's changed points come out sorted and marked so; points that
  // did not change keep their order and their mark.
  if (!deletedPoints->empty() || !addedPoints->empty())
  {
    sortIfNeeded(deletedPoints);
    sortIfNeeded(addedPoints);
    sortIfNeeded(mapPoints);
    const int mapPointCount = static_cast<int>(mapPoints->size());
    int tempSize = 0;
    int msecs = applySortedChanges(mapPoints, *deletedPoints, *addedPoints, &tempSize);
    if (msecs >= 0)
    {
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::applyScanChanges() took %i msecs to apply deletions in %i points (map points size = %i, deleted points size = %i, temp size = %i)",
                 msecs, mapPointCount, mapPointCount, static_cast<int>(deletedPoints->size()),
                 tempSize);
      if (addedPoints->empty())
        RyLog::log(RyLog::Normal,
                   "RyMapChanger::applyScanChanges() copying tempPoints to map points");
    }
    markSorted(scanType, "PointsAreSorted:", parser);
  }
  if (myWorkingMap->getNumPoints(scanType) != static_cast<int>(mapPoints->size()))
    RyLog::log(RyLog::Normal, "Error changing points: map's numPoints = %i, num points in map = %i",
               myWorkingMap->getNumPoints(scanType), static_cast<int>(mapPoints->size()));

  std::vector<RyLineSegment> *deletedLines =
    changeDetails->getChangedLineSegments(RyMapChangeDetails::DELETED_LINES, scanType);
  std::vector<RyLineSegment> *addedLines =
    changeDetails->getChangedLineSegments(RyMapChangeDetails::ADDED_LINES, scanType);
  std::vector<RyLineSegment> *mapLines = myWorkingMap->getLines(scanType);
  if (deletedLines == nullptr || addedLines == nullptr || mapLines == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapChanger::applyScanChanges() no lines for scan type %s",
               RyLog::escaped(scanType).c_str());
    return false;
  }
  if (!deletedLines->empty() || !addedLines->empty())
  {
    sortIfNeeded(deletedLines);
    sortIfNeeded(addedLines);
    sortIfNeeded(mapLines);
    const int mapLineCount = static_cast<int>(mapLines->size());
    int tempSize = 0;
    int msecs = applySortedChanges(mapLines, *deletedLines, *addedLines, &tempSize);
    if (msecs >= 0)
      RyLog::log(RyLog::Normal,
                 "RyMapChanger::applyScanChanges() took %i msecs to apply deletions in %i lines",
                 msecs, mapLineCount);
    markSorted(scanType, "LinesAreSorted:", parser);
  }
  if (myWorkingMap->getNumLines(scanType) != static_cast<int>(mapLines->size()))
    RyLog::log(RyLog::Normal, "Error changing lines: map's numLines = %i, num lines in map = %i",
               myWorkingMap->getNumLines(scanType), static_cast<int>(mapLines->size()));
  return isSuccess;
}

bool RyMapChanger::makeWorkingMap(RyMapChangeDetails *changeDetails,
                                  const ParsedAdditions &additions)
{
  delete myWorkingMap;
  myWorkingMap = myMap->clone();
  // Every step runs, even after one has failed.
  bool isSuccess = applyScanChanges(changeDetails);
  isSuccess = applySupplementChanges(changeDetails) && isSuccess;
  isSuccess = applyObjectChanges(changeDetails, additions) && isSuccess;
  isSuccess = applyInfoChanges(changeDetails, additions) && isSuccess;
  // What the map derives from its parts (its category, the summary of its
  // scans) is brought up to date as writing does.
  if (isSuccess)
    myWorkingMap->mapChanged();
  return isSuccess;
}

bool RyMapChanger::matchSendersForm(RyMapChangeDetails *changeDetails,
                                    const ParsedAdditions &additions,
                                    const RyMapFileIdentity &newMapId)
{
  // The sender's file holds what its map held: the parts it changed went
  // through its setters, which sort them and count them anew, and the rest
  // is either as it was read, or sorted and counted too when the sender set
  // or handed out every part, as an editor does.  The checksum tells which;
  // the editor's form, which setting a map from the copy gives, is tried
  // first.
  bool isChanged = setLikeSettingDoes();
  if (newMapId.getChecksumLength() == 0)
    return true;
  unsigned char checksum[RyMD5Calculator::DIGEST_SIZE];
  calculateWorkingChecksum(checksum);
  bool isMatch = isSameChecksum(newMapId, checksum);
  if (!isMatch && isChanged && makeWorkingMap(changeDetails, additions))
  {
    unsigned char asReadChecksum[RyMD5Calculator::DIGEST_SIZE];
    calculateWorkingChecksum(asReadChecksum);
    isMatch = isSameChecksum(newMapId, asReadChecksum);
  }
  if (!isMatch)
  {
    char calculated[RyMD5Calculator::HEX_TEXT_SIZE];
    RyMD5Calculator::toHexText(checksum, sizeof(checksum), calculated, sizeof(calculated));
    RyLog::log(RyLog::Normal,
               "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nMap Checksums different after applying changes\n   From Client: %s\n   Calculated : %s\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
               nonNull(newMapId.getDisplayChecksum()), calculated);
  }
  return isMatch;
}

void RyMapChanger::calculateWorkingChecksum(unsigned char *checksum)
{
  // A map of our own writes the file it checked, so that the save which
  // follows a match only puts it in place.
  RyMapSimple *workingMap = dynamic_cast<RyMapSimple *>(myWorkingMap);
  if (workingMap == nullptr ||
      !workingMap->renderFile(workingMap->getFileName(), checksum, RyMD5Calculator::DIGEST_SIZE))
    myWorkingMap->calculateChecksum(checksum, RyMD5Calculator::DIGEST_SIZE);
}

bool RyMapChanger::isSameChecksum(const RyMapFileIdentity &mapId, const unsigned char *checksum)
{
  return mapId.getChecksumLength() == RyMD5Calculator::DIGEST_SIZE &&
         std::memcmp(mapId.getChecksum(), checksum, RyMD5Calculator::DIGEST_SIZE) == 0;
}

namespace
{
/// Bounds of points or segments, widened one value at a time.
struct Bounds
{
  double minX, minY, maxX, maxY;
  explicit Bounds(const RyPose &p)
    : minX(p.getX()), minY(p.getY()), maxX(p.getX()), maxY(p.getY())
  {
  }
  explicit Bounds(const RyLineSegment &s)
    : minX(s.getX1()), minY(s.getY1()), maxX(s.getX1()), maxY(s.getY1())
  {
  }
  void widen(const RyPose &p)
  {
    minX = std::min(minX, p.getX());
    maxX = std::max(maxX, p.getX());
    minY = std::min(minY, p.getY());
    maxY = std::max(maxY, p.getY());
  }
  void widen(const RyLineSegment &s)
  {
    minX = std::min({minX, s.getX1(), s.getX2()});
    maxX = std::max({maxX, s.getX1(), s.getX2()});
    minY = std::min({minY, s.getY1(), s.getY2()});
    maxY = std::max({maxY, s.getY1(), s.getY2()});
  }
};

/// Whether setting the values would leave them as they are: sorted, marked
/// so, counted and bounded as the setter would count and bound them.  The
/// order and the bounds are taken in one pass over what may be millions of
/// points.
template <class T>
bool isAsSettingLeaves(const std::vector<T> *values, bool isSorted, int count, RyPose minPose,
                       RyPose maxPose)
{
  if (values == nullptr || values->empty())
    return count == 0;
  if (!isSorted || count != static_cast<int>(values->size()))
    return false;
  const OwnLess<T> less;
  const T *v = values->data();
  const size_t n = values->size();
  Bounds bounds(v[0]);
  bounds.widen(v[0]);
  for (size_t i = 1; i < n; i++)
  {
    if (less(v[i], v[i - 1]))
      return false;
    bounds.widen(v[i]);
  }
  return minPose.getX() == bounds.minX && minPose.getY() == bounds.minY &&
         maxPose.getX() == bounds.maxX && maxPose.getY() == bounds.maxY;
}
}

bool RyMapChanger::setLikeSettingDoes()
{
  // Handing the objects out sorts them (finding every object walks the list
  // as it stands); setting points or lines sorts them, marks them sorted
  // and counts and bounds them anew, which is left out where it would
  // change nothing.
  std::list<RyMapObject *> before = myWorkingMap->findMapObjectsOfType(nullptr, false);
  bool isChanged = before != *myWorkingMap->getMapObjects();
  for (const std::string &scanType : myWorkingMap->getScanTypes())
  {
    const char *type = scanType.c_str();
    std::vector<RyPose> *points = myWorkingMap->getPoints(type);
    if (!isAsSettingLeaves(points, myWorkingMap->isSortedPoints(type),
                           myWorkingMap->getNumPoints(type), myWorkingMap->getMinPose(type),
                           myWorkingMap->getMaxPose(type)))
    {
      myWorkingMap->setPoints(points, type, myWorkingMap->isSortedPoints(type), nullptr);
      isChanged = true;
    }
    std::vector<RyLineSegment> *lines = myWorkingMap->getLines(type);
    if (!isAsSettingLeaves(lines, myWorkingMap->isSortedLines(type),
                           myWorkingMap->getNumLines(type), myWorkingMap->getLineMinPose(type),
                           myWorkingMap->getLineMaxPose(type)))
    {
      myWorkingMap->setLines(lines, type, myWorkingMap->isSortedLines(type), nullptr);
      isChanged = true;
    }
  }
  return isChanged;
}

void RyMapChanger::markSorted(const char *scanType, const char *keyword, RyFileParser &parser)
{
  // Scan types other than the default ones prefix their keywords with
  // their name.
  const bool isDefaultType = scanType == nullptr || scanType[0] == '\0' ||
                             RyUtil::compareNoCase(scanType, "SickLaser") == 0;
  std::string line = std::string(isDefaultType ? "" : scanType) + keyword + " true";
  char buffer[PARSE_BUFFER_SIZE];
  copyForParsing(line.c_str(), buffer, sizeof(buffer));
  parser.parseLine(buffer);
}

bool RyMapChanger::applySupplementChanges(RyMapChangeDetails *changeDetails)
{
  RyMapFileLineSet *addedLines = changeDetails->getSupplementLineSet(RyMapChangeDetails::ADDED_LINES);
  if (addedLines == nullptr)
    return false;
  if (addedLines->empty())
    return true;

  // The map hands out only its scans' keyword handlers; the origin line is
  // read by a supplement of our own, seeded with the map's origin, and the
  // result is given to the map.
  RyMapSupplement supplement;
  supplement.setOriginLatLongAlt(myWorkingMap->hasOriginLatLongAlt(),
                                 myWorkingMap->getOriginLatLong(),
                                 myWorkingMap->getOriginAltitude());
  RyFileParser parser("./");
  myWorkingMap->addToFileParser(&parser);
  supplement.addToFileParser(&parser);
  bool isSuccess = true;
  char buffer[PARSE_BUFFER_SIZE];
  for (RyMapFileLineGroup &group : *addedLines)
  {
    copyForParsing(group.getParentLine()->getLineText(), buffer, sizeof(buffer));
    RyLog::log(RyLog::Normal,
               isSuccess ? "Parsing supplement line: %s" : "Error parsing summary line: %s",
               RyLog::escaped(buffer).c_str());
    if (!parser.parseLine(buffer))
      isSuccess = false;
  }
  supplement.remFromFileParser(&parser);
  myWorkingMap->remFromFileParser(&parser);
  myWorkingMap->setOriginLatLongAlt(supplement.hasOriginLatLongAlt(),
                                    supplement.getOriginLatLong(),
                                    supplement.getOriginAltitude(), nullptr);
  return isSuccess;
}

bool RyMapChanger::isReadBackAsSent(RyMapChangeDetails *changeDetails,
                                    ParsedAdditions *additions)
{
  // Only what the set adds is written as it came: the rest of the map was
  // read from its file, and the parsed lines (scan summary, origin) are
  // written from their values.
  RyMapFileLineSet *addedObjects = changeDetails->getObjectLineSet(RyMapChangeDetails::ADDED_LINES);
  if (addedObjects != nullptr)
    for (RyMapFileLineGroup &group : *addedObjects)
    {
      std::unique_ptr<RyMapObject> object(objectFromLine(group.getParentLine()->getLineText()));
      if (object != nullptr && !isObjectReadBack(*object))
      {
        RyLog::log(RyLog::Normal,
                   "RyMapChanger: the object of added line %i would not read back as sent "
                   "(too long, or a field no line holds), changes refused: %s",
                   group.getParentLine()->getLineNum(),
                   loggedLine(group.getParentLine()->getLineText()).c_str());
        return false;
      }
      additions->myObjects.push_back(std::move(object));
    }
  for (const std::string &infoName : changeDetails->getChangedInfoNames())
  {
    RyMapFileLineSet *added =
      changeDetails->getInfoLineSet(infoName.c_str(), RyMapChangeDetails::ADDED_LINES);
    if (added == nullptr)
      continue;
    for (RyMapFileLineGroup &group : *added)
    {
      std::vector<const RyMapFileLine *> lines{group.getParentLine()};
      for (const RyMapFileLine &child : *group.getChildLines())
        lines.push_back(&child);
      for (const RyMapFileLine *line : lines)
      {
        std::unique_ptr<RyArgumentBuilder> arg(createInfoArg(line->getLineText()));
        const std::string written = infoName + " " + arg->getFullString();
        std::unique_ptr<RyArgumentBuilder> back(createInfoArg(written.c_str()));
        if (!fitsInLine(written) || std::string(back->getFullString()) != arg->getFullString() ||
            back->getCount() != arg->getCount())
        {
          RyLog::log(RyLog::Normal,
                     "RyMapChanger: added line %i of %s would not read back as sent (too "
                     "long), changes refused: %s",
                     line->getLineNum(), RyLog::escaped(infoName).c_str(),
                     loggedLine(line->getLineText()).c_str());
          return false;
        }
        additions->myInfoArgs[line] = std::move(arg);
      }
    }
  }
  return true;
}

bool RyMapChanger::applyObjectChanges(RyMapChangeDetails *changeDetails,
                                      const ParsedAdditions &additions)
{
  RyMapFileLineSet *deletedLines = changeDetails->getObjectLineSet(RyMapChangeDetails::DELETED_LINES);
  RyMapFileLineSet *addedLines = changeDetails->getObjectLineSet(RyMapChangeDetails::ADDED_LINES);
  if (deletedLines == nullptr || addedLines == nullptr)
    return false;
  // Objects no change touches stay in their order: handing them out would
  // sort them.
  if (deletedLines->empty() && addedLines->empty())
    return true;
  std::list<RyMapObject *> *mapObjects = myWorkingMap->getMapObjects();
  if (mapObjects == nullptr)
    return false;

  std::list<RyMapObject *> objects(*mapObjects);
  for (RyMapFileLineGroup &group : *deletedLines)
  {
    std::unique_ptr<RyMapObject> toDelete(objectFromLine(group.getParentLine()->getLineText()));
    if (toDelete == nullptr)
    {
      RyLog::log(RyLog::Normal, "RyMapChanger::applyObjectChanges() error creating object to delete");
      continue;
    }
    auto it = std::find_if(objects.begin(), objects.end(), [&](RyMapObject *object) {
      return isMatchingObjects(toDelete.get(), object);
    });
    if (it != objects.end())
    {
      objects.erase(it);
    }
    else
    {
      RyLog::log(RyLog::Normal, "Could not find matching map object to delete");
      // The object as the peer sent it.
      toDelete->log();
    }
  }
  // The added lines' objects as they were read for the read-back check; a
  // working copy made again takes copies of them too.
  for (const std::unique_ptr<RyMapObject> &toAdd : additions.myObjects)
  {
    if (toAdd == nullptr)
    {
      RyLog::log(RyLog::Normal, "RyMapChanger::applyObjectChanges() error creating object to add");
      continue;
    }
    objects.push_back(new RyMapObject(*toAdd));
  }
  // The map keeps copies and releases the objects taken out above; what the
  // list holds is ours to free.
  myWorkingMap->setMapObjects(&objects, false, nullptr);
  for (RyMapObject *object : objects)
    delete object;
  return true;
}

bool RyMapChanger::isMatchingObjects(RyMapObject *obj1, RyMapObject *obj2)
{
  if (obj1 == nullptr || obj2 == nullptr)
    return false;
  if (obj1->getName()[0] != '\0')
    return obj2->getName()[0] != '\0' &&
           RyUtil::compareNoCase(obj1->getName(), obj2->getName()) == 0;
  if (obj1->isLineOrRegion() != obj2->isLineOrRegion())
    return false;
  if (RyUtil::compareNoCase(obj1->getType(), obj2->getType()) != 0)
    return false;
  if (obj1->getPose() != obj2->getPose())
    return false;
  if (obj1->isLineOrRegion() &&
      (obj1->getStartPose() != obj2->getStartPose() || obj1->getEndPose() != obj2->getEndPose()))
    return false;
  if (RyUtil::compareNoCase(obj1->getDescription(), obj2->getDescription()) != 0 ||
      RyUtil::compareNoCase(obj1->getIconName(), obj2->getIconName()) != 0)
    return false;
  std::list<RyLineSegment> edges1 = obj1->getEdgeSegments();
  std::list<RyLineSegment> edges2 = obj2->getEdgeSegments();
  if (edges1.size() != edges2.size())
    return false;
  return std::equal(edges1.begin(), edges1.end(), edges2.begin());
}

bool RyMapChanger::applyInfoChanges(RyMapChangeDetails *changeDetails,
                                    const ParsedAdditions &additions)
{
  bool isSuccess = true;
  const std::list<std::string> infoNames = changeDetails->getChangedInfoNames();
  for (const std::string &infoName : infoNames)
  {
    if (!isSuccess)
      break;
    const char *name = infoName.c_str();
    RyMapFileLineSet *deletedLines =
      changeDetails->getInfoLineSet(name, RyMapChangeDetails::DELETED_LINES);
    RyMapFileLineSet *addedLines =
      changeDetails->getInfoLineSet(name, RyMapChangeDetails::ADDED_LINES);
    std::list<RyArgumentBuilder *> *infoList = myWorkingMap->getInfo(name);
    if (infoList == nullptr || deletedLines == nullptr || addedLines == nullptr)
    {
      RyLog::log(RyLog::Normal, "RyMapChanger::applyInfoChanges() null info list for %s",
                 RyLog::escaped(name).c_str());
      isSuccess = false;
      break;
    }

    // The lines that stay, numbered as the sender numbered them: every line
    // counts, children included.  As the sender's line set writer does, a
    // child line with no line before it in its section is a group of its
    // own, and the child lines after it are its children.
    std::list<RyArgumentBuilder *> keptLines;
    int lineNum = 0;
    bool isParentDeleted = false;
    bool isGroupStarted = false;
    for (RyArgumentBuilder *arg : *infoList)
    {
      lineNum++;
      if (arg == nullptr)
        continue;
      bool isChild = isGroupStarted && changeDetails->isChildArg(name, arg);
      isGroupStarted = true;
      if (isChild && isParentDeleted)
        continue;
      std::string text = infoName + " " + arg->getFullString();
      RyMapFileLine line(lineNum, text.c_str());
      if (deletedLines->find(line) != deletedLines->end())
      {
        RyLog::log(RyLog::Normal, "Deleted:  %s", RyLog::escaped(arg->getFullString()).c_str());
        RyLog::log(RyLog::Normal, "Based on:  %s", RyLog::escaped(text).c_str());
        if (!isChild)
          isParentDeleted = true;
        continue;
      }
      if (!isChild)
        isParentDeleted = false;
      keptLines.push_back(new RyArgumentBuilder(*arg));
    }

    // An added line's arguments as they were read for the read-back check.
    auto argsOf = [&additions](const RyMapFileLine &line) {
      auto found = additions.myInfoArgs.find(&line);
      return found != additions.myInfoArgs.end() && found->second != nullptr
               ? new RyArgumentBuilder(*found->second)
               : createInfoArg(line.getLineText());
    };
    std::list<RyArgumentBuilder *> newLines;
    if (addedLines->empty())
    {
      newLines.swap(keptLines);
    }
    else
    {
      int runningNum = 0;
      auto keptIt = keptLines.begin();
      auto addedIt = addedLines->begin();
      while (keptIt != keptLines.end() || addedIt != addedLines->end())
      {
        runningNum++;
        // Once every kept line is placed the added groups simply follow, so
        // that a far-off line number cannot keep the loop counting.
        if (addedIt != addedLines->end() &&
            (keptIt == keptLines.end() || addedIt->getParentLine()->getLineNum() <= runningNum))
        {
          newLines.push_back(argsOf(*addedIt->getParentLine()));
          for (const RyMapFileLine &child : *addedIt->getChildLines())
          {
            newLines.push_back(argsOf(child));
            runningNum++;
          }
          ++addedIt;
        }
        else if (keptIt != keptLines.end())
        {
          newLines.push_back(*keptIt);
          ++keptIt;
        }
      }
    }
    myWorkingMap->setInfo(name, &newLines, nullptr);
    for (RyArgumentBuilder *arg : newLines)
      delete arg;
  }
  return isSuccess;
}
