#ifndef RYSECTORS_H
#define RYSECTORS_H

#include <vector>

/// A circle cut into equal sectors, each with a flag that says whether a
/// heading in it was seen.
class RySectors
{
public:
  explicit RySectors(int numSectors = 8);
  virtual ~RySectors();

  void clear();
  /// Marks the sector of the heading (degrees).
  void update(double angle);
  /// Whether every sector was marked.
  bool didAll() const;

protected:
  int myNumSectors;
  std::vector<int> mySectors;
  int mySectorSize;
};

#endif
