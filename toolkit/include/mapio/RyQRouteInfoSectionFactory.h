#ifndef RYQROUTEINFOSECTIONFACTORY_H
#define RYQROUTEINFOSECTIONFACTORY_H

#include <QStringList>

#include "RyQUmboMapSectionFactory.h"

/// The "RouteInfo" section: its parsers, the resolution of forward macro
/// references once it is read, and its rewrite in the fixed order
/// every-goal lists, object lists, macros, routes.
///
/// The reading context is cleared before the section's first line and
/// after its last, so that no line can reach a list or task of an earlier
/// map, section or drag.
class RyQRouteInfoSectionFactory : public RyQUmboMapSectionFactory
{
public:
  RyQRouteInfoSectionFactory();
  ~RyQRouteInfoSectionFactory() override;

  void createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                     const QString &infoName) override;
  /// Resolves the forward macro references; references to macros that no
  /// line defines are removed, logged and listed as load problems, one
  /// line per missing macro (RyQUmboMapProducer::addLoadErrorLine).
  void processingComplete(RyQUmboMapProducer *producer, RyQMapData *mapData) override;
  bool writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData) override;

  /// The macro names whose references the last load had to remove, each
  /// once.
  QStringList unresolvedMacroRefs() const;

private:
  QStringList myUnresolvedMacroRefs;
};

#endif // RYQROUTEINFOSECTIONFACTORY_H
