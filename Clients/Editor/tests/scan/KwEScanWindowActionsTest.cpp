// A scan window in the main window with the Scan tools and the scan status
// items: what a person sees when a scan opens without the processing
// engine, the automatic make-map, clean and save with an engine, closing
// and finishing, and the tools of a second scan window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <memory>

#include "KwEActionsFile.h"
#include "KwEActionsMapScan.h"
#include "KwEFileDialog.h"
#include "KwEFileFormats.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMapScanAbsentEngine.h"
#include "KwEScanTestSupport.h"
#include "KwEStatusMapScan.h"
#include "KwEStatusMapScanId.h"
#include "RyQAction.h"

namespace
{
/// The main window with the file and scan action sets only.
class KwEScanMainWindow : public KwEMainWindow
{
public:
  KwEScanMainWindow()
  {
    myActionSets[FILE_ACTIONS] = new KwEActionsFile(this);
    myActionSets[MAP_SCAN_ACTIONS] = new KwEActionsMapScan(this);
    // The scan tools show while a scan window is active.
    createToolBars();
  }
  QToolBar *scanToolBar() { return getToolBar(KwEActionsMapScan::SCAN_TOOL_BAR); }
  KwEActionsMapScan *scanActions()
  {
    return qobject_cast<KwEActionsMapScan *>(myActionSets[MAP_SCAN_ACTIONS]);
  }
};

/// Answers every file chooser with one path and the map filter.
struct SaveAnswer
{
  QList<KwEFileDialog::Request> requests;
  explicit SaveAnswer(const QString &path)
  {
    KwEFileDialog::setAnswerHook([this, path](const KwEFileDialog::Request &request) {
      requests.append(request);
      KwEFileDialog::Answer answer;
      answer.paths << path;
      answer.selectedFilter = KwEFileFormats::getIt()->getFilter(KwEFileFormats::MAP);
      return answer;
    });
  }
  ~SaveAnswer() { KwEFileDialog::setAnswerHook(KwEFileDialog::AnswerHook()); }
};
} // namespace

class KwEScanWindowActionsTest : public KwEScanTest
{
protected:
  void SetUp() override
  {
    KwEScanTest::SetUp();
    if (HasFatalFailure())
      return;
    myMain = std::make_unique<KwEScanMainWindow>();
    myMain->resize(800, 600);
    myMain->show();
    myActions = myMain->scanActions();
    for (RyQAction *action : {myActions->getStartScanAction(), myActions->getPauseScanAction(),
                              myActions->getStepAction(), myActions->getCleanAction(),
                              myActions->getUnCleanAction(), myActions->getSaveAsAction(),
                              myActions->getCloseAction(), myActions->getSettingsAction()})
      ASSERT_NE(action, nullptr);
  }

  void TearDown() override
  {
    for (QPointer<KwEEditScanWindow> &window : myWindows)
      delete window.data();
    myMain.reset();
    KwEScanTest::TearDown();
  }

  /// Opens a scan window in the workspace, the way the main window opens a
  /// ".2d" file, and lets its open check run.
  KwEEditScanWindow *open(const QString &path)
  {
    auto *window = new KwEEditScanWindow(path);
    myWindows.append(window);
    myMain->addEditWindow(window);
    window->ensurePolished();
    activate(window);
    return window;
  }

  void activate(QWidget *window)
  {
    for (QMdiSubWindow *sub : myMain->getWorkspace()->subWindowList())
      if (sub->widget() == window)
        myMain->getWorkspace()->setActiveSubWindow(sub);
    settle();
  }

  bool enabled(int tool) { return myActions->isActionEnabled(tool); }

  std::unique_ptr<KwEScanMainWindow> myMain;
  KwEActionsMapScan *myActions = nullptr;
};

