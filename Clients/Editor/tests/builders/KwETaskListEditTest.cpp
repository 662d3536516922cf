// Editing the route builder's lists: what is refused (loops, names and
// values the map file could not hold, drops from elsewhere), where
// duplicates land, the context menu of a clicked row, and the question
// about tasks whose parameters changed on the robot.

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QButtonGroup>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "RyQEnv.h"
#include "RyQMapFileText.h"
#include "RyQPopupMenu.h"
#include "RyQCoordDataSubject.h"
#include "RyQUmboMapProducer.h"

#include "../../../../robotlib/tests/audio/FakeSoundCard.h"
#include "KwERouteBuilderSupport.h"
#include "RyQSound.h"
#include "RySoundFile.h"
#include "KwETaskListParamsChangedDialog.h"

class KwETaskListEditTest : public KwERouteBuilderTest
{
protected:
  QStringList menuEntries(KwETaskListView *view, QTreeWidgetItem *item)
  {
    if (item != nullptr)
      select(view, item);
    view->handleContextMenuRequested(item, view->mapToGlobal(QPoint(20, 20)), 0);
    QStringList texts;
    if (QMenu *menu = view->contextMenu()) {
      for (QAction *action : menu->actions())
        if (!action->isSeparator())
          texts.append(action->text());
      menu->hide();
    }
    return texts;
  }

  void chooseFromMenu(KwETaskListView *view, QTreeWidgetItem *item, const QString &entry)
  {
    menuEntries(view, item);
    for (QAction *action : view->contextMenu()->actions())
      if (action->text() == entry) {
        action->trigger();
        settle();
        return;
      }
    ADD_FAILURE() << "no entry " << entry.toStdString();
  }
};

TEST_F(KwETaskListEditTest, MacroDroppedIntoItselfIsRefusedAndLeavesNothingToRedo)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  RyQTaskData *inner = makeNamed(macros, "Inner");
  RyQTaskData *outer = makeNamed(macros, "Outer");
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(outer, nullptr);
  KwETaskListView *source = pane->sourceView(RyQMapData::MACRO_TASK_LIST);
  // Outer holds Inner; then Outer dropped into Inner would loop.
  select(source, source->findTopLevelItem(inner));
  ASSERT_NO_FATAL_FAILURE(dragTo(source, macros, macros->findTopLevelItem(outer), false, true));
  ASSERT_EQ(kweListText(list(RyQMapData::MACRO_TASK_LIST)), QStringList({"Inner: ", "Outer: Inner"}));
  const QString lastStep = stack->undoDescription();
  ASSERT_EQ(lastStep, "Drag & Drop");

  select(source, source->findTopLevelItem(outer));
  ASSERT_NO_FATAL_FAILURE(dragTo(source, macros, macros->findTopLevelItem(inner), false, true));
  EXPECT_EQ(kweListText(list(RyQMapData::MACRO_TASK_LIST)), QStringList({"Inner: ", "Outer: Inner"}));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "Outer cannot be added to Inner because it would\ncreate a loop in the "
                            "robot's execution.");
  // The refused drop is neither a step to undo nor one to redo.
  EXPECT_EQ(stack->undoDescription(), lastStep);
  EXPECT_FALSE(stack->canRedo());
}

