#include "RyClientFileLister.h"

#include <ctime>
#include <cstring>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RyNetPacket.h"

namespace
{
constexpr size_t TEXT_LENGTH = 2048;

std::string cut(const char *dir)
{
  std::string text = dir != nullptr ? dir : "";
  if (text.size() > RyClientFileLister::MAX_DIR_LENGTH)
    text.resize(RyClientFileLister::MAX_DIR_LENGTH);
  return text;
}

// The ctime text of a time without its line end.
std::string timeText(uint32_t seconds)
{
  time_t time = static_cast<time_t>(seconds);
  char buf[64];
  if (ctime_r(&time, buf) == nullptr)
    return "";
  std::string text = buf;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

bool remaining(RyNetPacket *packet, int bytes)
{
  return packet->isValid() &&
         packet->getDataLength() - packet->getDataReadLength() >= bytes;
}
}

RyClientFileLister::RyClientFileLister(RyClientBase *client)
  : myClient(client), myCallbacks("RyClientFileLister::myCallbackMutex"),
    myGetDirListingCB(this, &RyClientFileLister::netGetDirListing),
    myGetDirListingMultiplePacketsCB(this, &RyClientFileLister::netGetDirListingMultiplePackets)
{
  myDataMutex.setLogName("RyClientFileLister::myDataMutex");
  if (myClient == nullptr)
    return;
  if (myClient->hasData("getDirListingMultiplePackets"))
  {
    RyLog::log(RyLog::Verbose, "RyClientFileLister: Using getDirListingMultiplePackets (new)");
    myRequestName = "getDirListingMultiplePackets";
    myIsMultiplePackets = true;
    myClient->addHandler(myRequestName.c_str(), &myGetDirListingMultiplePacketsCB);
  }
  else
  {
    RyLog::log(RyLog::Verbose, "RyClientFileLister: Using getDirListing (old)");
    myRequestName = "getDirListing";
    myClient->addHandler(myRequestName.c_str(), &myGetDirListingCB);
  }
}

RyClientFileLister::~RyClientFileLister()
{
  if (myClient == nullptr)
    return;
  if (myIsMultiplePackets)
    myClient->remHandler(myRequestName.c_str(), &myGetDirListingMultiplePacketsCB);
  else
    myClient->remHandler(myRequestName.c_str(), &myGetDirListingCB);
}

bool RyClientFileLister::isAvailable()
{
  return myClient != nullptr &&
         (myClient->hasData("getDirListing") || myClient->hasData("getDirListingMultiplePackets"));
}

void RyClientFileLister::Listing::clear()
{
  // Swapped out, so the memory goes back at once.
  std::list<RyClientFileListerItem>().swap(directories);
  std::list<RyClientFileListerItem>().swap(files);
  entries = 0;
  bytes = 0;
  skipped = 0;
  skippedBytes = 0;
}

size_t RyClientFileLister::entryBytes(const char *name)
{
  // The entry's record, the list's links and the allocator's bookkeeping,
  // and the name.
  return sizeof(RyClientFileListerItem) + 4 * sizeof(void *) +
         (name != nullptr ? std::strlen(name) : 0) + 1;
}

void RyClientFileLister::setLimits(size_t maxEntries, size_t maxBytes)
{
  myDataMutex.lock();
  if (maxEntries > 0)
    myMaxEntries = maxEntries;
  if (maxBytes > 0)
    myMaxBytes = maxBytes;
  myDataMutex.unlock();
}

size_t RyClientFileLister::getMaxEntries()
{
  myDataMutex.lock();
  size_t ret = myMaxEntries;
  myDataMutex.unlock();
  return ret;
}

size_t RyClientFileLister::getMaxBytes()
{
  myDataMutex.lock();
  size_t ret = myMaxBytes;
  myDataMutex.unlock();
  return ret;
}

size_t RyClientFileLister::getHeldEntries()
{
  myDataMutex.lock();
  size_t ret = myHeldEntries + myPending.entries;
  myDataMutex.unlock();
  return ret;
}

size_t RyClientFileLister::getHeldBytes()
{
  myDataMutex.lock();
  size_t ret = myHeldBytes + myPending.bytes;
  myDataMutex.unlock();
  return ret;
}

void RyClientFileLister::requestLocked(const std::string &dir)
{
  myWaitingForDir = cut(dir.c_str());
  myLastRequested.setToNow();
  ++myRequestCount;
  // A listing still on its way is not wanted any more.
  myPending.clear();
  myIsListingRefused = false;
  if (myIsMultiplePackets)
  {
    myListingAccepted = false;
    myNewListing = true;
  }
  if (myClient != nullptr)
    myClient->requestOnceWithText(myRequestName.c_str(), myWaitingForDir.c_str());
}

void RyClientFileLister::listTopDirectory()
{
  myDataMutex.lock();
  myCurrentDir.clear();
  requestLocked("");
  myDataMutex.unlock();
}

void RyClientFileLister::enterDirectory(const char *dir)
{
  myDataMutex.lock();
  std::string awaited = myCurrentDir;
  if (!awaited.empty() && awaited.back() != '/' && awaited.back() != '\\')
    awaited += "/";
  awaited += dir != nullptr ? dir : "";
  requestLocked(awaited);
  myDataMutex.unlock();
}

void RyClientFileLister::listDirectory(const char *dir)
{
  myDataMutex.lock();
  requestLocked(dir != nullptr ? dir : "");
  myDataMutex.unlock();
}

void RyClientFileLister::goToParent()
{
  myDataMutex.lock();
  std::string dir = myCurrentDir;
  char separator = dir.find('/') != std::string::npos ? '/' : '\\';
  if (dir.find(separator) == std::string::npos)
  {
    myCurrentDir.clear();
    requestLocked("");
    myDataMutex.unlock();
    return;
  }
  if (dir.back() != '/' && dir.back() != '\\')
    dir += separator;
  dir.erase(dir.find_last_of(separator));
  std::string::size_type last = dir.find_last_of(separator);
  if (last == std::string::npos)
  {
    myCurrentDir.clear();
    requestLocked("");
    myDataMutex.unlock();
    return;
  }
  dir.erase(last);
  requestLocked(dir);
  myDataMutex.unlock();
}

std::string RyClientFileLister::getCurrentDir()
{
  myDataMutex.lock();
  std::string ret = myCurrentDir;
  myDataMutex.unlock();
  return ret;
}

std::string RyClientFileLister::getPendingDirectory()
{
  myDataMutex.lock();
  std::string ret = myWaitingForDir;
  myDataMutex.unlock();
  return ret;
}

std::list<RyClientFileListerItem> RyClientFileLister::getDirectories()
{
  myDataMutex.lock();
  std::list<RyClientFileListerItem> ret = myDirectories;
  myDataMutex.unlock();
  return ret;
}

std::list<RyClientFileListerItem> RyClientFileLister::getFiles()
{
  myDataMutex.lock();
  std::list<RyClientFileListerItem> ret = myFiles;
  myDataMutex.unlock();
  return ret;
}

uint64_t RyClientFileLister::getRequestCount()
{
  myDataMutex.lock();
  uint64_t ret = myRequestCount;
  myDataMutex.unlock();
  return ret;
}

uint64_t RyClientFileLister::getAnsweredRequest()
{
  myDataMutex.lock();
  uint64_t ret = myAnsweredRequest;
  myDataMutex.unlock();
  return ret;
}

RyTime RyClientFileLister::getLastRequestedTime()
{
  myDataMutex.lock();
  RyTime ret = myLastRequested;
  myDataMutex.unlock();
  return ret;
}

void RyClientFileLister::addUpdateCallback(RyFunctor1<int> *functor, int position)
{
  myCallbacks.add(functor, position, "RyClientFileListt::addUpdateCallback: Invalid position.");
}

void RyClientFileLister::removeUpdateCallback(RyFunctor1<int> *functor)
{
  myCallbacks.remove(functor);
}

bool RyClientFileLister::readEntry(RyNetPacket *packet, int kind, Listing *listing,
                                   bool *tooLarge)
{
  char name[TEXT_LENGTH];
  packet->bufToStr(name, sizeof(name));
  uint32_t modified = packet->readUInt32();
  uint32_t accessed = packet->readUInt32();
  uint32_t bytes = packet->readUInt32();
  if (!packet->isValid())
    return false;
  // Every entry counts, also one of a kind this client does not keep: a
  // server cannot list without end.
  const size_t size = entryBytes(name);
  if (listing->entries + listing->skipped >= myMaxEntries ||
      listing->bytes + listing->skippedBytes + size > myMaxBytes)
  {
    *tooLarge = true;
    return false;
  }
  if (kind != 1 && kind != 2)
  {
    ++listing->skipped;
    listing->skippedBytes += size;
    std::string more;
    if (allowLine("unknown kind", &more))
      RyLog::log(RyLog::Normal,
                 "RyClientFileLister: Got unknown file type (%d) for file %s (ignoring it)%s",
                 kind, RyLog::escaped(name).c_str(), more.c_str());
    return true;
  }
  if (kind == 1)
    listing->directories.emplace_back(name, modified, accessed, bytes);
  else
    listing->files.emplace_back(name, modified, accessed, bytes);
  ++listing->entries;
  listing->bytes += size;
  return true;
}

bool RyClientFileLister::allowLine(const char *kind, std::string *more)
{
  long leftOut = 0;
  if (!myLineLog.allow(kind, &leftOut))
    return false;
  *more = RyLogLimiter::leftOutText(leftOut);
  return true;
}

void RyClientFileLister::logBadReturn(int ret)
{
  std::string more;
  if (allowLine("bad return", &more))
    RyLog::log(RyLog::Normal, "RyClientFileLister: Bad return for getDirListing of %d%s", ret,
               more.c_str());
}

void RyClientFileLister::logOtherDirectoryLocked(const char *dir)
{
  std::string more;
  if (allowLine("other directory", &more))
    RyLog::log(RyLog::Normal,
               "RyClientFileLister: Got directory '%s' instead of %s (probably fine)%s",
               RyLog::escaped(dir).c_str(), RyLog::escaped(myWaitingForDir).c_str(),
               more.c_str());
}

void RyClientFileLister::takeLocked(const std::string &dir, Listing *listing)
{
  myCurrentDir = dir;
  myDirectories.swap(listing->directories);
  myFiles.swap(listing->files);
  myHeldEntries = listing->entries;
  myHeldBytes = listing->bytes;
  listing->clear();
}

void RyClientFileLister::logTooLargeLocked(const char *dir, const Listing &listing)
{
  // A server may send the refused listing again and again.
  std::string more;
  if (allowLine("too large", &more))
    RyLog::log(RyLog::Normal,
               "RyClientFileLister: Refused the listing of '%s': it passed %zu entries or %zu "
               "bytes (%zu entries, %zu bytes when it was stopped)%s",
               RyLog::escaped(dir).c_str(), myMaxEntries, myMaxBytes,
               listing.entries + listing.skipped, listing.bytes + listing.skippedBytes,
               more.c_str());
}

void RyClientFileLister::netGetDirListing(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  char dir[TEXT_LENGTH];
  myDataMutex.lock();
  uint16_t ret = packet->readUInt16();
  if (ret != 0)
  {
    myAnsweredRequest = myRequestCount;
    myDataMutex.unlock();
    logBadReturn(ret);
    myCallbacks.invoke(static_cast<int>(ret));
    return;
  }
  packet->bufToStr(dir, sizeof(dir));
  RyLog::log(RyLog::Verbose, "RyClientFileLister: Got dir listing for %s",
             RyLog::escaped(dir).c_str());
  if (myWaitingForDir != dir)
  {
    logOtherDirectoryLocked(dir);
    myDataMutex.unlock();
    myCallbacks.invoke(-1);
    return;
  }
  // Counts come from the peer: an entry takes at least 13 bytes, so the
  // loops end where the packet's data ends.
  Listing listing;
  bool tooLarge = false;
  for (int kind = 1; kind <= 2 && !tooLarge; ++kind)
  {
    uint16_t count = packet->readUInt16();
    for (uint16_t i = 0; i < count && remaining(packet, 13); ++i)
      if (!readEntry(packet, kind, &listing, &tooLarge))
        break;
  }
  myAnsweredRequest = myRequestCount;
  if (tooLarge)
  {
    logTooLargeLocked(dir, listing);
    myDataMutex.unlock();
    myCallbacks.invoke(RETURN_TOO_LARGE);
    return;
  }
  takeLocked(dir, &listing);
  myDataMutex.unlock();
  myCallbacks.invoke(0);
}

void RyClientFileLister::netGetDirListingMultiplePackets(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  char dir[TEXT_LENGTH];
  myDataMutex.lock();
  if (packet->getDataLength() == 0)
  {
    bool accepted = myListingAccepted;
    if (accepted && !myNewListing)
      takeLocked(myPendingDir, &myPending);
    if (accepted)
    {
      myNewListing = true;
      myAnsweredRequest = myRequestCount;
    }
    myDataMutex.unlock();
    if (accepted)
      myCallbacks.invoke(0);
    return;
  }
  uint16_t ret = packet->readUInt16();
  if (ret != 0)
  {
    myListingAccepted = false;
    myAnsweredRequest = myRequestCount;
    myDataMutex.unlock();
    logBadReturn(ret);
    myCallbacks.invoke(static_cast<int>(ret));
    return;
  }
  packet->bufToStr(dir, sizeof(dir));
  if (myWaitingForDir != dir)
  {
    logOtherDirectoryLocked(dir);
    myListingAccepted = false;
    myDataMutex.unlock();
    myCallbacks.invoke(-1);
    return;
  }
  if (myIsListingRefused)
  {
    // The rest of a listing refused already.
    myDataMutex.unlock();
    return;
  }
  myListingAccepted = true;
  if (myNewListing)
  {
    myPendingDir = dir;
    myPending.clear();
    myNewListing = false;
  }
  uint16_t count = packet->readUInt16();
  RyLog::log(RyLog::Verbose,
             "RyClientFileLister: Got dir listing (multiple packets) for %s (num = %i)",
             RyLog::escaped(dir).c_str(), count);
  bool tooLarge = false;
  for (uint16_t i = 0; i < count && remaining(packet, 14); ++i)
  {
    int kind = packet->readInt8();
    if (!readEntry(packet, kind, &myPending, &tooLarge))
      break;
  }
  if (tooLarge)
  {
    logTooLargeLocked(dir, myPending);
    myPending.clear();
    myIsListingRefused = true;
    myListingAccepted = false;
    myNewListing = true;
    myAnsweredRequest = myRequestCount;
    myDataMutex.unlock();
    myCallbacks.invoke(RETURN_TOO_LARGE);
    return;
  }
  myDataMutex.unlock();
}

void RyClientFileLister::logItemsLocked(const std::list<RyClientFileListerItem> &items,
                                        bool withDetails)
{
  for (const RyClientFileListerItem &item : items)
  {
    RyLog::log(RyLog::Normal, "\t%s", RyLog::escaped(item.getName()).c_str());
    if (!withDetails)
      continue;
    RyLog::log(RyLog::Normal, "\t\tlastModified:%s", timeText(item.getLastModifiedTime()).c_str());
    RyLog::log(RyLog::Normal, "\t\tlastAccess: %s", timeText(item.getLastAccessedTime()).c_str());
    RyLog::log(RyLog::Normal, "\t\tbytes: %d", static_cast<int>(item.getBytes()));
  }
}

void RyClientFileLister::log(bool withDetails)
{
  myDataMutex.lock();
  RyLog::log(RyLog::Normal, "In Directory '%s'", RyLog::escaped(myCurrentDir).c_str());
  RyLog::log(RyLog::Normal, "%d directories:", static_cast<int>(myDirectories.size()));
  logItemsLocked(myDirectories, withDetails);
  RyLog::log(RyLog::Normal, "%d Files:", static_cast<int>(myFiles.size()));
  logItemsLocked(myFiles, withDetails);
  myDataMutex.unlock();
}
