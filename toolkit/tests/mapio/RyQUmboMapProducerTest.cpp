// Loading a map into map data: objects by their type's prototype, legacy
// home objects, lines and areas without end points, unknown types and
// keywords listed as load errors with one message per failed section while
// the map still opens, a map without scan type failing to load, the
// MapInfo descriptors' rules, sections handled by factories, and a save's
// lifetime against the producer and the map data being deleted.

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QPointer>
#include <QTimer>
#include <fstream>
#include <list>
#include <vector>
#include <memory>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyMapInfoInterface.h"
#include "RyMapObjectsInterface.h"
#include "RyMapSimple.h"
#include "RyQArgInfo.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMapData.h"
#include "RyQMapInfoItemUserPrefs.h"
#include "RyQMapItemProxy.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapPose.h"
#include "RyQMapRect.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapioTestSupport.h"
#include "RyQTestWarnings.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQUmboMapSectionFactory.h"

using namespace RyQMapioTest;

namespace {

std::string mapText(const std::string &body)
{
  return "2D-Map\nMinPos: 0 0\nMaxPos: 100 100\nNumPoints: 2\nResolution: 10\n" + body +
         "DATA\n0 0\n100 100\n";
}

/// Loads a map text and returns when the map data reported it.
class LoadedText
{
public:
  LoadedText(const std::string &body, int robotId)
  {
    const std::string path = myScratch.path("fixture.map");
    writeText(path, mapText(body));
    myLoaded = std::make_unique<LoadedMap>(path, robotId);
    myLoaded->waitRead();
  }
  LoadedMap &operator*() { return *myLoaded; }
  LoadedMap *operator->() { return myLoaded.get(); }
  const ScratchDir &scratch() const { return myScratch; }

private:
  ScratchDir myScratch;
  std::unique_ptr<LoadedMap> myLoaded;
};

/// A section handled from outside: records its lines, writes one line.
class RecordingFactory : public RyQUmboMapSectionFactory
{
public:
  class Parser : public RyQArgInfo
  {
  public:
    Parser(RecordingFactory *owner, RyQMapData *mapData, const char *infoName)
        : RyQArgInfo(mapData, "Route", infoName), myOwner(owner)
    {
    }
    bool processParams() override
    {
      myOwner->myNames.append(getParamValue(NAME_KEY));
      return getParamValue(NAME_KEY) != QLatin1String("bad");
    }
    RecordingFactory *myOwner;
  };

  void createParsers(RyQUmboMapProducer *producer, RyQMapData *mapData,
                     const QString &infoName) override
  {
    ++myCreated;
    const std::string name = infoName.toStdString();
    producer->addInfoParser(new Parser(this, mapData, name.c_str()));
  }
  void processingComplete(RyQUmboMapProducer *, RyQMapData *) override { ++myCompleted; }
  bool writeSection(RyQUmboMapProducer *producer, RyQMapData *) override
  {
    ++myWritten;
    std::list<RyArgumentBuilder *> lines;
    auto *line = new RyArgumentBuilder(512, '\0');
    line->addSplit("Route \"Name=written\"");
    lines.push_back(line);
    producer->getUmboMap()->setInfo("RouteInfo:", &lines, nullptr);
    delete line;
    return true;
  }

  QStringList myNames;
  int myCreated = 0;
  int myCompleted = 0;
  int myWritten = 0;
};

/// The type lines of the file as a reader gives them, in order.
std::vector<std::string> typeLinesOf(const std::string &path)
{
  RyMapSimple saved("");
  std::vector<std::string> lines;
  if (!saved.readFile(path.c_str()) || (saved.getMapInfo() == nullptr))
    return lines;
  for (RyArgumentBuilder *line : *saved.getMapInfo())
    lines.push_back(line->getFullString());
  return lines;
}

/// Edits every type the map's lines declared (its task classes), so that
/// a save writes their lines anew.
void editEveryType(RyQMapData *mapData)
{
  RyQMapPrototypeMgr *mgr = mapData->getPrototypeMgr();
  for (const QString &type : mgr->registeredTypes())
    if (!mgr->parentType(type).isEmpty())
    {
      RyQCoordDataSubject *subject = mgr->subjectPrototype(type);
      if (!subject->setTaskClasses({"Edited"}))
        subject->setTaskListInfo(subject->taskListCount(), subject->getTaskListIds(),
                                 subject->getTaskListLabels(), {"Edited"});
    }
  mapData->setEdited(RyQMapData::MAP_INFO_DATA, true);
}

} // namespace

TEST(RyQUmboMapProducerTest, ObjectsBecomeSubjectsOfTheirTypesPrototype)
{
  LoadedText loaded("Vizev: Goal 100 200 45.000000 \"desc\" ICON \"G1\"\n"
                    "Vizev: GoalWithHeading 300 400 90.000000 \"\" ICON \"G2\"\n"
                    "Vizev: ForbiddenLine 0 0 0.000000 \"\" ICON \"FL\" 10 20 30 40\n"
                    "Vizev: ForbiddenArea 0 0 30.000000 \"\" ICON \"FA\" 10 20 110 220\n"
                    "Vizev: RobotHome 10 10 0.000000 \"\" ICON \"H1\"\n"
                    "Vizev: RobotHome 0 0 0.000000 \"\" ICON \"H2\" 20 20 60 80\n",
                    8101);
  ASSERT_TRUE(loaded->outcome().readOk);
  EXPECT_EQ(QString(""), loaded->outcome().readText);
  RyQMapData *mapData = loaded->mapData();
  ASSERT_EQ(2, mapData->objects("Goal", true).size());
  auto *g1 = qobject_cast<RyQPoseData *>(mapData->findObject("g1", true));
  ASSERT_NE(nullptr, g1);
  EXPECT_EQ(100, g1->x());
  EXPECT_EQ(200, g1->y());
  EXPECT_DOUBLE_EQ(45.0, g1->heading());
  EXPECT_EQ(QString("desc"), g1->getDescription());
  auto *g2 = qobject_cast<RyQPoseData *>(mapData->findObject("G2", true));
  ASSERT_NE(nullptr, g2);
  EXPECT_EQ(QString("Goal"), g2->getType());
  if (g2->headingMode() == 1)
  {
    EXPECT_TRUE(g2->hasHeading());
  }
  auto *line = qobject_cast<RyQLineData *>(mapData->findObject("FL", true));
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(QPoint(10, 20), line->getStartPoint());
  EXPECT_EQ(QPoint(30, 40), line->getEndPoint());
  auto *area = qobject_cast<RyQRectData *>(mapData->findObject("FA", true));
  ASSERT_NE(nullptr, area);
  EXPECT_DOUBLE_EQ(30.0, area->getRotation());
  EXPECT_EQ(1, mapData->objects("HomePoint", true).size());
  EXPECT_EQ(1, mapData->objects("HomeArea", true).size());
  EXPECT_EQ(2, mapData->pointCount(""));
}

