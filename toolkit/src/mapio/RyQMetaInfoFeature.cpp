#include "RyQMetaInfoFeature.h"

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"

RyQMetaInfoFeature::RyQMetaInfoFeature(RyQMapData *mapData, const char *keyword,
                                       const char *infoName)
    : RyQMetaInfo(mapData, keyword, infoName)
{
}

RyQMetaInfoFeature::~RyQMetaInfoFeature() = default;

bool RyQMetaInfoFeature::processParams()
{
  if (!RYQ_ASSERT(mapData() != NULL))
    return false;
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQMetaInfoFeature::processParams() cannot add feature with no name");
    return false;
  }
  mapData()->addSupportedFeature(name);
  std::string lowerName;
  RyQ::toStdString(&lowerName, name.toLower());
  setReadLineKey(RyQKeptInfoLines::nameKey(myKeyword, lowerName));
  return true;
}

int RyQMetaInfoFeature::addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &data)
{
  if (!RYQ_ASSERT((!data.isNull()) && (!data.isEmpty())) || (lines == nullptr))
    return 0;
  RyArgumentBuilder *line = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  addKeyword(line);
  addArg(line, NAME_KEY, data);
  lines->push_back(line);
  return 1;
}
