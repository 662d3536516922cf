#ifndef RYQCALENDARDAYROUTEITEM_H
#define RYQCALENDARDAYROUTEITEM_H

#include "RyQCalendarDayItem.h"

class RyQSchedRouteData;

/// The block of a scheduled route, titled with the route's name and
/// following its renames.
class RyQCalendarDayRouteItem : public RyQCalendarDayItem
{
  Q_OBJECT
public:
  explicit RyQCalendarDayRouteItem(QWidget *parent, const char *name = nullptr);
  ~RyQCalendarDayRouteItem() override;

  int itemKind() override;
  QString displayName() override;
  void setSchedInfo(RyQHasSchedTime *info) override;

public slots:
  virtual void handleRouteNameChanged(const QString &name);

protected:
  RyQSchedRouteData *mySchedRouteData = nullptr;
};

#endif
