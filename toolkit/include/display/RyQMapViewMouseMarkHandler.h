#ifndef RYQMAPVIEWMOUSEMARKHANDLER_H
#define RYQMAPVIEWMOUSEMARKHANDLER_H

#include <QColor>
#include <QPointer>
#include <QString>
#include <memory>

#include "RyQHasModifiableRobotId.h"
#include "RyQMapViewMouseSetItemHandler.h"
#include "RyQPoseData.h"

class RyQMap;
class RyQMapItemEditorUserPrefs;
class RyQMapItemUserPrefs;
class RyQMapPose;

/// A handler that places one pose mark for a robot with a drag: keeps the
/// mark (named markName, on layer 25) on the view's current map, shared
/// with any handler that already put one of that name there, and takes a
/// mark showing its own pose off the map when it goes.  Subclasses make
/// the mark's item and say what placing it commands.
class RyQMapViewMouseMarkHandler : public RyQMapViewMouseSetItemHandler,
                                   public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// Takes its mark off the map (the mark shows the handler's pose).
  ~RyQMapViewMouseMarkHandler() override;

  void connectView(RyQMapView *mapView) override;
  /// Abandons a placing in progress.
  void disconnectView(RyQMapView *mapView) override;
  using RyQMapViewMouseSetItemHandler::hideMark;

  int robotId() override;
  virtual void hideMark();

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  virtual void handleMapSet();

protected:
  /// tertiaryColor is the new mark's third colour; headingMode that of the
  /// pose the mark shows.
  RyQMapViewMouseMarkHandler(int robotId, RyQMapView *view, int triggerButton,
                             int triggerState, const QString &markName,
                             RyQPoseData::HeadingMode headingMode, const QColor &tertiaryColor);

  /// Moves the mark to the view's current map.
  virtual void attachMark();
  /// A new item showing myPoseData with myMapItemPrefs.
  virtual RyQMapPose *makeMark() = 0;

  int myRobotId;
  QString myMarkName;
  RyQPoseData::HeadingMode myHeadingMode;
  QPointer<RyQMap> myMarkMap;
  std::unique_ptr<RyQPoseData> myPoseData;
  QPointer<RyQMapItemUserPrefs> myMapItemPrefs;
  RyQMapItemEditorUserPrefs *myEditorPrefs;

private:
  void makePoseData();
};

#endif // RYQMAPVIEWMOUSEMARKHANDLER_H
