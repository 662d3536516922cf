#ifndef CAPTUREDLOG_H
#define CAPTUREDLOG_H

#include "RyLog.h"
#include "StdoutCapture.h"

#include <memory>
#include <string>

/// Sends the log to standard output at the given level and captures what is
/// written there until text() is first called (or the object goes away).
class CapturedLog
{
public:
  explicit CapturedLog(RyLog::LogLevel level = RyLog::Verbose)
  {
    RyLog::init(RyLog::StdOut, level, "", false, false, false);
    myOut = std::make_unique<StdoutCapture>();
  }
  ~CapturedLog()
  {
    myOut.reset();
    RyLog::init(RyLog::StdOut, RyLog::Normal, "", false, false, false);
  }
  CapturedLog(const CapturedLog &) = delete;
  CapturedLog &operator=(const CapturedLog &) = delete;

  const std::string &text() { return myOut->text(); }
  bool contains(const std::string &part) { return text().find(part) != std::string::npos; }
  /// Number of times part occurs.
  int count(const std::string &part)
  {
    int n = 0;
    for (size_t at = text().find(part); at != std::string::npos; at = text().find(part, at + 1))
      ++n;
    return n;
  }

private:
  std::unique_ptr<StdoutCapture> myOut;
};

#endif
