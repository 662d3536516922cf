// The robot-server group "/Robots": connection settings, the server
// history, the older "/Robot" layout and the standard port rule.

#include <gtest/gtest.h>

#include <memory>

#include "RyQTestWarnings.h"
#include "RyQPrefsStoreTest.h"
#include "RyQRobotServerUserPrefs.h"

namespace {

// Follows the robot-server settings from the text form of a server to the stored keys and back.
// Tests either fill the store and build a set with true to read it, or build one with false and
// use its setters. Making a server current moves the previous one into the history, so the order
// of the setCurrent() calls decides what is expected there. A save is checked through the raw keys
// or through a second set that reads them.
class RobotServerPrefsTest : public RyQPrefsStoreTest
{
};

} // namespace

TEST_F(RobotServerPrefsTest, ServerTextNamesThePortOnlyWhenItIsNotTheStandardOne)
{
  EXPECT_EQ(QString("robot1"), RyQRobotServerUserPrefs::toServerText("robot1", 7272));
  EXPECT_EQ(QString("robot1:8000"), RyQRobotServerUserPrefs::toServerText("robot1", 8000));
  // Port 0 is not taken as a missing port: it differs from 7272, so it is written out.
  EXPECT_EQ(QString("10.0.0.5:0"), RyQRobotServerUserPrefs::toServerText("10.0.0.5", 0));
}

TEST_F(RobotServerPrefsTest, FirstRunHasTheDefaultsAndSavesExactlyTheKnownKeys)
{
  // The store is still empty, so reading finds nothing and the defaults must hold.
  RyQRobotServerUserPrefs prefs(true);
  EXPECT_FALSE(prefs.isAutoConnect());
  EXPECT_EQ(30000, prefs.getConnectTimeout());
  EXPECT_EQ(300000, prefs.getLongConnectTimeout());
  EXPECT_FALSE(prefs.isShowAndLogUserDetails());
  EXPECT_FALSE(prefs.isDelaySubRobotChanges());
  EXPECT_TRUE(prefs.getCurrent().isEmpty());
  EXPECT_EQ(QString("/Robots"), prefs.getGroup());

  // The first call replaces an empty current text, which leaves no history entry; the second
  // pushes this name into the history. That is why history_0 is the one entry saved below. The
  // umlaut and ß also test the encoding on the way through the store.
  prefs.setCurrent(QString::fromUtf8("größe-roboter:8000"));
  prefs.setCurrent("robot2");
  prefs.setShowAndLogUserDetails(true);
  prefs.saveState();

  // Nothing but these: in particular no password and no session flag.
  EXPECT_EQ(QStringList({"History/count", "History/history_0", "History/maxCount",
                         "Timeouts/longConn", "Timeouts/normalConn", "current",
                         "delaySubRobotChanges", "isAutoConnect", "showAndLogUserDetails"}),
            keysUnder("Robots"));

  RyQRobotServerUserPrefs read(true);
  EXPECT_EQ(QString("robot2"), read.getCurrent());
  EXPECT_EQ(QStringList({QString::fromUtf8("größe-roboter:8000")}), read.getHistory());
  EXPECT_TRUE(read.isShowAndLogUserDetails());
}

TEST_F(RobotServerPrefsTest, StoredConnectionSettingsAreRead)
{
  // The values differ from the defaults, so a key that is not read shows up as a failure.
  storeEntries({{"Robots/isAutoConnect", true},
                {"Robots/Timeouts/normalConn", 1500},
                {"Robots/Timeouts/longConn", 90000},
                {"Robots/showAndLogUserDetails", true},
                {"Robots/delaySubRobotChanges", true},
                {"Robots/current", "base:7000"},
                // An older layout is ignored once the current one exists.
                {"Robot/serverName", "old"},
                {"Robot/port", 7272}});
  RyQRobotServerUserPrefs prefs(true);
  EXPECT_TRUE(prefs.isAutoConnect());
  EXPECT_EQ(1500, prefs.getConnectTimeout());
  EXPECT_EQ(90000, prefs.getLongConnectTimeout());
  EXPECT_TRUE(prefs.isShowAndLogUserDetails());
  EXPECT_TRUE(prefs.isDelaySubRobotChanges());
  EXPECT_EQ(QString("base:7000"), prefs.getCurrent());
}