TEST(RyQUmboMapProducerTest, UnusableObjectsAndLinesAreListedWithOneMessagePerSection)
{
  RyQTestWarnings log;
  LoadedText loaded("MapInfo: NoSuchKeyword Name=x\n"
                    "MapInfo: GoalType Name=Pickup\n"
                    "MapInfo: GoalType Desc=nameless\n"
                    "Vizev: Unknown 1 2 0.000000 \"\" ICON \"U1\"\n"
                    "Vizev: ForbiddenArea 5 6 0.000000 \"\" ICON \"FA\"\n"
                    "Vizev: Pickup 1 1 0.000000 \"\" ICON \"P\"\n",
                    8201);
  // Lines and objects the load could not use do not fail it: the map
  // opens with them listed, so that the user can mend it, and the text
  // sums them up per section.
  ASSERT_TRUE(loaded->outcome().readOk);
  EXPECT_TRUE(loaded->producer()->isLoadComplete());
  EXPECT_EQ(QString("Errors were detected in the MapInfo lines.\n"
                    "Errors were detected in the map object definitions.\n"),
            loaded->outcome().readText);
  const QStringList errors = loaded->producer()->loadErrorLines();
  ASSERT_EQ(4, errors.size()) << errors.join("\n").toStdString();
  EXPECT_EQ(QString("MapInfo: NoSuchKeyword Name=x"), errors.at(0));
  EXPECT_EQ(QString("MapInfo: GoalType Desc=nameless"), errors.at(1));
  // Object lines as the file holds them, keyword and all.
  EXPECT_EQ(QString("Vizev: Unknown 1 2 0.000000 \"\" ICON \"U1\""), errors.at(2));
  EXPECT_EQ(QString("Vizev: ForbiddenArea 5 6 0.000000 \"\" ICON \"FA\""), errors.at(3));
  // The area without end points is not made into an empty area: its line
  // is kept as it stands, with the others the map could not use.
  EXPECT_EQ(nullptr, loaded->mapData()->findObject("FA", true));
  EXPECT_EQ(4, loaded->producer()->heldLineCount());
  EXPECT_EQ(0, log.assertCount("mapObject->isLineOrRegion()"));
  EXPECT_EQ(1, loaded->mapData()->objects("Pickup", true).size());
  EXPECT_TRUE(loaded->mapData()->isInitialized());
}

TEST(RyQUmboMapProducerTest, MapInfoTypeRules)
{
  RyQTestWarnings log;
  LoadedText loaded(
      "MapInfo: GoalType Name=Pickup\n"
      "MapInfo: GoalType Name=pickup\n"
      "MapInfo: ArgDesc Name=Early Parent=Later Type=int Priority=Normal\n"
      "MapInfo: LocationType Name=Later NameRequired=0\n"
      "MapInfo: ArgDesc Name=Speed Parent=Later Type=int Priority=Normal Value=3\n"
      "MapInfo: SectorType Name=Bad TaskListCount=2 TaskListIds=a|b TaskListLabels=Load\n"
      "MapInfo: SectorType Name=Two TaskListCount=2 TaskListIds=a||b TaskListLabels=A|B\n"
      "MapInfo: GoalType Name=Shaped Shape=Star\n",
      8301);
  ASSERT_TRUE(loaded->outcome().readOk);
  RyQMapPrototypeMgr *mgr = loaded->mapData()->getPrototypeMgr();
  // The first goal line removed the built-in goal type.
  EXPECT_EQ(nullptr, mgr->subjectPrototype("Goal"));
  // Two names equal but for case are a load error, not a silent loss at
  // the next save.
  EXPECT_NE(nullptr, mgr->subjectPrototype("Pickup"));
  EXPECT_EQ(nullptr, mgr->subjectPrototype("pickup"));
  const QStringList errors = loaded->producer()->loadErrorLines();
  EXPECT_TRUE(errors.contains("MapInfo: GoalType Name=pickup"));
  // A parameter of a type defined further down fails.
  EXPECT_TRUE(errors.contains("MapInfo: ArgDesc Name=Early Parent=Later Type=int Priority=Normal"));
  EXPECT_EQ(0, log.assertCount("prototype != NULL"));
  EXPECT_TRUE(
      log.hasWarningStartingWith("RyQMapInfoArgDesc::processParams() no type Later to add"));
  // A type with parameters is made name-required and named after itself.
  RyQCoordDataSubject *later = mgr->subjectPrototype("Later");
  ASSERT_NE(nullptr, later);
  EXPECT_TRUE(later->isNameRequired());
  EXPECT_EQ(QString("New Later"), later->getMapObjectName());
  // Mismatched task lists are refused; the type is still registered.
  ASSERT_NE(nullptr, mgr->subjectPrototype("Bad"));
  EXPECT_EQ(0, mgr->subjectPrototype("Bad")->taskListCount());
  EXPECT_TRUE(log.hasWarningStartingWith(
      "RyQMapInfo::setTaskListInfo() taskListCount = 2 does not match"));
  EXPECT_EQ(QStringList({"a", "b"}), mgr->subjectPrototype("Two")->getTaskListIds());
  // An unknown shape is no error.
  EXPECT_NE(nullptr, mgr->subjectPrototype("Shaped"));
  EXPECT_EQ(1, log.debugCount(
                   "RyQMapInfoPose::processParams() unrecognized shape = Star, using default for "
                   "Shaped"));
}

