#ifndef RYQMAPDEFAULTPROTOTYPESMAP_H
#define RYQMAPDEFAULTPROTOTYPESMAP_H

#include <QString>

#include "RyQMapDefaultPrototypes.h"

/// The object types every map has: goals, docks, forbidden lines and
/// areas, home points and areas, and the map's data lines.  The map data
/// registers them into its own registry when it is made, and a data-line
/// type for every scan type.
///
/// Each type is registered with a data subject prototype, the item
/// prototype that draws it and item preferences that the registry owns.
class RyQMapDefaultPrototypesMap : public RyQMapDefaultPrototypes
{
  Q_OBJECT

public:
  RyQMapDefaultPrototypesMap();
  ~RyQMapDefaultPrototypesMap() override;

  /// Registers the parent types, the data-line type "DataLine" on layer
  /// -40 and the six object types.
  void registerDefaults(RyQMapPrototypeMgr *prototypeMgr) override;
  /// Registers one data-line type on the layer.  When both the parent type
  /// and the display name are null, the display name is "Line".
  virtual bool registerLineType(const char *type, int layer,
                                RyQMapPrototypeMgr *prototypeMgr,
                                const QString &parentType, const QString &display);
};

#endif // RYQMAPDEFAULTPROTOTYPESMAP_H
