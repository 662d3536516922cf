#ifndef FAKECONNECTION_H
#define FAKECONNECTION_H

// An in-memory device connection for tests: bytes queued for reading
// (each chunk may be held back until some milliseconds after it was
// queued), every write recorded, and an optional responder that answers
// each written packet at once, as a controller would.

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
    chunk.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    myInput.push_back(chunk);
  }
  void setResponder(Responder responder) { myResponder = std::move(responder); }
  void setStatus(int status) { myStatus = status; }
  void setOpenSucceeds(bool succeeds) { myOpenSucceeds = succeeds; }
  void setWriteFails(bool fails) { myWriteFails = fails; }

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

  int readInto(char *data, unsigned int size, unsigned int msWait)
  {
    ++myReads;
    if (myStatus != OPEN)
      return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(msWait);
    unsigned int got = 0;
    for (;;)
    {
      {
        std::lock_guard<std::mutex> guard(myMutex);
        auto now = std::chrono::steady_clock::now();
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
      }
      if (got >= size || std::chrono::steady_clock::now() >= deadline)
        return static_cast<int>(got);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::mutex myMutex;
  std::deque<Chunk> myInput;
  std::vector<std::vector<uint8_t>> myWrites;
  Responder myResponder;
  int myStatus = OPEN;
  bool myOpenSucceeds = true;
  bool myWriteFails = false;
  int myReads = 0;
  int myOpens = 0;
  int myCloses = 0;
};

#endif
