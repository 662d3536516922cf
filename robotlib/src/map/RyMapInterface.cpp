#include "RyMapInterface.h"

#include "RyLog.h"
#include "RyUtil.h"

const char *RyMapInterface::MAP_CATEGORY_2D = "2D-Map";
const char *RyMapInterface::MAP_CATEGORY_2D_MULTI_SOURCES = "2D-Map-Ex";
const char *RyMapInterface::MAP_CATEGORY_2D_EXTENDED = "2D-Map-Ex2";

RyMapInterface::~RyMapInterface() {}

namespace
{
bool endsWithSeparator(const std::string &text)
{
  return !text.empty() && (text.back() == '/' || text.back() == '\\');
}
}

std::string RyMapInterface::resolveMapFileName(const char *baseDirectory, const char *fileName,
                                               bool isIgnoreCase)
{
  if (fileName == nullptr)
    return "";
  std::string base = baseDirectory != nullptr ? baseDirectory : "";
  std::string path;
  if (fileName[0] == '/' || fileName[0] == '\\' || base.empty())
    path = fileName;
  else
  {
    path = base;
    if (!endsWithSeparator(path))
      path += "/";
    path += fileName;
  }
  if (!isIgnoreCase)
    return path;

  char directory[2048];
  char file[2048];
  if (!RyUtil::getDirectory(path.c_str(), directory, sizeof(directory)) ||
      !RyUtil::getFileName(path.c_str(), file, sizeof(file)))
  {
    RyLog::log(RyLog::Normal, "RyMap: Problem with filename '%s'", path.c_str());
    return "";
  }
  std::string dir = directory;
  if (dir.empty() || dir == ".")
    dir = ".";
  else if (dir[0] != '/')
  {
    char realDir[2048];
    if (!RyUtil::matchCase(base.c_str(), dir.c_str(), realDir, sizeof(realDir)))
    {
      RyLog::log(RyLog::Normal, "RyMap: Bad directory for '%s'", path.c_str());
      return "";
    }
    dir = realDir;
  }
  if (!endsWithSeparator(dir))
    dir += "/";
  char realFile[2048];
  std::string result = dir;
  if (RyUtil::matchCase(dir.c_str(), file, realFile, sizeof(realFile)))
    result += realFile;
  else
    result += file;
  RyLog::log(RyLog::Verbose, "RyMap: %s is %s", fileName, result.c_str());
  return result;
}
