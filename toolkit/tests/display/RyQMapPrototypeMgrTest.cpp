// The registry of map object types and the default types of a map.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

#include "RyQTestWarnings.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMapDefaultPrototypesMap.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"

namespace {

// The tests hand the result to registerType and don't delete it themselves.
RyQCoordDataSubject *newSubject() { return new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false); }

// Registers with a subject but no item, which is enough for a record. An empty parent or a false
// isActive gives a type that is listed but not announced, and several tests use this.
bool registerSimple(RyQMapPrototypeMgr *mgr, const QString &type, const QString &parent,
                    bool isActive = true)
{
  return mgr->registerType(type, nullptr, newSubject(), "", parent, "",
                           RyQMapPrototypeMgr::DefaultOn, false, isActive);
}

/// Records registeredTypeChange as delivered by the event loop.
void collectChanges(RyQMapPrototypeMgr *mgr, QStringList *log)
{
  // A lambda connected without a context object runs directly in the emitting thread, so any delay
  // before an entry appears comes from the registry, not from this connection. The log is held by
  // plain pointer and must exist whenever announcements are delivered.
  QObject::connect(mgr, &RyQMapPrototypeMgr::registeredTypeChange,
                   [log](const QString &type, bool isRegistered) {
                     // The flag is written as a number: registering Charger gives "Charger 1",
                     // removing it "Charger 0".
                     log->append(QString("%1 %2").arg(type).arg(isRegistered));
                   });
}

/// Records both announcements as delivered: each type's, and "batch" for
/// the one of a batch.
void collectChangesAndBatches(RyQMapPrototypeMgr *mgr, QStringList *log)
{
  // Both signals write to the same list, so their order relative to each other can be checked.
  collectChanges(mgr, log);
  QObject::connect(mgr, &RyQMapPrototypeMgr::registeredTypesChanged,
                   [log] { log->append("batch"); });
}

} // namespace

TEST(RyQMapPrototypeMgrTest, RegistrationNeedsAPrototypeAndReplacesEarlierRecords)
{
  RyQMapPrototypeMgr mgr;
  RyQTestWarnings messages;
  // With neither an item nor a subject the call is refused, reports one assertion and leaves no
  // record behind.
  EXPECT_FALSE(mgr.registerType("Goal", nullptr, nullptr, "", "", "", 1, false, true));
  EXPECT_EQ(messages.assertCount("(item != NULL) || (subject != NULL)"), 1);
  EXPECT_TRUE(mgr.registeredTypes().isEmpty());

  RyQCoordDataSubject *first = newSubject();
  ASSERT_TRUE(mgr.registerType("Goal", nullptr, first, "", "", "first", 1, false, true));
  // Registration writes the type name into the subject; newSubject() was given none.
  EXPECT_EQ(first->getType(), QString("Goal"));
  // The display name was passed empty, so the type name takes its place.
  EXPECT_EQ(mgr.toDisplay("Goal"), QString("Goal"));
  RyQCoordDataSubject *second = newSubject();
  ASSERT_TRUE(mgr.registerType("Goal", nullptr, second, "Target", "", "second",
                               RyQMapPrototypeMgr::AlwaysOff, true, true));
  // The second record replaces the first as a whole: the name is listed once, and subject, display
  // name, description, visibility and the map data flag are all those of the second call.
  EXPECT_EQ(mgr.registeredTypes(), QStringList({"Goal"}));
  EXPECT_EQ(mgr.subjectPrototype("Goal"), second);
  EXPECT_EQ(mgr.toDisplay("Goal"), QString("Target"));
  EXPECT_EQ(mgr.description("Goal"), QString("second"));
  EXPECT_EQ(mgr.visibility("Goal"), RyQMapPrototypeMgr::AlwaysOff);
  EXPECT_TRUE(mgr.isMapDataItem("Goal"));
  // A prototype handed out before the replacement stays usable.
  EXPECT_EQ(first->getType(), QString("Goal"));
}

