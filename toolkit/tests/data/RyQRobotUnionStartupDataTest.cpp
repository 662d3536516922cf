// The data subjects of the start-up union of several robots: the
// configuration snapshot, and the robot, status, audio and camera
// collection data that pool their members' answers, record the yes
// answers while collecting and answer from the record once initialised.

#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RyConfig.h"
#include "RyQAudioData.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQFakeConfigData.h"
#include "RyQRobotData.h"
#include "RyQQuietCameraProducers.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotUnionStartupAudioData.h"
#include "RyQRobotUnionStartupCameraCollectionData.h"
#include "RyQRobotUnionStartupConfigData.h"
#include "RyQRobotUnionStartupRobotData.h"
#include "RyQRobotUnionStartupStatusData.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"

namespace {

/// Audio data whose capabilities a test sets, by the name of the query.
class FakeAudioData : public RyQAudioData
{
public:
  using RyQAudioData::RyQAudioData;
  // Each override passes its own name to my(), so the strings must stay spelled exactly like the
  // entries of the queries table in AudioCapabilitiesArePooledAndRecorded; a differing letter
  // would make that capability answer no.
  bool canListen() override { return my("canListen"); }
  bool canTalk() override { return my("canTalk"); }
  bool canSetServerVolume() override { return my("canSetServerVolume"); }
  bool canSetServerRecordLevel() override { return my("canSetServerRecordLevel"); }
  bool hasLocalMixer() override { return my("hasLocalMixer"); }
  bool hasAuxLayers() override { return my("hasAuxLayers"); }
  bool canAdjustLevels() override { return my("canAdjustLevels"); }
  bool hasTalkSwitch() override { return my("hasTalkSwitch"); }
  // Answers yes only for names in the set, so a fresh object offers nothing until a test inserts a
  // name.
  bool my(const char *query) { return myOffered.count(query) != 0; }
  // Read again on each query, so a test may fill it after construction.
  std::set<std::string> myOffered;
};

/// A camera collection whose cameras, in the order given, may have camera
/// data, video data, display names, commands and parameters.
class FakeCameras : public RyQCameraCollectionData
{
public:
  // An aggregate that the tests fill by position, so the order of the members matters: {"dome",
  // true} is a camera with data, and {"usb"} leaves all the rest at its default. A new member
  // belongs at the end.
  struct Camera
  {
    QString name;
    // Also switches hasInfo and hasModes: without data there is no object to carry them, and the
    // constructor ignores both.
    bool hasData = false;
    QString display{};
    QStringList commands{};
    QStringList params{};
    bool hasInfo = false;
    bool hasModes = false;
    bool hasVideo = false;
  };
  // Builds the data and video objects up front, so that the getters only look them up and a test
  // can compare the returned pointers with the entries of myData and myVideo.
  FakeCameras(int robotId, std::vector<Camera> cameras)
    : RyQCameraCollectionData(robotId), myCameraList(std::move(cameras))
  {
    // Walks the member and not the parameter, which was moved from in the initialiser list.
    for (const Camera &camera : myCameraList)
    {
      // A camera without data gets no entry at all, which is how getCameraData() comes to answer
      // null for it.
      if (camera.hasData)
      {
        auto *data = new RyQCameraData(robotId, camera.name);
        if (camera.hasInfo)
          data->setCameraInfo(-90, 90, -30, 30, 1, 10, false);
        if (camera.hasModes)
          data->setCameraModeList({"wide"});
        // The map takes ownership here; a second camera of the same name would replace and delete
        // the first one's data.
        myData[camera.name].reset(data);
      }
      // Independent of hasData: a camera may have pictures without camera data and the other way
      // round.
      if (camera.hasVideo)
      {
        // Pictures come from a producer, as a robot's do.
        auto &producer = myVideoProducers[camera.name];
        // The producer has to exist before the video data, whose constructor takes its address,
        // and can learn of the video data only afterwards, hence the two steps of linking. The
        // reference stays valid because std::map does not move its elements.
        producer.reset(new RyQQuietVideoProducer);
        myVideo[camera.name].reset(new RyQVideoData(robotId, camera.name, producer.get()));
        producer->setVideoData(myVideo[camera.name].get());
      }
    }
  }
  QStringList getCameraNames() override
  {
    // Taken from the list and not from a map, which would sort the names and lose the order the
    // test gave.
    QStringList names;
    for (const Camera &camera : myCameraList)
      names.append(camera.name);
    return names;
  }
  RyQCameraData *getCameraData(const QString &name) override
  {
    // Uses find() because operator[] would insert an empty entry for an unknown name. The pointer
    // handed out still belongs to this collection.
    auto it = myData.find(name);
    return it != myData.end() ? it->second.get() : nullptr;
  }
  RyQVideoData *getVideoData(const QString &name) override
  {
    auto it = myVideo.find(name);
    return it != myVideo.end() ? it->second.get() : nullptr;
  }
  // For an unknown camera find() yields a default Camera, so this returns a null string and the
  // two list getters return empty lists. A test can thereby see whether the union itself turns
  // null into "".
  QString getDisplayName(const QString &name) override { return find(name).display; }
  QStringList getCommandNames(const QString &name) override { return find(name).commands; }
  QStringList getParamNames(const QString &name) override { return find(name).params; }
  bool hasCommand(const QString &name, const QString &command) override
  {
    return find(name).commands.contains(command);
  }

