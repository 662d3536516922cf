#ifndef KWEPANEROUTES_H
#define KWEPANEROUTES_H

#include <QPointer>
#include <QString>
#include <functional>

#include "KwEMainSplitterPane.h"

class KwEEditMapWindow;
class KwETaskListView;
class KwEUndoStack;
class QTabWidget;
class QToolButton;
class RyQMapData;
class RyQTaskData;

/// The Route Builder: the pane of an edit map window in which a person
/// builds routes, macros, goal task lists and special lists out of the
/// map's goals, macros and the robot's tasks.  Read-only source lists
/// stand on the left, editable lists on the right; the arrow button copies
/// the selected source tasks after the selected row of the editable list,
/// "New" makes a route or macro, and the goal quick-pick button adds the
/// goals clicked on the map to the selected route or macro.
class KwEPaneRoutes : public KwEMainSplitterPane
{
  Q_OBJECT

public:
  KwEPaneRoutes(KwEEditMapWindow *mapWindow, KwEUndoStack *undoStack, QWidget *parent = nullptr,
                const char *name = nullptr);
  ~KwEPaneRoutes() override;

  /// Adds the task (taken over) after the last selected row of the current
  /// editable list; false when nothing is selected there.
  virtual bool insertTask(RyQTaskData *task);
  virtual bool isTargetInsertable() const;
  virtual void updateQuickPickButton();

  QTabWidget *sourceTab() const { return mySourceTab; }
  QTabWidget *targetTab() const { return myTargetTab; }
  QToolButton *arrowButton() const { return myArrowButton; }
  QToolButton *newButton() const { return myNewButton; }
  QToolButton *quickPickButton() const { return myQuickPickButton; }
  QToolButton *closeButton() const { return myCloseButton; }
  KwETaskListView *currentSourceView() const;
  KwETaskListView *currentTargetView() const;
  /// The editable page of the list index, or null.
  KwETaskListView *targetView(int listIndex) const;
  KwETaskListView *sourceView(int listIndex) const;

  /// The sound played for each goal picked into a list: the icon folder's
  /// "sounds/pick_goal.wav"; empty when there is none.
  static QString pickSoundFile();
  /// Plays the pick sound on the sound device; where the computer has no
  /// sound device, the bell rings instead.
  static void playPickSound();
  /// What rings the bell (the system's by default; tests count the rings).
  using Bell = std::function<void()>;
  static void setBell(const Bell &bell);
  /// Once a builder pane is shown beside the map alone, gives it two
  /// fifths of the window, so that the map stays in sight.
  static void shareRoomWithMap(QWidget *pane);

signals:
  void targetInsertableChanged(bool isInsertable);

public slots:
  void setInitialFocus() override;
  void handleRobotTasksClicked();
  void handleCanDrawChanged(bool canDraw);
  void handleMapDataSet();
  void handleMapDataInit();
  void handleSourceCurrentChanged(QWidget *page);
  void handleTargetCurrentChanged(QWidget *page);
  void handleSourceDataChanged();
  void handleTargetTaskListChanged(const QString &listName, const QString &taskName, int index);
  void handleArrowClicked();
  void handleNewClicked();
  void handleQuickPickToggled(bool isOn);
  void handleCloseClicked();
  void handleTaskSelectionChanged();
  void handleTargetTaskSelectionChanged();
  void handleSwitchTo(int listIndex, const QString &taskName, int subIndex, int rowIndex);
  void handleGoalPicked(const QString &goalName);
  void handleGoalPickModeChanged(bool isOn);

protected:
  void hideEvent(QHideEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  KwETaskListView *addListTab(QTabWidget *tab, const QString &label, int listIndex,
                              bool isEditable, int editableDepth, int goalOptions);
  QToolButton *makeButton(const QString &icon, const QString &text);
  /// The page of the tab widget that shows the list index, or null.
  static KwETaskListView *viewOf(QTabWidget *tab, int listIndex);

  QPointer<RyQMapData> myMapDataPtr;
  QPointer<KwEUndoStack> myUndoStackPtr;
  QTabWidget *mySourceTab = nullptr;
  QTabWidget *myTargetTab = nullptr;
  QToolButton *myArrowButton = nullptr;
  QToolButton *myNewButton = nullptr;
  QToolButton *myQuickPickButton = nullptr;
  QToolButton *myCloseButton = nullptr;
  bool myIsTargetInsertable = false;
};

#endif // KWEPANEROUTES_H
