#ifndef RYQCALENDARDAY_H
#define RYQCALENDARDAY_H

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

class RyQCalendarDayItem;
class RyQCalendarDayView;
class RyQHasSchedTime;

/// The blocks of a day in their order: by top, then the taller first, then
/// a fixed order of the two blocks.
class RyQCalendarDayItemList : public QList<RyQCalendarDayItem *>
{
public:
  /// Negative, 0 or positive as a sorts before, with or after b.
  static int compareItems(RyQCalendarDayItem *a, RyQCalendarDayItem *b);
  void sort();
  /// The position at which item keeps the list sorted.
  int sortedIndex(RyQCalendarDayItem *item) const;
};

/// One day of a schedule as a column of hour rows with a time-label column
/// on the left, and the day's schedule items as blocks over the rows.  It
/// converts between times and heights, owns the blocks (recycling removed
/// ones through pools by kind), keeps them sorted, cascades overlapping
/// blocks 25 pixels to the right and keeps at most one block selected.
/// Without a start date the day is a clock face that starts at the start's
/// time of day; with one it shows real date-times from that moment.
class RyQCalendarDay : public QWidget
{
  Q_OBJECT
public:
  static constexpr int HOURS_PER_DAY = 24;

  RyQCalendarDay(RyQCalendarDayView *view, QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQCalendarDay() override;

  virtual RyQCalendarDayView *calendarDayView();
  virtual int labelWidth();
  virtual QDateTime startTime();
  virtual QDateTime timeForY(int y);
  virtual int yForTime(const QDateTime &time);
  /// The time of day at y (what a dropped or moved block starts at).
  QTime timeAt(int y) { return timeForY(y).time(); }
  virtual RyQCalendarDayItem *itemAt(int y);
  virtual RyQCalendarDayItem *itemAtTime(const QDateTime &time);
  virtual RyQCalendarDayItem *findItem(RyQHasSchedTime *schedInfo);
  virtual RyQCalendarDayItem *addItem(RyQHasSchedTime *schedInfo);
  virtual bool removeItem(RyQCalendarDayItem *item);
  virtual void clearItems();
  virtual void setItemSelected(RyQCalendarDayItem *item, bool isSelected);
  virtual void clearSelection();
  virtual void setStartTime(const QDateTime &time);
  virtual void setHours(int hours);
  virtual void setScheduleData(QObject *schedule);
  virtual QObject *scheduleData();
  virtual void setLayoutDeferred(bool isDeferred);
  virtual void insertItem(RyQCalendarDayItem *item);
  virtual RyQCalendarDayItem *takePooledItem(int kind);
  /// Called last by every paint; draws nothing here.
  virtual void drawExtra(QPainter *painter);

  RyQCalendarDayItem *selectedItem() const { return mySelectedItem; }
  const RyQCalendarDayItemList &items() const { return myItems; }
  int hours() const { return myHours; }
  int pixelsPerHour() const { return myPixelsPerHour; }
  double pixelsPerMinute() const { return myPixelsPerHour / 60.0; }
  void setPixelsPerHour(int pixelsPerHour);
  bool isLayoutDeferred() const { return myIsLayoutDeferred; }
  /// The overlap layout: sorts, stacks later blocks over earlier ones and
  /// indents a block that starts inside an earlier one.
  void layoutItems();

public slots:
  virtual void handleItemSelectionChanged(bool isSelected);

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

  /// A new block of a kind, a child of the day.
  virtual RyQCalendarDayItem *createItem(int kind);

  RyQCalendarDayView *myCalendarDayView;
  QPointer<QObject> myScheduleDataPtr;
  QColor myLabelBackground;
  QColor myLineColor;
  QColor myNoonLabelColor;
  int myLabelWidth = 0;
  int myFontHeight = 0;
  RyQCalendarDayItemList myItems;
  RyQCalendarDayItem *mySelectedItem = nullptr;
  bool myIsLayoutDeferred = false;
  QMap<int, QList<RyQCalendarDayItem *>> myItemPools;
  QDateTime myStartTime;
  int myHours = HOURS_PER_DAY;
  int myPixelsPerHour = 64;
};

#endif
