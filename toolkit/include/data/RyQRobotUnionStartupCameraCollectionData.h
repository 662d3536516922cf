#ifndef RYQROBOTUNIONSTARTUPCAMERACOLLECTIONDATA_H
#define RYQROBOTUNIONSTARTUPCAMERACOLLECTIONDATA_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>

#include "RyQCameraCollectionData.h"

/// The camera directory of the start-up union of several robots.  It holds
/// no cameras of its own: its camera names are every member robot's, each
/// once (cameras with a data subject first), and a camera's data, video,
/// display name, commands and parameters are the first member's that has
/// them.  For a camera's data the member whose camera knows the most
/// (ranges, zoom, modes) is preferred.
///
/// Whether a camera has a command is recorded while the subject collects;
/// once initialised it answers from the record alone, so that camera
/// controls built from it stay stable.  The names are gathered again each
/// time a member joins and are kept when one leaves.
///
/// Members are not owned; the same collection may be entered twice.  GUI
/// thread only.
class RyQRobotUnionStartupCameraCollectionData : public RyQCameraCollectionData
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupCameraCollectionData(int robotId);
  ~RyQRobotUnionStartupCameraCollectionData() override;

  /// Records the commands of the current members' cameras, then marks the
  /// subject.
  void setInitialized(bool isInitialized) override;
  /// No camera names gathered.
  bool isEmpty() override;
  /// The gathered camera names, in the order gathered.
  QStringList getCameraNames() override;
  RyQCameraData *getCameraData(const QString &cameraName) override;
  RyQVideoData *getVideoData(const QString &cameraName) override;
  /// The first member's non-empty display name; empty when none.
  QString getDisplayName(const QString &cameraName) override;
  QStringList getCommandNames(const QString &cameraName) override;
  QStringList getParamNames(const QString &cameraName) override;
  bool hasCommand(const QString &cameraName, const QString &command) override;

  /// Adds the robot's camera collection as a member and gathers the camera
  /// names again; its own id is refused (reported), a robot without a
  /// toolkit or cameras silently.
  virtual void addRobot(int robotId);
  /// The first member of that robot leaves; names and commands stay.
  virtual void removeRobot(int robotId);

  /// The members, in the order added (a deleted one as null).
  QList<RyQCameraCollectionData *> members() const;

private:
  /// The live members (a null one reported and left out).
  QList<RyQCameraCollectionData *> liveMembers() const;
  /// The camera names of all members, each once: first those with camera
  /// data, then the rest.
  void gatherCameraNames();

  QList<QPointer<RyQCameraCollectionData>> myMembers;
  QStringList myCameraNames;
  /// Per camera, the commands some member had while collecting.
  std::map<QString, QStringList> myCommandRecord;
};

#endif // RYQROBOTUNIONSTARTUPCAMERACOLLECTIONDATA_H