TEST(RyQUmboMapProducerTest, SectionFactoryReadsAndWritesItsSection)
{
  auto factory = std::make_shared<RecordingFactory>();
  RyQUmboMapProducer::setSectionFactory("RouteInfo", factory);
  {
    LoadedText loaded("RouteInfo: Route Name=first\n"
                      "RouteInfo: Other Name=x\n"
                      "RouteInfo: Route Name=bad\n"
                      "RouteInfo: Route Name=last\n",
                      8401);
    ASSERT_TRUE(loaded->outcome().readOk);
    EXPECT_EQ(1, factory->myCreated);
    EXPECT_EQ(1, factory->myCompleted);
    EXPECT_EQ(QStringList({"first", "bad", "last"}), factory->myNames);
    EXPECT_TRUE(loaded->outcome().readText.startsWith(
        "Errors were detected in the route / macro definitions.\n"));
    EXPECT_EQ(QStringList({"RouteInfo: Other Name=x", "RouteInfo: Route Name=bad"}),
              loaded->producer()->loadErrorLines());
    const std::string target = loaded.scratch().path("saved.map");
    loaded->mapData()->saveAs(QString::fromStdString(target), "", "");
    ASSERT_TRUE(loaded->waitSave());
    EXPECT_TRUE(loaded->outcome().saveOk);
    EXPECT_EQ(1, factory->myWritten);
    RyMapSimple saved("");
    ASSERT_TRUE(saved.readFile(target.c_str()));
    ASSERT_EQ(1u, saved.getInfo("RouteInfo:")->size());
    EXPECT_STREQ("Route \"Name=written\"", saved.getInfo("RouteInfo:")->front()->getFullString());
  }
  RyQUmboMapProducer::setSectionFactory("RouteInfo", nullptr);
}

TEST(RyQUmboMapProducerTest, SectionsWithoutFactoryAreKeptAsRead)
{
  LoadedText loaded("TaskInfo: TaskDesc Name=t1\n"
                    "SchedInfo: Current Name=x\n",
                    8501);
  // Nothing is lost, since a save writes such sections back as read; the
  // lines are still listed, as nothing in the map data stands for them.
  ASSERT_TRUE(loaded->outcome().readOk);
  EXPECT_EQ(QStringList({"TaskInfo: TaskDesc Name=t1", "SchedInfo: Current Name=x"}),
            loaded->producer()->loadErrorLines());
  const std::string target = loaded.scratch().path("saved.map");
  loaded->mapData()->saveAs(QString::fromStdString(target), "", "");
  ASSERT_TRUE(loaded->waitSave());
  // The producer follows the map to its new file.
  EXPECT_TRUE(waitFor([&] { return loaded->producer()->fileName() == QString::fromStdString(target); }));
  RyMapSimple saved("");
  ASSERT_TRUE(saved.readFile(target.c_str()));
  ASSERT_NE(nullptr, saved.getInfo("TaskInfo:"));
  ASSERT_EQ(1u, saved.getInfo("TaskInfo:")->size());
  EXPECT_STREQ("TaskDesc Name=t1", saved.getInfo("TaskInfo:")->front()->getFullString());
  ASSERT_EQ(1u, saved.getInfo("SchedInfo:")->size());
}

TEST(RyQUmboMapProducerTest, MapWithoutScanTypeFailsToLoadAndLeavesTheMapDataAsItWas)
{
  // The library map reads the file, then lists no scan type when the
  // producer copies it.
  class NoScanMap : public RyMapSimple
  {
  public:
    NoScanMap() : RyMapSimple("") {}
    std::list<std::string> getScanTypes() override
    {
      return myIsHiding ? std::list<std::string>() : RyMapSimple::getScanTypes();
    }
    bool myIsHiding = false;
  };
  class NoScanProducer : public RyQUmboMapFromFileProducer
  {
  public:
    using RyQUmboMapFromFileProducer::RyQUmboMapFromFileProducer;
    void createUmboMap() override
    {
      RyQUmboMapFromFileProducer::createUmboMap();
      delete myUmboMap;
      myUmboMap = new NoScanMap();
    }
    bool processMap(QString *errorText) override
    {
      static_cast<NoScanMap *>(myUmboMap)->myIsHiding = true;
      return RyQUmboMapFromFileProducer::processMap(errorText);
    }
  };

  RyQTestWarnings log;
  ScratchDir scratch;
  const std::string path = scratch.path("noscan.map");
  ASSERT_TRUE(writeText(path, mapText("Vizev: Goal 1 2 0.000000 \"\" ICON \"G\"\n")));
  auto producer = std::make_unique<NoScanProducer>(8551, path.c_str(), "", "", true);
  producer->initProduction();
  QPointer<RyQMapData> mapData = producer->getMapData();
  ASSERT_TRUE(mapData);
  int reads = 0;
  bool readOk = true;
  QString text;
  QObject::connect(mapData.data(), &RyQMapData::readComplete, mapData.data(),
                   [&](bool ok, const QString &message) {
                     ++reads;
                     readOk = ok;
                     text = message;
                   });
  ASSERT_TRUE(waitFor([&] { return reads > 0; }));
  EXPECT_EQ(1, reads);
  EXPECT_FALSE(readOk);
  EXPECT_EQ(QString("The map lists no scan type; nothing was loaded."), text);
  EXPECT_FALSE(producer->isLoadComplete());
  EXPECT_EQ(1, log.assertCount("(!scanTypeList.empty())"));
  EXPECT_FALSE(mapData->isInitialized());
  EXPECT_EQ(0, mapData->objects("Goal", true).size());
  EXPECT_EQ(0, mapData->pointCount(""));

  const RyQNullableString mapId = mapData->mapId();
  producer.reset();
  RyQEnv::getIt()->clearRobotMap(8551);
  RyQEnv::getIt()->deleteMapData(mapId);
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(RyQUmboMapProducerTest, SecondFileProducerUsesTheExistingMapData)
{
  RyQTestWarnings log;
  LoadedText loaded("", 8601);
  ASSERT_TRUE(loaded->outcome().readOk);
  RyQUmboMapFromFileProducer second(8602, loaded->producer()->fileName().toLocal8Bit().constData(),
                                    "", "", true);
  int reads = 0;
  QString text("unset");
  QObject::connect(loaded->mapData(), &RyQMapData::readComplete, loaded->mapData(),
                   [&](bool ok, const QString &message) {
                     reads += ok ? 1 : 100;
                     text = message;
                   });
  second.initProduction();
  EXPECT_EQ(loaded->mapData(), second.getMapData());
  ASSERT_TRUE(waitFor([&] { return reads > 0; }));
  EXPECT_EQ(1, reads);
  EXPECT_EQ(QString(""), text);
  EXPECT_TRUE(log.hasWarningStartingWith("Map data "));
  RyQEnv::getIt()->clearRobotMap(8602);
}

TEST(RyQUmboMapProducerTest, DeletingProducerOrMapDataDuringSaveIsSafe)
{
  // The writer uses the producer, its map and the map data until its job
  // ends; deleting either right after the save started must wait for it.
  {
    LoadedText loaded("Vizev: Goal 1 2 0.000000 \"\" ICON \"G\"\n", 8701);
    ASSERT_TRUE(loaded->outcome().readOk);
    loaded->mapData()->saveAs(
        QString::fromStdString(loaded.scratch().path("a.map")), "", "");
    loaded->resetProducer();
    QCoreApplication::processEvents();
  }
  {
    LoadedText loaded("Vizev: Goal 1 2 0.000000 \"\" ICON \"G\"\n", 8702);
    ASSERT_TRUE(loaded->outcome().readOk);
    const QString target = QString::fromStdString(loaded.scratch().path("b.map"));
    loaded->mapData()->saveAs(target, "", "");
    EXPECT_TRUE(RyQEnv::getIt()->deleteMapData(loaded->mapData()->mapId()));
    EXPECT_TRUE(waitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return loaded->producer()->getMapData() == nullptr;
    }));
    RyMapSimple saved("");
    EXPECT_TRUE(saved.readFile(target.toLocal8Bit().constData()));
  }
}

