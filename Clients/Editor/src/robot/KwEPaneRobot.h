#ifndef KWEPANEROBOT_H
#define KWEPANEROBOT_H

#include <QMap>
#include <QPointer>

#include "KwEMainSplitterPane.h"
#include "RyQHasModifiableRobotId.h"

class QStackedWidget;

/// The robot pane of a map window: it shows the mini robot monitor
/// (KwEMiniScoutview) of the robot the window works with, at most one,
/// and replaces it when the window ties itself to another robot.
class KwEPaneRobot : public KwEMainSplitterPane, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  KwEPaneRobot(int robotId, QWidget *editWindow, QObject *undoStack, QObject *mainWindowPrefs,
               QWidget *parent = nullptr, const char *name = "Map Pane");
  ~KwEPaneRobot() override;

  int robotId() override;
  /// The monitor shown, or none.
  QWidget *monitor();

public slots:
  void setRobotId(int robotId) override;
  void setInitialFocus() override;
  virtual void setListening(bool isListening);

protected:
  int myRobotId = 0;
  QPointer<QObject> myUndoStack;
  QPointer<QObject> myMainWindowPrefs;
  QStackedWidget *myWidgetStack = nullptr;
  /// The stack's widgets by robot id.
  QMap<int, QPointer<QWidget>> myMonitors;
};

#endif // KWEPANEROBOT_H
