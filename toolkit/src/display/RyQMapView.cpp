/*
 * Shows a map in a widget and turns mouse, wheel and key input into signals. Zoom and centre live
 * in one zoom matrix; updateMatrices() joins it with the screen matrix and the rotation into the
 * view matrix and its inverse, which picking, mapping and painting use. A change of size, rotation
 * or zoom therefore has to be followed by updateMatrices(), mostly by way of setZoom(). Painting
 * goes through an off-screen buffer that is made anew when the size changes. Preferences supply
 * rotation, zoom limits and the first visibility of layers, and are created on demand.
 */
#include "RyQMapView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>
#include <QWheelEvent>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <cmath>

#include "RyQEnv.h"
#include "RyQMapRobot.h"
#include "RyQRobotData.h"
#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapItem.h"
#include "RyQMapTile.h"
#include "RyQMapViewToolTip.h"
#include "RyQMapViewUserPrefs.h"

namespace {

// The step between detail levels 3 and 2 in detailLevel(). setResolutionZooms() moves the other
// two steps but not this one.
const double FIXED_DETAIL_ZOOM = 0.06;
// Size in pixels that both sides of the view must pass before shown() is emitted.
const int SHOWN_MIN_SIZE = 50;
/// Grid lines closer than this on screen would fill the view; they are not
/// drawn one by one.
const double MIN_GRID_PIXELS = 2.0;

// A cosmetic pen keeps its width in pixels under the view transform. An ordinary pen of width 1
// would be scaled with the map, to a twentieth of a pixel at zoom 0.05.
QPen cosmeticPen(const QColor &color, int width = 1)
{
  QPen pen(color, width, Qt::SolidLine);
  pen.setCosmetic(true);
  return pen;
}

// Cuts the ends to whole map units towards zero, so 2000.5 becomes 2000 and -2000.5 becomes -2000.
// The grid loops in drawBuffer() depend on this to lose the fraction in their start value.
void drawMapLine(QPainter *painter, double x1, double y1, double x2, double y2)
{
  painter->drawLine(QLineF(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                           static_cast<int>(y2)));
}

} // namespace

RyQMapView::RyQMapView(RyQMap *map, QWidget *parent, const char *name, Qt::WindowFlags flags)
  : QWidget(parent, flags), RyQSystemEventFunctorImpl(this), myUserPrefs(nullptr)
{
  init(map, name);
}

RyQMapView::RyQMapView(RyQMap *map, RyQMapViewUserPrefs *prefs, QWidget *parent,
                       const char *name, Qt::WindowFlags flags)
  : QWidget(parent, flags), RyQSystemEventFunctorImpl(this), myUserPrefs(prefs)
{
  // myUserPrefs is already set here, so layers that setMap() finds read the given preferences
  // instead of causing new ones to be made. The signal is connected afterwards, and the present
  // values are taken over once by a direct call.
  init(map, name);
  if (myUserPrefs != nullptr) {
    connect(myUserPrefs, &RyQMapViewUserPrefs::prefsChanged, this,
            &RyQMapView::handlePrefsChanged);
    handlePrefsChanged();
  }
}

// Gives the plain fields their defaults before it calls setMap(), because setMap() may add layers,
// which may create preferences, which in turn may change the rotation and the zoom limits set
// here.
void RyQMapView::init(RyQMap *map, const char *name)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  myIsWorldMatrixSet = false;
  myIsDirectional = false;
  for (int i = 0; i < LINE_TYPE_COUNT; ++i) {
    myLineTypeShown[i] = false;
    myLineTypeColor[i] = QColor(Qt::lightGray);
  }
  myFrameColor = QColor(Qt::lightGray);
  myGridSize = 1000;
  myMinZoom = 0.0001;
  myMaxZoom = 10;
  myHighResStartZoom = 0.06;
  myFixedDetailZoom = FIXED_DETAIL_ZOOM;
  myMediumResStartZoom = 0.008;
  myUserDegreesRotated = 0;
  myDirectionalDegreesRotated = 0;
  myRotation = 0;
  myIsFocusFrameShown = true;
  myIsFrameShown = false;
  myIsKeyAutoRepeat = false;
  myIsShownEmitted = false;
  myIsWholeRepaintDone = false;
  myLastPickedPoint = QPoint(-1, -1);
  myLastMoveButton = Qt::NoButton;
  myLastMoveButtons = Qt::NoButton;
  myLastMoveModifiers = Qt::NoModifier;

  // Double-buffered: the view never erases itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::WheelFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  // Without tracking, Qt sends moves only while a button is held, and mouseMoveEvent() could not
  // follow the item under a hovering pointer.
  setMouseTracking(true);

  // updateScreenRect() makes the screen matrix, and the identity zoom matrix means zoom 1 with map
  // point (0, 0) in the centre. Both must be there before updateMatrices() combines them.
  updateScreenRect(size());
  myZoomMatrix = RyQWMatrix();
  updateMatrices();
  setMap(map);
  myToolTip.reset(new RyQMapViewToolTip(this));
}

RyQMapView::~RyQMapView()
{
  // The map knows this view since addView(); it must be told before the view is gone.
  if (myMap)
    myMap->removeView(this);
}

// ---- Map and preferences -------------------------------------------------------