TEST(RyQUmboMapProducerTest, InactiveTypesAndObjectsStayInactiveAndAreKeptOnSave)
{
  LoadedText loaded("_MapInfo: GoalType Name=Old\n"
                    "_Vizev: Old 1 2 0.000000 \"\" ICON \"O1\"\n"
                    "Vizev: Dock 5 5 0.000000 \"\" ICON \"D1\"\n",
                    8801);
  ASSERT_TRUE(loaded->outcome().readOk);
  EXPECT_EQ(QString(""), loaded->outcome().readText);
  RyQMapPrototypeMgr *mgr = loaded->mapData()->getPrototypeMgr();
  EXPECT_TRUE(mgr->inactiveTypes().contains("Old"));
  EXPECT_FALSE(mgr->registeredTypes().contains("Old"));
  // The goal parent's first line, even an inactive one, removes the
  // built-in goal type.
  EXPECT_FALSE(mgr->registeredTypes().contains("Goal"));
  EXPECT_EQ(1, loaded->mapData()->objects("Old", false).size());
  EXPECT_EQ(0, loaded->mapData()->objects("Old", true).size());

  const std::string target = loaded.scratch().path("saved.map");
  loaded->mapData()->saveAs(QString::fromStdString(target), "", "");
  ASSERT_TRUE(loaded->waitSave());
  RyMapSimple saved("");
  ASSERT_TRUE(saved.readFile(target.c_str()));
  ASSERT_NE(nullptr, saved.getInactiveInfo()->getMapInfo());
  ASSERT_EQ(1u, saved.getInactiveInfo()->getMapInfo()->size());
  ASSERT_NE(nullptr, saved.getInactiveObjects()->getMapObjects());
  EXPECT_EQ(1u, saved.getInactiveObjects()->getMapObjects()->size());
  ASSERT_NE(nullptr, saved.getMapObjects());
  EXPECT_EQ(1u, saved.getMapObjects()->size());
}

TEST(RyQUmboMapProducerTest, TypeLinesAreWrittenWithWhatDiffersFromTheDefaults)
{
  LoadedText loaded("MapInfo: LocationType Name=Spot\n"
                    "MapInfo: DockType Name=Charger Heading=None\n"
                    "MapInfo: GoalType Name=Pickup\n"
                    "MapInfo: BoundaryType Name=Wall Color1=0x123456\n"
                    "MapInfo: SectorType Name=Zone Size=5 Color1=012\n"
                    "MapInfo: GoalType Name=Drop Shape=Cross\n"
                    "MapInfo: BoundaryType Name=Ruler Shape=Measure Size=4\n"
                    "MapInfo: SectorType Name=Way Shape=Arrow\n",
                    8901);
  ASSERT_TRUE(loaded->outcome().readOk);
  const std::string target = loaded.scratch().path("saved.map");
  // Unedited, every line goes back as it was read, in lower-case name
  // order.
  loaded->mapData()->saveAs(QString::fromStdString(target), "", "");
  ASSERT_TRUE(loaded->waitSave());
  EXPECT_EQ(std::vector<std::string>({"DockType Name=Charger Heading=None",
                                      "GoalType Name=Drop Shape=Cross", "GoalType Name=Pickup",
                                      "BoundaryType Name=Ruler Shape=Measure Size=4",
                                      "LocationType Name=Spot",
                                      "BoundaryType Name=Wall Color1=0x123456",
                                      "SectorType Name=Way Shape=Arrow",
                                      "SectorType Name=Zone Size=5 Color1=012"}),
            typeLinesOf(target));
  // Edited, each is written anew: the plain goal's third colour follows
  // its first; a dock's heading is always required; a sector reads its
  // colour with C prefixes (012 is octal 10); what a type does not read
  // (a line's second colour, an area's size) stays on its line.
  editEveryType(loaded->mapData());
  loaded->mapData()->saveAs(QString::fromStdString(target), "", "");
  ASSERT_TRUE(loaded->waitSave(2));
  const std::vector<std::string> expected = {
      "DockType \"Name=Charger\" \"Label=Charger\" \"NameRequired=1\" \"Heading=Required\" "
      "\"TaskClasses=Edited\"",
      "GoalType \"Name=Drop\" \"Label=Drop\" \"NameRequired=1\" \"Shape=Cross\" "
      "\"TaskClasses=Edited\"",
      "GoalType \"Name=Pickup\" \"Label=Pickup\" \"NameRequired=1\" \"Color2=0x008080\" "
      "\"TaskClasses=Edited\"",
      "BoundaryType \"Name=Ruler\" \"Label=Ruler\" \"Size=4\" \"Shape=Measure\" "
      "\"TaskClasses=Edited\"",
      "LocationType \"Name=Spot\" \"Label=Spot\" \"TaskClasses=Edited\"",
      "BoundaryType \"Name=Wall\" \"Label=Wall\" \"TaskClasses=Edited\" Color1=0x123456",
      "SectorType \"Name=Way\" \"Label=Way\" \"Shape=Arrow\" \"TaskClasses=Edited\"",
      "SectorType \"Name=Zone\" \"Label=Zone\" \"Color1=0x00000a\" \"TaskClasses=Edited\" Size=5"};
  EXPECT_EQ(expected, typeLinesOf(target));
}

