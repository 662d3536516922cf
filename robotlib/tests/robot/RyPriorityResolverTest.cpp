/*
 * Checks how the priority resolver merges the wishes of several actions into one result. Scripted
 * actions sit in a table under their priorities; the resolver fires them, and an action keeps a
 * copy of what it was handed and a count of its firings. One test compares final numbers for a row
 * of cases, one reads those copies to see how results pass down the levels, and the last hands
 * over a robot so that a heading can become a change and the log can be read.
 */
#include "RyPriorityResolver.h"

#include "RyAction.h"
#include "RyRobot.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Wants what its set-up says; remembers what it was handed.
class ScriptedAction : public RyAction
{
public:
  ScriptedAction(const char *name, const std::function<void(RyActionDesired *)> &want)
    : RyAction(name), myWant(want)
  {
  }
  RyActionDesired *fire(RyActionDesired currentDesired) override
  {
    // The returned pointer refers to the same member on each firing, so old wishes are cleared
    // first; otherwise a want that sets nothing would repeat the last ones.
    ++myFired;
    mySeen = currentDesired;
    myDesired.reset();
    if (!myWant)
      return nullptr;
    myWant(&myDesired);
    return &myDesired;
  }
  RyActionDesired *getDesired() override { return &myDesired; }

  std::function<void(RyActionDesired *)> myWant;
  RyActionDesired myDesired;
  RyActionDesired mySeen;
  int myFired = 0;
};

struct Want
{
  int priority;
  double vel, strength;
  bool limit; ///< an overriding MaxTransVel instead of Vel
};

// Resolves a table built from the wants, in order of adding.
RyActionDesired resolveTable(const std::vector<Want> &wants)
{
  // The table below holds bare pointers, so this vector must outlive the call to resolve().
  // Growing the vector moves the unique_ptrs but not the actions they own.
  std::vector<std::unique_ptr<ScriptedAction>> actions;
  RyResolver::ActionMap table;
  for (const Want &w : wants)
  {
    actions.push_back(std::make_unique<ScriptedAction>("a", [w](RyActionDesired *d) {
      if (w.limit)
        d->setMaxTransVel(w.vel, w.strength, true);
      else
        d->setVel(w.vel, w.strength);
    }));
    table.insert(std::make_pair(w.priority, actions.back().get()));
  }
  RyPriorityResolver resolver;
  // Copied while the resolver and the actions still exist, so the caller is left with no pointer
  // into either.
  return *resolver.resolve(&table, nullptr);
}
} // namespace

TEST(RyPriorityResolverTest, HigherPrioritiesTakeTheStrengthFirst)
{
  struct Case
  {
    const char *what;
    std::vector<Want> wants;
    double vel, strength;
    bool limit;
  };
  // Worked blend: 100 at strength 0.5 leaves 0.5 for the lower level, so 500 counts half and the
  // result is 50 + 250 = 300 at 1.0. The two equal priorities give 50 + 150 = 200 in the same way.
  const std::vector<Case> cases = {
    {"empty table", {}, 0, 0, false},
    {"one action", {{50, 300, 1.0, false}}, 300, 1.0, false},
    {"the higher shuts out the lower", {{100, 0, 1.0, false}, {50, 500, 1.0, false}}, 0, 1.0, false},
    {"a weak higher blends with the rest",
     {{100, 100, 0.5, false}, {50, 500, 1.0, false}}, 300, 1.0, false},
    {"equal priorities average", {{70, 100, 0.5, false}, {70, 300, 0.5, false}}, 200, 1.0, false},
    {"the limit of the action fired last stands",
     {{70, 200, 1.0, true}, {70, 400, 1.0, true}}, 200, 1.0, true},
    {"a lower limit wins across levels",
     {{90, 400, 1.0, true}, {50, 150, 1.0, true}}, 150, 1.0, true},
  };
  for (const Case &c : cases)
  {
    const RyActionDesired result = resolveTable(c.wants);
    if (c.limit)
    {
      EXPECT_NEAR(result.getMaxTransVel(), c.vel, 1e-9) << c.what;
      EXPECT_NEAR(result.getMaxTransVelStrength(), c.strength, 1e-9) << c.what;
    }
    else
    {
      EXPECT_NEAR(result.getVel(), c.vel, 1e-9) << c.what;
      EXPECT_NEAR(result.getVelStrength(), c.strength, 1e-9) << c.what;
    }
  }
}

