/*
 * Drives all registered animations from one shared timer. The timer is made when first needed and
 * started when the first animation joins; it stops when the last one leaves. A timeout of zero or
 * less pauses everything while keeping the registrations. The list holds plain pointers, so an
 * animation must be removed before it is destroyed.
 */
#include "RyQAnimator.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <atomic>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQHasAnimation.h"
#include "RyQMainWindowUserPrefs.h"

namespace {
QRecursiveMutex ourCreateMutex;
std::atomic<RyQAnimator *> ourIt{nullptr};
} // namespace

RyQAnimator *RyQAnimator::getIt()
{
  RyQAnimator *animator = ourIt.load();
  if (animator != nullptr)
    return animator;
  QMutexLocker locker(&ourCreateMutex);
  // Looked up again under the lock, because another thread may have created the animator since the
  // first test.
  animator = ourIt.load();
  if (animator == nullptr)
  {
    animator = new RyQAnimator();
    ourIt.store(animator);
  }
  return animator;
}

RyQAnimator::RyQAnimator() : QObject(nullptr), myTimer(nullptr), myTimeout(100)
{
  RyQMainWindowUserPrefs *prefs = RyQEnv::getIt()->getMainWindowUserPrefs();
  if (prefs != nullptr)
  {
    connect(prefs, &RyQUserPrefs::prefsChanged, this,
            &RyQAnimator::handleMainWindowPrefsChanged);
    // Nothing is registered yet, so this only stores the interval; addAnimation() makes the timer.
    setTimeout(prefs->getAnimationTimeout());
  }
}

RyQAnimator::~RyQAnimator() = default;

void RyQAnimator::makeTimer()
{
  if (myTimer != nullptr)
    return;
  myTimer = new QTimer(this);
  connect(myTimer, &QTimer::timeout, this, &RyQAnimator::handleTimeout);
}

void RyQAnimator::setTimeout(int msecs)
{
  const int old = myTimeout;
  if (msecs == old)
    return;
  myTimeout = msecs;
  if (msecs <= 0)
  {
    if (myTimer != nullptr)
      myTimer->stop();
  }
  else if (old <= 0 && !myAnimations.isEmpty())
  {
    makeTimer();
    myTimer->start(msecs);
  }
  else if (myTimer != nullptr)
  {
    // Restarts the timer, also when it was stopped.
    myTimer->start(msecs);
  }
}

bool RyQAnimator::hasAnimation(RyQHasAnimation *animation) const
{
  return myAnimations.contains(animation);
}

void RyQAnimator::addAnimation(RyQHasAnimation *animation)
{
  if (!RYQ_ASSERT(animation != NULL))
    return;
  if (myAnimations.contains(animation))
  {
    qDebug("RyQAnimator::addAnimation() animation already in list");
    return;
  }
  const bool wasEmpty = myAnimations.isEmpty();
  myAnimations.append(animation);
  makeTimer();
  // Only the first animation starts the timer. Starting it for later ones would begin the running
  // interval again and delay the next tick.
  if (wasEmpty && myTimeout > 0)
    myTimer->start(myTimeout);
}

void RyQAnimator::removeAnimation(RyQHasAnimation *animation)
{
  if (!RYQ_ASSERT(animation != NULL))
    return;
  if (!myAnimations.removeOne(animation))
  {
    qDebug("RyQAnimator::removeAnimation() could not find animation in list");
    return;
  }
  if (myAnimations.isEmpty() && myTimer != nullptr)
    myTimer->stop();
}

void RyQAnimator::handleTimeout()
{
  // The animations may add and remove animations, themselves included,
  // while the pass runs: the pass goes over the list as it was, and calls
  // only those still registered.
  const QList<RyQHasAnimation *> animations = myAnimations;
  for (RyQHasAnimation *animation : animations)
  {
    if (!RYQ_ASSERT(animation != NULL))
      continue;
    // An animation removed earlier in this pass may already be deleted; its pointer is only
    // compared here, never followed.
    if (!myAnimations.contains(animation))
      continue;
    animation->animate();
  }
}

void RyQAnimator::handleMainWindowPrefsChanged()
{
  RyQMainWindowUserPrefs *prefs = RyQEnv::getIt()->getMainWindowUserPrefs();
  if (prefs != nullptr)
    setTimeout(prefs->getAnimationTimeout());
}
