#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

// Test helpers: catch the logger's lines through its console hook, catch
// what goes to standard output, and make scratch directories.

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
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
    RyLog::ourType = RyLog::Quillet;
    RyLog::ourLevel = level;
    RyLog::ourLoggingTime = false;
    RyLog::ourAlsoPrint = false;
    RyLog::quilletPrint = &LogCapture::hook;
  }
  ~LogCapture()
  {
    RyLog::ourType = myType;
    RyLog::ourLevel = myLevel;
    RyLog::ourFP = myFP;
    RyLog::ourLoggingTime = myTime;
    RyLog::ourAlsoPrint = myAlsoPrint;
    RyLog::quilletPrint = myHook;
    RyLog::ourQuilletStream = myStream;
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
  /// Whether some line contains the text.
  static bool contains(const std::string &text)
  {
    for (const std::string &line : lines())
      if (line.find(text) != std::string::npos)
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

/// Makes a fresh scratch directory under RY_TEST_TMP (or /tmp).
inline std::string makeScratchDir()
{
  const char *base = getenv("RY_TEST_TMP");
  std::string root = base && base[0] ? base : "/tmp";
  mkdir(root.c_str(), 0700);
  std::string templ = root + "/rybase-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  const char *made = mkdtemp(buf.data());
  return made ? std::string(made) : std::string();
}

inline std::string readWholeFile(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Sends standard output to a file while it lives.
class StdoutCapture
{
public:
  StdoutCapture()
  {
    fflush(stdout);
    myPath = makeScratchDir() + "/stdout.txt";
    mySaved = dup(STDOUT_FILENO);
    int fd = open(myPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  ~StdoutCapture() { restore(); }
  /// Everything written so far (restores standard output first).
  std::string text()
  {
    restore();
    return readWholeFile(myPath);
  }

private:
  void restore()
  {
    if (mySaved < 0)
      return;
    fflush(stdout);
    dup2(mySaved, STDOUT_FILENO);
    ::close(mySaved);
    mySaved = -1;
  }
  std::string myPath;
  int mySaved = -1;
};

#endif
