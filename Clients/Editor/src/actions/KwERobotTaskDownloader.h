#ifndef KWEROBOTTASKDOWNLOADER_H
#define KWEROBOTTASKDOWNLOADER_H

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <utility>

class KwEEditMapWindow;
class KwERobotLoginDialog;
class QDialog;
class RyQAction;
class RyQActionPlusString;
class RyQTaskListData;

/// The robot-server actions' download of a robot's tasks and schedule tasks
/// into the active map.
///
/// "Download Robot Tasks" names a robot: when that robot is connected and
/// its toolkit has a task list, the download dialog opens over the active
/// map window; otherwise the robot login dialog opens (for task
/// downloading, with the robot preselected) and, once logged in, hands the
/// robot back to the chooser, so that the download runs without a second
/// choice.  After a robot's map was read or saved, the comparisons offer to
/// bring the map's task lists up to date with the robot's.
///
/// The robot-server action set owns one and hands its operations out.
class KwERobotTaskDownloader : public QObject
{
  Q_OBJECT

public:
  explicit KwERobotTaskDownloader(QObject *parent);
  ~KwERobotTaskDownloader() override;

  /// "&Select Robot...": always opens the login dialog.
  RyQAction *getConnectRobotTasksAction();
  /// The chooser of one robot; with a null name, the chooser that the
  /// login dialog hands the logged-in robot to.
  RyQActionPlusString *getRobotTasksMenu(const QString &robotName);

  /// Opens the download dialog for the robot over the active map window;
  /// false when the robot has no toolkit or no task list.
  virtual bool downloadRobotTasks(const QString &robotName);
  virtual bool compareRobotTasks(const QString &robotName);
  virtual bool compareRobotTaskList(RyQTaskListData *taskListData);
  virtual bool compareSchedTasks(const QString &robotName);
  virtual bool compareSchedTaskList(RyQTaskListData *taskListData);

  KwERobotLoginDialog *loginDialog() const;

  /// Where a dialog shown at first and one of the size second go so that
  /// neither covers the other on the screen's free area: side by side
  /// about the first one's middle where both fit across, otherwise the
  /// second below and right of the first one's title bar; each kept on
  /// the screen as far as it fits.
  static std::pair<QRect, QRect> placeApart(const QRect &first, const QSize &second,
                                            const QRect &screen);
  /// How far the second dialog is set off where they do not fit side by
  /// side, and the room between them where they do.
  static constexpr int CASCADE_OFFSET = 40;
  static constexpr int SIDE_GAP = 8;

public slots:
  void handleConnectRobotTasks();
  void handleRobotTasks(const QString &robotName);

protected:
  /// A null name or one without toolkit is not connected; the latter is
  /// kept for the login dialog to preselect.
  bool isRobotConnected(const QString &robotName);
  int getRobotId(const QString &robotName);
  void showLoginDialog();
  KwEEditMapWindow *activeMapWindow();
  /// Shows a made dialog over a map window with a map view; a dialog with
  /// nothing to ask goes at once.
  void showDialog(QDialog *dialog, bool isDone);

private:
  /// The task list or schedule task list comparison over the active map
  /// window; false without a list.
  bool showCompareDialog(RyQTaskListData *taskListData, bool isSchedule);

  QPointer<KwERobotLoginDialog> myLoginDialog;
  RyQAction *myConnectAction = nullptr;
  RyQActionPlusString *mySelectChooser = nullptr;
  QMap<QString, RyQActionPlusString *> myChoosers;
  QString myPendingRobotName;
};

#endif // KWEROBOTTASKDOWNLOADER_H
