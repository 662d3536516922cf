#ifndef RYQSUBROBOTLISTPRODUCER_H
#define RYQSUBROBOTLISTPRODUCER_H

#include "RyQDataProducer.h"

class RyQSubRobotListData;

/// The producer of the list of robots that a central server manages.  The
/// central server's toolkit makes the subject with the producer and then
/// attaches it, once, on the GUI thread.
class RyQSubRobotListProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setSubRobotListData(RyQSubRobotListData *subRobotListData) = 0;

protected:
  /// The attached subject; not owned, null until attached.
  RyQSubRobotListData *mySubRobotListData = nullptr;
};

#endif // RYQSUBROBOTLISTPRODUCER_H
