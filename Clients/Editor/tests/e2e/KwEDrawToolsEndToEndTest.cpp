// The drawing tools at the editor's opening size (1000 x 600, no window
// manager), as a person meets them: a map with kinds of its own opens from
// the command line, and its Advanced Points, Lines and Areas buttons show
// beside the others.  Every button of the tool bars is on the screen
// within the window (none behind a tool bar's extension), and the person
// takes one of them.

#include <memory>

#include "KwEEndToEnd.h"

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
  // The buttons by the start of their labels (the map's own kinds say
  // "Advanced Point" or "Advanced Points").
  const QStringList drawing = {"Select",         "Eraser",         "Line",
                               "Goal",           "Dock",           "Forbidden Line",
                               "Forbidden Area", "Home Point",     "Home Area",
                               "Advanced Point", "Advanced Line",  "Advanced Area",
                               "Snap"};
  const auto buttonStarting = [](const KwEEditorState &s, const QString &start) {
    for (const KwEEditorState::Button &button : s.buttons)
      if (button.text.startsWith(start))
        return &button;
    return static_cast<const KwEEditorState::Button *>(nullptr);
  };
  // The buttons show once the map's kinds are known, and the tool bars
  // take their lines after that: the state may be read before.  Every
  // shown button lies within the window and the screen.
  const QRect screen(0, 0, KwEXDisplay::WIDTH, KwEXDisplay::HEIGHT);
  ASSERT_TRUE(waitForState(
      [&drawing, &buttonStarting, &screen](const KwEEditorState &s) {
        for (const QString &text : drawing)
          if (buttonStarting(s, text) == nullptr)
            return false;
        for (const KwEEditorState::Button &button : s.buttons)
          if (!s.main.contains(button.rect) || !screen.contains(button.rect))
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

  // The person takes one of them: the advanced points' tool comes on.
  ASSERT_TRUE(activateEditor());
  now = state();
  const KwEEditorState::Button *points = buttonStarting(now, "Advanced Point");
  ASSERT_NE(points, nullptr);
  ASSERT_TRUE(input().click(points->rect.center() - QPoint(points->rect.width() / 6, 0)));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Location";
      },
      &now))
      << now.addType.toStdString();
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}
