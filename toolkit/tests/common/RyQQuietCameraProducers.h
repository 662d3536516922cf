#ifndef RYQQUIETCAMERAPRODUCERS_H
#define RYQQUIETCAMERAPRODUCERS_H

// Camera and video producers that ask nothing of a connection, so that a
// test can make a robot's camera subjects by hand.

#include <QStringList>

#include "RyQCameraCollectionProducer.h"
#include "RyQCameraProducer.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"

class RyQQuietCameraProducer : public RyQCameraProducer
{
public:
  void setCameraData(RyQCameraData *) override {}
  void stopProduction() override {}
};

class RyQQuietVideoProducer : public RyQVideoProducer
{
public:
  void setVideoData(RyQVideoData *videoData) override { myVideoData = videoData; }
  void requestImmediately() override {}
  void setSlowVideo(bool) override {}
  void stopProduction() override
  {
    if (myVideoData != nullptr)
      myVideoData->clearProducer();
  }
};

/// Position data for every camera; pictures for the cameras named in
/// myVideoCameras, or for every camera while that list is empty.
class RyQQuietCameraProducers : public RyQCameraCollectionProducer
{
public:
  void start() override {}
  void stopProduction() override {}
  void setCameraCollectionData(RyQCameraCollectionData *collection) override
  {
    myCameraCollectionData = collection;
  }
  RyQCameraProducer *createCameraProducer(const QString &) override
  {
    return new RyQQuietCameraProducer;
  }
  RyQVideoProducer *createVideoProducer(const QString &camera) override
  {
    if (!myVideoCameras.isEmpty() && !myVideoCameras.contains(camera))
      return nullptr;
    return new RyQQuietVideoProducer;
  }
  QStringList myVideoCameras;
};

#endif // RYQQUIETCAMERAPRODUCERS_H
