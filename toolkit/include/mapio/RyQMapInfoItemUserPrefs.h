#ifndef RYQMAPINFOITEMUSERPREFS_H
#define RYQMAPINFOITEMUSERPREFS_H

#include <QFont>

#include "RyQMapItemUserPrefs.h"

/// The item preferences of a map object type that a map file's MapInfo
/// line declares.  Besides the style the items draw with, they keep the
/// label font as the line asked for it, before the font rules adjusted it
/// to the fonts of the machine, so that the line is written back as it was
/// read.
class RyQMapInfoItemUserPrefs : public RyQMapItemUserPrefs
{
public:
  /// Not saved at quit and read from nowhere (no settings group).
  RyQMapInfoItemUserPrefs(const QColor &color, const QColor &secondColor,
                          const QColor &thirdColor, int dimension, QObject *parent);
  ~RyQMapInfoItemUserPrefs() override;

  /// The font as it was last asked for.
  QFont requestedFont() const { return myRequestedFont; }
  bool isRequestedFontScalable() const { return myIsRequestedFontScalable; }
};

#endif // RYQMAPINFOITEMUSERPREFS_H
