#ifndef RYQROBOTUNIONSTARTUPTOOLKIT_H
#define RYQROBOTUNIONSTARTUPTOOLKIT_H

#include <QList>
#include <QPointer>
#include <QStringList>
#include <map>
#include <string>

#include "RyQRobotToolkit.h"

class RyQRobotUnionStartupAudioData;
class RyQRobotUnionStartupCameraCollectionData;
class RyQRobotUnionStartupCommander;
class RyQRobotUnionStartupConfigData;
class RyQRobotUnionStartupMapRobotPrototypeMgr;
class RyQRobotUnionStartupRobotData;
class RyQRobotUnionStartupStatusData;

/// A toolkit that stands for several robots at once while an application
/// starts up.  It has a robot id of its own and is registered like any
/// other toolkit, but it is not a robot: the environment leaves it out of
/// its list of robot ids.  It owns no connection and makes no producers.
///
/// Its members are the initialised toolkits of real robots, added by robot
/// id and dropped when the environment announces their shutdown.  Whether
/// something is offered is answered yes when any member says yes; an
/// object only a real robot can hold (path, routes, task lists, messages,
/// transfers ...) is the first member's, in the order added, that has one.
/// Once the union is marked initialised its answers about what is offered
/// (data, drawing names, labels) freeze at what was asked while it
/// collected, so menus built from them stay stable.
///
/// Its commander, robot data, status data, audio data, camera collection
/// and map item types are objects of its own that pool the members'
/// counterparts in the same way and freeze with it.
class RyQRobotUnionStartupToolkit : public RyQRobotToolkit
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupToolkit(int robotId);
  ~RyQRobotUnionStartupToolkit() override;

  /// "Start-up".
  QString getRobotName() override;
  /// The robot id of the first member that is a central server; 0 when
  /// none is.
  int getServerGroupRobotId() override;
  /// Nothing to initialise: the application marks it initialised.
  void init() override;
  using RyQRobotToolkit::setInit;
  /// Adds the robot's toolkit as a member when it is initialised; its own
  /// id, an unknown robot and a member already there are refused
  /// (reported).
  virtual void addRobot(int robotId);
  /// The members, in the order added.
  QList<RyQRobotToolkit *> members() const;

  /// Its own objects, pooling the members' counterparts.
  RyQMapRobotPrototypeMgr *getPrototypeMgr() override;
  RyQRobotCommander *getRobotCommander() override;
  RyQRobotData *getRobotData() override;
  RyQRobotStatusData *getRobotStatusData() override;
  RyQAudioData *getAudioData() override;
  RyQCameraCollectionData *getCameraCollectionData() override;

  bool hasData(const QString &dataKey) override;
  RyQMapData *getMapData(QObject *receiver = nullptr, const char *member = nullptr) override;
  RyQTaskListData *getTaskListData() override;
  RyQTaskListData *getSchedTaskListData() override;
  RyQRouteListData *getRouteListData() override;
  RyQSubRobotListData *getSubRobotListData() override;
  RyQScheduleData *getScheduleData() override;
  /// The first member's; a snapshot of it is taken the first time, and
  /// once the union is initialised the snapshot is the answer.
  RyQConfigData *getServerConfigData() override;
  RyQMessageMgr *getMessageMgr() override;
  /// The first member's that is not empty, else the first member's; a
  /// snapshot of it is taken the first time, and once the union is
  /// initialised the snapshot is the answer.
  RyQConfigData *getConfigData() override;
  RyQFileTransferMgr *getFileTransferMgr() override;
  RyQDirData *getDirData() override;
  RyQPolyData *getLocalizationData() override;
  RyQPolyData *getPathData() override;
  RyQPolyData *getAuxData(const QString &name) override;
  RyQDockingStatusData *getDockingStatusData() override;
  RyQMappingStatusData *getMappingStatusData() override;
  RyQCommMonitorData *getCommMonitorData() override;
  RyQClientActionData *getClientActionData() override;
  RyQDownloadStatusData *getDownloadStatusData() override;
  /// Every member's drawing names, each once, in first-seen order.
  QStringList getAuxDataNames() override;
  /// The member's whose label subject holds the most labels.
  RyQRobotAuxTextData *getAuxTextData() override;
  bool hasAuxTextData() override;

public slots:
  /// The robot's toolkit leaves the members.
  virtual void handleRobotToolkitShutdown(int robotId, const QString &robotName);
  /// Marks the union and then its own objects (not the map item types)
  /// initialised: their answers freeze with it.
  void setInit(bool init) override;

private:
  /// The first member's non-null answer.
  template <typename T, typename Ask>
  T *firstMember(Ask ask);

  QList<QPointer<RyQRobotToolkit>> myMembers;
  RyQRobotUnionStartupCommander *myUnionCommander;
  RyQRobotUnionStartupAudioData *myUnionAudioData;
  RyQRobotUnionStartupCameraCollectionData *myUnionCameraCollectionData;
  RyQRobotUnionStartupRobotData *myUnionRobotData;
  RyQRobotUnionStartupStatusData *myUnionStatusData;
  RyQRobotUnionStartupMapRobotPrototypeMgr *myUnionPrototypeMgr;
  /// Made from the first configuration asked for; never replaced.
  RyQRobotUnionStartupConfigData *myConfigSnapshot = nullptr;
  RyQRobotUnionStartupConfigData *myServerConfigSnapshot = nullptr;
  /// Data names a member offered while collecting.
  std::map<std::string, bool> myDataAvailable;
  bool myHasAuxTextData;
  QStringList myDrawingNames;
};

#endif // RYQROBOTUNIONSTARTUPTOOLKIT_H
