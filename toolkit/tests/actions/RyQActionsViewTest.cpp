// The View menu's actions: the coordinate unit of the whole program and the
// tool-bar labels, both kept in the main-window preferences.

#include <gtest/gtest.h>

#include <QMainWindow>

#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionsView.h"
#include "RyQGlobal.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace
{
// Runs the view actions against a real main window and a preferences object registered with the
// test environment, and checks where a choice ends up. A unit choice is followed into the
// preferences and the program-wide unit, a label choice into the window's tool button style and
// the preferences. SetUp and TearDown both reset the unit because it outlives a single test. Two
// tests withhold the preferences or the window to show how far a choice still gets.
class RyQActionsViewTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    myPrefs = new RyQMainWindowUserPrefs(false, &myWindow);
    myEnv.setMainWindowUserPrefs(myPrefs);
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
    myPrefs->setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  }
  void TearDown() override
  {
    // Unhooked here because the window and the other members are destroyed only after TearDown.
    myEnv.setMainWindowUserPrefs(nullptr);
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  }

  RyQTestEnv myEnv;
  QMainWindow myWindow;
  RyQMainWindowUserPrefs *myPrefs = nullptr;
};
} // namespace

TEST_F(RyQActionsViewTest, CoordinateActionsMirrorTheUnitInForceAndStoreAChoice)
{
  // SetUp gave the preferences millimeters, so a mark on kind 1 shows that the actions read the
  // program-wide unit.
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_M);
  int prefsChanges = 0;
  QObject::connect(myPrefs, &RyQUserPrefs::prefsChanged, [&] { ++prefsChanges; });
  RyQActionsView set(&myWindow);
  struct Case
  {
    int kind;
    const char *text;
    bool isOn;
  };
  // Kinds 3 and -1 lie just outside the valid range; they still get an action, but one that is
  // never on.
  const Case cases[] = {{0, "&Millimeters", false}, {1, "M&eters", true},
                        {2, "&Feet/Inches", false}, {3, "Unknown", false},
                        {-1, "Unknown", false}};
  for (const Case &c : cases)
  {
    RyQActionPlusInt *action = set.getCoordDisplayAction(c.kind);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), c.text) << c.kind;
    EXPECT_EQ(action->isOn(), c.isOn) << c.kind;
    EXPECT_EQ(set.getCoordDisplayAction(c.kind), action) << "made once";
  }
  EXPECT_EQ(prefsChanges, 0) << "building the actions writes nothing";

  set.getCoordDisplayAction(2)->trigger();
  EXPECT_EQ(RyQ::getCoordDisplay(), RyQ::COORD_DISPLAY_FT_IN);
  EXPECT_EQ(myPrefs->getCoordDisplay(), RyQ::COORD_DISPLAY_FT_IN);
  EXPECT_FALSE(set.getCoordDisplayAction(1)->isOn()) << "one unit at a time";
  // One choice may signal more than once, so the count is compared with this snapshot and not with
  // a fixed number.
  const int afterChoice = prefsChanges;
  set.handleCoordDisplay(true, 2);
  EXPECT_EQ(prefsChanges, afterChoice) << "choosing it again changes nothing";

  RyQTestWarnings warnings;
  set.getCoordDisplayAction(3)->trigger();
  EXPECT_EQ(warnings.assertCount(
              "(coordDisplay >= 0) && (coordDisplay < RyQ::COORD_DISPLAY_COUNT)"),
            1);
  EXPECT_EQ(RyQ::getCoordDisplay(), RyQ::COORD_DISPLAY_FT_IN);
}

TEST_F(RyQActionsViewTest, WithoutPreferencesAChoiceOnlyMovesTheMark)
{
  myEnv.setMainWindowUserPrefs(nullptr);
  RyQActionsView set(&myWindow);
  // Made before the other is triggered, so that a marked action exists which has to lose its mark.
  set.getCoordDisplayAction(0);
  set.getCoordDisplayAction(1)->trigger();
  EXPECT_TRUE(set.getCoordDisplayAction(1)->isOn());
  EXPECT_FALSE(set.getCoordDisplayAction(0)->isOn());
  // The unit itself moves only through the preferences, so it stays at millimeters although meters
  // is now marked.
  EXPECT_EQ(RyQ::getCoordDisplay(), RyQ::COORD_DISPLAY_MM);
}

TEST_F(RyQActionsViewTest, ToolbarLabelsFollowTheWindowBothWays)
{
  myWindow.setToolButtonStyle(Qt::ToolButtonIconOnly);
  RyQActionsView set(&myWindow);
  RyQAction *labels = set.getShowLabelsAction();
  EXPECT_EQ(labels->text(), "&Toolbar Labels");
  EXPECT_FALSE(labels->isOn());
  EXPECT_EQ(labels->toolTip(), "Show toolbar labels");

  labels->trigger();
  EXPECT_EQ(myWindow.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_TRUE(myPrefs->isShowToolBarLabels());
  EXPECT_EQ(labels->toolTip(), "Hide toolbar labels");

  // A change made elsewhere reaches the action and the preferences.
  myWindow.setToolButtonStyle(Qt::ToolButtonIconOnly);
  EXPECT_FALSE(labels->isOn());
  EXPECT_FALSE(myPrefs->isShowToolBarLabels());
}

TEST_F(RyQActionsViewTest, WithoutAWindowTheLabelsActionChangesNothing)
{
  RyQTestWarnings warnings;
  RyQActionsView set(nullptr);
  EXPECT_EQ(warnings.assertCount("parent != NULL"), 1);
  const bool wasShowing = myPrefs->isShowToolBarLabels();
  RyQAction *labels = set.getShowLabelsAction();
  // Negating the present state guarantees a real toggle whatever the action starts with, so the
  // handler runs and meets its window check.
  labels->setOn(!labels->isOn());
  EXPECT_EQ(warnings.assertCount("myImpl->myMainWindow != NULL"), 1);
  EXPECT_EQ(myPrefs->isShowToolBarLabels(), wasShowing);
}
