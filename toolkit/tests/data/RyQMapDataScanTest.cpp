// Scan types, scan records and points of the map data: the load protocol
// (declared count, then appended points), editing points, reducing them to
// a grid and freeing them, and the summary of all scans.

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "RyQMapData.h"
#include "RyQMapDataTestUtil.h"
#include "RyQMapPrototypeMgr.h"

using RyQMapDataTestUtil::polygon;
using RyQMapDataTestUtil::runEvents;

namespace {

// As the first named scan type of a map it gets the plain "DataLine" as its data-line type; a type
// added after it gets a prefixed one, such as "Sonar_DataLine".
const char *const SCAN = "SickLaser";

/// A map with one named scan type holding the points, loaded as a producer
/// loads it.
std::unique_ptr<RyQMapData> loadedMap(const std::vector<QPoint> &points, int resolution = -1)
{
  auto map = std::make_unique<RyQMapData>(RyQNullableString(QString("scan.map")));
  map->lock("test");
  map->setScanTypes({SCAN});
  map->setResolution(resolution, SCAN);
  // The count has to be declared before the points: appendScanPoint() refuses a point once the
  // declared number is reached, and the EXPECT_TRUE below would fail.
  map->setNumPoints(static_cast<int>(points.size()), SCAN);
  for (const QPoint &p : points)
    EXPECT_TRUE(map->appendScanPoint(p, SCAN));
  map->setInitialized(true);
  map->unlock("test");
  // Handles what the load has queued, so that a test connecting to a signal of the returned map
  // sees only its own edits.
  runEvents();
  return map;
}

std::vector<QPoint> storedPoints(RyQMapData *map, const char *scanType = SCAN)
{
  // Kept in a local so that begin() and end() come from the same polygon. The copy into a vector
  // lets tests compare against a braced list, order included.
  const QPolygon points = map->points(scanType);
  return std::vector<QPoint>(points.begin(), points.end());
}

/// The three counts that must agree after every edit of the points.
void expectCountsAgree(RyQMapData *map, int expected, const char *scanType = SCAN)
{
  // These agree after an edit but can differ otherwise: once the points of a two-point scan are
  // freed, numPoints() still answers 2 while pointCount() answers 0, and lowering the declared
  // count leaves points() longer than numPoints().
  EXPECT_EQ(map->numPoints(scanType), expected);
  EXPECT_EQ(map->pointCount(scanType), expected);
  EXPECT_EQ(map->points(scanType).size(), expected);
}

} // namespace

TEST(RyQMapDataScanTest, NewSubjectHasOnlyTheDefaultScanTypeAndTheSummary)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  EXPECT_EQ(map.scanTypeList(), QStringList({QString("")}));
  EXPECT_TRUE(map.scanTypeList().first().isEmpty());
  EXPECT_EQ(map.getDataLineType(""), QString("DataLine"));
  // Empty and null are two different keys. The empty string is the default scan type with a record
  // and a data-line type of its own; null stands for the summary of all scans, which has a record
  // but no data-line type.
  EXPECT_TRUE(map.getDataLineType(nullptr).isNull());
  EXPECT_NE(map.getMapScan(""), nullptr);
  EXPECT_NE(map.getMapScan(nullptr), nullptr);
  EXPECT_NE(map.getMapScan(""), map.getMapScan(nullptr));
  EXPECT_TRUE(map.isDataLineType("DataLine"));
  EXPECT_FALSE(map.isDataLineType(""));
  // -1 means that no resolution has been set.
  EXPECT_EQ(map.resolution(""), -1);
  EXPECT_TRUE(map.getPrototypeMgr()->isMapDataItem("DataLine"));
}

