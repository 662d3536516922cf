#ifndef RYLOGHOLD_H
#define RYLOGHOLD_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "RyLog.h"

/// Holds back the lines that one thread logs while the hold lives, so that
/// its owner decides afterwards whether they are written: work that a peer
/// can make again and again (a change set it sends) writes its lines only
/// when, its outcome known, a log limiter allows a line of that outcome,
/// and drops them otherwise.  At most a given number of lines are kept, the
/// rest only counted, so that neither the memory held nor the log grows
/// with what the peer sends.  Lines of other threads are written as ever,
/// and lines above the log's level are not kept.
///
/// A hold ends on the thread that made it: by release, by drop or when it
/// goes (which drops).  Holds nest: the lines an inner hold releases go to
/// the hold around it.
class RyLogHold
{
public:
  static constexpr size_t DEFAULT_MAX_LINES = 100;

  explicit RyLogHold(size_t maxLines = DEFAULT_MAX_LINES);
  ~RyLogHold();
  RyLogHold(const RyLogHold &) = delete;
  RyLogHold &operator=(const RyLogHold &) = delete;

  /// Ends the hold and writes the lines kept, in their order and at their
  /// levels; when lines were left out, one more line says how many, at the
  /// most severe level among them.
  void release();
  /// Ends the hold; its lines are gone.
  void drop();

  size_t getKeptCount() const { return myLines.size(); }
  long getLeftOutCount() const { return myLeftOut; }

  /// Keeps the line in the calling thread's hold; false when the thread
  /// holds no lines (RyLog::log then writes it).
  static bool hold(RyLog::LogLevel level, const char *text);
  /// Whether the calling thread's lines are held.
  static bool isHolding();

private:
  void end();

  RyLogHold *myOuter;
  bool myIsHolding;
  size_t myMaxLines;
  std::vector<std::pair<RyLog::LogLevel, std::string>> myLines;
  long myLeftOut;
  RyLog::LogLevel myLeftOutLevel;
};

#endif
