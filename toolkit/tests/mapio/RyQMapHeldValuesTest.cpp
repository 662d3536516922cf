// The parameter values of map objects ("RedavUzov: Params" lines) that the
// map cannot give to an object: values of an object whose line or type
// could not be made, of an object whose type's parameter line could not be
// read, values naming no object, more values than the object's parameters,
// and a value a parameter refuses.  Each such line is named when the map
// opens, counted among the lines a save asks about, and written back as it
// was read; an object takes a line's values all or none.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "RyConfigArg.h"
#include "RyQCoordDataSubject.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapioTestSupport.h"
#include "RyQPoseData.h"
#include "RyQSectionTestMaps.h"
#include "RyQTestWarnings.h"

using namespace RyQMapioTest;

namespace {

/// The lines of the file, as bytes.
QList<QByteArray> fileLines(const std::string &path)
{
  return QByteArray::fromStdString(readText(path)).split('\n');
}

/// The file's RedavUzov lines.
QList<QByteArray> valueLines(const std::string &path)
{
  QList<QByteArray> lines;
  for (const QByteArray &line : fileLines(path))
    if (line.startsWith("RedavUzov:"))
      lines.append(line);
  return lines;
}

QStringList problemsIn(const RyQTestWarnings &log)
{
  QStringList result;
  for (const QString &warning : log.warnings())
    if (warning.startsWith("ASSERT") || warning.contains("runtime error"))
      result.append(warning);
  return result;
}

/// The parameter of the object, or null.
const RyConfigArg *paramOf(RyQMapData *data, const char *object, const char *name)
{
  RyQCoordDataSubject *subject = data->findObject(object, true);
  if ((subject == nullptr) || (subject->params() == nullptr))
    return nullptr;
  for (const RyConfigArg &param : *subject->params())
    if (std::string(param.getName()) == name)
      return &param;
  return nullptr;
}

const std::string BEACON = "MapInfo: LocationType Name=Beacon\n"
                           "MapInfo: ArgDesc \"Name=Speed\" \"Parent=Beacon\" \"Type=int\" "
                           "\"Priority=Normal\" \"Desc=How fast\" \"Value=5\"\n";
const std::string TAG = "MapInfo: LocationType Name=Tag IsData=1\n"
                        "MapInfo: ArgDesc Name=Zone Parent=Tag Type=string Priority=Normal "
                        "Value=none\n"
                        "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Normal Value=1\n";

struct IntValue
{
  const char *object;
  const char *param;
  int value;
};

struct Case
{
  const char *what;
  std::string body;
  /// Lines the map keeps without using them, as they stand in the source;
  /// each is in every saved file so.
  std::vector<std::string> held;
  /// Values the objects show after the load.
  std::vector<IntValue> values;
  /// A part of the word on the refused values at opening.
  const char *reason;
};

/// The sections' readers and writers registered, as the editor has them.
class RyQMapHeldValuesTest : public RyQSectionTest::SectionFixture
{
};

} // namespace

