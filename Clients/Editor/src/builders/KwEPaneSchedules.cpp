/*
 * Builds the schedule pane and keeps its pages supplied with data that may arrive late. The
 * constructor lays out the widgets with no map data behind them; handleMapDataSet waits until the
 * data can be used and handleMapDataInit then hands it to the pages. The robot page is apart from
 * that path: showRobotSchedule adds it when the robot's connection offers a schedule, and
 * removeRobotSchedule takes it away again. handleArrowClicked joins both sides: it makes schedule
 * items from the selected source tasks, opens the dialog for the timed ones and appends them
 * through the undo stack.
 */
#include "KwEPaneSchedules.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "KwEActionsRoute.h"
#include "KwECalendarDayView.h"
#include "KwECmdTaskListAppend.h"
#include "KwECommand.h"
#include "KwEDialogRunner.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEPaneRoutes.h"
#include "KwESchedInfoEditDialog.h"
#include "KwEScheduleView.h"
#include "KwETabWidget.h"
#include "KwETaskListView.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQCalendarDayView.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQRobotToolkit.h"
#include "RyQScheduleData.h"
#include "RyQTaskData.h"
#include "RyQTaskItem.h"
#include "RyQTaskListData.h"

namespace {

// Works on a copy of the label's font, since font() gives a const reference; setFont puts the
// altered copy in force.
QLabel *headingLabel(const QString &text, QWidget *parent)
{
  auto *label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("paneTitle"));
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setWeight(QFont::Bold);
  font.setUnderline(true);
  label->setFont(font);
  return label;
}

} // namespace

KwEPaneSchedules::KwEPaneSchedules(KwEEditMapWindow *mapWindow, KwEUndoStack *undoStack,
                                   QWidget *parent, const char *name)
  : KwEMainSplitterPane(mapWindow, parent, name, Qt::WindowFlags(), KwEEditMapWindow::SCHEDULES_PANE),
    myUndoStackPtr(undoStack)
{
  // Returning here leaves the tab and button pointers null, as the header initializes them.
  // handleMapDataInit, showRobotSchedule and handleArrowClicked test for that before they use the
  // tabs.
  if (!RYQ_ASSERT((mapWindow != NULL) && (mapWindow->mapView() != NULL) &&
                  (mapWindow->mapView()->map() != NULL)))
    return;
  myFixedDurationPixmap = RyQEnv::getIt()->getPixmap("sched_fixed_duration.png", "patrol/");
  // The lists and buttons keep their sizes in a pane narrower than they
  // are (a scroll bar reaches them), so that the map keeps its room.
  auto *grid = new QGridLayout(createScrolledContent());
  grid->setContentsMargins(5, 5, 5, 5);
  grid->setSpacing(2);
  // Widgets are made with the pane as parent, but adding them to the grid moves them under the
  // scrolled content widget that the grid lays out. Column 1 holds the sources, column 2 the arrow
  // and column 3 the schedules.
  grid->addWidget(headingLabel(tr("Source Lists"), this), 0, 1);
  myCloseButton = new QToolButton(this);
  myCloseButton->setIcon(RyQEnv::getIt()->getIconSet("close_builder.png", "tasks/"));
  myCloseButton->setObjectName(QStringLiteral("closeButton"));
  myCloseButton->setToolTip(tr("Hide the Schedule Builder"));
  // Reached by the mouse only, so that Tab goes from the lists to the arrow.
  myCloseButton->setFocusPolicy(Qt::NoFocus);
  myCloseButton->setAutoRaise(true);
  grid->addWidget(createTitleRow(headingLabel(tr("Schedules"), this), myCloseButton), 0, 3);

  // Tab walks the widgets in the order they are made: the source lists'
  // tabs and the shown list, the arrow, then the schedules.  The tabs'
  // letters are their own beside the Route Builder's and the menus' (see
  // KwEPaneRoutes); no letter of "Saved" is left for it.
  RyQMapData *mapData = mapWindow->mapView()->map()->mapData();
  mySourceTab = new KwETabWidget(this, "sourceTab");
  grid->addWidget(mySourceTab, 1, 1);
  // The add functions are virtual, but a call from this constructor reaches this class's versions
  // and not those of a subclass. myMapDataPtr is still null at this point, so the pages start
  // without data and get it in handleMapDataInit.
  addSourceTab(mySourceTab, tr("Route&s"), RyQMapData::ROUTE_LIST, false, 0, 0);
  myOthersListView =
      addSourceTab(mySourceTab, tr("&Others"), RyQMapData::SCHEDULE_TASK_LIST, false, 0, 0);
  myArrowButton = new QToolButton(this);
  myArrowButton->setIcon(RyQEnv::getIt()->getIconSet("arrow.png", "tasks/"));
  myArrowButton->setObjectName(QStringLiteral("arrowButton"));
  myArrowButton->setToolTip(tr("Add the selected items to the shown schedule"));
  myArrowButton->setFocusPolicy(Qt::StrongFocus);
  myArrowButton->setAutoRaise(true);
  grid->addWidget(myArrowButton, 1, 2, Qt::AlignCenter);
  myTargetTab = new KwETabWidget(this, "targetTab");
  grid->addWidget(myTargetTab, 1, 3);
  // Given room enough, the two sides share the width 2 to 3: 500 pixels between them become 200
  // and 300. The arrow's column has no stretch and keeps its own width.
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 3);
  addScheduleTab(myTargetTab, tr("&Daily"), RyQMapData::CURRENT_SCHEDULE_LIST, true);
  addScheduleTab(myTargetTab, tr("Holida&ys"), RyQMapData::HOLIDAY_SCHEDULE_LIST, true);
  addScheduleTab(myTargetTab, tr("Saved"), RyQMapData::SAVED_SCHEDULE_LIST, true);

  // currentChanged gives an index while the handlers take the page. The index is -1 when no tab is
  // left, for which widget() returns null.
  connect(mySourceTab, &QTabWidget::currentChanged, this,
          [this](int index) { handleSourceCurrentChanged(mySourceTab->widget(index)); });
  connect(myTargetTab, &QTabWidget::currentChanged, this,
          [this](int index) { handleTargetCurrentChanged(myTargetTab->widget(index)); });
  connect(myArrowButton, &QToolButton::clicked, this, &KwEPaneSchedules::handleArrowClicked);
  connect(myCloseButton, &QToolButton::clicked, this, &KwEPaneSchedules::handleCloseClicked);
  connect(mapWindow, &KwEEditWindow::canDrawChanged, this, &KwEPaneSchedules::handleCanDrawChanged);
  connect(RyQEnv::getIt(), &RyQEnv::robotToolkitInitialized, this,
          &KwEPaneSchedules::handleRobotToolkitInitialized);
  connect(RyQEnv::getIt(), &RyQEnv::robotToolkitShutdown, this,
          &KwEPaneSchedules::handleRobotToolkitShutdown);
  showRobotSchedule();
  handleCanDrawChanged(mapWindow->canDraw());
  mySourceTab->setCurrentIndex(0);

  // With data at hand the pane loads it now; otherwise it waits for the map to announce it.
  // handleMapDataSet fetches the data from the map itself, so it serves both cases.
  if (mapData != nullptr)
  {
    myMapDataPtr = mapData;
    handleMapDataSet();
  }
  else
  {
    connect(mapWindow->mapView()->map(), &RyQMap::mapDataSet, this,
            &KwEPaneSchedules::handleMapDataSet);
  }
  setHelpText();
}

