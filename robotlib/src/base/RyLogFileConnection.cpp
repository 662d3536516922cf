#include "RyLogFileConnection.h"

#include <cctype>
#include <cstring>

#include "RyLog.h"
#include "RyUtil.h"

namespace
{
const char *const HEADER = "// Kelvard log file";
const char *const POSITION_BLOCK = "// Robot position";
const char *const NAME_BLOCK = "// Robot name";
// The robot model assumed when the file names none.
const char *const DEFAULT_MODEL = "pilot";
const int HEADER_LINE_SIZE = 100;
const int DATA_LINE_SIZE = 1000;

bool beginsWith(const char *line, const char *start)
{
  return strncmp(line, start, strlen(start)) == 0;
}
} // namespace

RyLogFileConnection::RyLogFileConnection()
    : myHavePose(false), myStatus(NEVER_OPENED), myReadToggle(1), myFile(nullptr)
{
  snprintf(myName, sizeof(myName), "%s", "random");
  snprintf(myType, sizeof(myType), "%s", DEFAULT_MODEL);
  snprintf(mySubtype, sizeof(mySubtype), "%s", DEFAULT_MODEL);
  myStrMap[OPEN_FILE_NOT_FOUND] = "File not found.";
  myStrMap[OPEN_NOT_A_LOG_FILE] = "File is not a log file.";
}

RyLogFileConnection::~RyLogFileConnection()
{
  if (myFile != nullptr)
    close();
}

void RyLogFileConnection::setLogFile(const char *fileName)
{
  myLogFile = fileName == nullptr ? "robot.log" : fileName;
}

int RyLogFileConnection::open(const char *fileName)
{
  setLogFile(fileName);
  return internalOpen();
}

bool RyLogFileConnection::openWithSettings()
{
  return internalOpen() == 0;
}

bool RyLogFileConnection::readLine(char *buf, int size)
{
  if (fgets(buf, size, myFile) == nullptr)
    return false;
  size_t len = strlen(buf);
  // The rest of a line too long for the buffer is no line of its own.
  if (len > 0 && buf[len - 1] != '\n')
  {
    int c;
    while ((c = fgetc(myFile)) != EOF && c != '\n')
    {
    }
  }
  return true;
}

int RyLogFileConnection::internalOpen()
{
  if (myFile != nullptr)
  {
    fclose(myFile);
    myFile = nullptr;
  }
  myHavePose = false;
  myPose = RyPose(0, 0, 0);
  myReadToggle = 1;

  myFile = RyUtil::openFile(myLogFile.c_str(), "r");
  if (myFile == nullptr)
  {
    myStatus = OPEN_FAILED;
    return OPEN_FILE_NOT_FOUND;
  }

  char line[HEADER_LINE_SIZE];
  if (!readLine(line, sizeof(line)) || !beginsWith(line, HEADER))
  {
    myStatus = OPEN_FAILED;
    fclose(myFile);
    myFile = nullptr;
    return OPEN_NOT_A_LOG_FILE;
  }

  long secondLine = ftell(myFile);
  if (readLine(line, sizeof(line)))
  {
    if (beginsWith(line, POSITION_BLOCK))
    {
      int x, y, th;
      if (readLine(line, sizeof(line)) && sscanf(line, "%d %d %d", &x, &y, &th) == 3)
      {
        myPose = RyPose(x, y, th);
        myHavePose = true;
      }
    }
    else if (beginsWith(line, NAME_BLOCK))
    {
      char name[100], type[20], subtype[20];
      if (readLine(line, sizeof(line)) &&
          sscanf(line, "%99s %19s %19s", name, type, subtype) == 3)
      {
        snprintf(myName, sizeof(myName), "%s", name);
        snprintf(myType, sizeof(myType), "%s", type);
        snprintf(mySubtype, sizeof(mySubtype), "%s", subtype);
      }
    }
    else if (!beginsWith(line, "//") && secondLine >= 0)
    {
      // Not a header block but the first recorded packet: it is replayed.
      fseek(myFile, secondLine, SEEK_SET);
    }
  }
  myStatus = OPEN;
  return 0;
}

bool RyLogFileConnection::close()
{
  myStatus = CLOSED;
  if (myFile != nullptr)
    fclose(myFile);
  myFile = nullptr;
  return true;
}

const char *RyLogFileConnection::getOpenMessage(int messageNumber)
{
  const char *text = findText(myStrMap, messageNumber);
  return text == nullptr ? "" : text;
}

int RyLogFileConnection::read(char *data, unsigned int size, unsigned int)
{
  if (myStatus != OPEN || myFile == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyLogFileConnection::read: Attempt to use port that is not open.");
    return -1;
  }
  if (myReadToggle == 0)
  {
    myReadToggle = 1;
    return 0;
  }
  myReadToggle = 0;

  char line[DATA_LINE_SIZE];
  if (!readLine(line, sizeof(line)))
  {
    close();
    return -1;
  }
  unsigned int count = 0;
  const char *p = line;
  while (*p != '\0' && count < size)
  {
    if (!isdigit(static_cast<unsigned char>(*p)))
    {
      ++p;
      continue;
    }
    unsigned int value = 0;
    while (isdigit(static_cast<unsigned char>(*p)))
    {
      value = (value * 10 + static_cast<unsigned int>(*p - '0')) % 256;
      ++p;
    }
    data[count++] = static_cast<char>(value);
  }
  return static_cast<int>(count);
}

int RyLogFileConnection::write(const char *, unsigned int size)
{
  return static_cast<int>(size);
}

RyTime RyLogFileConnection::getReadTime(int)
{
  RyTime now;
  now.setToNow();
  return now;
}
