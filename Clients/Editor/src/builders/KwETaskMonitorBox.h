#ifndef KWETASKMONITORBOX_H
#define KWETASKMONITORBOX_H

#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class KwEEditMapWindow;
class KwEPaneRoutes;
class KwETaskMonitor;
class KwETaskMonitorRobot;
class RyQToolButton;

/// "Current Tasks" of the robot pane: one row per task monitor (the
/// robot's motion, each camera), each with a button that inserts the
/// monitor's task into the route builder's selected list, and the "New
/// Goal at Robot" button.
class KwETaskMonitorBox : public QWidget
{
  Q_OBJECT

public:
  KwETaskMonitorBox(KwEEditMapWindow *mapWindow, QWidget *parent = nullptr,
                    const char *name = nullptr);
  ~KwETaskMonitorBox() override;

  virtual KwETaskMonitorRobot *addRobotMonitor(int robotId);
  virtual KwETaskMonitor *addCameraMonitor(int robotId, const QString &cameraName);
  virtual void addMakeGoalButton(int robotId);
  virtual void finishLayout();

  const QList<KwETaskMonitor *> &monitors() const { return myMonitors; }
  const QList<RyQToolButton *> &insertButtons() const { return myInsertButtons; }
  RyQToolButton *makeGoalButton() const { return myMakeGoalButton; }

public slots:
  virtual void handleTargetInsertableChanged(bool isInsertable);
  virtual void handleInsertButtonClicked();
  virtual void handleTaskChanged();
  virtual void handleMakeGoalButtonClicked();
  virtual void handlePaneVisibleChanged(int paneId, bool isVisible);

protected:
  void addRow(QWidget *label, KwETaskMonitor *monitor);
  bool isTargetInsertable();

  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<KwEPaneRoutes> myRoutePanePtr;
  QGridLayout *myLayout;
  QList<KwETaskMonitor *> myMonitors;
  QList<RyQToolButton *> myInsertButtons;
  int myMakeGoalRobotId = 0;
  RyQToolButton *myMakeGoalButton = nullptr;
};

#endif // KWETASKMONITORBOX_H
