/*
 * Builds a pane with source task lists on the left, editable lists on the right, and the controls
 * that carry tasks across. Each page remembers an index into the map data; the lists themselves
 * are bound once the map data is there and initialized. Clones of source tasks and of goals picked
 * on the map enter the shown editable page through its insertTasks(), as does a task given to
 * insertTask(). Changes of tab, selection or list content run a few refresh methods that work out
 * again which tabs and buttons are enabled and which task the source page is aimed at.
 */
#include "KwEPaneRoutes.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>

#include "KwEActionsRoute.h"
#include "RyQAction.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "KwETabWidget.h"
#include "KwETaskListView.h"
#include "KwEUndoStack.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQOptionalMessageBox.h"
#include "RyQSound.h"
#include "RyQTaskData.h"
#include "RyQTaskItem.h"
#include "RyQTaskListData.h"

namespace {
QLabel *titleLabel(const QString &text, QWidget *parent)
{
  auto *label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("paneTitle"));
  QFont font = label->font();
  font.setWeight(QFont::Bold);
  font.setUnderline(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
  return label;
}

void ringBell() { QApplication::beep(); }

// The function sits in a local static, so it is made at first use with ringBell in it; setBell()
// writes through the returned reference.
KwEPaneRoutes::Bell &bell()
{
  static KwEPaneRoutes::Bell theBell = ringBell;
  return theBell;
}

// Gives null for a null tab, an index out of range or a page of another class, so callers test
// only the result.
KwETaskListView *pageView(QTabWidget *tab, int index)
{
  return tab != nullptr ? qobject_cast<KwETaskListView *>(tab->widget(index)) : nullptr;
}
} // namespace

