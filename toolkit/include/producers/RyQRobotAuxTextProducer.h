#ifndef RYQROBOTAUXTEXTPRODUCER_H
#define RYQROBOTAUXTEXTPRODUCER_H

#include "RyQDataProducer.h"

class RyQRobotAuxTextData;

/// The producer of the labels of the robot's server.  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread; attaching
/// registers the packet handlers and sends the first requests.
class RyQRobotAuxTextProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setTextData(RyQRobotAuxTextData *textData) = 0;
};

#endif // RYQROBOTAUXTEXTPRODUCER_H
