// The robots of a central server: silent filling before initialisation,
// announced and ordered changes after it, map names, held events, the
// bound on what a central server can make the list hold, and a list that
// its own listener ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RyQEventCounter.h"
#include "RyQGlobal.h"
#include "RyQSignalSpy.h"
#include "RyQSubRobotListData.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyUtil.h"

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
  // A leaving is told once the robot's entry is gone.
  EXPECT_EQ(order, QStringList({"added host-b:7000 beta", "removing alpha alpha 1"}));
  EXPECT_EQ(names(list), QStringList({"beta"}));
  EXPECT_TRUE(warnings.hasWarningStartingWith(": RyQSubRobotListData::append() cannot add "
                                              "duplicate robot alpha (alpha)"));

  // An unlisted robot's leaving is not announced; the server's word for it
  // is no failed assertion, only a line.
  list.remove(robot("gamma", 7272, ""));
  ryqDeliverPostedEvents();
  EXPECT_EQ(order.size(), 2);
  EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0);
  EXPECT_EQ(warnings.warningsContaining("robot gamma (gamma) left the central server; it "
                                        "was not listed here"),
            1);
  EXPECT_EQ(names(list), QStringList({"beta"}));

  // Added and at once removed (both on their way): neither is carried out,
  // nor told.
  list.append(robot("host-d", 7002, "delta"));
  list.remove(robot("host-d", 7002, "delta"));
  ryqDeliverPostedEvents();
  EXPECT_EQ(order.size(), 2);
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

namespace {

/// The robot additions and removals a list got to handle.
int changesOf(const RyQEventCounter &counter)
{
  return counter.countSignal(RyQSubRobotListData::ROBOT_ADDED_SIGNAL_ID) +
         counter.countSignal(RyQSubRobotListData::ROBOT_REMOVED_SIGNAL_ID);
}

/// An initialised list in a fresh environment whose changes are posted,
/// or held until deliver() when isHeld.
struct LiveList
{
  explicit LiveList(bool isHeld) : myIsHeld(isHeld)
  {
    list.setInitialized(true);
    ryqDeliverPostedEvents();
    if (isHeld)
      list.holdEvents();
  }
  void deliver()
  {
    if (myIsHeld)
      list.releaseEvents();
    ryqDeliverPostedEvents();
  }

  RyQTestEnv env;
  RyQSubRobotListData list{3, nullptr};
  bool myIsHeld;
};

} // namespace

