#ifndef RYQCAMERADATA_H
#define RYQCAMERADATA_H

#include <QString>

#include "RyQHasCameraName.h"
#include "RyQPoseData.h"

/// The pose subject of one camera of a robot: the pose part places the
/// camera on the map (the camera producer gives it the robot's pose), and
/// pan, tilt and zoom say where it looks.  The camera name is fixed for the
/// subject's life.  The subject guards its data with its own recursive
/// mutex.
class RyQCameraData : public RyQPoseData, public RyQHasCameraName
{
  Q_OBJECT

public:
  RyQCameraData(int robotId, const QString &cameraName, RyQDataProducer *producer = nullptr);
  ~RyQCameraData() override;

  QString cameraName() override;
  virtual double getPan();
  virtual double getTilt();
  virtual double getZoom();
  virtual void setPan(double pan);
  virtual void setTilt(double tilt);
  virtual void setZoom(double zoom);
  /// Stores the values that differ (NaN counts as different) and notifies
  /// only when one did.
  virtual void setPanTiltZoom(double pan, double tilt, double zoom);

  RyQCoordDataSubject *clone() override;
  /// Copies the pose part, pan, tilt and zoom into another camera subject;
  /// a target of another class is refused.
  void copyDataTo(RyQCoordDataSubject *target) override;
  QRecursiveMutex *getMutex() override;

  RyQDataProducer *getCameraProducer() const { return myCameraProducer; }

protected:
  QString myCameraName;
  RyQDataProducer *myCameraProducer;
  double myPan;
  double myTilt;
  double myZoom;
  QRecursiveMutex myMutex;
};

#endif // RYQCAMERADATA_H
