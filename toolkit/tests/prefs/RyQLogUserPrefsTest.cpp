// The log preference group "/Logging": defaults, stored forms, texts that
// name no type or level, and when it announces a change.

#include "RyQPrefsStoreTest.h"

#include "RyQTestWarnings.h"
#include "RyQLogUserPrefs.h"

namespace {
using LogUserPrefsTest = RyQPrefsStoreTest;
}

TEST_F(LogUserPrefsTest, FreshStoreGivesTheDefaults)
{
  RyQLogUserPrefs prefs(true);
  EXPECT_EQ(RyLog::None, prefs.getType());
  EXPECT_EQ(RyLog::Verbose, prefs.getLevel());
  EXPECT_TRUE(prefs.getFileName().isEmpty());
  EXPECT_TRUE(prefs.isSaveBackup());
  EXPECT_FALSE(prefs.isAppendDateTime());
  EXPECT_EQ(-1, prefs.getDaysToSaveAppended());
  EXPECT_TRUE(prefs.isTimestamp());
  EXPECT_TRUE(prefs.isIncludeGui());
  EXPECT_FALSE(prefs.isTraceCommands());
  EXPECT_EQ(QString("/Logging"), prefs.getGroup());
}

TEST_F(LogUserPrefsTest, ValuesAreStoredAsTextsAndReadBack)
{
  // Every value set below differs from its default, so a value that was not stored or not read
  // back would show up as the default in "back".
  RyQLogUserPrefs prefs(false);
  prefs.setType(RyLog::File);
  prefs.setLevel(RyLog::Terse);
  prefs.setFileName(QString::fromUtf8("/var/log/Büro/run.log"));
  prefs.setAltFileName("alt.log");
  prefs.setAppendDateTime(true);
  prefs.setDaysToSaveAppended(7);
  prefs.setSaveBackup(false);
  prefs.setTimestamp(false);
  prefs.setIncludeGui(false);
  prefs.setTraceCommands(true);
  prefs.saveState();

  auto settings = store();
  // Type and level are stored by name and not as enum numbers, and flags as "true" or "false".
  // Renaming one of these texts would make existing entries unreadable.
  EXPECT_EQ(QString("File"), settings->value("Logging/type").toString());
  EXPECT_EQ(QString("Terse"), settings->value("Logging/level").toString());
  EXPECT_EQ(QString("true"), settings->value("Logging/isTraceCmd").toString());
  // The log-init flag belongs to the running object and is not saved, though clone() does carry it
  // over.
  EXPECT_FALSE(settings->contains("Logging/isLogInit"));

  RyQLogUserPrefs back(true);
  EXPECT_EQ(RyLog::File, back.getType());
  EXPECT_EQ(RyLog::Terse, back.getLevel());
  EXPECT_EQ(QString::fromUtf8("/var/log/Büro/run.log"), back.getFileName());
  EXPECT_EQ(QString("alt.log"), back.getAltFileName());
  EXPECT_TRUE(back.isAppendDateTime());
  EXPECT_EQ(7, back.getDaysToSaveAppended());
  EXPECT_FALSE(back.isSaveBackup());
  EXPECT_FALSE(back.isTimestamp());
  EXPECT_FALSE(back.isIncludeGui());
  EXPECT_TRUE(back.isTraceCommands());
}

TEST_F(LogUserPrefsTest, UnknownTextsReadAsNoneAndVerbose)
{
  struct Case
  {
    const char *type;
    const char *level;
    RyLog::LogType expectedType;
    RyLog::LogLevel expectedLevel;
    const char *debug;
  };
  // Names must match in case: "stdout" is rejected where "StdErr" is accepted. The first two rows
  // differ in the message that reports the bad type. Type and level are judged separately, so a
  // bad type keeps the level "Normal" and a bad level keeps the type StdErr.
  const Case cases[] = {
      {"Quillet", "Normal", RyLog::None, RyLog::Normal,
       "RyQLogUserPrefs::setType - invalid log type, resetting to None"},
      {"stdout", "Normal", RyLog::None, RyLog::Normal, "RyQLogUserPrefs::invalid type stdout"},
      {"StdErr", "loud", RyLog::StdErr, RyLog::Verbose, "RyQLogUserPrefs::invalid level loud"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.type);
    storeEntries({{"Logging/type", c.type}, {"Logging/level", c.level}});
    // Has to exist before the set, because the constructor already reads the store and writes the
    // debug message.
    RyQTestWarnings messages;
    RyQLogUserPrefs prefs(true);
    EXPECT_EQ(c.expectedType, prefs.getType());
    EXPECT_EQ(c.expectedLevel, prefs.getLevel());
    EXPECT_EQ(1, messages.debugCount(c.debug));
  }
}

TEST_F(LogUserPrefsTest, OnlySomeSettersAnnounceAndCopyingAlwaysDoes)
{
  RyQLogUserPrefs prefs(false);
  RyQSignalCounter changed(&prefs, &RyQUserPrefs::prefsChanged);
  prefs.setType(RyLog::None);
  prefs.setLevel(RyLog::Verbose);
  EXPECT_EQ(0, changed.take()) << "unchanged values";
  prefs.setType(RyLog::StdErr);
  prefs.setLevel(RyLog::Normal);
  prefs.setFileName("x.log");
  prefs.setTimestamp(false);
  prefs.setIncludeGui(false);
  prefs.setTraceCommands(true);
  EXPECT_EQ(6, changed.take());
  // These five values do change, but their setters are silent; code that depends on them gets no
  // prefsChanged() to react to.
  prefs.setAltFileName("y");
  prefs.setAppendDateTime(true);
  prefs.setDaysToSaveAppended(3);
  prefs.setSaveBackup(false);
  prefs.setLogInit(true);
  EXPECT_EQ(0, changed.take());

  std::unique_ptr<RyQUserPrefs> copy(prefs.clone());
  auto *logCopy = dynamic_cast<RyQLogUserPrefs *>(copy.get());
  ASSERT_NE(nullptr, logCopy);
  EXPECT_EQ(3, logCopy->getDaysToSaveAppended());
  EXPECT_TRUE(logCopy->isLogInit());
  RyQSignalCounter copied(logCopy, &RyQUserPrefs::prefsChanged);
  // The clone already equals its source, so the one signal shows that copying announces itself
  // without comparing, unlike the setters above. A null source is refused with false.
  EXPECT_TRUE(logCopy->copyFrom(&prefs));
  EXPECT_EQ(1, copied.take());
  EXPECT_FALSE(logCopy->copyFrom(nullptr));
  std::unique_ptr<RyQUserPrefs> defaults(prefs.createDefault());
  // The type was changed to StdErr above; None shows that createDefault() takes nothing from the
  // current values.
  EXPECT_EQ(RyLog::None, dynamic_cast<RyQLogUserPrefs *>(defaults.get())->getType());
}
