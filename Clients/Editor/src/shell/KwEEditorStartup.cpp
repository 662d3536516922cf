/*
 * Works out start-up facts from the program path, the stored settings, the file system and the
 * command line. The functions are static and keep no state here; checkLegacySettings() alone has
 * an effect beyond its result and its own output arguments, as it redirects where preferences are
 * read from.
 */
#include "KwEEditorStartup.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

#include "RyQEnv.h"
#include "RyQUserPrefs.h"

const char *KwEEditorStartup::DEFAULT_APP_NAME = "Varevez3";
const char *KwEEditorStartup::VERSION = "2.2.5";
const char *KwEEditorStartup::ORGANIZATION = "varevez.org";
const char *KwEEditorStartup::FORMER_ORGANIZATION = "varevez.net";
const char *KwEEditorStartup::QUIT_AFTER_ENV = "KW_EDITOR_QUIT_AFTER_MSECS";
const char *KwEEditorStartup::FIRST_MAP_PAINT_ENV = "KW_EDITOR_REPORT_FIRST_MAP_PAINT";

QString KwEEditorStartup::appNameFromProgramPath(const QString &programPath)
{
  QString name = programPath.section(QLatin1Char('/'), -1);
  // The order matters: "/opt/bin/Varevez3Debug.exe" loses ".exe", then "Debug", and gives
  // "Varevez3". A plain "Debug.exe" is left empty and gets the default name.
  if (name.endsWith(QLatin1String(".exe")))
    name.chop(4);
  if (name.endsWith(QLatin1String("Debug")))
    name.chop(5);
  if (name.isEmpty())
    return QString::fromLatin1(DEFAULT_APP_NAME);
  return name;
}

namespace
{
bool hasMainWindowX(QSettings *settings)
{
  settings->beginGroup(QStringLiteral("/MainWindow"));
  settings->beginGroup(QStringLiteral("/Dimensions"));
  const bool found = settings->contains(QStringLiteral("/x"));
  // Both groups are closed again, so the settings object is left at the group it came with.
  settings->endGroup();
  settings->endGroup();
  return found;
}
} // namespace

bool KwEEditorStartup::checkLegacySettings(const QString &formerOrganization)
{
  RyQEnv *env = RyQEnv::getIt();
  std::unique_ptr<QSettings> settings(env->createSettings());
  if (!settings)
    return false;
  // A position saved under the current organization wins, so the former settings are not even
  // opened.
  if (hasMainWindowX(settings.get()))
    return false;
  std::unique_ptr<QSettings> former(env->createSettings(formerOrganization, 0));
  if (!former || !hasMainWindowX(former.get()))
    return false;
  RyQUserPrefs::setLegacyOrganization(formerOrganization);
  return true;
}

QString KwEEditorStartup::findDefaultIconPath(const QString &appDir, const QString &appName)
{
  const QString candidates[] = {
    appDir + QStringLiteral("/../icons/default"),
    appDir + QStringLiteral("/icons/default"),
    appDir + QStringLiteral("/../share/") + appName + QStringLiteral("/icons/default"),
  };
  for (const QString &candidate : candidates)
  {
    // A plain file of that name does not count, and the first directory in list order is taken.
    if (QFileInfo(candidate).isDir())
      return QDir::cleanPath(candidate);
  }
  return QString();
}

QString KwEEditorStartup::fileToOpen(const QStringList &arguments, QStringList *ignored,
                                     QString *missingCandidate)
{
  QString candidate;
  for (int i = 0; i < arguments.size(); ++i)
  {
    // Only the first argument can be the file. If it is empty or missing on disk, the later ones
    // are not tried in its place.
    if (i == 0)
      candidate = arguments.at(i);
    else if (ignored != nullptr)
      ignored->append(arguments.at(i));
  }
  if (candidate.isEmpty())
    return QString();
  if (QFileInfo::exists(candidate))
    return candidate;
  // Written only for a non-empty name that does not exist, so the caller can tell this from no
  // argument at all.
  if (missingCandidate != nullptr)
    *missingCandidate = candidate;
  return QString();
}
