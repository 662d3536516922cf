#ifndef RYSCOPEDLOCK_H
#define RYSCOPEDLOCK_H

/// Holds a lock for a scope: anything with lock() and unlock() (a RyMutex,
/// the audio device, the codec).
template <class T>
class RyScopedLock
{
public:
  explicit RyScopedLock(T &lockable) : myLockable(lockable) { myLockable.lock(); }
  explicit RyScopedLock(T *lockable) : RyScopedLock(*lockable) {}
  ~RyScopedLock() { myLockable.unlock(); }
  RyScopedLock(const RyScopedLock &) = delete;
  RyScopedLock &operator=(const RyScopedLock &) = delete;

private:
  T &myLockable;
};

#endif
