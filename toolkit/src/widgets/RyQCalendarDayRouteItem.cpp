/*
 * Shows a scheduled route as a block titled with the route's name, and follows later renames while
 * the route is bound.
 */
#include "RyQCalendarDayRouteItem.h"

#include "RyQRouteData.h"
#include "RyQSchedRouteData.h"

RyQCalendarDayRouteItem::RyQCalendarDayRouteItem(QWidget *parent, const char *name)
  : RyQCalendarDayItem(parent, name)
{
}

RyQCalendarDayRouteItem::~RyQCalendarDayRouteItem() = default;

int RyQCalendarDayRouteItem::itemKind() { return 1; }

QString RyQCalendarDayRouteItem::displayName()
{
  return (mySchedRouteData != nullptr) ? mySchedRouteData->displayName()
                                       : QStringLiteral("NULL Route");
}

void RyQCalendarDayRouteItem::setSchedInfo(RyQHasSchedTime *info)
{
  auto *schedRoute = dynamic_cast<RyQSchedRouteData *>(info);
  if ((schedRoute == mySchedRouteData) && (schedRoute != nullptr || info == mySchedInfo))
    return;
  // The route is an object of its own, so the base class, which disconnects the entry alone, would
  // leave this connection in place.
  if ((mySchedRouteData != nullptr) && (mySchedRouteData->route() != nullptr))
    mySchedRouteData->route()->disconnect(this);
  mySchedRouteData = schedRoute;
  RyQCalendarDayItem::setSchedInfo(schedRoute);
  if ((schedRoute == nullptr) || (schedRoute->route() == nullptr))
  {
    // Clears the name of the route shown before.
    setTitle(QString());
    return;
  }
  connect(schedRoute->route(), SIGNAL(taskNameChanged(const QString &)), this,
          SLOT(handleRouteNameChanged(const QString &)));
  setTitle(schedRoute->route()->taskName());
}

void RyQCalendarDayRouteItem::handleRouteNameChanged(const QString &name) { setTitle(name); }
