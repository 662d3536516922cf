#include "RyQMetaInfoRotation.h"

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"

RyQMetaInfoRotation::RyQMetaInfoRotation(RyQMapData *mapData, const char *keyword,
                                         const char *infoName)
    : RyQMetaInfo(mapData, keyword, infoName)
{
}

RyQMetaInfoRotation::~RyQMetaInfoRotation() = default;

bool RyQMetaInfoRotation::processParams()
{
  if (!RYQ_ASSERT(mapData() != NULL))
    return false;
  bool ok = false;
  const QString text = getParamValue(VALUE_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQMetaInfoRotation::processParams() rotation value not found");
    return false;
  }
  const double rotation = text.toDouble(&ok);
  if (!ok)
  {
    qWarning("RyQMetaInfoRotation::processParams() error converting text to rotation");
    return false;
  }
  mapData()->setDefaultRotation(rotation);
  setReadLineKey(RyQKeptInfoLines::nameKey(myKeyword, std::string()));
  return true;
}

int RyQMetaInfoRotation::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                       const QString &data)
{
  if (!RYQ_ASSERT((!data.isNull()) && (!data.isEmpty())) || (lines == nullptr))
    return 0;
  RyArgumentBuilder *line = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  addKeyword(line);
  addArg(line, VALUE_KEY, data);
  lines->push_back(line);
  return 1;
}