TEST_F(KwETaskListEditTest, DuplicatesGoInFrontOfTheCopiedTasksInSelectionOrder)
{
  if (!isSetUp())
    return;
  // Each step of the route by its task's name, a copy marked with "+".
  auto stepsText = [](RyQTaskListData *steps, const QList<RyQTaskData *> &originals) {
    QStringList names;
    for (int i = 0; i < steps->count(); ++i)
      names.append(steps->task(i)->taskName() + (originals.contains(steps->task(i)) ? "" : "+"));
    return names.join(' ');
  };
  struct Case
  {
    QStringList route;
    QList<int> selected;
    const char *after;
  };
  const Case cases[] = {
    {{"Wait"}, {0}, "Wait+ Wait"},
    {{"Wait", "Say"}, {0, 1}, "Wait+ Say+ Wait Say"},
    {{"Wait", "Say", "Wait"}, {1, 2}, "Wait Say+ Wait+ Say Wait"},
    {{"Say", "Wait", "Say"}, {0, 2}, "Say+ Say+ Say Wait Say"},
    {{"Say", "Wait", "Say"}, {2}, "Say Wait Say+ Say"},
  };
  int made = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.route.join(' ').toStdString());
    RyQTaskData *route = makeNamed(routes, QString("Case%1").arg(++made));
    ASSERT_NE(route, nullptr);
    addRobotTasks(routes, route, c.route);
    RyQTaskListData *steps = route->taskList(0);
    ASSERT_EQ(steps->count(), c.route.size());
    QList<RyQTaskData *> originals;
    for (int i = 0; i < steps->count(); ++i)
      originals.append(steps->task(i));
    routes->clearSelection();
    for (int i : c.selected) {
      QTreeWidgetItem *row = child(routes, route, i);
      ASSERT_NE(row, nullptr);
      if (i == c.selected.first())
        routes->setCurrentItem(row);
      row->setSelected(true);
    }
    settle();
    ASSERT_EQ(routes->selectedTaskItems().size(), c.selected.size());
    routes->duplicateSelected();
    settle();
    EXPECT_EQ(stepsText(steps, originals), c.after);
    EXPECT_EQ(stack->undoDescription(), "Duplicate tasks");
    // The view shows the route as it is.
    RyQTaskItem *row = routes->findTopLevelItem(route);
    ASSERT_EQ(row->childCount(), steps->count());
    for (int i = 0; i < steps->count(); ++i)
      EXPECT_EQ(static_cast<RyQTaskItem *>(row->child(i))->task(), steps->task(i)) << i;
    // One undo step takes all the copies back.
    stack->undo();
    settle();
    EXPECT_EQ(stepsText(steps, originals), c.route.join(' '));
  }
}

TEST_F(KwETaskListEditTest, ADuplicatedRouteTakesAFreeNameAndIsNamedInPlace)
{
  if (!isSetUp())
    return;
  RyQTaskData *patrol = makeNamed(routes, "Patrol");
  ASSERT_NE(patrol, nullptr);
  addRobotTasks(routes, patrol, {"Wait", "Say"});
  ASSERT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: Wait (10) | Say hello"}));

  chooseFromMenu(routes, child(routes, patrol, 0), "Duplicate");
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)),
            QStringList({"Patrol: Wait (10) | Wait (10) | Say hello"}));
  EXPECT_EQ(stack->undoDescription(), "Duplicate tasks");

  // A route takes a free name, lands after the others and is named in place.
  chooseFromMenu(routes, routes->findTopLevelItem(patrol), "Duplicate");
  ASSERT_NE(nameEditor(routes), nullptr);
  typeName(routes, "Patrol 2");
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)),
            QStringList({"Patrol: Wait (10) | Wait (10) | Say hello",
                         "Patrol 2: Wait (10) | Wait (10) | Say hello"}));
  EXPECT_EQ(stack->undoDescription(), "Add Route");
  stack->undo();
  settle();
  EXPECT_EQ(list(RyQMapData::ROUTE_LIST)->count(), 1);
}

