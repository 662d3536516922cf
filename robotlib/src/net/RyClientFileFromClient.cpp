#include "RyClientFileFromClient.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <sys/stat.h>

#include "RyClientBase.h"
#include "RyClientFileToClient.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyUtil.h"

namespace
{
constexpr size_t TEXT_LENGTH = 2048;
// Chunks a straight upload lets wait in the connection's send queue: enough
// to keep the socket busy without holding the whole file in memory.
constexpr int MAX_QUEUED_CHUNKS = 32;
const char *const PUT_REQUESTS[] = {"putFile", "putFileInterleaved", "putFileWithTimestamp",
                                    "putFileWithTimestampInterleaved"};
}

RyClientFileFromClient::RyClientFileFromClient(RyClientBase *client)
  : myClient(client), myCallbacks("RyClientFileFromClient::myCallbackMutex"),
    myPutFileCB(this, &RyClientFileFromClient::netPutFile),
    myCycleCB(this, &RyClientFileFromClient::checkTimeout)
{
  myDataMutex.setLogName("RyClientFileFromClient::myDataMutex");
  if (myClient == nullptr)
    return;
  for (const char *name : PUT_REQUESTS)
    myClient->addHandler(name, &myPutFileCB);
  myClient->addCycleCallback(&myCycleCB);
}

RyClientFileFromClient::~RyClientFileFromClient()
{
  if (myClient == nullptr)
    return;
  for (const char *name : PUT_REQUESTS)
    myClient->remHandler(name, &myPutFileCB);
  myClient->removeCycleCallback(&myCycleCB);
}

bool RyClientFileFromClient::isAvailable()
{
  if (myClient == nullptr)
    return false;
  for (const char *name : PUT_REQUESTS)
    if (myClient->hasData(name))
      return true;
  return false;
}

bool RyClientFileFromClient::isInterleavedAvailable()
{
  return myClient != nullptr && myClient->hasData("putFileInterleaved");
}

bool RyClientFileFromClient::isFullPaceAvailable()
{
  return myClient != nullptr && myClient->hasData("putFile");
}

bool RyClientFileFromClient::sendPacket(RyNetPacket *packet)
{
  return myClient->requestOnce(myCommandName.c_str(), packet, true);
}

bool RyClientFileFromClient::sendStep(RyNetPacket *packet, uint16_t code,
                                      const std::string &wholeName, const char *data,
                                      size_t length)
{
  packet->empty();
  packet->writeUInt16(code);
  packet->writeString(wholeName.c_str());
  if (code == 1)
  {
    packet->writeUInt32(static_cast<uint32_t>(length));
    packet->writeBytes(data, static_cast<int>(length));
  }
  return sendPacket(packet);
}

