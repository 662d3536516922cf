// The editor's robot tools: the Localize toggle switches the active map
// window's localize-to-point mode and mirrors it, and is enabled only
// while the robot offers localizing.

#include <gtest/gtest.h>

#include <memory>

#include "KwEActionsRobotTools.h"
#include "KwEMapEditSupport.h"
#include "RyQAction.h"
#include "RyQStatusToolkit.h"

namespace {

using M = KwEMapViewModeManager;
using C = RyQRobotCommander;

class KwEActionsRobotToolsTest : public KwEMapEditTest
{
protected:
  void SetUp() override
  {
    KwEMapEditTest::SetUp();
    if (HasFatalFailure())
      return;
    myId = RyQEnv::getIt()->getNextRobotId();
    myToolkit = std::make_unique<RyQStatusToolkit>(
        myId, "Ann", std::initializer_list<int>{C::LOCALIZE_TO_POINT, C::GO_TO_POINT});
    RyQRobotToolkit::setIt(myToolkit.get());
    manager->setRobotId(myId);
  }
  void TearDown() override
  {
    if (manager != nullptr)
      manager->setRobotId(0);
    myToolkit.reset();
    KwEMapEditTest::TearDown();
  }

  int myId = 0;
  std::unique_ptr<RyQStatusToolkit> myToolkit;
};

TEST_F(KwEActionsRobotToolsTest, TheLocalizeToggleSwitchesTheModeAndMirrorsIt)
{
  QObject owner;
  KwEActionsRobotTools set(myId, nullptr, &owner);
  RyQAction *localize = set.getLocalizeToPointAction();
  set.setRobotId(myId);
  EXPECT_TRUE(localize->isEnabled());
  EXPECT_TRUE(set.isLocalizeToPointAvailable());

  localize->setOn(true);
  EXPECT_TRUE(manager->isActive(M::LOC_TO_POINT_EXTENDED_MODE));
  // Another mode changing leaves the toggle alone.
  emit manager->activeChanged(M::GO_TO_POINT_MODE, false);
  EXPECT_TRUE(localize->isOn());
  // The manager leaving the mode turns the toggle off without switching
  // the mode again.
  manager->activate(M::SELECT_MODE);
  EXPECT_FALSE(manager->isActive(M::LOC_TO_POINT_EXTENDED_MODE));
  EXPECT_FALSE(localize->isOn());

  // A robot that cannot be localized by hand leaves the action disabled.
  RyQStatusToolkit other(myId + 100, "Bob", {C::STOP});
  RyQRobotToolkit::setIt(&other);
  set.setRobotId(myId + 100);
  EXPECT_FALSE(localize->isEnabled());
  set.setRobotId(myId);
}

} // namespace
