/*
 * Offers static helpers for text, paths, files, descriptors and the local time. orEmpty() lets the
 * text helpers read a null string as empty. Length parameters come in two kinds: bufLen, destLen
 * and len give the whole buffer, whereas maxLen leaves out the closing zero, so its buffer needs
 * one byte more. Files are opened through openFile() and openDescriptor(), which settle
 * close-on-exec, and the current...Text() methods share currentField().
 */
#include "RyUtil.h"

#include "RyFunctor.h"
#include "RyLog.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

const char *RyUtil::TRUESTRING = "true";
const char *RyUtil::FALSESTRING = "false";
const char *RyUtil::SEPARATOR_STRING = "/";

namespace
{
const char *orEmpty(const char *s)
{
  return s ? s : "";
}

bool isSeparator(char c)
{
  return c == '/' || c == '\\';
}

// Copies at most maxChars characters of src into dest and terminates.
void copyBounded(char *dest, const char *src, size_t maxChars)
{
  // Looks at no more than maxChars characters, so src need not end within them. dest needs
  // maxChars + 1 bytes and must not overlap src.
  const size_t n = strnlen(src, maxChars);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

}

void RyUtil::sleep(unsigned int ms)
{
  // Requests above 10 ms are shortened by 10: 100 asks the system for 90, 11 for just 1, while 10
  // stays 10.
  if (ms > 10)
    ms -= 10;
  if (ms == 0)
    return;
  struct timespec ts;
  ts.tv_sec = ms / 1000;
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // When a signal interrupts the sleep, nanosleep() writes the remaining time into ts, so the next
  // round sleeps only the rest.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR)
    ;
}

unsigned int RyUtil::getTime()
{
  struct timespec ts;
  // Keeping the seconds below a million limits the result to 999999999, which fits 32 bits. The
  // count therefore starts again at 0 about every 11.6 days, and a later reading can be the
  // smaller one.
  if (clock_gettime(CLOCK_MONOTONIC, &ts) == 0)
    return static_cast<unsigned int>((ts.tv_sec % 1000000) * 1000 + ts.tv_nsec / 1000000);
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) == 0)
    return static_cast<unsigned int>((tv.tv_sec % 1000000) * 1000 + tv.tv_usec / 1000);
  return 0;
}

int RyUtil::compare(const char *a, const char *b)
{
  return std::strcmp(orEmpty(a), orEmpty(b));
}

int RyUtil::compare(const std::string &a, const std::string &b)
{
  // Compares up to the first zero byte, so strings that differ only behind an embedded zero count
  // as equal.
  return std::strcmp(a.c_str(), b.c_str());
}

int RyUtil::compare(const char *a, const std::string &b)
{
  return std::strcmp(orEmpty(a), b.c_str());
}

int RyUtil::compare(const std::string &a, const char *b)
{
  return std::strcmp(a.c_str(), orEmpty(b));
}

int RyUtil::compareNoCase(const char *a, const char *b)
{
  return strcasecmp(orEmpty(a), orEmpty(b));
}

int RyUtil::compareNoCase(const std::string &a, const std::string &b)
{
  return strcasecmp(a.c_str(), b.c_str());
}

int RyUtil::compareNoCase(const char *a, const std::string &b)
{
  return strcasecmp(orEmpty(a), b.c_str());
}

int RyUtil::compareNoCase(const std::string &a, const char *b)
{
  return strcasecmp(a.c_str(), orEmpty(b));
}

bool RyUtil::isEmptyText(const char *s)
{
  return s == nullptr || s[0] == '\0';
}

bool RyUtil::isAlphanumericOnly(const char *s)
{
  // Null passes, and so does empty text, for which the loop finds nothing to object to.
  if (s == nullptr)
    return true;
  for (; *s; ++s)
    if (!std::isalnum(static_cast<unsigned char>(*s)))
      return false;
  return true;
}

const char *RyUtil::boolText(bool flag)
{
  return flag ? TRUESTRING : FALSESTRING;
}

double RyUtil::toDouble(const char *text)
{
  if (text == nullptr)
    return 0;
  if (strcasecmp(text, "inf") == 0)
    return HUGE_VAL;
  if (strcasecmp(text, "-inf") == 0)
    return -HUGE_VAL;
  // Text that starts with no number gives 0, just as null does, so the caller cannot tell it from
  // a real zero.
  return std::atof(text);
}

