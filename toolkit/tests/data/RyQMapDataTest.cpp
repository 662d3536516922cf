// The map data subject as a whole: its signals (all delivered through the
// event loop), robots, id, edit flags, saving through its producer, and its
// life in the environment's registry.

#include <gtest/gtest.h>

#include <QPointer>
#include <thread>

#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQLineData.h"
#include "RyQMapData.h"
#include "RyQMapDataTestUtil.h"
#include "RyQMapProducer.h"
#include "RyQScanFileInfo.h"
#include "RyQTaskListData.h"

using RyQMapDataTestUtil::runEvents;

namespace {

/// A map producer that records what the map data asks of it.
class FakeMapProducer : public RyQMapProducer
{
public:
  void startProduction() override {}
  void stopProduction() override {}
  // It only counts and reports no outcome, so a saveComplete in a test's log cannot come from this
  // producer.
  void saveData() override { ++mySaveCount; }
  void saveDataAs(const QString &fileName, const QString &sourceName,
                  const QString &sourceFileName) override
  {
    // The three names are kept in call order, and a second call overwrites the first, so a test
    // sees just the latest request.
    mySaveAsArgs = QStringList({fileName, sourceName, sourceFileName});
  }

  int mySaveCount = 0;
  QStringList mySaveAsArgs;
};

/// Records the map data's signals in the order of delivery.
struct SignalLog
{
  // The lambdas capture this without a context object, so the connections last as long as the map
  // does. The log must therefore stay at its address, and no signal may be delivered after it is
  // gone.
  explicit SignalLog(RyQMapData *map)
  {
    QObject::connect(map, &RyQMapData::robotAdded, [this](const QString &id, int robot) {
      myEntries.append(QString("robotAdded %1 %2").arg(id).arg(robot));
    });
    QObject::connect(map, &RyQMapData::robotRemoved, [this](const QString &id, int robot) {
      myEntries.append(QString("robotRemoved %1 %2").arg(id).arg(robot));
    });
    QObject::connect(map, &RyQMapData::objectAdded, [this](const QString &type, int number) {
      myEntries.append(QString("objectAdded %1 %2").arg(type).arg(number));
    });
    QObject::connect(map, &RyQMapData::objectRemoved, [this](const QString &type, int number) {
      myEntries.append(QString("objectRemoved %1 %2").arg(type).arg(number));
    });
    QObject::connect(map, &RyQMapData::mapIdChanged,
                     [this](const QString &newId, const QString &oldId) {
                       // The two-argument arg() fills both places in one pass, so an id that
                       // itself contains a place marker is not expanded. A null id and an empty
                       // one both print as nothing.
                       myEntries.append(QString("mapIdChanged %1 %2").arg(newId, oldId));
                     });
    QObject::connect(map, &RyQMapData::readComplete, [this](bool ok, const QString &text) {
      // The bool is printed as a number: a failed read gives "readComplete 0 text", a successful
      // one without text "readComplete 1 " with the blank at its end.
      myEntries.append(QString("readComplete %1 %2").arg(ok).arg(text));
    });
    QObject::connect(map, &RyQMapData::saveComplete, [this, map](bool ok, const QString &text) {
      myEntries.append(QString("saveComplete %1 %2").arg(ok).arg(text));
      // Read inside the slot, so it holds the flag as a listener finds it at delivery, not as it
      // stands once the test goes on.
      myIsEditedAtSave = map->isEdited(RyQMapData::POINT_DATA);
    });
    QObject::connect(map, &RyQDataSubject::initialized,
                     [this]() { myEntries.append("initialized"); });
    QObject::connect(map, &RyQDataSubject::dataChanged,
                     [this]() { myEntries.append("dataChanged"); });
  }

  QStringList myEntries;
  // Starts as true so that false can only come from a delivered saveComplete that found the flag
  // already cleared.
  bool myIsEditedAtSave = true;
};

} // namespace

