#include "RyQMapInfoLine.h"

#include <QtGlobal>

#include "RyQGlobal.h"
#include "RyQLineData.h"

const QStringList RyQMapInfoLine::SHAPES = {"Measure", "Plain"};

RyQMapInfoLine::RyQMapInfoLine(const char *parentType, RyQMapData *mapData, const char *keyword,
                               const char *infoName)
    : RyQMapInfo(parentType, mapData, keyword, infoName)
{
  setParamDefault("Desc", QString(""));
  setParamDefaultColor("Color0", QColor(192, 192, 192));
  setParamDefault("Size", 2);
  setParamDefault("Shape", "Plain");
  setParamDefault("NameRequired", 0);
  setParamDefault("FtFix", 0);
  setParamDefault("FtSize", 300);
}

RyQMapInfoLine::~RyQMapInfoLine() = default;

bool RyQMapInfoLine::processParams()
{
  if (!RYQ_ASSERT(myMapData != NULL))
    return false;
  return processStyledType("RyQMapInfoLine", "line", SHAPES, 1, true,
                           [this]() -> RyQCoordDataSubject * { return createSubject(); });
}

void RyQMapInfoLine::addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const TypeStyle *style = typeStyle(type);
  if (style != nullptr)
    addStyleArgs(builder, *style, {"Color0"}, true);
}
