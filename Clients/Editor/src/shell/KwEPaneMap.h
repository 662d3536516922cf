#ifndef KWEPANEMAP_H
#define KWEPANEMAP_H

#include <QPointer>
#include <map>
#include <set>

#include "KwEMainSplitterPane.h"

class KwEMapView;
class QSplitter;
class RyQMap;
class RyQMapView;
class RyQMapViewShowInitialHandler;
class RyQRobotBox;
class RyQRobotMapMgr;
class RyQScrollView;

/// The pane of an edit map window that shows the map: the window's map
/// view in a vertical splitter, below it (once a robot's items are shown)
/// a details area with the robot's status box.
///
/// Once the map data is first ready the pane fits the whole map into the
/// view, and again when the view is first shown at a usable size (a view
/// that is still hidden or tiny when the data arrives would otherwise keep
/// showing an empty corner of the map).  It puts the item decorators on
/// the view's map, registers the view for the arrow keys, puts a connected
/// robot's items on the map through one robot map manager per robot, and
/// keeps the window's robot-tracking view mode in step with the view's
/// tracking.
class KwEPaneMap : public KwEMainSplitterPane
{
  Q_OBJECT
public:
  /// The arrow-key mode under which the map view is registered.
  static constexpr int ARROW_KEY_MODE = 3;

  /// The edit window should be an edit map window; without one the pane
  /// stays empty.
  KwEPaneMap(KwEEditWindow *editWindow, QWidget *parent = nullptr,
             const char *name = "Map Pane", Qt::WindowFlags flags = Qt::WindowFlags(),
             bool isDetailsVisible = true);
  ~KwEPaneMap() override;

  /// Nothing happens for the map the view already shows.
  virtual void setMap(RyQMap *map);
  virtual QString getTitle();
  virtual QString getIconDirectory();
  virtual QString getIconFile();
  virtual RyQMapView *mapView();
  /// Puts the line, rectangle, pose and insert item decorators on the
  /// view's map, once per map.
  virtual void addItemDecorators(KwEMapView *view);
  /// The handler that fits the map when the view is first shown; none
  /// before the map data was first ready.
  RyQMapViewShowInitialHandler *showInitialHandler() { return myShowInitialHandler; }
  /// The robot map manager of the robot, or none.
  RyQRobotMapMgr *robotMapMgr(int robotId);
  /// Shows the robot's items on the map and its details, as
  /// setRobotItemsVisible does; the view follows the robot only when
  /// isFollowed (beside the robot pane), otherwise it stays where the user
  /// pans and zooms it (a robot that is only watched).
  void showRobotItems(int robotId, bool isFollowed);
  /// The details area under the view; none until a robot's items are
  /// first shown.
  RyQScrollView *detailsView() { return myDetailsView; }
  RyQRobotBox *robotBox() { return myRobotBox; }
  /// The help text for a zoom modifier text ("Shift", or empty for none).
  static QString whatsThisText(const QString &zoomModifierText);

public slots:
  virtual void setDetailsVisible(bool isVisible);
  void setInitialFocus() override;
  /// Shows or hides the robot's items on the map and its details.
  virtual void setRobotItemsVisible(int robotId, bool visible);
  virtual void handleMapDataSet();
  virtual void handleMapDataInit();
  virtual void handleViewTrackingChanged();
  virtual void handleRobotMapItemsCreated(int robotId);

protected:
  /// Sets the view's What's This help from the keyboard preferences.
  void setViewWhatsThis();

  QSplitter *mySplitter = nullptr;
  QPointer<KwEMapView> myMapView;
  RyQMapViewShowInitialHandler *myShowInitialHandler = nullptr;
  bool myIsFirstMapDataInit = true;
  std::map<int, QPointer<RyQRobotMapMgr>> myRobotMapMgrs;
  /// The robots whose items are shown without the view following them.
  std::set<int> myUnfollowedRobots;
  RyQScrollView *myDetailsView = nullptr;
  QWidget *myDetailsBox = nullptr;
  RyQRobotBox *myRobotBox = nullptr;
};

#endif
