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
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok)
  {
    qWarning("RyQMapInfoRect::processParams() cannot create rect type with no name");
    return false;
  }
  QString label = getParamValue("Label", &ok);
  if (!ok)
    label = name;
  const QString description = getParamValue("Desc");
  TypeStyle style;
  style.myColors[0] = getParamColor("Color0");
  style.myColors[1] = getParamColor("Color1");
  style.myColors[2] = style.myColors[0];
  style.mySize = 1;
  style.myShape = getParamValue("Shape");
  const int visibility = getParamVisibility("Vis");
  const bool isData = getParamBool("IsData");
  RyQRectData *subject = createSubject();
  if (!RYQ_ASSERT(subject != NULL))
    return false;
  if (!SHAPES.contains(style.myShape))
  {
    qDebug("RyQMapInfoRect::processParams() unrecognized shape = %s, using default for %s",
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

void RyQMapInfoRect::addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const TypeStyle *style = typeStyle(type);
  if (style == nullptr)
    return;
  addColorArgs(builder, style->myColors, {"Color0", "Color1"});
  if (style->myShape != getParamDefault("Shape"))
    addArg(builder, "Shape", style->myShape);
}