KwEPaneRoutes::KwEPaneRoutes(KwEEditMapWindow *mapWindow, KwEUndoStack *undoStack,
                             QWidget *parent, const char *name)
  : KwEMainSplitterPane(mapWindow, parent, name, Qt::WindowFlags(),
                        KwEEditMapWindow::ROUTES_PANE),
    myUndoStackPtr(undoStack)
{
  // Without a map view and its map there is nothing to bind the lists to, and the pane is left
  // without content.
  if (!RYQ_ASSERT((mapWindow != NULL) && (mapWindow->mapView() != NULL) &&
                  (mapWindow->mapView()->map() != NULL)))
    return;
  // The lists and buttons keep their sizes in a pane narrower than they
  // are (a scroll bar reaches them), so that the map keeps its room.
  auto *grid = new QGridLayout(createScrolledContent());
  grid->setContentsMargins(5, 5, 5, 5);
  grid->setSpacing(2);
  grid->addWidget(titleLabel(tr("Source Lists"), this), 0, 1);
  // Placed in the grid only at the end, because it shares its title row with the close button,
  // which is made last.
  QLabel *editableTitle = titleLabel(tr("Editable Lists"), this);
  // Columns 1 and 3 hold the two tab widgets and split spare width evenly; the arrow's column 2
  // keeps its natural width. Row 1 alone takes spare height.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(1, 1);

  // Tab walks the widgets in the order they are made: the source lists'
  // tabs and the shown list, the arrow, the editable lists' tabs and the
  // shown list, then the buttons below it, as they stand from left to
  // right.  The tabs' letters are their own beside the Schedule Builder's
  // and the menus' (F, E, M, V, T, R, W, H): a letter taken twice in the
  // main window opens its menu or tab only every other time.
  mySourceTab = new KwETabWidget(this, "sourceTab");
  grid->addWidget(mySourceTab, 1, 1);
  // The order of these pages matters: page 0 is the one fallen back to when the shown source gets
  // disabled, and page 1 is the one selected at the start.
  addListTab(mySourceTab, tr("Robot Tas&ks"), RyQMapData::MASTER_TASK_LIST, false, 0, 0);
  addListTab(mySourceTab, tr("&Goals"), RyQMapData::GOAL_TASK_LIST, false, 0, 80);
  addListTab(mySourceTab, tr("M&acros"), RyQMapData::MACRO_TASK_LIST, false, 0, 0);

  myArrowButton = makeButton(QStringLiteral("arrow.png"), tr("Copy"));
  myArrowButton->setObjectName(QStringLiteral("arrowButton"));
  myArrowButton->setToolTip(tr("Copy the selected source tasks into the editable list"));
  grid->addWidget(myArrowButton, 1, 2, Qt::AlignBottom | Qt::AlignHCenter);
  connect(myArrowButton, &QToolButton::clicked, this, &KwEPaneRoutes::handleArrowClicked);

  myTargetTab = new KwETabWidget(this, "targetTab");
  grid->addWidget(myTargetTab, 1, 3);
  addListTab(myTargetTab, tr("Ro&utes"), RyQMapData::ROUTE_LIST, true, 1, 53);
  addListTab(myTargetTab, tr("Goa&ls"), RyQMapData::GOAL_TASK_LIST, true, 2, 72);
  addListTab(myTargetTab, tr("Ma&cros"), RyQMapData::MACRO_TASK_LIST, true, 1, 53);
  addListTab(myTargetTab, tr("Spec&ial"), RyQMapData::SPECIAL_TASK_LIST, true, 2, 0);
  // Connected only after the pages are in: adding the first page to a tab widget already changes
  // its current index, and the handler for the editable side uses buttons that are made further
  // down.
  connect(mySourceTab, &QTabWidget::currentChanged, this,
          [this](int index) { handleSourceCurrentChanged(mySourceTab->widget(index)); });
  connect(myTargetTab, &QTabWidget::currentChanged, this,
          [this](int index) { handleTargetCurrentChanged(myTargetTab->widget(index)); });

  auto *buttonBox = new QWidget(this);
  auto *buttonLayout = new QHBoxLayout(buttonBox);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->setSpacing(6);
  myNewButton = makeButton(QStringLiteral("new_route.png"), tr("&New"));
  myNewButton->setObjectName(QStringLiteral("newButton"));
  myNewButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(myNewButton, &QToolButton::clicked, this, &KwEPaneRoutes::handleNewClicked);
  buttonLayout->addWidget(myNewButton);
  myQuickPickButton = makeButton(QStringLiteral("pick_goals.png"), tr("&Pick Goals"));
  myQuickPickButton->setObjectName(QStringLiteral("quickPickButton"));
  myQuickPickButton->setCheckable(true);
  connect(myQuickPickButton, &QToolButton::toggled, this, &KwEPaneRoutes::handleQuickPickToggled);
  buttonLayout->addWidget(myQuickPickButton);
  buttonLayout->addStretch(1);
  grid->addWidget(buttonBox, 3, 3);
  // Keeps the button in step when goal picking is switched on or off by something other than the
  // button.
  if (KwEMapViewModeManager *manager = mapWindow->modeManager())
    connect(manager, &KwEMapViewModeManager::goalPickModeChanged, this,
            &KwEPaneRoutes::handleGoalPickModeChanged);
  updateQuickPickButton();

  myCloseButton = makeButton(QStringLiteral("close_builder.png"), tr("Close"));
  myCloseButton->setObjectName(QStringLiteral("closeButton"));
  myCloseButton->setToolTip(tr("Hide the Route Builder"));
  // Overrides the strong focus given by makeButton(), so that Tab does not stop at this button.
  myCloseButton->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(createTitleRow(editableTitle, myCloseButton), 0, 3);
  connect(myCloseButton, &QToolButton::clicked, this, &KwEPaneRoutes::handleCloseClicked);

  connect(mapWindow, &KwEEditWindow::canDrawChanged, this, &KwEPaneRoutes::handleCanDrawChanged);
  mySourceTab->setCurrentIndex(1);
  // A page whose list is still missing is disabled here, and if it is the shown one the tab falls
  // back to page 0. handleMapDataInit() therefore selects page 1 again.
  handleSourceDataChanged();
  // The map may already have its data or get it later. Only in the second case is the map's signal
  // needed to start the binding.
  myMapDataPtr = mapWindow->mapView()->mapData();
  if (myMapDataPtr)
    handleMapDataSet();
  else
    connect(mapWindow->mapView()->map(), &RyQMap::mapDataSet, this, &KwEPaneRoutes::handleMapDataSet);
  setWhatsThis(tr(
    "<p><b>Route Builder</b></p>"
    "<p>The Route Builder creates and edits routes: ordered series of goals and tasks that a "
    "robot patrols, possibly with macros and with tasks tied to goals. The source lists on the "
    "left (robot tasks, goals, macros) and the editable lists on the right (routes, goals, "
    "macros, special lists) are tab pages; right-click a row for its description and edit "
    "choices. Make a route with New and fill it by dragging tasks from the source lists onto "
    "it, or with the arrow button; a robot task that needs parameters opens the task dialog. "
    "The Goal Pick button adds the goals clicked on the map to the selected route, and the "
    "Mini-Scoutview entry of the Routes menu shows the robot beside the map.</p>"));
}

