#include "RyQMapInfoPose.h"

#include <QtGlobal>

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapInfoItemUserPrefs.h"
#include "RyQMapPose.h"
#include "RyQMapPoseCross.h"
#include "RyQMapPoseHBars.h"
#include "RyQMapPoseT.h"
#include "RyQMapPoseTriangle.h"
#include "RyQMapPoseU.h"
#include "RyQMapPoseVBars.h"
#include "RyQMapPoseX.h"
#include "RyQMapTextLabel.h"
#include "RyQPoseData.h"

RyQMapInfoPose::RyQMapInfoPose(const char *parentType, RyQMapData *mapData, const char *keyword,
                               const char *infoName)
    : RyQMapInfo(parentType, mapData, keyword, infoName)
{
  setParamDefault("Heading", "Optional");
  setParamDefaultColor("Color0", QColor(0, 0, 0));
  setParamDefaultColor("Color1", QColor(255, 255, 255));
  setParamDefaultColor("Color2", QColor(0, 0, 0));
  setParamDefault("Shape", "Plain");
  setParamDefault("Size", 400);
  setParamDefault("FtFix", 0);
  setParamDefault("FtSize", 300);

  // The shape items' own preferences only stand in until a type line gives
  // a shape item the type's; they live as long as the items.
  myShapePrefs = std::make_unique<RyQMapItemUserPrefs>(
      QString(), QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 0), 400, false);
  RyQMapItemUserPrefs *prefs = myShapePrefs.get();
  RyQMapPose *shapes[] = {new RyQMapPoseCross(nullptr, prefs, nullptr, LAYER),
                          new RyQMapPoseHBars(nullptr, prefs, nullptr, LAYER),
                          new RyQMapPose(nullptr, prefs, nullptr, LAYER),
                          new RyQMapPoseT(nullptr, prefs, nullptr, LAYER),
                          new RyQMapPoseTriangle(nullptr, prefs, nullptr, LAYER),
                          new RyQMapPoseU(nullptr, prefs, nullptr, LAYER),
                          new RyQMapPoseVBars(nullptr, prefs, nullptr, LAYER),
                          new RyQMapPoseX(nullptr, prefs, nullptr, LAYER),
                          new RyQMapTextLabel(nullptr, prefs, nullptr, LAYER)};
  for (RyQMapPose *pose : shapes)
  {
    std::unique_ptr<RyQMapCoordItem> item(pose);
    if (!RYQ_ASSERT(!pose->shapeId().isNull()))
      continue;
    myShapeMap[pose->shapeId()] = std::move(item);
  }
}

RyQMapInfoPose::~RyQMapInfoPose()
{
  // The items go before the preferences they were made with.
  myShapeMap.clear();
}

RyQMapCoordItem *RyQMapInfoPose::shapeItem(const QString &shapeId) const
{
  auto iter = myShapeMap.find(shapeId);
  return (iter != myShapeMap.end()) ? iter->second.get() : nullptr;
}

int RyQMapInfoPose::getHeadingMode()
{
  const QString text = getParamValue("Heading");
  if (text == QLatin1String("Required"))
    return 0;
  if (text == QLatin1String("None"))
    return 2;
  return 1;
}

QString RyQMapInfoPose::headingModeText(int headingMode)
{
  if (headingMode == 0)
    return QStringLiteral("Required");
  if (headingMode == 2)
    return QStringLiteral("None");
  return QStringLiteral("Optional");
}

bool RyQMapInfoPose::processParams()
{
  if (!RYQ_ASSERT(myMapData != NULL))
    return false;
  const QString name =
      readTypeName("RyQMapInfoPose::processParams() cannot create pose type with no name");
  if (name.isNull())
    return false;
  const QString label = readTypeLabel(name);
  const QColor color0 = getParamColor("Color0");
  const QColor color1 = getParamColor("Color1");
  const QColor color2 = getParamColor("Color2");
  const int size = boundedParamInt("Size", MAX_POSE_SIZE);
  const QString shape = getParamValue("Shape");

  auto *prefs = new RyQMapInfoItemUserPrefs(color0, color1, color2, size, myMapData);
  readFont(prefs);

  return registerShapedType("RyQMapInfoPose::processParams()", name, label, shape, prefs, createSubject(),
                            shapeItem(shape), shapeItem(QStringLiteral("Plain")), LAYER);
}

void RyQMapInfoPose::addShapeArgs(RyArgumentBuilder *builder, const QString &,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *item,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (item != NULL) && (subject != NULL)))
    return;
  RyQMapItemUserPrefs *userPrefs = item->userPrefs();
  if (!RYQ_ASSERT(userPrefs != NULL))
    return;
  addColorArgs(builder, userPrefs, {"Color0", "Color1", "Color2"});
  addSizeAndFontArgs(builder, userPrefs);
  RyQMapPose *pose = qobject_cast<RyQMapPose *>(item->realItem());
  if (pose != nullptr)
    addShapeArg(builder, userPrefs, pose->shapeId());
  RyQPoseData *poseData = qobject_cast<RyQPoseData *>(subject);
  if (poseData != nullptr)
  {
    const QString heading = headingModeText(poseData->headingMode());
    if (heading != getParamDefault("Heading"))
      addArg(builder, "Heading", heading);
  }
}
