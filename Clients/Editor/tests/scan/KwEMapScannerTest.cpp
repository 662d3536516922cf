// The scan controller: accepting scan files, refusing requests it cannot
// start, the absent engine, and - with a test engine behind the same
// interface - progress, pause, step and resume reaching the scan window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <tuple>

#include "KwEMap.h"
#include "KwEMapRobotWithTrail.h"
#include "KwEMapScanAbsentEngine.h"
#include "KwEMapScanRedrawEvent.h"
#include "KwEScanTestSupport.h"
#include "RyQMapPolyDots.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"

namespace
{
/// Every requestComplete of the controller.
struct Completions
{
  // Each entry holds the request type, whether it succeeded and the message. The types seen in
  // these tests are 1 for makeMap, 2 for clean, 3 for unClean and 4 for saveAs.
  QList<std::tuple<int, bool, QString>> list;
  // The connected lambda keeps the address of this object, so it must not be copied or moved, and
  // it has to exist as long as the controller can complete requests.
  explicit Completions(KwEMapScanner *scanner)
  {
    QObject::connect(scanner, &KwEMapScanner::requestComplete,
                     [this](int type, bool ok, const QString &text) {
                       list.append(std::make_tuple(type, ok, text));
                     });
  }
};

} // namespace

// The controller, the scan file, the windows and the recorded message boxes come from the base
// class. Much of the controller's work arrives through posted events, so the tests call settle()
// to let them run, or kweWaitFor() when a certain state has to be reached first.
class KwEMapScannerTest : public KwEScanWindowsTest
{
};

TEST_F(KwEMapScannerTest, TheAbsentEngineRefusesEveryRequestWithItsReason)
{
  KwEEditScanWindow *window = scanWindow(myScanPath);
  Completions done(scanner());
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  settle();

  scanner()->makeMap();
  // No events run between makeMap() and clean(), yet the second request must be refused with the
  // engine's reason and not as busy: a refusal by the engine frees the controller at once.
  scanner()->clean();
  settle();
  scanner()->unClean();
  settle();
  scanner()->saveAs(myDir.filePath("out.map"), KwEMapScanner::SAVE_MAP);
  settle();

  // The text comes from a separate instance of the absent engine, so the test does not depend on
  // its wording.
  const QString reason = KwEMapScanAbsentEngine().errorText();
  ASSERT_EQ(done.list.size(), 4);
  const int types[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(std::get<0>(done.list[i]), types[i]);
    EXPECT_FALSE(std::get<1>(done.list[i]));
    EXPECT_EQ(std::get<2>(done.list[i]), reason);
  }
  // The controller is free again, nothing of the file changed, and the
  // window does not keep the wait cursor.
  EXPECT_FALSE(scanner()->isRequestInProgress());
  // A refused request does not close the scan; the file stays open for another attempt.
  EXPECT_TRUE(scanner()->isScanning());
  EXPECT_EQ(kweReadFile(myScanPath),
            QByteArray("LaserOdometryLog\nversion: 1\nlocationTypes: robot\ntime: 0\n"));
  EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the window's save cursor is restored";
  EXPECT_FALSE(QFile::exists(myDir.filePath("out.map")));
  // The window tells of its failed save.
  EXPECT_EQ(myBoxes.texts, QStringList{reason});
}

TEST_F(KwEMapScannerTest, ARequestEndedBeforeItsStartWasHandledLeavesTheControllerFree)
{
  // A request that ends at once (here refused twice in a row) must not
  // leave the controller busy: its end is posted even when the state
  // handled last looks the same.
  KwEEditScanWindow *window = scanWindow(myScanPath);
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  // One refusal is not enough to show the problem: from the second attempt on, the state is the
  // same as the one handled last.
  for (int i = 0; i < 3; ++i)
  {
    scanner()->makeMap();
    settle();
    EXPECT_FALSE(scanner()->isRequestInProgress()) << "attempt " << i;
  }
  // The engine is exchanged while the scan stays open, so the requests below show that the earlier
  // refusals left nothing behind that blocks a working engine.
  KwETestScanEngine *engine = useTestEngine();
  engine->scanCount = 0;
  Completions done(scanner());
  scanner()->unClean();
  settle();
  scanner()->unClean();
  settle();
  ASSERT_EQ(done.list.size(), 2);
  // The second request in a row is the one that counts; the message is printed if it failed.
  EXPECT_TRUE(std::get<1>(done.list[1])) << std::get<2>(done.list[1]).toStdString();
}