KwEPaneSchedules::~KwEPaneSchedules() = default;

// The view is a child of the tab widget and is deleted with it. Its list index is stored even
// while there is no data, because handleMapDataInit uses it to find the view's list in the map
// data.
KwETaskListView *KwEPaneSchedules::addSourceTab(KwETabWidget *tabParent, const QString &title,
                                                int listIndex, bool isEditable,
                                                int editableDepth, int goalItemOptions)
{
  if (!RYQ_ASSERT(tabParent != NULL))
    return nullptr;
  auto *view = new KwETaskListView(mapWindow(), myMapDataPtr, myUndoStackPtr, tabParent);
  view->setEditable(isEditable);
  view->setEditableDepth(editableDepth);
  view->setGoalItemOptions(goalItemOptions);
  view->setNestedDragEnabled(false);
  view->setTaskListIndex(listIndex);
  if (myMapDataPtr)
    view->setTaskList(myMapDataPtr->taskList(listIndex));
  connect(view, &KwETaskListView::taskSelectionChanged, this,
          &KwEPaneSchedules::handleTaskSelectionChanged);
  tabParent->addTab(view, title);
  return view;
}

// The page type matters: handleMapDataInit and handleArrowClicked cast the target pages to
// KwEScheduleView, apart from the robot page, which they single out by its pointer.
void KwEPaneSchedules::addScheduleTab(KwETabWidget *tabParent, const QString &title,
                                      int listIndex, bool isEditable)
{
  if (!RYQ_ASSERT(tabParent != NULL))
    return;
  auto *view =
      new KwEScheduleView(listIndex, myMapDataPtr, mapWindow(), myUndoStackPtr, tabParent);
  view->setEditable(isEditable);
  view->setMapData(myMapDataPtr);
  tabParent->addTab(view, title);
}

