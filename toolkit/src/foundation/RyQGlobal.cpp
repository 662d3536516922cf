/*
 * Gathers helpers for reporting failed checks, converting strings, lists and points between Qt and
 * the standard library, making log lines fit for display, keeping a log prefix per robot id, and
 * writing and reading coordinates. Two values are kept for the whole process, the coordinate
 * display mode and the prefix table; the mutex guards the table alone. Coordinates are held in
 * millimetres, and the mode decides how they are written and how typed text is read, so a text has
 * to be read in the mode it was written in. Ordinary strings cross as Latin-1, paths in the file
 * system's encoding.
 */
#include "RyQGlobal.h"

#include <QFile>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QTextDocument>
#include <QtDebug>
#include <cmath>
#include <map>

namespace {

// Read by both coordinate writers and by fromCoordString. With a value outside the three known
// modes the writers return a null string and the reader returns 0.
int ourCoordDisplay = RyQ::COORD_DISPLAY_MM;

const double MM_PER_INCH = 25.4;
const double INCHES_PER_FOOT = 12.0;

// The log-prefix table.  Entries are never removed and a non-empty text
// never changes, so the pointers handed out by logPrefix stay valid.  Both
// live until exit (function statics avoid any order of static construction).
QRecursiveMutex &logPrefixMutex()
{
  // Recursive, because setLogPrefix calls logPrefix while it holds the lock; a plain mutex would
  // deadlock there.
  static QRecursiveMutex mutex;
  return mutex;
}

std::map<int, std::string> &logPrefixTable()
{
  static std::map<int, std::string> table;
  return table;
}

// A whole number held in a double, formatted without decimals.
QString wholeText(double value)
{
  return QString::number(value, 'f', 0);
}

} // namespace

