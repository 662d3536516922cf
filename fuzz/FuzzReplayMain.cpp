// Runs a fuzz target's entry point over files, for builds without a fuzzing
// engine: every argument is a file, or a folder whose files are all read
// (in name order).  A fault shows as the sanitizers' report and a failed
// run; a missing folder counts as empty.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace
{
std::vector<std::string> filesOf(const std::string &path)
{
  struct stat info;
  if (stat(path.c_str(), &info) != 0)
    return {};
  if (!S_ISDIR(info.st_mode))
    return {path};
  std::vector<std::string> files;
  if (DIR *dir = opendir(path.c_str()))
  {
    while (dirent *entry = readdir(dir))
    {
      const std::string name = entry->d_name;
      const std::string full = path + "/" + name;
      if (name[0] != '.' && stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        files.push_back(full);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}
} // namespace

int main(int argc, char **argv)
{
  if (LLVMFuzzerInitialize != nullptr)
    LLVMFuzzerInitialize(&argc, &argv);
  int count = 0;
  for (int i = 1; i < argc; ++i)
  {
    for (const std::string &file : filesOf(argv[i]))
    {
      std::ifstream in(file, std::ios::binary);
      if (!in)
      {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
      }
      const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(data.data(), data.size());
      ++count;
    }
  }
  std::printf("%s: %d inputs replayed\n", argc > 0 ? argv[0] : "replay", count);
  return 0;
}
