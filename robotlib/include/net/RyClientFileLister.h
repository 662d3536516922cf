#ifndef RYCLIENTFILELISTER_H
#define RYCLIENTFILELISTER_H

#include <cstdint>
#include <list>
#include <string>

#include "RyClientFileListerItem.h"
#include "RyFunctor.h"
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
  /// the last update told with 0 or a server's return code answered.  An
  /// update callback reads it to know which request it tells of: one
  /// smaller than getRequestCount() was replaced by a newer request still
  /// on its way.
  uint64_t getAnsweredRequest();
  void log(bool withDetails);

  void addUpdateCallback(RyFunctor1<int> *functor, int position = 2);
  void removeUpdateCallback(RyFunctor1<int> *functor);

  void netGetDirListing(RyNetPacket *packet);
  void netGetDirListingMultiplePackets(RyNetPacket *packet);

  /// Longest directory text kept (without the terminator).
  static constexpr size_t MAX_DIR_LENGTH = 2047;

protected:
  // Under the data mutex: the request for the awaited directory.
  void requestLocked(const std::string &dir);
  bool readEntry(RyNetPacket *packet, int kind);
  void logItemsLocked(const std::list<RyClientFileListerItem> &items, bool withDetails);

  RyClientBase *myClient;
  std::string myRequestName;
  bool myIsMultiplePackets = false;
  std::string myCurrentDir;
  std::string myWaitingForDir;
  std::list<RyClientFileListerItem> myDirectories;
  std::list<RyClientFileListerItem> myFiles;
  bool myListingAccepted = false;
  bool myNewListing = true;
  RyTime myLastRequested;
  uint64_t myRequestCount = 0;
  uint64_t myAnsweredRequest = 0;
  RyMutex myDataMutex;
  RyOrderedCallbacks<RyFunctor1<int>> myCallbacks;
  RyFunctor1C<RyClientFileLister, RyNetPacket *> myGetDirListingCB;
  RyFunctor1C<RyClientFileLister, RyNetPacket *> myGetDirListingMultiplePacketsCB;
};

#endif
