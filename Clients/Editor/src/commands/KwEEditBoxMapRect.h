#ifndef KWEEDITBOXMAPRECT_H
#define KWEEDITBOXMAPRECT_H

#include <QPoint>

#include "KwEEditBoxMapItem.h"

class RyQRectData;

/// The property box of a rectangle object: the base box's fields, then the
/// angle, a corner and the opposite corner in map coordinates, and the
/// parameters.  Turning the angle applies the rotation at once.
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

  RyQDegreesSpinBox *myAngleSpinBox;
  KwECoordEdit *myCornerXEdit;
  KwECoordEdit *myCornerYEdit;
  KwECoordEdit *myOppositeXEdit;
  KwECoordEdit *myOppositeYEdit;
  double myLastRotation;
  QPoint myLastCorner;
  QPoint myLastOpposite;
};

#endif // KWEEDITBOXMAPRECT_H
