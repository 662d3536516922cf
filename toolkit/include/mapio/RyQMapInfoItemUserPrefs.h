#ifndef RYQMAPINFOITEMUSERPREFS_H
#define RYQMAPINFOITEMUSERPREFS_H

#include <QFont>
#include <QString>
#include <map>
#include <utility>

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

  /// A declared type's set again, with the font and shape its line asked
  /// for, so that a type copied into another map (Insert Map) writes the
  /// same line there.
  RyQUserPrefs *clone() override;

  /// The font as it was last asked for.
  QFont requestedFont() const { return myRequestedFont; }
  bool isRequestedFontScalable() const { return myIsRequestedFontScalable; }

  /// The shape the line named when no item of its family draws it (the
  /// type is drawn plain), so that the line keeps it when written back;
  /// null when the type is drawn in the shape it asked for.
  QString unknownShape() const { return myUnknownShape; }
  void setUnknownShape(const QString &shape) { myUnknownShape = shape; }

  /// Keeps the text a type line gave for a key and the value drawn from
  /// it; readText gives the text back while the value is still drawn.
  void setReadText(const QString &key, const QString &text, qint64 value)
  {
    myReadTexts[key] = {text, value};
  }
  /// The text read for the key when value is the value drawn from it, else
  /// null.
  QString readText(const QString &key, qint64 value) const
  {
    auto iter = myReadTexts.find(key);
    return ((iter != myReadTexts.end()) && (iter->second.second == value)) ? iter->second.first
                                                                           : QString();
  }

private:
  QString myUnknownShape;
  std::map<QString, std::pair<QString, qint64>> myReadTexts;
};

#endif // RYQMAPINFOITEMUSERPREFS_H
