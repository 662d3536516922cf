#ifndef RYQMAPVIEWMOUSEGOTOHANDLER_H
#define RYQMAPVIEWMOUSEGOTOHANDLER_H

#include <QPointer>
#include <QString>
#include <memory>

#include "RyQHasModifiableRobotId.h"
#include "RyQMapViewMouseSetItemHandler.h"

class RyQMap;
class RyQMapItemEditorUserPrefs;
class RyQMapItemUserPrefs;
class RyQPoseData;

/// Places a go-to mark ("goToMark", an X on layer 25) with a drag and
/// sends the robot there (with the dragged heading, when there is one).
/// The mark stays until the robot is given another command or another
/// robot is chosen.  The handler keeps one mark, on the view's current
/// map.
class RyQMapViewMouseGoToHandler : public RyQMapViewMouseSetItemHandler,
                                   public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// Follows the environment's current robot when isFollowing is set.
  RyQMapViewMouseGoToHandler(int robotId, RyQMapView *view, int triggerButton, int triggerState,
                             bool isFollowing);
  /// Takes its mark off the map (the mark shows the handler's pose).
  ~RyQMapViewMouseGoToHandler() override;

  void connectView(RyQMapView *mapView) override;
  /// Abandons a placing in progress.
  void disconnectView(RyQMapView *mapView) override;
  bool handleMarkFinished(RyQMapCoordItem *item) override;
  using RyQMapViewMouseSetItemHandler::hideMark;

  int robotId() override;
  virtual void hideMark();

  bool isCommandSent() const { return myIsCommandSent; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void setRobotId(int robotId) override;
  virtual void handleRobotCommandSent(int commandId);
  virtual void handleMapSet();

protected:
  /// Moves the mark to the view's current map.
  virtual void attachMark();

  int myRobotId;
  bool myIsCommandSent;
  QString myMarkName;
  QPointer<RyQMap> myMarkMap;
  std::unique_ptr<RyQPoseData> myPoseData;
  QPointer<RyQMapItemUserPrefs> myMapItemPrefs;
  RyQMapItemEditorUserPrefs *myEditorPrefs;
};

#endif // RYQMAPVIEWMOUSEGOTOHANDLER_H
