#ifndef RYQTASKITEM_H
#define RYQTASKITEM_H

#include <QObject>
#include <QTreeWidgetItem>

#include "RyQHasTaskDepth.h"

class RyQTaskData;
class RyQTaskListView;

/// The row of one task in a task list view.  It shows the task's display
/// name (or, for rows inside other tasks, the name with the parameter
/// values), follows renames and parameter changes, and is drawn grey when
/// the view's target task does not accept it or the task is inactive or
/// too deep, bold when it is an open top-level row with task lists, and
/// struck through when the task is invalid.  Subclasses fill their child
/// rows from the task's own task lists.
///
/// The row's type() is its kind: plain task 3450, goal 3451, macro 3452,
/// object task 3541; list rows are 3470 (a goal's list) and 3542 (an
/// object's list).
class RyQTaskItem : public QObject, public QTreeWidgetItem, public RyQHasTaskDepth
{
  Q_OBJECT

public:
  enum
  {
    RTTI = 3450,
    GOAL_RTTI = 3451,
    MACRO_RTTI = 3452,
    COORD_RTTI = 3541,
    GOAL_LIST_RTTI = 3470,
    COORD_LIST_RTTI = 3542
  };
  /// A top-level row, put first in the view.
  RyQTaskItem(RyQTaskListView *view, RyQTaskData *task, bool showSummary, int rtti = RTTI);
  /// A child row, put first under the parent.
  RyQTaskItem(QTreeWidgetItem *parent, RyQTaskData *task, bool showSummary, int rtti = RTTI);
  ~RyQTaskItem() override;

  /// Whether the row type is one of the four task row kinds.
  static bool isTaskRow(const QTreeWidgetItem *item);
  /// The row as a task row, or null.
  static RyQTaskItem *toTaskItem(QTreeWidgetItem *item);

  virtual RyQTaskData *task() const;
  int rtti() const { return type(); }
  int taskDepth() const override;
  virtual void setBaseDepth(int depth);
  /// False draws the row grey.
  virtual void setAccepted(bool isAccepted);
  bool isAccepted() const { return myIsAccepted; }
  /// Builds the child rows; none for a plain task.
  virtual void createChildren();
  /// Opens the in-place name editor (only where the row is editable).
  virtual void startRename(int column);
  virtual bool isRenaming() const { return myIsRenaming; }
  /// The index-th child row, null out of range.
  virtual QTreeWidgetItem *childAt(int index);
  /// Opens or closes the row, building children on first opening.
  virtual void setOpen(bool isOpen);
  /// Writes the task's text into the row; whether it changed.
  virtual bool updateText();
  /// Closing the name editor with Escape.
  virtual void cancelRename(int column);
  /// Closing the name editor with the text; asks the view to accept it.
  virtual void okRename(int column, const QString &text);
  virtual RyQTaskListView *taskListView() const;
  /// Whether the row has a view with a task list.
  virtual bool checkTask() const;
  /// Called by the view when its editor opens for this row.
  void setRenaming(bool isRenaming) { myIsRenaming = isRenaming; }

  QVariant data(int column, int role) const override;
  bool operator<(const QTreeWidgetItem &other) const override;

  /// Whether the rows under the parent keep the order of their list when
  /// the view sorts: under a task whose first list is ordered (a route's
  /// or macro's steps, a goal's lists) and under a list row.  Such rows
  /// compare as equal, and the view's stable sort leaves them in place.
  static bool isInListOrder(const QTreeWidgetItem *parent);

public slots:
  virtual void handleTaskNameChanged(const QString &name);
  virtual void handleTaskParamsChanged();

protected:
  void init(RyQTaskData *task);

  mutable RyQTaskListView *myTaskListView = nullptr;
  RyQTaskData *myTask = nullptr;
  bool myIsShowingSummary = false;
  int myBaseDepth = 0;
  bool myIsAccepted = true;
  bool myIsRenaming = false;
  bool myIsInOkRename = false;
};

#endif // RYQTASKITEM_H
