// The location group "/Location": the computer's name and nearest goal.

#include "RyQPrefsStoreTest.h"

#include "RyQLocationUserPrefs.h"

namespace {
using LocationUserPrefsTest = RyQPrefsStoreTest;
}

TEST_F(LocationUserPrefsTest, ValuesSurviveASaveAndChangesAreAnnounced)
{
  RyQLocationUserPrefs prefs(false);
  RyQSignalCounter changed(&prefs, &RyQUserPrefs::prefsChanged);
  prefs.setUserPrompted(true);
  // The name goes beyond ASCII to check that such characters come back from the store unharmed.
  prefs.setComputerName(QString::fromUtf8("Empfang ☺"));
  prefs.setNearestGoalName("dock");
  prefs.setNearestGoalName("dock");
  // Four setter calls give three signals, because the second "dock" changes nothing.
  EXPECT_EQ(3, changed.take());
  prefs.saveState();

  RyQLocationUserPrefs back(true);
  EXPECT_TRUE(back.isUserPrompted());
  EXPECT_EQ(QString::fromUtf8("Empfang ☺"), back.getComputerName());
  EXPECT_EQ(QString("dock"), back.getNearestGoalName());

  RyQLocationUserPrefs copy(false);
  RyQSignalCounter copied(&copy, &RyQUserPrefs::prefsChanged);
  EXPECT_TRUE(copy.copyFrom(&back));
  // All three values differ from the copy's, yet copying announces them with one signal.
  EXPECT_EQ(1, copied.take());
  EXPECT_EQ(QString("dock"), copy.getNearestGoalName());
}
