#ifndef RYQDISPLAYTESTSUPPORT_H
#define RYQDISPLAYTESTSUPPORT_H

// Small items, subjects and map data for the display tests: a subject that
// holds a list of points, an item that fills the bounding box of its
// subject's points, a map that records the areas it is asked to repaint,
// and a way to render a view into an image.

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QPolygon>
#include <utility>
#include <vector>

#include "RyQCoordDataSubject.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQNullableString.h"

class RyQTestSubject : public RyQCoordDataSubject
{
public:
  explicit RyQTestSubject(const std::vector<QPoint> &points = {}, int robotId = 0)
    : RyQCoordDataSubject(robotId, false)
  {
    myPoints = points;
  }
  void setTestPoints(const std::vector<QPoint> &points)
  {
    lock();
    myPoints = points;
    unlock();
    emitDataChanged();
  }
  RyQCoordDataSubject *clone() override
  {
    RyQTestSubject *copy = new RyQTestSubject({}, myRobotId);
    copyDataTo(copy);
    return copy;
  }
};

/// Fills the bounding box of its subject's points with its colour.
class RyQTestRectItem : public RyQMapCoordItem
{
public:
  RyQTestRectItem(RyQCoordDataSubject *subject, RyQMap *map = nullptr, int layer = 0,
                  bool trackOnlyWhileVisible = false)
    : RyQMapCoordItem(subject, nullptr, map, layer, trackOnlyWhileVisible)
  {
    connectSubject();
  }
  const RyQRect &computeBoundingRect() override
  {
    if (!myPoints.isEmpty()) {
      const QRect r = myPoints.boundingRect();
      myBoundingRect = RyQRect(r.left(), r.top(), r.right(), r.bottom());
    }
    return myBoundingRect;
  }
  void updateFromSubject() override
  {
    if (mySubject != nullptr)
      myPoints = mySubject->getPoints();
    ++myUpdateCount;
  }
  void draw(RyQMapView *, const RyQRect &, QPainter *painter, int level) override
  {
    ++myDrawCount;
    myLastLevel = level;
    painter->setPen(Qt::NoPen);
    painter->setBrush(color());
    const RyQRect &b = myBoundingRect;
    painter->drawRect(QRectF(b.left(), b.top(), b.right() - b.left(), b.bottom() - b.top()));
  }
  void drawAlt(RyQMapView *, const RyQRect &, QPainter *, int) override { ++myAltDrawCount; }
  bool isDrawnOnTop() override { return myIsOnTop; }
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override
  {
    if (subject == nullptr && mySubject != nullptr)
      subject = mySubject->clone();
    RyQTestRectItem *copy = new RyQTestRectItem(subject, nullptr, myLayer);
    copyStateTo(copy);
    copy->setColor(color());
    return copy;
  }
  void setBounds(const RyQRect &r) { myBoundingRect = r; }

  QPolygon myPoints;
  int myUpdateCount = 0;
  int myDrawCount = 0;
  int myAltDrawCount = 0;
  int myLastLevel = -1;
  bool myIsOnTop = false;
};

/// Records the areas it is asked to repaint instead of repainting them.
class RyQRecordingMap : public RyQMap
{
public:
  using RyQMap::RyQMap;
  void updateRect(const RyQRect &rect) override
  {
    if (myIsRecording)
      myUpdates.push_back(rect);
    RyQMap::updateRect(rect);
  }
  void repaintRect(const RyQRect &rect) override
  {
    myRepaints.push_back(rect);
    RyQMap::repaintRect(rect);
  }
  std::vector<RyQRect> myUpdates;
  std::vector<RyQRect> myRepaints;
  bool myIsRecording = true;
};

/// Map data with one scan per entry; bounds from the points unless given.
inline RyQMapData *makeMapData(const std::vector<std::pair<QString, std::vector<QPoint>>> &scans,
                               int resolution = 0, bool isInitialized = true)
{
  RyQMapData *mapData = new RyQMapData(RyQNullableString(QString("test.map")), nullptr);
  mapData->lock();
  std::list<std::string> names;
  for (const auto &scan : scans)
    names.push_back(scan.first.toStdString());
  for (const auto &scan : scans)
    mapData->addScanType(scan.first);
  for (const auto &scan : scans) {
    const QByteArray name = scan.first.toLatin1();
    mapData->setNumPoints(static_cast<int>(scan.second.size()), name.constData());
    QRect bounds;
    for (const QPoint &p : scan.second) {
      mapData->appendScanPoint(p, name.constData());
      bounds = bounds.isNull() ? QRect(p, p) : bounds.united(QRect(p, p));
    }
    mapData->setMinPos(bounds.topLeft(), name.constData());
    mapData->setMaxPos(bounds.bottomRight(), name.constData());
    mapData->setResolution(resolution, name.constData());
  }
  mapData->unlock();
  if (isInitialized)
    mapData->setInitialized(true);
  return mapData;
}

/// A view of the map at 1 pixel per millimetre centred on the point.
inline RyQMapView *makeView(RyQMap *map, RyQMapViewUserPrefs *prefs, int width = 200,
                            int height = 200, QPointF center = QPointF(0, 0), double zoom = 1)
{
  RyQMapView *view = new RyQMapView(map, prefs);
  view->resize(width, height);
  view->setPaletteBackgroundColor(Qt::white);
  QResizeEvent resize(QSize(width, height), QSize(0, 0));
  QCoreApplication::sendEvent(view, &resize);
  view->setZoom(center, zoom);
  return view;
}

inline QImage renderView(RyQMapView *view)
{
  return view->grab().toImage();
}

/// The colour of the pixel that shows the map point.
inline QColor pixelAt(RyQMapView *view, const QImage &image, double x, double y)
{
  const QPointF s = view->mapToScreen(QPointF(x, y));
  return image.pixelColor(static_cast<int>(s.x()), static_cast<int>(s.y()));
}

#endif // RYQDISPLAYTESTSUPPORT_H