// Each type line gives its type the item that draws it: the shape's item
// class behind a proxy on the family's layer, with the type's own colours,
// size, brush and font, and a subject made by the keyword's rules.
TEST(RyQUmboMapProducerTest, EachTypeLineRegistersTheItemOfItsShapeInItsOwnStyle)
{
  struct Case
  {
    const char *line;
    const char *type;
    const char *shapeId;
    int layer;
    QColor colors[3];
    int dimension;
    Qt::BrushStyle brush;
    int headingMode; // -1: not a pose
    bool isNameRequired;
    const char *subjectName;
  };
  const QColor teal(0, 128, 128);
  const QColor plum(100, 38, 118);
  const QColor white(255, 255, 255);
  const QColor black(0, 0, 0);
  const QColor boundary(0xad, 0x34, 0xd0);
  const std::vector<Case> cases = {
      // A plain goal's third colour follows its first.
      {"GoalType Name=Pickup", "Pickup", "Plain", 10, {teal, QColor(0, 255, 255), teal}, 400,
       Qt::SolidPattern, 1, true, "New Goal"},
      {"GoalType Name=Drop Shape=Cross Color0=0x102030", "Drop", "Cross", 10,
       {QColor(0x10, 0x20, 0x30), QColor(0, 255, 255), black}, 400, Qt::SolidPattern, 1, true,
       "New Goal"},
      // A dock's heading is always required, whatever the line says.
      {"DockType Name=Charger Shape=T Heading=None", "Charger", "T", 10,
       {QColor(255, 255, 0), black, black}, 500, Qt::SolidPattern, 0, true, "New Dock"},
      {"LocationType Name=Spot Shape=HBars Heading=None", "Spot", "HBars", 10,
       {plum, white, plum}, 500, Qt::SolidPattern, 2, true, "New Spot"},
      {"LocationType Name=Cone Shape=Triangle Heading=none", "Cone", "Triangle", 10,
       {plum, white, plum}, 500, Qt::SolidPattern, 1, true, "New Cone"},
      {"LocationType Name=Cup Shape=U Size=700 Color2=0x000001", "Cup", "U", 10,
       {plum, white, QColor(0, 0, 1)}, 700, Qt::SolidPattern, 1, true, "New Cup"},
      {"LocationType Name=Gate Shape=VBars Heading=Required", "Gate", "VBars", 10,
       {plum, white, plum}, 500, Qt::SolidPattern, 0, true, "New Gate"},
      {"LocationType Name=Spike Shape=X NameRequired=0", "Spike", "X", 10, {plum, white, plum},
       500, Qt::SolidPattern, 1, false, ""},
      {"LocationType Name=Sign Shape=Label", "Sign", "Label", 10, {plum, white, plum}, 500,
       Qt::SolidPattern, 1, true, "New Sign"},
      // An unknown shape is drawn plain.
      {"LocationType Name=Star Shape=Star", "Star", "Plain", 10, {plum, white, plum}, 500,
       Qt::SolidPattern, 1, true, "New Star"},
      // A line takes one colour for all three; "Color1" is not read.
      {"BoundaryType Name=Wall Color1=0x123456", "Wall", "Plain", -10,
       {boundary, boundary, boundary}, 2, Qt::SolidPattern, -1, false, ""},
      {"BoundaryType Name=Ruler Shape=Measure Size=4 NameRequired=1", "Ruler", "Measure", -10,
       {boundary, boundary, boundary}, 4, Qt::SolidPattern, -1, true, "New Ruler"},
      // A plain area is filled with a dense pattern; its size is not read.
      {"SectorType Name=Zone Size=5", "Zone", "Plain", -90,
       {QColor(152, 129, 167), QColor(190, 164, 206), QColor(152, 129, 167)}, 1,
       Qt::Dense4Pattern, -1, false, ""},
      {"SectorType Name=Way Shape=Arrow Color1=0x202080", "Way", "Arrow", -90,
       {QColor(152, 129, 167), QColor(0x20, 0x20, 0x80), QColor(152, 129, 167)}, 1,
       Qt::SolidPattern, -1, false, ""},
  };
  std::string body;
  for (const Case &c : cases)
    body += std::string("MapInfo: ") + c.line + "\n";
  RyQTestWarnings warnings;
  LoadedText loaded(body, 8902);
  ASSERT_TRUE(loaded->outcome().readOk);
  EXPECT_EQ(QString(""), loaded->outcome().readText);
  EXPECT_EQ(1, warnings.debugCount(
                   "RyQMapInfoPose::processParams() unrecognized shape = Star, using default for "
                   "Star"));
  RyQMapPrototypeMgr *mgr = loaded->mapData()->getPrototypeMgr();
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.line);
    auto *proxy = qobject_cast<RyQMapItemProxy *>(mgr->itemPrototype(c.type));
    ASSERT_NE(nullptr, proxy);
    EXPECT_EQ(c.layer, proxy->layer());
    EXPECT_TRUE(proxy->isVisible());
    RyQMapCoordItem *real = proxy->realItem();
    ASSERT_NE(nullptr, real);
    QString shapeId;
    if (auto *pose = qobject_cast<RyQMapPose *>(real))
      shapeId = pose->shapeId();
    else if (auto *line = qobject_cast<RyQMapLine *>(real))
      shapeId = line->shapeId();
    else if (auto *rect = qobject_cast<RyQMapRect *>(real))
      shapeId = rect->shapeId();
    EXPECT_EQ(QString(c.shapeId), shapeId);
    RyQMapItemUserPrefs *prefs = proxy->userPrefs();
    ASSERT_NE(nullptr, prefs);
    EXPECT_EQ(prefs, real->userPrefs());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(c.colors[i].rgb(),
                prefs->getColor(static_cast<RyQMapItemUserPrefs::ColorId>(i)).rgb())
          << i;
    EXPECT_EQ(c.dimension, prefs->getDimension());
    EXPECT_EQ(c.brush, prefs->getBrushStyle());
    RyQCoordDataSubject *subject = mgr->subjectPrototype(c.type);
    ASSERT_NE(nullptr, subject);
    EXPECT_EQ(c.isNameRequired, subject->isNameRequired());
    EXPECT_EQ(QString(c.subjectName), subject->getMapObjectName());
    auto *pose = qobject_cast<RyQPoseData *>(subject);
    EXPECT_EQ(c.headingMode >= 0, pose != nullptr);
    if (pose != nullptr)
    {
      EXPECT_EQ(c.headingMode, pose->headingMode());
    }
    if (c.layer != -90)
    {
      // Poses and lines: a scalable label font of 300 points asked for.
      auto *declared = dynamic_cast<RyQMapInfoItemUserPrefs *>(prefs);
      ASSERT_NE(nullptr, declared);
      EXPECT_TRUE(declared->isRequestedFontScalable());
      EXPECT_EQ(300, declared->requestedFont().pointSize());
    }
    // A type's icon is drawn by its item.
    EXPECT_FALSE(mgr->pixmap(c.type).isNull());
  }
  // Goal subjects are goals.
  EXPECT_NE(nullptr, qobject_cast<RyQGoalData *>(mgr->subjectPrototype("Pickup")));
  // Types that share a shape keep their own styles.
  EXPECT_NE(mgr->itemPrototype("Pickup")->userPrefs(), mgr->itemPrototype("Star")->userPrefs());
  EXPECT_EQ(0, warnings.assertCount("item != NULL"));
}

