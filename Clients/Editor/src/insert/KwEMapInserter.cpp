/*
 * Loads a second map, lets the user place, turn and limit it over the open map, and merges it into
 * the open map as one undo step. Loading is asynchronous: startInsert sets flags, and the data
 * handlers act only while these say that data is awaited. Once placed, mergeInsert works out which
 * points and objects leave and come in, choosing one of three geometric methods by the rotation
 * and the region. Cancelling, failing and finishing all pass through resetInsert, which undoes the
 * display changes and releases a map that was loaded just for the insert.
 */
#include "KwEMapInserter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <vector>

#include "KwECmdMapInsertMerge.h"
#include "KwECmdMapInsertRotate.h"
#include "KwECmdMapItemDelete.h"
#include "KwECmdMapRegisterType.h"
#include "KwEEditMapWindow.h"
#include "KwELocalRobotToolkit.h"
#include "KwEMapInsertBackground.h"
#include "KwEMapInsertData.h"
#include "KwEMapInsertItem.h"
#include "KwEMapInsertRegion.h"
#include "KwEMapViewModeManager.h"
#include "KwEUndoStack.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGeometry.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMapFileText.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRect.h"
#include "RyQMapView.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQRobotToolkit.h"
#include "RyQUmboMapProducer.h"

// Region rectangles are objects of this type in the open map's own data. The handlers for added
// and removed objects compare with this name to pass over the other objects of the map.
const char *const KwEMapInserter::REGION_TYPE = "MapInsertRegionRect";

namespace {

const char *const MANGLED_NAMES_KEY = "/mapInsertMangledNames";
const int BACKGROUND_LAYER = -78;
const int REGION_LAYER = -77;
const int INSERT_LAYER = 21;
/// The view's line types of the origin: the normal one, and the one drawn
/// on top of a map being placed, so that the origin stays in sight.
const int NORMAL_LINE_TYPE = 0;
const int INSERT_LINE_TYPE = 4;

int truncated(double value)
{
  // Drops the fraction toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
  return static_cast<int>(std::trunc(value));
}

QPoint truncatedPoint(const QPointF &point)
{
  return QPoint(truncated(point.x()), truncated(point.y()));
}

/// A copy of the subject mapped through the matrix (coordinates truncated
/// toward zero); none for none.
RyQCoordDataSubject *mappedCopy(RyQCoordDataSubject *subject, const RyQWMatrix &matrix)
{
  if (subject == nullptr)
    return nullptr;
  RyQCoordDataSubject *copy = subject->clone();
  if (copy != nullptr)
    copy->transform(matrix, false);
  return copy;
}

RyQRect rectOf(const QRect &r)
{
  // QRect's right and bottom are the last units covered, so the corners are taken over as
  // inclusive: QRect(0, 0, 10, 10) becomes 0, 0, 9, 9.
  return RyQRect(r.left(), r.top(), r.right(), r.bottom());
}

/// Whether two normalised rectangles overlap or touch, each taken as the
/// points it covers.  Unlike RyQRect::intersects, a rectangle of no size is
/// its one point: the bounds of a pose at the origin are the null
/// rectangle, and that pose lies in every rectangle that holds the origin.
bool boundsMeet(const RyQRect &a, const RyQRect &b)
{
  // The comparisons include equality, so shared edges count: 0 to 10 and 10 to 20 meet at 10, as
  // the larger left side (10) is not beyond the smaller right side (10).
  return std::max(a.left(), b.left()) <= std::min(a.right(), b.right()) &&
         std::max(a.top(), b.top()) <= std::min(a.bottom(), b.bottom());
}

/// The points of the polygon's bounds as a normalised rectangle.
RyQRect boundsOf(const QPolygon &polygon)
{
  return rectOf(polygon.boundingRect());
}

std::vector<QPoint> toVector(const QPolygon &points)
{
  return std::vector<QPoint>(points.begin(), points.end());
}

QPolygon toPolygon(const std::vector<QPoint> &points)
{
  QPolygon result(static_cast<int>(points.size()));
  std::copy(points.begin(), points.end(), result.begin());
  return result;
}

/// Whether the manager has the type, active or inactive.
bool isRegisteredType(RyQMapPrototypeMgr *mgr, const QString &type)
{
  return mgr->itemPrototype(type) != nullptr || mgr->subjectPrototype(type) != nullptr;
}

/// The kind of object a type stands for: the family its type line named,
/// or for a type every map has, the type itself.
QString familyOf(RyQMapPrototypeMgr *mgr, const QString &type)
{
  const QString parent = mgr->parentType(type);
  return parent.isEmpty() ? type : parent;
}

/// The name of that kind as the menus show it.
QString familyName(RyQMapPrototypeMgr *mgr, const QString &type)
{
  const QString parent = mgr->parentType(type);
  const QString display = parent.isEmpty() ? mgr->toDisplay(type) : mgr->parentDisplay(parent);
  return RyQMapFileText::shownText(display.isEmpty() ? familyOf(mgr, type) : display);
}

/// A copy of the parameters of the type's objects (its prototype's).
std::list<RyConfigArg> paramsOf(RyQMapPrototypeMgr *mgr, const QString &type)
{
  // The list is copied under the prototype's lock, so the caller can compare it after the lock is
  // gone. A missing prototype and one without parameters both give an empty list.
  std::list<RyConfigArg> params;
  RyQCoordDataSubject *prototype = mgr->subjectPrototype(type);
  if (prototype == nullptr)
    return params;
  prototype->lock();
  if (prototype->params() != nullptr)
    params = *prototype->params();
  prototype->unlock();
  return params;
}

/// The parameters' names as the user reads them.
QString paramNames(const std::list<RyConfigArg> &params)
{
  QStringList names;
  for (const RyConfigArg &param : params)
    names.append(RyQMapFileText::shownText(RyQ::toQString(param.getName())));
  return names.isEmpty() ? KwEMapInserter::tr("none") : names.join(QLatin1String(", "));
}

/// The lines the inserted map kept without making anything of them that
/// hold what the insert takes: types of map data (the inserted map's, the
/// open map's, or a kept type line's own), their parameters, objects and
/// values.  The insert would leave them out.
int takenHeldLineCount(RyQUmboMapProducer *producer, RyQMapPrototypeMgr *openMgr,
                       RyQMapPrototypeMgr *insertMgr)
{
  const std::vector<std::pair<QString, bool>> held = producer->heldLineTypes();
  // Two passes are needed because a line can come before the type line it depends on. The first
  // gathers the types whose own line was held as map data, the second counts. One held type line
  // and three held lines of its objects give 4.
  QSet<QString> keptDataTypes;
  for (const auto &line : held)
    if (line.second)
      keptDataTypes.insert(line.first);
  int count = 0;
  for (const auto &line : held) {
    const QString &type = line.first;
    // A line without a type name counts only when it is itself a held type line of map data. The
    // open map's types are asked about only when registered and active, since inactive ones take
    // in no objects.
    const bool isTaken =
        line.second ||
        (!type.isEmpty() &&
         (keptDataTypes.contains(type) ||
          (isRegisteredType(insertMgr, type) && insertMgr->isMapDataItem(type)) ||
          (isRegisteredType(openMgr, type) && openMgr->isActive(type) &&
           openMgr->isMapDataItem(type))));
    if (isTaken)
      ++count;
  }
  return count;
}

bool isUprightRotation(double rotation)
{
  // The comparison is exact. A turn of 90.5 is not upright and leads to the methods that test
  // against turned bounds.
  return rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270;
}

bool isNear(const QPoint &a, const QPoint &b)
{
  // Adds the distances along both axes. (10, 10) and (11, 11) are 2 apart and near, (10, 10) and
  // (12, 11) are 3 apart and not. The slack covers the rounding of cut points where pieces of a
  // line are joined again.
  return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) <= 2;
}

/// A region made of polygons: a point is in it when it lies in one of them
/// (even-odd rule), tested against their bounds first.
class PolygonRegion
{
public:
  // Keeps a reference to the polygons and not a copy, so the list must outlive the region and stay
  // unchanged while it is in use. Without polygons the overall bounds stay null, and contains then
  // answers false.
  explicit PolygonRegion(const QList<QPolygon> &polygons) : myPolygons(polygons)
  {
    for (const QPolygon &polygon : polygons) {
      myBounds.append(polygon.boundingRect());
      myAll = myAll.united(myBounds.last());
    }
  }
  bool contains(const QPoint &p) const
  {
    if (!myAll.contains(p))
      return false;
    // The polygons may overlap, as the user's rectangles may. One hit is enough, so a point in two
    // polygons is still reported once.
    for (int j = 0; j < myPolygons.size(); ++j)
      if (myBounds.at(j).contains(p) && RyQ::containsPoint(p, myPolygons.at(j)))
        return true;
    return false;
  }

private:
  const QList<QPolygon> &myPolygons;
  QList<QRect> myBounds;
  QRect myAll;
};

/// A region of upright rectangles, tested against its bounds first and
/// then against its few rectangles: the test of each of millions of points
/// calls nothing.
class RectRegion
{
public:
  // Copies the rectangles out of the region, so the region may go while this object is still used.
  explicit RectRegion(const QRegion &region)
    : myBounds(region.boundingRect()), myRects(region.begin(), region.end())
  {
  }
  bool contains(const QPoint &p) const
  {
    if (!myBounds.contains(p))
      return false;
    for (const QRect &rect : myRects)
      if (rect.contains(p))
        return true;
    return false;
  }

private:
  QRect myBounds;
  std::vector<QRect> myRects;
};

/// The affine mapping of a matrix, computed inline as QTransform maps a
/// point of an affine matrix, to the same double values.
class AffineMap
{
public:
  // Takes only the six affine terms. A matrix with a projective part would be mapped wrongly,
  // which the move and turn of a placement do not have.
  explicit AffineMap(const QTransform &m)
    : m11(m.m11()), m12(m.m12()), m21(m.m21()), m22(m.m22()), dx(m.dx()), dy(m.dy())
  {
  }
  /// The mapped point rounded to the nearest unit, halves upward.
  QPoint mapRounded(const QPoint &p) const
  {
    const double x = p.x();
    const double y = p.y();
    // Adding 0.5 and rounding down sends halves upward on both sides of zero: 2.5 becomes 3 and
    // -2.5 becomes -2. A plain cast would round toward zero and shift points on the negative side
    // differently from those on the positive side.
    return QPoint(static_cast<int>(std::floor(m11 * x + m21 * y + dx + 0.5)),
                  static_cast<int>(std::floor(m12 * x + m22 * y + dy + 0.5)));
  }

private:
  double m11, m12, m21, m22, dx, dy;
};