TEST_F(KwEMapScannerTest, AcceptsOneScanFileAtATimeAfterCheckingItsHeader)
{
  KwEBoxAnswers &boxes = myBoxes;
  KwEEditScanWindow *window = scanWindow(myScanPath);
  const QString other = kweWriteScanFile(myDir.path(), "other.2d", "LaserOdometryLog\n");
  KwEEditScanWindow *second = scanWindow(other);

  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  // The refusal leaves everything alone: no message box appears, and the scan window is still the
  // first one.
  EXPECT_FALSE(scanner()->initScan(other, second)) << "a scan is open";
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(scanner()->scanWindow(), window);
  ASSERT_TRUE(scanner()->closeScan());
  settle();
  EXPECT_FALSE(scanner()->isScanning());
  EXPECT_TRUE(scanner()->initScan(other, second));
  EXPECT_EQ(scanner()->scanWindow(), second);
  // The controller must draw on the map of the window it was given last, not on that of the closed
  // scan.
  EXPECT_EQ(scanner()->map(), qobject_cast<KwEMap *>(second->mapView()->map()));
  EXPECT_NE(scanner()->robotItem(), nullptr);
  EXPECT_FALSE(scanner()->initScan(QString(), second));
  EXPECT_FALSE(scanner()->initScan(other, nullptr));
}

TEST_F(KwEMapScannerTest, RefusedFilesAreExplainedAndGpsLogsAskFirst)
{
  struct Case
  {
    // A message box is expected for every case. For files without a valid header it only informs.
    // For GPS logs the answer decides: 0 goes on and 1 declines. The spelling "ROBOTgps" must be
    // recognised like "robotGPS".
    const char *text;
    QList<int> answers;
    bool isAccepted;
    const char *message;
  } cases[] = {
    {"2D-Map\n", {0}, false, "is not a valid scan file."},
    {"", {0}, false, "LaserOdometryLog"},
    {"LaserOdometryLog\nlocationTypes: robotGPS\n", {1}, false, "contains GPS data"},
    {"LaserOdometryLog\nlocationTypes: ROBOTgps\n", {1}, false, "contains GPS data"},
    {"LaserOdometryLog\nlocationTypes: robotGPS\n", {0}, true, "contains GPS data"},
  };
  for (const Case &c : cases)
  {
    KwEBoxAnswers &boxes = myBoxes;
    // The recorded texts carry over from case to case, so they are cleared for the count of 1
    // below to belong to this case alone.
    boxes.texts.clear();
    boxes.answers = c.answers;
    const QString path = kweWriteScanFile(myDir.path(), "case.2d", c.text);
    KwEEditScanWindow *window = scanWindow(path);
    EXPECT_EQ(scanner()->initScan(path, window), c.isAccepted) << c.text;
    ASSERT_EQ(boxes.texts.size(), 1) << c.text;
    EXPECT_TRUE(boxes.texts[0].contains(c.message)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("case.2d")) << "names the window's file";
    // Needed after a case that was accepted: with its scan still open, the controller would refuse
    // the next file without looking at it.
    scanner()->closeScan();
    settle();
  }
}

TEST_F(KwEMapScannerTest, ARefusedStartKeepsNoPointerToTheEarlierMap)
{
  KwEEditScanWindow *first = scanWindow(myScanPath);
  ASSERT_TRUE(scanner()->initScan(myScanPath, first));
  scanner()->closeScan();
  settle();
  const QString bad = kweWriteScanFile(myDir.path(), "bad.2d", "not a scan\n");
  KwEEditScanWindow *second = scanWindow(bad);
  // The file is refused after an earlier scan has been closed. The controller must then know no
  // map at all, not the one from the first window.
  EXPECT_FALSE(scanner()->initScan(bad, second));
  EXPECT_EQ(scanner()->map(), nullptr);
  // The first window and its map go; a request afterwards must not touch
  // them.
  delete first;
  // Qt destroys objects released with deleteLater() only when their DeferredDelete event is
  // delivered, and this call forces that. Any pointer the controller had kept would therefore be
  // dangling before makeMap() runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Completions done(scanner());
  scanner()->makeMap();
  // No events are run before this check: the refusal is reported from within makeMap() itself.
  ASSERT_EQ(done.list.size(), 1);
  EXPECT_EQ(std::get<2>(done.list[0]), "The file has been closed");
}

