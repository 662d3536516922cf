// The robot command preferences: which commands are confirmed, the store
// layout, the bounds of the driving values read back from it, and the one
// set that every commander shares.

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "RyQPrefsStoreTest.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQTestWarnings.h"

namespace {
// Runs the command preferences through their setters, a save and a fresh read, and then through
// the accessor that commanders share. The inherited SetUp() gives each test an empty temporary
// store, so a set sees just the values the test put there. Sets built with true read the store in
// their constructor; those built with false start from the defaults. Entries must therefore be
// stored before the reading set is made.
class RobotCommanderUserPrefsTest : public RyQPrefsStoreTest
{
};
} // namespace

TEST_F(RobotCommanderUserPrefsTest, ConfirmationFlagsFollowTheFixedRules)
{
  RyQRobotCommanderUserPrefs prefs(false);
  // The loop checks both directions: an id in this list must ask, and any other id below
  // COMMAND_COUNT must not. A new command that asks by default has to be added here.
  const int confirmed[] = {18, 19, 22, 23, 24, 25, 27, 29, 30, 32, 36};
  for (int id = 0; id < RyQRobotCommanderUserPrefs::COMMAND_COUNT; ++id)
  {
    const bool isConfirmed = std::find(std::begin(confirmed), std::end(confirmed), id) !=
                             std::end(confirmed);
    EXPECT_EQ(isConfirmed, prefs.isConfirmCommand(id)) << id;
  }

  // Each take() resets the count, so the numbers below cover just the calls since the previous
  // take().
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  // A fixed flag can't be moved either way: the call returns false, the flag stays and no signal
  // goes out.
  EXPECT_FALSE(prefs.setConfirmCommand(30, false)) << "shutdown is always confirmed";
  EXPECT_FALSE(prefs.setConfirmCommand(36, false));
  EXPECT_FALSE(prefs.setConfirmCommand(0, true)) << "stop never asks";
  EXPECT_TRUE(prefs.isConfirmCommand(30));
  EXPECT_FALSE(prefs.isConfirmCommand(0));
  EXPECT_EQ(0, changes.take());

  EXPECT_TRUE(prefs.setConfirmCommand(18, false));
  EXPECT_EQ(1, changes.take());
  // Command 18 was switched off above, so the first reset has one flag to restore and emits once;
  // the second finds nothing to do.
  prefs.resetAllConfirmCommands();
  EXPECT_EQ(1, changes.take());
  EXPECT_TRUE(prefs.isConfirmCommand(18));
  prefs.resetAllConfirmCommands();
  EXPECT_EQ(0, changes.take()) << "nothing changed";
}

TEST_F(RobotCommanderUserPrefsTest, StoresTheChangeableFlagsAndTheDrivingValues)
{
  RyQRobotCommanderUserPrefs prefs(false);
  prefs.setConfirmCommand(18, false);
  prefs.setForwardKeyVelocity(400);
  prefs.setKeyThrottleRatio(70);
  prefs.saveState();

  // Eleven commands ask by default but nine keys are stored, since the fixed flags 30 and 36 are
  // left out. keysUnder() sorts, so this list must stay in sorted order.
  EXPECT_EQ(QStringList({"cancelDeliveryCmd", "cancelPauseCmd", "changeDeliveryCmd",
                         "localizeToPointCmd", "reloadConfigCmd", "resetToHomeCmd",
                         "setAutoDockCmd", "setSafeDriveCmd", "stopMappingCmd"}),
            keysUnder("RobotCmdPrefs/ConfirmCmds"));
  auto settings = store();
  EXPECT_FALSE(settings->value("RobotCmdPrefs/ConfirmCmds/changeDeliveryCmd").toBool());
  EXPECT_EQ(400, settings->value("RobotCmdPrefs/forwardVel").toInt());
  EXPECT_EQ(70, settings->value("RobotCmdPrefs/keyThrottle").toInt());

  // Command 18 comes back as the saved false, while 19, left alone, comes back true.
  RyQRobotCommanderUserPrefs back(true);
  EXPECT_FALSE(back.isConfirmCommand(18));
  EXPECT_TRUE(back.isConfirmCommand(19));
  EXPECT_EQ(400, back.getForwardKeyVelocity());
  EXPECT_EQ(70, back.getKeyThrottleRatio());
}

