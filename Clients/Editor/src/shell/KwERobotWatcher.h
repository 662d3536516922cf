#ifndef KWEROBOTWATCHER_H
#define KWEROBOTWATCHER_H

#include <QObject>
#include <QPointer>
#include <QString>

class KwEMainWindow;
class QTimer;

/// Watches one robot on the map being edited, until the robot-server
/// windows (login, robot pane) exist: when the environment variable
/// KW_EDITOR_WATCH_ROBOT names a robot server ("host" or "host:port"), the
/// editor connects to it once its main window is up (as the user named by
/// KW_EDITOR_WATCH_USER, "guest" by default, without a password) and shows
/// the robot, its path and its drawings on the active map window, with its
/// position, heading and velocity below the map.  Servers that ask for a
/// password are not reached this way: a password is never taken from the
/// environment.
class KwERobotWatcher : public QObject
{
  Q_OBJECT

public:
  static const char *WATCH_ROBOT_ENV;
  static const char *WATCH_USER_ENV;

  /// Starts a watcher when the environment asks for one; null otherwise.
  static KwERobotWatcher *startIfAsked(KwEMainWindow *mainWindow);
  /// The robot id of the watched robot, 0 while none is connected.
  static int watchedRobotId();

  KwERobotWatcher(KwEMainWindow *mainWindow, const QString &server, const QString &user);
  ~KwERobotWatcher() override;

protected slots:
  /// Connects (once, from the event loop).
  void connectToRobot();
  /// Shows the robot on the active map window once it has its map.
  void showRobot();

protected:
  QPointer<KwEMainWindow> myMainWindow;
  QString myServer;
  QString myUser;
  int myRobotId = 0;
  QTimer *myShowTimer;
  static int ourWatchedRobotId;
};

#endif // KWEROBOTWATCHER_H
