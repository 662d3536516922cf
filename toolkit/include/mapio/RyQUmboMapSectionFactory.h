#ifndef RYQUMBOMAPSECTIONFACTORY_H
#define RYQUMBOMAPSECTIONFACTORY_H

#include <QString>

class RyQMapData;
class RyQUmboMapProducer;

/// Makes the parsers of one info section of a map file ("TaskInfo",
/// "RouteInfo", "SchedTaskInfo", "SchedInfo", "MetaInfo", "RedavUzov") and
/// writes the section back.
///
/// The map producer reads and writes the sections it knows itself (the map
/// objects, the scans and "MapInfo"); every other section is handled by the
/// factory registered for its info name (RyQUmboMapProducer::
/// setSectionFactory).  A section without a factory is not read into the
/// map data, and a save leaves its lines as the file held them.
class RyQUmboMapSectionFactory
{
public:
  RyQUmboMapSectionFactory();
  virtual ~RyQUmboMapSectionFactory();

  RyQUmboMapSectionFactory(const RyQUmboMapSectionFactory &) = delete;
  RyQUmboMapSectionFactory &operator=(const RyQUmboMapSectionFactory &) = delete;

  /// Registers the section's parsers with the producer
  /// (RyQUmboMapProducer::addInfoParser), each filed under infoName.
  virtual void createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                             const QString &infoName) = 0;
  /// Called after the section's lines were processed, before the producer's
  /// own follow-up step of the section.  The default does nothing.
  virtual void processingComplete(RyQUmboMapProducer *producer, RyQMapData *mapData);
  /// Writes the section into the producer's robot-library map; called
  /// under the map data's lock while the map is saved.  False on error.
  virtual bool writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData) = 0;
};

#endif // RYQUMBOMAPSECTIONFACTORY_H
