#include "RyNetPacketSenderTcp.h"

#include <cerrno>

#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RyNetPacket.h"
#include "RySocket.h"

RyNetPacketSenderTcp::RyNetPacketSenderTcp() : myCouldNotSendLevel(RyLog::Verbose)
{
  myDataMutex.setLogName("RyNetPacketSenderTcp::myDataMutex");
  myLastSentMs = RyTime().totalMsec();
}

RyNetPacketSenderTcp::~RyNetPacketSenderTcp()
{
  dropQueued();
}

void RyNetPacketSenderTcp::dropQueued()
{
  myDataMutex.lock();
  int count = 0;
  long bytes = 0;
  if (myPacket != nullptr)
  {
    ++count;
    bytes += myPacket->getLength();
    delete myPacket;
    myPacket = nullptr;
  }
  for (RyNetPacket *packet : myPacketList)
  {
    ++count;
    bytes += packet->getLength();
    delete packet;
  }
  myPacketList.clear();
  account(-bytes, -count);
  myDataMutex.unlock();
  std::string more;
  if (count > 0 && allowLine("packets dropped", &more))
    RyLog::log(RyLog::Normal, "Deleted %d packets of %ld bytes%s", count, bytes, more.c_str());
}

void RyNetPacketSenderTcp::setLogLimiter(RyLogLimiter *limiter, const std::string &key)
{
  myLogLimiter = limiter;
  myLogKey = key;
}

bool RyNetPacketSenderTcp::allowLine(const char *kind, std::string *leftOut)
{
  return RyLogLimiter::allowLine(myLogLimiter, std::string(kind) + " " + myLogKey, leftOut);
}

void RyNetPacketSenderTcp::setSharedCount(std::atomic<long> *total, long perPacketCost)
{
  myDataMutex.lock();
  // What is queued already moves from the old count to the new one.
  const long packets = static_cast<long>(myPacketList.size()) + (myPacket != nullptr ? 1 : 0);
  if (mySharedCount != nullptr)
    *mySharedCount -= myQueuedBytes + packets * myPerPacketCost;
  mySharedCount = total;
  myPerPacketCost = perPacketCost;
  if (mySharedCount != nullptr)
    *mySharedCount += myQueuedBytes + packets * myPerPacketCost;
  myDataMutex.unlock();
}

void RyNetPacketSenderTcp::account(long bytes, int packets)
{
  myQueuedBytes += bytes;
  myQueuedBytesNow.store(myQueuedBytes, std::memory_order_release);
  myQueuedCountNow.fetch_add(packets, std::memory_order_acq_rel);
  if (mySharedCount != nullptr)
    *mySharedCount += bytes + packets * myPerPacketCost;
}

void RyNetPacketSenderTcp::setSocket(RySocket *socket)
{
  myDataMutex.lock();
  mySocket = socket;
  myDataMutex.unlock();
}

void RyNetPacketSenderTcp::setLogPrefix(const char *prefix)
{
  myLogPrefix = prefix != nullptr ? prefix : "";
}

void RyNetPacketSenderTcp::setDetailedLogging(bool detailed)
{
  myDetailedLogging = detailed;
  myCouldNotSendLevel = detailed ? RyLog::Normal : RyLog::Verbose;
}

void RyNetPacketSenderTcp::queuePacket(RyNetPacket *packet, const char *logText)
{
  if (packet == nullptr)
    return;
  RyNetPacket *copy = packet->newCompactCopy();
  if (myDetailedLogging && packet->getCommand() < 256 && logText != nullptr && logText[0] != '\0')
    copy->setLogText(logText);
  else
    copy->setLogText("");
  myDataMutex.lock();
  // The backlog clock starts with the first packet that waits.
  if (myPacketList.empty() && myPacket == nullptr)
    myLastSentMs = RyTime().totalMsec();
  myPacketList.push_back(copy);
  account(copy->getLength(), 1);
  myDataMutex.unlock();
}

bool RyNetPacketSenderTcp::backedUp()
{
  return backedUpAt(RyTime());
}

