// String histories: the rules of making a text current, the bound, and the
// history's round trip through the settings store.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQPrefsStoreTest.h"
#include "RyQStringHistoryUserPrefs.h"
#include "RyQUserNameUserPrefs.h"

namespace {

/// A history whose state a test can set directly.
class History : public RyQStringHistoryUserPrefs
{
public:
  // Tests that build a state by hand leave isPersistent false and call set(); those that check
  // reading pass true and find the stored values as soon as the constructor returns.
  explicit History(const QString &group = "/TestHistory", bool isPersistent = false)
    : RyQStringHistoryUserPrefs(group, isPersistent)
  {
  }
  // Writes the inherited fields directly, past the rules of the setters: no signal is sent,
  // repeats stay and the list is not cut to maxCount. The caller has to pass a state that makes
  // sense.
  void set(const QString &current, const QStringList &history, int maxCount = 5)
  {
    myCurrent = current;
    myHistory = history;
    myMaxHistoryCount = maxCount;
  }
};

class StringHistoryTest : public RyQPrefsStoreTest
{
};

} // namespace

TEST_F(StringHistoryTest, MakingATextCurrentMovesThePreviousOneToTheFront)
{
  struct Case
  {
    const char *name;
    QString current;
    QStringList history;
    QString next;
    QString expectedCurrent;
    QStringList expectedHistory;
    bool isChanged;
  };
  // The newest text stands first. Choosing B from {B, C} takes it out of the list and puts A in
  // front, giving {A, C}. An empty current text is not pushed. In the full case A makes six texts
  // against a bound of five, so F, the last, falls off. "robot" and "Robot" count as two texts.
  const Case cases[] = {
      {"a history entry", "A", {"B", "C"}, "B", "B", {"A", "C"}, true},
      {"the current text", "A", {"B", "C"}, "A", "A", {"B", "C"}, false},
      {"an empty text", "A", {"B"}, "", "", {"A", "B"}, true},
      {"after an empty current", "", {"A"}, "B", "B", {"A"}, true},
      {"a full history", "A", {"B", "C", "D", "E", "F"}, "G", "G",
       {"A", "B", "C", "D", "E"}, true},
      {"case counts", "robot", {}, "Robot", "Robot", {"robot"}, true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    History history;
    history.set(c.current, c.history);
    RyQSignalCounter changes(&history, &RyQUserPrefs::prefsChanged);
    history.setCurrent(c.next);
    EXPECT_EQ(c.expectedCurrent, history.getCurrent());
    EXPECT_EQ(c.expectedHistory, history.getHistory());
    // Setting the text that is already current must stay silent; the other cases emit once, even
    // where both the current text and the history change.
    EXPECT_EQ(c.isChanged ? 1 : 0, changes.take());
  }
}

TEST_F(StringHistoryTest, LoweringTheBoundDropsTheOldestTexts)
{
  History history;
  history.set("A", {"B", "C", "D", "E", "F"});
  RyQSignalCounter changes(&history, &RyQUserPrefs::prefsChanged);

  // Texts are dropped from the end, so D, E and F go. The new bound and the shortened list are
  // announced by one signal together.
  history.setMaxHistoryCount(2);
  EXPECT_EQ(QStringList({"B", "C"}), history.getHistory());
  EXPECT_EQ(2, history.getMaxHistoryCount());
  EXPECT_EQ(1, changes.take());

  history.setMaxHistoryCount(2);
  EXPECT_EQ(0, changes.take());

  RyQTestWarnings messages;
  // A negative bound is refused with an assertion message and the old bound of 2 stays in force.
  history.setMaxHistoryCount(-1);
  EXPECT_EQ(1, messages.assertCount("maxCount >= 0"));
  EXPECT_EQ(2, history.getMaxHistoryCount());
  EXPECT_EQ(0, changes.take());

  // Zero is a valid bound and means that no history is kept.
  history.setMaxHistoryCount(0);
  EXPECT_TRUE(history.getHistory().isEmpty());
}

TEST_F(StringHistoryTest, EveryCharacterSurvivesASaveAndARead)
{
  // Names from anywhere in the world, not only Latin-1.
  const QString current = QString::fromUtf8("ロボット-1.example");
  const QStringList texts = {QString::fromUtf8("Büro-Roboter"), QString::fromUtf8("машина:8000"),
                             QString::fromUtf8("robot ☺")};
  History history;
  // The bound 7 differs from the default 5, so reading 7 back shows that it was stored.
  history.set(current, texts, 7);
  history.saveState();
  // Stops here if the save failed, since the checks below would then blame the reading.
  ASSERT_FALSE(history.isSaveFailed());

  EXPECT_EQ(QStringList({"History/count", "History/history_0", "History/history_1",
                         "History/history_2", "History/maxCount", "current"}),
            keysUnder("TestHistory"));

  History read("/TestHistory", true);
  EXPECT_EQ(current, read.getCurrent());
  EXPECT_EQ(texts, read.getHistory());
  EXPECT_EQ(7, read.getMaxHistoryCount());
}

TEST_F(StringHistoryTest, AShorterHistoryLeavesNoStaleEntriesBehind)
{
  History history;
  history.set("A", {"B", "C", "D", "E"});
  history.saveState();
  // The first save wrote history_0 to history_3; this one has to remove 1 to 3 as well as write
  // the new count.
  history.set("A", {"B"});
  history.saveState();

  // Looking at the raw keys matters: a reader that stops at the count of 1 would not notice
  // leftovers.
  EXPECT_EQ(QStringList({"History/count", "History/history_0", "History/maxCount", "current"}),
            keysUnder("TestHistory"));
  History read("/TestHistory", true);
  EXPECT_EQ(QStringList({"B"}), read.getHistory());
}

TEST_F(StringHistoryTest, ReadingSkipsEmptyAndRepeatedTextsAndReportsMissingOnes)
{
  // Entry 1 is empty, entry 2 repeats entry 0 and entry 3 is absent. The gap must not end the
  // reading, as "two" sits behind it at entry 4. With no maxCount stored, the bound stays at 5.
  storeEntries({{"TestHistory/current", "now"},
                {"TestHistory/History/count", 5},
                {"TestHistory/History/history_0", "one"},
                {"TestHistory/History/history_1", ""},
                {"TestHistory/History/history_2", "one"},
                {"TestHistory/History/history_4", "two"}});
  RyQTestWarnings messages;
  History read("/TestHistory", true);
  EXPECT_EQ(QString("now"), read.getCurrent());
  EXPECT_EQ(QStringList({"one", "two"}), read.getHistory());
  EXPECT_EQ(1, messages.debugCount("RyQStringHistoryUserPrefs::readState() error reading history 3"));
  EXPECT_EQ(1, messages.debugCount("RyQStringHistoryUserPrefs::readState() error reading maxCount"));
  EXPECT_EQ(5, read.getMaxHistoryCount());
}

TEST_F(StringHistoryTest, ADamagedCountReadsOnlyWhatTheStoreHolds)
{
  // The huge count must yield the one text that exists without trouble from the rest, the negative
  // one yields nothing, and the text is no number at all.
  for (const QVariant &count : {QVariant(2000000000), QVariant(-3), QVariant("lots")})
  {
    SCOPED_TRACE(count.toString().toStdString());
    // Both keys are overwritten in each pass, so the store needs no clearing between them.
    storeEntries({{"TestHistory/History/count", count},
                  {"TestHistory/History/history_0", "only"}});
    RyQTestWarnings messages;
    History read("/TestHistory", true);
    const bool isNumber = count.toString() != "lots";
    // toInt() gives 0 for "lots", so that case expects an empty history, as -3 does. The message
    // is expected for "lots" alone: -3 is a number, if a useless one.
    EXPECT_EQ(count.toInt() > 0 ? QStringList({"only"}) : QStringList(), read.getHistory());
    EXPECT_EQ(isNumber ? 0 : 1,
              messages.debugCount("RyQStringHistoryUserPrefs::readState() error reading history count"));
  }
}

TEST_F(StringHistoryTest, CopiesTakeTheValuesButKeepTheirGroup)
{
  History history("/First");
  history.set("A", {"B"}, 3);

  History other("/Second");
  RyQSignalCounter changes(&other, &RyQUserPrefs::prefsChanged);
  // The values move across, the bound of 3 included, but the target keeps its own group and would
  // still save under /Second. No signal is sent for the copy.
  EXPECT_TRUE(other.copyFrom(&history));
  EXPECT_EQ(QString("A"), other.getCurrent());
  EXPECT_EQ(QStringList({"B"}), other.getHistory());
  EXPECT_EQ(3, other.getMaxHistoryCount());
  EXPECT_EQ(QString("/Second"), other.getGroup());
  EXPECT_EQ(0, changes.take());
  EXPECT_FALSE(other.copyFrom(nullptr));

  // Here the clone carries the history too, unlike a clone of the robot-server set.
  std::unique_ptr<RyQUserPrefs> clone(history.clone());
  auto *cloned = qobject_cast<RyQStringHistoryUserPrefs *>(clone.get());
  ASSERT_NE(nullptr, cloned);
  EXPECT_EQ(QString("/First"), cloned->getGroup());
  EXPECT_EQ(QStringList({"B"}), cloned->getHistory());

  // The default set shares the group but none of the values: the bound is 5 again, not 3.
  std::unique_ptr<RyQUserPrefs> defaults(history.createDefault());
  auto *plain = qobject_cast<RyQStringHistoryUserPrefs *>(defaults.get());
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(QString("/First"), plain->getGroup());
  EXPECT_TRUE(plain->getCurrent().isEmpty());
  EXPECT_EQ(5, plain->getMaxHistoryCount());
}

TEST_F(StringHistoryTest, PersistentUserNamesAreSavedWhenTheApplicationQuits)
{
  {
    // The inner block destroys this set before the second one is built, so the names found there
    // can have come only through the store.
    RyQUserNameUserPrefs users("Users", true);
    users.setCurrent(QString::fromUtf8("José"));
    users.setCurrent("ann");
    EXPECT_TRUE(store()->allKeys().isEmpty()) << "nothing is saved before the end";
    // Calling the signal by name emits it without ending the application. The direct connection
    // runs it before invokeMethod() returns, so the save is done when the block closes.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                              Qt::DirectConnection);
  }
  RyQUserNameUserPrefs users("Users", true);
  EXPECT_EQ(QString("ann"), users.getCurrent());
  // "ann" replaced "José" as current, which is what put that name into the history; the empty text
  // before it left no entry.
  EXPECT_EQ(QStringList({QString::fromUtf8("José")}), users.getHistory());
}
