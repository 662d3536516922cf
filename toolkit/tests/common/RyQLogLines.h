#ifndef RYQLOGLINES_H
#define RYQLOGLINES_H

// Catches the robot library's log lines while it lives, so that toolkit
// tests can see what the code under test wrote to the library's log.

#include <mutex>
#include <string>
#include <vector>

#include "RyLog.h"

class RyLogLines
{
public:
  explicit RyLogLines(RyLog::LogLevel level = RyLog::Normal)
    : myType(RyLog::ourType), myLevel(RyLog::ourLevel), myHook(RyLog::quilletPrint)
  {
    std::lock_guard<std::mutex> guard(mutex());
    lines().clear();
    RyLog::ourType = RyLog::Quillet;
    RyLog::ourLevel = level;
    RyLog::quilletPrint = &RyLogLines::hook;
  }
  ~RyLogLines()
  {
    RyLog::ourType = myType;
    RyLog::ourLevel = myLevel;
    RyLog::quilletPrint = myHook;
  }
  RyLogLines(const RyLogLines &) = delete;
  RyLogLines &operator=(const RyLogLines &) = delete;

  /// How many lines contain the text.
  static int count(const std::string &text)
  {
    std::lock_guard<std::mutex> guard(mutex());
    int n = 0;
    for (const std::string &line : lines())
      if (line.find(text) != std::string::npos)
        ++n;
    return n;
  }
  static bool contains(const std::string &text) { return count(text) > 0; }
  /// The lines caught so far.
  static std::vector<std::string> all()
  {
    std::lock_guard<std::mutex> guard(mutex());
    return lines();
  }

private:
  static void hook(int, const char *line)
  {
    std::lock_guard<std::mutex> guard(mutex());
    lines().push_back(line);
  }
  static std::mutex &mutex()
  {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string> &lines()
  {
    static std::vector<std::string> l;
    return l;
  }

  RyLog::LogType myType;
  RyLog::LogLevel myLevel;
  void (*myHook)(int, const char *);
};

#endif // RYQLOGLINES_H
