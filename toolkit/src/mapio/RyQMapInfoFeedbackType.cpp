#include "RyQMapInfoFeedbackType.h"

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"

RyQMapInfoFeedbackType::RyQMapInfoFeedbackType(RyQMapData *mapData, const char *keyword,
                                               const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName)
{
}

RyQMapInfoFeedbackType::~RyQMapInfoFeedbackType() = default;

int RyQMapInfoFeedbackType::process(RyArgumentBuilder *arg)
{
  if (!RYQ_ASSERT((mapData() != NULL) && (arg != NULL)))
    return FAILED;
  // A line of the inactive section stays where the map file keeps it,
  // never rewritten: registered, it would be written into the active
  // section by every save, once more each time.
  if (infoName() == QLatin1String("_MapInfo"))
    return ADDED;
  // The line's arguments, keyword included, joined by single blanks.
  mapData()->getPrototypeMgr()->registerFeedbackType(RyQ::toQString(arg->getFullString()));
  return ADDED;
}

bool RyQMapInfoFeedbackType::processParams() { return false; }

int RyQMapInfoFeedbackType::addArgBuilder(std::list<RyArgumentBuilder *> *lines)
{
  if (!RYQ_ASSERT((mapData() != NULL) && (lines != NULL)))
    return FAILED;
  for (const QString &type : mapData()->getPrototypeMgr()->registeredFeedbackTypes())
  {
    auto *builder = new RyArgumentBuilder(ARG_CAPACITY, '\0');
    std::string text;
    RyQ::toStdString(&text, type);
    builder->addSplit(text.c_str());
    lines->push_back(builder);
  }
  return ADDED;
}
