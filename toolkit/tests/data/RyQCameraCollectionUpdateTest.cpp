// The camera collection's announcements (camerasChanged and dataChanged),
// batched into one of each between beginUpdate and endUpdate; commands and
// parameters removed one by one; the cameras' producers handed out; and
// the initialisation, which waits until every camera's data is initialised.
#include <gtest/gtest.h>

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "RyConfigArg.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQQuietCameraProducers.h"
#include "RyQSignalSpy.h"
#include "RyQTaskTestUtil.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"

using RyQTaskTest::pump;

namespace {

/// How many camerasChanged() and dataChanged() a change brings.
struct Notices
{
  int camerasChanged = 0;
  int dataChanged = 0;
  // Lets a whole row be compared in one EXPECT_EQ, so a failure shows both counts together.
  bool operator==(const Notices &other) const
  {
    return camerasChanged == other.camerasChanged && dataChanged == other.dataChanged;
  }
};

// gtest uses this operator to print the two counts when a comparison fails; otherwise it would
// show raw bytes.
std::ostream &operator<<(std::ostream &out, const Notices &notices)
{
  return out << "{camerasChanged " << notices.camerasChanged << ", dataChanged "
             << notices.dataChanged << "}";
}

// Runs a change and counts what it announces. The first pump delivers notices still pending from
// earlier steps before the spies are connected, so they are not counted; the second delivers those
// the change itself has posted.
Notices noticesAfter(RyQCameraCollectionData &cameras, const std::function<void()> &change)
{
  pump();
  RyQSignalSpy changed(&cameras, &RyQCameraCollectionData::camerasChanged);
  RyQSignalSpy data(&cameras, &RyQDataSubject::dataChanged);
  change();
  pump();
  return Notices{changed.size(), data.size()};
}

/// A collection whose cameras get subjects and producers that ask nothing
/// of a connection.
struct QuietCollection
{
  // The two sides refer to each other: the collection gets the producers' address here, and the
  // producers are told of the collection once it exists.
  QuietCollection() : cameras(new RyQCameraCollectionData(7, &producers))
  {
    producers.setCameraCollectionData(cameras.get());
  }
  ~QuietCollection()
  {
    // The collection is destroyed while the producers still exist, and the events this posts are
    // delivered before they go as well.
    cameras.reset();
    pump();
  }
  // An ASSERT in a helper leaves just the helper, so a failure here is reported but does not stop
  // the calling test.
  void add(const QString &camera)
  {
    ASSERT_TRUE(cameras->addCamera(camera, "ptz", "", ""));
    ASSERT_TRUE(cameras->addCameraCommand(camera, "getCameraData", camera + "Data", 100));
  }

  // Must stay declared before the collection, whose constructor takes its address.
  RyQQuietCameraProducers producers;
  std::unique_ptr<RyQCameraCollectionData> cameras;
};

} // namespace

