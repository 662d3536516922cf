// The robots of a central server: silent filling before initialisation,
// announced and ordered changes after it, map names, held events, the
// bound on what a central server can make the list hold, and a list that
// its own listener ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <string>
#include <vector>

#include "RyQGlobal.h"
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

  // An unlisted robot is still announced; the server's word for it is no
  // failed assertion, only a line.
  list.remove(robot("gamma", 7272, ""));
  ryqDeliverPostedEvents();
  EXPECT_EQ(order.size(), 3);
  EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0);
  EXPECT_EQ(warnings.warningsContaining("robot gamma (gamma) left the central server; it "
                                        "was not listed here"),
            1);
  EXPECT_EQ(names(list), QStringList({"beta"}));

  // Added and at once removed (both on their way): the removal finds it.
  list.append(robot("host-d", 7002, "delta"));
  list.remove(robot("host-d", 7002, "delta"));
  ryqDeliverPostedEvents();
  EXPECT_EQ(order.size(), 5);
  EXPECT_EQ(warnings.warningsContaining("delta"), 0) << warnings.warnings().join("\n").toStdString();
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

namespace {

/// Warnings that tell of robots or map names left out for the bound.
int refusalLines(const RyQTestWarnings &warnings)
{
  return warnings.warningsContaining("RyQSubRobotListData: the central server's list holds");
}

/// A robot as the producer makes it from a server's bytes.
RyQRobotServerInfo peerRobot(int port, const std::string &name)
{
  return RyQRobotServerInfo(QString("10.0.0.9"), port, RyQ::toQString(name));
}

std::vector<std::string> byteNames(RyQSubRobotListData &list)
{
  std::vector<std::string> result;
  list.lock();
  for (int i = 0; i < list.getRobotServerCount(); ++i)
    result.emplace_back(list.getRobotServerInfo(i).getDisplayName());
  list.unlock();
  return result;
}

} // namespace

TEST(RyQSubRobotListData, ACentralServerCannotMakeTheListHoldMoreThanItsBound)
{
  // Names as a server may send them: blanks, UTF-8, quotes, very long,
  // control characters.
  const std::vector<std::string> odd = {"  ", "K\xc3\xa4rra \xe2\x86\x92 2", "say \"hi\"",
                                        std::string(400, 'x'), "bell\x07\nline"};
  auto nameOf = [&odd](int i) { return i < 5 ? odd.at(i) : "r" + std::to_string(i); };
  struct Case
  {
    const char *road;
    bool isInitializedFirst;
  };
  for (const Case &c : {Case{"the server's first list", false}, Case{"robots joining later", true}})
  {
    SCOPED_TRACE(c.road);
    RyQTestEnv env;
    RyQTestWarnings warnings;
    RyQSubRobotListData list(3, nullptr);
    EXPECT_EQ(list.maxRobots(), RyQSubRobotListData::MAX_ROBOTS);
    list.setMaxRobots(3);
    if (c.isInitializedFirst)
    {
      list.setInitialized(true);
      ryqDeliverPostedEvents();
    }
    RyQSignalSpy added(&list, &RyQSubRobotListData::subRobotAdded);
    for (int i = 0; i < 40; ++i)
      list.append(peerRobot(7000 + i, nameOf(i)));
    ryqDeliverPostedEvents();
    ASSERT_EQ(list.getRobotServerCount(), 3);
    EXPECT_EQ(byteNames(list), std::vector<std::string>(odd.begin(), odd.begin() + 3));
    EXPECT_EQ(added.size(), c.isInitializedFirst ? 3 : 0);
    EXPECT_EQ(list.refusedCount(), 37);
    // One line for the burst, not one per robot; the peer's text in it is
    // escaped (no new line of the server's making in the log).
    EXPECT_EQ(refusalLines(warnings), 1) << warnings.warnings().join("\n").toStdString();
    for (const QString &w : warnings.warnings())
      EXPECT_FALSE(w.contains('\n') || w.contains('\x07')) << w.toStdString();

    // A robot that leaves makes room for the next; those that were refused
    // leave without an assertion or a dump of the list.
    list.setInitialized(true);
    ryqDeliverPostedEvents();
    const qsizetype warningsBefore = warnings.warnings().size();
    list.remove(peerRobot(7001, nameOf(1)));
    for (int i = 10; i < 30; ++i)
      list.remove(peerRobot(7000 + i, nameOf(i)));
    list.append(peerRobot(7100, "late"));
    ryqDeliverPostedEvents();
    EXPECT_EQ(byteNames(list), (std::vector<std::string>{odd.at(0), odd.at(2), "late"}));
    EXPECT_EQ(warnings.assertCount("findIndex(robotServerInfo) >= 0"), 0);
    EXPECT_LE(warnings.warnings().size() - warningsBefore, 1)
      << warnings.warnings().join("\n").toStdString();

    // Map names are bounded alike; a listed robot's map still changes.
    for (int i = 0; i < 10; ++i)
      list.setMapName(QString("m%1").arg(i), "a.map");
    list.setMapName("m0", "b.map");
    EXPECT_EQ(list.mapName("m0"), "b.map");
    EXPECT_EQ(list.mapName("m2"), "a.map");
    EXPECT_TRUE(list.mapName("m3").isNull());
    EXPECT_EQ(list.refusedCount(), 37 + 7);
  }
}

TEST(RyQSubRobotListData, AListEndedByItsOwnListenerIsNotTouchedAgain)
{
  // The central server's toolkit goes (the user quits) while a listener
  // of the list runs the event loop: the list's deferred deletion runs
  // under its own announcement.
  for (const bool isRemoval : {false, true})
  {
    SCOPED_TRACE(isRemoval ? "a robot leaving" : "a robot joining");
    RyQTestEnv env;
    QPointer<RyQSubRobotListData> list = new RyQSubRobotListData(3, nullptr);
    list->append(peerRobot(7000, "kept"));
    list->setInitialized(true);
    ryqDeliverPostedEvents();
    auto endList = [&list] {
      list->destroy();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QObject::connect(list.data(), &RyQSubRobotListData::subRobotAdded, endList);
    QObject::connect(list.data(), &RyQSubRobotListData::aboutToRemoveSubRobot, endList);
    if (isRemoval)
      list->remove(peerRobot(7000, "kept"));
    else
      list->append(peerRobot(7001, "joining"));
    ryqDeliverPostedEvents();
    EXPECT_TRUE(list.isNull());
    delete list.data();
  }
}
