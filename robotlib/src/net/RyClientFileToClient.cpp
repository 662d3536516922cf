/*
 * Downloads one file at a time from a server into a local file. getFileFromDirectory records the
 * names, arms myDownloadWait and sends the request; handleReply then takes the packets, writes
 * their bytes to myFile and ends the download on a packet with no bytes. A download can also end
 * through an error, cancelDownload or checkTimeout, which runs as a cycle callback of the client.
 * An armed myDownloadWait marks a download as under way, and myDataMutex guards that state. Update
 * callbacks get the result code after the mutex is released.
 */
#include "RyClientFileToClient.h"

#include <cstring>
#include <vector>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RyNetPacket.h"
#include "RyUtil.h"

namespace
{
constexpr size_t TEXT_LENGTH = 2048;
}

RyClientFileToClient::RyClientFileToClient(RyClientBase *client)
  : myClient(client), myCallbacks("RyClientFileToClient::myCallbackMutex"),
    myGetFileCB(this, &RyClientFileToClient::netGetFile),
    myGetFileWithTimestampCB(this, &RyClientFileToClient::netGetFileWithTimestamp),
    myCycleCB(this, &RyClientFileToClient::checkTimeout)
{
  myDataMutex.setLogName("RyClientFileToClient::myDataMutex");
  if (myClient == nullptr)
    return;
  myClient->addHandler("getFile", &myGetFileCB);
  myClient->addHandler("getFileWithTimestamp", &myGetFileWithTimestampCB);
  myClient->addCycleCallback(&myCycleCB);
}

// The functors are members of this object, so the client must let go of them before they are
// destroyed.
RyClientFileToClient::~RyClientFileToClient()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler("getFile", &myGetFileCB);
  myClient->remHandler("getFileWithTimestamp", &myGetFileWithTimestampCB);
  myClient->removeCycleCallback(&myCycleCB);
}

// Joins the names with a slash and turns backslashes round: 'maps\old' and 'a.map' give
// 'maps/old/a.map'. A null directory adds nothing, while an empty one gives '/a.map'.
std::string RyClientFileToClient::buildWholeFileName(const char *directory, const char *fileName)
{
  std::string whole;
  if (directory != nullptr)
  {
    whole = directory;
    if (whole.empty() || (whole.back() != '/' && whole.back() != '\\'))
      whole += "/";
  }
  whole += fileName != nullptr ? fileName : "";
  for (char &c : whole)
    if (c == '\\')
      c = '/';
  return whole;
}

bool RyClientFileToClient::isAvailable()
{
  return myClient != nullptr &&
         (myClient->hasData("getFile") || myClient->hasData("getFileWithTimestamp"));
}

bool RyClientFileToClient::isTimestampAvailable()
{
  return myClient != nullptr && myClient->hasData("getFileWithTimestamp");
}

// Returns true once the request is sent, not when the file has arrived; the outcome comes later
// through the update callbacks. A false return invokes no callback.
bool RyClientFileToClient::getFileFromDirectory(const char *directory, const char *fileName,
                                                const char *clientFileName, bool isSetTimestamp)
{
  if (fileName == nullptr || clientFileName == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyClientFileToClient: NULL fileName ('%s') or clientFileName ('%s')",
               RyLog::escaped(fileName).c_str(), RyLog::escaped(clientFileName).c_str());
    return false;
  }
  if (!isAvailable())
  {
    RyLog::log(RyLog::Normal, "RyClientFileToClient::getFileFromDirectory: Tried to get file but "
                              "the server doesn't support it.");
    return false;
  }
  myDataMutex.lock();
  if (myDownloadWait.isArmed())
  {
    RyLog::log(RyLog::Terse,
               "RyClientFileToClient: already busy downloading a file '%s' cannot download '%s'",
               RyLog::escaped(myFileName).c_str(), RyLog::escaped(fileName).c_str());
    myDataMutex.unlock();
    return false;
  }
  myDirectory = directory != nullptr ? directory : "";
  myFileName = fileName;
  myClientFileName = clientFileName;
  myWholeFileName = buildWholeFileName(directory, fileName);
  myFile.abandon();

  RyNetPacket sending(32005);
  sending.writeString(myWholeFileName.c_str());
  sending.writeUInt16(0);
  const char *request = "getFile";
  // A server without timestamps still gets the plain request, so asking for them does not by
  // itself make the download fail.
  if (isSetTimestamp && isTimestampAvailable())
    request = "getFileWithTimestamp";
  else if (isSetTimestamp)
    RyLog::log(RyLog::Normal, "File timestamps are not available, using getFile");
  myReceivedBytes = 0;
  myStartedTime.setToNow();
  // Armed before the request goes out, because handleReply drops packets that come while no
  // download is armed.
  myDownloadWait.arm();
  myDataMutex.unlock();

  if (!myClient->requestOnce(request, &sending))
  {
    myDataMutex.lock();
    myDownloadWait.disarm();
    myCompletedTime.setToNow();
    myDataMutex.unlock();
    return false;
  }
  return true;
}

