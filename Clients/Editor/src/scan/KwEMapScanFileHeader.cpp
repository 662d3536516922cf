/*
 * Reads a scan log line by line until its header ends, feeding each line to a keyword parser whose
 * handlers collect the log type and the location types. load() resets the state, opens the file
 * and judges the outcome; readHeader() applies the size limits and readLine() cuts the lines. A
 * handler stops the reading by returning false, and myIsHeaderEnded then tells a normal end from a
 * failure.
 */
#include "KwEMapScanFileHeader.h"

#include <strings.h>

#include <vector>

#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyLog.h"
#include "RyUtil.h"

bool KwEMapScanFileHeader::NoCaseLess::operator()(const std::string &a,
                                                  const std::string &b) const
{
  // As the map's order this makes names that differ only in case one entry: "Goal" and "goal"
  // compare as equal.
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

KwEMapScanFileHeader::KwEMapScanFileHeader(const char *fileName)
  : myFileName(fileName != nullptr ? fileName : ""),
    myParser(new RyFileParser("./")),
    myLaserOdometryLogCB(this, &KwEMapScanFileHeader::handleLaserOdometryLog),
    myLocationTypesCB(this, &KwEMapScanFileHeader::handleLocationTypes),
    myIgnoredKeywordCB(this, &KwEMapScanFileHeader::handleIgnoredKeyword),
    myEndOfHeaderCB(this, &KwEMapScanFileHeader::handleEndOfHeader)
{
  myParser->setQuiet(true);
  myParser->addHandler("LaserOdometryLog", &myLaserOdometryLogCB);
  myParser->addHandler("locationTypes:", &myLocationTypesCB);
  for (const char *ignored : {"version:", "sick1pose:", "sick1conf:", "LogInfo:", "LogInfoStrip:"})
    myParser->addHandler(ignored, &myIgnoredKeywordCB);
  for (const char *end : {"time:", "robot:", "scan1Id:"})
    myParser->addHandler(end, &myEndOfHeaderCB);
}

// The parser goes first, while the callback members registered with it still exist.
KwEMapScanFileHeader::~KwEMapScanFileHeader() { delete myParser; }

const char *KwEMapScanFileHeader::getFileName() { return myFileName.c_str(); }

bool KwEMapScanFileHeader::hasLocationType(const char *name)
{
  return name != nullptr && myLocationTypes.find(name) != myLocationTypes.end();
}

void KwEMapScanFileHeader::clear()
{
  myLogType.clear();
  myLocationTypes.clear();
}

bool KwEMapScanFileHeader::load()
{
  clear();
  myError.clear();
  // Left over as true from an earlier load(), the flag would make a handler's refusal look like a
  // normal end of the header.
  myIsHeaderEnded = false;
  RyLog::log(RyLog::Normal, "Opening scan file %s", RyLog::escaped(myFileName).c_str());
  std::FILE *file = RyUtil::openFile(myFileName.c_str(), "rb", true);
  if (file == nullptr)
  {
    RyLog::log(RyLog::Terse, "Cannot open file '%s'", RyLog::escaped(myFileName).c_str());
    myError = "The file cannot be opened.";
    return false;
  }
  bool isOk = readHeader(file);
  if (isOk && myLogType.empty())
  {
    myError = "The header has no \"LaserOdometryLog\" line.";
    isOk = false;
  }
  if (!isOk)
    RyLog::log(RyLog::Terse, "Could not load scan file '%s': %s",
               RyLog::escaped(myFileName).c_str(), RyLog::escaped(myError).c_str());
  std::fclose(file);
  return isOk;
}

bool KwEMapScanFileHeader::readLine(std::FILE *file, char *buffer, size_t *length,
                                    bool *isTooLong)
{
  size_t count = 0;
  *isTooLong = false;
  // An int, so that EOF stays distinct from a data byte of 0xFF.
  int c = EOF;
  while ((c = std::getc(file)) != EOF)
  {
    // Tested before storing, which keeps index 9999 free for the terminator. After 9999
    // characters, a newline is consumed but not stored and the line counts as whole; any other
    // character makes it too long.
    if (count == static_cast<size_t>(MAX_LINE_LENGTH))
    {
      // A full buffer is still a whole line when its newline comes next.
      *isTooLong = c != '\n';
      break;
    }
    buffer[count++] = static_cast<char>(c);
    if (c == '\n')
      break;
  }
  buffer[count] = '\0';
  *length = count;
  // An empty line still counts its newline, so a count of 0 means that the file had nothing left.
  // A last line without a newline is still returned.
  return count > 0 || *isTooLong;
}

bool KwEMapScanFileHeader::readHeader(std::FILE *file)
{
  // Lines are read here rather than by the parser's own loop, so that a
  // line too long for the buffer is refused instead of being parsed in
  // pieces, each of which could pass for a line of its own.
  std::vector<char> buffer(LINE_BUFFER_SIZE);
  myParser->resetLineNumber();
  size_t headerBytes = 0;
  int lineNumber = 0;
  size_t length = 0;
  bool isTooLong = false;
  while (readLine(file, buffer.data(), &length, &isTooLong))
  {
    ++lineNumber;
    if (isTooLong)
    {
      myError = "Line " + std::to_string(lineNumber) + " is longer than " +
                std::to_string(MAX_LINE_LENGTH) + " characters.";
      return false;
    }
    // The total includes the current line before it is parsed: exactly 4194304 bytes pass, but a
    // line that crosses the limit is refused even if it would have ended the header.
    headerBytes += length;
    if (headerBytes > MAX_HEADER_BYTES)
    {
      myError = "The header does not end within the first " +
                std::to_string(MAX_HEADER_BYTES) + " bytes.";
      return false;
    }
    // Stopping is a success only when handleEndOfHeader() set the flag; a refusal by another
    // handler makes the load fail.
    if (!myParser->parseLine(buffer.data()))
      return myIsHeaderEnded;
  }
  // A read error ends the header like the end of the file.
  return true;
}

bool KwEMapScanFileHeader::handleLaserOdometryLog(RyArgumentBuilder *arg)
{
  if (arg == nullptr)
    return false;
  // Serves as the mark that the line was seen: load() only tests whether it is empty.
  myLogType = arg->getKeyword();
  return true;
}

bool KwEMapScanFileHeader::handleLocationTypes(RyArgumentBuilder *arg)
{
  if (arg == nullptr)
    return false;
  for (size_t i = 0; i < arg->getCount(); ++i)
  {
    const char *name = arg->getArg(i);
    if (RyUtil::isEmptyText(name))
      continue;
    // At the limit, a name already listed still passes, so repeats never fail; the 1025th distinct
    // name does.
    if (myLocationTypes.size() >= MAX_LOCATION_TYPES && !hasLocationType(name))
    {
      myError = "The header lists more than " + std::to_string(MAX_LOCATION_TYPES) +
                " location types.";
      return false;
    }
    myLocationTypes[name] = true;
  }
  return true;
}

bool KwEMapScanFileHeader::handleIgnoredKeyword(RyArgumentBuilder *) { return true; }

bool KwEMapScanFileHeader::handleEndOfHeader(RyArgumentBuilder *)
{
  // The false below stops the reading loop, and the flag makes readHeader() turn that into
  // success.
  myIsHeaderEnded = true;
  return false;
}
