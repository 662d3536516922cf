// The main-window preferences and the file history as they go to and come
// back from the settings store.

#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEShellTestStore.h"

using KwEMainWindowPrefsTest = KwEShellTestStore;
using KwEFileHistoryTest = KwEShellTestStore;

// Three stages stand in for a restart: one object saves, the store is read and edited directly,
// and a second object loads. The second is built with true and never calls readState(), so it is
// the constructor that reads the store.
TEST_F(KwEMainWindowPrefsTest, SavedValuesComeBackAfterARestart)
{
  {
    KwEMainWindowUserPrefs prefs(false);
    EXPECT_TRUE(prefs.isEditMaximized());
    EXPECT_FALSE(prefs.isSnap());
    prefs.setEditMaximized(false);
    prefs.setSnap(true);
    prefs.setWidth(1234);
    prefs.saveState();
  }
  {
    // The block destroys this QSettings, which writes out its pending values, before the second
    // preferences object reads.
    auto settings = store();
    EXPECT_EQ(settings->value("MainWindow/LookAndFeel/isEditMaximized").toString(), "false");
    // A list is kept as one string joined by "|", so "Goal|Dock" must come back as two entries.
    settings->setValue("MainWindow/Advanced/showMatchesTypeList", "Goal|Dock");
    settings->setValue("MainWindow/Advanced/isMoveDataItems", "false");
  }
  KwEMainWindowUserPrefs prefs(true);
  // A user who turned maximised edit windows off keeps them off.
  EXPECT_FALSE(prefs.isEditMaximized());
  EXPECT_TRUE(prefs.isSnap());
  EXPECT_EQ(prefs.getWidth(), 1234);
  EXPECT_FALSE(prefs.isMoveDataItems());
  // Nothing here stored this value or the regular-expression list below, so they show the
  // defaults: true, and an empty list rather than one empty string.
  EXPECT_TRUE(prefs.isEasyEditDataItems());
  EXPECT_EQ(prefs.getShowMatchesTypeList(), QStringList({"Goal", "Dock"}));
  EXPECT_TRUE(prefs.getShowMatchesRegExpList().isEmpty());
}

TEST_F(KwEMainWindowPrefsTest, SettersSignalOnlyChangesAndCopiesKeepTheirKind)
{
  KwEMainWindowUserPrefs prefs(false);
  int changes = 0;
  QObject::connect(&prefs, &RyQUserPrefs::prefsChanged, [&changes]() { ++changes; });
  // Both calls pass the value already held, so neither may signal.
  prefs.setSnap(false);
  prefs.setEditMaximized(true);
  EXPECT_EQ(changes, 0);
  prefs.setSnap(true);
  EXPECT_EQ(changes, 1);

  // clone() returns the base type and the caller owns the result; the cast below proves that the
  // copy is still the derived kind.
  std::unique_ptr<RyQUserPrefs> copy(prefs.clone());
  auto *mainCopy = qobject_cast<KwEMainWindowUserPrefs *>(copy.get());
  ASSERT_NE(mainCopy, nullptr);
  EXPECT_TRUE(mainCopy->isSnap());

  // Preferences of the base kind lack the editor's values, so copyFrom() must refuse them and
  // leave the target as it was.
  RyQMainWindowUserPrefs plain(false);
  EXPECT_FALSE(prefs.copyFrom(&plain));
  EXPECT_TRUE(prefs.isSnap());
}

