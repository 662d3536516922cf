#ifndef RYCLIENTARG_H
#define RYCLIENTARG_H

#include "RyConfigArg.h"

#include <vector>

class RyLogLimiter;
class RyNetPacket;

/// Converts typed configuration parameters to and from the parameter records
/// that robot servers send wherever they describe a parameter: name,
/// description, priority, type character, value fields and, with display
/// hints, lower-case type characters and a hint after the value. Handles
/// int, double, string, bool and separator parameters.
///
/// Not shared between threads: each caller uses its own object, because the
/// scratch buffers are overwritten by every call.
///
/// A peer can send records of a type this side does not know as often as
/// it likes: their line goes through a log limiter (the one given, such as
/// the connection's, else one that every object without its own shares),
/// once per interval with the count of those left out, and the peer's type
/// byte is written escaped.
class RyClientArg
{
public:
  /// lastPriority: the highest parameter priority the peer understands.
  explicit RyClientArg(bool isDisplayHintParsed = false,
                       int lastPriority = 4);
  virtual ~RyClientArg();

  /// The limiter the lines a peer can repeat go through (not owned; null:
  /// the one shared by every object without its own).
  void setLogLimiter(RyLogLimiter *limiter);

  virtual bool isSendableParamType(const RyConfigArg &arg);
  /// Reads one record into arg; false for an unknown or refused type (arg
  /// then still carries the record's priority).
  virtual bool createArg(RyNetPacket *packet, RyConfigArg &argOut);
  /// Writes one record; false for a type without a record form.
  virtual bool createPacket(const RyConfigArg &arg, RyNetPacket *packet);
  /// Reads a bare value of arg's type and sets it (bounds apply).
  virtual bool bufToArgValue(RyNetPacket *packet, RyConfigArg &arg);
  /// Writes arg's bare value.
  virtual bool argValueToBuf(const RyConfigArg &arg, RyNetPacket *packet);
  /// Writes arg's value as one text string.
  virtual bool argTextToBuf(const RyConfigArg &arg, RyNetPacket *packet);

  static constexpr size_t BUFFER_LENGTH = 1024;
  /// Longest name or description read from a record (terminator included).
  static constexpr size_t NAME_LENGTH = 32000;

protected:
  int clampPriority(int priority) const;

  RyLogLimiter *myLogLimiter = nullptr;

  bool myIsDisplayHintParsed;
  int myLastPriorityValue;
  char myBuffer[BUFFER_LENGTH];
  char myDisplayBuffer[BUFFER_LENGTH];
  std::vector<char> myName;
  std::vector<char> myDescription;
};

#endif
