#ifndef KWEEDITBOXMAPRECT_H
#define KWEEDITBOXMAPRECT_H

#include <QPoint>

#include "KwEEditBoxMapItem.h"

class RyQRectData;

/// The property box of a rectangle object: the base box's fields, then the
/// angle, a corner and the opposite corner in map coordinates, and the
/// parameters.  Turning the angle applies the rotation at once.
///
/// Every field typed in one visit of the box is applied as typed, in
/// whatever order they were typed: the angle turns the area as it was
/// about its centre, then each typed coordinate of a corner goes where it
/// was typed; the coordinates nobody typed are the turned area's.  A typed
/// field keeps what was typed while the area changes under it.
class KwEEditBoxMapRect : public KwEEditBoxMapItem
{
  Q_OBJECT

public:
  KwEEditBoxMapRect(RyQCoordDataSubject *subject, RyQMapView *mapView,
                    QWidget *parent = nullptr, bool withTypeField = false);
  ~KwEEditBoxMapRect() override;

  /// The subject as a rectangle; null for none or another kind.
  virtual RyQRectData *rectData();

  RyQDegreesSpinBox *angleSpinBox() const { return myAngleSpinBox; }
  KwECoordEdit *cornerXEdit() const { return myCornerXEdit; }
  KwECoordEdit *cornerYEdit() const { return myCornerYEdit; }
  KwECoordEdit *oppositeXEdit() const { return myOppositeXEdit; }
  KwECoordEdit *oppositeYEdit() const { return myOppositeYEdit; }

public slots:
  void handleDataChanged() override;
  virtual void handleDegreesChanged();

protected:
  bool validate(QString *message) override;
  void pushChangeCommands(KwEUndoStack *stack) override;
  void clearFields() override;
  void showRotation(double rotation);
  /// Shows the value in the field unless the user typed into it.
  void showCoord(KwECoordEdit *field, int value, bool isNewSubject);
  /// The point of the two fields: each coordinate typed, or else the
  /// area's own.
  QPoint typedPoint(KwECoordEdit *xField, KwECoordEdit *yField, const QPoint &own);

  RyQDegreesSpinBox *myAngleSpinBox;
  KwECoordEdit *myCornerXEdit;
  KwECoordEdit *myCornerYEdit;
  KwECoordEdit *myOppositeXEdit;
  KwECoordEdit *myOppositeYEdit;
  double myLastRotation;
  /// The angle was turned in this visit of the box.
  bool myIsAngleTyped = false;
  QPoint myLastCorner;
  QPoint myLastOpposite;
};

#endif // KWEEDITBOXMAPRECT_H
