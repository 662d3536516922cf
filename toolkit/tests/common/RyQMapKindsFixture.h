#ifndef RYQMAPKINDSFIXTURE_H
#define RYQMAPKINDSFIXTURE_H

// A map file with one object of every kind the editor places (goals with
// and without a heading, a dock, a forbidden line and a line of the map's
// own type, forbidden areas plain and turned in the file, a home area and
// a home point, an area of the map's own type), each line as the editor
// writes it (a region's pose is its centre), and the corners of a
// rectangle as the map shows them.

#include <QPoint>
#include <QString>
#include <vector>

#include "RyQRectData.h"

inline const char *ryqKindsMapText()
{
  return "2D-Map\n"
         "MinPos: -10000 -10000\n"
         "MaxPos: 10000 10000\n"
         "NumPoints: 2\n"
         "Resolution: 10\n"
         "MapInfo: SectorType Name=Slow\n"
         "MapInfo: BoundaryType Name=Fence\n"
         "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"Kitchen door\"\n"
         "Vizev: GoalWithHeading 1500 -800 45.000000 \"\" ICON \"G2\"\n"
         "Vizev: Dock 2000 1000 90.000000 \"\" ICON \"D1\"\n"
         "Vizev: ForbiddenLine -2000 1250 0.000000 \"\" ICON \"FL\" -3000 1000 -1000 1500\n"
         "Vizev: Fence 0 -4000 0.000000 \"\" ICON \"F0\" -500 -4000 500 -4000\n"
         "Vizev: ForbiddenArea -5000 -3000 0.000000 \"\" ICON \"FA0\" -6000 -4000 -4000 -2000\n"
         "Vizev: ForbiddenArea 1214 5897 30.000000 \"\" ICON \"FA30\" 2000 3500 6000 5500\n"
         "Vizev: RobotHome 3000 -6000 0.000000 \"\" ICON \"H1\" 2000 -7000 4000 -5000\n"
         "Vizev: RobotHome -7000 7000 0.000000 \"\" ICON \"HP\"\n"
         "Vizev: Slow -7000 -7250 0.000000 \"\" ICON \"S0\" -8000 -8000 -6000 -6500\n"
         "DATA\n"
         "-10000 -10000\n"
         "10000 10000\n";
}

/// The names of the objects of ryqKindsMapText.
inline std::vector<QString> ryqKindsMapNames()
{
  return {"Kitchen door", "G2", "D1", "FL", "F0", "FA0", "FA30", "H1", "HP", "S0"};
}

/// The names of its areas (forbidden areas, the home area, its own kind).
inline std::vector<QString> ryqKindsMapAreas() { return {"FA0", "FA30", "H1", "S0"}; }

/// The four corners of a rectangle as the map shows them.
inline std::vector<QPoint> ryqCornersOf(RyQRectData &rect)
{
  std::vector<QPoint> result;
  for (int i = 0; i < RyQRectData::CORNER_COUNT; ++i)
    result.push_back(rect.getCorner(i));
  return result;
}

#endif // RYQMAPKINDSFIXTURE_H