KwEPaneRoutes::~KwEPaneRoutes() = default;

// Returns an empty string when there is no environment or no such file, which callers take as
// "play nothing". The icon path is joined without a separator, so it has to bring its own.
QString KwEPaneRoutes::pickSoundFile()
{
  RyQEnv *env = RyQEnv::getIt();
  const QString sound =
    env != nullptr ? env->iconPath() + QStringLiteral("sounds/pick_goal.wav") : QString();
  return (!sound.isEmpty() && QFileInfo(sound).isFile()) ? sound : QString();
}

// A missing sound file means silence. The bell stands in only when the file exists but sound
// output is not available.
void KwEPaneRoutes::playPickSound()
{
  const QString sound = pickSoundFile();
  if (sound.isEmpty())
    return;
  // The device is looked for at the first pick, not when the pane opens:
  // a user who never picks a goal never has it opened.
  if (!RyQSound::isAvailable()) {
    // The first pair of parentheses fetches the stored function, the second calls it.
    bell()();
    return;
  }
  RyQSound::play(sound);
}

// An empty function puts the default back, so the stored bell can be called without a check.
void KwEPaneRoutes::setBell(const Bell &newBell)
{
  bell() = newBell ? newBell : ringBell;
}

// Without an environment the button simply has no icon and shows its text.
QToolButton *KwEPaneRoutes::makeButton(const QString &icon, const QString &text)
{
  auto *button = new QToolButton(this);
  button->setText(text);
  if (RyQEnv *env = RyQEnv::getIt())
    button->setIcon(env->getIconSet(icon, QStringLiteral("tasks/")));
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoRaise(true);
  return button;
}

// Makes one page and ties it to a list by index. The same list can have a page on both sides, as
// goals and macros do, so the index identifies a page only within its own tab widget.
KwETaskListView *KwEPaneRoutes::addListTab(QTabWidget *tab, const QString &label, int listIndex,
                                           bool isEditable, int editableDepth, int goalOptions)
{
  auto *view = new KwETaskListView(mapWindow(), nullptr, myUndoStackPtr, tab);
  // The prefix keeps the names of the two pages of one list apart, since both end in the same
  // index.
  view->setObjectName(QStringLiteral("%1%2").arg(isEditable ? "edit" : "source").arg(listIndex));
  view->setEditable(isEditable);
  view->setEditableDepth(editableDepth);
  view->setGoalItemOptions(goalOptions);
  view->setTaskListIndex(listIndex);
  // While the constructor runs the map data is not known yet, so the pages start without lists and
  // handleMapDataInit() fills them in from the stored index.
  if (myMapDataPtr) {
    view->setMapData(myMapDataPtr);
    view->setTaskList(myMapDataPtr->taskList(listIndex));
  }
  // A selection on either side affects the arrow button, but only one on the editable side decides
  // which task the source page is aimed at.
  connect(view, &KwETaskListView::taskSelectionChanged, this,
          &KwEPaneRoutes::handleTaskSelectionChanged);
  if (isEditable) {
    connect(view, &KwETaskListView::taskSelectionChanged, this,
            &KwEPaneRoutes::handleTargetTaskSelectionChanged);
    connect(view, &KwETaskListView::switchTo, this, &KwEPaneRoutes::handleSwitchTo);
  }
  // Narrow enough that the pane leaves the map its room beside it.
  view->setMinimumWidth(60);
  tab->addTab(view, label);
  return view;
}

KwETaskListView *KwEPaneRoutes::currentSourceView() const
{
  return mySourceTab != nullptr ? qobject_cast<KwETaskListView *>(mySourceTab->currentWidget())
                                : nullptr;
}

KwETaskListView *KwEPaneRoutes::currentTargetView() const
{
  return myTargetTab != nullptr ? qobject_cast<KwETaskListView *>(myTargetTab->currentWidget())
                                : nullptr;
}

KwETaskListView *KwEPaneRoutes::targetView(int listIndex) const
{
  return viewOf(myTargetTab, listIndex);
}

