// A map of many goals, closed while a person goes on working: the editor
// lets go of it from its event loop, a part at a time, so the menus answer
// at once; the map opens again afresh meanwhile; and File > Exit, which
// lets go of the map first, stops at the question of another, edited map
// with the menus at hand after Cancel and that map's step still undone and
// redone, and then, with the map of many goals opened once more, ends well
// as that map goes.

#include "KwEEndToEnd.h"

namespace
{
/// Goals enough to take the sanitizer build's editor a few seconds to read.
const int GOALS = 20000;

/// A map of GOALS goals (G0 ...), half with a heading, a list of one task
/// before every tenth, a route through those, and a few scan points.
QByteArray manyGoalsMapText()
{
  QByteArray objects;
  for (int i = 0; i < GOALS; ++i)
    objects += QByteArray("Vizev: ") + (i % 2 == 0 ? "GoalWithHeading" : "Goal") + " " +
               QByteArray::number(1000 + (i % 200) * 500) + " " +
               QByteArray::number(1000 + (i / 200) * 500) + " 45.000000 \"\" ICON \"G" +
               QByteArray::number(i) + "\"\n";
  objects += "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
             "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" "
             "\"Priority=Important\" \"Desc=The goal\"\n"
             "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
             "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
             "\"Priority=Important\" \"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n";
  for (int i = 0; i < GOALS; i += 10)
    objects += "RouteInfo: GoalBefore \"G" + QByteArray::number(i) + "\"\nRouteInfo: Task \"Wait\" 5\n";
  objects += "RouteInfo: Route \"Tour\"\n";
  for (int i = 0; i < GOALS; i += 10)
    objects += "RouteInfo: GoalTask \"goto\" \"G" + QByteArray::number(i) + "\"\n";
  return KwEEndToEndTest::roomMapText(101000, 1000, objects);
}
} // namespace

class KwEManyGoalsEndToEndTest : public KwEEndToEndTest
{};

TEST_F(KwEManyGoalsEndToEndTest, TheMenusAnswerWhileAMapOfManyGoalsIsLetGo)
{
  const QString map = writeFile("goals.map", manyGoalsMapText());
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  ASSERT_TRUE(startEditor());

  // A new map with a line drawn: edited, unsaved.
  KwEEditorState now;
  ASSERT_TRUE(drawLineOnNewMap());

  // The map of many goals, then File > Close: the File menu comes while
  // the map goes.
  ASSERT_TRUE(openFile(map));
  ASSERT_TRUE(waitForMap(map));
  ASSERT_TRUE(activateEditor() && chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 1; }, &now));
  EXPECT_NE(now.file.toStdString(), map.toStdString());
  ASSERT_NO_FATAL_FAILURE(glanceAtTheFileMenu());

  // Opened again at once, it is read afresh and shown whole.
  ASSERT_TRUE(openFile(map));
  ASSERT_TRUE(waitForMap(map, &now));
  EXPECT_EQ(now.windows, 2);
  EXPECT_FALSE(now.title.endsWith('*')) << now.title.toStdString();

  // File > Exit lets go of it first, then asks about the edited map:
  // Cancel keeps the program, and the File menu comes.
  ASSERT_TRUE(activateEditor() && chooseFromFileMenu('x'));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModalFocused && s.dialogButton("Cancel") != nullptr; },
    &now))
    << "no question about the edited map";
  EXPECT_EQ(now.windows, 1) << "the map of many goals went first";
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }, &now));
  EXPECT_TRUE(editor().isRunning());
  EXPECT_EQ(now.windows, 1);
  ASSERT_NO_FATAL_FAILURE(glanceAtTheFileMenu());

  // The person still has the edited map, its line undone and redone.
  ASSERT_TRUE(waitForSteps(1, 0));
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForSteps(0, 1));
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForSteps(1, 0));

  // The map of many goals once more, shown whole, and File > Exit at once,
  // "No": the program ends, and well, with that map let go of on the way
  // out.
  ASSERT_TRUE(openFile(map));
  ASSERT_TRUE(waitForMap(map));
  ASSERT_TRUE(activateEditor() && chooseFromFileMenu('x'));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModalFocused && s.dialogButton("No") != nullptr; },
    &now));
  ASSERT_TRUE(input().click(now.dialogButton("No")->rect.center()));
  ASSERT_TRUE(editor().waitForExit()) << "the program did not end after No";
  EXPECT_EQ(editor().exitCode(), 0) << editor().log().right(2000).toStdString();
}
