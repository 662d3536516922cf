// Every menu and tool bar of the main window: their entries in order, what
// is enabled with no window and with a map window, the Data and Rotate
// sub-menus, "Save as Default", the About box, and the tool-bar state the
// user leaves behind for the next run.

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "KwEActionsMap.h"
#include "KwEEditMapWindow.h"
#include "KwEHelpAboutDialog.h"
#include "KwEMainWindow.h"
#include "KwEMenuHelp.h"
#include "KwEMenuMap.h"
#include "KwEMenuRoute.h"
#include "KwEMenuTools.h"
#include "KwEShellTestStore.h"
#include "KwETestSupport.h"
#include "KwEToolBarDraw.h"
#include "KwEToolBarMap.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQCameraTestCommander.h"
#include "RyQGlobal.h"
#include "RyQInputTextDialog.h"
#include "RyQLineEdit.h"
#include "RyQTestWarnings.h"
#include "RyQMappingStatusData.h"
#include "RyQTestEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQToolBarUserPrefs.h"

namespace
{
class MenuMainWindow : public KwEMainWindow
{
public:
  MenuMainWindow() { init(); }
};

/// An entry's text with its enabled state: "Grid" or "(Grid)" when
/// disabled; "-" for a separator and "Name>" for a sub-menu.
QString entry(QAction *action)
{
  if (action->isSeparator())
    return QStringLiteral("-");
  QString text = action->text();
  if (action->menu() != nullptr)
    text += QLatin1Char('>');
  return action->isEnabled() ? text : QStringLiteral("(%1)").arg(text);
}

QStringList entries(QMenu *menu)
{
  QStringList result;
  if (menu == nullptr)
    return result;
  for (QAction *action : menu->actions())
    if (action->isVisible() || action->isSeparator())
      result << entry(action);
  return result;
}

/// A tool bar's buttons in order, by the text of their action, as above;
/// buttons hidden by the program or the user are left out.
QStringList buttons(QToolBar *bar)
{
  QStringList result;
  for (QAction *action : bar->actions())
  {
    if (!action->isVisible())
      continue;
    if (action->isSeparator())
    {
      result << QStringLiteral("-");
      continue;
    }
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    if (button == nullptr)
      continue;
    QAction *own = button->defaultAction();
    const QString text = own != nullptr ? own->text() : button->text();
    result << (button->isEnabled() ? text : QStringLiteral("(%1)").arg(text));
  }
  return result;
}

/// Lets the window lay itself out (deferred work included).
void settle()
{
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

/// A small map with kinds of its own of every family: the Draw tool bar
/// shows its advanced points, lines and areas for it.
bool writeOwnKindsMap(const QString &path)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write("2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\nResolution: 10\n"
             "MapInfo: LocationType Name=Spot\nMapInfo: BoundaryType Name=Rail\n"
             "MapInfo: SectorType Name=Zone\n"
             "Vizev: Goal 500 500 0.0 \"\" ICON \"Kitchen\"\nDATA\n0 0\n1000 1000\n");
  return file.error() == QFile::NoError;
}

/// The top area's tool bars in their order.
QList<QToolBar *> topToolBars(KwEMainWindow &window)
{
  QList<QToolBar *> top;
  for (int index : {0, 2, 1, 3})
    top << window.getToolBar(index);
  return top;
}

/// The shown buttons of the tool bars that do not lie whole inside the
/// window, or show less than their whole label, and the tool bars that
/// show their extension ("»").
QStringList outOfReach(QWidget &window, const QList<QToolBar *> &bars)
{
  QStringList out;
  for (QToolBar *bar : bars)
  {
    for (QAction *action : bar->actions())
    {
      QWidget *button = bar->widgetForAction(action);
      if (!action->isVisible() || action->isSeparator() || button == nullptr)
        continue;
      const QRect onWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
      if (!button->isVisible() || !window.rect().contains(onWindow))
        out << bar->windowTitle() + ": " + action->text();
      else if (button->width() < button->sizeHint().width())
        out << bar->windowTitle() + ": " + action->text() + " (cut short)";
    }
    // (Shown by the tool bar's layout; a widget hidden before it was ever
    // made can still call itself visible.)
    for (QToolButton *extension : bar->findChildren<QToolButton *>("qt_toolbar_ext_button"))
      if (extension->isVisibleTo(bar))
        out << bar->windowTitle() + ": its extension";
  }
  return out;
}

/// A main window on a screen of its own size.
class ScreenMainWindow : public KwEMainWindow
{
public:
  explicit ScreenMainWindow(const QSize &screen) : myScreen(screen) { init(); }

protected:
  QRect availableScreenGeometry() const override { return QRect(QPoint(0, 0), myScreen); }

private:
  QSize myScreen;
};

KwEEditMapWindow *openSmallMap(KwEMainWindow &window, const QString &path)
{
  if (!QFile::exists(path) && !kweWriteSmallMap(path, "Kitchen"))
    return nullptr;
  window.addEditWindow(path);
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window.activeEditWindow());
  if (mapWindow == nullptr)
    return nullptr;
  if (!kweWaitFor([&] {
        return mapWindow->mapData() != nullptr && mapWindow->mapData()->isInitialized() &&
               !mapWindow->map()->itemsOfType("Goal").isEmpty();
      }))
    return nullptr;
  window.notifyActiveWindowObservers();
  return mapWindow;
}
} // namespace

