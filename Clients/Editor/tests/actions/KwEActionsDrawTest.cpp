// The drawing tools drive the view modes of the active map edit window and
// follow them back.

#include <QActionGroup>

#include "KwEActionsDraw.h"
#include "KwEActionsTestSupport.h"
#include "KwEMapViewModeManager.h"
#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"

namespace {

using Mode = KwEMapViewModeManager;

// Builds the draw actions on the main window of the base fixture and sums up their state as a list
// of names. Comparing that whole list checks two things at once: the expected tool is on, and the
// other tools it covers are off.
class KwEActionsDrawTest : public KwEActionsMapTest
{
protected:
  void SetUp() override
  {
    KwEActionsMapTest::SetUp();
    // A skip in the base SetUp() does not end this function by itself, so it has to return before
    // it uses the main window.
    if (IsSkipped())
      return;
    myActions = new KwEActionsDraw(myMain.get());
    // The tools the draw tool bar shows.
    myActions->getSelectAction();
    // Later tests switch the manager to ForbiddenLine and look for that name in toolsOn(), which
    // walks drawItemActions(), so the tool is requested here beforehand.
    for (const char *type : {"Goal", "Dock", "ForbiddenLine", "DataLine"})
      myActions->getDrawItemAction(type);
    myActions->getErasePointsAction();
    myActions->getSnapAction();
  }

  /// The map window, opened and made the active one.
  KwEEditMapWindow *openActive()
  {
    // Null when the window could not be opened, so callers assert on the result first. The
    // observers are notified by hand to make the actions take up the window.
    KwEEditMapWindow *window = open(myPath);
    if (window != nullptr)
      myMain->notifyActiveWindowObservers();
    return window;
  }

  /// Which tools are on, in a fixed order.
  QStringList toolsOn()
  {
    QStringList on;
    if (myActions->getSelectAction()->isOn())
      on << "Select";
    for (RyQActionPlusString *action : myActions->drawItemActions())
      if (action->isOn())
        on << action->value();
    if (myActions->getErasePointsAction()->isOn())
      on << "Eraser";
    return on;
  }

  KwEActionsDraw *myActions = nullptr;
};

} // namespace

TEST_F(KwEActionsDrawTest, ToolsAreNamedAndMadeOnce)
{
  // A null text means that only a non-empty text is required. NoSuchType shows that an unknown
  // type still gets an action, labelled with the type itself.
  const struct {
    const char *type;
    const char *text;
    const char *accel;
  } cases[] = {
      {"Goal", "Goal", "Ctrl+G"},
      {"DataLine", nullptr, "Ctrl+L"},
      {"ForbiddenArea", nullptr, "Ctrl+Shift+F"},
      {"Sector", nullptr, ""},
      {"NoSuchType", "NoSuchType", ""},
  };
  for (const auto &c : cases) {
    RyQActionPlusString *action = myActions->getDrawItemAction(c.type);
    ASSERT_NE(action, nullptr) << c.type;
    EXPECT_EQ(action, myActions->getDrawItemAction(c.type)) << c.type;
    EXPECT_EQ(action->value(), c.type);
    EXPECT_TRUE(action->isToggleAction());
    EXPECT_FALSE(action->text().isEmpty()) << c.type;
    if (c.text != nullptr)
    {
      EXPECT_EQ(action->text(), c.text) << c.type;
    }
    EXPECT_EQ(action->shortcut(), QKeySequence(c.accel)) << c.type;
    EXPECT_TRUE(myActions->drawActionGroup()->actions().contains(action));
  }
  // In an exclusive QActionGroup a click cannot switch off the action that is on, yet a draw tool
  // must go off that way to return to selecting.
  EXPECT_FALSE(myActions->drawActionGroup()->isExclusive());

  RyQActionPlusInt *size = myActions->getEraserSizeAction(500);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size, myActions->getEraserSizeAction(500));
  EXPECT_EQ(size->text(), "500 mm");
  // Zero and negative sizes get no action at all.
  EXPECT_EQ(myActions->getEraserSizeAction(0), nullptr);
  EXPECT_EQ(myActions->getEraserSizeAction(-5), nullptr);
  EXPECT_TRUE(myActions->eraserSizeGroup()->isExclusive());

  RyQAction *snap = myActions->getSnapAction();
  EXPECT_EQ(snap->key(), "/snap");
  EXPECT_EQ(snap->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(snap->toolTip(), "Snap to axis (Ctrl+P)");
  // The tool tip names what the next click will do, so it changes with the state.
  snap->setOn(true);
  EXPECT_EQ(snap->toolTip(), "Stop snapping (Ctrl+P)");
}

