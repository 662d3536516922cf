#ifndef RYUTIL_H
#define RYUTIL_H

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <list>
#include <string>
#include <sys/types.h>

template <class P1> class RyFunctor1;

/// Static helpers of the robot library: sleeping, a millisecond counter,
/// string comparison and quoting, path and directory handling, file helpers
/// and the wrappers through which every file of the library is opened (they
/// set close-on-exec so that child processes inherit nothing).
class RyUtil
{
public:
  static const char *TRUESTRING;
  static const char *FALSESTRING;
  static const char *SEPARATOR_STRING;

  /// Sleeps ms milliseconds when ms <= 10, else ms - 10 milliseconds.
  static void sleep(unsigned int ms);
  /// A millisecond counter that wraps every 1,000,000 seconds; 0 when no
  /// clock can be read.
  static unsigned int getTime();

  /// A real number as printf's "%f" writes it (six decimals) when that
  /// text reads back as the same value, else in the shortest text that
  /// does; so a value written before in the fixed form is written the same,
  /// and no value changes from being written and read back.
  static std::string fixedRealText(double value);

  /// Byte-wise comparison with strcmp's result convention; an absent C string
  /// compares as the empty text.
  static int compare(const char *a, const char *b);
  static int compare(const std::string &a, const std::string &b);
  static int compare(const char *a, const std::string &b);
  static int compare(const std::string &a, const char *b);
  /// The same without regard to case.
  static int compareNoCase(const char *a, const char *b);
  static int compareNoCase(const std::string &a, const std::string &b);
  static int compareNoCase(const char *a, const std::string &b);
  static int compareNoCase(const std::string &a, const char *b);

  /// True for an absent or empty C string.
  static bool isEmptyText(const char *s);
  /// True when every character is a letter or a digit (and for an absent string).
  static bool isAlphanumericOnly(const char *s);
  /// TRUESTRING or FALSESTRING.
  static const char *boolText(bool flag);
  /// "inf" and "-inf" (any case) give the infinities; anything else atof.
  static double toDouble(const char *text);

  /// Copies src into dest (destLen bytes), without the enclosing double
  /// quotes when src is longer than one character and both begins and ends
  /// with one. False, with a message, when dest cannot hold src.
  static bool stripQuotes(char *dest, const char *src, size_t destLen);
  /// Copies src with a backslash before every blank. dest must hold
  /// maxLen + 1 bytes: at most maxLen characters are written, never ending
  /// inside an escape, then the terminator.
  static void escapeSpaces(char *dest, const char *src, size_t maxLen);
  /// Copies at most maxLen characters of src lower-cased, then the
  /// terminator: dest must hold maxLen + 1 bytes.
  static void toLowerCopy(char *dest, const char *src, size_t maxLen);

  /// Appends "/" when the text is empty or ends in neither "/" nor "\";
  /// does nothing when the text is longer than bufLen - 2.
  static void ensureTrailingSeparator(char *buf, size_t bufLen);
  static void ensureTrailingSeparator(std::string &path);
  /// Turns every backslash among the first bufLen characters into "/".
  static void normalizeSeparators(char *buf, size_t bufLen);
  static void normalizeSeparators(std::string &path);
  /// Turns every "/" among the first bufLen characters into a backslash.
  static void toBackslashSeparators(char *buf, size_t bufLen);
  /// dest = baseDir + "/" + insideDir + "/", separators normalised, cut to fit.
  static void joinDirectories(char *dest, size_t destLen, const char *baseDir,
                              const char *insideDir);

  /// The directory part of path, without its trailing separator; empty when
  /// the path has no "/".
  static bool getDirectory(const char *path, char *dest, size_t destLen);
  /// The part of path after its last "/" (or the whole path without one).
  static bool getFileName(const char *path, char *dest, size_t destLen);
  /// The components between "/" characters. Runs of separators count as one
  /// and a trailing one adds nothing; a leading one gives an empty first
  /// component.
  static std::list<std::string> splitFileName(const char *path);
  /// Finds the real letter case of the relative path fileName under baseDir,
  /// writing it (relative) into result.
  static bool matchCase(const char *baseDir, const char *fileName, char *result,
                        size_t resultLen);

  /// Size of a regular file, -1 otherwise.
  static long sizeFile(const char *path);
  static long sizeFile(const std::string &path);
  /// True when the file can be opened for reading.
  static bool findFile(const char *path);
  /// The file's first line, without line end, into buf.
  static bool readFirstLine(const char *path, char *buf, size_t bufLen);
  /// Writes text to stream unchanged; the target of line-writing functors.
  static void writeToFile(const char *text, FILE *stream);
  /// Formats printf-style (cut at 9,999 characters) and invokes the functor
  /// with the text.
  static void formatToFunctor(RyFunctor1<const char *> *functor, const char *format, ...)
      __attribute__((format(printf, 2, 3)));
  /// Sets the access and modification times of the file.
  static bool setFileTimestamp(const char *path, time_t time);

  /// Sets or clears close-on-exec on a descriptor (fd > 0) or a stream.
  static void setFileCloseOnExec(int fd, bool closeOnExec = true);
  static void setFileCloseOnExec(FILE *stream, bool closeOnExec = true);
  /// The file openers; with closeOnExec the flag is set atomically at open.
  static FILE *openFile(const char *path, const char *mode, bool closeOnExec = true);
  static int openDescriptor(const char *path, int flags, bool closeOnExec = true);
  static int openDescriptor(const char *path, int flags, mode_t permissions,
                            bool closeOnExec = true);
  static int createDescriptor(const char *path, mode_t permissions, bool closeOnExec = true);
  /// A stream to or from a shell command (close with pclose).
  static FILE *openPipe(const char *command, const char *type, bool closeOnExec = true);

  /// Parts of the current local date and time as text ("%4d" year, "%02d"
  /// others), terminated at the buffer's last byte at the latest.
  static void currentYearText(char *buf, size_t len);
  static void currentMonthText(char *buf, size_t len);
  static void currentDayText(char *buf, size_t len);
  static void currentHourText(char *buf, size_t len);
  static void currentMinuteText(char *buf, size_t len);
  static void currentSecondText(char *buf, size_t len);
  /// Broken-down local time; false when the conversion fails.
  static bool localTime(time_t time, struct tm *result);
  static bool localTimeNow(struct tm *result);

private:
  RyUtil() = delete;
};

#endif
