#include "RyLog.h"

#include "RyConfig.h"
#include "RyLogHold.h"
#include "RyMathUtil.h"
#include "Umbo.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>


// The logger's state is used by static constructors elsewhere (mutexes log
// their failures, configuration objects log while they are built), so the
// objects with constructors are made before ordinary static objects.
RyLog::LogType RyLog::ourType = RyLog::StdOut;
RyLog::LogLevel RyLog::ourLevel = RyLog::Normal;
FILE *RyLog::ourFP = nullptr;
std::string RyLog::ourFileName __attribute__((init_priority(150)));
bool RyLog::ourLoggingTime = false;
bool RyLog::ourAlsoPrint = false;
long long RyLog::ourCharsLogged = 0;
RyMutex RyLog::ourMutex __attribute__((init_priority(150)));
void (*RyLog::quilletPrint)(int, const char *) = nullptr;
int RyLog::ourQuilletStream = -1;
bool RyLog::ourUseFeskBehavior = false;
std::string RyLog::ourFeskPrefix __attribute__((init_priority(150)));
double RyLog::ourFeskLogSize = 0;

int RyLog::ourConfigLogType = RyLog::StdOut;
int RyLog::ourConfigLogLevel = RyLog::Normal;
char RyLog::ourConfigFileName[1024] = "log.txt";
bool RyLog::ourConfigLogTime = false;
bool RyLog::ourConfigAlsoPrint = false;
RyGlobalRetFunctor<bool> RyLog::ourConfigProcessFileCB
    __attribute__((init_priority(150)))(&RyLog::processFile);
char RyLog::ourFeskConfigLogLevel[1024] = "Normal";
double RyLog::ourFeskConfigLogSize = 10;
RyGlobalRetFunctor<bool> RyLog::ourFeskConfigProcessFileCB
    __attribute__((init_priority(150)))(&RyLog::feskProcessFile);

namespace
{
const size_t LOCKED_LINE_SIZE = 10000;
// Room a locked line leaves for prefix, text and terminator.
const size_t LOCKED_TEXT_ROOM = 9998;
const size_t UNLOCKED_LINE_SIZE = 2048;
// "Wed Jun 30 21:49:08 " : day, month, day of month, time and one blank.
const size_t TIME_PREFIX_LENGTH = 20;

// Writes the time prefix into buf when wanted; returns its length.
size_t writeTimePrefix(char *buf)
{
  if (!RyLog::ourLoggingTime)
    return 0;
  time_t now = time(nullptr);
  char text[64];
  if (ctime_r(&now, text) == nullptr || strlen(text) < TIME_PREFIX_LENGTH)
    return 0;
  memcpy(buf, text, TIME_PREFIX_LENGTH);
  buf[TIME_PREFIX_LENGTH] = '\0';
  return TIME_PREFIX_LENGTH;
}

// Sends a formatted line to the current destination. Returns nothing: a
// logger has nowhere to report its own output failures.
void writeLine(const char *line, bool flushStdout)
{
  if (RyLog::ourType == RyLog::Quillet)
  {
    if (RyLog::quilletPrint != nullptr)
      RyLog::quilletPrint(RyLog::ourQuilletStream, line);
  }
  else if (RyLog::ourFP != nullptr)
  {
    int written = fprintf(RyLog::ourFP, "%s\n", line);
    if (written > 0)
      RyLog::ourCharsLogged += written;
    fflush(RyLog::ourFP);
  }
  else if (RyLog::ourType != RyLog::None)
  {
    printf("%s\n", line);
    if (flushStdout)
      fflush(stdout);
  }
  if (RyLog::ourAlsoPrint)
    printf("%s\n", line);
}

// Close-on-exec is set as the file opens, so a child started by another
// thread at that moment cannot inherit the log file either.
FILE *openTruncated(const char *name)
{
  return fopen(name, "we");
}
}