TEST_F(RobotServerPrefsTest, OlderLayoutOfHostsAndPortsIsReadWithTheStandardPortRule)
{
  struct Case
  {
    const char *name;
    std::vector<std::pair<const char *, QVariant>> entries;
    QString current;
    QStringList history;
    bool isAutoConnect;
  };
  // A host without a port is dropped, not given the standard one, so "no port" ends with an empty
  // current server. In "history", entry 0 becomes robot2, entry 1 keeps its port 9000, entry 2
  // repeats the current server and entry 3 has no port, which leaves two texts out of four.
  const Case cases[] = {
      {"standard port", {{"Robot/serverName", "robot1"}, {"Robot/port", 7272}}, "robot1", {}, false},
      {"other port", {{"Robot/serverName", "robot1"}, {"Robot/port", 8000}}, "robot1:8000", {}, false},
      {"no port", {{"Robot/serverName", "robot1"}}, "", {}, false},
      {"history",
       {{"Robot/serverName", "robot1"},
        {"Robot/port", 7272},
        {"Robot/isAutoConnect", true},
        {"Robot/History/count", 4},
        {"Robot/History/serverName_0", "robot2"},
        {"Robot/History/port_0", 7272},
        {"Robot/History/serverName_1", QString::fromUtf8("lábor")},
        {"Robot/History/port_1", 9000},
        // a repeat of the current server and an entry without a port
        {"Robot/History/serverName_2", "robot1"},
        {"Robot/History/port_2", 7272},
        {"Robot/History/serverName_3", "robot4"}},
       "robot1",
       {"robot2", QString::fromUtf8("lábor:9000")},
       true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    // The previous case saved the current layout, which would hide the older keys of this one.
    store()->clear();
    auto settings = store();
    for (const auto &entry : c.entries)
      settings->setValue(entry.first, entry.second);
    // Destroying the settings object writes its pending changes out before the set reads them.
    settings.reset();

    RyQTestWarnings messages;
    RyQRobotServerUserPrefs prefs(true);
    EXPECT_EQ(c.current, prefs.getCurrent());
    EXPECT_EQ(c.history, prefs.getHistory());
    EXPECT_EQ(c.isAutoConnect, prefs.isAutoConnect());
    // The "history" case is the one with two texts, and its entry 3, without a port, must be
    // reported once.
    if (c.history.size() == 2)
    {
      EXPECT_EQ(1, messages.debugCount("RyQRobotServerUserPrefs::readState() error reading history 3"));
    }

    // The next save moves the values to the current layout.
    prefs.saveState();
    RyQRobotServerUserPrefs again(true);
    EXPECT_EQ(c.current, again.getCurrent());
    EXPECT_EQ(c.history, again.getHistory());
  }
}

TEST_F(RobotServerPrefsTest, SessionAutoConnectIsNeverStored)
{
  RyQRobotServerUserPrefs prefs(false);
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  // The session flag makes isAutoConnect() true but counts as no change of the preferences, so no
  // signal is sent.
  prefs.setAutoConnectThisSession(true);
  EXPECT_TRUE(prefs.isAutoConnect());
  EXPECT_EQ(0, changes.take());
  prefs.saveState();
  // Compared as text because a missing key would also give false through toBool(); "false" shows
  // that the key was really written.
  EXPECT_EQ(QString("false"), store()->value("Robots/isAutoConnect").toString());

  // The lasting setting is still false here although isAutoConnect() is already true, so the first
  // call is a change and emits; the repeat does not.
  prefs.setAutoConnect(true);
  prefs.setAutoConnect(true);
  EXPECT_EQ(1, changes.take());
}

TEST_F(RobotServerPrefsTest, RestoringDefaultsKeepsTheServerHistory)
{
  RyQRobotServerUserPrefs prefs(false);
  prefs.setCurrent("robot1");
  prefs.setCurrent("robot2");
  // Either flag alone makes isAutoConnect() true, so the false expected after the copy shows that
  // both were cleared.
  prefs.setAutoConnect(true);
  prefs.setAutoConnectThisSession(true);
  prefs.setShowAndLogUserDetails(true);

  // createDefault() hands over a new object, which the caller must delete.
  std::unique_ptr<RyQUserPrefs> defaults(prefs.createDefault());
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  ASSERT_TRUE(prefs.copyFrom(defaults.get()));
  EXPECT_FALSE(prefs.isAutoConnect());
  EXPECT_FALSE(prefs.isShowAndLogUserDetails());
  EXPECT_EQ(30000, prefs.getConnectTimeout());
  EXPECT_EQ(QString("robot2"), prefs.getCurrent());
  EXPECT_EQ(QStringList({"robot1"}), prefs.getHistory());
  // copyFrom() sends no prefsChanged, so listeners don't learn of a copy through that signal.
  EXPECT_EQ(0, changes.take());

  // The group is the same, so it is the class that makes the copy fail.
  RyQStringHistoryUserPrefs plain("/Robots", false);
  EXPECT_FALSE(prefs.copyFrom(&plain)) << "a plain history is another class";
  EXPECT_FALSE(prefs.copyFrom(nullptr));

  std::unique_ptr<RyQUserPrefs> clone(prefs.clone());
  // clone() returns the base type; the cast gives null if the copy is not a robot-server set. The
  // source still has robot1 in its history, so the empty list below is the clone's own doing.
  auto *cloned = qobject_cast<RyQRobotServerUserPrefs *>(clone.get());
  ASSERT_NE(nullptr, cloned);
  EXPECT_TRUE(cloned->getHistory().isEmpty()) << "a clone carries the settings only";
}