TEST(RyQMapDataTest, RobotsAreAnnouncedOncePerChange)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  SignalLog log(&map);
  // Robot 0 is not taken: it is neither announced nor listed below. The second 3 is a duplicate
  // and brings no second signal.
  map.addRobotId(0);
  map.addRobotId(3);
  map.addRobotId(3);
  map.addRobotId(5);
  // The signals are only posted so far; nothing reaches the log until the events run.
  EXPECT_TRUE(log.myEntries.isEmpty());
  runEvents();
  EXPECT_EQ(log.myEntries, QStringList({"robotAdded a.map 3", "robotAdded a.map 5"}));
  EXPECT_EQ(map.robotIds(), QList<int>({3, 5}));

  log.myEntries.clear();
  // Robot 7 was never added, so its removal stays silent and just the one for 3 is announced.
  map.removeRobotId(7);
  map.removeRobotId(3);
  runEvents();
  EXPECT_EQ(log.myEntries, QStringList({"robotRemoved a.map 3"}));
  EXPECT_EQ(map.robotIdCount(), 1);
}

TEST(RyQMapDataTest, MapIdChangesAreAnnouncedWithNewAndPreviousId)
{
  RyQMapData map(RyQNullableString{});
  SignalLog log(&map);
  // Null to null is no change and must announce nothing.
  map.setMapId(RyQNullableString{});
  runEvents();
  EXPECT_TRUE(log.myEntries.isEmpty());

  // A null id and an empty one are different ids.
  map.setMapId(RyQNullableString(QString("")));
  map.setMapId(RyQNullableString(QString("b.map")));
  map.setMapId(RyQNullableString(QString("b.map")));
  // Read before the events run: on the map's own thread the new id holds at once, and only its
  // announcement waits.
  EXPECT_EQ(map.mapId().toQString(), QString("b.map"));
  runEvents();
  // Three calls give two entries. The first goes from null to empty, so both ids print as nothing
  // and two blanks remain; the second names b.map and ends with the blank before the empty
  // previous id. Setting b.map again adds nothing.
  EXPECT_EQ(log.myEntries, QStringList({"mapIdChanged  ", "mapIdChanged b.map "}));
}

TEST(RyQMapDataTest, EditFlagsAreKeptOnlyOnceInitialized)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // Before setInitialized(true) an edit is dropped, not remembered: the flag still reads false
  // right after this call.
  map.setEdited(RyQMapData::MAP_OBJECT_DATA, true);
  EXPECT_FALSE(map.isEdited(RyQMapData::MAP_OBJECT_DATA));

  map.setInitialized(true);
  map.setEdited(RyQMapData::MAP_OBJECT_DATA, true);
  // The type names are mapped to flags: "DataLine" sets LINE_DATA and "DataPoint" sets POINT_DATA.
  map.setEditedForType("DataLine", true);
  map.setEditedForType("DataPoint", true);
  EXPECT_TRUE(map.isEdited(RyQMapData::MAP_OBJECT_DATA));
  EXPECT_TRUE(map.isEdited(RyQMapData::LINE_DATA));
  EXPECT_TRUE(map.isEdited(RyQMapData::POINT_DATA));
  map.resetEdited();
  // Walks the flags by number, which relies on the edit types running from 0 up to EDIT_TYPE_COUNT
  // without gaps.
  for (int i = 0; i < RyQMapData::EDIT_TYPE_COUNT; ++i)
    EXPECT_FALSE(map.isEdited(static_cast<RyQMapData::EditType>(i)));

  RyQTestWarnings messages;
  // EDIT_TYPE_COUNT is the first value out of range. Setter and getter each raise the assertion
  // once, hence the count of 2, and the getter then answers false.
  map.setEdited(RyQMapData::EDIT_TYPE_COUNT, true);
  EXPECT_FALSE(map.isEdited(RyQMapData::EDIT_TYPE_COUNT));
  EXPECT_EQ(messages.assertCount("(type >= 0) && (type < EDIT_TYPE_COUNT)"), 2);
  runEvents();
}

