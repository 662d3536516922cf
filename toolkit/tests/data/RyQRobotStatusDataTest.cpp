// The robot's live figures and status items: which updates notify, the
// wait countdown, the delivery checks and the thresholds.

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>

#include "RyQFakeDataProducer.h"
#include "RyQRobotCommands.h"
#include "RyQRobotData.h"
#include "RyQRobotStatusData.h"
#include "RyQSignalSpy.h"
#include "RyQTaskTestUtil.h"
#include "RyQTestWarnings.h"

using RyQTaskTest::noticesAfter;
using RyQTaskTest::pump;

namespace {


void fill(RyQRobotData &data)
{
  data.update("Driving", "Goto", 100, 200, 45.0, 12.5, 0, 300, 10, 0, -128);
  data.setInitialized(true);
}

} // namespace

TEST(RyQRobotData, FreshSubjectReportsUnknownFiguresAndDefaultThresholds)
{
  RyQRobotData data(2);
  EXPECT_EQ(data.getTemperature(), -128);
  EXPECT_EQ(data.getFirstTemperatureLimit(), -128);
  EXPECT_EQ(data.getSecondTemperatureLimit(), -128);
  EXPECT_DOUBLE_EQ(data.getLowVoltage(), 11.5);
  EXPECT_DOUBLE_EQ(data.getShutdownVoltage(), 11.0);
  EXPECT_DOUBLE_EQ(data.getLowStateOfCharge(), 32.0);
  EXPECT_DOUBLE_EQ(data.getShutdownStateOfCharge(), 22.0);
  EXPECT_TRUE(data.getStatus().isEmpty());

  data.setTemperatureLimits(60, 70);
  EXPECT_EQ(data.getFirstTemperatureLimit(), -128);
  data.setHasTemperature(true);
  EXPECT_EQ(data.getFirstTemperatureLimit(), 60);
  EXPECT_EQ(data.getSecondTemperatureLimit(), 70);
}

TEST(RyQRobotData, UpdateNotifiesOnlyWhenSomethingChanged)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const char *what;
    std::function<void(RyQRobotData &)> change;
    int notices;
  };
  const Case cases[] = {
      {"same values", [](RyQRobotData &d) { fill(d); }, 0},
      {"heading only",
       [](RyQRobotData &d) { d.update("Driving", "Goto", 100, 200, 46.0, 12.5, 0, 300, 10, 0, -128); },
       1},
      {"position only",
       [](RyQRobotData &d) { d.updateNumbers(101, 200, 45.0, 12.5, 0, 300, 10, 0, -128); }, 1},
      {"null status clears it",
       [](RyQRobotData &d) { d.update(nullptr, "Goto", 100, 200, 45.0, 12.5, 0, 300, 10, 0, -128); },
       1},
      {"NaN heading always differs",
       [nan](RyQRobotData &d) {
         d.update("Driving", "Goto", 100, 200, nan, 12.5, 0, 300, 10, 0, -128);
       },
       1},
      {"strings always notify", [](RyQRobotData &d) { d.updateStrings("Driving", "Goto"); }, 1},
  };
  for (const Case &c : cases)
  {
    RyQRobotData data(1);
    fill(data);
    EXPECT_EQ(noticesAfter(data, [&] { c.change(data); }), c.notices) << c.what;
  }

  RyQRobotData data(1);
  fill(data);
  data.update(nullptr, nullptr, 100, 200, 45.0, 12.5, 0, 300, 10, 0, -128);
  EXPECT_TRUE(data.getStatus().isEmpty());
  EXPECT_EQ(noticesAfter(data, [&] {
              data.update(nullptr, nullptr, 100, 200, 45.0, 12.5, 0, 300, 10, 0, -128);
            }),
            0)
      << "an empty status stays empty without a notice";
  int x = 0, y = 0;
  double th = 0;
  data.getPose(&x, &y, &th);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_DOUBLE_EQ(th, 45.0);
  EXPECT_EQ(data.getVel(), 300);
  EXPECT_DOUBLE_EQ(data.getVoltage(), 12.5);
}

