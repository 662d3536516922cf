#ifndef SCRATCHDIR_H
#define SCRATCHDIR_H

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

/// A fresh temporary directory under RY_TEST_TMP (or /tmp), removed with
/// everything in it when the object goes away.
class ScratchDir
{
public:
  ScratchDir()
  {
    const char *root = std::getenv("RY_TEST_TMP");
    std::string base = (root && *root) ? root : "/tmp";
    mkdir(base.c_str(), 0700);
    std::string templ = base + "/ryXXXXXX";
    if (mkdtemp(&templ[0]) != nullptr)
      myPath = templ;
  }
  ~ScratchDir()
  {
    if (!myPath.empty())
      nftw(myPath.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  const std::string &path() const { return myPath; }
  std::string file(const std::string &name) const { return myPath + "/" + name; }

  /// Writes content to name (relative), creating missing directories.
  std::string write(const std::string &name, const std::string &content) const
  {
    for (size_t at = name.find('/'); at != std::string::npos; at = name.find('/', at + 1))
      mkdir(file(name.substr(0, at)).c_str(), 0700);
    const std::string path = file(name);
    FILE *fp = std::fopen(path.c_str(), "wb");
    if (fp)
    {
      std::fwrite(content.data(), 1, content.size(), fp);
      std::fclose(fp);
    }
    return path;
  }

  /// How many entries the folder holds besides "." and ".." (-1 when it
  /// cannot be read). Read directly: a shell's "ls | wc > dir/file" may or
  /// may not list the file it writes to.
  static int countEntries(const std::string &dir)
  {
    DIR *folder = opendir(dir.c_str());
    if (folder == nullptr)
      return -1;
    int n = 0;
    while (const dirent *entry = readdir(folder))
      n += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
    closedir(folder);
    return n;
  }

  /// Everything in the file at the path (empty when it cannot be read).
  static std::string read(const std::string &path)
  {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

private:
  static int removeEntry(const char *path, const struct stat *, int, struct FTW *)
  {
    std::remove(path);
    return 0;
  }

  std::string myPath;
};

#endif
