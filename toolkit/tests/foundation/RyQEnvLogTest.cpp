// The environment's log set-up: the log file with ".bak" backups or date
// stamps, the clean-up of old date-stamped logs, changes of the log
// preferences, failures and the routing of Qt's messages.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyQLogUserPrefs.h"
#include "RyQMessageHandler.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

// Starts the log by storing values under Logging/ in the user settings and then calling
// getLogUserPrefs(), which reads them and opens the log; the values must therefore be stored
// before that call. The tests then check the files in a temporary directory, the error state and
// RyLog's static members. Later changes go through the setters of the returned preferences, which
// act on the log at once. The message handler belongs to the whole process, so the routing tests
// first install one they know.
QString readFile(const QString &path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromLocal8Bit(file.readAll());
}

// Replaces any earlier content. A failed open marks the test as failed but returns only from this
// function, so the caller goes on.
void writeFile(const QString &path, const QByteArray &content)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

// lstat() looks at the entry itself, so a link is recognised even if its target is missing.
bool isLink(const QString &path)
{
  struct stat info;
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

/// Sets the modification time of the entry itself (a link is not followed).
void setAge(const QString &path, int days)
{
  // An age of 10 gives a time ten days before now, and 0 gives the present moment.
  const time_t when = QDateTime::currentDateTime().addDays(-days).toSecsSinceEpoch();
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times,
                           AT_SYMLINK_NOFOLLOW));
}

// Qt only hands out the current handler when another is installed, so this installs none for a
// moment and puts the old one straight back.
QtMessageHandler installedHandler()
{
  QtMessageHandler handler = qInstallMessageHandler(nullptr);
  qInstallMessageHandler(handler);
  return handler;
}

// Its address is what counts: the routing tests recognise it when it is installed again.
void ignoreMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

class EnvLogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    myEnv.setAppVersion("2.2.5");
  }

  /// Stores log preferences for the environment to find at start.
  void storeLogging(const QVariantMap &values)
  {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "example.org", "EnvTest");
    // Written before the loop so that a test can override it with its own isIncludeGui; otherwise
    // Qt's messages are not routed to the log.
    settings.setValue("Logging/isIncludeGui", false);
    for (auto iter = values.begin(); iter != values.end(); ++iter)
      settings.setValue("Logging/" + iter.key(), iter.value());
  }

  QString path(const QString &name) const { return myDir.filePath(name); }

  RyQTestEnv myEnv;
  QTemporaryDir myDir{QDir::tempPath() + "/ryq-log-XXXXXX"};
};

} // namespace

TEST_F(EnvLogTest, PreviousLogIsKeptAsBackupAndTheNewOneIsPrivate)
{
  const QString log = path("run.log");
  writeFile(log, "previous run\n");
  writeFile(log + ".bak", "run before that\n");
  storeLogging({{"type", "File"}, {"fileName", log}, {"isSaveBackup", true}});

  myEnv.getLogUserPrefs();
  EXPECT_FALSE(myEnv.isLogFileError());
  EXPECT_EQ(log, myEnv.getLogFileName());
  // The backup is one generation deep: the previous log takes the place of the older .bak, whose
  // text is gone.
  EXPECT_EQ(QString("previous run\n"), readFile(log + ".bak"));
  const QString content = readFile(log);
  EXPECT_FALSE(content.contains("previous run"));
  EXPECT_TRUE(content.contains("EnvTest version 2.2.5 running..."));
  EXPECT_TRUE(content.contains("Saved previous log file to " + log + ".bak"));
  // Only the owner may read and write, which is mode 0600. The mask is needed because QFile also
  // reports the rights of the current user as separate flags.
  EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
            QFile::permissions(log) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                       QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST_F(EnvLogTest, WithoutAPreviousLogNoBackupIsMade)
{
  const QString log = path("run.log");
  storeLogging({{"type", "File"}, {"fileName", log}, {"isSaveBackup", true}});
  myEnv.getLogUserPrefs();
  EXPECT_FALSE(QFile::exists(log + ".bak"));
  // The new log must not speak of a saved file when there was none to save.
  EXPECT_FALSE(readFile(log).contains("previous log file"));
}

TEST_F(EnvLogTest, WithoutBackupOrStampThePreviousLogIsReplaced)
{
  const QString log = path("run.log");
  writeFile(log, "previous run\n");
  storeLogging({{"type", "File"}, {"fileName", log}, {"isSaveBackup", false}});
  myEnv.getLogUserPrefs();
  EXPECT_FALSE(myEnv.isLogFileError());
  EXPECT_FALSE(readFile(log).contains("previous run"));
  EXPECT_FALSE(QFile::exists(log + ".bak"));
}

TEST_F(EnvLogTest, ALinkInPlaceOfTheLogIsNeverFollowed)
{
  const QString target = path("precious.txt");
  writeFile(target, "keep me\n");
  for (bool isBackup : {false, true})
  {
    SCOPED_TRACE(isBackup ? "backup" : "replace");
    // Each pass needs an environment that has not started its log yet.
    RyQTestEnv env;
    const QString log = path(isBackup ? "backup.log" : "replace.log");
    ASSERT_EQ(0, ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(log).constData()));
    {
      // The block ends the life of the settings object, which writes its values out, before the
      // environment reads them.
      QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "example.org", "EnvTest");
      settings.setValue("Logging/isIncludeGui", false);
      settings.setValue("Logging/type", "File");
      settings.setValue("Logging/fileName", log);
      settings.setValue("Logging/isSaveBackup", isBackup);
    }
    env.getLogUserPrefs();
    EXPECT_FALSE(env.isLogFileError());
    EXPECT_FALSE(isLink(log));
    EXPECT_TRUE(readFile(log).contains("running..."));
    // With a backup the link itself is renamed to .bak and is still a link; without one it is
    // removed. In both cases the log is a new regular file and the target keeps its text.
    EXPECT_EQ(isBackup, isLink(log + ".bak"));
    EXPECT_EQ(QString("keep me\n"), readFile(target));
  }
}

