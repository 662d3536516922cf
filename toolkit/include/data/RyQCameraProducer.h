#ifndef RYQCAMERAPRODUCER_H
#define RYQCAMERAPRODUCER_H

#include "RyQDataProducer.h"

class RyQCameraData;

/// The producers of one camera's RyQCameraData.  The camera collection
/// makes the subject with the producer and then attaches it with
/// setCameraData, which starts production.
class RyQCameraProducer : public RyQDataProducer
{
public:
  RyQCameraProducer() = default;
  ~RyQCameraProducer() override = default;

  virtual void setCameraData(RyQCameraData *cameraData) = 0;
};

#endif // RYQCAMERAPRODUCER_H
