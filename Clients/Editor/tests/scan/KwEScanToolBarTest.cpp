// The Scan tool bar of the main window: where it is and what it holds, how
// it follows the scan windows, and the choice of normal or raw processing
// at its start button.

#include <gtest/gtest.h>

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <memory>

#include "KwEActionsMapScan.h"
#include "KwEMainWindow.h"
#include "KwEScanTestSupport.h"
#include "KwEToolBarMapScan.h"
#include "RyQAction.h"

namespace
{
/// The program's main window, laid out as the program does it.
class KwEScanToolsMainWindow : public KwEMainWindow
{
public:
  KwEScanToolsMainWindow() { init(); }
};

/// The tool bar's buttons in order by their texts, "-" for a separator.
QStringList buttonTexts(QToolBar *bar)
{
  QStringList result;
  for (QAction *action : bar->actions())
  {
    if (action->isSeparator())
    {
      if (action->isVisible())
        result << QStringLiteral("-");
      continue;
    }
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
      result << (button->defaultAction() != nullptr ? button->defaultAction()->text()
                                                    : button->text());
  }
  return result;
}

/// Collects the assertion reports written while it lives.
class AssertReports
{
public:
  AssertReports() { myPrevious = qInstallMessageHandler(&AssertReports::handle); }
  ~AssertReports() { qInstallMessageHandler(myPrevious); ourReports.clear(); }
  QStringList reports() const { return ourReports; }

private:
  static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
  {
    if (message.startsWith(QLatin1String("ASSERT:")))
      ourReports.append(message);
  }
  static inline QStringList ourReports;
  QtMessageHandler myPrevious = nullptr;
};

QString checkedEntry(QMenu *menu)
{
  for (QAction *entry : menu->actions())
    if (entry->isChecked())
      return entry->text();
  return QString();
}

QAction *entryNamed(QMenu *menu, const QString &text)
{
  for (QAction *entry : menu->actions())
    if (entry->text() == text)
      return entry;
  return nullptr;
}
} // namespace

class KwEScanToolBarTest : public KwEScanTest
{
protected:
  void SetUp() override
  {
    KwEScanTest::SetUp();
    if (HasFatalFailure())
      return;
    myMain = std::make_unique<KwEScanToolsMainWindow>();
    myMain->resize(800, 600);
    myMain->show();
    myBar = qobject_cast<KwEToolBarMapScan *>(myMain->getToolBar(5));
    ASSERT_NE(myBar, nullptr);
  }

  void TearDown() override
  {
    for (QPointer<KwEEditScanWindow> &window : myWindows)
      delete window.data();
    myMain.reset();
    KwEScanTest::TearDown();
  }

  /// A scan window in the workspace, made the active one.
  KwEEditScanWindow *add(KwEEditScanWindow *window)
  {
    myMain->addEditWindow(window);
    for (QMdiSubWindow *sub : myMain->getWorkspace()->subWindowList())
      if (sub->widget() == window)
        myMain->getWorkspace()->setActiveSubWindow(sub);
    settle();
    return window;
  }

  KwEActionsMapScan *scanActions()
  {
    return qobject_cast<KwEActionsMapScan *>(
      myMain->getActionSet(KwEMainWindow::MAP_SCAN_ACTIONS));
  }

  std::unique_ptr<KwEScanToolsMainWindow> myMain;
  KwEToolBarMapScan *myBar = nullptr;
};

