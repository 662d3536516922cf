#ifndef RYCLIENTFILETOCLIENT_H
#define RYCLIENTFILETOCLIENT_H

#include <cstdint>
#include <functional>
#include <string>

#include "RyClientIdleTimeout.h"
#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyMutex.h"
#include "RyOrderedCallbacks.h"
#include "RyTempFile.h"
#include "RyTime.h"

class RyClientBase;
class RyNetPacket;

/// Downloads one file at a time from a robot server into a local file. The
/// data goes to a temporary file beside the local path, which replaces the
/// local file only when the whole file arrived and was written: a failed,
/// timed-out or cancelled download leaves the old local file as it was.
///
/// The update callbacks get 0 when the file was received, one of the
/// negative codes below for a failure on this side, or the server's
/// non-zero return code unchanged. They run in the thread of the
/// connection's cycle, which also handles the replies and the time-out.
class RyClientFileToClient
{
public:
  /// Codes of failures on this side.
  enum
  {
    RETURN_CANNOT_OPEN = -2,   ///< the local file cannot be written there
    RETURN_TIMED_OUT = -3,     ///< the server sent nothing within the time-out
    RETURN_CANCELLED = -4,     ///< cancelDownload
    RETURN_BAD_REPLY = -5,     ///< a reply that does not hold what it says
    RETURN_WRITE_FAILED = -6,  ///< writing the local file failed
    RETURN_TOO_LARGE = -7      ///< the file grew past the size limit
  };

  /// The size limit a download starts with: far above any file a robot
  /// keeps, yet an endless reply cannot fill the disk.
  static constexpr uint64_t DEFAULT_MAX_FILE_SIZE = 4ull * 1024 * 1024 * 1024;

  explicit RyClientFileToClient(RyClientBase *client);
  virtual ~RyClientFileToClient();
  RyClientFileToClient(const RyClientFileToClient &) = delete;
  RyClientFileToClient &operator=(const RyClientFileToClient &) = delete;

  bool isAvailable();
  bool isTimestampAvailable();
  /// Starts a download; true when the request was sent. directory may be
  /// null.
  bool getFileFromDirectory(const char *directory, const char *fileName,
                            const char *clientFileName, bool isSetTimestamp = false);
  /// Stops the download under way: what arrived is dropped, the local file
  /// stays as it was, and the callbacks get RETURN_CANCELLED.
  void cancelDownload();
  bool isTransferring();
  std::string getDirectory();
  std::string getFileName();
  std::string getClientFileName();
  RyTime getLastStartedTime();
  RyTime getLastCompletedTime();
  /// Milliseconds the download may go without a packet of its own (30 s;
  /// 0 or less: no limit); packets naming other files do not count.
  void setTimeout(int msecs);
  /// The clock that the time-out (and the interval of repeated log lines)
  /// is measured on, in milliseconds from any origin; tests give their own. An empty function restores the monotonic
  /// clock.
  void setClock(std::function<long long()> msClock);
  /// The most bytes a downloaded file may have (0: no limit); a reply
  /// that brings more fails the download with RETURN_TOO_LARGE.
  void setMaxFileSize(uint64_t bytes);
  uint64_t getMaxFileSize();

  void addUpdateCallback(RyFunctor1<int> *functor, int position = 2);
  void removeUpdateCallback(RyFunctor1<int> *functor);

  void netGetFile(RyNetPacket *packet);
  void netGetFileWithTimestamp(RyNetPacket *packet);
  /// Checks the time-out; run by the connection's cycle.
  void checkTimeout();

  /// The name of a file on the server: the directory, a "/" unless it
  /// already ends in one (a null directory adds nothing), then the file
  /// name, with every "\" turned into "/".
  static std::string buildWholeFileName(const char *directory, const char *fileName);

protected:
  void handleReply(RyNetPacket *packet, bool isTimestamp);
  // Under the data mutex: ends a failed download, dropping what arrived;
  // the caller then calls the callbacks after releasing the mutex.
  void failLocked();

  RyClientBase *myClient;
  std::string myDirectory;
  std::string myFileName;
  std::string myWholeFileName;
  std::string myClientFileName;
  RyTempFile myFile;
  RyTime myStartedTime;
  RyTime myCompletedTime;
  /// Armed while a download is under way; its own packets touch it.
  RyClientIdleTimeout myDownloadWait{30000};
  uint64_t myMaxFileSize = DEFAULT_MAX_FILE_SIZE;
  /// Bytes of the download under way written so far.
  uint64_t myReceivedBytes = 0;
  /// Packets naming a file not wanted.
  RyLogLimiter myForeignLog;
  RyMutex myDataMutex;
  RyOrderedCallbacks<RyFunctor1<int>> myCallbacks;
  RyFunctor1C<RyClientFileToClient, RyNetPacket *> myGetFileCB;
  RyFunctor1C<RyClientFileToClient, RyNetPacket *> myGetFileWithTimestampCB;
  RyFunctorC<RyClientFileToClient> myCycleCB;
};

#endif
