// The editor's questions closed by their window, as a person closes them
// with a window manager's close button (the WM_DELETE_WINDOW message; the
// display has no window manager), at 1024x768 and 1600x1000: "Save changes
// to plan.map?" on File > Close and on File > Exit, and "Continue to delete
// "G1"?" for a goal a route goes to.  Each does what Escape does: nothing
// is saved or deleted, the map keeps its changes, the keyboard is on the
// map again, and the person goes on to undo, redo, save and quit.

#include <QFile>
#include <memory>

#include "KwEEndToEnd.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewModeManager.h"
#include "KwEScheduledRoutes.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"

namespace
{
const QString APP = QStringLiteral("Varevez3");

QByteArray bytesOf(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// The texts of the buttons of the box that is up.
QStringList boxButtons(const KwEEditorState &state)
{
  QStringList texts;
  for (const KwEEditorState::Button &button : state.dialogButtons)
    if (button.dialog == state.modal)
      texts << button.text;
  return texts;
}

int countOf(RyMapSimple *map, const char *type)
{
  int count = 0;
  for (RyMapObject *object : *map->getMapObjects())
    if (QString::fromLatin1(object->getType()) == QLatin1String(type))
      ++count;
  return count;
}
} // namespace

class KwEQuestionsClosedEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Closes the question that is up by its window, after checking that it
  /// offers these buttons.
  void closeQuestion(const QStringList &buttons)
  {
    KwEEditorState asked;
    ASSERT_TRUE(closeModalByWindow(APP, &asked));
    EXPECT_EQ(boxButtons(asked), buttons);
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
  }

  /// The map and its changes as they were: one line drawn, the file as
  /// read, the program running with its one map window.
  void expectUnchanged(const QString &path, const QByteArray &original, const char *after)
  {
    SCOPED_TRACE(after);
    KwEEditorState now;
    EXPECT_TRUE(waitForSteps(1, 0, &now));
    EXPECT_TRUE(now.title.endsWith('*')) << now.title.toStdString();
    EXPECT_EQ(now.windows, 1);
    EXPECT_TRUE(editor().isRunning());
    EXPECT_TRUE(bytesOf(path) == original) << "the file was written";
  }

  void closeEachQuestion()
  {
    QByteArray text = kweSmallMapText();
    text.insert(text.indexOf("\nLINES\n") + 1,
                kweGoalTaskLines() + "RouteInfo: Route \"Patrol\"\n"
                                     "RouteInfo: GoalTask \"goto\" \"G1\"\n");
    const QString path = writeFile("plan.map", text);
    const QByteArray original = bytesOf(path);
    editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
    ASSERT_TRUE(startEditor({path}) && waitForMap(path));

    // A forbidden line drawn.
    ASSERT_TRUE(activateEditor() && keys({"ctrl+f"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.addType == "ForbiddenLine"; }));
    ASSERT_TRUE(dragOnMap(QPointF(3000, 6500), QPointF(5000, 6500)));
    ASSERT_TRUE(waitForSteps(1, 0));

    // File > Close, File > Exit: the question closed by its window.
    ASSERT_TRUE(activateEditor() && chooseFromFileMenu('c'));
    ASSERT_NO_FATAL_FAILURE(closeQuestion({"Yes", "No", "Cancel"}));
    expectUnchanged(path, original, "File > Close");
    ASSERT_TRUE(activateEditor() && chooseFromFileMenu('x'));
    ASSERT_NO_FATAL_FAILURE(closeQuestion({"Yes", "No", "Cancel"}));
    expectUnchanged(path, original, "File > Exit");

    // The keyboard is on the map: Ctrl+Z and Ctrl+Shift+Z at once.
    ASSERT_TRUE(keys({"ctrl+z"}));
    ASSERT_TRUE(waitForSteps(0, 1));
    ASSERT_TRUE(keys({"ctrl+shift+z"}));
    ASSERT_TRUE(waitForSteps(1, 0));

    // G1, a step of the route, selected and deleted: the question closed.
    ASSERT_TRUE(pressButton("Select"));
    ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.isModeActive(KwEMapViewModeManager::SELECT_MODE); }));
    ASSERT_TRUE(clickAtMap(QPointF(2000, 2000)) && keys({"Delete"}));
    ASSERT_NO_FATAL_FAILURE(closeQuestion({"Continue", "Cancel"}));
    expectUnchanged(path, original, "the goal's deletion");

    // The person saves and quits: the file holds the line, the goal and
    // the route's step to it.
    ASSERT_TRUE(saveFile());
    ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
    std::unique_ptr<RyMapSimple> saved = readMap(path);
    ASSERT_TRUE(saved);
    EXPECT_NE(findObject(saved.get(), "G1"), nullptr);
    EXPECT_EQ(countOf(saved.get(), "ForbiddenLine"), 2);
    EXPECT_TRUE(fileLines(path, "RouteInfo:").contains("RouteInfo: GoalTask \"goto\" \"G1\""))
      << fileLines(path, "RouteInfo:").join("\n").toStdString();
  }
};

class KwEQuestionsClosedSmallScreenTest : public KwEQuestionsClosedEndToEndTest
{
protected:
  QSize screenSize() const override { return QSize(1024, 768); }
};

class KwEQuestionsClosedLargeScreenTest : public KwEQuestionsClosedEndToEndTest
{
protected:
  QSize screenSize() const override { return QSize(1600, 1000); }
};

TEST_F(KwEQuestionsClosedSmallScreenTest, EachQuestionClosedByItsWindowSavesAndDeletesNothing)
{
  closeEachQuestion();
}

TEST_F(KwEQuestionsClosedLargeScreenTest, EachQuestionClosedByItsWindowSavesAndDeletesNothing)
{
  closeEachQuestion();
}
