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
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQMapInfoPose::processParams() cannot create pose type with no name");
    return false;
  }
  QString label = getParamValue("Label", &ok);
  if (!ok)
    label = name;
  const QString description = getParamValue("Desc");
  TypeStyle style;
  style.myColors[0] = getParamColor("Color0");
  style.myColors[1] = getParamColor("Color1");
  style.myColors[2] = getParamColor("Color2");
  style.mySize = getParamInt("Size");
  style.myShape = getParamValue("Shape");
  const int visibility = getParamVisibility("Vis");
  const bool isData = getParamBool("IsData");
  style.myFtFix = (getParamInt("FtFix") != 0) ? 1 : 0;
  style.myFtSize = getParamInt("FtSize");
  RyQPoseData *subject = createSubject();
  if (!RYQ_ASSERT(subject != NULL))
    return false;
  if (!SHAPES.contains(style.myShape))
  {
    qDebug("RyQMapInfoPose::processParams() unrecognized shape = %s, using default for %s",
           qPrintable(style.myShape), qPrintable(name));
    style.myShape = QStringLiteral("Plain");
  }
  if (!registerType(name, nullptr, subject, label, description, visibility, isData))
    return false;
  std::string key;
  RyQ::toStdString(&key, name);
  myTypeStyles[key] = style;
  return true;
}

void RyQMapInfoPose::addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const TypeStyle *style = typeStyle(type);
  if (style != nullptr)
  {
    addColorArgs(builder, style->myColors, {"Color0", "Color1", "Color2"});
    bool ok = false;
    const int defaultSize = getParamDefault("Size").toInt(&ok);
    if (ok && (defaultSize != style->mySize))
      addArg(builder, "Size", style->mySize);
    bool isFixOk = false;
    bool isSizeOk = false;
    const int defaultFix = getParamDefault("FtFix").toInt(&isFixOk);
    const int defaultFontSize = getParamDefault("FtSize").toInt(&isSizeOk);
    if (isFixOk && isSizeOk &&
        (((defaultFix != 0) != (style->myFtFix != 0)) || (defaultFontSize != style->myFtSize)))
    {
      addArg(builder, "FtFix", QString(style->myFtFix != 0 ? "1" : "0"));
      addArg(builder, "FtSize", style->myFtSize);
    }
    if (style->myShape != getParamDefault("Shape"))
      addArg(builder, "Shape", style->myShape);
  }
  RyQPoseData *poseData = qobject_cast<RyQPoseData *>(subject);
  if (poseData != nullptr)
  {
    const QString heading = headingModeText(poseData->headingMode());
    if (heading != getParamDefault("Heading"))
      addArg(builder, "Heading", heading);
  }
}
