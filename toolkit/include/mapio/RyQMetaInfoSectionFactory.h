#ifndef RYQMETAINFOSECTIONFACTORY_H
#define RYQMETAINFOSECTIONFACTORY_H

#include "RyQUmboMapSectionFactory.h"

/// The "MetaInfo" section: scan file record, default rotation and the
/// supported features (written in ascending order).
class RyQMetaInfoSectionFactory : public RyQUmboMapSectionFactory
{
public:
  RyQMetaInfoSectionFactory();
  ~RyQMetaInfoSectionFactory() override;

  void createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                     const QString &infoName) override;
  bool writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData) override;
};

#endif // RYQMETAINFOSECTIONFACTORY_H
