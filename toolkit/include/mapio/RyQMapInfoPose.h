#ifndef RYQMAPINFOPOSE_H
#define RYQMAPINFOPOSE_H

#include "RyQMapInfo.h"

class RyQPoseData;

/// The descriptors of pose types (goals, docks, locations): a position with
/// a heading, drawn in one of the pose shapes with three colours, a size
/// and a label font.
class RyQMapInfoPose : public RyQMapInfo
{
public:
  /// The shapes a pose type can be drawn in.
  static const QStringList SHAPES;

  RyQMapInfoPose(const char *parentType, RyQMapData *mapData, const char *keyword,
                 const char *infoName);
  ~RyQMapInfoPose() override;

  bool processParams() override;
  void addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                    RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                    RyQCoordDataSubject *subject) override;
  /// The subject prototype of a new type, from the current line.
  virtual RyQPoseData *createSubject() = 0;
  /// The "Heading" value as a heading mode: "Required" 0, "None" 2, any
  /// other text 1.
  virtual int getHeadingMode();
  /// The text of a heading mode: 0 "Required", 2 "None", else "Optional".
  static QString headingModeText(int headingMode);
};

#endif // RYQMAPINFOPOSE_H