TEST(RyQMapDataScanTest, NamedScanTypesReplaceTheDefaultAndGetDataLineTypes)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.lock("test");
  // The first named type takes the place of the default one, so the list holds one entry and not
  // two, and it takes over the default's "DataLine".
  EXPECT_TRUE(map.addScanType("SickLaser"));
  EXPECT_EQ(map.scanTypeList(), QStringList({"SickLaser"}));
  EXPECT_EQ(map.getDataLineType("SickLaser"), QString("DataLine"));

  EXPECT_TRUE(map.addScanType("Sonar"));
  EXPECT_EQ(map.scanTypeList(), QStringList({"SickLaser", "Sonar"}));
  // From the second type on, the data-line type is the scan type plus "_DataLine". It is
  // registered as a child of "DataLine", and the lookup works in both directions, so two scan
  // types must not share a data-line type.
  EXPECT_EQ(map.getDataLineType("Sonar"), QString("Sonar_DataLine"));
  EXPECT_EQ(map.getDataLineScanType("Sonar_DataLine"), QString("Sonar"));
  EXPECT_EQ(map.getDataLineScanType("DataLine"), QString("SickLaser"));
  EXPECT_TRUE(map.isDataLineType("Sonar_DataLine"));
  EXPECT_TRUE(map.getPrototypeMgr()->registeredTypes().contains("Sonar_DataLine"));
  EXPECT_EQ(map.getPrototypeMgr()->parentType("Sonar_DataLine"), QString("DataLine"));
  EXPECT_EQ(map.getPrototypeMgr()->toDisplay("Sonar_DataLine"), QString("Sonar Line"));

  // Records are found whatever the letter case; the data-line types are not.
  EXPECT_FALSE(map.addScanType("sonar"));
  EXPECT_TRUE(map.hasScanType("sicklaser"));
  EXPECT_NE(map.getMapScan("SICKLASER"), nullptr);
  EXPECT_TRUE(map.getDataLineType("sicklaser").isNull());

  // The default scan type is not added beside named ones.
  RyQTestWarnings messages;
  // The call reports success although nothing is added: the list stays at two entries, and a debug
  // message names the first type, SickLaser, as the one serving as default.
  EXPECT_TRUE(map.addScanType(QString("")));
  EXPECT_EQ(map.scanTypeList().size(), 2);
  EXPECT_EQ(messages.debugCount("RyQMapData::addScanType() default scan type is SickLaser"), 1);
  map.unlock("test");
}

TEST(RyQMapDataScanTest, RemovingTheLastScanTypeBringsBackTheDefaultWithItsPoints)
{
  auto map = loadedMap({{1, 2}, {3, 4}});
  map->lock("test");
  EXPECT_FALSE(map->removeScanType("Unknown"));
  // The record is found despite the different letter case. With no named type left, the record
  // goes on as the default scan, so its two points can now be read under the empty name.
  EXPECT_TRUE(map->removeScanType("sicklaser"));
  map->unlock("test");
  EXPECT_EQ(map->scanTypeList(), QStringList({QString("")}));
  EXPECT_EQ(storedPoints(map.get(), ""), (std::vector<QPoint>{{1, 2}, {3, 4}}));
  EXPECT_EQ(map->getDataLineType(""), QString("DataLine"));
}

TEST(RyQMapDataScanTest, SetScanTypesRefusesAnEmptyListAndStopsAtAnUnexpectedDefault)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.lock("test");
  // The refusal comes before anything is taken down, so the default scan type is still there
  // afterwards.
  EXPECT_FALSE(map.setScanTypes({}));
  EXPECT_EQ(map.scanTypeList(), QStringList({QString("")}));

  EXPECT_TRUE(map.setScanTypes({"A", "B"}));
  EXPECT_EQ(map.scanTypeList(), QStringList({"A", "B"}));
  EXPECT_EQ(map.getDataLineType("B"), QString("B_DataLine"));

  RyQTestWarnings messages;
  // An empty name is unexpected in a list of several types, and the call stops there: "X" is not
  // added. The former types A and B and the B_DataLine prototype are gone by then, so the map is
  // left without any scan type, not even the default, while the result is still true.
  EXPECT_TRUE(map.setScanTypes({"", "X"}));
  EXPECT_TRUE(map.scanTypeList().isEmpty());
  EXPECT_EQ(map.getMapScan(""), nullptr);
  EXPECT_FALSE(map.getPrototypeMgr()->registeredTypes().contains("B_DataLine"));
  EXPECT_TRUE(messages.warnings().contains("RyQMapData::setScanTypes() unexpected empty scan "
                                           "type, not registering default prototype"));
  map.unlock("test");
}