namespace
{
// Every logging thread reads the level before it takes the mutex, so that a
// line below the level costs nothing; the level is loaded and stored
// atomically, since init() may change it on another thread meanwhile.
RyLog::LogLevel currentLevel()
{
  RyLog::LogLevel level;
  __atomic_load(&RyLog::ourLevel, &level, __ATOMIC_RELAXED);
  return level;
}

void storeLevel(RyLog::LogLevel level) { __atomic_store(&RyLog::ourLevel, &level, __ATOMIC_RELAXED); }
} // namespace

bool RyLog::isLogged(LogLevel level)
{
  return level <= currentLevel();
}

void RyLog::log(LogLevel level, const char *format, ...)
{
  if (level > currentLevel())
    return;
  if (RyLogHold::isHolding())
  {
    // The thread's own hold: no other thread touches it.
    char text[LOCKED_TEXT_ROOM];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    RyLogHold::hold(level, text);
    return;
  }

  ourMutex.lock();
  char line[LOCKED_LINE_SIZE];
  size_t prefix = writeTimePrefix(line);
  va_list args;
  va_start(args, format);
  vsnprintf(line + prefix, LOCKED_TEXT_ROOM - prefix, format, args);
  va_end(args);

  writeLine(line, true);

  // Only a file of our own is ever closed and rotated; a limit reached while
  // writing to a standard stream must not close that stream.
  if (ourUseFeskBehavior && ourType == File && ourFP != nullptr && ourFeskLogSize > 0 &&
      ourCharsLogged > ourFeskLogSize)
    rotateFiles();
  ourMutex.unlock();
}

void RyLog::logUnlocked(LogLevel level, const char *format, ...)
{
  if (level > currentLevel())
    return;

  char line[UNLOCKED_LINE_SIZE];
  size_t prefix = writeTimePrefix(line);
  va_list args;
  va_start(args, format);
  vsnprintf(line + prefix, UNLOCKED_LINE_SIZE - prefix, format, args);
  va_end(args);

  writeLine(line, false);
}

bool RyLog::init(LogType type, LogLevel level, const char *fileName, bool logTime,
                 bool alsoPrint, bool printSettings)
{
  ourMutex.setLogName("RyLog::ourMutex");
  ourMutex.lock();

  if (!(ourType == File && type == File))
    close();

  switch (type)
  {
  case StdOut:
    ourFP = stdout;
    break;
  case StdErr:
    ourFP = stderr;
    break;
  case File:
    if (fileName != nullptr && fileName[0] != '\0')
    {
      if (ourFP != nullptr && ourFileName == fileName)
      {
        logUnlocked(Terse, "RyLog::init: Continuing to log to the same file.");
      }
      else
      {
        close();
        FILE *fp = openTruncated(fileName);
        if (fp == nullptr)
        {
          logUnlocked(Terse, "RyLog::init: Could not open file %s for logging.", fileName);
          ourMutex.unlock();
          return false;
        }
        ourFP = fp;
        ourFileName = fileName;
      }
    }
    break;
  case Quillet:
    quilletPrint = nullptr;
    ourQuilletStream = -1;
    ourFP = nullptr;
    break;
  case None:
    ourFP = nullptr;
    break;
  }

  ourType = type;
  storeLevel(level);

  const char *envLevel = getenv("RYLOG_LEVEL");
  if (envLevel != nullptr)
  {
    switch (toupper(static_cast<unsigned char>(envLevel[0])))
    {
    case 'N':
      storeLevel(Normal);
      break;
    case 'T':
      storeLevel(Terse);
      break;
    case 'V':
      storeLevel(Verbose);
      break;
    default:
      break;
    }
  }

  ourLoggingTime = logTime;
  ourAlsoPrint = alsoPrint;

  if (printSettings)
  {
    printf("RyLog::init: ");
    switch (ourType)
    {
    case StdOut: printf(" StdOut\t"); break;
    case StdErr: printf(" StdErr\t"); break;
    case File: printf(" File(%s)\t", ourFileName.c_str()); break;
    case Quillet: printf(" Quillet\t"); break;
    case None: printf(" None\t"); break;
    default: printf(" BadType\t"); break;
    }
    switch (ourLevel)
    {
    case Terse: printf(" Terse\t"); break;
    case Normal: printf(" Normal\t"); break;
    case Verbose: printf(" Verbose\t"); break;
    default: printf(" BadLevel\t"); break;
    }
    printf(ourLoggingTime ? " Logging Time\t" : " Not logging time\t");
    printf(ourAlsoPrint ? " Also printing\n" : " Not also printing\n");
  }

  ourMutex.unlock();
  return true;
}