TEST(RyQMapPrototypeMgrTest, SubTypesAreGroupedUnderTheirParentAndAnnounced)
{
  RyQMapPrototypeMgr mgr;
  QStringList log;
  collectChanges(&mgr, &log);
  registerSimple(&mgr, "Plain", "");
  registerSimple(&mgr, "Charger", "Location");
  EXPECT_EQ(mgr.subTypes("Location"), QStringList({"Charger"}));
  // An only child has no siblings, yet once there are two the list includes the type asked about.
  // A caller can't get a list holding just that type.
  EXPECT_TRUE(mgr.siblings("Charger").isEmpty());
  EXPECT_FALSE(mgr.hasSiblings("Charger"));
  registerSimple(&mgr, "Lift", "Location");
  EXPECT_EQ(mgr.siblings("Charger"), QStringList({"Charger", "Lift"}));
  EXPECT_TRUE(mgr.hasSiblings("Lift"));
  // An inactive type is kept out of subTypes() and out of the announcements, though it has a
  // parent.
  registerSimple(&mgr, "Old", "Location", false);
  EXPECT_EQ(mgr.inactiveTypes(), QStringList({"Old"}));
  EXPECT_EQ(mgr.subTypes("Location"), QStringList({"Charger", "Lift"}));
  // The tables change at once but the announcements are queued, so code that registers a type sees
  // the result before any listener hears of it.
  EXPECT_TRUE(log.isEmpty());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(log, QStringList({"Charger 1", "Lift 1"}));

  log.clear();
  EXPECT_TRUE(mgr.unregisterType("Charger"));
  EXPECT_TRUE(mgr.unregisterType("Lift"));
  EXPECT_TRUE(mgr.subTypes("Location").isEmpty());
  {
    RyQTestWarnings messages;
    // Removing a type twice is answered with false and a debug message, and isn't announced: the
    // log below holds "Lift 0" once.
    EXPECT_FALSE(mgr.unregisterType("Lift"));
    EXPECT_EQ(messages.debugCount("RyQMapPrototypeMgr::unregisterType(Lift) not registered"), 1);
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(log, QStringList({"Charger 0", "Lift 0"}));
  EXPECT_EQ(mgr.registeredTypes(), QStringList({"Plain"}));
}

TEST(RyQMapPrototypeMgrTest, UnknownTypesAndTextsGiveDefaults)
{
  RyQMapPrototypeMgr mgr;
  // An unknown type counts as DefaultOn, the same fallback that toVisibility() gives for a text it
  // doesn't know, such as "Sometimes" below.
  EXPECT_EQ(mgr.visibility("Nothing"), RyQMapPrototypeMgr::DefaultOn);
  EXPECT_EQ(mgr.subjectPrototype("Nothing"), nullptr);
  EXPECT_TRUE(mgr.toDisplay("Nothing").isEmpty());
  EXPECT_TRUE(mgr.parentType("Nothing").isEmpty());
  EXPECT_FALSE(mgr.isActive("Nothing"));

  struct Case
  {
    QString text;
    RyQMapPrototypeMgr::Visibility visibility;
  };
  // The spellings vary in letter case on purpose, as the lookup ignores it.
  const Case cases[] = {{"AlwaysOn", RyQMapPrototypeMgr::AlwaysOn},
                        {"defaultoff", RyQMapPrototypeMgr::DefaultOff},
                        {"ALWAYSOFF", RyQMapPrototypeMgr::AlwaysOff},
                        {"Sometimes", RyQMapPrototypeMgr::DefaultOn}};
  for (const Case &c : cases)
    EXPECT_EQ(RyQMapPrototypeMgr::toVisibility(c.text), c.visibility);
  EXPECT_EQ(RyQMapPrototypeMgr::toVisibilityText(2), QString("DefaultOff"));
  // In this direction there is no fallback: a number outside the enumeration gives an empty text.
  EXPECT_TRUE(RyQMapPrototypeMgr::toVisibilityText(7).isEmpty());

  EXPECT_FALSE(mgr.registerParentType("", "x", "xs"));
  EXPECT_TRUE(mgr.registerParentType("Sector", "Area", "Areas"));
  EXPECT_EQ(mgr.parentPluralDisplay("Sector"), QString("Areas"));
  mgr.registerFeedbackType("laser");
  // Feedback types are simply appended, so a repeated name is listed twice, unlike a map object
  // type, which replaces its earlier record.
  mgr.registerFeedbackType("laser");
  EXPECT_EQ(mgr.registeredFeedbackTypes(), QStringList({"laser", "laser"}));
}

TEST(RyQMapPrototypeMgrTest, MapDefaultsRegisterTheTypesOfEveryMap)
{
  RyQMapPrototypeMgr mgr;
  RyQMapDefaultPrototypesMap defaults;
  defaults.registerDefaults(&mgr);
  // The lists are compared in order, and the expected one is alphabetical. A new default type must
  // be added here at its sorted place.
  EXPECT_EQ(mgr.registeredTypes(), QStringList({"DataLine", "Dock", "ForbiddenArea",
                                                "ForbiddenLine", "Goal", "HomeArea",
                                                "HomePoint"}));
  EXPECT_TRUE(mgr.isMapDataItem("DataLine"));
  EXPECT_FALSE(mgr.isMapDataItem("Goal"));
  EXPECT_EQ(mgr.toDisplay("DataLine"), QString("Line"));
  EXPECT_EQ(mgr.parentDisplay("Location"), QString("Advanced Point"));
  // Location is set up as a parent with a display name, but none of the default types belongs to
  // it.
  EXPECT_TRUE(mgr.subTypes("Location").isEmpty());
  EXPECT_NE(qobject_cast<RyQGoalData *>(mgr.subjectPrototype("Goal")), nullptr);
  EXPECT_EQ(mgr.subjectPrototype("Dock")->getMapObjectName(), QString("New Dock"));
  EXPECT_EQ(mgr.registeredTaskListIds(), QStringList({"GoalBefore", "GoalAfter"}));

  RyQTestWarnings messages;
  defaults.registerDefaults(nullptr);
  EXPECT_EQ(messages.assertCount("prototypeMgr != NULL"), 1);
}

// Registrations are announced type by type, and each batch of them once
// more as a whole, after its last type: a burst on the GUI thread (as an
// insert or an undo makes), and what was changed between the begin and
// the end of a hold (as a read makes), however the event loop interleaves.
TEST(RyQMapPrototypeMgrTest, ABatchOfTypeChangesIsAnnouncedOnceAfterItsLastType)
{
  struct Case
  {
    const char *what;
    std::function<void(RyQMapPrototypeMgr *)> steps;
    QStringList log;
  };
  // Sends the queued announcements at once, without running an event loop, so each case decides
  // exactly where a delivery falls between its steps.
  const auto deliver = [] { QCoreApplication::sendPostedEvents(); };
  const Case cases[] = {
      {"a burst of registrations and a removal",
       [](RyQMapPrototypeMgr *mgr) {
         // Nothing is delivered between these four calls, so they form one batch. Lane's removal
         // doesn't cancel its registration: both are announced, in order.
         registerSimple(mgr, "Spot", "Location");
         registerSimple(mgr, "Lane", "Boundary");
         registerSimple(mgr, "Room", "Sector");
         mgr->unregisterType("Lane");
       },
       {"Spot 1", "Lane 1", "Room 1", "Lane 0", "batch"}},
      {"types without a parent are not announced, alone or in a hold",
       [](RyQMapPrototypeMgr *mgr) {
         registerSimple(mgr, "Plain", "");
         mgr->beginTypeChanges();
         registerSimple(mgr, "Other", "");
         // This type has a parent but is inactive, so the hold ends with nothing to announce and
         // no batch follows.
         registerSimple(mgr, "Old", "Location", false);
         mgr->endTypeChanges();
       },
       {}},
      {"two bursts apart are two batches",
       [deliver](RyQMapPrototypeMgr *mgr) {
         registerSimple(mgr, "Spot", "Location");
         // This delivery empties the queue, which ends the first batch; Post then starts a second
         // one.
         deliver();
         registerSimple(mgr, "Post", "Location");
       },
       {"Spot 1", "batch", "Post 1", "batch"}},
      {"a hold whose first types come through before its end",
       [deliver](RyQMapPrototypeMgr *mgr) {
         mgr->beginTypeChanges();
         registerSimple(mgr, "Spot", "Location");
         // Inside a hold the types themselves still come through, but an empty queue no longer
         // ends the batch. "batch" is logged only by the delivery after endTypeChanges().
         deliver();
         registerSimple(mgr, "Post", "Location");
         deliver();
         mgr->endTypeChanges();
       },
       {"Spot 1", "Post 1", "batch"}},
      {"nested holds end with the outer one",
       [deliver](RyQMapPrototypeMgr *mgr) {
         mgr->beginTypeChanges();
         mgr->beginTypeChanges();
         registerSimple(mgr, "Spot", "Location");
         // The inner end takes the holds from two to one, so the delivery after it logs "Spot 1"
         // alone. The removal is still queued at the outer end, and the batch must come after it.
         mgr->endTypeChanges();
         deliver();
         mgr->unregisterType("Spot");
         mgr->endTypeChanges();
       },
       {"Spot 1", "Spot 0", "batch"}},
      {"a hold that changed nothing",
       [](RyQMapPrototypeMgr *mgr) {
         mgr->beginTypeChanges();
         mgr->endTypeChanges();
       },
       {}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    // A fresh registry for each case keeps holds and queued announcements from leaking into the
    // next one.
    RyQMapPrototypeMgr mgr;
    QStringList log;
    collectChangesAndBatches(&mgr, &log);
    c.steps(&mgr);
    deliver();
    EXPECT_EQ(log, c.log);
  }

  RyQMapPrototypeMgr mgr;
  RyQTestWarnings messages;
  // The unmatched end must leave the number of holds usable; the registration below checks that by
  // expecting an ordinary batch.
  mgr.endTypeChanges();
  EXPECT_EQ(messages.assertCount("myBatchHolds > 0"), 1) << "an end without a begin";
  QStringList log;
  collectChangesAndBatches(&mgr, &log);
  registerSimple(&mgr, "Spot", "Location");
  deliver();
  EXPECT_EQ(log, QStringList({"Spot 1", "batch"})) << "and the next batch is announced";
}

// A read registers its types on its own thread while the GUI thread goes
// on handling the announcements as they come: the whole read is one batch,
// announced once, after every type, with every type registered by then.
TEST(RyQMapPrototypeMgrTest, AHeldReadOnAnotherThreadIsOneBatch)
{
  constexpr int TYPE_COUNT = 2000;
  RyQMapPrototypeMgr mgr;
  QStringList log;
  collectChanges(&mgr, &log);
  int batches = 0;
  // The value -1 marks a slot that never ran, which a count of 0 could not.
  int typesAtBatch = -1;
  int announcedAtBatch = -1;
  QObject::connect(&mgr, &RyQMapPrototypeMgr::registeredTypesChanged, [&] {
    ++batches;
    // Both counts are taken inside the slot. Read after the loop they would prove nothing, because
    // every type is registered by then.
    typesAtBatch = static_cast<int>(mgr.subTypes("Location").size());
    announcedAtBatch = static_cast<int>(log.size());
  });
  std::atomic<bool> isDone{false};
  std::thread reader([&] {
    // The hold opens before the first registration. Without it, each time the GUI thread emptied
    // the queue during the read a batch could end, and more than one would be announced.
    mgr.beginTypeChanges();
    for (int i = 0; i < TYPE_COUNT; ++i)
    {
      registerSimple(&mgr, QString("K%1").arg(i), "Location");
      // Now and then the GUI thread gets the chance to catch up.
      if (i % 100 == 0)
        QThread::yieldCurrentThread();
    }
    mgr.endTypeChanges();
    // Set only after the hold has ended, so the loop below can't stop while the read is still
    // going on.
    isDone = true;
  });
  // Both conditions are needed: the reader may be done before its batch has been delivered. The
  // flags don't ask processEvents to wait, so this loop polls.
  while (!isDone || batches == 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A std::thread must be joined before it is destroyed, or the program terminates.
  reader.join();
  // Delivers anything still queued, so that a surplus second batch would show up in the count
  // below.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(batches, 1);
  EXPECT_EQ(typesAtBatch, TYPE_COUNT);
  EXPECT_EQ(announcedAtBatch, TYPE_COUNT) << "the batch comes after its last type";
  EXPECT_EQ(log.size(), TYPE_COUNT);
}

// A name that differs from a type's only in letter case is found among the
// active or the inactive types as asked, whatever letters it holds, and no
// more once that type is gone or has moved to the other list.
TEST(RyQMapPrototypeMgrTest, ATypeDifferingOnlyInCaseIsFoundInItsOwnList)
{
  RyQMapPrototypeMgr mgr;
  registerSimple(&mgr, "Spot", "Location");
  // Latin-1, as a map file's bytes are read.
  registerSimple(&mgr, QString::fromLatin1("K\xfc" "che"), "Location");
  registerSimple(&mgr, "Old Lane", "Boundary", false);
  struct Case
  {
    const char *name;
    bool isActive;
    const char *found; // null: none
  };
  // An exact match such as "Spot" is not a hit, nor is the longer "Spots". The literals are split
  // after the hex escape because the c or C that follows is itself a hex digit and would be read
  // as part of it.
  const Case cases[] = {
      {"SPOT", true, "Spot"},          {"spot", true, "Spot"},
      {"Spot", true, nullptr},         {"Spots", true, nullptr},
      {"SPOT", false, nullptr},        {"K\xdc" "CHE", true, "K\xfc" "che"},
      {"old lane", false, "Old Lane"}, {"old lane", true, nullptr},
      {"", true, nullptr},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(std::string(c.name) + (c.isActive ? ", active" : ", inactive"));
    // A QString made straight from the char pointer would read it as UTF-8, where a lone byte such
    // as 0xfc is invalid, so the conversion is spelled out.
    const QString found = mgr.typeDifferingInCase(QString::fromLatin1(c.name), c.isActive);
    if (c.found == nullptr)
      EXPECT_TRUE(found.isNull()) << found.toStdString();
    else
      EXPECT_EQ(found, QString::fromLatin1(c.found));
  }
  ASSERT_TRUE(mgr.unregisterType("Spot"));
  EXPECT_TRUE(mgr.typeDifferingInCase("SPOT", true).isNull());
  // Registering the same name as active moves it between the lists, so the inactive lookup must
  // forget it and the active one find it.
  registerSimple(&mgr, "Old Lane", "Boundary", true);
  EXPECT_TRUE(mgr.typeDifferingInCase("old lane", false).isNull());
  EXPECT_EQ(mgr.typeDifferingInCase("old lane", true), QString("Old Lane"));
  EXPECT_EQ(mgr.registeredTypes(), QStringList({QString::fromLatin1("K\xfc" "che"), "Old Lane"}));
  EXPECT_TRUE(mgr.inactiveTypes().isEmpty());
  QCoreApplication::sendPostedEvents();
}