KwETaskListView *KwEPaneRoutes::sourceView(int listIndex) const
{
  return viewOf(mySourceTab, listIndex);
}

// Finds a page by its list index, not by its position in the tab. A null tab ends the loop at once
// and gives null.
KwETaskListView *KwEPaneRoutes::viewOf(QTabWidget *tab, int listIndex)
{
  for (int i = 0; tab != nullptr && i < tab->count(); ++i)
    if (KwETaskListView *view = pageView(tab, i))
      if (view->taskListIndex() == listIndex)
        return view;
  return nullptr;
}

void KwEPaneRoutes::setInitialFocus() {}
void KwEPaneRoutes::handleRobotTasksClicked() {}
void KwEPaneRoutes::handleCanDrawChanged(bool) {}

// First step of the binding: the map has data, but its lists may not be ready. It also runs
// straight from the constructor when the data was there before the pane.
void KwEPaneRoutes::handleMapDataSet()
{
  KwEEditMapWindow *window = mapWindow();
  if (window == nullptr || window->mapView() == nullptr)
    return;
  RyQMapData *data = window->mapView()->mapData();
  if (data == nullptr)
    return;
  // A true answer means that the lists can be bound now, so the slot is called directly; otherwise
  // the binding is left to the connection just made.
  if (data->connectInitialized(this, SLOT(handleMapDataInit())))
    handleMapDataInit();
}

// Binds the pages on both sides to the lists of the current map data. It may run more than once:
// the unique connections keep a second run from making each handler fire twice.
void KwEPaneRoutes::handleMapDataInit()
{
  KwEEditMapWindow *window = mapWindow();
  if (window == nullptr || window->mapView() == nullptr || window->mapView()->mapData() == nullptr ||
      mySourceTab == nullptr || myTargetTab == nullptr)
    return;
  myMapDataPtr = window->mapView()->mapData();
  for (int i = 0; i < mySourceTab->count(); ++i) {
    KwETaskListView *view = pageView(mySourceTab, i);
    if (!RYQ_ASSERT(view != NULL))
      continue;
    view->setMapData(myMapDataPtr);
    RyQTaskListData *list = myMapDataPtr->taskList(view->taskListIndex());
    view->setTaskList(list);
    // A change can empty or fill a source list, and that decides whether its tab is enabled.
    if (list != nullptr)
      connect(list, &RyQDataSubject::dataChanged, this, &KwEPaneRoutes::handleSourceDataChanged,
              Qt::UniqueConnection);
  }
  // Goals are preferred again now that their list is bound; the call after this moves back to page
  // 0 if they cannot be used.
  mySourceTab->setCurrentIndex(1);
  handleSourceDataChanged();
  for (int i = 0; i < myTargetTab->count(); ++i) {
    KwETaskListView *view = pageView(myTargetTab, i);
    if (!RYQ_ASSERT(view != NULL))
      continue;
    view->setMapData(myMapDataPtr);
    RyQTaskListData *list = myMapDataPtr->taskList(view->taskListIndex());
    view->setTaskList(list);
    view->updateAcceptDrops();
    if (list != nullptr) {
      connect(list, &RyQTaskListData::taskAdded, this, &KwEPaneRoutes::handleTargetTaskListChanged,
              Qt::UniqueConnection);
      // This signal comes while the task is still in the list, a case that updateQuickPickButton()
      // has to allow for.
      connect(list, &RyQTaskListData::aboutToRemoveTask, this,
              &KwEPaneRoutes::handleTargetTaskListChanged, Qt::UniqueConnection);
    }
  }
  // Binding lists does not change the current page, so no tab signal would come; the refresh is
  // run by hand for the page that is already shown.
  handleTargetCurrentChanged(myTargetTab->currentWidget());
  updateQuickPickButton();
}

