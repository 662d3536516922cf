/*
 * Declares a widget that shows one schedule at a time out of one of a map's task lists, together
 * with the controls that act on it. The constructor's index says which list the page stands for,
 * while setMapData and setTaskList replace the data behind it. User input and changes to the lists
 * come in through the slots, which take names and indexes rather than task pointers. The map, list
 * and undo stack are watched but not owned, so the page has to cope with each of them going away.
 */
#ifndef KWESCHEDULEVIEW_H
#define KWESCHEDULEVIEW_H

#include <QPointer>
#include <QWidget>

// Forward declarations are enough here because only pointers to these types appear. A source that
// reads one of the QPointer members needs the full header of its type, since QPointer casts from
// QObject.
class KwECalendarDayView;
class KwEEditMapWindow;
class KwEScheduleLoadDialog;
class KwEScheduleMakeCurrentDialog;
class KwEScheduleSaveDialog;
class KwEUndoStack;
class RyQComboBox;
class RyQDayOfWeekBox;
class RyQLabel;
class RyQMapData;
class RyQPopupMenu;
class RyQPushButton;
class RyQScheduleData;
class RyQTaskListData;

/// One page of the schedule builder: one of the map's schedule lists
/// (daily, holidays or saved), a chooser of the schedule shown (a weekday,
/// or a named schedule), its calendar, and the buttons and menu that
/// create, save, load, make current, rename, re-date, duplicate and cut
/// whole schedules.  Every change is an undo step on the window's stack.
class KwEScheduleView : public QWidget
{
  Q_OBJECT
public:
  // The values are written out because handleSchedulePopupActivated receives a plain int, which is
  // matched by number and not by the order of the menu's entries.
  enum MenuId { CHANGE_DATE_ID = 0, RENAME_ID = 1, DUPLICATE_ID = 2, CUT_ID = 3 };

  KwEScheduleView(int taskListIndex, RyQMapData *mapData, KwEEditMapWindow *editWindow,
                  KwEUndoStack *undoStack, QWidget *parent = nullptr, const char *name = nullptr);
  ~KwEScheduleView() override;

  int taskListIndex() const { return myTaskListIndex; }
  KwECalendarDayView *calendarDayView() const { return myCalendarDayView; }
  virtual void setMapData(RyQMapData *mapData);
  virtual void setTaskList(RyQTaskListData *list);
  virtual void setEditable(bool isEditable);
  virtual QString currentScheduleName();
  virtual void refreshScheduleComboBox();
  virtual void updateDateLabel(RyQScheduleData *schedule);
  virtual void updateButtons();
  // Both arguments have the same type, so swapping source and target would still compile.
  virtual void copyScheduleItems(RyQTaskListData *source, RyQTaskListData *target);
  virtual void saveScheduleAs(const QString &title, int targetIndex, bool isDuplicate);
  virtual void renameSchedule(const QString &title, bool isChangeDate);
  virtual KwEScheduleSaveDialog *saveDialog();

  RyQDayOfWeekBox *dayOfWeekBox() const { return myDayOfWeekBox; }
  RyQComboBox *scheduleComboBox() const { return myScheduleComboBox; }
  RyQPopupMenu *schedulePopup() const { return mySchedulePopup; }
  RyQLabel *dateLabel() const { return myDateLabel; }
  RyQPushButton *loadButton() const { return myLoadButton; }
  RyQPushButton *saveButton() const { return mySaveButton; }
  RyQPushButton *newButton() const { return myNewButton; }
  KwEScheduleLoadDialog *loadDialog() const { return myLoadDialog; }
  KwEScheduleMakeCurrentDialog *makeCurrentDialog() const { return myMakeCurrentDialog; }
  /// The schedule shown in the calendar, or null.
  RyQScheduleData *shownSchedule();

public slots:
  virtual void handleDayChanged(int day);
  virtual void handleScheduleActivated(const QString &name);
  virtual void handleSchedulePopupActivated(int id);
  virtual void handleLoadClicked();
  virtual void handleMakeCurrentClicked();
  virtual void handleSaveClicked();
  virtual void handleNewClicked();
  // The new name comes first and the old one second; both are strings, so the compiler cannot
  // catch a swap.
  virtual void handleTaskNameChanged(const QString &newName, const QString &oldName);
  virtual void handleDateChanged();
  virtual void handleTaskAdded(const QString &listName, const QString &taskName, int index);
  virtual void handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                                       int index);
  virtual void handleSavedScheduleAdded(const QString &listName, const QString &taskName,
                                        int index);
  virtual void handleAboutToRemoveSavedSchedule(const QString &listName, const QString &taskName,
                                                int index);

protected:
  // Calls come in pairs: a begin without its end would leave the macro open on the undo stack.
  void pushMacro(bool isBegin, const QString &text);
  /// Makes the combo box's text current (or the first entry) and shows it.
  void selectScheduleName(const QString &name, const QString &fallback);
  void disconnectShownSchedule();

  // Unlike the QPointer members below, this one does not turn null by itself when the window is
  // destroyed.
  KwEEditMapWindow *myEditWindow;
  int myTaskListIndex;
  // QPointer turns null when its object is deleted, so test these three before each use.
  QPointer<RyQMapData> myMapDataPtr;
  QPointer<RyQTaskListData> myTaskListDataPtr;
  QPointer<KwEUndoStack> myUndoStackPtr;
  bool myIsEditable = true;
  // The child widgets and dialogs start as null, so code that runs early must allow for that.
  QWidget *myTopBox = nullptr;
  RyQDayOfWeekBox *myDayOfWeekBox = nullptr;
  RyQComboBox *myScheduleComboBox = nullptr;
  RyQPopupMenu *mySchedulePopup = nullptr;
  RyQLabel *myDateLabel = nullptr;
  KwECalendarDayView *myCalendarDayView = nullptr;
  QWidget *myButtonBox = nullptr;
  RyQPushButton *myLoadButton = nullptr;
  RyQPushButton *mySaveButton = nullptr;
  RyQPushButton *myNewButton = nullptr;
  KwEScheduleLoadDialog *myLoadDialog = nullptr;
  KwEScheduleMakeCurrentDialog *myMakeCurrentDialog = nullptr;
  KwEScheduleSaveDialog *mySaveDialog = nullptr;
  // Held as a plain QObject, which is all that disconnecting signals needs, and cleared by Qt if
  // the schedule is deleted first.
  QPointer<QObject> myConnectedSchedule;
};

#endif
