#ifndef KWEACTIONSROBOTSERVER_H
#define KWEACTIONSROBOTSERVER_H

#include <QMap>
#include <QPointer>
#include <QString>

#include "RyQActionSet.h"

class KwEConfigChecker;
class KwEFileTransferProgressDialog;
class KwEEditMapWindow;
class KwERobotLoginDialog;
class KwERobotTaskDownloader;
class QDialog;
class RyQAction;
class RyQActionPlusString;
class RyQFileTransferMgr;
class RyQMessageBox;
class RyQTaskListData;

/// The editor's work on robot servers: downloading and uploading files,
/// opening a map that lives on a robot, saving the active map on a robot,
/// and downloading a robot's tasks.  Each task has a "Select Robot" action
/// that leads to the login dialog, and a chooser that carries a robot
/// name; choosing a robot without a connection logs in first, then the
/// task runs for that robot.
///
/// A robot's file is never edited in place: it is downloaded into a local
/// copy in a private temporary directory (mode 0700, owner checked), the
/// edit window works on the copy, and saving writes the copy and uploads
/// it.  The set also keeps one configuration checker per robot, follows
/// every robot's connection and tells the user when a robot disconnects.
class KwEActionsRobotServer : public RyQActionSet
{
  Q_OBJECT
public:
  /// Status values of a file transfer request.
  enum { STATUS_COMPLETED = 3, STATUS_FAILED = 4, STATUS_CANCELLED = 5 };
  /// What the login must find on the server: file transfers, robot tasks.
  enum LoginMode { FILE_LOGIN = 0, TASKS_LOGIN = 1 };

  explicit KwEActionsRobotServer(QObject *parent);
  ~KwEActionsRobotServer() override;

  RyQAction *getConnectTransferFilesAction();
  RyQAction *getConnectOpenRemoteFileAction();
  RyQAction *getConnectSaveAsRemoteFileAction();
  RyQAction *getConnectRobotTasksAction();
  /// A null name gives the task's own select-robot chooser; a name, that
  /// robot's chooser.
  RyQActionPlusString *getTransferFilesMenu(const QString &robotName);
  RyQActionPlusString *getOpenRemoteFileMenu(const QString &robotName);
  RyQActionPlusString *getSaveAsRemoteFileMenu(const QString &robotName);
  RyQActionPlusString *getRobotTasksMenu(const QString &robotName);

  /// The robot's configuration checker, made on first call; none when no
  /// toolkit has that name.
  virtual KwEConfigChecker *getConfigChecker(const QString &robotName);
  /// Saves the local copy of a robot's file back to the robot; true only
  /// when the upload completed.  The status receives the request's status
  /// (4 when the robot cannot be reached).
  virtual bool saveRemoteFile(const QString &robotName, const QString &remotePath,
                              const QString &localPath, int *status);

  virtual void showLoginDialog(int mode, QPointer<KwERobotLoginDialog> *dialog,
                               RyQActionPlusString *action);
  /// Runs the download/upload dialog of a robot; false when it has no
  /// toolkit or transfer manager.
  virtual bool transferFiles(const QString &robotName);
  /// Runs the robot's open dialog; false when it has no toolkit or
  /// transfer manager.
  virtual bool openFileOnRobot(const QString &robotName);
  /// Runs the robot's save dialog for the active map window; false when
  /// the robot has no toolkit or manager, or no window is active.
  virtual bool saveFileOnRobot(const QString &robotName);
  /// Opens one robot file in an edit window: true when the attempt is
  /// over, false when the download failed and the user may choose again.
  virtual bool openRemoteFile(int robotId, const QString &robotName, const QString &remotePath);
  /// The upload itself: true when the attempt is over (completed, failed,
  /// cancelled or impossible), false when it never started properly.
  virtual bool saveAsRemoteFile(int robotId, const QString &robotName, const QString &remotePath,
                                const QString &localPath, int *status);
  /// The full path of a new local copy of the remote file, in the private
  /// temporary directory; null when there is no usable directory or the
  /// remote name cannot be a local one (the user has been told).
  virtual QString makeTempLocalName(const QString &remotePath);
  virtual bool isRobotConnected(const QString &robotName);
  virtual int getRobotId(const QString &robotName);
  virtual RyQFileTransferMgr *getTransferMgr(int robotId);

