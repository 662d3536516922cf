#ifndef RYQCAMERADATA_H
#define RYQCAMERADATA_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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

  /// The camera's limits as the server reports them (pan, tilt and zoom,
  /// each minimum then maximum); 0 until known.
  virtual double getMinPan();
  virtual double getMaxPan();
  virtual double getMinTilt();
  virtual double getMaxTilt();
  virtual double getMinZoom();
  virtual double getMaxZoom();
  /// Stores the six limits and marks them known; the flag is not kept.
  virtual void setCameraInfo(double minPan, double maxPan, double minTilt, double maxTilt,
                             double minZoom, double maxZoom, bool flag);
  virtual bool hasCameraInfo();
  /// Always true: every camera the server describes can zoom.
  virtual bool isZoomAvailable();

  /// The mode names of the camera data.
  static const char *const POSITION_MODE;
  static const char *const LOOK_AT_GOAL_MODE;
  static const char *const LOOK_AT_POINT_MODE;

  /// The camera's modes; a non-empty list marks that modes are known.
  virtual void setCameraModeList(const QStringList &modes);
  virtual bool hasModeList();
  virtual QStringList getCameraModeList();
  virtual bool isModeAvailable(const QString &mode);
  virtual QString getCameraMode();
  virtual QList<QVariant> getCameraModeParams();
  /// Makes a listed mode current (clearing its parameters) when it differs
  /// from the current one; a mode not in the list is refused with a debug
  /// line.
  virtual bool setCameraMode(const QString &mode);
  /// Makes a listed mode current with the parameters.
  virtual bool setCameraMode(const QString &mode, const QList<QVariant> &params);

  RyQCoordDataSubject *clone() override;
  /// Copies the pose part, pan, tilt, zoom and the six limits into another
  /// camera subject (its producer link is cleared); neither whether the
  /// limits are known, nor the camera name, nor the modes are copied.  A
  /// target of another class is refused.
  void copyDataTo(RyQCoordDataSubject *target) override;
  QRecursiveMutex *getMutex() override;

  RyQDataProducer *getCameraProducer() const { return myCameraProducer; }

protected:
  QString myCameraName;
  RyQDataProducer *myCameraProducer;
  double myPan;
  double myTilt;
  double myZoom;
  double myMinPan = 0;
  double myMaxPan = 0;
  double myMinTilt = 0;
  double myMaxTilt = 0;
  double myMinZoom = 0;
  double myMaxZoom = 0;
  bool myHasCameraInfo = false;
  QStringList myModeList;
  QString myCameraMode;
  QList<QVariant> myModeParams;
  QRecursiveMutex myMutex;

private:
  /// The refusal of a mode that is not listed; false.
  bool refuseMode(const QString &mode);
};

#endif // RYQCAMERADATA_H