void RyQMapView::setMap(RyQMap *map)
{
  // The remembered pick may belong to the old map, so it is dropped before the change.
  myLastPickedPoint = QPoint(-1, -1);
  myLastPickedItem = nullptr;
  if (myMap) {
    myMap->removeView(this);
    // Otherwise the old map could still add layers to this view through its signals.
    disconnect(myMap, nullptr, this, nullptr);
    myLayerVisible.clear();
    myLayerSelectable.clear();
  }
  myMap = map;
  // The default rotation comes from the map data, so the matrices depend on which map is set.
  updateMatrices();
  if (map != nullptr) {
    map->addView(this);
    connect(map, &RyQMap::mapDataSet, this, &RyQMapView::handleMapDataSet);
    connect(map, &RyQMap::layerAdded, this, &RyQMapView::handleLayerAdded);
    // The signal reports only layers added from now on; those the map already has are entered
    // here.
    const QList<int> ids = map->layerIds();
    for (int id : ids)
      handleLayerAdded(id);
  }
  if (!RyQEnv::getIt()->isShuttingDown())
    emit mapSet();
}

RyQMap *RyQMapView::map()
{
  return myMap;
}

RyQMapData *RyQMapView::mapData()
{
  return myMap ? myMap->mapData() : nullptr;
}

// The persistent flag counts only in the call that creates the object. That call can come from a
// mere layer query such as isLayerVisible(), and it applies the preferences at once, so it may
// change rotation and zoom limits. myUserPrefs has to be set before handlePrefsChanged(), which
// asserts it.
RyQMapViewUserPrefs *RyQMapView::userPrefs(bool persistent)
{
  if (myUserPrefs == nullptr) {
    myUserPrefs = new RyQMapViewUserPrefs(QString(), persistent, this, nullptr);
    connect(myUserPrefs, &RyQMapViewUserPrefs::prefsChanged, this,
            &RyQMapView::handlePrefsChanged);
    handlePrefsChanged();
  }
  return myUserPrefs;
}

// Passes on only the values that differ from the current ones. A setter may refuse a value outside
// its range, and then the old one stays in force.
void RyQMapView::handlePrefsChanged()
{
  if (!RYQ_ASSERT(myUserPrefs != NULL))
    return;
  bool isRotationChanged = false;
  if (myUserPrefs->isDirectional() != myIsDirectional) {
    setDirectional(myUserPrefs->isDirectional());
    isRotationChanged = true;
  }
  if (myUserPrefs->getUserDegreesRotated() != myUserDegreesRotated) {
    setUserDegreesRotated(myUserPrefs->getUserDegreesRotated());
    isRotationChanged = true;
  }
  if (myUserPrefs->getDirectionalDegreesRotated() != myDirectionalDegreesRotated) {
    setDirectionalDegreesRotated(myUserPrefs->getDirectionalDegreesRotated());
    isRotationChanged = true;
  }
  if (myUserPrefs->getMinZoom() != myMinZoom)
    setMinZoom(myUserPrefs->getMinZoom());
  if (myUserPrefs->getMaxZoom() != myMaxZoom)
    setMaxZoom(myUserPrefs->getMaxZoom());
  if (isRotationChanged)
    updateMatrices();
}

void RyQMapView::handleMapDataSet()
{
  updateMatrices();
}

void RyQMapView::handleLayerAdded(int layer)
{
  if (!RYQ_ASSERT(myMap != NULL))
    return;
  // An entry that exists already is kept, so a visibility chosen before the layer was added is not
  // overwritten by the preference.
  if (myLayerVisible.find(layer) == myLayerVisible.end())
    myLayerVisible[layer] = userPrefs(true)->isShowMapLayer(layer);
  if (myLayerSelectable.find(layer) == myLayerSelectable.end())
    myLayerSelectable[layer] = true;
}

// ---- Simple state ---------------------------------------------------------------

bool RyQMapView::isDirectional() { return myIsDirectional; }

RyQMapRobot *RyQMapView::trackedRobot() { return myTrackedRobot; }
double RyQMapView::rotation() { return myRotation; }
double RyQMapView::userDegreesRotated() { return myUserDegreesRotated; }
double RyQMapView::directionalDegreesRotated() { return myDirectionalDegreesRotated; }
// The zoom matrix leads from screen to map, so its scale is the inverse of the zoom. Zoom is
// pixels per map unit: at zoom 0.05 m11 is 20, which means 20 map units to a pixel.
double RyQMapView::zoom() { return 1.0 / myZoomMatrix.m11(); }
const RyQRect &RyQMapView::visibleMapRect() { return myVisibleMapRect; }
const RyQRect &RyQMapView::screenRect() { return myScreenRect; }
const RyQWMatrix &RyQMapView::screenToMapMatrix() { return myInverseViewMatrix; }
int RyQMapView::gridSize() { return myGridSize; }
bool RyQMapView::isFocusFrameShown() { return myIsFocusFrameShown; }
void RyQMapView::setFocusFrameShown(bool isShown) { myIsFocusFrameShown = isShown; }
bool RyQMapView::isFrameShown() { return myIsFrameShown; }
void RyQMapView::setFrameColor(const QColor &color) { myFrameColor = color; }
void RyQMapView::setFrameShown(bool isShown) { myIsFrameShown = isShown; }
RyQMapItem *RyQMapView::focusItem() { return myFocusItem; }
QSize RyQMapView::preferredSize() { return QSize(300, 300); }
QSize RyQMapView::minimumPreferredSize() { return QSize(100, 100); }
bool RyQMapView::isKeyAutoRepeat() { return myIsKeyAutoRepeat; }
double RyQMapView::minZoom() { return myMinZoom; }
double RyQMapView::maxZoom() { return myMaxZoom; }
double RyQMapView::highResStartZoom() { return myHighResStartZoom; }
double RyQMapView::mediumResStartZoom() { return myMediumResStartZoom; }
const RyQWMatrix &RyQMapView::worldMatrix() { return myWorldMatrix; }

bool RyQMapView::isLineTypeVisible(int type)
{
  // The type indexes a fixed array, so one out of range is answered with false and never used as
  // an index.
  if (!RYQ_ASSERT((type >=0) && (type < LINE_TYPE_COUNT)))
    return false;
  return myLineTypeShown[type];
}

