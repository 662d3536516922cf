#ifndef RYCLIENTARG_H
#define RYCLIENTARG_H

#include "RyConfigArg.h"

#include <vector>

class RyNetPacket;

/// Converts typed configuration parameters to and from the parameter records
/// that robot servers send wherever they describe a parameter: name,
/// description, priority, type character, value fields and, with display
/// hints, lower-case type characters and a hint after the value. Handles
/// int, double, string, bool and separator parameters.
///
/// Not shared between threads: each caller uses its own object, because the
/// scratch buffers are overwritten by every call.
class RyClientArg
{
public:
  /// lastPriority: the highest parameter priority the peer understands.
  explicit RyClientArg(bool isDisplayHintParsed = false,
                       int lastPriority = 4);
  virtual ~RyClientArg();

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

  bool myIsDisplayHintParsed;
  int myLastPriorityValue;
  char myBuffer[BUFFER_LENGTH];
  char myDisplayBuffer[BUFFER_LENGTH];
  std::vector<char> myName;
  std::vector<char> myDescription;
};

#endif