bool RyUtil::stripQuotes(char *dest, const char *src, size_t destLen)
{
  src = orEmpty(src);
  const size_t len = std::strlen(src);
  // Asks for room for the text with its quotes, even if they are then dropped: "ab" in quotes
  // needs 5 bytes although 3 are written.
  if (dest == nullptr || destLen < len + 1)
  {
    RyLog::log(RyLog::Normal,
               "RyUtil::stripQuotes: destLen isn't long enough to fit copy its %d should be %d",
               static_cast<int>(destLen), static_cast<int>(len + 1));
    return false;
  }
  // The length test keeps a lone quote from serving as both the opening and the closing one. A
  // pair with nothing between gives empty text.
  if (len > 1 && src[0] == '"' && src[len - 1] == '"')
  {
    std::memcpy(dest, src + 1, len - 2);
    dest[len - 2] = '\0';
  }
  else
  {
    std::memcpy(dest, src, len + 1);
  }
  return true;
}

void RyUtil::escapeSpaces(char *dest, const char *src, size_t maxLen)
{
  if (dest == nullptr)
    return;
  size_t out = 0;
  for (const char *p = orEmpty(src); *p; ++p)
  {
    if (*p == ' ')
    {
      // A backslash and its space are written together or not at all. With maxLen 3, "ab c" ends
      // as "ab", never with a dangling backslash.
      if (out + 2 > maxLen)
        break;
      dest[out++] = '\\';
      dest[out++] = ' ';
    }
    else
    {
      if (out + 1 > maxLen)
        break;
      dest[out++] = *p;
    }
  }
  dest[out] = '\0';
}

void RyUtil::toLowerCopy(char *dest, const char *src, size_t maxLen)
{
  if (dest == nullptr)
    return;
  src = orEmpty(src);
  size_t i = 0;
  for (; i < maxLen && src[i]; ++i)
    dest[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(src[i])));
  // i is at most maxLen, so this zero may land on byte maxLen + 1 of dest.
  dest[i] = '\0';
}

void RyUtil::ensureTrailingSeparator(char *buf, size_t bufLen)
{
  if (buf == nullptr || bufLen < 2)
    return;
  const size_t len = strnlen(buf, bufLen);
  // Needs two free bytes, for the separator and the zero; otherwise the text stays as it is. This
  // also catches a buffer without a closing zero, where len equals bufLen. The check for bufLen
  // below 2 keeps the subtraction from wrapping.
  if (len > bufLen - 2)
    return;
  if (len == 0 || !isSeparator(buf[len - 1]))
  {
    buf[len] = '/';
    buf[len + 1] = '\0';
  }
}

void RyUtil::ensureTrailingSeparator(std::string &path)
{
  // An empty path becomes "/", which is the root directory.
  if (path.empty() || !isSeparator(path.back()))
    path += SEPARATOR_STRING;
}

void RyUtil::normalizeSeparators(char *buf, size_t bufLen)
{
  if (buf == nullptr)
    return;
  for (size_t i = 0; i < bufLen && buf[i]; ++i)
    if (buf[i] == '\\')
      buf[i] = '/';
}

void RyUtil::normalizeSeparators(std::string &path)
{
  std::replace(path.begin(), path.end(), '\\', '/');
}

void RyUtil::toBackslashSeparators(char *buf, size_t bufLen)
{
  if (buf == nullptr)
    return;
  for (size_t i = 0; i < bufLen && buf[i]; ++i)
    if (buf[i] == '/')
      buf[i] = '\\';
}

void RyUtil::joinDirectories(char *dest, size_t destLen, const char *baseDir,
                             const char *insideDir)
{
  if (dest == nullptr || destLen == 0)
    return;
  // "/a" and "b" give "/a/b/"; text that does not fit is cut without a message. insideDir must not
  // point into dest, since this copy overwrites it first.
  copyBounded(dest, orEmpty(baseDir), destLen - 1);
  ensureTrailingSeparator(dest, destLen);
  const size_t len = std::strlen(dest);
  // len is at most destLen - 1 here, so the remaining room cannot wrap below zero.
  copyBounded(dest + len, orEmpty(insideDir), destLen - 1 - len);
  ensureTrailingSeparator(dest, destLen);
  normalizeSeparators(dest, destLen);
}

bool RyUtil::getDirectory(const char *path, char *dest, size_t destLen)
{
  if (isEmptyText(path) || dest == nullptr || destLen == 0)
  {
    RyLog::log(RyLog::Normal, "RyUtil: getDirectory, bad setup");
    return false;
  }
  copyBounded(dest, path, destLen - 1);
  normalizeSeparators(dest, destLen);
  // The last separator and what follows are cut off: "/a/b" gives "/a", while "/a" and "a" both
  // give empty text.
  char *slash = std::strrchr(dest, '/');
  if (slash != nullptr)
    *slash = '\0';
  else
    dest[0] = '\0';
  return true;
}

