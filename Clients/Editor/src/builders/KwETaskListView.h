#ifndef KWETASKLISTVIEW_H
#define KWETASKLISTVIEW_H

#include <QList>
#include <QPointer>

#include "RyQTaskListView.h"

class KwEEditMapWindow;
class KwETaskListDragWidget;
class KwETaskParamsEditDialog;
class KwEUndoStack;
class QMimeData;
class RyQPopupMenu;
class RyQTaskDrag;
class RyQTaskItem;

/// The editor's tree of one of a map's task lists (robot tasks, goals,
/// macros, routes, special lists or schedule tasks), read-only as a source
/// list or editable.  Every change goes to the edit window's undo stack:
/// new macros and routes (named in place), renames, duplicates, deletions,
/// insertions by drag and drop or from the route builder, goal-list
/// switches and parameter edits.  The selection is kept to one level of
/// the tree; the context menu offers the edit choices of the clicked row.
///
/// Names and text parameter values must survive the map file's task
/// lines: a name holding '#', ';', '%', '"', a control character or blanks
/// at either end is refused with a message, as the parameter dialog
/// refuses such values (isWritableName, isWritableValue).
class KwETaskListView : public RyQTaskListView
{
  Q_OBJECT

public:
  /// Context menu entry ids.
  enum PopupId
  {
    EDIT_ID = 100,
    DESCRIPTION_ID = 101,
    PROPERTIES_ID = 102,
    RENAME_ID = 103,
    CUT_ID = 104,
    FIND_ON_MAP_ID = 105,
    SWITCH_TO_EDIT_ID = 106,
    DUPLICATE_ID = 107,
    NEW_ID = 108
  };

  KwETaskListView(KwEEditMapWindow *mapWindow, RyQMapData *mapData, KwEUndoStack *undoStack,
                  QWidget *parent = nullptr, const char *name = nullptr);
  ~KwETaskListView() override;

  /// Whether a name can be written to the map file and read back as it
  /// is (RyQMapFileText, and no #, ; or %), at most maxLength characters
  /// long when that is not negative; when not, *reason (if given) says
  /// why.
  static bool isWritableName(const QString &name, QString *reason = nullptr,
                             int maxLength = -1);
  /// The same for a text parameter value (which may be empty and hold
  /// #, ; and %).
  static bool isWritableValue(const QString &value, QString *reason = nullptr,
                              int maxLength = -1);
  /// The most characters the task's name may have: for a map object's row
  /// what its line in the map file leaves with its description, else the
  /// room of its list's line (RyQMapFileText), for a null task of the
  /// view's list; -1 where there is none.
  int maxNameLength(RyQTaskData *task) const override;

  // The base's editing switches under the names this view's owners use.
  void setEditable(bool isEditable);
  bool isEditable() const { return isRenameEnabled(); }
  void setEditableDepth(int depth) { setMaxDepth(depth); }
  int editableDepth() const { return maxDepth(); }
  void setGoalItemOptions(int options) { setDefaultItemFlags(options == 0 ? 8 : options); }

  virtual bool isSelectionEmpty() const;
  virtual bool isSelectionInsertable() const;
  virtual int taskListIndex() const;
  virtual void setTaskListIndex(int index);
  virtual bool isNestedDragEnabled() const;
  virtual void setNestedDragEnabled(bool isEnabled);
  /// Adds the tasks (taken over) after the row, as one undo step named
  /// description; with move, the dragged rows' tasks are removed after.
  /// Whether the tasks were inserted.
  virtual bool insertTasks(const QList<RyQTaskData *> &tasks, QTreeWidgetItem *after,
                           const QString &description, bool isMove);
  /// A new macro or route, named in place.
  virtual void newTask();
  virtual void beginNewTaskMacro();
  /// Opens the parameter dialog for the task; whether it was accepted.
  virtual bool editTaskParams(RyQTaskData *task, bool isEdit);
  virtual void deleteSelected();
  virtual void duplicateSelected();
  virtual KwETaskListDragWidget *dragWidget();
  virtual void showDropIndicator(const QPoint &pos);
  virtual void clearDropState();
  virtual void switchToEdit();
  static QString classesText(const QStringList &classes);
  static QWidget *findPane(QObject *object);