TEST(RyPriorityResolverTest, EachActionSeesWhatTheLevelsAboveResolved)
{
  // Levels 90, 80 and 70: the one at 70 sees 90 but not yet 80.
  ScriptedAction top("top", [](RyActionDesired *d) { d->setMaxTransVel(100, 1.0, true); });
  ScriptedAction middle("middle", [](RyActionDesired *d) { d->setRotVel(10, 1.0); });
  ScriptedAction bottom("bottom", [](RyActionDesired *d) { d->setVel(50, 1.0); });
  ScriptedAction idle("idle", nullptr);
  ScriptedAction off("off", [](RyActionDesired *d) { d->setVel(999, 1.0); });
  off.deactivate();
  // The order of inserting differs from the order of priorities, so the results below depend on
  // the keys.
  RyResolver::ActionMap table;
  table.insert(std::make_pair(70, &bottom));
  table.insert(std::make_pair(90, &top));
  table.insert(std::make_pair(80, &middle));
  table.insert(std::make_pair(65, &idle));
  table.insert(std::make_pair(95, &off));
  table.insert(std::make_pair(60, nullptr));

  RyPriorityResolver resolver;
  EXPECT_STREQ(resolver.getName(), "RyPriorityResolver");
  const RyActionDesired *result = resolver.resolve(&table, nullptr);
  // At 95 and full strength this action would have fixed the velocity at 999; the 50 expected
  // below stands because an inactive action is skipped. The null entry at 60 is passed over too.
  EXPECT_EQ(off.myFired, 0);
  EXPECT_EQ(idle.myFired, 1);
  EXPECT_FALSE(top.mySeen.hasDesires());
  // What is handed on lags one level behind: middle at 80 does not get the limit set at 90, though
  // the final result holds it.
  EXPECT_DOUBLE_EQ(middle.mySeen.getMaxTransVelStrength(), 0);
  EXPECT_DOUBLE_EQ(bottom.mySeen.getMaxTransVel(), 100);
  EXPECT_DOUBLE_EQ(bottom.mySeen.getRotVelStrength(), 0);
  EXPECT_DOUBLE_EQ(result->getMaxTransVel(), 100);
  EXPECT_DOUBLE_EQ(result->getRotVel(), 10);
  EXPECT_DOUBLE_EQ(result->getVel(), 50);

  EXPECT_EQ(resolver.resolve(nullptr, nullptr), nullptr);
}

TEST(RyPriorityResolverTest, HeadingsTurnIntoChangesAndLevelsAreLogged)
{
  RyRobot robot("resolver", false, true, false);
  EXPECT_NE(dynamic_cast<RyPriorityResolver *>(robot.currentResolver()), nullptr);
  robot.resetPoseTo(RyPose(0, 0, 80));
  ScriptedAction aim("aim", [](RyActionDesired *d) { d->setHeading(90, 1.0); });
  ScriptedAction go("go", [](RyActionDesired *d) { d->setVel(200, 1.0); });
  ScriptedAction quiet("quiet", [](RyActionDesired *) {});
  RyResolver::ActionMap table;
  table.insert(std::make_pair(60, &aim));
  table.insert(std::make_pair(60, &go));
  table.insert(std::make_pair(40, &quiet));

  LogCapture log(RyLog::Terse);
  RyPriorityResolver resolver;
  const RyActionDesired *result = resolver.resolve(&table, &robot, true);
  // The robot faces 80 and the wanted heading is 90, so the change is 10.
  EXPECT_DOUBLE_EQ(result->getDeltaHeading(), 10);
  EXPECT_DOUBLE_EQ(result->getVel(), 200);
  int levels = 0;
  for (const std::string &line : LogCapture::lines())
    levels += line == "Priority 60:";
  // Two actions share priority 60, yet the level's heading is logged once. An action without
  // wishes leaves neither its name nor a heading for its level.
  EXPECT_EQ(levels, 1);
  EXPECT_TRUE(LogCapture::has("Action: aim"));
  EXPECT_TRUE(LogCapture::has("Action: go"));
  EXPECT_FALSE(LogCapture::has("Action: quiet"));
  EXPECT_FALSE(LogCapture::has("Priority 40:"));
}
