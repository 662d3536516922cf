#ifndef RYQCAMERACOLLECTIONDATA_H
#define RYQCAMERACOLLECTIONDATA_H

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>

#include "RyQDataSubject.h"

class RyQCameraData;

/// A robot's directory of cameras: for each camera its name, type and
/// display texts, and the camera's data subject once it has been made.
/// The collection owns the camera data subjects.
///
/// So far the collection holds the directory; the camera commands and
/// parameters, and the producers that make the camera subjects, come with
/// the camera controls.  Without a camera producer a camera has no data
/// subject, so getCameraData answers null.
class RyQCameraCollectionData : public RyQDataSubject
{
  Q_OBJECT

public:
  explicit RyQCameraCollectionData(int robotId, RyQDataProducer *producer = nullptr);
  ~RyQCameraCollectionData() override;

  int robotId() override;
  virtual bool isEmpty();
  /// The camera names, ordered byte-wise.
  virtual QStringList getCameraNames();
  /// The camera's data subject, or null for an unknown camera or one that
  /// has none.
  virtual RyQCameraData *getCameraData(const QString &camera);
  virtual QString getCameraType(const QString &camera);
  /// Null for an unknown camera.
  virtual QString getDisplayName(const QString &camera);
  virtual QString getDisplayType(const QString &camera);
  virtual bool hasCamera(const QString &camera);
  /// Adds a camera; empty display texts default to the name and the type.
  /// An empty name or a name already present is refused.
  virtual bool addCamera(const QString &camera, const QString &type,
                         const QString &displayName, const QString &displayType);
  virtual bool removeCamera(const QString &camera);
  /// Forgets every camera, without notice.
  void clearCameras();

private:
  struct CameraInfo;
  /// The record of the camera, or null; lock held.
  CameraInfo *findCamera(const QString &camera);

  int myRobotId;
  RyQDataProducer *myCollectionProducer;
  std::map<std::string, std::unique_ptr<CameraInfo>> myCameras;
};

#endif // RYQCAMERACOLLECTIONDATA_H
