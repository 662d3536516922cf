#ifndef RYQROBOTMAPMGR_H
#define RYQROBOTMAPMGR_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "RyQHasRobotId.h"

class RyQCoordDataSubject;
class RyQMap;
class RyQMapData;
class RyQMapItem;
class RyQMapPrototypeMgr;
class RyQMapRobot;
class RyQMapViewUserPrefs;
class RyQRobotToolkit;

/// Puts one robot onto one map display: it takes the robot's data subjects
/// from the robot's toolkit, makes a map item for each from the robot's item
/// prototypes (the robot itself, its path, its localization points, one
/// camera and the drawings its server announces), adds them to the map and
/// keeps them visible only while the map shows the robot's current map.
/// The robot and the other ("auxiliary") items are switched on and off as
/// groups, and greyed out as a whole.
///
/// The manager owns its items while they are on the map; they are also the
/// map's Qt children, so the manager holds them, the map, the robot's map
/// data and the view preferences through guarded references and never
/// touches one that is gone.
///
/// GUI thread only.
class RyQRobotMapMgr : public QObject, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// With alwaysShown the auxiliary items are made at once and count as
  /// switched on whatever is asked, and they cannot be disabled.
  RyQRobotMapMgr(int robotId, RyQMap *map, RyQMapViewUserPrefs *viewPrefs,
                 QObject *parent = nullptr, const char *name = nullptr, bool alwaysShown = false,
                 bool itemsSelectable = true);
  /// With the robot's map data given; the auxiliary items wait until they
  /// are first switched on, also with alwaysShown.
  RyQRobotMapMgr(int robotId, RyQMap *map, RyQMapData *robotMapData,
                 RyQMapViewUserPrefs *viewPrefs, QObject *parent = nullptr,
                 const char *name = nullptr, bool alwaysShown = false,
                 bool itemsSelectable = true);
  /// Hides the items, takes them off the map and deletes them.
  ~RyQRobotMapMgr() override;

  int robotId() override;
  virtual RyQMapRobot *robotItem();
  virtual bool isAuxItemsVisible();
  virtual bool isEnabled();
  /// The first item whose subject has a type.
  virtual RyQMapItem *firstTypedItem();
  /// Shows each auxiliary item whose type the view preferences show, while
  /// the robot is on the map and the auxiliary items are switched on.
  virtual void updateItemsVisibility(bool visible, RyQMapViewUserPrefs *viewPrefs,
                                     RyQMapPrototypeMgr *protoMgr);

  /// Whether the robot item has been made (else robotMapItemsCreated(int)
  /// follows).
  bool isItemsCreated() const { return myIsRobotItemMade; }
  /// Whether the map shows the robot's current map.
  bool isRobotOnMap() const { return myIsRobotOnMap; }
  /// The distinct layers of the items, in the order of the items.
  QList<int> itemLayers();
  /// The items that are still alive, in the order made.
  QList<RyQMapItem *> items();
  /// A new item of the type for the subject, added to the map and shown;
  /// null without a prototype, a subject or a map.
  RyQMapItem *createMapItem(const QString &type, RyQCoordDataSubject *subject);

public slots:
  virtual void setRobotVisible(bool visible);
  virtual void setAuxItemsVisible(bool visible);
  virtual void setEnabled(bool enabled);
  virtual void updateRobotVisibility();
  void handleToolkitInitialized();
  void handleMapDataLoaded(const QString &name, bool isOk);
  void handleMapDataSet();

signals:
  void robotMapItemsCreated(int robotId);

private:
  void init(const char *name);
  RyQRobotToolkit *robotToolkit();
  void createRobotItem();
  void createAuxItems();
  /// Hands every item the current enabled state.
  void applyEnabled();

  int myRobotId;
  QString myRobotName;
  bool myIsItemsSelectable;
  bool myIsAlwaysShown;
  bool myIsAuxItemsVisible;
  bool myIsEnabled;
  bool myIsRobotOnMap;
  QPointer<RyQMapData> myRobotMapData;
  QPointer<RyQMap> myMapPtr;
  QPointer<RyQMapViewUserPrefs> myViewPrefs;
  QPointer<RyQMapRobot> myRobotItem;
  QList<QPointer<RyQMapItem>> myItems;
  bool myIsRobotItemMade;
  bool myIsAuxItemsMade;
  bool myIsAuxItemsDeferred;
};

#endif // RYQROBOTMAPMGR_H
