#include "RyClientDeleteFileOnServer.h"

#include "RyClientBase.h"
#include "RyClientFileToClient.h"
#include "RyLog.h"
#include "RyNetPacket.h"

RyClientDeleteFileOnServer::RyClientDeleteFileOnServer(RyClientBase *client)
  : myClient(client), myCallbacks("RyClientDeleteFileOnServer::myCallbackMutex"),
    myDeleteFileCB(this, &RyClientDeleteFileOnServer::netDeleteFile),
    myCycleCB(this, &RyClientDeleteFileOnServer::checkTimeout)
{
  myDataMutex.setLogName("RyClientDeleteFileOnServer::myDataMutex");
  if (myClient == nullptr)
    return;
  myClient->addHandler("deleteFile", &myDeleteFileCB);
  myClient->addCycleCallback(&myCycleCB);
}

RyClientDeleteFileOnServer::~RyClientDeleteFileOnServer()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler("deleteFile", &myDeleteFileCB);
  myClient->removeCycleCallback(&myCycleCB);
}

bool RyClientDeleteFileOnServer::isAvailable()
{
  return myClient != nullptr && myClient->hasData("deleteFile");
}

bool RyClientDeleteFileOnServer::deleteFileFromDirectory(const char *directory,
                                                         const char *fileName)
{
  if (fileName == nullptr || fileName[0] == '\0')
  {
    RyLog::log(RyLog::Terse, "RyClientDeleteFileOnServer: NULL or empty fileName ('%s')",
               RyLog::escaped(fileName).c_str());
    return false;
  }
  if (!isAvailable())
  {
    RyLog::log(RyLog::Normal, "RyClientDeleteFileOnServer::deleteFileFromDirectory: Tried to "
                              "delete file but the server doesn't support it.");
    return false;
  }
  myDataMutex.lock();
  if (myReplyWait.isArmed())
  {
    RyLog::log(RyLog::Terse,
               "RyClientDeleteFileOnServer: already busy deleting a file '%s' cannot delete '%s'",
               RyLog::escaped(myFileName).c_str(), RyLog::escaped(fileName).c_str());
    myDataMutex.unlock();
    return false;
  }
  myDirectory = directory != nullptr ? directory : "";
  myFileName = fileName;
  myWholeFileName = RyClientFileToClient::buildWholeFileName(directory, fileName);
  myStartedTime.setToNow();
  myReplyWait.arm();
  std::string wholeName = myWholeFileName;
  myDataMutex.unlock();

  if (!myClient->requestOnceWithText("deleteFile", wholeName.c_str()))
  {
    myDataMutex.lock();
    myReplyWait.disarm();
    myDataMutex.unlock();
    return false;
  }
  RyLog::log(RyLog::Normal, "Requested delete of file %s", RyLog::escaped(wholeName).c_str());
  return true;
}

void RyClientDeleteFileOnServer::netDeleteFile(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  myDataMutex.lock();
  if (!myReplyWait.isArmed())
  {
    myDataMutex.unlock();
    return;
  }
  uint16_t ret = packet->readUInt16();
  myReplyWait.disarm();
  myDataMutex.unlock();
  myCallbacks.invoke(static_cast<int>(ret));
}

void RyClientDeleteFileOnServer::checkTimeout()
{
  myDataMutex.lock();
  if (!myReplyWait.hasRunOut())
  {
    myDataMutex.unlock();
    return;
  }
  myReplyWait.disarm();
  RyLog::log(RyLog::Normal, "RyClientDeleteFileOnServer: No reply for %s within %d ms",
             RyLog::escaped(myWholeFileName).c_str(), myReplyWait.getTimeout());
  myDataMutex.unlock();
  myCallbacks.invoke(static_cast<int>(RyClientFileToClient::RETURN_TIMED_OUT));
}

void RyClientDeleteFileOnServer::setTimeout(int msecs)
{
  myDataMutex.lock();
  myReplyWait.setTimeout(msecs);
  myDataMutex.unlock();
}

bool RyClientDeleteFileOnServer::isDeleting()
{
  myDataMutex.lock();
  bool ret = myReplyWait.isArmed();
  myDataMutex.unlock();
  return ret;
}

std::string RyClientDeleteFileOnServer::getDirectory()
{
  myDataMutex.lock();
  std::string ret = myDirectory;
  myDataMutex.unlock();
  return ret;
}

std::string RyClientDeleteFileOnServer::getFileName()
{
  myDataMutex.lock();
  std::string ret = myFileName;
  myDataMutex.unlock();
  return ret;
}

RyTime RyClientDeleteFileOnServer::getLastStartedTime()
{
  myDataMutex.lock();
  RyTime ret = myStartedTime;
  myDataMutex.unlock();
  return ret;
}

void RyClientDeleteFileOnServer::addUpdateCallback(RyFunctor1<int> *functor, int position)
{
  myCallbacks.add(functor, position,
                  "RyClientDeleteFileOnServer::addUpdateCallback: Invalid position.");
}

void RyClientDeleteFileOnServer::removeUpdateCallback(RyFunctor1<int> *functor)
{
  myCallbacks.remove(functor);
}