TEST(RyQSubRobotListData, WhatAServerSendsFasterThanItIsHandledIsBoundedWhenItArrives)
{
  // Each flood arrives whole before the GUI thread handles any of it.
  constexpr int FLOOD = 10000;
  constexpr int BOUND = 3;
  const std::string odd = "K\xc3\xa4rra \"flap\"\x07";
  struct Case
  {
    const char *what;
    std::function<void(RyQSubRobotListData &)> flood;
    int mostQueued;
    int refused;
    const char *line; ///< logged once for the flood, or null
    QStringList announced;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases = {
    {"one robot added and removed again and again",
     [&](RyQSubRobotListData &list) {
       for (int i = 0; i < FLOOD; ++i)
       {
         list.append(peerRobot(7000 + i % 7, odd));
         list.remove(peerRobot(7000 + i % 7, odd));
       }
     },
     1, 0, nullptr, {}, {"kept"}},
    {"robots of new names added and removed",
     [](RyQSubRobotListData &list) {
       for (int i = 0; i < FLOOD; ++i)
       {
         list.append(peerRobot(7000, "r" + std::to_string(i)));
         list.remove(peerRobot(7000, "r" + std::to_string(i)));
       }
     },
     RyQSubRobotListData::QUEUED_ADDITIONS_PER_ROBOT * BOUND,
     FLOOD - RyQSubRobotListData::QUEUED_ADDITIONS_PER_ROBOT * BOUND,
     "additions from the central server wait to be handled", {}, {"kept"}},
    {"robots of new names added",
     [](RyQSubRobotListData &list) {
       for (int i = 0; i < FLOOD; ++i)
         list.append(peerRobot(8000 + i, "r" + std::to_string(i)));
     },
     BOUND - 1, FLOOD - (BOUND - 1), "the central server's list holds",
     {"added r0", "added r1"}, {"kept", "r0", "r1"}},
    {"one robot added again and again",
     [&](RyQSubRobotListData &list) {
       for (int i = 0; i < FLOOD; ++i)
         list.append(peerRobot(7001, odd));
     },
     1, 0, "cannot add duplicate robot", {"added " + RyQ::toQString(odd)}, {"kept", odd}},
    {"robots never listed removed",
     [](RyQSubRobotListData &list) {
       for (int i = 0; i < FLOOD; ++i)
         list.remove(peerRobot(7000, i % 2 == 0 ? "ghost" : "r" + std::to_string(i)));
     },
     0, 0, "it was not listed here", {}, {"kept"}},
    {"a listed robot removed and added again and again",
     [](RyQSubRobotListData &list) {
       for (int i = 0; i < FLOOD; ++i)
       {
         // Back at another address each time but the last.
         list.remove(peerRobot(7000, "kept"));
         list.append(peerRobot(7000 + (i + 1) % 2, "kept"));
       }
     },
     2, 0, nullptr, {"removing kept", "added kept"}, {"kept"}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyQTestEnv env;
    RyQTestWarnings warnings;
    RyQSubRobotListData list(3, nullptr);
    list.setMaxRobots(BOUND);
    list.append(peerRobot(7000, "kept"));
    list.setInitialized(true);
    ryqDeliverPostedEvents();
    QStringList announced;
    QObject::connect(&list, &RyQSubRobotListData::subRobotAdded,
                     [&](const QString &, const QString &name) { announced << "added " + name; });
    QObject::connect(&list, &RyQSubRobotListData::aboutToRemoveSubRobot,
                     [&](const QString &, const QString &name) {
                       announced << "removing " + name;
                     });
    RyQEventCounter counter(&list);

    c.flood(list);
    ryqDeliverPostedEvents();
    EXPECT_LE(changesOf(counter), c.mostQueued);
    EXPECT_EQ(list.refusedCount(), c.refused);
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(byteNames(list), c.listed);
    if (c.line != nullptr)
    {
      EXPECT_EQ(warnings.warningsContaining(c.line), 1)
        << warnings.warnings().join("\n").left(3000).toStdString();
    }
    // A refused addition's removal is told too: two lines at most.
    EXPECT_LE(warnings.warnings().size(), 2)
      << warnings.warnings().join("\n").left(3000).toStdString();
    for (const QString &w : warnings.warnings())
      EXPECT_FALSE(w.contains('\x07')) << w.toStdString();

    // The flood leaves nothing behind: the list follows the server again.
    list.remove(peerRobot(7000, "kept"));
    list.append(peerRobot(7500, "late"));
    list.append(peerRobot(7501, "later"));
    ryqDeliverPostedEvents();
    std::vector<std::string> expected(c.listed.begin() + 1, c.listed.end());
    for (const char *name : {"late", "later"})
      if (static_cast<int>(expected.size()) < BOUND)
        expected.emplace_back(name);
    EXPECT_EQ(byteNames(list), expected);
  }
}

TEST(RyQSubRobotListData, AnAdditionTheGuiHasNotHandledTakesItsLatestAddress)
{
  // Added, removed and added again at another address, all before the
  // GUI thread looks: the robot is added once, at the last address, and
  // while events are held just the same.
  for (const bool isHeld : {false, true})
  {
    SCOPED_TRACE(isHeld ? "events held" : "events posted");
    LiveList live(isHeld);
    RyQSubRobotListData &list = live.list;
    RyQSignalSpy added(&list, &RyQSubRobotListData::subRobotAdded);
    RyQSignalSpy removing(&list, &RyQSubRobotListData::aboutToRemoveSubRobot);
    list.append(peerRobot(7000, "moving"));
    list.remove(peerRobot(7000, "moving"));
    list.append(peerRobot(7001, "moving"));
    live.deliver();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0], (QVariantList{"10.0.0.9:7001", "moving"}));
    EXPECT_EQ(removing.size(), 0);
    ASSERT_EQ(list.getRobotServerCount(), 1);
    EXPECT_EQ(list.getRobotServerInfo(0).getPort(), 7001);
  }
}