QColor RyQMapView::lineTypeColor(int type)
{
  if (!RYQ_ASSERT((type >=0) && (type < LINE_TYPE_COUNT)))
    return QColor(Qt::gray);
  return myLineTypeColor[type];
}

void RyQMapView::setLineTypeVisible(int type, bool isVisible)
{
  if (!RYQ_ASSERT((type >=0) && (type < LINE_TYPE_COUNT)))
    return;
  myLineTypeShown[type] = isVisible;
}

void RyQMapView::setLineTypeColor(int type, const QColor &color)
{
  if (!RYQ_ASSERT((type >=0) && (type < LINE_TYPE_COUNT)))
    return;
  myLineTypeColor[type] = color;
}

bool RyQMapView::setGridSize(int s)
{
  // drawBuffer() divides by the grid size to find its first line and steps its loops by it, so
  // zero and negative values are refused and the old size stays.
  if (!RYQ_ASSERT(s > 0))
    return false;
  myGridSize = s;
  return true;
}

bool RyQMapView::setMinZoom(double z)
{
  // The range ends at 0.1, where the range of setMaxZoom() begins. The minimum therefore cannot
  // pass the maximum, though neither setter looks at the other value.
  if (z < 1e-7 || z > 0.1) {
    qDebug("RyQMapView::setMinZoom(%f) not valid", z);
    return false;
  }
  myMinZoom = z;
  return true;
}

bool RyQMapView::setMaxZoom(double z)
{
  if (z < 0.1 || z > 1000) {
    qDebug("RyQMapView::setMaxZoom(%f) not valid", z);
    return false;
  }
  myMaxZoom = z;
  return true;
}

bool RyQMapView::setResolutionZooms(double highResStartZoom, double mediumResStartZoom)
{
  // Both checks come before either assignment, so a refused pair leaves the old pair whole.
  // detailLevel() tests the medium step before the high one and needs it to be the smaller.
  if (!RYQ_ASSERT(mediumResStartZoom > 0))
    return false;
  if (!RYQ_ASSERT(highResStartZoom > mediumResStartZoom))
    return false;
  myHighResStartZoom = highResStartZoom;
  myMediumResStartZoom = mediumResStartZoom;
  return true;
}

void RyQMapView::setWorldMatrix(const RyQWMatrix &matrix)
{
  // The matrix and its inverse must change together, or mapFromScreen() would no longer undo
  // mapToScreen(). The view matrices do not contain the world matrix and need no update here.
  myWorldMatrix = matrix;
  myInverseWorldMatrix = RyQWMatrix(matrix.inverted());
  myIsWorldMatrixSet = true;
}

void RyQMapView::resetWorldMatrix()
{
  myWorldMatrix = RyQWMatrix();
  myInverseWorldMatrix = RyQWMatrix();
  myIsWorldMatrixSet = false;
}

// ---- Layers ---------------------------------------------------------------------

bool RyQMapView::isLayerVisible(int layer)
{
  auto it = myLayerVisible.find(layer);
  if (it != myLayerVisible.end())
    return it->second;
  // The preference is asked only while the layer has no entry; from then on the stored entry
  // decides.
  const bool isShown = userPrefs(true)->isShowMapLayer(layer);
  myLayerVisible[layer] = isShown;
  return isShown;
}

void RyQMapView::setLayerVisible(int layer, bool isVisible)
{
  if (!RYQ_ASSERT(layer > RyQ::NULL_LAYER_ID))
    return;
  // Read before the new value is stored, since the old state may still have to come from the
  // preferences. The signal goes out only if the two differ.
  const bool old = isLayerVisible(layer);
  myLayerVisible[layer] = isVisible;
  if (old == isVisible)
    return;
  if (RyQMap::isScanPointLayer(layer) || RyQMap::isScanLineLayer(layer))
    qDebug("RyQMapView::setLayerVisible(%i) = %i", layer, isVisible ? 1 : 0);
  emit layerVisibleChanged(layer, isVisible);
}

bool RyQMapView::isLayerSelectable(int layer)
{
  auto it = myLayerSelectable.find(layer);
  // A layer without an entry counts as selectable.
  return it == myLayerSelectable.end() || it->second;
}

void RyQMapView::setLayerSelectable(int layer, bool isSelectable)
{
  if (!RYQ_ASSERT(layer > RyQ::NULL_LAYER_ID))
    return;
  myLayerSelectable[layer] = isSelectable;
}

// ---- Matrices and mapping -----------------------------------------------------

void RyQMapView::updateScreenRect(const QSize &size)
{
  const int w = size.width();
  const int h = size.height();
  // Negative sizes are cut to 0. An empty pixmap is null too, so the warning is kept for sizes
  // that should have given a buffer. While the buffer is null, paintEvent() draws nothing.
  myBuffer = QPixmap(std::max(w, 0), std::max(h, 0));
  if (myBuffer.isNull() && w > 0 && h > 0) {
    qWarning("RyQMapView::updateScreenRect() not enough memory to complete the operation.");
    emit insufficientResources();
  }
  // Puts the origin in the middle of the view and turns y upwards. With a size of 300 by 200,
  // pixel (0, 0) becomes (-150, 100) and pixel (150, 100) becomes (0, 0).
  myScreenMatrix = RyQWMatrix(1, 0, 0, -1, -(w / 2), h / 2);
  myScreenRect = RyQRect(0, 0, w, h);
}

