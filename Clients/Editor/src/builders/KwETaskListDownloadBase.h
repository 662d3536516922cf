#ifndef KWETASKLISTDOWNLOADBASE_H
#define KWETASKLISTDOWNLOADBASE_H

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class KwECmdTaskChangeParams;
class KwECommand;
class KwEEditMapWindow;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class RyQMapData;
class RyQPushButton;
class RyQRobotToolkit;
class RyQTaskData;
class RyQTaskListData;

/// What the robot-task and schedule-task download dialogs share: the robot
/// and map they work on, the choice form ("add all" or "replace all"), the
/// comparison of two tasks, the search for the map's tasks that use a task,
/// and the removal of those uses.
///
/// A robot's tasks come from a peer, so each one is checked before a copy
/// goes into the map: a name, class, description or parameter that the
/// map file's info lines could not hold is never downloaded, the map's own
/// task of that name stays as it is, and the user is told which tasks were
/// left out.
class KwETaskListDownloadBase : public QDialog
{
  Q_OBJECT

public:
  ~KwETaskListDownloadBase() override;

  virtual void setMapData(RyQMapData *mapData);
  /// One line per task: five blanks, its display name, a line break.
  virtual QString getTaskNamesText(const QList<RyQTaskData *> &tasks);

  /// A dialog that finished its work while it was made is never shown.
  void setVisible(bool visible) override;
  bool isDone() const { return myIsDone; }

  QLabel *textLabel() const { return myTextLabel; }
  QRadioButton *addAllButton() const { return myAddAllButton; }
  QRadioButton *replaceAllButton() const { return myReplaceAllButton; }
  RyQPushButton *okButton() const { return myOkButton; }
  RyQPushButton *cancelButton() const { return myCancelButton; }
  /// Names of the robot's tasks that were left out as unfit for the map.
  QStringList refusedTaskNames() const { return myRefusedNames; }

  /// Same parameter definitions: both without a list, or lists of the
  /// same length whose parameters have, place by place, the same type and
  /// name.  Values do not count.
  static bool isSameParams(RyQTaskData *first, RyQTaskData *second);
  /// Same classes in any order.
  static bool isSameClasses(RyQTaskData *first, RyQTaskData *second);
  static RyQTaskData *findTaskByName(const QList<RyQTaskData *> &tasks, const QString &name);
  /// Whether the map file can hold the task's name, classes, description
  /// and parameters; the reason when it cannot.
  static bool isWritableTask(RyQTaskData *task, QString *reason);

protected:
  /// A wait cursor for as long as it lives.
  class WaitCursor
  {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
  };

  KwETaskListDownloadBase(const QString &caption, int robotId, RyQTaskListData *robotTasks,
                          KwEEditMapWindow *mapWindow, QWidget *parent, const char *name,
                          bool modal, Qt::WindowFlags flags);
  /// The parent of a box the dialog asks: the dialog once it is shown;
  /// before (a question asked while it is made) the window it opens over,
  /// so that the box opens over the editor, not where a hidden dialog is.
  QWidget *boxParent();

  void showEvent(QShowEvent *event) override;

  /// "this robot", or the name of the robot's toolkit.
  QString robotName();
  /// The robot's toolkit; null when the robot has none (any more).
  RyQRobotToolkit *robotToolkit();
  /// The edit window's name; empty when the window is gone.
  QString mapName();
  QString appName();
  /// The map's task list that the download fills.
  RyQTaskListData *mapTaskList(int index);

  /// Without an open map: says so and marks the dialog done; false then.
  bool checkMapOpen();
  /// When the robot's list or the map went away while the dialog was open
  /// (the robot's connection ended): tells the user the text; true then.
  bool warnIfListGone(const QString &text);

  /// Which of the map's tasks take part in a comparison.
  typedef bool (*TaskFilter)(RyQTaskData *task);
  /// Fills the comparison (a) to (f) from the map's list listIndex and the
  /// robot's list; a map task the filter refuses does not count.  Without
  /// isKeepClassChanges only myIsClassChanged tells that classes differ.
  void compareWithRobot(int listIndex, TaskFilter isCompared, bool isKeepClassChanges);
  /// Which differences the comparison found, as an index into the texts
  /// that tell them: 0 (a), (b) and (c); 1 (a) and (b); 2 (a) and (c);
  /// 3 (b) and (c); 4 (a) alone; 5 (b) alone; 6 (c) alone; 7 classes
  /// only; -1 none.
  int differenceIndex() const;