TEST_F(RobotCommanderUserPrefsTest, StoredValuesOutOfRangeKeepTheDefaults)
{
  struct Case
  {
    const char *key;
    QVariant stored;
    // A pointer to the getter lets one loop check values that are read through different methods.
    int (RyQRobotCommanderUserPrefs::*get)() const;
    int expected;
    const char *report; // an assertion, or null for a warning
  };
  // 150, -5, a text and an interval of 0 each give way to the default, while 100 is kept as a
  // valid throttle. Rows with a null report leave the messages unchecked.
  const Case cases[] = {
      {"RobotCmdPrefs/keyThrottle", 150, &RyQRobotCommanderUserPrefs::getKeyThrottleRatio, 50,
       "(r >= RyQRobotCommands::MIN_THROTTLE_RATIO) && (r <= RyQRobotCommands::MAX_THROTTLE_RATIO)"},
      {"RobotCmdPrefs/forwardVel", -5, &RyQRobotCommanderUserPrefs::getForwardKeyVelocity, 500,
       "vel >= 0"},
      {"RobotCmdPrefs/turnVel", "fast", &RyQRobotCommanderUserPrefs::getTurnKeyVelocity, 50,
       nullptr},
      {"RobotCmdPrefs/keyDriveSendInterval", 0,
       &RyQRobotCommanderUserPrefs::getKeyDriveSendInterval, 100, nullptr},
      {"RobotCmdPrefs/keyThrottle", 100, &RyQRobotCommanderUserPrefs::getKeyThrottleRatio, 100,
       nullptr},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.key);
    // Without this, a bad value from an earlier row would be read again in the later ones.
    store()->clear();
    storeEntries({{c.key, c.stored}});
    // Must exist before the set, because the constructor does the reading that raises the reports.
    RyQTestWarnings messages;
    RyQRobotCommanderUserPrefs prefs(true);
    EXPECT_EQ(c.expected, (prefs.*c.get)());
    if (c.report != nullptr)
    {
      EXPECT_EQ(1, messages.assertCount(c.report));
    }
  }
}

// The shared set is made by the first request, which says whether it reads
// its stored values at once; later requests give the same set whatever
// they ask.  Each case runs in a process of its own, so that its request
// is the first.
TEST_F(RobotCommanderUserPrefsTest, TheFirstRequestMakesTheSharedSetAsItAsks)
{
  // In this style the child process starts the test program again and runs this test from its
  // beginning, so SetUp() and storeEntries() are repeated there before the checked statement.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  storeEntries({{"RobotCmdPrefs/forwardVel", 321}});
  struct Case
  {
    bool isFirstReadNow;
    const char *expected;
  };
  // The stored 321 shows up just when the first request reads; otherwise the default 500 remains.
  // The later request asks for the opposite and must change nothing.
  const Case cases[] = {{false, "forward 500, shared 1"}, {true, "forward 321, shared 1"}};
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.isFirstReadNow ? "read at once" : "not read");
    // The parent sees nothing of the child but its exit code and error output, so the results are
    // printed and matched as text. _exit() ends the child at once, without exit handlers or static
    // destructors.
    EXPECT_EXIT(
        {
          RyQRobotCommanderUserPrefs *first = RyQRobotCommander::getUserPrefs(c.isFirstReadNow);
          RyQRobotCommanderUserPrefs *later = RyQRobotCommander::getUserPrefs(!c.isFirstReadNow);
          std::fprintf(stderr, "forward %d, shared %d\n",
                       first != nullptr ? first->getForwardKeyVelocity() : -1,
                       first != nullptr && later == first ? 1 : 0);
          _exit(0);
        },
        ::testing::ExitedWithCode(0), c.expected);
  }
}