TEST_F(RyQMapHeldValuesTest, ValuesNoObjectCanTakeAreToldOfAndWrittenBackAsRead)
{
  const std::string longText(5000, 'w');
  const std::vector<Case> cases = {
      {"values of objects whose type could not be made",
       BEACON +
           "MapInfo: LocationType Label=NoName\n"
           "MapInfo: LocationType Name=SPOT\n"
           "MapInfo: LocationType Name=Spot\n"
           "Vizev: Beacon 1000 1000 0.000000 \"\" ICON \"B1\"\n"
           "Vizev: Spot 2000 1000 0.000000 \"\" ICON \"SP2\"\n"
           "Vizev: NoName 3000 1000 0.000000 \"\" ICON \"NN1\"\n"
           "RedavUzov: Params \"B1\" 300\n"
           "RedavUzov: Params \"SP2\" 7\n"
           "RedavUzov: Params \"NN1\" 9\n",
       {"MapInfo: LocationType Label=NoName", "MapInfo: LocationType Name=Spot",
        "Vizev: Spot 2000 1000 0.000000 \"\" ICON \"SP2\"",
        "Vizev: NoName 3000 1000 0.000000 \"\" ICON \"NN1\"", "RedavUzov: Params \"SP2\" 7",
        "RedavUzov: Params \"NN1\" 9"},
       {{"B1", "Speed", 300}},
       "The map has no object SP2"},
      {"values of a good object whose type's parameter line could not be read",
       "MapInfo: LocationType Name=Beacon\n"
       "MapInfo: ArgDesc \"Name=Speed\" \"Parent=Beacon\" \"Type=int\" \"Value=5\"\n"
       "Vizev: Beacon 1000 1000 0.000000 \"\" ICON \"B1\"\n"
       "RedavUzov: Params \"B1\" 300\n",
       {"MapInfo: ArgDesc \"Name=Speed\" \"Parent=Beacon\" \"Type=int\" \"Value=5\"",
        "RedavUzov: Params \"B1\" 300"},
       {},
       "B1 has 0 parameters, the line gives 1 values"},
      {"a parameter line of a type no line made",
       "MapInfo: LocationType Label=NoName\n"
       "MapInfo: ArgDesc Name=Speed Parent=NoName Type=int Priority=Normal Value=5\n",
       {"MapInfo: LocationType Label=NoName",
        "MapInfo: ArgDesc Name=Speed Parent=NoName Type=int Priority=Normal Value=5"},
       {},
       nullptr},
      {"values naming no object",
       BEACON + "Vizev: Beacon 1000 1000 0.000000 \"\" ICON \"B1\"\n"
                "RedavUzov: Params \"Ghost\" 12\n"
                "RedavUzov: Params \"B1\" 300\n",
       {"RedavUzov: Params \"Ghost\" 12"},
       {{"B1", "Speed", 300}},
       "The map has no object Ghost"},
      {"more values than the object has parameters",
       BEACON + "Vizev: Beacon 1000 1000 0.000000 \"\" ICON \"B1\"\n"
                "RedavUzov: Params \"B1\" 300 7\n",
       {"RedavUzov: Params \"B1\" 300 7"},
       {{"B1", "Speed", 5}},
       "B1 has 1 parameters, the line gives 2 values"},
      {"a value its parameter refuses: none of the line's values is taken",
       TAG + "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"
             "Vizev: Tag 2000 1000 0.000000 \"\" ICON \"T3\"\n"
             "RedavUzov: Params \"T2\" \"north\" high\n"
             "RedavUzov: Params \"T3\" \"south\" 42\n",
       {"RedavUzov: Params \"T2\" \"north\" high"},
       {{"T2", "Level", 1}, {"T3", "Level", 42}},
       "its parameter Level cannot take the value high"},
      {"texts: letters outside ASCII, quotes, blanks, a long value, no name",
       "RedavUzov: Params \"G\xc3\xa4st\" \"w\xc3\xb6rt\" 1\n"
       "RedavUzov: Params \"Q 1\" \"say \\\"hi\\\"\"\n"
       "RedavUzov: Params \"Long\" \"" +
           longText +
           "\"\n"
           "RedavUzov: Params\n",
       {"RedavUzov: Params \"G\xc3\xa4st\" \"w\xc3\xb6rt\" 1",
        "RedavUzov: Params \"Q 1\" \"say \\\"hi\\\"\"",
        "RedavUzov: Params \"Long\" \"" + longText + "\"", "RedavUzov: Params"},
       {},
       "names no object"},
  };
  int robotId = 9800;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyQTestWarnings log;
    ScratchDir scratch;
    const std::string source = scratch.path("source.map");
    ASSERT_TRUE(writeText(source, twoPointMapText(c.body)));
    const std::string first = scratch.path("first.map");
    {
      LoadedMap loaded(source, ++robotId);
      ASSERT_TRUE(loaded.waitRead());
      EXPECT_EQ(static_cast<int>(c.held.size()), loaded.producer()->heldLineCount());
      const QString errors = loaded.producer()->loadErrorLines().join("\n");
      // The box lists object lines without their section's keyword, as the
      // file holds them: its UTF-8 letters as those letters.
      for (std::string line : c.held)
      {
        if (line.rfind("Vizev: ", 0) == 0)
          line = line.substr(7);
        EXPECT_TRUE(errors.contains(QString::fromUtf8(line.substr(0, 200).c_str())))
            << line.substr(0, 200) << "\n" << errors.left(3000).toStdString();
      }
      if (c.reason != nullptr)
      {
        EXPECT_TRUE(errors.contains(c.reason)) << errors.left(3000).toStdString();
      }
      for (const IntValue &value : c.values)
      {
        const RyConfigArg *param = paramOf(loaded.mapData(), value.object, value.param);
        ASSERT_NE(nullptr, param) << value.object << " " << value.param;
        EXPECT_EQ(value.value, param->getInt()) << value.object << " " << value.param;
      }
      ASSERT_TRUE(loaded.saveAs(first));
    }
    const QList<QByteArray> firstLines = fileLines(first);
    for (const std::string &line : c.held)
      EXPECT_TRUE(firstLines.contains(QByteArray::fromStdString(line)))
          << line.substr(0, 200) << "\n" << readText(first).substr(0, 3000);

    // Opened again, the saved map holds the same lines it cannot use, and
    // saved again with every section written anew it stays as it is, byte
    // for byte.
    const std::string second = scratch.path("second.map");
    {
      LoadedMap again(first, ++robotId);
      ASSERT_TRUE(again.waitRead());
      EXPECT_EQ(static_cast<int>(c.held.size()), again.producer()->heldLineCount());
      for (const IntValue &value : c.values)
      {
        const RyConfigArg *param = paramOf(again.mapData(), value.object, value.param);
        ASSERT_NE(nullptr, param) << value.object << " " << value.param;
        EXPECT_EQ(value.value, param->getInt()) << value.object << " " << value.param;
      }
      again.mapData()->setEdited(RyQMapData::MAP_INFO_DATA, true);
      again.mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
      again.mapData()->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
      ASSERT_TRUE(again.saveAs(second));
    }
    EXPECT_EQ(readText(first), readText(second));
    EXPECT_EQ(QStringList(), problemsIn(log));
  }
}

