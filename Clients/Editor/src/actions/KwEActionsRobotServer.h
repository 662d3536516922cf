#ifndef KWEACTIONSROBOTSERVER_H
#define KWEACTIONSROBOTSERVER_H

#include <QString>

#include "RyQActionSet.h"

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
};

#endif
