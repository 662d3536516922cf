#ifndef KWETASKMONITOR_H
#define KWETASKMONITOR_H

#include <QPoint>
#include <QPointer>

#include "RyQLabel.h"

class KwEEditMapWindow;
class RyQTaskData;
class RyQTaskDrag;

/// A one-line label of the robot pane that shows, as a task of the map's
/// robot task list, what the robot is doing now.  The shown task can be
/// dragged into a list of the route builder while that pane is shown.
/// The monitor's tasks are its own copies; they never change the map.
class KwETaskMonitor : public RyQLabel
{
  Q_OBJECT

public:
  KwETaskMonitor(KwEEditMapWindow *mapWindow, QWidget *parent = nullptr,
                 const char *name = nullptr);
  ~KwETaskMonitor() override;

  virtual RyQTaskData *task();
  virtual void setTask(RyQTaskData *task);
  /// A drag carrying the shown task; null without one.
  virtual RyQTaskDrag *dragObject();
  virtual void startDrag();

public slots:
  virtual void handleTaskDataChanged();

signals:
  void taskChanged();

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<RyQTaskData> myTask;
  bool myIsDragArmed = false;
  QPoint myPressPos;
  QPointer<RyQTaskDrag> myDrag;
};

#endif // KWETASKMONITOR_H