// The object whose line of values was refused keeps its default values and
// is shown with them.  Setting its values has its own line written in place
// of the refused one; setting them back to what the load left has the
// refused line back.  Deleted or renamed, the object leaves the line in the
// file as it was read.
TEST_F(RyQMapHeldValuesTest, ValuesSetSinceTheLoadReplaceTheLineThatWasKept)
{
  RyQTestWarnings log;
  ScratchDir scratch;
  const std::string source = scratch.path("source.map");
  const QByteArray kept = "RedavUzov: Params \"T2\" \"north\" high";
  ASSERT_TRUE(writeText(source, twoPointMapText(TAG + "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n" +
                                        kept.toStdString() + "\n")));
  LoadedMap loaded(source, 9900);
  ASSERT_TRUE(loaded.waitRead());
  RyQMapData *data = loaded.mapData();
  RyQCoordDataSubject *object = data->findObject("T2", true);
  ASSERT_NE(nullptr, object);
  auto setLevel = [&](int level) {
    object->lock();
    for (RyConfigArg &param : *object->params())
      if (std::string(param.getName()) == "Level")
        param.setInt(level);
    object->unlock();
    object->paramsChanged(true);
    data->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
  };
  struct Step
  {
    const char *what;
    std::function<void()> change;
    QList<QByteArray> lines;
  };
  const std::vector<Step> steps = {
      {"nothing changed", [] {}, {kept}},
      {"the level set", [&] { setLevel(7); }, {"RedavUzov: Params \"T2\" \"none\" 7"}},
      {"the level set back", [&] { setLevel(1); }, {kept}},
      {"renamed",
       [&] {
         object->setMapObjectName("T9");
         data->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
       },
       {kept, "RedavUzov: Params \"T9\" \"none\" 1"}},
      {"deleted",
       [&] {
         ASSERT_TRUE(data->takeObject(object, false));
         delete object;
         data->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
       },
       {kept}},
  };
  int count = 0;
  for (const Step &step : steps)
  {
    SCOPED_TRACE(step.what);
    step.change();
    const std::string saved = scratch.path("saved" + std::to_string(++count) + ".map");
    ASSERT_TRUE(loaded.saveAs(saved));
    EXPECT_EQ(step.lines, valueLines(saved));
    EXPECT_EQ(1, loaded.producer()->heldLineCount());
  }
  EXPECT_EQ(QStringList(), problemsIn(log));
}