TEST(RyQSubRobotListData, MapsChangedFasterThanTheyAreHandledAreAnnouncedWithTheLatest)
{
  // Two robots' maps changed again and again before the GUI thread looks,
  // and while events are held: a few announcements each, the last with the
  // latest map; a change after that is announced as usual.
  for (const bool isHeld : {false, true})
  {
    SCOPED_TRACE(isHeld ? "events held" : "events posted");
    LiveList live(isHeld);
    RyQSubRobotListData &list = live.list;
    QStringList announced;
    QObject::connect(&list, &RyQSubRobotListData::mapNameChanged,
                     [&](const QString &robot, const QString &map) {
                       announced << robot + " " + map;
                     });
    RyQEventCounter counter(&list);
    constexpr int FLOOD = 10000;
    for (int i = 0; i < FLOOD; ++i)
    {
      list.setMapName("K\xc3\xa4rra", QString("k%1.map").arg(i));
      list.setMapName("lou", QString("l%1.map").arg(i));
    }
    live.deliver();
    EXPECT_LE(counter.countSignal(RyQSubRobotListData::MAP_NAME_CHANGED_SIGNAL_ID),
              2 * RyQSubRobotListData::QUEUED_MAP_NAMES_PER_ROBOT);
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_EQ(announced.filter("K\xc3\xa4rra").last(), QString("K\xc3\xa4rra k%1.map").arg(FLOOD - 1));
    EXPECT_EQ(announced.filter("lou").last(), QString("lou l%1.map").arg(FLOOD - 1));
    EXPECT_EQ(list.mapName("lou"), QString("l%1.map").arg(FLOOD - 1));

    announced.clear();
    list.setMapName("lou", "after.map");
    list.setMapName("lou", "after.map");
    ryqDeliverPostedEvents();
    EXPECT_EQ(announced, QStringList{"lou after.map"});
  }
}

namespace {

/// What a list tells of one robot, in order: "+" for subRobotAdded, "-" for
/// aboutToRemoveSubRobot.
struct Told
{
  explicit Told(RyQSubRobotListData &list)
  {
    QObject::connect(&list, &RyQSubRobotListData::subRobotAdded,
                     [this](const QString &, const QString &) { words += '+'; });
    QObject::connect(&list, &RyQSubRobotListData::aboutToRemoveSubRobot,
                     [this](const QString &, const QString &) { words += '-'; });
  }
  /// Each announcement changes what the listeners hold: never two of a
  /// kind in a row.
  bool isAlternating() const
  {
    for (qsizetype i = 1; i < words.size(); ++i)
      if (words.at(i) == words.at(i - 1))
        return false;
    return true;
  }
  QString words;
};

/// The central server's words for the robot, "+" joining and "-" leaving,
/// as the producer hands them to the list on the connection's thread.
void say(RyQSubRobotListData &list, const std::string &words, const RyQRobotServerInfo &robot)
{
  std::thread producer([&] {
    for (char word : words)
    {
      if (word == '+')
        list.append(robot);
      else
        list.remove(robot);
    }
  });
  producer.join();
}

} // namespace

