#ifndef LOGRESET_H
#define LOGRESET_H

#include <cstdlib>
#include <cstring>

#include "RyLog.h"

/// Puts the logger back as a program starts it: standard output at Normal,
/// no file, no application-manager mode, the configuration mirrors at their
/// first values and no "RYLOG_LEVEL" in the environment. Tests that call
/// init or read a log configuration call this before and after.
inline void resetLogToStart()
{
  RyLog::close();
  unsetenv("RYLOG_LEVEL");
  RyLog::init(RyLog::StdOut, RyLog::Normal);
  RyLog::ourUseFeskBehavior = false;
  RyLog::ourFeskPrefix.clear();
  RyLog::ourFeskLogSize = 0;
  RyLog::ourCharsLogged = 0;
  RyLog::ourConfigLogType = RyLog::StdOut;
  RyLog::ourConfigLogLevel = RyLog::Normal;
  strcpy(RyLog::ourConfigFileName, "log.txt");
  RyLog::ourConfigLogTime = false;
  RyLog::ourConfigAlsoPrint = false;
  strcpy(RyLog::ourFeskConfigLogLevel, "Normal");
  RyLog::ourFeskConfigLogSize = 10;
}

#endif