// A copy of a route or a macro whose name takes all the room its line in
// the map file holds gets as much of the name as fits with the words of
// the copy, no blank left at the cut, and the map saves.
TEST_F(KwETaskListEditTest, ACopyOfANameAtTheLimitIsCutToFitItsLine)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  for (KwETaskListView *view : {routes, macros}) {
    const int room = view->maxNameLength(nullptr);
    SCOPED_TRACE(room);
    ASSERT_GT(room, 9000);
    // The cut of "Copy of " falls right after a blank.
    const QString name = QString(room - 9, QLatin1Char(view == routes ? 'R' : 'M')) +
                         QStringLiteral(" next one");
    ASSERT_EQ(name.size(), room);
    RyQTaskData *original = makeNamed(view, name);
    ASSERT_NE(original, nullptr);
    const QString kept = name.left(room - 9);
    for (const QString &copyName : {QStringLiteral("Copy of ") + kept,
                                    QStringLiteral("Copy (2) of ") + name.left(room - 12)}) {
      chooseFromMenu(view, view->findTopLevelItem(original), "Duplicate");
      RyQTaskData *copy = view->taskList()->findTask(copyName);
      ASSERT_NE(copy, nullptr) << view->taskList()->count();
      EXPECT_EQ(copy->taskName().size(), copyName.size());
      // The copy is named in place: Return takes the name as it is.
      if (QLineEdit *editor = nameEditor(view)) {
        EXPECT_EQ(editor->text(), copyName);
        key(editor, Qt::Key_Return);
        settle();
      }
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").left(300).toStdString();
      EXPECT_NE(view->taskList()->findTask(copyName), nullptr);
    }
  }
  int saves = 0;
  bool isSaved = false;
  QString saveText;
  QObject context;
  QObject::connect(data, &RyQMapData::saveComplete, &context, [&](bool ok, const QString &text) {
    ++saves;
    isSaved = ok;
    saveText = text;
  });
  data->save();
  ASSERT_TRUE(kweWaitFor([&] { return saves > 0; }));
  EXPECT_TRUE(isSaved) << saveText.left(300).toStdString();
}

TEST_F(KwETaskListEditTest, ContextMenuActsOnTheClickedTask)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  RyQTaskData *patrol = makeNamed(routes, "Patrol");
  addRobotTasks(routes, patrol, {"Wait", "Say"});
  EXPECT_EQ(menuEntries(routes, nullptr), QStringList({"New"}));
  EXPECT_EQ(menuEntries(routes, child(routes, patrol, 1)),
            QStringList({"Edit", "Duplicate", "Cut"}));
  EXPECT_EQ(menuEntries(routes, routes->findTopLevelItem(patrol)),
            QStringList({"Rename", "Duplicate", "Cut"}));
  KwETaskListView *robotTasks = pane->sourceView(RyQMapData::MASTER_TASK_LIST);
  EXPECT_EQ(menuEntries(robotTasks, robotTasks->topLevelItem(0)), QStringList({"Description"}));

  // Edit opens the clicked task, not another.
  RyQTaskData *shown = nullptr;
  KwETaskParamsEditDialog::setRunHook([&shown](KwETaskParamsEditDialog *dialog) {
    shown = dialog->task();
    dialog->reject();
    return static_cast<int>(QDialog::Rejected);
  });
  chooseFromMenu(routes, child(routes, patrol, 1), "Edit");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->taskName(), "Say");

  chooseFromMenu(routes, child(routes, patrol, 0), "Cut");
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: Say hello"}));
  EXPECT_EQ(stack->undoDescription(), "Delete tasks");
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(KwETaskListEditTest, NamesTheMapFileCannotHoldAreRefusedAndTheEditorReopens)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  ASSERT_NE(makeNamed(routes, "Patrol"), nullptr);
  const struct
  {
    const char *name;
    const char *message;
  } cases[] = {
    {"", "The name must be non-empty."},
    {"Patrol", "Patrol (Route) already exists.\n\nPlease select another name."},
    {"G1", "G1 (Goal) already exists.\n\nPlease select another name."},
  };
  routes->newTask();
  for (const auto &c : cases) {
    boxes.texts.clear();
    typeName(routes, QString::fromLatin1(c.name));
    ASSERT_EQ(boxes.texts.size(), 1) << c.name;
    EXPECT_TRUE(boxes.texts[0].contains(QString::fromLatin1(c.message)))
      << c.name << ": " << boxes.texts[0].toStdString();
    settle();
    ASSERT_NE(nameEditor(routes), nullptr) << c.name;
  }
  // Names that would not read back from the map file as typed, put in
  // whole past the field's own check: refused when taken, and the editor
  // opens again.
  const int room = RyQMapFileText::maxRouteNameLength();
  EXPECT_EQ(routes->maxNameLength(nullptr), room);
  EXPECT_EQ(macros->maxNameLength(nullptr), RyQMapFileText::maxMacroNameLength());
  const struct
  {
    QString name;
    QString message;
  } unkept[] = {
    {QStringLiteral(" Night"), QStringLiteral("blank")},
    {QStringLiteral("Night  shift"), QStringLiteral("blank")},
    {QStringLiteral("Night "), QStringLiteral("blank")},
    {QStringLiteral("a\\ b"), QStringLiteral("backslash before a blank")},
    {QString::fromUtf8("Кухня"), QStringLiteral("Latin-1")},
    {QString::fromUtf8("Gate → A"), QStringLiteral("Latin-1")},
    {QString(room + 1, QLatin1Char('n')), QStringLiteral("longer than %1 characters").arg(room)},
  };
  for (const auto &c : unkept) {
    boxes.texts.clear();
    settle();
    QLineEdit *editor = nameEditor(routes);
    ASSERT_NE(editor, nullptr);
    editor->setText(c.name);
    key(editor, Qt::Key_Return);
    settle();
    ASSERT_EQ(boxes.texts.size(), 1) << c.name.left(20).toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(c.message)) << boxes.texts[0].toStdString();
    ASSERT_NE(nameEditor(routes), nullptr);
  }
  // The characters of the file's grammar, and what would add to what it
  // cannot read back, cannot even be typed.
  QLineEdit *editor = nameEditor(routes);
  editor->setText(QString());
  for (const char *typed : {"#", ";", "%", "\"", " "}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
    QCoreApplication::sendEvent(editor, &press);
  }
  EXPECT_EQ(editor->text(), QString());
  for (const QString &pasted : {QString::fromUtf8("Кухня"), QStringLiteral("two  blanks"),
                                QString(room + 1, QLatin1Char('n'))}) {
    editor->insert(pasted);
    EXPECT_EQ(editor->text(), QString()) << pasted.left(20).toStdString();
  }
  boxes.texts.clear();
  typeName(routes, "Night");
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: ", "Night: "}));
  EXPECT_EQ(stack->undoDescription(), "Add Route");
}

