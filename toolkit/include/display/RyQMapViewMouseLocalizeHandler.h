#ifndef RYQMAPVIEWMOUSELOCALIZEHANDLER_H
#define RYQMAPVIEWMOUSELOCALIZEHANDLER_H

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "RyQHasModifiableRobotId.h"
#include "RyQMapViewMouseSetItemHandler.h"

class RyQMap;
class RyQMapItemEditorUserPrefs;
class RyQMapItemUserPrefs;
class RyQPoseData;

/// Places a localize mark ("localizeMark", a circle with a heading on
/// layer 25) with a drag and tells the robot that it stands there.  Every
/// move sets a heading (the snap distance is 0).  The mark stays until
/// the robot is given any command but a localize, or the view is
/// disconnected.  Further keyboard states may also start the placing.
class RyQMapViewMouseLocalizeHandler : public RyQMapViewMouseSetItemHandler,
                                       public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// Follows the environment's current robot when isFollowing is set.
  RyQMapViewMouseLocalizeHandler(int robotId, RyQMapView *view, int triggerButton,
                                 int triggerState, bool isFollowing);
  /// Takes its mark off the map (the mark shows the handler's pose).
  ~RyQMapViewMouseLocalizeHandler() override;

  void connectView(RyQMapView *mapView) override;
  /// Abandons a placing in progress and hides the mark.
  void disconnectView(RyQMapView *mapView) override;
  bool handleMarkFinished(RyQMapCoordItem *item) override;
  /// The trigger button with the trigger state or one of the extra ones.
  bool isTrigger(int state, int button) override;
  using RyQMapViewMouseSetItemHandler::hideMark;

  virtual void addTriggerState(int state);
  int robotId() override;
  virtual void hideMark();

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void setRobotId(int robotId) override;
  virtual void handleRobotCommandSent(int commandId);
  virtual void handleMapSet();

protected:
  /// Moves the mark to the view's current map.
  virtual void attachMark();

  int myRobotId;
  QList<int> myExtraTriggerStates;
  QString myMarkName;
  QPointer<RyQMap> myMarkMap;
  std::unique_ptr<RyQPoseData> myPoseData;
  QPointer<RyQMapItemUserPrefs> myMapItemPrefs;
  RyQMapItemEditorUserPrefs *myEditorPrefs;
};

#endif // RYQMAPVIEWMOUSELOCALIZEHANDLER_H
