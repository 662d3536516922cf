// The panes of a map edit window: which may be shown, their order in the
// splitter, their sizes, and what showing the robot pane does to drawing.

#include <gtest/gtest.h>

#include <QSplitter>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"

namespace {

class FixedPane : public QWidget
{
public:
  explicit FixedPane(int width) : myWidth(width) {}
  QSize sizeHint() const override { return QSize(myWidth, 100); }
  int myWidth;
};

// A window whose optional panes are plain widgets; a robot file when given
// a robot id.
class PaneWindow : public KwEEditMapWindow
{
public:
  PaneWindow(int robotId) : KwEEditMapWindow("/tmp/panes/floor.map")
  {
    if (robotId != 0)
      setRobotId(robotId);
    splitter()->setHandleWidth(5);
  }
  QSplitter *splitter() { return mySplitter; }
  QList<int> sizesFor(int width) { return computePaneSizes(width); }

protected:
  QWidget *createPane(int index) override
  {
    auto *pane = new FixedPane(index == ROBOT_PANE ? 295 : 150);
    pane->setObjectName(QString::number(index));
    return pane;
  }
};

QStringList paneOrder(QSplitter *splitter)
{
  QStringList order;
  for (int i = 0; i < splitter->count(); ++i)
    order.append(splitter->widget(i)->objectName());
  return order;
}

class KwEEditMapWindowPanesTest : public ::testing::Test
{
protected:
  std::unique_ptr<KwEMainWindow> myMain = std::make_unique<KwEMainWindow>();
};

TEST_F(KwEEditMapWindowPanesTest, RobotPaneOnlyForARobotsFile)
{
  PaneWindow local(0);
  int changes = 0;
  QObject::connect(&local, &KwEEditMapWindow::paneVisibleChanged, [&] { ++changes; });
  QObject::connect(&local, &KwEEditWindow::canDrawChanged, [&] { ++changes; });
  local.setPaneVisible(KwEEditMapWindow::ROBOT_PANE, true);
  EXPECT_EQ(local.getPane(KwEEditMapWindow::ROBOT_PANE), nullptr);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(local.canDraw());

  PaneWindow remote(7);
  std::vector<std::pair<int, bool>> shown;
  std::vector<bool> draws;
  QObject::connect(&remote, &KwEEditMapWindow::paneVisibleChanged,
                   [&](int index, bool isVisible) { shown.emplace_back(index, isVisible); });
  QObject::connect(&remote, &KwEEditWindow::canDrawChanged, [&](bool can) { draws.push_back(can); });
  remote.setPaneVisible(KwEEditMapWindow::ROBOT_PANE, true);
  remote.setPaneVisible(KwEEditMapWindow::ROBOT_PANE, true);
  EXPECT_FALSE(remote.canDraw());
  remote.setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
  EXPECT_TRUE(remote.canDraw());
  EXPECT_NE(remote.getPane(KwEEditMapWindow::ROBOT_PANE), nullptr); // hidden, kept
  EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}}));
  EXPECT_EQ(draws, (std::vector<bool>{false, false, true}));
}

TEST_F(KwEEditMapWindowPanesTest, OrderAndSizes)
{
  PaneWindow window(7);
  QWidget *mapPane = window.getPane(KwEEditMapWindow::MAP_PANE);
  ASSERT_NE(mapPane, nullptr);
  mapPane->setObjectName("0");
  EXPECT_TRUE(window.isPaneVisible(KwEEditMapWindow::MAP_PANE));
  EXPECT_TRUE(window.sizesFor(1000).isEmpty());

  window.setPaneVisible(KwEEditMapWindow::ROBOT_PANE, true);
  EXPECT_EQ(paneOrder(window.splitter()), (QStringList{"2", "0"}));
  // R = 295 + 5 = 300 is more than a fifth of 1000: E = 5 + 100.
  EXPECT_EQ(window.sizesFor(1000), (QList<int>{300, 695}));
  // A wide main window leaves E at the handle's width.
  EXPECT_EQ(window.sizesFor(2000), (QList<int>{300, 1595}));

  window.setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
  window.setPaneVisible(KwEEditMapWindow::ROUTES_PANE, true);
  EXPECT_EQ(paneOrder(window.splitter()), (QStringList{"1", "2", "3", "0"}));

  window.setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, false);
  EXPECT_EQ(window.sizesFor(1000), (QList<int>{295, 300, 295}));
  window.setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
  EXPECT_TRUE(window.sizesFor(1000).isEmpty());
}

} // namespace
