// The toolkit initialiser reads a central server's robots from its
// sub-robot list and connects them with the central server's login.
#include <gtest/gtest.h>

#include <QList>

#include "KwEToolkitInitializer.h"
#include "RyQClientRobotToolkit.h"
#include "RyQEnv.h"
#include "RyQRobotServerInfo.h"
#include "RyQSubRobotListData.h"
#include "RyQUserInfo.h"

namespace {

// The using-declarations make two members of the initialiser public, so the test can call them
// directly on toolkits it builds itself, without starting a connection.
class ExposedInitializer : public KwEToolkitInitializer
{
public:
  using KwEToolkitInitializer::getSubRobotServerInfos;
  using KwEToolkitInitializer::getToolkitUserInfo;
};

/// A central server's toolkit whose robot list the test fills.
class CentralToolkit : public RyQClientRobotToolkit
{
public:
  explicit CentralToolkit(int robotId)
    : RyQClientRobotToolkit(robotId, RyQUserInfo("ann", "pw"),
                            RyQRobotServerInfo("central", 7272, "hub"))
  {
  }
  // Sets the inherited list pointer and returns the same object, so robots the test appends later
  // are seen by whoever reads the list through the toolkit.
  RyQSubRobotListData *makeList()
  {
    mySubRobotListData = new RyQSubRobotListData(robotId(), nullptr);
    return mySubRobotListData;
  }
};

/// A robot toolkit that is not a networked one.
class PlainToolkit : public RyQRobotToolkit
{
public:
  explicit PlainToolkit(int robotId) : RyQRobotToolkit(robotId) {}
  void init() override {}
};

} // namespace

TEST(KwEToolkitInitializerRobots, TheCentralServersRobotsAndLoginAreRead)
{
  ExposedInitializer initializer;
  RyQEnv *env = RyQEnv::getIt();
  CentralToolkit central(env->getNextRobotId());
  QList<RyQRobotServerInfo> infos;
  // Until makeList() runs there is no list to read, which is reported as false, just as for a null
  // toolkit.
  EXPECT_FALSE(initializer.getSubRobotServerInfos(&central, &infos)) << "no list yet";
  EXPECT_FALSE(initializer.getSubRobotServerInfos(nullptr, &infos));

  RyQSubRobotListData *robots = central.makeList();
  // An existing list with no entries counts as a successful read, unlike a missing list.
  EXPECT_TRUE(initializer.getSubRobotServerInfos(&central, &infos));
  EXPECT_TRUE(infos.isEmpty()) << "a central server without robots";
  robots->append(RyQRobotServerInfo("r1.example", 7272, "r1"));
  robots->append(RyQRobotServerInfo("r2.example", 7300, "r2"));
  // The list is read afresh on each call, so both robots appended since the last read appear, in
  // the order they were added.
  ASSERT_TRUE(initializer.getSubRobotServerInfos(&central, &infos));
  ASSERT_EQ(infos.size(), 2);
  EXPECT_STREQ(infos[0].getRobotName(), "r1");
  EXPECT_STREQ(infos[1].getHostName(), "r2.example");
  // Port 7300 differs from the central server's own 7272, so it can only come from the robot's
  // entry.
  EXPECT_EQ(infos[1].getPort(), 7300);

  EXPECT_STREQ(initializer.getToolkitUserInfo(&central).getUserName(), "ann");
  EXPECT_STREQ(initializer.getToolkitUserInfo(&central).getPassword(), "pw");
  // Neither a toolkit outside the networked class nor a null one has a login to offer, yet both
  // calls return a user info that can be queried.
  PlainToolkit plain(env->getNextRobotId());
  EXPECT_STREQ(initializer.getToolkitUserInfo(&plain).getUserName(), "");
  EXPECT_STREQ(initializer.getToolkitUserInfo(nullptr).getUserName(), "");
}