// A change is announced when it alters the cameras or their commands. Requests that are refused
// announce nothing, and neither does adding or removing a parameter, although that succeeds.
TEST(RyQCameraCollectionData, EachChangeOfCamerasOrCommandsIsAnnounced)
{
  RyQTestWarnings warnings;
  RyQCameraCollectionData cameras(4);
  const RyConfigArg brightness("Brightness", 5, "", 0, 10);
  // The rows share one collection and build on each other, so their order matters: "a camera
  // again" needs the camera of the first row, and the last row needs the removal before it.
  const struct
  {
    const char *what;
    std::function<bool()> change;
    bool result;
    Notices notices;
  } cases[] = {
    {"a new camera", [&] { return cameras.addCamera("front", "ptz", "", ""); }, true, {1, 1}},
    {"a camera again", [&] { return cameras.addCamera("front", "ptz", "", ""); }, false, {0, 0}},
    {"a command",
     [&] { return cameras.addCameraCommand("front", "setCameraRel", "relFront", 0); }, true,
     {1, 1}},
    {"a command of an unknown camera",
     [&] { return cameras.addCameraCommand("side", "setCameraRel", "relSide", 0); }, false,
     {0, 0}},
    {"a command removed",
     [&] { return cameras.removeCameraCommand("front", "setCameraRel"); }, true, {1, 1}},
    {"a command removed again",
     [&] { return cameras.removeCameraCommand("front", "setCameraRel"); }, false, {0, 0}},
    {"a parameter", [&] { return cameras.addCameraParam("front", brightness); }, true, {0, 0}},
    {"a parameter removed", [&] { return cameras.removeParam("front", "Brightness"); }, true,
     {0, 0}},
    {"the camera removed", [&] { return cameras.removeCamera("front"); }, true, {1, 1}},
    {"an unknown camera removed", [&] { return cameras.removeCamera("front"); }, false, {0, 0}},
  };
  for (const auto &c : cases)
  {
    // Starts as the opposite of the expected result, so a change that was never run fails the
    // check below.
    bool result = !c.result;
    EXPECT_EQ(noticesAfter(cameras, [&] { result = c.change(); }), c.notices) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
}

// Makes many changes inside one update and checks that nothing gets out before endUpdate(), then
// that a single notice of each kind does.
TEST(RyQCameraCollectionData, AnUpdateEndsInOneAnnouncementOfEach)
{
  RyQCameraCollectionData cameras(4);
  RyQSignalSpy changed(&cameras, &RyQCameraCollectionData::camerasChanged);
  RyQSignalSpy data(&cameras, &RyQDataSubject::dataChanged);
  cameras.beginUpdate();
  for (const char *name : {"front", "rear", "mast"})
  {
    ASSERT_TRUE(cameras.addCamera(name, "ptz", "", ""));
    ASSERT_TRUE(cameras.addCameraCommand(name, "getPicture", "picture", 200));
  }
  ASSERT_TRUE(cameras.removeCamera("rear"));
  // An explicit request for dataChanged() is held back like the ones the changes cause.
  cameras.emitDataChanged();
  // Delivering the events here shows that the notices are really withheld and not merely waiting
  // in the event queue.
  pump();
  EXPECT_EQ(changed.size(), 0) << "held back while the update lasts";
  EXPECT_EQ(data.size(), 0);
  cameras.endUpdate();
  pump();
  // Three cameras, three commands, one removal and one explicit request end in one notice of each
  // kind.
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(data.size(), 1);
  EXPECT_EQ(cameras.getCameraNames(), QStringList({"front", "mast"}));

  // An update that changes no camera still ends in dataChanged().
  EXPECT_EQ(noticesAfter(cameras,
                         [&] {
                           // An empty update counts as no change of cameras, so camerasChanged()
                           // stays at 0 while dataChanged() is still sent once.
                           cameras.beginUpdate();
                           cameras.endUpdate();
                         }),
            (Notices{0, 1}));
}

TEST(RyQCameraCollectionData, CommandsAndParametersAreRemovedOneByOne)
{
  RyQTestWarnings warnings;
  RyQCameraCollectionData cameras(4);
  ASSERT_TRUE(cameras.addCamera("front", "ptz", "", ""));
  ASSERT_TRUE(cameras.addCameraCommand("front", "getCameraData", "dataFront", 100));
  ASSERT_TRUE(cameras.addCameraCommand("front", "setCameraRel", "relFront", 0));

  // After the removal all queries agree that the command is gone. Its interval is -1 and not 0,
  // since 0 is a valid interval, the one it was recorded with.
  EXPECT_TRUE(cameras.removeCameraCommand("front", "setCameraRel"));
  EXPECT_FALSE(cameras.hasCommand("front", "setCameraRel"));
  EXPECT_TRUE(cameras.getCommandName("front", "setCameraRel").isEmpty());
  EXPECT_EQ(cameras.getCommandInterval("front", "setCameraRel"), -1);
  EXPECT_EQ(cameras.getCommandNames("front"), QStringList({"getCameraData"}));
  // An unknown camera is an ordinary "no"; an empty camera or command name breaks a precondition
  // and is logged as well. Hence two assertions from the three refused calls.
  EXPECT_FALSE(cameras.removeCameraCommand("side", "getCameraData"));
  EXPECT_FALSE(cameras.removeCameraCommand("", "getCameraData"));
  EXPECT_FALSE(cameras.removeCameraCommand("front", ""));
  EXPECT_EQ(warnings.assertCount("!RyQ::isStringEmpty(camera) && !RyQ::isStringEmpty(command)"),
            2);
  // Removed, it can be recorded anew with another request.
  EXPECT_TRUE(cameras.addCameraCommand("front", "setCameraRel", "relFront2", 0));
  EXPECT_EQ(cameras.getCommandName("front", "setCameraRel"), "relFront2");

  ASSERT_TRUE(cameras.addCameraParam("front", RyConfigArg("Brightness", 5, "", 0, 10)));
  ASSERT_TRUE(cameras.addCameraParam("front", RyConfigArg("Gain", 1, "", 0, 3)));
  // Adding never overwrites: the second Gain with value 2 is refused, and the check below still
  // finds 1. A new value needs a removal first, as Brightness shows with 9, or a change or update.
  EXPECT_FALSE(cameras.addCameraParam("front", RyConfigArg("Gain", 2, "", 0, 3)))
    << "a parameter the camera has already";
  EXPECT_FALSE(cameras.addCameraParam("side", RyConfigArg("Gain", 2, "", 0, 3)));
  EXPECT_TRUE(cameras.removeParam("front", "Brightness"));
  EXPECT_FALSE(cameras.removeParam("front", "Brightness"));
  EXPECT_FALSE(cameras.removeParam("side", "Gain"));
  EXPECT_EQ(cameras.getParamNames("front"), QStringList({"Gain"}));
  RyConfigArg param;
  EXPECT_FALSE(cameras.getParam("front", "Brightness", &param));
  ASSERT_TRUE(cameras.getParam("front", "Gain", &param));
  EXPECT_EQ(param.getInt(), 1) << "the first value stays";
  EXPECT_TRUE(cameras.addCameraParam("front", RyConfigArg("Brightness", 9, "", 0, 10)));
  ASSERT_TRUE(cameras.getParam("front", "Brightness", &param));
  EXPECT_EQ(param.getInt(), 9);
}

// A user's change, a server's update and a saved parameter have a signal of their own, and a
// listener can tell from its two arguments which camera and which parameter are meant.
TEST(RyQCameraCollectionData, ParameterSignalsCarryBothNames)
{
  RyQCameraCollectionData cameras(4);
  ASSERT_TRUE(cameras.addCamera("front", "ptz", "", ""));
  ASSERT_TRUE(cameras.addCameraParam("front", RyConfigArg("Gain", 1, "", 0, 3)));
  RyQSignalSpy changed(&cameras, &RyQCameraCollectionData::paramChanged);
  RyQSignalSpy updated(&cameras, &RyQCameraCollectionData::paramUpdated);
  RyQSignalSpy saved(&cameras, &RyQCameraCollectionData::paramSaved);
  RyConfigArg gain("Gain", 2, "", 0, 3);
  // A parameter change sends dataChanged() but not camerasChanged(), since the set of cameras and
  // commands is the same.
  EXPECT_EQ(noticesAfter(cameras, [&] { EXPECT_TRUE(cameras.changeParam("front", gain)); }),
            (Notices{0, 1}));
  // The value has to differ from the 2 just set, because an update with an equal value is not
  // announced.
  gain.setInt(3);
  EXPECT_TRUE(cameras.updateParam("front", gain));
  cameras.postParamSaved("front", "Gain");
  cameras.postParamSaved("front", "");
  pump();
  // One entry although the parameter was also updated from the server: updateParam() does not
  // raise paramChanged().
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0], (QVariantList{QString("front"), QString("Gain")}));
  ASSERT_EQ(updated.size(), 1);
  EXPECT_EQ(updated[0], (QVariantList{QString("front"), QString("Gain")}));
  EXPECT_EQ(saved.size(), 1) << "a notice without a parameter name is not passed on";
}

