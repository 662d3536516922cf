#ifndef RYQCONFIGDIALOG_H
#define RYQCONFIGDIALOG_H

#include <QDialog>
#include <QPointer>
#include <QString>

#include "RyQConfigData.h"
#include "RyQConfigUserPrefs.h"
#include "RyQHasModifiableRobotId.h"

class QMenu;
class RyQConfigBox;
class RyQMessageBox;
class RyQPushButton;

/// The window in which the user edits a robot server's configuration (or
/// a central server's own).  It shows a configuration box on the robot's
/// configuration subject, sends the edits with OK or Apply, discards them
/// with Cancel, saves the configuration to a local file and loads it back
/// (whole or by chosen sections), and resets sections to the server's
/// defaults.  It can follow the environment's current robot, asks before
/// it switches robots with unsaved changes, and keeps its size, position
/// and the box's place in a configuration preference set.
class RyQConfigDialog : public QDialog, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// The signal id of the event that retries a deferred robot switch.
  static constexpr unsigned int RETRY_SWITCH_SIGNAL = 79610;
  enum ResetItem
  {
    THIS_SECTION_ITEM = 0,
    ALL_SECTIONS_ITEM = 1
  };
  enum FileItem
  {
    LOAD_ITEM = 0,
    SAVE_ITEM = 1
  };

  RyQConfigDialog(int robotId, QWidget *parent = nullptr, const char *name = nullptr,
                  bool modal = false, Qt::WindowFlags f = Qt::WindowFlags(),
                  bool followCurrentRobot = true, bool isCentralServer = false);
  ~RyQConfigDialog() override;

  /// The persistent set of that name, made (and read from the store) on
  /// first request; an empty name stands for "/ConfigData".  The sets live
  /// until the application ends and save their groups when it quits.
  static RyQConfigUserPrefs *findUserPrefs(const QString &name);

  int robotId() override;

  RyQConfigBox *getConfigBox() const { return myConfigBox; }
  RyQConfigData *getConfigData() const { return myConfigDataPtr.data(); }
  RyQConfigUserPrefs *getPrefs() const { return myPrefs; }
  RyQPushButton *getOkButton() const { return myOkButton; }
  RyQPushButton *getCancelButton() const { return myCancelButton; }
  RyQPushButton *getApplyButton() const { return myApplyButton; }
  RyQPushButton *getFileButton() const { return myFileButton; }
  RyQPushButton *getResetButton() const { return myResetButton; }
  QMenu *getResetMenu() const { return myResetMenu; }
  bool isSaving() const { return myIsSaving; }
  bool isSwitchBlocked() const { return myIsSwitchBlocked; }

public slots:
  void setRobotId(int robotId) override;
  void hide();
  bool close();
  void show();
  virtual void handleOk();
  virtual void handleApply();
  void accept() override;
  void reject() override;
  void done(int result) override;
  virtual void handleFileActivated(int id);
  virtual void handleResetActivated(int id);
  virtual void handleResetAboutToShow();
  virtual void handleAboutToSave();
  virtual void handleSaveSuccess();
  virtual void handleSaveFailure(const QString &paramName, const QString &details);
  virtual void handleAboutToSaveToFile(const QString &fileName);
  virtual void handleSaveToFileComplete(bool isOk, const QString &errorText);
  virtual void handleAboutToLoadFromFile(const QString &fileName);
  virtual void handleLoadFromFileComplete(bool isOk, const QString &errorText);
  virtual void handleAboutToResetToDefault();
  virtual void handleResetToDefaultComplete(bool isOk, const QString &errorText);
  virtual void handleConfigChanged(int type);

protected:
  virtual void setStatus(const QString &text);
  virtual void clearStatus();
  virtual void loadConfigFile();
  virtual void saveConfigFile();
  /// Whether to go on with a step that would overwrite the user's edits:
  /// true at once when nothing was edited, else the user's answer to the
  /// question (false too when the data went away meanwhile).
  bool confirmOverwriteEdits(const QString &question);
  /// Asks which sections of the file to load or save, then starts that.
  void fileWithSections(const QString &file, bool isLoad);
  /// The file to save to, asked in a directory dialog; empty when
  /// cancelled.
  virtual QString askSaveFileName();
  virtual void setControlsEnabled(bool isEnabled);
  virtual void saveDialogSettings();

  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void customEvent(QEvent *event) override;

  /// Repeats the switch to newId through the event queue.
  void deferSwitch(int newId);
  QString appName() const;
  /// The "save the changes?" question; its button index.
  int askSaveChanges(bool withCancel);
  /// The robot's own copy replaces the user's edits, after a local copy of
  /// them when asked.
  void takeServerConfig(bool isLocalCopySaved);
  /// The robot's question whether to keep a local copy before its own
  /// copy replaces the edits: it comes unasked, while the user may type
  /// anywhere, and waits for a click.
  QPointer<RyQMessageBox> myServerChangedBox;

  int myRobotId;
  bool myIsFollowingCurrentRobot;
  QString myRobotName;
  bool myIsCentralServer;
  QPointer<RyQConfigData> myConfigDataPtr;
  QPointer<RyQConfigUserPrefs> myPrefs;
  RyQConfigBox *myConfigBox;
  bool myIsOkPending;
  RyQPushButton *myOkButton;
  RyQPushButton *myCancelButton;
  RyQPushButton *myApplyButton;
  RyQPushButton *myFileButton;
  RyQPushButton *myResetButton;
  QMenu *myFileMenu;
  QMenu *myResetMenu;
  QAction *myThisSectionAction;
  bool myIsUpdateWhenIdle;
  bool myIsSaving;
  bool myIsSwitchBlocked;
  bool myIsDoneRequested;
  bool myIsMessageShowing;
  QString myResetSectionName;
};

#endif // RYQCONFIGDIALOG_H