TEST(RyQMapDataScanTest, LoadFillsTheDeclaredCountFromOneAllocation)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.lock("test");
  map.setScanTypes({SCAN});
  map.setNumPoints(3, SCAN);
  const RyQMapData::ScanData *scan = map.getMapScan(SCAN);
  ASSERT_NE(scan, nullptr);
  // Remembered to show that the appends below fill the storage reserved by setNumPoints(). Had the
  // vector grown on the way, its data would normally have moved to another address.
  const QPoint *storage = scan->myPoints.data();
  EXPECT_EQ(scan->myPoints.capacity(), 3u);
  EXPECT_TRUE(map.appendScanPoint({1, 1}, SCAN));
  EXPECT_TRUE(map.appendScanPoint({2, 2}, SCAN));
  EXPECT_TRUE(map.appendScanPoint({3, 3}, SCAN));
  EXPECT_EQ(scan->myPoints.data(), storage);
  {
    // The block limits the capture to the two refused appends. The first fails because index 3 is
    // not below the declared count of 3, the second because there is no record of that name; each
    // raises its own assertion message once.
    RyQTestWarnings messages;
    EXPECT_FALSE(map.appendScanPoint({4, 4}, SCAN));
    EXPECT_EQ(messages.assertCount("scan->myPointIndex < scan->myNumPoints"), 1);
    EXPECT_FALSE(map.appendScanPoint({4, 4}, "Unknown"));
    EXPECT_EQ(messages.assertCount("scan != NULL"), 1);
  }
  map.unlock("test");
  expectCountsAgree(&map, 3);
  EXPECT_EQ(map.pointAt(2, SCAN), QPoint(3, 3));
  // An index outside 0 to 2 answers the origin instead of failing, so a caller can't tell it from
  // a point stored at (0, 0) and has to check the index against the count first.
  EXPECT_EQ(map.pointAt(3, SCAN), QPoint(0, 0));
  EXPECT_EQ(map.pointAt(-1, SCAN), QPoint(0, 0));

  // A smaller declared count keeps the storage.
  map.setNumPoints(2, SCAN);
  // Only the declared count drops to 2; the three stored points stay, so the two figures differ
  // until the points are edited or loaded again.
  EXPECT_EQ(map.numPoints(SCAN), 2);
  EXPECT_EQ(map.points(SCAN).size(), 3);
  // The first load leaves the edit flags clear.
  EXPECT_FALSE(map.isEdited(RyQMapData::POINT_DATA));
}

TEST(RyQMapDataScanTest, SummaryAddsUpTheScansAndAlwaysHoldsTheOrigin)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.lock("test");
  map.setScanTypes({"A", "B"});
  map.unlock("test");
  map.setMinPos({100, 200}, "A");
  map.setMaxPos({500, 600}, "A");
  map.setNumPoints(4, "A");
  map.setResolution(20, "A");
  map.setMinPos({-50, 300}, "B");
  map.setMaxPos({400, 900}, "B");
  map.setNumPoints(6, "B");
  map.setResolution(50, "B");

  // The origin takes part in the bounds. The lowest x is -50 from B, but the lowest y is 0,
  // because 200 and 300 both lie above the origin. The highest values are 500 from A and 900 from
  // B.
  EXPECT_EQ(map.minPos(nullptr), QPoint(-50, 0));
  EXPECT_EQ(map.maxPos(nullptr), QPoint(500, 900));
  EXPECT_EQ(map.numPoints(nullptr), 10);
  // No point was appended to either scan, yet the summary answers 10 here as well: it adds up the
  // declared counts, 4 + 6.
  EXPECT_EQ(map.pointCount(nullptr), 10);
  // Of the resolutions 20 and 50 the summary gives the larger one.
  EXPECT_EQ(map.resolution(nullptr), 50);

  RyQTestWarnings messages;
  EXPECT_TRUE(map.points(nullptr).isEmpty());
  EXPECT_EQ(map.pointAt(0, nullptr), QPoint(0, 0));
  // The summary is derived from the scans and can't be written directly: the call leaves the
  // bounds as they were and only emits a debug message. The points can't be read through the
  // summary either.
  map.setMinPos({-1000, -1000}, nullptr);
  EXPECT_EQ(map.minPos(nullptr), QPoint(-50, 0));
  EXPECT_EQ(messages.debugCount("RyQMapData::points() cannot retrieve summary of points"), 1);
  EXPECT_EQ(messages.debugCount("RyQMapData::setMinPos() cannot set summary scan"), 1);

  // Records without a scan type answer neutral values.
  EXPECT_EQ(map.numPoints("C"), 0);
  EXPECT_EQ(map.resolution("C"), -1);
  const RyQRect none = map.boundingRect("C");
  EXPECT_EQ(none.left(), 0);
  EXPECT_EQ(none.bottom(), 0);
}