TEST_F(KwEScanToolBarTest, FloatsHiddenUntilAScanWindowIsActiveAndKeepsItsOwnLook)
{
  EXPECT_EQ(myBar->windowTitle(), "Scan Tools");
  EXPECT_TRUE(myBar->isWindow()) << "it floats";
  EXPECT_TRUE(myBar->isHidden());
  EXPECT_EQ(myBar->allowedAreas(), Qt::NoToolBarArea);
  EXPECT_FALSE(myBar->toggleViewAction()->isVisible());
  EXPECT_EQ(buttonTexts(myBar),
            QStringList({"&Start", "&Step", "&Pause", "&Finish", "-", "Save &As", "-", "&Clean",
                         "&Reset", "-", "Settin&gs", "-", "A&uto Fit", "&Track", "-", "&Help"}));
  EXPECT_TRUE(myBar->stepButton()->autoRepeat());
  ASSERT_NE(myBar->cleanButton()->menu(), nullptr);
  EXPECT_EQ(myBar->cleanButton()->menu()->actions().at(0)->text(), "Change Clean Settings...");

  // Labels and large icons whatever the main window's tool bars show.
  myMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  myMain->setIconSize(QSize(16, 16));
  EXPECT_EQ(myBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(myBar->startButton()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(myBar->startButton()->iconSize(), QSize(32, 32));
  EXPECT_EQ(myMain->getToolBar(0)->toolButtonStyle(), Qt::ToolButtonIconOnly);
  // The start and pause buttons keep the width of their longer names.
  RyQAction *start = scanActions()->getStartScanAction();
  const int startWidth = myBar->startButton()->width();
  start->setText(QStringLiteral("Re&start"));
  EXPECT_EQ(myBar->startButton()->width(), startWidth);
  start->setText(QStringLiteral("&Start"));

  AssertReports messages;
  KwEEditScanWindow *window = add(scanWindow(myScanPath));
  EXPECT_TRUE(myBar->isVisible());
  EXPECT_EQ(myBar->editWindow(), window);
  EXPECT_TRUE(messages.reports().isEmpty()) << qPrintable(messages.reports().join('|'));

  // The clean settings open from the clean button's menu, made once.
  myBar->cleanButton()->menu()->actions().at(0)->trigger();
  QDialog *clean = myBar->cleanPrefsDialog();
  ASSERT_NE(clean, nullptr);
  EXPECT_TRUE(clean->windowTitle().endsWith(" - Clean Settings"));
  EXPECT_TRUE(clean->isVisible());
  clean->reject();
  myBar->showCleanPrefsDialog();
  EXPECT_EQ(myBar->cleanPrefsDialog(), clean);
  clean->reject();

  QPointer<KwEEditScanWindow> guard(window);
  window->close();
  ASSERT_TRUE(kweWaitFor([&] { return guard.isNull(); }));
  EXPECT_TRUE(myBar->isHidden());
  EXPECT_EQ(myBar->editWindow(), nullptr);
}

TEST_F(KwEScanToolBarTest, RawProcessingIsChosenAtTheStartButtonAndARestartIsAskedFirst)
{
  QToolButton *start = myBar->startButton();
  QMenu *modes = myBar->startMenu();
  ASSERT_NE(modes, nullptr);
  EXPECT_EQ(start->menu(), nullptr) << "not offered by default";
  KwEMapScannerUserPrefs *prefs = scanner()->userPrefs();
  prefs->setAddScanModeToStartButton(true);
  EXPECT_EQ(start->menu(), modes) << "offered at once";
  EXPECT_EQ(start->popupMode(), QToolButton::MenuButtonPopup);
  EXPECT_EQ(checkedEntry(modes), "Normal Processing");

  // A scan being processed (the engine is absent: its failure is told).
  KwEBoxAnswers &boxes = myBoxes;
  auto *window = new KwEEditScanWindow(myScanPath);
  myWindows.append(window);
  add(window);
  ASSERT_TRUE(kweWaitFor([&] { return !boxes.texts.isEmpty(); }));
  settle();
  ASSERT_TRUE(scanner()->isScanning());

  // Declined: neither the mode nor the scan changes.
  ASSERT_EQ(myBar->editWindow(), window);
  boxes.texts.clear();
  boxes.answers = {1};
  entryNamed(modes, "Raw Processing")->trigger();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].endsWith("Restart the scan?")) << qPrintable(boxes.texts[0]);
  EXPECT_EQ(scanner()->getScanMode(), KwEMapScanner::SCAN_MODE_NORMAL);
  EXPECT_TRUE(scanner()->isScanning());
  EXPECT_EQ(checkedEntry(modes), "Normal Processing");
  EXPECT_EQ(myBar->windowTitle(), "Scan Tools");

  // Accepted: the scan starts again in raw mode.
  boxes.texts.clear();
  boxes.answers = {0};
  entryNamed(modes, "Raw Processing")->trigger();
  ASSERT_TRUE(kweWaitFor([&] { return boxes.texts.size() >= 2; }));
  settle();
  EXPECT_TRUE(boxes.texts[0].endsWith("Restart the scan?"));
  EXPECT_EQ(scanner()->getScanMode(), KwEMapScanner::SCAN_MODE_RAW);
  EXPECT_EQ(prefs->getScanMode(), KwEMapScanner::SCAN_MODE_RAW);
  EXPECT_EQ(myBar->windowTitle(), "Scan Tools [Raw Mode]");
  EXPECT_EQ(checkedEntry(modes), "Raw Processing");
  EXPECT_TRUE(scanner()->isScanning()) << "started again";

  prefs->setAddScanModeToStartButton(false);
  EXPECT_EQ(start->menu(), nullptr);
}