TEST_F(KwEActionsDrawTest, ToolsDriveTheModesAndFollowThemBack)
{
  // No map window: every tool off and disabled.
  EXPECT_FALSE(myActions->getSelectAction()->isEnabled());
  EXPECT_FALSE(myActions->getDrawItemAction("Goal")->isEnabled());
  EXPECT_FALSE(myActions->getSnapAction()->isEnabled());

  KwEEditMapWindow *window = openActive();
  ASSERT_NE(window, nullptr);
  KwEMapViewModeManager *manager = window->modeManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(myActions->getSelectAction()->isEnabled());
  EXPECT_TRUE(myActions->getSnapAction()->isEnabled());
  EXPECT_EQ(toolsOn(), QStringList{"Select"}) << "a new manager selects";

  // From tool to tool: the add-item mode stays on for the new type.
  myActions->getDrawItemAction("Goal")->trigger();
  EXPECT_TRUE(manager->isActive(Mode::ADD_ITEM_MODE));
  EXPECT_EQ(manager->getActiveSubType(), "Goal");
  EXPECT_EQ(toolsOn(), QStringList{"Goal"});
  // Goal must go off here without its switching off taking the manager back to select mode.
  myActions->getDrawItemAction("Dock")->trigger();
  EXPECT_TRUE(manager->isActive(Mode::ADD_ITEM_MODE));
  EXPECT_EQ(manager->getActiveSubType(), "Dock");
  EXPECT_EQ(toolsOn(), QStringList{"Dock"});

  // The only draw tool off: back to selecting.
  myActions->getDrawItemAction("Dock")->trigger();
  EXPECT_FALSE(manager->isActive(Mode::ADD_ITEM_MODE));
  EXPECT_TRUE(manager->isActive(Mode::SELECT_MODE));
  EXPECT_EQ(toolsOn(), QStringList{"Select"});

  // The eraser and its size.
  RyQActionPlusInt *size = myActions->getEraserSizeAction(50);
  // Choosing a size is enough to start erasing; the eraser tool itself is not triggered.
  size->trigger();
  EXPECT_TRUE(manager->isActive(Mode::ERASE_POINTS_MODE));
  EXPECT_EQ(toolsOn(), QStringList{"Eraser"});

  // The manager switched from elsewhere: the tools show it.
  manager->activate(Mode::ADD_ITEM_MODE, "ForbiddenLine");
  EXPECT_EQ(toolsOn(), QStringList{"ForbiddenLine"});
  manager->activate(Mode::SELECT_MODE);
  EXPECT_EQ(toolsOn(), QStringList{"Select"});

  // Snap goes both ways.
  myActions->getSnapAction()->trigger();
  EXPECT_TRUE(manager->isSnap());
  manager->setSnap(false);
  EXPECT_FALSE(myActions->getSnapAction()->isOn());

  // A window that is not a map window: everything off and disabled, and
  // the old manager no longer drives the tools.
  KwEEditWindow plain("/tmp/notes.txt");
  // The slot is called directly, past the main window, for which the map window remains the active
  // one. That is why notifying the observers further down leads back to it.
  myActions->handleEditWindowActivated(&plain);
  EXPECT_TRUE(toolsOn().isEmpty());
  EXPECT_FALSE(myActions->getSelectAction()->isEnabled());
  EXPECT_FALSE(myActions->getDrawItemAction("Goal")->isEnabled());
  EXPECT_FALSE(myActions->getSnapAction()->isEnabled());
  // The manager still changes its mode while the tools ignore it. The last check relies on this:
  // the tools then show Goal, a mode set while they were detached.
  manager->activate(Mode::ADD_ITEM_MODE, "Goal");
  EXPECT_TRUE(toolsOn().isEmpty());

  // Back to the map window: the tools take over its mode.
  myMain->notifyActiveWindowObservers();
  EXPECT_EQ(toolsOn(), QStringList{"Goal"});
}

TEST_F(KwEActionsDrawTest, WithoutDrawingOnlyAnOffSelectToolRemains)
{
  KwEEditMapWindow *window = openActive();
  ASSERT_NE(window, nullptr);
  myActions->getDrawItemAction("Goal")->trigger();

  // Goal is on at this point, so the call has to end a running draw tool as well as disable the
  // actions.
  myActions->handleCanDrawChanged(false);
  EXPECT_TRUE(toolsOn().isEmpty());
  for (QAction *action : myActions->drawActionGroup()->actions())
    EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
  EXPECT_FALSE(myActions->getSnapAction()->isEnabled());
  EXPECT_FALSE(window->modeManager()->isEnabled(Mode::SELECT_MODE));

  myActions->handleCanDrawChanged(true);
  // Drawing comes back with Select, not with the Goal tool that was on before.
  EXPECT_EQ(toolsOn(), QStringList{"Select"});
  EXPECT_TRUE(myActions->getDrawItemAction("Goal")->isEnabled());
  EXPECT_TRUE(window->modeManager()->isActive(Mode::SELECT_MODE));
}

TEST_F(KwEActionsDrawTest, HidingLinesEndsTheLineTool)
{
  KwEEditMapWindow *window = openActive();
  ASSERT_NE(window, nullptr);
  RyQActionPlusString *lines = myActions->getDrawItemAction("DataLine");
  ASSERT_TRUE(lines->isEnabled());
  lines->trigger();
  EXPECT_EQ(toolsOn(), QStringList{"DataLine"});

  // The setting is changed on the view's preferences, not through the actions, so the tool has to
  // notice it by itself. Only the line tool is affected, as the check on Goal shows.
  window->mapView()->userPrefs()->setShowLines(false);
  EXPECT_FALSE(lines->isOn());
  EXPECT_FALSE(lines->isEnabled());
  EXPECT_TRUE(myActions->getDrawItemAction("Goal")->isEnabled());

  window->mapView()->userPrefs()->setShowLines(true);
  EXPECT_TRUE(lines->isEnabled());
}
