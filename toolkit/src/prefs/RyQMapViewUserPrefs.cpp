/*
 * Keeps the view options of a map: display flags, rotation, zoom limits, grid size, and tables
 * saying which layers, item types and scan types are shown. A name missing from a table means that
 * no choice was made, and it counts as shown unless a prototype manager says otherwise. The
 * display flags and rotations report changes through emitChanged(), which sends two signals, while
 * the zoom limits change silently. Each table is saved as a list of names plus one flag per name,
 * and loading needs the list to find the flags. Loading uses many of the public setters, so it can
 * emit signals too.
 */
#include "RyQMapViewUserPrefs.h"

#include <QCoreApplication>
#include <QMap>
#include <QSettings>

#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"
#include "RyQMapKeys.h"
#include "RyQMapPrototypeMgr.h"

class RyQMapViewUserPrefsPrivate
{
public:
  QMap<int, bool> myLayerVisibility;
  QMap<QString, bool> myScanTypeVisibility;
  QMap<QString, bool> myMapItemVisibility;
};

namespace {

const char *const DEFAULT_GROUP = "/MapViewPrefs";
const QChar LIST_SEPARATOR = QLatin1Char('|');
// The two ranges meet at 0.1, so a minimum zoom that passed its check cannot exceed a maximum that
// passed its own.
const double MIN_MIN_ZOOM = 0.0000001;
const double MAX_MIN_ZOOM = 0.1;
const double MIN_MAX_ZOOM = 0.1;
const double MAX_MAX_ZOOM = 1000;

// Returns true only if the stored value really changed, which lets the setters skip their signals
// otherwise. A repeated value thus cannot keep two connected objects notifying each other.
template <typename T> bool change(T *member, T value)
{
  if (*member == value)
    return false;
  *member = value;
  return true;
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
    myGridSize(1000),
    myImpl(std::make_unique<RyQMapViewUserPrefsPrivate>())
{
  // All members, myImpl included, are built before the body runs, which doReadState() needs in
  // order to fill the tables and to fall back on the defaults.
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

// Defaulted here, where RyQMapViewUserPrefsPrivate is a complete type, because the unique_ptr has
// to delete it.
RyQMapViewUserPrefs::~RyQMapViewUserPrefs() = default;

bool RyQMapViewUserPrefs::isCenterRobot() { return myIsCenterRobot; }
bool RyQMapViewUserPrefs::isShowGrid() { return myIsShowGrid; }
bool RyQMapViewUserPrefs::isShowOrigin() { return myIsShowOrigin; }
bool RyQMapViewUserPrefs::isShowPoints() { return myIsShowPoints; }
bool RyQMapViewUserPrefs::isShowLines() { return myIsShowLines; }
bool RyQMapViewUserPrefs::isDirectional() { return myIsDirectional; }
double RyQMapViewUserPrefs::getUserDegreesRotated() { return myUserDegreesRotated; }
double RyQMapViewUserPrefs::getDirectionalDegreesRotated()
{
  return myDirectionalDegreesRotated;
}
double RyQMapViewUserPrefs::getMinZoom() { return myMinZoom; }
double RyQMapViewUserPrefs::getMaxZoom() { return myMaxZoom; }
int RyQMapViewUserPrefs::getGridSize() { return myGridSize; }

bool RyQMapViewUserPrefs::isShowScanType(const QString &scanType)
{
  return myImpl->myScanTypeVisibility.value(scanType, true);
}

bool RyQMapViewUserPrefs::isShowMapLayer(int layer)
{
  return myImpl->myLayerVisibility.value(layer, true);
}

// Combines the stored choice with the policy of the prototype manager. AlwaysOn and AlwaysOff
// ignore the choice, while DefaultOn and DefaultOff decide only as long as none was made: with
// DefaultOff a new type is hidden, but after a stored true it is shown. Without a manager, a type
// with no choice is shown.
bool RyQMapViewUserPrefs::isShowMapItem(const QString &type, RyQMapPrototypeMgr *prototypeMgr)
{
  const auto choice = myImpl->myMapItemVisibility.constFind(type);
  const bool hasChoice = (choice != myImpl->myMapItemVisibility.cend());
  if (prototypeMgr == nullptr)
    return hasChoice ? *choice : true;
  // The cast to int goes with the default branch, which hides the item for a value other than the
  // four policies listed.
  switch (static_cast<int>(prototypeMgr->visibility(type)))
  {
  case RyQMapPrototypeMgr::AlwaysOn:
    return true;
  case RyQMapPrototypeMgr::AlwaysOff:
    return false;
  case RyQMapPrototypeMgr::DefaultOn:
    return hasChoice ? *choice : true;
  case RyQMapPrototypeMgr::DefaultOff:
    return hasChoice ? *choice : false;
  default:
    return false;
  }
}

void RyQMapViewUserPrefs::setShowMapItem(const QString &type, bool isShow,
                                         RyQMapPrototypeMgr *prototypeMgr)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(type)))
    return;
  if (type == QLatin1String("Reflector"))
    qDebug("RyQMapViewUserPrefs::setShowMapItem(Reflector) = %i", isShow ? 1 : 0);
  // Read before the insert, which can change the answer. The choice is stored even if it equals
  // the present state, since from then on it no longer follows the default and is saved with the
  // table.
  const bool wasShown = isShowMapItem(type, prototypeMgr);
  myImpl->myMapItemVisibility.insert(type, isShow);
  if (prototypeMgr != nullptr)
  {
    if (RyQMapCoordItem *item = prototypeMgr->itemPrototype(type))
      item->setVisible(isShow);
  }
  if (wasShown != isShow)
    emit prefsChanged();
}

