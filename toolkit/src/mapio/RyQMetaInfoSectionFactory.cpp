#include "RyQMetaInfoSectionFactory.h"

#include <list>
#include <map>

#include "RyArgumentBuilder.h"
#include "RyMapSimple.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"
#include "RyQMetaInfoFeature.h"
#include "RyQMetaInfoRotation.h"
#include "RyQMetaInfoScan.h"
#include "RyQScanFileInfo.h"
#include "RyQTaskInfoSectionFactory.h"
#include "RyQUmboMapProducer.h"

namespace {

const char *const META_INFO = "MetaInfo";

} // namespace

RyQMetaInfoSectionFactory::RyQMetaInfoSectionFactory() = default;

RyQMetaInfoSectionFactory::~RyQMetaInfoSectionFactory() = default;

void RyQMetaInfoSectionFactory::createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                                              const QString &)
{
  producer->addInfoParser(new RyQMetaInfoScan(mapData, "Scan", META_INFO));
  producer->addInfoParser(new RyQMetaInfoFeature(mapData, "Feature", META_INFO));
  producer->addInfoParser(new RyQMetaInfoRotation(mapData, "Rotation", META_INFO));
}

bool RyQMetaInfoSectionFactory::writeSection(RyQUmboMapProducer *producer, RyQMapData *mapData)
{
  RyMapSimple *umboMap = (producer != nullptr) ? producer->getUmboMap() : nullptr;
  if (!RYQ_ASSERT((mapData) && (umboMap != NULL)))
    return false;
  RyQMetaInfoScan *scanInfo = dynamic_cast<RyQMetaInfoScan *>(
      RyQTaskInfoSectionFactory::exactBuilder(producer, META_INFO, "Scan"));
  RyQMetaInfo *rotationInfo = dynamic_cast<RyQMetaInfo *>(
      RyQTaskInfoSectionFactory::exactBuilder(producer, META_INFO, "Rotation"));
  RyQMetaInfo *featureInfo = dynamic_cast<RyQMetaInfo *>(
      RyQTaskInfoSectionFactory::exactBuilder(producer, META_INFO, "Feature"));
  if ((scanInfo == nullptr) && (rotationInfo == nullptr) && (featureInfo == nullptr))
    return true;
  if (!RYQ_ASSERT((rotationInfo != NULL) && (featureInfo != NULL)))
    return false;
  bool result = true;
  std::list<RyArgumentBuilder *> lines;
  // Each line is named after what it gives, so that the save finds the
  // line the file held for it.
  auto nameLast = [producer, &lines](size_t before, const QString &what) {
    std::string text;
    RyQ::toStdString(&text, what);
    if (lines.size() > before)
      producer->keyWrittenLine(lines.back(),
                               RyQKeptInfoLines::nameKey(lines.back()->getArg(0), text));
  };
  if (mapData->hasScanFileInfo() && (scanInfo != nullptr))
  {
    RyQScanFileInfo info;
    mapData->scanFileInfo(&info);
    const size_t before = lines.size();
    result = scanInfo->addArgBuilder(&lines, info) != 2;
    nameLast(before, QString());
  }
  // Written so that it reads back as the same value.
  const size_t beforeRotation = lines.size();
  if (rotationInfo->addArgBuilder(&lines, RyQArgInfo::doubleText(mapData->defaultRotation())) == 2)
    result = false;
  nameLast(beforeRotation, QString());
  std::map<QString, QString> features;
  for (const QString &name : mapData->featureList())
    features[name.toLower()] = name;
  for (const auto &entry : features)
  {
    const size_t before = lines.size();
    featureInfo->addArgBuilder(&lines, entry.second);
    nameLast(before, entry.first);
  }
  if (!producer->setInfoLines(META_INFO, &lines))
    result = false;
  for (RyArgumentBuilder *line : lines)
    delete line;
  if (!result)
    qWarning("RyQUmboMapProducer::createMetaInfo() an error occurred while saving the map's meta "
             "info");
  return result;
}
