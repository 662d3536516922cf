/*
 * Draws the poly base's points as a line that can also start at the robot, which the base looks up
 * through the view being painted.
 */
#ifndef RYQMAPPOLYLINE_H
#define RYQMAPPOLYLINE_H

#include "RyQMapPolyItem.h"

/// Poly data drawn as line.
class RyQMapPolyLine : public RyQMapPolyItem
{
  Q_OBJECT

public:
  RyQMapPolyLine(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                 int layer = 0);
  ~RyQMapPolyLine() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  int penWidth() const { return myPenWidth; }
  virtual bool startsAtRobot();
  virtual void setStartsAtRobot(bool isStarting);
  // Set per item, not through the constructor, so a copy has it only if it is passed on.
  const RyQRect &computeBoundingRect() override;

public slots:
  void handlePrefsChanged() override;

protected:
  double boundsMargin() override;

  bool myIsStartingAtRobot;
  int myPenWidth;
};

#endif // RYQMAPPOLYLINE_H
