#ifndef RYQPREFSSTORETEST_H
#define RYQPREFSSTORETEST_H

// A fixture that points every settings store of the test at a fresh
// temporary directory, with a known organisation and application name, so
// that preference sets read and save there and the test can look at what
// they wrote.

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "RyQEnv.h"
#include "RyQUserPrefs.h"

/// Counts the emissions of one signal while it lives.
class RyQSignalCounter
{
public:
  template <typename Sender, typename Signal>
  RyQSignalCounter(Sender *sender, Signal signal)
  {
    myConnection = QObject::connect(sender, signal, [this]() { ++myCount; });
  }
  ~RyQSignalCounter() { QObject::disconnect(myConnection); }
  RyQSignalCounter(const RyQSignalCounter &) = delete;
  RyQSignalCounter &operator=(const RyQSignalCounter &) = delete;

  /// The count so far, which starts again from 0.
  int take()
  {
    const int count = myCount;
    myCount = 0;
    return count;
  }

private:
  int myCount = 0;
  QMetaObject::Connection myConnection;
};

class RyQPrefsStoreTest : public ::testing::Test
{
protected:
  static constexpr const char *ORGANIZATION = "example.org";
  static constexpr const char *APP_NAME = "PrefsGroupsTest";

  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    {
      QSettings::setPath(format, QSettings::UserScope, myDir.filePath("user"));
      QSettings::setPath(format, QSettings::SystemScope, myDir.filePath("system"));
    }
    RyQEnv *env = RyQEnv::getIt();
    env->setOrganization(ORGANIZATION);
    env->setAppName(APP_NAME);
    env->setSettingsFormat(0);
    env->setSettingsScope(0);
    env->setSettingsPath(QString());
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
    RyQUserPrefs::setLegacyOrganization(QString());
  }

  /// The store as any other part of the program would open it.
  std::unique_ptr<QSettings> store()
  {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       ORGANIZATION, APP_NAME);
  }

  /// Writes the entries (full key, value) into the store.
  void storeEntries(std::initializer_list<std::pair<const char *, QVariant>> entries)
  {
    auto settings = store();
    for (const auto &entry : entries)
      settings->setValue(entry.first, entry.second);
  }

  /// The keys under a group, sorted, as the store holds them.
  QStringList keysUnder(const QString &group)
  {
    auto settings = store();
    settings->beginGroup(group);
    QStringList keys = settings->allKeys();
    keys.sort();
    return keys;
  }

  QTemporaryDir myDir{QDir::tempPath() + "/ryq-prefgroups-XXXXXX"};
};

#endif // RYQPREFSSTORETEST_H