  // Keeps the order of the cameras, and is the source of names, display names, commands and
  // parameters.
  std::vector<Camera> myCameraList;
  std::map<QString, std::unique_ptr<RyQCameraData>> myData;
  // Outlive the pictures they fill.
  std::map<QString, std::unique_ptr<RyQQuietVideoProducer>> myVideoProducers;
  // Members are destroyed in reverse order of declaration, so this map has to stay below the
  // producers its entries point to.
  std::map<QString, std::unique_ptr<RyQVideoData>> myVideo;

private:
  // Returns a copy, because the fallback for an unknown name is a temporary that no reference
  // could outlive. With a repeated name the first camera wins.
  Camera find(const QString &name)
  {
    for (const Camera &camera : myCameraList)
      if (camera.name == name)
        return camera;
    return Camera();
  }
};

/// A member robot's toolkit that hands out the subjects a test gives it.
class MemberToolkit : public RyQFakeToolkit
{
public:
  using RyQFakeToolkit::RyQFakeToolkit;
  // Null until a test sets the subject, and null again once that subject is deleted, since a
  // QPointer clears itself. The camera collection needs no getter here: tests set the inherited
  // myCameraCollection.
  RyQRobotData *getRobotData() override { return myRobot.data(); }
  RyQRobotStatusData *getRobotStatusData() override { return myStatus.data(); }
  RyQAudioData *getAudioData() override { return myAudio.data(); }
  // These pointers do not own; the objects belong to the fixture's keep().
  QPointer<RyQRobotData> myRobot;
  QPointer<RyQRobotStatusData> myStatus;
  QPointer<RyQAudioData> myAudio;
};

/// The test's environment with member robots; each robot's subjects are
/// kept here and deleted after its toolkit left.
class UnionDataTest : public ::testing::Test
{
protected:
  // Runs after the test body's locals, the pooled subjects among them, are gone. The toolkits
  // leave the environment while they still exist, because their ids are read from them, and only
  // then are they destroyed.
  ~UnionDataTest() override
  {
    for (auto &toolkit : myToolkits)
      myEnv.removeToolkit(toolkit->robotId());
    myToolkits.clear();
    // Handles what the removals posted while the kept subjects are still alive: they are members
    // and go only after this body has ended.
    ryqDeliverPostedEvents();
  }

  // Makes a toolkit with a fresh id and a name built from it, such as "robot3" for id 3, and makes
  // it known through setIt(). Pooled subjects are given only the id, so this has to come before
  // addRobot(). The returned pointer stays valid when the vector grows, as only the unique_ptr
  // moves.
  MemberToolkit *addToolkit()
  {
    const int id = myEnv.getNextRobotId();
    myToolkits.emplace_back(new MemberToolkit(id, QString("robot%1").arg(id)));
    RyQRobotToolkit::setIt(myToolkits.back().get());
    return myToolkits.back().get();
  }
  // Takes ownership and returns the pointer with its own type, so a test can go on using members
  // of the fake. T must derive from QObject. The object lives until the fixture ends, thus through
  // all the cases of one test.
  template <typename T>
  T *keep(T *object)
  {
    myObjects.emplace_back(object);
    return object;
  }

