#include "RyDaemonizer.h"

#include "RyLog.h"
#include "Umbo.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

RyDaemonizer::RyDaemonizer(int *argc, char **argv)
    : myParser(argc, argv), myIsDaemonized(false),
      myLogOptionsCB(this, &RyDaemonizer::logOptions)
{
  Umbo::addLogOptionsCB(&myLogOptionsCB, 50);
}

RyDaemonizer::~RyDaemonizer()
{
  Umbo::removeLogOptionsCB(&myLogOptionsCB);
}

bool RyDaemonizer::daemonizeIfAsked()
{
  if (myParser.takeFlag("-daemonize") || myParser.takeFlag("-d"))
    return daemonizeNow();
  return true;
}

bool RyDaemonizer::daemonizeNow()
{
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0)
  {
    printf("Can't fork");
    fflush(stdout);
    RyLog::log(RyLog::Terse, "RyDaemonizer: Can't fork");
    return false;
  }
  if (pid > 0)
  {
    printf("Daemon started\n");
    fflush(stdout);
    exit(0);
  }

  myIsDaemonized = true;
  // The daemon keeps no terminal, but its standard streams stay valid: they
  // are pointed at /dev/null, so a log that still writes to them (and any
  // other output) goes nowhere instead of into a closed stream.
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull >= 0)
  {
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    if (devNull != STDOUT_FILENO && devNull != STDERR_FILENO)
      close(devNull);
  }
  else if (RyLog::ourType == RyLog::StdOut || RyLog::ourType == RyLog::StdErr)
  {
    // Without /dev/null the streams stay as they are, but the log no longer
    // writes to them.
    RyLog::init(RyLog::None, RyLog::ourLevel);
  }
  return true;
}

void RyDaemonizer::logOptions() const
{
  RyLog::log(RyLog::Terse, "Options for Daemonizing:");
  RyLog::log(RyLog::Terse, "-daemonize");
  RyLog::log(RyLog::Terse, "-d");
  RyLog::log(RyLog::Terse, "%s", "");
}
