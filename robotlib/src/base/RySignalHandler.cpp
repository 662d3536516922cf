#include "RySignalHandler.h"

#include <signal.h>

void RySignalHandler::blockCommonThisThread()
{
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGPIPE);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGQUIT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_SETMASK, &set, nullptr);
}

void RySignalHandler::blockAllThisThread()
{
  sigset_t set;
  sigfillset(&set);
  pthread_sigmask(SIG_SETMASK, &set, nullptr);
}