TEST_F(EnvLogTest, DateStampedLogsAndTheCleanUpOfOldOnes)
{
  QDir().mkpath(path("logs"));
  const QString log = path("logs/run.log");
  struct Entry
  {
    const char *name;
    int ageDays;
    bool isDeleted;
  };
  // Only the first row meets every condition: the base name run, an underscore, eight and six
  // digits, the plain .log ending, and an age above the two days kept. The other rows each miss
  // one of them.
  const Entry entries[] = {
      {"run_20200101_000000.log", 10, true},
      {"run_20200102_000000.log", 0, false},   // recent
      {"run_2020010a_000000.log", 10, false},  // not a stamp of digits
      {"run_20200101_000000.log.bak", 10, false},
      {"other_20200101_000000.log", 10, false},
      {"RUN_20200101_000000.log", 10, false},  // another file: names differ in case
      {"run_20200101-000000.log", 10, false},
  };
  for (const Entry &e : entries)
  {
    writeFile(path(QString("logs/") + e.name), "old\n");
    // The age is set after the content, since writing would bring the modification time back to
    // now.
    setAge(path(QString("logs/") + e.name), e.ageDays);
  }
  // A directory and a link of the stamped form are not log files.
  const QString stampedDir = path("logs/run_20200103_000000.log");
  QDir().mkpath(stampedDir);
  setAge(stampedDir, 10);
  const QString target = path("precious.txt");
  writeFile(target, "keep me\n");
  // The target is made old as well, so it cannot be spared merely for being recent.
  setAge(target, 10);
  const QString stampedLink = path("logs/run_20200104_000000.log");
  ASSERT_EQ(0, ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(stampedLink).constData()));
  setAge(stampedLink, 10);

  storeLogging({{"type", "File"},
                {"fileName", log},
                {"isSaveBackup", false},
                {"isAppendDateTime", true},
                {"daysToSaveAppended", 2}});
  myEnv.getLogUserPrefs();

  const QString inUse = myEnv.getLogFileName();
  EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(path("logs/")) +
                                 "run_\\d{8}_\\d{6}\\.log$")
                  .match(inUse)
                  .hasMatch())
      << qPrintable(inUse);
  EXPECT_TRUE(readFile(inUse).contains("running..."));
  // With stamps switched on, the plain name is never created; the log goes straight to the stamped
  // one.
  EXPECT_FALSE(QFile::exists(log));
  for (const Entry &e : entries)
    EXPECT_EQ(!e.isDeleted, QFile::exists(path(QString("logs/") + e.name))) << e.name;
  EXPECT_TRUE(QFileInfo(stampedDir).isDir());
  EXPECT_TRUE(isLink(stampedLink));
  EXPECT_EQ(QString("keep me\n"), readFile(target));
}

