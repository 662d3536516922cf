#ifndef RYQROUTELISTPRODUCER_H
#define RYQROUTELISTPRODUCER_H

#include "RyQDataProducer.h"

class RyQRouteListData;

/// The producer of a robot's routes and patrol state.  The robot toolkit
/// makes the subject with the producer and then attaches it, once, on the
/// GUI thread; attaching registers the packet handlers and sends the first
/// requests.
class RyQRouteListProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and starts production; a null subject or a
  /// second attachment is refused (reported).
  virtual void setRouteListData(RyQRouteListData *routeListData) = 0;

protected:
  /// The attached subject; not owned, null until attached.
  RyQRouteListData *myRouteListData = nullptr;
};

#endif // RYQROUTELISTPRODUCER_H