bool RyUtil::getFileName(const char *path, char *dest, size_t destLen)
{
  if (isEmptyText(path) || dest == nullptr || destLen == 0)
  {
    RyLog::log(RyLog::Normal, "RyUtil: getFileName, bad setup");
    return false;
  }
  // Works on a full copy, so the last separator is found even if dest is shorter than the path.
  // "/a/b.txt" gives "b.txt", and a path that ends in a separator gives empty text.
  std::string normal(path);
  normalizeSeparators(normal);
  const size_t slash = normal.rfind('/');
  if (slash != std::string::npos)
    copyBounded(dest, normal.c_str() + slash + 1, destLen >= 2 ? destLen - 2 : 0);
  else
    copyBounded(dest, normal.c_str(), destLen - 1);
  dest[destLen - 1] = '\0';
  return true;
}

std::list<std::string> RyUtil::splitFileName(const char *path)
{
  std::list<std::string> result;
  if (path == nullptr)
    return result;
  const char *p = path;
  // An empty first component marks an absolute path; repeated and trailing slashes add nothing.
  // "/a//b/" gives "", "a", "b". Backslashes are ordinary characters here.
  if (*p == '/')
    result.push_back(std::string());
  const size_t maxComponent = 2047;
  while (*p)
  {
    while (*p == '/')
      ++p;
    if (*p == '\0')
      break;
    const char *start = p;
    while (*p && *p != '/')
      ++p;
    size_t len = static_cast<size_t>(p - start);
    if (len > maxComponent)
    {
      RyLog::log(RyLog::Normal, "RyUtil::splitFileName: some directory or file too long");
      len = maxComponent;
    }
    result.push_back(std::string(start, len));
  }
  return result;
}

// Finds how a path is really spelled on disk by reading one directory per component and comparing
// without regard to case. If "Maps/floor.map" exists under the base, "maps/FLOOR.map" yields
// "Maps/floor.map", relative to baseDir. On failure result may hold the part matched so far, so
// callers must go by the return value.
bool RyUtil::matchCase(const char *baseDir, const char *fileName, char *result,
                       size_t resultLen)
{
  if (result == nullptr || resultLen == 0)
    return false;
  result[0] = '\0';
  baseDir = orEmpty(baseDir);
  const std::list<std::string> components = splitFileName(fileName);

  DIR *dir = opendir(baseDir);
  if (dir == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyUtil: No such directory '%s' for base",
               RyLog::escaped(baseDir).c_str());
    return false;
  }
  auto it = components.begin();
  // Only one leading "." is skipped. An absolute fileName starts with an empty component, which
  // matches no entry, and so fails.
  if (it != components.end() && *it == ".")
    ++it;
  if (it == components.end())
  {
    RyLog::log(RyLog::Normal, "RyUtil: No file or directory given (base = %s file = %s)",
               RyLog::escaped(baseDir).c_str(), RyLog::escaped(fileName).c_str());
    closedir(dir);
    return false;
  }

  // The directory entries are appended to the base with a separator between
  // them, whether or not the base ends in one.
  std::string base(baseDir);
  if (!base.empty() && !isSeparator(base.back()))
    base += '/';

  while (true)
  {
    bool found = false;
    struct dirent *entry;
    while ((entry = readdir(dir)) != nullptr)
    {
      // Passes over ".", ".." and hidden files, so a component that starts with a dot is not
      // found.
      if (entry->d_name[0] == '.')
        continue;
      if (strcasecmp(entry->d_name, it->c_str()) != 0)
        continue;
      const size_t used = std::strlen(result);
      const size_t entryLen = std::strlen(entry->d_name);
      // Signed, as it can fall below zero. The 2 stands for the separator and the closing zero:
      // with resultLen 16 and 4 used, a name of 10 characters just fits.
      const long room = static_cast<long>(resultLen) - static_cast<long>(used) - 2;
      if (room < static_cast<long>(entryLen))
      {
        RyLog::log(RyLog::Normal, "RyUtil::matchCase: result not long enough");
        closedir(dir);
        return false;
      }
      if (used > 0)
        std::strcat(result, "/");
      // Copied before closedir(), after which entry no longer points to valid memory. If several
      // names differ only in case, the first one read wins.
      std::strcat(result, entry->d_name);
      found = true;
      break;
    }
    closedir(dir);
    if (!found)
    {
      RyLog::log(RyLog::Normal, "RyUtil::matchCase: %s doesn't exist in %s",
                 RyLog::escaped(fileName).c_str(),
                 RyLog::escaped(baseDir).c_str());
      return false;
    }
    if (++it == components.end())
      return true;
    // Built from base, which has its separator, while result stays relative. A regular file in the
    // middle of the path fails at opendir().
    const std::string next = base + result;
    dir = opendir(next.c_str());
    if (dir == nullptr)
    {
      RyLog::log(RyLog::Normal, "RyUtil::matchCase: Error going into %s",
                 RyLog::escaped(result).c_str());
      return false;
    }
  }
}

