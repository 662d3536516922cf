#ifndef KWESTATUSROBOTCONNECTION_H
#define KWESTATUSROBOTCONNECTION_H

#include <QLabel>
#include <QPixmap>
#include <QStringList>

class QStatusBar;

/// The status-bar item shown while at least one robot server is
/// connected; its tool tip lists the connected robots.
class KwEStatusRobotConnection : public QLabel
{
  Q_OBJECT

public:
  explicit KwEStatusRobotConnection(QStatusBar *parent);
  ~KwEStatusRobotConnection() override;

  /// Rebuilds the list of connected robots, the tool tip and visibility.
  void updateConnections();
  const QStringList &robotNames() const { return myRobotNames; }

public slots:
  virtual void handleRobotToolkitInitialized(int robotId, const QString &robotName);
  virtual void handleRobotToolkitShutdown(int robotId, const QString &robotName);
  virtual void handleRobotConnectionChanged(int robotId, bool isConnected);

protected:
  QPixmap myPixmap;
  QStringList myRobotNames;
};

#endif // KWESTATUSROBOTCONNECTION_H
