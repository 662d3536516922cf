// The keyboard group "/KeyboardPrefs": stored modifier masks and their
// texts and keys.

#include "RyQPrefsStoreTest.h"

#include "RyQKeyboardUserPrefs.h"

namespace {
using KeyboardUserPrefsTest = RyQPrefsStoreTest;
}

TEST_F(KeyboardUserPrefsTest, ModifierTextsAndKeys)
{
  struct Case
  {
    int state;
    const char *text;
    int key;
  };
  // The masks add up: 256 is Shift, 512 Ctrl and 1024 Alt, so 768 reads "Ctrl-Shift". A
  // combination has a text but no single key, hence -1. 2048 is the reverse case, with a key but
  // no text, while 0 and 4096 have neither.
  const Case cases[] = {
      {256, "Shift", 4128},     {512, "Ctrl", 4129},       {768, "Ctrl-Shift", -1},
      {1024, "Alt", 4131},      {1280, "Shift-Alt", -1},   {1536, "Ctrl-Alt", -1},
      {1792, "Ctrl-Shift-Alt", -1}, {2048, "", 4130},      {0, "", -1},
      {4096, "", -1},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(QString(c.text), RyQKeyboardUserPrefs::getModifierText(c.state));
    EXPECT_EQ(c.key, RyQKeyboardUserPrefs::getModifierKey(c.state));
  }
}

TEST_F(KeyboardUserPrefsTest, StatesSurviveASaveAndOnlyAPersistentGroupReads)
{
  RyQKeyboardUserPrefs prefs(false);
  EXPECT_EQ(256, prefs.getZoomState());
  EXPECT_EQ(512, prefs.getRobotControlState());
  prefs.setZoomState(1024);
  prefs.setRobotControlState(768);
  prefs.saveState();
  EXPECT_EQ(1024, store()->value("KeyboardPrefs/zoomState").toInt());

  EXPECT_EQ(1024, RyQKeyboardUserPrefs(true).getZoomState());
  EXPECT_EQ(768, RyQKeyboardUserPrefs(true).getRobotControlState());
  // The store holds 1024 at this point, so getting the default 256 shows that a set built with
  // false does not read it.
  EXPECT_EQ(256, RyQKeyboardUserPrefs(false).getZoomState());
}
