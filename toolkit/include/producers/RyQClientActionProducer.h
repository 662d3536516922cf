#ifndef RYQCLIENTACTIONPRODUCER_H
#define RYQCLIENTACTIONPRODUCER_H

#include "RyQDataProducer.h"

class RyQClientActionData;

/// The producer of the server's requests to the client (beep, screenshot).  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread; attaching
/// registers the packet handlers and sends the first requests.
class RyQClientActionProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setClientActionData(RyQClientActionData *clientActionData) = 0;
};

#endif // RYQCLIENTACTIONPRODUCER_H
