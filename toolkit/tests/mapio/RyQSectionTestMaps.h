#ifndef RYQSECTIONTESTMAPS_H
#define RYQSECTIONTESTMAPS_H

// Small map files with task definitions, goals and routes, loaded through
// the file producer with the info-section factories registered.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RyQInfoSectionFactories.h"
#include "RyQMapioTestSupport.h"
#include "RyQRouteInfo.h"

namespace RyQSectionTest {

/// Goals G1 and G2; tasks Wait (one int, most important), Say (string,
/// double, bool) and the goal task goto; macro Inspect; routes Patrol and
/// Quick.
inline std::string basicMap(const std::string &extraRouteInfo = "",
                            const std::string &extraSections = "")
{
  return std::string(
             "2D-Map\n"
             "MinPos: 0 0\n"
             "MaxPos: 1000 1000\n"
             "NumPoints: 1\n"
             "MapInfo: GoalType Name=Goal\n"
             "Vizev: Goal 100 200 45.000000 \"\" ICON \"G1\"\n"
             "Vizev: Goal 300 400 0.000000 \"\" ICON \"G2\"\n"
             "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
             "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" "
             "\"Priority=Important\" \"Desc=The goal\"\n"
             "TaskInfo: TaskDesc \"Name=Say\" \"Desc=Speak\"\n"
             "TaskInfo: ArgDesc \"Name=Text\" \"Parent=Say\" \"Type=string\" "
             "\"Priority=Normal\" \"Desc=\" \"Value=hello\"\n"
             "TaskInfo: ArgDesc \"Name=Volume\" \"Parent=Say\" \"Type=double\" "
             "\"Priority=Detailed\" \"Desc=\" \"Value=0.5\"\n"
             "TaskInfo: ArgDesc \"Name=Loud\" \"Parent=Say\" \"Type=bool\" \"Priority=Normal\" "
             "\"Desc=\" \"Value=false\"\n"
             "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
             "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
             "\"Priority=Important\" \"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n"
             "RouteInfo: GoalBefore \"G1\"\n"
             "RouteInfo: Task \"Wait\" 5\n"
             "RouteInfo: Macro \"Inspect\"\n"
             "RouteInfo: Task \"Say\" \"look\"\n"
             "RouteInfo: Route \"Patrol\"\n"
             "RouteInfo: GoalTask \"goto\" \"G1\"\n"
             "RouteInfo: _goalBefore \"G1\"\n"
             "RouteInfo: _goto \"G1\"\n"
             "RouteInfo: Task \"Wait\" 7\n"
             "RouteInfo: Route \"Quick\"\n") +
         extraRouteInfo + extraSections + "DATA\n10 10\n";
}

/// Registers the section factories for the test and removes them after.
class SectionFixture : public ::testing::Test
{
protected:
  void SetUp() override { RyQInfoSectionFactories::registerAll(); }
  void TearDown() override
  {
    RyQInfoSectionFactories::unregisterAll();
    RyQRouteInfo::clearCurrent();
  }

  /// Writes the text to a scratch file and loads it; null when the load
  /// did not finish.
  std::unique_ptr<RyQMapioTest::LoadedMap> load(const std::string &text, int robotId)
  {
    const std::string path = myScratch.path("map" + std::to_string(robotId) + ".map");
    if (!RyQMapioTest::writeText(path, text))
      return nullptr;
    std::unique_ptr<RyQMapioTest::LoadedMap> loaded(new RyQMapioTest::LoadedMap(path, robotId));
    if (!loaded->waitRead())
      return nullptr;
    return loaded;
  }

  RyQMapioTest::ScratchDir myScratch;
};

} // namespace RyQSectionTest

#endif // RYQSECTIONTESTMAPS_H
