#ifndef RYQTASKLISTVIEW_H
#define RYQTASKLISTVIEW_H

#include <QList>
#include <QPointer>
#include <QTreeWidget>

class RyQMapData;
class RyQTaskData;
class RyQTaskItem;
class RyQTaskListData;

/// A tree of one task list: one top-level row per task (the row classes of
/// RyQTaskItem), with the tasks' own lists underneath.  The view follows
/// the list's additions and removals, keeps the rows in list order for an
/// ordered list and sorts them otherwise, lets rows be renamed in place
/// when renaming is enabled (the editor never accepts '#', ';', '%' or
/// '"' in a name), greys rows that a target task would not accept, and
/// reports changes of the selection through one deferred
/// deferredSelectionChanged() per burst of changes.
///
/// Subclasses refine the hooks: acceptRename, handleItemRenamed,
/// handleGoalTaskListOnChanged, handleTaskAdded, handleAboutToRemoveTask
/// and itemRemoved.
class RyQTaskListView : public QTreeWidget
{
  Q_OBJECT

public:
  /// Signal id of the deferred selection report.
  static constexpr unsigned int DEFERRED_UPDATE_SIGNAL_ID = 79381;
  /// The rows below this Qt depth are not built for macros that contain
  /// themselves.
  static constexpr int MAX_MACRO_NESTING = 8;

  RyQTaskListView(RyQMapData *mapData, QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQTaskListView() override;

  virtual void setTaskList(RyQTaskListData *taskList);
  virtual RyQTaskListData *taskList() const;
  virtual void setMapData(RyQMapData *mapData);
  virtual RyQMapData *mapData() const;
  /// Makes the row of the task under parent (top level for null), first
  /// among its siblings; null for no task or a goal task without a goal in
  /// a view without renaming.  Flags 0 take the default item flags.
  virtual RyQTaskItem *createItem(RyQTaskData *task, QTreeWidgetItem *parent, int itemFlags);
  virtual RyQTaskItem *lastCreatedItem() const;
  /// The most characters the name of the task's row may have (the
  /// renaming field takes no more); -1 for no limit.  A null task asks
  /// for the rows of the view's list.
  virtual int maxNameLength(RyQTaskData *) const { return -1; }
  virtual bool isRenameEnabled() const;
  virtual void setRenameEnabled(bool isEnabled);
  virtual int maxDepth() const;
  virtual void setMaxDepth(int depth);
  virtual bool isShowingInvalidTasks() const;
  void setShowingInvalidTasks(bool isShowing);
  /// Rows whose task the target does not accept are drawn grey; null
  /// clears the marks.
  virtual void setTargetTask(RyQTaskData *target);
  RyQTaskData *targetTask() const { return myTargetTask; }
  virtual void setDefaultItemFlags(int flags);
  virtual int defaultItemFlags() const;
  virtual RyQTaskItem *findTopLevelItem(RyQTaskData *task);
  virtual QTreeWidgetItem *topLevelItemAt(int index);
  virtual QTreeWidgetItem *childAt(QTreeWidgetItem *item, int index);
  virtual bool isRenaming() const;
  virtual void setRenaming(bool isRenaming);
  /// Whether a name typed into a row's editor may be taken; true here.
  virtual bool acceptRename(QTreeWidgetItem *item, const QString &text);
  virtual bool userFlag() const;
  /// While set, every row made is selected.
  void setUserFlag(bool isSet);
  virtual int taskDepthOf(QTreeWidgetItem *item) const;
  virtual QTreeWidgetItem *previousSibling(QTreeWidgetItem *item);
  virtual QTreeWidgetItem *lastChild(QTreeWidgetItem *item);
  virtual int indexOf(QTreeWidgetItem *item) const;
  /// The list a macro row, goal list row or object list row stands for.
  virtual RyQTaskListData *taskListOf(QTreeWidgetItem *item);
  /// Bookkeeping for a row that leaves the view.
  virtual void itemRemoved(QTreeWidgetItem *item);
  /// Posts the deferred selection report (at most one pending).
  virtual void scheduleUpdate();
  /// Takes the row (and its children) out of the view and deletes it.
  void deleteItem(QTreeWidgetItem *item);
  /// Moves item to stand right after after (first among its siblings for
  /// null); both must have the same parent.
  void moveItemAfter(QTreeWidgetItem *item, QTreeWidgetItem *after);
  /// Opens or closes a row, building a task row's children on first
  /// opening.
  void setItemOpen(QTreeWidgetItem *item, bool isOpen);
  /// Row depth in the tree (0 at the top level).
  static int depthOf(const QTreeWidgetItem *item);
  /// The top-level row above the row (the row itself at the top level).
  static QTreeWidgetItem *topAncestorOf(QTreeWidgetItem *item);
  /// The row whose name editor is open, or null.
  RyQTaskItem *renamingItem() const;
  /// Whether the row is the one a person would see as drawn grey.
  bool isItemDeep(const RyQTaskItem *item) const;
  /// Opens the in-place editor of the row's name.
  void editItemName(RyQTaskItem *item);

signals:
  void itemRenameCancelled(QTreeWidgetItem *item, int column);
  /// A name was typed and taken (after acceptRename).
  void itemRenamed(QTreeWidgetItem *item, int column, const QString &text);
  /// One report per burst of selection changes and row removals.
  void deferredSelectionChanged();

public slots:
  void clear();
  virtual void handleTaskAdded(const QString &listName, const QString &taskName, int taskIndex);
  virtual void handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                                       int taskIndex);
  virtual void handleItemRenamed(QTreeWidgetItem *item, int column, const QString &text);
  virtual void handleGoalTaskListOnChanged(int listIndex, bool isOn);

protected:
  void customEvent(QEvent *event) override;
  void commitData(QWidget *editor) override;
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
  /// Sorts the top-level rows unless the list is ordered.
  void sortRows();

  QPointer<RyQTaskListData> myTaskListPtr;
  QPointer<RyQMapData> myMapDataPtr;
  RyQTaskItem *myLastCreatedItem = nullptr;
  QList<RyQTaskItem *> myTopLevelItems;
  bool myIsRenameEnabled = false;
  RyQTaskData *myTargetTask = nullptr;
  int myMaxDepth = 0;
  int myDefaultItemFlags = 8;
  bool myIsUpdatePending = false;
  bool myUserFlag = false;
  bool myIsShowingInvalidTasks = true;
  bool myIsMarkingTargets = false;
  bool myIsRenaming = false;

private:
  void forgetItem(QTreeWidgetItem *item);
  /// The row being renamed and the editor of that rename; only that
  /// editor's commit names the row and only its close without a commit
  /// cancels the rename.
  QPointer<RyQTaskItem> myRenameItem;
  QPointer<QWidget> myRenameEditor;
  /// Set while a committed name is taken or refused.
  bool myIsTakingName = false;
};

#endif // RYQTASKLISTVIEW_H
