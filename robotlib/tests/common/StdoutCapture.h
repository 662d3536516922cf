#ifndef STDOUTCAPTURE_H
#define STDOUTCAPTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

/// Captures what is written to standard output from construction until
/// text() is first called (or the object goes away).
class StdoutCapture
{
public:
  StdoutCapture()
  {
    fflush(stdout);
    testing::internal::CaptureStdout();
  }
  ~StdoutCapture() { text(); }
  StdoutCapture(const StdoutCapture &) = delete;
  StdoutCapture &operator=(const StdoutCapture &) = delete;

  /// Everything written so far; the first call ends the capture.
  const std::string &text()
  {
    if (!myDone)
    {
      fflush(stdout);
      myText = testing::internal::GetCapturedStdout();
      myDone = true;
    }
    return myText;
  }

private:
  bool myDone = false;
  std::string myText;
};

#endif