TEST(RyQMapDataTest, InitializationIsAnnouncedWithOneDataChange)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  SignalLog log(&map);
  map.setInitialized(true);
  map.setEdited(RyQMapData::POINT_DATA, true);
  map.addRobotId(2);
  runEvents();
  // Setting the edit flag adds no dataChanged of its own: the single one here belongs to the
  // initialization. The entries follow the order in which the calls were made.
  EXPECT_EQ(log.myEntries, QStringList({"initialized", "dataChanged", "robotAdded a.map 2"}));
}

TEST(RyQMapDataTest, SuccessfulSaveClearsTheEditFlagsBeforeItIsAnnounced)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.setInitialized(true);
  map.setEdited(RyQMapData::POINT_DATA, true);
  // The log is attached after setInitialized but before its events run, so "initialized" and
  // "dataChanged" still arrive as the first two entries. That is why mid(2) is compared below.
  SignalLog log(&map);

  // A failed save must leave the flags alone, or the unsaved edits would look saved.
  map.emitSaveComplete(false, "disk full");
  runEvents();
  EXPECT_TRUE(map.isEdited(RyQMapData::POINT_DATA));
  EXPECT_TRUE(log.myIsEditedAtSave);

  map.emitSaveComplete(true, "saved");
  runEvents();
  // The flag was already false when the slot ran, so a listener that asks isEdited on saveComplete
  // gets the state after the save.
  EXPECT_FALSE(log.myIsEditedAtSave);
  EXPECT_EQ(log.myEntries.mid(2),
            QStringList({"saveComplete 0 disk full", "saveComplete 1 saved"}));
}

TEST(RyQMapDataTest, SavingGoesToTheProducerOrFailsVisibly)
{
  // The producer lives on the stack and is still read after setMapProducer(nullptr), so the map
  // must not delete it when it lets go of it.
  FakeMapProducer producer;
  RyQMapData map(RyQNullableString(QString("a.map")), &producer);
  SignalLog log(&map);
  map.save();
  map.saveAs("b.map", "robot1", "maps/b.map");
  // Checked before any events run: both requests reach the producer directly, not through the
  // event loop.
  EXPECT_EQ(producer.mySaveCount, 1);
  EXPECT_EQ(producer.mySaveAsArgs, QStringList({"b.map", "robot1", "maps/b.map"}));
  runEvents();
  // The map adds no saveComplete of its own when a producer is set; announcing the outcome is left
  // to the producer.
  EXPECT_TRUE(log.myEntries.isEmpty());

  // Without a producer the caller still hears that the save failed.
  RyQTestWarnings messages;
  map.setMapProducer(nullptr);
  map.save();
  map.saveAs("c.map", "", "");
  runEvents();
  // Two calls raise this assertion once in total, yet each of them must still announce a failed
  // save.
  EXPECT_EQ(messages.assertCount("myImpl->myProducerPtr"), 1);
  // ASSERT rather than EXPECT, because the lines below index the list and must not run when it is
  // shorter.
  ASSERT_EQ(log.myEntries.size(), 2);
  EXPECT_TRUE(log.myEntries[0].startsWith("saveComplete 0 "));
  EXPECT_TRUE(log.myEntries[1].startsWith("saveComplete 0 "));
  EXPECT_EQ(producer.mySaveCount, 1);
}

TEST(RyQMapDataTest, ProducerIsHeldByAGuardedPointer)
{
  auto *producer = new FakeMapProducer;
  RyQMapData map(RyQNullableString(QString("a.map")), producer);
  EXPECT_EQ(map.getMapProducer(), producer);
  // Deleted behind the map's back: the getter must then give null by itself, without a call to
  // setMapProducer.
  delete producer;
  EXPECT_EQ(map.getMapProducer(), nullptr);
}

