#ifndef WHOLESECONDFILESYSTEM_H
#define WHOLESECONDFILESYSTEM_H

#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RyTime.h"
#include "RyUtil.h"
#include "ScratchDir.h"

/// A small file system of its own whose files' times have whole seconds, as
/// ext2 and ext3 (and many network file systems) keep them: an ext2 image
/// with inodes too small for fractions, mounted through a loop device on a
/// folder while the object lives (its own, or mountPoint, made for it).
/// More options for mkfs.ext2 make other kinds ({"-O", "^filetype"}: one
/// whose folders tell no entry's type). That takes root and a kernel that
/// lets it; where it cannot be had, reason() says why.
class WholeSecondFileSystem
{
public:
  explicit WholeSecondFileSystem(const std::string &mountPoint = "",
                                 const std::vector<std::string> &options = {})
  {
    myMountPoint = mountPoint.empty() ? myDir.file("mnt") : mountPoint;
    const std::string image = myDir.file("fs.img");
    const std::string mkfs = program({"/usr/sbin/mkfs.ext2", "/sbin/mkfs.ext2"});
    const std::string mount = program({"/usr/bin/mount", "/bin/mount"});
    std::vector<std::string> make = {mkfs, "-q", "-F", "-I", "128", "-m", "0"};
    make.insert(make.end(), options.begin(), options.end());
    make.push_back(image);
    if (geteuid() != 0)
      myReason = "mounting a file system needs root";
    else if (mkfs.empty() || mount.empty())
      myReason = "mkfs.ext2 or mount is missing";
    else if (::mkdir(myMountPoint.c_str(), 0700) != 0 || !makeImage(image))
      myReason = "no room for the file system's image";
    else if (run(make) != 0)
      myReason = "mkfs.ext2 failed";
    else if (run({mount, "-o", "loop", image, myMountPoint}) != 0)
      myReason = "the kernel did not mount the image (no loop device?)";
    else
    {
      myIsMounted = true;
      if (!keepsWholeSeconds())
        myReason = "the mounted file system keeps fractions of seconds";
    }
  }
  ~WholeSecondFileSystem()
  {
    if (myIsMounted && ::umount2(myMountPoint.c_str(), 0) != 0)
      ::umount2(myMountPoint.c_str(), MNT_DETACH);
  }
  WholeSecondFileSystem(const WholeSecondFileSystem &) = delete;
  WholeSecondFileSystem &operator=(const WholeSecondFileSystem &) = delete;

  /// Empty when the file system is there.
  const std::string &reason() const { return myReason; }
  /// A fresh folder of the file system.
  std::string folder(const std::string &name) const
  {
    const std::string path = myMountPoint + "/" + name;
    ::mkdir(path.c_str(), 0755);
    return path;
  }

  /// Waits for the next second of the clock, and within it past the tick
  /// by which file times may lag the clock, so that what follows has most
  /// of a second to itself and a file written before it has a time of a
  /// second gone by.
  static void startOfASecond()
  {
    const time_t now = time(nullptr);
    RyTime waited;
    struct timespec clock = {};
    do
    {
      RyUtil::sleep(1);
      clock_gettime(CLOCK_REALTIME, &clock);
    } while ((clock.tv_sec == now || clock.tv_nsec < 50000000) && waited.msecSince() < 2000);
  }

private:
  static std::string program(const std::vector<std::string> &paths)
  {
    for (const std::string &path : paths)
      if (::access(path.c_str(), X_OK) == 0)
        return path;
    return "";
  }
  static bool makeImage(const std::string &path)
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool made = fd >= 0 && ::ftruncate(fd, 48 * 1024 * 1024) == 0;
    if (fd >= 0)
      ::close(fd);
    return made;
  }
  /// The program's exit code, its output thrown away (-1: it did not run).
  static int run(const std::vector<std::string> &args)
  {
    const pid_t pid = fork();
    if (pid == 0)
    {
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0)
      {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      std::vector<char *> argv;
      for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
      return -1;
    return WEXITSTATUS(status);
  }
  bool keepsWholeSeconds() const
  {
    const std::string probe = myMountPoint + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    struct stat info = {};
    const bool looked = fd >= 0 && ::write(fd, "x", 1) == 1 && fstat(fd, &info) == 0;
    if (fd >= 0)
      ::close(fd);
    ::unlink(probe.c_str());
    return looked && info.st_ctim.tv_nsec == 0 && info.st_mtim.tv_nsec == 0;
  }

  // Declared first: it goes last, after the file system is unmounted.
  ScratchDir myDir;
  std::string myMountPoint;
  bool myIsMounted = false;
  std::string myReason;
};

#endif
