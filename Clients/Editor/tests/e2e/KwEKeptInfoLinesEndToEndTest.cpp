// A map made elsewhere whose info lines take forms of their own (keys and
// words the editor does not use, unquoted words, leading zeros, a time
// without its zero, more words than a robot reads, blanks and tabs),
// edited with real X input: a goal dragged and File > Save, the first save,
// which writes every section; then the map turned and its rotation saved
// as the map's own (an edit of a meta info line) and File > Save again.
// Each info line nobody edited is the file's line byte for byte, the edited
// one keeps the key the editor does not use, the lines the editor makes
// nothing of stay in their places, and a robot reads every save as it read
// the file.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "KwEEndToEnd.h"
#include "KwEInfoLineForms.h"
#include "RyArgumentBuilder.h"
#include "RyMapSimple.h"

namespace
{

QByteArray words(int count)
{
  QByteArray text;
  for (int i = 0; i < count; ++i)
    text += (i > 0 ? " w" : "w") + QByteArray::number(i);
  return text;
}

/// The goal the test drags, and the info lines of the map, one per form.
const QByteArray GOAL_LINE = "Vizev: Goal 3000 3000 0.000000 \"\" ICON \"G1\"";
const QByteArray ROTATION_LINE = "MetaInfo: Rotation \"Value=0\" \"Other=1\"";

QList<QByteArray> infoLines()
{
  QList<QByteArray> lines = kweInfoLinesInFormsOfTheirOwn();
  lines += {"TaskInfo: TaskDesc \"Name=Wait\" \"Desc=" + words(600) + "\"",
            "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
            "\"Priority=Important\" \"Desc=\" \"Value=010\"",
            "TaskInfo: TaskDesc Name=Beep", "RouteInfo: Task \"Wait\" 010"};
  // Lines the editor makes nothing of, but a robot may: a step of a
  // keyword it does not know, a feature's second line, a list kind it no
  // longer writes (last: the lines after it would be that list's).
  lines += {"RouteInfo: Teleport \"Roof\" 3", "MetaInfo: Feature \"Name=foo\"",
            "MetaInfo: Feature \"Name=Foo\"", "RouteInfo: OldTasks \"G1\""};
  return lines;
}

QByteArray mapLines()
{
  QByteArray lines = GOAL_LINE + "\n" +
                     "Vizev: Slow 0 0 0.000000 \"\" ICON \"S1\" 8000 8000 9000 9000\n"
                     "Vizev: Pickup 6000 6000 0.000000 \"\" ICON \"P1\"\n";
  for (const QByteArray &line : infoLines())
    lines += line + "\n";
  return lines;
}

/// The info lines of the file as a robot reads them: the words of each.
std::vector<std::string> robotRead(RyMapSimple *map)
{
  std::vector<std::string> read;
  for (const char *section : {"MapInfo:", "TaskInfo:", "RouteInfo:", "SchedInfo:", "MetaInfo:",
                              "RedavUzov:"})
  {
    const std::list<RyArgumentBuilder *> *lines = map->getInfo(section);
    if (lines != nullptr)
      for (const RyArgumentBuilder *line : *lines)
        read.push_back(std::string(section) + " " + std::to_string(line->getCount()) + " " +
                       line->getFullString());
  }
  std::sort(read.begin(), read.end());
  return read;
}

/// What a first save adds to a map made elsewhere, as a robot reads it:
/// the built-in goal and dock kinds, the feature, the every-goal lists and
/// the days' schedules.
std::vector<std::string> firstSaveLines()
{
  std::vector<std::string> lines = {
    "MapInfo: 5 DockType \"Name=Dock\" \"Label=Dock\" \"NameRequired=1\" \"Heading=Required\"",
    "MapInfo: 5 GoalType \"Name=Goal\" \"Label=Goal\" \"NameRequired=1\" \"Color2=0x008080\"",
    "MetaInfo: 2 Feature \"Name=changeprocessing\"",
    "RouteInfo: 2 EveryBefore \"_everyBefore\"",
    "RouteInfo: 2 EveryAfter \"_everyAfter\""};
  for (const char *day :
       {"_Monday", "_Tuesday", "_Wednesday", "_Thursday", "_Friday", "_Saturday", "_Sunday"})
    lines.push_back(std::string("SchedInfo: 2 Current \"") + day + "\"");
  return lines;
}

} // namespace

