// The "/"-path functions that the whole program uses for local and robot
// paths.

#include <gtest/gtest.h>

#include "RyQFileData.h"

namespace {

// One input path with the results expected from getFileName(), getDirPath() and
// removeTrailingSeparator().
struct PathCase
{
  const char *path;
  const char *fileName;
  const char *dirPath;
  const char *withoutSeparator;
};

struct AppendCase
{
  const char *dir;
  const char *name;
  const char *expected;
};

} // namespace

// The directory part runs up to and including the last "/", so "/robots/a/b.map" gives
// "/robots/a/" and "b.map". Without a separator it is empty. Keeping the separator is what lets
// plain concatenation restore the path.
TEST(RyQFileData, SplitsPathsAtTheLastSeparator)
{
  const PathCase cases[] = {
      {"maps/office.map", "office.map", "maps/", "maps/office.map"},
      {"office.map", "office.map", "", "office.map"},
      {"maps/", "", "maps/", "maps"},
      {"/", "", "/", ""},
      {"", "", "", ""},
      {"/robots/a/b.map", "b.map", "/robots/a/", "/robots/a/b.map"},
      {"maps//", "", "maps//", "maps/"}, // only one separator goes
  };
  for (const PathCase &c : cases)
  {
    SCOPED_TRACE(c.path);
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(QString::fromUtf8(c.fileName), RyQFileData::getFileName(path));
    EXPECT_EQ(QString::fromUtf8(c.dirPath), RyQFileData::getDirPath(path));
    EXPECT_EQ(QString::fromUtf8(c.withoutSeparator),
              RyQFileData::removeTrailingSeparator(path));
    // Splitting and joining again gives the path back.
    EXPECT_EQ(path, RyQFileData::getDirPath(path) + RyQFileData::getFileName(path));
  }
}

// A separator is inserted only between two non-empty parts, and only if the directory doesn't end
// in one: "maps" gets it, "maps/" doesn't, and an empty name leaves "maps" as it is.
TEST(RyQFileData, AppendsWithExactlyOneSeparator)
{
  const AppendCase cases[] = {
      {"maps", "office.map", "maps/office.map"},
      {"maps/", "office.map", "maps/office.map"},
      {"maps", "", "maps"},
      {"", "office.map", "office.map"},
      {"/", "office.map", "/office.map"},
      {"", "", ""},
  };
  for (const AppendCase &c : cases)
  {
    // The std::string is needed because two plain character pointers can't be joined with +.
    SCOPED_TRACE(std::string(c.dir) + " + " + c.name);
    EXPECT_EQ(QString::fromUtf8(c.expected),
              RyQFileData::appendPath(QString::fromUtf8(c.dir),
                                      QString::fromUtf8(c.name)));
  }
  // A null name counts as empty.
  EXPECT_EQ(QString("maps"), RyQFileData::appendPath("maps", QString()));
  // A null directory likewise leaves just the name, with no leading separator.
  EXPECT_EQ(QString("a.map"), RyQFileData::appendPath(QString(), "a.map"));
  // Names outside Latin-1 pass through untouched.
  EXPECT_EQ(QString::fromUtf8("Karten/Büro ☺.map"),
            RyQFileData::appendPath(QString::fromUtf8("Karten"),
                                    QString::fromUtf8("Büro ☺.map")));
}