void KwEPaneSchedules::setInitialFocus() {}

// Runs each time the pane is shown, so the calls made here must bear repeating; showRobotSchedule
// returns at once when its page is already there.
void KwEPaneSchedules::showEvent(QShowEvent *event)
{
  KwEMainSplitterPane::showEvent(event);
  KwEPaneRoutes::shareRoomWithMap(this);
  // A map saved on a robot since the pane was made is that robot's now.
  showRobotSchedule();
}

void KwEPaneSchedules::handleMapDataSet()
{
  KwEEditMapWindow *window = mapWindow();
  if ((window == nullptr) || (window->mapView() == nullptr) || (window->mapView()->map() == nullptr))
    return;
  RyQMapData *mapData = window->mapView()->map()->mapData();
  if (mapData == nullptr)
    return;
  // On true the data can be used at once, hence the direct call below. On false the pages are left
  // as they are, and handleMapDataInit is reached through the slot handed over here.
  if (!mapData->connectInitialized(this, SLOT(handleMapDataInit())))
    return;
  handleMapDataInit();
}

// Takes the data from the window's map afresh and renews myMapDataPtr, which handleArrowClicked
// passes to its append commands. As a QPointer it turns null if the data object is deleted.
void KwEPaneSchedules::handleMapDataInit()
{
  KwEEditMapWindow *window = mapWindow();
  if ((window == nullptr) || (window->mapView() == nullptr) ||
      (window->mapView()->map() == nullptr) || (mySourceTab == nullptr) ||
      (myTargetTab == nullptr))
    return;
  RyQMapData *mapData = window->mapView()->map()->mapData();
  if (mapData == nullptr)
    return;
  myMapDataPtr = mapData;
  for (int i = 0; i < mySourceTab->count(); ++i)
  {
    auto *view = qobject_cast<KwETaskListView *>(mySourceTab->widget(i));
    if (!RYQ_ASSERT(view != NULL))
      continue;
    view->setMapData(mapData);
    RyQTaskListData *list = mapData->taskList(view->taskListIndex());
    view->setTaskList(list);
    // Qt::UniqueConnection keeps a repeated run from connecting the same list twice, which would
    // call the slot twice for one change. A null list is still passed to the view but has nothing
    // to connect.
    if (list != nullptr)
      connect(list, &RyQDataSubject::dataChanged, this, &KwEPaneSchedules::handleSourceDataChanged,
              Qt::UniqueConnection);
  }
  if (myOthersListView != nullptr)
  {
    // Must come after the loop above, as the rows looked at are those of the list just set. A row
    // keeps its icon when its task has no schedule time or its duration is not fixed; the casts
    // give null for other types.
    for (int i = 0; i < myOthersListView->topLevelItemCount(); ++i)
    {
      auto *row = dynamic_cast<RyQTaskItem *>(myOthersListView->topLevelItem(i));
      auto *item = (row != nullptr) ? dynamic_cast<RyQHasSchedTime *>(row->task()) : nullptr;
      if ((item != nullptr) && item->isFixedDuration())
        row->setIcon(0, QIcon(myFixedDurationPixmap));
    }
  }
  for (int i = 0; i < myTargetTab->count(); ++i)
  {
    // The robot page is a plain QWidget that shows the robot's data and not the map's. Without
    // this test the cast below would give null and trip the assertion.
    if (myTargetTab->widget(i) == myRobotPage)
      continue;
    auto *view = qobject_cast<KwEScheduleView *>(myTargetTab->widget(i));
    if (RYQ_ASSERT(view != NULL))
      view->setMapData(mapData);
  }
}

// Defined here and not inline, because turning the QPointer into a plain pointer needs the
// complete class, which the header only declares.
RyQCalendarDayView *KwEPaneSchedules::robotCalendar() const { return myRobotCalendar; }