// A fixed label font is drawn at 48 points at most, but written back as the
// line gave it; so is a scalable one whatever the fonts of the machine.
TEST(RyQUmboMapProducerTest, ATypesFontIsDrawnByTheRulesAndWrittenAsRead)
{
  LoadedText loaded("MapInfo: LocationType Name=Big Shape=Label FtFix=1 FtSize=60\n"
                    "MapInfo: BoundaryType Name=Small FtSize=200\n",
                    8903);
  ASSERT_TRUE(loaded->outcome().readOk);
  RyQMapPrototypeMgr *mgr = loaded->mapData()->getPrototypeMgr();
  RyQMapItemUserPrefs *big = mgr->itemPrototype("Big")->userPrefs();
  ASSERT_NE(nullptr, big);
  EXPECT_FALSE(big->isFontScalable());
  EXPECT_EQ(48, big->getFont().pointSize());
  auto *label = qobject_cast<RyQMapPose *>(mgr->itemPrototype("Big")->realItem());
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(48, label->labelFont().pointSize());
  const std::string target = loaded.scratch().path("saved.map");
  editEveryType(loaded->mapData());
  loaded->mapData()->saveAs(QString::fromStdString(target), "", "");
  ASSERT_TRUE(loaded->waitSave());
  // Written anew (edited); the built-in goal and dock go with them,
  // without the machine's font.
  const std::vector<std::string> expected = {
      "LocationType \"Name=Big\" \"Label=Big\" \"FtFix=1\" \"FtSize=60\" \"Shape=Label\" "
      "\"TaskClasses=Edited\"",
      "DockType \"Name=Dock\" \"Label=Dock\" \"NameRequired=1\" \"Heading=Required\"",
      "GoalType \"Name=Goal\" \"Label=Goal\" \"NameRequired=1\" \"Color2=0x008080\"",
      "BoundaryType \"Name=Small\" \"Label=Small\" \"FtFix=0\" \"FtSize=200\" "
      "\"TaskClasses=Edited\""};
  EXPECT_EQ(expected, typeLinesOf(target));
}

