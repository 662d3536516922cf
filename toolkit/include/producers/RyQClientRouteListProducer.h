#ifndef RYQCLIENTROUTELISTPRODUCER_H
#define RYQCLIENTROUTELISTPRODUCER_H

#include <QMutex>
#include <QObject>
#include <QString>

#include "RyFunctor.h"
#include "RyQHasRobotId.h"
#include "RyQRouteListProducer.h"

class QEvent;
class RyClientBase;
class RyNetPacket;

/// Keeps a robot's route list current from its server.
///
/// The routes are asked for once ("getRoutes", one route per packet and an
/// empty packet at the end) and again, whole, whenever the server
/// announces "routesUpdated"; an announcement during a download is kept
/// and starts one further download when it ends.  Route packets are
/// decoded on the network thread into plain strings; the route objects are
/// made on the GUI thread from the events the producer posts to itself.
/// A route packet that ends inside a name is refused whole.
///
/// Where offered, the patrol state ("patrolInProgress",
/// "gotoGoalInProgress", "patrolResumable") is asked for once at attach
/// and subscribed while the route list has listeners.  Every download that
/// an announcement started is reported in the robot's download status
/// (and, for a central server, in each of its robots').
///
/// The server decides how long its list is: past the producer's bound of
/// routes and goals in one download the list is refused (emptied, the
/// rest of that download ignored, the failure logged and reported in the
/// download status).
class RyQClientRouteListProducer : public QObject, public RyQRouteListProducer, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Indexes of the data the list waits for before it is initialized.
  enum DataType
  {
    ROUTES_DATA = 0,
    PATROL_IN_PROGRESS_DATA = 1,
    GOTO_GOAL_IN_PROGRESS_DATA = 2,
    PATROL_RESUMABLE_DATA = 3,
    DATA_COUNT = 4
  };
  /// Signal ids of the events the producer posts to itself.
  enum SignalId
  {
    ROUTE_RECEIVED_SIGNAL_ID = 89856,
    ROUTES_ENDED_SIGNAL_ID = 89857,
    ROUTES_REFUSED_SIGNAL_ID = 89858
  };
  /// Far more routes and goals than a robot keeps.
  static const int DEFAULT_MAX_ITEMS = 100000;

  RyQClientRouteListProducer(int robotId, RyClientBase *client);
  /// Deletes the handlers; unregisters nothing (stopProduction does).
  ~RyQClientRouteListProducer() override;

  static const char *getPacketName() { return "getRoutes"; }

  int robotId() override;
  void setRouteListData(RyQRouteListData *routeListData) override;
  /// Only the patrol data are paused and resumed.
  void pause() override;
  void resume() override;
  bool isPaused() override;
  void stopProduction() override;

  /// Network thread.
  virtual void handleRoutesPacket(RyNetPacket *packet);
  virtual void handleRoutesUpdatedPacket(RyNetPacket *packet);
  virtual void handlePatrolInProgressPacket(RyNetPacket *packet);
  virtual void handleGotoGoalInProgressPacket(RyNetPacket *packet);
  virtual void handlePatrolResumablePacket(RyNetPacket *packet);

  /// Adds the line to the robot's download status, and the central server
  /// line to each of its robots' when the robot is a central server.
  virtual void reportStatus(const QString &text, const QString &centralServerText, int addType);
  virtual void reportRobotStatus(int robotId, const QString &text, int addType);
  /// The most routes and goals, together, one download may bring.
  void setMaxItems(int maxItems);

protected:
  using Handler = RyFunctor1C<RyQClientRouteListProducer, RyNetPacket *>;

  void customEvent(QEvent *event) override;
  /// GUI thread: one route from its name and goal names.
  void buildRoute(const QString &routeName, const QStringList &goalNames);
  /// The download ended, or was refused for its size.
  void handleRoutesEnded(bool isRefused = false);
  void handleRoutesUpdated();
  /// A download starts: nothing counted yet; myPacketMutex held.
  void startCounting();
  /// One datum has answered once; myPacketMutex held.
  void setDataReceived(int dataType);
  /// The patrol data's names and handlers, in request order.
  struct Patrol
  {
    const char *name;
    Handler *RyQClientRouteListProducer::*handler;
    void (RyQClientRouteListProducer::*method)(RyNetPacket *);
    int dataType;
  };
  static const Patrol *patrols();

  int myRobotId;
  bool myIsPaused;
  RyClientBase *myClient;
  Handler *myRoutesCB;
  Handler *myRoutesUpdatedCB;
  Handler *myPatrolInProgressCB;
  Handler *myGotoGoalInProgressCB;
  Handler *myPatrolResumableCB;
  int myUpdateCount;
  QRecursiveMutex myPacketMutex;
  bool myIsDownloading;
  bool myIsUpdatePending;
  /// Under myPacketMutex: the bound, the routes and goals of the download
  /// under way, and whether it was refused.
  int myMaxItems = DEFAULT_MAX_ITEMS;
  int myReceivedItems = 0;
  bool myIsRoutesRefused = false;
  char myBuffer[512];
  bool myHasData[DATA_COUNT];
  bool myIsDataReceived[DATA_COUNT];
};

#endif // RYQCLIENTROUTELISTPRODUCER_H
