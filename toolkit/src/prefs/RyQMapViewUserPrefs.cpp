#include "RyQMapViewUserPrefs.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <QtDebug>

#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"
#include "RyQMapKeys.h"
#include "RyQMapPrototypeMgr.h"

namespace {

const char *const DEFAULT_GROUP = "/MapViewPrefs";
const QChar LIST_SEPARATOR('|');

std::string toKeyText(const QString &text)
{
  std::string key;
  RyQ::toStdString(&key, text);
  return key;
}

} // namespace

RyQMapViewUserPrefs::RyQMapViewUserPrefs(const QString &group, bool isPersistent,
                                         QObject *parent, const char *name)
  : RyQUserPrefs(parent, name),
    myGroup(group.isEmpty() ? QString(DEFAULT_GROUP) : group),
    myIsCenterRobot(false),
    myIsShowGrid(false),
    myIsShowOrigin(false),
    myIsShowPoints(true),
    myIsShowLines(true),
    myUserDegreesRotated(0),
    myDirectionalDegreesRotated(0),
    myIsDirectional(false),
    myMinZoom(0.0001),
    myMaxZoom(10),
    myGridSize(1000)
{
  if (isPersistent) {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQMapViewUserPrefs::saveState);
  }
}

RyQMapViewUserPrefs::~RyQMapViewUserPrefs() = default;

bool RyQMapViewUserPrefs::isCenterRobot() { return myIsCenterRobot; }
bool RyQMapViewUserPrefs::isShowGrid() { return myIsShowGrid; }
bool RyQMapViewUserPrefs::isShowOrigin() { return myIsShowOrigin; }
bool RyQMapViewUserPrefs::isShowPoints() { return myIsShowPoints; }
bool RyQMapViewUserPrefs::isShowLines() { return myIsShowLines; }
bool RyQMapViewUserPrefs::isDirectional() { return myIsDirectional; }
double RyQMapViewUserPrefs::getUserDegreesRotated() { return myUserDegreesRotated; }
double RyQMapViewUserPrefs::getDirectionalDegreesRotated() { return myDirectionalDegreesRotated; }
double RyQMapViewUserPrefs::getMinZoom() { return myMinZoom; }
double RyQMapViewUserPrefs::getMaxZoom() { return myMaxZoom; }
int RyQMapViewUserPrefs::getGridSize() { return myGridSize; }
QString RyQMapViewUserPrefs::getGroup() { return myGroup; }

bool RyQMapViewUserPrefs::isShowScanType(const QString &scanType)
{
  auto it = myScanTypeVisibility.find(toKeyText(scanType));
  return it == myScanTypeVisibility.end() || it->second;
}

bool RyQMapViewUserPrefs::isShowMapLayer(int layer)
{
  auto it = myLayerVisibility.find(layer);
  return it == myLayerVisibility.end() || it->second;
}

bool RyQMapViewUserPrefs::isShowMapItem(const QString &type, RyQMapPrototypeMgr *prototypeMgr)
{
  auto it = myMapItemVisibility.find(toKeyText(type));
  const bool hasChoice = it != myMapItemVisibility.end();
  if (prototypeMgr == nullptr)
    return !hasChoice || it->second;
  switch (prototypeMgr->visibility(type)) {
  case RyQMapPrototypeMgr::AlwaysOn:
    return true;
  case RyQMapPrototypeMgr::AlwaysOff:
    return false;
  case RyQMapPrototypeMgr::DefaultOn:
    return !hasChoice || it->second;
  case RyQMapPrototypeMgr::DefaultOff:
    return hasChoice && it->second;
  default:
    return false;
  }
}

void RyQMapViewUserPrefs::setShowMapItem(const QString &type, bool isShown,
                                         RyQMapPrototypeMgr *prototypeMgr)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(type)))
    return;
  if (type == "Reflector")
    qDebug("RyQMapViewUserPrefs::setShowMapItem(Reflector) = %i", isShown ? 1 : 0);
  const bool wasShown = isShowMapItem(type, prototypeMgr);
  myMapItemVisibility[toKeyText(type)] = isShown;
  if (prototypeMgr != nullptr) {
    RyQMapCoordItem *prototype = prototypeMgr->itemPrototype(type);
    if (prototype != nullptr)
      prototype->setVisible(isShown);
  }
  if (wasShown != isShown)
    emit prefsChanged();
}

void RyQMapViewUserPrefs::notifyBoth()
{
  emit prefsChanged();
  emit dataChanged();
}

void RyQMapViewUserPrefs::setCenterRobot(bool value)
{
  if (value == myIsCenterRobot)
    return;
  myIsCenterRobot = value;
  notifyBoth();
}

void RyQMapViewUserPrefs::setShowGrid(bool value)
{
  if (value == myIsShowGrid)
    return;
  myIsShowGrid = value;
  notifyBoth();
}

void RyQMapViewUserPrefs::setShowOrigin(bool value)
{
  if (value == myIsShowOrigin)
    return;
  myIsShowOrigin = value;
  notifyBoth();
}

