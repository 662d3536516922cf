#ifndef FAKECONNECTION_H
#define FAKECONNECTION_H

// An in-memory device connection for tests: bytes queued for reading
// (each chunk may be held back until some milliseconds after it was
// queued), every write recorded, and an optional responder that answers
// each written packet at once, as a controller would.
//
// Time is the real steady clock unless the test asks for a virtual one
// (useVirtualClock): then only reads move time on, by what they waited, so
// a test of waits and silences gives the same result on any machine.

#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "RyDeviceConnection.h"
#include "RyTime.h"

class FakeConnection : public RyDeviceConnection
{
public:
  /// Called with each written packet; what it returns is queued for reading.
  typedef std::function<std::vector<uint8_t>(const std::vector<uint8_t> &)> Responder;

  FakeConnection() = default;

  /// Bytes to read, available after delayMs from now.
  void feed(const std::vector<uint8_t> &bytes, int delayMs = 0)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    Chunk chunk;
    chunk.bytes.assign(bytes.begin(), bytes.end());
    chunk.due = nowLocked() + std::chrono::milliseconds(delayMs);
    myInput.push_back(chunk);
  }
  void setResponder(Responder responder) { myResponder = std::move(responder); }
  void setStatus(int status) { myStatus = status; }
  void setOpenSucceeds(bool succeeds) { myOpenSucceeds = succeeds; }
  void setWriteFails(bool fails) { myWriteFails = fails; }

  /// Switches to a virtual clock that starts at 0 and moves only in reads:
  /// a read that gets all it asked for within its wait moves time to when
  /// the last of those bytes was due; one that does not waits out its whole
  /// wait (a failed read too).
  void useVirtualClock()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myVirtual = true;
  }
  /// On the virtual clock, a read that waited and found nothing ends lateMs
  /// after its wait, as when the reading thread gets the processor back
  /// late: bytes that came in that time stay queued for the next read.
  void setLateAfterEmptyReads(int lateMs)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myLateMs = lateMs;
  }
  /// The virtual time in milliseconds.
  long long virtualMs()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return std::chrono::duration_cast<std::chrono::milliseconds>(myVirtualNow.time_since_epoch())
      .count();
  }
  /// The virtual clock as a receiver takes it.
  std::function<long long()> virtualClock()
  {
    return [this]() { return virtualMs(); };
  }

  /// Every byte written so far, and the writes one by one.
  std::vector<uint8_t> written()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    std::vector<uint8_t> all;
    for (const auto &w : myWrites)
      all.insert(all.end(), w.begin(), w.end());
    return all;
  }
  std::vector<std::vector<uint8_t>> writes()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myWrites;
  }
  void clearWrites()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myWrites.clear();
  }
  int reads() const { return myReads; }
  int opens() const { return myOpens; }
  int closes() const { return myCloses; }

  int read(char *data, unsigned int size, unsigned int msWait) override
  {
    return readInto(data, size, msWait);
  }
  int write(const char *data, unsigned int size) override
  {
    if (myStatus != OPEN || myWriteFails)
      return -1;
    std::vector<uint8_t> bytes(data, data + size);
    {
      std::lock_guard<std::mutex> guard(myMutex);
      myWrites.push_back(bytes);
    }
    if (myResponder)
    {
      std::vector<uint8_t> reply = myResponder(bytes);
      if (!reply.empty())
        feed(reply);
    }
    return static_cast<int>(size);
  }
  int getStatus() override { return myStatus; }
  bool openWithSettings() override
  {
    ++myOpens;
    myStatus = myOpenSucceeds ? OPEN : OPEN_FAILED;
    return myOpenSucceeds;
  }
  bool close() override
  {
    ++myCloses;
    myStatus = CLOSED;
    return true;
  }
  const char *getOpenMessage(int) override { return ""; }
  RyTime getReadTime(int) override { return RyTime(); }
  bool isTimeStamping() override { return false; }

private:
  struct Chunk
  {
    std::vector<uint8_t> bytes;
    std::chrono::steady_clock::time_point due;
  };

  std::chrono::steady_clock::time_point nowLocked() const
  {
    return myVirtual ? myVirtualNow : std::chrono::steady_clock::now();
  }

  /// Moves bytes that are due by now into data; how many came.
  unsigned int takeDueLocked(char *data, unsigned int size)
  {
    unsigned int got = 0;
    const auto now = nowLocked();
    while (got < size && !myInput.empty() && myInput.front().due <= now)
    {
      Chunk &chunk = myInput.front();
      unsigned int n = static_cast<unsigned int>(chunk.bytes.size());
      if (n > size - got)
        n = size - got;
      std::memcpy(data + got, chunk.bytes.data(), n);
      got += n;
      chunk.bytes.erase(chunk.bytes.begin(), chunk.bytes.begin() + n);
      if (chunk.bytes.empty())
        myInput.pop_front();
    }
    return got;
  }

  int readInto(char *data, unsigned int size, unsigned int msWait)
  {
    ++myReads;
    {
      std::lock_guard<std::mutex> guard(myMutex);
      if (myVirtual)
        return readVirtualLocked(data, size, msWait);
    }
    if (myStatus != OPEN)
      return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(msWait);
    unsigned int got = 0;
    for (;;)
    {
      {
        std::lock_guard<std::mutex> guard(myMutex);
        got += takeDueLocked(data + got, size - got);
      }
      if (got >= size || std::chrono::steady_clock::now() >= deadline)
        return static_cast<int>(got);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  int readVirtualLocked(char *data, unsigned int size, unsigned int msWait)
  {
    const auto deadline = myVirtualNow + std::chrono::milliseconds(msWait);
    const auto late = std::chrono::milliseconds(myLateMs);
    if (myStatus != OPEN)
    {
      myVirtualNow = deadline + late;
      return -1;
    }
    unsigned int got = takeDueLocked(data, size);
    while (got < size && !myInput.empty() && myInput.front().due <= deadline)
    {
      myVirtualNow = myInput.front().due;
      got += takeDueLocked(data + got, size - got);
    }
    if (got < size)
      myVirtualNow = deadline;
    if (got == 0 && msWait > 0)
      myVirtualNow += late;
    return static_cast<int>(got);
  }

  std::mutex myMutex;
  std::deque<Chunk> myInput;
  std::vector<std::vector<uint8_t>> myWrites;
  Responder myResponder;
  bool myVirtual = false;
  std::chrono::steady_clock::time_point myVirtualNow;
  int myLateMs = 0;
  int myStatus = OPEN;
  bool myOpenSucceeds = true;
  bool myWriteFails = false;
  int myReads = 0;
  int myOpens = 0;
  int myCloses = 0;
};

#endif
