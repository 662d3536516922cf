#ifndef RYQDAYOFWEEKBOX_H
#define RYQDAYOFWEEKBOX_H

#include <QWidget>

class QToolButton;
class RyQContextMenuEventFilter;
class RyQLineEdit;
class RyQPopupMenu;

namespace RyQ {

/// Weekdays numbered as QDate numbers them.
enum DayOfWeek {
  MONDAY = 1,
  TUESDAY = 2,
  WEDNESDAY = 3,
  THURSDAY = 4,
  FRIDAY = 5,
  SATURDAY = 6,
  SUNDAY = 7,
  FIRST_DAY = MONDAY,
  LAST_DAY = SUNDAY
};

} // namespace RyQ

/// A compact chooser of one weekday: a left arrow, a read-only field with
/// the day's full name and a right arrow.  The arrows step through the
/// week and wrap around; a click (either button) on the name opens a menu
/// of all seven days, Sunday first.  Every change of day is announced by
/// dayChanged(int), also the one the constructor makes.
class RyQDayOfWeekBox : public QWidget
{
  Q_OBJECT
public:
  RyQDayOfWeekBox(RyQ::DayOfWeek initialDay, QWidget *parent = nullptr,
                  const char *name = nullptr);
  ~RyQDayOfWeekBox() override;

  RyQ::DayOfWeek day() const { return myDay; }
  /// The menu of the seven days; each action's data is its day number.
  RyQPopupMenu *popupMenu() const { return myPopup; }
  RyQLineEdit *dayEdit() const { return myDayEdit; }
  QToolButton *leftButton() const { return myLeftButton; }
  QToolButton *rightButton() const { return myRightButton; }

public slots:
  virtual void setDay(RyQ::DayOfWeek day);
  virtual void handlePopupActivated(int id);
  virtual void handleLeftButtonClicked();
  virtual void handleRightButtonClicked();

signals:
  void dayChanged(int day);

protected:
  RyQ::DayOfWeek myDay;
  QToolButton *myLeftButton;
  RyQLineEdit *myDayEdit;
  QToolButton *myRightButton;
  RyQPopupMenu *myPopup;
};

#endif
