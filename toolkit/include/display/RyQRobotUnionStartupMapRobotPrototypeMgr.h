#ifndef RYQROBOTUNIONSTARTUPMAPROBOTPROTOTYPEMGR_H
#define RYQROBOTUNIONSTARTUPMAPROBOTPROTOTYPEMGR_H

#include <QList>
#include <QPointer>
#include <QStringList>

#include "RyQMapRobotPrototypeMgr.h"

/// The registry of map item types of the start-up union of several
/// robots.  It registers nothing itself: a type's prototypes, display name,
/// description and icon are the first member robot's that has them; the
/// type is shown as readily as the most visible member shows it.
///
/// Its list of types is gathered from the members once, on the first
/// request, and then kept, so that legends and menus built from it stay
/// stable: types of members added later never appear in it.
///
/// Members are not owned; the same registry may be entered twice.  GUI
/// thread only.
class RyQRobotUnionStartupMapRobotPrototypeMgr : public RyQMapRobotPrototypeMgr
{
  Q_OBJECT

public:
  explicit RyQRobotUnionStartupMapRobotPrototypeMgr(int robotId);
  ~RyQRobotUnionStartupMapRobotPrototypeMgr() override;

  /// Every member's types, each once, in first-seen order; gathered on the
  /// first call only.
  QStringList registeredTypes() override;
  RyQMapCoordItem *itemPrototype(const QString &type) override;
  RyQCoordDataSubject *subjectPrototype(const QString &type) override;
  /// The first member's non-empty display name; empty when none.
  QString toDisplay(const QString &type) override;
  QString description(const QString &type) override;
  /// The most visible setting among the members that know the type;
  /// AlwaysOff when none does.
  Visibility visibility(const QString &type) override;
  /// Whether a member that knows the type keeps it as map data.
  bool isMapDataItem(const QString &type) override;
  /// The first member's icon; a null pixmap when none has one.
  QPixmap pixmap(const QString &type) override;

  /// Adds the robot's registry as a member; its own id is refused
  /// (reported), a robot without a toolkit or registry silently.
  virtual void addRobot(int robotId);
  /// The first member of that robot leaves; the gathered types stay.
  virtual void removeRobot(int robotId);

  /// The members, in the order added (a deleted one as null).
  QList<RyQMapRobotPrototypeMgr *> members() const;

private:
  /// The live members (a null one reported and left out).
  QList<RyQMapRobotPrototypeMgr *> liveMembers() const;

  QList<QPointer<RyQMapRobotPrototypeMgr>> myMembers;
  QStringList myTypes;
  bool myIsTypesCollected = false;
};

#endif // RYQROBOTUNIONSTARTUPMAPROBOTPROTOTYPEMGR_H
