// The editor as a person meets it, driven with real X input: which window
// is active after one closes, and the wheel over a map.

#include <cmath>

#include "KwEEndToEnd.h"

namespace
{
const char *const APP = "Varevez3";
}

// Two maps open, maximised: closing the active one brings the other one
// forward, with its name in the caption, and File > Close then closes it;
// with no window left, Close, Save and Save As cannot be chosen.
TEST_F(KwEEndToEndTest, ClosingTheActiveWindowBringsTheOtherForward)
{
  const QString first = copyMap("intel-lab.map");
  const QString second = copyMap("mit-csail.map");
  ASSERT_FALSE(first.isEmpty() || second.isEmpty());
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  ASSERT_TRUE(startEditor({first}));
  ASSERT_TRUE(waitForMap(first));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(openFile(second));
  KwEEditorState now;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 2 && s.isActive; },
                           &now));
  EXPECT_TRUE(waitForWindow(QString("%1 - [mit-csail.map]").arg(APP)))
    << input().windowTitles().join(" | ").toStdString();

  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 1; }, &now));
  EXPECT_EQ(now.file.toStdString(), first.toStdString());
  EXPECT_TRUE(now.hasView) << "the other window is shown";
  EXPECT_TRUE(now.canClose && now.canSave && now.canSaveAs);
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.caption == QString("%1 - [intel-lab.map]").arg(APP);
  }));
  EXPECT_TRUE(waitForWindow(QString("%1 - [intel-lab.map]").arg(APP)))
    << input().windowTitles().join(" | ").toStdString();

  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }, &now));
  EXPECT_TRUE(now.file.isEmpty());
  EXPECT_FALSE(now.canClose);
  EXPECT_FALSE(now.canSave);
  EXPECT_FALSE(now.canSaveAs);
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return s.caption == APP; }));
  EXPECT_TRUE(waitForWindow(APP)) << input().windowTitles().join(" | ").toStdString();

  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}

// The wheel over the map zooms it about the pointer, before the user has
// clicked anywhere in the program.
TEST_F(KwEEndToEndTest, TheWheelZoomsTheMapUnderThePointerWithoutAClickFirst)
{
  const QString map = copyMap("intel-lab.map");
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(startEditor({map}));
  KwEEditorState before;
  ASSERT_TRUE(waitForMap(map, &before));

  // A point away from the view's centre, so that zooming about it differs
  // from zooming about the centre.
  const QPoint spot = before.inView(0.3, 0.35);
  const QPointF under = before.toMap(spot);
  ASSERT_TRUE(input().wheel(spot, 3));
  KwEEditorState after;
  ASSERT_TRUE(waitForState(
    [&before](const KwEEditorState &s) { return s.zoom > before.zoom * 1.15; }, &after))
    << "three steps forward zoom in by 1.05 each";
  EXPECT_NEAR(after.zoom, before.zoom * std::pow(1.05, 3), before.zoom * 1e-6);
  const QPoint stays = after.toScreen(under);
  EXPECT_LE((stays - spot).manhattanLength(), 3)
    << "the map point under the pointer stays under it";

  ASSERT_TRUE(input().wheel(spot, -3));
  EXPECT_TRUE(waitForState(
    [&after](const KwEEditorState &s) { return s.zoom < after.zoom * 0.9; }));
}