// Takes the user's angle or, in directional mode with an initialized robot, an angle from the
// robot's heading in its place. The map's default rotation is added to either one, and the sum is
// brought below 360: 300 with a default of 100 gives 400 and ends as 40.
void RyQMapView::updateRotation()
{
  RyQMapData *mapData = myMap ? myMap->mapData() : nullptr;
  const double defaultRotation = mapData != nullptr ? mapData->defaultRotation() : 0;
  RyQRobotData *robotData = myTrackedRobot ? myTrackedRobot->robotData() : nullptr;
  const bool isRobotValid = robotData != nullptr && robotData->isInitialized();
  const bool isFollowingHeading = myIsDirectional && isRobotValid;
  // An exact 0 lets updateMatrices() take its branch without rotation.
  if (myUserDegreesRotated == 0 && defaultRotation == 0 && !isFollowingHeading) {
    myRotation = 0;
    return;
  }
  double rotation = myUserDegreesRotated;
  // Both angles are cut to whole degrees for the remainder. With an offset of 0, heading 90 gives
  // 360 % 360 = 0 and heading 100 gives 370 % 360 = 10.
  if (isFollowingHeading) {
    // 270 more turns a robot heading straight up on the screen.
    rotation = (static_cast<int>(myDirectionalDegreesRotated) +
                static_cast<int>(robotData->heading()) + 270) %
               360;
  }
  if (mapData != nullptr)
    rotation += defaultRotation;
  while (rotation >= 360)
    rotation -= 360;
  myRotation = rotation;
}

// Follows the given robot, or none if it is null. A positive fitRatio is the least size in pixels
// for the robot's shorter side, and the view is only ever zoomed in to reach it: a side of 500 at
// zoom 0.02 covers 10 pixels, so a fitRatio of 40 gives scale 4 and zoom 0.08.
void RyQMapView::setTrackedRobot(RyQMapRobot *robot, double fitRatio)
{
  if (robot == myTrackedRobot.data())
    return;
  if (myTrackedRobot)
    disconnect(myTrackedRobot, nullptr, this, nullptr);
  myTrackedRobot = robot;
  if (robot != nullptr) {
    connect(robot, &RyQMapRobot::positionChanged, this, &RyQMapView::trackRobot);
    connect(robot, &QObject::destroyed, this, &RyQMapView::trackRobotDestroyed);
    double scale = 1;
    if (fitRatio > 0) {
      const double size = std::min(robot->robotWidth(), robot->robotLength()) * zoom();
      if (fitRatio > size && size > 0)
        scale = fitRatio / size;
    }
    centerOn(robot->position());
    if (scale != 1)
      setScale(center(), scale);
  }
  // With a null robot centerOn() has not run, and the heading of the former robot must still be
  // taken out of the rotation.
  updateMatrices();
  emit trackingRobotChanged();
}

void RyQMapView::trackRobot()
{
  RyQMapRobot *robot = myTrackedRobot;
  RyQRobotData *robotData = robot != nullptr ? robot->robotData() : nullptr;
  if (robotData == nullptr || !robotData->isInitialized())
    return;
  // The middle of the bounding rectangle, with the far edges counted as part of it: edges 0 and 99
  // give 50.
  const RyQRect &b = robot->boundingRect();
  const QPointF p(b.left() + (b.right() - b.left() + 1) * 0.5,
                  b.top() + (b.bottom() - b.top() + 1) * 0.5);
  // A robot outside the visible part is brought to the centre in one step, not by halves as below.
  if (!myVisibleMapRect.contains(p.x(), p.y())) {
    centerOn(p);
    return;
  }
  const QPointF c = center();
  const QPointF d = c - p;
  // Small moves within 10 map units of the centre leave the view still. In directional mode the
  // view goes on, because centerOn() also takes the new heading into the rotation.
  if (!myIsDirectional && std::abs(d.x()) <= 10 && std::abs(d.y()) <= 10)
    return;
  // Goes half of the way at each position change. With the centre at x = 1000 and the robot at
  // 800, the new centre is 900, then 850 if the robot stays there.
  centerOn(c - d / 2);
}

void RyQMapView::trackRobotDestroyed()
{
  if (!RyQEnv::getIt()->isShuttingDown())
    emit trackingRobotChanged();
}

// Rebuilds what is derived from the screen matrix, the zoom matrix and the rotation. The inverse
// view matrix is made first, as screen matrix and then zoom matrix, and the view matrix is its
// inverse.
void RyQMapView::updateMatrices()
{
  const double oldRotation = myRotation;
  updateRotation();
  if (myRotation == 0) {
    myInverseViewMatrix = RyQWMatrix(myScreenMatrix * myZoomMatrix);
  } else {
    // Only the scale is turned, while dx and dy are taken over unchanged. They hold the map point
    // in the middle of the view, so center() is right at any rotation.
    RyQWMatrix scale(myZoomMatrix.m11(), myZoomMatrix.m12(), myZoomMatrix.m21(),
                     myZoomMatrix.m22(), 0, 0);
    RyQWMatrix rotated(scale);
    rotated.rotate(myRotation);
    myRotatedZoomMatrix = RyQWMatrix(rotated.m11(), rotated.m12(), rotated.m21(), rotated.m22(),
                                     myZoomMatrix.dx(), myZoomMatrix.dy());
    myInverseViewMatrix = RyQWMatrix(myScreenMatrix * myRotatedZoomMatrix);
  }
  myViewMatrix = RyQWMatrix(myInverseViewMatrix.inverted());
  // An upright rectangle around the whole view. When the view is turned by other than quarters, it
  // also covers map parts beyond the corners of the widget.
  myVisibleMapRect = myInverseViewMatrix.mapRect(myScreenRect);
  // The same pixel may now lie over another item, so itemAt() must not answer from its last pick.
  myLastPickedPoint = QPoint(-1, -1);
  // Emitted last, so that slots already find the new matrices.
  if (myRotation != oldRotation)
    emit rotationChanged(myRotation);
}