// The caller must hold myDataMutex and, after releasing it, pass the reason to myCallbacks itself.
void RyClientFileToClient::failLocked()
{
  myFile.abandon();
  myDownloadWait.disarm();
  myCompletedTime.setToNow();
}

void RyClientFileToClient::netGetFile(RyNetPacket *packet)
{
  handleReply(packet, false);
}

void RyClientFileToClient::netGetFileWithTimestamp(RyNetPacket *packet)
{
  handleReply(packet, true);
}

// A packet holds a 16-bit return code, the file name, a 32-bit byte count, a 32-bit timestamp in
// the timestamp variant, and then the data. The reads below must keep this order.
void RyClientFileToClient::handleReply(RyNetPacket *packet, bool isTimestamp)
{
  if (packet == nullptr || packet->getDataLength() == 0)
    return;
  char name[TEXT_LENGTH];
  myDataMutex.lock();
  uint16_t ret = packet->readUInt16();
  packet->bufToStr(name, sizeof(name));
  // myWholeFileName has forward slashes only, so the server's name needs the same form before the
  // two are compared.
  for (char *c = name; *c != '\0'; ++c)
    if (*c == '\\')
      *c = '/';
  if (!myDownloadWait.isArmed() || RyUtil::compareNoCase(name, myWholeFileName.c_str()) != 0)
  {
    // Only packets of the download under way keep it from timing out: a
    // server that names other files without end must not keep it waiting
    // for ever (nor fill the log).
    long leftOut = 0;
    if (myForeignLog.allow(&leftOut))
      RyLog::log(RyLog::Normal,
                 "Got data for a file ('%s') we don't want (we want '%s') (ret %d)%s",
                 RyLog::escaped(name).c_str(),
                 myDownloadWait.isArmed() ? RyLog::escaped(myWholeFileName).c_str() : "", ret,
                 RyLogLimiter::leftOutText(leftOut).c_str());
    myDataMutex.unlock();
    return;
  }
  myDownloadWait.touch();
  int code = 0;
  bool done = false;
  if (ret != 0)
  {
    RyLog::log(RyLog::Normal, "RyClientFileToClient: Bad return %d on file %s", ret,
               RyLog::escaped(name).c_str());
    failLocked();
    code = ret;
    done = true;
  }
  // The local file is opened on the first good packet, so a refusal by the server leaves it
  // unopened. An empty file works too: its first packet opens it and, with a count of zero,
  // commits it.
  if (!done && !myFile.isOpen())
  {
    RyLog::log(RyLog::Verbose, "Getting file %s", RyLog::escaped(name).c_str());
    if (!myFile.open(myClientFileName.c_str()))
    {
      RyLog::log(RyLog::Normal, "Can't open '%s' to put file into",
                 RyLog::escaped(myClientFileName).c_str());
      failLocked();
      code = RETURN_CANNOT_OPEN;
      done = true;
    }
  }
  if (!done)
  {
    uint32_t numBytes = packet->readUInt32();
    int32_t timestamp = isTimestamp ? packet->readInt32() : -1;
    // The count comes from the peer: it must match what the packet holds.
    int left = packet->getDataLength() - packet->getDataReadLength();
    // With 100 data bytes and 40 read, left is 60, so an announced 61 is refused. A negative left
    // counts as zero, as the cast would turn it into a huge number.
    if (!packet->isValid() || numBytes > static_cast<uint32_t>(left < 0 ? 0 : left))
    {
      RyLog::log(RyLog::Normal, "RyClientFileToClient: Bad reply for file %s (%u bytes announced)",
                 RyLog::escaped(name).c_str(), numBytes);
      failLocked();
      code = RETURN_BAD_REPLY;
      done = true;
    }
    else if (numBytes == 0)
    {
      // A count of zero marks the end of the file. Plain getFile has no timestamp and passes -1
      // instead.
      bool committed = myFile.commit(isTimestamp ? static_cast<time_t>(timestamp) : -1);
      myDownloadWait.disarm();
      myCompletedTime.setToNow();
      if (committed)
        RyLog::log(RyLog::Normal, "Received file %s", RyLog::escaped(name).c_str());
      else
        RyLog::log(RyLog::Normal, "RyClientFileToClient: Could not write '%s' (%s)",
                   RyLog::escaped(myClientFileName).c_str(), std::strerror(myFile.getError()));
      code = committed ? 0 : RETURN_WRITE_FAILED;
      done = true;
    }
    else if (myMaxFileSize > 0 && myReceivedBytes + numBytes > myMaxFileSize)
    {
      // An endless reply must not fill the disk.
      RyLog::log(RyLog::Normal,
                 "RyClientFileToClient: Refused file %s: it passed the size limit of %llu bytes",
                 RyLog::escaped(name).c_str(), static_cast<unsigned long long>(myMaxFileSize));
      // With a limit of 1000 and 900 bytes received, a packet of 100 still passes and one of 101
      // ends up here.
      failLocked();
      code = RETURN_TOO_LARGE;
      done = true;
    }
    else
    {
      if (RyLog::isLogged(RyLog::Verbose))
        RyLog::log(RyLog::Verbose, "Got %d bytes of file '%s'", static_cast<int>(numBytes),
                   RyLog::escaped(name).c_str());
      myReceivedBytes += numBytes;
      const char *data = packet->getBuf() + packet->getReadLength();
      packet->setReadLength(static_cast<uint16_t>(packet->getReadLength() + numBytes));
      if (!myFile.write(data, numBytes))
      {
        RyLog::log(RyLog::Normal, "RyClientFileToClient: Could not write '%s' (%s)",
                   RyLog::escaped(myClientFileName).c_str(), std::strerror(myFile.getError()));
        failLocked();
        code = RETURN_WRITE_FAILED;
        done = true;
      }
    }
  }
  myDataMutex.unlock();
  // Invoked without the mutex, so that a callback may call back into this object, for instance to
  // start the next file. A packet that merely adds data reports nothing.
  if (done)
    myCallbacks.invoke(code);
}