// A kept line of values and an object whose name it reaches (names match
// without case, as a reader matches them): the object added, renamed to
// that name, or read with a line of its own.  After a save and a reopen
// the object has the values it had when saved; a reader gives an object
// the values of the last line naming it, so the kept line is written
// before the object's own, and it is still kept, and told of, at the
// reopen; saved again, the file stays as it is.
TEST_F(RyQMapHeldValuesTest, AKeptLineWhoseNameAnObjectReachesLeavesTheObjectItsValues)
{
  struct Change
  {
    const char *what;
    std::string body;
    /// What the user does after the load (may be nothing).
    std::function<void(RyQMapData *)> change;
    /// The values lines of the saved file, in order.
    QList<QByteArray> lines;
    /// Values the objects show at the reopen.
    std::vector<IntValue> values;
    /// Lines kept at the reopen, and a part of the word on them.
    int heldCount;
    const char *reason;
  };
  auto addBeacon = [](const char *name, int speed) {
    return [name, speed](RyQMapData *data) {
      RyQCoordDataSubject *prototype = data->getPrototypeMgr()->subjectPrototype("Beacon");
      ASSERT_NE(nullptr, prototype);
      auto *beacon = qobject_cast<RyQPoseData *>(prototype->clone());
      ASSERT_NE(nullptr, beacon);
      beacon->setMapObjectName(name);
      beacon->setPosition(4000, 4000);
      beacon->setType("Beacon");
      ASSERT_NE(nullptr, beacon->params());
      for (RyConfigArg &param : *beacon->params())
        param.setInt(speed);
      ASSERT_TRUE(data->addObject("Beacon", beacon, true, true));
      data->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
      data->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
    };
  };
  const std::string b1 = "Vizev: Beacon 1000 1000 0.000000 \"\" ICON \"B1\"\n";
  const std::vector<Change> changes = {
      {"an object added whose name is the kept line's but for case",
       BEACON + "RedavUzov: Params \"ghost\" 12\n", addBeacon("Ghost", 5),
       {"RedavUzov: Params \"ghost\" 12", "RedavUzov: Params \"Ghost\" 5"},
       {{"Ghost", "Speed", 5}},
       1,
       "A later line gives Ghost its values"},
      {"an object added of the kept line's very name, its values set",
       BEACON + "RedavUzov: Params \"Ghost\" 12\n", addBeacon("Ghost", 7),
       {"RedavUzov: Params \"Ghost\" 12", "RedavUzov: Params \"Ghost\" 7"},
       {{"Ghost", "Speed", 7}},
       1,
       "A later line gives Ghost its values"},
      {"an object renamed to the kept line's name in other letters",
       BEACON + b1 + "RedavUzov: Params \"B1\" 300\nRedavUzov: Params \"ghost\" 12\n",
       [](RyQMapData *data) {
         RyQCoordDataSubject *object = data->findObject("B1", true);
         ASSERT_NE(nullptr, object);
         object->setMapObjectName("GHOST");
         data->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
       },
       {"RedavUzov: Params \"ghost\" 12", "RedavUzov: Params \"GHOST\" 300"},
       {{"GHOST", "Speed", 300}},
       1,
       "A later line gives GHOST its values"},
      {"a file whose object has two lines: the later one gives the values, as to a robot",
       BEACON + "Vizev: Beacon 1000 1000 0.000000 \"\" ICON \"Ghost\"\n"
                "RedavUzov: Params \"Ghost\" 5\nRedavUzov: Params \"ghost\" 12\n",
       [](RyQMapData *) {},
       {"RedavUzov: Params \"Ghost\" 5", "RedavUzov: Params \"ghost\" 12"},
       {{"Ghost", "Speed", 12}},
       1,
       "A later line gives Ghost its values"},
      {"a line its object refuses beside the line it takes",
       TAG + "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"
             "RedavUzov: Params \"T2\" \"north\" 7\n"
             "RedavUzov: Params \"t2\" \"south\" high\n",
       [](RyQMapData *) {},
       {"RedavUzov: Params \"t2\" \"south\" high", "RedavUzov: Params \"T2\" \"north\" 7"},
       {{"T2", "Level", 7}},
       1,
       "it takes those of another line"},
  };
  int robotId = 9950;
  for (const Change &c : changes)
  {
    SCOPED_TRACE(c.what);
    RyQTestWarnings log;
    ScratchDir scratch;
    const std::string source = scratch.path("source.map");
    ASSERT_TRUE(writeText(source, twoPointMapText(c.body)));
    const std::string first = scratch.path("first.map");
    {
      LoadedMap loaded(source, ++robotId);
      ASSERT_TRUE(loaded.waitRead());
      c.change(loaded.mapData());
      ASSERT_TRUE(loaded.saveAs(first));
    }
    EXPECT_EQ(QByteArrayList(c.lines).join('\n').toStdString(),
              QByteArrayList(valueLines(first)).join('\n').toStdString());
    const std::string second = scratch.path("second.map");
    {
      LoadedMap again(first, ++robotId);
      ASSERT_TRUE(again.waitRead());
      for (const IntValue &value : c.values)
      {
        const RyConfigArg *param = paramOf(again.mapData(), value.object, value.param);
        ASSERT_NE(nullptr, param) << value.object << " " << value.param;
        EXPECT_EQ(value.value, param->getInt()) << value.object << " " << value.param;
      }
      EXPECT_EQ(c.heldCount, again.producer()->heldLineCount());
      const QString errors = again.producer()->loadErrorLines().join("\n");
      EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
      again.mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
      again.mapData()->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
      ASSERT_TRUE(again.saveAs(second));
    }
    EXPECT_EQ(readText(first), readText(second));
    EXPECT_EQ(QStringList(), problemsIn(log));
  }
}
