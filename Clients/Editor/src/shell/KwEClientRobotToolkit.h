#ifndef KWECLIENTROBOTTOOLKIT_H
#define KWECLIENTROBOTTOOLKIT_H

#include <QString>

#include "RyFunctor.h"
#include "RyQClientRobotToolkit.h"

class RyClientBase;
class RyNetPacket;
class RyQMapData;
class RyQTaskListData;

/// The editor's toolkit of a direct connection to a robot server or a
/// central server.  It differs from the toolkit's networked toolkit in
/// four ways:
///  - its commander is a KwEClientRobotCommander named after the robot;
///  - it never downloads the robot's map: it asks the server only for the
///    map's file name ("getMapName", again after every "mapUpdated") and
///    shows the map data of the local copy that the main window recorded
///    for the robot (or for its central server) under that name; without
///    such a copy the robot has no map data;
///  - after connecting it asks the server for a reduced set of data;
///  - for a central server, its task list is the union of the task lists
///    of the robots connected to that server.
///
/// The map-name handlers run on the connection's thread; they hand the
/// name to the GUI thread, where the local copy is looked up and the map
/// announced with mapDataLoaded(const QString&,bool).
class KwEClientRobotToolkit : public RyQClientRobotToolkit
{
  Q_OBJECT

public:
  KwEClientRobotToolkit(int robotId, const RyQUserInfo &userInfo,
                        const RyQRobotServerInfo &serverInfo);
  /// Removes and deletes the map-name handlers.
  ~KwEClientRobotToolkit() override;

  /// The environment's toolkit for the id when it is of this class (null
  /// when it is another kind); otherwise a new, unregistered one.  GUI
  /// thread.
  static KwEClientRobotToolkit *getIt(int robotId, const RyQUserInfo &userInfo,
                                      const RyQRobotServerInfo &serverInfo);

  /// A KwEClientRobotCommander named by the robot's display name; made on
  /// first call, with tracing when the log preferences ask for it.
  RyQRobotCommander *getRobotCommander() override;
  /// The map data of the local copy of the robot's current map; until the
  /// server has named the map, asks for its name (once) and subscribes to
  /// its updates, and answers null: the map arrives through mapDataLoaded.
  /// With a receiver and a member, mapDataLoaded is connected to it.
  RyQMapData *getMapData(QObject *receiver = nullptr, const char *member = nullptr) override;
  /// For a central server, the union of its robots' task lists (null when
  /// none has tasks); otherwise the robot's own.
  RyQTaskListData *getTaskListData() override;
  /// The reduced start-up requests (no map, routes or command lists).
  void requestData() override;
  /// Another connection of the environment working with the server at
  /// the address (KwEToolkitInitializer::findToolkitAt): a name that
  /// answered late, or moved, leads to no second login.  GUI thread.
  int findConnectionInUse(const RyQServerAddress &address) override;

  /// The server connection.
  virtual RyClientBase *getClientBase();
  /// The reply to "getMapName" (connection thread).
  virtual void handleMapNamePacket(RyNetPacket *packet);
  /// The "mapUpdated" broadcast (connection thread): asks for the map's
  /// name again.
  virtual void handleMapUpdatePacket(RyNetPacket *packet);
  /// Adds the source's tasks to the target: a task of a new name as a
  /// copy; one the target has already takes the source's classes and
  /// parameters only when the source's has more parameters.
  virtual void mergeTaskList(RyQTaskListData *toTaskList, RyQTaskListData *fromTaskList);

protected:
  /// The map data registered under the local copy of the named map, for
  /// the robot or else its central server; null when there is none.  GUI
  /// thread.
  RyQMapData *findLocalMapData();
  /// The map name has arrived; GUI thread.
  void handleMapNameReceived(const QString &mapName);

  bool myIsMapNameReceived;
  QString myMapName;
  RyFunctor1C<KwEClientRobotToolkit, RyNetPacket *> *myMapNameHandler;
  RyFunctor1C<KwEClientRobotToolkit, RyNetPacket *> *myMapUpdateHandler;
};

#endif // KWECLIENTROBOTTOOLKIT_H
