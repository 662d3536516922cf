#ifndef RYQMAPINFOARGDESC_H
#define RYQMAPINFOARGDESC_H

#include "RyQArgInfoParamDescHelper.h"

/// The "ArgDesc" descriptor of the "MapInfo" section: one typed parameter
/// of a map object type defined on an earlier line ("Parent" names it).
/// The parameter goes to the type's subject prototype, so every object of
/// the type starts with it; a type with parameters is made name-required.
class RyQMapInfoArgDesc : public RyQArgInfoParamDescHelper
{
public:
  RyQMapInfoArgDesc(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMapInfoArgDesc() override;

  using RyQArgInfoParamDescHelper::addArgBuilder;

  bool processParams() override;
  /// Appends an "ArgDesc" line per parameter of the type's subject
  /// prototype: 1 written (also for none), 2 failed.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &type);
};

#endif // RYQMAPINFOARGDESC_H