std::string RyLog::escaped(const char *text)
{
  return text != nullptr ? escaped(text, std::strlen(text)) : std::string();
}

std::string RyLog::escaped(const char *text, size_t length)
{
  std::string out;
  if (text == nullptr)
    return out;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  out.reserve(length);
  auto escapeByte = [&out](unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof(hex), "\\x%02x", byte);
    out += hex;
  };
  size_t i = 0;
  while (i < length)
  {
    const unsigned char c = bytes[i];
    if (c == '\\')
    {
      out += "\\\\";
      ++i;
      continue;
    }
    if (c >= 0x20 && c < 0x7f)
    {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence passes, unless it is a C1 control (U+0080 to
    // U+009F), which some terminals act on like ESC.
    size_t sequence = 0;
    unsigned int lowest = 0;
    if (c >= 0xc2 && c <= 0xdf)
      sequence = 2, lowest = 0xa0;
    else if (c >= 0xe0 && c <= 0xef)
      sequence = 3, lowest = 0x800;
    else if (c >= 0xf0 && c <= 0xf4)
      sequence = 4, lowest = 0x10000;
    bool isValid = sequence > 0 && i + sequence <= length;
    unsigned int code = sequence == 2 ? c & 0x1fu : sequence == 3 ? c & 0x0fu : c & 0x07u;
    for (size_t k = 1; isValid && k < sequence; ++k)
    {
      if ((bytes[i + k] & 0xc0) != 0x80)
        isValid = false;
      code = (code << 6) | (bytes[i + k] & 0x3fu);
    }
    if (isValid && (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)))
      isValid = false;
    if (!isValid)
    {
      escapeByte(c);
      ++i;
      continue;
    }
    out.append(text + i, sequence);
    i += sequence;
  }
  return out;
}

void RyLog::close()
{
  // Taken here too so that a close from one thread cannot pull the stream
  // from under a line another thread is writing; the lock is recursive, so
  // init may call this while holding it.
  ourMutex.lock();
  if (ourType == File && ourFP != nullptr)
    fclose(ourFP);
  ourFP = nullptr;
  ourFileName.clear();
  ourMutex.unlock();
}

void RyLog::rotateFiles()
{
  logUnlocked(Normal, "RyLog: Log filled, starting new file");
  if (ourFP != nullptr)
    fclose(ourFP);
  ourFP = nullptr;

  for (int i = 5; i >= 1; --i)
  {
    std::string from = ourFeskPrefix + "log" + std::to_string(i) + ".txt";
    std::string to = ourFeskPrefix + "log" + std::to_string(i + 1) + ".txt";
    rename(from.c_str(), to.c_str());
  }

  ourFP = openTruncated(ourFileName.c_str());
  if (ourFP == nullptr)
  {
    ourType = StdOut;
    logUnlocked(Normal, "RyLog: Couldn't reopen file '%s', failing back to stdout",
                ourFileName.c_str());
    // No file is open any more: a later init with this name must open it.
    ourFileName.clear();
  }
  ourCharsLogged = 0;
}