TEST_F(KwEScanWindowActionsTest, WithoutTheEngineTheScanFailsAtOnceAndStaysUsable)
{
  KwEBoxAnswers &boxes = myBoxes;
  KwEEditScanWindow *window = open(myScanPath);
  // The window starts its scan by itself, and the engine's absence is
  // reported in the Scan tools' error box.
  ASSERT_TRUE(kweWaitFor([&] { return !boxes.texts.isEmpty(); }));
  settle();
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
  // Without an engine no retry can help: the box says that scan processing
  // is not available, and asks nobody to try again.
  EXPECT_EQ(boxes.texts[0], "An error occurred while making the map.\n\n" +
                                KwEMapScanAbsentEngine().errorText());
  EXPECT_TRUE(boxes.texts[0].contains("Scan processing is not available in this program"));
  EXPECT_FALSE(boxes.texts[0].contains("try again"));

  EXPECT_TRUE(scanner()->isScanning());
  EXPECT_FALSE(scanner()->isRequestInProgress());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
  EXPECT_TRUE(enabled(KwEActionsMapScan::START_SCAN));
  EXPECT_EQ(myActions->getStartScanAction()->text(), "Re&start");
  EXPECT_FALSE(enabled(KwEActionsMapScan::CLEAN_SCAN));
  EXPECT_TRUE(enabled(KwEActionsMapScan::CLOSE_SCAN));
  EXPECT_FALSE(window->canSave()) << "nothing was registered";

  // Restarting asks first, since the scan was never registered; processing
  // has ended, so the question says what is lost, not that it still runs.
  boxes.texts.clear();
  boxes.answers = {1};
  myActions->getStartScanAction()->trigger();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "The scan file hall.2d has not been saved as a map file.\n\n"
                            "Restart the scan?");
  EXPECT_TRUE(scanner()->isScanning()) << "declined: nothing changed";

  // Saving as a map fails without the engine and writes nothing.
  const QString mapPath = myDir.filePath("hallmap2.map");
  {
    SaveAnswer saveAnswer(mapPath);
    boxes.texts.clear();
    window->saveAs(mapPath, QString(), QString(),
                   KwEFileFormats::getIt()->getFilter(KwEFileFormats::MAP));
    ASSERT_TRUE(kweWaitFor([&] { return !boxes.texts.isEmpty(); }));
    settle();
  }
  EXPECT_TRUE(boxes.texts.join("|").contains("An error occurred while saving"))
    << boxes.texts.join("|").toStdString();
  EXPECT_FALSE(QFileInfo::exists(mapPath));
  EXPECT_TRUE(window->getSavedMapFilePath().isEmpty()) << "a failed save leaves nothing to open";

  // Finish says what is lost, then closes the window: it opens no map that
  // was never written. The scan file is untouched.
  boxes.texts.clear();
  boxes.answers = {0};
  QPointer<KwEEditScanWindow> guard(window);
  myActions->getCloseAction()->trigger();
  ASSERT_TRUE(kweWaitFor([&] { return guard.isNull(); }));
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
  EXPECT_EQ(boxes.texts[0], "The scan file hall.2d has not been saved as a map file.\n\n"
                            "Continue to close the scan?");
  EXPECT_FALSE(scanner()->isScanning());
  EXPECT_EQ(kweReadFile(myScanPath),
            QByteArray("LaserOdometryLog\nversion: 1\nlocationTypes: robot\ntime: 0\n"));
}

TEST_F(KwEScanWindowActionsTest, MakeMapCleanAndSaveRunOnceEachThenFinishOpensTheMap)
{
  KwETestScanEngine *engine = useTestEngine();
  const QString mapPath = myDir.filePath("hall.map");
  engine->savedAs = QString();
  KwEBoxAnswers &boxes = myBoxes;
  SaveAnswer saveAnswer(mapPath);
  QList<int> requests;
  QObject::connect(scanner(), &KwEMapScanner::requestComplete,
                   [&](int type, bool ok, const QString &) {
                     requests << (ok ? type : -type);
                     // What a real engine leaves behind after saving a map.
                     if (type == KwEMapScanner::REQUEST_SAVE_AS && ok)
                       kweWriteSmallMap(mapPath, "Dock1");
                   });
  KwEEditScanWindow *window = open(myScanPath);
  ASSERT_TRUE(kweWaitFor([&] { return requests.size() == 3; }));
  settle();
  EXPECT_EQ(requests, (QList<int>{1, 2, 4}));
  EXPECT_EQ(engine->calls.filter("makeMap").size(), 1);
  EXPECT_EQ(engine->calls.filter("clean").join(","), "clean 50");
  EXPECT_EQ(engine->calls.filter("saveAs").join(","), "saveAs hall.map 2");
  EXPECT_EQ(saveAnswer.requests.size(), 1);
  // Registration was announced once, after the automatic clean.
  EXPECT_EQ(boxes.texts.filter("registration process is complete").size(), 1)
    << boxes.texts.join("|").toStdString();
  // The boxes took the activation away, as they do; the person comes back
  // to the scan window.
  myMain->handleEditWindowActivated(window);
  EXPECT_TRUE(window->canSave());
  EXPECT_TRUE(window->isSavedMapCurrent());
  EXPECT_EQ(window->getSavedMapFilePath(), mapPath);
  EXPECT_TRUE(enabled(KwEActionsMapScan::CLEAN_SCAN));
  EXPECT_TRUE(enabled(KwEActionsMapScan::UNCLEAN_SCAN));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A clean afterwards makes the saved map stale: closing asks again.
  myActions->getCleanAction()->trigger();
  settle();
  boxes.texts.clear();
  boxes.answers = {1};
  EXPECT_FALSE(window->confirmClose());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "The scan for hall.2d has changed since it was last saved as a map "
                            "file.\n\nContinue to close the scan?");

  // Finish turns the window into a map window on the saved file.
  boxes.answers = {0};
  myActions->getCloseAction()->trigger();
  settle();
  EXPECT_TRUE(window->isMapFile());
  EXPECT_EQ(window->getFileFormat(), KwEFileFormats::MAP);
  EXPECT_EQ(window->getFilePathName(), mapPath);
  EXPECT_TRUE(kweWaitFor([&] { return window->canDraw(); }));
  EXPECT_FALSE(scanner()->isScanning());
}

