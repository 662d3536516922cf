/*
 * Converts one configuration parameter at a time between a RyConfigArg and the bytes of a network
 * packet. createPacket() writes and createArg() reads a full record of name, description,
 * priority, type letter, value and, with display hints on, a closing hint, so the two must keep
 * the same field order. bufToArgValue() and argValueToBuf() carry the bare value of a parameter
 * whose type is already known, and argTextToBuf() sends the value as text. The reading calls and
 * argTextToBuf() work in the object's own buffers without a lock, so calls on one object must not
 * overlap.
 */
#include "RyClientArg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RyNetPacket.h"

namespace
{
// The lines of the objects that were given no limiter of their own.
RyLogLimiter ourSharedLog;
}

// lastPriority is both the highest priority clampPriority() lets through and the one it falls back
// to. The flag picks the record format and has to match what the peer uses: it decides the case of
// the type letter and whether a hint follows the value.
RyClientArg::RyClientArg(bool isDisplayHintParsed, int lastPriority)
  : myIsDisplayHintParsed(isDisplayHintParsed), myLastPriorityValue(lastPriority),
    myName(NAME_LENGTH), myDescription(NAME_LENGTH)
{
  std::memset(myBuffer, 0, sizeof(myBuffer));
  std::memset(myDisplayBuffer, 0, sizeof(myDisplayBuffer));
}

RyClientArg::~RyClientArg() = default;

void RyClientArg::setLogLimiter(RyLogLimiter *limiter)
{
  // Just the pointer is kept, so the limiter has to outlive its use here. Null sends the lines to
  // the shared limiter.
  myLogLimiter = limiter;
}

// These are the types the switch in createPacket() can write. A type added here needs its own case
// there and in the other conversions, or it is announced as sendable and then refused.
bool RyClientArg::isSendableParamType(const RyConfigArg &arg)
{
  switch (arg.getType())
  {
  case RyConfigArg::INT:
  case RyConfigArg::DOUBLE:
  case RyConfigArg::STRING:
  case RyConfigArg::BOOL:
  case RyConfigArg::SEPARATOR:
    return true;
  default:
    return false;
  }
}

// A value out of range becomes the last priority, not the nearest bound: with a last priority of
// 3, both -1 and 7 give 3, while 2 stays 2.
int RyClientArg::clampPriority(int priority) const
{
  if (priority < 0 || priority > myLastPriorityValue)
    return myLastPriorityValue;
  return priority;
}

// Returns false for a null packet, a type letter it does not take, or a record that ends too
// early. Except for the null packet, argOut has been changed by then, so use it only after true.
bool RyClientArg::createArg(RyNetPacket *packet, RyConfigArg &argOut)
{
  if (packet == nullptr)
  {
    RyLog::log(RyLog::Verbose, "RyClientArg::createArg() cannot unpack NULL packet");
    return false;
  }
  myDisplayBuffer[0] = '\0';
  // Names and descriptions may be long: buffers of the object's own, on
  // the heap, made once for all the records it reads.
  std::vector<char> &name = myName;
  std::vector<char> &description = myDescription;
  packet->bufToStr(name.data(), static_cast<int>(name.size()));
  packet->bufToStr(description.data(), static_cast<int>(description.size()));
  // Clamped as it is read, so a priority byte outside the range never reaches argOut.
  int priority = clampPriority(packet->readInt8());
  char type = static_cast<char>(packet->readInt8());

  bool ok = true;
  bool lower = type >= 'a' && type <= 'z';
  // A small letter marks a record that ends with a display hint. Taking 'i' without reading hints
  // would leave the hint's bytes unread in the packet.
  if (lower && !myIsDisplayHintParsed)
    ok = false;
  else if (type == 'I' || type == 'i')
  {
    int val = packet->readInt32();
    int minVal = packet->readInt32();
    int maxVal = packet->readInt32();
    argOut = RyConfigArg(name.data(), val, description.data(), minVal, maxVal);
  }
  else if (type == 'D' || type == 'd')
  {
    double val = packet->readDoubleText();
    double minVal = packet->readDoubleText();
    double maxVal = packet->readDoubleText();
    argOut = RyConfigArg(name.data(), val, description.data(), minVal, maxVal);
  }
  else if (type == 'S' || type == 's')
  {
    packet->bufToStr(myBuffer, sizeof(myBuffer));
    argOut = RyConfigArg(name.data(), myBuffer, description.data(), 0);
  }
  else if (type == 'B' || type == 'b')
  {
    // Any byte but 0 counts as true; the writers below send 1 or 0.
    bool val = packet->readInt8() != 0;
    argOut = RyConfigArg(name.data(), val, description.data());
  }
  else if (type == '.')
    argOut = RyConfigArg(RyConfigArg::SEPARATOR);
  else
  {
    std::string more;
    // The letter comes from the peer and may not be printable, so the line shows it escaped.
    if (RyLogLimiter::allowLine(myLogLimiter != nullptr ? myLogLimiter : &ourSharedLog,
                                "unsupported param type", &more))
      RyLog::log(RyLog::Terse, "RyClientArg::createArg() unsupported param type %s%s",
                 RyLog::escaped(&type, 1).c_str(), more.c_str());
    ok = false;
  }
  // A record cut short is no parameter.
  if (ok && !packet->isValid())
    ok = false;

  // Done for a refused record as well, so argOut gets a priority either way.
  argOut.setPriority(priority);
  if (myIsDisplayHintParsed)
  {
    // The hint is read only behind a value that was understood, since otherwise the read position
    // need not be at a hint. Setting an empty one keeps argOut from carrying an earlier hint.
    if (ok)
      packet->bufToStr(myDisplayBuffer, sizeof(myDisplayBuffer));
    else
      myDisplayBuffer[0] = '\0';
    argOut.setDisplayHint(myDisplayBuffer);
  }
  return ok;
}