/// The stored points of the scan type for which isIn holds, in their
/// order.  They are read in place under the map data's lock: a map of
/// millions of points is not copied to be tested.
template <class Test>
QPolygon selectPoints(RyQMapData *data, const QString &type, const Test &isIn)
{
  // A type without a scan in the map data gives an empty polygon. The test runs for every stored
  // point while the lock is held, so it has to stay cheap.
  QPolygon result;
  const QByteArray name = type.toLatin1();
  data->lock("KwEMapInserter::selectPoints()");
  const RyQMapData::ScanData *scan = data->getMapScan(name.constData());
  if (scan != nullptr) {
    // Only the entries below myPointIndex are read, and no more than the vector holds: 1000
    // entries with an index of 600 give 600 tested points. A negative index counts as 0, since the
    // cast to size_t would turn it into a huge number.
    const size_t count = std::min(scan->myPoints.size(),
                                  static_cast<size_t>(std::max(0, scan->myPointIndex)));
    // Room for all at once: growing step by step would copy the points
    // picked so far again and again (pages never written cost nothing).
    result.reserve(static_cast<qsizetype>(count));
    for (size_t i = 0; i < count; ++i)
      if (isIn(scan->myPoints[i]))
        result.append(scan->myPoints[i]);
    // The undo step keeps them: a few picked out of many give the room back.
    if (static_cast<size_t>(result.size()) < count / 2)
      result.squeeze();
  }
  data->unlock("KwEMapInserter::selectPoints()");
  return result;
}

} // namespace

/// One piece of an insert region: an upright rectangle or a polygon.
struct KwEMapInserter::Shape
{
  // The flag tells which of rect and polygon is filled in. The bounds are set for both kinds, so
  // the quick overlap test in findObjectChangesIn need not ask which one it has.
  bool isPolygon = false;
  RyQRect rect;
  QPolygon polygon;
  RyQRect bounds;
};

KwEMapInserter::KwEMapInserter(RyQMapView *mapView, QObject *parent)
  : QObject(parent), myMapViewPtr(mapView),
    myMapPtr(mapView != nullptr ? mapView->map() : nullptr), myInsertColor(200, 200, 250),
    myRegionModeColor(192, 192, 192)
{
}

KwEMapInserter::~KwEMapInserter()
{
  // Override cursors are stacked by Qt for the whole application, so those set here and not yet
  // taken back must be popped, or the wait cursor would outlast the inserter.
  while (myWaitCursorCount > 0)
    restoreWaitCursor();
  // The items refer to the placement, which goes with the inserter.
  for (RyQMapItem *item : {static_cast<RyQMapItem *>(myBackgroundItem.data()),
                           static_cast<RyQMapItem *>(myInsertItem.data()),
                           static_cast<RyQMapItem *>(myRegionItem.data())})
    if (item != nullptr) {
      if (item->map() != nullptr)
        item->map()->removeItem(item);
      else
        delete item;
    }
  // The placement lets go of the inserted map before releaseLoaded asks for that map to be
  // deleted.
  if (myInsertData != nullptr)
    myInsertData->setMapData(nullptr);
  // A map that is also open elsewhere was used without loading it, and its toolkit must stay.
  if (myIsOwnToolkit)
    releaseLoaded(myRobotId);
}

void KwEMapInserter::releaseLoaded(int robotId)
{
  RyQEnv *env = RyQEnv::getIt();
  // An id of 0 stands for nothing loaded, which is what resetInsert passes when the map belonged
  // to somebody else.
  if (robotId == 0 || env == nullptr)
    return;
  // The name is read first because it is looked up through the robot id, whose link to the map is
  // cleared on the next line. It is needed at the end to delete the map data.
  const RyQNullableString name = env->getRobotMapName(robotId);
  env->clearRobotMap(robotId);
  if (RyQRobotToolkit *toolkit = env->getToolkit(robotId)) {
    toolkit->shutdown();
    env->deleteToolkits();
  }
  if (!name.isNull())
    env->deleteMapData(name);
}

// ---- Accessors --------------------------------------------------------------

KwEUndoStack *KwEMapInserter::undoStack()
{
  // Made at first use. This stack holds only the steps of the placement, such as turning it or
  // deleting region rectangles, and is cleared when the insert ends. The merge goes on another
  // stack.
  if (!myUndoStack)
    myUndoStack = new KwEUndoStack(this, QStringLiteral("mapInserterUndoStack"));
  return myUndoStack;
}

KwEMapInsertData *KwEMapInserter::mapInsertData() { return myInsertData; }

int KwEMapInserter::state() { return myState; }

bool KwEMapInserter::isInsertLocked() { return myIsInsertLocked; }

bool KwEMapInserter::isCreateRegion() { return myIsCreateRegion; }

// The value last reported by the placement, brought below 360 by setMapInsertRotation. The merge
// asks the placement itself.
double KwEMapInserter::mapInsertRotation() { return myRotation; }

KwEMapInsertItem *KwEMapInserter::insertItem() const { return myInsertItem; }

KwEMapInsertBackground *KwEMapInserter::backgroundItem() const { return myBackgroundItem; }

KwEMapInsertRegion *KwEMapInserter::regionItem() const { return myRegionItem; }

// ---- Wait cursor ------------------------------------------------------------

void KwEMapInserter::setWaitCursor()
{
  // The count goes up with each cursor pushed, so that the ways an insert can end take back as
  // many as were set, and none that other code pushed.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  ++myWaitCursorCount;
}

void KwEMapInserter::restoreWaitCursor()
{
  // Safe to call once too often: with a count of 0 nothing is popped, as the cursor on top would
  // then be somebody else's.
  if (myWaitCursorCount <= 0)
    return;
  --myWaitCursorCount;
  QApplication::restoreOverrideCursor();
}

// ---- Starting -----------------------------------------------------------------

namespace {

/// The view-mode manager of the inserter's own window, else the active
/// window's.
KwEMapViewModeManager *modeManagerOf(QObject *parent)
{
  if (auto *window = qobject_cast<KwEEditMapWindow *>(parent))
    return window->modeManager();
  return KwEMapViewModeManager::getActive();
}

} // namespace

void KwEMapInserter::startInsert(const QString &fileName)
{
  // The cursor is set before the events are processed, so that it can show before loading keeps
  // the program busy.
  setWaitCursor();
  QCoreApplication::processEvents();
  // Ends an insert still running or loading. This has to come before the fields are filled below,
  // because resetInsert releases the earlier map by the old robot id and ownership flag.
  resetInsert();
  myFileName = fileName;
  // While this flag is set the data handlers act, and once it is cleared late signals and events
  // are ignored. The second flag says that the file was read without error, and both must hold
  // before the map is placed.
  myIsAwaitingData = true;
  myIsReadOk = false;
  RyQEnv *env = RyQEnv::getIt();
  RyQMapData *mapData = env->getMapData(RyQNullableString(fileName));
  if (mapData != nullptr && mapData->robotIdCount() > 0) {
    // Open in another window: its data is used as it is and stays.
    myIsOwnToolkit = false;
    myRobotId = mapData->robotIds().first();
    // The data is there already, so no readComplete is waited for.
    myIsReadOk = true;
  } else {
    // Loaded for the insert (also a map data that no robot uses any more:
    // it has no toolkit to be found under).
    myRobotId = env->getNextRobotId();
    // Marks the load as the insert's own, which is what later allows resetInsert and the
    // destructor to release it. It is set before the toolkit is asked for, so that a failed load
    // takes the same way out.
    myIsOwnToolkit = true;
    KwELocalRobotToolkit *toolkit =
        KwELocalRobotToolkit::getIt(myRobotId, fileName, QString(), QString(), false);
    if (toolkit == nullptr) {
      abortInsert(tr("The map could not be loaded."));
      return;
    }
    RyQRobotToolkit::setIt(toolkit);
    toolkit->init();
    // The map data may be returned at once or announced through the slot. Only data returned here
    // gets its readComplete connected here.
    mapData = toolkit->getMapData(this, SLOT(handleInsertDataLoaded()));
    if (mapData != nullptr)
      connect(mapData, &RyQMapData::readComplete, this,
              &KwEMapInserter::handleInsertDataReadComplete, Qt::UniqueConnection);
  }
  // Data at hand is handled through a posted event, so the next step runs from the event loop
  // after this method has returned. Without data nothing is posted, and the slot given to the
  // toolkit carries on.
  if (mapData != nullptr)
    QCoreApplication::postEvent(this,
                                new QEvent(RyQEventTypes::toType(RyQEventTypes::MAP_INSERT_DATA)));
}

void KwEMapInserter::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  // The event carries no data. handleInsertDataLoaded looks the map up again by robot id, as it
  // may have gone between posting and delivery.
  if (event->type() == RyQEventTypes::toType(RyQEventTypes::MAP_INSERT_DATA))
    handleInsertDataLoaded();
}

void KwEMapInserter::handleInsertDataLoaded()
{
  // This can be reached by the posted event, by the toolkit's slot and after reading is complete.
  // The flag turns calls into nothing once the map is placed or the insert was given up.
  if (!myIsAwaitingData)
    return;
  // A robot id of 0, or a robot whose toolkit went meanwhile, has no map
  // to give.
  RyQRobotToolkit *toolkit = myRobotId != 0 ? RyQRobotToolkit::getIt(myRobotId) : nullptr;
  RyQMapData *mapData = toolkit != nullptr ? toolkit->getMapData() : nullptr;
  if (mapData == nullptr) {
    abortInsert(tr("The map is no longer available."));
    return;
  }
  // A true result is taken to mean that the data is initialised already, so the next step is
  // called directly. Otherwise the connected slot brings it.
  if (mapData->connectInitialized(this, SLOT(handleInsertDataInitialized())))
    handleInsertDataInitialized();
}

void KwEMapInserter::handleInsertDataReadComplete(bool isSuccess, const QString &errorText)
{
  if (!myIsAwaitingData)
    return;
  if (!isSuccess) {
    QString reason = errorText.trimmed();
    // The user should see some reason, so an error text that is empty or only blanks is replaced
    // with a general one.
    if (reason.isEmpty())
      reason = tr("The file could not be read.");
    abortInsert(reason);
    return;
  }
  // The initialised handler may have been called earlier and turned away because this flag was
  // missing. Going through handleInsertDataLoaded once more makes up for that call.
  myIsReadOk = true;
  handleInsertDataLoaded();
}

void KwEMapInserter::abortInsert(const QString &reason)
{
  // Cleared first, so that signals arriving while the insert is taken down do not start it again.
  // The insert is fully undone and the wait cursors are gone before the message box opens, since
  // the box waits for the user.
  myIsAwaitingData = false;
  cancelInsert();
  while (myWaitCursorCount > 0)
    restoreWaitCursor();
  // An empty reason ends the insert without a message. It is used when the open map or its view is
  // missing.
  if (reason.isEmpty())
    return;
  // The file name and the reason are shown as plain text, so characters such as < in them appear
  // as they are and are not read as markup.
  RyQMessageBox::warning(myMapViewPtr, RyQEnv::getIt()->getAppName(),
                         tr("The map \"%1\" could not be inserted.\n\n(%2)")
                             .arg(myFileName, reason),
                         tr("OK"), QString(), QString(), 0, 0, Qt::PlainText);
}

