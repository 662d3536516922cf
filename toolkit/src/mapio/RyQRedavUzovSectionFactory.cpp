#include "RyQRedavUzovSectionFactory.h"

#include <QHash>
#include <algorithm>
#include <list>
#include <set>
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
  // The lines whose values no object could take go back as they were
  // read, by the name they give.  One read for an object that the line
  // still reaches stands for that object's own line, until its values are
  // set (its own line then carries them).
  struct Entry
  {
    QString name;
    RyQCoordDataSubject *object;
    const RyArgumentBuilder *held;
    /// For a kept line, the name of the object whose line it goes before.
    QString place = QString();
  };
  std::vector<Entry> entries;
  std::set<RyQCoordDataSubject *> standIns;
  for (const RyQUmboMapProducer::HeldLine &held : producer->heldLines())
  {
    if (held.myInfoName != QLatin1String(VIZEV_INFO))
      continue;
    RyQCoordDataSubject *object = held.myObject.data();
    RyQCoordDataSubject *reached = mapData->findObject(held.myName, true);
    if (reached == nullptr)
      reached = mapData->findObject(held.myName, false);
    if ((object != nullptr) && (object == reached))
    {
      if (info->valuesText(object) != held.myValuesAsRead)
        continue;
      standIns.insert(object);
    }
    entries.push_back({held.myName, nullptr, held.myLine.get()});
  }
  for (RyQCoordDataSubject *object : objects)
    if (standIns.count(object) == 0)
      entries.push_back({object->getMapObjectName(), object, nullptr});
  // A reader gives an object the values of the last line that names it,
  // names matching without case (a robot as well as the map on opening):
  // a kept line goes just before the first line of an object its name
  // reaches, so that the object's own values win, and it is still kept.
  QHash<QString, QString> firstObjectNames;
  for (const Entry &entry : entries)
  {
    if (entry.object == nullptr)
      continue;
    QString &first = firstObjectNames[entry.name.toLower()];
    if (first.isNull() || (entry.name < first))
      first = entry.name;
  }
  for (Entry &entry : entries)
  {
    if (entry.held == nullptr)
      continue;
    auto reached = firstObjectNames.constFind(entry.name.toLower());
    if (reached != firstObjectNames.constEnd())
      entry.place = reached.value();
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
    const QString &placeA = a.place.isNull() ? a.name : a.place;
    const QString &placeB = b.place.isNull() ? b.name : b.place;
    if (placeA != placeB)
      return placeA < placeB;
    return (a.held != nullptr) && (b.held == nullptr);
  });
  bool result = true;
  std::list<RyArgumentBuilder *> lines;
  for (const Entry &entry : entries)
    if (entry.held != nullptr)
      lines.push_back(new RyArgumentBuilder(*entry.held));
    else
    {
      const size_t before = lines.size();
      if (info->addArgBuilder(&lines, entry.object) == 2)
        result = false;
      if (lines.size() > before)
        producer->keyWrittenLine(lines.back(), RyQRedavUzov::objectLineKey(entry.object));
    }
  if (!producer->setInfoLines(VIZEV_INFO, &lines))
    result = false;
  for (RyArgumentBuilder *line : lines)
    delete line;
  if (!result)
    qWarning("RyQUmboMapProducer::createRedavUzov() an error occurred while saving the map's "
             "vizev info");
  return result;
}
