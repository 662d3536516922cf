#ifndef KWEROUTEBUILDERSUPPORT_H
#define KWEROUTEBUILDERSUPPORT_H

// A building's map with the robot's tasks, opened in a shown main window
// with the Route Builder open: for the tests of the route builder's lists.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidgetItem>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

#include "KwEActionsRoute.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEPaneRoutes.h"
#include "KwETaskListView.h"
#include "KwETaskParamsEditBox.h"
#include "KwETaskParamsEditDialog.h"
#include "KwEScheduledRoutes.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQArgTable.h"
#include "RyQGlobal.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQTaskData.h"
#include "RyQTaskDrag.h"
#include "RyQTaskItem.h"
#include "RyQTaskListData.h"

/// The robot's tasks added to the building's map: Wait (one int), Say (one
/// text) and the goal task.
inline QByteArray kweRobotTaskLines()
{
  return kweGoalTaskLines() +
         "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
         "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
         "\"Priority=Important\" \"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n"
         "TaskInfo: TaskDesc \"Name=Say\" \"Desc=Speak\"\n"
         "TaskInfo: ArgDesc \"Name=Text\" \"Parent=Say\" \"Type=string\" "
         "\"Priority=Normal\" \"Desc=What to say\" \"Value=hello\"\n";
}

/// Each route or macro of the list as "name: task summary | ...".
inline QStringList kweListText(RyQTaskListData *list)
{
  QStringList lines;
  for (int i = 0; list != nullptr && i < list->count(); ++i) {
    RyQTaskData *task = list->task(i);
    QStringList steps;
    RyQTaskListData *own = task->taskListCount() > 0 ? task->taskList(0) : nullptr;
    for (int j = 0; own != nullptr && j < own->count(); ++j)
      steps.append(own->task(j)->summary().trimmed());
    lines.append(task->taskName() + ": " + steps.join(" | "));
  }
  return lines;
}

class KwERouteBuilderTest : public KwEMapCopyTest
{
protected:
  KwERouteBuilderTest() : KwEMapCopyTest("routes-XXXXXX") {}

  void SetUp() override
  {
    KwEMapCopyTest::SetUp();
    if (!isSetUp())
      return;
    QByteArray text = kweReadFile(myPath);
    const int dataAt = text.indexOf("\nDATA\n");
    ASSERT_GT(dataAt, 0);
    text.insert(dataAt + 1, robotTaskLines() + extraRobotTaskLines());
    QFile file(myPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    // As the program's start-up does: the map's task sections are read.
    RyQInfoSectionFactories::registerAll();
    openMain();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showBuilder());
  }

  /// The robot's tasks the map file defines.
  virtual QByteArray robotTaskLines() const { return kweRobotTaskLines(); }
  /// More robot tasks a test needs, in the map file's task lines.
  virtual QByteArray extraRobotTaskLines() const { return QByteArray(); }

  void TearDown() override
  {
    KwETaskParamsEditDialog::setRunHook(nullptr);
    RyQTaskDrag::setExecSeam(nullptr);
    RyQMessageBox::setAnswerHook(nullptr);
    if (stack != nullptr) {
      stack->clear();
      stack->setClean();
    }
    myMain.reset();
    settle();
    KwEMapCopyTest::TearDown();
  }