  // Declared first, so it is built before the subjects and toolkits and destroyed after them.
  RyQTestEnv myEnv;
  std::vector<std::unique_ptr<QObject>> myObjects;
  std::vector<std::unique_ptr<MemberToolkit>> myToolkits;
};

} // namespace

TEST_F(UnionDataTest, TheConfigurationSnapshotIsAReadOnlyCopy)
{
  // The configuration arguments below are given its address, so it is declared before the source
  // and outlives it.
  int maxSpeed = 500;
  RyQFakeConfigData source(3);
  source.myServer.reset(new RyConfig);
  source.myServer->addParam(RyConfigArg("MaxSpeed", &maxSpeed, "top speed", 0, 2000), "Speed");
  // An explicit no for this one action. The other source leaves its actions unset, and its row
  // expects yes for both.
  source.myActions[RyQConfigData::RESET_TO_DEFAULT_ACTION] = false;
  RyQFakeConfigData bare(4);
  bare.myIsEmpty = true;
  bare.myHasEditable = false;

  // The row without a server configuration still expects saving and resetting to be available: the
  // snapshot takes over the source's answers and does not derive them from having a configuration.
  // Without a source there is nothing to take over, and only isEmpty is true.
  const struct
  {
    const char *what;
    RyQConfigData *source;
    bool hasConfig;
    bool isEmpty;
    bool canSave;
    bool canReset;
    bool hasEditable;
  } cases[] = {
      {"a full source", &source, true, false, true, false, true},
      {"a source without a server configuration", &bare, false, true, true, true, false},
      {"no source", nullptr, false, true, false, false, false},
  };
  for (const auto &c : cases)
  {
    // The id 9 differs from the sources' 3 and 4, so the check below shows that the snapshot keeps
    // the id it was given.
    RyQRobotUnionStartupConfigData snapshot(9, c.source);
    EXPECT_EQ(snapshot.robotId(), 9);
    EXPECT_EQ(snapshot.config(RyQConfigData::SERVER_CONFIG) != nullptr, c.hasConfig) << c.what;
    // Compares addresses, not contents; in the rows without a configuration both sides are null.
    EXPECT_EQ(snapshot.config(RyQConfigData::DEFAULT_CONFIG),
              snapshot.config(RyQConfigData::SERVER_CONFIG))
        << c.what << ": one copy whatever the kind";
    EXPECT_EQ(snapshot.isEmpty(), c.isEmpty) << c.what;
    EXPECT_EQ(snapshot.isActionAvailable(RyQConfigData::SAVE_ACTION), c.canSave) << c.what;
    EXPECT_EQ(snapshot.isActionAvailable(RyQConfigData::RESET_TO_DEFAULT_ACTION), c.canReset)
        << c.what;
    // An unknown action is refused even in the row where both named actions are available.
    EXPECT_FALSE(snapshot.isActionAvailable(7)) << c.what;
    EXPECT_EQ(snapshot.hasEditableSection(), c.hasEditable) << c.what;
    // Expected in each row, even without a source, so unlike hasEditableSection() it does not
    // follow the source.
    EXPECT_TRUE(snapshot.isSectionEditable("Speed")) << c.what;
    // Nothing changes, saves, loads or resets it.
    EXPECT_FALSE(snapshot.save()) << c.what;
    EXPECT_FALSE(snapshot.saveToFile("/tmp/x.cfg")) << c.what;
    EXPECT_FALSE(snapshot.loadFromFile("/tmp/x.cfg", nullptr)) << c.what;
    EXPECT_FALSE(snapshot.resetToDefault("Speed")) << c.what;
    EXPECT_FALSE(snapshot.resetToCurrent()) << c.what;
    EXPECT_FALSE(snapshot.isConfigModified(RyQConfigData::USER_CONFIG)) << c.what;
    EXPECT_FALSE(snapshot.isEditInProgress()) << c.what;
    EXPECT_FALSE(snapshot.isSaveInProgress()) << c.what;
  }

  // A deep copy: what later happens to the source does not reach it.
  RyQRobotUnionStartupConfigData snapshot(9, &source);
  // Changes the source first and destroys its configuration afterwards. A snapshot that shared the
  // object would show the new section or point at freed memory; a copy has "Speed" and no "Accel".
  source.myServer->addParam(RyConfigArg("Accel", &maxSpeed, "acceleration", 0, 5000), "Accel");
  source.myServer.reset();
  // Asserted and not just expected, because the next two lines dereference the result.
  ASSERT_NE(snapshot.config(RyQConfigData::SERVER_CONFIG), nullptr);
  EXPECT_NE(snapshot.config(RyQConfigData::SERVER_CONFIG)->findSection("Speed"), nullptr);
  EXPECT_EQ(snapshot.config(RyQConfigData::SERVER_CONFIG)->findSection("Accel"), nullptr);
}