// Enables or disables the source tabs. The robot task page is skipped and so keeps its state,
// which lets it serve as the fallback. Goals need only a list, macros also need an entry: with
// both lists empty, Goals can stay enabled while Macros is disabled.
void KwEPaneRoutes::handleSourceDataChanged()
{
  if (mySourceTab == nullptr)
    return;
  for (int i = 0; i < mySourceTab->count(); ++i) {
    KwETaskListView *view = pageView(mySourceTab, i);
    if (view == nullptr || view->taskListIndex() == RyQMapData::MASTER_TASK_LIST)
      continue;
    RyQTaskListData *list = view->taskList();
    const bool isGoals = view->taskListIndex() == RyQMapData::GOAL_TASK_LIST;
    bool isEnabled = list != nullptr && (!list->isEmpty() || isGoals);
    // The goals are not a source while goals or special lists are edited.
    KwETaskListView *target = currentTargetView();
    if (isGoals && target != nullptr &&
        (target->taskListIndex() == RyQMapData::GOAL_TASK_LIST ||
         target->taskListIndex() == RyQMapData::SPECIAL_TASK_LIST))
      isEnabled = false;
    // The page is left before it is disabled, because QTabWidget would otherwise pick the next
    // page itself. For example, switching the editable side to Goals while source page 1 is shown
    // moves the source side to page 0, then disables page 1.
    if (!isEnabled && mySourceTab->currentIndex() == i)
      mySourceTab->setCurrentIndex(0);
    mySourceTab->setTabEnabled(i, isEnabled);
  }
}

// Brings everything that depends on the editable page up to date. The order counts:
// handleSourceDataChanged() may switch the source page, so the arrow button and the target task
// are worked out after it.
void KwEPaneRoutes::handleTargetCurrentChanged(QWidget *page)
{
  auto *view = qobject_cast<KwETaskListView *>(page);
  if (view == nullptr)
    return;
  const int index = view->taskListIndex();
  // New entries are made here for routes and macros only; on the goal and special pages the button
  // is disabled and its tool tip cleared.
  myNewButton->setEnabled(index == RyQMapData::ROUTE_LIST || index == RyQMapData::MACRO_TASK_LIST);
  myNewButton->setToolTip(index == RyQMapData::MACRO_TASK_LIST ? tr("Create a new macro")
                          : index == RyQMapData::ROUTE_LIST    ? tr("Create a new route")
                                                               : QString());
  updateQuickPickButton();
  handleSourceDataChanged();
  handleTaskSelectionChanged();
  handleTargetTaskSelectionChanged();
}

// Also runs when handleSourceDataChanged() forces a page change. The target task is handed to the
// shown source page alone, so a newly shown page must be given it here.
void KwEPaneRoutes::handleSourceCurrentChanged(QWidget *page)
{
  if (qobject_cast<KwETaskListView *>(page) == nullptr)
    return;
  handleTaskSelectionChanged();
  handleTargetTaskSelectionChanged();
}

// The arrow needs a selection in the source and a place for it in the target. The signal reports
// the target's half alone, and only when it changes: clearing the source selection disables the
// arrow but emits nothing.
void KwEPaneRoutes::handleTaskSelectionChanged()
{
  KwETaskListView *source = currentSourceView();
  KwETaskListView *target = currentTargetView();
  if (!RYQ_ASSERT((source != NULL) && (target != NULL) && (myArrowButton != NULL)))
    return;
  const bool isInsertable = target->isSelectionInsertable();
  myArrowButton->setEnabled(!source->isSelectionEmpty() && isInsertable);
  if (isInsertable != myIsTargetInsertable) {
    myIsTargetInsertable = isInsertable;
    emit targetInsertableChanged(isInsertable);
  }
}

// Tells the source page which single top-level task the editable selection lies in. Three selected
// rows inside one route lead to that route; rows in two different routes lead to null, since no
// one target can be named.
void KwEPaneRoutes::handleTargetTaskSelectionChanged()
{
  KwETaskListView *target = currentTargetView();
  KwETaskListView *source = currentSourceView();
  if (target == nullptr || source == nullptr)
    return;
  QList<QTreeWidgetItem *> rows;
  for (RyQTaskItem *row : target->selectedTaskItems())
    rows.append(row);
  QTreeWidgetItem *current = target->currentItem();
  // With nothing selected, a current row of one of these two types still counts, standing for its
  // parent.
  if (rows.isEmpty() && current != nullptr &&
      (current->type() == RyQTaskItem::GOAL_LIST_RTTI ||
       current->type() == RyQTaskItem::COORD_LIST_RTTI))
    rows.append(current->parent());
  QList<QTreeWidgetItem *> tops;
  for (QTreeWidgetItem *row : rows) {
    // Rows under the same top-level entry are counted once, so the size of this list is the number
    // of entries touched.
    QTreeWidgetItem *top = RyQTaskListView::topAncestorOf(row);
    if (top != nullptr && !tops.contains(top))
      tops.append(top);
  }
  RyQTaskItem *top = tops.size() == 1 ? RyQTaskItem::toTaskItem(tops.first()) : nullptr;
  source->setTargetTask(top != nullptr ? top->task() : nullptr);
}