bool RyNetPacketSenderTcp::backedUpAt(const RyTime &now)
{
  if (myBacklogTimeout < -0.0000001 || getQueuedCount() == 0)
    return false;
  const long long seconds = (now.totalMsec() - myLastSentMs.load()) / 1000;
  if (seconds <= 4 || seconds / 60.0 < myBacklogTimeout)
    return false;
  std::string more;
  if (allowLine("backed up", &more))
    RyLog::log(RyLog::Normal, "%sConnection to %s backed up for %g minutes and is being closed%s",
               myLogPrefix.c_str(), mySocket != nullptr ? mySocket->getIPString() : "",
               myBacklogTimeout, more.c_str());
  return true;
}

bool RyNetPacketSenderTcp::sendData(long maxBytes, long *writtenOut)
{
  long ignored = 0;
  long &written = writtenOut != nullptr ? *writtenOut : ignored;
  written = 0;
  // Nothing waits: no lock and no look at the clock (a packet queued on
  // another thread meanwhile goes at the next call).
  if (getQueuedCount() == 0)
    return true;
  const char *prefix = myLogPrefix.c_str();
  myDataMutex.lock();

  while (true)
  {
    if (myPacketList.empty() && myPacket == nullptr)
    {
      myDataMutex.unlock();
      return true;
    }
    if (myPacket == nullptr)
    {
      if (maxBytes >= 0 && written >= maxBytes)
      {
        myDataMutex.unlock();
        return true;
      }
      myPacket = myPacketList.front();
      myPacketList.pop_front();
      myAlreadySent = 0;
      myLength = myPacket->getLength();
      if (myDetailedLogging && myPacket->getCommand() < 256)
        RyLog::log(RyLog::Normal, "%s %s Starting sending tcp command %d", prefix,
                   myPacket->getLogText(), static_cast<int>(myPacket->getCommand()));
      if (myPacket->getCommand() == 0)
        RyLog::log(RyLog::Normal, "%sgetCommand is %d when it probably shouldn't be", prefix,
                   static_cast<int>(myPacket->getCommand()));
    }
    bool detailed = myDetailedLogging && myPacket->getCommand() < 256;
    int command = myPacket->getCommand();

    if (myLength < 0 || myLength > RyNetPacket::MAX_LENGTH || myLength > myPacket->getMaxLength())
    {
      RyLog::log(RyLog::Terse, "%sRyNetPacketSenderTcp: getLength for command %d packet is bad at %d",
                 prefix, command, myLength);
      account(-myPacket->getLength(), -1);
      delete myPacket;
      myPacket = nullptr;
      continue;
    }

    int ret = 0;
    errno = 0;
    if (mySocket != nullptr && mySocket->getFD() >= 0)
      ret = mySocket->write(myPacket->getBuf() + myAlreadySent,
                            static_cast<unsigned int>(myLength - myAlreadySent));
    int err = errno;

    if (ret > 0)
    {
      myLastSentMs = RyTime().totalMsec();
      myAlreadySent += ret;
      written += ret;
      if (myAlreadySent >= myLength)
      {
        if (detailed)
          RyLog::log(RyLog::Normal, "%s%sFinished sending tcp command %d", prefix,
                     myPacket->getLogText(), command);
        account(-myPacket->getLength(), -1);
        delete myPacket;
        myPacket = nullptr;
      }
      else if (detailed)
      {
        RyLog::log(RyLog::Normal, "%s%sContinue sending tcp command %d, sent %d", prefix,
                   myPacket->getLogText(), command, ret);
      }
      continue;
    }
    if (ret == 0)
    {
      if (backedUp())
      {
        myDataMutex.unlock();
        return false;
      }
      RyLog::log(static_cast<RyLog::LogLevel>(myCouldNotSendLevel),
                 "%s Couldn't send packet with command %d and length %d: No data could be sent "
                 "through socket (%d bytes sent until now).",
                 prefix, command, myLength, myAlreadySent);
      myDataMutex.unlock();
      return true;
    }
    if (backedUp())
    {
      myDataMutex.unlock();
      return false;
    }
    if (err == EAGAIN || err == EWOULDBLOCK)
    {
      if (detailed)
        RyLog::log(RyLog::Normal, "%s%sContinue sending tcp command %d, no data could be sent",
                   prefix, myPacket->getLogText(), command);
      myDataMutex.unlock();
      return true;
    }
    myDataMutex.unlock();
    // A peer that resets its connection makes this at will.
    std::string more;
    if (allowLine("write failed", &more))
      RyLog::log(RyLog::Normal,
                 "%sLinux failed write with error %d on packet %d with length of %d%s", prefix,
                 err, command, myLength, more.c_str());
    return false;
  }
}