TEST_F(UnionDataTest, RobotDataRecordsTemperatureAndSidewaysDriving)
{
  struct Case
  {
    const char *what;
    // One pair for each member robot, in the order in which they join.
    std::vector<std::pair<bool, bool>> members; // temperature, sideways
    bool temperature;
    bool sideways;
  };
  const std::vector<Case> cases = {
      {"no members", {}, false, false},
      {"one member with both", {{true, true}}, true, true},
      {"the second member reports a temperature", {{false, false}, {true, false}}, true, false},
      {"neither", {{false, false}, {false, false}}, false, false},
  };
  for (const Case &c : cases)
  {
    // A new union for each case, since a recorded yes would otherwise carry over into the next
    // row.
    RyQRobotUnionStartupRobotData pooled(myEnv.getNextRobotId());
    for (const auto &member : c.members)
    {
      MemberToolkit *toolkit = addToolkit();
      auto *data = keep(new RyQRobotData(toolkit->robotId()));
      data->setHasTemperature(member.first);
      // Only the last argument varies; hasLateralVelocity() is expected to follow it.
      data->setPhysicalInfo("patrol", "", 500, 300, 300, member.second);
      // Has to be set before addRobot(), which finds the subject by robot id; a toolkit with no
      // subject adds no member.
      toolkit->myRobot = data;
      pooled.addRobot(toolkit->robotId());
    }
    EXPECT_EQ(pooled.hasTemperature(), c.temperature) << c.what;
    EXPECT_EQ(pooled.hasLateralVelocity(), c.sideways) << c.what;
    // Ends the collecting phase. The same answer is then expected from the record.
    pooled.setInitialized(true);
    EXPECT_TRUE(pooled.isInitialized());
    EXPECT_EQ(pooled.hasTemperature(), c.temperature) << c.what << ", initialised";
  }

  // Member A reports a temperature, B does not: the union does, and still
  // after its initialisation and the removal of A.
  MemberToolkit *a = addToolkit();
  MemberToolkit *b = addToolkit();
  a->myRobot = keep(new RyQRobotData(a->robotId()));
  a->myRobot->setHasTemperature(true);
  // Gives the member real limits; the union, asked further down once this robot has gone, still
  // reports -128 and not 60.
  a->myRobot->setTemperatureLimits(60, 70);
  b->myRobot = keep(new RyQRobotData(b->robotId()));
  RyQRobotUnionStartupRobotData pooled(myEnv.getNextRobotId());
  pooled.addRobot(a->robotId());
  pooled.addRobot(b->robotId());
  // Nothing was asked of this union before, so the temperature can only have been recorded by the
  // initialisation itself.
  pooled.setInitialized(true);
  // A camera collection becomes initialised on the GUI thread's next turn.
  ryqDeliverPostedEvents();
  ASSERT_TRUE(pooled.isInitialized());
  // Leaves only B, which has no temperature, so a yes from here on has to come from the record.
  pooled.removeRobot(a->robotId());
  EXPECT_EQ(pooled.members(), QList<RyQRobotData *>{b->myRobot.data()});
  EXPECT_TRUE(pooled.hasTemperature());
  EXPECT_EQ(pooled.getFirstTemperatureLimit(), -128) << "the union has no limits of its own";
  // Nobody offered sideways driving while collecting: a new member's yes
  // comes too late.
  MemberToolkit *c = addToolkit();
  c->myRobot = keep(new RyQRobotData(c->robotId()));
  c->myRobot->setPhysicalInfo("", "", 1, 1, 1, true);
  pooled.addRobot(c->robotId());
  EXPECT_FALSE(pooled.hasLateralVelocity());
}

