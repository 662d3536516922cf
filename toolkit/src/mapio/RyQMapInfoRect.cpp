#include "RyQMapInfoRect.h"

#include <QtGlobal>

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapInfoItemUserPrefs.h"
#include "RyQMapRect.h"
#include "RyQMapRectArrow.h"
#include "RyQRectData.h"

RyQMapInfoRect::RyQMapInfoRect(const char *parentType, RyQMapData *mapData, const char *keyword,
                               const char *infoName)
    : RyQMapInfo(parentType, mapData, keyword, infoName)
{
  setParamDefaultColor("Color0", QColor(192, 192, 192));
  setParamDefaultColor("Color1", QColor(128, 128, 128));
  setParamDefault("Shape", "Plain");
  setParamDefault("NameRequired", 0);

  myShapePrefs = std::make_unique<RyQMapItemUserPrefs>(
      QString(), QColor(192, 192, 192), QColor(128, 128, 128), QColor(192, 192, 192), 0, false);
  RyQMapItemUserPrefs *prefs = myShapePrefs.get();
  RyQMapRect *shapes[] = {new RyQMapRect(nullptr, prefs, nullptr, SHAPE_LAYER, false),
                          new RyQMapRectArrow(nullptr, prefs, nullptr, SHAPE_LAYER)};
  for (RyQMapRect *rect : shapes)
  {
    std::unique_ptr<RyQMapCoordItem> item(rect);
    if (!RYQ_ASSERT(!rect->shapeId().isNull()))
      continue;
    myShapeMap[rect->shapeId()] = std::move(item);
  }
}

RyQMapInfoRect::~RyQMapInfoRect() { myShapeMap.clear(); }

RyQMapCoordItem *RyQMapInfoRect::shapeItem(const QString &shapeId) const
{
  auto iter = myShapeMap.find(shapeId);
  return (iter != myShapeMap.end()) ? iter->second.get() : nullptr;
}

bool RyQMapInfoRect::processParams()
{
  if (!RYQ_ASSERT(myMapData != NULL))
    return false;
  const QString name =
      readTypeName("RyQMapInfoRect::processParams() cannot create rect type with no name");
  if (name.isNull())
    return false;
  const QString label = readTypeLabel(name);
  const QColor color0 = getParamColor("Color0");
  const QColor color1 = getParamColor("Color1");
  const QString shape = getParamValue("Shape");

  auto *prefs = new RyQMapInfoItemUserPrefs(color0, color1, color0, 1, myMapData);
  if (shape == QLatin1String("Plain"))
    prefs->setBrushStyle(Qt::Dense4Pattern);

  return registerShapedType("RyQMapInfoRect::processParams()", name, label, shape, prefs, createSubject(),
                            shapeItem(shape), shapeItem(QStringLiteral("Plain")), LAYER);
}

void RyQMapInfoRect::addShapeArgs(RyArgumentBuilder *builder, const QString &,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *item,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (item != NULL) && (subject != NULL)))
    return;
  RyQMapItemUserPrefs *userPrefs = item->userPrefs();
  if (!RYQ_ASSERT(userPrefs != NULL))
    return;
  addColorArgs(builder, userPrefs, {"Color0", "Color1"});
  RyQMapRect *rect = qobject_cast<RyQMapRect *>(item->realItem());
  if (rect != nullptr)
    addShapeArg(builder, userPrefs, rect->shapeId());
}
