#ifndef KWESCHEDULEDROUTES_H
#define KWESCHEDULEDROUTES_H

// Map header lines for the tests of renames and cuts of routes: schedules
// among the map's features, two routes of one goal each ("Patrol Two" of
// G1, "Rounds" of G2), and a saved schedule "Weekend" that uses "Patrol
// Two" (so that cutting that route asks first).  The goal task "goto"
// must be among the map's robot tasks.

#include <QByteArray>

/// The robot's goal task "goto", with its goal parameter.
inline QByteArray kweGoalTaskLines()
{
  return "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
         "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" "
         "\"Priority=Important\" \"Desc=The goal\"\n";
}

inline QByteArray kweScheduledRouteLines()
{
  return "MetaInfo: Feature \"Name=Schedules\"\n"
         "RouteInfo: Route \"Patrol Two\"\n"
         "RouteInfo: GoalTask \"goto\" \"G1\"\n"
         "RouteInfo: Route \"Rounds\"\n"
         "RouteInfo: GoalTask \"goto\" \"G2\"\n"
         "SchedInfo: Saved \"Weekend\"\n"
         "SchedInfo: Route \"Patrol Two\" 08:30 60\n";
}

#endif // KWESCHEDULEDROUTES_H
