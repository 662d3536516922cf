#ifndef RYQDOCKINGSTATUSPRODUCER_H
#define RYQDOCKINGSTATUSPRODUCER_H

#include "RyQDataProducer.h"

class RyQDockingStatusData;

/// The producer of the robot's dock state.  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread; attaching
/// registers the packet handlers and sends the first requests.
class RyQDockingStatusProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setDockingStatusData(RyQDockingStatusData *dockingData) = 0;
};

#endif // RYQDOCKINGSTATUSPRODUCER_H
