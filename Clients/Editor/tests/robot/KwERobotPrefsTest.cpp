// Tools > Preferences with every kind of window the editor may have open
// (a map of this computer, with a robot connected or not, a map opened on
// the robot, beside the robot pane, no map at all): every page shows
// without a failed assertion, and the Computer ID page offers the goals of
// the maps that are open.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <vector>

#include "KwEMenuTools.h"
#include "KwERobotServerTest.h"
#include "RyQComboBox.h"
#include "RyQLocationPrefsBox.h"
#include "RyQTestRobotServer.h"
#include "RyQTestWarnings.h"
#include "RyQUserPrefsDialog.h"

namespace {

class KwERobotPrefsTest : public KwERobotServerTest
{
protected:
  void TearDown() override
  {
    if (window != nullptr && !myIsWindowClosed)
      window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
    settle();
    disconnectRobot();
    KwERobotServerTest::TearDown();
  }
  /// Shows each page of the preferences in turn and cancels; the assertions
  /// logged meanwhile, and the goals the Computer ID page offered.
  QStringList visitEveryPage(QStringList *goals)
  {
    RyQTestWarnings warnings;
    auto *tools = qobject_cast<KwEMenuTools *>(myMain->getMenu(5));
    EXPECT_NE(tools, nullptr);
    if (tools == nullptr)
      return {};
    tools->preferencesItem()->trigger();
    settle();
    RyQUserPrefsDialog *prefs = tools->prefsDialog();
    EXPECT_NE(prefs, nullptr);
    if (prefs == nullptr)
      return {};
    for (int i = 0; i < prefs->tabWidget()->count(); ++i)
    {
      prefs->tabWidget()->setCurrentIndex(i);
      settle();
    }
    if (auto *location = prefs->findChild<RyQLocationPrefsBox *>("locationPrefsBox"))
    {
      RyQComboBox *box = location->nearestGoalBox();
      for (int i = 0; i < box->count(); ++i)
        if (!box->itemText(i).isEmpty())
          goals->append(box->itemText(i));
    }
    prefs->reject();
    settle();
    QStringList assertions;
    for (const QString &line : warnings.warnings())
      if (line.startsWith("ASSERT"))
        assertions << line;
    return assertions;
  }

  bool myIsWindowClosed = false;
};

} // namespace

TEST_F(KwERobotPrefsTest, EveryPageShowsWithEveryKindOfWindowOpen)
{
  std::vector<RyQTestRobotServer::Waypoint> route;
  for (int i = 0; i < 500; ++i)
    route.push_back({3000 + i, 3000});
  // Each step leaves the windows as the next one finds them.
  struct Step
  {
    const char *windows;
    std::function<void()> make;
    QStringList goals;
  };
  const QStringList mapGoals = {"G1", "G2", "G3"};
  const std::vector<Step> steps = {
      {"a map of this computer", [] {}, mapGoals},
      {"that map and a robot connected",
       [&] {
         auto server = std::make_unique<RyQTestRobotServer>(route);
         server->offerCommands();
         connectRobot(std::move(server));
       },
       mapGoals},
      {"a map opened on the robot",
       [&] {
         KwEMainWindow::getIt()->recordRemoteFile("Kara", "small.map", window->getFilePathName());
         tieToRobot(window, myRobotId);
       },
       mapGoals},
      {"the robot's map beside its pane",
       [&] {
         window->setRobotPaneRobotId(myRobotId);
         window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, true);
         settle();
         ASSERT_TRUE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
       },
       mapGoals},
      {"no map, the robot still connected",
       [&] {
         window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
         myIsWindowClosed = true;
         myMain->getWorkspace()->closeAllSubWindows();
         ASSERT_TRUE(kweWaitFor([this] { return myMain->activeEditWindow() == nullptr; }));
         window = nullptr;
         stack = nullptr;
       },
       {}},
  };
  for (const Step &step : steps)
  {
    SCOPED_TRACE(step.windows);
    step.make();
    if (HasFatalFailure())
      return;
    settle();
    QStringList goals;
    const QStringList assertions = visitEveryPage(&goals);
    EXPECT_TRUE(assertions.isEmpty()) << assertions.join("\n").toStdString();
    goals.sort();
    EXPECT_EQ(goals, step.goals);
  }
}