// Mirror of createArg(). With hints on, the integer 5 with bounds 0 and 10 goes out as name,
// description, priority, 'i', 5, 0, 10 and the hint; with hints off the letter is 'I' and the
// record ends at 10.
bool RyClientArg::createPacket(const RyConfigArg &arg, RyNetPacket *packet)
{
  if (packet == nullptr)
  {
    RyLog::log(RyLog::Verbose, "RyClientArg::createPacket() cannot create NULL packet");
    return false;
  }
  packet->writeString(arg.getName());
  packet->writeString(arg.getDescription());
  packet->writeInt8(static_cast<int8_t>(clampPriority(arg.getPriority())));
  bool hint = myIsDisplayHintParsed;
  switch (arg.getType())
  {
  case RyConfigArg::INT:
    packet->writeInt8(hint ? 'i' : 'I');
    packet->writeInt32(arg.getInt());
    packet->writeInt32(arg.getMinInt());
    packet->writeInt32(arg.getMaxInt());
    break;
  case RyConfigArg::DOUBLE:
    packet->writeInt8(hint ? 'd' : 'D');
    packet->writeDoubleText(arg.getDouble());
    packet->writeDoubleText(arg.getMinDouble());
    packet->writeDoubleText(arg.getMaxDouble());
    break;
  case RyConfigArg::STRING:
    packet->writeInt8(hint ? 's' : 'S');
    // A null string goes out as an empty one, because the reader expects the field to be there.
    packet->writeString(arg.getString() != nullptr ? arg.getString() : "");
    break;
  case RyConfigArg::BOOL:
    packet->writeInt8(hint ? 'b' : 'B');
    packet->writeInt8(arg.getBool() ? 1 : 0);
    break;
  case RyConfigArg::SEPARATOR:
    // The dot has no second case, so it looks the same in both formats. With hints on a hint still
    // follows it, and createArg() reads it.
    packet->writeInt8('.');
    break;
  default:
    RyLog::log(RyLog::Terse, "RyClientArg::createPacket() unsupported param type %i",
               static_cast<int>(arg.getType()));
    return false;
  }
  if (hint)
  {
    const char *displayHint = arg.getDisplayHint();
    packet->writeString(displayHint != nullptr ? displayHint : "");
  }
  return true;
}

// Nothing in the packet tells the type: arg must already have the one the sender used, or the
// wrong number of bytes is read. The result is what arg's setter returns.
bool RyClientArg::bufToArgValue(RyNetPacket *packet, RyConfigArg &arg)
{
  if (packet == nullptr)
    return false;
  switch (arg.getType())
  {
  case RyConfigArg::INT:
    return arg.setInt(packet->readInt32());
  case RyConfigArg::DOUBLE:
    return arg.setDouble(packet->readDoubleText());
  case RyConfigArg::STRING:
    packet->bufToStr(myBuffer, sizeof(myBuffer));
    return arg.setString(myBuffer);
  case RyConfigArg::BOOL:
    return arg.setBool(packet->readInt8() != 0);
  case RyConfigArg::SEPARATOR:
    // A separator has no value, so this succeeds without reading a byte.
    return true;
  default:
    return false;
  }
}

// Counterpart of bufToArgValue(): each type must be written in the form that is read there.
bool RyClientArg::argValueToBuf(const RyConfigArg &arg, RyNetPacket *packet)
{
  if (packet == nullptr)
    return false;
  switch (arg.getType())
  {
  case RyConfigArg::INT:
    packet->writeInt32(arg.getInt());
    return true;
  case RyConfigArg::DOUBLE:
    packet->writeDoubleText(arg.getDouble());
    return true;
  case RyConfigArg::STRING:
    packet->writeString(arg.getString() != nullptr ? arg.getString() : "");
    return true;
  case RyConfigArg::BOOL:
    packet->writeInt8(arg.getBool() ? 1 : 0);
    return true;
  case RyConfigArg::SEPARATOR:
    return true;
  default:
    RyLog::log(RyLog::Terse, "RyClientArg::createPacket() unsupported param type %i",
               static_cast<int>(arg.getType()));
    return false;
  }
}

// Whatever the type, the packet gets exactly one string: 5 goes as "5" and a bool as "true" or
// "false". The formatting goes through myBuffer, so a string longer than that is cut.
bool RyClientArg::argTextToBuf(const RyConfigArg &arg, RyNetPacket *packet)
{
  if (packet == nullptr)
    return false;
  switch (arg.getType())
  {
  case RyConfigArg::INT:
    std::snprintf(myBuffer, sizeof(myBuffer), "%d", arg.getInt());
    break;
  case RyConfigArg::DOUBLE:
    RyNetPacket::doubleToText(arg.getDouble(), myBuffer, sizeof(myBuffer));
    break;
  case RyConfigArg::STRING:
    std::snprintf(myBuffer, sizeof(myBuffer), "%s",
                  arg.getString() != nullptr ? arg.getString() : "");
    break;
  case RyConfigArg::BOOL:
    std::snprintf(myBuffer, sizeof(myBuffer), "%s", arg.getBool() ? "true" : "false");
    break;
  case RyConfigArg::SEPARATOR:
    // The empty text keeps the one string per parameter that a reader counts on.
    myBuffer[0] = '\0';
    break;
  default:
    return false;
  }
  packet->writeString(myBuffer);
  return true;
}