class KwEKeptInfoLinesEndToEndTest : public KwEEndToEndTest
{
};

TEST_F(KwEKeptInfoLinesEndToEndTest, LinesNobodyEditedAreSavedAsTheFileHeldThemOnEveryRoad)
{
  const QString path = writeFile("elsewhere.map", roomMapText(12000, 200, mapLines()));
  const QString original = writeFile("original.map", roomMapText(12000, 200, mapLines()));
  std::unique_ptr<RyMapSimple> asRead = readMap(original);
  ASSERT_TRUE(asRead);
  const std::vector<std::string> robotLines = robotRead(asRead.get());

  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());

  // A goal dragged; the first save writes every section.
  ASSERT_TRUE(dragOnMap(QPointF(3000, 3000), QPointF(4000, 3500)));
  ASSERT_TRUE(waitForSteps(1, 0, &now));
  ASSERT_TRUE(saveFile());
  const QStringList first = fileLines(path, "");
  for (const QByteArray &line : infoLines())
    EXPECT_TRUE(first.contains(QString::fromLatin1(line))) << line.left(120).constData();
  // The step the editor does not know stays in Patrol, after Wait.
  const int wait = first.indexOf("RouteInfo: Task \"Wait\" 010");
  ASSERT_GE(wait, 0);
  EXPECT_EQ(first.value(wait + 1), "RouteInfo: Teleport \"Roof\" 3");
  EXPECT_TRUE(first.contains("MetaInfo: Feature \"Name=changeprocessing\""));
  EXPECT_FALSE(first.contains(QString::fromLatin1(GOAL_LINE))) << "the goal was moved";
  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  std::vector<std::string> expected = robotLines;
  for (const std::string &line : firstSaveLines())
    expected.push_back(line);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(robotRead(saved.get()), expected);

  // The map turned a quarter and its rotation saved as the map's own: the
  // rotation's line changes, keeping its key, and no other line.
  ASSERT_TRUE(activateEditor());
  const QTransform before = state().transform;
  ASSERT_TRUE(pressButton("Rotate &Left"));
  ASSERT_TRUE(
    waitForState([&before](const KwEEditorState &s) { return s.transform != before; }, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+m"}));
  ASSERT_TRUE(keys({"r"}));
  ASSERT_TRUE(keys({"Up", "Return"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.undoText == "Set rotation of map"; }, &now));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(2000).toStdString();

  const QStringList second = fileLines(path, "");
  QString rotation;
  for (const QString &line : second)
    if (line.startsWith("MetaInfo: Rotation"))
      rotation = line;
  const QRegularExpression turned("^MetaInfo: Rotation \"Value=(-?90|270)\" \"Other=1\"$");
  EXPECT_TRUE(turned.match(rotation).hasMatch()) << rotation.toStdString();
  for (const QByteArray &line : infoLines())
    if (line != ROTATION_LINE)
    {
      EXPECT_TRUE(second.contains(QString::fromLatin1(line))) << line.left(120).constData();
    }
  saved = readMap(path);
  ASSERT_TRUE(saved);
  const auto unturned =
    std::find(expected.begin(), expected.end(), "MetaInfo: 3 Rotation \"Value=0\" \"Other=1\"");
  ASSERT_NE(unturned, expected.end());
  *unturned = "MetaInfo: 3 " + rotation.mid(10).toStdString();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(robotRead(saved.get()), expected);
}
