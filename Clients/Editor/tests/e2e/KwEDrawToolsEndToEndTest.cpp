// The drawing tools at the editor's opening size (1000 x 600, no window
// manager), as a person meets them: a map with kinds of its own opens from
// the command line, and its Advanced Points, Lines and Areas buttons show
// beside the others.  Every button of the tool bars is on the screen
// within the window (none behind a tool bar's extension), and the person
// uses one: an advanced point placed with it is in the saved file.

#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const int ADD_ITEM_MODE = 6;
} // namespace

TEST_F(KwEEndToEndTest, EveryDrawingToolIsInReachAtTheOpeningSize)
{
  const QString path = writeFile(
      "kinds.map", roomMapText(10000, 100,
                               "Vizev: Goal 3000 3000 0.000000 \"\" ICON \"G1\"\n")
                       .replace("2D-Map\n", "2D-Map\nMapInfo: LocationType Name=Spot\n"
                                            "MapInfo: BoundaryType Name=Rail\n"
                                            "MapInfo: SectorType Name=Zone\n"));
  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  const QStringList drawing = {"Select",         "Eraser",         "Line",
                               "Goal",           "Dock",           "Forbidden Line",
                               "Forbidden Area", "Home Point",     "Home Area",
                               "Advanced Points", "Advanced Lines", "Advanced Areas",
                               "Snap"};
  // The buttons show once the map's kinds are known: the state may be
  // read before.
  ASSERT_TRUE(waitForState(
      [&drawing](const KwEEditorState &s) {
        for (const QString &text : drawing)
          if (s.button(text) == nullptr)
            return false;
        return true;
      },
      &now))
      << [&now] {
           QStringList shown;
           for (const KwEEditorState::Button &button : now.buttons)
             shown << button.text;
           return shown.join(", ").toStdString();
         }();
  // The window keeps its opening size, or grows to its widest tool bar.
  EXPECT_GE(now.main.width(), 1000);
  const QRect screen(0, 0, KwEXDisplay::WIDTH, KwEXDisplay::HEIGHT);
  for (const KwEEditorState::Button &button : now.buttons)
    EXPECT_TRUE(now.main.contains(button.rect) && screen.contains(button.rect))
        << button.text.toStdString() << " lies outside";

  // The person draws with one of them: an advanced point on free floor.
  const QPointF floor(6000, 6000);
  ASSERT_TRUE(now.view.contains(now.toScreen(floor)));
  ASSERT_TRUE(pressButton("Advanced Points"));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Spot"; },
      &now))
      << now.addType.toStdString();
  ASSERT_TRUE(clickAtMap(floor));
  if (waitForModal(QString(), &now))
  {
    ASSERT_TRUE(replaceText("Corner"));
    ASSERT_TRUE(keys({"Return"}));
  }
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_NE(saved, nullptr);
  RyMapObject *spot = findObject(saved.get(), "Corner");
  ASSERT_NE(spot, nullptr);
  EXPECT_STREQ(spot->getType(), "Spot");
  EXPECT_TRUE(isNear(QPointF(spot->getPose().getX(), spot->getPose().getY()), floor,
                     2.0 / now.zoom + 2));
}
