// The right button on the Route Builder's lists, as the window system
// gives it: the press (which selects the row) and at once the request for
// the menu, before the view's deferred report of the selection has run.
// The menu offers the clicked row's choices whatever was selected before
// (that row, nothing, another row), on every page of both sides, and the
// chosen entry works on the clicked row; undo and redo take it back and
// do it again.

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <functional>

#include "KwERouteBuilderSupport.h"
#include "RyQCoordDataSubject.h"
#include "RyQPopupMenu.h"
#include "RyQTestWarnings.h"

namespace {

/// How the selection stood before the right-click.
enum class Before { THE_ROW, NOTHING, ANOTHER_ROW };

const char *beforeText(Before before)
{
  switch (before) {
  case Before::THE_ROW:
    return "the row selected before";
  case Before::NOTHING:
    return "nothing selected before";
  case Before::ANOTHER_ROW:
    return "another row selected before";
  }
  return "";
}

} // namespace

class KwEBuilderRightClickTest : public KwERouteBuilderTest
{
protected:
  void SetUp() override
  {
    KwERouteBuilderTest::SetUp();
    if (!isSetUp())
      return;
    // Two routes, one with steps, and two macros.
    RyQTaskData *patrol = makeNamed(routes, "Patrol");
    ASSERT_NE(patrol, nullptr);
    addRobotTasks(routes, patrol, {"Wait", "Say"});
    ASSERT_NE(makeNamed(routes, "Night"), nullptr);
    ASSERT_NE(makeNamed(macros, "Errand"), nullptr);
    ASSERT_NE(makeNamed(macros, "Spare"), nullptr);
    // A task the robot runs before it goes to any goal.
    KwETaskListView *special = pane->targetView(RyQMapData::SPECIAL_TASK_LIST);
    pane->targetTab()->setCurrentWidget(special);
    settle();
    QTreeWidgetItem *beforeEvery = row(special, "Before every goal");
    ASSERT_NE(beforeEvery, nullptr);
    answerParams(QString(), true);
    special->insertTasks({list(RyQMapData::MASTER_TASK_LIST)->findTask("Say")->clone()},
                         beforeEvery, "Copy tasks", false);
    stack->clear();
    settle();
    ASSERT_EQ(content(), start());
  }

  /// The routes, macros and special lists with their steps, then the
  /// map's goals.
  QStringList content()
  {
    QStringList lines = kweListText(list(RyQMapData::ROUTE_LIST));
    lines += kweListText(list(RyQMapData::MACRO_TASK_LIST));
    lines += kweListText(list(RyQMapData::SPECIAL_TASK_LIST));
    QStringList goals;
    for (RyQCoordDataSubject *goal : data->objects("Goal", true))
      goals.append(goal->getMapObjectName());
    goals.sort();
    return lines + goals;
  }

  static QStringList start()
  {
    return {"Patrol: Wait (10) | Say hello", "Night: ",  "Errand: ", "Spare: ",
            "_everyBefore: Say hello",       "_everyAfter: ", "G1", "G2", "G3"};
  }

  /// The start's lines with some replaced (by none, one or more lines),
  /// sorted.
  static QStringList changed(const QList<QPair<QString, QStringList>> &changes)
  {
    QStringList lines;
    for (const QString &line : start()) {
      bool isReplaced = false;
      for (const auto &change : changes)
        if (change.first == line) {
          lines += change.second;
          isReplaced = true;
        }
      if (!isReplaced)
        lines.append(line);
    }
    lines.sort();
    return lines;
  }

  QStringList sortedContent()
  {
    QStringList lines = content();
    lines.sort();
    return lines;
  }

  /// The page of that side ("source" or "target") and list.
  KwETaskListView *page(const QString &side, int listIndex)
  {
    return side == "source" ? pane->sourceView(listIndex) : pane->targetView(listIndex);
  }

