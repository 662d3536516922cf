#ifndef RYQDOCKINGSTATUSDATA_H
#define RYQDOCKINGSTATUSDATA_H

#include <QMutex>

#include "RyQDataSubject.h"

/// The robot's dock state, whether the dock is forced, and the seconds
/// left before the robot shuts down.  States 1 and 2 mean docking and
/// docked.
class RyQDockingStatusData : public RyQDataSubject
{
  Q_OBJECT

public:
  static constexpr int STATE_COUNT = 4;

  RyQDockingStatusData(int robotId, RyQDataProducer *producer);
  ~RyQDockingStatusData() override;

  int robotId() override;
  QRecursiveMutex *getMutex() override;

  virtual int getDockState();
  virtual bool isForcedDock();
  virtual int getSecondsToShutdown();
  /// Stores and notifies when any of the three differs; the first report
  /// makes the subject initialized.
  virtual void setDockInfo(int state, bool isForced, int secondsToShutdown);

  RyQDataProducer *getDockingProducer() const { return myDockingProducer; }

protected:
  int myRobotId;
  RyQDataProducer *myDockingProducer;
  int myDockState;
  bool myIsForcedDock;
  int mySecondsToShutdown;
  QRecursiveMutex myMutex;
};

#endif // RYQDOCKINGSTATUSDATA_H