TEST_F(UnionDataTest, StatusItemsOfferedWhileCollectingStayAfterInitialisation)
{
  using S = RyQRobotStatusData;
  MemberToolkit *a = addToolkit();
  MemberToolkit *b = addToolkit();
  a->myStatus = keep(new S(a->robotId(), nullptr));
  b->myStatus = keep(new S(b->robotId(), nullptr));
  // Each member offers a different item, so a yes for both shows that the union looks beyond a
  // single member.
  a->myStatus->setItemAvailable(S::WAIT_ITEM, true);
  b->myStatus->setItemAvailable(S::PAUSE_ITEM, true);
  RyQRobotUnionStartupStatusData pooled(myEnv.getNextRobotId());
  pooled.addRobot(a->robotId());
  pooled.addRobot(b->robotId());

  // Two expected answers for each item, one before and one after initialisation. Only the last
  // valid item changes, from no to yes. The rows -1 and STATUS_ITEM_COUNT lie just outside the
  // valid range and have to be refused in both phases.
  const struct
  {
    int item;
    bool collecting;
    bool initialised;
  } cases[] = {
      {S::WAIT_ITEM, true, true},
      {S::PAUSE_ITEM, true, true},
      {S::STATUS_ITEM_COUNT - 1, false, true}, // offered after the first look
      {0, false, false},
      {-1, false, false},
      {S::STATUS_ITEM_COUNT, false, false},
  };
  // This also asks for the last item while nobody offers it. The no must not stick, or the later
  // offer would be lost.
  for (const auto &c : cases)
    EXPECT_EQ(pooled.isItemAvailable(c.item), c.collecting) << c.item;
  // Initialising asks every item once more, so a late offer still counts;
  // from then on only the record answers.
  b->myStatus->setItemAvailable(S::STATUS_ITEM_COUNT - 1, true);
  // The second round of checks follows without delivering events, so here the record has to answer
  // as soon as this call returns.
  pooled.setInitialized(true);
  MemberToolkit *late = addToolkit();
  late->myStatus = keep(new S(late->robotId(), nullptr));
  // Item 0 is offered by nobody else, so the no expected for it below shows that a member joining
  // late is not asked.
  late->myStatus->setItemAvailable(0, true);
  pooled.addRobot(late->robotId());
  // The wait item was offered by this robot alone and still has to be reported afterwards.
  pooled.removeRobot(a->robotId());
  for (const auto &c : cases)
    EXPECT_EQ(pooled.isItemAvailable(c.item), c.initialised) << c.item << ", initialised";
}

