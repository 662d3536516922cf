#include "RyTempFile.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyUtil.h"

namespace
{
mode_t currentUmask()
{
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}
}

RyTempFile::~RyTempFile()
{
  abandon();
}

bool RyTempFile::open(const char *target)
{
  abandon();
  myFailed = false;
  myError = 0;
  myTarget = target != nullptr ? target : "";
  if (myTarget.empty() || myTarget.back() == '/')
  {
    myError = EINVAL;
    return false;
  }
  std::string directory = ".";
  std::string baseName = myTarget;
  std::string::size_type slash = myTarget.find_last_of('/');
  if (slash != std::string::npos)
  {
    directory = slash == 0 ? "/" : myTarget.substr(0, slash);
    baseName = myTarget.substr(slash + 1);
  }
  std::string pattern =
    directory + (directory == "/" ? "" : "/") + "." + baseName + ".part.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemp creates with O_EXCL: never through a link left in the way.
  myFd = mkostemp(name.data(), O_CLOEXEC);
  if (myFd < 0)
  {
    myError = errno;
    return false;
  }
  myTempName = name.data();
  struct stat info;
  if (stat(myTarget.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    fchmod(myFd, info.st_mode & 0777);
  else
    fchmod(myFd, 0666 & ~currentUmask());
  return true;
}

bool RyTempFile::write(const void *data, size_t length)
{
  if (myFd < 0 || myFailed)
    return false;
  const char *bytes = static_cast<const char *>(data);
  while (length > 0)
  {
    ssize_t written = ::write(myFd, bytes, length);
    if (written < 0)
    {
      if (errno == EINTR)
        continue;
      myError = errno;
      myFailed = true;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool RyTempFile::commit(time_t timestamp)
{
  if (myFd < 0)
    return false;
  bool ok = !myFailed;
  if (ok && fsync(myFd) != 0)
  {
    myError = errno;
    ok = false;
  }
  if (::close(myFd) != 0 && ok)
  {
    myError = errno;
    ok = false;
  }
  myFd = -1;
  if (ok && timestamp >= 0 && !RyUtil::setFileTimestamp(myTempName.c_str(), timestamp))
  {
    myError = errno;
    ok = false;
  }
  if (ok && rename(myTempName.c_str(), myTarget.c_str()) != 0)
  {
    myError = errno;
    ok = false;
  }
  if (!ok)
    unlink(myTempName.c_str());
  myTempName.clear();
  return ok;
}

void RyTempFile::abandon()
{
  if (myFd >= 0)
  {
    ::close(myFd);
    myFd = -1;
  }
  if (!myTempName.empty())
  {
    unlink(myTempName.c_str());
    myTempName.clear();
  }
}