// Parameter names come in key order (byte-wise), whatever order the
// server listed them in.  A parameter from the server is taken whole, with
// its new range; a user's change stays within the range the camera has.
TEST(RyQCameraCollectionData, ParametersInKeyOrderAndUpdatesTakenWhole)
{
  RyQCameraCollectionData cameras(4);
  ASSERT_TRUE(cameras.addCamera("front", "ptz", "", ""));
  // Two names differ only in case and are separate parameters. In byte order capitals come before
  // small letters, so "Zoom" precedes "zoom" and both follow "Gain".
  for (const char *name : {"Zoom", "Brightness", "zoom", "Gain"})
    ASSERT_TRUE(cameras.addCameraParam("front", RyConfigArg(name, 5, "", 0, 10)));
  EXPECT_EQ(cameras.getParamNames("front"), QStringList({"Brightness", "Gain", "Zoom", "zoom"}));
  EXPECT_TRUE(cameras.getParamNames("side").isEmpty());

  RyQSignalSpy changed(&cameras, &RyQCameraCollectionData::paramChanged);
  RyQSignalSpy updated(&cameras, &RyQCameraCollectionData::paramUpdated);
  // Gives value, minimum and maximum together, so a comparison also notices a range that was
  // changed or left alone.
  const auto stored = [&cameras](const char *name) {
    RyConfigArg param;
    EXPECT_TRUE(cameras.getParam("front", name, &param));
    return std::vector<int>{param.getInt(), param.getMinInt(), param.getMaxInt()};
  };
  // The argument's own range of 0 to 100 would allow 40, but the stored range of 0 to 10 decides,
  // so the change is refused and neither value nor range moves.
  EXPECT_FALSE(cameras.changeParam("front", RyConfigArg("Gain", 40, "", 0, 100)))
    << "the user's value is held to the camera's range";
  EXPECT_EQ(stored("Gain"), (std::vector<int>{5, 0, 10}));
  // The same argument as an update is accepted: value and range are replaced together, from 5 in 0
  // to 10 to 40 in 0 to 100.
  EXPECT_TRUE(cameras.updateParam("front", RyConfigArg("Gain", 40, "", 0, 100)));
  EXPECT_EQ(stored("Gain"), (std::vector<int>{40, 0, 100}));
  // Returns true, yet the new range of 0 to 100 is not stored: an equal value ends the update
  // early, and Zoom keeps 0 to 10.
  EXPECT_TRUE(cameras.updateParam("front", RyConfigArg("Zoom", 5, "", 0, 100)))
    << "the same value: nothing to take";
  EXPECT_EQ(stored("Zoom"), (std::vector<int>{5, 0, 10}));
  // An update does not create anything; an unknown parameter or camera is refused.
  EXPECT_FALSE(cameras.updateParam("front", RyConfigArg("Focus", 1, "", 0, 9)));
  EXPECT_FALSE(cameras.updateParam("side", RyConfigArg("Gain", 1, "", 0, 9)));
  pump();
  EXPECT_EQ(changed.size(), 0);
  // Of the four updates just the one for Gain altered something, so it alone is announced.
  ASSERT_EQ(updated.size(), 1);
  EXPECT_EQ(updated[0], (QVariantList{QString("front"), QString("Gain")}));
}

