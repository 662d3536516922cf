#ifndef RYACTIONLIMITERTABLESENSOR_H
#define RYACTIONLIMITERTABLESENSOR_H

#include "RyAction.h"

/// Caps the forward speed at 0 while a table-sensing infrared sensor sees
/// a table.
class RyActionLimiterTableSensor : public RyAction
{
public:
  explicit RyActionLimiterTableSensor(const char *name = "TableSensorLimiter");
  ~RyActionLimiterTableSensor() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

protected:
  RyActionDesired myDesired;
};

#endif