// Nothing is sent to the server; packets still on their way are dropped by handleReply because the
// wait is no longer armed.
void RyClientFileToClient::cancelDownload()
{
  myDataMutex.lock();
  if (!myDownloadWait.isArmed())
  {
    myDataMutex.unlock();
    return;
  }
  RyLog::log(RyLog::Normal, "RyClientFileToClient: Cancelled download of %s",
             RyLog::escaped(myWholeFileName).c_str());
  failLocked();
  myDataMutex.unlock();
  myCallbacks.invoke(static_cast<int>(RETURN_CANCELLED));
}

// The limit applies to the gap between packets, as handleReply restarts the wait with each one
// that names the wanted file.
void RyClientFileToClient::checkTimeout()
{
  myDataMutex.lock();
  if (!myDownloadWait.hasRunOut())
  {
    myDataMutex.unlock();
    return;
  }
  RyLog::log(RyLog::Normal, "RyClientFileToClient: No data for %s within %d ms, failing get.",
             RyLog::escaped(myWholeFileName).c_str(), myDownloadWait.getTimeout());
  failLocked();
  myDataMutex.unlock();
  myCallbacks.invoke(static_cast<int>(RETURN_TIMED_OUT));
}

void RyClientFileToClient::setClock(std::function<long long()> msClock)
{
  myDataMutex.lock();
  // Copied here first, since the next line moves msClock away.
  myForeignLog.setClock(msClock);
  myDownloadWait.setClock(std::move(msClock));
  myDataMutex.unlock();
}

void RyClientFileToClient::setTimeout(int msecs)
{
  myDataMutex.lock();
  myDownloadWait.setTimeout(msecs);
  myDataMutex.unlock();
}

// Zero turns the limit off. A new value also applies to a download under way, from its next
// packet.
void RyClientFileToClient::setMaxFileSize(uint64_t bytes)
{
  myDataMutex.lock();
  myMaxFileSize = bytes;
  myDataMutex.unlock();
}

uint64_t RyClientFileToClient::getMaxFileSize()
{
  myDataMutex.lock();
  uint64_t ret = myMaxFileSize;
  myDataMutex.unlock();
  return ret;
}

bool RyClientFileToClient::isTransferring()
{
  myDataMutex.lock();
  bool ret = myDownloadWait.isArmed();
  myDataMutex.unlock();
  return ret;
}

std::string RyClientFileToClient::getDirectory()
{
  myDataMutex.lock();
  std::string ret = myDirectory;
  myDataMutex.unlock();
  return ret;
}

std::string RyClientFileToClient::getFileName()
{
  myDataMutex.lock();
  std::string ret = myFileName;
  myDataMutex.unlock();
  return ret;
}

std::string RyClientFileToClient::getClientFileName()
{
  myDataMutex.lock();
  std::string ret = myClientFileName;
  myDataMutex.unlock();
  return ret;
}

RyTime RyClientFileToClient::getLastStartedTime()
{
  myDataMutex.lock();
  RyTime ret = myStartedTime;
  myDataMutex.unlock();
  return ret;
}

// Set on success and also on failure, cancelling, timeout or a request that could not be sent, so
// it does not prove that a file arrived.
RyTime RyClientFileToClient::getLastCompletedTime()
{
  myDataMutex.lock();
  RyTime ret = myCompletedTime;
  myDataMutex.unlock();
  return ret;
}

// The functor gets 0 for a stored file, the server's own code if that was not zero, or one of the
// RETURN_ values.
void RyClientFileToClient::addUpdateCallback(RyFunctor1<int> *functor, int position)
{
  myCallbacks.add(functor, position, "RyClientFileToClient::addUpdateCallback: Invalid position.");
}

void RyClientFileToClient::removeUpdateCallback(RyFunctor1<int> *functor)
{
  myCallbacks.remove(functor);
}
