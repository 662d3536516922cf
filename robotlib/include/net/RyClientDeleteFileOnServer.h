#ifndef RYCLIENTDELETEFILEONSERVER_H
#define RYCLIENTDELETEFILEONSERVER_H

#include <string>

#include "RyClientIdleTimeout.h"
#include "RyFunctor.h"
#include "RyMutex.h"
#include "RyOrderedCallbacks.h"
#include "RyTime.h"

class RyClientBase;
class RyNetPacket;

/// Asks a robot server to delete one file at a time. The update callbacks
/// get the server's return code (0 deleted), or
/// RyClientFileToClient::RETURN_TIMED_OUT when no reply arrives within the
/// time-out; they run in the thread of the connection's cycle.
class RyClientDeleteFileOnServer
{
public:
  explicit RyClientDeleteFileOnServer(RyClientBase *client);
  virtual ~RyClientDeleteFileOnServer();
  RyClientDeleteFileOnServer(const RyClientDeleteFileOnServer &) = delete;
  RyClientDeleteFileOnServer &operator=(const RyClientDeleteFileOnServer &) = delete;

  bool isAvailable();
  /// Sends the request; directory may be null.
  bool deleteFileFromDirectory(const char *directory, const char *fileName);
  bool isDeleting();
  std::string getDirectory();
  std::string getFileName();
  RyTime getLastStartedTime();
  /// Milliseconds to wait for the reply (30 s; 0 or less: no limit).
  void setTimeout(int msecs);

  void addUpdateCallback(RyFunctor1<int> *functor, int position = 2);
  void removeUpdateCallback(RyFunctor1<int> *functor);

  void netDeleteFile(RyNetPacket *packet);
  void checkTimeout();

protected:
  RyClientBase *myClient;
  /// Armed while a deletion waits for its reply.
  RyClientIdleTimeout myReplyWait{30000};
  std::string myDirectory;
  std::string myFileName;
  std::string myWholeFileName;
  RyTime myStartedTime;
  RyMutex myDataMutex;
  RyOrderedCallbacks<RyFunctor1<int>> myCallbacks;
  RyFunctor1C<RyClientDeleteFileOnServer, RyNetPacket *> myDeleteFileCB;
  RyFunctorC<RyClientDeleteFileOnServer> myCycleCB;
};

#endif