TEST(RyQMapDataTest, ReadCompletionCarriesItsOutcome)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  SignalLog log(&map);
  map.emitReadComplete(false, "no scan type");
  map.emitReadComplete(true, QString());
  runEvents();
  EXPECT_EQ(log.myEntries, QStringList({"readComplete 0 no scan type", "readComplete 1 "}));
}

TEST(RyQMapDataTest, SignalsAreDeliveredAlsoWhenPostedFromAnotherThread)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  SignalLog log(&map);
  std::thread worker([&map]() {
    map.emitReadComplete(true, "from the reader");
    map.addRobotId(4);
  });
  // Joining first ensures both events are posted before they are run, which also makes their order
  // in the log certain. The events are delivered here, on the thread that calls runEvents.
  worker.join();
  runEvents();
  EXPECT_EQ(log.myEntries, QStringList({"readComplete 1 from the reader", "robotAdded a.map 4"}));
}

TEST(RyQMapDataTest, AnyOtherSenderMayAnnouncePointChanges)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  QList<int> bits;
  QObject::connect(&map, &RyQMapData::pointsChanged, [&](int b) { bits.append(b); });
  // The event's value becomes the signal's argument: 5 arrives as 5, while the event without a
  // value below arrives as -1. postEvent takes ownership of the event, so it must be allocated
  // with new.
  QCoreApplication::postEvent(&map, new RyQEmitSignalEvent(RyQMapData::POINTS_CHANGED_SIGNAL_ID,
                                                           new QVariant(5)));
  QCoreApplication::postEvent(&map,
                              new RyQEmitSignalEvent(RyQMapData::POINTS_CHANGED_SIGNAL_ID));
  runEvents();
  EXPECT_EQ(bits, QList<int>({5, -1}));
}

TEST(RyQMapDataTest, MapWithoutIdHasNoDefaultObjectTypes)
{
  RyQMapData unnamed(RyQNullableString{});
  // With a null id only "DataLine" is registered; a named map gets six more types.
  EXPECT_EQ(unnamed.getPrototypeMgr()->registeredTypes(), QStringList({"DataLine"}));

  RyQMapData named(RyQNullableString(QString("a.map")));
  EXPECT_EQ(named.getPrototypeMgr()->registeredTypes(),
            QStringList({"DataLine", "Dock", "ForbiddenArea", "ForbiddenLine", "Goal",
                         "HomeArea", "HomePoint"}));
}

TEST(RyQMapDataTest, FeaturesRotationScanFileAndRemainderLines)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // Needed for the META_INFO_DATA checks below, since edit flags are dropped on an uninitialized
  // map.
  map.setInitialized(true);
  map.addSupportedFeature("Schedules");
  map.addSupportedFeature("schedules");
  map.addSupportedFeature("ChangeProcessing");
  EXPECT_TRUE(map.isFeatureSupported("SCHEDULES"));
  // Names are compared without regard to case and kept in lower case, so "Schedules" and
  // "schedules" make one entry. The list keeps the order of adding.
  EXPECT_EQ(map.featureList(), QStringList({"schedules", "changeprocessing"}));
  map.removeSupportedFeature("Schedules");
  EXPECT_FALSE(map.isFeatureSupported("schedules"));
  {
    RyQTestWarnings messages;
    EXPECT_FALSE(map.isFeatureSupported(QString()));
    EXPECT_EQ(messages.assertCount("!RyQ::isStringEmpty(featureName)"), 1);
  }

  map.setDefaultRotation(90.5);
  EXPECT_EQ(map.defaultRotation(), 90.5);

  EXPECT_FALSE(map.hasScanFileInfo());
  EXPECT_FALSE(map.scanFileInfo(nullptr));
  map.clearScanFileInfo();
  EXPECT_TRUE(map.isEdited(RyQMapData::META_INFO_DATA));
  // Clears the flag so that the next check can only be met by setScanFileInfo.
  map.resetEdited();
  RyQScanFileInfo info;
  info.myFileName = "run1.2d";
  info.myFileSize = 1234;
  map.setScanFileInfo(info);
  EXPECT_TRUE(map.isEdited(RyQMapData::META_INFO_DATA));
  RyQScanFileInfo out;
  ASSERT_TRUE(map.scanFileInfo(&out));
  EXPECT_EQ(out.myFileName, "run1.2d");
  EXPECT_EQ(out.myFileSize, 1234u);

  // Empty and null lines are ignored, but equal lines are kept, unlike features: "Odd: 1" added
  // twice is listed twice.
  map.addRemainderLine("");
  map.addRemainderLine(nullptr);
  EXPECT_FALSE(map.hasRemainderLines());
  map.addRemainderLine("Odd: 1");
  map.addRemainderLine("Odd: 1");
  EXPECT_EQ(map.remainderLines(), QStringList({"Odd: 1", "Odd: 1"}));
  runEvents();
}

