// The small robot-side subjects: dock, mapping, download messages, client
// actions, the server's labels and drawings, and the link monitor.

#include <gtest/gtest.h>

#include <QObject>
#include <functional>

#include "RyQClientActionData.h"
#include "RyQCommMonitorData.h"
#include "RyQDockingStatusData.h"
#include "RyQDownloadStatusData.h"
#include "RyQFakeDataProducer.h"
#include "RyQMappingStatusData.h"
#include "RyQRobotAuxPolyData.h"
#include "RyQRobotAuxTextData.h"
#include "RyQSignalSpy.h"
#include "RyQTaskTestUtil.h"
#include "RyQTestWarnings.h"

using RyQTaskTest::noticesAfter;
using RyQTaskTest::pump;

TEST(RyQDockingStatusData, OnlyDifferencesNotifyAndTheFirstInitializes)
{
  RyQFakeDataProducer producer;
  RyQDockingStatusData dock(1, &producer);
  EXPECT_EQ(dock.objectName(), "Dock Data");
  EXPECT_EQ(noticesAfter(dock, [&] { dock.setDockInfo(0, false, 0); }), 0);
  EXPECT_FALSE(dock.isInitialized());
  EXPECT_GE(noticesAfter(dock, [&] { dock.setDockInfo(2, true, 30); }), 1);
  EXPECT_TRUE(dock.isInitialized());
  EXPECT_EQ(dock.getDockState(), 2);
  EXPECT_TRUE(dock.isForcedDock());
  EXPECT_EQ(dock.getSecondsToShutdown(), 30);
}

TEST(RyQMappingStatusData, SettersNotifyOnChangeAndTheWholeStatusAlways)
{
  RyQFakeDataProducer producer;
  RyQMappingStatusData mapping(1, &producer);
  EXPECT_EQ(mapping.getStartResult(), RyQMappingStatusData::NO_RESULT);
  EXPECT_EQ(noticesAfter(mapping, [&] { mapping.setMapping(false); }), 0);
  EXPECT_EQ(noticesAfter(mapping, [&] { mapping.setMappingName("hall"); }), 1);
  EXPECT_EQ(noticesAfter(mapping, [&] { mapping.setMappingStatus(false, "hall", 3, 3); }), 1);
}

TEST(RyQDownloadStatusData, CountsDownloadsAndKeepsTimeStampedLines)
{
  RyQDownloadStatusData downloads(7);
  RyQSignalSpy added(&downloads, &RyQDownloadStatusData::downloadInfoAdded);
  struct Step
  {
    RyQDownloadStatusData::AddType type;
    bool inProgress;
  };
  const Step steps[] = {{RyQDownloadStatusData::ADD_START, true},
                        {RyQDownloadStatusData::ADD_START, true},
                        {RyQDownloadStatusData::ADD_END, true},
                        {RyQDownloadStatusData::ADD_END, false},
                        {RyQDownloadStatusData::ADD_END, false},
                        {RyQDownloadStatusData::ADD_INFO, false}};
  for (const Step &step : steps)
  {
    downloads.addDownloadInfo("map.map", step.type);
    pump();
    EXPECT_EQ(downloads.isDownloadInProgress(), step.inProgress) << step.type;
  }
  ASSERT_EQ(added.size(), 6);
  EXPECT_TRUE(added[0][0].toString().endsWith(" - map.map"));
  EXPECT_EQ(downloads.getDownloadInfo().size(), 6);

  downloads.setKeepHistory(false);
  downloads.addDownloadInfo("other");
  pump();
  EXPECT_EQ(added.size(), 7);
  EXPECT_EQ(downloads.getDownloadInfo().size(), 6);

  downloads.addDownloadInfo("ack me", RyQDownloadStatusData::ADD_START_WITH_ACK);
  pump();
  EXPECT_FALSE(downloads.isAcked());
  downloads.setAcked(true);
  EXPECT_TRUE(downloads.isAcked());
}

TEST(RyQClientActionData, ScreenshotRequestsArriveOnTheGuiThreadEvenWithoutListeners)
{
  RyQClientActionData actions(1);
  EXPECT_EQ(actions.objectName(), "Beep Data");
  actions.requestScreenshot("shot.png");
  RyQSignalSpy requested(&actions, &RyQClientActionData::screenshotRequested);
  actions.requestBeep();
  pump();
  ASSERT_EQ(requested.size(), 1);
  EXPECT_EQ(requested[0][0].toString(), "shot.png");
}

TEST(RyQRobotAuxTextData, LabelsLiveWithinTheCount)
{
  RyQTestWarnings warnings;
  RyQFakeDataProducer producer;
  RyQRobotAuxTextData text(1, &producer);
  text.setCount(5);
  text.setLabel(0, "Battery");
  text.setValue(1, "12 V");
  text.setLabel(5, "out of range");
  EXPECT_EQ(warnings.assertCount("(i >= 0) && (i < myCount)"), 1);
  EXPECT_EQ(text.labelCount(), 2);
  EXPECT_EQ(text.label(0), "Battery");
  EXPECT_TRUE(text.value(0).isEmpty());
  EXPECT_FALSE(text.value(0).isNull());
  EXPECT_TRUE(text.label(1).isEmpty());
  EXPECT_TRUE(text.label(3).isNull());
  text.setCount(5);
  EXPECT_EQ(text.labelCount(), 2);
  text.setCount(4);
  EXPECT_EQ(text.labelCount(), 0);

  QObject context;
  int changes = 0;
  QObject::connect(&text, &RyQRobotAuxTextData::labelsChanged, &context, [&] { ++changes; });
  text.emitLabelsChanged();
  pump();
  EXPECT_EQ(changes, 1);
  text.recursiveBlockSignals(true);
  text.emitLabelsChanged();
  text.emitLabelsChanged();
  text.recursiveBlockSignals(false);
  pump();
  EXPECT_EQ(changes, 1);
}

