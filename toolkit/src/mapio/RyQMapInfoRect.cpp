#include "RyQMapInfoRect.h"

#include <QtGlobal>

#include "RyQGlobal.h"
#include "RyQRectData.h"

const QStringList RyQMapInfoRect::SHAPES = {"Plain", "Arrow"};

RyQMapInfoRect::RyQMapInfoRect(const char *parentType, RyQMapData *mapData, const char *keyword,
                               const char *infoName)
    : RyQMapInfo(parentType, mapData, keyword, infoName)
{
  setParamDefaultColor("Color0", QColor(192, 192, 192));
  setParamDefaultColor("Color1", QColor(128, 128, 128));
  setParamDefault("Shape", "Plain");
  setParamDefault("NameRequired", 0);
}

RyQMapInfoRect::~RyQMapInfoRect() = default;

bool RyQMapInfoRect::processParams()
{
  if (!RYQ_ASSERT(myMapData != NULL))
    return false;
  return processStyledType("RyQMapInfoRect", "rect", SHAPES, 2, false,
                           [this]() -> RyQCoordDataSubject * { return createSubject(); });
}

void RyQMapInfoRect::addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const TypeStyle *style = typeStyle(type);
  if (style != nullptr)
    addStyleArgs(builder, *style, {"Color0", "Color1"}, false);
}
