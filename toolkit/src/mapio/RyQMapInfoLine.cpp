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
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQMapInfoLine::processParams() cannot create line type with no name");
    return false;
  }
  QString label = getParamValue("Label", &ok);
  if (!ok)
    label = name;
  const QString description = getParamValue("Desc");
  TypeStyle style;
  style.myColors[0] = getParamColor("Color0");
  style.myColors[1] = style.myColors[0];
  style.myColors[2] = style.myColors[0];
  style.mySize = getParamInt("Size");
  style.myShape = getParamValue("Shape");
  const int visibility = getParamVisibility("Vis");
  const bool isData = getParamBool("IsData");
  style.myFtFix = (getParamInt("FtFix") != 0) ? 1 : 0;
  style.myFtSize = getParamInt("FtSize");
  RyQLineData *subject = createSubject();
  if (!RYQ_ASSERT(subject != NULL))
    return false;
  if (!SHAPES.contains(style.myShape))
  {
    qDebug("RyQMapInfoLine::processParams() unrecognized shape = %s, using default for %s",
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

void RyQMapInfoLine::addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const TypeStyle *style = typeStyle(type);
  if (style == nullptr)
    return;
  addColorArgs(builder, style->myColors, {"Color0"});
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
