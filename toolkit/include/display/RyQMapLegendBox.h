#ifndef RYQMAPLEGENDBOX_H
#define RYQMAPLEGENDBOX_H

#include <QPointer>
#include <QWidget>

#include "RyQHasModifiableRobotId.h"

class QTreeWidget;
class QTreeWidgetItem;
class RyQHasMapView;
class RyQMap;
class RyQMapPrototypeMgr;
class RyQMapView;

/// Explains the symbols on a map: a two-column list (type, description)
/// of the object types registered for the shown map and for the current
/// robot, each with its icon, under one top entry per registry ("Map",
/// "Robot" and, for a robot behind a central server, "Server").  Types
/// with a parent type are grouped under the parent's plural name, other
/// types go under "Others" when there are groups.
///
/// It follows the map of one map view (or the active window's), and the
/// current robot.  It keeps no copy of type data: the sections are rebuilt
/// from the registries whenever it hears of a change.
class RyQMapLegendBox : public QWidget, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  RyQMapLegendBox(RyQHasMapView *mapViewHolder, QWidget *parent = nullptr,
                  const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                  bool followCurrentRobot = true);
  ~RyQMapLegendBox() override;

  int robotId() override;
  /// Follows the view (null: none) and rebuilds the map section.
  virtual void setMapView(QObject *view);

  QTreeWidget *listView() const { return myListView; }
  QTreeWidgetItem *mapEntry() const { return myMapItem; }
  QTreeWidgetItem *robotEntry() const { return myRobotItem; }
  QTreeWidgetItem *serverEntry() const { return myServerItem; }

public slots:
  /// Follows the map view of the window when it holds one, else none.
  virtual void handleWindowActivated(QWidget *window);
  virtual void handleMapSet();
  virtual void handleMapDataSet();
  virtual void handleMapDataInitialized();
  virtual void handleRegisteredTypeChange();
  void setRobotId(int robotId) override;

protected:
  virtual void rebuildMapSection();
  virtual void rebuildRobotSections();
  /// Adds the registry's types under the entry.
  virtual void addTypes(RyQMapPrototypeMgr *protoMgr, QTreeWidgetItem *parentItem);
  QTreeWidgetItem *addTopEntry(const QString &text);

  int myRobotId;
  QPointer<RyQMapView> myMapViewPtr;
  QPointer<RyQMap> myMapPtr;
  QTreeWidget *myListView;
  int myTypeColumn;
  int myDescriptionColumn;
  QTreeWidgetItem *myMapItem;
  QTreeWidgetItem *myRobotItem;
  QTreeWidgetItem *myServerItem;
};

#endif // RYQMAPLEGENDBOX_H
