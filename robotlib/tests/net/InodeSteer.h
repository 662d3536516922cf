#ifndef INODESTEER_H
#define INODESTEER_H

#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/// Makes the system hand out a given inode number to the next file made in
/// a folder, where it has that number to give: takes (as spare files)
/// every free number it hands out before that one, and gives that one
/// back. The spares go with release().
class InodeSteer
{
public:
  ~InodeSteer() { release(); }
  void toward(const std::string &folder, ino_t inode)
  {
    for (int n = 0; n < 200; ++n)
    {
      const std::string path = folder + "/spare-" + std::to_string(mySpares.size());
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0)
        return;
      struct stat info;
      const bool isTarget = fstat(fd, &info) == 0 && info.st_ino == inode;
      ::close(fd);
      if (isTarget)
      {
        ::unlink(path.c_str());
        return;
      }
      mySpares.push_back(path);
    }
  }
  void release()
  {
    for (const std::string &path : mySpares)
      ::unlink(path.c_str());
    mySpares.clear();
  }

private:
  std::vector<std::string> mySpares;
};

#endif