  static void settle()
  {
    for (int i = 0; i < 4; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  void openMain()
  {
    myMain = std::make_unique<Main>();
    myMain->resize(1280, 900);
    myMain->show();
  }

  void openWindow()
  {
    myMain->addEditWindow(myPath);
    window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kweWaitFor([this] {
      return window->mapData() != nullptr && window->mapData()->isInitialized();
    }));
    if (QMdiSubWindow *sub = myMain->getWorkspace()->currentSubWindow())
      sub->showMaximized();
    settle();
    data = window->mapData();
    stack = window->undoStack();
  }

  void showBuilder()
  {
    auto *routeSet = qobject_cast<KwEActionsRoute *>(
      myMain->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
    ASSERT_NE(routeSet, nullptr);
    RyQAction *action = routeSet->getShowTaskEditorAction();
    ASSERT_TRUE(action->isEnabled());
    if (!action->isChecked())
      action->trigger();
    settle();
    pane = qobject_cast<KwEPaneRoutes *>(window->getPane(KwEEditMapWindow::ROUTES_PANE));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    routes = pane->targetView(RyQMapData::ROUTE_LIST);
    macros = pane->targetView(RyQMapData::MACRO_TASK_LIST);
    ASSERT_NE(routes, nullptr);
    ASSERT_NE(macros, nullptr);
    ASSERT_NE(routes->taskList(), nullptr);
  }

  RyQTaskListData *list(int index) { return data->taskList(index); }

  /// The open name editor of the view, or null.
  static QLineEdit *nameEditor(KwETaskListView *view)
  {
    return view->viewport()->findChild<QLineEdit *>(QStringLiteral("qt_renamebox"));
  }

  static void key(QWidget *widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QCoreApplication::sendEvent(widget, &release);
  }

  /// Types the name into the open editor and closes it with Return.
  static void typeName(KwETaskListView *view, const QString &name)
  {
    settle();
    QLineEdit *editor = nameEditor(view);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(name);
    key(editor, Qt::Key_Return);
    settle();
  }

  /// Makes the page current and selects exactly the row.
  void select(KwETaskListView *view, QTreeWidgetItem *item)
  {
    QWidget *stackWidget = view->parentWidget();
    if (auto *tab = stackWidget != nullptr ? qobject_cast<QTabWidget *>(stackWidget->parentWidget())
                                           : nullptr)
      tab->setCurrentWidget(view);
    view->clearSelection();
    view->setCurrentItem(item);
    item->setSelected(true);
    settle();
  }

  /// The row of the task under the route/macro row, by index.
  static QTreeWidgetItem *child(KwETaskListView *view, RyQTaskData *owner, int index)
  {
    RyQTaskItem *row = view->findTopLevelItem(owner);
    if (row == nullptr)
      return nullptr;
    view->setItemOpen(row, true);
    return row->child(index);
  }

  /// Drags the selected rows of from onto the row of to (below it unless
  /// above), as a person's drag and drop would; the copy modifier makes it
  /// a copy.
  void dragTo(KwETaskListView *from, KwETaskListView *to, QTreeWidgetItem *onto, bool above,
              bool isCopy)
  {
    settle();
    Qt::DropActions actions;
    RyQTaskDrag *drag = from->dragObject(&actions);
    ASSERT_NE(drag, nullptr);
    RyQTaskDrag::setExecSeam([&](RyQTaskDrag *running, Qt::DropAction) {
      to->scrollToItem(onto);
      const QRect rect = to->visualItemRect(onto);
      const QPointF pos(rect.left() + 10, above ? rect.top() + 2 : rect.bottom() - 2);
      const Qt::KeyboardModifiers modifiers = isCopy ? Qt::ControlModifier : Qt::NoModifier;
      const Qt::DropActions offered = actions;
      QDragEnterEvent enter(pos.toPoint(), offered, running->mimeData(), Qt::LeftButton, modifiers);
      QCoreApplication::sendEvent(to->viewport(), &enter);
      if (!enter.isAccepted())
        return Qt::IgnoreAction;
      QDragMoveEvent move(pos.toPoint(), offered, running->mimeData(), Qt::LeftButton, modifiers);
      QCoreApplication::sendEvent(to->viewport(), &move);
      QDropEvent drop(pos, offered, running->mimeData(), Qt::LeftButton, modifiers);
      drop.setDropAction(isCopy ? Qt::CopyAction : (offered & Qt::MoveAction ? Qt::MoveAction
                                                                             : Qt::CopyAction));
      QCoreApplication::sendEvent(to->viewport(), &drop);
      return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    });
    drag->drag();
    RyQTaskDrag::setExecSeam(nullptr);
    delete drag;
    settle();
  }

  /// Types the value into the row's value cell, as a person does: into
  /// the cell's editor.
  static void typeValue(RyQArgTable *table, int row, const QString &value)
  {
    table->setCurrentCell(row, RyQArgTable::VALUE_COLUMN);
    QCoreApplication::processEvents();
    QWidget *editor = table->cellWidget(row, RyQArgTable::VALUE_COLUMN);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
      line->setText(value);
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
      spin->setValue(value.toInt());
    else if (QTableWidgetItem *cell = table->item(row, RyQArgTable::VALUE_COLUMN))
      cell->setText(value);
    table->setModified(true);
  }

  /// Answers the parameter dialog: sets the first parameter's value text
  /// (when given) and presses OK or Cancel.
  void answerParams(const QString &value, bool isOk, int *runs = nullptr)
  {
    KwETaskParamsEditDialog::setRunHook([value, isOk, runs](KwETaskParamsEditDialog *dialog) {
      if (runs != nullptr)
        ++*runs;
      if (!isOk) {
        dialog->reject();
        return static_cast<int>(QDialog::Rejected);
      }
      if (!value.isNull())
        typeValue(dialog->paramsBox()->argTable(), 0, value);
      dialog->accept();
      return dialog->result();
    });
  }

  /// A new route or macro of the view, named in place.
  RyQTaskData *makeNamed(KwETaskListView *view, const QString &name)
  {
    pane->targetTab()->setCurrentWidget(view);
    settle();
    view->newTask();
    typeName(view, name);
    return view->taskList()->findTask(name);
  }

  /// Copies of the robot's tasks of those names, parameters accepted.
  void addRobotTasks(KwETaskListView *view, RyQTaskData *owner, const QStringList &names)
  {
    answerParams(QString(), true);
    QList<RyQTaskData *> copies;
    for (const QString &name : names)
      copies.append(list(RyQMapData::MASTER_TASK_LIST)->findTask(name)->clone());
    view->insertTasks(copies, view->findTopLevelItem(owner), "Copy tasks", false);
    settle();
  }

  class Main : public KwEMainWindow
  {
  public:
    Main() { init(); }
  };

  std::unique_ptr<Main> myMain;
  KwEEditMapWindow *window = nullptr;
  RyQMapData *data = nullptr;
  KwEUndoStack *stack = nullptr;
  KwEPaneRoutes *pane = nullptr;
  KwETaskListView *routes = nullptr;
  KwETaskListView *macros = nullptr;
};

#endif