long RyUtil::sizeFile(const char *path)
{
  struct stat st;
  if (path == nullptr || stat(path, &st) != 0)
  {
    perror("stat");
    return -1;
  }
  // Directories, devices and the like have no size here and give -1, the same as a failed stat().
  if (!S_ISREG(st.st_mode))
    return -1;
  return static_cast<long>(st.st_size);
}

long RyUtil::sizeFile(const std::string &path)
{
  return sizeFile(path.c_str());
}

bool RyUtil::findFile(const char *path)
{
  if (path == nullptr)
    return false;
  // Tests by opening for reading, so a file the process may not read counts as not found.
  FILE *fp = openFile(path, "r");
  if (fp == nullptr)
    return false;
  fclose(fp);
  return true;
}

bool RyUtil::readFirstLine(const char *path, char *buf, size_t bufLen)
{
  if (buf == nullptr || bufLen == 0)
    return false;
  buf[0] = '\0';
  if (path == nullptr)
    return false;
  FILE *fp = openFile(path, "r");
  if (fp == nullptr)
    return false;
  // fgets takes an int length; a larger buffer is simply not filled further.
  const int len = bufLen > 1000000 ? 1000000 : static_cast<int>(bufLen);
  // An empty file still counts as success, with empty text. A line longer than the buffer is cut
  // to len - 1 characters.
  if (fgets(buf, len, fp) == nullptr)
    buf[0] = '\0';
  // Ends the text at the first CR or LF, whichever style the file uses. If there is none, this
  // just rewrites the closing zero.
  buf[std::strcspn(buf, "\r\n")] = '\0';
  fclose(fp);
  return true;
}

void RyUtil::writeToFile(const char *text, FILE *stream)
{
  if (text != nullptr && stream != nullptr)
    fputs(text, stream);
}

void RyUtil::formatToFunctor(RyFunctor1<const char *> *functor, const char *format, ...)
{
  if (functor == nullptr || format == nullptr)
    return;
  char text[10000];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof(text), format, ap);
  va_end(ap);
  text[sizeof(text) - 1] = '\0';
  // Text beyond 9999 characters has been cut. The pointer leads to a local buffer, so the functor
  // must copy what it wants to keep.
  functor->invoke(text);
}

bool RyUtil::setFileTimestamp(const char *path, time_t time)
{
  if (isEmptyText(path))
  {
    RyLog::log(RyLog::Normal, "Cannot change date on file with empty name");
    return false;
  }
  char timeText[500];
  timeText[0] = '\0';
  struct tm local;
  if (localtime_r(&time, &local) != nullptr)
    strftime(timeText, sizeof(timeText), "%c", &local);
  RyLog::log(RyLog::Normal, "Changing file %s modified time to %s", RyLog::escaped(path).c_str(),
             timeText);
  struct timeval times[2];
  times[0].tv_sec = time;
  times[0].tv_usec = 0;
  // utimes() takes the access time first and the modification time second; both are set to the
  // same moment.
  times[1] = times[0];
  if (utimes(path, times) != 0)
  {
    RyLog::log(RyLog::Normal, "Could not change modified time of file %s: %s",
               RyLog::escaped(path).c_str(),
               std::strerror(errno));
    return false;
  }
  return true;
}

void RyUtil::setFileCloseOnExec(int fd, bool closeOnExec)
{
  if (fd <= 0)
    return;
  // The present flags are read first so that F_SETFD changes close-on-exec alone.
  const int flags = fcntl(fd, F_GETFD);
  if (flags < 0)
  {
    RyLog::log(RyLog::Normal, "RyUtil::setFileCloseOnExec: Cannot use F_GETFD in fnctl on fd %d",
               fd);
    return;
  }
  const int wanted = closeOnExec ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC);
  if (fcntl(fd, F_SETFD, wanted) < 0)
    RyLog::log(RyLog::Normal, "RyUtil::setFileCloseOnExec: Cannot use F_GETFD in fnctl on fd %d",
               fd);
}

void RyUtil::setFileCloseOnExec(FILE *stream, bool closeOnExec)
{
  if (stream != nullptr)
    setFileCloseOnExec(fileno(stream), closeOnExec);
}