// A shape this program cannot draw is drawn plain, but a save keeps the
// shape the line named: written back as plain, the file would be changed
// unasked (and a goal's third colour, or an area's fill, would change with
// it when it is read again).  One type of every keyword.
TEST(RyQUmboMapProducerTest, AnUnknownShapeIsDrawnPlainAndWrittenAsRead)
{
  struct Case
  {
    const char *line;    // as in the file
    const char *type;
    const char *written; // the line as saved
    Qt::BrushStyle brush;
    QColor color2;
  };
  const QColor plum(100, 38, 118);
  const QColor boundary(0xad, 0x34, 0xd0);
  const QColor sector(152, 129, 167);
  const std::vector<Case> cases = {
      // A goal of a shape named in other letters: its third colour stays
      // black (a plain goal's would follow its first).
      {"GoalType Name=Lower Shape=plain", "Lower",
       "GoalType \"Name=Lower\" \"Label=Lower\" \"NameRequired=1\" \"Shape=plain\"",
       Qt::SolidPattern, QColor(0, 0, 0)},
      {"DockType Name=Pad \"Shape=\xc3\x89toile filante\"", "Pad",
       "DockType \"Name=Pad\" \"Label=Pad\" \"NameRequired=1\" "
       "\"Shape=\xc3\x89toile filante\" \"Heading=Required\"",
       Qt::SolidPattern, QColor(0, 0, 0)},
      {"LocationType Name=Spot Shape=Star Color2=0x010203", "Spot",
       "LocationType \"Name=Spot\" \"Label=Spot\" \"Color2=0x010203\" \"Shape=Star\"",
       Qt::SolidPattern, QColor(1, 2, 3)},
      {"BoundaryType Name=Dots Shape=Dotted Size=3", "Dots",
       "BoundaryType \"Name=Dots\" \"Label=Dots\" \"Size=3\" \"Shape=Dotted\"",
       Qt::SolidPattern, boundary},
      // An area of an unknown shape is not filled as a plain one is.
      {"SectorType Name=Cross Shape=Hatched", "Cross",
       "SectorType \"Name=Cross\" \"Label=Cross\" \"Shape=Hatched\"", Qt::SolidPattern,
       sector},
  };
  std::string body;
  for (const Case &c : cases)
    body += std::string("MapInfo: ") + c.line + "\n";
  RyQTestWarnings warnings;
  LoadedText loaded(body, 8904);
  ASSERT_TRUE(loaded->outcome().readOk);
  EXPECT_EQ(1, warnings.debugCount("RyQMapInfoRect::processParams() unrecognized shape = "
                                   "Hatched, using default for Cross"));

  // Drawn plain, in the style the line gave; written back as read, and
  // again so after the saved file is opened.
  auto check = [&](RyQMapData *data, const std::string &target) {
    RyQMapPrototypeMgr *mgr = data->getPrototypeMgr();
    for (const Case &c : cases)
    {
      SCOPED_TRACE(c.line);
      RyQMapCoordItem *proxy = mgr->itemPrototype(c.type);
      ASSERT_NE(nullptr, proxy);
      RyQMapCoordItem *real = proxy->realItem();
      QString shapeId;
      if (auto *pose = qobject_cast<RyQMapPose *>(real))
        shapeId = pose->shapeId();
      else if (auto *line = qobject_cast<RyQMapLine *>(real))
        shapeId = line->shapeId();
      else if (auto *rect = qobject_cast<RyQMapRect *>(real))
        shapeId = rect->shapeId();
      EXPECT_EQ(QString("Plain"), shapeId);
      ASSERT_NE(nullptr, proxy->userPrefs());
      EXPECT_EQ(c.brush, proxy->userPrefs()->getBrushStyle());
      EXPECT_EQ(c.color2.rgb(),
                proxy->userPrefs()->getColor(RyQMapItemUserPrefs::ColorId(2)).rgb());
    }
    data->saveAs(QString::fromStdString(target), "", "");
  };
  auto savedLines = [](const std::string &target) {
    RyMapSimple saved("");
    std::vector<std::string> lines;
    if (!saved.readFile(target.c_str()))
      return lines;
    for (RyArgumentBuilder *line : *saved.getMapInfo())
      lines.push_back(line->getFullString());
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  // Unedited, a line goes back as it was read; edited (the type's
  // task classes set), it is written anew with the shape it named.
  std::vector<std::string> asRead;
  std::vector<std::string> expected;
  for (const Case &c : cases)
  {
    asRead.push_back(c.line);
    expected.push_back(std::string(c.written) + " \"TaskClasses=Edited\"");
  }
  std::sort(asRead.begin(), asRead.end());
  std::sort(expected.begin(), expected.end());

  const std::string first = loaded.scratch().path("saved.map");
  check(loaded->mapData(), first);
  ASSERT_TRUE(loaded->waitSave());
  EXPECT_EQ(asRead, savedLines(first));

  LoadedMap reopened(first, 8905);
  reopened.waitRead();
  ASSERT_TRUE(reopened.outcome().readOk);
  const std::string second = loaded.scratch().path("again.map");
  editEveryType(reopened.mapData());
  check(reopened.mapData(), second);
  ASSERT_TRUE(reopened.waitSave());
  EXPECT_EQ(expected, savedLines(second));
  EXPECT_FALSE(warnings.hasWarningStartingWith("ASSERT"));
}

// A file read in part opens with what it holds, and says what it lacks:
// the lines it could not read, a last line the file's end cut, and data
// that falls short of the header's counts all mark the map as not read
// whole, so that it is not saved over its file unasked.
TEST(RyQUmboMapProducerTest, AFileReadInPartIsListedAndNotWhole)
{
  struct Case
  {
    const char *name;
    std::string text;
    bool isWhole;
    QStringList errors;
    int points;
  };
  const std::vector<Case> cases = {
    {"whole", "2D-Map\nNumPoints: 2\nDATA\n0 0\n100 100\n", true, {}, 2},
    {"cut inside its last line", "2D-Map\nNumPoints: 12855\nDATA\n5075 30275\n5075 30", false,
     {"Line 5: 5075 30 (the file ends inside this line)",
      "NumPoints: 12855 in the header, 1 in the data"},
     1},
    {"cut after a line", "2D-Map\nNumPoints: 3\nDATA\n5075 30275\n", false,
     {"NumPoints: 3 in the header, 1 in the data"}, 1},
    {"a line it cannot read", "2D-Map\nNumPoints: 1\nDATA\n1 1\nbad\n", false,
     {"Line 5: bad"}, 1},
  };
  int robotId = 8401;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    const std::string path = scratch.path("part.map");
    ASSERT_TRUE(writeText(path, c.text));
    LoadedMap loaded(path, robotId++);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.outcome().readOk);
    EXPECT_TRUE(loaded.producer()->isLoadComplete());
    EXPECT_EQ(c.isWhole, loaded.producer()->isReadWhole());
    EXPECT_EQ(c.errors, loaded.producer()->loadErrorLines());
    EXPECT_EQ(c.isWhole, loaded.outcome().readText.isEmpty())
        << loaded.outcome().readText.toStdString();
    EXPECT_EQ(c.points, loaded.mapData()->pointCount(""));
  }
}

namespace {

/// The names of the files in the directory, as the file system lists them.
QStringList filesIn(const std::string &dir)
{
  return QDir(RyQ::fromStdPath(dir)).entryList(QDir::Files, QDir::Name);
}

/// How many lines of the file begin with the text.
int linesStartingWith(const std::string &path, const std::string &start)
{
  std::ifstream in(path);
  std::string line;
  int count = 0;
  while (std::getline(in, line))
    if (line.rfind(start, 0) == 0)
      ++count;
  return count;
}

} // namespace