// A goal renamed in its list shares its line in the map file with its
// description, as in its properties dialog: the name field holds no more
// than the line leaves, and a longer name is refused.  A name left as it
// was, one read from a file that a field would not take among them, is
// kept without a word.
TEST_F(KwETaskListEditTest, AGoalRenamedInItsListIsHeldToItsLineAndAnUnchangedNameIsKept)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  KwETaskListView *goalView = pane->targetView(RyQMapData::GOAL_TASK_LIST);
  ASSERT_NE(goalView, nullptr);
  pane->targetTab()->setCurrentWidget(goalView);
  settle();
  RyQTaskData *g1 = list(RyQMapData::GOAL_TASK_LIST)->findTask("G1", true);
  ASSERT_NE(g1, nullptr);
  RyQCoordDataSubject *goal = data->findObject("G1", true);
  ASSERT_NE(goal, nullptr);
  goal->setDescription(QStringLiteral("near the door"));
  const int room = RyQUmboMapProducer::maxObjectTextLength(goal, goal->getType()) - 13;
  EXPECT_EQ(goalView->maxNameLength(g1), room);

  goalView->findTopLevelItem(g1)->startRename(0);
  settle();
  QLineEdit *editor = nameEditor(goalView);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  editor->insert(QString(room + 1, QLatin1Char('g')));
  EXPECT_TRUE(editor->text() == "G1") << "a paste past the room is refused, not "
                                      << editor->text().size() << " characters";
  editor->setText(QString(room + 1, QLatin1Char('g')));
  key(editor, Qt::Key_Return);
  settle();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("longer than %1 characters").arg(room)))
    << boxes.texts[0].left(200).toStdString();
  EXPECT_EQ(goal->getMapObjectName(), "G1");
  const QString longest(room, QLatin1Char('g'));
  typeName(goalView, longest);
  EXPECT_TRUE(goal->getMapObjectName() == longest) << goal->getMapObjectName().size();
  EXPECT_EQ(boxes.texts.size(), 1);

  // A route read with two blanks in its name: Return on it as it is.
  RyQTaskData *odd = makeNamed(routes, "Odd");
  ASSERT_NE(odd, nullptr);
  odd->setTaskName(QStringLiteral("a  b"), false);
  routes->findTopLevelItem(odd)->updateText();
  boxes.texts.clear();
  routes->findTopLevelItem(odd)->startRename(0);
  settle();
  editor = nameEditor(routes);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "a  b");
  const QString lastStep = stack->undoDescription();
  key(editor, Qt::Key_Return);
  settle();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_EQ(nameEditor(routes), nullptr);
  EXPECT_EQ(odd->taskName(), "a  b");
  EXPECT_EQ(stack->undoDescription(), lastStep) << "nothing changed";
}