  /// Before replacing all: the map's lists firstList..lastList that use
  /// tasks the robot does not have (found into users and usedTasks), and
  /// the user's consent to remove those uses.  detailText takes the robot
  /// name and the task names, questionText the detail.  False when the
  /// user declines.
  bool confirmExtraTaskRemoval(int firstList, int lastList, const QString &detailText,
                               const QString &questionText, QList<RyQTaskData *> *users,
                               QList<RyQTaskData *> *usedTasks);
  /// Gives the map's entry the robot task's parameters, as one step.
  KwECmdTaskChangeParams *pushParamsChange(RyQTaskData *entry, RyQTaskData *robotTask);

  /// Copies the robot's tasks the map can hold into the map's list
  /// listIndex; a same-named map task is replaced when isReplaceSameNamed,
  /// unless it is a macro and isMacroKept.  The number of tasks added.
  int appendRobotTasks(int listIndex, bool isReplaceSameNamed, bool isMacroKept);
  /// Appends a copy for the map of each of the robot's tasks, in the
  /// robot's order; for a task the map file cannot hold, a copy of the
  /// map's own of that name (none when there is none, or it is a macro and
  /// isMacroKept).
  void copyRobotTasks(RyQTaskListData *robotTasks, RyQTaskListData *mapTasks, bool isMacroKept,
                      QList<RyQTaskData *> *copies);
  /// Empties the map's list and fills it with the copies, as one step.
  void replaceMapTasks(RyQTaskListData *mapTasks, const QList<RyQTaskData *> &copies,
                       const QString &description);

  /// The notice form: a text and one "OK" that accepts.
  void buildNotice(const QString &text);
  /// The choice form; a comparison adds the update question.
  void buildChoiceForm(const QString &text, const QString &addText, const QString &replaceText,
                       const QString &updateText, bool isCompare);

  /// Whether the robot's task may go into the map; notes the refusal.
  bool acceptRobotTask(RyQTaskData *robotTask);
  /// Tells the user about tasks that were left out, once.
  void reportRefusedTasks();

  /// Tasks of the map's lists firstList..lastList that hold an entry
  /// named like one of the query tasks, and the query tasks so used.
  void findTaskUsers(const QList<RyQTaskData *> &query, int firstList, int lastList,
                     QList<RyQTaskData *> *users, QList<RyQTaskData *> *usedTasks);
  /// Removes every entry of the used tasks from the users' own lists.
  void removeTaskUses(const QList<RyQTaskData *> &users, const QList<RyQTaskData *> &usedTasks);
  /// Removes the entries of the used tasks that are marked not valid.
  void removeInvalidTaskUses(const QList<RyQTaskData *> &users,
                             const QList<RyQTaskData *> &usedTasks);
  static void mergeTaskLists(QList<RyQTaskData *> *into, const QList<RyQTaskData *> &from);

  /// Performs the command on the undo stack of the map's window.
  void push(KwECommand *command);
  void pushMacro(bool isBegin, const QString &description);

  /// Asks to go on although tasks about to go are used elsewhere.
  bool confirmRemoval(const QString &text);

  int myRobotId;
  QPointer<KwEEditMapWindow> myMapWindowPtr;
  QPointer<RyQMapData> myMapDataPtr;
  /// The robot's list (its tasks or its schedule tasks).
  QPointer<RyQTaskListData> myRobotListPtr;
  bool myIsDone = false;
  QButtonGroup *myButtonGroup = nullptr;
  QRadioButton *myAddAllButton = nullptr;
  QRadioButton *myReplaceAllButton = nullptr;
  QLabel *myTextLabel = nullptr;
  RyQPushButton *myOkButton = nullptr;
  RyQPushButton *myCancelButton = nullptr;
  QVBoxLayout *myLayout = nullptr;
  QStringList myRefusedNames;
  bool myIsRefusalReported = false;

  // The comparison: (a) extra map tasks, (b) new robot tasks, (c) and (d)
  // same-named pairs whose parameters differ, (e) and (f) pairs whose
  // classes differ.  None of them owns its tasks.
  QList<RyQTaskData *> myExtraMapTasks;
  QList<RyQTaskData *> myNewRobotTasks;
  QList<RyQTaskData *> myParamsChangedMapTasks;
  QList<RyQTaskData *> myParamsChangedRobotTasks;
  QList<RyQTaskData *> myClassesChangedMapTasks;
  QList<RyQTaskData *> myClassesChangedRobotTasks;
  bool myIsClassChanged = false;
};

#endif // KWETASKLISTDOWNLOADBASE_H
