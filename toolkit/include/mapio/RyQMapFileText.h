#ifndef RYQMAPFILETEXT_H
#define RYQMAPFILETEXT_H

#include <QString>
#include <QStringList>
#include <string>

class RyQMapData;

/// Names and descriptions as a map file keeps them.  A name or a
/// description is written as a quoted field of a line and its letters as
/// Latin-1 bytes; this is the one rule of what such a text may be so that
/// the file reads it back exactly as it is, and the room each kind of
/// name has on the lines that carry it.  Every field that takes a name or
/// a description goes by it, and so does the check of a map as it is read.
class RyQMapFileText
{
public:
  /// What keeps a text from reading back as it is.
  enum Problem
  {
    NO_PROBLEM,
    /// A double quote or a control character (a line break among them).
    REFUSED_CHARACTER,
    /// A letter a Latin-1 byte cannot hold (it would be written as "?").
    OUTSIDE_LATIN1,
    /// A blank at the beginning or the end.
    BLANK_AT_END,
    /// Two blanks in a row.
    DOUBLED_BLANK,
    /// A backslash right before a blank.
    BACKSLASH_BEFORE_BLANK,
    /// Longer than its line can hold.
    TOO_LONG
  };

  /// The first thing that keeps the text from reading back exactly as it
  /// is, written plainly between quotes; maxLength below 0 sets no limit
  /// to its length (in characters, one Latin-1 byte each).
  static Problem problem(const QString &text, int maxLength = -1);
  static bool isKept(const QString &text, int maxLength = -1)
  {
    return problem(text, maxLength) == NO_PROBLEM;
  }
  /// Whether a save can write the text so that it reads back as it is,
  /// plainly or with its blanks escaped (a text read from a file, such as
  /// one with a blank at its end, is kept as it was read): false for
  /// letters outside Latin-1 and white space other than blanks.
  static bool isWritable(const QString &text);
  /// The text as a quoted field, Latin-1 bytes (RyMapInterface::quoteText).
  static std::string quoted(const QString &text);
  /// The problem in the words of a sentence about it: "begins or ends
  /// with a blank", ...; empty for NO_PROBLEM.
  static QString problemWords(Problem problem);
  /// A text in a message: one of more than 60 characters is cut to its
  /// first 60 and an ellipsis, so that thousands of letters do not fill
  /// the screen.
  static QString shownText(const QString &text);

  /// The names and descriptions of a map (read from a file) that a field
  /// would not take as they are (problem() without a length): one line for
  /// each, "Goal " lead": begins or ends with a blank", long names cut
  /// short; objects of every kind, routes, macros and schedules.  Also
  /// the objects' texts that the file holds in a form its reader changes
  /// (a run of blanks, a tab), as the file holds them, when the map data's
  /// producer read them.  A save keeps them as they were read.
  static QStringList findTextsNotKept(RyQMapData *mapData);

  /// The room of a route's name: the longest line it stands on is the
  /// schedule's "SchedInfo: Route "<name>" <hh:mm> <minutes>".
  static int maxRouteNameLength();
  /// The room of a macro's name: "RouteInfo: MacroTask "<name>"" in the
  /// routes that use it.
  static int maxMacroNameLength();
  /// The room of a schedule's name: "SchedInfo: Saved "<name>"", or for a
  /// holiday "SchedInfo: Holiday "<name>" <yyyy-mm-dd>".
  static int maxScheduleNameLength(bool isHoliday);
};

#endif // RYQMAPFILETEXT_H
