#ifndef RYQREDAVUZOVSECTIONFACTORY_H
#define RYQREDAVUZOVSECTIONFACTORY_H

#include "RyQUmboMapSectionFactory.h"

/// The "RedavUzov" section: one "Params" line per active map object whose
/// type declares parameters, in ascending name order.
class RyQRedavUzovSectionFactory : public RyQUmboMapSectionFactory
{
public:
  RyQRedavUzovSectionFactory();
  ~RyQRedavUzovSectionFactory() override;

  void createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                     const QString &infoName) override;
  bool writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData) override;
};

#endif // RYQREDAVUZOVSECTIONFACTORY_H