QPointF RyQMapView::mapToScreen(const QPointF &point)
{
  // Two stages: the world matrix first, then the view matrix. mapFromScreen() undoes them in
  // reverse order. center() and visibleMapRect() lie between the stages, with the world matrix
  // already applied.
  return myViewMatrix.map(myWorldMatrix.map(point));
}

RyQRect RyQMapView::mapToScreen(const RyQRect &rect)
{
  return myViewMatrix.mapRect(myWorldMatrix.mapRect(rect));
}

QPointF RyQMapView::mapFromScreen(const QPointF &point)
{
  return myInverseWorldMatrix.map(myInverseViewMatrix.map(point));
}

RyQRect RyQMapView::mapFromScreen(const RyQRect &rect)
{
  return myInverseWorldMatrix.mapRect(myInverseViewMatrix.mapRect(rect));
}

QPointF RyQMapView::center()
{
  return QPointF(myZoomMatrix.dx(), myZoomMatrix.dy());
}

// Returns 1 for the finest level up to 4 for the coarsest. With the defaults, zoom 0.005 gives 4,
// 0.03 gives 3 and 0.06 gives 1; level 2 appears only when the high resolution step is set above
// 0.06.
int RyQMapView::detailLevel(double z)
{
  if (z < myMediumResStartZoom)
    return 4;
  if (z < myFixedDetailZoom)
    return 3;
  if (z < myHighResStartZoom)
    return 2;
  return 1;
}

// ---- View changes --------------------------------------------------------------

void RyQMapView::setZoom(const QPointF &c, double newZoom)
{
  if (!RYQ_ASSERT(newZoom > 0))
    return;
  // A zoom beyond these fixed limits is dropped without a signal and the view stays as it is. The
  // adjustable minZoom() and maxZoom() are not consulted here.
  if (newZoom < ZOOM_LOWER_LIMIT || newZoom > ZOOM_UPPER_LIMIT)
    return;
  myZoomMatrix = RyQWMatrix(1 / newZoom, 0, 0, 1 / newZoom, c.x(), c.y());
  updateMatrices();
  // Slots are told after the matrices are ready. The repaint is only scheduled by update() and
  // happens later in paintEvent().
  emit viewChanged(c.x(), c.y(), zoom());
  QWidget::update();
}

void RyQMapView::centerOn(const QPointF &point)
{
  setZoom(point, zoom());
}

void RyQMapView::setScale(const QPointF &point, double scale)
{
  if (!RYQ_ASSERT(scale > 0))
    return;
  const QPointF c = center();
  const double z = zoom();
  // The centre moves towards the point by the part (scale - 1) of their distance: a tenth of the
  // way at scale 1.1, all of it at scale 2, and away from the point below 1. If the point is the
  // centre itself, only the zoom changes.
  setZoom(c + (scale - 1) * (point - c), z * scale);
}

// Without rotation, directions 0 to 3 move the view right, up, left and down, by the given
// fraction of the visible width or height.
void RyQMapView::pan(int direction, double fraction)
{
  // Adds the full quarter turns so that directions stay tied to the screen. At 90 degrees this is
  // 450 / 90 = 5, and direction 0 becomes case 1, a move along map y. At 45 degrees it is 4, and
  // nothing shifts.
  const int quarter = (static_cast<int>(myRotation) + 360) / 90;
  const int k = (direction + quarter) % 4;
  const RyQRect &v = myVisibleMapRect;
  QPointF move;
  switch (k) {
  case 0:
    move = QPointF((v.right() - v.left() + 1) * fraction, 0);
    break;
  case 1:
    move = QPointF(0, (v.bottom() - v.top() + 1) * fraction);
    break;
  case 2:
    move = QPointF(-(v.right() - v.left() + 1) * fraction, 0);
    break;
  case 3:
    move = QPointF(0, -(v.bottom() - v.top() + 1) * fraction);
    break;
  default:
    break;
  }
  centerOn(center() + move);
}

// Centres the rectangle and picks the zoom at which it fits. A ratio below 1 leaves a margin. For
// an extent of 1000 by 500 in a screen area of 500 by 400 the factors are 0.5 and 0.8; the smaller
// one fits both ways, and a ratio of 0.9 makes it 0.45.
void RyQMapView::moveAround(const RyQRect &rect, double ratio)
{
  if (!RYQ_ASSERT(ratio > 0))
    return;
  const double l = rect.left();
  const double t = rect.top();
  const double r = rect.right();
  const double b = rect.bottom();
  if (l == r || t == b) {
    qDebug("RyQMapView::moveAround() cannot move around an empty rect");
    return;
  }
  const RyQRect &s = myScreenRect;
  // At any rotation the whole turned rectangle fits, not only its middle.
  const QSizeF extent = turnedExtent(r - l + 1, b - t + 1, myRotation);
  const double sx = (s.right() - s.left() + 1) / extent.width();
  const double sy = (s.bottom() - s.top() + 1) / extent.height();
  setZoom(QPointF(l + (r - l + 1) * 0.5, t + (b - t + 1) * 0.5), std::min(sx, sy) * ratio);
}

// Size of the upright box around a rectangle turned by the given angle. A box of 100 by 50 becomes
// 50 by 100 at 90 degrees and about 106 by 106 at 45. Negative angles are first brought into 0 to
// 360, so -90 counts as 270.
QSizeF RyQMapView::turnedExtent(double width, double height, double degrees)
{
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0)
    turn += 360.0;
  // The quarters are taken exactly: a cosine of 90 degrees is not quite 0
  // in floating point, and the sides would grow by a hair.
  const double quarters = turn / 90.0;
  if (quarters == std::floor(quarters))
    return static_cast<int>(quarters) % 2 == 0 ? QSizeF(width, height) : QSizeF(height, width);
  const double radians = turn * 3.14159265358979323846 / 180.0;
  const double c = std::abs(std::cos(radians));
  const double s = std::abs(std::sin(radians));
  return QSizeF(width * c + height * s, width * s + height * c);
}

