#ifndef KWEMAPROTATIONDECORATOR_H
#define KWEMAPROTATIONDECORATOR_H

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <memory>

#include "KwEMapCoordItemDecorator.h"

/// A decorator that adds a rotation handle to its corner handles: a small
/// square on the object's centre with an arm and an arrowhead pointing
/// along the object's rotation.  A press on the arrowhead selects the
/// rotation handle (selected handle 0).
class KwEMapRotationDecorator : public KwEMapCoordItemDecorator
{
  Q_OBJECT

public:
  KwEMapRotationDecorator(int handleCount, RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs,
                          RyQMap *map = nullptr, int layer = 0);
  ~KwEMapRotationDecorator() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  bool isDrawnIn(const RyQRect &rect, RyQMapView *view) override;

  virtual void setRotationCenter(const QPoint &center);
  virtual void setRotationAngle(double angle);
  /// The decorated object's extent.
  virtual RyQRect itemBounds() = 0;
  /// The object's smaller side, which bounds the arm's length.
  virtual double minItemSide() = 0;
  /// The rotator for a press on the rotation handle, or the resizer made
  /// ready for the corner under the rectangle; none when there is none.
  RyQMapCoordItemUpdater *createUpdater(const RyQRect &pickRect) override;
  /// The updater of the corner handles; none here.
  virtual RyQMapCoordItemUpdater *createResizer() = 0;
  /// The updater of the rotation handle.
  virtual RyQMapCoordItemUpdater *createRotator() = 0;
  /// Gets the resizer ready for handle number handle (1 or more).
  virtual void prepareResizer(int handle, const RyQRect &pickRect);

  const QPoint &rotationCenter() const { return myRotationCenter; }
  double rotationAngle() const { return myRotationAngle; }
  /// The arrowhead's bounding rectangle as last drawn.
  const QRect &rotationHandleRect() const { return myRotationHandleRect; }
  const QRegion &rotationHandleRegion() const { return myRotationHandleRegion; }

protected:
  /// The middle of the pick rectangle, truncated.
  static QPoint pickCenter(const RyQRect &pickRect);

  QPoint myRotationCenter;
  double myRotationAngle;
  QRect myRotationHandleRect;
  QRegion myRotationHandleRegion;
  std::unique_ptr<RyQMapCoordItemUpdater> myResizer;
  std::unique_ptr<RyQMapCoordItemUpdater> myRotator;
};

#endif
