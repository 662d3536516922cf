#ifndef RYQMAPINFOLINE_H
#define RYQMAPINFOLINE_H

#include "RyQMapInfo.h"

class RyQLineData;

/// The descriptors of line types (boundaries): drawn in one colour, with a
/// size, a label font and the shape "Plain" or "Measure".
class RyQMapInfoLine : public RyQMapInfo
{
public:
  static const QStringList SHAPES;

  RyQMapInfoLine(const char *parentType, RyQMapData *mapData, const char *keyword,
                 const char *infoName);
  ~RyQMapInfoLine() override;

  bool processParams() override;
  void addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                    RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                    RyQCoordDataSubject *subject) override;
  virtual RyQLineData *createSubject() = 0;
};

#endif // RYQMAPINFOLINE_H
