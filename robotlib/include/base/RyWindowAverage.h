#ifndef RYWINDOWAVERAGE_H
#define RYWINDOWAVERAGE_H

#include <deque>

/// The mean of the last N values added.
class RyWindowAverage
{
public:
  explicit RyWindowAverage(unsigned int windowSize);

  void add(double value);
  /// sum / count; not a number while no value is held.
  double getAverage() const;
  void clear();
  /// Stores N and drops the oldest values beyond it.
  void setWindowSize(unsigned int windowSize);
  unsigned int getWindowSize() const { return myWindowSize; }
  unsigned int getCount() const { return myCount; }

private:
  void dropOldest();

  unsigned int myWindowSize;
  double mySum;
  unsigned int myCount;
  std::deque<double> myValues;
};

#endif
