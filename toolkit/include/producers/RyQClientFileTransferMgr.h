#ifndef RYQCLIENTFILETRANSFERMGR_H
#define RYQCLIENTFILETRANSFERMGR_H

#include <QMutex>
#include <atomic>

#include "RyFunctor.h"
#include "RyQFileTransferMgr.h"

class RyClientBase;
class RyClientDeleteFileOnServer;
class RyClientFileFromClient;
class RyClientFileToClient;

/// The file-transfer manager of a networked robot: carries requests out
/// through the connection's file clients and words their result codes.
///
/// Downloads go to a temporary file beside the local target, which
/// replaces the target only when the whole file has arrived; cancelling a
/// download stops it at once.  Each file client's outcome is credited to
/// the request that client was started for: an outcome that arrives after
/// its request was cancelled is dropped, so every request ends exactly
/// once.
///
/// A robot's requests outlive its connection: when the robot's toolkit
/// shuts down, the ended requests are kept for the rest of the run under
/// the robot's name, and the manager of the next connection to the same
/// robot takes them over, so that its transfer log still lists them.
class RyQClientFileTransferMgr : public RyQFileTransferMgr
{
  Q_OBJECT

public:
  /// Request names the manager uses.
  static const char *const GET_FILE_REQUEST;
  static const char *const PUT_FILE_REQUEST;
  static const char *const DELETE_FILE_REQUEST;

  RyQClientFileTransferMgr(int robotId, RyClientBase *client);
  ~RyQClientFileTransferMgr() override;

  void destroy() override;
  bool isRequestTypeSupported(int type) override;
  void cancelCurrent() override;
  void cancelAll() override;
  bool isTransferInProgress() override;
  QString getErrorMessage(int transferId, int status) override;

  /// The robot path split for the file clients: the directory without its
  /// trailing separator (empty at the top of the robot's file area) and the
  /// file name.
  static void splitRobotPath(const QString &robotPath, std::string *directory,
                             std::string *fileName);

  /// Forgets the requests kept from connections that have ended (a fresh
  /// start, for tests).
  static void forgetPastRequests();

protected slots:
  void handleAboutToShutdown(int robotId) override;

protected:
  bool doGetFileFromRobot(const QString &robotFileName, const QString &localPath) override;
  bool doPutFileOnRobot(const QString &localPath, const QString &robotFileName) override;
  bool doDeleteFileOnRobot(const QString &robotFileName) override;

  virtual void handleFileReceived(int code);
  virtual void handleFileSent(int code);
  virtual void handleFileDeleted(int code);

  /// Ends the thread, then removes the callbacks from the file clients and
  /// deletes the clients.
  void releaseClients();
  /// Credits an outcome to the request its client was started for.
  void creditOutcome(std::atomic<int> *activeId, int code, const char *what);
  /// Runs one start on the transfer thread with the client's active id set;
  /// the start itself runs under the start gate when isStartUnderGate.
  template <typename Start>
  bool startFor(std::atomic<int> *activeId, Start start, bool isStartUnderGate);
  /// Ends the current request with NOT_OFFERED when the connected server
  /// did not offer its kind of request to this login; true when it did.
  bool refuseNotOffered(int type);
  /// Keeps copies of this connection's requests under the robot's name,
  /// each one ended (a request that never ended counts as cancelled); once.
  void keepPastRequests();
  /// Takes over the requests kept from the robot's earlier connections.
  void takePastRequests();

  RyClientBase *myClientBase;
  RyClientFileToClient *myFileToClient;
  RyClientFileFromClient *myFileFromClient;
  RyClientDeleteFileOnServer *myDeleteFileOnServer;
  RyFunctor1C<RyQClientFileTransferMgr, int> *myFileReceivedCB;
  RyFunctor1C<RyQClientFileTransferMgr, int> *myFileSentCB;
  RyFunctor1C<RyQClientFileTransferMgr, int> *myFileDeletedCB;
  bool myIsTypeAvailable[3];
  /// The request each file client works for; -1 when none.
  std::atomic<int> myActiveGetId;
  std::atomic<int> myActivePutId;
  std::atomic<int> myActiveDeleteId;
  /// Taken by a start (from its look at the current request until the
  /// client has begun) and by a cancel, so that neither falls inside the
  /// other.  Taken before the transfer thread's own lock.
  QRecursiveMutex myStartGate;
  /// The robot's name, under which its requests are kept.
  QString myRobotName;
  bool myIsPastKept;
};

#endif // RYQCLIENTFILETRANSFERMGR_H
