#ifndef RYLOG_H
#define RYLOG_H

#include <cstdio>
#include <string>

#include "RyFunctor.h"
#include "RyMutex.h"

class RyConfig;

/// The one logger of the system: a static class through which every layer
/// writes printf-style lines at one of three levels, to standard output,
/// standard error, a file, a console hook or nowhere. Each line is flushed at
/// once. Outside text (names, paths, peer messages) is always passed as a
/// "%s" argument, never as the format; the compiler checks the formats.
class RyLog
{
public:
  enum LogType
  {
    StdOut = 0,  ///< standard output
    StdErr = 1,  ///< standard error
    File = 2,    ///< a file opened for writing
    Quillet = 3, ///< a console hook installed by an embedding console
    None = 4     ///< no output
  };

  enum LogLevel
  {
    Terse = 0,  ///< always of interest; errors
    Normal = 1, ///< ordinary operation
    Verbose = 2 ///< detail
  };

  /// Writes one line under the logger's lock. A message above the current
  /// level costs one comparison. While the calling thread holds its lines
  /// (RyLogHold), the line goes to the hold instead.
  static void log(LogLevel level, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

  /// The same without taking the lock, for code that must not lock (the
  /// mutex class itself and the logger's own messages). Lines are cut at
  /// 2,047 characters and never start a rotation.
  static void logUnlocked(LogLevel level, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

  /// Whether a line of the level is written now, so that a line of a busy
  /// path spends nothing on its arguments (a peer's text escaped) when it
  /// is not.
  static bool isLogged(LogLevel level);

  /// Text that came from outside (a peer's user, file or request name) as
  /// it may stand in a log line: control characters, bytes that are no
  /// UTF-8 and the C1 controls become "\xNN", a backslash "\\", so that
  /// such text can neither start a line of its own nor drive a terminal.
  static std::string escaped(const char *text);
  /// The same for the length's bytes, which may hold a NUL ("\x00").
  static std::string escaped(const char *text, size_t length);
  static std::string escaped(const std::string &text) { return escaped(text.c_str()); }

  /// Sets destination, level and flags. A file that cannot be opened gives
  /// false and leaves type, level and flags as they were, with lines going to
  /// standard output. "RYLOG_LEVEL" in the environment overrides the level.
  static bool init(LogType type, LogLevel level, const char *fileName = "",
                   bool logTime = false, bool alsoPrint = false,
                   bool printSettings = false);

  /// Closes the log file when logging to a file; clears the stream and name.
  static void close();

  /// Starts a new log1.txt after shifting log1..log5 to log2..log6. Runs
  /// inside log() when the application-manager mode's size limit is passed.
  static void rotateFiles();

  /// Adds the section "LogConfig" (type, level, file name, time prefix and
  /// also-print) to a configuration, with processFile run after each read.
  static void addConfigSection(RyConfig *config);
  /// Applies the "LogConfig" values after a configuration file was read;
  /// values equal to the current settings change nothing.
  static bool processFile();
  /// Switches the application-manager mode on: rotating files log1.txt to
  /// log6.txt in the directory prefix (the current one when absent or
  /// empty), at most logFileSizeMB megabytes each (0 = no limit), with
  /// level and size adjustable in the section "Log Config" of the library's
  /// global configuration.
  static void setUpForFesk(const char *prefix, LogLevel level, double logFileSizeMB);
  /// Applies the application-manager mode's "Log Config" values.
  static bool feskProcessFile();

  // Process-wide state, shared by every thread. Change it through init()
  // except where noted.
  static LogType ourType;
  static LogLevel ourLevel;
  static FILE *ourFP;
  static std::string ourFileName;
  static bool ourLoggingTime;
  static bool ourAlsoPrint;
  /// Characters written through ourFP; drives the size-limited rotation.
  static long long ourCharsLogged;
  static RyMutex ourMutex;

  /// The console hook for the Quillet type: called with ourQuilletStream and
  /// the line (without a newline). The embedding console installs both after
  /// selecting the type.
  static void (*quilletPrint)(int stream, const char *line);
  static int ourQuilletStream;

  // Application-manager mode: rotating files log1.txt .. log6.txt in the
  // directory ourFeskPrefix (ending in "/" unless empty), each up to
  // ourFeskLogSize characters (0 = no limit). Once on, it stays on.
  static bool ourUseFeskBehavior;
  static std::string ourFeskPrefix;
  static double ourFeskLogSize;

  // The values of the section "LogConfig", applied by processFile.
  static int ourConfigLogType;
  static int ourConfigLogLevel;
  static char ourConfigFileName[1024];
  static bool ourConfigLogTime;
  static bool ourConfigAlsoPrint;
  static RyGlobalRetFunctor<bool> ourConfigProcessFileCB;

  // The values of the section "Log Config" of the application-manager
  // mode, applied by feskProcessFile: the level's name and the size limit
  // in megabytes.
  static char ourFeskConfigLogLevel[1024];
  static double ourFeskConfigLogSize;
  static RyGlobalRetFunctor<bool> ourFeskConfigProcessFileCB;

private:
  RyLog() = delete;
};

#endif
