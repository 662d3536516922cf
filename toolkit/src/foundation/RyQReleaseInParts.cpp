#include "RyQReleaseInParts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <utility>

namespace {

std::atomic<int> ourPartMs(10);
/// Things let go of between two folds.
const int FOLD_EVERY = 16;
int ourUnfolded = 0;

/// The releases waiting for a part, first to last; GUI thread.
std::deque<RyQReleaseInParts::Part> &pending()
{
  static std::deque<RyQReleaseInParts::Part> releases;
  return releases;
}

/// Has the allocator fold the small blocks freed since it last did: a
/// request for a block larger than those it keeps aside folds them first.
void foldFreedBlocks()
{
  ourUnfolded = 0;
  void *volatile block = std::malloc(4096);
  std::free(block);
}

bool isOnGuiThread()
{
  const QCoreApplication *app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

/// Runs the next part on its deferred deletion.  A deferred deletion is
/// asked for anew each time, on an object of its own: Qt drops a second
/// request for one object while that object has other events pending.
class NextPart : public QObject
{
public:
  bool event(QEvent *event) override;
};

QPointer<NextPart> ourNextPart;

void askForNextPart()
{
  if (!ourNextPart.isNull() || pending().empty())
    return;
  auto *part = new NextPart;
  ourNextPart = part;
  part->deleteLater();
}

bool NextPart::event(QEvent *event)
{
  if (event->type() == QEvent::DeferredDelete && ourNextPart == this)
  {
    ourNextPart = nullptr;
    const QDeadlineTimer deadline(ourPartMs.load());
    std::deque<RyQReleaseInParts::Part> &releases = pending();
    while (!releases.empty())
    {
      // Taken out while it runs: a release may ask for another.
      RyQReleaseInParts::Part release = std::move(releases.front());
      releases.pop_front();
      if (!release(deadline))
      {
        releases.push_front(std::move(release));
        break;
      }
      if (deadline.hasExpired())
        break;
    }
    foldFreedBlocks();
    askForNextPart();
  }
  return QObject::event(event);
}

} // namespace

void RyQReleaseInParts::later(Part release)
{
  if (!release)
    return;
  if (!isOnGuiThread())
  {
    release(QDeadlineTimer(QDeadlineTimer::Forever));
    return;
  }
  pending().push_back(std::move(release));
  askForNextPart();
}

bool RyQReleaseInParts::now(const Part &release)
{
  if (!release)
    return true;
  const bool isDone = release(QDeadlineTimer(ourPartMs.load()));
  foldFreedBlocks();
  return isDone;
}

bool RyQReleaseInParts::releaseThenDelete(QObject *object, const Part &release)
{
  if (now(release))
    return true;
  const QPointer<QObject> guard(object);
  later([guard, release](const QDeadlineTimer &deadline) {
    if (guard.isNull())
      return true;
    if (!release(deadline))
      return false;
    delete guard.data();
    return true;
  });
  return false;
}

void RyQReleaseInParts::finishAll()
{
  delete ourNextPart.data();
  std::deque<Part> &releases = pending();
  while (!releases.empty())
  {
    Part release = std::move(releases.front());
    releases.pop_front();
    release(QDeadlineTimer(QDeadlineTimer::Forever));
  }
}

bool RyQReleaseInParts::isPending() { return !pending().empty(); }

bool RyQReleaseInParts::isPartOver(const QDeadlineTimer &deadline)
{
  // A release at once (a destructor's) folds nothing.
  if (deadline.isForever())
    return false;
  if (isOnGuiThread() && ++ourUnfolded >= FOLD_EVERY)
    foldFreedBlocks();
  return deadline.hasExpired();
}

void RyQReleaseInParts::setPartMs(int ms) { ourPartMs.store(std::max(0, ms)); }

int RyQReleaseInParts::partMs() { return ourPartMs.load(); }

bool RyQReleaseInParts::deleteChildrenUntil(QObject *parent, const QDeadlineTimer &deadline,
                                            const std::function<bool(QObject *)> &isPicked,
                                            const std::function<bool(QObject *)> &isReady)
{
  // The children that stay come first; the next to go follows them.
  int kept = 0;
  while (kept < parent->children().size())
  {
    QObject *child = parent->children().at(kept);
    if (!isPicked(child))
    {
      ++kept;
      continue;
    }
    if (isReady && !isReady(child))
      return false;
    delete child;
    if (isPartOver(deadline))
      return false;
  }
  return true;
}
