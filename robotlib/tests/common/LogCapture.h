#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

// Catches the logger's lines through its console hook.

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "RyLog.h"

/// Routes every log line into a list while it lives; restores the logger's
/// settings afterwards.
class LogCapture
{
public:
  explicit LogCapture(RyLog::LogLevel level = RyLog::Verbose)
    : myType(RyLog::ourType), myLevel(RyLog::ourLevel), myFP(RyLog::ourFP),
      myTime(RyLog::ourLoggingTime), myAlsoPrint(RyLog::ourAlsoPrint),
      myHook(RyLog::quilletPrint), myStream(RyLog::ourQuilletStream)
  {
    clearLines();
    // Threads of an earlier test may still log: the logger's settings
    // change under its mutex, as init() changes them.
    RyLog::ourMutex.lock();
    RyLog::ourType = RyLog::Quillet;
    __atomic_store(&RyLog::ourLevel, &level, __ATOMIC_RELAXED);
    RyLog::ourLoggingTime = false;
    RyLog::ourAlsoPrint = false;
    RyLog::quilletPrint = &LogCapture::hook;
    RyLog::ourMutex.unlock();
  }
  ~LogCapture()
  {
    RyLog::ourMutex.lock();
    RyLog::ourType = myType;
    __atomic_store(&RyLog::ourLevel, &myLevel, __ATOMIC_RELAXED);
    RyLog::ourFP = myFP;
    RyLog::ourLoggingTime = myTime;
    RyLog::ourAlsoPrint = myAlsoPrint;
    RyLog::quilletPrint = myHook;
    RyLog::ourQuilletStream = myStream;
    RyLog::ourMutex.unlock();
  }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  static std::vector<std::string> lines()
  {
    std::lock_guard<std::mutex> guard(mutex());
    return store();
  }
  static void clearLines()
  {
    std::lock_guard<std::mutex> guard(mutex());
    store().clear();
  }
  /// Bytes written to the log since the capture began or was cleared
  /// (each line with its line end).
  static size_t bytes()
  {
    size_t all = 0;
    for (const std::string &line : lines())
      all += line.size() + 1;
    return all;
  }
  /// Whether some line contains the text.
  static bool contains(const std::string &text)
  {
    for (const std::string &line : lines())
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }
  /// How many lines contain the text.
  static int count(const std::string &text)
  {
    int n = 0;
    for (const std::string &line : lines())
      n += line.find(text) != std::string::npos;
    return n;
  }
  /// Whether some line is the text.
  static bool has(const std::string &text)
  {
    for (const std::string &line : lines())
      if (line == text)
        return true;
    return false;
  }

private:
  static void hook(int, const char *line)
  {
    std::lock_guard<std::mutex> guard(mutex());
    store().push_back(line);
  }
  static std::mutex &mutex()
  {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string> &store()
  {
    static std::vector<std::string> s;
    return s;
  }

  RyLog::LogType myType;
  RyLog::LogLevel myLevel;
  FILE *myFP;
  bool myTime;
  bool myAlsoPrint;
  void (*myHook)(int, const char *);
  int myStream;
};

#endif
