#ifndef RYQFILETRANSFERMGR_H
#define RYQFILETRANSFERMGR_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <map>
#include <vector>

#include "RyQDestroyable.h"
#include "RyQHasRobotId.h"

class RyQFileTransferRequest;
class RyQFileTransferThread;

/// The per-robot service that downloads files from a robot server, uploads
/// files to it and deletes files on it, one request at a time and in the
/// order asked.
///
/// Callers on the GUI thread queue requests and get a transfer id back at
/// once; the transfer thread takes them one by one and hands each to the
/// subclass, which starts the network work and reports its end through
/// completeRequest().  transferPending, transferStarted and
/// transferComplete are emitted on the GUI thread.  The requests stay in
/// the manager's table after they end, as the history a transfer log
/// shows.
///
/// Status codes of transferComplete: 0 success, SCHEDULING_ERROR (the
/// subclass could not start it), CANCELLED, FILE_READ_ERROR (an upload's
/// local file is missing or unreadable), NOT_OFFERED (the server does not
/// let this login make that kind of request), anything else a failure the
/// subclass reports.
class RyQFileTransferMgr : public QObject, public RyQDestroyable, public RyQHasRobotId
{
  Q_OBJECT

  friend class RyQFileTransferThread;

public:
  enum StatusCode
  {
    SCHEDULING_ERROR = -100,
    CANCELLED = -101,
    FILE_READ_ERROR = -102,
    NOT_OFFERED = -103
  };
  /// Signal ids of the events posted to the manager.
  enum SignalId
  {
    TRANSFER_STARTED_SIGNAL_ID = 86242,
    TRANSFER_COMPLETE_SIGNAL_ID = 86243,
    DELETE_LATER_SIGNAL_ID = 86244
  };

  /// The robot's toolkit must be registered with the environment first:
  /// its aboutToShutdown cancels everything and stops the thread.
  explicit RyQFileTransferMgr(int robotId);
  ~RyQFileTransferMgr() override;

  int robotId() override;
  void destroy() override;

  /// Whether the server offers that kind of request (a request type).
  virtual bool isRequestTypeSupported(int type) = 0;

  /// Queue a download, an upload or a delete; each returns the transfer id.
  virtual int getFileFromRobot(const QString &robotFileName, const QString &localPath);
  virtual int putFileOnRobot(const QString &localPath, const QString &robotFileName);
  virtual int deleteFileOnRobot(const QString &robotFileName);

  /// Ends the current request as cancelled (subclasses first abort the
  /// network work).
  virtual void cancelCurrent();
  /// Cancels the current request and every queued one, in queue order.
  virtual void cancelAll();

  virtual bool isTransferInProgress();
  virtual bool hasPendingRequests();
  /// The number of queued requests; the current one is not counted.
  virtual int getPendingRequestCount();
  /// The kept request of that id (still the manager's), or null.
  virtual RyQFileTransferRequest *findRequest(int transferId);
  /// The user's text for a status code; null when there is nothing to say.
  virtual QString getErrorMessage(int transferId, int status);
  /// Every kept request's id, ascending.
  virtual QList<int> getRequestIds();

  /// The current request's id, -1 when idle.
  virtual int getCurrentTransferId();

  /// The idle poll of every transfer thread, in milliseconds (100).
  static void setPollInterval(int ms);
  static int getPollInterval();

signals:
  void transferPending(int transferId);
  void transferStarted(int transferId);
  void transferComplete(int transferId, int status);

protected slots:
  virtual void handleTransferComplete(int transferId, int status);
  virtual void handleAboutToShutdown(int robotId);

protected:
  /// Start the transfer of the current request; true when it went out and
  /// its end will be reported through completeRequest.  Called on the
  /// transfer thread with no lock held.
  virtual bool doGetFileFromRobot(const QString &robotFileName, const QString &localPath) = 0;
  virtual bool doPutFileOnRobot(const QString &localPath, const QString &robotFileName) = 0;
  virtual bool doDeleteFileOnRobot(const QString &robotFileName) = 0;

  virtual int addRequest(int type, const QString &fileName, const QString &otherFileName);
  virtual void lock();
  virtual void unlock();
  /// The subclass's report that a transfer ended; any thread.
  virtual void completeRequest(int transferId, int status);

  void customEvent(QEvent *event) override;
  /// Asks the thread to quit; deletes it once it has ended.
  void stopThread();
  /// Asks the thread to quit, waits for it to end and deletes it: a
  /// subclass's destructor calls it, so that no start of its own runs on
  /// the thread while it goes.
  void finishThread();
  /// Posts a completion to the GUI thread.
  void postComplete(int transferId, int status);

  int myRobotId;
  QRecursiveMutex myMutex;
  RyQFileTransferThread *myThread;
  std::map<int, RyQFileTransferRequest *> myRequests;
  /// Requests replaced in the table while still queued or running.
  std::vector<RyQFileTransferRequest *> myRetiredRequests;
};

#endif // RYQFILETRANSFERMGR_H