void RyQMapViewUserPrefs::emitChanged()
{
  emit prefsChanged();
  emit dataChanged();
}

void RyQMapViewUserPrefs::setCenterRobot(bool isCenterRobot)
{
  if (change(&myIsCenterRobot, isCenterRobot))
    emitChanged();
}

void RyQMapViewUserPrefs::setShowGrid(bool isShowGrid)
{
  if (change(&myIsShowGrid, isShowGrid))
    emitChanged();
}

void RyQMapViewUserPrefs::setShowOrigin(bool isShowOrigin)
{
  if (change(&myIsShowOrigin, isShowOrigin))
    emitChanged();
}

void RyQMapViewUserPrefs::setShowScanType(const QString &scanType, bool isShow)
{
  const bool wasShown = isShowScanType(scanType);
  myImpl->myScanTypeVisibility.insert(scanType, isShow);
  if (wasShown != isShow)
    emit prefsChanged();
}

void RyQMapViewUserPrefs::setShowPoints(bool isShowPoints)
{
  if (change(&myIsShowPoints, isShowPoints))
    emitChanged();
}

void RyQMapViewUserPrefs::setShowLines(bool isShowLines)
{
  if (change(&myIsShowLines, isShowLines))
    emitChanged();
}

// Emits on each call, even if the layer keeps its state, unlike the setters that compare first.
void RyQMapViewUserPrefs::setShowMapLayer(int layer, bool isShow)
{
  myImpl->myLayerVisibility.insert(layer, isShow);
  emit prefsChanged();
}

void RyQMapViewUserPrefs::setUserDegreesRotated(double degrees)
{
  if (degrees == myUserDegreesRotated)
    return;
  // Negative angles are refused, and so is NaN, for which the comparison is false. There is no
  // upper limit and no wrapping: 370 is stored as 370.
  if (!RYQ_ASSERT(degrees >= 0))
    return;
  myUserDegreesRotated = degrees;
  emitChanged();
}

void RyQMapViewUserPrefs::setDirectional(bool isDirectional)
{
  if (change(&myIsDirectional, isDirectional))
    emitChanged();
}

void RyQMapViewUserPrefs::setDirectionalDegreesRotated(double degrees)
{
  if (degrees == myDirectionalDegreesRotated)
    return;
  if (!RYQ_ASSERT(degrees >= 0))
    return;
  myDirectionalDegreesRotated = degrees;
  emitChanged();
}

bool RyQMapViewUserPrefs::setMinZoom(double zoom)
{
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. The
  // bounds themselves are allowed: 0.1 passes, while 0.2 leaves the old limit in place and returns
  // false. No signal follows a success.
  if (!(zoom >= MIN_MIN_ZOOM && zoom <= MAX_MIN_ZOOM))
  {
    qDebug("RyQMapViewUserPrefs::setMinZoom(%f) not valid", zoom);
    return false;
  }
  myMinZoom = zoom;
  return true;
}