void KwEMapInserter::createItems()
{
  // Each item is made only while its pointer is empty, so further inserts use the same items
  // again. They start hidden and are shown once the placement has its map and position.
  if (!myBackgroundItem) {
    auto *prefs = new RyQMapItemUserPrefs(QString(), myInsertColor, 1, false, this);
    myBackgroundItem = new KwEMapInsertBackground(myInsertData, prefs, nullptr, BACKGROUND_LAYER);
    // The background and the region cannot be selected, which leaves the insert item as the one of
    // the three that the user can pick and drag.
    myBackgroundItem->setSelectable(false);
    myBackgroundItem->setVisible(false);
    myMapPtr->addItem(myBackgroundItem, BACKGROUND_LAYER);
  }
  if (!myRegionItem) {
    auto *prefs = new RyQMapItemUserPrefs(QString(), myInsertColor, 0, false, this);
    myRegionItem = new KwEMapInsertRegion(myInsertData, prefs, nullptr, REGION_LAYER);
    myRegionItem->setSelectable(false);
    myRegionItem->setVisible(false);
    myMapPtr->addItem(myRegionItem, REGION_LAYER);
  }
  if (!myInsertItem) {
    auto *prefs = new RyQMapItemUserPrefs(QString(), false, this);
    myInsertItem = new KwEMapInsertItem(myInsertData, prefs, nullptr, INSERT_LAYER);
    myInsertItem->setVisible(false);
    myMapPtr->addItem(myInsertItem, INSERT_LAYER);
  }
}

void KwEMapInserter::handleInsertDataInitialized()
{
  // Initialised data alone is not enough: the read must also have succeeded. If it has not
  // finished yet, handleInsertDataReadComplete leads back here.
  if (!myIsAwaitingData || !myIsReadOk)
    return;
  if (!RYQ_ASSERT((myMapPtr) && (myMapPtr->mapData() != NULL) && (myMapViewPtr))) {
    abortInsert(QString());
    return;
  }
  RyQRobotToolkit *toolkit = myRobotId != 0 ? RyQRobotToolkit::getIt(myRobotId) : nullptr;
  RyQMapData *mapData = toolkit != nullptr ? toolkit->getMapData() : nullptr;
  if (!RYQ_ASSERT(mapData != NULL)) {
    abortInsert(tr("The map is no longer available."));
    return;
  }
  // Both refusals, for clashing types and for held lines, come before any item or type is created
  // in the open map, so giving up here leaves the map as it was.
  const QStringList clashes =
      findTypeClashes(myMapPtr->mapData()->getPrototypeMgr(), mapData->getPrototypeMgr());
  if (!clashes.isEmpty()) {
    abortInsert(typeClashReason(clashes));
    return;
  }
  // Lines the inserted map could not make into types, objects or values
  // would be left out of the merge without a word: an insert that would
  // take what they hold is refused instead.  Those of what it never takes
  // (goals, docks and other types that are not map data, values that name
  // no object) stay in the inserted map's file and do not matter here.
  auto *producer = qobject_cast<RyQUmboMapProducer *>(toolkit->getMapProducer());
  // With a producer of another kind there are no held lines to ask for, and the count is 0.
  const int heldCount =
      producer != nullptr ? takenHeldLineCount(producer, myMapPtr->mapData()->getPrototypeMgr(),
                                               mapData->getPrototypeMgr())
                          : 0;
  if (heldCount > 0) {
    abortInsert(tr("It holds lines of map data types, their objects or their values that could "
                   "not be made (%n of them); inserting it would leave them out.  Open it to "
                   "see which.",
                   nullptr, heldCount));
    return;
  }
  // From here on the insert counts as placed, and repeated calls of the data handlers return at
  // once.
  myIsAwaitingData = false;
  registerRegionType();
  // The placement is made once and kept for later inserts, and only its map is exchanged. The
  // connection therefore is made once too, and keeps myRotation in step with turns, also those
  // made by undo or redo that the placement reports.
  if (myInsertData == nullptr) {
    myInsertData = new KwEMapInsertData(this);
    connect(myInsertData, &RyQCoordDataSubject::rotationChanged, this,
            &KwEMapInserter::setMapInsertRotation);
  }
  // Made before the placement has a map: an item placed on the open map
  // with bounds would widen the open map's own.
  createItems();
  myInsertData->setMapData(mapData);

  const RyQRect visible = myMapViewPtr->visibleMapRect();
  const RyQRect bounds = KwEMapInsertData::mapBounds(mapData);
  // The 1 is added because right and bottom are inclusive. A view from 0 to 999 has its middle at
  // 500 and a map from 100 to 299 at 200, so the placement moves by 300 and the map lands in the
  // middle of what the user sees.
  const double viewX = visible.left() + (visible.right() - visible.left() + 1) * 0.5;
  const double viewY = visible.top() + (visible.bottom() - visible.top() + 1) * 0.5;
  const double mapX = bounds.left() + (bounds.right() - bounds.left() + 1) * 0.5;
  const double mapY = bounds.top() + (bounds.bottom() - bounds.top() + 1) * 0.5;
  myInsertData->moveBy(truncated(viewX - mapX), truncated(viewY - mapY));

  RyQMap *ownMap = myInsertData->map();
  // The inserted map's own display map creates its items on its own schedule. The signal covers
  // later creation, and the direct call below covers items that exist already.
  if (ownMap != nullptr) {
    connect(ownMap, &RyQMap::mapItemsCreated, myBackgroundItem.data(),
            &KwEMapInsertBackground::handleMapItemsCreated, Qt::UniqueConnection);
    connect(ownMap, &RyQMap::mapItemsCreated, myInsertItem.data(),
            &KwEMapInsertItem::handleMapItemsCreated, Qt::UniqueConnection);
    myInsertItem->handleMapItemsCreated();
  }
  myBackgroundItem->show();
  myRegionItem->show();
  myInsertItem->setSelectable(true);
  myInsertItem->show();

  setInsertLocked(false);
  // Set to the opposite first, because setInsertWholeMap returns early when nothing changes.
  // Without this a second insert could miss the call that sets the background's colour and brush.
  myIsInsertWholeMap = false;
  setInsertWholeMap(true);
  // Takes back the one cursor that startInsert set. The failing ways out above leave this to
  // abortInsert.
  restoreWaitCursor();
  // The origin's line types are exchanged only when the normal one is visible, so a user who has
  // hidden the origin does not get it back. resetInsert reverses the exchange by looking for the
  // insert type.
  if (myMapViewPtr->isLineTypeVisible(NORMAL_LINE_TYPE)) {
    myMapViewPtr->setLineTypeVisible(NORMAL_LINE_TYPE, false);
    myMapViewPtr->setLineTypeVisible(INSERT_LINE_TYPE, true);
  }
  myMapPtr->setSelection(myInsertItem, true);
  if (KwEMapViewModeManager *modes = modeManagerOf(parent()))
    modes->activate(KwEMapViewModeManager::MAP_INSERT_MODE, QString());
  setState(INSERTING);
  emit insertFileRead(myFileName);
}

void KwEMapInserter::registerRegionType()
{
  RyQMapPrototypeMgr *mgr = myMapPtr->mapData()->getPrototypeMgr();
  // The type stays registered after an insert, so later inserts into the same map find it and
  // register nothing.
  if (mgr->registeredTypes().contains(QLatin1String(REGION_TYPE)))
    return;
  // These preferences belong to the prototype manager and not to the inserter, because the
  // prototype that uses them is registered there and can outlast the inserter.
  auto *prefs = new RyQMapItemUserPrefs(QString(), myInsertColor, 0, false, mgr);
  myRegionPrefs = prefs;
  auto *subject = new RyQRectData();
  auto *item = new RyQMapRect(nullptr, prefs, nullptr, BACKGROUND_LAYER);
  mgr->registerType(QLatin1String(REGION_TYPE), item, subject, tr("Map Insert Region"), QString(),
                    QString(), 1, false, true);
}

// ---- Placing ------------------------------------------------------------------

void KwEMapInserter::setState(int state)
{
  // Listeners hear of real changes only. Code that ends an insert may therefore set the same state
  // twice without a second signal.
  if (state == myState)
    return;
  myState = state;
  emit dataChanged();
}

void KwEMapInserter::setInsertLocked(bool isLocked)
{
  if (isLocked == myIsInsertLocked)
    return;
  myIsInsertLocked = isLocked;
  if (myInsertItem && myInsertItem->map() != nullptr) {
    // Locking deselects while the item can still be selected, and then forbids it. Unlocking goes
    // the other way round, since the item must be selectable before it is selected again.
    if (isLocked) {
      myInsertItem->map()->deselectItem(myInsertItem, true);
      myInsertItem->setSelectable(false);
    } else {
      myInsertItem->setSelectable(true);
      myInsertItem->map()->selectItem(myInsertItem, true);
    }
  }
  emit dataChanged();
}

void KwEMapInserter::setInsertWholeMap(bool isWhole)
{
  if (isWhole == myIsInsertWholeMap)
    return;
  // The flag decides how the merge limits the inserted map: to its full bounds, or to the user's
  // rectangles within them. The solid or patterned background shows the user which of the two
  // holds.
  myIsInsertWholeMap = isWhole;
  const QColor color = isWhole ? myInsertColor : myRegionModeColor;
  const Qt::BrushStyle brush = isWhole ? Qt::SolidPattern : Qt::Dense4Pattern;
  if (myBackgroundItem && myBackgroundItem->userPrefs() != nullptr) {
    myBackgroundItem->userPrefs()->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, color);
    myBackgroundItem->userPrefs()->setBrushStyle(brush);
    myBackgroundItem->update();
  }
}

void KwEMapInserter::setCreateRegionFlag(bool isOn)
{
  if (isOn == myIsCreateRegion)
    return;
  myIsCreateRegion = isOn;
  emit dataChanged();
}

void KwEMapInserter::setCreateRegion(bool isOn)
{
  KwEMapViewModeManager *modes = modeManagerOf(parent());
  if (!RYQ_ASSERT((modes != NULL) && (myMapPtr) && (myMapPtr->mapData())))
    return;
  setCreateRegionFlag(isOn);
  // An existing region is kept when the drawing mode is entered again, so the state follows from
  // whether the region item still holds a rectangle.
  setState(!myRegionItem || myRegionItem->isEmpty() ? REGION_EMPTY : REGION_DEFINED);
  RyQMapData *data = myMapPtr->mapData();
  if (isOn) {
    // Drawing a region means that only part of the map goes in. The placement is locked, so that
    // dragging out a rectangle does not also select or move the inserted map.
    setInsertWholeMap(false);
    setInsertLocked(true);
    modes->activate(KwEMapViewModeManager::ADD_ITEM_MODE, QLatin1String(REGION_TYPE));
    // Connected only while rectangles are being drawn. The unique connection keeps a rectangle
    // from being handled twice if the mode is switched on again without being switched off.
    connect(data, &RyQMapData::objectAdded, this, &KwEMapInserter::handleMapObjectAdded,
            Qt::UniqueConnection);
    connect(data, &RyQMapData::objectRemoved, this, &KwEMapInserter::handleMapObjectRemoved,
            Qt::UniqueConnection);
  } else {
    modes->activate(KwEMapViewModeManager::MAP_INSERT_MODE, QString());
    // Cuts every connection from the open map's data to the inserter, not just the two made above.
    // A further connection from that data would be lost here too.
    disconnect(data, nullptr, this, nullptr);
    myMapPtr->clearSelection(true);
  }
}