bool RyClientFileFromClient::putFileToDirectory(const char *directory, const char *fileName,
                                                const char *clientFileName,
                                                TransferPace transferPace, bool isSetTimestamp)
{
  if (fileName == nullptr || fileName[0] == '\0' || clientFileName == nullptr ||
      clientFileName[0] == '\0')
  {
    RyLog::log(RyLog::Terse,
               "RyClientFileFromClient: NULL or empty fileName ('%s') or clientFileName ('%s')",
               RyLog::escaped(fileName).c_str(), RyLog::escaped(clientFileName).c_str());
    return false;
  }
  if (myClient == nullptr)
    return false;
  myDataMutex.lock();
  if (myUploadWait.isArmed())
  {
    RyLog::log(RyLog::Terse,
               "RyClientFileFromClient: already busy uploading a file '%s' cannot upload '%s'",
               RyLog::escaped(myFileName).c_str(), RyLog::escaped(fileName).c_str());
    myDataMutex.unlock();
    return false;
  }
  bool full = transferPace == PACE_EITHER || transferPace == PACE_FULL;
  bool interleaved = transferPace == PACE_EITHER || transferPace == PACE_INTERLEAVED;
  const char *chosen = nullptr;
  if (isSetTimestamp)
  {
    if (full && myClient->hasData("putFileWithTimestamp"))
      chosen = "putFileWithTimestamp";
    else if (interleaved && myClient->hasData("putFileWithTimestampInterleaved"))
      chosen = "putFileWithTimestampInterleaved";
  }
  else
  {
    if (full && myClient->hasData("putFile"))
      chosen = "putFile";
    else if (interleaved && myClient->hasData("putFileInterleaved"))
      chosen = "putFileInterleaved";
  }
  if (chosen == nullptr)
  {
    RyLog::log(RyLog::Normal,
               "RyClientFileFromClient::putFileToDirectory: Tried to put file but the server "
               "doesn't support it (or doesn't support it at the speed requested).");
    myDataMutex.unlock();
    return false;
  }
  myCommandName = chosen;
  myIsInterleaved = std::strstr(chosen, "Interleaved") != nullptr;
  myIsTimestamp = isSetTimestamp;
  myReadyForNextPacket = false;
  myDirectory = directory != nullptr ? directory : "";
  myFileName = fileName;
  myClientFileName = clientFileName;
  myWholeFileName = RyClientFileToClient::buildWholeFileName(directory, fileName);
  myIsSending = true;
  myStartedTime.setToNow();
  myUploadWait.arm();
  FILE *file = RyUtil::openFile(myClientFileName.c_str(), "rb");
  if (file == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyClientFileFromClient::putFile: can't open file '%s'",
               RyLog::escaped(myClientFileName).c_str());
    myUploadWait.disarm();
    myIsSending = false;
    myDataMutex.unlock();
    return false;
  }
  std::string wholeName = myWholeFileName;

  // The start goes out before the mutex is released, so that a cancel can
  // never overtake it.
  RyNetPacket sending(32005);
  sending.writeUInt16(0);
  sending.writeString(wholeName.c_str());
  if (myIsTimestamp)
  {
    struct stat info;
    time_t modified = fstat(fileno(file), &info) == 0 ? info.st_mtime : time(nullptr);
    sending.writeInt32(static_cast<int32_t>(modified));
  }
  bool ok = sendPacket(&sending);
  myDataMutex.unlock();
  RyLog::log(RyLog::Normal, "Starting send of file %s", RyLog::escaped(wholeName).c_str());

  std::vector<char> chunk(CHUNK_SIZE);
  char *buffer = chunk.data();
  size_t got = 0;
  while (ok)
  {
    got = fread(buffer, 1, CHUNK_SIZE, file);
    if (got != static_cast<size_t>(CHUNK_SIZE))
      break;
    if (!waitToSend())
    {
      ok = false;
      break;
    }
    ok = sendStep(&sending, 1, wholeName, buffer, got);
  }
  bool readFailed = ok && ferror(file) != 0;
  fclose(file);

  if (ok && readFailed)
  {
    RyLog::log(RyLog::Normal, "RyClientFileFromClient: Could not read file %s",
               RyLog::escaped(myClientFileName).c_str());
    sendStep(&sending, 3, wholeName);
    ok = false;
  }
  if (ok)
  {
    ok = sendStep(&sending, 1, wholeName, buffer, got);
    ok = ok && sendStep(&sending, 2, wholeName);
    if (ok)
      RyLog::log(RyLog::Normal, "Sent all of file %s", RyLog::escaped(wholeName).c_str());
  }

  myDataMutex.lock();
  myIsSending = false;
  myUploadWait.touch();
  if (!ok)
    myUploadWait.disarm();
  myDataMutex.unlock();
  return ok;
}

bool RyClientFileFromClient::waitToSend()
{
  myDataMutex.lock();
  myUploadWait.touch();
  myDataMutex.unlock();
  for (;;)
  {
    myDataMutex.lock();
    if (!myUploadWait.isArmed())
    {
      myDataMutex.unlock();
      RyLog::log(RyLog::Normal,
                 "RyFileFromClient::putFileToDirectory: Put was cancelled or failed.");
      return false;
    }
    bool go;
    if (myIsInterleaved)
    {
      go = myReadyForNextPacket;
      myReadyForNextPacket = false;
    }
    else
      go = myClient->getTcpQueuedCount() < MAX_QUEUED_CHUNKS ||
           myClient->getState() != RyClientBase::STATE_CONNECTED;
    if (go)
    {
      myDataMutex.unlock();
      return true;
    }
    if (myUploadWait.hasRunOut())
    {
      const int timeout = myUploadWait.getTimeout();
      myUploadWait.disarm();
      myDataMutex.unlock();
      RyLog::log(RyLog::Normal,
                 "RyFileFromClient::putFileToDirectory: No return from client within %d ms, "
                 "failing put.",
                 timeout);
      return false;
    }
    myDataMutex.unlock();
    RyUtil::sleep(1);
  }
}