void RyQMapViewUserPrefs::setShowScanType(const QString &scanType, bool isShown)
{
  const bool wasShown = isShowScanType(scanType);
  myScanTypeVisibility[toKeyText(scanType)] = isShown;
  if (wasShown != isShown)
    emit prefsChanged();
}

void RyQMapViewUserPrefs::setShowPoints(bool value)
{
  if (value == myIsShowPoints)
    return;
  myIsShowPoints = value;
  notifyBoth();
}

void RyQMapViewUserPrefs::setShowLines(bool value)
{
  if (value == myIsShowLines)
    return;
  myIsShowLines = value;
  notifyBoth();
}

void RyQMapViewUserPrefs::setShowMapLayer(int layer, bool isShown)
{
  myLayerVisibility[layer] = isShown;
  emit prefsChanged();
}

void RyQMapViewUserPrefs::setUserDegreesRotated(double degrees)
{
  if (degrees == myUserDegreesRotated)
    return;
  if (!RYQ_ASSERT(degrees >= 0))
    return;
  myUserDegreesRotated = degrees;
  notifyBoth();
}

void RyQMapViewUserPrefs::setDirectional(bool value)
{
  if (value == myIsDirectional)
    return;
  myIsDirectional = value;
  notifyBoth();
}

void RyQMapViewUserPrefs::setDirectionalDegreesRotated(double degrees)
{
  if (degrees == myDirectionalDegreesRotated)
    return;
  if (!RYQ_ASSERT(degrees >= 0))
    return;
  myDirectionalDegreesRotated = degrees;
  notifyBoth();
}

bool RyQMapViewUserPrefs::setMinZoom(double zoom)
{
  if (zoom < 0.0000001 || zoom > 0.1) {
    qDebug("RyQMapViewUserPrefs::setMinZoom(%f) not valid", zoom);
    return false;
  }
  myMinZoom = zoom;
  return true;
}

bool RyQMapViewUserPrefs::setMaxZoom(double zoom)
{
  if (zoom < 0.1 || zoom > 1000) {
    qDebug("RyQMapViewUserPrefs::setMaxZoom(%f) not valid", zoom);
    return false;
  }
  myMaxZoom = zoom;
  return true;
}

void RyQMapViewUserPrefs::setGridSize(int mm)
{
  if (!RYQ_ASSERT(mm > 0))
    return;
  if (mm == myGridSize)
    return;
  myGridSize = mm;
  emit prefsChanged();
}

bool RyQMapViewUserPrefs::copyFrom(RyQUserPrefs *other)
{
  RyQMapViewUserPrefs *from = qobject_cast<RyQMapViewUserPrefs *>(other);
  if (from == nullptr)
    return false;
  myGroup = from->myGroup;
  myIsCenterRobot = from->myIsCenterRobot;
  myIsShowGrid = from->myIsShowGrid;
  myIsShowOrigin = from->myIsShowOrigin;
  myIsShowPoints = from->myIsShowPoints;
  myIsShowLines = from->myIsShowLines;
  myUserDegreesRotated = from->myUserDegreesRotated;
  myDirectionalDegreesRotated = from->myDirectionalDegreesRotated;
  myIsDirectional = from->myIsDirectional;
  myMinZoom = from->myMinZoom;
  myMaxZoom = from->myMaxZoom;
  myGridSize = from->myGridSize;
  myLayerVisibility = from->myLayerVisibility;
  myScanTypeVisibility = from->myScanTypeVisibility;
  myMapItemVisibility = from->myMapItemVisibility;
  notifyBoth();
  return true;
}

