#include <gtest/gtest.h>

#include <functional>

#include "RyFileStatus.h"

// Each field that tells one file (or one content) from another, changed
// alone: the change time matters only to a CHANGE_TIME comparison, the
// modification time only to a MODIFICATION_TIME one, the rest to both.
TEST(RyFileStatusTest, ComparesTheFileItsSizeAndTheTimeAsked)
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
    bool sameByChangeTime;
    bool sameByModificationTime;
  };
  const Case cases[] = {
      {"nothing", [](struct stat *) {}, true, true},
      {"device", [](struct stat *s) { s->st_dev += 1; }, false, false},
      {"inode", [](struct stat *s) { s->st_ino += 1; }, false, false},
      {"size", [](struct stat *s) { s->st_size -= 1; }, false, false},
      {"change time, seconds", [](struct stat *s) { s->st_ctim.tv_sec += 1; }, false, true},
      {"change time, nanoseconds", [](struct stat *s) { s->st_ctim.tv_nsec += 1; }, false, true},
      {"modification time, seconds", [](struct stat *s) { s->st_mtim.tv_sec -= 1; }, true, false},
      {"modification time, nanoseconds", [](struct stat *s) { s->st_mtim.tv_nsec += 1; }, true,
       false},
      // Not compared: a read sets the access time, and a change of mode
      // shows only through the change time it sets.
      {"access time", [](struct stat *s) { s->st_atim.tv_sec += 60; }, true, true},
      {"mode", [](struct stat *s) { s->st_mode = S_IFREG | 0600; }, true, true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    struct stat now = known;
    c.change(&now);
    EXPECT_EQ(RyFileStatus::isSame(known, now, RyFileStatus::CHANGE_TIME), c.sameByChangeTime);
    EXPECT_EQ(RyFileStatus::isSame(now, known, RyFileStatus::CHANGE_TIME), c.sameByChangeTime);
    EXPECT_EQ(RyFileStatus::isSame(known, now, RyFileStatus::MODIFICATION_TIME),
              c.sameByModificationTime);
  }
}