void RyLog::addConfigSection(RyConfig *config)
{
  if (config == nullptr)
    return;
  const char *section = "LogConfig";
  config->addParam(RyConfigArg("LogType", &ourConfigLogType,
                               "The type of log we'll be using, 0 for StdOut, 1 for StdErr, 2 "
                               "for File (and give it a file name), 3 for quillet (don't use "
                               "that), and 4 for None",
                               StdOut, None),
                   section, RyPriority::Advanced);
  config->addParam(RyConfigArg("LogLevel", &ourConfigLogLevel,
                               "The level of logging to do, 0 for Terse, 1 for Normal, and 2 "
                               "for Verbose",
                               Terse, Verbose),
                   section, RyPriority::Advanced);
  config->addParam(RyConfigArg("LogFileName", ourConfigFileName, "File to log to",
                               sizeof(ourConfigFileName)),
                   section, RyPriority::Advanced);
  config->addParam(RyConfigArg("LogTime", &ourConfigLogTime,
                               "True to prefix log messages with time and date, false not to"),
                   section, RyPriority::Advanced);
  config->addParam(RyConfigArg("LogAlsoPrint", &ourConfigAlsoPrint,
                               "True to also printf the message, false not to"),
                   section, RyPriority::Advanced);
  ourConfigProcessFileCB.setName("RyLog");
  config->addProcessFileCB(&ourConfigProcessFileCB, 200);
}

bool RyLog::processFile()
{
  if (ourConfigLogType == ourType && ourConfigLogLevel == ourLevel &&
      ourFileName == ourConfigFileName && ourConfigLogTime == ourLoggingTime &&
      ourConfigAlsoPrint == ourAlsoPrint)
    return true;
  logUnlocked(Normal, "Initializing log from config");
  return init(static_cast<LogType>(ourConfigLogType), static_cast<LogLevel>(ourConfigLogLevel),
              ourConfigFileName, ourConfigLogTime, ourConfigAlsoPrint, true);
}

namespace
{
const char *levelName(RyLog::LogLevel level)
{
  switch (level)
  {
  case RyLog::Terse:
    return "Terse";
  case RyLog::Verbose:
    return "Verbose";
  default:
    return "Normal";
  }
}
} // namespace

void RyLog::setUpForFesk(const char *prefix, LogLevel level, double logFileSizeMB)
{
  ourFeskPrefix = prefix == nullptr ? "" : prefix;
  if (!ourFeskPrefix.empty() && ourFeskPrefix.back() != '/')
    ourFeskPrefix += "/";

  RyConfig *config = Umbo::getConfig();
  const char *section = "Log Config";
  config->addParam(RyConfigArg("Level", ourFeskConfigLogLevel,
                               "The level of logging type of log we'll be using",
                               sizeof(ourFeskConfigLogLevel)),
                   section, RyPriority::Advanced, "Choices:Terse;;Normal;;Verbose");
  config->addParam(RyConfigArg("LogFileSize", &ourFeskConfigLogSize,
                               "The maximum size of the log files (6 files are rotated "
                               "through), 0 means no maximum",
                               0, 20000),
                   section, RyPriority::Advanced);

  ourUseFeskBehavior = true;
  ourFeskConfigProcessFileCB.setName("RyLogFesk");
  config->addProcessFileCB(&ourFeskConfigProcessFileCB, 210);

  snprintf(ourFeskConfigLogLevel, sizeof(ourFeskConfigLogLevel), "%s", levelName(level));

  char fileName[2048];
  snprintf(fileName, sizeof(fileName), "%slog1.txt", ourFeskPrefix.c_str());
  init(File, level, fileName, true, true, true);

  ourFeskConfigLogSize = logFileSizeMB;
  ourFeskLogSize = RyMathUtil::roundToInt(logFileSizeMB * 1000000);
}

bool RyLog::feskProcessFile()
{
  ourMutex.lock();
  ourFeskLogSize = RyMathUtil::roundToInt(ourFeskConfigLogSize * 1000000);
  if (strcasecmp(ourFeskConfigLogLevel, "Terse") == 0)
    storeLevel(Terse);
  else if (strcasecmp(ourFeskConfigLogLevel, "Verbose") == 0)
    storeLevel(Verbose);
  else if (strcasecmp(ourFeskConfigLogLevel, "Normal") == 0)
    storeLevel(Normal);
  else
  {
    logUnlocked(Normal, "RyLog: Bad log level '%s' defaulting to Normal", ourFeskConfigLogLevel);
    storeLevel(Normal);
  }
  ourMutex.unlock();
  return true;
}