RyQUserPrefs *RyQMapViewUserPrefs::clone()
{
  RyQMapViewUserPrefs *copy = new RyQMapViewUserPrefs(myGroup, false);
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQMapViewUserPrefs::createDefault()
{
  return new RyQMapViewUserPrefs(myGroup, false);
}

void RyQMapViewUserPrefs::doSaveState(QSettings *settings)
{
  auto check = [](bool isOk, const char *name) {
    if (!isOk)
      qDebug("RyQMapViewUserPrefs::saveState() error saving %s", name);
  };
  check(writeEntry(settings, "/isCenterRobot", isCenterRobot()), "isCenterRobot");
  check(writeEntry(settings, "/isDirectional", isDirectional()), "isDirectional");
  check(writeEntry(settings, "/userDegreesRotated", getUserDegreesRotated()),
        "userDegreesRotated");
  check(writeEntry(settings, "/dirDegreesRotated", getDirectionalDegreesRotated()),
        "directionalDegreesRotated");
  check(writeEntry(settings, "/minZoom", getMinZoom()), "minZoom");
  check(writeEntry(settings, "/maxZoom", getMaxZoom()), "maxZoom");
  check(writeEntry(settings, "/gridSize", getGridSize()), "gridSize");
  check(writeEntry(settings, "/isShowGrid", isShowGrid()), "isShowGrid");
  check(writeEntry(settings, "/isShowOrigin", isShowOrigin()), "isShowOrigin");
  check(writeEntry(settings, "/isShowPoints", isShowPoints()), "isShowPoints");
  check(writeEntry(settings, "/isShowLines", isShowLines()), "isShowLines");

  QStringList layers;
  for (const auto &entry : myLayerVisibility)
    layers.append(QString::number(entry.first));
  writeEntry(settings, "/layers", layers, LIST_SEPARATOR);
  settings->beginGroup("isShowLayer");
  for (const auto &entry : myLayerVisibility)
    writeEntry(settings, QString("/layer_%1").arg(entry.first), entry.second);
  settings->endGroup();

  RyQMapKeys *keys = RyQMapKeys::getIt();
  if (!RYQ_ASSERT(keys != NULL))
    return;
  auto writeChoices = [&](const std::map<std::string, bool> &table, const char *listKey,
                          const char *group) {
    QStringList names;
    for (const auto &entry : table)
      names.append(RyQ::toQString(entry.first));
    writeEntry(settings, listKey, names, LIST_SEPARATOR);
    settings->beginGroup(group);
    for (const auto &entry : table) {
      const QString key = keys->toKey(RyQ::toQString(entry.first));
      qDebug("RyQMapViewUserPrefs::doSaveState setting %s = %i", qUtf8Printable(key),
             entry.second ? 1 : 0);
      writeEntry(settings, key, entry.second);
    }
    settings->endGroup();
  };
  writeChoices(myMapItemVisibility, "/types", "isShowItem");
  writeChoices(myScanTypeVisibility, "/scanTypes", "isShowScan");
}

void RyQMapViewUserPrefs::doReadState(QSettings *settings)
{
  bool isOk = false;
  const bool centerRobot = readBoolEntry(settings, "/isCenterRobot", myIsCenterRobot, &isOk);
  if (isOk)
    setCenterRobot(centerRobot);
  setDirectional(readBoolEntry(settings, "/isDirectional", myIsDirectional));
  setUserDegreesRotated(readDoubleEntry(settings, "/userDegreesRotated", myUserDegreesRotated));
  setDirectionalDegreesRotated(
      readDoubleEntry(settings, "/dirDegreesRotated", myDirectionalDegreesRotated));
  const double minZoom = readDoubleEntry(settings, "/minZoom", myMinZoom, &isOk);
  if (!isOk)
    qDebug("RyQMapViewUserPrefs::doReadState() error reading minZoom");
  setMinZoom(minZoom);
  const double maxZoom = readDoubleEntry(settings, "/maxZoom", myMaxZoom, &isOk);
  if (!isOk)
    qDebug("RyQMapViewUserPrefs::doReadState() error reading maxZoom");
  setMaxZoom(maxZoom);
  const int gridSize = readNumEntry(settings, "/gridSize", myGridSize, &isOk);
  if (!isOk)
    qDebug("RyQMapViewUserPrefs::doReadState() error reading gridSize");
  setGridSize(gridSize);
  myIsShowGrid = readBoolEntry(settings, "/isShowGrid", myIsShowGrid);
  myIsShowOrigin = readBoolEntry(settings, "/isShowOrigin", myIsShowOrigin);
  myIsShowPoints = readBoolEntry(settings, "/isShowPoints", myIsShowPoints);
  myIsShowLines = readBoolEntry(settings, "/isShowLines", myIsShowLines);

  const QStringList layers = readListEntry(settings, "/layers", LIST_SEPARATOR);
  settings->beginGroup("isShowLayer");
  for (const QString &layer : layers) {
    const bool isShown = readBoolEntry(settings, "/layer_" + layer, true, &isOk);
    if (isOk)
      setShowMapLayer(layer.toInt(), isShown);
  }
  settings->endGroup();

  RyQMapKeys *keys = RyQMapKeys::getIt();
  if (!RYQ_ASSERT(keys != NULL))
    return;
  auto namesOf = [&](const char *listKey, const std::map<std::string, bool> &table) {
    if (hasEntry(settings, listKey))
      return readListEntry(settings, listKey, LIST_SEPARATOR);
    QStringList names;
    for (const auto &entry : table)
      names.append(RyQ::toQString(entry.first));
    return names;
  };
  const QStringList types = namesOf("/types", myMapItemVisibility);
  settings->beginGroup("isShowItem");
  for (const QString &type : types) {
    const bool isShown = readBoolEntry(settings, keys->toKey(type), true, &isOk);
    if (isOk)
      setShowMapItem(type, isShown, nullptr);
  }
  settings->endGroup();
  const QStringList scanTypes = namesOf("/scanTypes", myScanTypeVisibility);
  settings->beginGroup("isShowScan");
  for (const QString &scanType : scanTypes) {
    const QString key = keys->toKey(scanType);
    const bool isShown = readBoolEntry(settings, key, true, &isOk);
    if (isOk)
      setShowScanType(scanType, isShown);
    else
      qDebug("RyQMapViewUserPrefs::doReadState() error reading bool for %s", qUtf8Printable(key));
  }
  settings->endGroup();
}