void KwEMapInserter::handleMapObjectAdded(const QString &type, int objectId)
{
  // Only the region's rectangles matter. The signal also reports the other objects added to the
  // open map.
  if (type != QLatin1String(REGION_TYPE))
    return;
  if (!RYQ_ASSERT((myMapPtr) && (myMapPtr->mapData()) && (myInsertData != NULL) &&
                  (myInsertData->mapData() != NULL)))
    return;
  RyQMapCoordItem *item = myMapPtr->findItemById(objectId);
  if (!RYQ_ASSERT(item != NULL))
    return;
  if (auto *rect = qobject_cast<RyQRectData *>(item->subject())) {
    if (myRegionItem)
      myRegionItem->addRect(rect);
    // This list is separate from the region item's. It also keeps rectangles that were removed
    // from the region, so that resetInsert can take back all that were drawn. The check avoids a
    // second entry when a removal is undone and the same object is added again.
    if (!myRegionRects.contains(rect))
      myRegionRects.append(rect);
    setState(REGION_DEFINED);
  }
  // The rectangle stays an object of the map data, drawn by the region
  // item only.
  myMapPtr->removeItem(item);
  myMapPtr->clearSelection(true);
}

void KwEMapInserter::handleMapObjectRemoved(const QString &type, int objectId)
{
  if (type != QLatin1String(REGION_TYPE))
    return;
  for (const QPointer<RyQRectData> &rect : std::as_const(myRegionRects)) {
    if (!RYQ_ASSERT(rect != NULL))
      continue;
    if (rect->getObjectNumber() != objectId)
      continue;
    // The rectangle leaves the drawn region but stays in myRegionRects, because undo can bring it
    // back and resetInsert still has to dispose of it. The state goes back to empty with the last
    // one.
    if (myRegionItem) {
      myRegionItem->removeRect(rect);
      if (myRegionItem->isEmpty())
        setState(REGION_EMPTY);
    }
    // Object numbers identify one object, so the search ends at the first match.
    break;
  }
}

void KwEMapInserter::clearRegion()
{
  if (!RYQ_ASSERT((myMapPtr) && (myMapPtr->mapData())))
    return;
  // An empty region pushes no command, which keeps empty steps off the undo stack.
  if (!myRegionItem || myRegionItem->isEmpty())
    return;
  // The list is copied first, because deleting the objects can call handleMapObjectRemoved, which
  // takes rectangles out of the region item meanwhile. The deletion goes on the inserter's own
  // stack and can be undone until the insert ends.
  const QList<RyQRectData *> rects = myRegionItem->rectList();
  undoStack()->push(new KwECmdMapItemDelete(
      myMapPtr, SubjectList(rects.begin(), rects.end())));
  myRegionItem->clearRects();
  setState(REGION_EMPTY);
}

void KwEMapInserter::rotateInsert(double angle, bool isMacro)
{
  // A turn by nothing would only leave an empty step on the undo stack.
  if (angle == 0)
    return;
  if (!RYQ_ASSERT(myInsertData != NULL))
    return;
  auto *command = new KwECmdMapInsertRotate(myInsertData, angle);
  // Read before the push, which hands the command to the stack. The same text then labels the
  // start and the end of the macro.
  const QString description = command->description();
  KwEUndoStack *stack = undoStack();
  // With the flag set, the begin and end commands enclose the turn as a step of its own. Both
  // tests must agree, as a macro begun here has to be ended here.
  if (isMacro)
    stack->push(new KwECommand(QtCommand::MacroBegin, description, false));
  stack->push(command);
  if (isMacro)
    stack->push(new KwECommand(QtCommand::MacroEnd, description, false));
  emit dataChanged();
}

void KwEMapInserter::setMapInsertRotation(double rotation)
{
  // Brings full turns back below 360: 450 becomes 90 and 360 becomes 0. The comparison comes after
  // that, so a report of 360 while the value is 0 sends no signal.
  while (rotation >= 360)
    rotation -= 360;
  if (rotation == myRotation)
    return;
  myRotation = rotation;
  emit dataChanged();
}

// ---- Ending -------------------------------------------------------------------

void KwEMapInserter::cancelInsert()
{
  // Clearing the flag also gives up a map that is still loading, whose later signals then find
  // nothing to do.
  myIsAwaitingData = false;
  resetInsert();
  setState(NO_INSERT);
  // resetInsert takes back no cursors, because startInsert calls it after setting one. Ending the
  // insert has to do it here.
  while (myWaitCursorCount > 0)
    restoreWaitCursor();
  emit insertCancelled();
}

void KwEMapInserter::resetInsert()
{
  // The id is remembered now because the ownership flag and the robot id are cleared on the way.
  // The release itself comes last, after nothing here refers to the loaded map any more.
  const int loadedRobotId = myIsOwnToolkit ? myRobotId : 0;
  if (myInsertItem) {
    myInsertItem->setVisible(false);
    // The items listen to the inserted map's display map. They are disconnected while the
    // placement still knows that map, which it no longer does after setMapData(nullptr) below.
    if (myInsertData != nullptr && myInsertData->map() != nullptr)
      disconnect(myInsertData->map(), nullptr, myInsertItem, nullptr);
  }
  if (myBackgroundItem) {
    myBackgroundItem->setVisible(false);
    if (myInsertData != nullptr && myInsertData->map() != nullptr)
      disconnect(myInsertData->map(), nullptr, myBackgroundItem, nullptr);
  }
  if (myRegionItem)
    myRegionItem->setVisible(false);
  if (myInsertData != nullptr)
    myInsertData->setMapData(nullptr);
  myIsOwnToolkit = false;
  // clearRegion pushes a deletion on the inserter's stack, and the stack is cleared right after.
  // Both must come before the rectangles are deleted below, since commands on the stack can refer
  // to them.
  if (myMapPtr && myMapPtr->mapData() != nullptr)
    clearRegion();
  if (myUndoStack)
    myUndoStack->clear();
  // The rectangles drawn for the region are no part of the map.
  for (const QPointer<RyQRectData> &rect : std::as_const(myRegionRects))
    if (rect) {
      // The rectangle is taken out of the map data before it is deleted, so that the data does not
      // keep a pointer to it. Rectangles already gone are skipped by the guarded pointer.
      if (myMapPtr && myMapPtr->mapData() != nullptr)
        myMapPtr->mapData()->takeObject(rect, false);
      delete rect.data();
    }
  myRegionRects.clear();
  if (myRegionItem)
    myRegionItem->clearRects();
  myRobotId = 0;
  myRotation = 0;
  setCreateRegionFlag(false);
  // Unlocking selects the insert item again, which is why the selection is cleared further down
  // and not before this call.
  setInsertLocked(false);
  // The insert line type is visible only if it replaced the normal one, so an origin hidden by the
  // user stays hidden.
  if (myMapViewPtr && myMapViewPtr->isLineTypeVisible(INSERT_LINE_TYPE)) {
    myMapViewPtr->setLineTypeVisible(INSERT_LINE_TYPE, false);
    myMapViewPtr->setLineTypeVisible(NORMAL_LINE_TYPE, true);
  }
  if (myInsertItem && myInsertItem->map() != nullptr)
    myInsertItem->map()->clearSelection(true);
  // Cancelling can happen while a region is being drawn. The handlers for added and removed
  // objects must then not react to later edits of the map.
  if (myMapPtr && myMapPtr->mapData() != nullptr)
    disconnect(myMapPtr->mapData(), nullptr, this, nullptr);
  setState(NO_INSERT);
  if (KwEMapViewModeManager *modes = modeManagerOf(parent())) {
    modes->deactivate(KwEMapViewModeManager::MAP_INSERT_MODE, QString());
    modes->activate(KwEMapViewModeManager::SELECT_MODE, QString());
  }
  // A map loaded for the insert goes with its toolkit, also one still
  // loading for a start that is given up.
  releaseLoaded(loadedRobotId);
}

// ---- Merging ------------------------------------------------------------------

void KwEMapInserter::mergeInsert()
{
  if (!RYQ_ASSERT((myInsertItem != NULL) && (myInsertItem->mapInsertData() != NULL) &&
                  (myInsertItem->mapInsertData()->mapData() != NULL)))
    return;
  if (!RYQ_ASSERT((myMapPtr) && (myMapPtr->mapData() != NULL)))
    return;
  // Checked when the map was placed; the open map's types may have
  // changed since.
  const QStringList clashes =
      findTypeClashes(myMapPtr->mapData()->getPrototypeMgr(),
                      myInsertItem->mapInsertData()->mapData()->getPrototypeMgr());
  // Nothing has been pushed on the undo stack yet, so the refusal leaves the open map unchanged.
  // The whole insert ends and the user is told which types are in the way.
  if (!clashes.isEmpty()) {
    abortInsert(typeClashReason(clashes));
    return;
  }
  setState(COMMITTING);
  setWaitCursor();
  QCoreApplication::processEvents();
  const QString description = tr("Merge inserted map");
  // The merge uses the stack from getIt and not the inserter's own, which is cleared when the
  // insert ends, so that the user can still undo the merge afterwards.
  KwEUndoStack *stack = KwEUndoStack::getIt();
  // The macro begins before the changes are searched, because determineDataObjectTypesToMerge
  // pushes commands that register new types during the search. They thus become part of the same
  // undo step as the points and objects.
  stack->push(new KwECommand(QtCommand::MacroBegin, description, false));

  PointTable pointsToAdd;
  PointTable pointsToRemove;
  SubjectList objectsToAdd;
  SubjectList objectsToRemove;
  // Upright turns use rectangles in the open map's frame. Other turns use rectangles in the
  // inserted map's frame if the whole map goes in, and turned polygons if only a region does. At
  // 90 the first applies with or without a region, at 30 with a region the third.
  const double rotation = myInsertData->rotation();
  if (isUprightRotation(rotation))
    findMergeChanges(pointsToRemove, pointsToAdd, objectsToRemove, objectsToAdd);
  else if (myIsInsertWholeMap)
    findMergeChangesRotated(pointsToRemove, pointsToAdd, objectsToRemove, objectsToAdd);
  else
    findMergeChangesComplex(pointsToRemove, pointsToAdd, objectsToRemove, objectsToAdd);

  const bool isChanged = !objectsToAdd.isEmpty() || !objectsToRemove.isEmpty() ||
                         !isPointSetEmpty(pointsToAdd) || !isPointSetEmpty(pointsToRemove);
  if (isChanged) {
    // Earlier connections are dropped so that the handler is connected once. It ends the insert
    // when the open map has created its items for the merged objects.
    disconnect(myMapPtr, nullptr, this, nullptr);
    connect(myMapPtr, &RyQMap::mapItemsCreated, this, &KwEMapInserter::handleMapItemsCreated);
    myMapPtr->processChanges();
    // The changes, together with the inserted map's scan types, go to a single command. The
    // objects to add are new copies made by the search, while those to remove are the open map's
    // own.
    auto *merge = new KwECmdMapInsertMerge(myMapPtr, myInsertData->mapData()->scanTypeList(),
                                           pointsToAdd, pointsToRemove, objectsToAdd,
                                           objectsToRemove);
    stack->push(merge);
    if (merge->hasRenamedObjects() && RyQOptionalMessageBox::isShowMessage(MANGLED_NAMES_KEY))
      RyQOptionalMessageBox::information(
          MANGLED_NAMES_KEY, myMapViewPtr, RyQEnv::getIt()->getAppName(),
          tr("Some of the inserted objects have been renamed to prevent the map from "
             "containing duplicate names."),
          tr("OK"), QString(), QString(), 0, 0, Qt::PlainText);
  } else {
    // With nothing to change no items will be created, so the insert is ended directly and the
    // macro is given up below instead of leaving an empty step.
    handleMapItemsCreated();
  }
  if (isChanged)
    stack->push(new KwECommand(QtCommand::MacroEnd, description, false));
  else
    stack->abandonMacro();
}

