/*
 * Divides the circle into sectors and marks those whose angles update receives, until didAll finds
 * every mark set.
 */
#include "RySectors.h"

#include <cmath>

#include "RyMathUtil.h"

RySectors::RySectors(int numSectors)
  : myNumSectors(numSectors > 0 ? numSectors : 1), mySectors(myNumSectors, 0),
    mySectorSize(360 / myNumSectors > 0 ? 360 / myNumSectors : 1)
{
}

RySectors::~RySectors() = default;

void RySectors::clear()
{
  for (int &sector : mySectors)
    sector = 0;
}

void RySectors::update(double angle)
{
  // With 8 sectors of 45 degrees, angle 0 becomes 180.49, floors to 180 and marks sector 4.
  int index = static_cast<int>(std::floor(RyMathUtil::normalizeAngle(angle) + 180 + 0.49)) /
              mySectorSize;
  // +180 is the direction of -180.
  if (index >= myNumSectors || index < 0)
    index = 0;
  mySectors[index] = 1;
}

bool RySectors::didAll() const
{
  for (int sector : mySectors)
    if (sector == 0)
      return false;
  return true;
}