TEST(RyQMapDataScanTest, BoundingRectOrdersTheCorners)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // The x values are crossed on purpose, 300 as minimum and -100 as maximum, while y is in order.
  // The rectangle sorts the axes separately, so left becomes -100 and right 300, and top and
  // bottom stay -20 and 40.
  map.setMinPos({300, -20}, "");
  map.setMaxPos({-100, 40}, "");
  const RyQRect rect = map.boundingRect("");
  EXPECT_EQ(rect.left(), -100);
  EXPECT_EQ(rect.right(), 300);
  EXPECT_EQ(rect.top(), -20);
  EXPECT_EQ(rect.bottom(), 40);
}

TEST(RyQMapDataScanTest, RemovingPointsDropsEveryCopyAndKeepsTheCountsTogether)
{
  auto map = loadedMap({{5, 5}, {1, 1}, {2, 2}, {1, 1}, {9, 9}});
  // (7, 7) isn't in the scan and is passed over without making the call fail. (1, 1) is listed
  // once but stored twice, and both copies go. The points that remain keep their stored order.
  QPolygon removed = polygon({{9, 9}, {1, 1}, {7, 7}});
  EXPECT_TRUE(map->removePoints(removed, SCAN));
  EXPECT_EQ(storedPoints(map.get()), (std::vector<QPoint>{{5, 5}, {2, 2}}));
  expectCountsAgree(map.get(), 2);
  EXPECT_EQ(map->pointAt(1, SCAN), QPoint(2, 2));
  // Index 2 was valid before the removal; now it lies past the end and answers the origin.
  EXPECT_EQ(map->pointAt(2, SCAN), QPoint(0, 0));
  EXPECT_TRUE(map->isEdited(RyQMapData::POINT_DATA));
  // The removal set is sorted for the search.
  EXPECT_EQ(removed.first(), QPoint(1, 1));

  // A null scan type is refused with a warning, since the summary has no points of its own. An
  // unknown name is refused too, but without that warning, so the count stays at 1.
  RyQTestWarnings messages;
  EXPECT_FALSE(map->removePoints(removed, nullptr));
  EXPECT_FALSE(map->removePoints(removed, "Unknown"));
  EXPECT_EQ(messages.warnings().count(
                "RyQMapData::removePoints() cannot remove points from null scan type"),
            1);
}

