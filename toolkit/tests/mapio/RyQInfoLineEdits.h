#ifndef RYQINFOLINEEDITS_H
#define RYQINFOLINEEDITS_H

// Edits of a read map's tasks, routes, schedules and meta info as a user
// makes them, and a fixture that reads a map, makes them and saves it: the
// tables of what a save keeps of the lines nobody edited.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "RyQHasSchedTime.h"
#include "RyQMapData.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace RyQInfoLineTest {

using Edit = std::function<void(RyQMapData *)>;

inline RyQTaskData *task(RyQMapData *map, int list, const char *name)
{
  RyQTaskListData *tasks = map->taskList(list);
  return tasks != nullptr ? tasks->findTask(name) : nullptr;
}

/// The step of a route (or the item of a schedule) at index.
inline RyQTaskData *step(RyQMapData *map, int list, const char *owner, int index)
{
  RyQTaskData *parent = task(map, list, owner);
  RyQTaskListData *steps = parent != nullptr ? parent->taskList(0) : nullptr;
  return steps != nullptr ? steps->task(index) : nullptr;
}

inline void setFirstText(RyQTaskData *task, const std::string &text)
{
  ASSERT_NE(nullptr, task);
  task->params()->front().setString(text.c_str());
  task->paramsChanged(false);
}

inline Edit description(int list, const char *name, std::string text)
{
  return [list, name, text](RyQMapData *map) {
    RyQTaskData *definition = task(map, list, name);
    ASSERT_NE(nullptr, definition);
    definition->setDescription(QString::fromStdString(text));
    map->setEdited(list == RyQMapData::MASTER_TASK_LIST ? RyQMapData::TASK_INFO_DATA
                                                        : RyQMapData::SCHED_TASK_INFO_DATA,
                   true);
  };
}

inline Edit stepText(const char *route, int index, std::string text)
{
  return [route, index, text](RyQMapData *map) {
    setFirstText(step(map, RyQMapData::ROUTE_LIST, route, index), text);
    map->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
  };
}

/// The duration of the item at index of the saved schedule "Weekend".
inline Edit itemDuration(int index, int minutes)
{
  return [index, minutes](RyQMapData *map) {
    auto *item = dynamic_cast<RyQHasSchedTime *>(
      step(map, RyQMapData::SAVED_SCHEDULE_LIST, "Weekend", index));
    ASSERT_NE(nullptr, item);
    item->setDuration(minutes);
    map->setEdited(RyQMapData::SCHED_INFO_DATA, true);
  };
}

inline Edit rotation(double degrees)
{
  return [degrees](RyQMapData *map) {
    map->setDefaultRotation(degrees);
    map->setEdited(RyQMapData::META_INFO_DATA, true);
  };
}

/// The feature added to the map's meta info, or taken from it.
inline Edit feature(const char *name, bool isAdded = true)
{
  return [name, isAdded](RyQMapData *map) {
    if (isAdded)
      map->addSupportedFeature(name);
    else
      map->removeSupportedFeature(name);
    map->setEdited(RyQMapData::META_INFO_DATA, true);
  };
}

/// The text with the first line equal to from (whole) replaced by to.
inline std::string replaced(const std::string &text, const std::string &from,
                            const std::string &to)
{
  std::string result = text;
  const size_t at = ("\n" + result).find("\n" + from + "\n");
  if (at != std::string::npos)
    result.replace(at, from.size(), to);
  return result;
}

inline bool hasLine(const std::string &text, const std::string &line)
{
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

class InfoLinesFixture : public RyQSectionTest::SectionFixture
{
protected:
  explicit InfoLinesFixture(int firstRobotId) : myRobotId(firstRobotId) {}

  /// Loads the text, makes the edits, saves (over the file, or under
  /// another name) and answers what the save wrote; empty when the save
  /// failed (its text in failure).  The map's report of the lines it
  /// could not read goes into report.
  std::string saved(const std::string &text, const std::vector<Edit> &edits, bool isSaveAs,
                    QString *failure = nullptr, QStringList *report = nullptr)
  {
    const std::string path = myScratch.path("in" + std::to_string(++myRobotId) + ".map");
    const std::string out = isSaveAs ? myScratch.path("out.map") : path;
    if (!RyQMapioTest::writeText(path, text))
      return std::string();
    RyQMapioTest::LoadedMap loaded(path, myRobotId);
    if (!loaded.waitRead())
      return std::string();
    if (report != nullptr)
      *report = loaded.producer()->loadErrorLines();
    for (const Edit &edit : edits)
      edit(loaded.mapData());
    const int count = loaded.outcome().saveCount;
    if (isSaveAs)
      loaded.mapData()->saveAs(QString::fromStdString(out), "", "");
    else
      loaded.mapData()->save();
    if (!loaded.waitSave(count + 1) || !loaded.outcome().saveOk)
    {
      if (failure != nullptr)
        *failure = loaded.outcome().saveText;
      return std::string();
    }
    myLastSaved = out;
    return RyQMapioTest::readText(out);
  }

  int myRobotId;
  std::string myLastSaved;
};

} // namespace RyQInfoLineTest

#endif // RYQINFOLINEEDITS_H
