#ifndef RYQMAPPOSEUPDATER_H
#define RYQMAPPOSEUPDATER_H

#include "RyQMapCoordItemUpdater.h"

class RyQMapPose;
class RyQPoseData;

/// The press places the pose; dragging points its heading at the pointer.
/// A pointer within the snap distance of the pose leaves heading 0 and,
/// where headings are optional, no heading at all.
class RyQMapPoseUpdater : public RyQMapCoordItemUpdater
{
public:
  RyQMapPoseUpdater();
  ~RyQMapPoseUpdater() override;

  void startEdit(const QPointF &point, double zoom) override;
  /// Headings lie between -90 and 270 degrees; they are not normalised.
  void moveTo(const QPointF &point, double zoom) override;

  /// The real item when it is a pose item; null otherwise.
  virtual RyQMapPose *poseItem();
  virtual RyQPoseData *poseData();
};

#endif // RYQMAPPOSEUPDATER_H
