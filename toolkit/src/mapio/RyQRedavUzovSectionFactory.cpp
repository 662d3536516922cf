#include "RyQRedavUzovSectionFactory.h"

#include <algorithm>
#include <list>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQRedavUzov.h"
#include "RyQTaskInfoSectionFactory.h"
#include "RyQUmboMapProducer.h"

namespace {

const char *const VIZEV_INFO = "RedavUzov";

} // namespace

RyQRedavUzovSectionFactory::RyQRedavUzovSectionFactory() = default;

RyQRedavUzovSectionFactory::~RyQRedavUzovSectionFactory() = default;

void RyQRedavUzovSectionFactory::createParsers(RyQUmboMapProducer *producer,
                                               RyQMapData *mapData, const QString &)
{
  producer->addInfoParser(new RyQRedavUzov(mapData, "Params", VIZEV_INFO));
}

bool RyQRedavUzovSectionFactory::writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData)
{
  RyMapSimple *umboMap = (producer != nullptr) ? producer->getUmboMap() : nullptr;
  if (!RYQ_ASSERT((mapData) && (umboMap != NULL)))
    return false;
  RyQRedavUzov *info = dynamic_cast<RyQRedavUzov *>(
      RyQTaskInfoSectionFactory::exactBuilder(producer, VIZEV_INFO, "Params"));
  if (info == nullptr)
    return true;
  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  std::vector<RyQCoordDataSubject *> objects;
  // Inactive objects (the map keeps them for another program) have their
  // lines kept too, else a save would set their values back to the
  // defaults.  Their types may be active or inactive ones.
  QStringList types = prototypes->registeredTypes();
  for (const QString &type : prototypes->inactiveTypes())
    if (!types.contains(type))
      types.append(type);
  for (const QString &type : types)
  {
    RyQCoordDataSubject *prototype = prototypes->subjectPrototype(type);
    if ((prototype == nullptr) || (prototype->params() == nullptr) || prototype->params()->empty())
      continue;
    for (RyQCoordDataSubject *object : mapData->objects(type, true))
      if (object != nullptr)
        objects.push_back(object);
    for (RyQCoordDataSubject *object : mapData->objects(type, false))
    {
      if (object == nullptr)
        continue;
      // A line names its object only: it is written for an inactive object
      // only when reading it back finds that very object (no active one,
      // nor an earlier inactive one, of that name).
      const QString name = object->getMapObjectName();
      if ((mapData->findObject(name, true) == nullptr) &&
          (mapData->findObject(name, false) == object))
        objects.push_back(object);
    }
  }
  std::stable_sort(objects.begin(), objects.end(),
                   [](RyQCoordDataSubject *a, RyQCoordDataSubject *b) {
                     return a->getMapObjectName() < b->getMapObjectName();
                   });
  bool result = true;
  std::list<RyArgumentBuilder *> lines;
  for (RyQCoordDataSubject *object : objects)
    if (info->addArgBuilder(&lines, object) == 2)
      result = false;
  umboMap->setInfo("RedavUzov:", &lines, producer->mapChangeDetails());
  for (RyArgumentBuilder *line : lines)
    delete line;
  if (!result)
    qWarning("RyQUmboMapProducer::createRedavUzov() an error occurred while saving the map's "
             "vizev info");
  return result;
}