// Does nothing unless the window holds a robot's file, that robot has a toolkit and the toolkit
// has a schedule. Since it is called from several places, myRobotPage guards against a second
// page; being a QPointer it is null again after the page's removal, so a robot that reconnects
// gets a new one.
void KwEPaneSchedules::showRobotSchedule()
{
  KwEEditMapWindow *window = mapWindow();
  if (window == nullptr || myTargetTab == nullptr || myRobotPage != nullptr ||
      !window->isRemoteFile())
    return;
  const int robotId = window->getRobotId();
  RyQRobotToolkit *toolkit =
      robotId != RyQ::NULL_ROBOT_ID ? RyQRobotToolkit::getIt(robotId) : nullptr;
  RyQScheduleData *schedule = toolkit != nullptr ? toolkit->getScheduleData() : nullptr;
  if (schedule == nullptr)
    return;
  // Kept apart from the window's own id, so that a shutdown is matched with the robot whose
  // schedule is on the page, whatever the window's robot is by then.
  myRobotScheduleId = robotId;
  myRobotPage = new QWidget(myTargetTab);
  myRobotPage->setObjectName(QStringLiteral("robotSchedulePage"));
  auto *layout = new QVBoxLayout(myRobotPage);
  layout->setContentsMargins(2, 2, 2, 2);
  // The robot's name comes from its server: shown as it is.
  auto *label = new QLabel(tr("Running on %1 now (read only):").arg(toolkit->getRobotName()),
                           myRobotPage);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  myRobotCalendar = new RyQCalendarDayView(myRobotPage, "robotCalendar");
  myRobotCalendar->setEditable(false);
  myRobotCalendar->setScheduleData(schedule);
  // The schedule announces its end while still whole: the calendar lets go
  // of its items then.
  connect(schedule, &QObject::destroyed, this, &KwEPaneSchedules::removeRobotSchedule);
  layout->addWidget(myRobotCalendar, 1);
  myTargetTab->addTab(myRobotPage, tr("Ro&bot"));
}

// Called both when the schedule ends and when the robot's toolkit shuts down, in either order. The
// first call deletes the page with the calendar in it, which sets both QPointers to null; a second
// call skips the calendar and deletes a null pointer, which has no effect.
void KwEPaneSchedules::removeRobotSchedule()
{
  if (myRobotCalendar != nullptr)
  {
    // Its items are the robot's, which go with its connection.
    myRobotCalendar->setScheduleData(nullptr);
    myRobotCalendar->clearItems();
  }
  // Deleting the page also takes its tab out of myTargetTab. If it was the shown one, another tab
  // becomes current.
  delete myRobotPage.data();
  myRobotScheduleId = 0;
}

// The signal is matched by robot name; showRobotSchedule then looks the toolkit up by the window's
// robot id.
void KwEPaneSchedules::handleRobotToolkitInitialized(int, const QString &robotName)
{
  KwEEditMapWindow *window = mapWindow();
  if (window != nullptr && window->getRobotName() == robotName)
    showRobotSchedule();
}

// A shutdown of any other robot leaves the page alone.
void KwEPaneSchedules::handleRobotToolkitShutdown(int robotId, const QString &)
{
  if (myRobotPage != nullptr && robotId == myRobotScheduleId)
    removeRobotSchedule();
}

// The arrow reads the shown pages and the selection at the moment it is pressed, so tab and
// selection changes leave no state to keep up to date.
void KwEPaneSchedules::handleSourceCurrentChanged(QWidget *) {}

void KwEPaneSchedules::handleTargetCurrentChanged(QWidget *) {}

void KwEPaneSchedules::handleSourceDataChanged() {}

void KwEPaneSchedules::handleTaskSelectionChanged() {}

void KwEPaneSchedules::handleCanDrawChanged(bool) {}

