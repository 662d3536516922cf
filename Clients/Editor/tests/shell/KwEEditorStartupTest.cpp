// What the program entry decides before the main window exists.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "KwEEditorStartup.h"
#include "KwEShellTestStore.h"

// Checks the choices made at startup by calling them directly, with no main window: the
// application name, whether former settings are to be used, the icon folder and the file to open.
// The tests on settings, icons and arguments build up their surroundings step by step and ask
// again after each step, so the order of their statements matters.
TEST(KwEEditorStartupName, ProgramFileGivesTheApplicationName)
{
  // One ".exe" comes off first, then one "Debug", both case-sensitive: "editorDebug.exe" becomes
  // "editorDebug", then "editor", while "editor.exeDebug" loses only "Debug". When nothing is
  // left, the default name is used.
  const struct
  {
    const char *path;
    const char *name;
  } cases[] = {
    {"/usr/bin/editorDebug", "editor"},     {"editor.exe", "editor"},
    {"editorDebug.exe", "editor"},          {"editor.exeDebug", "editor.exe"},
    {"EDITOR.EXE", "EDITOR.EXE"},           {"Debug", "Varevez3"},
    {".exe", "Varevez3"},                   {"/opt/editor/", "Varevez3"},
    {"", "Varevez3"},                       {"build/Clients/Editor/Varevez3", "Varevez3"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(KwEEditorStartup::appNameFromProgramPath(c.path), QString(c.name)) << c.path;
}

using KwEEditorStartupSettings = KwEShellTestStore;

TEST_F(KwEEditorStartupSettings, FormerDomainIsUsedOnlyWhenTheCurrentOneHasNothing)
{
  const char *former = "varevez.net";
  // Nothing anywhere: nothing to move.
  EXPECT_FALSE(KwEEditorStartup::checkLegacySettings(former));

  store(former)->setValue("MainWindow/Dimensions/x", 40);
  EXPECT_TRUE(KwEEditorStartup::checkLegacySettings(former));

  RyQUserPrefs::setLegacyOrganization(QString());
  // The stored 0 counts as a setting: what matters is that the key exists, not its value. The
  // former domain still holds its 40.
  store()->setValue("MainWindow/Dimensions/x", 0);
  EXPECT_FALSE(KwEEditorStartup::checkLegacySettings(former));
}

TEST(KwEEditorStartupIcons, CandidatesAreTriedInOrder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Results are compared as text, so the root must be in the same normalized form.
  const QString root = QDir::cleanPath(dir.path());
  ASSERT_TRUE(QDir().mkpath(root + "/opt/bin"));
  const QString appDir = root + "/opt/bin";

  EXPECT_TRUE(KwEEditorStartup::findDefaultIconPath(appDir, "ed").isEmpty());

  // The folders are created from the last choice to the first, so each new one must win over those
  // already there.
  ASSERT_TRUE(QDir().mkpath(root + "/opt/share/ed/icons/default"));
  EXPECT_EQ(KwEEditorStartup::findDefaultIconPath(appDir, "ed"),
            root + "/opt/share/ed/icons/default");

  ASSERT_TRUE(QDir().mkpath(appDir + "/icons/default"));
  EXPECT_EQ(KwEEditorStartup::findDefaultIconPath(appDir, "ed"), appDir + "/icons/default");

  ASSERT_TRUE(QDir().mkpath(root + "/opt/icons/default"));
  EXPECT_EQ(KwEEditorStartup::findDefaultIconPath(appDir, "ed"), root + "/opt/icons/default");
}

TEST(KwEEditorStartupArguments, FirstArgumentOpensOnlyWhenItExists)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a.map");
  QFile file(a);
  // An empty file is enough, as only its existence counts.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  QStringList ignored;
  QString missing;
  EXPECT_EQ(KwEEditorStartup::fileToOpen({a, "b.map", "c"}, &ignored, &missing), a);
  EXPECT_EQ(ignored, QStringList({"b.map", "c"}));
  EXPECT_TRUE(missing.isEmpty());

  // Emptied so that the checks below speak for the next call alone.
  ignored.clear();
  const QString absent = dir.filePath("none.map");
  EXPECT_TRUE(KwEEditorStartup::fileToOpen({absent}, &ignored, &missing).isEmpty());
  EXPECT_EQ(missing, absent);
  EXPECT_TRUE(ignored.isEmpty());

  missing.clear();
  EXPECT_TRUE(KwEEditorStartup::fileToOpen({}, &ignored, &missing).isEmpty());
  EXPECT_TRUE(missing.isEmpty());
}