// A save goes to the file of the map's name, a Save As to the name given,
// whatever the names hold: letters outside ASCII (in Latin-1 and beyond
// it), spaces, quotes.  No other file appears beside them.
TEST(RyQUmboMapProducerTest, SavesGoToTheNamedFileWhateverLettersTheNameHolds)
{
  struct Case
  {
    const char *name;   ///< UTF-8
    const char *saveAs; ///< UTF-8
  };
  const Case cases[] = {
      {"K\xC3\xA4rtchen mit Leerzeichen \xC3\xA9.map", "\xC3\x9C" "bersicht \xC3\xB8.map"},
      {"\xE5\x9C\xB0\xE5\x9B\xBE \xE2\x9C\x93.map", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.map"},
      {"\"dq\" map.map", "it's \"quoted\".map"},
  };
  int robotId = 8800;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    const QString name = QString::fromUtf8(c.name);
    const QString path = RyQ::fromStdPath(scratch.dir()) + "/" + name;
    ASSERT_TRUE(writeText(RyQ::toStdPath(path),
                          mapText("Vizev: Goal 1 2 0.000000 \"\" ICON \"G\"\n")));
    LoadedMap loaded(RyQ::toStdPath(path), ++robotId);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.outcome().readOk) << loaded.outcome().readText.toStdString();
    EXPECT_EQ(path, loaded.mapData()->mapId().toQString());
    EXPECT_EQ(path, loaded.producer()->fileName());

    // An edit, saved in place.
    RyQCoordDataSubject *goal = loaded.mapData()->findObject("G", true);
    ASSERT_NE(nullptr, goal);
    goal->setMapObjectName("Moved");
    loaded.mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    loaded.mapData()->save();
    ASSERT_TRUE(loaded.waitSave());
    EXPECT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
    EXPECT_EQ(QStringList{name}, filesIn(scratch.dir()));
    EXPECT_EQ(1, linesStartingWith(RyQ::toStdPath(path), "Vizev: Goal 1 2 0.000000 \"\" ICON \"Moved\""));
    EXPECT_EQ(path, loaded.mapData()->mapId().toQString());

    // Under another name: both files, the map data and the producer named
    // after the new one, which the next save writes.
    const QString other = RyQ::fromStdPath(scratch.dir()) + "/" + QString::fromUtf8(c.saveAs);
    loaded.mapData()->saveAs(other, "", "");
    ASSERT_TRUE(loaded.waitSave(2));
    EXPECT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
    QStringList both{name, QString::fromUtf8(c.saveAs)};
    both.sort();
    EXPECT_EQ(both, filesIn(scratch.dir()));
    EXPECT_TRUE(waitFor([&] { return loaded.producer()->fileName() == other; }));
    EXPECT_EQ(other, loaded.mapData()->mapId().toQString());
    goal->setMapObjectName("Again");
    loaded.mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    loaded.mapData()->save();
    ASSERT_TRUE(loaded.waitSave(3));
    EXPECT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
    EXPECT_EQ(both, filesIn(scratch.dir()));
    EXPECT_EQ(1, linesStartingWith(RyQ::toStdPath(other), "Vizev: Goal 1 2 0.000000 \"\" ICON \"Again\""));
    EXPECT_EQ(1, linesStartingWith(RyQ::toStdPath(path), "Vizev: Goal 1 2 0.000000 \"\" ICON \"Moved\""));
  }
}

// A file opened again while the map data of its closed window still waits
// for its deletion (a close, then an open before the event loop ran) is
// read into new map data: each object once, in the window and in the next
// save, and the pending deletion leaves the new map data alone, also when
// it was asked for explicitly.
TEST(RyQUmboMapProducerTest, AFileOpenedAgainBeforeItsOldMapDataIsDeletedIsReadAfresh)
{
  RyQEnv *env = RyQEnv::getIt();
  const bool wasAutoDelete = env->isAutoDeleteMapData();
  env->setAutoDeleteMapData(true);
  for (bool isExplicitDeletion : {false, true})
  {
    SCOPED_TRACE(isExplicitDeletion ? "explicit deletion pending" : "deletion of unused data pending");
    ScratchDir scratch;
    const std::string path = scratch.path("again.map");
    ASSERT_TRUE(writeText(path, mapText("Vizev: Goal 1 2 0.000000 \"\" ICON \"G1\"\n"
                                        "Vizev: Goal 3 4 0.000000 \"\" ICON \"G2\"\n")));
    LoadedMap first(path, 8901);
    ASSERT_TRUE(first.waitRead());
    QPointer<RyQMapData> oldData = first.mapData();
    ASSERT_TRUE(oldData);
    ASSERT_EQ(2, oldData->objects("Goal", true).size());
    // The window closes: its producer goes and its robot lets go of the
    // map, which asks for the map data's deletion on the next pass.
    first.resetProducer();
    env->clearRobotMap(8901);
    if (isExplicitDeletion)
    {
      EXPECT_TRUE(env->deleteMapData(oldData->mapId()));
    }
    ASSERT_TRUE(oldData);

    LoadedMap second(path, 8902);
    EXPECT_NE(oldData.data(), second.mapData()) << "the old map data was used again";
    ASSERT_TRUE(second.waitRead());
    EXPECT_TRUE(second.outcome().readOk);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldData.isNull()) << "the old map data goes";
    QPointer<RyQMapData> newData = second.mapData();
    ASSERT_TRUE(newData) << "the pending deletion took the new map data";
    EXPECT_EQ(newData.data(), env->getMapData(RyQNullableString(QString::fromStdString(path))));
    EXPECT_EQ(2, newData->objects("Goal", true).size());

    newData->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    newData->save();
    ASSERT_TRUE(second.waitSave());
    EXPECT_TRUE(second.outcome().saveOk);
    EXPECT_EQ(1, linesStartingWith(path, "Vizev: Goal 1 2 0.000000 \"\" ICON \"G1\""));
    EXPECT_EQ(1, linesStartingWith(path, "Vizev: Goal 3 4 0.000000 \"\" ICON \"G2\""));
  }
  env->setAutoDeleteMapData(wasAutoDelete);
}