// The openers set close-on-exec in the same call that opens ("e" for streams,
// O_CLOEXEC for descriptors), so a fork in another thread never inherits the
// file in between.
FILE *RyUtil::openFile(const char *path, const char *mode, bool closeOnExec)
{
  if (path == nullptr || mode == nullptr)
    return nullptr;
  std::string m(mode);
  if (closeOnExec)
    m += 'e';
  return fopen(path, m.c_str());
}

int RyUtil::openDescriptor(const char *path, int flags, bool closeOnExec)
{
  if (path == nullptr)
    return -1;
  // This overload passes no permissions, so flags with O_CREAT belong to the one below, where
  // open() gets the mode it then needs.
  return open(path, flags | (closeOnExec ? O_CLOEXEC : 0));
}

int RyUtil::openDescriptor(const char *path, int flags, mode_t permissions, bool closeOnExec)
{
  if (path == nullptr)
    return -1;
  return open(path, flags | (closeOnExec ? O_CLOEXEC : 0), permissions);
}

int RyUtil::createDescriptor(const char *path, mode_t permissions, bool closeOnExec)
{
  // Empties a file that already exists. The permissions count only for a new file and are reduced
  // by the process's umask.
  return openDescriptor(path, O_CREAT | O_WRONLY | O_TRUNC, permissions, closeOnExec);
}

FILE *RyUtil::openPipe(const char *command, const char *type, bool closeOnExec)
{
  if (command == nullptr || type == nullptr)
    return nullptr;
  std::string t(type);
  if (closeOnExec)
    t += 'e';
  // The caller must close the stream with pclose(), which also waits for the command to end.
  return popen(command, t.c_str());
}

namespace
{
// Formats one number that field picks from the current local time; the lambdas below capture
// nothing, so they convert to this plain function pointer. Each call reads the clock anew, so hour
// and minute from two calls can straddle a change. Use localTimeNow() for parts of one moment.
void currentField(char *buf, size_t len, const char *format, int (*field)(const struct tm &))
{
  if (buf == nullptr || len == 0)
    return;
  struct tm now;
  if (!RyUtil::localTimeNow(&now))
  {
    buf[0] = '\0';
    return;
  }
  snprintf(buf, len, format, field(now));
  buf[len - 1] = '\0';
}
}

void RyUtil::currentYearText(char *buf, size_t len)
{
  // tm_year counts from 1900, so 124 becomes 2024.
  currentField(buf, len, "%4d", [](const struct tm &t) { return t.tm_year + 1900; });
}

void RyUtil::currentMonthText(char *buf, size_t len)
{
  // tm_mon starts at 0: January gives "01". The two digits need a buffer of 3 bytes.
  currentField(buf, len, "%02d", [](const struct tm &t) { return t.tm_mon + 1; });
}

void RyUtil::currentDayText(char *buf, size_t len)
{
  currentField(buf, len, "%02d", [](const struct tm &t) { return t.tm_mday; });
}

void RyUtil::currentHourText(char *buf, size_t len)
{
  currentField(buf, len, "%02d", [](const struct tm &t) { return t.tm_hour; });
}

void RyUtil::currentMinuteText(char *buf, size_t len)
{
  currentField(buf, len, "%02d", [](const struct tm &t) { return t.tm_min; });
}

void RyUtil::currentSecondText(char *buf, size_t len)
{
  currentField(buf, len, "%02d", [](const struct tm &t) { return t.tm_sec; });
}

bool RyUtil::localTime(time_t time, struct tm *result)
{
  // localtime_r() fills the caller's own struct, so threads do not overwrite each other's result
  // as they could with localtime().
  return result != nullptr && localtime_r(&time, result) != nullptr;
}

bool RyUtil::localTimeNow(struct tm *result)
{
  return localTime(std::time(nullptr), result);
}

// Gives text that reads back as the same value. 0.5 stays "0.500000", but 1e-9 would print as
// "0.000000", so it takes the shortest exact form, which may have an exponent.
std::string RyUtil::fixedRealText(double value)
{
  // Large enough for %f: the greatest double has 309 digits, plus sign, point and six decimals.
  char buf[512];
  snprintf(buf, sizeof(buf), "%f", value);
  // Infinity and NaN leave here; NaN differs even from itself and would fail the comparison.
  if (!std::isfinite(value) || std::strtod(buf, nullptr) == value)
    return buf;
  const std::to_chars_result result = std::to_chars(buf, buf + sizeof(buf), value);
  if (result.ec != std::errc())
  {
    // 17 significant digits are enough to restore any double.
    snprintf(buf, sizeof(buf), "%.17g", value);
    return buf;
  }
  // to_chars() writes no closing zero, so the end must come from result.ptr.
  return std::string(buf, result.ptr);
}