// The central server's words for a robot arrive while the list tells its
// listeners of the robot's leaving (the editor shuts the robot's
// connection down meanwhile): whatever they are, the list ends as the last
// of them says, each change is told once, and nothing is refused as a
// duplicate or removed twice.
TEST(RyQSubRobotListData, TheListFollowsTheServersLastWordWhileALeavingIsTold)
{
  const std::vector<std::string> cases = {"", "+", "-", "+-", "+-+", "-+", "++", "+--+", "+-+-+-+"};
  for (const std::string &words : cases)
  {
    SCOPED_TRACE("words told meanwhile: \"" + words + "\"");
    RyQTestEnv env;
    RyQTestWarnings warnings;
    RyQSubRobotListData list(3, nullptr);
    const RyQRobotServerInfo robot = peerRobot(7000, "robotFa");
    list.setInitialized(true);
    list.append(robot);
    ryqDeliverPostedEvents();
    ASSERT_EQ(names(list), QStringList({"robotFa"}));

    Told told(list);
    bool isFirst = true;
    QObject::connect(&list, &RyQSubRobotListData::aboutToRemoveSubRobot,
                     [&](const QString &, const QString &) {
                       if (isFirst)
                         say(list, words, robot);
                       isFirst = false;
                     });
    list.remove(robot);
    // Words told meanwhile are posted while the leaving is handled.
    for (int i = 0; i < 3; ++i)
      ryqDeliverPostedEvents();

    // The last word, counting the leaving that is being told.
    const bool isListed = !words.empty() && words.back() == '+';
    EXPECT_EQ(names(list), isListed ? QStringList({"robotFa"}) : QStringList());
    EXPECT_TRUE(told.words.startsWith('-')) << told.words.toStdString();
    EXPECT_TRUE(told.isAlternating()) << told.words.toStdString();
    EXPECT_EQ(told.words.endsWith('+'), isListed) << told.words.toStdString();
    // Only a joining said twice in a row is a duplicate.
    EXPECT_EQ(warnings.warningsContaining("duplicate"), words.find("++") != std::string::npos)
      << warnings.warnings().join('\n').toStdString();
    EXPECT_EQ(warnings.debugsContaining("main entry not found"), 0);
    EXPECT_EQ(warnings.assertLines(), "");
  }
}

// A robot that joins and leaves many times and then stays, its words
// coming on the connection's thread while the GUI thread handles the
// announcements (a leaving takes the listener a moment): the robot ends
// listed, told as added last.
TEST(RyQSubRobotListData, ARobotThatJoinsAndLeavesManyTimesAndThenStaysEndsListed)
{
  for (int pairs : {50, 500, 5000})
  {
    SCOPED_TRACE(pairs);
    RyQTestEnv env;
    RyQTestWarnings warnings;
    RyQSubRobotListData list(3, nullptr);
    list.setInitialized(true);
    ryqDeliverPostedEvents();
    const RyQRobotServerInfo robot = peerRobot(7000, "robotFa");
    Told told(list);
    QObject::connect(&list, &RyQSubRobotListData::aboutToRemoveSubRobot,
                     [](const QString &, const QString &) { RyUtil::sleep(1); });
    std::atomic<bool> isDone{false};
    std::thread producer([&] {
      for (int i = 0; i < pairs; ++i)
      {
        list.append(robot);
        list.remove(robot);
      }
      list.append(robot);
      isDone = true;
    });
    while (!isDone)
      ryqDeliverPostedEvents();
    producer.join();
    for (int i = 0; i < 3; ++i)
      ryqDeliverPostedEvents();
    EXPECT_EQ(names(list), QStringList({"robotFa"}));
    EXPECT_TRUE(told.words.endsWith('+')) << told.words.size() << " told";
    EXPECT_TRUE(told.isAlternating());
    EXPECT_EQ(warnings.warningsContaining("duplicate"), 0);
    EXPECT_EQ(warnings.debugsContaining("main entry not found"), 0);
    EXPECT_EQ(warnings.assertLines(), "");
  }
}
