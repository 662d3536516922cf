#ifndef MAPTESTHELPERS_H
#define MAPTESTHELPERS_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyFunctor.h"
#include "RyMD5Calculator.h"
#include "RyMapChangeDetails.h"
#include "RyMapFileIdentity.h"
#include "RyMapSimple.h"

namespace maptest
{
/// A fresh private scratch directory, removed with its files at the end.
class ScratchDir
{
public:
  ScratchDir()
  {
    const char *root = std::getenv("RY_TEST_TMP");
    std::string base = (root != nullptr && root[0] != '\0') ? root : "/tmp";
    mkdir(base.c_str(), 0700);
    std::string pattern = base + "/rymap.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    char *made = mkdtemp(name.data());
    myPath = made != nullptr ? made : "";
  }
  ~ScratchDir()
  {
    if (myPath.empty())
      return;
    removeTree(myPath);
  }
  const std::string &path() const { return myPath; }
  std::string file(const std::string &name) const { return myPath + "/" + name; }
  std::vector<std::string> entries() const
  {
    std::vector<std::string> names;
    DIR *dir = opendir(myPath.c_str());
    if (dir == nullptr)
      return names;
    while (struct dirent *entry = readdir(dir))
    {
      std::string name = entry->d_name;
      if (name != "." && name != "..")
        names.push_back(name);
    }
    closedir(dir);
    return names;
  }

private:
  static void removeTree(const std::string &path)
  {
    DIR *dir = opendir(path.c_str());
    if (dir != nullptr)
    {
      while (struct dirent *entry = readdir(dir))
      {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
          continue;
        std::string child = path + "/" + name;
        struct stat st;
        if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
          removeTree(child);
        else
          unlink(child.c_str());
      }
      closedir(dir);
    }
    rmdir(path.c_str());
  }

  std::string myPath;
};

inline void writeText(const std::string &path, const std::string &text)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string readText(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

/// Writes an editor's copy of a robot's map with the robot file's
/// modification time, as a download keeps it: the copy's identity then
/// names the robot's file also when the copy is written in a later second.
inline void writeCopy(const std::string &path, const std::string &text,
                      const std::string &timeOf)
{
  writeText(path, text);
  struct stat known;
  if (stat(timeOf.c_str(), &known) != 0)
    return;
  const struct timespec times[2] = {known.st_mtim, known.st_mtim};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

/// A server's map made from the text in the folder under the name, its
/// file rewritten as the map writes it (so that an empty change set gives
/// it back byte for byte) and read again; named by the name alone, as
/// clients name it. Null when a step failed.
inline std::unique_ptr<RyMapSimple> serverMap(const ScratchDir &dir, const char *name,
                                              const std::string &text)
{
  writeText(dir.file(name), text);
  auto map = std::make_unique<RyMapSimple>(dir.path().c_str());
  if (!map->readFile(name) || !map->writeFile(name) || !map->readFile(name))
    return nullptr;
  map->setSourceFileName("", name);
  return map;
}

/// Gives change details the identities an editor gives them: the file its
/// map began from, and the checksum and size of the file its edits make
/// (written as editorFile, whose text goes to editedText), named as the
/// target map names its file, which is what the file a change set writes
/// is compared with.  False when the edited map could not be written.
inline bool setEditorIdentities(RyMapSimple *editor, RyMapSimple *target,
                                const std::string &editorFile, RyMapChangeDetails *details,
                                std::string *editedText)
{
  RyMapFileIdentity orig;
  editor->getMapId(&orig);
  details->setOrigMapId(orig);
  if (!editor->writeFile(editorFile.c_str()))
    return false;
  *editedText = readText(editorFile);
  unsigned char digest[RyMD5Calculator::DIGEST_SIZE];
  if (!editor->calculateChecksum(digest, sizeof(digest)))
    return false;
  RyMapFileIdentity newId;
  target->getMapId(&newId);
  newId.setChecksum(digest, sizeof(digest));
  newId.setSize(static_cast<int>(editedText->size()));
  newId.setTimestamp(-1);
  details->setNewMapId(newId);
  return true;
}

/// Collects the lines a writer hands out, one entry per call.
class LineCollector : public RyFunctor1<const char *>
{
public:
  void invoke() override {}
  void invoke(const char *line) override { myLines.push_back(line != nullptr ? line : ""); }
  std::string joined() const
  {
    std::string all;
    for (const std::string &line : myLines)
      all += line;
    return all;
  }
  std::vector<std::string> myLines;
};

/// Counts its calls.
class CallCounter : public RyFunctor
{
public:
  void invoke() override { myCount++; }
  int myCount = 0;
};
}

#endif
