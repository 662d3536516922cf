#ifndef RYQMAPPINGSTATUSPRODUCER_H
#define RYQMAPPINGSTATUSPRODUCER_H

#include "RyQDataProducer.h"

class RyQMappingStatusData;

/// The producer of whether the robot is making a map.  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread; attaching
/// registers the packet handlers and sends the first requests.
class RyQMappingStatusProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setMappingStatusData(RyQMappingStatusData *mappingData) = 0;
};

#endif // RYQMAPPINGSTATUSPRODUCER_H
