/*
 * Plays sound files one after another on a worker thread, so that the GUI does not wait for them.
 * play() queues a path; the thread takes it out, plays it without holding the mutex and then wakes
 * whoever is in waitUntilPlayed(). The Output object is made on first use and kept in ourOutput
 * until closeDevice() or the end of the application object destroys it, which waits until the
 * queued files have been worked through.
 */
#include "RyQSound.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "RyLog.h"
#include "RyNetAudioIO.h"
#include "RyQGlobal.h"

namespace
{

/// The open sound device and the thread that feeds it.  Playing a file
/// paces its frames at the device's speed, so it runs beside the GUI.
class Output
{
public:
  Output() : myEngine(RyNetAudioIO::SPEEX_NB_FMT, 50)
  {
    myIsOpen = myEngine.init();
    if (!myIsOpen)
      RyLog::log(RyLog::Normal, "RyQSound: no sound device to play sounds on.");
  }

  ~Output()
  {
    {
      // Set under the mutex, or the thread could miss the wake-up between testing its condition
      // and going to sleep.
      std::lock_guard<std::mutex> guard(myMutex);
      myIsEnding = true;
    }
    myWake.notify_all();
    if (myThread.joinable())
      myThread.join();
  }

  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  bool isOpen() const { return myIsOpen; }

  void queue(const std::string &path)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myFiles.push_back(path);
    // The thread starts with the first file and blocks on myMutex until this method returns.
    if (!myThread.joinable())
      myThread = std::thread(&Output::run, this);
    myWake.notify_all();
  }

  bool waitUntilPlayed(int timeoutMsecs)
  {
    std::unique_lock<std::mutex> lock(myMutex);
    // An empty queue is not enough, since the file being played has already been taken out of it.
    return myIdle.wait_for(lock, std::chrono::milliseconds(timeoutMsecs),
                           [this] { return myFiles.empty() && !myIsPlaying; });
  }

private:
  void run()
  {
    std::unique_lock<std::mutex> lock(myMutex);
    for (;;)
    {
      myWake.wait(lock, [this] { return myIsEnding || !myFiles.empty(); });
      // What was queued is played before the device goes.
      if (myFiles.empty())
        return;
      const std::string path = myFiles.front();
      myFiles.pop_front();
      // Set before the lock is released, or a waiter could see the empty queue and take this file
      // as played.
      myIsPlaying = true;
      lock.unlock();
      if (myEngine.startOutput())
      {
        myEngine.playSoundFile(path.c_str());
        myEngine.stopOutputAfterPending();
      }
      lock.lock();
      myIsPlaying = false;
      myIdle.notify_all();
    }
  }

  RyNetAudioIO myEngine;
  bool myIsOpen = false;
  std::mutex myMutex;
  std::condition_variable myWake;
  std::condition_variable myIdle;
  std::deque<std::string> myFiles;
  bool myIsPlaying = false;
  bool myIsEnding = false;
  std::thread myThread;
};

std::unique_ptr<Output> ourOutput;

/// Closes the device when the application object goes, before the
/// program's static objects (the sound library among them) do.
class OutputCloser : public QObject
{
public:
  explicit OutputCloser(QObject *parent) : QObject(parent) {}
  ~OutputCloser() override { ourOutput.reset(); }
};

QPointer<OutputCloser> ourCloser;

Output *output()
{
  if (ourOutput == nullptr)
  {
    if (QCoreApplication::instance() == nullptr)
      return nullptr;
    ourOutput = std::make_unique<Output>();
    // After closeDevice() the closer is still there and serves the next Output too.
    if (!ourCloser)
      ourCloser = new OutputCloser(QCoreApplication::instance());
  }
  return ourOutput.get();
}

} // namespace

bool RyQSound::isAvailable()
{
  Output *device = output();
  return device != nullptr && device->isOpen();
}

bool RyQSound::play(const QString &fileName)
{
  Output *device = output();
  if (device == nullptr || !device->isOpen() || fileName.isEmpty())
    return false;
  device->queue(RyQ::toStdPath(fileName));
  return true;
}

void RyQSound::closeDevice() { ourOutput.reset(); }

bool RyQSound::waitUntilPlayed(int timeoutMsecs)
{
  // Looks at ourOutput directly, so that waiting does not open a device; with none open there is
  // nothing to wait for.
  return ourOutput == nullptr || ourOutput->waitUntilPlayed(timeoutMsecs);
}
