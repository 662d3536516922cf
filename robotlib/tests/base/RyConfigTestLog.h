#ifndef RYCONFIGTESTLOG_H
#define RYCONFIGTESTLOG_H

#include "RyLog.h"

#include <string>
#include <vector>

/// Captures every log line (at Verbose) for the life of the object through
/// the logger's console hook, and puts the logger back on standard output
/// afterwards.
class RyConfigTestLog
{
public:
  explicit RyConfigTestLog(RyLog::LogLevel level = RyLog::Verbose)
  {
    lines().clear();
    RyLog::init(RyLog::Quillet, level);
    RyLog::quilletPrint = &RyConfigTestLog::print;
  }
  ~RyConfigTestLog()
  {
    RyLog::init(RyLog::StdOut, RyLog::Normal);
    lines().clear();
  }

  static std::vector<std::string> &lines()
  {
    static std::vector<std::string> captured;
    return captured;
  }
  /// True when a line equals text.
  bool has(const std::string &text) const
  {
    for (const std::string &line : lines())
      if (line == text)
        return true;
    return false;
  }
  /// True when a line contains text.
  bool hasPart(const std::string &text) const
  {
    for (const std::string &line : lines())
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }
  void clear() { lines().clear(); }

private:
  static void print(int, const char *line) { lines().push_back(line); }
};

#endif
