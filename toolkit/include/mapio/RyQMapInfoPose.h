#ifndef RYQMAPINFOPOSE_H
#define RYQMAPINFOPOSE_H

#include <QString>
#include <map>
#include <memory>

#include "RyQMapInfo.h"

class RyQPoseData;

/// The descriptors of pose types (goals, docks, locations): a position with
/// a heading, drawn in one of the pose shapes ("Cross", "HBars", "Plain",
/// "T", "Triangle", "U", "VBars", "X", "Label") with three colours, a size
/// and a label font.
///
/// The descriptor keeps one item of every shape as a prototype; a type's
/// objects are drawn by a proxy over a copy of its shape's item, with the
/// type's own preferences.
class RyQMapInfoPose : public RyQMapInfo
{
public:
  /// The layer of the shape items and of the types' item prototypes.
  static constexpr int LAYER = 10;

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

  /// The shape item of a shape id, or null.
  RyQMapCoordItem *shapeItem(const QString &shapeId) const;

protected:
  /// The preferences the shape items start with.
  std::unique_ptr<RyQMapItemUserPrefs> myShapePrefs;
  std::map<QString, std::unique_ptr<RyQMapCoordItem>> myShapeMap;
};

#endif // RYQMAPINFOPOSE_H
