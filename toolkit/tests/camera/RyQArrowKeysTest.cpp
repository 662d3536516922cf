// The arrow keys go to the registered widget that has the focus: its mode
// becomes current, leaving it returns to none, and a registration ends
// with its widget.

#include <gtest/gtest.h>

#include <memory>

#include "RyQArrowKeys.h"
#include "RyQMapView.h"
#include "RyQSignalSpy.h"
#include "RyQTestWarnings.h"

namespace {

// Modes of their own, so that the process-wide object carries nothing from
// one test into the next.
class RyQArrowKeysTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    myKeys = RyQArrowKeys::getIt();
    ASSERT_NE(myKeys, nullptr);
    myKeys->setCurrentMode(0, false);
  }
  void TearDown() override
  {
    for (int mode : {MAP, CAMERA, OTHER})
      if (myKeys->findArrowKeyWidget(mode) != nullptr)
        myKeys->removeArrowKeyWidget(mode);
    myKeys->setCurrentMode(0, false);
  }

  static constexpr int MAP = 1003;
  static constexpr int CAMERA = 1002;
  static constexpr int OTHER = 1009;
  RyQArrowKeys *myKeys = nullptr;
};

} // namespace

TEST_F(RyQArrowKeysTest, OneWidgetPerModeAndNoneThatIsNotAWidget)
{
  RyQMapView first(nullptr);
  RyQMapView second(nullptr);
  EXPECT_EQ(RyQArrowKeys::getIt(), myKeys);
  EXPECT_TRUE(myKeys->addArrowKeyWidget(MAP, &first));
  RyQTestWarnings warnings;
  EXPECT_FALSE(myKeys->addArrowKeyWidget(MAP, &second));
  EXPECT_EQ(warnings.debugCount(QString("RyQArrowKeys::addArrowKeyWidget already added for %1").arg(MAP)), 1);
  EXPECT_EQ(myKeys->findArrowKeyWidget(MAP), &first);
  EXPECT_FALSE(myKeys->addArrowKeyWidget(OTHER, nullptr));
  EXPECT_EQ(myKeys->findArrowKeyWidget(OTHER), nullptr);
  EXPECT_FALSE(myKeys->removeArrowKeyWidget(OTHER));
}

TEST_F(RyQArrowKeysTest, FocusMakesTheWidgetsModeCurrentAndLeavingItEndsIt)
{
  RyQMapView map(nullptr);
  RyQMapView camera(nullptr);
  ASSERT_TRUE(myKeys->addArrowKeyWidget(MAP, &map));
  ASSERT_TRUE(myKeys->addArrowKeyWidget(CAMERA, &camera));
  RyQSignalSpy changes(myKeys, &RyQArrowKeys::modeChanged);

  emit map.focusChanged(true);
  EXPECT_EQ(myKeys->getCurrentMode(), MAP);
  // Focus moving straight to the other widget: out of the first, into the second.
  emit map.focusChanged(false);
  EXPECT_EQ(myKeys->getCurrentMode(), 0);
  emit camera.focusChanged(true);
  EXPECT_EQ(myKeys->getCurrentMode(), CAMERA);
  // A focus-out of a widget that is not current changes nothing.
  emit map.focusChanged(false);
  EXPECT_EQ(myKeys->getCurrentMode(), CAMERA);
  ASSERT_EQ(changes.size(), 3);
  EXPECT_EQ(changes[0].at(0).toInt(), MAP);
  EXPECT_EQ(changes[1].at(0).toInt(), 0);
  EXPECT_EQ(changes[2].at(0).toInt(), CAMERA);

  // The current mode again announces nothing; an unregistered one changes nothing.
  myKeys->setCurrentMode(CAMERA);
  RyQTestWarnings warnings;
  myKeys->setCurrentMode(OTHER);
  EXPECT_EQ(warnings.assertCount("w != NULL"), 1);
  EXPECT_EQ(myKeys->getCurrentMode(), CAMERA);
  EXPECT_EQ(changes.size(), 3);

  // Removing the current mode's widget keeps the mode until the next change.
  EXPECT_TRUE(myKeys->removeArrowKeyWidget(CAMERA));
  EXPECT_EQ(myKeys->getCurrentMode(), CAMERA);
  emit camera.focusChanged(false);
  EXPECT_EQ(myKeys->getCurrentMode(), CAMERA);
}

TEST_F(RyQArrowKeysTest, ADestroyedWidgetGivesUpItsMode)
{
  auto first = std::make_unique<RyQMapView>(nullptr);
  ASSERT_TRUE(myKeys->addArrowKeyWidget(MAP, first.get()));
  emit first->focusChanged(true);
  ASSERT_EQ(myKeys->getCurrentMode(), MAP);
  myKeys->setCurrentMode(0, false);
  first.reset();
  EXPECT_EQ(myKeys->findArrowKeyWidget(MAP), nullptr);
  {
    // No dead widget is given the focus.
    RyQTestWarnings warnings;
    myKeys->setCurrentMode(MAP, true);
    EXPECT_EQ(myKeys->getCurrentMode(), 0);
  }
  // The next window's view takes the mode.
  RyQMapView second(nullptr);
  EXPECT_TRUE(myKeys->addArrowKeyWidget(MAP, &second));
  EXPECT_EQ(myKeys->findArrowKeyWidget(MAP), &second);
}

TEST_F(RyQArrowKeysTest, KeepsTheRobotIdItIsGiven)
{
  myKeys->setRobotId(17);
  EXPECT_EQ(myKeys->robotId(), 17);
}