TEST_F(KwEFileHistoryTest, CurrentFileAndListFollowTheOpenedFiles)
{
  KwEFileHistoryUserPrefs history("/FileHistory", false);
  int changes = 0;
  QObject::connect(&history, &RyQUserPrefs::prefsChanged, [&changes]() { ++changes; });
  // Each new current file pushes the previous one to the front of the history, and the current
  // file itself is not listed.
  history.setCurrent("A");
  history.setCurrent("B");
  history.setCurrent("C");
  EXPECT_EQ(history.getCurrent(), "C");
  EXPECT_EQ(history.getHistory(), QStringList({"B", "A"}));
  // Reopening a listed file takes it out of the list: from C with {B, A}, A becomes current and C
  // goes in front of B.
  history.setCurrent("A");
  EXPECT_EQ(history.getHistory(), QStringList({"C", "B"}));
  changes = 0;
  history.setCurrent("A");
  EXPECT_EQ(changes, 0);

  // remove() works on the list only, so the current file survives it.
  history.remove("A");
  EXPECT_EQ(history.getCurrent(), "A");
  EXPECT_EQ(history.getHistory(), QStringList({"C", "B"}));
  history.remove("C");
  EXPECT_EQ(history.getHistory(), QStringList({"B"}));

  // Starting from A with {B}, seven more files would leave 6, 5, 4, 3, 2, 1, A, B; the list is cut
  // to the newest five.
  for (const char *name : {"1", "2", "3", "4", "5", "6", "7"})
    history.setCurrent(name);
  EXPECT_EQ(history.getCurrent(), "7");
  EXPECT_EQ(history.getHistory(), QStringList({"6", "5", "4", "3", "2"}));
}

TEST_F(KwEFileHistoryTest, OlderLayoutIsReadAndRewrittenKeepingPaneSettings)
{
  {
    // In this layout the last numbered entry is the current file, and those before it form the
    // history in their stored order.
    auto settings = store();
    settings->setValue("FileHistory/count", 3);
    settings->setValue("FileHistory/File_0/name", "X");
    settings->setValue("FileHistory/File_1/name", "Y");
    settings->setValue("FileHistory/File_2/name", "Z");
    // A pane's own setting shares the File_0 group with the name, so the rewrite must remove the
    // name key and not the whole group.
    settings->setValue("FileHistory/File_0/MapView/zoom", 7);
  }
  KwEFileHistoryUserPrefs history("/FileHistory", false);
  history.readState();
  EXPECT_EQ(history.getCurrent(), "Z");
  EXPECT_EQ(history.getHistory(), QStringList({"X", "Y"}));

  history.saveState();
  auto settings = store();
  EXPECT_EQ(settings->value("FileHistory/current").toString(), "Z");
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(settings->contains(QString("FileHistory/File_%1/name").arg(i))) << i;
  EXPECT_EQ(settings->value("FileHistory/File_0/MapView/zoom").toInt(), 7);

  // Once saved in the new layout, the history reads it back as it was.
  KwEFileHistoryUserPrefs again("/FileHistory", false);
  again.readState();
  EXPECT_EQ(again.getCurrent(), "Z");
  EXPECT_EQ(again.getHistory(), QStringList({"X", "Y"}));
}

TEST_F(KwEFileHistoryTest, OlderLayoutWithAnOverstatedCountReadsOnlyWhatIsThere)
{
  {
    auto settings = store();
    // The count must not drive the reading alone: only File_0 has a name, so X becomes current and
    // the list stays empty.
    settings->setValue("FileHistory/count", 2000000000);
    settings->setValue("FileHistory/File_0/name", "X");
  }
  KwEFileHistoryUserPrefs history("/FileHistory", false);
  history.readState();
  EXPECT_EQ(history.getCurrent(), "X");
  EXPECT_TRUE(history.getHistory().isEmpty());
}

TEST_F(KwEFileHistoryTest, FilePrefsAreForgottenWhenDeleted)
{
  KwEFileHistoryUserPrefs history("/FileHistory", false);
  auto *prefs = new KwEMainWindowUserPrefs(false);
  history.setFilePrefs("A", prefs);
  EXPECT_EQ(history.getFilePrefs("A"), prefs);
  EXPECT_EQ(history.getFilePrefs("B"), nullptr);
  // The history still refers to the object here; it must notice the deletion and answer null
  // instead of a dangling pointer.
  delete prefs;
  EXPECT_EQ(history.getFilePrefs("A"), nullptr);
}