TEST_F(KwEMapScannerTest, RequestsThatCannotStartSayWhy)
{
  KwEEditScanWindow *window = scanWindow(myScanPath);
  Completions done(scanner());
  // No file has been opened yet, which gives the same answer as a closed one. takeFirst() empties
  // the list, so the later checks start from zero entries.
  scanner()->saveAs("x.map", 2);
  ASSERT_EQ(done.list.size(), 1);
  EXPECT_EQ(std::get<2>(done.list.takeFirst()), "The file has been closed");

  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  KwETestScanEngine *engine = useTestEngine();
  const struct
  {
    // The first entry has two faults, an empty name and format 9, and expects the message about
    // the name, so the name is checked first. 6 and -1 are the nearest values on either side of
    // the valid formats 0 to 5.
    QString name;
    int format;
    const char *message;
  } saves[] = {
    {QString(), 9, "No file name was specified"},
    {"x.map", 6, "Invalid file format was specified"},
    {"x.map", -1, "Invalid file format was specified"},
  };
  for (const auto &save : saves)
  {
    scanner()->saveAs(save.name, save.format);
    ASSERT_EQ(done.list.size(), 1);
    EXPECT_EQ(std::get<0>(done.list[0]), 4);
    EXPECT_EQ(std::get<2>(done.list.takeFirst()), save.message);
  }
  // None of the three refused requests reached the engine.
  EXPECT_TRUE(engine->calls.filter("saveAs").isEmpty());
  for (int format = 0; format <= 5; ++format)
  {
    // Each save has to finish before the next begins, or it would be refused as busy; settle()
    // lets that happen. Six formats then give six calls.
    scanner()->saveAs("x.map", format);
    settle();
  }
  EXPECT_EQ(engine->calls.filter("saveAs").size(), 6);

  // A request while another runs is refused as busy.
  engine->isAccepting = true;
  engine->scanCount = 1000;
  // Pausing before the request keeps the engine from working through its scans, so makeMap() is
  // certain to be in progress when clean() arrives.
  scanner()->setPaused(true);
  // Drops the completions of the six saves, so that the refusal of clean() is the only entry.
  done.list.clear();
  scanner()->makeMap();
  settle();
  ASSERT_TRUE(scanner()->isRequestInProgress());
  scanner()->clean();
  ASSERT_EQ(done.list.size(), 1);
  EXPECT_EQ(std::get<2>(done.list[0]), "Map scanner is busy processing another request");
  // Closing also releases the pause, so the held request is not left waiting when the test ends.
  scanner()->closeScan();
}

TEST_F(KwEMapScannerTest, CleanRunsAsResetBelowAGridSizeOfOne)
{
  KwEEditScanWindow *window = scanWindow(myScanPath);
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  KwETestScanEngine *engine = useTestEngine();
  Completions done(scanner());
  // 0 is below one and runs as a reset, which completes as type 3 and sends no clean call to the
  // engine. 1 is the smallest size that really cleans: it completes as type 2 and reaches the
  // engine as "clean 1".
  for (int gridSize : {0, 1, 50})
  {
    scanner()->userPrefs()->setCleanGridSize(gridSize);
    scanner()->clean();
    settle();
  }
  ASSERT_EQ(done.list.size(), 3);
  EXPECT_EQ(std::get<0>(done.list[0]), 3);
  EXPECT_EQ(std::get<0>(done.list[1]), 2);
  EXPECT_EQ(engine->calls.filter("clean").join(","), "clean 1,clean 50");
}

