// Maps of real buildings: every one loads with the point count its header
// gives, and writes back byte for byte.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "MapTestHelpers.h"
#include "RyMD5Calculator.h"
#include "RyMapSimple.h"

namespace
{
// An unset RY_MAPS_DIR and a folder that cannot be opened both give an empty list, which the test
// turns into a skip instead of a failure.
std::vector<std::string> mapFiles()
{
  std::vector<std::string> files;
  const char *dirName = std::getenv("RY_MAPS_DIR");
  if (dirName == nullptr)
    return files;
  DIR *dir = opendir(dirName);
  if (dir == nullptr)
    return files;
  while (struct dirent *entry = readdir(dir))
  {
    std::string name = entry->d_name;
    // The size check keeps compare() in range and leaves out a file named just ".map".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0)
      files.push_back(std::string(dirName) + "/" + name);
  }
  closedir(dir);
  // readdir() promises no order, so sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

int headerNumPoints(const std::string &text)
{
  // The leading newline ties the match to the start of a line; 12 is the length of the searched
  // text, so atoi() starts at the number itself. A missing header gives -1, which the caller's
  // check for more than 0 rejects.
  size_t at = text.find("\nNumPoints: ");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 12);
}
}

TEST(RealMaps, EveryMapLoadsAndWritesBackUnchanged)
{
  std::vector<std::string> files = mapFiles();
  if (files.empty())
    GTEST_SKIP() << "RY_MAPS_DIR holds no maps";
  maptest::ScratchDir dir;
  for (const std::string &file : files)
  {
    SCOPED_TRACE(file);
    std::string text = maptest::readText(file);
    int expectedPoints = headerNumPoints(text);
    ASSERT_GT(expectedPoints, 0);

    RyMapSimple map(nullptr);
    char error[500] = "";
    unsigned char readDigest[16];
    ASSERT_TRUE(map.readFile(file.c_str(), error, sizeof(error), readDigest, 16)) << error;
    EXPECT_EQ(expectedPoints, map.getNumPoints());
    EXPECT_EQ(static_cast<size_t>(expectedPoints), map.getPoints()->size());
    // These two values are fixed, not read from the header, so a map put into the folder has to
    // meet them too.
    EXPECT_EQ(6u, map.findMapObjectsOfType(nullptr).size());
    EXPECT_EQ(50, map.getResolution());

    unsigned char fileDigest[16];
    ASSERT_TRUE(RyMD5Calculator::calculateChecksum(file.c_str(), fileDigest, 16));
    EXPECT_EQ(0, std::memcmp(readDigest, fileDigest, 16));

    std::string out = dir.file("copy.map");
    unsigned char writeDigest[16];
    ASSERT_TRUE(map.writeFile(out.c_str(), false, writeDigest, 16));
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two whole
    // maps.
    EXPECT_TRUE(maptest::readText(out) == text) << "written back differently";
    EXPECT_EQ(0, std::memcmp(writeDigest, fileDigest, 16));
  }
}
