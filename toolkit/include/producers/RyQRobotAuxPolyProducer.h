#ifndef RYQROBOTAUXPOLYPRODUCER_H
#define RYQROBOTAUXPOLYPRODUCER_H

#include "RyQDataProducer.h"

class RyQPolyData;

/// The producer of one drawing of the robot's server (localization points, path or a named drawing).  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread; attaching
/// registers the packet handlers and sends the first requests.
class RyQRobotAuxPolyProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setPolyData(RyQPolyData *polyData) = 0;
};

#endif // RYQROBOTAUXPOLYPRODUCER_H
