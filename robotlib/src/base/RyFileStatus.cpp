#include "RyFileStatus.h"

bool RyFileStatus::isSame(const struct stat &a, const struct stat &b, Time time)
{
  const struct timespec &timeA = time == CHANGE_TIME ? a.st_ctim : a.st_mtim;
  const struct timespec &timeB = time == CHANGE_TIME ? b.st_ctim : b.st_mtim;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         timeA.tv_sec == timeB.tv_sec && timeA.tv_nsec == timeB.tv_nsec;
}