TEST(RyQMapDataScanTest, RemovalFindsThePointsHoweverTheScanIsOrdered)
{
  // A scan of a few sorted runs is walked beside the points, another one
  // searched by column of x or, where the points' x range is wide, by a
  // search of them all; every copy goes, or one per listed point.
  struct Case
  {
    const char *what;
    std::vector<QPoint> stored;
    std::vector<QPoint> removed;
    // True runs the case through removePoints(), false through removePointCopies(), which takes
    // out one stored copy for one listed point.
    bool isEveryCopy;
    std::vector<QPoint> kept;
  };
  // From -far to far is a span of 200,000,000, wide enough for the search of all points yet still
  // within an int.
  const int far = 100000000;
  // In "unsorted, one copy each" the list names (1, 1) twice, so the first two of its three copies
  // go and the last one stays behind (1, 2); (-7, 0) matches nothing and is passed over.
  const std::vector<Case> cases = {
    {"sorted, every copy", {{1, 1}, {1, 1}, {1, 2}, {3, 0}, {4, 4}}, {{4, 4}, {1, 1}}, true,
     {{1, 2}, {3, 0}}},
    {"sorted, one copy each", {{1, 1}, {1, 1}, {1, 2}, {3, 0}, {4, 4}}, {{1, 1}, {4, 4}, {9, 9}},
     false, {{1, 1}, {1, 2}, {3, 0}}},
    {"unsorted, every copy", {{4, 4}, {1, 1}, {3, 0}, {1, 1}, {1, 2}}, {{1, 1}, {3, 0}}, true,
     {{4, 4}, {1, 2}}},
    {"unsorted, one copy each", {{4, 4}, {1, 1}, {3, 0}, {1, 1}, {1, 2}, {1, 1}},
     {{1, 1}, {1, 1}, {-7, 0}}, false, {{4, 4}, {3, 0}, {1, 2}, {1, 1}}},
    {"unsorted, wide x range", {{far, 1}, {-far, 1}, {0, 0}, {far, 1}, {5, 5}},
     {{far, 1}, {-far, 1}}, true, {{0, 0}, {5, 5}}},
    {"unsorted, wide x range, one copy each", {{far, 1}, {-far, 1}, {0, 0}, {far, 1}},
     {{far, 1}, {-far, 1}}, false, {{0, 0}, {far, 1}}},
  };
  // Scans of many runs (each point lower than the one before it), where
  // the points are found by search, with x close together or far apart.
  std::vector<Case> searched = cases;
  // With a step of 1 the x values run from 1 to 40, with 10,000,000 up to 400,000,000. Even the
  // unmatched 41 * step, 410,000,000, fits in an int.
  for (const int step : {1, 10000000})
    for (const bool isEveryCopy : {true, false})
    {
      Case c{"many runs", {}, {}, isEveryCopy, {}};
      // Counting down makes x fall from point to point, so that nearly all points start a new
      // sorted run.
      for (int i = 40; i > 0; --i)
        c.stored.push_back({i * step, i % 3});
      // A second copy of the point made for i = 7, placed at the very end so that it can be told
      // from the first by its position.
      c.stored.push_back({7 * step, 7 % 3});
      // The first three are stored, since 7 % 3 is 1, 3 % 3 is 0 and 40 % 3 is 1. The fourth has
      // an x beyond the scan and must not remove anything.
      c.removed = {{7 * step, 7 % 3}, {3 * step, 0}, {40 * step, 1}, {41 * step, 0}};
      for (size_t i = 0; i < c.stored.size(); ++i)
      {
        const QPoint p = c.stored[i];
        const bool isListed = p == c.removed[1] || p == c.removed[2] || p == c.removed[0];
        // One copy each: the later copy of (7, 1) stays.
        const bool isLaterCopy = p == c.removed[0] && i + 1 == c.stored.size();
        // Of the 41 stored points 37 are kept when every copy goes, as x = 7 * step counts twice,
        // and 38 when one copy goes for each listed point.
        if (!isListed || (!isEveryCopy && isLaterCopy))
          c.kept.push_back(p);
      }
      searched.push_back(c);
    }
  for (const Case &c : searched)
  {
    auto map = loadedMap(c.stored);
    // Built anew for each case because the removal sorts the polygon it is given; the case itself
    // stays as written.
    QPolygon removed(static_cast<int>(c.removed.size()));
    std::copy(c.removed.begin(), c.removed.end(), removed.begin());
    EXPECT_TRUE(c.isEveryCopy ? map->removePoints(removed, SCAN)
                              : map->removePointCopies(removed, SCAN))
      << c.what;
    EXPECT_EQ(storedPoints(map.get()), c.kept) << c.what;
    expectCountsAgree(map.get(), static_cast<int>(c.kept.size()));
  }
}