TEST_F(EnvLogTest, WithZeroDaysNoOldLogIsDeleted)
{
  const QString old = path("run_20200101_000000.log");
  writeFile(old, "old\n");
  // At 100 days this file would go under any small limit, so its survival shows that zero switches
  // the clean-up off instead of meaning no days at all.
  setAge(old, 100);
  storeLogging({{"type", "File"},
                {"fileName", path("run.log")},
                {"isSaveBackup", false},
                {"isAppendDateTime", true},
                {"daysToSaveAppended", 0}});
  myEnv.getLogUserPrefs();
  EXPECT_TRUE(QFile::exists(old));
}

TEST_F(EnvLogTest, StampGoesBeforeTheLastPartOfTheBaseName)
{
  struct Case
  {
    const char *fileName;
    const char *pattern;
  };
  // The stamp goes in front of the last dot, or at the end if there is none: x.tar.gz becomes
  // x.tar_, the stamp, then .gz. The doubled dot in a..b.log comes out as a single one.
  const Case cases[] = {
      {"run", "run_\\d{8}_\\d{6}"},
      {"a..b.log", "a\\.b_\\d{8}_\\d{6}\\.log"},
      {"x.tar.gz", "x\\.tar_\\d{8}_\\d{6}\\.gz"},
  };
  for (const Case &c : cases)
  {
    RyQTestEnv env;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "example.org", "EnvTest");
    settings.setValue("Logging/type", "File");
    settings.setValue("Logging/isIncludeGui", false);
    settings.setValue("Logging/fileName", path(c.fileName));
    settings.setValue("Logging/isSaveBackup", false);
    settings.setValue("Logging/isAppendDateTime", true);
    // The settings object is still alive when the environment reads the values, so they are
    // written out explicitly.
    settings.sync();
    env.getLogUserPrefs();
    const QString inUse = env.getLogFileName();
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(myDir.path() + "/") +
                                   c.pattern + "$")
                    .match(inUse)
                    .hasMatch())
        << c.fileName << " -> " << qPrintable(inUse);
  }
}