namespace
{
/// The buttons of the tool bar that are out of sight: hidden behind the
/// extension arrow or beyond the bar's edge.
QStringList buttonsOutOfSight(QToolBar *bar)
{
  QStringList hidden;
  for (QAction *action : bar->actions())
  {
    if (action->isSeparator() || !action->isVisible())
      continue;
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    if (button == nullptr)
      continue;
    if (!button->isVisible() ||
        !bar->rect().contains(QRect(button->mapTo(bar, QPoint(0, 0)), button->size())))
      hidden << button->text();
  }
  return hidden;
}
} // namespace

// The floating bar fits its buttons as they change: a start button that
// gains the arrow of its menu (or loses it) and a button shown again leave
// every button in sight, none behind the extension arrow, while the bar is
// shown and when it is shown again.
TEST_F(KwEScanToolBarTest, TheFloatingBarShowsEveryButtonWhenTheStartMenuComesOrGoes)
{
  KwEMapScannerUserPrefs *prefs = scanner()->userPrefs();
  add(scanWindow(myScanPath));
  ASSERT_TRUE(myBar->isVisible());
  ASSERT_TRUE(myBar->isWindow());
  auto *arrow = myBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
  const auto expectAllInSight = [&](const char *when) {
    SCOPED_TRACE(when);
    settle();
    EXPECT_TRUE(buttonsOutOfSight(myBar).isEmpty())
        << qPrintable(buttonsOutOfSight(myBar).join(", "));
    EXPECT_TRUE(arrow == nullptr || !arrow->isVisible()) << "buttons behind the arrow";
  };
  expectAllInSight("as it first shows");
  const int narrow = myBar->width();
  prefs->setAddScanModeToStartButton(true);
  ASSERT_EQ(myBar->startButton()->menu(), myBar->startMenu());
  expectAllInSight("with the start menu");
  EXPECT_GT(myBar->width(), narrow);
  prefs->setAddScanModeToStartButton(false);
  expectAllInSight("without it again");
  EXPECT_EQ(myBar->width(), narrow) << "no room left over";
  // A button the user hid and shows again is in sight too.
  const int last = myBar->getButtonCount() - 1;
  myBar->setButtonHiddenByUser(last, true);
  settle();
  EXPECT_LT(myBar->width(), narrow);
  myBar->setButtonHiddenByUser(last, false);
  expectAllInSight("a hidden button shown again");
  // Changed while hidden, it fits when it shows again.
  myBar->hide();
  prefs->setAddScanModeToStartButton(true);
  myBar->show();
  expectAllInSight("shown again with the start menu");
}

TEST_F(KwEScanToolBarTest, ChoosingAModeWhileNothingIsScannedStartsAtOnce)
{
  scanner()->userPrefs()->setAddScanModeToStartButton(true);
  KwEEditScanWindow *window = add(scanWindow(myScanPath));
  ASSERT_FALSE(scanner()->isScanning());
  KwEBoxAnswers &boxes = myBoxes;
  entryNamed(myBar->startMenu(), "Raw Processing")->trigger();
  settle();
  EXPECT_EQ(scanner()->getScanMode(), KwEMapScanner::SCAN_MODE_RAW);
  EXPECT_TRUE(scanner()->isScanning());
  EXPECT_EQ(scanner()->scanWindow(), window);
  for (const QString &text : boxes.texts)
    EXPECT_FALSE(text.endsWith("Restart the scan?")) << "nothing to ask";
}