TEST_F(KwEScanWindowActionsTest, ASecondScanWindowWaitsForTheFirst)
{
  KwETestScanEngine *engine = useTestEngine();
  engine->scanCount = 1000;
  scanner()->userPrefs()->setAutoClean(false);
  scanner()->setPaused(true);
  KwEBoxAnswers &boxes = myBoxes;
  KwEEditScanWindow *first = open(myScanPath);
  ASSERT_TRUE(kweWaitFor([&] { return scanner()->isRequestInProgress(); }));
  EXPECT_TRUE(enabled(KwEActionsMapScan::PAUSE_SCAN));

  const QString otherPath = kweWriteScanFile(myDir.path(), "annex.2d", "LaserOdometryLog\n");
  KwEEditScanWindow *second = open(otherPath);
  ASSERT_TRUE(kweWaitFor([&] { return second->isOpenWaiting(); }));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains("Only one scan file may be processed at a time."));
  EXPECT_TRUE(boxes.texts[0].contains("When hall.2d has finished"));
  EXPECT_FALSE(second->openTimer()->isActive()) << "without batch mode it does not check again";
  for (int tool : {KwEActionsMapScan::START_SCAN, KwEActionsMapScan::PAUSE_SCAN,
                   KwEActionsMapScan::CLEAN_SCAN, KwEActionsMapScan::UNCLEAN_SCAN,
                   KwEActionsMapScan::SAVE_AS_SCAN, KwEActionsMapScan::CLOSE_SCAN})
    EXPECT_FALSE(enabled(tool)) << "tool " << tool;

  // Batch mode switched on while it waits: it checks every second.
  scanner()->userPrefs()->setBatchMode(true);
  EXPECT_TRUE(second->openTimer()->isActive());
  scanner()->userPrefs()->setBatchMode(false);
  EXPECT_FALSE(second->openTimer()->isActive());

  activate(first);
  EXPECT_TRUE(enabled(KwEActionsMapScan::PAUSE_SCAN));
  scanner()->closeScan();
  settle();
}

// A file that is no scan log is refused by its header before anything
// else, also while another scan is being processed: the user hears why,
// no window opens and no busy message comes; a scan log still waits.
TEST_F(KwEScanWindowActionsTest, AFileThatIsNoScanLogIsRefusedBeforeTheBusyCheck)
{
  KwETestScanEngine *engine = useTestEngine();
  engine->scanCount = 1000;
  scanner()->userPrefs()->setAutoClean(false);
  scanner()->setPaused(true);
  KwEBoxAnswers &boxes = myBoxes;
  open(myScanPath);
  ASSERT_TRUE(kweWaitFor([&] { return scanner()->isRequestInProgress(); }));
  boxes.texts.clear();
  const int windows = myMain->getWorkspace()->subWindowList().size();

  struct Case {
    const char *name;
    QByteArray text;
  };
  const Case cases[] = {
      {"notes.2d", "version: 1\nlocationTypes: robot\n"},
      {"empty.2d", ""},
      {"map.2d", "2D-Map\nDATA\n0 0\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    boxes.texts.clear();
    const QString path = kweWriteScanFile(myDir.path(), c.name, c.text);
    myMain->addEditWindow(path);
    settle();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
    EXPECT_TRUE(boxes.texts[0].startsWith(QString("%1 is not a valid scan file.").arg(c.name)))
      << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("LaserOdometryLog")) << "and why";
    EXPECT_FALSE(myMain->isEditWindowOpen(path));
    EXPECT_EQ(myMain->getWorkspace()->subWindowList().size(), windows);
    EXPECT_NE(KwEFileHistoryUserPrefs::getIt()->getCurrent(), path);
  }

  // A real scan log opened now opens, and waits for the first.
  boxes.texts.clear();
  const QString annex = kweWriteScanFile(myDir.path(), "annex.2d", "LaserOdometryLog\n");
  myMain->addEditWindow(annex);
  ASSERT_TRUE(myMain->isEditWindowOpen(annex));
  KwEEditScanWindow *second = nullptr;
  for (QMdiSubWindow *sub : myMain->getWorkspace()->subWindowList())
    if (auto *window = qobject_cast<KwEEditScanWindow *>(sub->widget()))
      if (window->getFilePathName() == annex)
        second = window;
  ASSERT_NE(second, nullptr);
  myWindows.append(second);
  ASSERT_TRUE(kweWaitFor([&] { return second->isOpenWaiting(); }));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains("Only one scan file may be processed at a time."));
  scanner()->closeScan();
  settle();
}

