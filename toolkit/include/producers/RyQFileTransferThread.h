#ifndef RYQFILETRANSFERTHREAD_H
#define RYQFILETRANSFERTHREAD_H

#include <QMutex>
#include <deque>

#include "RyQThread.h"

class RyQFileTransferMgr;
class RyQFileTransferRequest;

/// The worker of a file-transfer manager: takes queued requests one at a
/// time and has the manager start them.  A request stays current until the
/// manager (on the GUI thread) clears it at its completion or cancel.
class RyQFileTransferThread : public RyQThread
{
  Q_OBJECT

  friend class RyQFileTransferMgr;

public:
  explicit RyQFileTransferThread(RyQFileTransferMgr *mgr);
  ~RyQFileTransferThread() override;

  void run() override;
  /// Also drops the manager link, so that nothing more is started or
  /// posted.
  void requestQuit() override;

protected:
  /// One pass of the loop; false when it found nothing to do.
  bool takeAndStart();

  QRecursiveMutex myMutex;
  RyQFileTransferMgr *myMgr;
  std::deque<RyQFileTransferRequest *> myQueue;
  RyQFileTransferRequest *myCurrent;
};

#endif // RYQFILETRANSFERTHREAD_H
