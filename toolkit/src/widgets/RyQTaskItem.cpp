/*
 * Shows one task as a tree row and keeps the row's text in step with the task's change signals.
 * The constructors put the row into the tree before init() sets the text, because the text update
 * needs the view. A rename ends in okRename() or cancelRename(), data() works out font and colour
 * from the task whenever Qt asks, and operator< settles the order among siblings.
 */
#include "RyQTaskItem.h"

#include "RyQTaskListData.h"

#include <QFont>
#include <QBrush>
#include <QColor>

#include "RyQCoordDataSubject.h"
#include "RyQCoordTaskData.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQTaskData.h"
#include "RyQTaskListView.h"

// New rows go in at index 0, so a caller that wants list order creates them from the last task to
// the first.
RyQTaskItem::RyQTaskItem(RyQTaskListView *view, RyQTaskData *task, bool showSummary, int rtti)
  : QTreeWidgetItem(rtti), myTaskListView(view), myTask(task), myIsShowingSummary(showSummary)
{
  if (view != nullptr)
    view->insertTopLevelItem(0, this);
  init(task);
}

RyQTaskItem::RyQTaskItem(QTreeWidgetItem *parent, RyQTaskData *task, bool showSummary, int rtti)
  : QTreeWidgetItem(rtti), myTask(task), myIsShowingSummary(showSummary)
{
  if (parent != nullptr)
    parent->insertChild(0, this);
  // This must follow the insertion: updateText() looks for the view through treeWidget(), which is
  // null for a row outside a tree.
  init(task);
}

RyQTaskItem::~RyQTaskItem() = default;

void RyQTaskItem::init(RyQTaskData *task)
{
  setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  // editItemName() refuses a row without the editable flag, so a row cannot be renamed until the
  // flag is set again.
  setFlags(flags() & ~Qt::ItemIsEditable);
  if (!RYQ_ASSERT(myTask != NULL))
    return;
  updateText();
  connect(task, qOverload<const QString &>(&RyQTaskData::taskNameChanged), this,
          &RyQTaskItem::handleTaskNameChanged);
  connect(task, &RyQTaskData::taskParamsChanged, this, &RyQTaskItem::handleTaskParamsChanged);
}

// toTaskItem() casts statically on this answer, so these type values must belong to RyQTaskItem
// classes, and a new row class with its own type has to be added here.
bool RyQTaskItem::isTaskRow(const QTreeWidgetItem *item)
{
  if (item == nullptr)
    return false;
  const int kind = item->type();
  return kind == RTTI || kind == GOAL_RTTI || kind == MACRO_RTTI || kind == COORD_RTTI;
}

RyQTaskItem *RyQTaskItem::toTaskItem(QTreeWidgetItem *item)
{
  return isTaskRow(item) ? static_cast<RyQTaskItem *>(item) : nullptr;
}

RyQTaskData *RyQTaskItem::task() const { return myTask; }

// Depth grows by one from each parent that knows its own: under a top-level row with base depth 1,
// a child has 2 and a grandchild 3. Under other parents, the ancestors are counted and this row's
// base depth is added.
int RyQTaskItem::taskDepth() const
{
  QTreeWidgetItem *up = QTreeWidgetItem::parent();
  if (up == nullptr)
    return myBaseDepth;
  if (auto *depthRow = dynamic_cast<RyQHasTaskDepth *>(up))
    return depthRow->taskDepth() + 1;
  return RyQTaskListView::depthOf(this) + myBaseDepth;
}

void RyQTaskItem::setBaseDepth(int depth) { myBaseDepth = depth < 0 ? 0 : depth; }

void RyQTaskItem::setAccepted(bool isAccepted)
{
  if (myIsAccepted == isAccepted)
    return;
  myIsAccepted = isAccepted;
  // data() chooses the text colour from this flag, so the view has to be told to ask again.
  emitDataChanged();
}

void RyQTaskItem::createChildren() {}

void RyQTaskItem::startRename(int column)
{
  if (column != 0 || !RYQ_ASSERT(checkTask()))
    return;
  taskListView()->editItemName(this);
}

QTreeWidgetItem *RyQTaskItem::childAt(int index)
{
  return (index >= 0 && index < childCount()) ? child(index) : nullptr;
}

void RyQTaskItem::setOpen(bool isOpen) { setExpanded(isOpen); }

// True means that the text really changed; handleTaskNameChanged() relies on this to report a
// rename just when the row looks different.
bool RyQTaskItem::updateText()
{
  if (!RYQ_ASSERT(checkTask()) || !RYQ_ASSERT(myTask != NULL))
    return false;
  const QString newText = myIsShowingSummary ? myTask->summary() : myTask->displayName();
  if (newText == text(0))
    return false;
  setText(0, newText);
  return true;
}