TEST(RyQRobotData, NegativeThresholdsAreRefusedAndCopiesCarryEveryFigure)
{
  RyQTestWarnings warnings;
  RyQRobotData data(4);
  data.setVoltageThresholds(-1, 11);
  EXPECT_EQ(warnings.assertCount("(lowVoltage >= 0) && (shutdownVoltage >= 0)"), 1);
  EXPECT_DOUBLE_EQ(data.getLowVoltage(), 11.5);
  data.setStateOfChargeThresholds(40, 20);
  data.setHasStateOfCharge(true);
  data.setPhysicalInfo("Pioneer", "p3dx", 500, 250, 260, true);
  fill(data);

  std::unique_ptr<RyQCoordDataSubject> copy(data.clone());
  auto *robotCopy = qobject_cast<RyQRobotData *>(copy.get());
  ASSERT_NE(robotCopy, nullptr);
  EXPECT_EQ(robotCopy->getRobotProducer(), nullptr);
  EXPECT_EQ(robotCopy->getStatus(), "Driving");
  EXPECT_EQ(robotCopy->getMode(), "Goto");
  EXPECT_TRUE(robotCopy->hasStateOfCharge());
  EXPECT_DOUBLE_EQ(robotCopy->getLowStateOfCharge(), 40);
  EXPECT_EQ(robotCopy->getRobotLength(), 510);
  EXPECT_EQ(robotCopy->x(), 100);
}

class RyQRobotStatusDataTest : public ::testing::Test
{
protected:
  RyQFakeDataProducer myProducer;
  RyQRobotStatusData myData{5, &myProducer};
  QObject myContext;

  void SetUp() override
  {
    // A listener, so that the signals are not blocked.
    QObject::connect(&myData, &RyQDataSubject::dataChanged, &myContext, [] {});
    myData.setInitialized(true);
    pump();
  }
};

TEST_F(RyQRobotStatusDataTest, WaitStatesStartCompleteOrStaySilent)
{
  struct Step
  {
    int item;
    int value;
    int started;   // waitStarted emissions after the step
    int completed; // waitComplete emissions after the step
  };
  const Step steps[] = {
      {RyQRobotStatusData::WAIT_ITEM, -1, 1, 0},  // a wait without limit
      {RyQRobotStatusData::WAIT_ITEM, -1, 1, 0},  // unchanged: nothing
      {RyQRobotStatusData::WAIT_ITEM, 0, 1, 1},   // done
      {RyQRobotStatusData::WAIT_ITEM, -5, 1, 1},  // back to never reported
      {RyQRobotStatusData::PAUSE_ITEM, -1, 2, 1}, // paused
  };
  RyQSignalSpy started(&myData, &RyQRobotStatusData::waitStarted);
  RyQSignalSpy completed(&myData, &RyQRobotStatusData::waitComplete);
  for (const Step &step : steps)
  {
    myData.setWaitState(step.item, step.value);
    pump();
    EXPECT_EQ(started.size(), step.started) << step.item << " " << step.value;
    EXPECT_EQ(completed.size(), step.completed) << step.item << " " << step.value;
  }
  EXPECT_EQ(started[1], (QVariantList{RyQRobotStatusData::PAUSE_ITEM, -1}));
}

TEST_F(RyQRobotStatusDataTest, TimedWaitCountsDownToZeroAndStops)
{
  RyQSignalSpy remaining(&myData, &RyQRobotStatusData::waitRemainingChanged);
  myData.setWaitState(RyQRobotStatusData::WAIT_ITEM, 3);
  pump();
  ASSERT_EQ(remaining.size(), 1);
  EXPECT_EQ(remaining[0][0].toInt(), 3);
  QTimer *timer = myData.findChild<QTimer *>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
  // The timer's steps, without waiting seconds for them.
  for (int i = 0; i < 3; ++i)
    myData.handleTimeout();
  QList<int> values;
  for (const QVariantList &call : remaining.myCalls)
    values.append(call[0].toInt());
  EXPECT_EQ(values, (QList<int>{3, 2, 1, 0}));
  EXPECT_FALSE(timer->isActive());

  myData.setWaitState(RyQRobotStatusData::WAIT_ITEM, -1);
  pump();
  EXPECT_EQ(myData.getWaitRemaining(), -1);
  EXPECT_FALSE(timer->isActive());
}