  // Downloading a robot's tasks and schedule tasks into the active map.
  virtual bool downloadRobotTasks(const QString &robotName);
  virtual bool compareRobotTasks(const QString &robotName);
  virtual bool compareRobotTaskList(RyQTaskListData *taskListData);
  virtual bool compareSchedTasks(const QString &robotName);
  virtual bool compareSchedTaskList(RyQTaskListData *taskListData);
  KwERobotTaskDownloader *taskDownloader() const { return myTaskDownloader; }

  /// The active map window, or none.
  KwEEditMapWindow *activeMapWindow() const { return myActiveMapWindow.data(); }
  QDialog *findTransferDialog(const QString &robotName) const;
  QDialog *findOpenDialog(const QString &robotName) const;
  QDialog *findSaveDialog(const QString &robotName) const;
  KwERobotLoginDialog *loginDialog(int task) const;
  QString pendingRobotName() const { return myPendingRobotName; }

  /// Tasks, for loginDialog().
  enum Task { TRANSFER_TASK = 0, OPEN_TASK = 1, SAVE_TASK = 2, TASKS_TASK = 3 };

public slots:
  virtual void handleConnectTransferFiles();
  virtual void handleTransferFiles(const QString &robotName);
  virtual void handleConnectOpenRemoteFile();
  virtual void handleOpenRemoteFile(const QString &robotName);
  virtual void handleConnectSaveAsRemoteFile();
  virtual void handleSaveAsRemoteFile(const QString &robotName);
  virtual void handleConnectRobotTasks();
  virtual void handleRobotTasks(const QString &robotName);
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleConnectionChanged(int robotId, bool connected);
  virtual void handleAboutToShutdown(int robotId);

protected:
  using DialogTable = QMap<QString, QPointer<QDialog>>;
  virtual void removeDialog(const QString &robotName, DialogTable &table);
  RyQActionPlusString *chooser(int task, const QString &robotName, const char *slot);
  /// After a save on the robot: the robot's task and schedule task lists
  /// are compared with the active map's, then the route actions follow
  /// the window.
  void offerRobotTasks(const QString &robotName);
  /// Waits, with the interface live, while the manager is busy; false when
  /// the manager went away meanwhile.
  bool waitForIdle(QPointer<RyQFileTransferMgr> &mgr);
  /// Shows the progress window of one transfer: while other transfers run
  /// it says so and waits for them, then shows the transfer's own text.
  /// None when the manager or the window went away meanwhile (reported).
  QPointer<KwEFileTransferProgressDialog> showProgressWhenIdle(QPointer<RyQFileTransferMgr> &mgr,
                                                               const QString &title,
                                                               const char *name, int requestType,
                                                               const QString &text);
  /// Follows a started transfer in its progress window until the window
  /// closes.  An id the manager refused (0 or less) is reported with the
  /// text, the window closed, and false returned.
  bool followTransfer(QPointer<KwEFileTransferProgressDialog> &progress, int id,
                      const QString &refusedText);

  QPointer<KwEEditMapWindow> myActiveMapWindow;
  QPointer<RyQAction> myConnectActions[4];
  QPointer<RyQActionPlusString> mySelectRobotChoosers[4];
  QMap<QString, QPointer<RyQActionPlusString>> myRobotChoosers[4];
  QPointer<KwERobotLoginDialog> myLoginDialogs[4];
  DialogTable myTransferDialogs;
  DialogTable myOpenDialogs;
  DialogTable mySaveDialogs;
  QMap<QString, QPointer<KwEConfigChecker>> myConfigCheckers;
  /// The Robot Disconnected notice still up: robots that go while it waits
  /// are told in it, not in a box each.
  QPointer<RyQMessageBox> myDisconnectedNotice;
  /// What it tells: the robots named in it, and how many more went.
  QString myDisconnectedText;
  int myDisconnectedCount = 0;
  QString myPendingRobotName;
  KwERobotTaskDownloader *myTaskDownloader;
};

#endif
