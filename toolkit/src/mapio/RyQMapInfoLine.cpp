#include "RyQMapInfoLine.h"

#include <QtGlobal>

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQLineData.h"
#include "RyQMapInfoItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapLineMeasure.h"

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

  myShapePrefs =
      std::make_unique<RyQMapItemUserPrefs>(QString(), QColor(192, 192, 192), 2, false);
  RyQMapItemUserPrefs *prefs = myShapePrefs.get();
  RyQMapLine *shapes[] = {new RyQMapLineMeasure(nullptr, prefs, nullptr, LAYER),
                          new RyQMapLine(nullptr, prefs, nullptr, LAYER, false)};
  for (RyQMapLine *line : shapes)
  {
    std::unique_ptr<RyQMapCoordItem> item(line);
    if (!RYQ_ASSERT(!line->shapeId().isNull()))
      continue;
    myShapeMap[line->shapeId()] = std::move(item);
  }
}

RyQMapInfoLine::~RyQMapInfoLine() { myShapeMap.clear(); }

RyQMapCoordItem *RyQMapInfoLine::shapeItem(const QString &shapeId) const
{
  auto iter = myShapeMap.find(shapeId);
  return (iter != myShapeMap.end()) ? iter->second.get() : nullptr;
}

bool RyQMapInfoLine::processParams()
{
  if (!RYQ_ASSERT(myMapData != NULL))
    return false;
  const QString name =
      readTypeName("RyQMapInfoLine::processParams() cannot create line type with no name");
  if (name.isNull())
    return false;
  const QString label = readTypeLabel(name);
  const QColor color0 = getParamColor("Color0");
  const int size = boundedParamInt("Size", MAX_LINE_SIZE);
  const QString shape = getParamValue("Shape");

  auto *prefs = new RyQMapInfoItemUserPrefs(color0, color0, color0, size, myMapData);
  readFont(prefs);

  return registerShapedType("RyQMapInfoLine::processParams()", name, label, shape, prefs, createSubject(),
                            shapeItem(shape), shapeItem(QStringLiteral("Plain")), LAYER);
}

void RyQMapInfoLine::addShapeArgs(RyArgumentBuilder *builder, const QString &,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *item,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (item != NULL) && (subject != NULL)))
    return;
  RyQMapItemUserPrefs *userPrefs = item->userPrefs();
  if (!RYQ_ASSERT(userPrefs != NULL))
    return;
  addColorArgs(builder, userPrefs, {"Color0"});
  addSizeAndFontArgs(builder, userPrefs);
  RyQMapLine *line = qobject_cast<RyQMapLine *>(item->realItem());
  if (line != nullptr)
    addShapeArg(builder, userPrefs, line->shapeId());
}
