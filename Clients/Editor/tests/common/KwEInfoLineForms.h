#ifndef KWEINFOLINEFORMS_H
#define KWEINFOLINEFORMS_H

// Info lines of a map made elsewhere, one or two of every section, each in
// a form of its own that the editor does not write (keys the editor does
// not use, unquoted words, leading zeros, a time without its zero, blanks
// and tabs): a save writes each back as it stands while nobody edits it.
// The map they go in holds a route "Patrol" and a goal-like object "P1" of
// the kind Pickup, whose values one of them gives.

#include <QByteArray>
#include <QList>

inline QList<QByteArray> kweInfoLinesInFormsOfTheirOwn()
{
  return {
    "MapInfo: SectorType \"Name=Slow\" \"Foo=bar\"",
    "MapInfo: GoalType Name=Pickup",
    "MapInfo: ArgDesc Name=Speed Parent=Pickup Type=int Priority=Normal Value=0300",
    "RedavUzov: Params P1 0300",
    "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=x\" \"Extra=7\"",
    "TaskInfo: ArgDesc \"Name=Text\" \"Parent=Speak\" \"Type=string\" \"Priority=Important\" "
    "\"Desc=\" \"Value=hi\"",
    "RouteInfo: Route Patrol",
    "RouteInfo:\tTask  \"Speak\"\t\"hello\"",
    "SchedInfo: Saved Weekend",
    "SchedInfo: Route \"Patrol\" 8:30 60",
    "MetaInfo: Rotation \"Value=0\" \"Other=1\"",
    "_MapInfo: SectorType Name=Old  Foo=1",
  };
}

#endif // KWEINFOLINEFORMS_H