// The data-type key of a camera command: the position and picture
// commands have one, every other command a null text.
TEST(RyQCameraCollectionData, OnlyDataCommandsHaveADataTypeName)
{
  RyQCameraCollectionData cameras(4);
  struct Case
  {
    const char *command;
    bool isSlow;
    QString expected;
  };
  // The slow flag changes the key for pictures, SlowVideoData against VideoData, but not for
  // positions, where both rows give CameraData. For commands without a key it has no effect.
  const Case cases[] = {
      {"getCameraDataInt", true, "front_CameraData"},
      {"getCameraData", false, "front_CameraData"},
      {"getVideo", true, "front_SlowVideoData"},
      {"getPictureOptim", false, "front_VideoData"},
      {"setCameraAbs", false, QString()},
      {"getCameraInfo", true, QString()},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.command);
    const QString name = cameras.getDataTypeName("front", c.command, c.isSlow);
    EXPECT_EQ(name, c.expected);
    // A null QString compares equal to an empty one, so the comparison above cannot tell them
    // apart and null is checked on its own.
    EXPECT_EQ(name.isNull(), c.expected.isNull());
  }
}

// The collection's initialisation is a request that completes later, when the data of its last
// camera report in. The test walks through asking, one report, a repeated report, the last report
// and taking it back.
TEST(RyQCameraCollectionData, InitialisedOnlyOnceEveryCamerasDataIs)
{
  RyQTestWarnings warnings;
  QuietCollection quiet;
  RyQCameraCollectionData *cameras = quiet.cameras.get();
  quiet.add("front");
  quiet.add("rear");
  RyQSignalSpy initialized(cameras, &RyQDataSubject::initialized);

  cameras->setInitialized(true);
  pump();
  EXPECT_FALSE(cameras->isInitialized()) << "no camera's data has come yet";
  // Waiting for the cameras made the collection create their data, so these getters return the
  // objects whose reports it is waiting for.
  RyQCameraData *front = cameras->getCameraData("front");
  RyQCameraData *rear = cameras->getCameraData("rear");
  ASSERT_NE(front, nullptr) << "the cameras' data were made to be waited for";
  ASSERT_NE(rear, nullptr);

  front->setInitialized(true);
  pump();
  EXPECT_FALSE(cameras->isInitialized());
  // Asking again while cameras are waited for changes nothing.
  cameras->setInitialized(true);
  // Resetting and setting the flag makes front report a second time. A plain count of reports
  // would reach two here and finish without rear.
  front->setInitialized(false);
  front->setInitialized(true);
  pump();
  EXPECT_FALSE(cameras->isInitialized()) << "one camera counts once";
  EXPECT_EQ(initialized.size(), 0);

  // rear was the last one outstanding, so its report completes the collection and sends its single
  // initialized() notice.
  rear->setInitialized(true);
  pump();
  EXPECT_TRUE(cameras->isInitialized());
  EXPECT_EQ(initialized.size(), 1);
  bool isLogged = false;
  // The line is compared by its end, so that anything the log puts in front of the message does
  // not matter.
  for (const QString &line : warnings.debugs())
    isLogged = isLogged ||
               line.endsWith("RyQCameraCollectionData::handleCameraDataInitialized() all cameras init");
  EXPECT_TRUE(isLogged);

  // Initialised, it stays so when asked again, without a second notice.
  cameras->setInitialized(true);
  pump();
  EXPECT_TRUE(cameras->isInitialized());
  EXPECT_EQ(initialized.size(), 1);
  // No pump follows before the check: clearing the flag works directly, while setting it passes
  // through posted events.
  cameras->setInitialized(false);
  EXPECT_FALSE(cameras->isInitialized()) << "marking it uninitialised takes effect at once";
}

