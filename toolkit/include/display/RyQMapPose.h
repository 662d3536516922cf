#ifndef RYQMAPPOSE_H
#define RYQMAPPOSE_H

#include <QColor>
#include <QFont>
#include <QString>

#include "RyQMapCoordItem.h"

class RyQPoseData;

/// The item of a map object with a position and an optional heading (goals,
/// docks, the marks the view handlers place): a square symbol of fixed size
/// in map units, a heading line and a name label.  The shape subclasses draw
/// other symbols and are told apart by shapeId(), which map files name.
class RyQMapPose : public RyQMapCoordItem
{
  Q_OBJECT

public:
  RyQMapPose(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
             int layer = 0, bool trackOnlyWhileVisible = false);
  ~RyQMapPose() override;

  void paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  bool isDrawnIn(const RyQRect &rect, RyQMapView *view) override;
  bool isInside(const RyQRect &rect, RyQMapView *view = nullptr) override;
  bool isDrawnOnTop() override;
  bool isToolTipWanted() override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  RyQRect highlightRect(RyQMapView *view) override;
  void updateFromSubject() override;

  virtual QString shapeId();
  virtual void drawShapeInView(RyQMapView *view, QPainter *painter);
  virtual bool isLabelShown();
  virtual void setLabelShown(bool isShown);
  virtual bool isLabelVisible();
  virtual QFont labelFont();
  virtual RyQPoseData *poseData();
  virtual void drawHeading(RyQMapView *view, QPainter *painter);
  virtual RyQRect frameRect(RyQMapView *view, bool withLabel);
  virtual void drawLabel(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level);
  virtual void layoutLabel(RyQMapView *view);
  virtual void drawSelectionFrame(RyQMapView *view, QPainter *painter, const QColor &color);
  virtual int detailMinPixels();

  double x() const { return myX; }
  double y() const { return myY; }
  bool hasHeading() const { return myHasHeading; }
  double heading() const { return myHeading; }
  int dimension() const { return myDimension; }
  const QString &label() const { return myLabel; }
  const RyQRect &shapeRect() const { return myShapeRect; }
  const RyQRect &labelRect() const { return myLabelRect; }
  const RyQRect &screenLabelRect() const { return myScreenLabelRect; }
  bool isLabelInScreenCoords() const { return myIsLabelInScreenCoords; }
  const QColor &labelColor() const { return myLabelColor; }
  bool isFontScalable() const { return myIsFontScalable; }
  int minLabelPixels() const { return myMinLabelPixels; }

  /// The darker of two colours by integer grey value; the second on a tie.
  static QColor darkerColor(const QColor &first, const QColor &second);

public slots:
  void handlePrefsChanged() override;

protected:
  /// Makes a copy of the given class for clone(): subclasses override.
  virtual RyQMapPose *makeCopy(RyQCoordDataSubject *subject);
  /// The shape classes' clone: a subject of another kind gives no subject.
  RyQMapCoordItem *cloneShape(RyQCoordDataSubject *subject);
  /// Fills the square of the side centred on (x, y) in the colour (brush
  /// style from the preferences) and returns it as an integer rectangle.
  QRect beginShape(double x, double y, double size, const QColor &fill, QPainter *painter);
  /// The rectangle moved so that its centre is the centre of the other, as
  /// QRect::moveCenter places it (bars of the shapes drawn across a square).
  static QRect centredIn(QRect rect, const QRect &around);
  /// Widens the bounds to where a label drawn to a size of its own on the
  /// screen went, asking the map to paint the part they lacked: such a
  /// label can reach past the bounds worked out on the map, and would
  /// otherwise be drawn cut and leave a trace when its object moves.  The
  /// bounds worked out again (the map's extent) leave it out until the
  /// label is drawn again, so that the extent does not follow the zoom.
  void noteScreenLabel(RyQMapView *view, const RyQRect &screenRect);

  double myX;
  double myY;
  bool myHasHeading;
  double myHeading;
  QColor mySecondaryColor;
  QColor myTertiaryColor;
  int myBrushStyle;
  int myDimension;
  int myMinPixels;
  QString myLabel;
  bool myIsLabelShown;
  RyQRect myShapeRect;
  RyQRect myLabelRect;
  bool myIsLabelInScreenCoords;
  RyQRect myScreenLabelRect;
  bool myIsLabelVisible;
  RyQRect myFrameRect;
  QColor myLabelColor;
  int myMinLabelPixels;
  QFont myFont;
  bool myIsFontScalable;
  /// Whether the item has ever taken its look from preferences.
  bool myHasHadPrefs;
};

#endif // RYQMAPPOSE_H
