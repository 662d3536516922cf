#ifndef RYQGLOBAL_H
#define RYQGLOBAL_H

#include <QChar>
#include <QPoint>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <list>
#include <string>
#include <vector>

/// Reports a broken precondition as the Qt warning
/// "ASSERT: \"<condition>\" in <file> (<line>)" and evaluates to the
/// condition, so that a caller can write
///   if (!RYQ_ASSERT(toText != NULL)) return;
/// Nothing aborts: the operation decides what to do.
#define RYQ_ASSERT(cond) \
  RyQ::checkAssert(static_cast<bool>(cond), #cond, __FILE__, __LINE__)

/// Free helpers and constants of the toolkit: the test for a missing text,
/// the conversions between Qt texts and the library's 8-bit strings, the
/// per-robot log prefix and the process-wide coordinate display mode.
///
/// Text between the robot library (bytes) and Qt (QString) crosses here and
/// nowhere else.  Two encodings are used:
///  - ordinary texts (names, keywords, descriptions) are Latin-1:
///    toStdString, toStdList, toStringList, toQString;
///  - file paths and file names use the local 8-bit encoding, so names
///    outside Latin-1 survive the round trip: toStdPath, fromStdPath.
/// Lines of a file shown as the file holds them, whatever their bytes, are
/// read by toShownLine (shown only: they go back to the file as bytes).
namespace RyQ {

/// The robot id that means "no robot".
constexpr int NULL_ROBOT_ID = 0;

/// The degree sign, for texts and spin boxes that show angles.
inline constexpr QChar DEGREE_SIGN = QChar(0x00B0);

/// How lengths are shown to the user.
enum CoordDisplay {
  COORD_DISPLAY_MM = 0,    ///< millimetres
  COORD_DISPLAY_M = 1,     ///< metres
  COORD_DISPLAY_FT_IN = 2, ///< feet and inches
  COORD_DISPLAY_COUNT = 3
};

/// Writes the assertion report for a broken precondition.
void reportAssert(const char *condition, const char *file, int line);
/// Reports when isOk is false; returns isOk.  Used through RYQ_ASSERT.
bool checkAssert(bool isOk, const char *condition, const char *file, int line);

// ---- Texts and lists -----------------------------------------------------

/// True when the text is null or has length 0.
bool isStringEmpty(const QString &text);

/// Sets *toText to the 8-bit (Latin-1) form of fromText; a null text gives
/// an empty string.
void toStdString(std::string *toText, const QString &fromText);
/// Clears *toList, then appends the 8-bit form of each text in order.
void toStdList(std::list<std::string> *toList, const QStringList &fromList);
/// Clears *toList, then appends each string, read as 8-bit text, in order.
void toStringList(QStringList *toList, const std::list<std::string> &fromList);
/// A QString made from the bytes of a standard string, read as Latin-1.
QString toQString(const std::string &text);
/// The same for a C string; a null pointer gives a null QString.
QString toQString(const char *text);

/// A line of a file as it is shown to the user, its bytes as they are:
/// UTF-8 where they form UTF-8, every other byte as its Latin-1 letter (as
/// the map's texts are read), and the characters that would break the
/// line, hide or reorder the rest of it shown as marks (a control
/// character as its picture, U+2400 and on, a C1 control, a line or
/// paragraph separator and a direction override as U+FFFD); a tab stays.
/// Every byte leaves a character: nothing of the line is lost from sight.
QString toShownLine(const std::string &line);
/// The lines, each as toShownLine shows it.
QStringList toShownLines(const std::list<std::string> &lines);

/// A tool tip that shows the text exactly as written, whatever markup it
/// seems to hold (outside text is never read as rich text).
QString toPlainToolTip(const QString &text);

/// The local 8-bit form of a file path.
std::string toStdPath(const QString &path);
/// A file path read from the library in the local 8-bit encoding.
QString fromStdPath(const std::string &path);
/// The same for a C string; a null pointer gives a null QString.
QString fromStdPath(const char *path);

/// True when some element equals the 8-bit form of the text.
bool containsString(const QString &text, const std::list<std::string> &list);
/// Index of the first element equal to the 8-bit form of the text, -1 when
/// none.
int findListItem(const QString &text, const std::list<std::string> &list);
/// The element at index, null when the index is negative or past the end.
const char *getListItem(int index, const std::list<std::string> &list);
/// Sorts in place, ascending, in locale-aware order; equal texts all stay.
void sortStringList(QStringList *list);

/// Makes *toPoints as long as fromPoints and copies every point.
void toPointVector(std::vector<QPoint> *toPoints, const QPolygon &fromPoints);
/// Resizes *toPoints to the vector's length and copies every point.
void toPointArray(QPolygon *toPoints, const std::vector<QPoint> &fromPoints);

// ---- Per-robot log prefix (any thread) -----------------------------------

/// The prefix stored for the robot, or an empty text.  A non-empty prefix
/// stays valid for the life of the process.
const char *logPrefix(int robotId);
/// Stores the prefix unless the robot already has a non-empty one.
void setLogPrefix(int robotId, const char *prefix);

// ---- Coordinates (GUI thread) --------------------------------------------

/// Sets the process-wide coordinate display mode (a CoordDisplay value).
void setCoordDisplay(int mode);
int getCoordDisplay();

/// A length in millimetres as shown to the user in the current mode, with
/// its unit; a null text for an unknown mode.
QString toCoordString(double mm);
/// The same as put into an edit field: without the unit in the millimetre
/// and metre modes.
QString toCoordEditString(double mm);
/// A number of inches as a whole number and a fraction in eighths
/// ("5-3/8", "3/4", "12").
QString toFractionString(double inches);
/// Reads a length typed in the current mode; returns whole millimetres.
/// Each number read sets *ok (when given) to its success; the flag is never
/// preset, so callers preset it to true.
double fromCoordString(const QString &text, bool *ok = nullptr);

} // namespace RyQ

#endif // RYQGLOBAL_H