// A camera that will never report must not hold the collection up for ever. The cases cover
// cameras that are ready, cannot have data, or disappear while waited for, and a request that is
// withdrawn.
TEST(RyQCameraCollectionData, InitialisationWaitsForNoCameraThatCannotReport)
{
  // setUp runs before the request to initialise; afterRequest runs after it but before any event
  // is delivered, so it acts while the request is still pending.
  const struct
  {
    const char *what;
    std::function<void(QuietCollection &)> setUp;
    std::function<void(QuietCollection &)> afterRequest;
    bool isInitialized;
  } cases[] = {
    {"no camera", [](QuietCollection &) {}, [](QuietCollection &) {}, true},
    {"cameras whose data are initialised already",
     [](QuietCollection &q) {
       q.add("front");
       q.cameras->getCameraData("front")->setInitialized(true);
     },
     [](QuietCollection &) {}, true},
    {"a camera without a producer",
     [](QuietCollection &q) {
       // The camera is added first and the producer cleared afterwards, so no data can be made for
       // it and there is nothing to wait for.
       q.add("front");
       q.cameras->clearProducer();
     },
     [](QuietCollection &) {}, true},
    {"the camera waited for is removed",
     [](QuietCollection &q) {
       // front is ready beforehand, so rear is the one camera outstanding, and removing it must be
       // enough to finish.
       q.add("front");
       q.add("rear");
       q.cameras->getCameraData("front")->setInitialized(true);
     },
     [](QuietCollection &q) { q.cameras->removeCamera("rear"); }, true},
    {"the cameras are cleared",
     [](QuietCollection &q) { q.add("front"); },
     [](QuietCollection &q) { q.cameras->clearCameras(); }, true},
    {"the request is taken back before the check",
     [](QuietCollection &) {},
     [](QuietCollection &q) { q.cameras->setInitialized(false); }, false},
  };
  for (const auto &c : cases)
  {
    QuietCollection quiet;
    c.setUp(quiet);
    quiet.cameras->setInitialized(true);
    c.afterRequest(quiet);
    // Two pumps, since handling the request may post further events that have to arrive before the
    // result is read.
    pump();
    pump();
    EXPECT_EQ(quiet.cameras->isInitialized(), c.isInitialized) << c.what;
  }
}

// Follows one producer through the getters that hand it out, then checks what changes when the
// collection loses its own producer.
TEST(RyQCameraCollectionData, TheCamerasProducersAreMadeOnceAndHandedOut)
{
  QuietCollection quiet;
  RyQCameraCollectionData *cameras = quiet.cameras.get();
  quiet.add("front");
  RyQCameraProducer *producer = cameras->getCameraDataProducer("front");
  ASSERT_NE(producer, nullptr);
  // The second getter finds the producer made by the first instead of making another, so both give
  // the same pointer.
  EXPECT_EQ(cameras->getCameraProducer("front"), producer);
  RyQCameraData *data = cameras->getCameraData("front");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->getCameraProducer(), producer) << "the data uses the producer handed out";
  EXPECT_EQ(data->getMapObjectName(), "camera");

  RyQVideoData *video = cameras->getVideoData("front");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(cameras->getVideoProducer("front"), video->getSource());
  // An unknown camera yields null, and no producer is made for it.
  EXPECT_EQ(cameras->getCameraDataProducer("side"), nullptr);
  EXPECT_EQ(cameras->getVideoProducer("side"), nullptr);

  // Without the collection's producer a new camera gets none; the
  // existing ones keep theirs.
  cameras->clearProducer();
  quiet.add("rear");
  // No producer means no data subjects either: the getters answer null for a camera that is
  // listed, so callers have to check.
  EXPECT_EQ(cameras->getCameraDataProducer("rear"), nullptr);
  EXPECT_EQ(cameras->getCameraData("rear"), nullptr);
  EXPECT_EQ(cameras->getVideoData("rear"), nullptr);
  EXPECT_EQ(cameras->getCameraDataProducer("front"), producer);
}