// The lists of all editable pages report here, so a change in one that is not shown is dropped by
// its name. Its page is refreshed by handleTargetCurrentChanged() when it is next shown.
void KwEPaneRoutes::handleTargetTaskListChanged(const QString &listName, const QString &, int)
{
  KwETaskListView *view = currentTargetView();
  if (!RYQ_ASSERT((view != NULL) && (view->taskList() != NULL)))
    return;
  if (view->taskList()->taskListName() != listName)
    return;
  updateQuickPickButton();
  handleTargetTaskSelectionChanged();
}

// Inserts clones of the selected source tasks at the last selected editable row, so the source
// list keeps its own tasks.
void KwEPaneRoutes::handleArrowClicked()
{
  KwETaskListView *source = currentSourceView();
  KwETaskListView *target = currentTargetView();
  if (source == nullptr || target == nullptr ||
      !RYQ_ASSERT(!source->isSelectionEmpty() && !target->isSelectionEmpty()))
    return;
  QList<RyQTaskData *> tasks;
  // Rows without a task and tasks that give no clone are passed over; if that leaves nothing, the
  // user hears a beep and the editable list is not touched.
  for (RyQTaskItem *row : source->selectedTaskItems())
    if (row->task() != nullptr)
      if (RyQTaskData *copy = row->task()->clone())
        tasks.append(copy);
  if (!RYQ_ASSERT(!tasks.isEmpty())) {
    QApplication::beep();
    return;
  }
  target->insertTasks(tasks, target->selectedTaskItems().last(), tr("Copy tasks"), false);
  if (RyQTaskItem *last = target->lastCreatedItem())
    target->scrollToItem(last);
}

// Does what the arrow button does, but for one task made elsewhere. The task is passed on as it
// is, not cloned, so the caller gives the object away.
bool KwEPaneRoutes::insertTask(RyQTaskData *task)
{
  if (!RYQ_ASSERT((task != NULL) && (myTargetTab != NULL)))
    return false;
  KwETaskListView *target = currentTargetView();
  if (target == nullptr || !RYQ_ASSERT(!target->isSelectionEmpty())) {
    // With no page or no selected row there is nowhere to put the task, and since the caller has
    // handed it over it is deleted here. It must not be used after that.
    delete task;
    return false;
  }
  target->insertTasks({task}, target->selectedTaskItems().last(), tr("Copy tasks"), false);
  if (RyQTaskItem *last = target->lastCreatedItem())
    target->scrollToItem(last);
  return true;
}

// Answers from the state stored by the last handleTaskSelectionChanged(), without asking the page
// again.
bool KwEPaneRoutes::isTargetInsertable() const { return myIsTargetInsertable; }

void KwEPaneRoutes::handleNewClicked()
{
  KwETaskListView *view = currentTargetView();
  if (RYQ_ASSERT(view != NULL))
    view->newTask();
}

// Runs on each change of the button's checked state, whether by a click or by setChecked() from
// code, so the methods below start and stop picking just by setting the button.
void KwEPaneRoutes::handleQuickPickToggled(bool isOn)
{
  KwEEditMapWindow *window = mapWindow();
  auto *view = window != nullptr ? qobject_cast<KwEMapView *>(window->mapView()) : nullptr;
  KwEMapViewModeManager *manager = window != nullptr ? window->modeManager() : nullptr;
  if (!RYQ_ASSERT((myQuickPickButton != NULL) && (window != NULL) && (view != NULL) &&
                  (manager != NULL)))
    return;
  if (isOn) {
    // The unique connection makes one click on the map add one goal, however often picking is
    // switched on.
    connect(view, &KwEMapView::goalPicked, this, &KwEPaneRoutes::handleGoalPicked,
            Qt::UniqueConnection);
    manager->activate(KwEMapViewModeManager::GOAL_PICK_MODE, QString());
    view->setFocus();
  } else {
    disconnect(view, &KwEMapView::goalPicked, this, &KwEPaneRoutes::handleGoalPicked);
    // Select mode is set only if picking is still the active mode. When the button goes up because
    // another mode took over, that mode must stay.
    if (manager->isActive(KwEMapViewModeManager::GOAL_PICK_MODE))
      manager->activate(KwEMapViewModeManager::SELECT_MODE, QString());
  }
  updateQuickPickButton();
}

