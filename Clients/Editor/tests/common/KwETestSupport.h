#ifndef KWETESTSUPPORT_H
#define KWETESTSUPPORT_H

// Shared by the editor's tests: waiting on the event loop for reader and
// writer threads, private settings, copies of the buildings' maps and
// answers for message boxes, a test on a copy of a building's map.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQEnv.h"
#include "RyQMessageBox.h"
#include "RyQUserPrefs.h"

/// Texts in test failures read as text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

/// Runs the event loop (deferred deletes too) until condition holds;
/// false when it still does not after half a minute.
inline bool kweWaitFor(const std::function<bool()> &condition)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 30000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return true;
}

/// The file's bytes; empty when it cannot be read.
inline QByteArray kweReadFile(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Keeps the settings and the preferences of the test in dir.
inline void kweUseSettingsIn(const QString &dir)
{
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QDir(dir).filePath("settings"));
  RyQEnv::getIt()->setSettingsPath(QString());
  RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
}

/// Writes a small map to path: two scan points and one goal of the given
/// name at (500, 500); false when it cannot be written.
inline bool kweWriteSmallMap(const QString &path, const QString &goal)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  const QByteArray text =
    QString("2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\nResolution: 10\n"
            "Vizev: Goal 500 500 0.0 \"\" ICON \"%1\"\nDATA\n0 0\n1000 1000\n")
      .arg(goal)
      .toUtf8();
  return file.write(text) == text.size();
}

/// The folder of the buildings' maps ($RY_MAPS_DIR); empty when unset.
inline QString kweMapsDir()
{
  const char *mapsDir = std::getenv("RY_MAPS_DIR");
  return mapsDir != nullptr ? QString::fromLocal8Bit(mapsDir) : QString();
}

/// A writable copy of the building's map name in dir; its path.
inline QString kweCopyMap(const QString &name, const QString &dir)
{
  const QString path = QDir(dir).filePath(name);
  EXPECT_TRUE(QFile::copy(kweMapsDir() + "/" + name, path)) << name.toStdString();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

/// A test on a writable copy of a building's map (myPath) in a private
/// folder, with private settings; as in the program, a map's data goes when
/// its last window lets go.  Skipped where the maps are not to be had.  A
/// subclass's SetUp() calls this one first and returns when the test was
/// skipped or failed fatally; its TearDown() closes its windows and then
/// calls this one.
class KwEMapCopyTest : public ::testing::Test
{
protected:
  explicit KwEMapCopyTest(const QString &dirPattern) : myDir(QDir::tempPath() + "/" + dirPattern) {}

  void SetUp() override
  {
    if (kweMapsDir().isEmpty())
      GTEST_SKIP() << "RY_MAPS_DIR is not set";
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    myPath = kweCopyMap("intel-lab.map", myDir.path());
  }

  void TearDown() override
  {
    if (RyQEnv::getIt() != nullptr)
      RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  /// False when SetUp() skipped the test or failed fatally.
  static bool isSetUp() { return !IsSkipped() && !HasFatalFailure(); }

  QTemporaryDir myDir;
  QString myPath;
  bool myWasAutoDelete = false;
};

/// While it lives, a map's data goes when its last window lets go, as in
/// the program; afterwards the environment does as it did before.
class KwEAutoDeletedMapData
{
public:
  KwEAutoDeletedMapData() : myWasAutoDelete(RyQEnv::getIt()->isAutoDeleteMapData())
  {
    RyQEnv::getIt()->setAutoDeleteMapData(true);
  }
  ~KwEAutoDeletedMapData()
  {
    if (RyQEnv::getIt() != nullptr)
      RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }
  KwEAutoDeletedMapData(const KwEAutoDeletedMapData &) = delete;
  KwEAutoDeletedMapData &operator=(const KwEAutoDeletedMapData &) = delete;

private:
  bool myWasAutoDelete;
};

/// Records every message box and answers it with the next answer (the
/// last one repeats); -1 closes the box through its frame.
struct KwEBoxAnswers {
  QStringList texts;
  QList<int> answers{0};
  KwEBoxAnswers()
  {
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      texts.append(box->text());
      return answers.size() > 1 ? answers.takeFirst() : answers.first();
    });
  }
  ~KwEBoxAnswers() { RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook()); }
};

/// The robot connections' connect time-out (s) set for a test, with their
/// retrying after a failed attempt, and put back after it (the preferences
/// are the whole program's).
class KwEConnectTimeout
{
public:
  explicit KwEConnectTimeout(int seconds)
    : myPrefs(RyQClientRobotToolkit::processUserPrefs()),
      myOld(myPrefs->getConnectTimeout()),
      myWasRetrying(myPrefs->isRetryConnect())
  {
    myPrefs->setConnectTimeout(seconds);
    myPrefs->setRetryConnect(true);
  }
  ~KwEConnectTimeout()
  {
    myPrefs->setConnectTimeout(myOld);
    myPrefs->setRetryConnect(myWasRetrying);
  }
  KwEConnectTimeout(const KwEConnectTimeout &) = delete;
  KwEConnectTimeout &operator=(const KwEConnectTimeout &) = delete;

private:
  RyQClientRobotUserPrefs *myPrefs;
  int myOld;
  bool myWasRetrying;
};

#endif