TEST(RyQMapDataScanTest, AddingPointsAppendsThemAndWidensTheBounds)
{
  auto map = loadedMap({{10, 10}, {20, 20}});
  // The bounds are set by hand so that there is something to widen. The added points then pull the
  // minimum x to -5 and the maximum to (30, 40), while the minimum y stays 10 because 15 and 40
  // are above it.
  map->setMinPos({10, 10}, SCAN);
  map->setMaxPos({20, 20}, SCAN);
  EXPECT_TRUE(map->addPoints(polygon({{-5, 15}, {30, 40}}), SCAN));
  EXPECT_EQ(storedPoints(map.get()),
            (std::vector<QPoint>{{10, 10}, {20, 20}, {-5, 15}, {30, 40}}));
  expectCountsAgree(map.get(), 4);
  EXPECT_EQ(map->pointAt(3, SCAN), QPoint(30, 40));
  EXPECT_EQ(map->minPos(SCAN), QPoint(-5, 10));
  EXPECT_EQ(map->maxPos(SCAN), QPoint(30, 40));
  EXPECT_TRUE(map->isEdited(RyQMapData::POINT_DATA));

  // Adding nothing counts as success, unlike adding to a scan type that has no record.
  EXPECT_TRUE(map->addPoints(QPolygon(), SCAN));
  EXPECT_EQ(map->numPoints(SCAN), 4);
  EXPECT_FALSE(map->addPoints(polygon({{1, 1}}), "Unknown"));
}

TEST(RyQMapDataScanTest, AddingPointsToAPartlyLoadedScanDropsTheEmptyPlaces)
{
  // A file that declared more points than it held leaves empty places.
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.lock("test");
  map.setScanTypes({SCAN});
  // Four points are declared and one arrives. The later addition must follow directly after (7,
  // 7), with the count becoming 2: keeping the declared 4 would give 5 and put three empty places
  // between the points.
  map.setNumPoints(4, SCAN);
  map.appendScanPoint({7, 7}, SCAN);
  map.unlock("test");
  EXPECT_TRUE(map.addPoints(polygon({{8, 8}}), SCAN));
  EXPECT_EQ(storedPoints(&map), (std::vector<QPoint>{{7, 7}, {8, 8}}));
  expectCountsAgree(&map, 2);
}

TEST(RyQMapDataScanTest, AddingOnePointToAFullScanAddsItWithoutLosingCount)
{
  auto map = loadedMap({{1, 1}, {2, 2}});
  // The scan is full, two of two declared. appendScanPoint() would refuse another point here,
  // whereas addPoint() raises the count along with the storage, and the summary follows.
  map->addPoint({3, 3}, SCAN);
  EXPECT_EQ(storedPoints(map.get()), (std::vector<QPoint>{{1, 1}, {2, 2}, {3, 3}}));
  expectCountsAgree(map.get(), 3);
  EXPECT_EQ(map->numPoints(nullptr), 3);
  EXPECT_TRUE(map->isEdited(RyQMapData::POINT_DATA));
}

TEST(RyQMapDataScanTest, PointsThatWereFreedAreNotEdited)
{
  auto map = loadedMap({{1, 1}, {2, 2}}, 10);
  // Freeing drops the points but keeps what describes the scan: the count of 2 and the resolution
  // of 10. A count above zero therefore doesn't mean that points can be read.
  map->freePoints();
  EXPECT_TRUE(map->points(SCAN).isEmpty());
  EXPECT_EQ(map->numPoints(SCAN), 2);
  EXPECT_EQ(map->pointCount(SCAN), 0);
  EXPECT_EQ(map->resolution(SCAN), 10);

  RyQTestWarnings messages;
  // All the ways of editing are refused from here on. An accepted point would be the only one
  // stored and would break the match with the remembered count of 2.
  map->addPoint({3, 3}, SCAN);
  QPolygon removed = polygon({{1, 1}});
  EXPECT_FALSE(map->removePoints(removed, SCAN));
  EXPECT_FALSE(map->addPoints(polygon({{4, 4}}), SCAN));
  // 100 is coarser than the scan's 10 and would be a valid reduction, so the refusal comes from
  // the freed points and not from the resolution.
  EXPECT_FALSE(map->reducePoints(100, SCAN));
  map->lock("test");
  EXPECT_FALSE(map->appendScanPoint({5, 5}, SCAN));
  map->unlock("test");
  EXPECT_FALSE(map->isEdited(RyQMapData::POINT_DATA));
  EXPECT_EQ(map->numPoints(SCAN), 2);
  EXPECT_TRUE(map->points(SCAN).isEmpty());
}

