#include <gtest/gtest.h>

#include <functional>

#include "RyFileStatus.h"

// Each field that tells one file (or one content) from another, changed
// alone. The modification time is not one of them: anyone may set it, as
// cp -p does after writing a file over.
TEST(RyFileStatusTest, ComparesTheFileItsSizeAndItsChangeTime)
{
  struct stat known = {};
  known.st_dev = 3;
  known.st_ino = 4711;
  known.st_size = 1024;
  known.st_mtim = {1700000000, 123456789};
  known.st_ctim = {1700000100, 987654321};
  known.st_atim = {1700000200, 5};
  known.st_mode = S_IFREG | 0644;

  struct Case
  {
    const char *what;
    std::function<void(struct stat *)> change;
    bool same;
  };
  const Case cases[] = {
      {"nothing", [](struct stat *) {}, true},
      {"device", [](struct stat *s) { s->st_dev += 1; }, false},
      {"inode", [](struct stat *s) { s->st_ino += 1; }, false},
      {"size", [](struct stat *s) { s->st_size -= 1; }, false},
      {"change time, seconds", [](struct stat *s) { s->st_ctim.tv_sec += 1; }, false},
      {"change time, nanoseconds", [](struct stat *s) { s->st_ctim.tv_nsec += 1; }, false},
      {"modification time, seconds", [](struct stat *s) { s->st_mtim.tv_sec -= 1; }, true},
      {"modification time, nanoseconds", [](struct stat *s) { s->st_mtim.tv_nsec += 1; }, true},
      // Not compared: a read sets the access time, and a change of mode
      // shows only through the change time it sets.
      {"access time", [](struct stat *s) { s->st_atim.tv_sec += 60; }, true},
      {"mode", [](struct stat *s) { s->st_mode = S_IFREG | 0600; }, true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    struct stat now = known;
    c.change(&now);
    EXPECT_EQ(RyFileStatus::isSame(known, now), c.same);
    EXPECT_EQ(RyFileStatus::isSame(now, known), c.same);
  }
}

// A look proves that nothing wrote the file since only where any write
// after it is stamped otherwise: not within a tick of the look, nor, where
// the file system keeps whole seconds, in the second of the look (or of a
// tick before it).
TEST(RyFileStatusTest, ALookTellsLaterWritesOnlyWhereTheirStampCannotBeItsOwn)
{
  const long long ms = 1000000;
  const time_t second = 1700000000;
  struct Case
  {
    const char *what;
    struct timespec stamp;
    struct timespec look;
    bool telling;
  };
  const Case cases[] = {
      {"nanoseconds, a minute before the look", {second - 60, 5}, {second, 0}, true},
      {"nanoseconds, 30 ms before the look", {second, 470 * ms}, {second, 500 * ms}, true},
      {"nanoseconds, 1 ms before the look, in its tick", {second, 499 * ms}, {second, 500 * ms},
       false},
      {"nanoseconds, at the look", {second, 500 * ms}, {second, 500 * ms}, false},
      {"nanoseconds, after the look (a clock set back)", {second + 5, 1}, {second, 0}, false},
      {"whole seconds, the second of the look", {second, 0}, {second, 900 * ms}, false},
      {"whole seconds, the second before the look", {second - 1, 0}, {second, 500 * ms}, true},
      {"whole seconds, the second before, the look within a tick of its end",
       {second - 1, 0}, {second, 5 * ms}, false},
      {"whole seconds, two seconds before the look", {second - 2, 0}, {second, 5 * ms}, true},
      {"whole seconds, after the look", {second + 1, 0}, {second, 500 * ms}, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    struct stat status = {};
    status.st_ctim = c.stamp;
    // The modification time is anyone's to set: it never counts.
    status.st_mtim = {second - 3600, 0};
    EXPECT_EQ(RyFileStatus::isLookTelling(status, c.look), c.telling);
    EXPECT_EQ(RyFileStatus::hasWholeSeconds(status), c.stamp.tv_nsec == 0);
  }
  struct stat none = {};
  const struct timespec now = RyFileStatus::lookTime();
  EXPECT_GT(now.tv_sec, second);
  EXPECT_TRUE(RyFileStatus::isLookTelling(none, now)) << "a file stamped long ago";
}
