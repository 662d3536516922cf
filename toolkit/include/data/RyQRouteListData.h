#ifndef RYQROUTELISTDATA_H
#define RYQROUTELISTDATA_H

#include <QList>
#include <QString>
#include <QStringList>
#include <string>

#include "RyQTaskListData.h"

class RyQDataProducer;
class RyQRouteData;

/// The routes of one map or one robot, with unique names.  For a robot it
/// also carries the patrol state the robot server reports: the route in
/// progress, the goal in progress and the route that can be resumed.  The
/// patrol setters may be called from any thread; their signals are always
/// emitted on the GUI thread, in the order the setters ran.
class RyQRouteListData : public RyQTaskListData
{
  Q_OBJECT

public:
  /// Signal ids of the events the list posts to itself.
  enum SignalId
  {
    ROUTE_IN_PROGRESS_SIGNAL_ID = 79850,
    GOAL_IN_PROGRESS_SIGNAL_ID = 79851,
    ROUTE_RESUMABLE_SIGNAL_ID = 79852
  };

  /// A robot's route list, filled by the robot's route-list producer, which
  /// is paused while nobody listens.
  RyQRouteListData(int robotId, RyQDataProducer *producer);
  /// A map's route list: no robot, no producer.
  RyQRouteListData(QObject *parent, const char *objectName);
  ~RyQRouteListData() override;

  /// The robot id of the producer when it belongs to a robot, otherwise the
  /// task list's own.
  int robotId() override;
  virtual int ownerRobotId();
  virtual RyQDataProducer *routeListProducer();
  /// The routes, in list order; other tasks are left out with a report.
  virtual QList<RyQRouteData *> routes();
  virtual QStringList routeNames();
  /// The route of that name, or null.
  virtual RyQRouteData *findRoute(const QString &name);

  virtual QString routeInProgress();
  virtual int routeInProgressValue();
  virtual QString goalInProgress();
  virtual QString resumableRoute();
  /// True only while a route is in progress and it has this (non-empty)
  /// name.
  virtual bool isRouteInProgress(const QString &name);
  /// True only while a route is resumable and it has this (non-empty)
  /// name.
  virtual bool isRouteResumable(const QString &name);
  /// Each setter stores its values and always announces them, changed or
  /// not.
  virtual void setRouteInProgress(const QString &name, int value, bool isInProgress);
  virtual void setGoalInProgress(const QString &name);
  virtual void setRouteResumable(const QString &name, bool isResumable);

signals:
  void routeInProgressChanged(const QString &name, int value);
  void goalInProgressChanged(const QString &name);
  void routeResumableChanged(const QString &name, bool isResumable);

protected:
  void customEvent(QEvent *event) override;

private:
  int myOwnerRobotId;
  RyQDataProducer *myRouteListProducer;
  std::string myRouteInProgress;
  int myRouteInProgressValue;
  std::string myGoalInProgress;
  std::string myResumableRoute;
  bool myIsResumable;
  bool myIsInProgress;
};

#endif // RYQROUTELISTDATA_H
