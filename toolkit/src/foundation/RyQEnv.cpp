#include "RyQEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

namespace {
// Guards the creation of the singleton only.
QRecursiveMutex ourCreateMutex;
// The maker's organisation domain, the default of the settings identity.
const char *const DEFAULT_ORGANIZATION = "varevez.org";
const char *const DEFAULT_APP_NAME = "UmboQt";
} // namespace

std::atomic<RyQEnv *> RyQEnv::ourIt{nullptr};

RyQEnv *RyQEnv::getIt()
{
  RyQEnv *env = ourIt.load();
  if (env != nullptr)
    return env;
  QMutexLocker locker(&ourCreateMutex);
  env = ourIt.load();
  if (env == nullptr)
  {
    env = new RyQEnv();
    ourIt.store(env);
    qAddPostRoutine(&RyQEnv::deleteIt);
  }
  return env;
}

void RyQEnv::deleteIt()
{
  RyQEnv *env = ourIt.exchange(nullptr);
  delete env;
}

RyQEnv::RyQEnv()
  : QObject(nullptr),
    myOrganization(QString::fromLatin1(DEFAULT_ORGANIZATION)),
    mySettingsFormat(0),
    mySettingsScope(0),
    myIsShuttingDown(false)
{
}

RyQEnv::~RyQEnv() = default;

void RyQEnv::setOrganization(const QString &organization)
{
  myOrganization = organization;
}

QString RyQEnv::getOrganization() { return myOrganization; }

void RyQEnv::setAppName(const QString &appName) { myAppName = appName; }

QString RyQEnv::getAppName() { return myAppName; }

int RyQEnv::getSettingsFormat() { return mySettingsFormat; }

void RyQEnv::setSettingsFormat(int format) { mySettingsFormat = format; }

int RyQEnv::getSettingsScope() { return mySettingsScope; }

void RyQEnv::setSettingsScope(int scope) { mySettingsScope = scope; }

QString RyQEnv::getSettingsPath() { return mySettingsPath; }

void RyQEnv::setSettingsPath(const QString &path) { mySettingsPath = path; }

QString RyQEnv::settingsAppName()
{
  QString appName = getAppName();
  if (appName.isEmpty())
  {
    qDebug("RyQEnv::createSettings setAppName not called; using default");
    appName = QString::fromLatin1(DEFAULT_APP_NAME);
  }
  return appName;
}

QSettings *RyQEnv::createSettings()
{
  return createSettings(getOrganization(), getSettingsScope());
}

QSettings *RyQEnv::createSettings(const QString &organization, int scope)
{
  const QString appName = settingsAppName();
  const bool isIni = (getSettingsFormat() == 1);
  const QSettings::Format format =
      isIni ? QSettings::IniFormat : QSettings::NativeFormat;
  // A search path that names no directory is passed over, as the settings
  // layer always did: the store then lives in Qt's standard location.
  const QString searchPath = getSettingsPath();
  if (!searchPath.isEmpty() && QFileInfo(searchPath).isDir())
  {
    const QString fileName = searchPath + QLatin1Char('/') + organization +
                             QLatin1Char('/') + appName +
                             QLatin1String(isIni ? ".ini" : ".conf");
    return new QSettings(fileName, format);
  }
  return new QSettings(format,
                       scope == 1 ? QSettings::SystemScope
                                  : QSettings::UserScope,
                       organization, appName);
}
