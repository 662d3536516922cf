#include "RyQMapInfo.h"

#include <QFont>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>

#include "RyArgumentBuilder.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapInfoItemUserPrefs.h"
#include "RyQMapItemProxy.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPrototypeMgr.h"

std::list<std::string> RyQMapInfo::ourSeenTypes;

RyQMapInfo::RyQMapInfo(const char *parentType, RyQMapData *mapData, const char *keyword,
                       const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName),
      myParentType(parentType != nullptr ? parentType : ""), myIsActive(true)
{
  setParamDefault("Vis", RyQMapPrototypeMgr::toVisibilityText(1));
  setParamDefault("IsData", 0);
  setParamDefault("TaskListCount", 0);
  setParamDefault("TaskListIds", QString(""));
  setParamDefault("TaskListLabels", QString(""));
  setParamDefault("TaskClasses", QString(""));
}

RyQMapInfo::~RyQMapInfo() = default;

void RyQMapInfo::clearSeenTypes() { ourSeenTypes.clear(); }

RyQMapPrototypeMgr *RyQMapInfo::prototypeMgr()
{
  return (myMapData != nullptr) ? myMapData->getPrototypeMgr() : nullptr;
}

int RyQMapInfo::process(RyArgumentBuilder *arg)
{
  if (std::find(ourSeenTypes.begin(), ourSeenTypes.end(), myParentType) == ourSeenTypes.end())
  {
    if (myMapData != nullptr)
      prototypeMgr()->unregisterType(RyQ::toQString(myParentType));
    ourSeenTypes.push_back(myParentType);
  }
  return RyQArgInfo::process(arg);
}

QString RyQMapInfo::parentType() { return RyQ::toQString(myParentType); }

bool RyQMapInfo::isActive() { return myIsActive; }

void RyQMapInfo::setActive(bool isActive) { myIsActive = isActive; }

QColor RyQMapInfo::getParamColor(const QString &key, bool *ok)
{
  bool isOk = false;
  const QString text = getParamValue(key, &isOk);
  QColor color(0, 0, 0);
  if (isOk)
  {
    std::string value;
    RyQ::toStdString(&value, text.trimmed());
    char *end = nullptr;
    const unsigned long number = std::strtoul(value.c_str(), &end, 0);
    isOk = !value.empty() && (end != nullptr) && (*end == '\0') && (value[0] != '-');
    if (isOk)
      color = QColor(static_cast<int>((number >> 16) & 0xff),
                     static_cast<int>((number >> 8) & 0xff), static_cast<int>(number & 0xff));
  }
  if (ok != nullptr)
    *ok = isOk;
  return color;
}

void RyQMapInfo::setParamDefaultColor(const QString &key, const QColor &color)
{
  setParamDefault(key, QString::number(static_cast<unsigned int>(color.rgb())));
}

QColor RyQMapInfo::getParamDefaultColor(const QString &key)
{
  bool ok = false;
  const unsigned int number = getParamDefault(key, &ok).toUInt(&ok);
  if (!ok)
    return QColor(0, 0, 0);
  return QColor(static_cast<int>((number >> 16) & 0xff), static_cast<int>((number >> 8) & 0xff),
                static_cast<int>(number & 0xff));
}

int RyQMapInfo::getParamVisibility(const QString &key, bool *ok)
{
  return RyQMapPrototypeMgr::toVisibility(getParamValue(key, ok));
}

QString RyQMapInfo::listText(const QStringList &list) { return list.join(QChar('|')); }

QStringList RyQMapInfo::listValue(const QString &text)
{
  return text.split(QChar('|'), Qt::SkipEmptyParts);
}

QString RyQMapInfo::colorText(const QColor &color)
{
  return QString("0x%1").arg(color.rgb() & 0xffffff, 6, 16, QChar('0'));
}

void RyQMapInfo::setTaskListInfo(RyQCoordDataSubject *subject, bool classesOnly)
{
  if (!RYQ_ASSERT(subject != NULL))
    return;
  int count = 0;
  QStringList ids;
  QStringList labels;
  if (!classesOnly)
  {
    count = getParamInt("TaskListCount");
    if (count < 0)
    {
      qWarning("RyQMapInfo::setTaskListInfo() type %s has invalid task list count %i",
               qPrintable(subject->getType()), count);
      return;
    }
    ids = listValue(getParamValue("TaskListIds"));
    labels = listValue(getParamValue("TaskListLabels"));
    if (!RYQ_ASSERT((ids.count() == count) && (labels.count() == count)))
    {
      qWarning("RyQMapInfo::setTaskListInfo() taskListCount = %i does not match number of ids / "
               "names",
               count);
      return;
    }
  }
  const QStringList classes = listValue(getParamValue("TaskClasses"));
  if (classesOnly)
    subject->setTaskClasses(classes);
  else
    subject->setTaskListInfo(count, ids, labels, classes);
}

