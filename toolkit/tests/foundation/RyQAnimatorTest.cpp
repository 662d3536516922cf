// The animator's timer runs exactly while something animates at a positive
// interval, and a tick survives animations that come and go during it.

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <vector>

#include "RyQAnimator.h"
#include "RyQHasAnimation.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

// Drives the animator by calling handleTimeout() directly, so no test waits for the timer. Each
// Animation appends its id to a vector shared by the animations of that test, which shows who ran
// and in what order. Its optional callback runs inside animate() and lets a test change the
// registrations in the middle of a tick. The environment is created before the animator, and the
// preference tests hand it the preferences that the interval is read from.
class Animation : public RyQHasAnimation
{
public:
  Animation(std::vector<int> *log, int id) : myLog(log), myId(id) {}
  void animate() override
  {
    myLog->push_back(myId);
    if (myOnAnimate)
      myOnAnimate();
  }
  std::vector<int> *myLog;
  int myId;
  std::function<void()> myOnAnimate;
};

// A new animator has no timer object yet, so the pointer is checked before the timer is asked.
bool isTicking(const RyQAnimator &animator)
{
  return animator.getTimer() != nullptr && animator.getTimer()->isActive();
}

} // namespace

TEST(RyQAnimator, TicksWhileAnimationsAreRegisteredAtAPositiveInterval)
{
  RyQTestEnv env;
  std::vector<int> log;
  Animation first(&log, 1);
  RyQAnimator animator;
  EXPECT_EQ(100, animator.getTimeout());
  EXPECT_EQ(nullptr, animator.getTimer());

  animator.addAnimation(&first);
  EXPECT_TRUE(isTicking(animator));
  EXPECT_EQ(100, animator.getTimer()->interval());

  // A zero interval stops the timer but keeps the registration, so setting 40 starts it again
  // without another addAnimation().
  animator.setTimeout(0);
  EXPECT_FALSE(isTicking(animator));
  EXPECT_TRUE(animator.hasAnimation(&first));
  animator.setTimeout(40);
  EXPECT_TRUE(isTicking(animator));
  EXPECT_EQ(40, animator.getTimer()->interval());

  animator.removeAnimation(&first);
  EXPECT_FALSE(isTicking(animator));
}

TEST(RyQAnimator, DoubleAndUnknownRegistrationsAreReported)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  std::vector<int> log;
  Animation first(&log, 1);
  Animation stranger(&log, 2);
  RyQAnimator animator;
  animator.addAnimation(&first);
  animator.addAnimation(&first);
  EXPECT_EQ(1, warnings.debugCount(
                   QStringLiteral("RyQAnimator::addAnimation() animation already in list")));
  // A single 1 in the log proves that the second registration was dropped as well as reported;
  // otherwise the tick would log 1, 1.
  animator.handleTimeout();
  EXPECT_EQ(std::vector<int>{1}, log);

  animator.removeAnimation(&stranger);
  EXPECT_EQ(1, warnings.debugCount(QStringLiteral(
                   "RyQAnimator::removeAnimation() could not find animation in list")));
  EXPECT_TRUE(isTicking(animator));

  animator.addAnimation(nullptr);
  EXPECT_EQ(1, warnings.assertCount("animation != NULL"));
  animator.removeAnimation(&first);
}

TEST(RyQAnimator, AnimationsMayComeAndGoDuringATick)
{
  RyQTestEnv env;
  std::vector<int> log;
  Animation first(&log, 1);
  Animation second(&log, 2);
  Animation third(&log, 3);
  RyQAnimator animator;
  animator.addAnimation(&first);
  animator.addAnimation(&second);
  animator.addAnimation(&third);

  // The first takes itself and the second out; the third still runs.
  first.myOnAnimate = [&]() {
    // This runs while handleTimeout() is still working through the animations. The second must not
    // run once it is out, and the third must not be skipped because the list got shorter.
    animator.removeAnimation(&first);
    animator.removeAnimation(&second);
  };
  animator.handleTimeout();
  EXPECT_EQ((std::vector<int>{1, 3}), log);

  log.clear();
  animator.handleTimeout();
  EXPECT_EQ(std::vector<int>{3}, log);
  animator.removeAnimation(&third);
}

TEST(RyQAnimator, FollowsTheMainWindowPreferences)
{
  RyQTestEnv env;
  RyQMainWindowUserPrefs prefs(false);
  prefs.setAnimationTimeout(250);
  env.setMainWindowUserPrefs(&prefs);
  RyQAnimator animator;
  EXPECT_EQ(250, animator.getTimeout());

  // A negative interval is taken over as it is, not replaced by the default of 100.
  prefs.setAnimationTimeout(-1);
  prefs.notifyObservers();
  EXPECT_EQ(-1, animator.getTimeout());
  // The preferences are a local destroyed before the environment, so they are detached first.
  env.setMainWindowUserPrefs(nullptr);
}

TEST(RyQAnimator, PreferencesThatWentAwayAreNoLongerAsked)
{
  // The main window deletes its preferences with itself at shutdown; a
  // status item may still reach the animator after that.
  RyQTestEnv env;
  auto *prefs = new RyQMainWindowUserPrefs(false);
  prefs->setAnimationTimeout(250);
  env.setMainWindowUserPrefs(prefs);
  RyQAnimator follower;
  EXPECT_EQ(250, follower.getTimeout());

  delete prefs;
  EXPECT_EQ(nullptr, env.getMainWindowUserPrefs());
  RyQAnimator late;
  EXPECT_EQ(100, late.getTimeout());
  follower.handleMainWindowPrefsChanged();
  EXPECT_EQ(250, follower.getTimeout()) << "the last interval stays";
}