TEST_F(EnvLogTest, FileLogWithoutANameGoesToStandardOutput)
{
  storeLogging({{"type", "File"}, {"fileName", ""}});
  // The message is given while the log starts, so the collector has to be in place before
  // getLogUserPrefs().
  RyQTestWarnings messages;
  myEnv.getLogUserPrefs();
  EXPECT_EQ(1, messages.debugCount("RyQEnv::initLog() file name not specified; overriding to StdOut"));
  EXPECT_TRUE(myEnv.getLogFileName().isEmpty());
  EXPECT_FALSE(myEnv.isLogFileError());
  EXPECT_EQ(RyLog::StdOut, RyLog::ourType);
  // Falling back to standard output must not leave a file of any name behind.
  EXPECT_TRUE(QDir(myDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(EnvLogTest, ChangesKeepTheLogFileUnlessItsDestinationChanged)
{
  const QString log = path("run.log");
  storeLogging({{"type", "File"},
                {"fileName", log},
                {"isSaveBackup", false},
                {"isAppendDateTime", true},
                {"level", "Normal"}});
  RyQLogUserPrefs *prefs = myEnv.getLogUserPrefs();
  const QString firstFile = myEnv.getLogFileName();
  RyLog::log(RyLog::Normal, "line before the change");

  // The level alone: the log goes on in the stamped file it writes.
  prefs->setLevel(RyLog::Verbose);
  EXPECT_EQ(firstFile, myEnv.getLogFileName());
  EXPECT_EQ(RyLog::Verbose, RyLog::ourLevel);
  // Finding this line and the earlier one in the same file shows that the change of level neither
  // truncated the log nor moved it.
  RyLog::log(RyLog::Normal, "line after the change");
  QString content = readFile(firstFile);
  EXPECT_TRUE(content.contains("line before the change"));
  EXPECT_TRUE(content.contains("line after the change"));
  EXPECT_FALSE(content.contains("New log created after Output Log Settings changed."));

  // Another file: a new log.
  prefs->setFileName(path("other.log"));
  const QString secondFile = myEnv.getLogFileName();
  EXPECT_NE(firstFile, secondFile);
  // Stamping is still on, so the new name is other_ followed by a time, and only its beginning can
  // be compared.
  EXPECT_TRUE(secondFile.startsWith(path("other_")));
  EXPECT_TRUE(readFile(secondFile).contains("New log created after Output Log Settings changed."));
  EXPECT_FALSE(myEnv.isLogFileError());
}

TEST_F(EnvLogTest, ALogThatCannotBeStartedIsReportedAndTheOldOneKept)
{
  const QString log = path("run.log");
  storeLogging({{"type", "File"}, {"fileName", log}, {"isSaveBackup", false}});
  RyQLogUserPrefs *prefs = myEnv.getLogUserPrefs();
  ASSERT_FALSE(myEnv.isLogFileError());
  RyQSignalSpy errors(&myEnv, &RyQEnv::logFileError);

  // The directories do not exist, so the file cannot be created. The change fails, is announced
  // once, and the log already open stays in use.
  prefs->setFileName(path("missing/dir/run.log"));
  EXPECT_TRUE(myEnv.isLogFileError());
  EXPECT_EQ(1, errors.size());
  RyLog::log(RyLog::Normal, "still logged");
  EXPECT_TRUE(readFile(log).contains("still logged"));

  // Naming a usable file again clears the error state.
  prefs->setFileName(log);
  EXPECT_FALSE(myEnv.isLogFileError());
}

TEST_F(EnvLogTest, AfterAFailedStartTheLogIsMadeAfreshNotOpenedAsFound)
{
  const QString log = path("later/run.log");
  // The directory named later does not exist yet, so the very first start fails and there is no
  // earlier log to fall back on.
  storeLogging({{"type", "File"}, {"fileName", log}, {"isSaveBackup", false}});
  RyQLogUserPrefs *prefs = myEnv.getLogUserPrefs();
  ASSERT_TRUE(myEnv.isLogFileError());

  // Something now stands under the name; only the level changes.
  const QString target = path("precious.txt");
  writeFile(target, "keep me\n");
  QDir().mkpath(path("later"));
  ASSERT_EQ(0, ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(log).constData()));
  // A change of level normally keeps the open file, but after a failed start it makes the
  // environment try again. The link found under the name is replaced by a new file, not written
  // through.
  prefs->setLevel(RyLog::Normal);
  EXPECT_FALSE(myEnv.isLogFileError());
  EXPECT_EQ(QString("keep me\n"), readFile(target));
  EXPECT_FALSE(isLink(log));
  EXPECT_TRUE(readFile(log).contains("running..."));
}

TEST_F(EnvLogTest, QtMessagesFollowTheIncludeGuiSwitch)
{
  // Installed before the log starts, so that it is the handler the log replaces and later has to
  // bring back.
  qInstallMessageHandler(&ignoreMessage);
  // The true given here overrides the false that storeLogging() writes first.
  storeLogging({{"type", "None"}, {"isIncludeGui", true}});
  RyQLogUserPrefs *prefs = myEnv.getLogUserPrefs();
  EXPECT_EQ(&RyQ::qtMessageHandler, installedHandler());
  prefs->setIncludeGui(false);
  EXPECT_EQ(&ignoreMessage, installedHandler()) << "the handler it replaced is back";
  prefs->setIncludeGui(true);
  EXPECT_EQ(&RyQ::qtMessageHandler, installedHandler());
}

TEST_F(EnvLogTest, AfterQtsOwnRouteTheLogKeepsItsHandler)
{
  qInstallMessageHandler(nullptr);
  storeLogging({{"type", "None"}, {"isIncludeGui", true}});
  RyQLogUserPrefs *prefs = myEnv.getLogUserPrefs();
  EXPECT_EQ(&RyQ::qtMessageHandler, installedHandler());
  prefs->setIncludeGui(false);
  // Qt's own route was in effect before, so there is no replaced handler to bring back, and the
  // log's handler stays even with the switch off.
  EXPECT_EQ(&RyQ::qtMessageHandler, installedHandler());
}

TEST_F(EnvLogTest, ShutdownClosesTheLogFile)
{
  storeLogging({{"type", "File"}, {"fileName", path("run.log")}});
  myEnv.getLogUserPrefs();
  // Makes sure a file was open, so that the null after shutdown() really is the result of closing
  // it.
  ASSERT_NE(nullptr, RyLog::ourFP);
  myEnv.shutdown();
  EXPECT_EQ(nullptr, RyLog::ourFP);
  ryqDeliverPostedEvents();
}
