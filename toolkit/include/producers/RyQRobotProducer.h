#ifndef RYQROBOTPRODUCER_H
#define RYQROBOTPRODUCER_H

#include "RyQDataProducer.h"

class RyQRobotData;

/// The producer of the robot's pose, status and battery figures.  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread; attaching
/// registers the packet handlers and sends the first requests.
class RyQRobotProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setRobotData(RyQRobotData *robotData) = 0;
};

#endif // RYQROBOTPRODUCER_H