void RyQMapView::setUserDegreesRotated(double degrees)
{
  if (!RYQ_ASSERT(degrees >= 0))
    return;
  if (degrees == myUserDegreesRotated)
    return;
  myUserDegreesRotated = degrees;
  // Centre and zoom stay the same; the call serves to rebuild the matrices, emit viewChanged() and
  // schedule a repaint.
  setZoom(center(), zoom());
}

void RyQMapView::setDirectionalDegreesRotated(double degrees)
{
  if (!RYQ_ASSERT(degrees >= 0))
    return;
  if (degrees == myDirectionalDegreesRotated)
    return;
  myDirectionalDegreesRotated = degrees;
  setZoom(center(), zoom());
}

void RyQMapView::setDirectional(bool isDirectional)
{
  if (isDirectional == myIsDirectional)
    return;
  myIsDirectional = isDirectional;
  updateMatrices();
}

// ---- Picking and focus ------------------------------------------------------------

RyQMapItem *RyQMapView::itemAt(const QPoint &point, int tolerance, bool selectableOnly)
{
  // Repeated questions about one pixel, as from a resting pointer, are answered without searching
  // the map. setMap() and updateMatrices() reset the point to end this.
  if (point == myLastPickedPoint)
    return myLastPickedItem.data();
  myLastPickedPoint = point;
  RyQMapItem *result = nullptr;
  if (myMap) {
    // The tolerance is in pixels and widens the point to a square, which is then mapped, so the
    // reach on the screen is the same at any zoom.
    RyQRect screenArea(point.x() - tolerance, point.y() - tolerance, point.x() + tolerance,
                       point.y() + tolerance);
    result = myMap->findItemAt(this, mapFromScreen(screenArea), selectableOnly, false);
  }
  RyQMapCoordItem *coordItem = qobject_cast<RyQMapCoordItem *>(result);
  // A tooltip on display belongs to the item picked before, so it is hidden as soon as the pick
  // changes.
  if (coordItem != myLastPickedItem.data()) {
    QToolTip::hideText();
    myLastPickedItem = coordItem;
  }
  return result;
}

void RyQMapView::setFocusItem(RyQMapItem *item)
{
  if (item == myFocusItem.data())
    return;
  if (myFocusItem) {
    myFocusItem->setFocused(false);
    myFocusItem->update();
  }
  myFocusItem = item;
  // The item is marked as focused only while the view has the keyboard focus. Otherwise
  // focusInEvent() marks it later.
  if (item != nullptr && hasFocus()) {
    item->setFocused(true);
    item->update();
  }
}

void RyQMapView::setPaletteBackgroundColor(const QColor &color)
{
  QPalette pal = palette();
  pal.setColor(backgroundRole(), color);
  setPalette(pal);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

// ---- Events -------------------------------------------------------------------------

bool RyQMapView::event(QEvent *event)
{
  if (event->type() == QEvent::ToolTip) {
    QHelpEvent *help = static_cast<QHelpEvent *>(event);
    // An ignored event tells Qt that there is no tip at this place. Either way the event has been
    // dealt with and true is returned.
    if (!myToolTip->maybeTip(help->pos()))
      event->ignore();
    return true;
  }
  return QWidget::event(event);
}

// Keeps the pointer's last position and the set of buttons that were pressed here and not yet
// released, for releaseLostButtons() to compare with later moves.
void RyQMapView::trackMouse(QMouseEvent *event)
{
  myLastMousePos = event->position();
  myLastMouseGlobalPos = event->globalPosition();
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
    myHeldButtons |= event->button();
  else if (event->type() == QEvent::MouseButtonRelease)
    myHeldButtons &= ~event->button();
}

// Emits the releases that never arrived. If the left button is held by our record but a move
// reports no buttons, the left bit remains in the difference and mouseReleased() is emitted for
// it, at the last known position.
void RyQMapView::releaseLostButtons(QMouseEvent *move)
{
  if (myIsResendingMove || (myHeldButtons & ~move->buttons()) == Qt::NoButton)
    return;
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                 Qt::BackButton, Qt::ForwardButton}) {
    if (!(myHeldButtons & button) || (move->buttons() & button))
      continue;
    // Taken out before the event is built, since a release event lists only the buttons that are
    // still down.
    myHeldButtons &= ~button;
    QMouseEvent release(QEvent::MouseButtonRelease, myLastMousePos, myLastMouseGlobalPos,
                        button, myHeldButtons, move->modifiers());
    emit mouseReleased(myLastMousePos.toPoint(), RyQKeys::mouseState(&release),
                       RyQKeys::mouseButton(&release));
  }
  // Buttons the toolkit does not name.
  myHeldButtons &= move->buttons();
}

void RyQMapView::mousePressEvent(QMouseEvent *event)
{
  trackMouse(event);
  // By default QWidget ignores the event, which lets it travel on to the parent widget as well.
  // The signal is emitted in any case.
  QWidget::mousePressEvent(event);
  emit mousePressed(event->position().toPoint(), RyQKeys::mouseState(event),
                    RyQKeys::mouseButton(event));
}

void RyQMapView::mouseReleaseEvent(QMouseEvent *event)
{
  trackMouse(event);
  QWidget::mouseReleaseEvent(event);
  emit mouseReleased(event->position().toPoint(), RyQKeys::mouseState(event),
                     RyQKeys::mouseButton(event));
}

