#ifndef RYQROBOTSTATUSPRODUCER_H
#define RYQROBOTSTATUSPRODUCER_H

#include "RyQDataProducer.h"

class RyQRobotStatusData;

/// The producer of the robot's status items.  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread; attaching
/// registers the packet handlers and sends the first requests.
class RyQRobotStatusProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setStatusData(RyQRobotStatusData *statusData) = 0;
};

#endif // RYQROBOTSTATUSPRODUCER_H