TEST_F(KwETaskListEditTest, ParameterValueWithADoubleQuoteKeepsTheDialogOpen)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  RyQTaskData *patrol = makeNamed(routes, "Patrol");
  addRobotTasks(routes, patrol, {"Say"});
  select(routes, child(routes, patrol, 0));
  answerParams("say \"hi\"", true);
  key(routes, Qt::Key_Space);
  settle();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains("double quote")) << boxes.texts[0].toStdString();
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: Say hello"}));
  EXPECT_NE(stack->undoDescription(), "Edit Say parameters");
}

TEST_F(KwETaskListEditTest, DropsFromOutsideThePaneAreRefused)
{
  if (!isSetUp())
    return;
  RyQTaskData *patrol = makeNamed(routes, "Patrol");
  // A list of the same map outside the pane, as another window's would be.
  KwETaskListView elsewhere(window, data, stack);
  elsewhere.setEditable(false);
  elsewhere.setTaskListIndex(RyQMapData::MASTER_TASK_LIST);
  elsewhere.setTaskList(list(RyQMapData::MASTER_TASK_LIST));
  elsewhere.show();
  select(&elsewhere, elsewhere.topLevelItem(0));
  elsewhere.handleSelectionChanged();
  ASSERT_NO_FATAL_FAILURE(dragTo(&elsewhere, routes, routes->findTopLevelItem(patrol), false, true));
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: "}));

  // Data of another program: no source, a payload that is no task.
  QMimeData foreign;
  foreign.setData(RyQTaskDrag::MIME_TYPE, QByteArray("Task \"Wait\" 5;\0", 16));
  const QRect rect = routes->visualItemRect(routes->findTopLevelItem(patrol));
  QDragEnterEvent enter(rect.center(), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(routes->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)), QStringList({"Patrol: "}));
}

TEST(KwETaskListParamsChangedDialogTest, NamesTheChangeAndReturnsTheChosenResolution)
{
  const struct
  {
    bool isParams;
    bool isClasses;
    const char *kind;
    bool isNoteShown;
  } cases[] = {
    {true, false, "parameter", true},
    {false, true, "class", false},
    {true, true, "parameter and class", true},
  };
  for (const auto &c : cases) {
    KwETaskListParamsChangedDialog dialog("Editor", c.isParams, c.isClasses, "Tasks changed.");
    EXPECT_EQ(dialog.changeKind(), QString::fromLatin1(c.kind));
    EXPECT_EQ(dialog.isNoteShown(), c.isNoteShown) << c.kind;
    EXPECT_TRUE(dialog.choice(0)->text().startsWith(
      QString("Mark only the tasks that have important %1 changes.\n").arg(c.kind)));
    EXPECT_EQ(dialog.resolution(), 0);
  }
  KwETaskListParamsChangedDialog dialog("Editor", true, false, "Tasks changed.");
  const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
  auto press = [&buttons](const QString &text) {
    for (QPushButton *button : buttons)
      if (button->text() == text)
        button->click();
  };
  for (int choice : {2, 1, 0}) {
    dialog.choice(choice)->setChecked(true);
    press("Continue");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.resolution(), choice);
  }
  press("Cancel");
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // No choice checked at all counts as marking every changed task.
  dialog.findChild<QButtonGroup *>()->setExclusive(false);
  for (int i = 0; i < 3; ++i)
    dialog.choice(i)->setChecked(false);
  EXPECT_EQ(dialog.resolution(), 1);
}