TEST_F(UnionDataTest, AudioCapabilitiesArePooledAndRecorded)
{
  // In the same order as the calls in answers below, because one index serves both: for i = 2 the
  // member offers "canSetServerVolume" and only element 2 may be true.
  const char *queries[] = {"canListen",    "canTalk",         "canSetServerVolume",
                           "canSetServerRecordLevel", "hasLocalMixer", "hasAuxLayers",
                           "canAdjustLevels", "hasTalkSwitch"};
  // Takes the base class, and asks all eight queries each time, so that one call while collecting
  // gives the union the chance to record each of them.
  const auto answers = [](RyQAudioData &audio) {
    return std::vector<bool>{audio.canListen(),           audio.canTalk(),
                             audio.canSetServerVolume(),  audio.canSetServerRecordLevel(),
                             audio.hasLocalMixer(),       audio.hasAuxLayers(),
                             audio.canAdjustLevels(),     audio.hasTalkSwitch()};
  };
  // With no members all eight are false, before and after initialisation.
  {
    RyQRobotUnionStartupAudioData pooled(myEnv.getNextRobotId());
    EXPECT_EQ(pooled.objectName(), "Audio Data");
    EXPECT_EQ(answers(pooled), std::vector<bool>(8, false));
    pooled.setInitialized(true);
    EXPECT_EQ(answers(pooled), std::vector<bool>(8, false));
  }
  // Each query alone, offered by the second member only.
  for (int i = 0; i < 8; ++i)
  {
    // The toolkits of earlier turns stay until the fixture ends, but they do not disturb: the new
    // union knows only the two robots added to it.
    MemberToolkit *a = addToolkit();
    MemberToolkit *b = addToolkit();
    a->myAudio = keep(new FakeAudioData(a->robotId()));
    // Kept with the type of the fake, since myOffered cannot be reached through the toolkit's base
    // class pointer.
    auto *offering = keep(new FakeAudioData(b->robotId()));
    offering->myOffered.insert(queries[i]);
    b->myAudio = offering;
    RyQRobotUnionStartupAudioData pooled(myEnv.getNextRobotId());
    pooled.addRobot(a->robotId());
    pooled.addRobot(b->robotId());
    std::vector<bool> expected(8, false);
    // Comparing the whole vector also catches a capability that shows up under the wrong query.
    expected[static_cast<size_t>(i)] = true;
    EXPECT_EQ(answers(pooled), expected) << queries[i];
    pooled.setInitialized(true);
    // The member that stays offers nothing, so the one yes can only come from the record.
    pooled.removeRobot(b->robotId());
    EXPECT_EQ(answers(pooled), expected) << queries[i] << ", initialised without the member";
  }
}

TEST_F(UnionDataTest, CameraNamesAreGatheredCamerasWithDataFirst)
{
  using Camera = FakeCameras::Camera;
  struct Case
  {
    const char *what;
    // The outer list holds the member robots, the inner one the cameras of each.
    std::vector<std::vector<Camera>> members;
    QStringList names;
  };
  // In the second row "dome" and "mast" have data and come first, in member order; "usb" has none,
  // is known to both members and follows once. The last row gives "b", "a" and so shows that names
  // are not sorted.
  const std::vector<Case> cases = {
      {"one member keeps its own order", {{{"front"}, {"back"}}}, {"front", "back"}},
      {"cameras with data first, each once",
       {{{"dome", true}, {"usb"}}, {{"usb"}, {"mast", true}}},
       {"dome", "mast", "usb"}},
      {"two members without cameras", {{}, {}}, {}},
      {"no data anywhere: in member order", {{{"b"}}, {{"a"}, {"b"}}}, {"b", "a"}},
  };
  for (const Case &c : cases)
  {
    RyQRobotUnionStartupCameraCollectionData pooled(myEnv.getNextRobotId());
    for (const std::vector<Camera> &cameras : c.members)
    {
      MemberToolkit *toolkit = addToolkit();
      toolkit->myCameraCollection = keep(new FakeCameras(toolkit->robotId(), cameras));
      pooled.addRobot(toolkit->robotId());
    }
    EXPECT_EQ(pooled.getCameraNames(), c.names) << c.what;
    // Being empty follows the gathered names: two members that have no cameras still make an empty
    // collection.
    EXPECT_EQ(pooled.isEmpty(), c.names.isEmpty()) << c.what;
  }
}

