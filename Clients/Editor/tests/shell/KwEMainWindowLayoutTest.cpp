// The main window's menus, tool bars and action sets: what each holds and
// in which order, the recent files of the File menu, the Window menu's list
// of edit windows and the snap setting that the draw actions follow.

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "KwEActionsDraw.h"
#include "KwEActionsEdit.h"
#include "KwEActionsFile.h"
#include "KwEActionsWindow.h"
#include "KwEEditMapWindow.h"
#include "KwEEditWindow.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEMenuFile.h"
#include "KwEShellTestStore.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQToolBar.h"

namespace
{
// Builds a real main window in each test and reads its parts back through index getters such as
// getMenu(). The helpers split a menu's actions in two: texts() gives the fixed entries and
// itemsWithIds() the numbered ones that are filled in at run time. Tests call the about-to-show
// handlers directly instead of popping a menu up, and settle() runs the event loop where window
// changes need it. The file history, the environment and the stored preferences outlive a single
// window, so tests set the values they depend on first.
class LayoutMainWindow : public KwEMainWindow
{
public:
  LayoutMainWindow() { init(); }
};

/// The texts of the actions, with "-" for a separator and without the
/// recent-file and window items (those carry an id).
QStringList texts(const QList<QAction *> &actions)
{
  // Valid data alone does not drop an action: a RyQAction is kept even if it carries some. A plain
  // QAction with data 100, such as the first recent file, is left out.
  QStringList result;
  for (QAction *action : actions)
  {
    if (action->data().isValid() && !qobject_cast<RyQAction *>(action))
      continue;
    result << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return result;
}

// Keeps the menu's order, so index 0 is the entry listed first.
QList<QAction *> itemsWithIds(QMenu *menu)
{
  QList<QAction *> items;
  for (QAction *action : menu->actions())
    if (!action->isSeparator() && action->data().isValid() && !qobject_cast<RyQAction *>(action))
      items << action;
  return items;
}

// Several rounds let events posted by one round's handlers run in the next. A round ends early
// when nothing is pending, so the whole takes about 200 ms at most unless a single handler runs
// long.
void settle()
{
  for (int i = 0; i < 10; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

class KwEMainWindowLayoutTest : public KwEShellTestStore
{
protected:
  void SetUp() override
  {
    KwEShellTestStore::SetUp();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
  }

  void TearDown() override
  {
    // The windows are gone; let the environment delete their map data.
    settle();
    // Comes after settle(), so that events left by the test's windows run before the base fixture
    // is taken down.
    KwEShellTestStore::TearDown();
  }
};

TEST_F(KwEMainWindowLayoutTest, MenusToolBarsAndActionSetsHaveTheirPlaces)
{
  LayoutMainWindow window;
  EXPECT_NE(qobject_cast<KwEActionsFile *>(window.getActionSet(0)), nullptr);
  // Action sets, menus and tool bars are numbered separately: Edit is action set 2 and tool bar 2,
  // but menu 1.
  EXPECT_NE(qobject_cast<KwEActionsEdit *>(window.getActionSet(2)), nullptr);
  EXPECT_NE(qobject_cast<KwEActionsDraw *>(window.getActionSet(3)), nullptr);
  EXPECT_NE(qobject_cast<KwEActionsWindow *>(window.getActionSet(9)), nullptr);
  EXPECT_EQ(window.getActionSet(10), nullptr);

  QStringList menuBar;
  // The object name is joined to the text with a space, so the Help menu, which has no object
  // name, gives " &Help".
  for (QAction *action : window.menuBar()->actions())
    menuBar << action->menu()->objectName() + " " + action->text();
  EXPECT_EQ(menuBar, QStringList({"fileMenu &File", "editMenu &Edit", "mapMenu &Map",
                                   "viewMenu &View", "toolsMenu &Tools", "routeMenu &Routes",
                                   "windowsMenu &Window", " &Help"}));

  // The robot's maintenance tools hang under Tools; with no robot current
  // none of its commands can be given.
  auto *robotTools = window.getMenu(5)->findChild<QMenu *>("robotToolsMenu");
  ASSERT_NE(robotTools, nullptr);
  EXPECT_EQ(texts(robotTools->actions()),
            QStringList({"Reset to &Home", "&Reload Configuration", "Sa&fe Drive", "Auto &Dock",
                         "-", "Robot &Configuration", "C&entral Configuration",
                         "Robot Message of the Day", "Central Message Of The Day",
                         "Robot &Tasks", "C&ustom Commands", "-", "&Shutdown Robot",
                         "Shutdown &All Robots"}))
    << qPrintable(texts(robotTools->actions()).join('|'));
  // The list compared above proves that both texts exist; without it, a renamed entry would slip
  // through this loop unchecked.
  for (QAction *action : robotTools->actions())
    if (action->text() == "Reset to &Home" || action->text() == "&Shutdown Robot") {
      EXPECT_FALSE(action->isEnabled()) << qPrintable(action->text());
    }

  // The two adjacent separators enclose the place of the recent files. texts() skips those items
  // and does not look at visibility, so this list is the same with or without a history.
  EXPECT_EQ(texts(window.getMenu(0)->actions()),
            QStringList({"&New", "&Open...", "Open on &Robot", "&Close", "-", "&Insert Map...",
                         "-", "&Save", "Save &As...", "Save on Ro&bot", "-", "&Download/Upload",
                         "-", "-", "E&xit"}));
  EXPECT_EQ(texts(window.getMenu(1)->actions()), QStringList({"Undo", "Redo", "-", "Cut"}))
    << qPrintable(texts(window.getMenu(1)->actions()).join('|'));
  // An index without a menu gives null, which callers have to expect.
  EXPECT_EQ(window.getMenu(3), nullptr);

  ASSERT_NE(window.getToolBar(0), nullptr);
  EXPECT_EQ(window.getToolBar(0)->windowTitle(), "File Tools");
  // The buttons are the tool bar's own, so that the user can hide them.
  auto *fileTools = qobject_cast<RyQToolBar *>(window.getToolBar(0));
  ASSERT_NE(fileTools, nullptr);
  EXPECT_EQ(fileTools->getButtonCount(), 2);
  auto *editTools = qobject_cast<RyQToolBar *>(window.getToolBar(2));
  ASSERT_NE(editTools, nullptr);
  EXPECT_EQ(editTools->windowTitle(), "Edit Tools");
  EXPECT_EQ(editTools->getButtonCount(), 3);
  // actions() counts the separator and getButtonCount() does not, hence 4 against 3.
  EXPECT_EQ(editTools->actions().size(), 4) << "with the separator";
  EXPECT_EQ(window.getToolBar(6), nullptr);
}

TEST_F(KwEMainWindowLayoutTest, FileMenuListsTheRecentFilesOnceEachTimeItOpens)
{
  LayoutMainWindow window;
  auto *menu = qobject_cast<KwEMenuFile *>(window.getMenu(0));
  ASSERT_NE(menu, nullptr);

  // No recent files: one visible separator before Exit.
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  // The history is shared by the whole program, so entries from elsewhere must go before the
  // counts below can hold.
  history->setCurrent(QString());
  for (const QString &file : history->getHistory())
    history->remove(file);
  ASSERT_TRUE(menu->getRecentFiles().isEmpty());
  menu->handleAboutToShow();
  EXPECT_TRUE(menu->recentFileActions().isEmpty());

  // This entry is opened at the end and must be a real map; the other two are only listed.
  const QString map = qEnvironmentVariable("RY_MAPS_DIR", "/work/shared/maps") + "/intel-lab.map";
  history->setCurrent("/maps/C & D.map");
  history->setCurrent("/maps/B.map");
  history->setCurrent(map);
  const QStringList recent = menu->getRecentFiles();
  ASSERT_EQ(recent.size(), 3);
  EXPECT_EQ(recent.at(0), map);

  // The second pass shows that reopening the menu replaces its items: there are still 3, not 6.
  for (int pass = 0; pass < 2; ++pass)
  {
    menu->handleAboutToShow();
    const QList<QAction *> items = menu->recentFileActions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0)->text(), "&1: " + map);
    EXPECT_EQ(items.at(1)->text(), "&2: /maps/B.map");
    // An ampersand in a name stays a character, not a shortcut.
    EXPECT_EQ(items.at(2)->text(), "&3: /maps/C && D.map");
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(items.at(i)->data().toInt(), 100 + i);
    // They sit between the two separators before Exit.
    const QList<QAction *> all = menu->actions();
    EXPECT_TRUE(all.at(all.indexOf(items.at(0)) - 1)->isSeparator());
    EXPECT_TRUE(all.at(all.indexOf(items.at(2)) + 1)->isSeparator());
  }
  // An id is 100 plus the position, so 101 is the second entry. With three files the valid ids are
  // 100 to 102, and the ids on either side give a null string.
  EXPECT_EQ(menu->getRecentFileName(101), "/maps/B.map");
  EXPECT_TRUE(menu->getRecentFileName(99).isNull());
  EXPECT_TRUE(menu->getRecentFileName(103).isNull());

  // Choosing the first entry opens that map.
  menu->recentFileActions().at(0)->trigger();
  EXPECT_TRUE(window.isEditWindowOpen(map));
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window.activeEditWindow());
  ASSERT_NE(mapWindow, nullptr);
  ASSERT_NE(mapWindow->map(), nullptr);
  bool isBuilt = false;
  // Connected only after the trigger, so this relies on the map items being created later, from
  // the event loop.
  QObject::connect(mapWindow->map(), &RyQMap::mapItemsCreated, [&isBuilt] { isBuilt = true; });
  QElapsedTimer guard;
  guard.start();
  // Ends at the signal or after two minutes, so a map that never finishes fails the test instead
  // of hanging it.
  while (!isBuilt && guard.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(isBuilt);
}

TEST_F(KwEMainWindowLayoutTest, WindowMenuListsTheTenMostRecentWindows)
{
  LayoutMainWindow window;
  window.show();
  // Two more than the menu lists, so the oldest two have to drop out.
  for (int i = 0; i < 12; ++i)
    window.addNewEditWindow();
  settle();
  QMenu *menu = window.getMenu(6);
  ASSERT_NE(menu, nullptr);
  window.handleWindowPopupAboutToShow();
  const QList<QAction *> items = itemsWithIds(menu);
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(texts(menu->actions()).mid(0, 2), QStringList({"&Tile", "&Cascade"}));
  // The last one made is the active one, listed first and checked.
  EXPECT_TRUE(items.at(0)->text().startsWith("&1: Map12")) << qPrintable(items.at(0)->text());
  EXPECT_TRUE(items.at(0)->isChecked());
  // Newest first, position 2 holds window 12 - 2 = 10.
  EXPECT_TRUE(items.at(2)->text().startsWith("&3: Map10")) << qPrintable(items.at(2)->text());
  EXPECT_EQ(items.at(9)->data().toInt(), KwEMainWindow::FIRST_WINDOW_ID + 9);

  items.at(2)->trigger();
  settle();
  ASSERT_NE(window.activeEditWindow(), nullptr);
  EXPECT_TRUE(window.activeEditWindow()->getFilePathName().startsWith("Map10__"));
  // Twelve windows can use offsets 0 to 11 at most, so 12 is the first that can match none.
  EXPECT_EQ(window.windowForId(KwEMainWindow::FIRST_WINDOW_ID + 12), nullptr);
  EXPECT_EQ(window.windowForId(3), nullptr);
}

TEST_F(KwEMainWindowLayoutTest, SnapFollowsTheStoredChoice)
{
  // Both values are tried, so that a fixed default cannot pass for the stored choice.
  for (bool isSnap : {true, false})
  {
    {
      // The inner scope destroys the first window before the second is built, so the choice can
      // reach the second only through what saveState() stored.
      LayoutMainWindow window;
      window.userPrefs()->setSnap(isSnap);
      window.userPrefs()->saveState();
    }
    LayoutMainWindow window;
    auto *draw = qobject_cast<KwEActionsDraw *>(window.getActionSet(3));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->getSnapAction()->isChecked(), isSnap);
    // The other direction: toggling the action must change the preference at once, with no event
    // loop run in between.
    draw->getSnapAction()->setChecked(!isSnap);
    EXPECT_EQ(window.userPrefs()->isSnap(), !isSnap);
  }
}
