#ifndef RYNETPACKETSENDERTCP_H
#define RYNETPACKETSENDERTCP_H

#include <atomic>
#include <list>
#include <string>

#include "RyMutex.h"
#include "RyTime.h"

class RyLogLimiter;
class RyNetPacket;
class RySocket;

/// Queues finished packets for a connected, non-blocking TCP socket and
/// writes them as far as the socket takes them now. A connection that stays
/// backed up longer than the backlog time-out is given up (sendData answers
/// false and the owner closes it).
///
/// queuePacket may be called from any thread; sendData runs on the owner's
/// network thread. Both hold the data mutex only briefly: the socket never
/// blocks. What the queue holds is also kept where a look at it takes no
/// lock, so that an owner with thousands of connections can look at every
/// one each turn cheaply, and sendData with nothing queued returns at once.
class RyNetPacketSenderTcp
{
public:
  RyNetPacketSenderTcp();
  /// Drops what is still queued, saying how much.
  ~RyNetPacketSenderTcp();
  RyNetPacketSenderTcp(const RyNetPacketSenderTcp &) = delete;
  RyNetPacketSenderTcp &operator=(const RyNetPacketSenderTcp &) = delete;

  /// The connected socket; not owned.
  void setSocket(RySocket *socket);
  RySocket *getSocket() { return mySocket; }
  /// Minutes without a successful write, while something waits, after which
  /// the connection counts as backed up; negative turns the check off.
  void setBacklogTimeout(double minutes) { myBacklogTimeout = minutes; }
  double getBacklogTimeout() const { return myBacklogTimeout; }
  void setLogPrefix(const char *prefix);
  /// Logs the progress of every protocol packet (command below 256).
  void setDetailedLogging(bool detailed);
  bool getDetailedLogging() const { return myDetailedLogging; }

  /// The lines a peer can make repeat (a failed write, the packets dropped
  /// with its connection, a backed up connection) go through the limiter
  /// (not owned), counted under the key (the peer's) with the kind of line;
  /// null: every one is logged.
  void setLogLimiter(RyLogLimiter *limiter, const std::string &key);
  /// What the queue holds (its bytes, and perPacketCost for each packet) is
  /// also counted in total (not owned), which the owner shares among many
  /// senders to bound what they hold together; null: counted nowhere.
  /// Set before anything is queued.
  void setSharedCount(std::atomic<long> *total, long perPacketCost);
  /// Drops what is still queued, saying how much (once per interval
  /// through the limiter).
  void dropQueued();

  /// Queues a copy of the finished packet and returns at once.
  void queuePacket(RyNetPacket *packet, const char *logText = nullptr);
  /// Writes as much of the queue as the socket takes now, and once it has
  /// written maxBytes no more packets after the one under way; false means
  /// the connection must be closed. written (when not null) gets the
  /// bytes written.
  bool sendData(long maxBytes = -1, long *written = nullptr);
  /// Packets waiting, the one being written included.
  int getQueuedCount() const { return myQueuedCountNow.load(std::memory_order_acquire); }
  /// Bytes of the packets waiting, the one being written counted whole.
  long getQueuedBytes() const { return myQueuedBytesNow.load(std::memory_order_acquire); }
  /// Those bytes and perPacketCost for each packet waiting.
  long getQueuedHeld(long perPacketCost) const
  {
    return getQueuedBytes() + perPacketCost * getQueuedCount();
  }
  /// Whether the connection has been backed up for the time-out at now
  /// (see setBacklogTimeout), as sendData would find on a write that the
  /// socket does not take; logs then. For an owner that does not try to
  /// write to a connection it knows would take nothing.
  bool backedUpAt(const RyTime &now);

protected:
  // Whether the connection has been backed up for the time-out; logs then.
  bool backedUp();
  // Whether a line of the kind is logged now; leftOut gets the count text.
  bool allowLine(const char *kind, std::string *leftOut);
  // Counts bytes and packets coming (positive) or going (negative).
  void account(long bytes, int packets);

  RyMutex myDataMutex;
  bool myDetailedLogging = false;
  std::string myLogPrefix;
  int myCouldNotSendLevel; // a RyLog::LogLevel
  RySocket *mySocket = nullptr;
  std::list<RyNetPacket *> myPacketList;
  RyNetPacket *myPacket = nullptr;
  int myAlreadySent = 0;
  int myLength = 0;
  long myQueuedBytes = 0;
  // The queue's packets and bytes, for looks without the mutex (written
  // under it).
  std::atomic<int> myQueuedCountNow{0};
  std::atomic<long> myQueuedBytesNow{0};
  RyLogLimiter *myLogLimiter = nullptr;
  std::string myLogKey;
  std::atomic<long> *mySharedCount = nullptr;
  long myPerPacketCost = 0;
  double myBacklogTimeout = -1;
  // When the connection last took bytes, or the queue last became non-empty
  // (RyTime::totalMsec): the backlog clock runs only while something waits.
  std::atomic<long long> myLastSentMs{0};
};

#endif
