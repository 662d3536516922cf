// What a robot toolkit hands to the map display: the wait for its
// initialisation, the robot's map data and its announcement, and the data
// getters of a toolkit without producers.
#include <gtest/gtest.h>

#include <QPointer>

#include "RyQTestWarnings.h"
#include "RyQCameraCollectionData.h"
#include "RyQTestEnv.h"

namespace {

// The toolkit is given slots by name through SLOT(), so this class needs Q_OBJECT, slots whose
// signatures match those strings, and the generated code included at the end.
class Receiver : public QObject
{
  Q_OBJECT
public slots:
  void onInitialized() { ++myInitializedCount; }
  void onDestroyed() { ++myDestroyedCount; }
  // Name and flag go into parallel lists: entries with the same index belong to one call.
  void onMapDataLoaded(const QString &name, bool isLoaded)
  {
    myNames.append(name);
    myFlags.append(isLoaded);
  }

public:
  int myInitializedCount = 0;
  int myDestroyedCount = 0;
  QStringList myNames;
  QList<bool> myFlags;
};

/// A toolkit whose server offers map data or not, with a camera directory.
class MapToolkit : public RyQFakeToolkit
{
public:
  using RyQFakeToolkit::RyQFakeToolkit;
  // The flag can change during a test, so one toolkit can act as a server without a map and later
  // as one with it.
  bool hasData(const QString &key) override { return myHasMap && key == "mapData"; }
  RyQCameraCollectionData *getCameraCollectionData() override { return &myCameras; }
  bool myHasMap = false;
  RyQCameraCollectionData myCameras{1};
};

} // namespace

TEST(RyQRobotToolkitMapData, ConnectInitializedConnectsOnceAndAnswersTheState)
{
  RyQTestEnv env;
  Receiver receiver;
  QPointer<MapToolkit> toolkit = new MapToolkit(env.getNextRobotId());
  // Asked twice before initialisation, the toolkit answers false both times but connects once. A
  // doubled connection would make the count below 2.
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(toolkit->connectInitialized(&receiver, SLOT(onInitialized()),
                                             SLOT(onDestroyed())));
  toolkit->setInit(true);
  ryqDeliverPostedEvents();
  EXPECT_EQ(receiver.myInitializedCount, 1);
  // True tells the caller that the signal is already past and that it should go on by itself. The
  // slot for the destruction may be null.
  EXPECT_TRUE(toolkit->connectInitialized(&receiver, SLOT(onInitialized()), nullptr));
  delete toolkit.data();
  ryqDeliverPostedEvents();
  EXPECT_EQ(receiver.myDestroyedCount, 1);
}

TEST(RyQRobotToolkitMapData, MapDataOnlyFromAServerThatOffersIt)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  Receiver receiver;
  QPointer<MapToolkit> toolkit = new MapToolkit(env.getNextRobotId());
  // The receiver's slot is passed along with the request, but without map data it is not
  // connected, so the announcement that follows reaches nobody.
  EXPECT_EQ(toolkit->getMapData(&receiver, SLOT(onMapDataLoaded(QString,bool))), nullptr);
  toolkit->setMapDataLoaded(true);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(receiver.myNames.isEmpty()) << "no map data: the receiver is not connected";

  toolkit->myHasMap = true;
  // Null is returned here for want of a producer, yet the receiver is now connected. The second
  // call must not connect it again: one announcement gives one entry below.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(toolkit->getMapData(&receiver, SLOT(onMapDataLoaded(QString,bool))), nullptr);
  // The message is accepted with or without the class name in front, so the two counts are added;
  // the two calls must give two messages.
  EXPECT_EQ(warnings.debugCount("RyQRobotToolkit: getMapData() map producer not created") +
                warnings.debugCount("getMapData() map producer not created"),
            2);
  toolkit->setMapDataLoaded(false);
  ryqDeliverPostedEvents();
  EXPECT_EQ(receiver.myNames, QStringList({""}));
  EXPECT_EQ(receiver.myFlags, QList<bool>({false}));

  // without producers there are no subjects, and a camera has none either
  toolkit->myCameras.addCamera("front", "ptz", "", "");
  // Having a camera in the directory does not make its data available: without a producer the
  // getter still returns null.
  EXPECT_EQ(toolkit->getRobotData(), nullptr);
  EXPECT_EQ(toolkit->getPathData(), nullptr);
  EXPECT_EQ(toolkit->getCameraData("front"), nullptr);
  EXPECT_TRUE(toolkit->getAuxDataNames().isEmpty());
  EXPECT_EQ(toolkit->getAuxData("laserCurrent"), nullptr);
  delete toolkit.data();
  ryqDeliverPostedEvents();
}

#include "RyQRobotToolkitMapDataTest.moc"