// Picking needs a route or macro page with at least one entry to add to. The tool tip follows both
// the page and the checked state, so this is called after a change of either.
void KwEPaneRoutes::updateQuickPickButton()
{
  KwETaskListView *view = currentTargetView();
  if (myQuickPickButton == nullptr || view == nullptr)
    return;
  const int index = view->taskListIndex();
  RyQTaskListData *list = view->taskList();
  bool isEnabled = (index == RyQMapData::ROUTE_LIST || index == RyQMapData::MACRO_TASK_LIST) &&
                   list != nullptr && !list->isEmpty();
  // A removal is announced before the entry is gone, so a list that is removing and still counts 1
  // is about to be empty, although isEmpty() is still false.
  if (isEnabled && list->isRemoving() && list->count() == 1) {
    qDebug("KwEPaneRoutes::updateQuickPickButton() disabling button because remove in progress");
    isEnabled = false;
  }
  myQuickPickButton->setEnabled(isEnabled);
  // Unchecking runs handleQuickPickToggled(), which ends picking and calls this method again. The
  // inner call finds the button unchecked and goes no deeper.
  if (!isEnabled && myQuickPickButton->isChecked())
    myQuickPickButton->setChecked(false);
  if (myQuickPickButton->isChecked())
    myQuickPickButton->setToolTip(tr("Stop picking goals on map"));
  else if (index == RyQMapData::MACRO_TASK_LIST)
    myQuickPickButton->setToolTip(tr("Pick goals on map to add to macro"));
  else if (index == RyQMapData::ROUTE_LIST)
    myQuickPickButton->setToolTip(tr("Pick goals on map to add to route"));
  else
    myQuickPickButton->setToolTip(QString());
}

// If the button started the change, its state already matches and nothing happens. Otherwise
// setting it runs the toggle handler, which makes or drops the goalPicked connection to suit the
// mode.
void KwEPaneRoutes::handleGoalPickModeChanged(bool isOn)
{
  if (myQuickPickButton != nullptr && myQuickPickButton->isChecked() != isOn)
    myQuickPickButton->setChecked(isOn);
}

void KwEPaneRoutes::hideEvent(QHideEvent *event)
{
  // A hidden pane must not go on adding goals; unchecking the button ends picking by way of its
  // toggle handler.
  if (myQuickPickButton != nullptr)
    myQuickPickButton->setChecked(false);
  KwEMainSplitterPane::hideEvent(event);
}

void KwEPaneRoutes::showEvent(QShowEvent *event)
{
  KwEMainSplitterPane::showEvent(event);
  shareRoomWithMap(this);
}

void KwEPaneRoutes::shareRoomWithMap(QWidget *pane)
{
  // A pane shown beside the map alone takes two fifths of the room, so that
  // the map stays in sight (and goals can be picked on it).
  QPointer<QWidget> self(pane);
  // Put off to the next turn of the event loop, so that the show has finished before widths are
  // read. The pane may be deleted before then, hence the guarded pointer.
  QTimer::singleShot(0, pane, [self] {
    auto *splitter = self ? qobject_cast<QSplitter *>(self->parentWidget()) : nullptr;
    if (splitter == nullptr || !self->isVisible())
      return;
    int shown = 0;
    for (int i = 0; i < splitter->count(); ++i)
      shown += splitter->widget(i)->isVisible() ? 1 : 0;
    // The map is taken to be the splitter's last widget. In a splitter 1000 wide, nothing is done
    // unless exactly two widgets are visible and the map is narrower than 333; then the pane gets
    // 400, the map 600 and the hidden ones 0.
    const int mapIndex = splitter->count() - 1;
    if (shown != 2 || splitter->widget(mapIndex)->width() >= splitter->width() / 3)
      return;
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i)
      sizes.append(splitter->widget(i) == self ? splitter->width() * 2 / 5
                   : i == mapIndex             ? splitter->width() * 3 / 5
                                               : 0);
    splitter->setSizes(sizes);
  });
}

