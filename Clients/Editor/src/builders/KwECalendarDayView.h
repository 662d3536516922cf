#ifndef KWECALENDARDAYVIEW_H
#define KWECALENDARDAYVIEW_H

#include <QDateTime>
#include <QPointer>

#include "RyQCalendarDayView.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QListWidgetItem;
class KwECalendarDayDragWidget;
class KwEEditMapWindow;
class KwESchedInfoEditDialog;
class KwEUndoStack;
class RyQContextMenuEventFilter;
class RyQMapData;
class RyQPopupMenu;
class RyQTaskData;
class RyQTaskListData;

/// The editor's editable calendar of one schedule.  Every gesture on it is
/// an undo step on the edit window's stack: moving and stretching blocks
/// (snapped to quarter hours), dropping routes and tasks on the day or
/// into a route group, editing, duplicating and cutting blocks, reordering
/// and cutting the routes of a group, and clearing the whole schedule.
class KwECalendarDayView : public RyQCalendarDayView
{
  Q_OBJECT
public:
  /// Menu ids, kept as the data of the menus' actions.
  enum MenuId {
    EDIT_ID = 101,
    DUPLICATE_ID = 102,
    CUT_ID = 103,
    MOVE_UP_ID = 104,
    MOVE_DOWN_ID = 105,
    CLEAR_ID = 201
  };

  KwECalendarDayView(KwEEditMapWindow *editWindow, RyQMapData *mapData, KwEUndoStack *undoStack,
                     QWidget *parent = nullptr, const char *name = nullptr);
  ~KwECalendarDayView() override;

  virtual void setMapData(RyQMapData *mapData);
  void setEditable(bool isEditable) override;
  RyQCalendarDayItem *addItem(RyQHasSchedTime *schedInfo) override;
  /// A new schedule item for a dropped or added task at a time, or null:
  /// a route becomes a scheduled route (a route reference in a group), a
  /// route group a new group of the same kind, a task of the schedule task
  /// list a scheduled task.
  virtual RyQTaskData *createSchedItem(RyQTaskData *task, const QDateTime &time,
                                       RyQTaskListData *targetList, bool isTopLevel);
  /// Where new entries go: the selected route group's list, else the
  /// shown schedule's items.
  virtual RyQTaskListData *targetTaskList();
  /// Runs the item edit dialog; 1 at once for something that is no
  /// schedule item, else the dialog's result.
  virtual int editSchedItem(RyQTaskData *task);

  KwECalendarDayDragWidget *dragWidget();
  void showDragIndicator(const QPoint &pos);
  bool checkDrag(QDropEvent *event);
  static QObject *findSplitterPane(QObject *object);

  RyQPopupMenu *popupMenu() const { return myPopup; }
  RyQPopupMenu *itemPopupMenu() const { return myItemPopup; }
  RyQPopupMenu *groupPopupMenu() const { return myGroupPopup; }
  KwESchedInfoEditDialog *schedInfoEditDialog() const { return mySchedInfoEditDialog; }

  /// Runs the drop handling on an event (the view's own drop handler and
  /// tests).
  void handleDrop(QDropEvent *event);

public slots:
  virtual void handleItemMoved(int x, int y);
  virtual void handleItemResized(int width, int height);
  virtual void handleItemPopupAboutToShow();
  virtual void handleItemPopupActivated(int id);
  virtual void handlePopupActivated(int id);
  virtual void handleItemDoubleClicked();
  virtual void handleGroupContextMenuRequested(QListWidgetItem *item, const QPoint &pos);
  virtual void handleGroupPopupActivated(int id);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

  /// The block that sent the signal being handled, with its item, when
  /// the view can push commands; else null after the report.
  RyQCalendarDayItem *senderItem();
  /// The block under a point of the day (a child walked up to its block).
  RyQCalendarDayItem *itemAtPoint(const QPoint &dayPos);
  void pushMacro(bool isBegin, const QString &text);
  /// Adds dropped tasks at a point of the day, as Part of one drop.
  void dropTasks(const QList<RyQTaskData *> &tasks, const QPoint &dayPos);

  KwEEditMapWindow *myEditWindow;
  QPointer<RyQMapData> myMapDataPtr;
  QPointer<KwEUndoStack> myUndoStackPtr;
  KwECalendarDayDragWidget *myDragWidget = nullptr;
  RyQPopupMenu *myPopup;
  RyQContextMenuEventFilter *myPopupFilter;
  RyQPopupMenu *myItemPopup;
  RyQContextMenuEventFilter *myItemPopupFilter;
  RyQPopupMenu *myGroupPopup;
  KwESchedInfoEditDialog *mySchedInfoEditDialog = nullptr;
};

#endif
