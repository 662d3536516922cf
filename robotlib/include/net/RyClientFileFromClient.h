#ifndef RYCLIENTFILEFROMCLIENT_H
#define RYCLIENTFILEFROMCLIENT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "RyClientIdleTimeout.h"
#include "RyFunctor.h"
#include "RyMutex.h"
#include "RyOrderedCallbacks.h"
#include "RyTime.h"

class RyClientBase;
class RyNetPacket;

/// Sends one local file at a time to a robot server in chunks of 30000
/// bytes, straight (chunk after chunk, as fast as the connection takes
/// them) or interleaved (each full chunk waits for the server's go-ahead,
/// code 10), optionally asking the server to give the file the local file's
/// modification time.
///
/// putFileToDirectory blocks its caller for the sending; the outcome comes
/// later through the update callbacks: the server's code unchanged, or
/// RyClientFileToClient::RETURN_TIMED_OUT when no outcome arrives within the
/// time-out, or RETURN_CANCELLED when the upload is cancelled after all was
/// sent. A cancel or time-out during the sending stops it and makes
/// putFileToDirectory return false, without a callback.
class RyClientFileFromClient
{
public:
  enum TransferPace
  {
    PACE_EITHER = 0,
    PACE_FULL = 1,       ///< straight requests only
    PACE_INTERLEAVED = 2 ///< interleaved requests only
  };

  /// The data of one chunk.
  static constexpr int CHUNK_SIZE = 30000;

  explicit RyClientFileFromClient(RyClientBase *client);
  virtual ~RyClientFileFromClient();
  RyClientFileFromClient(const RyClientFileFromClient &) = delete;
  RyClientFileFromClient &operator=(const RyClientFileFromClient &) = delete;

  bool isAvailable();
  bool isInterleavedAvailable();
  bool isFullPaceAvailable();
  /// Runs the upload in the calling thread; true when every packet was
  /// sent. directory may be null.
  bool putFileToDirectory(const char *directory, const char *fileName, const char *clientFileName,
                          TransferPace transferPace = PACE_EITHER, bool isSetTimestamp = false);
  /// Stops the upload and tells the server it is cancelled.
  void cancelUpload();
  bool isUploading();
  std::string getDirectory();
  std::string getFileName();
  std::string getClientFileName();
  RyTime getLastStartedTime();
  /// Milliseconds without progress (a go-ahead, room in the send queue, or
  /// the outcome) before the upload fails (30 s; 0 or less: no limit).
  void setTimeout(int msecs);

  void addUpdateCallback(RyFunctor1<int> *functor, int position = 2);
  void removeUpdateCallback(RyFunctor1<int> *functor);

  void netPutFile(RyNetPacket *packet);
  /// Checks the outcome's time-out; run by the connection's cycle.
  void checkTimeout();

protected:
  bool sendPacket(RyNetPacket *packet);
  // One packet of the upload: the code, the name and, for a chunk (code 1),
  // its length and bytes.
  bool sendStep(RyNetPacket *packet, uint16_t code, const std::string &wholeName,
                const char *data = nullptr, size_t length = 0);
  // Waits until the next chunk may go: the go-ahead (interleaved) or room
  // in the connection's send queue (straight). False when the upload was
  // cancelled, failed or timed out meanwhile.
  bool waitToSend();

  RyClientBase *myClient;
  /// Armed while an upload is under way; its progress touches it.
  RyClientIdleTimeout myUploadWait{30000};
  bool myIsSending = false;
  bool myIsInterleaved = false;
  bool myIsTimestamp = false;
  bool myReadyForNextPacket = false;
  std::string myCommandName;
  std::string myDirectory;
  std::string myFileName;
  std::string myWholeFileName;
  std::string myClientFileName;
  RyTime myStartedTime;
  RyMutex myDataMutex;
  RyOrderedCallbacks<RyFunctor1<int>> myCallbacks;
  RyFunctor1C<RyClientFileFromClient, RyNetPacket *> myPutFileCB;
  RyFunctorC<RyClientFileFromClient> myCycleCB;
};

#endif
