#ifndef RYQENV_H
#define RYQENV_H

#include <QObject>
#include <QString>
#include <atomic>

class QSettings;

/// The toolkit's process-wide environment, reached through getIt().
///
/// So far it holds the settings identity (organisation domain, application
/// name, settings format, scope and search path) with the factory of
/// settings stores, and the shutdown flag that data subjects consult.
class RyQEnv : public QObject
{
  Q_OBJECT

public:
  /// The environment, created on first use.  It is deleted by a Qt
  /// post-routine when the application object goes away.
  static RyQEnv *getIt();

  virtual void setOrganization(const QString &organization);
  virtual QString getOrganization();
  virtual void setAppName(const QString &appName);
  virtual QString getAppName();

  /// A new settings store that the caller deletes, in the settings format,
  /// under the organisation domain, the application name and the settings
  /// scope.  Without an application name, "UmboQt" is used (with a debug
  /// message).
  virtual QSettings *createSettings();
  /// The same store under another organisation domain and scope (0 user,
  /// 1 system); used to reach settings left under a former domain.
  QSettings *createSettings(const QString &organization, int scope);

  /// 0 native, 1 ini.
  virtual int getSettingsFormat();
  virtual void setSettingsFormat(int format);
  /// 0 user, 1 system.
  virtual int getSettingsScope();
  virtual void setSettingsScope(int scope);
  /// A directory searched for the settings file before Qt's standard
  /// location; it is used only when it names an existing directory, in
  /// which case the store is the file <path>/<organisation>/<application>
  /// with ".conf" (native) or ".ini" (ini) appended.
  virtual QString getSettingsPath();
  virtual void setSettingsPath(const QString &path);

  /// True once the environment's shutdown has begun.
  bool isShuttingDown() const { return myIsShuttingDown; }

protected:
  RyQEnv();
  ~RyQEnv() override;

  /// The application name that stores are made for.
  QString settingsAppName();

  static void deleteIt();

  static std::atomic<RyQEnv *> ourIt;

  QString myOrganization;
  QString myAppName;
  int mySettingsFormat;
  int mySettingsScope;
  QString mySettingsPath;
  std::atomic<bool> myIsShuttingDown;
};

#endif // RYQENV_H