void KwEPaneSchedules::handleArrowClicked()
{
  if (!RYQ_ASSERT((mySourceTab != NULL) && (myTargetTab != NULL)))
    return;
  auto *sourceView = qobject_cast<KwETaskListView *>(mySourceTab->currentWidget());
  // The robot's running schedule is not the map's to change.
  if (myRobotPage != nullptr && myTargetTab->currentWidget() == myRobotPage)
  {
    QApplication::beep();
    return;
  }
  auto *targetView = qobject_cast<KwEScheduleView *>(myTargetTab->currentWidget());
  if (!RYQ_ASSERT((sourceView != NULL) && (targetView != NULL) &&
                  (targetView->calendarDayView() != NULL)))
    return;
  KwECalendarDayView *calendar = targetView->calendarDayView();
  RyQTaskListData *targetList = calendar->targetTaskList();
  if (!RYQ_ASSERT(targetList != NULL) || !myUndoStackPtr)
    return;
  RyQTaskData *shown = qobject_cast<RyQTaskData *>(calendar->scheduleData());
  // The calendar names the list that receives the items: the schedule's own list 0, or a nested
  // one such as a selected group's. isTopLevel tells the two apart and decides below whether
  // untimed tasks are accepted.
  const bool isTopLevel = (shown != nullptr) && (targetList == shown->taskList(0));
  // Collected before a dialog opens, because the dialog runs an event loop in which the selection
  // could change, and because the count decides whether a macro is needed.
  QList<RyQTaskData *> tasks;
  for (RyQTaskItem *item : sourceView->selectedTaskItems())
  {
    if (RYQ_ASSERT((item != NULL) && (item->task() != NULL)))
      tasks.append(item->task());
  }
  // Made on first use and kept as a child of the pane. It gets no undo stack, so it writes
  // straight into the new item, and the append alone is what can be undone.
  if (mySchedInfoEditDialog == nullptr)
    mySchedInfoEditDialog = new KwESchedInfoEditDialog(RyQEnv::getIt()->getAppName(),
                                                       mapWindow(), nullptr, this);
  const QString text = tr("Add items to %1").arg(targetList->displayName());
  bool isMacro = false;
  for (RyQTaskData *task : tasks)
  {
    // The new item is this loop's to release until the append command receives it, so the paths
    // that give it up call destroy().
    RyQTaskData *newTask = calendar->createSchedItem(task, QDateTime(), targetList, isTopLevel);
    if (!RYQ_ASSERT(newTask != NULL))
      continue;
    if (auto *schedInfo = dynamic_cast<RyQHasSchedTime *>(newTask))
    {
      mySchedInfoEditDialog->setSchedInfo(schedInfo, nullptr);
      // Cancel drops this item and ends the loop but keeps what was added before. With three items
      // and a cancel at the second, the first stays, the third is not asked about, and the macro
      // is still closed below.
      if (KwEDialogRunner::run(mySchedInfoEditDialog) != QDialog::Accepted)
      {
        newTask->destroy();
        break;
      }
    }
    else if (isTopLevel)
    {
      // The top level of a schedule takes only items with a time. In a nested list an untimed task
      // is appended without a dialog.
      newTask->destroy();
      continue;
    }
    // The macro opens just before the first append, so a cancel at the first item leaves no empty
    // macro on the stack. isMacro also makes sure that a begin is matched by one end.
    if ((tasks.count() > 1) && !isMacro)
    {
      isMacro = true;
      myUndoStackPtr->push(new KwECommand(QtCommand::MacroBegin, text, false));
    }
    myUndoStackPtr->push(new KwECmdTaskListAppend(newTask, targetList, myMapDataPtr));
  }
  if (isMacro)
    myUndoStackPtr->push(new KwECommand(QtCommand::MacroEnd, text, false));
}

void KwEPaneSchedules::handleCloseClicked()
{
  KwEMainWindow *main = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(main != NULL))
    return;
  auto *routeActions = qobject_cast<KwEActionsRoute *>(main->getActionSet(7));
  if (!RYQ_ASSERT(routeActions != NULL))
    return;
  // setChecked emits toggled but not triggered, so the handler is also called directly; the
  // action's check mark and the pane then agree.
  routeActions->getShowScheduleEditorAction()->setChecked(false);
  routeActions->handleShowScheduleEditor(false);
}

void KwEPaneSchedules::setHelpText()
{
  // Translated apart from the frame text and inserted at its %1, so a translation of the frame
  // must keep that marker.
  const QString populate = tr(
      "<p>To populate a schedule, drag items from the source lists to the calendar, or select "
      "them and press the arrow. Click an item to select it (a magenta border marks the selected "
      "item); drag it to move it and drag its bottom edge to change its length. Moving and "
      "resizing work in 15-minute steps; use Edit or a double click to set an exact time. "
      "Remove an item with Cut or the Delete key, or all items with Clear on the background.</p>"
      "<p><b>Route Groups/Lists/Loops</b><br>The routes of a list run once in order, those of a "
      "group once in any order, and those of a loop repeatedly until the loop's end time. Drop "
      "routes on a container to add them; its menu moves and removes them.</p>");
  setWhatsThis(tr("<center><b>Schedule Builder</b></center>"
                  "<p>The Schedule Builder creates and edits schedules of activities that the "
                  "robot performs, mainly routes to patrol at set times.</p>"
                  "<p>The <b>Source Lists</b> hold the routes and the optional special tasks, one "
                  "tab each. The <b>Schedules</b> come in three categories: <b>Daily</b>, the "
                  "default patrol schedule for each weekday, chosen with the day of week above "
                  "the calendar; <b>Holidays</b>, schedules for specially defined holiday dates "
                  "that preempt the daily ones (created with New, deleted or re-dated through the "
                  "menu of the name box); and <b>Saved</b>, schedules kept for later use, filled "
                  "with Save As and copied into the current ones with Load Saved or Make "
                  "Current.</p>%1<p>See the system documentation for more.</p>")
                   .arg(populate));
}
