// The toolkit of "no robot": connected and initialised by init, offering
// nothing.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "RyQEnv.h"
#include "RyQNullRobotToolkit.h"

// Asks a toolkit on which init() was not called. Each getter has to answer with null or an empty
// list instead of failing, because callers reach this toolkit through the same interface as a real
// robot's.
TEST(RyQNullRobotToolkitTest, OffersNoDataAndNoProducer)
{
  RyQNullRobotToolkit toolkit(RyQEnv::getIt()->getNextRobotId());
  // Mixes keys that networked toolkits know with an empty and an unknown one; the trace names the
  // key that failed.
  for (const char *key : {"mapData", "robotData", "taskListData", "videoData", "", "unknown"})
  {
    SCOPED_TRACE(key);
    EXPECT_FALSE(toolkit.hasData(key));
  }
  EXPECT_FALSE(toolkit.hasMapData());
  EXPECT_EQ(toolkit.getRobotCommander(), nullptr);
  EXPECT_EQ(toolkit.getMapProducer(), nullptr);
  EXPECT_EQ(toolkit.getMapData(), nullptr);
  EXPECT_TRUE(toolkit.getAuxDataNames().isEmpty());
  EXPECT_EQ(toolkit.getAuxData("walls"), nullptr);
  EXPECT_EQ(toolkit.getRobotData(), nullptr);
  EXPECT_EQ(toolkit.getPathData(), nullptr);
  EXPECT_EQ(toolkit.getLocalizationData(), nullptr);
  EXPECT_EQ(toolkit.getCameraCollectionData(), nullptr);
  EXPECT_EQ(toolkit.getCameraData("front"), nullptr);
}

TEST(RyQNullRobotToolkitTest, InitConnectsThenInitialises)
{
  RyQNullRobotToolkit toolkit(RyQEnv::getIt()->getNextRobotId());
  QList<QString> order;
  QObject::connect(&toolkit, qOverload<bool>(&RyQRobotToolkit::connectionChanged),
                   [&order](bool connected) { order.append(connected ? "connected" : "lost"); });
  QObject::connect(&toolkit, &RyQRobotToolkit::initialized,
                   [&order] { order.append("initialized"); });
  toolkit.init();
  // The state is already set when init() returns, before any event is delivered.
  EXPECT_TRUE(toolkit.isConnected());
  EXPECT_TRUE(toolkit.isInitialized());
  // The signals are compared after the posted events have run. Type 0 stands for events of every
  // type, and the receiver limits delivery to this toolkit.
  QCoreApplication::sendPostedEvents(&toolkit, 0);
  EXPECT_EQ(order, (QList<QString>{"connected", "initialized"}));
  // The environment's toolkit of robot 0 is one too.
  EXPECT_NE(qobject_cast<RyQNullRobotToolkit *>(RyQEnv::getIt()->getToolkit(0)), nullptr);
}