TEST_F(KwEMapScannerTest, TheEnginesProgressReachesTheWindowAndPauseAndStepHoldIt)
{
  KwEEditScanWindow *window = scanWindow(myScanPath);
  // Set before initScan(), because that is where the engine gets its parameters.
  scanner()->userPrefs()->setMaxRange(12000.0);
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  KwETestScanEngine *engine = useTestEngine();
  // The engine was set up before the test engine was installed; set up
  // again the way a new scan does.
  scanner()->closeScan();
  settle();
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  EXPECT_EQ(engine->myParams.maxRange, 12000.0);

  QList<unsigned long> added;
  QObject::connect(scanner(), &KwEMapScanner::scanAdded, [&added](unsigned long id) { added << id; });
  QList<bool> paused;
  QObject::connect(scanner(), &KwEMapScanner::pausedChanged, [&paused](bool p) { paused << p; });
  bool isRegistered = false;
  QObject::connect(scanner(), &KwEMapScanner::registerScansComplete, [&] { isRegistered = true; });
  Completions done(scanner());

  // The hold is taken before makeMap(), so the engine cannot add a scan ahead of it.
  scanner()->setPaused(true);
  scanner()->setPaused(true);
  EXPECT_EQ(paused, QList<bool>{true}) << "pausing twice takes the hold once";
  scanner()->makeMap();
  // That something does not happen can only be shown by giving it time, so events run for a while
  // before the count is checked.
  kweRunEventsFor(60);
  EXPECT_EQ(engine->scansAdded, 0) << "the pause holds the engine";
  EXPECT_TRUE(window->cursor().shape() == Qt::WaitCursor);

  // A step lets one scan through and then holds again. The wait covers its arrival, and the extra
  // time afterwards would reveal a second scan that slipped past.
  scanner()->step();
  ASSERT_TRUE(kweWaitFor([&] { return added.size() == 1; }));
  kweRunEventsFor(60);
  EXPECT_EQ(added, QList<unsigned long>{1}) << "one scan per step";
  EXPECT_TRUE(scanner()->isPauseHeld());
  scanner()->step();
  ASSERT_TRUE(kweWaitFor([&] { return added.size() == 2; }));

  scanner()->setPaused(false);
  ASSERT_TRUE(kweWaitFor([&] { return !done.list.isEmpty(); }));
  // A scan's id is its index plus one, so the five scans are announced as 1 to 5. The 0 that
  // follows belongs to none of them and comes after the last scan.
  EXPECT_EQ(added, (QList<unsigned long>{1, 2, 3, 4, 5, 0}));
  // The two steps announced nothing, because the pause was held all the time; only taking and
  // releasing it count.
  EXPECT_EQ(paused, (QList<bool>{true, false}));
  EXPECT_TRUE(isRegistered);
  EXPECT_TRUE(std::get<1>(done.list[0]));
  EXPECT_FALSE(scanner()->isRequestInProgress());
  EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The scans are on the window's map; the robot followed them until all
  // were added, and the trail is hidden after registration.
  auto *map = qobject_cast<KwEMap *>(window->mapView()->map());
  ASSERT_NE(map, nullptr);
  // The test scans lie 100 apart, starting at 0, so the fifth one, index 4, puts the right edge at
  // 400.
  EXPECT_EQ(map->extent().left(), 0);
  EXPECT_EQ(map->extent().right(), 400);
  EXPECT_GT(map->tileCount(), 0);
  KwEMapRobotWithTrail *robot = scanner()->robotItem();
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->robotData()->x(), 400) << "truncated from 400.9";
  EXPECT_FALSE(robot->isTrailActive());
  EXPECT_FALSE(robot->isVisible());
  EXPECT_FALSE(map->dotsItem()->isVisible());
}

