#ifndef RYQMAPKINDSFIXTURE_H
#define RYQMAPKINDSFIXTURE_H

// A map file with one object of every kind the editor places (goals with
// and without a heading, a dock, a forbidden line and a line of the map's
// own type, forbidden areas plain and turned in the file, a home area and
// a home point, an area of the map's own type), each line as the editor
// writes it (a region's pose is its centre), and the corners of a
// rectangle as the map shows them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QString>
#include <cmath>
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

/// One object of a map's own kind in ryqOwnKindsMapText: its name, its
/// type, the keyword that declared the type, the shape that draws it and
/// its main colour, and where it lies (a pose's point, a line's ends, a
/// rectangle's two opposite corners).
struct RyQOwnKind
{
  const char *name;
  const char *type;
  const char *keyword;
  const char *shape;
  QColor color;
  std::vector<QPoint> points;
};

/// The objects of ryqOwnKindsMapText, one of each type.
inline const std::vector<RyQOwnKind> &ryqOwnKinds()
{
  static const std::vector<RyQOwnKind> kinds = {
      {"P1", "Pickup", "GoalType", "Plain", QColor(0xc0, 0x00, 0x00), {{1000, 8000}}},
      {"DR1", "Drop", "GoalType", "Cross", QColor(0x00, 0xa0, 0x00), {{2500, 8000}}},
      {"C1", "Charger", "DockType", "T", QColor(0x00, 0x00, 0xc0), {{4000, 8000}}},
      {"SP1", "Spot", "LocationType", "HBars", QColor(0xc0, 0x00, 0xc0), {{5500, 8000}}},
      {"M1", "Mark", "LocationType", "Plain", QColor(0x80, 0x60, 0x00), {{7000, 8000}}},
      {"CO1", "Cone", "LocationType", "Triangle", QColor(0x00, 0xc0, 0xc0), {{8500, 8000}}},
      {"CU1", "Cup", "LocationType", "U", QColor(0xff, 0x80, 0x00), {{1000, 6000}}},
      {"GA1", "Gate", "LocationType", "VBars", QColor(0x80, 0x00, 0xff), {{2500, 6000}}},
      {"SK1", "Spike", "LocationType", "X", QColor(0x00, 0x80, 0x80), {{4000, 6000}}},
      {"SG1", "Sign", "LocationType", "Label", QColor(0x40, 0x40, 0xa0), {{5500, 6000}}},
      {"FE1", "Fence", "BoundaryType", "Plain", QColor(0xc0, 0x80, 0x00),
       {{1000, 4000}, {3000, 4000}}},
      {"RU1", "Ruler", "BoundaryType", "Measure", QColor(0x00, 0x80, 0xc0),
       {{5000, 4000}, {8000, 4000}}},
      {"SL1", "Slow", "SectorType", "Plain", QColor(0x60, 0xa0, 0x60),
       {{1000, 1000}, {3000, 2500}}},
      {"OW1", "OneWay", "SectorType", "Arrow", QColor(0xa0, 0x60, 0x60),
       {{5000, 1000}, {8000, 2500}}},
  };
  return kinds;
}

/// A map whose MapInfo section declares its own kinds, a type of every
/// keyword and every shape (ryqOwnKinds), with one object of each; the
/// type lines in the unquoted form a file written by hand may give them,
/// the object lines as the editor writes them.  No built-in goal or dock
/// is left: the goal and dock lines replace them.
inline QByteArray ryqOwnKindsMapText()
{
  QByteArray text = "2D-Map\n"
                    "MinPos: 0 0\n"
                    "MaxPos: 10000 10000\n"
                    "NumPoints: 2\n"
                    "Resolution: 10\n";
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    const QByteArray color = QByteArray::number(kind.color.rgb() & 0xffffff, 16);
    text += QByteArray("MapInfo: ") + kind.keyword + " Name=" + kind.type + " Color0=0x" +
            color.rightJustified(6, '0');
    if (QByteArray(kind.shape) != "Plain")
      text += QByteArray(" Shape=") + kind.shape;
    if (QByteArray(kind.keyword) == "SectorType")
      text += " Color1=0x202080";
    text += "\n";
  }
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    const std::vector<QPoint> &p = kind.points;
    QByteArray line = QByteArray("Vizev: ") + kind.type + ' ';
    if (p.size() == 1) {
      // A dock's heading is always kept.
      const bool isDock = QByteArray(kind.keyword) == "DockType";
      line += QByteArray::number(p[0].x()) + ' ' + QByteArray::number(p[0].y()) +
              (isDock ? " 90.000000" : " 0.000000");
      line += QByteArray(" \"\" ICON \"") + kind.name + "\"";
    } else {
      line += QByteArray::number((p[0].x() + p[1].x()) / 2) + ' ' +
              QByteArray::number((p[0].y() + p[1].y()) / 2) + " 0.000000 \"\" ICON \"" +
              kind.name + "\" " + QByteArray::number(p[0].x()) + ' ' +
              QByteArray::number(p[0].y()) + ' ' + QByteArray::number(p[1].x()) + ' ' +
              QByteArray::number(p[1].y());
    }
    text += line + '\n';
  }
  text += "DATA\n"
          "0 0\n"
          "10000 10000\n";
  return text;
}

/// The names of the objects of ryqOwnKindsMapText.
inline std::vector<QString> ryqOwnKindsMapNames()
{
  std::vector<QString> names;
  for (const RyQOwnKind &kind : ryqOwnKinds())
    names.push_back(kind.name);
  return names;
}

/// The four corners of a rectangle as the map shows them.
inline std::vector<QPoint> ryqCornersOf(RyQRectData &rect)
{
  std::vector<QPoint> result;
  for (int i = 0; i < RyQRectData::CORNER_COUNT; ++i)
    result.push_back(rect.getCorner(i));
  return result;
}

/// The line of an area of the kind's keyword, turned by the heading, its
/// corners given (in that order) in the frame turned by the heading about
/// the map origin, as a map file gives them; its pose the centre of the
/// turned area, as the editor writes it.
inline QByteArray ryqAreaLine(const char *keyword, const QString &name, double heading,
                              const QPoint &first, const QPoint &second)
{
  const double radians = heading * 3.14159265358979323846 / 180;
  const double midX = (first.x() + second.x()) / 2.0;
  const double midY = (first.y() + second.y()) / 2.0;
  return QString("Vizev: %1 %2 %3 %4 \"\" ICON \"%5\" %6 %7 %8 %9")
    .arg(keyword)
    .arg(std::lround(midX * std::cos(radians) - midY * std::sin(radians)))
    .arg(std::lround(midX * std::sin(radians) + midY * std::cos(radians)))
    .arg(heading, 0, 'f', 6)
    .arg(name)
    .arg(first.x())
    .arg(first.y())
    .arg(second.x())
    .arg(second.y())
    .toLatin1();
}

/// Whether a point lies within the tolerance of the one wanted on both
/// axes.
inline ::testing::AssertionResult ryqIsWithin(const QPointF &is, const QPointF &want,
                                              double tolerance)
{
  if (std::abs(is.x() - want.x()) <= tolerance && std::abs(is.y() - want.y()) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << is.x() << ", " << is.y() << ") is not within "
                                       << tolerance << " of (" << want.x() << ", " << want.y()
                                       << ")";
}

#endif // RYQMAPKINDSFIXTURE_H