  /// The row whose text begins with the first name, and under it the row
  /// whose text begins with the second (when given).
  static QTreeWidgetItem *row(KwETaskListView *view, const QString &name,
                              const QString &stepName = QString())
  {
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      QTreeWidgetItem *top = view->topLevelItem(i);
      if (!top->text(0).startsWith(name))
        continue;
      if (stepName.isEmpty())
        return top;
      view->setItemOpen(top, true);
      for (int j = 0; j < top->childCount(); ++j)
        if (top->child(j)->text(0).startsWith(stepName))
          return top->child(j);
    }
    return nullptr;
  }

  /// Makes the page current, then selects the row (or clears the
  /// selection for none) as a left click does.
  void prepare(KwETaskListView *view, QTreeWidgetItem *selected)
  {
    // The goals among the source lists are not offered beside the goals
    // and special lists: beside the routes, then.
    if (pane->sourceTab()->indexOf(view) >= 0 &&
        !pane->sourceTab()->isTabEnabled(pane->sourceTab()->indexOf(view))) {
      pane->targetTab()->setCurrentWidget(routes);
      settle();
    }
    QWidget *stackWidget = view->parentWidget();
    if (auto *tab = stackWidget != nullptr ? qobject_cast<QTabWidget *>(stackWidget->parentWidget())
                                           : nullptr)
      tab->setCurrentWidget(view);
    settle();
    if (selected != nullptr) {
      select(view, selected);
    } else {
      view->clearSelection();
      settle();
    }
  }

  static void sendMouse(KwETaskListView *view, QEvent::Type type, const QPoint &at)
  {
    QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)),
                      Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &event);
  }

  /// A right-click on the row as X gives it: the press, and the menu's
  /// request with no event handled between; the release goes to the menu
  /// that opened, else to the list.  The entries of the menu that opens
  /// (none when it does not).
  QStringList rightClick(KwETaskListView *view, QTreeWidgetItem *item)
  {
    view->scrollToItem(item);
    const QPoint at = view->visualItemRect(item).center();
    sendMouse(view, QEvent::MouseButtonPress, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &request);
    QStringList texts;
    QMenu *menu = view->contextMenu();
    if (menu != nullptr && menu->isVisible()) {
      for (QAction *action : menu->actions())
        if (!action->isSeparator())
          texts.append(action->text());
    } else {
      sendMouse(view, QEvent::MouseButtonRelease, at);
    }
    return texts;
  }

  /// Chooses the entry of the open menu, as a click on it does: the menu
  /// goes (and the keyboard back to the list), then the entry runs.
  static bool choose(KwETaskListView *view, const QString &entry)
  {
    QMenu *menu = view->contextMenu();
    if (menu == nullptr || !menu->isVisible())
      return false;
    settle();
    for (QAction *action : menu->actions())
      if (action->text() == entry && action->isEnabled()) {
        menu->hide();
        settle();
        action->trigger();
        settle();
        return true;
      }
    menu->hide();
    return false;
  }
};