namespace RyQ {

void reportAssert(const char *condition, const char *file, int line)
{
  // A null pointer must not reach %s, so an empty text stands in for it.
  qWarning("ASSERT: \"%s\" in %s (%d)", condition ? condition : "", file ? file : "", line);
}

// Hands the condition back, so that a caller can report the failure and leave in a single if.
bool checkAssert(bool isOk, const char *condition, const char *file, int line)
{
  if (!isOk)
    reportAssert(condition, file, line);
  return isOk;
}

bool isStringEmpty(const QString &text)
{
  return text.isNull() || text.isEmpty();
}

void toStdString(std::string *toText, const QString &fromText)
{
  if (!RYQ_ASSERT(toText != NULL))
    return;
  if (fromText.isNull()) {
    toText->clear();
    return;
  }
  const QByteArray bytes = fromText.toLatin1();
  // The length is passed along, so a NUL within the text does not cut it short.
  toText->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void toStdList(std::list<std::string> *toList, const QStringList &fromList)
{
  if (!RYQ_ASSERT(toList != NULL))
    return;
  toList->clear();
  for (const QString &text : fromList) {
    std::string s;
    toStdString(&s, text);
    toList->push_back(s);
  }
}

void toStringList(QStringList *toList, const std::list<std::string> &fromList)
{
  if (!RYQ_ASSERT(toList != NULL))
    return;
  toList->clear();
  for (const std::string &s : fromList)
    toList->append(toQString(s));
}

QString toQString(const std::string &text)
{
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString toQString(const char *text)
{
  if (text == nullptr)
    return QString();
  return QString::fromLatin1(text);
}

namespace {

/// The code point of the well-formed UTF-8 sequence at bytes[at] (shortest
/// form, no surrogate, at most U+10FFFF) and its length; a length of 0
/// when the bytes there are no such sequence.
char32_t utf8At(const unsigned char *bytes, size_t size, size_t at, size_t *length)
{
  *length = 0;
  // The caller guarantees at < size. Leads 0xC0 and 0xC1 are left out because they could only
  // begin overlong forms, and those above 0xF4 because they would pass U+10FFFF.
  const unsigned char lead = bytes[at];
  size_t count = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  // The sequence would run past the end of the text. The subtraction cannot wrap, since at is
  // below size.
  if (size - at < count)
    return 0;
  for (size_t i = 1; i < count; ++i) {
    const unsigned char next = bytes[at + i];
    if ((next & 0xC0) != 0x80)
      return 0;
    // Each following byte adds six bits: C3 A4 gives 3, then (3 << 6) | 0x24 = 0xE4.
    code = (code << 6) | (next & 0x3F);
  }
  // The lead byte does not rule out all bad forms: E0 80 80 decodes to 0, below its least value
  // 0x800, and ED A0 80 decodes to the surrogate 0xD800.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  *length = count;
  return code;
}

/// The character a line shows for the code point.
char32_t shownCodePoint(char32_t code)
{
  if (code == U'\t')
    return code;
  if (code < 0x20)
    return 0x2400 + code; // the control pictures: U+2400 NUL ... U+241F US
  if (code == 0x7F)
    return 0x2421; // DEL
  // The C1 controls, the line and paragraph separators and the marks that change the writing
  // direction could break the line or reorder what is seen, so they are shown as U+FFFD.
  const bool isBreakingOrTurning =
      (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || code == 0x200E ||
      code == 0x200F || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
  return isBreakingOrTurning ? char32_t(0xFFFD) : code;
}

} // namespace

// Decodes UTF-8 where it is well formed and takes other bytes one by one as Latin-1, so mixed text
// loses no place. A line feed shows as U+240A and a lone byte E4 as the letter U+00E4.
QString toShownLine(const std::string &line)
{
  const auto *bytes = reinterpret_cast<const unsigned char *>(line.data());
  const size_t size = line.size();
  QString shown;
  shown.reserve(static_cast<qsizetype>(size));
  for (size_t at = 0; at < size;) {
    size_t length = 1;
    char32_t code = bytes[at];
    if (code >= 0x80) {
      // On failure length comes back as 0. It has to be set to 1 again below, or the loop would
      // never move on.
      code = utf8At(bytes, size, at, &length);
      if (length == 0) {
        code = bytes[at]; // not UTF-8: the byte's Latin-1 letter
        length = 1;
      }
    }
    const char32_t mark = shownCodePoint(code);
    // A QChar holds 16 bits, so a code point above U+FFFF takes two of them.
    if (QChar::requiresSurrogates(mark)) {
      shown.append(QChar(QChar::highSurrogate(mark)));
      shown.append(QChar(QChar::lowSurrogate(mark)));
    } else {
      shown.append(QChar(static_cast<char16_t>(mark)));
    }
    at += length;
  }
  return shown;
}

QStringList toShownLines(const std::list<std::string> &lines)
{
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string &line : lines)
    shown.append(toShownLine(line));
  return shown;
}

// Qt may take a tool tip that looks like markup for rich text; the conversion escapes it, so the
// characters appear as written. An empty text skips this, because the conversion would wrap it in
// paragraph tags and it would no longer be empty.
QString toPlainToolTip(const QString &text)
{
  if (text.isEmpty())
    return text;
  return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// Paths (local ones, a robot's, the names the library opens and writes)
// cross in the file system's encoding, so that the bytes are the file's
// real name whatever letters it holds.  Never through the Latin-1 helpers
// above: there an a-umlaut becomes a byte that is no letter in a UTF-8
// file system, and a letter outside Latin-1 a "?".
std::string toStdPath(const QString &path)
{
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString fromStdPath(const std::string &path)
{
  // fromRawData does not copy the bytes. That is enough here, because path outlives the call and
  // decodeName builds a string of its own.
  return QFile::decodeName(
      QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
}

QString fromStdPath(const char *path)
{
  if (path == nullptr)
    return QString();
  return QFile::decodeName(path);
}

// Compares in Latin-1, the form toStdString gives. Returns the position of the first match,
// counted from 0, or -1.
int findListItem(const QString &text, const std::list<std::string> &list)
{
  std::string wanted;
  toStdString(&wanted, text);
  int index = 0;
  for (const std::string &s : list) {
    if (s == wanted)
      return index;
    ++index;
  }
  return -1;
}

bool containsString(const QString &text, const std::list<std::string> &list)
{
  return findListItem(text, list) >= 0;
}

// The pointer belongs to the list's own string and holds until that entry is changed or removed. A
// negative index or one past the end gives nullptr.
const char *getListItem(int index, const std::list<std::string> &list)
{
  if (index < 0)
    return nullptr;
  for (const std::string &s : list) {
    if (index == 0)
      return s.c_str();
    --index;
  }
  return nullptr;
}

void sortStringList(QStringList *list)
{
  if (!RYQ_ASSERT(list != NULL))
    return;
  // Collation first; texts the collation finds equal are kept apart and
  // ordered by their UTF-16 code units, so that every text stays.
  struct LocaleLess {
    bool operator()(const QString &a, const QString &b) const
    {
      const int c = QString::localeAwareCompare(a, b);
      if (c != 0)
        return c < 0;
      return a < b;
    }
  };
  // Equal texts share a bucket and are appended to it, so duplicates survive the sort.
  std::map<QString, QStringList, LocaleLess> buckets;
  for (const QString &text : *list)
    buckets[text].append(text);
  list->clear();
  for (const auto &bucket : buckets)
    list->append(bucket.second);
}

void toPointVector(std::vector<QPoint> *toPoints, const QPolygon &fromPoints)
{
  if (!RYQ_ASSERT(toPoints != NULL))
    return;
  toPoints->resize(static_cast<std::size_t>(fromPoints.size()));
  std::copy(fromPoints.cbegin(), fromPoints.cend(), toPoints->begin());
}

void toPointArray(QPolygon *toPoints, const std::vector<QPoint> &fromPoints)
{
  if (!RYQ_ASSERT(toPoints != NULL))
    return;
  toPoints->resize(static_cast<qsizetype>(fromPoints.size()));
  std::copy(fromPoints.cbegin(), fromPoints.cend(), toPoints->begin());
}

// Never returns a null pointer, which lets setLogPrefix look at the first character unchecked.
const char *logPrefix(int robotId)
{
  QMutexLocker<QRecursiveMutex> locker(&logPrefixMutex());
  const std::map<int, std::string> &table = logPrefixTable();
  const auto it = table.find(robotId);
  if (it == table.end() || it->second.empty())
    return "";
  return it->second.c_str();
}

// The first non-empty prefix of a robot id stays and later calls for it do nothing; an empty one
// can still be replaced. The lock spans both the look-up and the write, so two threads cannot both
// find the place free.
void setLogPrefix(int robotId, const char *prefix)
{
  QMutexLocker<QRecursiveMutex> locker(&logPrefixMutex());
  if (logPrefix(robotId)[0] != '\0')
    return;
  logPrefixTable()[robotId] = (prefix != nullptr) ? prefix : "";
}

void setCoordDisplay(int mode)
{
  ourCoordDisplay = mode;
}

int getCoordDisplay()
{
  return ourCoordDisplay;
}

// Rounds to the nearest eighth and shortens the fraction: 3.375 gives "3-3/8", and 0.75 gives 6/8
// and then "3/4". A value that rounds to nothing gives "0" without a sign.
QString toFractionString(double inches)
{
  // Worked on the magnitude, so that a negative value keeps its sign even
  // when its whole part is 0 or the fraction rounds up to the next inch.
  const bool isNegative = inches < 0;
  const double magnitude = std::fabs(inches);
  double whole = std::trunc(magnitude);
  int eighths = static_cast<int>(std::floor((magnitude - whole) * 8.0 + 0.5));
  int denominator = 8;
  while (eighths > 0 && eighths % 2 == 0) {
    eighths /= 2;
    denominator /= 2;
  }
  // Eight eighths were halved to 1/1 by the loop, so this is the carry to the next inch: 2.97 has
  // a rest of 0.97 * 8 = 7.76, rounded to 8, and becomes "3".
  if (eighths == denominator) {
    whole += 1;
    eighths = 0;
    denominator = 1;
  }

  QString text;
  if (whole != 0 && eighths != 0)
    text = QString("%1-%2/%3").arg(wholeText(whole)).arg(eighths).arg(denominator);
  else if (whole != 0)
    text = wholeText(whole);
  else if (eighths != 0)
    text = QString("%1/%2").arg(eighths).arg(denominator);
  else
    return QString("0");
  return isNegative ? QString("-") + text : text;
}

namespace {

QString toFeetInchesString(double mm)
{
  const bool isNegative = mm < 0;
  const double inches = std::fabs(mm) / MM_PER_INCH;
  double feet = std::trunc(inches / INCHES_PER_FOOT);
  const double rest = inches - INCHES_PER_FOOT * feet;
  QString inchText = toFractionString(rest);
  // The rest is below 12 but may round up to it, so the carry into feet is made on the finished
  // text. 1828 mm is about 71.97 inches, that is 5 feet and 11.97 inches, and is written as 6' 0".
  if (inchText == QLatin1String("12")) {
    inchText = QString("0");
    feet += 1;
  }
  return QString(isNegative ? "-%1' %2\"" : "%1' %2\"").arg(wholeText(feet), inchText);
}

} // namespace

QString toCoordString(double mm)
{
  switch (ourCoordDisplay) {
  case COORD_DISPLAY_MM:
    return QString::number(mm, 'f', 0);
  case COORD_DISPLAY_M:
    return QString("%1 m").arg(mm / 1000.0, 0, 'f', 3);
  case COORD_DISPLAY_FT_IN:
    return toFeetInchesString(mm);
  default:
    return QString();
  }
}

QString toCoordEditString(double mm)
{
  switch (ourCoordDisplay) {
  case COORD_DISPLAY_MM:
    return QString::number(mm, 'f', 0);
  case COORD_DISPLAY_M:
    return QString("%1").arg(mm / 1000.0, 0, 'f', 3);
  case COORD_DISPLAY_FT_IN:
    return toFeetInchesString(mm);
  default:
    return QString();
  }
}

namespace {

// Inches typed as a whole number with a fraction ("3-3/8"), a fraction
// alone ("3/4") or a plain number ("7", "2.5").
double readInches(const QString &inchText, bool *ok)
{
  // No inches at all is valid input, as in a text of feet alone, and ok is left as it was.
  if (inchText.isEmpty())
    return 0;
  if (inchText.contains(QLatin1Char('.')))
    return inchText.toDouble(ok);

  const qsizetype dashPos = inchText.indexOf(QLatin1Char('-'));
  const qsizetype slashPos = inchText.indexOf(QLatin1Char('/'));
  double inches = 0;
  // For "3-3/8" the dash is at 1 and the slash at 3, so the parts are 3, 3 and 8 and the result is
  // 3 + 3 / 8 = 3.375.
  if (dashPos >= 0 && dashPos < slashPos) {
    const QString wholeText = inchText.left(dashPos);
    if (!wholeText.isEmpty())
      inches = wholeText.toInt(ok, 10);
    if (*ok) {
      const int numerator = inchText.mid(dashPos + 1, slashPos - dashPos - 1).toInt(ok, 10);
      if (*ok) {
        const int denominator = inchText.mid(slashPos + 1).toInt(ok, 10);
        // toInt also returns 0 when it fails, so this one test covers both a typed 0 and an
        // unreadable denominator, ahead of the division.
        if (denominator == 0)
          *ok = false;
        if (*ok)
          inches += static_cast<double>(numerator) / denominator;
      }
    }
  } else if (dashPos < 0 && slashPos > 0) {
    if (*ok) {
      const int numerator = inchText.left(slashPos).toInt(ok, 10);
      if (*ok) {
        const int denominator = inchText.mid(slashPos + 1).toInt(ok, 10);
        if (denominator == 0)
          *ok = false;
        if (*ok)
          inches = static_cast<double>(numerator) / denominator;
      }
    }
  } else {
    inches = inchText.toDouble(ok);
  }
  return inches;
}

double readFeetInches(const QString &text, bool *ok)
{
  QString s = text.trimmed();
  // The sign is taken off first, so that a dash found later can only separate whole inches from a
  // fraction, and is applied to the sum of feet and inches at the end.
  const bool isNegative = s.startsWith(QLatin1Char('-'));
  if (isNegative)
    s.remove(0, 1);

  const qsizetype footPos = s.indexOf(QLatin1Char('\''));
  const qsizetype inchPos = s.indexOf(QLatin1Char('"'));
  double feet = 0;
  double inches = 0;
  bool isFeetOnly = false;
  if (footPos > 0) {
    const QString feetText = s.left(footPos);
    feet = feetText.toDouble(ok);
    // A decimal number of feet stands alone.
    isFeetOnly = feetText.contains(QLatin1Char('.'));
  }
  if (!isFeetOnly) {
    QString inchText;
    // Without a foot mark the whole text is inches, up to an inch mark if there is one. For 6' 2"
    // the marks are at 1 and 4, the text between them trims to "2", and the value is (6 * 12 + 2)
    // * 25.4 = 1879.6 mm.
    if (footPos < 0)
      inchText = (inchPos < 0) ? s : s.left(inchPos);
    else if (inchPos > footPos)
      inchText = s.mid(footPos + 1, inchPos - footPos - 1);
    else
      inchText = s.mid(footPos + 1);
    inches = readInches(inchText.trimmed(), ok);
  }

  const double value = (feet * INCHES_PER_FOOT + inches) * MM_PER_INCH;
  return isNegative ? -value : value;
}

} // namespace

// Reads the text in the current display mode and returns whole millimetres. ok may be null; a
// local flag then takes its place, since readInches writes through the pointer.
double fromCoordString(const QString &text, bool *ok)
{
  qDebug("RyQ::fromCoordString(%s)", qUtf8Printable(text));
  bool ownOk = true;
  bool *flag = (ok != nullptr) ? ok : &ownOk;

  double value = 0;
  switch (ourCoordDisplay) {
  case COORD_DISPLAY_MM:
    value = text.toDouble(flag);
    break;
  case COORD_DISPLAY_M:
    value = text.toDouble(flag) * 1000.0;
    break;
  case COORD_DISPLAY_FT_IN:
    value = readFeetInches(text, flag);
    break;
  default:
    value = 0;
    break;
  }
  // Halves round upward, so 2.5 becomes 3 and -2.5 becomes -2.
  return std::floor(value + 0.5);
}

} // namespace RyQ
