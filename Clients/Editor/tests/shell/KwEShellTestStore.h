/*
 * Gives each test settings of its own by resetting the process-wide choices of QSettings, RyQEnv
 * and RyQUserPrefs before the test body runs. The store() method opens the same place under the
 * same names, so a test can plant values or check what was written. A derived fixture that
 * overrides SetUp() must call this one before it makes any settings object.
 */
#ifndef KWESHELLTESTSTORE_H
#define KWESHELLTESTSTORE_H

// Points every settings store of a test at a fresh temporary directory,
// under a known organisation and application name.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "RyQEnv.h"
#include "RyQUserPrefs.h"

class KwEShellTestStore : public ::testing::Test
{
protected:
  static constexpr const char *ORGANIZATION = "varevez.org";
  static constexpr const char *APP_NAME = "ShellTest";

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

  // The legacy organisation is static and would otherwise reach the next test.
  void TearDown() override { RyQUserPrefs::setLegacyOrganization(QString()); }

  std::unique_ptr<QSettings> store(const char *organization = ORGANIZATION)
  {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       organization, APP_NAME);
  }

  // Removed with its contents when the fixture is destroyed, after TearDown().
  QTemporaryDir myDir;
};

#endif // KWESHELLTESTSTORE_H
