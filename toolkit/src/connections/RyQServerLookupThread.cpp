#include "RyQServerLookupThread.h"

RyQServerLookupThread::RyQServerLookupThread(const char *host, int port)
  : RyQThread("ServerLookupThread"), myHost(host != nullptr ? host : ""), myPort(port)
{
}

RyQServerLookupThread::~RyQServerLookupThread()
{
  // The lookup cannot be broken off: it is waited for.
  wait();
}

void RyQServerLookupThread::run()
{
  // Read by the owner only after finished(), which orders the write.
  myAddress = RyQServerAddress::lookUp(myHost.c_str(), myPort);
}

RyQServerAddress RyQServerLookupThread::address() const
{
  return isFinished() ? myAddress : RyQServerAddress();
}