// Each row of each page offers what it offers when selected, whatever the
// selection was before the click; the clicked row is the selected one
// once the menu is up.
TEST_F(KwEBuilderRightClickTest, EveryRowOffersItsOwnChoicesWhateverWasSelectedBefore)
{
  if (!isSetUp())
    return;
  RyQTestWarnings warnings;
  struct Case
  {
    const char *side;
    int list;
    const char *name;
    const char *step;
    const char *other;
    const char *otherStep;
    QStringList entries;
  };
  const QStringList routeOrMacro{"Rename", "Duplicate", "Cut"};
  const QStringList goal{"Find on map", "Description", "Properties", "Rename", "Cut"};
  const QList<Case> cases{
    {"target", RyQMapData::ROUTE_LIST, "Patrol", "", "Night", "", routeOrMacro},
    {"target", RyQMapData::ROUTE_LIST, "Night", "", "Patrol", "", routeOrMacro},
    {"target", RyQMapData::ROUTE_LIST, "Patrol", "Say", "Patrol", "Wait", {"Edit", "Duplicate", "Cut"}},
    {"target", RyQMapData::ROUTE_LIST, "Patrol", "Say", "Night", "", {"Edit", "Duplicate", "Cut"}},
    {"target", RyQMapData::GOAL_TASK_LIST, "G1", "", "G2", "", goal},
    {"target", RyQMapData::MACRO_TASK_LIST, "Errand", "", "Spare", "", routeOrMacro},
    {"target", RyQMapData::SPECIAL_TASK_LIST, "Before every goal", "", "After every goal", "",
     {"Description"}},
    {"target", RyQMapData::SPECIAL_TASK_LIST, "Before every goal", "Say", "After every goal", "",
     {"Edit", "Duplicate"}},
    {"source", RyQMapData::MASTER_TASK_LIST, "Wait", "", "Say", "", {"Description"}},
    {"source", RyQMapData::MASTER_TASK_LIST, "Say", "", "Wait", "", {"Description"}},
    {"source", RyQMapData::GOAL_TASK_LIST, "G2", "", "G3", "", {"Description"}},
  };
  for (const Case &c : cases) {
    for (Before before : {Before::THE_ROW, Before::NOTHING, Before::ANOTHER_ROW}) {
      KwETaskListView *view = page(c.side, c.list);
      ASSERT_NE(view, nullptr) << c.side << " " << c.list;
      QTreeWidgetItem *clicked = row(view, c.name, c.step);
      QTreeWidgetItem *other = row(view, c.other, c.otherStep);
      ASSERT_NE(clicked, nullptr) << c.name << " " << c.step;
      ASSERT_NE(other, nullptr) << c.other << " " << c.otherStep;
      SCOPED_TRACE(QString("%1 page %2, row %3 %4, %5")
                     .arg(c.side)
                     .arg(c.list)
                     .arg(c.name, c.step, beforeText(before))
                     .toStdString());
      prepare(view, before == Before::THE_ROW     ? clicked
                    : before == Before::ANOTHER_ROW ? other
                                                    : nullptr);
      EXPECT_EQ(rightClick(view, clicked), c.entries);
      // The clicked row alone is selected, as the view and the pane see it.
      EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem *>{clicked});
      ASSERT_EQ(view->selectedTaskItems().size(), 1);
      EXPECT_EQ(static_cast<QTreeWidgetItem *>(view->selectedTaskItems().first()), clicked);
      ASSERT_NE(view->contextMenu(), nullptr);
      view->contextMenu()->hide();
      settle();
      EXPECT_EQ(view->selectedTaskItems().size(), 1);
    }
  }
  // A goal's list of tasks (before it, after it) has no choices: no menu
  // opens on it, and nothing is reported.
  {
    KwETaskListView *view = page("target", RyQMapData::GOAL_TASK_LIST);
    QTreeWidgetItem *g1 = row(view, "G1");
    ASSERT_NE(g1, nullptr);
    view->setItemOpen(g1, true);
    ASSERT_GT(g1->childCount(), 0);
    QTreeWidgetItem *tasksOfG1 = g1->child(0);
    ASSERT_EQ(tasksOfG1->type(), RyQTaskItem::GOAL_LIST_RTTI);
    for (Before before : {Before::THE_ROW, Before::NOTHING, Before::ANOTHER_ROW}) {
      SCOPED_TRACE(beforeText(before));
      prepare(view, before == Before::THE_ROW     ? tasksOfG1
                    : before == Before::ANOTHER_ROW ? row(view, "G2")
                                                    : nullptr);
      EXPECT_EQ(rightClick(view, tasksOfG1), QStringList());
      EXPECT_TRUE(view->selectedTaskItems().isEmpty());
    }
  }
  // A row that offers nothing (a macro among the source lists has no
  // description) opens no menu, and is selected.
  {
    KwETaskListView *view = page("source", RyQMapData::MACRO_TASK_LIST);
    QTreeWidgetItem *errand = row(view, "Errand");
    ASSERT_NE(errand, nullptr);
    prepare(view, row(view, "Spare"));
    EXPECT_EQ(rightClick(view, errand), QStringList());
    EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem *>{errand});
  }
  // A click on a row of several selected keeps them all: Duplicate and Cut
  // work on the selection.
  KwETaskListView *view = page("target", RyQMapData::ROUTE_LIST);
  QTreeWidgetItem *wait = row(view, "Patrol", "Wait");
  QTreeWidgetItem *say = row(view, "Patrol", "Say");
  prepare(view, wait);
  say->setSelected(true);
  settle();
  ASSERT_EQ(view->selectedTaskItems().size(), 2);
  EXPECT_EQ(rightClick(view, say), QStringList({"Duplicate", "Cut"}));
  EXPECT_EQ(view->selectedTaskItems().size(), 2);
  ASSERT_TRUE(choose(view, "Cut"));
  EXPECT_EQ(content().first(), "Patrol: ");
  stack->undo();
  settle();
  EXPECT_EQ(content(), start());
  EXPECT_EQ(warnings.assertLines(), "");
}