TEST_F(UnionDataTest, ACameraIsAnsweredByTheMemberThatKnowsItBest)
{
  using Camera = FakeCameras::Camera;
  MemberToolkit *a = addToolkit();
  MemberToolkit *b = addToolkit();
  MemberToolkit *c = addToolkit();
  // This member joins first but knows least: its "mast" has data without ranges or modes, and its
  // display names are empty, so for each answer the union has to look further.
  auto *first = keep(new FakeCameras(
      a->robotId(), {Camera{"mast", true, "", {}, {}, false, false, false},
                     Camera{"usb", false, "", {}, {}, false, false, false}}));
  // The only member with video for "mast", and the first with a display name, commands and
  // parameters for it.
  auto *second = keep(new FakeCameras(
      b->robotId(), {Camera{"mast", true, "Mast camera", {"setCameraRel"}, {"Brightness"}, true,
                            false, true}}));
  // Joins last but has the fullest camera data, with modes besides the ranges. Its "Top" and
  // "setCameraAbs" come too late, as the second member has already filled those answers.
  auto *third = keep(new FakeCameras(
      c->robotId(), {Camera{"mast", true, "Top", {"setCameraAbs"}, {}, true, true, false},
                     Camera{"usb", false, "USB", {}, {}, false, false, false}}));
  a->myCameraCollection = first;
  b->myCameraCollection = second;
  c->myCameraCollection = third;
  RyQRobotUnionStartupCameraCollectionData pooled(myEnv.getNextRobotId());
  for (MemberToolkit *toolkit : {a, b, c})
    pooled.addRobot(toolkit->robotId());

  // Ranges, zoom and modes beat ranges and zoom, which beat zoom alone.
  EXPECT_EQ(pooled.getCameraData("mast"), third->myData["mast"].get());
  // Two members list this camera, yet neither has data for it, so the answer is null.
  EXPECT_EQ(pooled.getCameraData("usb"), nullptr);
  EXPECT_EQ(pooled.getVideoData("mast"), second->myVideo["mast"].get());
  EXPECT_EQ(pooled.getVideoData("usb"), nullptr);

  // Each answer comes from the first member whose own is not empty, and lists are not merged:
  // "mast" gets "setCameraRel" but not the third member's "setCameraAbs". For "usb" the first
  // member's empty name is passed over in favour of "USB". No member knows "side".
  const struct
  {
    const char *camera;
    QString display;
    QStringList commands;
    QStringList params;
  } cases[] = {
      {"mast", "Mast camera", {"setCameraRel"}, {"Brightness"}},
      {"usb", "USB", {}, {}},
      {"side", "", {}, {}},
  };
  for (const auto &k : cases)
  {
    EXPECT_EQ(pooled.getDisplayName(k.camera), k.display) << k.camera;
    // Needed besides the comparison above, because Qt treats a null string and an empty one as
    // equal.
    EXPECT_FALSE(pooled.getDisplayName(k.camera).isNull()) << k.camera;
    EXPECT_EQ(pooled.getCommandNames(k.camera), k.commands) << k.camera;
    EXPECT_EQ(pooled.getParamNames(k.camera), k.params) << k.camera;
  }
  // Created only here, so that it counts just the reports caused by the null names below.
  RyQTestWarnings warnings;
  EXPECT_EQ(pooled.getDisplayName(QString()), "");
  EXPECT_EQ(warnings.assertCount("!cameraName.isNull()"), 1);
  EXPECT_FALSE(pooled.hasCommand("mast", QString()));
  EXPECT_FALSE(pooled.hasCommand(QString(), "setCameraRel"));
  // One report for the null command and one for the null camera name, as both are checked in a
  // single condition.
  EXPECT_EQ(warnings.assertCount("!cameraName.isNull() && !command.isNull()"), 2);
}

