#include "RyQServerLookupThread.h"

#include <string>

RyQServerLookupThread::RyQServerLookupThread(const char *host, int port)
  : RyQServerLookupThread([host = std::string(host != nullptr ? host : ""), port] {
      return RyQServerAddress::lookUp(host.c_str(), port);
    })
{
}

RyQServerLookupThread::RyQServerLookupThread(Lookup lookup)
  : RyQThread("ServerLookupThread"), myLookup(std::move(lookup))
{
}

RyQServerLookupThread::~RyQServerLookupThread()
{
  // The lookup cannot be broken off: it is waited for.
  wait();
}

void RyQServerLookupThread::run()
{
  // Read by the owner only once the thread has finished, which orders the
  // write.
  if (myLookup)
    myAddress = myLookup();
}

RyQServerAddress RyQServerLookupThread::address() const
{
  return isFinished() ? myAddress : RyQServerAddress();
}
