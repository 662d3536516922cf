#ifndef KWEPANESCHEDULES_H
#define KWEPANESCHEDULES_H

#include <QPixmap>
#include <QPointer>

#include "KwEMainSplitterPane.h"

class QToolButton;
class KwEEditMapWindow;
class KwETabWidget;
class KwESchedInfoEditDialog;
class KwEScheduleView;
class KwETaskListView;
class KwEUndoStack;
class RyQCalendarDayView;
class RyQMapData;

/// The schedule builder: the map's routes and other schedulable items as
/// source lists on the left, its daily, holiday and saved schedules as
/// schedule pages on the right, and an arrow that adds the selected source
/// items to the shown schedule (or to the selected route group).  Items
/// can also be dragged from the source lists onto a calendar.  For a map
/// of a robot whose server runs schedules, a last page "Robot" shows, read
/// only, the schedule that the robot is running now.
class KwEPaneSchedules : public KwEMainSplitterPane
{
  Q_OBJECT
public:
  KwEPaneSchedules(KwEEditMapWindow *mapWindow, KwEUndoStack *undoStack, QWidget *parent = nullptr,
                   const char *name = "Schedule Pane");
  ~KwEPaneSchedules() override;

  virtual KwETaskListView *addSourceTab(KwETabWidget *tabParent, const QString &title,
                                        int listIndex, bool isEditable, int editableDepth,
                                        int goalItemOptions);
  virtual void addScheduleTab(KwETabWidget *tabParent, const QString &title, int listIndex,
                              bool isEditable);
  virtual void setHelpText();

  KwETabWidget *sourceTab() const { return mySourceTab; }
  KwETabWidget *targetTab() const { return myTargetTab; }
  QToolButton *arrowButton() const { return myArrowButton; }
  QToolButton *closeButton() const { return myCloseButton; }
  KwETaskListView *othersListView() const { return myOthersListView; }
  KwESchedInfoEditDialog *schedInfoEditDialog() const { return mySchedInfoEditDialog; }
  /// The page of the robot's running schedule and its calendar; none while
  /// the window's robot is not connected or runs no schedules.
  QWidget *robotSchedulePage() const { return myRobotPage; }
  RyQCalendarDayView *robotCalendar() const;

public slots:
  void setInitialFocus() override;
  virtual void handleMapDataSet();
  virtual void handleMapDataInit();
  virtual void handleSourceCurrentChanged(QWidget *widget);
  virtual void handleTargetCurrentChanged(QWidget *widget);
  virtual void handleSourceDataChanged();
  virtual void handleArrowClicked();
  virtual void handleCloseClicked();
  virtual void handleTaskSelectionChanged();
  virtual void handleCanDrawChanged(bool canDraw);
  virtual void handleRobotToolkitInitialized(int robotId, const QString &robotName);
  virtual void handleRobotToolkitShutdown(int robotId, const QString &robotName);

protected:
  void showEvent(QShowEvent *event) override;
  /// Adds the page of the window's robot's running schedule, once.
  void showRobotSchedule();
  void removeRobotSchedule();

  QPointer<RyQMapData> myMapDataPtr;
  QPointer<KwEUndoStack> myUndoStackPtr;
  KwETabWidget *mySourceTab = nullptr;
  KwETabWidget *myTargetTab = nullptr;
  QToolButton *myArrowButton = nullptr;
  QToolButton *myCloseButton = nullptr;
  KwESchedInfoEditDialog *mySchedInfoEditDialog = nullptr;
  QPixmap myFixedDurationPixmap;
  KwETaskListView *myOthersListView = nullptr;
  QPointer<QWidget> myRobotPage;
  QPointer<RyQCalendarDayView> myRobotCalendar;
  int myRobotScheduleId = 0;
};

#endif
