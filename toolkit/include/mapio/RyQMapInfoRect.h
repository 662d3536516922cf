#ifndef RYQMAPINFORECT_H
#define RYQMAPINFORECT_H

#include "RyQMapInfo.h"

class RyQRectData;

/// The descriptors of rectangle types (sectors): drawn with two colours in
/// the shape "Plain" (filled) or "Arrow".  Size and font are not used.
class RyQMapInfoRect : public RyQMapInfo
{
public:
  static const QStringList SHAPES;

  RyQMapInfoRect(const char *parentType, RyQMapData *mapData, const char *keyword,
                 const char *infoName);
  ~RyQMapInfoRect() override;

  bool processParams() override;
  void addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                    RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                    RyQCoordDataSubject *subject) override;
  virtual RyQRectData *createSubject() = 0;
};

#endif // RYQMAPINFORECT_H
