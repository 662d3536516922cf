#ifndef KWEACTIONSROBOTSERVER_H
#define KWEACTIONSROBOTSERVER_H

#include <QString>

#include "RyQActionSet.h"

class KwERobotTaskDownloader;
class RyQAction;
class RyQActionPlusString;
class RyQTaskListData;

/// The editor's work on robot servers.
///
/// So far it holds what saving a robot's file needs from it: the upload
/// of the local copy back to the robot.  File transfers to robots are not
/// built yet, so every upload ends as failed, after telling the user and
/// offering a local copy.
class KwEActionsRobotServer : public RyQActionSet
{
  Q_OBJECT
public:
  /// Status values of a file transfer request.
  enum { STATUS_COMPLETED = 3, STATUS_FAILED = 4, STATUS_CANCELLED = 5 };

  explicit KwEActionsRobotServer(QObject *parent);
  ~KwEActionsRobotServer() override;

  /// Saves the local copy of a robot's file back to the robot; true only
  /// when the upload completed.  The status receives the request's status
  /// (4 when the robot cannot be reached).
  virtual bool saveRemoteFile(const QString &robotName, const QString &remotePath,
                              const QString &localPath, int *status);

  // Downloading a robot's tasks and schedule tasks into the active map.
  RyQAction *getConnectRobotTasksAction();
  RyQActionPlusString *getRobotTasksMenu(const QString &robotName);
  virtual bool downloadRobotTasks(const QString &robotName);
  virtual bool compareRobotTasks(const QString &robotName);
  virtual bool compareRobotTaskList(RyQTaskListData *taskListData);
  virtual bool compareSchedTasks(const QString &robotName);
  virtual bool compareSchedTaskList(RyQTaskListData *taskListData);
  KwERobotTaskDownloader *taskDownloader() const { return myTaskDownloader; }

public slots:
  void handleConnectRobotTasks();
  void handleRobotTasks(const QString &robotName);

private:
  KwERobotTaskDownloader *myTaskDownloader;
};

#endif