bool RyQMapInfo::isCaseConflict(const QString &name)
{
  RyQMapPrototypeMgr *mgr = prototypeMgr();
  if (mgr == nullptr)
    return false;
  const QStringList types = myIsActive ? mgr->registeredTypes() : mgr->inactiveTypes();
  for (const QString &type : types)
  {
    if ((type != name) && (type.compare(name, Qt::CaseInsensitive) == 0))
    {
      qWarning("RyQMapInfo::processParams() type %s differs from type %s only in letter case",
               qPrintable(name), qPrintable(type));
      return true;
    }
  }
  return false;
}

QString RyQMapInfo::readTypeName(const char *warning)
{
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok || name.isEmpty())
  {
    qWarning("%s", warning);
    return QString();
  }
  return name;
}

QString RyQMapInfo::readTypeLabel(const QString &name)
{
  bool ok = false;
  const QString label = getParamValue("Label", &ok);
  return (ok && !label.isEmpty()) ? label : name;
}

void RyQMapInfo::readFont(RyQMapItemUserPrefs *userPrefs)
{
  const int fixed = getParamInt("FtFix");
  const int fontSize = getParamInt("FtSize");
  QFont font = userPrefs->getFont();
  // A point size Qt refuses (0 or less) keeps the font's own.
  if (fontSize > 0)
    font.setPointSize(fontSize);
  userPrefs->setFont(font, fixed == 0);
}

bool RyQMapInfo::registerShapedType(const char *caller, const QString &name,
                                    const QString &label, const QString &shape,
                                    RyQMapInfoItemUserPrefs *userPrefs,
                                    RyQCoordDataSubject *subject, RyQMapCoordItem *shapeItem,
                                    RyQMapCoordItem *plainItem, int layer)
{
  if (!RYQ_ASSERT(subject != NULL))
  {
    delete userPrefs;
    return false;
  }
  if (shapeItem == nullptr)
  {
    qDebug("%s unrecognized shape = %s, using default for %s", caller, qUtf8Printable(shape),
           qUtf8Printable(name));
    shapeItem = plainItem;
    userPrefs->setUnknownShape(shape);
  }
  RyQMapPrototypeMgr *mgr = prototypeMgr();
  if (!RYQ_ASSERT(shapeItem != NULL) || !RYQ_ASSERT(mgr != NULL) || isCaseConflict(name))
  {
    delete subject;
    delete userPrefs;
    return false;
  }
  shapeItem->setItemPrefs(userPrefs);
  auto *proxy = new RyQMapItemProxy(subject, shapeItem, nullptr, layer);
  return mgr->registerType(name, proxy, subject, label, RyQ::toQString(myParentType),
                           getParamValue("Desc"), getParamVisibility("Vis"),
                           getParamBool("IsData"), myIsActive);
}

void RyQMapInfo::addSizeAndFontArgs(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs)
{
  bool ok = false;
  const int defaultSize = getParamDefault("Size").toInt(&ok);
  if (ok && (defaultSize != userPrefs->getDimension()))
    addArg(builder, "Size", userPrefs->getDimension());
  bool isFixOk = false;
  bool isSizeOk = false;
  const int defaultFix = getParamDefault("FtFix").toInt(&isFixOk);
  const int defaultFontSize = getParamDefault("FtSize").toInt(&isSizeOk);
  // A declared type's font as its line asked for it; a built-in type's as
  // it is drawn.
  auto *declared = dynamic_cast<RyQMapInfoItemUserPrefs *>(userPrefs);
  const bool isFixed = (declared != nullptr) ? !declared->isRequestedFontScalable()
                                             : !userPrefs->isFontScalable();
  const int fontSize =
      ((declared != nullptr) ? declared->requestedFont() : userPrefs->getFont()).pointSize();
  if (isFixOk && isSizeOk && (((defaultFix != 0) != isFixed) || (defaultFontSize != fontSize)))
  {
    addArg(builder, "FtFix", QString(isFixed ? "1" : "0"));
    addArg(builder, "FtSize", fontSize);
  }
}