TEST(RyQMapDataScanTest, ReductionRoundsEachCoordinateToTheGrid)
{
  struct Case
  {
    int resolution;
    int in;
    int out;
  };
  // A remainder of exactly half goes toward zero: 50 gives 0, 51 gives 100, and negative values
  // mirror this. On a grid of 5 the step outward comes at a remainder of 4, so 3 gives 0 and 8
  // gives 5. The int limits have remainders of 47 and 48 and must round inward without
  // overflowing; the lowest int is written as a difference because 2147483648 doesn't fit in an
  // int.
  const Case cases[] = {{100, 49, 0},  {100, 50, 0},     {100, -50, 0},  {100, 51, 100},
                        {100, 150, 100}, {100, 151, 200}, {100, -51, -100}, {5, -3, 0},
                        {5, 3, 0},     {5, 4, 5},        {5, 8, 5},      {2, 1, 0},
                        {100, 2147483647, 2147483600}, {100, -2147483647 - 1, -2147483600}};
  RyQMapData map(RyQNullableString(QString("a.map")));
  for (const Case &c : cases)
  {
    std::vector<QPoint> out;
    ASSERT_TRUE(map.reducePoints(c.resolution, std::vector<QPoint>{{c.in, c.in}}, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], QPoint(c.out, c.out)) << c.resolution << " " << c.in;
  }
  std::vector<QPoint> unchanged{{9, 9}};
  // A grid of 1 would leave whole-number coordinates as they are, so the call declines and doesn't
  // touch the output, which still holds (9, 9).
  EXPECT_FALSE(map.reducePoints(1, std::vector<QPoint>{{1, 1}}, unchanged));
  EXPECT_EQ(unchanged, (std::vector<QPoint>{{9, 9}}));
}

TEST(RyQMapDataScanTest, ReductionKeepsOnePointPerCellInAscendingOrder)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  QPolygon out;
  // (30, 5), (31, 2) and (28, 1) all land on (30, 0), and (-19, 39) joins (-20, 40). The three
  // cells that remain are ordered by x first and then by y.
  ASSERT_TRUE(map.reducePoints(
      10, polygon({{30, 5}, {-20, 40}, {31, 2}, {-20, -40}, {28, 1}, {-19, 39}}), out));
  EXPECT_EQ(std::vector<QPoint>(out.begin(), out.end()),
            (std::vector<QPoint>{{-20, -40}, {-20, 40}, {30, 0}}));
}

TEST(RyQMapDataScanTest, ReducingAScanReplacesItsPointsAndKeepsTheCountsTogether)
{
  auto map = loadedMap({{49, 0}, {50, 0}, {51, 0}}, 50);
  EXPECT_FALSE(map->reducePoints(1, SCAN));
  // The scan already has a resolution of 50, so the request is declined although 49 and 51 don't
  // lie on that grid.
  EXPECT_FALSE(map->reducePoints(50, SCAN));
  EXPECT_EQ(map->numPoints(SCAN), 3);

  // 49 and 50 both round to 0 and merge, 51 rounds to 100, which leaves two points. The scan takes
  // over the new resolution.
  EXPECT_TRUE(map->reducePoints(100, SCAN));
  EXPECT_EQ(storedPoints(map.get()), (std::vector<QPoint>{{0, 0}, {100, 0}}));
  EXPECT_EQ(map->resolution(SCAN), 100);
  expectCountsAgree(map.get(), 2);
  EXPECT_EQ(map->pointAt(1, SCAN), QPoint(100, 0));
  EXPECT_EQ(map->numPoints(nullptr), 2);
  EXPECT_TRUE(map->isEdited(RyQMapData::POINT_DATA));

  RyQTestWarnings messages;
  EXPECT_FALSE(map->reducePoints(-1, SCAN));
  EXPECT_EQ(messages.assertCount("resolution >= 0"), 1);
}

