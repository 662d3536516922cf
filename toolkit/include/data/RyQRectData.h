#ifndef RYQRECTDATA_H
#define RYQRECTDATA_H

#include <array>
#include <vector>

#include "RyQCoordDataSubject.h"

/// A rectangle map object that can be rotated (forbidden areas and other
/// area objects).  It keeps an axis-aligned rectangle in a local frame plus
/// a translation and a rotation, and derives from them the four global
/// corners, which are its points.  Editing works in global coordinates and
/// is carried back into the local frame.
///
/// Corners 0 and 2 are opposite; in the local frame corner 1 is (x of 2,
/// y of 0) and corner 3 is (x of 0, y of 2).  Global corners computed from
/// local ones are rounded to the nearest integer, halves upward (2.5 gives
/// 3, -2.5 gives -2); a single point carried back is cut toward zero.
class RyQRectData : public RyQCoordDataSubject
{
  Q_OBJECT

public:
  enum
  {
    CORNER_COUNT = 4,
    ROTATION_CHANGED_SIGNAL_ID = 79385
  };

  /// Everything that places the rectangle: its local corners, where its
  /// local frame lies and how far that frame is turned.  A geometry taken
  /// with getGeometry and given back with setGeometry gives exactly the
  /// corners the rectangle had, with no turn or rounding on the way.
  struct Geometry
  {
    std::array<QPoint, 4> localCorners;
    double translationX = 0.0;
    double translationY = 0.0;
    double rotation = 0.0;

    bool operator==(const Geometry &other) const;
    bool operator!=(const Geometry &other) const { return !(*this == other); }
  };

  explicit RyQRectData(int robotId = 0, bool nameRequired = false);

  /// The global corner; (0, 0) with an assertion report for a bad index.
  virtual QPoint getCorner(int index);
  /// The centre of the local corners, carried to global coordinates.
  virtual QPoint getCenter();
  virtual QPoint getFirstCorner();
  virtual QPoint getOppositeCorner();
  /// The local-to-global transform.
  virtual RyQWMatrix getMatrix();
  /// Local corners 0 and 2, normalised.
  virtual RyQRect getLocalRect();
  virtual double getRotation();
  /// Spans the rectangle between two opposite global corners, as when the
  /// user drags one out; the rotation must be a quarter turn.
  virtual void setGlobalCorners(const QPoint &p1, const QPoint &p2);
  /// Drags one corner: it goes to the point and the opposite corner stays
  /// where it is; the rectangle stays axis-aligned in its frame.  In each
  /// of its frame's axes the corner keeps its side of the opposite corner
  /// (the corners may run high to low, as a file may give them) and stops
  /// there rather than pass it; in an axis where it is level with the
  /// opposite one it goes to the point on either side.  A point where the
  /// corner already is changes nothing.
  virtual void setCorner(int index, const QPoint &point);
  /// Puts one corner at the point, the opposite corner where it is,
  /// whichever side of it the point lies: the rectangle spans the two.
  /// A point where the corner already is changes nothing.
  void placeCorner(int index, const QPoint &point);
  /// Turns the rectangle about its centre.
  virtual void rotate(double delta);
  /// Turns to the angle, always by a positive delta.
  virtual void setRotation(double angle);
  /// Builds the rectangle from stored data: local corners, the rotation as
  /// given and no translation; posts no notice.
  virtual void setRect(const QPoint &p1, const QPoint &p2, double rotation);
  /// Makes the local frame one without translation, keeping the rectangle
  /// where it is; posts no notice.
  virtual void normalizeLocalCoords();
  /// Announces rotationChanged() through the event queue.
  virtual void postRotationChanged();
  /// Recomputes the global corners from the local ones and posts a notice.
  virtual void updateGlobalPoints();
  /// The geometry as it stands.
  Geometry getGeometry();
  /// The geometry that setRect(p1, p2, rotation) gives a rectangle.
  static Geometry rectGeometry(const QPoint &p1, const QPoint &p2, double rotation);
  /// Puts back a geometry taken with getGeometry; posts a data-changed
  /// notice, and a rotation notice when the rotation changes.
  void setGeometry(const Geometry &geometry);
  /// Local corners 0 and 2, normalised, in the frame turned by the rotation
  /// about the map origin (the frame in which map files give a turned
  /// region's corners), in whole millimetres: setRect with them and the
  /// rotation rebuilds the rectangle where it is, within a millimetre.
  /// Both corners are shifted by the same whole amount, so the size is
  /// kept exactly.
  RyQRect getOriginFrameRect();
  /// Debug hooks; they print nothing.
  virtual void printPoints();
  virtual void printPoints(const char *title, const std::vector<QPoint> &points);
  /// Sets the local corners only: no lock, no notice, the global corners
  /// wait for updateGlobalPoints.
  virtual void setLocalCorners(const QPoint &p1, const QPoint &p2);

  void translate(int dx, int dy) override;
  void translateNow(int dx, int dy) override;
  /// Moves and turns the rectangle as its corners would be moved by a
  /// matrix that rotates and translates.
  void transform(const RyQWMatrix &matrix, bool notify) override;
  RyQCoordDataSubject *clone() override;
  /// The target must be a rectangle.
  void copyDataTo(RyQCoordDataSubject *target) override;

protected:
  void customEvent(QEvent *event) override;

private:
  /// The matrix from the translation and the rotation.
  void rebuildMatrix();
  /// Brings the rotation into 0 to below 360.
  void normalizeRotation();
  /// The global bounding rectangle of the local corners' box.
  RyQRect globalBox();
  /// A point carried from global into local coordinates, cut toward zero.
  QPoint toLocal(const QPoint &point);
  void setLocalCornersFrom(const QPoint &c0, const QPoint &c2);
  /// Moves one corner, held at the opposite corner's sides or not.
  void moveCorner(int index, const QPoint &point, bool isHeldAtOpposite);

  std::vector<QPoint> myLocalPoints;
  double myTranslation[2];
  double myRotation;
  RyQWMatrix myMatrix;
};

#endif // RYQRECTDATA_H