void RyQMapInfo::addShapeArg(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs,
                             const QString &shapeId)
{
  // A shape this program cannot draw stays in the file as it was read.
  auto *declared = dynamic_cast<RyQMapInfoItemUserPrefs *>(userPrefs);
  const QString shape = ((declared != nullptr) && !declared->unknownShape().isNull())
                            ? declared->unknownShape()
                            : shapeId;
  if (shape != getParamDefault("Shape"))
    addArg(builder, "Shape", shape);
}

int RyQMapInfo::addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &type)
{
  if (!RYQ_ASSERT((!type.isNull()) && (!type.isEmpty())))
    return NOT_HANDLED;
  RyQMapPrototypeMgr *mgr = prototypeMgr();
  if (!RYQ_ASSERT(mgr != NULL))
    return FAILED;
  RyQMapCoordItem *item = mgr->itemPrototype(type);
  RyQCoordDataSubject *subject = mgr->subjectPrototype(type);
  if (!RYQ_ASSERT((item != NULL) && (subject != NULL)) || !RYQ_ASSERT(lines != NULL))
    return FAILED;
  auto *builder = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  addKeyword(builder);
  addArg(builder, NAME_KEY, type);
  const QString label = mgr->toDisplay(type);
  if (!label.isEmpty())
    addArg(builder, "Label", label);
  const QString description = mgr->description(type);
  if (!description.isEmpty())
    addArg(builder, "Desc", description);
  const QString visibility = RyQMapPrototypeMgr::toVisibilityText(mgr->visibility(type));
  if (visibility != getParamDefault("Vis"))
    addArg(builder, "Vis", visibility);
  const bool isData = mgr->isMapDataItem(type);
  if (isData != (getParamDefault("IsData") == QLatin1String("1")))
    addArg(builder, "IsData", QString(isData ? "1" : "0"));
  bool hasNameDefault = false;
  const bool nameDefault = (getParamDefault("NameRequired", &hasNameDefault) == QLatin1String("1"));
  const bool isNameRequired = subject->isNameRequired();
  if (isNameRequired != (hasNameDefault && nameDefault))
    addArg(builder, "NameRequired", QString(isNameRequired ? "1" : "0"));
  addShapeArgs(builder, type, mgr, item, subject);
  addTaskListArgs(builder, type, mgr, item, subject);
  addTaskClassArgs(builder, type, mgr, item, subject);
  lines->push_back(builder);
  return ADDED;
}

void RyQMapInfo::addShapeArgs(RyArgumentBuilder *builder, const QString &, RyQMapPrototypeMgr *,
                              RyQMapCoordItem *item, RyQCoordDataSubject *subject)
{
  RYQ_ASSERT((builder != NULL) && (item != NULL) && (subject != NULL));
}

void RyQMapInfo::addTaskListArgs(RyArgumentBuilder *builder, const QString &,
                                 RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                 RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  if (subject->taskListCount() > 0)
    addArg(builder, "TaskListCount", subject->taskListCount());
  const QStringList ids = subject->getTaskListIds();
  if (!ids.isEmpty())
    addArg(builder, "TaskListIds", listText(ids));
  const QStringList labels = subject->getTaskListLabels();
  if (!labels.isEmpty())
    addArg(builder, "TaskListLabels", listText(labels));
}

void RyQMapInfo::addTaskClassArgs(RyArgumentBuilder *builder, const QString &,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const QStringList classes = subject->getTaskClasses();
  if (!classes.isEmpty())
    addArg(builder, "TaskClasses", listText(classes));
}

void RyQMapInfo::addColorArgs(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs,
                              const QStringList &keys)
{
  if (!RYQ_ASSERT((builder != NULL) && (userPrefs != NULL)))
    return;
  for (int i = 0; (i < keys.count()) && (i < 3); ++i)
  {
    const QColor color = userPrefs->getColor(static_cast<RyQMapItemUserPrefs::ColorId>(i));
    if ((color.rgb() & 0xffffff) != (getParamDefaultColor(keys.at(i)).rgb() & 0xffffff))
      addArg(builder, keys.at(i), colorText(color));
  }
}