TEST(RyQMapDataScanTest, ReducingAScanWithoutResolutionToZeroChangesNothing)
{
  auto map = loadedMap({{1, 1}, {2, 2}});
  // Zero passes the check that a negative resolution fails, but it asks for no reduction. The
  // resolution must stay -1 and not become 0, and no edit is recorded.
  EXPECT_FALSE(map->reducePoints(0, SCAN));
  EXPECT_EQ(storedPoints(map.get()), (std::vector<QPoint>{{1, 1}, {2, 2}}));
  EXPECT_EQ(map->resolution(SCAN), -1);
  EXPECT_FALSE(map->isEdited(RyQMapData::POINT_DATA));
}

TEST(RyQMapDataScanTest, ChangePointsAnnouncesWhatChanged)
{
  struct Case
  {
    std::vector<QPoint> added;
    std::vector<QPoint> removed;
    bool isFreed;
    bool result;
    int bits;
  };
  // The expected bits add up: 1 when there are points to add, 2 when there are points to remove,
  // and 4 when the scan's points were freed. Adding and removing on a freed scan thus gives 1 + 2
  // + 4 = 7, and the signal is sent even though the result is false.
  const Case cases[] = {
      {{{8, 8}}, {}, false, true, 1},
      {{}, {{1, 1}}, false, true, 2},
      {{{8, 8}}, {{1, 1}}, false, true, 3},
      {{{8, 8}}, {{1, 1}}, true, false, 7},
      {{}, {{1, 1}}, true, false, 6},
  };
  for (const Case &c : cases)
  {
    auto map = loadedMap({{1, 1}, {2, 2}});
    if (c.isFreed)
      map->freePoints();
    QList<int> bits;
    // Connected after the load and the freeing, so that the list holds only what changePoints()
    // sends.
    QObject::connect(map.get(), &RyQMapData::pointsChanged, [&](int b) { bits.append(b); });
    QPolygon removed = polygon(c.removed);
    EXPECT_EQ(map->changePoints(polygon(c.added), removed, SCAN, true), c.result);
    runEvents();
    // Comparing with a list of one entry also checks that adding and removing together are
    // announced in a single signal.
    EXPECT_EQ(bits, QList<int>({c.bits}));
  }

  auto map = loadedMap({{1, 1}});
  QList<int> bits;
  QObject::connect(map.get(), &RyQMapData::pointsChanged, [&](int b) { bits.append(b); });
  QPolygon removed = polygon({{1, 1}});
  // Two ways to get no signal: an unknown scan type, where the call fails, and false as the last
  // argument, where the points are changed silently.
  EXPECT_FALSE(map->changePoints(QPolygon(), removed, "Unknown", true));
  EXPECT_TRUE(map->changePoints(QPolygon(), removed, SCAN, false));
  runEvents();
  EXPECT_TRUE(bits.isEmpty());
}

TEST(RyQMapDataScanTest, ScanTypeDisplaysFollowTheirScanTypeExactly)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // A null scan type has no display name. A named one without an entry is shown by its own name.
  EXPECT_TRUE(map.toScanTypeDisplay(nullptr).isNull());
  EXPECT_EQ(map.toScanTypeDisplay("Sonar"), QString("Sonar"));
  map.setScanTypeDisplay("Sonar", "Sonar ring");
  EXPECT_EQ(map.toScanTypeDisplay("Sonar"), QString("Sonar ring"));
  // The lookup respects letter case, unlike the one for scan records, so "sonar" doesn't find the
  // entry of "Sonar".
  EXPECT_EQ(map.toScanTypeDisplay("sonar"), QString("sonar"));
  // An empty and a null display name both drop the entry, after which the scan type's own name is
  // shown again.
  map.setScanTypeDisplay("Sonar", "");
  EXPECT_EQ(map.toScanTypeDisplay("Sonar"), QString("Sonar"));
  map.setScanTypeDisplay("Sonar", "Ring");
  map.setScanTypeDisplay("Sonar", nullptr);
  EXPECT_EQ(map.toScanTypeDisplay("Sonar"), QString("Sonar"));

  // A named scan type's data lines are shown with its display name.
  map.setScanTypeDisplay("Laser2", "Second laser");
  map.lock("test");
  map.setScanTypes({"Laser1", "Laser2"});
  map.unlock("test");
  EXPECT_EQ(map.getPrototypeMgr()->toDisplay("Laser2_DataLine"), QString("Second laser Line"));
}