TEST_F(RyQRobotStatusDataTest, WaitingOrPausedNeedsTheItemOffered)
{
  myData.setWaitState(RyQRobotStatusData::WAIT_ITEM, 5);
  myData.setWaitState(RyQRobotStatusData::PAUSE_ITEM, -1);
  EXPECT_FALSE(myData.isWaitingOrPaused());
  myData.setItemAvailable(RyQRobotStatusData::PAUSE_ITEM, true);
  EXPECT_TRUE(myData.isWaitingOrPaused());
  myData.setWaitState(RyQRobotStatusData::PAUSE_ITEM, 0);
  EXPECT_FALSE(myData.isWaitingOrPaused());
  myData.setItemAvailable(RyQRobotStatusData::WAIT_ITEM, true);
  EXPECT_TRUE(myData.isWaitingOrPaused());
}

TEST_F(RyQRobotStatusDataTest, DeliverySignalsAreCheckedOnTheGuiThread)
{
  RyQTestWarnings warnings;
  RyQSignalSpy deliveryState(&myData, &RyQRobotStatusData::deliveryStateChanged);
  RyQSignalSpy requestStatus(&myData, &RyQRobotStatusData::deliveryRequestStatus);
  // Null texts always count as a change.
  myData.setDeliveryState(false, 0, nullptr, nullptr);
  myData.notifyDeliveryRequestStatus(16, 0);
  myData.notifyDeliveryRequestStatus(RyQRobotCommands::CALL_TO_DELIVER, 8);
  myData.notifyDeliveryRequestStatus(RyQRobotCommands::CANCEL_DELIVERY, 7);
  myData.setMotorsState(4);
  pump();
  EXPECT_EQ(deliveryState.size(), 1);
  ASSERT_EQ(requestStatus.size(), 1);
  EXPECT_EQ(requestStatus[0], (QVariantList{RyQRobotCommands::CANCEL_DELIVERY, 7}));
  EXPECT_EQ(warnings.assertCount("(status >= 0) && (status < DELIVERY_REQUEST_STATUS_COUNT)"), 1);
  EXPECT_EQ(warnings.assertCount("(state >= 0) && (state < MOTORS_STATE_COUNT)"), 1);
  EXPECT_TRUE(warnings.hasWarningStartingWith("ASSERT: \"(command == RyQRobotCommands::CALL_TO_DELIVER)"));
}

TEST_F(RyQRobotStatusDataTest, TextsSignalOnlyOnChange)
{
  RyQSignalSpy goal(&myData, &RyQRobotStatusData::goalNameChanged);
  myData.setGoalName("Kitchen");
  myData.setGoalName("Kitchen");
  myData.setGoalName(nullptr);
  pump();
  ASSERT_EQ(goal.size(), 2);
  EXPECT_EQ(goal[0][0].toString(), "Kitchen");
  EXPECT_EQ(goal[1][0].toString(), "");
  EXPECT_EQ(myData.getGoalName(), "");
}

TEST(RyQRobotStatusData, SignalsPostedWithoutListenersAreDropped)
{
  RyQFakeDataProducer producer;
  RyQRobotStatusData data(1, &producer);
  data.setInitialized(true);
  pump();
  data.setBusy(true);
  RyQSignalSpy busy(&data, &RyQRobotStatusData::busyChanged);
  pump();
  EXPECT_EQ(busy.size(), 0);
  EXPECT_TRUE(data.isBusy());
  data.setBusy(false);
  pump();
  EXPECT_EQ(busy.size(), 1);
}
