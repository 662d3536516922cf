#include "RyQMapInfoPose.h"

#include <QtGlobal>

#include "RyQGlobal.h"
#include "RyQPoseData.h"

const QStringList RyQMapInfoPose::SHAPES = {"Cross",    "HBars", "Plain", "T",    "Triangle",
                                            "U",        "VBars", "X",     "Label"};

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
}

RyQMapInfoPose::~RyQMapInfoPose() = default;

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
  return processStyledType("RyQMapInfoPose", "pose", SHAPES, 3, true,
                           [this]() -> RyQCoordDataSubject * { return createSubject(); });
}

void RyQMapInfoPose::addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const TypeStyle *style = typeStyle(type);
  if (style != nullptr)
    addStyleArgs(builder, *style, {"Color0", "Color1", "Color2"}, true);
  RyQPoseData *poseData = qobject_cast<RyQPoseData *>(subject);
  if (poseData != nullptr)
  {
    const QString heading = headingModeText(poseData->headingMode());
    if (heading != getParamDefault("Heading"))
      addArg(builder, "Heading", heading);
  }
}