TEST_F(UnionDataTest, CameraCommandsAreRecordedWhileCollecting)
{
  using Camera = FakeCameras::Camera;
  MemberToolkit *a = addToolkit();
  MemberToolkit *b = addToolkit();
  // With two commands in this list and another one in B's, the table below can tell what
  // initialisation records from what asking records.
  a->myCameraCollection = keep(new FakeCameras(
      a->robotId(), {Camera{"mast", false, "", {"setCameraRel", "getCameraData"}}}));
  b->myCameraCollection =
      keep(new FakeCameras(b->robotId(), {Camera{"mast", false, "", {"setCameraAbs"}}}));
  RyQRobotUnionStartupCameraCollectionData pooled(myEnv.getNextRobotId());
  pooled.addRobot(a->robotId());
  pooled.addRobot(b->robotId());
  // Asked while collecting: B's command is recorded too.
  EXPECT_TRUE(pooled.hasCommand("mast", "setCameraAbs"));
  // A no is not turned into an entry: the same command is still refused after initialisation.
  EXPECT_FALSE(pooled.hasCommand("mast", "setCameraPct"));
  pooled.setInitialized(true);
  // A camera collection becomes initialised on the GUI thread's next turn.
  ryqDeliverPostedEvents();
  ASSERT_TRUE(pooled.isInitialized());
  // With both robots gone nobody is left to ask, so the answers below can only come from what was
  // recorded.
  pooled.removeRobot(a->robotId());
  pooled.removeRobot(b->robotId());
  EXPECT_TRUE(pooled.members().isEmpty());
  const struct
  {
    const char *command;
    bool has;
  } cases[] = {
      {"setCameraRel", true},  // recorded at initialisation (the first member's list)
      {"getCameraData", true},
      {"setCameraAbs", true},  // recorded when asked
      {"setCameraPct", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(pooled.hasCommand("mast", c.command), c.has) << c.command;
  EXPECT_EQ(pooled.getCameraNames(), QStringList{"mast"}) << "names stay when members go";
}

TEST_F(UnionDataTest, MembersJoinAndLeaveOnePerCall)
{
  MemberToolkit *a = addToolkit();
  a->myRobot = keep(new RyQRobotData(a->robotId()));
  a->myStatus = keep(new RyQRobotStatusData(a->robotId(), nullptr));
  a->myAudio = keep(new FakeAudioData(a->robotId()));
  a->myCameraCollection = keep(new FakeCameras(a->robotId(), {}));
  // A toolkit with none of the subjects set, to see how joining and leaving behave for a robot
  // that has nothing to contribute.
  MemberToolkit *empty = addToolkit();
  // One id shared by the four unions; adding it means adding a union to itself.
  const int ownId = myEnv.getNextRobotId();
  RyQRobotUnionStartupRobotData robot(ownId);
  RyQRobotUnionStartupStatusData status(ownId);
  RyQRobotUnionStartupAudioData audio(ownId);
  RyQRobotUnionStartupCameraCollectionData cameras(ownId);
  // The three lists name the subjects in the same order, robot, status, audio, cameras, because
  // index i has to mean the same union in each. The lambdas hold references to the locals above.
  const std::vector<std::function<void(int)>> adds = {
      [&](int id) { robot.addRobot(id); }, [&](int id) { status.addRobot(id); },
      [&](int id) { audio.addRobot(id); }, [&](int id) { cameras.addRobot(id); }};
  const std::vector<std::function<void(int)>> removes = {
      [&](int id) { robot.removeRobot(id); }, [&](int id) { status.removeRobot(id); },
      [&](int id) { audio.removeRobot(id); }, [&](int id) { cameras.removeRobot(id); }};
  const std::vector<std::function<int()>> counts = {
      [&] { return static_cast<int>(robot.members().size()); },
      [&] { return static_cast<int>(status.members().size()); },
      [&] { return static_cast<int>(audio.members().size()); },
      [&] { return static_cast<int>(cameras.members().size()); }};
  for (size_t i = 0; i < adds.size(); ++i)
  {
    // A fresh counter for each subject, so that the totals below start from zero.
    RyQTestWarnings warnings;
    // A union must not become its own member: this is refused with a report and adds nothing to
    // the count below.
    adds[i](ownId);
    EXPECT_EQ(warnings.assertCount("aRobotId != robotId()"), 1) << i;
    adds[i](empty->robotId()); // a robot without that subject: silently
    adds[i](a->robotId());
    adds[i](a->robotId()); // the same robot twice is entered twice
    EXPECT_EQ(counts[i](), 2) << i;
    // Takes out one entry and not both: the count goes from 2 to 1, and the second removal brings
    // it to 0.
    removes[i](a->robotId());
    EXPECT_EQ(counts[i](), 1) << i;
    // Removing a robot that never became a member leaves the remaining entry alone.
    removes[i](empty->robotId());
    EXPECT_EQ(counts[i](), 1) << i;
    removes[i](a->robotId());
    EXPECT_EQ(counts[i](), 0) << i;
    // Only the attempt to add the union's own id was reported, so the robot without a subject was
    // passed over silently both when added and when removed.
    EXPECT_EQ(warnings.warnings().size(), 1) << i << ": " << warnings.warnings().join("; ").toStdString();
  }
}
