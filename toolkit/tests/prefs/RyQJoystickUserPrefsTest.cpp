// The joystick preferences announce each value by its own signal.

#include <gtest/gtest.h>

#include "RyQJoystickUserPrefs.h"
#include "RyQPrefsStoreTest.h"

namespace {
class JoystickUserPrefsTest : public RyQPrefsStoreTest
{
};
} // namespace

TEST_F(JoystickUserPrefsTest, ReadingAndCopyingAnnounceOnlyTheValuesThatChange)
{
  storeEntries({{"JoystickPrefs/mode", 3}});
  // Built with false so that the counters can be connected before readState() runs; signals sent
  // during construction would be missed.
  RyQJoystickUserPrefs fresh(false);
  RyQSignalCounter modes(&fresh, &RyQJoystickUserPrefs::modeChanged);
  RyQSignalCounter flips(&fresh, &RyQJoystickUserPrefs::cameraFlipChanged);
  RyQSignalCounter general(&fresh, &RyQUserPrefs::prefsChanged);
  fresh.readState();
  EXPECT_EQ(3, fresh.getMode());
  EXPECT_EQ(1, modes.take());
  EXPECT_EQ(0, flips.take()) << "a missing flag is not applied";

  RyQJoystickUserPrefs other(false);
  other.setMode(5);
  // The flag equals the one in "fresh", so the copy announces only the mode, going from 3 to 5.
  other.setCameraFlip(false);
  EXPECT_TRUE(fresh.copyFrom(&other));
  EXPECT_EQ(1, modes.take());
  EXPECT_EQ(0, flips.take());
  // Neither reading nor copying uses the general prefsChanged(), so listeners must connect to the
  // signals of the single values.
  EXPECT_EQ(0, general.take());

  fresh.setCameraFlip(true);
  fresh.saveState();
  RyQJoystickUserPrefs back(true);
  EXPECT_TRUE(back.isCameraFlip());
  EXPECT_EQ(5, back.getMode());
}