// The entry chosen works on the clicked row, not on the one selected
// before: Rename names it (a name with letters beyond ASCII), Duplicate
// copies it, Cut takes it away; undo gives back what was, redo does it
// again.
TEST_F(KwEBuilderRightClickTest, TheChosenEntryWorksOnTheClickedRowAndUndoesAndRedoes)
{
  if (!isSetUp())
    return;
  RyQTestWarnings warnings;
  KwEBoxAnswers boxes;
  const QString renamed = QString::fromUtf8("Ronde Süd à l'été");
  struct Case
  {
    const char *what;
    int list;
    const char *name;
    const char *step;
    const char *other;
    const char *entry;
    /// The name typed into the editor that opens, when one does.
    QString typed;
    QStringList after;
  };
  const QString patrol = "Patrol: Wait (10) | Say hello";
  const QList<Case> cases{
    {"rename a route", RyQMapData::ROUTE_LIST, "Night", "", "Patrol", "Rename", renamed,
     changed({{"Night: ", {renamed + ": "}}})},
    {"duplicate a route", RyQMapData::ROUTE_LIST, "Patrol", "", "Night", "Duplicate",
     "Copy of Patrol", changed({{patrol, {patrol, "Copy of " + patrol}}})},
    {"cut a route", RyQMapData::ROUTE_LIST, "Night", "", "Patrol", "Cut", QString(),
     changed({{"Night: ", {}}})},
    {"duplicate a step", RyQMapData::ROUTE_LIST, "Patrol", "Say", "Night", "Duplicate", QString(),
     changed({{patrol, {patrol + " | Say hello"}}})},
    {"cut a step", RyQMapData::ROUTE_LIST, "Patrol", "Wait", "Night", "Cut", QString(),
     changed({{patrol, {"Patrol: Say hello"}}})},
    {"rename a macro", RyQMapData::MACRO_TASK_LIST, "Spare", "", "Errand", "Rename",
     QString::fromUtf8("Réserve"), changed({{"Spare: ", {QString::fromUtf8("Réserve: ")}}})},
    {"duplicate a macro", RyQMapData::MACRO_TASK_LIST, "Errand", "", "Spare", "Duplicate",
     "Copy of Errand", changed({{"Errand: ", {"Errand: ", "Copy of Errand: "}}})},
    {"cut a macro", RyQMapData::MACRO_TASK_LIST, "Errand", "", "Spare", "Cut", QString(),
     changed({{"Errand: ", {}}})},
    {"rename a goal", RyQMapData::GOAL_TASK_LIST, "G2", "", "G1", "Rename",
     QString::fromUtf8("Küche"), changed({{"G2", {QString::fromUtf8("Küche")}}})},
    {"cut a goal", RyQMapData::GOAL_TASK_LIST, "G3", "", "G1", "Cut", QString(),
     changed({{"G3", {}}})},
    {"duplicate a step before every goal", RyQMapData::SPECIAL_TASK_LIST, "Before every goal",
     "Say", "After every goal", "Duplicate", QString(),
     changed({{"_everyBefore: Say hello", {"_everyBefore: Say hello | Say hello"}}})},
  };
  for (const Case &c : cases) {
    for (Before before : {Before::NOTHING, Before::ANOTHER_ROW}) {
      SCOPED_TRACE(QString("%1, %2").arg(c.what, beforeText(before)).toStdString());
      KwETaskListView *view = page("target", c.list);
      QTreeWidgetItem *clicked = row(view, c.name, c.step);
      ASSERT_NE(clicked, nullptr);
      prepare(view, before == Before::ANOTHER_ROW ? row(view, c.other) : nullptr);
      rightClick(view, clicked);
      ASSERT_TRUE(choose(view, c.entry)) << "no entry " << c.entry;
      if (!c.typed.isNull()) {
        ASSERT_NE(nameEditor(view), nullptr) << "no name editor opened";
        typeName(view, c.typed);
      }
      EXPECT_EQ(nameEditor(view), nullptr);
      EXPECT_EQ(sortedContent(), c.after);
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
      ASSERT_TRUE(stack->canUndo());
      stack->undo();
      settle();
      EXPECT_EQ(content(), start());
      ASSERT_TRUE(stack->canRedo());
      stack->redo();
      settle();
      EXPECT_EQ(sortedContent(), c.after);
      stack->undo();
      settle();
      ASSERT_EQ(content(), start());
      boxes.texts.clear();
    }
  }
  EXPECT_EQ(warnings.assertLines(), "");
}
