/*
 * Keeps a running mean of the latest values in a queue, with their sum and count held alongside so
 * that a read costs one division.
 */
#include "RyWindowAverage.h"

#include <limits>

RyWindowAverage::RyWindowAverage(unsigned int windowSize)
    : myWindowSize(windowSize), mySum(0), myCount(0)
{
}

void RyWindowAverage::dropOldest()
{
  mySum -= myValues.front();
  myValues.pop_front();
  myCount--;
}

void RyWindowAverage::add(double value)
{
  mySum += value;
  myCount++;
  myValues.push_back(value);
  if (myValues.size() > myWindowSize || myCount > myWindowSize)
    dropOldest();
}

double RyWindowAverage::getAverage() const
{
  // An empty window, which a size of 0 leaves after each add, yields NaN.
  if (myCount == 0)
    return std::numeric_limits<double>::quiet_NaN();
  return mySum / myCount;
}

void RyWindowAverage::clear()
{
  myValues.clear();
  myCount = 0;
  mySum = 0;
}

void RyWindowAverage::setWindowSize(unsigned int windowSize)
{
  myWindowSize = windowSize;
  while (myValues.size() > myWindowSize)
    dropOldest();
}