TEST_F(KwETaskListEditTest, GoalsPickedOnTheMapGoAfterTheSelectedStep)
{
  if (!isSetUp())
    return;
  KwEBoxAnswers boxes;
  auto *view = qobject_cast<KwEMapView *>(window->mapView());
  ASSERT_NE(view, nullptr);
  RyQTaskData *patrol = makeNamed(routes, "Patrol");
  addRobotTasks(routes, patrol, {"Wait", "Say"});
  pane->targetTab()->setCurrentWidget(routes);
  settle();
  ASSERT_TRUE(pane->quickPickButton()->isEnabled());
  pane->quickPickButton()->setChecked(true);
  ASSERT_TRUE(window->modeManager()->isActive(KwEMapViewModeManager::GOAL_PICK_MODE));

  // Each goal added sounds the pick sound of the icon folder: on the sound
  // device where there is one, as the bell where there is none.
  QTemporaryDir icons;
  ASSERT_TRUE(QDir(icons.path()).mkpath("sounds"));
  {
    RySoundFile wav(QFile::encodeName(icons.filePath("sounds/pick_goal.wav")).constData());
    ASSERT_TRUE(wav.openForWriting(8000, 1));
    const std::vector<short> samples(640, 1000);
    ASSERT_TRUE(wav.writeSamples(samples.data(), static_cast<int>(samples.size())));
  }
  const QString iconPath = RyQEnv::getIt()->iconPath();
  RyQEnv::getIt()->setIconPath(icons.path() + "/");
  FakeSoundCard card;
  // The device goes before the simulated card does, even on a failure.
  struct DeviceCloser
  {
    ~DeviceCloser() { RyQSound::closeDevice(); }
  } closer;
  int bells = 0;
  KwEPaneRoutes::setBell([&bells] { ++bells; });
  auto soundSamples = [&card] {
    int count = 0;
    for (short sample : card.playedSamples())
      if (sample > 900 && sample < 1100)
        ++count;
    return count;
  };

  // Nothing selected: a hint, and nothing added.
  routes->clearSelection();
  settle();
  view->emitGoalPicked("G2");
  settle();
  EXPECT_EQ(boxes.texts, QStringList({"Select a route to be modified, \nand then click the goals in the map."}));

  // No sound device: the bell for each goal.
  card.devices = 0;
  RyQSound::closeDevice();
  select(routes, child(routes, patrol, 0));
  view->emitGoalPicked("G2");
  settle();
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(soundSamples(), 0);

  // A sound device: the sound, and no bell.
  card.devices = 1;
  RyQSound::closeDevice();
  view->emitGoalPicked("G1");
  settle();
  ASSERT_TRUE(RyQSound::waitUntilPlayed());
  EXPECT_EQ(bells, 1);
  EXPECT_GE(soundSamples(), 600);
  EXPECT_EQ(kweListText(list(RyQMapData::ROUTE_LIST)),
            QStringList({"Patrol: Wait (10) | goto G2 | goto G1 | Say hello"}));
  EXPECT_EQ(stack->undoDescription(), "Add Goal to Route");
  KwEPaneRoutes::setBell(nullptr);
  RyQEnv::getIt()->setIconPath(iconPath);

  // Hiding the pane ends the picking.
  pane->hide();
  EXPECT_FALSE(window->modeManager()->isActive(KwEMapViewModeManager::GOAL_PICK_MODE));
}
