// The panes of a map edit window: which may be shown, their order in the
// splitter, their sizes, and what showing the robot pane does to drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <QCoreApplication>
#include <QPointer>
#include <QSplitter>
#include <QTemporaryDir>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwETestSupport.h"

namespace {

class FixedPane : public QWidget
{
public:
  explicit FixedPane(int width) : myWidth(width) {}
  QSize sizeHint() const override { return QSize(myWidth, 100); }
  // Like the builders, whose lists and buttons need most of their width.
  QSize minimumSizeHint() const override { return QSize(std::min(myWidth * 2 / 3, 300), 50); }
  int myWidth;
};

// A window whose optional panes are plain widgets; a robot file when given
// a robot id.
class PaneWindow : public KwEEditMapWindow
{
public:
  explicit PaneWindow(int robotId, const QString &path = "/tmp/panes/floor.map")
    : KwEEditMapWindow(path)
  {
    if (robotId != 0)
      setRobotId(robotId);
    splitter()->setHandleWidth(5);
  }
  QSplitter *splitter() { return mySplitter; }
  QList<int> sizesFor(int width) { return computePaneSizes(width); }
  /// The width the route and schedule panes ask for.
  void setPaneWidth(int width) { myPaneWidth = width; }
  int myPaneWidth = 150;

protected:
  QWidget *createPane(int index) override
  {
    auto *pane = new FixedPane(index == ROBOT_PANE ? 295 : myPaneWidth);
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
  // A shown window reads its file: a small map in a private folder, with
  // private settings.  A box would not wait for a user.
  QTemporaryDir myDir;
  QString myPath = myDir.filePath("floor.map");
  KwEBoxAnswers myBoxes;

  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    ASSERT_TRUE(kweWriteSmallMap(myPath, "G1"));
  }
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

// Builders shown while the window is still small (a map opened again with
// its builders, before its window takes its full size) or wider than the
// window: the map pane keeps a third of the splitter, the builders share the
// rest, and closing one gives the map its room.
TEST_F(KwEEditMapWindowPanesTest, MapKeepsAUsableWidth)
{
  struct Case
  {
    const char *what;
    QSize first;     // the window's size when the builders are shown
    int builderWidth;
    bool isBoth;
  };
  const Case cases[] = {
    {"both builders in a small window that grows", QSize(120, 80), 450, true},
    {"both builders in a window not yet shown", QSize(), 450, true},
    {"both builders in the full window", QSize(1000, 500), 450, true},
    {"one builder wider than the window", QSize(1000, 500), 1500, false},
    {"one builder in a small window that grows", QSize(60, 40), 450, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<PaneWindow> owner = new PaneWindow(0, myPath);
    PaneWindow &window = *owner;
    window.setPaneWidth(c.builderWidth);
    if (c.first.isValid()) {
      window.resize(c.first);
      window.show();
      QCoreApplication::processEvents();
    }
    window.setPaneVisible(KwEEditMapWindow::ROUTES_PANE, true);
    if (c.isBoth)
      window.setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
    QCoreApplication::processEvents();
    window.resize(1000, 500);
    window.show();
    QWidget *mapPane = window.getPane(KwEEditMapWindow::MAP_PANE);
    EXPECT_TRUE(kweWaitFor([&] { return mapPane->width() >= 1000 / 3 - 10; }))
      << "the map pane is " << mapPane->width() << " pixels wide";
    // The builders are not folded away.
    for (int index : {int(KwEEditMapWindow::ROUTES_PANE), int(KwEEditMapWindow::SCHEDULES_PANE)})
      if (window.isPaneVisible(index))
      {
        EXPECT_GT(window.getPane(index)->width(), 100) << index;
      }
    // Closing a builder gives the map its room.
    const int withBoth = mapPane->width();
    window.setPaneVisible(KwEEditMapWindow::ROUTES_PANE, false);
    EXPECT_TRUE(kweWaitFor([&] { return mapPane->width() > withBoth + 100; }))
      << "the map pane stays " << mapPane->width() << " pixels wide";
    delete owner;
  }

  // Builders that leave the map more than a third keep their widths, and a
  // handle dragged by the user is not undone by the next resize.
  QPointer<PaneWindow> owner = new PaneWindow(0, myPath);
  PaneWindow &window = *owner;
  window.setPaneWidth(200);
  window.resize(1000, 500);
  window.show();
  window.setPaneVisible(KwEEditMapWindow::ROUTES_PANE, true);
  // The builder gets the width it asks for, the map the rest.
  QWidget *mapPane = window.getPane(KwEEditMapWindow::MAP_PANE);
  EXPECT_TRUE(kweWaitFor([&] { return mapPane->width() > 700; })) << mapPane->width();
  const QList<int> shown = window.splitter()->sizes();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_NEAR(shown[0], 200, 2);
  window.splitter()->setSizes({400, shown[0] + shown[1] - 400});
  window.resize(1001, 500);
  QCoreApplication::processEvents();
  EXPECT_NEAR(window.splitter()->sizes()[0], 400, 2);
  delete owner;
}

} // namespace
