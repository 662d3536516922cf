/*
 * Loads shared libraries by bare name from one directory, runs their start and exit functions, and
 * unloads them. load() checks the name, opens and checks the file, hands that descriptor to
 * dlopen(), and records the module once its initializer has accepted or turned out to be absent.
 * Two static maps, both keyed by the file name that moduleFileName() builds, hold the library
 * handle and the descriptor; load() fills them together and close() empties them together. The
 * maps are used without a lock, so callers must keep these calls from overlapping.
 */
#include "RyModuleLoader.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyLog.h"
#include "Umbo.h"

// The priority has both maps built before static objects of default priority, so the constructor
// of such an object can already load a module.
std::map<std::string, void *> RyModuleLoader::ourModMap __attribute__((init_priority(150)));
std::map<std::string, int> RyModuleLoader::ourModFiles __attribute__((init_priority(150)));

namespace
{
// dlsym() returns a bare address, so nothing checks that a module's functions really have these
// signatures.
typedef bool (*InitFunction)(RyRobot *, void *);
typedef bool (*ExitFunction)();

std::string moduleFileName(const char *modName)
{
  std::string name = modName == nullptr ? "" : modName;
  // "camera" becomes "camera.so", while "camera.so" and "camera.so.2" stay as they are, so the
  // short and the full spelling share one map key.
  if (name.find(".so") == std::string::npos)
    name += ".so";
  return name;
}

// A module is named, never reached through a path: a name with a separator,
// "." or "..", or a control character could load code from anywhere.
bool isBareName(const char *modName)
{
  if (modName == nullptr || modName[0] == '\0' || strcmp(modName, ".") == 0 ||
      strcmp(modName, "..") == 0)
    return false;
  for (const char *p = modName; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\' || iscntrl(static_cast<unsigned char>(*p)))
      return false;
  return true;
}

void reportLoadFailure(bool quiet, const std::string &fileName, const char *reason)
{
  if (!quiet)
    RyLog::log(RyLog::Terse, "Failure to load module '%s': %s", fileName.c_str(), reason);
}
} // namespace

std::string RyModuleLoader::getModuleDirectory()
{
  std::string base = Umbo::getDirectory();
  // Without this test an unknown base would turn into the relative path "lib/".
  if (base.empty())
    return base;
  return base + "lib/";
}

int RyModuleLoader::load(const char *modName, RyRobot *robot, void *modArgument, bool quiet)
{
  std::string fileName = moduleFileName(modName);
  if (ourModMap.find(fileName) != ourModMap.end())
    return STATUS_ALREADY_LOADED;

  if (!isBareName(modName))
  {
    reportLoadFailure(quiet, fileName, "a module is loaded by its bare name only");
    return STATUS_FAILED_OPEN;
  }
  std::string directory = getModuleDirectory();
  if (directory.empty())
  {
    reportLoadFailure(quiet, fileName, "the library's directory is not known");
    return STATUS_FAILED_OPEN;
  }
  std::string path = directory + fileName;

  // The file that is checked is the file that is loaded: it is opened
  // once, and the loader is given that open file. The file stays open while
  // the module is loaded, so that no other module is known to the loader
  // by the same name.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
  {
    reportLoadFailure(quiet, fileName, strerror(errno));
    return STATUS_FAILED_OPEN;
  }
  struct stat info;
  // Opening a directory read-only succeeds, so the type has to be tested here.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
  {
    ::close(fd);
    reportLoadFailure(quiet, fileName, "not a regular file");
    return STATUS_FAILED_OPEN;
  }
  if ((info.st_mode & S_IWOTH) != 0)
  {
    ::close(fd);
    reportLoadFailure(quiet, fileName, "the file may be written by others");
    return STATUS_FAILED_OPEN;
  }
  char openPath[64];
  snprintf(openPath, sizeof(openPath), "/proc/self/fd/%d", fd);
  // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_GLOBAL
  // offers the module's symbols to libraries loaded later.
  void *handle = dlopen(openPath, RTLD_NOW | RTLD_GLOBAL);
  if (handle == nullptr)
  {
    ::close(fd);
    const char *error = dlerror();
    reportLoadFailure(quiet, fileName, error == nullptr ? "unknown error" : error);
    return STATUS_FAILED_OPEN;
  }

  InitFunction init = reinterpret_cast<InitFunction>(dlsym(handle, "umboInitModule"));
  // A module without an initializer still counts as loaded and is recorded below.
  if (init == nullptr)
  {
    if (!quiet)
      RyLog::log(RyLog::Terse, "No module initializer for %s.", modName);
  }
  else if (!init(robot, modArgument))
  {
    if (!quiet)
      RyLog::log(RyLog::Terse, "Module '%s' failed its init sequence", fileName.c_str());
    dlclose(handle);
    ::close(fd);
    return STATUS_INIT_FAILED;
  }
  ourModMap[fileName] = handle;
  ourModFiles[fileName] = fd;
  return STATUS_SUCCESS;
}

int RyModuleLoader::reload(const char *modName, RyRobot *robot, void *modArgument, bool quiet)
{
  // The result is ignored: a module that was not loaded before is simply loaded now.
  close(modName, quiet);
  return load(modName, robot, modArgument, quiet);
}

int RyModuleLoader::close(const char *modName, bool quiet)
{
  std::string fileName = moduleFileName(modName);
  std::map<std::string, void *>::iterator it = ourModMap.find(fileName);
  if (it == ourModMap.end())
  {
    RyLog::log(RyLog::Terse, "Module '%s' could not be found to be closed.",
               modName == nullptr ? "" : modName);
    return STATUS_NOT_FOUND;
  }
  void *handle = it->second;
  ExitFunction exitModule = reinterpret_cast<ExitFunction>(dlsym(handle, "umboExitModule"));
  if (exitModule == nullptr)
  {
    if (!quiet)
      RyLog::log(RyLog::Verbose, "Failure to find module exit function for '%s'",
                 fileName.c_str());
    // The module stays loaded, and its file open under the name the
    // loader knows it by.
    ourModMap.erase(it);
    ourModFiles.erase(fileName);
    return STATUS_SUCCESS;
  }
  // The exit function lives in the library, so it has to run before dlclose(); its failure changes
  // the status returned, not the unloading.
  bool ok = exitModule();
  dlclose(handle);
  ourModMap.erase(it);
  std::map<std::string, int>::iterator file = ourModFiles.find(fileName);
  if (file != ourModFiles.end())
  {
    ::close(file->second);
    ourModFiles.erase(file);
  }
  if (!ok)
  {
    if (!quiet)
      RyLog::log(RyLog::Terse, "Module '%s' failed its exit sequence", fileName.c_str());
    return STATUS_INIT_FAILED;
  }
  return STATUS_SUCCESS;
}

void RyModuleLoader::closeAll()
{
  // Each close() erases the entry it is given, which ends the loop. The keys already contain
  // ".so", so they are found unchanged, and close() copies the name before it erases the entry
  // that owns it. Modules go in name order, not load order.
  while (!ourModMap.empty())
    close(ourModMap.begin()->first.c_str(), false);
}