void RyClientFileFromClient::cancelUpload()
{
  myDataMutex.lock();
  if (!myUploadWait.isArmed())
  {
    myDataMutex.unlock();
    return;
  }
  myUploadWait.disarm();
  bool afterSending = !myIsSending;
  RyNetPacket sending(32005);
  sendStep(&sending, 3, myWholeFileName);
  RyLog::log(RyLog::Normal, "RyClientFileFromClient: Cancelled upload of %s",
             RyLog::escaped(myWholeFileName).c_str());
  myDataMutex.unlock();
  // While sending, the false result of putFileToDirectory tells the caller.
  if (afterSending)
    myCallbacks.invoke(static_cast<int>(RyClientFileToClient::RETURN_CANCELLED));
}

void RyClientFileFromClient::netPutFile(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  char name[TEXT_LENGTH];
  myDataMutex.lock();
  if (!myUploadWait.isArmed())
  {
    myDataMutex.unlock();
    return;
  }
  uint16_t ret = packet->readUInt16();
  packet->bufToStr(name, sizeof(name));
  myUploadWait.touch();
  if (myIsInterleaved && ret == 10)
  {
    myReadyForNextPacket = true;
    myDataMutex.unlock();
    return;
  }
  myUploadWait.disarm();
  myDataMutex.unlock();
  myCallbacks.invoke(static_cast<int>(ret));
}

void RyClientFileFromClient::checkTimeout()
{
  myDataMutex.lock();
  // While sending, the sending watches the time-out itself.
  if (myIsSending || !myUploadWait.hasRunOut())
  {
    myDataMutex.unlock();
    return;
  }
  myUploadWait.disarm();
  RyLog::log(RyLog::Normal, "RyClientFileFromClient: No outcome for %s within %d ms",
             RyLog::escaped(myWholeFileName).c_str(), myUploadWait.getTimeout());
  myDataMutex.unlock();
  myCallbacks.invoke(static_cast<int>(RyClientFileToClient::RETURN_TIMED_OUT));
}

void RyClientFileFromClient::setTimeout(int msecs)
{
  myDataMutex.lock();
  myUploadWait.setTimeout(msecs);
  myDataMutex.unlock();
}

bool RyClientFileFromClient::isUploading()
{
  myDataMutex.lock();
  bool ret = myUploadWait.isArmed();
  myDataMutex.unlock();
  return ret;
}

std::string RyClientFileFromClient::getDirectory()
{
  myDataMutex.lock();
  std::string ret = myDirectory;
  myDataMutex.unlock();
  return ret;
}

std::string RyClientFileFromClient::getFileName()
{
  myDataMutex.lock();
  std::string ret = myFileName;
  myDataMutex.unlock();
  return ret;
}

std::string RyClientFileFromClient::getClientFileName()
{
  myDataMutex.lock();
  std::string ret = myClientFileName;
  myDataMutex.unlock();
  return ret;
}

RyTime RyClientFileFromClient::getLastStartedTime()
{
  myDataMutex.lock();
  RyTime ret = myStartedTime;
  myDataMutex.unlock();
  return ret;
}

void RyClientFileFromClient::addUpdateCallback(RyFunctor1<int> *functor, int position)
{
  myCallbacks.add(functor, position,
                  "RyClientFileFromClient::addUpdateCallback: Invalid position.");
}

void RyClientFileFromClient::removeUpdateCallback(RyFunctor1<int> *functor)
{
  myCallbacks.remove(functor);
}
