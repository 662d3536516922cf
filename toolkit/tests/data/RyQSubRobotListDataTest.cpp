// The robots of a central server: silent filling before initialisation,
// announced and ordered changes after it, map names, and held events.
#include <gtest/gtest.h>

#include "RyQSignalSpy.h"
#include "RyQSubRobotListData.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

RyQRobotServerInfo robot(const char *host, int port, const char *name)
{
  return RyQRobotServerInfo(QString(host), port, QString(name));
}

QStringList names(RyQSubRobotListData &list)
{
  QStringList result;
  list.lock();
  for (int i = 0; i < list.getRobotServerCount(); ++i)
    result.append(QString(list.getRobotServerInfo(i).getDisplayName()));
  list.unlock();
  return result;
}

} // namespace

TEST(RyQSubRobotListData, BeforeInitialisationEntriesGoInSilentlyAndDuplicatesReplace)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  RyQSubRobotListData list(3, nullptr);
  EXPECT_EQ(list.objectName(), "Sub Robot List");
  RyQSignalSpy added(&list, &RyQSubRobotListData::subRobotAdded);
  list.append(robot("alpha", 7272, ""));
  list.append(robot("host-b", 7000, "beta"));
  list.append(robot("host-c", 7001, "beta"));
  ryqDeliverPostedEvents();
  EXPECT_EQ(added.size(), 0);
  EXPECT_EQ(names(list), QStringList({"alpha", "beta"}));
  EXPECT_EQ(QString(list.getRobotServerInfo(1).getHostName()), "host-c");
  EXPECT_EQ(warnings.warnings().size(), 3) << warnings.warnings().join("\n").toStdString();
  EXPECT_EQ(list.findIndex(QString("host-c"), 7001), 1);
  EXPECT_EQ(list.findIndex(QString("host-c"), 7272), -1);

  const RyQRobotServerInfo outside = list.getRobotServerInfo(2);
  EXPECT_EQ(QString(outside.getHostName()), "");
  EXPECT_EQ(outside.getPort(), 7272);
  EXPECT_EQ(warnings.assertCount("(index >= 0) && (index < mySubRobotList.size())"), 1);
}

TEST(RyQSubRobotListData, AfterInitialisationChangesAreAnnouncedInOrder)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  RyQSubRobotListData list(3, nullptr);
  list.append(robot("alpha", 7272, ""));
  list.setInitialized(true);
  ryqDeliverPostedEvents();

  QStringList order;
  QObject::connect(&list, &RyQSubRobotListData::subRobotAdded,
                   [&](const QString &address, const QString &name) {
                     order << "added " + address + " " + name;
                   });
  QObject::connect(&list, &RyQSubRobotListData::aboutToRemoveSubRobot,
                   [&](const QString &address, const QString &name) {
                     order << "removing " + address + " " + name + " " +
                                  QString::number(list.getRobotServerCount());
                   });
  list.append(robot("host-b", 7000, "beta"));
  EXPECT_EQ(list.getRobotServerCount(), 1) << "an addition takes effect when announced";
  list.append(robot("alpha", 7272, ""));
  list.remove(robot("alpha", 7272, ""));
  ryqDeliverPostedEvents();
  EXPECT_EQ(order, QStringList({"added host-b:7000 beta", "removing alpha alpha 2"}));
  EXPECT_EQ(names(list), QStringList({"beta"}));
  EXPECT_TRUE(warnings.hasWarningStartingWith(": RyQSubRobotListData::append() cannot add "
                                              "duplicate robot alpha (alpha)"));

  // an unlisted robot is still announced
  list.remove(robot("gamma", 7272, ""));
  ryqDeliverPostedEvents();
  EXPECT_EQ(order.size(), 3);
  EXPECT_EQ(warnings.assertCount("findIndex(robotServerInfo) >= 0"), 1);
  EXPECT_EQ(names(list), QStringList({"beta"}));
}

TEST(RyQSubRobotListData, MapNamesAndHeldEvents)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  RyQSubRobotListData list(3, nullptr);
  RyQSignalSpy changed(&list, &RyQSubRobotListData::mapNameChanged);
  list.setMapName("beta", QString());
  EXPECT_FALSE(list.hasMapNames()) << "no map read as none: nothing changed";
  list.setMapName("beta", "first.map");
  EXPECT_TRUE(list.hasMapNames());
  EXPECT_EQ(list.mapName("beta"), "first.map");
  EXPECT_TRUE(list.mapName("nobody").isNull());
  EXPECT_EQ(list.mapName(QString()), "");
  list.setMapName(QString(), "x.map");
  EXPECT_EQ(warnings.assertCount("!robotName.isNull()"), 1);

  list.setInitialized(true);
  ryqDeliverPostedEvents();
  list.holdEvents();
  list.setMapName("beta", "second.map");
  list.setMapName("beta", "second.map");
  list.setMapName("beta", "third.map");
  ryqDeliverPostedEvents();
  EXPECT_EQ(changed.size(), 0) << "held";
  EXPECT_EQ(list.mapName("beta"), "third.map") << "map names change at once";
  list.releaseEvents();
  ryqDeliverPostedEvents();
  ASSERT_EQ(changed.size(), 2);
  EXPECT_EQ(changed[0], (QVariantList{"beta", "second.map"}));
  EXPECT_EQ(changed[1], (QVariantList{"beta", "third.map"}));
}