TEST(RyQMapDataTest, DestructionTakesItsObjectsAndTaskListsWithIt)
{
  auto map = std::make_unique<RyQMapData>(RyQNullableString(QString("a.map")));
  RyQLineData *line = new RyQLineData({0, 0}, {10, 10});
  ASSERT_TRUE(map->addObject("ForbiddenLine", line, false, true));
  // The guarded pointers turn null when their objects are destroyed, so they can be checked after
  // the map is gone, where the raw pointer could not be used.
  QPointer<RyQLineData> guardedLine(line);
  QPointer<RyQTaskListData> guardedList(map->taskList(RyQMapData::CURRENT_SCHEDULE_LIST));
  map.reset();
  runEvents();
  EXPECT_TRUE(guardedLine.isNull());
  EXPECT_TRUE(guardedList.isNull());
}

// ---- Life in the environment -------------------------------------------------

TEST(RyQMapDataTest, MapDataIsSharedPerNameAndDeletedAfterItsLastRobot)
{
  RyQEnv *env = RyQEnv::getIt();
  // The environment is shared by all tests of the process, so the setting is remembered here and
  // put back at the end.
  const bool wasAutoDelete = env->isAutoDeleteMapData();
  env->setAutoDeleteMapData(true);
  const RyQNullableString name(QString("shared-life.map"));
  RyQMapData *map = env->createMapData(name, nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(env->getMapData(name), map);
  QPointer<RyQMapData> guarded(map);
  SignalLog log(map);

  env->setRobotMap(901, name);
  env->setRobotMap(902, name);
  EXPECT_EQ(env->getRobotMapData(901), map);
  // Robot 902 still uses the map, so losing 901 must not delete it, even after the events have
  // run.
  env->clearRobotMap(901);
  runEvents();
  EXPECT_FALSE(guarded.isNull());
  EXPECT_EQ(env->getMapData(name), map);

  env->clearRobotMap(902);
  // Losing the last robot does not delete the map at once: it stays registered until the events
  // run, so callers still holding the pointer are not cut off within the call.
  EXPECT_EQ(env->getMapData(name), map);
  runEvents();
  EXPECT_TRUE(guarded.isNull());
  EXPECT_EQ(env->getMapData(name), nullptr);
  // The last robotRemoved is in the log, so it was delivered before the map was deleted.
  EXPECT_EQ(log.myEntries,
            QStringList({"robotAdded shared-life.map 901", "robotAdded shared-life.map 902",
                         "robotRemoved shared-life.map 901",
                         "robotRemoved shared-life.map 902"}));
  env->setAutoDeleteMapData(wasAutoDelete);
}

TEST(RyQMapDataTest, SaveAsToANameHeldByAnotherMapKeepsBothRegistrations)
{
  RyQEnv *env = RyQEnv::getIt();
  const bool wasAutoDelete = env->isAutoDeleteMapData();
  env->setAutoDeleteMapData(true);
  const RyQNullableString first(QString("first-save-as.map"));
  const RyQNullableString second(QString("second-save-as.map"));
  RyQMapData *firstMap = env->createMapData(first, nullptr);
  RyQMapData *secondMap = env->createMapData(second, nullptr);
  QPointer<RyQMapData> guardedSecond(secondMap);
  env->setRobotMap(911, first);
  env->setRobotMap(912, second);

  // The first map is saved under the second map's name.
  RyQTestWarnings messages;
  // The name is already held by secondMap, so the change does not last: after the events the first
  // map has its old id, and both names still lead to their own maps.
  firstMap->setMapId(second);
  runEvents();
  EXPECT_EQ(firstMap->mapId(), first);
  EXPECT_EQ(env->getMapData(first), firstMap);
  EXPECT_EQ(env->getMapData(second), secondMap);

  // When the first map's robot lets go, only the first map goes.
  QPointer<RyQMapData> guardedFirst(firstMap);
  // Had the first map kept the second name, its removal could have taken the second map's
  // registration along.
  env->clearRobotMap(911);
  runEvents();
  EXPECT_TRUE(guardedFirst.isNull());
  EXPECT_FALSE(guardedSecond.isNull());
  EXPECT_EQ(env->getMapData(second), secondMap);

  env->clearRobotMap(912);
  runEvents();
  EXPECT_TRUE(guardedSecond.isNull());
  env->setAutoDeleteMapData(wasAutoDelete);
}

TEST(RyQMapDataTest, IdGivenByAWriterThreadIsAppliedOnTheGuiThreadInOrder)
{
  RyQEnv *env = RyQEnv::getIt();
  const RyQNullableString oldName(QString("written.map"));
  const RyQNullableString newName(QString("written-as.map"));
  RyQMapData *map = env->createMapData(oldName, nullptr);
  SignalLog log(map);
  std::thread writer([map, &newName]() {
    // The writer holds the map's lock while it sets the id and releases it before it announces the
    // save.
    map->lock("writer");
    map->setMapId(newName);
    map->unlock("writer");
    map->emitSaveComplete(true, "saved");
  });
  writer.join();
  // Unlike a change made on the map's own thread, this one is not yet visible even though the
  // writer has finished; it waits for the events.
  EXPECT_EQ(map->mapId(), oldName);
  runEvents();
  EXPECT_EQ(map->mapId(), newName);
  EXPECT_EQ(env->getMapData(newName), map);
  // The id change comes first, so a listener told of the save already finds the map under its new
  // name.
  EXPECT_EQ(log.myEntries,
            QStringList({"mapIdChanged written-as.map written.map", "saveComplete 1 saved"}));
  // No robot was ever given this map, so no robot's leaving would remove it; it is deleted by name
  // to leave the shared registry as it was.
  env->deleteMapData(newName);
  runEvents();
}

TEST(RyQMapDataTest, SaveAsToAFreeNameMovesTheRegistration)
{
  RyQEnv *env = RyQEnv::getIt();
  const RyQNullableString oldName(QString("old-name.map"));
  const RyQNullableString newName(QString("new-name.map"));
  RyQMapData *map = env->createMapData(oldName, nullptr);
  env->setRobotMap(921, oldName);
  map->setMapId(newName);
  runEvents();
  EXPECT_EQ(env->getMapData(newName), map);
  EXPECT_EQ(env->getMapData(oldName), nullptr);
  // The robot was assigned under the old name and must follow the rename without another
  // setRobotMap.
  EXPECT_EQ(env->getRobotMapName(921), newName);
  // Both calls are made because this test does not set auto-delete, so clearing the robot alone
  // need not remove the map.
  env->clearRobotMap(921);
  env->deleteMapData(newName);
  runEvents();
  EXPECT_EQ(env->getMapData(newName), nullptr);
}