// Adds a clone of the goal clicked on the map to the selected route or macro. Picking is possible
// only on those two pages, which the check below insists on.
void KwEPaneRoutes::handleGoalPicked(const QString &goalName)
{
  if (!RYQ_ASSERT(myMapDataPtr && (myTargetTab != NULL)))
    return;
  RyQTaskListData *goalList = myMapDataPtr->taskList(RyQMapData::GOAL_TASK_LIST);
  KwETaskListView *view = currentTargetView();
  if (!RYQ_ASSERT((goalList != NULL) && (view != NULL) &&
                  ((view->taskListIndex() == RyQMapData::ROUTE_LIST) ||
                   (view->taskListIndex() == RyQMapData::MACRO_TASK_LIST))))
    return;
  RyQTaskData *goalTask = goalList->findTask(goalName, true);
  if (!RYQ_ASSERT(goalTask != NULL))
    return;
  QTreeWidgetItem *after = nullptr;
  if (!view->isSelectionEmpty()) {
    after = view->selectedTaskItems().last();
    // Climbs from the selected row to one that may be edited: with an editable depth of 1, a
    // selected row at depth 3 is replaced by its ancestor at depth 1.
    while (after != nullptr && RyQTaskListView::depthOf(after) > view->editableDepth())
      after = after->parent();
  }
  const QString typeName = view->taskList() != nullptr ? view->taskList()->itemTypeName() : QString();
  // With no selected row it is unknown which route or macro is meant, so the user is told to
  // select one and the goal is not added.
  if (after == nullptr) {
    QApplication::beep();
    RyQOptionalMessageBox::information(
      QStringLiteral("/goalPickTarget"), this, RyQEnv::getIt()->getAppName(),
      tr("Select a %1 to be modified, \nand then click the goals in the map.").arg(typeName.toLower()),
      tr("OK"));
    return;
  }
  RyQTaskData *copy = goalTask->clone();
  if (copy == nullptr)
    return;
  view->insertTasks({copy}, after, tr("Add Goal to %1").arg(typeName), false);
  if (RyQTaskItem *last = view->lastCreatedItem())
    view->scrollToItem(last);
  playPickSound();
}

// Shows an entry of an editable list and selects the deepest row that the two indexes reach. If
// subIndex finds a child but rowIndex finds nothing below it, the child is chosen; if neither
// finds a row, the entry itself is.
void KwEPaneRoutes::handleSwitchTo(int listIndex, const QString &taskName, int subIndex,
                                   int rowIndex)
{
  if (!RYQ_ASSERT(myTargetTab != NULL) || !myMapDataPtr)
    return;
  RyQTaskListData *list = myMapDataPtr->taskList(listIndex);
  if (!RYQ_ASSERT(list != NULL))
    return;
  RyQTaskData *task = list->findTask(taskName, listIndex == RyQMapData::GOAL_TASK_LIST);
  if (!RYQ_ASSERT(task != NULL))
    return;
  KwETaskListView *view = targetView(listIndex);
  if (!RYQ_ASSERT(view != NULL)) {
    QApplication::beep();
    return;
  }
  RyQTaskItem *row = view->findTopLevelItem(task);
  if (!RYQ_ASSERT(row != NULL)) {
    QApplication::beep();
    return;
  }
  view->clearSelection();
  view->setItemOpen(row, true);
  QTreeWidgetItem *child = view->childAt(row, subIndex);
  if (child != nullptr)
    view->setItemOpen(child, true);
  QTreeWidgetItem *grandChild = view->childAt(child, rowIndex);
  QTreeWidgetItem *chosen = grandChild != nullptr ? grandChild : child != nullptr ? child : row;
  view->setCurrentItem(chosen);
  chosen->setSelected(true);
  view->scrollToItem(chosen);
  // The page is brought forward after its selection is set, because handleTargetCurrentChanged()
  // then works out the arrow button and the target task from the final selection.
  myTargetTab->setCurrentWidget(view);
  view->setFocus();
}

// Closes the pane through the route actions, so that the menu entry's check mark and the pane's
// visibility stay in agreement.
void KwEPaneRoutes::handleCloseClicked()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  auto *routeActions =
    qobject_cast<KwEActionsRoute *>(mainWindow->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
  if (!RYQ_ASSERT(routeActions != NULL))
    return;
  if (QAction *action = routeActions->getShowTaskEditorAction())
    action->setChecked(false);
  // Called directly as well, because setChecked() emits nothing when the action is already
  // unchecked, and there may be no action at all.
  routeActions->handleShowTaskEditor(false);
}
