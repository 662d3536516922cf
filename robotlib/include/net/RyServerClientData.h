#ifndef RYSERVERCLIENTDATA_H
#define RYSERVERCLIENTDATA_H

#include <cstdint>

#include "RyNetPacket.h"
#include "RyTime.h"

class RyServerData;

/// One client's request for a data at an interval: the data (not owned),
/// the interval in ms (-1: only when broadcast), a copy of the request with
/// its arguments, and when it was last sent.
class RyServerClientData
{
public:
  /// Copies the packet; its read position must stand at the arguments.
  RyServerClientData(RyServerData *serverData, long mSec, RyNetPacket *packet);
  ~RyServerClientData() = default;
  RyServerClientData(const RyServerClientData &) = delete;
  RyServerClientData &operator=(const RyServerClientData &) = delete;

  RyServerData *getServerData() const { return myServerData; }
  long getMSec() const { return myMSec; }
  void setMSec(long mSec) { myMSec = mSec; }
  /// The stored request, read position back at its arguments, so that a
  /// handler reads the same arguments every time.
  RyNetPacket *getPacket();
  /// Stores a copy of a new request and its read position; the command
  /// becomes that of the data.
  void setPacket(RyNetPacket *packet);
  RyTime getLastSent() const { return myLastSent; }
  void setLastSentToNow() { myLastSent.setToNow(); }

protected:
  RyServerData *myServerData;
  long myMSec;
  RyNetPacket myPacket;
  uint16_t myReadLength = 0;
  RyTime myLastSent;
};

#endif
