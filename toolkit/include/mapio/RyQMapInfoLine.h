#ifndef RYQMAPINFOLINE_H
#define RYQMAPINFOLINE_H

#include <QString>
#include <map>
#include <memory>

#include "RyQMapInfo.h"

class RyQLineData;

/// The descriptors of line types (boundaries): drawn in one colour, with a
/// size, a label font and the shape "Plain" or "Measure".
class RyQMapInfoLine : public RyQMapInfo
{
public:
  /// The layer of the shape items and of the types' item prototypes.
  static constexpr int LAYER = -10;

  RyQMapInfoLine(const char *parentType, RyQMapData *mapData, const char *keyword,
                 const char *infoName);
  ~RyQMapInfoLine() override;

  bool processParams() override;
  void addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                    RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                    RyQCoordDataSubject *subject) override;
  virtual RyQLineData *createSubject() = 0;

  /// The shape item of a shape id, or null.
  RyQMapCoordItem *shapeItem(const QString &shapeId) const;

protected:
  std::unique_ptr<RyQMapItemUserPrefs> myShapePrefs;
  std::map<QString, std::unique_ptr<RyQMapCoordItem>> myShapeMap;
};

#endif // RYQMAPINFOLINE_H
