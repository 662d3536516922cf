// The Window actions arrange the workspace's edit windows and turn off the
// preference that edit windows open maximized.

#include <QRect>

#include "KwEActionsTestSupport.h"
#include "KwEActionsWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "RyQAction.h"

using KwEActionsWindowTest = KwEActionsMapTest;

TEST_F(KwEActionsWindowTest, TileAndCascadeArrangeTheWindowsAndStopMaximizing)
{
  auto *actions = new KwEActionsWindow(myMain.get());
  EXPECT_EQ(actions->getTileAction(), actions->getTileAction());
  EXPECT_EQ("/cascade", actions->getCascadeAction()->objectName());
  EXPECT_EQ("&Tile", actions->getTileAction()->text());
  KwEMainWindowUserPrefs *prefs = myMain->userPrefs();
  int notices = 0;
  QObject::connect(prefs, &RyQUserPrefs::prefsChanged, [&] { ++notices; });

  // No window open: the preference goes off all the same.
  prefs->setEditMaximized(true);
  notices = 0;
  actions->getTileAction()->trigger();
  EXPECT_FALSE(prefs->isEditMaximized());
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(myMain->getWorkspace()->subWindowList().isEmpty());

  ASSERT_NE(open(myPath), nullptr);
  ASSERT_NE(open(kweCopyMap("mit-csail.map", myDir.path())), nullptr);
  const QList<QMdiSubWindow *> subs = myMain->getWorkspace()->subWindowList();
  ASSERT_EQ(subs.size(), 2);

  // Tiled: side by side, not overlapping, together covering the workspace.
  prefs->setEditMaximized(true);
  notices = 0;
  actions->getTileAction()->trigger();
  EXPECT_FALSE(subs[0]->geometry().intersects(subs[1]->geometry()));
  EXPECT_FALSE(subs[0]->isMaximized());
  EXPECT_EQ(notices, 1);

  // Cascaded: overlapping, each one offset from the one before, each big
  // enough to work in (at least half the workspace each way) and inside it.
  actions->getCascadeAction()->trigger();
  EXPECT_TRUE(subs[0]->geometry().intersects(subs[1]->geometry()));
  EXPECT_NE(subs[0]->geometry().topLeft(), subs[1]->geometry().topLeft());
  const QSize area = myMain->getWorkspace()->viewport()->size();
  for (QMdiSubWindow *sub : subs) {
    EXPECT_GE(sub->width(), area.width() / 2);
    EXPECT_GE(sub->height(), area.height() / 2);
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(sub->geometry()));
  }
  EXPECT_EQ(notices, 1) << "already off: no further notice";
  EXPECT_FALSE(prefs->isEditMaximized());
}
