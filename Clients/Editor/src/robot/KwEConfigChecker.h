#ifndef KWECONFIGCHECKER_H
#define KWECONFIGCHECKER_H

#include <QObject>
#include <QPointer>
#include <QString>

class RyConfigArg;
class RyQConfigData;
class RyQFileTransferMgr;

/// Watches one robot connection so that a map uploaded to the robot takes
/// effect.  A robot loads the map its configuration names (the string
/// parameter "Map" of section "Files"):
/// - when an upload of exactly that map completes, the checker has the
///   robot reload its configuration (or tells the user they may not);
/// - when the editor stored another map on the robot, checkChangeConfig
///   offers to point the configuration at it and saves the change.
/// It also publishes the configured map's name (configMapNameChanged).
///
/// Map paths are compared in a normal form on both sides: one leading "/"
/// dropped, separators as "/", letter case ignored.  "Reloaded" is said
/// only once the robot confirmed the reload, and a change the robot
/// refused is reported.
class KwEConfigChecker : public QObject
{
  Q_OBJECT
public:
  /// The robot command that has the server read its configuration again.
  static constexpr int RELOAD_CONFIG = 24;

  KwEConfigChecker(int robotId, QObject *parent = nullptr, const char *name = nullptr);
  ~KwEConfigChecker() override;

  /// The path with one leading separator dropped and separators as "/".
  static QString normalPath(const QString &path);
  /// Whether both paths name the same map (normal forms, any letter case);
  /// an empty path names none.
  static bool isSameMapPath(const QString &path, const QString &other);

  virtual QString getConfigMapName();
  virtual bool hasMapParam();
  virtual bool isConfigMap(const QString &path);
  /// Offers to make the robot use the map at the remote path; true only
  /// when the user said "Yes" and the changed configuration went out.
  virtual bool checkChangeConfig(const QString &remotePath, const QString &prefixText);
  virtual bool isFilesSectionEditable();
  /// Whether the robot's own configuration has a section "Files" (a robot
  /// of a central server without one uses the server's map).
  virtual bool hasFilesSection();
  virtual void findMapParam();
  int robotId() const { return myRobotId; }
  bool isSaveInProgress() const { return myIsSaveInProgress; }

public slots:
  virtual void handleTransferComplete(int id, int code);
  virtual void handleConnectionChanged(bool connected);
  virtual void handleAboutToShutdown(int robotId);
  virtual void handleConfigSaveSuccess();
  virtual void handleConfigSaveFailure(const QString &paramName, const QString &errorText);
  virtual void handleConfigChanged(int type);

signals:
  void configMapNameChanged(const QString &mapName);

protected:
  void setConfigMapName(const QString &name);
  bool confirmFilesSectionEditable();
  void showStatus(const QString &text);

  int myRobotId;
  QPointer<RyQFileTransferMgr> myFileTransferMgrPtr;
  QPointer<RyQConfigData> myConfigDataPtr;
  RyConfigArg *myMapParam;
  QString myConfigMapName;
  bool myIsSaveInProgress;
  /// A reload was asked for and its answer has not arrived.
  bool myIsReloadPending;
  QString myReloadPlace;
};

#endif // KWECONFIGCHECKER_H