class KwEMenusAndToolBarsTest : public KwEShellTestStore
{
protected:
  void SetUp() override
  {
    KwEShellTestStore::SetUp();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  }
  void TearDown() override
  {
    kweWaitFor([] { return true; });
    KwEShellTestStore::TearDown();
  }
  QTemporaryDir myFiles;
};

TEST_F(KwEMenusAndToolBarsTest, MenusHoldTheirEntriesInOrderAndEnableThemByTheWindow)
{
  MenuMainWindow window;
  QStringList bar;
  for (QAction *action : window.menuBar()->actions())
    bar << action->text();
  EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&Map", "&View", "&Tools", "&Routes", "&Window",
                              "&Help"}));
  EXPECT_EQ(window.getMenu(3), nullptr);
  // The Routes menu stands between Tools and Window, in no place of the
  // menu table.
  auto *routes = qobject_cast<KwEMenuRoute *>(window.menuBar()->actions().at(5)->menu());
  ASSERT_NE(routes, nullptr);
  QStringList routeEntries;
  for (QAction *action : routes->actions())
    routeEntries << action->text();
  EXPECT_EQ(routeEntries, QStringList({"&Route Builder", "&Mini-Scoutview", "&Schedule Builder",
                                       "", "&Download Robot Tasks"}));

  struct Case
  {
    int menu;
    QStringList withoutWindow;
    QStringList withMap;
  };
  const QString deg = QChar(0x00B0);
  const Case cases[] = {
    {2,
     {"(Fit in &Window)", "-", "(&Grid)", "(Or&igin)", "-", "(&Data>)", "&Rotate>", "(Legend...)"},
     {"Fit in &Window", "-", "&Grid", "Or&igin", "-", "&Data>", "&Rotate>", "Legend..."}},
    {4,
     {"&Units>", "&Toolbar Labels"},
     {"&Units>", "&Toolbar Labels"}},
    {5,
     {"Output &Log Settings...", "&Preferences...", "&Customize Toolbar...", "-", "Ro&bot>"},
     {"Output &Log Settings...", "&Preferences...", "&Customize Toolbar...", "-", "Ro&bot>"}},
    {7,
     {"&About ShellTest...", "About &Qt...", "-", "&What's This?"},
     {"&About ShellTest...", "About &Qt...", "-", "&What's This?"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(entries(window.getMenu(c.menu)), c.withoutWindow) << c.menu;

  auto *mapMenu = qobject_cast<KwEMenuMap *>(window.getMenu(2));
  ASSERT_NE(mapMenu, nullptr);
  EXPECT_EQ(entries(mapMenu->rotateMenu()),
            QStringList({"(Rotate &Right)", "(Rotate &Left)", "(Rotate &Full 180" + deg + ")",
                         "(Reset to &None)", "-", "(Save as Default)"}));
  QMenu *units = window.getMenu(4)->actions().at(0)->menu();
  EXPECT_EQ(entries(units), QStringList({"&Millimeters", "M&eters", "&Feet/Inches"}));
  EXPECT_TRUE(units->actions().at(0)->isChecked());

  ASSERT_NE(openSmallMap(window, myFiles.filePath("small.map")), nullptr);
  for (const Case &c : cases)
    EXPECT_EQ(entries(window.getMenu(c.menu)), c.withMap) << c.menu;
  EXPECT_EQ(entries(mapMenu->rotateMenu()),
            QStringList({"Rotate &Right", "Rotate &Left", "Rotate &Full 180" + deg,
                         "(Reset to &None)", "-", "Save as Default"}));

  // The Data sub-menu lists what the map holds each time it opens: points
  // without lines, and no item entry twice.
  for (int i = 0; i < 2; ++i)
  {
    emit mapMenu->dataMenu()->aboutToShow();
    const QStringList data = entries(mapMenu->dataMenu());
    ASSERT_GE(data.size(), 3);
    EXPECT_EQ(data.mid(0, 3), QStringList({"&Points", "(&Lines)", "Points &and Lines"}));
    QStringList named = data;
    named.removeAll("-");
    EXPECT_EQ(named.removeDuplicates(), 0) << qPrintable(data.join('|'));
  }
}

TEST_F(KwEMenusAndToolBarsTest, ToolBarsHoldTheirButtonsInOrder)
{
  MenuMainWindow window;
  ASSERT_NE(openSmallMap(window, myFiles.filePath("small.map")), nullptr);
  struct Case
  {
    int index;
    const char *title;
    QStringList buttons;
  };
  const Case cases[] = {
    {0, "File Tools", {"&Open...", "&Save"}},
    {2, "Edit Tools", {"(Undo)", "(Redo)", "-", "(Cut)"}},
    {1, "Draw Tools",
     {"Select", "-", "Eraser", "-", "Line", "Goal", "Dock", "Forbidden Line",
      "Forbidden Area", "Home Point", "Home Area", "-", "Snap"}},
    {3, "Map Tools",
     {"Fit in &Window", "-", "Reduce", "Magnify", "Pan Up", "Pan Down", "Pan Left",
      "Pan Right", "-", "Rotate &Left", "Rotate &Right", "-", "&Grid"}},
  };
  for (const Case &c : cases)
  {
    QToolBar *bar = window.getToolBar(c.index);
    ASSERT_NE(bar, nullptr) << c.index;
    EXPECT_EQ(bar->windowTitle(), c.title);
    EXPECT_EQ(buttons(bar), c.buttons) << c.title;
  }
  EXPECT_EQ(window.getToolBar(6), nullptr);

  // The robot button shows only while robot actions are.
  auto *mapTools = qobject_cast<KwEToolBarMap *>(window.getToolBar(3));
  ASSERT_NE(mapTools, nullptr);
  mapTools->setRobotActionsVisible(true);
  EXPECT_EQ(buttons(mapTools).mid(0, 2), QStringList({"Fit in &Window", "(Center on &Robot)"}));
}

TEST_F(KwEMenusAndToolBarsTest, SaveAsDefaultKeepsThePictureAndUndoesInOneStep)
{
  MenuMainWindow window;
  KwEEditMapWindow *mapWindow = openSmallMap(window, myFiles.filePath("small.map"));
  ASSERT_NE(mapWindow, nullptr);
  auto *mapSet = qobject_cast<KwEActionsMap *>(window.getActionSet(KwEMainWindow::MAP_ACTIONS));
  ASSERT_NE(mapSet, nullptr);
  RyQMapView *view = mapWindow->getMapView();
  mapSet->getRotateRightAction()->trigger();
  ASSERT_DOUBLE_EQ(view->rotation(), 90);

  mapSet->getSaveRotationAction()->trigger();
  EXPECT_DOUBLE_EQ(mapWindow->mapData()->defaultRotation(), 90);
  EXPECT_DOUBLE_EQ(view->userPrefs()->getUserDegreesRotated(), 0);
  EXPECT_DOUBLE_EQ(view->rotation(), 90) << "the picture does not turn";
  EXPECT_FALSE(mapSet->getResetRotationAction()->isEnabled());

  KwEUndoStack::getIt()->undo();
  EXPECT_DOUBLE_EQ(mapWindow->mapData()->defaultRotation(), 0);
  EXPECT_DOUBLE_EQ(view->userPrefs()->getUserDegreesRotated(), 0);
}

TEST_F(KwEMenusAndToolBarsTest, TheAboutBoxIsMadeOnceAndShowsTheVersion)
{
  MenuMainWindow window;
  auto *help = qobject_cast<KwEMenuHelp *>(window.getMenu(7));
  ASSERT_NE(help, nullptr);
  help->actions().at(0)->trigger();
  KwEHelpAboutDialog *about = help->aboutDialog();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "About ShellTest");
  EXPECT_EQ(about->versionLabel()->text(), "Version " + RyQEnv::getIt()->getAppVersion());
  about->accept();
  help->actions().at(0)->trigger();
  EXPECT_EQ(help->aboutDialog(), about);
  EXPECT_TRUE(about->isVisible());
  about->accept();
}

TEST_F(KwEMenusAndToolBarsTest, ButtonsTheUserHidSurviveARestartAndTheProgramsDoNot)
{
  {
    MenuMainWindow window;
    auto *mapTools = qobject_cast<RyQToolBar *>(window.getToolBar(3));
    ASSERT_NE(mapTools, nullptr);
    int magnify = -1;
    for (int i = 0; i < mapTools->getButtonCount(); ++i)
      if (mapTools->getButtonText(i) == "Magnify")
        magnify = i;
    ASSERT_GE(magnify, 0);
    mapTools->setButtonHiddenByUser(magnify, true);
    auto *insertTools = qobject_cast<RyQToolBar *>(window.getToolBar(4));
    ASSERT_NE(insertTools, nullptr);
    insertTools->setButtonHiddenByUser(insertTools->getButtonCount() - 1, true);
    for (int index : {1, 3, 4})
      qobject_cast<RyQToolBar *>(window.getToolBar(index))->saveState();
  }
  // What was stored: the user's choice only.  The program hides the line
  // and advanced drawing buttons and the robot button until they apply.
  RyQToolBarUserPrefs draw("/ToolBar/Draw");
  draw.readState();
  EXPECT_TRUE(draw.getHiddenButtons().isEmpty()) << qPrintable(draw.getHiddenButtons().join('|'));
  RyQToolBarUserPrefs map("/ToolBar/Map/");
  map.readState();
  EXPECT_EQ(map.getHiddenButtons(), QStringList({"Magnify"}));

  MenuMainWindow restarted;
  QStringList shown = buttons(restarted.getToolBar(3));
  EXPECT_FALSE(shown.contains("Magnify"));
  EXPECT_FALSE(shown.contains("(Magnify)"));
  EXPECT_TRUE(shown.contains("(Reduce)"));
  auto *insertTools = qobject_cast<RyQToolBar *>(restarted.getToolBar(4));
  EXPECT_TRUE(insertTools->isButtonHiddenByUser(insertTools->getButtonCount() - 1))
    << "the floating tool bars keep the user's choice too";
}

// Every shown button of the top tool bars stays in reach, whatever the
// window's width, labels and icon size: a tool bar that does not fit
// beside the ones before it starts a new line, none is cut short behind
// its extension ("»"), and no line is begun without need.  The map opens
// once the window is up (as at the program's start with a map to open):
// its own kinds' buttons, shown only then, make the drawing tools wider.
TEST_F(KwEMenusAndToolBarsTest, EveryButtonIsInReachAtEveryWidth)
{
  const QString path = myFiles.filePath("own-kinds.map");
  ASSERT_TRUE(writeOwnKindsMap(path));
  // The buttons as the program shows them, with their icons (without
  // icons a button shows its label in any look).
  const QString icons = qEnvironmentVariable("RY_ICONS_DIR");
  if (!icons.isEmpty())
    RyQEnv::getIt()->setIconPath(icons + "/");
  MenuMainWindow window;
  window.resize(1000, 600);
  window.show();
  ASSERT_NE(openSmallMap(window, path), nullptr);
  auto *draw = qobject_cast<KwEToolBarDraw *>(window.getToolBar(1));
  ASSERT_NE(draw, nullptr);
  for (int kind = 2; kind < KwEToolBarDraw::KIND_COUNT; ++kind)
    EXPECT_FALSE(draw->isButtonHiddenByApp(draw->indexOfButton(draw->kindButton(kind)))) << kind;

  const QList<QToolBar *> top = topToolBars(window);
  struct Look
  {
    const char *name;
    Qt::ToolButtonStyle style;
    int icon;
  };
  const Look looks[] = {{"labels", Qt::ToolButtonTextUnderIcon, 22},
                        {"labels, large icons", Qt::ToolButtonTextUnderIcon, 32},
                        {"icons only", Qt::ToolButtonIconOnly, 22}};
  const int widths[] = {1000, 1920, 1280, 800, 640, 400, 200, 1000};
  for (const Look &look : looks)
  {
    window.setToolButtonStyle(look.style);
    window.setIconSize(QSize(look.icon, look.icon));
    for (int width : widths)
    {
      SCOPED_TRACE(std::string(look.name) + ", " + std::to_string(width) + " pixels wide");
      window.resize(width, 600);
      settle();
      int widest = 0;
      int together = 0;
      for (QToolBar *bar : top)
      {
        EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
        widest = std::max(widest, bar->sizeHint().width());
        together += bar->sizeHint().width();
      }
      // Narrower than its widest tool bar the window does not become.
      EXPECT_EQ(window.width(), std::max(width, widest));
      QList<QToolBar *> placed = top;
      std::stable_sort(placed.begin(), placed.end(), [](QToolBar *a, QToolBar *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
      });
      EXPECT_EQ(placed, top);
      if (together <= window.width())
      {
        EXPECT_EQ(top.first()->y(), top.last()->y()) << "a line begun without need";
      }
      // Every shown button lies inside the window, and no tool bar shows
      // its extension.
      EXPECT_EQ(outOfReach(window, top), QStringList());
    }
  }
}

// With its labels shown, a map with kinds of its own makes the Draw tool
// bar wider than a 1,024-pixel screen with its labels on one line: there
// it writes them on two lines, so that the window fits the screen with
// every button whole inside it.  On a wide screen, and with icons only,
// the labels stay on one line.
TEST_F(KwEMenusAndToolBarsTest, TheToolBarsFitTheScreenWithTheMapsOwnKindsAndLabels)
{
  const QString path = myFiles.filePath("own-kinds.map");
  ASSERT_TRUE(writeOwnKindsMap(path));
  const QString icons = qEnvironmentVariable("RY_ICONS_DIR");
  if (!icons.isEmpty())
    RyQEnv::getIt()->setIconPath(icons + "/");
  struct Case
  {
    const char *what;
    int screen;
    Qt::ToolButtonStyle style;
    int icon;
    bool isWrapped;
  };
  const Case cases[] = {
    {"labels, 1024 pixels", 1024, Qt::ToolButtonTextUnderIcon, 22, true},
    {"labels and large icons, 1024 pixels", 1024, Qt::ToolButtonTextUnderIcon, 32, true},
    {"labels, 1920 pixels", 1920, Qt::ToolButtonTextUnderIcon, 22, false},
    {"icons only, 1024 pixels", 1024, Qt::ToolButtonIconOnly, 22, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    ScreenMainWindow window(QSize(c.screen, 768));
    window.setToolButtonStyle(c.style);
    window.setIconSize(QSize(c.icon, c.icon));
    window.resize(c.screen, 700);
    window.show();
    ASSERT_NE(openSmallMap(window, path), nullptr);
    settle();
    auto *draw = qobject_cast<KwEToolBarDraw *>(window.getToolBar(1));
    ASSERT_NE(draw, nullptr);
    for (int kind = 2; kind < KwEToolBarDraw::KIND_COUNT; ++kind)
      ASSERT_TRUE(draw->kindButton(kind)->isVisible()) << kind;
    if (c.isWrapped) {
      ASSERT_GT(draw->oneLineWidth(), c.screen) << "the labels fit on one line anyway";
    }
    EXPECT_EQ(draw->isLabelsWrapped(), c.isWrapped) << draw->oneLineWidth();
    EXPECT_LE(window.minimumWidth(), c.screen);
    EXPECT_LE(window.width(), c.screen);
    EXPECT_EQ(outOfReach(window, topToolBars(window)), QStringList());
    // The labels keep their text, whatever their look.
    for (int kind = 2; kind < KwEToolBarDraw::KIND_COUNT; ++kind)
      EXPECT_EQ(draw->kindButton(kind)->text(), draw->kindButton(kind)->defaultAction()->iconText());

    // Labels turned off and on again (View > Toolbar Labels): the look
    // follows.
    window.setToolButtonStyle(Qt::ToolButtonIconOnly);
    settle();
    EXPECT_FALSE(draw->isLabelsWrapped());
    window.setToolButtonStyle(c.style);
    settle();
    EXPECT_EQ(draw->isLabelsWrapped(), c.isWrapped);
    EXPECT_EQ(outOfReach(window, topToolBars(window)), QStringList());
  }
}

TEST_F(KwEMenusAndToolBarsTest, DrawToolBarMenusFollowTheActiveMap)
{
  MenuMainWindow window;
  auto *draw = qobject_cast<KwEToolBarDraw *>(window.getToolBar(1));
  ASSERT_NE(draw, nullptr);
  QStringList sizes;
  for (QAction *action : draw->kindMenu(0)->actions())
    sizes << (action->isChecked() ? "[" + action->text() + "]" : action->text());
  EXPECT_EQ(sizes, QStringList({"5 mm", "50 mm", "100 mm", "[500 mm]", "1000 mm", "10000 mm"}));
  EXPECT_EQ(draw->kindButton(0)->menu(), draw->kindMenu(0));

  // No map window: the sub-type menus are empty, disabled and detached.
  for (int kind = 1; kind < KwEToolBarDraw::KIND_COUNT; ++kind)
  {
    ASSERT_NE(draw->kindMenu(kind), nullptr) << kind;
    EXPECT_TRUE(draw->kindMenu(kind)->isEmpty()) << kind;
    EXPECT_FALSE(draw->kindMenu(kind)->isEnabled()) << kind;
    EXPECT_EQ(draw->kindButton(kind)->menu(), nullptr) << kind;
  }
  // A map without types of its own leaves the advanced kinds hidden.
  ASSERT_NE(openSmallMap(window, myFiles.filePath("small.map")), nullptr);
  for (int kind = 2; kind < KwEToolBarDraw::KIND_COUNT; ++kind)
  {
    const int index = draw->indexOfButton(draw->kindButton(kind));
    EXPECT_TRUE(draw->isButtonHiddenByApp(index)) << kind;
    EXPECT_FALSE(draw->isButtonHiddenByUser(index)) << kind;
  }
  EXPECT_FALSE(draw->isButtonHiddenByApp(draw->indexOfButton(draw->kindButton(1))));
}

namespace
{
/// A commander that also records the commands sent without an argument.
class MappingCommander : public RyQCameraTestCommander
{
public:
  using RyQCameraTestCommander::RyQCameraTestCommander;
  using RyQCameraTestCommander::sendCommand;
  bool sendCommand(int type) override
  {
    mySent.append(QVariantList{type});
    return true;
  }
};

/// A robot that reports its mapping state (unless told not to) and sends
/// through the commander.
class MappingToolkit : public RyQFakeToolkit
{
public:
  explicit MappingToolkit(int robotId, bool isMappingReported = true)
    : RyQFakeToolkit(robotId),
      myMapping(isMappingReported ? new RyQMappingStatusData(robotId, nullptr) : nullptr)
  {
    if (myMapping)
      myMapping->setInitialized(true);
  }
  ~MappingToolkit() override
  {
    if (myMapping)
      myMapping->destroy();
  }
  RyQMappingStatusData *getMappingStatusData() override { return myMapping.data(); }
  QPointer<RyQMappingStatusData> myMapping;
};
} // namespace

TEST_F(KwEMenusAndToolBarsTest, TheToolsMenuStartsAndStopsTheCurrentRobotsMapping)
{
  MenuMainWindow window;
  auto *tools = qobject_cast<KwEMenuTools *>(window.getMenu(5));
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->mappingStatusData(), nullptr);

  const int robotId = RyQEnv::getIt()->getNextRobotId();
  auto *toolkit = new MappingToolkit(robotId);
  MappingCommander commander(robotId);
  toolkit->myCommander = &commander;
  RyQRobotToolkit::setIt(toolkit);
  tools->setRobotId(robotId);
  EXPECT_EQ(tools->robotId(), robotId);
  EXPECT_EQ(tools->mappingStatusData(), toolkit->myMapping);

  // Cancelled or empty: nothing is sent.
  QString typed;
  bool isAccepted = false;
  RyQInputTextDialog::setAnswerHook([&](RyQInputTextDialog *dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Start Mapping");
    dialog->lineEdit()->setText(typed);
    return isAccepted;
  });
  typed = "office";
  tools->startMappingSelected();
  isAccepted = true;
  typed = "";
  tools->startMappingSelected();
  EXPECT_TRUE(commander.mySent.isEmpty());

  toolkit->myMapping->setStartResult(1);
  typed = "office";
  tools->startMappingSelected();
  RyQInputTextDialog::setAnswerHook(RyQInputTextDialog::AnswerHook());
  ASSERT_EQ(commander.mySent.size(), 1);
  EXPECT_EQ(commander.mySent[0], QVariantList({RyQRobotCommander::START_MAPPING, "office"}));
  EXPECT_EQ(toolkit->myMapping->getStartResult(), RyQMappingStatusData::NO_RESULT);

  // Stopping asks first, naming the map as plain text; "&No" keeps mapping.
  toolkit->myMapping->setMappingStatus(true, "<b>office</b>", 0, 3);
  KwEBoxAnswers answers;
  answers.answers = {1, 0};
  tools->stopMappingSelected();
  EXPECT_EQ(commander.mySent.size(), 1);
  tools->stopMappingSelected();
  ASSERT_EQ(answers.texts.size(), 2);
  EXPECT_TRUE(answers.texts[0].startsWith("If the map (<b>office</b>) is not complete"))
    << qPrintable(answers.texts[0]);
  EXPECT_TRUE(answers.texts[0].endsWith("\n\nStop mapping?"));
  ASSERT_EQ(commander.mySent.size(), 2);
  EXPECT_EQ(commander.mySent[1], QVariantList({RyQRobotCommander::STOP_MAPPING}));

  // Without a robot the menu lets go of its mapping state.
  tools->setRobotId(RyQ::NULL_ROBOT_ID);
  EXPECT_EQ(tools->mappingStatusData(), nullptr);
  RyQEnv::getIt()->removeToolkit(robotId);
  delete toolkit;
  kweWaitFor([] { return true; });
}

// Start and stop with nothing to map with: no robot, a robot gone (its
// mapping state too), one that takes no commands, one that reports no
// mapping; each asks nothing, sends nothing and logs no failed assertion.
TEST_F(KwEMenusAndToolBarsTest, TheToolsMenusMappingDoesNothingWithoutARobotToMapWith)
{
  enum Robot
  {
    NONE,
    GONE,
    NO_COMMANDER,
    NO_MAPPING_STATE
  };
  const struct
  {
    const char *what;
    Robot robot;
    bool isStartAsked;
  } cases[] = {
      {"no robot", NONE, false},
      {"the robot gone", GONE, false},
      {"a robot that takes no commands", NO_COMMANDER, false},
      {"a robot that reports no mapping (start only)", NO_MAPPING_STATE, true},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyQTestWarnings warnings;
    MenuMainWindow window;
    auto *tools = qobject_cast<KwEMenuTools *>(window.getMenu(5));
    ASSERT_NE(tools, nullptr);
    const int robotId = RyQEnv::getIt()->getNextRobotId();
    auto *toolkit = new MappingToolkit(robotId, c.robot != NO_MAPPING_STATE);
    MappingCommander commander(robotId);
    if (c.robot != NO_COMMANDER)
      toolkit->myCommander = &commander;
    RyQRobotToolkit::setIt(toolkit);
    tools->setRobotId(c.robot == NONE ? RyQ::NULL_ROBOT_ID : robotId);
    if (c.robot == GONE)
    {
      // Its mapping state goes while the menu follows it, then the robot.
      toolkit->myMapping->destroy();
      kweWaitFor([toolkit] { return toolkit->myMapping.isNull(); });
      EXPECT_EQ(tools->mappingStatusData(), nullptr);
      RyQEnv::getIt()->removeToolkit(robotId);
      delete toolkit;
      toolkit = nullptr;
    }

    int asked = 0;
    RyQInputTextDialog::setAnswerHook([&asked](RyQInputTextDialog *dialog) {
      ++asked;
      dialog->lineEdit()->setText("office");
      return true;
    });
    KwEBoxAnswers answers;
    answers.answers = {0};
    tools->startMappingSelected();
    tools->stopMappingSelected();
    RyQInputTextDialog::setAnswerHook(RyQInputTextDialog::AnswerHook());
    EXPECT_EQ(asked, c.isStartAsked ? 1 : 0);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('\n').toStdString();
    EXPECT_EQ(commander.mySent.size(), c.isStartAsked ? 1 : 0);
    EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0)
        << warnings.warnings().join('\n').toStdString();

    tools->setRobotId(RyQ::NULL_ROBOT_ID);
    if (toolkit != nullptr)
    {
      RyQEnv::getIt()->removeToolkit(robotId);
      delete toolkit;
    }
    kweWaitFor([] { return true; });
  }
}
