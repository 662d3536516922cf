#ifndef FILESERVICEREPLIES_H
#define FILESERVICEREPLIES_H

// Replies of the file services as a server sends them, for tests that hand
// them to the library's clients through a fake connection.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"

namespace fileservice
{
/// The command numbers the tests give the two replies.
constexpr uint16_t GET_FILE = 300;
constexpr uint16_t LISTING = 301;

/// The codes an update callback was told, in order, and the last one.
struct Codes
{
  Codes() : cb(this, &Codes::got) {}
  void got(int code)
  {
    codes.push_back(code);
    last = code;
  }
  std::vector<int> codes;
  std::atomic<int> last{1};
  RyFunctor1C<Codes, int> cb;
};

/// An entry of a listing: 1 a folder, 2 a file.
struct Entry
{
  int kind;
  std::string name;
};

/// One packet of a listing in several packets; announced is the count it
/// claims (-1: the entries it holds).
inline RyNetPacket listingPacket(const char *dir, const std::vector<Entry> &entries,
                                 int announced = -1)
{
  RyNetPacket reply;
  reply.setCommand(LISTING);
  reply.writeUInt16(0);
  reply.writeString(dir);
  reply.writeUInt16(
    static_cast<uint16_t>(announced < 0 ? static_cast<int>(entries.size()) : announced));
  for (const Entry &entry : entries)
  {
    reply.writeInt8(static_cast<int8_t>(entry.kind));
    reply.writeString(entry.name.c_str());
    reply.writeUInt32(1);
    reply.writeUInt32(2);
    reply.writeUInt32(3);
  }
  return reply;
}

/// The empty packet that ends a listing in several packets.
inline RyNetPacket endOfListing()
{
  RyNetPacket reply;
  reply.setCommand(LISTING);
  return reply;
}

/// A download's reply: the server's code, and with 0 the size it announces
/// and a piece of the file.
inline RyNetPacket fileReply(const std::string &name, uint16_t code, uint32_t announced,
                             const std::string &data)
{
  RyNetPacket reply;
  reply.setCommand(GET_FILE);
  reply.writeUInt16(code);
  reply.writeString(name.c_str());
  if (code == 0)
  {
    reply.writeUInt32(announced);
    reply.writeBytes(data.data(), static_cast<int>(data.size()));
  }
  return reply;
}
}

#endif
