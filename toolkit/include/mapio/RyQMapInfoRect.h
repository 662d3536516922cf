#ifndef RYQMAPINFORECT_H
#define RYQMAPINFORECT_H

#include <QString>
#include <map>
#include <memory>

#include "RyQMapInfo.h"

class RyQRectData;

/// The descriptors of rectangle types (sectors): drawn with two colours in
/// the shape "Plain" (filled with a dense pattern) or "Arrow".  Size and
/// font are not used.
class RyQMapInfoRect : public RyQMapInfo
{
public:
  /// The layer of the shape items.
  static constexpr int SHAPE_LAYER = 10;
  /// The layer of the types' item prototypes: under the scan points'
  /// layers, painted over them.
  static constexpr int LAYER = -90;

  RyQMapInfoRect(const char *parentType, RyQMapData *mapData, const char *keyword,
                 const char *infoName);
  ~RyQMapInfoRect() override;

  bool processParams() override;
  void addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                    RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                    RyQCoordDataSubject *subject) override;
  virtual RyQRectData *createSubject() = 0;

  /// The shape item of a shape id, or null.
  RyQMapCoordItem *shapeItem(const QString &shapeId) const;

protected:
  std::unique_ptr<RyQMapItemUserPrefs> myShapePrefs;
  std::map<QString, std::unique_ptr<RyQMapCoordItem>> myShapeMap;
};

#endif // RYQMAPINFORECT_H
