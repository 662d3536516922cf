#ifndef RYQPOSEDATA_H
#define RYQPOSEDATA_H

#include "RyQCoordDataSubject.h"

/// The coordinate subject of a single pose: a point in millimetres and a
/// heading in degrees, with a heading mode that says whether the heading
/// is required (0), optional (1) or absent (2).
class RyQPoseData : public RyQCoordDataSubject
{
  Q_OBJECT

public:
  enum HeadingMode
  {
    HEADING_REQUIRED = 0,
    HEADING_OPTIONAL = 1,
    HEADING_NONE = 2
  };

  /// A one-point object; it has a heading exactly when the mode is 0.
  RyQPoseData(int robotId, int headingMode, bool nameRequired, QObject *parent = nullptr,
              const char *name = nullptr, RyQDataProducer *producer = nullptr,
              bool pauseProducerWithoutListeners = false);

  virtual int x();
  virtual int y();
  virtual double heading();
  virtual bool hasHeading();
  virtual int headingMode();
  virtual QString labelText();
  /// Sets the point and posts a notice, also when unchanged.
  virtual void setPosition(int x, int y);
  /// False, changing nothing, for a pose without heading (mode 2).
  virtual bool setHeading(double heading);
  /// Whether the mode grants the request: mode 0 only true, mode 1 both,
  /// mode 2 only false.
  virtual bool setHasHeading(bool hasHeading);
  /// Sets the mode; the has-heading flag is left as it is.
  virtual void setHeadingMode(int headingMode);
  /// Sets all three and posts a notice unless all equal the current ones.
  virtual void setPose(int x, int y, double heading);
  /// Copies the coordinate part and, into a pose, the heading, the heading
  /// mode and the has-heading flag.
  virtual void copyTo(RyQCoordDataSubject *target);

  RyQCoordDataSubject *clone() override;
  /// Moves the point and, when the pose has a heading, turns it.
  void transform(const RyQWMatrix &matrix, bool emitSignal) override;

protected:
  int myHeadingMode;
  bool myHasHeading;
  double myHeading;
};

#endif // RYQPOSEDATA_H