TEST_F(KwEMapScannerTest, RedrawsFollowTheirRulesAndTheCountsOfPendingEvents)
{
  KwEEditScanWindow *window = scanWindow(myScanPath);
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  auto *map = qobject_cast<KwEMap *>(window->mapView()->map());
  ASSERT_NE(map, nullptr);
  QList<unsigned long> added;
  QObject::connect(scanner(), &KwEMapScanner::scanAdded, [&added](unsigned long id) { added << id; });
  int boundsChanges = 0;
  QObject::connect(scanner(), &KwEMapScanner::mapBoundsChanged, [&] { ++boundsChanges; });

  // An event nobody counted is dropped.
  QCoreApplication::postEvent(scanner(), new KwEMapScanRedrawEvent({KwETestScanEngine::scan(0)}, false));
  settle();
  // The event was posted directly, past the controller's own counting, so neither an announcement
  // nor a map tile may result from it.
  EXPECT_TRUE(added.isEmpty());
  EXPECT_EQ(map->tileCount(), 0);

  // Posted through the controller, which counts the event, so this one is handled. Index 3 gives
  // id 3 + 1 = 4 and places the robot at 3 * 100 = 300.
  scanner()->postRedrawEvent({KwETestScanEngine::scan(3)}, false);
  settle();
  EXPECT_EQ(added, QList<unsigned long>{4});
  EXPECT_EQ(scanner()->robotItem()->robotData()->x(), 300);
  // A lower index that is not 0 adds its points but does not move the
  // robot; index 0 does.  The last id repeated announces nothing.
  KwEMapScanInfo lower = KwETestScanEngine::scan(1);
  // The id is set to 4, the one announced last, while the index stays 1. That checks both rules at
  // once: no new announcement and no movement of the robot, although the point is added.
  lower.id = 4;
  lower.points = {QPoint(-5000, 0)};
  lower.numPoints = 1;
  scanner()->postRedrawEvent({lower}, false);
  settle();
  EXPECT_EQ(added, QList<unsigned long>{4});
  EXPECT_EQ(scanner()->robotItem()->robotData()->x(), 300);
  EXPECT_EQ(map->extent().left(), -5000);
  EXPECT_EQ(boundsChanges, 1) << "a point outside the grid, once";
  // Index 0 is the exception to the rule about lower indexes: it takes the robot from 300 back to
  // 0. Its points lie inside the grid as it now is, so the bounds are not announced again.
  scanner()->postRedrawEvent({KwETestScanEngine::scan(0)}, true);
  settle();
  EXPECT_EQ(scanner()->robotItem()->robotData()->x(), 0);
  EXPECT_EQ(boundsChanges, 1);
}

TEST_F(KwEMapScannerTest, CloseScanReleasesThePauseAndBatchModeFollowsTheWindows)
{
  QList<bool> paused;
  QObject::connect(scanner(), &KwEMapScanner::pausedChanged, [&paused](bool p) { paused << p; });
  scanner()->setPaused(true);
  ASSERT_TRUE(scanner()->isPauseHeld());
  // No scan is open here, and closing still gives up the hold and announces it.
  scanner()->closeScan();
  EXPECT_FALSE(scanner()->isPauseHeld());
  EXPECT_EQ(paused, (QList<bool>{true, false}));

  // step() while running reports paused at once without holding.
  scanner()->step();
  EXPECT_TRUE(scanner()->isPaused());
  EXPECT_FALSE(scanner()->isPauseHeld());
  scanner()->setPaused(false);
  EXPECT_FALSE(scanner()->isStepping());

  // The setting alone does not switch batch mode on; a second open window is needed. Once on, it
  // survives the closing of one of the two, so the number of windows alone does not tell the
  // state.
  scanner()->userPrefs()->setBatchMode(true);
  KwEEditScanWindow *a = scanWindow(myScanPath);
  EXPECT_FALSE(scanner()->isBatchMode());
  KwEEditScanWindow *b = scanWindow(myScanPath);
  EXPECT_TRUE(scanner()->isBatchMode());
  delete b;
  EXPECT_TRUE(scanner()->isBatchMode()) << "closing one of two keeps it";
  KwEEditScanWindow *c = scanWindow(myScanPath);
  EXPECT_TRUE(scanner()->isBatchMode());
  // Clearing the setting ends batch mode at once, although two windows are still open.
  scanner()->userPrefs()->setBatchMode(false);
  EXPECT_FALSE(scanner()->isBatchMode());
  delete a;
  delete c;
  EXPECT_FALSE(scanner()->isBatchMode());
}

TEST_F(KwEMapScannerTest, ScanModeChangesAreAnnounced)
{
  QList<int> modes;
  QObject::connect(scanner(), &KwEMapScanner::scanModeChanged, [&modes](int m) { modes << m; });
  // Raw mode has the value 1, which is what the signal carries and getScanMode() returns.
  scanner()->userPrefs()->setScanMode(KwEMapScanner::SCAN_MODE_RAW);
  // Another setting changes while the mode stays the same. The list must still hold a single
  // entry, so the controller has to compare the mode and not pass on every change of the settings.
  scanner()->userPrefs()->setAutoFit(false);
  EXPECT_EQ(modes, QList<int>{1});
  EXPECT_EQ(scanner()->getScanMode(), 1);
}
