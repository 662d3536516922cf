#ifndef RYDAEMONIZER_H
#define RYDAEMONIZER_H

#include "RyArgumentParser.h"
#include "RyFunctor.h"

/// Turns the program into a background process when its command line asks
/// for it ("-daemonize" or "-d").
class RyDaemonizer
{
public:
  RyDaemonizer(int *argc, char **argv);
  ~RyDaemonizer();

  /// Daemonizes when the command line asks for it; true otherwise.
  bool daemonizeIfAsked();
  /// Forks: the parent prints "Daemon started" and exits with status 0; the
  /// child detaches its standard output and error and answers true.  False
  /// when the fork fails.
  bool daemonizeNow();
  bool isDaemonized() const { return myIsDaemonized; }
  /// Logs the options this class understands.
  void logOptions() const;

private:
  RyArgumentParser myParser;
  bool myIsDaemonized;
  RyConstFunctorC<RyDaemonizer> myLogOptionsCB;
};

#endif