TEST(RyQRobotAuxPolyData, CloneKeepsRobotAndPointsButNotTheProducer)
{
  RyQFakeDataProducer producer;
  RyQRobotAuxPolyData path(3, &producer);
  path.setPoints(std::vector<QPoint>{{1, 2}, {3, 4}});
  pump();
  std::unique_ptr<RyQCoordDataSubject> copy(path.clone());
  auto *polyCopy = qobject_cast<RyQRobotAuxPolyData *>(copy.get());
  ASSERT_NE(polyCopy, nullptr);
  EXPECT_EQ(polyCopy->robotId(), 3);
  EXPECT_EQ(polyCopy->getAuxPolyProducer(), nullptr);
  EXPECT_EQ(polyCopy->getPoints().size(), 2);
}

class RyQCommMonitorDataTest : public ::testing::Test
{
protected:
  qint64 myNow = 1000;
  RyQFakeDataProducer myProducer;
  RyQCommMonitorData myData{1, nullptr, &myProducer};

  void SetUp() override
  {
    myData.setClock([this] { return myNow; });
    myData.resetAll();
    myData.setInitialized(true);
  }
};

TEST_F(RyQCommMonitorDataTest, StatusFollowsTheTimeSinceTheLastEvent)
{
  struct Case
  {
    int elapsed;
    RyQCommMonitorData::Status status;
  };
  const Case cases[] = {{1499, RyQCommMonitorData::STATUS_GOOD},
                        {1500, RyQCommMonitorData::STATUS_DEGRADED},
                        {9999, RyQCommMonitorData::STATUS_DEGRADED},
                        {10000, RyQCommMonitorData::STATUS_FAILED}};
  for (const Case &c : cases)
  {
    myData.heartbeatReceived(RyQCommMonitorData::CONNECTION_TCP);
    myNow += c.elapsed;
    myData.handleTimeout();
    EXPECT_EQ(myData.getStatus(RyQCommMonitorData::CONNECTION_TCP,
                               RyQCommMonitorData::MONITOR_HEARTBEAT),
              c.status)
        << c.elapsed;
  }
  RyQTestWarnings warnings;
  myData.heartbeatReceived(RyQCommMonitorData::CONNECTION_TCP);
  myData.handleTimeout();
  EXPECT_EQ(myData.getStatus(0, 0), RyQCommMonitorData::STATUS_GOOD);
  EXPECT_EQ(warnings.debugs().filter("upgraded to good from failed.").size(), 1);
}

TEST_F(RyQCommMonitorDataTest, UnavailableUdpStaysSoAndFewAnswersDegrade)
{
  myData.setAvailable(RyQCommMonitorData::CONNECTION_UDP, false);
  myNow += 20000;
  myData.handleTimeout();
  EXPECT_EQ(myData.getStatus(1, 1), RyQCommMonitorData::STATUS_UNAVAILABLE);
  myData.setAvailable(RyQCommMonitorData::CONNECTION_UDP, true);
  EXPECT_EQ(myData.getStatus(1, 1), RyQCommMonitorData::STATUS_UNKNOWN);

  myData.setAckRatio(0.8);
  for (int probes : {10, 11})
  {
    myData.resetAll();
    for (int i = 0; i < probes; ++i)
      myData.commandSent(RyQCommMonitorData::CONNECTION_UDP);
    for (int i = 0; i < 8; ++i)
      myData.responseReceived(RyQCommMonitorData::CONNECTION_UDP);
    myData.handleTimeout();
    EXPECT_EQ(myData.getStatus(1, 1), probes == 10 ? RyQCommMonitorData::STATUS_GOOD
                                                   : RyQCommMonitorData::STATUS_DEGRADED)
        << probes;
  }
}

TEST_F(RyQCommMonitorDataTest, PauseFreezesAndResumeStartsAgainFromUnknown)
{
  myData.handleTimeout();
  EXPECT_EQ(myData.getStatus(0, 0), RyQCommMonitorData::STATUS_GOOD);
  myData.pause();
  EXPECT_TRUE(myData.isPaused());
  EXPECT_TRUE(myProducer.myIsPaused);
  myData.resume();
  EXPECT_FALSE(myData.isPaused());
  EXPECT_EQ(myData.getStatus(0, 0), RyQCommMonitorData::STATUS_UNKNOWN);
  EXPECT_EQ(noticesAfter(myData, [&] { myData.handleTimeout(); }), 1);
  EXPECT_EQ(noticesAfter(myData, [&] { myData.handleTimeout(); }), 0);
}