  QList<RyQTaskItem *> selectedTaskItems() const { return mySelectedItems; }
  int selectionDepth() const { return mySelectionDepth; }
  void updateAcceptDrops();
  /// The drag of the selected rows' tasks, or null when they cannot be
  /// dragged; mode gets the drop actions the drag offers.
  RyQTaskDrag *dragObject(Qt::DropActions *mode);
  /// The menu as last filled (for those who look at its entries).
  RyQPopupMenu *contextMenu() const { return myPopupMenu; }
  KwETaskParamsEditDialog *paramsDialog() const { return myParamsDialog; }
  QTreeWidgetItem *dropTarget() const { return myDropTarget; }
  bool isDropAbove() const { return myIsDropAbove; }

  // The overrides of the base's hooks.
  bool acceptRename(QTreeWidgetItem *item, const QString &text) override;
  void itemRemoved(QTreeWidgetItem *item) override;
  /// Same as acceptRename: whether the row may take the name.
  virtual bool validateRename(QTreeWidgetItem *item, const QString &text);

signals:
  void taskSelectionChanged();
  void switchTo(int listIndex, const QString &taskName, int subIndex, int rowIndex);

public slots:
  void clear();
  void handleTaskAdded(const QString &listName, const QString &taskName, int taskIndex) override;
  void handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                               int taskIndex) override;
  void handleItemRenamed(QTreeWidgetItem *item, int column, const QString &text) override;
  void handleGoalTaskListOnChanged(int listIndex, bool isOn) override;
  virtual void handleDoubleClicked(QTreeWidgetItem *item, const QPoint &pos, int column);
  virtual void handleSpacePressed(QTreeWidgetItem *item);
  virtual void handleContextMenuRequested(QTreeWidgetItem *item, const QPoint &pos, int column);
  virtual void handleItemRenameCancelled(QTreeWidgetItem *item, int column);
  virtual void handleSelectionChanged();
  virtual void handlePopupActivated(int id);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  virtual void handleDragMove(QDragMoveEvent *event);

private:
  void forgetRows(QTreeWidgetItem *item);
  /// Rows of the selection that duplicate and delete work on.
  QList<RyQTaskItem *> editCandidates() const;
  /// Where tasks inserted after the row go.
  bool findReceiver(QTreeWidgetItem *after, RyQTaskListData **list, int *index,
                    QTreeWidgetItem **receivingRow, RyQTaskData **rootTask);
  /// Whether putting task into list would make root reach itself.
  bool wouldLoop(RyQTaskData *task, RyQTaskListData *list, RyQTaskData *root);
  QTreeWidgetItem *climbToEditableDepth(QTreeWidgetItem *item) const;
  /// Pushes the task's insertion before the index (at the end for the
  /// count); whether the list took it.
  bool pushTaskInto(RyQTaskData *task, int index, RyQTaskListData *list);
  /// Rewrites the parameters of the task that refers to reference through
  /// an argument, without that reference.
  void pushParamsWithout(RyQTaskData *reference);
  /// Shows the warning that a name cannot be taken; restarts the rename.
  void refuseName(RyQTaskItem *row, const QString &text);
  void findOnMap(RyQTaskData *task);
  void showProperties(RyQTaskData *task);
  void duplicateMacro(RyQTaskData *task);
  /// "Copy of %1", or "Copy (n) of %1" with the first n that list does not
  /// hold yet; with maxLength not negative the name is cut short where the
  /// whole would be longer (its line in the map file holds no more), and
  /// blanks left at the cut taken away.
  static QString copyName(const QString &name, RyQTaskListData *list, int maxLength = -1);
  /// The room of a name in the list's line of the map file
  /// (RyQMapFileText); -1 for a list without one.
  int maxNameLengthOf(RyQTaskListData *list) const;
  bool isInactiveType(RyQTaskData *task) const;

  int myTaskListIndex = -1;
  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<KwEUndoStack> myUndoStackPtr;
  RyQPopupMenu *myPopupMenu = nullptr;
  RyQTaskItem *myTaskItemOnPopup = nullptr;
  KwETaskParamsEditDialog *myParamsDialog = nullptr;
  bool myIsNestedDragEnabled = true;
  KwETaskListDragWidget *myDragWidget = nullptr;
  QTreeWidgetItem *myDragStartItem = nullptr;
  QTreeWidgetItem *myDropTarget = nullptr;
  bool myIsDropAbove = false;
  QList<RyQTaskItem *> mySelectedItems;
  int mySelectionDepth = -1;
  int myNewNameCounter = 0;
  bool myIsUpdatingSelection = false;
  bool myIsNewMacroStarted = false;
};

#endif // KWETASKLISTVIEW_H
