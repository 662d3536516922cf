#ifndef RYQROBOTSTATUSDATA_H
#define RYQROBOTSTATUSDATA_H

#include <QMutex>
#include <QString>
#include <QVariant>
#include <string>

#include "RyQDataSubject.h"

class QTimer;

/// The robot's status items as its server reports them: safe drive, wait
/// and pause (with a one-second countdown of a timed wait), path planner
/// status, goal name, motors, localization, automatic docking, delivery,
/// busy, idle processing and map changes in progress.
///
/// The status producer calls the setters from the network thread; the
/// subject stores under its own recursive mutex and posts its signals to
/// itself, so that every signal is emitted on the GUI thread.  While
/// nobody listens to any of its signals they are blocked.
class RyQRobotStatusData : public RyQDataSubject
{
  Q_OBJECT

public:
  /// The status items, in the order of their data-type keys.
  enum StatusItem
  {
    SAFE_DRIVE_ITEM = 0,
    WAIT_ITEM = 1,
    PAUSE_ITEM = 2,
    PATH_PLANNER_STATUS_ITEM = 3,
    GOAL_NAME_ITEM = 4,
    MOTORS_ITEM = 5,
    LOCALIZATION_ITEM = 6,
    AUTO_DOCK_ITEM = 7,
    DELIVERY_STATE_ITEM = 8,
    MODE_BUSY_ITEM = 9,
    IDLE_PROCESSING_PENDING_ITEM = 10,
    MAP_CHANGE_IN_PROGRESS_ITEM = 11,
    STATUS_ITEM_COUNT = 12
  };
  static constexpr int MOTORS_STATE_COUNT = 4;
  static constexpr int LOCALIZATION_STATE_COUNT = 4;
  static constexpr int DELIVERY_STATE_COUNT = 9;
  static constexpr int DELIVERY_REQUEST_STATUS_COUNT = 8;

  /// Signal ids of the events the subject posts to itself.
  enum StatusSignalId
  {
    WAIT_STARTED_SIGNAL_ID = 79350,
    WAIT_COMPLETE_SIGNAL_ID = 79351,
    PATH_PLANNER_STATUS_SIGNAL_ID = 79352,
    GOAL_NAME_SIGNAL_ID = 79353,
    MOTORS_STATE_SIGNAL_ID = 79354,
    LOCALIZATION_STATE_SIGNAL_ID = 79355,
    DELIVERY_STATE_SIGNAL_ID = 79356,
    DELIVERY_REQUEST_STATUS_SIGNAL_ID = 79357,
    DELIVERY_COMPLETE_SIGNAL_ID = 79358,
    BUSY_SIGNAL_ID = 79359,
    IDLE_PROCESSING_PENDING_SIGNAL_ID = 79360,
    MAP_CHANGE_IN_PROGRESS_SIGNAL_ID = 79361
  };

  /// The value of a wait item that was never reported.
  static constexpr int WAIT_NEVER_REPORTED = -5;

  RyQRobotStatusData(int robotId, RyQDataProducer *producer);
  ~RyQRobotStatusData() override;

  /// The data-type key of a status item; empty outside 0 to 11.
  static const char *getItemKey(int item);

  virtual bool isItemAvailable(int item);
  virtual bool isSafeDriveEnabled();
  /// The last value of WAIT_ITEM or PAUSE_ITEM; -5 = never reported.
  virtual int getWaitState(int item);
  virtual bool isWaitingOrPaused();
  virtual QString getPathPlannerStatus();
  virtual QString getGoalName();
  virtual int getMotorsState();
  virtual int getLocalizationState();
  virtual double getLocalizationScore();
  virtual bool getDeliveryFlag();
  virtual int getDeliveryState();
  virtual QString getDeliveryFrom();
  virtual QString getDeliveryTo();
  virtual bool isAutoDockEnabled();
  /// Seconds left of a timed wait; -1 for a wait without limit.
  virtual int getWaitRemaining();
  virtual bool isBusy();
  virtual bool isIdleProcessingPending();
  virtual bool isMapChangeInProgress();

  virtual void setItemAvailable(int item, bool isAvailable);
  virtual void setSafeDriveEnabled(bool isEnabled);
  virtual void setWaitState(int item, int value);
  virtual void setPathPlannerStatus(const char *status);
  virtual void setGoalName(const char *goalName);
  virtual void setMotorsState(int state);
  virtual void setLocalizationState(int state);
  virtual void setLocalizationScore(double score);
  virtual void setDeliveryState(bool flag, int state, const char *from, const char *to);
  virtual void notifyDeliveryRequestStatus(int command, int status);
  virtual void notifyDeliveryComplete(bool flag);
  virtual void setAutoDockEnabled(bool isEnabled);
  virtual void setBusy(bool isBusy);
  virtual void setIdleProcessingPending(bool isPending);
  virtual void setMapChangeInProgress(bool isInProgress);

  int robotId() override;
  QRecursiveMutex *getMutex() override;
  RyQDataProducer *getStatusProducer() const { return myStatusProducer; }

public slots:
  /// One step of the wait countdown (GUI thread).
  virtual void handleTimeout();

signals:
  void waitStarted(int item, int value);
  void waitComplete(int item, int value);
  void waitRemainingChanged(int seconds);
  void pathPlannerStatusChanged(const QString &status);
  void goalNameChanged(const QString &goalName);
  void motorsStateChanged(int state);
  void localizationStateChanged(int state);
  void deliveryStateChanged(int state);
  void deliveryRequestStatus(int command, int status);
  void deliveryComplete(bool flag);
  void busyChanged(bool isBusy);
  void idleProcessingPendingChanged(bool isPending);
  void mapChangeInProgressChanged(bool isInProgress);

protected:
  void customEvent(QEvent *event) override;
  void postSignal(unsigned int signalId, const QVariant &first,
                  const QVariant &second = QVariant());
  /// Stores a text when it changed (a null text always counts as one);
  /// true when it did.
  bool storeText(std::string *field, const char *text, const char *lockerName);
  /// Stores a flag when it changed; true when it did.
  bool storeFlag(bool *field, bool value, const char *lockerName);
  void startWaitCountdown(int item, int value);

  int myRobotId;
  RyQDataProducer *myStatusProducer;
  bool myItemAvailable[STATUS_ITEM_COUNT];
  bool myIsSafeDriveEnabled;
  int myWaitStates[3];
  QTimer *myWaitTimer;
  int myWaitRemaining;
  std::string myPathPlannerStatus;
  std::string myGoalName;
  int myMotorsState;
  int myLocalizationState;
  double myLocalizationScore;
  bool myDeliveryFlag;
  int myDeliveryState;
  std::string myDeliveryFrom;
  std::string myDeliveryTo;
  bool myIsAutoDockEnabled;
  bool myIsBusy;
  bool myIsIdleProcessingPending;
  bool myIsMapChangeInProgress;
  QRecursiveMutex myMutex;
};

#endif // RYQROBOTSTATUSDATA_H
