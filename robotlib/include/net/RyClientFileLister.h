#ifndef RYCLIENTFILELISTER_H
#define RYCLIENTFILELISTER_H

#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "RyClientFileListerItem.h"
#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyMutex.h"
#include "RyOrderedCallbacks.h"
#include "RyTime.h"

class RyClientBase;
class RyNetPacket;

/// Browses the directory tree a robot server offers for file transfer:
/// asks for the listing of a directory, walks into sub-directories and back
/// to the parent, and keeps the directories and files of the last accepted
/// listing. The update callbacks get 0 when a listing is complete, -1 when
/// the server listed a directory other than the awaited one, and otherwise
/// the server's non-zero return code.
///
/// Requests come from any thread; replies are handled in the thread of the
/// connection's cycle. The connection must already hold the server's data
/// list when the lister is made.
class RyClientFileLister
{
public:
  explicit RyClientFileLister(RyClientBase *client);
  virtual ~RyClientFileLister();
  RyClientFileLister(const RyClientFileLister &) = delete;
  RyClientFileLister &operator=(const RyClientFileLister &) = delete;

  bool isAvailable();
  void listTopDirectory();
  void enterDirectory(const char *dir);
  void listDirectory(const char *dir);
  void goToParent();
  std::string getCurrentDir();
  std::string getPendingDirectory();
  std::list<RyClientFileListerItem> getDirectories();
  std::list<RyClientFileListerItem> getFiles();
  RyTime getLastRequestedTime();
  /// How many listings have been asked for so far.
  uint64_t getRequestCount();
  /// The number (counted as getRequestCount() counts) of the request that
  /// the last update told with 0, a server's return code or
  /// RETURN_TOO_LARGE answered.  An update callback reads it to know which
  /// request it tells of: one smaller than getRequestCount() was replaced
  /// by a newer request still on its way.
  uint64_t getAnsweredRequest();
  void log(bool withDetails);

  void addUpdateCallback(RyFunctor1<int> *functor, int position = 2);
  void removeUpdateCallback(RyFunctor1<int> *functor);

  void netGetDirListing(RyNetPacket *packet);
  void netGetDirListingMultiplePackets(RyNetPacket *packet);

  /// Bounds one listing: at most maxEntries entries and maxBytes bytes by
  /// the lister's count of what it holds (each entry's record and name).
  /// Entries of a kind the lister does not keep count as well.
  /// 0 leaves a bound as it is.  Defaults: DEFAULT_MAX_ENTRIES and
  /// DEFAULT_MAX_BYTES.
  void setLimits(size_t maxEntries, size_t maxBytes);
  size_t getMaxEntries();
  size_t getMaxBytes();
  /// What the lister holds now, the last accepted listing and the one on
  /// its way together: entries, and bytes by the lister's count.
  size_t getHeldEntries();
  size_t getHeldBytes();
  /// The clock (milliseconds, any origin) on which lines a server can make
  /// repeat are logged at most once per interval; tests give their own.
  void setLogClock(std::function<long long()> msClock) { myLineLog.setClock(std::move(msClock)); }
  /// The bytes the lister counts for an entry of that name.
  static size_t entryBytes(const char *name);

  /// Longest directory text kept (without the terminator).
  static constexpr size_t MAX_DIR_LENGTH = 2047;
  /// Code for the update callbacks: the listing passed the limits and was
  /// refused.
  static constexpr int RETURN_TOO_LARGE = -7;
  /// Far more than a real folder holds; a listing that big would take
  /// about 100 MB here.
  static constexpr size_t DEFAULT_MAX_ENTRIES = 1000000;
  static constexpr size_t DEFAULT_MAX_BYTES = 64u * 1024u * 1024u;

protected:
  /// Entries read from one reply, before they are taken.
  struct Listing
  {
    std::list<RyClientFileListerItem> directories;
    std::list<RyClientFileListerItem> files;
    size_t entries = 0;
    size_t bytes = 0;
    /// Entries of kinds not kept, counted against the limits all the same.
    size_t skipped = 0;
    size_t skippedBytes = 0;
    void clear();
  };

  // Under the data mutex: the request for the awaited directory.
  void requestLocked(const std::string &dir);
  // Under the data mutex: reads one entry into the listing; false when
  // the packet does not hold it, or (with *tooLarge set) when it would
  // pass the limits.
  bool readEntry(RyNetPacket *packet, int kind, Listing *listing, bool *tooLarge);
  // Under the data mutex: the listing becomes the accepted one.
  void takeLocked(const std::string &dir, Listing *listing);
  // Under the data mutex: logs a refused listing.
  void logTooLargeLocked(const char *dir, const Listing &listing);
  void logItemsLocked(const std::list<RyClientFileListerItem> &items, bool withDetails);
  // Whether a line of that kind (one a server can make repeat) is logged
  // now; *more then tells how many were left out.
  bool allowLine(const char *kind, std::string *more);
  void logBadReturn(int ret);
  // Under the data mutex: a reply for another directory than the awaited.
  void logOtherDirectoryLocked(const char *dir);

  RyClientBase *myClient;
  std::string myRequestName;
  bool myIsMultiplePackets = false;
  std::string myCurrentDir;
  std::string myWaitingForDir;
  std::list<RyClientFileListerItem> myDirectories;
  std::list<RyClientFileListerItem> myFiles;
  /// Entries and bytes of the accepted listing.
  size_t myHeldEntries = 0;
  size_t myHeldBytes = 0;
  /// The listing on its way (several packets) and its directory.
  Listing myPending;
  std::string myPendingDir;
  bool myListingAccepted = false;
  bool myNewListing = true;
  /// The awaited listing passed the limits: the rest of it is ignored
  /// until the next request.
  bool myIsListingRefused = false;
  size_t myMaxEntries = DEFAULT_MAX_ENTRIES;
  size_t myMaxBytes = DEFAULT_MAX_BYTES;
  RyTime myLastRequested;
  uint64_t myRequestCount = 0;
  uint64_t myAnsweredRequest = 0;
  RyLogLimiter myLineLog;
  RyMutex myDataMutex;
  RyOrderedCallbacks<RyFunctor1<int>> myCallbacks;
  RyFunctor1C<RyClientFileLister, RyNetPacket *> myGetDirListingCB;
  RyFunctor1C<RyClientFileLister, RyNetPacket *> myGetDirListingMultiplePacketsCB;
};

#endif
