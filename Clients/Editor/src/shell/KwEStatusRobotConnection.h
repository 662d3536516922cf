#ifndef KWESTATUSROBOTCONNECTION_H
#define KWESTATUSROBOTCONNECTION_H

#include <QLabel>
#include <QPixmap>
#include <QStringList>

class QStatusBar;

/// The status-bar item shown while at least one robot server is
/// connected; its tool tip lists the connected robots, each with the last
/// line of its download status.  A line added to a robot's download
/// status ("Configuration updated", "Routes download complete" ...) is
/// shown for a while as the status bar's message.
class KwEStatusRobotConnection : public QLabel
{
  Q_OBJECT

public:
  /// How long a download status line stays the status bar's message.
  static constexpr int MESSAGE_MSECS = 10000;

  explicit KwEStatusRobotConnection(QStatusBar *parent);
  ~KwEStatusRobotConnection() override;

  /// Rebuilds the list of connected robots, the tool tip and visibility.
  void updateConnections();
  const QStringList &robotNames() const { return myRobotNames; }

public slots:
  virtual void handleRobotToolkitInitialized(int robotId, const QString &robotName);
  virtual void handleRobotToolkitShutdown(int robotId, const QString &robotName);
  virtual void handleRobotConnectionChanged(int robotId, bool isConnected);
  virtual void handleDownloadInfoAdded(const QString &line, int addType);

protected:
  /// Follows the robot's download status; shows its last line when asked.
  void followDownloadStatus(int robotId, bool isShowingLast);
  void showDownloadInfo(int robotId, const QString &line);

  QPixmap myPixmap;
  QStringList myRobotNames;
};

#endif // KWESTATUSROBOTCONNECTION_H
