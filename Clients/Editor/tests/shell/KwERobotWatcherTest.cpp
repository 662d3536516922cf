// A robot watched on the map being edited (the editor started with
// KW_EDITOR_WATCH_ROBOT): our own robot server on 127.0.0.1 plays the robot.
// The robot shows on the map, and the view stays the user's: it is not held
// on the robot, so the arrow keys, a right-button drag and the Map Tools'
// four pan buttons pan it, as on a map without a robot.

#include <gtest/gtest.h>

#include <QPointer>
#include <QToolButton>

#include "KwEMapEditSupport.h"
#include "KwEPaneMap.h"
#include "KwERobotWatcher.h"
#include "RyQMapRobot.h"
#include "RyQRobotMapMgr.h"
#include "RyQRobotToolkit.h"
#include "RyQTestRobotServer.h"
#include "RyQTestWarnings.h"

namespace {

class KwERobotWatcherTest : public KwEMapEditTest
{
protected:
  void TearDown() override
  {
    delete myWatcher.data();
    if (QPointer<RyQRobotToolkit> toolkit = RyQEnv::getIt()->getToolkit(myRobotId)) {
      toolkit->startNonBlockingShutdown();
      toolkit->finishNonBlockingShutdown();
      RyQEnv::getIt()->removeToolkit(myRobotId);
      delete toolkit.data();
    }
    KwEMapEditTest::TearDown();
  }

  KwEPaneMap *pane()
  {
    return qobject_cast<KwEPaneMap *>(window->getPane(KwEEditMapWindow::MAP_PANE));
  }

  /// The Map Tools' pan button of that text.
  QToolButton *panButton(const QString &text)
  {
    for (QToolButton *button : myMain->getToolBar(3)->findChildren<QToolButton *>())
      if (button->text() == text)
        return button;
    return nullptr;
  }

  QPointer<KwERobotWatcher> myWatcher;
  int myRobotId = 0;
};

} // namespace

TEST_F(KwERobotWatcherTest, TheViewOfAWatchedRobotPansByKeysMouseAndButtons)
{
  RyQTestRobotServer robot({{5000, 5000}});
  ASSERT_TRUE(robot.start());
  RyQTestWarnings warnings;
  myWatcher = new KwERobotWatcher(myMain.get(), QStringLiteral("127.0.0.1:%1").arg(robot.port()),
                                  QStringLiteral("guest"));
  ASSERT_TRUE(kweWaitFor([this] {
    myRobotId = KwERobotWatcher::watchedRobotId();
    RyQRobotMapMgr *robotMap = myRobotId != 0 ? pane()->robotMapMgr(myRobotId) : nullptr;
    RyQMapRobot *item = robotMap != nullptr ? robotMap->robotItem() : nullptr;
    return item != nullptr && item->isVisible() && item->position() == QPointF(5000, 5000);
  })) << "the robot never showed on the map";
  settle();
  EXPECT_EQ(view->trackedRobot(), nullptr) << "the view is held on the robot";
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::TRACKING_ROBOT_MODE));

  struct Case
  {
    const char *name;
    std::function<void()> pan;
  };
  const QPoint middle(view->width() / 2, view->height() / 2);
  const Case cases[] = {
      {"Left", [this] { key(Qt::Key_Left); }},
      {"Right", [this] { key(Qt::Key_Right); }},
      {"Up", [this] { key(Qt::Key_Up); }},
      {"Down", [this] { key(Qt::Key_Down); }},
      {"right-button drag", [&] { drag(middle, middle + QPoint(120, 80), 8, Qt::RightButton); }},
      {"Pan Up", [this] { panButton("Pan Up")->click(); }},
      {"Pan Down", [this] { panButton("Pan Down")->click(); }},
      {"Pan Left", [this] { panButton("Pan Left")->click(); }},
      {"Pan Right", [this] { panButton("Pan Right")->click(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (QString(c.name).startsWith("Pan ")) {
      ASSERT_NE(panButton(c.name), nullptr);
      EXPECT_TRUE(panButton(c.name)->isEnabled());
    }
    const QPointF before = view->center();
    c.pan();
    settle();
    EXPECT_GT(QLineF(before, view->center()).length(), 100) << "the view did not move";
  }
  // The robot stays on the map, the view where the user left it.
  EXPECT_EQ(view->trackedRobot(), nullptr);
  EXPECT_NE(pane()->robotMapMgr(myRobotId), nullptr);
  EXPECT_EQ(warnings.assertLines(), "");
  robot.stop();
}