void KwEMapInserter::handleMapItemsCreated()
{
  // Also called directly by mergeInsert when there was nothing to change. The reset comes first,
  // so that listeners of insertComplete find the inserter free for another insert.
  resetInsert();
  // Pairs with the one cursor that mergeInsert set.
  restoreWaitCursor();
  setState(NO_INSERT);
  if (myMapPtr) {
    myMapPtr->boundingRect(-100);
    // Later edits of the open map create items too, and must not be taken for the end of an
    // insert.
    disconnect(myMapPtr, nullptr, this, nullptr);
  }
  emit insertComplete();
}

bool KwEMapInserter::isPointSetEmpty(const PointTable &points)
{
  // The searches enter a polygon for each scan type, also when it holds no point. The size of the
  // table therefore does not tell whether there is anything to do.
  for (const auto &entry : points)
    if (!entry.second.isEmpty())
      return false;
  return true;
}

QList<QRect> KwEMapInserter::regionRects()
{
  QList<QRect> rects;
  if (!myRegionItem)
    return rects;
  for (RyQRectData *rect : myRegionItem->rectList()) {
    if (!RYQ_ASSERT(rect != NULL))
      continue;
    // Opposite corners can come in any order, so they are sorted. Corners (5, 9) and (1, 2) give
    // left 1, top 2, right 5 and bottom 9, with both corners inside.
    const QPoint a = rect->getCorner(0);
    const QPoint b = rect->getCorner(2);
    rects.append(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                       QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
  }
  return rects;
}

QRegion KwEMapInserter::createInsertRegion(const RyQWMatrix &rectMatrix,
                                           const RyQWMatrix &boundsMatrix,
                                           RyQMapData *insertMapData)
{
  if (!RYQ_ASSERT(insertMapData != NULL))
    return QRegion();
  // Both matrices turn by whole quarters at most, so every rectangle stays
  // upright and the region is a few rectangles, exact to the unit.
  const RyQRect bounds = boundsMatrix.mapRect(KwEMapInsertData::mapBounds(insertMapData));
  const QRegion all(QRect(QPoint(qRound(bounds.left()), qRound(bounds.top())),
                          QPoint(qRound(bounds.right()), qRound(bounds.bottom()))));
  if (myIsInsertWholeMap)
    return all;
  QRegion rects;
  for (const QRect &rect : regionRects()) {
    const RyQRect mapped = rectMatrix.mapRect(rectOf(rect));
    rects += QRect(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                   QPoint(qRound(mapped.right()), qRound(mapped.bottom())));
  }
  // The user may draw beyond the inserted map, and only the common part counts: bounds from 0 to
  // 99 and a rectangle from 50 to 150 leave 50 to 99. Without rectangles the region is empty, and
  // so nothing is removed.
  return all.intersected(rects);
}

QList<QPolygon> KwEMapInserter::createInsertPolygons(const RyQWMatrix &boundsMatrix,
                                                     RyQMapData *insertMapData)
{
  QList<QPolygon> polygons;
  if (!RYQ_ASSERT(insertMapData != NULL))
    return polygons;
  // QPolygon puts the far corners of a QRect one beyond its right and bottom, so a QRect from 0
  // with a width of 10 has corners at 0 and 10. The last row and column of the bounds thus lie
  // within the outline.
  const QPolygon turned =
      boundsMatrix.map(QPolygon(KwEMapInsertData::mapBounds(insertMapData).toQRect()));
  for (const QRect &rect : regionRects()) {
    // Gives one polygon for each rectangle that overlaps the turned bounds. Overlapping rectangles
    // give overlapping polygons, so the users of this list must accept a point that lies in
    // several.
    const QPolygon clipped = RyQ::clipPolygon(turned, rectOf(rect));
    if (!clipped.isEmpty())
      polygons.append(clipped);
  }
  return polygons;
}

QPolygon KwEMapInserter::findPointsInRegion(const QPolygon &pointsToCheck,
                                            const QPolygon &pointsToReturn,
                                            const QRegion &region)
{
  // The lists belong together by index: a point is tested in the first and its partner in the
  // second is returned. With unequal counts the partners would be unknown, so the result is empty.
  if (!RYQ_ASSERT(pointsToCheck.count() == pointsToReturn.count()))
    return QPolygon();
  QPolygon result;
  const QRect bounds = region.boundingRect();
  const int count = static_cast<int>(pointsToCheck.size());
  for (int i = 0; i < count; ++i) {
    const QPoint &p = pointsToCheck.at(i);
    // The bounds are tested first because most points far from a small region are settled by it,
    // without searching the region's rectangles.
    if (bounds.contains(p) && region.contains(p))
      result.append(pointsToReturn.at(i));
  }
  return result;
}

QPolygon KwEMapInserter::findPointsInRegion(const QPolygon &pointsToCheck,
                                            const QPolygon &pointsToReturn,
                                            const QList<QPolygon> &polygons)
{
  // The same pairing by index as for the region of rectangles. Here a point is kept when one of
  // the polygons contains it.
  if (!RYQ_ASSERT(pointsToCheck.count() == pointsToReturn.count()))
    return QPolygon();
  QPolygon result;
  const PolygonRegion region(polygons);
  const int count = static_cast<int>(pointsToCheck.size());
  for (int i = 0; i < count; ++i)
    if (region.contains(pointsToCheck.at(i)))
      result.append(pointsToReturn.at(i));
  return result;
}

KwEMapInserter::PointTable KwEMapInserter::insertedPoints(const RyQWMatrix &k, bool isReduced)
{
  PointTable result;
  RyQMapData *insertData = myInsertData->mapData();
  RyQMapData *openData = myMapPtr->mapData();
  // The open map's resolution is used, as the points will live in that map. A finely scanned
  // inserted map is thinned to suit it.
  const int resolution = openData->resolution("");
  for (const QString &type : insertData->scanTypeList()) {
    const QByteArray name = type.toLatin1();
    const std::vector<QPoint> from = toVector(insertData->points(name.constData()));
    std::vector<QPoint> mapped;
    k.map(&mapped, from);
    std::vector<QPoint> reduced;
    // If the reduction reports failure, the mapped points are used as they are, so a type does not
    // lose its points. The swap avoids copying the reduced list.
    if (isReduced && openData->reducePoints(resolution, mapped, reduced))
      mapped.swap(reduced);
    result[type] = toPolygon(mapped);
  }
  return result;
}

void KwEMapInserter::findMergeChanges(PointTable &pointsToRemove, PointTable &pointsToAdd,
                                      SubjectList &objectsToRemove, SubjectList &objectsToAdd)
{
  const RyQWMatrix k = myInsertData->transform();
  // The region lies in the open map's coordinates: the user's rectangles are there already, and
  // the inserted bounds are brought there by the placement's transform. Open points can then be
  // tested as they are stored.
  const QRegion region = createInsertRegion(RyQWMatrix(), k, myInsertData->mapData());
  RyQMapData *openData = myMapPtr->mapData();
  const RectRegion rectRegion(region);
  for (const QString &type : openData->scanTypeList())
    pointsToRemove[type] =
        selectPoints(openData, type, [&](const QPoint &p) { return rectRegion.contains(p); });
  PointTable inserted = insertedPoints(k, true);
  // A whole map goes in without the test, so points that rounding puts just over the edge are not
  // lost. With a region, the points are tested where they land in the open map.
  for (auto &entry : inserted)
    pointsToAdd[entry.first] = myIsInsertWholeMap
                                   ? entry.second
                                   : findPointsInRegion(entry.second, entry.second, region);
  const QList<QRect> rects(region.begin(), region.end());
  // The identity leaves the open objects where they are for the test, and the transform brings the
  // inserted objects to them. Results are then already in the open map's coordinates.
  findAllObjectChanges(&region, rects, nullptr, RyQWMatrix(), k, objectsToAdd, objectsToRemove);
}

void KwEMapInserter::findMergeChangesRotated(PointTable &pointsToRemove,
                                             PointTable &pointsToAdd,
                                             SubjectList &objectsToRemove,
                                             SubjectList &objectsToAdd)
{
  const RyQWMatrix k = myInsertData->transform();
  const RyQWMatrix kInverse(k.inverted());
  // At a slanted turn the inserted map's bounds are upright only in its own frame. So the region
  // stays there, and the open map's points are brought to it by the inverse.
  const QRegion region = createInsertRegion(kInverse, RyQWMatrix(), myInsertData->mapData());
  // Each point is taken into the inserted map's frame as it is tested.
  RyQMapData *openData = myMapPtr->mapData();
  const RectRegion rectRegion(region);
  const AffineMap toInserted(kInverse);
  for (const QString &type : openData->scanTypeList())
    pointsToRemove[type] = selectPoints(openData, type, [&](const QPoint &p) {
      return rectRegion.contains(toInserted.mapRounded(p));
    });
  // All mapped points are added, since this method runs only for whole maps.
  pointsToAdd = insertedPoints(k, true);
  const QList<QRect> rects(region.begin(), region.end());
  // The roles of the matrices are exchanged here: open objects are taken into the inserted map's
  // frame for the test, while inserted objects stay as they are. findObjectChangesIn inverts the
  // first matrix to bring the results back to the open map.
  findAllObjectChanges(&region, rects, nullptr, kInverse, RyQWMatrix(), objectsToAdd,
                       objectsToRemove);
}

void KwEMapInserter::findMergeChangesComplex(PointTable &pointsToRemove,
                                             PointTable &pointsToAdd,
                                             SubjectList &objectsToRemove,
                                             SubjectList &objectsToAdd)
{
  // The turned bounds cut by upright rectangles are turned polygons: points
  // are tested against them directly, never through a region of scan-line
  // bands, which would be as many rectangles as the map is high.
  const RyQWMatrix k = myInsertData->transform();
  const QList<QPolygon> polygons = createInsertPolygons(k, myInsertData->mapData());
  RyQMapData *openData = myMapPtr->mapData();
  const PolygonRegion region(polygons);
  for (const QString &type : openData->scanTypeList()) {
    pointsToRemove[type] =
        selectPoints(openData, type, [&](const QPoint &p) { return region.contains(p); });
    // Testing one type's points can take long, so pending events are handled between the types to
    // keep the window responding.
    QCoreApplication::processEvents();
  }
  PointTable inserted = insertedPoints(k, true);
  for (auto &entry : inserted) {
    pointsToAdd[entry.first] = findPointsInRegion(entry.second, entry.second, polygons);
    QCoreApplication::processEvents();
  }
  // No region is passed, which is how findAllObjectChanges is told to work with the polygons. The
  // frame is the open map's, as for upright turns.
  findAllObjectChanges(nullptr, QList<QRect>(), &polygons, RyQWMatrix(), k, objectsToAdd,
                       objectsToRemove);
}

void KwEMapInserter::findAllObjectChanges(const QRegion *region, const QList<QRect> &rects,
                                          const QList<QPolygon> *polygons, const RyQWMatrix &m,
                                          const RyQWMatrix &n, SubjectList &objectsToAdd,
                                          SubjectList &objectsToRemove)
{
  // Works with the polygons when they are given and else with the region, which is dereferenced
  // without a test. A caller must therefore pass one of the two.
  RyQMapData *openData = myMapPtr->mapData();
  RyQMapData *insertData = myInsertData->mapData();
  RyQMapPrototypeMgr *openMgr = openData->getPrototypeMgr();
  RyQMapPrototypeMgr *insertMgr = insertData->getPrototypeMgr();
  // More than a query: types that only the inserted map has are registered in the open map here,
  // by commands that join the macro begun in mergeInsert.
  const QStringList types = determineDataObjectTypesToMerge(
      openMgr, insertMgr, getDataObjectTypes(openMgr), getDataObjectTypes(insertMgr));
  RyQRect polygonBounds;
  if (polygons != nullptr)
    for (int i = 0; i < polygons->size(); ++i)
      polygonBounds = i == 0 ? boundsOf(polygons->at(i))
                             : polygonBounds.unite(boundsOf(polygons->at(i)));
  for (const QString &type : types) {
    // A type the open map does not take as map data keeps its objects.
    const SubjectList open =
        openMgr->isMapDataItem(type) ? openData->objects(type, true) : SubjectList();
    const SubjectList inserted = insertData->objects(type, true);
    if (polygons != nullptr)
      findObjectChangesComplex(open, inserted, polygonBounds, *polygons, m, n, objectsToAdd,
                               objectsToRemove);
    else
      findObjectChanges(open, inserted, *region, rects, m, n, objectsToAdd, objectsToRemove);
  }
}

QStringList KwEMapInserter::getDataObjectTypes(RyQMapPrototypeMgr *mgr)
{
  QStringList types;
  if (mgr == nullptr)
    return types;
  for (const QString &type : mgr->registeredTypes())
    if (mgr->isMapDataItem(type))
      types.append(type);
  return types;
}

QStringList KwEMapInserter::determineDataObjectTypesToMerge(RyQMapPrototypeMgr *openMgr,
                                                            RyQMapPrototypeMgr *insertMgr,
                                                            const QStringList &openTypes,
                                                            const QStringList &insertTypes)
{
  // Starts with all map data types of the open map, because their objects can be removed even if
  // the inserted map has none of that type.
  QStringList result = openTypes;
  for (const QString &type : insertTypes) {
    if (openTypes.contains(type))
      continue;
    // The open map's definition of a name stays as it is (a type of the
    // same name but another kind was refused before the merge).
    if (isRegisteredType(openMgr, type)) {
      if (openMgr->isActive(type) && familyOf(openMgr, type) == familyOf(insertMgr, type))
        result.append(type);
      continue;
    }
    RyQMapCoordItem *mapItem = insertMgr->itemPrototype(type);
    RyQCoordDataSubject *subject = insertMgr->subjectPrototype(type);
    if (!RYQ_ASSERT((mapItem != NULL) && (subject != NULL))) {
      qWarning("KwEMapInserter::determineDataObjectTypesToMerge() cannot add %s",
               RyLog::escaped(qUtf8Printable(type)).c_str());
      continue;
    }
    result.append(type);
    // The item copy draws the subject copy, as a type line's item draws its
    // type's subject prototype: a copy left to make its own would be owned
    // by nothing.
    RyQCoordDataSubject *subjectCopy = subject->clone();
    RyQMapCoordItem *itemCopy = mapItem->clone(subjectCopy);
    if (mapItem->userPrefs() != nullptr) {
      // The preferences are copied and given to the open map's manager, as the inserted map and
      // its own preferences may be released when the insert ends.
      if (auto *prefs = qobject_cast<RyQMapItemUserPrefs *>(mapItem->userPrefs()->clone())) {
        prefs->setParent(openMgr);
        itemCopy->setItemPrefs(prefs);
      }
    }
    // Registration goes through a command, so undoing the merge also takes back the type that it
    // brought.
    KwEUndoStack::getIt()->push(new KwECmdMapRegisterType(
        myMapPtr, type, itemCopy, subjectCopy, insertMgr->toDisplay(type),
        insertMgr->parentType(type), insertMgr->description(type), insertMgr->visibility(type),
        true));
    // The type's lines go into the open map's file as the inserted map's
    // file held them, while nobody edits the type.
    auto *openProducer = qobject_cast<RyQUmboMapProducer *>(
        myMapPtr->mapData() != nullptr ? myMapPtr->mapData()->getMapProducer() : nullptr);
    RyQMapData *insertData = myInsertData != nullptr ? myInsertData->mapData() : nullptr;
    auto *insertProducer = qobject_cast<RyQUmboMapProducer *>(
        insertData != nullptr ? insertData->getMapProducer() : nullptr);
    if (openProducer != nullptr && insertProducer != nullptr)
      openProducer->keepTypeLinesOf(*insertProducer, type);
  }
  return result;
}

QStringList KwEMapInserter::findTypeClashes(RyQMapPrototypeMgr *openMgr,
                                            RyQMapPrototypeMgr *insertMgr)
{
  QStringList clashes;
  if (openMgr == nullptr || insertMgr == nullptr)
    return clashes;
  // Inactive names are included, so that a name differing only in letter case is found among them
  // as well.
  const QStringList openNames = openMgr->registeredTypes() + openMgr->inactiveTypes();
  for (const QString &type : insertMgr->registeredTypes()) {
    const bool isOpenType = isRegisteredType(openMgr, type);
    // A type matters if either map treats it as map data. If only the open map does, the inserted
    // objects of that name would still be merged under it, so the kinds have to be compared.
    const bool isOpenData =
        isOpenType && openMgr->isActive(type) && openMgr->isMapDataItem(type);
    // Objects of other types are not merged.
    if (!insertMgr->isMapDataItem(type) && !isOpenData)
      continue;
    const QString shown = RyQMapFileText::shownText(type);
    if (isOpenType) {
      // The checks go from the coarsest to the finest, and the first one that fails gives the
      // message, so that a type is listed once: inactive in the open map, another family, other
      // parameters.
      if (!openMgr->isActive(type))
        clashes.append(tr("%1 (an inactive type of the open map)").arg(shown));
      else if (familyOf(openMgr, type) != familyOf(insertMgr, type))
        clashes.append(tr("%1 (%2 in the inserted map, %3 in the open map)")
                           .arg(shown, familyName(insertMgr, type), familyName(openMgr, type)));
      else {
        // The inserted objects come in under the open map's type: values
        // of other parameters would not read back.
        const std::list<RyConfigArg> inserted = paramsOf(insertMgr, type);
        const std::list<RyConfigArg> open = paramsOf(openMgr, type);
        // Values written for the one list read back under the other, as they
        // meant, when both hold the same names, kinds of value and bounds in
        // the same order (an object's values are written by position).
        if (!RyConfigArg::isSameParams(inserted, open, true))
          clashes.append(tr("%1 (other parameters: %2 in the inserted map, %3 in the open map)")
                             .arg(shown, paramNames(inserted), paramNames(open)));
      }
      continue;
    }
    // Reached only by names that the open map does not have in exactly this spelling. An inserted
    // "Wall" beside an open "wall" is reported once, as the search stops at the first match.
    for (const QString &openName : openNames)
      if (openName.compare(type, Qt::CaseInsensitive) == 0) {
        clashes.append(tr("%1 (the open map has %2, which differs only in letter case)")
                           .arg(shown, RyQMapFileText::shownText(openName)));
        break;
      }
  }
  return clashes;
}

QString KwEMapInserter::typeClashReason(const QStringList &clashes)
{
  // Keeps the message box at a readable height. With 13 clashes the first 10 are listed, followed
  // by a line for 3 more.
  const int SHOWN = 10;
  QStringList lines = clashes.mid(0, SHOWN);
  if (clashes.size() > SHOWN)
    lines.append(tr("and %n more", nullptr, static_cast<int>(clashes.size()) - SHOWN));
  return tr("The open map already uses the names of these object types of the inserted map "
            "for other objects, or gives them other parameters:\n%1\nRename the types in one "
            "of the maps to insert it.")
      .arg(lines.join(QLatin1Char('\n')));
}

// ---- Objects against the region ---------------------------------------------

void KwEMapInserter::findObjectChanges(const SubjectList &openObjects,
                                       const SubjectList &insertObjects, const QRegion &region,
                                       const QList<QRect> &rects, const RyQWMatrix &m,
                                       const RyQWMatrix &n, SubjectList &objectsToAdd,
                                       SubjectList &objectsToRemove)
{
  if (openObjects.isEmpty() && insertObjects.isEmpty())
    return;
  qDebug("KwEMapInserter::findObjectChanges() region contains %i rects",
         static_cast<int>(rects.size()));
  // The rectangles are wrapped as shapes, so that the same search serves rectangles and polygons.
  // Shape and bounds are the same here.
  QList<Shape> shapes;
  for (const QRect &rect : rects) {
    Shape shape;
    shape.rect = rectOf(rect);
    shape.bounds = shape.rect;
    shapes.append(shape);
  }
  findObjectChangesIn(openObjects, insertObjects, rectOf(region.boundingRect()), shapes, m, n,
                      objectsToAdd, objectsToRemove);
}

void KwEMapInserter::findObjectChangesComplex(const SubjectList &openObjects,
                                              const SubjectList &insertObjects,
                                              const RyQRect &regionBounds,
                                              const QList<QPolygon> &polygons,
                                              const RyQWMatrix &m, const RyQWMatrix &n,
                                              SubjectList &objectsToAdd,
                                              SubjectList &objectsToRemove)
{
  if (openObjects.isEmpty() && insertObjects.isEmpty())
    return;
  qDebug("KwEMapInserter::findObjectChangesComplex() checking %i polygons",
         static_cast<int>(polygons.size()));
  QList<Shape> shapes;
  for (const QPolygon &polygon : polygons) {
    // An empty polygon covers nothing, and the bounds made from it would still be a rectangle that
    // objects could meet.
    if (polygon.isEmpty())
      continue;
    Shape shape;
    shape.isPolygon = true;
    shape.polygon = polygon;
    shape.bounds = boundsOf(polygon);
    shapes.append(shape);
  }
  findObjectChangesIn(openObjects, insertObjects, regionBounds, shapes, m, n, objectsToAdd,
                      objectsToRemove);
}

void KwEMapInserter::findObjectChangesIn(const SubjectList &openObjects,
                                         const SubjectList &insertObjects,
                                         const RyQRect &regionBounds, const QList<Shape> &shapes,
                                         const RyQWMatrix &m, const RyQWMatrix &n,
                                         SubjectList &objectsToAdd, SubjectList &objectsToRemove)
{
  // m takes the open objects and n the inserted ones into the frame in which the shapes are given.
  // All tests happen there, and the results go back to the open map through the inverse of m.
  RyQRect bounds = regionBounds;
  bounds.normalize();
  const RyQWMatrix mInverse(m.inverted());

  // The open map's objects that meet the region leave.
  SubjectList removed;
  for (RyQCoordDataSubject *object : openObjects) {
    std::unique_ptr<RyQCoordDataSubject> copy(mappedCopy(object, m));
    if (!RYQ_ASSERT(copy != NULL))
      continue;
    const RyQRect copyBounds = copy->getBoundingRect();
    // Only bounds are compared here. A slanted line can pass a shape by and still be listed as
    // removed, which does no harm: the cutting below leaves its copy whole, and the copy is added
    // again.
    if (!boundsMeet(copyBounds, bounds))
      continue;
    for (const Shape &shape : shapes)
      if (boundsMeet(shape.bounds, copyBounds)) {
        removed.append(object);
        // One shape is enough, and stopping here keeps an object from being listed twice when it
        // meets several.
        break;
      }
  }
  objectsToRemove.append(removed);

  // Their parts outside every piece of the region come back.
  SubjectList pieces;
  // Copies are cut, not the objects themselves, which stay intact in the list of removed objects.
  for (RyQCoordDataSubject *object : std::as_const(removed))
    pieces.append(object->clone());
  // Each shape cuts what the earlier ones left. A line from 0 to 100 with shapes at 20 to 30 and
  // 60 to 70 becomes 0 to 20 and 30 to 100 after the first, and 0 to 20, 30 to 60 and 70 to 100
  // after the second.
  for (const Shape &shape : shapes) {
    // New and finished pieces are gathered in lists of their own, since the list of pieces must
    // not change while it is being walked.
    SubjectList added;
    SubjectList gone;
    for (RyQCoordDataSubject *piece : std::as_const(pieces)) {
      std::unique_ptr<RyQCoordDataSubject> mapped(mappedCopy(piece, m));
      if (shape.isPolygon)
        checkClippingComplex(piece, mapped.get(), m, mInverse, shape.polygon, added, gone);
      else
        checkClipping(piece, mapped.get(), m, mInverse, shape.rect, added, gone);
    }
    for (RyQCoordDataSubject *piece : std::as_const(gone)) {
      pieces.removeOne(piece);
      // Pieces are copies made in this method or by the cutting and belong to nobody else, so a
      // consumed one is deleted here. Those left over are handed on through objectsToAdd.
      delete piece;
    }
    pieces.append(added);
  }
  objectsToAdd.append(pieces);

  // The inserted objects, whole or cut, come in.
  SubjectList kept;
  for (RyQCoordDataSubject *object : insertObjects) {
    std::unique_ptr<RyQCoordDataSubject> copy(mappedCopy(object, n));
    if (!RYQ_ASSERT(copy != NULL))
      continue;
    // The number is set by hand to mark what a copy came from. joinOrKeep uses it to tell whether
    // two line pieces are parts of the same inserted object.
    copy->setObjectNumber(object->getObjectNumber());
    // A whole map needs no cutting, so the copy itself is handed over. On the other ways through
    // this loop the copy is freed and only clones made from it are kept.
    if (myIsInsertWholeMap) {
      kept.append(copy.release());
      continue;
    }
    const RyQRect copyBounds = copy->getBoundingRect();
    if (!boundsMeet(copyBounds, bounds))
      continue;
    for (const Shape &shape : shapes) {
      if (!boundsMeet(shape.bounds, copyBounds))
        continue;
      const bool isDone = shape.isPolygon
                              ? checkInsertClippingComplex(copy.get(), shape.polygon, kept)
                              : checkInsertClipping(copy.get(), shape.rect, kept);
      // True means that the object needs no further shape. False lets the next shape try, as a
      // line can have parts in several of them.
      if (isDone)
        break;
    }
  }
  for (RyQCoordDataSubject *entry : std::as_const(kept)) {
    auto *pose = qobject_cast<RyQPoseData *>(entry);
    if (pose != nullptr && pose->hasHeading())
      qDebug("  POSE heading before xform: %f", pose->heading());
    // Brings the kept objects to the open map. For a whole map at a slanted turn this step does
    // the actual placing, since n was the identity and the inverse of m is the placement's
    // transform. In the other cases it changes nothing.
    RyQCoordDataSubject *back = mappedCopy(entry, mInverse);
    if (auto *turned = qobject_cast<RyQPoseData *>(back); turned != nullptr && turned->hasHeading())
      qDebug("  POSE heading after xform: %f", turned->heading());
    objectsToAdd.append(back);
    delete entry;
  }
}

// ---- Tests of single objects ------------------------------------------------

void KwEMapInserter::checkClipping(RyQCoordDataSubject *data, RyQCoordDataSubject *rotatedData,
                                   const RyQWMatrix &m, const RyQWMatrix &mInverse,
                                   const RyQRect &rect, SubjectList &added, SubjectList &gone)
{
  if (!RYQ_ASSERT(data != NULL))
    return;
  // Lines are cut, poses and rectangles are kept or dropped as a whole. An object of another class
  // enters neither list, so its copy stays among the pieces and returns to the map unchanged.
  if (qobject_cast<RyQLineData *>(data) != nullptr)
    checkLineClipping(data, rotatedData, m, mInverse, rect, added, gone);
  else if (qobject_cast<RyQPoseData *>(data) != nullptr)
    checkPoseClipping(data, rotatedData, m, mInverse, rect, added, gone);
  else if (qobject_cast<RyQRectData *>(data) != nullptr)
    checkRectClipping(data, rotatedData, m, mInverse, rect, added, gone);
}

void KwEMapInserter::checkPoseClipping(RyQCoordDataSubject *data,
                                       RyQCoordDataSubject *rotatedData, const RyQWMatrix &,
                                       const RyQWMatrix &, const RyQRect &rect, SubjectList &,
                                       SubjectList &gone)
{
  if (!RYQ_ASSERT((data != NULL) && (rotatedData != NULL)))
    return;
  // A pose has no extent to cut, so its one point decides: inside the rectangle it goes, elsewhere
  // it comes back.
  const QPoint p = rotatedData->getPoint(0);
  if (rect.contains(p.x(), p.y()))
    gone.append(data);
}

void KwEMapInserter::checkRectClipping(RyQCoordDataSubject *data,
                                       RyQCoordDataSubject *rotatedData, const RyQWMatrix &,
                                       const RyQWMatrix &, const RyQRect &rect, SubjectList &,
                                       SubjectList &gone)
{
  if (!RYQ_ASSERT((data != NULL) && (rotatedData != NULL)))
    return;
  const QPolygon corners = rotatedData->getPoints();
  // One corner outside is enough to keep the rectangle, and then it comes back complete. Only one
  // that lies entirely within the region is replaced.
  for (const QPoint &corner : corners)
    if (!rect.contains(corner.x(), corner.y()))
      return;
  gone.append(data);
}

void KwEMapInserter::cutLine(RyQCoordDataSubject *data, const QPointF &s0, const QPointF &e0,
                             const QPointF &s1, const QPointF &e1,
                             const RyQWMatrix &mInverse, SubjectList &added, SubjectList &gone)
{
  // The points are given in the region's frame and the pieces belong to the open map, so they are
  // mapped back with their coordinates truncated.
  auto back = [&mInverse](const QPointF &p) { return truncatedPoint(mInverse.map(p)); };
  // s0 and e0 are the ends of the full line, s1 and e1 those of the part inside. A line from 0 to
  // 100 with 40 to 60 inside leaves the pieces 0 to 40 and 60 to 100. If it starts inside, s1
  // equals s0 and the first piece is left out.
  if (s1 != s0) {
    auto *piece = qobject_cast<RyQLineData *>(data->clone());
    if (piece != nullptr) {
      piece->setPointsNoNotify(back(s0), back(s1));
      added.append(piece);
    }
  }
  if (e1 != e0) {
    auto *piece = qobject_cast<RyQLineData *>(data->clone());
    if (piece != nullptr) {
      piece->setPointsNoNotify(back(e1), back(e0));
      added.append(piece);
    }
  }
  // The piece that was cut goes in any case, as its remains replace it.
  gone.append(data);
}

void KwEMapInserter::checkLineClipping(RyQCoordDataSubject *data,
                                       RyQCoordDataSubject *rotatedData, const RyQWMatrix &,
                                       const RyQWMatrix &mInverse, const RyQRect &rect,
                                       SubjectList &added, SubjectList &gone)
{
  auto *line = qobject_cast<RyQLineData *>(rotatedData);
  if (!RYQ_ASSERT((data != NULL) && (line != NULL)))
    return;
  // The ends are copied first because clipToRect shortens the line in place, and cutLine needs
  // both the old and the new ones.
  const QPoint s0 = line->getStartPoint();
  const QPoint e0 = line->getEndPoint();
  const int result = RyQLineData::clipToRect(line, rect);
  // A result of 2 means that the line lies wholly inside and goes, 1 that a part of it does and is
  // cut out. For any other result the line is left as it is.
  if (result == 2)
    gone.append(data);
  else if (result == 1)
    cutLine(data, s0, e0, line->getStartPoint(), line->getEndPoint(), mInverse, added, gone);
}

bool KwEMapInserter::checkInsertClipping(RyQCoordDataSubject *insertData, const RyQRect &rect,
                                         SubjectList &kept)
{
  if (!RYQ_ASSERT(insertData != NULL))
    return true;
  // The result tells findObjectChangesIn whether to stop trying shapes for this object. A missing
  // object or one of another class answers true and adds nothing to the kept list.
  if (qobject_cast<RyQLineData *>(insertData) != nullptr)
    return checkInsertLineClipping(insertData, rect, kept);
  if (qobject_cast<RyQPoseData *>(insertData) != nullptr)
    return checkInsertPoseClipping(insertData, rect, kept);
  if (qobject_cast<RyQRectData *>(insertData) != nullptr)
    return checkInsertRectClipping(insertData, rect, kept);
  return true;
}

namespace {

/// A copy that keeps the object number of what it was copied from.
RyQCoordDataSubject *sameNumberCopy(RyQCoordDataSubject *data)
{
  RyQCoordDataSubject *copy = data->clone();
  if (copy != nullptr)
    copy->setObjectNumber(data->getObjectNumber());
  return copy;
}

} // namespace

bool KwEMapInserter::checkInsertPoseClipping(RyQCoordDataSubject *insertData, const RyQRect &,
                                             SubjectList &kept)
{
  // No test is made here, as the caller has already found that the pose's bounds meet the
  // rectangle. The polygon variant must test, because a polygon does not fill its bounds.
  kept.append(sameNumberCopy(insertData));
  return true;
}

bool KwEMapInserter::checkInsertRectClipping(RyQCoordDataSubject *insertData, const RyQRect &,
                                             SubjectList &kept)
{
  // An inserted rectangle that meets the region comes in whole and is not cut. Returning true
  // keeps it from being added again for the next shape.
  kept.append(sameNumberCopy(insertData));
  return true;
}

bool KwEMapInserter::joinOrKeep(RyQCoordDataSubject *clone, const QPoint &start,
                                const QPoint &end, SubjectList &kept)
{
  const int number = clone->getObjectNumber();
  RyQLineData *joined = nullptr;
  // A region can consist of several touching rectangles, which split one line into pieces. The
  // search goes backward and stops at another number, because the pieces of one object are added
  // one after another and so stand together at the end.
  for (int i = static_cast<int>(kept.size()) - 1; i >= 0; --i) {
    RyQCoordDataSubject *entry = kept.at(i);
    if (entry->getObjectNumber() != number)
      break;
    auto *line = qobject_cast<RyQLineData *>(entry);
    // The new piece may lie before or after a kept one. With 0 to 50 kept and 51 to 100 new, the
    // kept end and the new start are 1 apart, so the kept line is stretched to 0 to 100.
    if (line != nullptr && isNear(line->getStartPoint(), end)) {
      line->setPointsNoNotify(start, line->getEndPoint());
      joined = line;
      break;
    }
    if (line != nullptr && isNear(line->getEndPoint(), start)) {
      line->setPointsNoNotify(line->getStartPoint(), end);
      joined = line;
      break;
    }
  }
  if (joined != nullptr) {
    // This method takes over the clone: it is deleted when its extent went into another line, and
    // else put into the list. The caller must not use it afterwards.
    delete clone;
  } else {
    // The cast is unchecked, so callers may pass only a line.
    static_cast<RyQLineData *>(clone)->setPointsNoNotify(start, end);
    kept.append(clone);
  }
  // False in both cases, as further shapes may hold more of the same line.
  return false;
}

bool KwEMapInserter::checkInsertLineClipping(RyQCoordDataSubject *insertData,
                                             const RyQRect &rect, SubjectList &kept)
{
  auto *clone = qobject_cast<RyQLineData *>(sameNumberCopy(insertData));
  if (clone == nullptr)
    return false;
  // The clone is clipped in place and its number is kept for joining. The caller's object stays
  // untouched and can be tried against the next rectangle at its full length.
  const int result = RyQLineData::clipToRect(clone, rect);
  if (result == 0) {
    delete clone;
    return false;
  }
  if (result == 2) {
    // Wholly inside this rectangle, the line needs no joining and no further shape.
    kept.append(clone);
    return true;
  }
  return joinOrKeep(clone, clone->getStartPoint(), clone->getEndPoint(), kept);
}

void KwEMapInserter::checkClippingComplex(RyQCoordDataSubject *data,
                                          RyQCoordDataSubject *rotatedData, const RyQWMatrix &m,
                                          const RyQWMatrix &mInverse, const QPolygon &poly,
                                          SubjectList &added, SubjectList &gone)
{
  if (!RYQ_ASSERT(data != NULL))
    return;
  // Sorts by class as checkClipping does, with the tests made against a polygon. Here too, an
  // object of another class stays among the pieces.
  if (qobject_cast<RyQLineData *>(data) != nullptr)
    checkLineClippingComplex(data, rotatedData, m, mInverse, poly, added, gone);
  else if (qobject_cast<RyQPoseData *>(data) != nullptr)
    checkPoseClippingComplex(data, rotatedData, m, mInverse, poly, added, gone);
  else if (qobject_cast<RyQRectData *>(data) != nullptr)
    checkRectClippingComplex(data, rotatedData, m, mInverse, poly, added, gone);
}

void KwEMapInserter::checkPoseClippingComplex(RyQCoordDataSubject *data,
                                              RyQCoordDataSubject *rotatedData,
                                              const RyQWMatrix &, const RyQWMatrix &,
                                              const QPolygon &poly, SubjectList &,
                                              SubjectList &gone)
{
  if (!RYQ_ASSERT((data != NULL) && (rotatedData != NULL)))
    return;
  // The polygon itself is asked and not its bounds, whose corners can lie outside a turned
  // polygon.
  if (!RyQ::containsPoint(rotatedData->getPoint(0), poly))
    return;
  if (!data->getMapObjectName().isEmpty())
    qDebug("KwEMapInserter::checkPoseClippingComplex() %s is in poly, not re-adding",
           RyLog::escaped(qUtf8Printable(data->getMapObjectName())).c_str());
  gone.append(data);
}

void KwEMapInserter::checkRectClippingComplex(RyQCoordDataSubject *data,
                                              RyQCoordDataSubject *rotatedData,
                                              const RyQWMatrix &, const RyQWMatrix &,
                                              const QPolygon &poly, SubjectList &,
                                              SubjectList &gone)
{
  if (!RYQ_ASSERT((data != NULL) && (rotatedData != NULL)))
    return;
  const QPolygon corners = rotatedData->getPoints();
  // All corners must lie in this one polygon. A rectangle spread over two polygons is not dropped
  // by either of them and comes back whole.
  for (const QPoint &corner : corners)
    if (!RyQ::containsPoint(corner, poly))
      return;
  gone.append(data);
}

void KwEMapInserter::checkLineClippingComplex(RyQCoordDataSubject *data,
                                              RyQCoordDataSubject *rotatedData,
                                              const RyQWMatrix &, const RyQWMatrix &mInverse,
                                              const QPolygon &poly, SubjectList &added,
                                              SubjectList &gone)
{
  auto *line = qobject_cast<RyQLineData *>(rotatedData);
  if (!RYQ_ASSERT((data != NULL) && (line != NULL)))
    return;
  const QPointF s0 = line->getStartPoint();
  const QPointF e0 = line->getEndPoint();
  // The ends are clipped as doubles, since a slanted edge crosses a line between whole units. The
  // line object stays unchanged, so its own ends remain at hand for cutLine.
  double p0[2] = {s0.x(), s0.y()};
  double p1[2] = {e0.x(), e0.y()};
  const int result = RyQ::clipLineToPolygon(p0, p1, poly);
  if (result == 2)
    gone.append(data);
  else if (result == 1)
    cutLine(data, s0, e0, QPointF(p0[0], p0[1]), QPointF(p1[0], p1[1]), mInverse, added, gone);
}

bool KwEMapInserter::checkInsertClippingComplex(RyQCoordDataSubject *insertData,
                                                const QPolygon &poly, SubjectList &kept)
{
  if (!RYQ_ASSERT(insertData != NULL))
    return true;
  // As in checkInsertClipping, the result says whether the search over the shapes can stop.
  if (qobject_cast<RyQLineData *>(insertData) != nullptr)
    return checkInsertLineClippingComplex(insertData, poly, kept);
  if (qobject_cast<RyQPoseData *>(insertData) != nullptr)
    return checkInsertPoseClippingComplex(insertData, poly, kept);
  if (qobject_cast<RyQRectData *>(insertData) != nullptr)
    return checkInsertRectClippingComplex(insertData, poly, kept);
  return true;
}

bool KwEMapInserter::checkInsertPoseClippingComplex(RyQCoordDataSubject *insertData,
                                                    const QPolygon &poly, SubjectList &kept)
{
  // False lets the caller try the next polygon, as meeting this one's bounds does not mean lying
  // in it.
  if (!RyQ::containsPoint(insertData->getPoint(0), poly))
    return false;
  kept.append(sameNumberCopy(insertData));
  return true;
}

bool KwEMapInserter::checkInsertRectClippingComplex(RyQCoordDataSubject *insertData,
                                                    const QPolygon &poly, SubjectList &kept)
{
  const QPolygon corners = insertData->getPoints();
  // One corner inside brings the whole rectangle in, while an open one leaves only with all its
  // corners inside. At the region's border both can therefore stay in the merged map. A rectangle
  // that crosses a polygon without a corner in it is not taken.
  for (const QPoint &corner : corners)
    if (RyQ::containsPoint(corner, poly)) {
      kept.append(sameNumberCopy(insertData));
      return true;
    }
  return false;
}

bool KwEMapInserter::checkInsertLineClippingComplex(RyQCoordDataSubject *insertData,
                                                    const QPolygon &poly, SubjectList &kept)
{
  auto *clone = qobject_cast<RyQLineData *>(sameNumberCopy(insertData));
  if (clone == nullptr)
    return false;
  const QPoint start = clone->getStartPoint();
  const QPoint end = clone->getEndPoint();
  // The clipping works on these doubles and leaves the clone at full length. joinOrKeep sets the
  // shortened ends, on the clone or on the line that it joins.
  double p0[2] = {static_cast<double>(start.x()), static_cast<double>(start.y())};
  double p1[2] = {static_cast<double>(end.x()), static_cast<double>(end.y())};
  const int result = RyQ::clipLineToPolygon(p0, p1, poly);
  if (result == 0) {
    delete clone;
    return false;
  }
  if (result == 2) {
    kept.append(clone);
    return true;
  }
  // Cut points are truncated to whole units, 40.7 to 40. Pieces from neighbouring polygons may end
  // a unit apart because of this, which the tolerance in isNear bridges when they are joined.
  return joinOrKeep(clone, truncatedPoint(QPointF(p0[0], p0[1])),
                    truncatedPoint(QPointF(p1[0], p1[1])), kept);
}
