#ifndef RYQACTIONSMAP_H
#define RYQACTIONSMAP_H

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

#include "RyQActionSet.h"
#include "RyQHasMapView.h"
#include "RyQHasModifiableRobotId.h"

class QWidget;
class RyQAction;
class RyQActionPlusInt;
class RyQActionPlusString;
class RyQActionsMapPrivate;
class RyQMapData;
class RyQMapView;

/// The actions of a map menu and of map tool bars: they change what the
/// followed map view shows and how (fit, robot centring, grid, origin,
/// rotation, legend), and show or hide each kind of data on it (a robot's
/// drawing layers, each scan type, points and lines, each object type).
///
/// The set follows the map view of the active window (handleWindowActivated)
/// and keeps its actions enabled and in step with that view's preferences,
/// which it writes and never saves itself.  Without a map view its actions
/// are disabled.  The actions belong to the set's parent.
class RyQActionsMap : public RyQActionSet, public RyQHasModifiableRobotId, public RyQHasMapView
{
  Q_OBJECT

public:
  /// How the scan data of a map is drawn.
  enum MapDataType
  {
    MAP_DATA_POINTS = 0,
    MAP_DATA_LINES = 1,
    MAP_DATA_POINTS_AND_LINES = 2,
    MAP_DATA_TYPE_COUNT = 3
  };

  /// With usePrefs the scan-type and data-mode actions start as the view's
  /// preferences say; otherwise everything starts shown.  With
  /// followCurrentRobot the set follows the environment's current robot.
  RyQActionsMap(int robotId, RyQHasMapView *mapViewHolder, QObject *parent, bool usePrefs,
                bool followCurrentRobot);
  ~RyQActionsMap() override;

  int robotId() override;
  /// The followed view, or null.
  RyQMapView *getMapView() override;
  virtual RyQMapView *mapView();
  virtual bool isHideScansWhileMapping();
  virtual void setHideScansWhileMapping(bool isHide);

  virtual RyQAction *getFitInWindowAction();
  virtual RyQAction *getCenterRobotAction();
  /// Null without a robot, its toolkit or the toolkit's type registry.
  virtual RyQActionPlusString *getShowRobotItemAction(const QString &type, bool isNumbered);
  /// Null unless the robot belongs to a central server with a toolkit.
  virtual RyQActionPlusString *getShowCentralServerItemAction(const QString &type);
  virtual RyQAction *getShowGridAction();
  virtual RyQAction *getShowOriginAction();
  /// Null without a followed view that has map data.
  virtual RyQActionPlusString *getShowScanTypeAction(const QString &scanType);
  virtual RyQActionPlusInt *getShowDataAction(int dataType);
  /// Null without a followed view that has map data.
  virtual RyQActionPlusString *getShowDataItemAction(const QString &type);
  /// Whether the user shows and hides the objects of a type of the map
  /// data with a data-item action: a type of map data items, and a type
  /// hidden until the user shows it (its objects could not be seen
  /// otherwise); never a data-line type or a type whose visibility is
  /// fixed.
  static bool isShowDataItemType(RyQMapData *data, const QString &type);
  virtual RyQAction *getRotateRightAction();
  virtual RyQAction *getRotateLeftAction();
  virtual RyQAction *getRotate180Action();
  virtual RyQAction *getResetRotationAction();
  virtual RyQAction *getRotateAroundRobotAction();
  virtual RyQAction *getShowLegendAction();
  virtual bool isRobotItemAvailable(const QString &type);
  virtual bool isCentralServerItemAvailable(const QString &type);

public slots:
  virtual void setUnsafeDriveColor(const QColor &color);
  virtual void handleFitInWindow();
  virtual void handleCenterRobot(bool isOn);
  virtual void handleShowRobotItem(bool isOn, const QString &type);
  virtual void handleShowCentralServerItem(bool isOn, const QString &type);
  virtual void handleShowGrid(bool isOn);
  virtual void handleShowOrigin(bool isOn);
  virtual void handleShowScanType(bool isOn, const QString &scanType);
  virtual void handleShowData(bool isOn, int dataType);
  virtual void handleShowDataItem(bool isOn, const QString &type);
  virtual void handleRotateRight();
  virtual void handleRotateLeft();
  virtual void handleRotate180();
  virtual void handleResetRotation();
  virtual void handleRotateAroundRobot(bool isOn);
  virtual void handleShowLegend();
  virtual void handleWindowActivated(QWidget *window);
  virtual void handleTrackingRobotChanged();
  void setRobotId(int robotId) override;
  virtual void handleMapItemsCreated();
  virtual void updateActionsEnabled();
  virtual void updateActionsFromPrefs();
  virtual void updateShowScanTypeActionFromPrefs(const QString &scanType);
  virtual void updateShowDataActionFromPrefs(int dataType);
  virtual void handleMappingStatusDataChanged();
  virtual void handleRobotStatusDataChanged();
  virtual void handleMapSet();
  virtual void handleMapDataSet();

signals:
  void windowActivated(QWidget *window);

protected:
  virtual void showRobotItem(int robotId, bool isShow, const QString &type);
  virtual void updateLayerVisibility(bool isEnabled);
  virtual void updateScanTypeLayers(const QString &scanType);
  virtual void connectMapView();
  virtual void rotateBy(int degrees);
  virtual void updateResetRotationAction();

  std::unique_ptr<RyQActionsMapPrivate> myImpl;

private:
  /// The plain action in the slot, made on first call; enabled while a
  /// view is followed.
  RyQAction *viewAction(RyQAction *&action, const char *iconFile, const QString &text,
                        const QString &toolTip, const char *slot, const char *key);
  /// Turns a per-kind action on from the preferences, under the updating
  /// flag, and runs its slot.
  void turnOnFromPrefs(RyQAction *action, const std::function<void()> &apply);
  /// Makes and settles the action of a robot or central-server item.
  RyQActionPlusString *makeRobotItemAction(const QString &type, const QString &text,
                                           int robotId, const char *slot,
                                           const QString &whatsThis);
};

#endif // RYQACTIONSMAP_H