void RyQMapView::mouseDoubleClickEvent(QMouseEvent *event)
{
  trackMouse(event);
  QWidget::mouseDoubleClickEvent(event);
  emit mouseDoubleClicked(event->position().toPoint(), RyQKeys::mouseState(event),
                          RyQKeys::mouseButton(event));
}

void RyQMapView::mouseMoveEvent(QMouseEvent *event)
{
  // Has to come before the positions are overwritten, because a missed release is reported where
  // the pointer was last seen, not where it is now.
  releaseLostButtons(event);
  myLastMousePos = event->position();
  myLastMouseGlobalPos = event->globalPosition();
  myLastMovePos = event->position();
  myLastMoveGlobalPos = event->globalPosition();
  myLastMoveButton = event->button();
  myLastMoveButtons = event->buttons();
  myLastMoveModifiers = event->modifiers();
  QWidget::mouseMoveEvent(event);
  // The result is not needed; the call renews the remembered pick and hides a tooltip that no
  // longer fits.
  itemAt(event->position().toPoint(), 2, true);
  emit mouseMoved(event->position().toPoint(), RyQKeys::mouseState(event),
                  RyQKeys::mouseButton(event));
}

// Repeats the last move without the mouse having moved, so that picking and mouseMoved() listeners
// catch up, for example after the map has shifted under the pointer.
void RyQMapView::resendLastMouseMove()
{
  QMouseEvent move(QEvent::MouseMove, myLastMovePos, myLastMoveGlobalPos, myLastMoveButton,
                   myLastMoveButtons, myLastMoveModifiers);
  // The buttons of that move may be older than the last press.
  myIsResendingMove = true;
  // sendEvent() returns only after the event has been handled, so the flag covers just this move
  // and the event may live on the stack.
  QCoreApplication::sendEvent(this, &move);
  myIsResendingMove = false;
}