TEST_F(KwEScanWindowActionsTest, PauseFollowsTheControllerWithoutTellingItBack)
{
  RyQAction *pause = myActions->getPauseScanAction();
  QList<bool> told;
  QObject::connect(scanner(), &KwEMapScanner::pausedChanged, [&told](bool p) { told << p; });
  scanner()->setPaused(true);
  EXPECT_TRUE(pause->isChecked());
  EXPECT_EQ(pause->text(), "Resume");
  EXPECT_EQ(told, QList<bool>{true});
  pause->setChecked(false);
  EXPECT_FALSE(scanner()->isPaused());
  EXPECT_EQ(pause->text(), "Pause");

  RyQAction *fit = myActions->getAutoFitInWindowAction();
  RyQAction *track = myActions->getAutoTrackRobotAction();
  fit->setChecked(true);
  track->setChecked(true);
  EXPECT_FALSE(fit->isChecked()) << "never both on";
  fit->setChecked(true);
  EXPECT_FALSE(track->isChecked());
  EXPECT_TRUE(scanner()->userPrefs()->isAutoFit());
}

TEST_F(KwEScanWindowActionsTest, StatusItemsFollowTheScanAndTheActiveWindow)
{
  QStatusBar *bar = myMain->statusBar();
  bar->show();
  auto *item = new KwEStatusMapScan(bar);
  auto *idItem = new KwEStatusMapScanId(bar);
  scanner()->userPrefs()->setAutoStart(false);
  KwEEditScanWindow *window = open(myScanPath);
  EXPECT_FALSE(item->isHidden()) << "a scan window is active";
  ASSERT_NE(myMain->scanToolBar(), nullptr);
  EXPECT_FALSE(myMain->scanToolBar()->isHidden()) << "and with it the scan tools";
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  settle();
  emit scanner()->requestInProgressChanged(true);
  EXPECT_TRUE(item->timer()->isActive()) << "animates while a request runs";

  emit scanner()->scanAdded(1);
  EXPECT_EQ(idItem->text(), "Scan #: 1");
  EXPECT_FALSE(idItem->isHidden());
  emit scanner()->scanAdded(0);
  EXPECT_TRUE(idItem->isHidden());
  emit scanner()->scanAdded(12);
  EXPECT_EQ(idItem->text(), "Scan #: 12");
  EXPECT_FALSE(idItem->isHidden());

  // The pop-up menu switches the animation off, where it stands, and on
  // again from the start.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), item->mapToGlobal(QPointF(2, 2)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(item, &press);
  ASSERT_NE(item->animationAction(), nullptr);
  item->handleTimeout();
  item->handleTimeout();
  item->animationAction()->setChecked(false);
  EXPECT_FALSE(item->timer()->isActive());
  EXPECT_EQ(item->robotX(), 2);
  item->animationAction()->setChecked(true);
  EXPECT_TRUE(item->timer()->isActive());
  EXPECT_EQ(item->robotX(), 0);
  if (QMenu *menu = item->findChild<QMenu *>())
    menu->hide();

  // The picture overshoots each end by one step before it turns.
  item->timer()->stop();
  int highest = 0;
  int lowest = 0;
  for (int i = 0; i < 2 * (item->maxX() + 3); ++i)
  {
    item->handleTimeout();
    highest = qMax(highest, item->robotX());
    lowest = qMin(lowest, item->robotX());
  }
  EXPECT_EQ(highest, item->maxX() + 1);
  EXPECT_EQ(lowest, -1);

  // Another window active: the scan item stays while the scan is open.
  myMain->handleEditWindowActivated(nullptr);
  EXPECT_FALSE(item->isHidden());
  EXPECT_TRUE(idItem->isHidden());
  EXPECT_TRUE(myMain->scanToolBar()->isHidden()) << "the scan tools go with the window";
  emit scanner()->requestComplete(1, false, QString());
  EXPECT_FALSE(item->timer()->isActive());
  scanner()->closeScan();
  settle();
  EXPECT_EQ(idItem->scanId(), 0u);
  EXPECT_TRUE(idItem->isHidden());
  myMain->handleEditWindowActivated(nullptr);
  EXPECT_TRUE(item->isHidden()) << "no scan open, no request";
}
