#ifndef KWEEDITORSTARTUP_H
#define KWEEDITORSTARTUP_H

#include <QString>
#include <QStringList>

/// The decisions the program entry makes before the main window exists:
/// the application name from the program's file name, the move of settings
/// from the former organisation domain, the icon directory and what the
/// command line asks for.  Kept apart from main() so that each can be
/// checked on its own.
class KwEEditorStartup
{
public:
  static const char *DEFAULT_APP_NAME;
  static const char *VERSION;
  /// The organisation domain the settings live under now, and the one they
  /// lived under before.
  static const char *ORGANIZATION;
  static const char *FORMER_ORGANIZATION;
  /// When this environment variable holds a number of milliseconds, the
  /// main window closes itself that long after start-up (for scripted runs).
  static const char *QUIT_AFTER_ENV;
  /// When this environment variable is set, the program prints the moment
  /// it first painted a map's points (see KwEFirstMapPaintReport).
  static const char *FIRST_MAP_PAINT_ENV;

  /// The application name the program's path gives: its last "/" section,
  /// without a trailing ".exe", then without a trailing "Debug"; the
  /// default name when that leaves nothing.
  static QString appNameFromProgramPath(const QString &programPath);

  /// When the current domain has no saved main-window position but the
  /// former domain has, preference groups are told to read from the former
  /// domain.  Returns whether they were.
  static bool checkLegacySettings(const QString &formerOrganization);

  /// The first of appDir/../icons/default, appDir/icons/default and
  /// appDir/../share/<appName>/icons/default that exists, or an empty text.
  static QString findDefaultIconPath(const QString &appDir, const QString &appName);

  /// Splits the arguments after the program name into the file to open
  /// (the first, when something of that name exists; otherwise empty) and
  /// the rest, which are reported and ignored.
  static QString fileToOpen(const QStringList &arguments, QStringList *ignored,
                            QString *missingCandidate);
};

#endif // KWEEDITORSTARTUP_H