// WheelFocus is made of several policy bits, so the whole mask is compared; a plain test for any
// bit would also accept a view that takes focus by click or tab only.
void RyQMapView::wheelEvent(QWheelEvent *event)
{
  // A wheel turned over the view is meant for it: the view takes the
  // focus its policy asks for on the wheel, as a click would give it.
  // Its window need not be the active one for that (an X display without
  // a window manager activates a window only on a click); the view is
  // then the one that gets the keys once it is.
  if ((focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && !hasFocus())
    setFocus(Qt::MouseFocusReason);
  QWidget::wheelEvent(event);
  emit wheeled(event->position().toPoint(), RyQKeys::wheelState(event),
               RyQKeys::wheelDelta(event));
}

void RyQMapView::keyPressEvent(QKeyEvent *event)
{
  QWidget::keyPressEvent(event);
  // Stored before the signal, so that a slot of keyPressed() can ask isKeyAutoRepeat() about this
  // very key.
  myIsKeyAutoRepeat = event->isAutoRepeat();
  emit keyPressed(event->text(), RyQKeys::keyState(event), RyQKeys::key(event));
}

void RyQMapView::keyReleaseEvent(QKeyEvent *event)
{
  QWidget::keyReleaseEvent(event);
  myIsKeyAutoRepeat = event->isAutoRepeat();
  emit keyReleased(event->text(), RyQKeys::keyState(event), RyQKeys::key(event));
}

void RyQMapView::focusInEvent(QFocusEvent *event)
{
  QWidget::focusInEvent(event);
  // Also covers an item that setFocusItem() chose while the view was without focus.
  if (myFocusItem)
    myFocusItem->setFocused(true);
  emit focusChanged(true);
}

void RyQMapView::focusOutEvent(QFocusEvent *event)
{
  QWidget::focusOutEvent(event);
  if (myFocusItem)
    myFocusItem->setFocused(false);
  emit focusChanged(false);
}

void RyQMapView::enterEvent(QEnterEvent *event)
{
  QWidget::enterEvent(event);
  emit mouseEntered();
}

void RyQMapView::leaveEvent(QEvent *event)
{
  QWidget::leaveEvent(event);
  emit mouseLeft();
}

void RyQMapView::showEvent(QShowEvent *event)
{
  QWidget::showEvent(event);
  // shown() is emitted once in the life of the view. If the view is still too small at this point,
  // resizeEvent() emits it when the size is reached.
  if (!myIsShownEmitted && myScreenRect.right() - myScreenRect.left() + 1 > SHOWN_MIN_SIZE &&
      myScreenRect.bottom() - myScreenRect.top() + 1 > SHOWN_MIN_SIZE) {
    myIsShownEmitted = true;
    emit shown();
  }
}

void RyQMapView::resizeEvent(QResizeEvent *event)
{
  const QPointF c = center();
  const double z = zoom();
  // Must be read before updateScreenRect() replaces the old screen rectangle.
  const bool wasSmall = myScreenRect.right() - myScreenRect.left() + 1 <= SHOWN_MIN_SIZE ||
                        myScreenRect.bottom() - myScreenRect.top() + 1 <= SHOWN_MIN_SIZE;
  const QSize newSize = event->size();
  const bool isEmitShown = !myIsShownEmitted && wasSmall && newSize.width() > SHOWN_MIN_SIZE &&
                           newSize.height() > SHOWN_MIN_SIZE;
  updateScreenRect(newSize);
  // The old centre and zoom are kept, so a larger view shows more of the map instead of magnifying
  // it. The call also rebuilds the matrices for the new screen matrix.
  setZoom(c, z);
  QWidget::update();
  QWidget::resizeEvent(event);
  // A resize before the view is visible leaves the signal to showEvent().
  if (isEmitShown && isVisible()) {
    myIsShownEmitted = true;
    emit shown();
  }
  emit resized(newSize.width(), newSize.height());
}

// ---- Painting -------------------------------------------------------------------------

void RyQMapView::paintEvent(QPaintEvent *event)
{
  if (!myMap || myBuffer.isNull())
    return;
  QRect screenArea;
  RyQRect mapArea;
  // A valid rectangle is redrawn each time. Without one the whole view is drawn, but only once
  // until a valid rectangle comes in again.
  if (event->rect().isValid()) {
    myIsWholeRepaintDone = false;
    screenArea = event->rect().normalized();
    // QRect::right() is the last pixel inside, 99 for a width of 100 from 0, so 1 is added to
    // reach the outer edge.
    mapArea = myInverseViewMatrix.mapRect(
        RyQRect(screenArea.left(), screenArea.top(), screenArea.right() + 1, screenArea.bottom() + 1));
  } else {
    if (myIsWholeRepaintDone)
      return;
    myIsWholeRepaintDone = true;
    screenArea = QRect(0, 0, width(), height());
    mapArea = myVisibleMapRect;
  }
  drawBuffer(screenArea, mapArea);
  QPainter widgetPainter(this);
  // Buffer and widget share their coordinates, so the same rectangle serves as target and source,
  // and only the part just redrawn is copied.
  widgetPainter.drawPixmap(screenArea, myBuffer, screenArea);
}

// Draws each axis as two halves that meet at (0, 0). In map coordinates bottom() is the largest y,
// which the view matrix puts at the upper end of the screen.
void RyQMapView::drawOriginLines(QPainter *painter, const RyQRect &v, const QColor &positive,
                                 const QColor &negative)
{
  painter->setPen(cosmeticPen(positive));
  drawMapLine(painter, 0, 0, 0, v.bottom());
  drawMapLine(painter, 0, 0, v.right(), 0);
  painter->setPen(cosmeticPen(negative));
  drawMapLine(painter, 0, v.top(), 0, 0);
  drawMapLine(painter, v.left(), 0, 0, 0);
}

// Draws from back to front: background, centre, origin and grid lines, the map, the origin lines
// meant to lie on top, and last the frames.
void RyQMapView::drawBuffer(const QRect &screenArea, const RyQRect &mapArea)
{
  QPainter painter(&myBuffer);
  painter.setFont(font());
  // Clip and background are given in pixels and must therefore come before the view transform is
  // set.
  painter.setClipRect(screenArea);
  painter.fillRect(screenArea, palette().color(backgroundRole()));
  painter.setWorldTransform(myViewMatrix);

  const RyQRect &v = myVisibleMapRect;
  if (myLineTypeShown[LINE_TYPE_CENTER]) {
    // The line colours are taken by fixed index: 0 for the origin lines, 1 for their negative
    // halves, 2 for the centre and 3 for the grid.
    painter.setPen(cosmeticPen(myLineTypeColor[2]));
    const double cx = static_cast<int>(v.left() + (v.right() - v.left() + 1) * 0.5);
    const double cy = static_cast<int>(v.top() + (v.bottom() - v.top() + 1) * 0.5);
    drawMapLine(&painter, cx, v.top(), cx, v.bottom());
    drawMapLine(&painter, v.left(), cy, v.right(), cy);
  }
  if (myLineTypeShown[LINE_TYPE_ORIGIN])
    drawOriginLines(&painter, v, myLineTypeColor[0], myLineTypeColor[0]);
  if (myLineTypeShown[LINE_TYPE_SIGNED_ORIGIN])
    drawOriginLines(&painter, v, myLineTypeColor[0], myLineTypeColor[1]);
  // With a grid of 1000 the lines are drawn from zoom 0.002 upwards, where they are 2 pixels
  // apart.
  if (myLineTypeShown[LINE_TYPE_GRID] && myGridSize > 0 &&
      myGridSize * zoom() >= MIN_GRID_PIXELS) {
    painter.setPen(cosmeticPen(myLineTypeColor[3]));
    const double g = myGridSize;
    // The remainder leads to a multiple of the grid size: 2350 - 350 gives 2000. For negative
    // values the remainder is negative too, so -2350 + 350 gives -2000, the first line inside the
    // view.
    for (double y = v.top() - (static_cast<int>(v.top()) % myGridSize); y <= v.bottom(); y += g)
      drawMapLine(&painter, v.left(), y, v.right(), y);
    for (double x = v.left() - (static_cast<int>(v.left()) % myGridSize); x <= v.right(); x += g)
      drawMapLine(&painter, x, v.top(), x, v.bottom());
  }

  const int level = detailLevel(zoom());
  RyQMapTile::startStats();
  myMap->draw(this, mapArea, &painter, level);
  RyQMapTile::endStats();

  if (myLineTypeShown[LINE_TYPE_ORIGIN_ON_TOP])
    drawOriginLines(&painter, v, myLineTypeColor[0], myLineTypeColor[0]);

  // Back to pixels, so that the frames follow the edges of the widget whatever the zoom or
  // rotation.
  painter.setWorldTransform(QTransform());
  const int w = width();
  const int h = height();
  const bool isFocusShown = myIsFocusFrameShown && hasFocus();
  if (myIsFrameShown) {
    // With focus the frame is 5 pixels wide and the highlight drawn over it covers the outer 3, so
    // 2 pixels of the frame colour stay visible inside.
    const int penWidth = isFocusShown ? 5 : 3;
    painter.setPen(QPen(myFrameColor, penWidth, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so the rectangle is moved in by half the width, 5 / 2 = 2, to
    // keep the stroke within the widget.
    painter.drawRect(penWidth / 2, penWidth / 2, w - penWidth + 1, h - penWidth + 1);
  }
  if (isFocusShown) {
    painter.setPen(QPen(QApplication::palette().color(QPalette::Active, QPalette::Highlight), 3,
                        Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(1, 1, w - 2, h - 2);
  }
}
