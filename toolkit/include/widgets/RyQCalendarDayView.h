#ifndef RYQCALENDARDAYVIEW_H
#define RYQCALENDARDAYVIEW_H

#include <QPointer>

#include "RyQScrollView.h"

class RyQCalendarDay;
class RyQCalendarDayItem;
class RyQHasSchedTime;

/// The scroll view around one calendar day.  Given a schedule (whose task
/// list 0 holds the schedule items) it makes a block for every item,
/// follows the list's additions and removals, moves the selection with Up
/// and Down, enters a route group's list with Right, and offers the
/// quarter-hour snapping that blocks use while dragged.  The editor
/// derives its editable calendar from it.
class RyQCalendarDayView : public RyQScrollView
{
  Q_OBJECT
public:
  /// With isCreateDay false the view has no day, and every operation that
  /// needs one reports it.
  RyQCalendarDayView(QWidget *parent = nullptr, const char *name = nullptr,
                     bool isCreateDay = true);
  ~RyQCalendarDayView() override;

  virtual void setScheduleData(QObject *schedule);
  virtual QObject *scheduleData();
  /// Blocks added later take the flag; blocks shown keep theirs.
  virtual void setEditable(bool isEditable);
  virtual RyQCalendarDayItem *addItem(RyQHasSchedTime *schedInfo);
  virtual bool removeItem(RyQCalendarDayItem *item);
  virtual void clearItems();
  /// x when it lies right of the time labels, else just right of them.
  virtual int clampItemX(int x);
  /// The y of the quarter hour nearest to the time at y (a negative y is
  /// taken by its size and keeps its sign).  A date-based day does not
  /// snap.
  virtual int roundToQuarterHour(int y);
  int limitToItemColumn(int x) { return clampItemX(x); }

  RyQCalendarDay *calendarDay() const { return myCalendarDay; }
  bool isEditable() const { return myIsEditable; }

public slots:
  virtual void handleTaskAdded(const QString &listName, const QString &taskName, int taskIndex);
  virtual void handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                                       int taskIndex);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool focusNextPrevChild(bool next) override;
  /// Moves the selection to target, focuses it and scrolls it into view.
  void selectByKey(RyQCalendarDayItem *target);
  /// Fits the day to the viewport's width.
  void fitDayWidth();

  QPointer<QObject> myScheduleDataPtr;
  RyQCalendarDay *myCalendarDay = nullptr;
  bool myIsEditable = false;
};

#endif
