#ifndef RYCLIENTFILELISTERITEM_H
#define RYCLIENTFILELISTERITEM_H

#include <cstdint>
#include <string>

/// One directory or file of a server's directory listing: its bare name,
/// its last-modified and last-accessed times (seconds since the epoch) and
/// its size in bytes, as the server sent them.
class RyClientFileListerItem
{
public:
  RyClientFileListerItem(const char *name = "", uint32_t lastModified = 0,
                         uint32_t lastAccessed = 0, uint32_t bytes = 0);

  const char *getName() const { return myName.c_str(); }
  uint32_t getLastModifiedTime() const { return myLastModified; }
  uint32_t getLastAccessedTime() const { return myLastAccessed; }
  uint32_t getBytes() const { return myBytes; }

protected:
  std::string myName;
  uint32_t myLastModified;
  uint32_t myLastAccessed;
  uint32_t myBytes;
};

#endif
