#ifndef KWEMAPSCANINFO_H
#define KWEMAPSCANINFO_H

#include <QPoint>
#include <vector>

/// One scan that the processing engine reports: its readings in map
/// coordinates (millimetres) and where the robot stood when it was taken.
struct KwEMapScanInfo
{
  /// Position of the scan in the log from 0; 0 again when processing
  /// starts over.
  int index = 0;
  /// The id announced by the controller's scanAdded().
  unsigned int id = 0;
  /// Must equal points.size().
  int numPoints = 0;
  std::vector<QPoint> points;
  double robotX = 0;
  double robotY = 0;
  /// Degrees.
  double robotTh = 0;
  /// The map may be repainted after this scan (subject to the interval).
  bool redraw = false;
};

#endif // KWEMAPSCANINFO_H
