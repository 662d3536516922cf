// The editor's questions closed by their window (the window manager's
// close button), answered through the message-box layer as a person closes
// them: each does what Escape does, so nothing is saved, replaced or
// deleted, the map stays as it was, and the person goes on (answers the
// question again, closes the map, quits).

#include <QFileInfo>

#include "KwEActionsFile.h"
#include "KwEActionsTestSupport.h"
#include "KwEFileFormats.h"
#include "KwEMapEditSupport.h"
#include "KwEScheduledRoutes.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQCoordDataSubject.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQTestWarnings.h"

namespace {

/// What the message-box layer's answer hook takes for a close by the
/// box's window.
const int CLOSED_BY_WINDOW = -1;

/// The small map with the robot's goal task and a route "Patrol" whose one
/// step goes to G1, so that deleting G1 asks first.
QByteArray mapWithRoute()
{
  QByteArray text = kweSmallMapText();
  const QByteArray header = kweGoalTaskLines() + "RouteInfo: Route \"Patrol\"\n"
                                                 "RouteInfo: GoalTask \"goto\" \"G1\"\n";
  text.insert(text.indexOf("LINES\n"), header);
  return text;
}

class KwEQuestionsClosedTest : public KwEActionsMapTest
{
protected:
  void SetUp() override
  {
    KwEActionsMapTest::SetUp();
    if (!isSetUp())
      return;
    // As the program's start-up does: the map's task sections are read.
    RyQInfoSectionFactories::registerAll();
    myActions = new KwEActionsFile(myMain.get());
    myMain->setActionSet(0, myActions);
    myPath = myDir.filePath("plan.map");
    ASSERT_TRUE(writeBytes(myPath, mapWithRoute()));
    myOriginal = kweReadFile(myPath);
  }

  KwEActionsFile *myActions = nullptr;
  QByteArray myOriginal;
};

} // namespace

TEST_F(KwEQuestionsClosedTest, EachQuestionClosedByItsWindowChangesNothing)
{
  if (!isSetUp())
    return;
  struct Road
  {
    const char *name;
    /// The question the road asks.
    const char *question;
    /// What the person does; the window is the map's.
    std::function<void(KwEEditMapWindow *)> act;
  };
  const Road roads[] = {
    {"File > Close", "Save changes to plan.map?",
     [this](KwEEditMapWindow *) { myActions->getCloseAction()->trigger(); }},
    {"File > Exit", "Save changes to plan.map?",
     [this](KwEEditMapWindow *) { myMain->close(); }},
    {"File > Save As over another map", "already exists",
     [this](KwEEditMapWindow *window) {
       KwEDialogAnswers dialogs;
       dialogs.answer = {QStringList{myDir.filePath("other.map")},
                         KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, QString())};
       EXPECT_FALSE(myActions->saveEditWindowAs(window));
     }},
    {"Delete of a goal a route names", "Continue to delete \"G1\"?",
     [](KwEEditMapWindow *window) {
       RyQMap *map = window->mapView()->map();
       map->clearSelection();
       RyQMapCoordItem *item = map->findItem(QStringLiteral("G1"), QStringLiteral("Goal"), 0);
       ASSERT_NE(item, nullptr);
       map->selectItem(item);
       window->handleCut();
     }},
  };
  const QByteArray other = "2D-Map\nDATA\n";
  for (const Road &road : roads)
  {
    SCOPED_TRACE(road.name);
    RyQTestWarnings warnings;
    ASSERT_TRUE(writeBytes(myDir.filePath("other.map"), other));
    QPointer<KwEEditMapWindow> window = open(myPath);
    ASSERT_NE(window, nullptr);
    renameGoal(window, "G3", "Lobby");
    const int steps = window->undoStack()->undoDescriptions().size();

    KwEBoxAnswers boxes;
    boxes.answers = {CLOSED_BY_WINDOW};
    road.act(window);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("\n").toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(road.question)) << boxes.texts[0].toStdString();

    // Nothing saved, replaced or deleted; the map and its changes stay.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(kweReadFile(myPath), myOriginal);
    EXPECT_EQ(kweReadFile(myDir.filePath("other.map")), other);
    EXPECT_NE(window->mapData()->findObject(QStringLiteral("G1"), true), nullptr);
    EXPECT_EQ(window->undoStack()->undoDescriptions().size(), steps);
    EXPECT_TRUE(window->windowTitle().endsWith('*'));
    EXPECT_FALSE(myMain->isClosing()) << "the program is not left on its way out";
    EXPECT_TRUE(myMain->isVisible());

    // The person goes on: Undo takes the rename back, and the map closes
    // without a question.
    window->undoStack()->undo();
    EXPECT_FALSE(window->windowTitle().endsWith('*'));
    boxes.texts.clear();
    myActions->getCloseAction()->trigger();
    EXPECT_TRUE(kweWaitFor([&] { return window.isNull() || !window->isVisible(); }));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
    EXPECT_TRUE(myMain->isVisible()) << "closing the map after that did not end the program";
    EXPECT_EQ(kweReadFile(myPath), myOriginal);
    EXPECT_EQ(warnings.assertLines(), "");
    // The closed window and its map data go before the map opens again.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// File > Exit on a new map, "Yes" to saving it, and the file chooser of
// Save As cancelled (or a save that fails): the program stays, is no longer
// on its way out, and the map keeps its changes; closing the map later
// closes only the map.
TEST_F(KwEQuestionsClosedTest, ExitWhoseSaveIsCancelledLeavesTheProgramAsItWas)
{
  if (!isSetUp())
    return;
  struct Road
  {
    const char *name;
    KwEFileDialog::Answer answer;
  };
  const Road roads[] = {
    {"Save As cancelled", {}},
    {"a save that fails", {QStringList{myDir.filePath("missing/new")},
                           KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, QString())}},
  };
  for (const Road &road : roads)
  {
    SCOPED_TRACE(road.name);
    RyQTestWarnings warnings;
    myActions->getNewAction()->trigger();
    QPointer<KwEEditMapWindow> window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    ASSERT_NE(window, nullptr);
    myWindows.append(window);
    ASSERT_TRUE(kweWaitFor([&] { return window->mapData() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(addGoal(window, "Lobby", 1000, 1000));
    const int steps = window->undoStack()->undoDescriptions().size();

    KwEDialogAnswers dialogs;
    dialogs.answer = road.answer;
    KwEBoxAnswers boxes;
    boxes.answers = {0, 0}; // "Yes", then OK to any report of a failure
    myMain->close();
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_TRUE(boxes.texts[0].startsWith("Save changes to ")) << boxes.texts[0].toStdString();
    EXPECT_EQ(dialogs.requests.size(), 1);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->undoStack()->undoDescriptions().size(), steps);
    EXPECT_TRUE(myMain->isVisible());
    EXPECT_FALSE(myMain->isClosing()) << "the program is still on its way out";

    // The map closes on its own later ("No"): the program stays.
    boxes.texts.clear();
    boxes.answers = {1};
    myActions->getCloseAction()->trigger();
    EXPECT_TRUE(kweWaitFor([&] { return window.isNull() || !window->isVisible(); }));
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(myMain->isVisible());
    EXPECT_FALSE(myMain->isClosing()) << "closing the map ends the program";
    EXPECT_EQ(warnings.assertLines(), "");
  }
}