void RyQTaskItem::cancelRename(int column)
{
  myIsRenaming = false;
  if (column == 0)
    updateText();
  if (RyQTaskListView *view = taskListView()) {
    view->setRenaming(false);
    emit view->itemRenameCancelled(this, column);
  }
}

void RyQTaskItem::okRename(int column, const QString &text)
{
  // A slot on itemRenamed may lead back here; the nested call returns at once.
  if (myIsInOkRename)
    return;
  myIsInOkRename = true;
  RyQTaskListView *view = taskListView();
  // The view leaves renaming mode just when it accepts the name.
  if (view != nullptr && view->acceptRename(this, text))
    view->setRenaming(false);
  myIsRenaming = false;
  setText(column, text);
  if (view != nullptr)
    emit view->itemRenamed(this, column, text);
  myIsInOkRename = false;
}

RyQTaskListView *RyQTaskItem::taskListView() const
{
  // The view is looked up on first need and then kept. A row that is not yet in a tree gets null
  // and tries again next time.
  if (myTaskListView == nullptr)
    myTaskListView = qobject_cast<RyQTaskListView *>(treeWidget());
  return myTaskListView;
}

bool RyQTaskItem::checkTask() const
{
  RyQTaskListView *view = taskListView();
  return view != nullptr && view->taskList() != nullptr;
}

QVariant RyQTaskItem::data(int column, int role) const
{
  if (column == 0 && myTask != nullptr && (role == Qt::FontRole || role == Qt::ForegroundRole)) {
    RyQTaskListView *view = taskListView();
    if (role == Qt::FontRole) {
      QFont font = view != nullptr ? view->font() : QFont();
      // Bold marks an expanded top-level task that has task lists of its own.
      const bool isBold = QTreeWidgetItem::parent() == nullptr && isExpanded() &&
                          myTask->taskListCount() > 0;
      if (isBold)
        font.setWeight(QFont::Bold);
      // An invalid task is struck through; the view's delegate draws the
      // red line over it.
      font.setStrikeOut(!myTask->isValid());
      return font;
    }
    // Grey text covers three cases: the target task does not accept this one, the task is
    // inactive, or the row lies deeper than the view allows.
    const bool isDeep = view != nullptr && view->isItemDeep(this);
    if (!myIsAccepted || !myTask->isActive() || isDeep)
      return QBrush(QColor(160, 160, 164));
  }
  return QTreeWidgetItem::data(column, role);
}

bool RyQTaskItem::isInListOrder(const QTreeWidgetItem *parent)
{
  if (parent == nullptr)
    return false;
  if (parent->type() == GOAL_LIST_RTTI || parent->type() == COORD_LIST_RTTI)
    return true;
  if (!isTaskRow(parent))
    return false;
  // Under a task row, the task's first list decides; a task without lists imposes no order.
  RyQTaskData *task = static_cast<const RyQTaskItem *>(parent)->task();
  RyQTaskListData *list = task != nullptr && task->taskListCount() > 0 ? task->taskList(0) : nullptr;
  return list != nullptr && list->isOrdered();
}

bool RyQTaskItem::operator<(const QTreeWidgetItem &other) const
{
  // A route's steps stay in the route's order, whatever their names.
  if (isInListOrder(QTreeWidgetItem::parent()))
    return false;
  // Tasks of objects whose type is never shown sort after the others.
  if (type() == COORD_RTTI && other.type() == COORD_RTTI) {
    RyQTaskListView *view = taskListView();
    RyQMapData *mapData = view != nullptr ? view->mapData() : nullptr;
    auto hidden = [mapData](const QTreeWidgetItem *row) {
      auto *task = dynamic_cast<RyQCoordTaskData *>(static_cast<const RyQTaskItem *>(row)->task());
      RyQCoordDataSubject *object = task != nullptr ? task->coordData() : nullptr;
      return mapData != nullptr && object != nullptr &&
             mapData->getPrototypeMgr()->visibility(object->getType()) ==
               RyQMapPrototypeMgr::AlwaysOff;
    };
    // Visibility outranks the name: a shown "Zeta" sorts before a hidden "Alpha". Two rows of
    // equal visibility fall through to the text comparison, as do all rows when there is no map
    // data.
    const bool isHidden = hidden(this);
    if (isHidden != hidden(&other))
      return !isHidden;
  }
  return QTreeWidgetItem::operator<(other);
}

void RyQTaskItem::handleTaskNameChanged(const QString &name)
{
  if (updateText()) {
    if (RyQTaskListView *view = taskListView())
      view->handleItemRenamed(this, 0, name);
  }
}

void RyQTaskItem::handleTaskParamsChanged() { updateText(); }
