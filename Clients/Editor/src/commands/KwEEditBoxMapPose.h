#ifndef KWEEDITBOXMAPPOSE_H
#define KWEEDITBOXMAPPOSE_H

#include "KwEEditBoxMapItem.h"

class RyQPoseData;

/// The property box of a pose object: the base box's fields, then the
/// position, the heading (with a check box for a heading that the type
/// makes optional) and the parameters.  Turning the heading moves the
/// pose's heading on the map at once.
class KwEEditBoxMapPose : public KwEEditBoxMapItem
{
  Q_OBJECT

public:
  /// Shows the initial subject at once.
  KwEEditBoxMapPose(RyQCoordDataSubject *subject, RyQMapView *mapView,
                    QWidget *parent = nullptr, bool withTypeField = false);
  ~KwEEditBoxMapPose() override;

  void setSubject(RyQCoordDataSubject *subject) override;
  /// The subject as a pose; null for none or another kind.
  virtual RyQPoseData *poseData();
  /// Sets the heading fields up for the heading mode.
  virtual void updateHeadingFields(RyQPoseData *pose, int headingMode);

  KwECoordEdit *xEdit() const { return myXEdit; }
  KwECoordEdit *yEdit() const { return myYEdit; }
  RyQDegreesSpinBox *headingSpinBox() const { return myHeadingSpinBox; }
  RyQCheckBox *hasHeadingCheckBox() const { return myHasHeadingCheckBox; }

public slots:
  void handleDataChanged() override;
  virtual void handleDegreesChanged();
  void handleTypeActivated(int index) override;

protected:
  bool validate(QString *message) override;
  void pushChangeCommands(KwEUndoStack *stack) override;
  void clearFields() override;
  KwECommand *createSetTypeCommand(RyQMap *map, RyQCoordDataSubject *subject,
                                   const QString &type) override;
  /// Shows the heading without announcing it as an edit.
  void showHeading(double heading);

  KwECoordEdit *myXEdit;
  KwECoordEdit *myYEdit;
  RyQDegreesSpinBox *myHeadingSpinBox;
  RyQCheckBox *myHasHeadingCheckBox;
  int myHeadingMode;
  double myLastHeading;
  int myLastX;
  int myLastY;
};

#endif // KWEEDITBOXMAPPOSE_H
