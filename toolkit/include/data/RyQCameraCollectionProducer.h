#ifndef RYQCAMERACOLLECTIONPRODUCER_H
#define RYQCAMERACOLLECTIONPRODUCER_H

#include <QString>

#include "RyQDataProducer.h"

class RyConfigArg;
class RyQCameraCollectionData;
class RyQCameraProducer;
class RyQVideoProducer;

/// The producers that fill a robot's RyQCameraCollectionData: the four
/// filling operations are passed on to the collection; how the camera list
/// is obtained and how the producers of each camera's data and pictures
/// are made is the subclass's.
///
/// Each filling operation reports a producer without collection and
/// answers false.
class RyQCameraCollectionProducer : public RyQDataProducer
{
public:
  RyQCameraCollectionProducer() = default;
  ~RyQCameraCollectionProducer() override = default;

  void start() override = 0;
  void stopProduction() override = 0;

  virtual void setCameraCollectionData(RyQCameraCollectionData *collection) = 0;
  /// Attaches the collection and starts filling it; this base only
  /// attaches.
  virtual void initCameraCollectionData(RyQCameraCollectionData *collection)
  {
    setCameraCollectionData(collection);
  }
  /// A new producer of the camera's data, or null when the camera has none;
  /// the caller owns it.
  virtual RyQCameraProducer *createCameraProducer(const QString &cameraName) = 0;
  /// A new producer of the camera's pictures, or null; the caller owns it.
  virtual RyQVideoProducer *createVideoProducer(const QString &cameraName) = 0;

  virtual bool addCamera(const QString &cameraName, const QString &cameraType,
                         const QString &displayName, const QString &displayType);
  virtual bool addCameraCommand(const QString &cameraName, const QString &command,
                                const QString &requestName, int requestInterval);
  virtual bool addCameraParam(const QString &cameraName, const RyConfigArg &param);
  virtual bool clearCameras();

protected:
  /// The collection being filled; not owned, null until the subclass
  /// attaches one.
  RyQCameraCollectionData *myCameraCollectionData = nullptr;
};

#endif // RYQCAMERACOLLECTIONPRODUCER_H