bool RyQMapViewUserPrefs::setMaxZoom(double zoom)
{
  if (!(zoom >= MIN_MAX_ZOOM && zoom <= MAX_MAX_ZOOM))
  {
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
  if (change(&myGridSize, mm))
    emit prefsChanged();
}

// Both objects keep their own private part; the three tables in it are copied by value. The group
// is taken over too, and both signals go out even if nothing differs.
bool RyQMapViewUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<RyQMapViewUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myGroup = prefs->myGroup;
  myIsCenterRobot = prefs->myIsCenterRobot;
  myIsShowGrid = prefs->myIsShowGrid;
  myIsShowOrigin = prefs->myIsShowOrigin;
  myIsShowPoints = prefs->myIsShowPoints;
  myIsShowLines = prefs->myIsShowLines;
  myUserDegreesRotated = prefs->myUserDegreesRotated;
  myDirectionalDegreesRotated = prefs->myDirectionalDegreesRotated;
  myIsDirectional = prefs->myIsDirectional;
  myMinZoom = prefs->myMinZoom;
  myMaxZoom = prefs->myMaxZoom;
  myGridSize = prefs->myGridSize;
  *myImpl = *prefs->myImpl;
  emitChanged();
  return true;
}

RyQUserPrefs *RyQMapViewUserPrefs::clone()
{
  // Not persistent, so the copy does not write over this group's entries at quit.
  auto *copy = new RyQMapViewUserPrefs(myGroup, false);
  copy->RyQMapViewUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQMapViewUserPrefs::createDefault()
{
  return new RyQMapViewUserPrefs(myGroup, false);
}

QString RyQMapViewUserPrefs::getGroup() { return myGroup; }

namespace {
QStringList keysOf(const QMap<QString, bool> &table) { return table.keys(); }
} // namespace

void RyQMapViewUserPrefs::doSaveState(QSettings *settings)
{
  // The type held by the variant picks the writeEntry() call below, so a new entry must hold a
  // bool, an int or something that converts to double. The name serves only the error message.
  struct Scalar
  {
    const char *key;
    const char *name;
    QVariant value;
  };
  const Scalar scalars[] = {
      {"/isCenterRobot", "isCenterRobot", isCenterRobot()},
      {"/isDirectional", "isDirectional", isDirectional()},
      {"/userDegreesRotated", "userDegreesRotated", getUserDegreesRotated()},
      {"/dirDegreesRotated", "directionalDegreesRotated", getDirectionalDegreesRotated()},
      {"/minZoom", "minZoom", getMinZoom()},
      {"/maxZoom", "maxZoom", getMaxZoom()},
      {"/gridSize", "gridSize", getGridSize()},
      {"/isShowGrid", "isShowGrid", isShowGrid()},
      {"/isShowOrigin", "isShowOrigin", isShowOrigin()},
      {"/isShowPoints", "isShowPoints", isShowPoints()},
      {"/isShowLines", "isShowLines", isShowLines()},
  };
  for (const Scalar &scalar : scalars)
  {
    bool isOk = false;
    switch (scalar.value.typeId())
    {
    case QMetaType::Bool:
      isOk = writeEntry(settings, scalar.key, scalar.value.toBool());
      break;
    case QMetaType::Int:
      isOk = writeEntry(settings, scalar.key, scalar.value.toInt());
      break;
    default:
      isOk = writeEntry(settings, scalar.key, scalar.value.toDouble());
      break;
    }
    if (!isOk)
      qDebug("RyQMapViewUserPrefs::saveState() error saving %s", scalar.name);
  }

  // The ids are listed first because the reader has no other way to know them: with layer 2 hidden
  // and 5 shown, /layers holds 2 and 5, and the group holds /layer_2 as false and /layer_5 as
  // true.
  QStringList layers;
  for (auto it = myImpl->myLayerVisibility.cbegin(); it != myImpl->myLayerVisibility.cend(); ++it)
    layers.append(QString::number(it.key()));
  writeEntry(settings, "/layers", layers, LIST_SEPARATOR);
  settings->beginGroup("/isShowLayer");
  for (auto it = myImpl->myLayerVisibility.cbegin(); it != myImpl->myLayerVisibility.cend(); ++it)
    writeEntry(settings, QString("/layer_%1").arg(it.key()), it.value());
  // Has to match beginGroup(), or the keys that follow would land inside this group.
  settings->endGroup();

  // Only item and scan types need the key conversion, so the scalars and layers are already
  // written if this returns early.
  RyQMapKeys *keys = RyQMapKeys::getIt();
  if (!RYQ_ASSERT(keys != NULL))
    return;

  struct Table
  {
    const char *listKey;
    const char *group;
    const QMap<QString, bool> *table;
  };
  const Table tables[] = {
      {"/types", "/isShowItem", &myImpl->myMapItemVisibility},
      {"/scanTypes", "/isShowScan", &myImpl->myScanTypeVisibility},
  };
  for (const Table &table : tables)
  {
    // The list keeps the names as they are, while each flag is stored under toKey() of its name.
    // The reader applies toKey() to the listed names to find the flags, so both sides must convert
    // alike.
    writeEntry(settings, table.listKey, keysOf(*table.table), LIST_SEPARATOR);
    settings->beginGroup(table.group);
    for (auto it = table.table->cbegin(); it != table.table->cend(); ++it)
    {
      const QString key = keys->toKey(it.key());
      qDebug("RyQMapViewUserPrefs::doSaveState setting %s = %i", qUtf8Printable(key),
             it.value() ? 1 : 0);
      writeEntry(settings, key, it.value());
    }
    settings->endGroup();
  }
}

void RyQMapViewUserPrefs::doReadState(QSettings *settings)
{
  bool ok = false;
  const bool isCenterRobot = readBoolEntry(settings, "/isCenterRobot", myIsCenterRobot, &ok);
  if (ok)
    setCenterRobot(isCenterRobot);

  // Through the setters, so that stored values meet the same checks.
  setDirectional(readBoolEntry(settings, "/isDirectional", myIsDirectional));
  setUserDegreesRotated(readDoubleEntry(settings, "/userDegreesRotated", myUserDegreesRotated));
  setDirectionalDegreesRotated(
      readDoubleEntry(settings, "/dirDegreesRotated", myDirectionalDegreesRotated));
  // The current limit serves as the fallback, so a missing entry changes nothing. A stored 0.5 is
  // refused by setMinZoom(), and the old limit stays.
  setMinZoom(readDoubleEntry(settings, "/minZoom", myMinZoom, &ok));
  if (!ok)
    qDebug("RyQMapViewUserPrefs::doReadState() error reading minZoom");
  setMaxZoom(readDoubleEntry(settings, "/maxZoom", myMaxZoom, &ok));
  if (!ok)
    qDebug("RyQMapViewUserPrefs::doReadState() error reading maxZoom");
  setGridSize(readNumEntry(settings, "/gridSize", myGridSize, &ok));
  if (!ok)
    qDebug("RyQMapViewUserPrefs::doReadState() error reading gridSize");

  // These four are assigned directly, so they send no signal of their own.
  myIsShowGrid = readBoolEntry(settings, "/isShowGrid", myIsShowGrid);
  myIsShowOrigin = readBoolEntry(settings, "/isShowOrigin", myIsShowOrigin);
  myIsShowPoints = readBoolEntry(settings, "/isShowPoints", myIsShowPoints);
  myIsShowLines = readBoolEntry(settings, "/isShowLines", myIsShowLines);

  const QStringList layers = readListEntry(settings, "/layers", LIST_SEPARATOR);
  settings->beginGroup("/isShowLayer");
  for (const QString &layer : layers)
  {
    const bool isShow = readBoolEntry(settings, "/layer_" + layer, true, &ok);
    if (ok)
      setShowMapLayer(layer.toInt(), isShow);
  }
  settings->endGroup();

  RyQMapKeys *keys = RyQMapKeys::getIt();
  if (!RYQ_ASSERT(keys != NULL))
    return;

  QStringList types = readListEntry(settings, "/types", LIST_SEPARATOR, &ok);
  // Without a stored list, the types already in the table are tried. keys() returns a list of its
  // own, so the setter may insert into the map while the loop runs.
  if (!ok)
    types = myImpl->myMapItemVisibility.keys();
  settings->beginGroup("/isShowItem");
  for (const QString &type : types)
  {
    const bool isShow = readBoolEntry(settings, keys->toKey(type), true, &ok);
    // With no manager passed, only the table changes and no prototype item is touched. A type
    // without a choice counts as shown, so a stored false emits prefsChanged() and a stored true
    // does not.
    if (ok)
      setShowMapItem(type, isShow, nullptr);
  }
  settings->endGroup();

  QStringList scanTypes = readListEntry(settings, "/scanTypes", LIST_SEPARATOR, &ok);
  if (!ok)
    scanTypes = myImpl->myScanTypeVisibility.keys();
  settings->beginGroup("/isShowScan");
  for (const QString &scanType : scanTypes)
  {
    const QString key = keys->toKey(scanType);
    // A flag that cannot be read leaves the scan type as it was; the fallback true is not stored.
    const bool isShow = readBoolEntry(settings, key, true, &ok);
    if (ok)
      setShowScanType(scanType, isShow);
    else
      qDebug("RyQMapViewUserPrefs::doReadState() error reading bool for %s",
             qUtf8Printable(key));
  }
  settings->endGroup();
}
