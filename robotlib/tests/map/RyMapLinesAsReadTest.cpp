// Lines a map keeps as words (info lines of every section, active and
// inactive, lines it does not know) and object lines go back into the file
// as the file held them, in every form a reader takes: runs of blanks,
// tabs, blanks inside quotes, a keyword in other letters, blanks before
// and after, UTF-8, lines near the length limit and of the most words a
// reader takes.  A save of the map as read gives the file back byte for
// byte; an edit of one object or one line leaves every other line as it
// was; a section set anew in the same words keeps its lines' forms; and a
// change set of an edit, applied to the old file (also after travelling as
// packets), gives the sender's file byte for byte.  A line of more words
// than a reader takes is the file format's limit: an object line beyond it
// makes no object and is kept whole among the lines the map does not know,
// so that the map opens; a kept line beyond it is written back whole too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyMD5Calculator.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapInterface.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"

namespace
{
/// A line of a map file: its keyword and its words, a quoted text as one
/// word with its blanks.
struct Line
{
  const char *what;
  std::string keyword;
  std::vector<std::string> words;
  /// An object line, whose words a form may not grow past a reader's
  /// limit without making the map unreadable.
  bool isObject;
};

/// How a form writes a line: what goes before the keyword, the keyword's
/// letters, what separates two words and two words inside quotes, what
/// ends the line, and how one of the line's texts is changed.
struct Form
{
  const char *what;
  std::string lead;
  bool isLowerKeyword;
  std::string separator;
  std::string inQuotes;
  std::string trail;
  std::string lineEnd;
  /// Makes the first quoted text of the line what the form needs (longer,
  /// more words); the number of words after the keyword it may reach.
  std::string (*text)(const Line &line, const std::string &quoted);
  /// Applies to object lines too.
  bool isForObjects;
};

std::string asIs(const Line &, const std::string &quoted) { return quoted; }

std::string utf8(const Line &, const std::string &) { return "\"Küche → 東京 ok\""; }

/// Words after the keyword besides those of the first quoted text.
size_t otherWords(const Line &line)
{
  size_t count = 0;
  bool isFirstQuote = true;
  for (const std::string &word : line.words)
  {
    if (word.front() == '"' && isFirstQuote)
    {
      isFirstQuote = false;
      continue;
    }
    count += RyMapInterface::countWords(word.c_str());
  }
  return count;
}

std::string wordsText(size_t count)
{
  std::string text = "\"";
  for (size_t i = 0; i < count; ++i)
    text += (i > 0 ? " " : "") + std::string("w") + std::to_string(i % 10);
  return text + "\"";
}

/// As many words as a reader takes after the keyword.
std::string mostWords(const Line &line, const std::string &)
{
  return wordsText(RyMapInterface::MAX_LINE_WORDS - otherWords(line));
}

/// More words than a reader takes: a kept line is written back whole.
std::string tooManyWords(const Line &, const std::string &) { return wordsText(600); }

/// A line near the longest a map file holds.
std::string nearlyTooLong(const Line &, const std::string &)
{
  return "\"" + std::string(9000, 'x') + " " + std::string(500, 'y') + "\"";
}

const std::vector<Line> &lines()
{
  // In the order the map writes them, so that a file written as read is
  // the file itself.
  static const std::vector<Line> all = {
    {"values line", "RedavUzov:", {"Params", "\"G1\"", "\"Speed=250\"", "Depth=3"}, false},
    {"custom line", "CustomInfo:", {"Note", "\"a custom note\"", "x"}, false},
    {"type line", "MapInfo:",
     {"GoalType", "\"Name=Pickup\"", "\"Label=two blanks\"", "Color0=0xff0000"}, false},
    {"meta line", "MetaInfo:", {"Feature", "\"Name=changeprocessing\""}, false},
    {"route line", "RouteInfo:", {"Route", "\"Patrol one\"", "1"}, false},
    {"schedule line", "SchedInfo:", {"Current", "\"_Monday\"", "\"Daily work\""}, false},
    {"schedule task line", "SchedTaskInfo:", {"SchedTask", "\"Charge now\"", "0"}, false},
    {"task line", "TaskInfo:", {"Task", "\"Say hello\"", "Say"}, false},
    {"built-in goal", "Vizev:",
     {"Goal", "1000", "2000", "0.000000", "\"a goal here\"", "ICON", "\"G1\""}, true},
    {"area", "Vizev:",
     {"ForbiddenArea", "2000", "3000", "30.000000", "\"an area\"", "ICON", "\"FA1\"", "1000",
      "2000", "3000", "4000"},
     true},
    {"the map's own kind", "Vizev:",
     {"Wizzle", "3000", "1000", "0.000000", "\"its own kind\"", "ICON", "\"W1\""}, true},
    {"inactive type line", "_MapInfo:", {"DockType", "\"Name=Old dock\"", "Shape=T"}, false},
    {"inactive object", "_Vizev:",
     {"Goal", "500", "600", "0.000000", "\"an old goal\"", "ICON", "\"Old one\""}, true},
    {"unrecognised line", "SomethingElse", {"one", "\"two words\"", "three"}, false},
  };
  return all;
}

const std::vector<Form> &forms()
{
  static const std::vector<Form> all = {
    {"plain", "", false, " ", " ", "", "\n", asIs, true},
    {"runs of blanks", "", false, "   ", " ", "", "\n", asIs, true},
    {"tabs between words", "", false, "\t", " ", "", "\n", asIs, true},
    {"tabs inside quotes", "", false, " ", "\t", "", "\n", asIs, true},
    {"blanks inside quotes", "", false, " ", "  ", "", "\n", asIs, true},
    {"a lower-case keyword", "", true, " ", " ", "", "\n", asIs, true},
    {"blanks before and after", "  ", false, " ", " ", "   ", "\n", asIs, true},
    {"carriage returns", "", false, "  ", "  ", "", "\r\n", asIs, true},
    {"UTF-8", "", false, " ", " ", "", "\n", utf8, true},
    {"nearly too long", "", false, " ", " ", "", "\n", nearlyTooLong, true},
    {"the most words", "", false, " ", "  ", "", "\n", mostWords, true},
    {"more words than a reader takes", "", false, "  ", " ", "", "\n", tooManyWords, false},
  };
  return all;
}

std::string lower(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// The line's text in the form, without its line end.
std::string lineText(const Line &line, const Form &form)
{
  std::string text = form.lead + (form.isLowerKeyword ? lower(line.keyword) : line.keyword);
  bool isFirstQuote = true;
  for (std::string word : line.words)
  {
    if (word.front() == '"')
    {
      if (isFirstQuote)
        word = form.text(line, word);
      isFirstQuote = false;
      std::string spread;
      for (char c : word)
        spread += c == ' ' ? form.inQuotes : std::string(1, c);
      word = spread;
    }
    text += form.separator + word;
  }
  return text + form.trail;
}

// Custom and object value lines make the category the extended one.
const char *HEADER = "2D-Map-Ex2\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 2\n"
                     "PointsAreSorted: true\nResolution: 10\n";
const char *DATA = "DATA\n0 0\n10000 10000\n";
/// The object the edits move, plain as the map writes it.
const char *EDITED = "Vizev: Goal 9000 9000 0.000000 \"\" ICON \"Edited\"";

bool isTaken(const Line &line, const Form &form) { return !line.isObject || form.isForObjects; }

/// The map file of every line in the form, the edited object among the
/// objects where the map writes it, each line ended as the form ends it.
std::string mapText(const Form &form)
{
  std::string text;
  auto add = [&](const std::string &line) { text += line + form.lineEnd; };
  std::string header = HEADER;
  for (size_t at = 0; (at = header.find('\n', at)) != std::string::npos; at += form.lineEnd.size())
    header.replace(at, 1, form.lineEnd);
  text = header;
  for (const Line &line : lines())
  {
    if (!isTaken(line, form))
      continue;
    if (std::string(line.what) == "inactive type line")
      add(EDITED);
    add(lineText(line, form));
  }
  std::string data = DATA;
  for (size_t at = 0; (at = data.find('\n', at)) != std::string::npos; at += form.lineEnd.size())
    data.replace(at, 1, form.lineEnd);
  return text + data;
}

/// The file as a save writes it: the same lines, each ended by a line feed.
std::string savedText(const std::string &text)
{
  std::string saved;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      saved += text[i];
  return saved;
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
  const size_t at = text.find(from);
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

/// Exposes the conversions, so that a change set can travel as packets.
class ChangerProbe : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  using RyMapChanger::convertChangeDetailsToPacketList;
  using RyMapChanger::convertPacketListToChangeDetails;
};

/// One file read as the sender's map and as the target's.
class LinesAsReadTest : public testing::Test
{
protected:
  void load(const std::string &text)
  {
    myPath = myDir.file("kept.map");
    maptest::writeText(myPath, text);
    char error[500] = "";
    ASSERT_TRUE(myEditor.readFile(myPath.c_str(), error, sizeof(error))) << error;
    ASSERT_TRUE(myTarget.readFile(myPath.c_str(), error, sizeof(error))) << error;
    myEditor.getMapObjects();
  }

  std::string written(RyMapSimple *map)
  {
    maptest::LineCollector collected;
    map->writeToFunctor(&collected, "\n");
    return collected.joined();
  }

  /// Moves the edited object, recording the change.
  void moveEdited(RyMapChangeDetails *details)
  {
    std::list<RyMapObject *> objects;
    RyMapObject moved("Goal", RyPose(9100, 9000, 0), "", "ICON", "Edited", false, RyPose(),
                      RyPose());
    for (RyMapObject *object : *myEditor.getMapObjects())
      objects.push_back(std::strcmp(object->getName(), "Edited") == 0 ? &moved : object);
    myEditor.setMapObjects(&objects, false, details);
    // The map keeps copies; the objects handed in are ours to free.
    objects.remove(&moved);
    for (RyMapObject *object : objects)
      delete object;
  }

  /// The identities an editor gives a change set: the file it began from,
  /// and the checksum of the file its edit makes.
  void setIdentities(RyMapChangeDetails *details)
  {
    ASSERT_TRUE(maptest::setEditorIdentities(&myEditor, &myTarget, myDir.file("editor.map"),
                                             details, &myEditedText));
  }

  maptest::ScratchDir myDir;
  std::string myPath;
  std::string myEditedText;
  RyMapSimple myEditor{nullptr};
  RyMapSimple myTarget{nullptr};
};
}

TEST_F(LinesAsReadTest, AMapSavedAsReadIsItsFileByteForByte)
{
  for (const Form &form : forms())
  {
    SCOPED_TRACE(form.what);
    const std::string text = mapText(form);
    load(text);
    const std::string out = myDir.file("out.map");
    unsigned char digest[RyMD5Calculator::DIGEST_SIZE];
    ASSERT_TRUE(myEditor.writeFile(out.c_str(), false, digest, sizeof(digest)));
    const std::string saved = maptest::readText(out);
    EXPECT_TRUE(saved == savedText(text)) << saved;
    // The checksum is of the file's bytes: the one read is the one
    // written, and calculating it gives the same.
    if (form.lineEnd == "\n")
    {
      RyMapFileIdentity read;
      myTarget.getMapId(&read);
      ASSERT_EQ(16, read.getChecksumLength());
      EXPECT_EQ(0, std::memcmp(read.getChecksum(), digest, sizeof(digest)));
    }
    unsigned char calculated[RyMD5Calculator::DIGEST_SIZE];
    ASSERT_TRUE(myEditor.calculateChecksum(calculated, sizeof(calculated)));
    EXPECT_EQ(0, std::memcmp(calculated, digest, sizeof(digest)));

    // A line kept as read says to its reader what it said before.
    RyMapSimple back(nullptr);
    ASSERT_TRUE(back.readFile(out.c_str()));
    EXPECT_EQ(written(&myEditor), written(&back));
    EXPECT_STREQ(myEditor.getRemainder()->front()->getFullString(),
                 back.getRemainder()->front()->getFullString());
  }
}

TEST_F(LinesAsReadTest, AnEditOfOneObjectLeavesEveryOtherLineAsItWas)
{
  for (const Form &form : forms())
  {
    SCOPED_TRACE(form.what);
    const std::string text = mapText(form);
    load(text);
    moveEdited(nullptr);
    const std::string expected = replaced(
      savedText(text), EDITED, "Vizev: Goal 9100 9000 0.000000 \"\" ICON \"Edited\"");
    EXPECT_TRUE(written(&myEditor) == expected) << written(&myEditor);
  }
}

TEST_F(LinesAsReadTest, SectionsSetAnewInTheSameWordsKeepTheirLinesForms)
{
  // As an editor rewrites a section it parsed: fresh lines of the same
  // words, and one line changed.
  for (const Form &form : forms())
  {
    SCOPED_TRACE(form.what);
    const std::string text = mapText(form);
    load(text);
    RyMapChangeDetails details;
    for (const std::string &name : myEditor.getInfoNames())
    {
      std::list<RyArgumentBuilder *> fresh;
      for (RyArgumentBuilder *line : *myEditor.getInfo(name.c_str()))
      {
        auto *copy = new RyArgumentBuilder(512);
        copy->addSplit(name == "RouteInfo:" ? "Route \"Patrol two\" 1" : line->getFullString());
        fresh.push_back(copy);
      }
      ASSERT_TRUE(myEditor.setInfo(name.c_str(), &fresh, &details));
      for (RyArgumentBuilder *line : fresh)
        delete line;
    }
    // The only change recorded is the one line that changed.
    EXPECT_EQ((std::list<std::string>{"RouteInfo:"}), details.getChangedInfoNames());
    const Line &route = lines()[4];
    const std::string expected = replaced(savedText(text), lineText(route, form),
                                          "RouteInfo: Route \"Patrol two\" 1");
    EXPECT_TRUE(written(&myEditor) == expected) << written(&myEditor);
  }
}

TEST_F(LinesAsReadTest, AChangeSetOfAnEditGivesTheTargetTheSendersFileByteForByte)
{
  for (const Form &form : forms())
  {
    for (bool isAsPackets : {false, true})
    {
      SCOPED_TRACE(std::string(form.what) + (isAsPackets ? ", as packets" : ""));
      load(mapText(form));
      RyMapChangeDetails details;
      moveEdited(&details);
      // Info lines change too: a line added anew, a line read in another
      // section added in its form as read, and a line read deleted.
      std::list<RyArgumentBuilder *> tasks;
      for (RyArgumentBuilder *line : *myEditor.getInfo("TaskInfo:"))
        tasks.push_back(new RyArgumentBuilder(*line));
      auto *added = new RyArgumentBuilder(512);
      added->addSplit("Task \"Say  goodbye\" Say");
      tasks.push_back(added);
      tasks.push_back(new RyArgumentBuilder(*myEditor.getInfo("CustomInfo:")->front()));
      ASSERT_TRUE(myEditor.setInfo("TaskInfo:", &tasks, &details));
      for (RyArgumentBuilder *line : tasks)
        delete line;
      std::list<RyArgumentBuilder *> noRoutes;
      ASSERT_TRUE(myEditor.setInfo("RouteInfo:", &noRoutes, &details));
      setIdentities(&details);
      // The line of another section keeps its words' form after this
      // section's keyword.
      const std::string custom = lineText(lines()[1], form);
      EXPECT_NE(std::string::npos,
                myEditedText.find("TaskInfo: " +
                                  custom.substr(RyMapInterface::argumentsStart(custom)) + "\n"));

      RyMapChangeDetails received;
      RyMapChangeDetails *applied = &details;
      ChangerProbe sender(static_cast<RyClientBase *>(nullptr), myEditor.getInfoNames());
      std::list<RyNetPacket *> packets;
      if (isAsPackets)
      {
        ASSERT_TRUE(sender.convertChangeDetailsToPacketList(&details, &packets, false));
        // As they arrive: with header and checksum.
        for (RyNetPacket *packet : packets)
          packet->finish();
        ChangerProbe receiver(&myTarget);
        ASSERT_TRUE(receiver.convertPacketListToChangeDetails(&packets, &received));
        applied = &received;
      }
      RyMapChanger changer(&myTarget);
      EXPECT_TRUE(changer.applyMapChanges(applied));
      EXPECT_TRUE(maptest::readText(myPath) == myEditedText) << maptest::readText(myPath);
      for (RyNetPacket *packet : packets)
        delete packet;
    }
  }
}

TEST_F(LinesAsReadTest, AnObjectLineOfMoreWordsThanAReaderTakesIsKeptWholeAndTheMapOpens)
{
  // Past the words a reader takes, the line would lose its closing quote
  // and the words after: no object is made of what is left, the map still
  // opens, and the line is kept whole as a line the map does not know.
  struct Case
  {
    const char *what;
    std::string line;
    bool isObject;
  };
  const Line &goal = lines()[8];
  const Line &area = lines()[9];
  const Line &inactive = lines()[12];
  auto withWords = [](const Line &line, size_t words, const std::string &separator,
                      const std::string &lineStart) {
    Form form = forms().front();
    form.separator = separator;
    static size_t wanted;
    wanted = words;
    form.text = [](const Line &l, const std::string &) {
      return wordsText(wanted - otherWords(l));
    };
    return lineStart + lineText(line, form);
  };
  const size_t most = RyMapInterface::MAX_LINE_WORDS;
  const std::vector<Case> cases = {
    {"a goal of the most words", withWords(goal, most, " ", ""), true},
    {"a goal of one word more", withWords(goal, most + 1, " ", ""), false},
    {"a goal of two words more, tabs", withWords(goal, most + 2, "\t", "  "), false},
    {"an area of one word more", withWords(area, most + 1, "  ", ""), false},
    {"an inactive object of one word more", withWords(inactive, most + 1, " ", ""), false},
    {"a goal of 3,000 words", withWords(goal, 3000, " ", ""), false},
    {"a goal whose name has the words past them",
     "Vizev: Goal 1 2 0.000000 \"\" ICON " + wordsText(most), false},
    {"a carriage return inside", withWords(goal, most + 1, " \r ", ""), false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    const std::string text = std::string(HEADER) + c.line + "\n" + DATA;
    maptest::ScratchDir dir;
    const std::string path = dir.file("many-words.map");
    maptest::writeText(path, text);
    RyMapSimple map(nullptr);
    char error[500] = "";
    ASSERT_TRUE(map.readFile(path.c_str(), error, sizeof(error))) << error;
    const bool isInactive = c.line.rfind("_Vizev:", 0) == 0;
    const size_t objects =
      (isInactive ? map.getInactiveObjects() : static_cast<RyMapObjectsInterface *>(&map))
        ->getMapObjects()
        ->size();
    EXPECT_EQ(c.isObject ? 1u : 0u, objects);
    std::string kept = c.line;
    kept.erase(std::remove(kept.begin(), kept.end(), '\r'), kept.end());
    if (!c.isObject)
    {
      ASSERT_EQ(1u, map.getRemainder()->size());
      EXPECT_TRUE(map.getRemainder()->front()->getLineAsRead() == kept);
    }
    // Saved, the file holds the line whole, and reads back the same.
    const std::string out = dir.file("out.map");
    ASSERT_TRUE(map.writeFile(out.c_str(), false));
    EXPECT_TRUE(maptest::readText(out) == std::string(HEADER) + kept + "\n" + DATA)
      << maptest::readText(out);
    RyMapSimple back(nullptr);
    ASSERT_TRUE(back.readFile(out.c_str(), error, sizeof(error))) << error;
    EXPECT_EQ(written(&map), written(&back));
  }

  // A line of 10,000 words is too long for a reader's line buffer: it is
  // skipped and listed as a line not read (a save of the map lacks it).
  {
    maptest::ScratchDir dir;
    const std::string path = dir.file("too-long.map");
    maptest::writeText(path, std::string(HEADER) + withWords(goal, 10000, " ", "") + "\n" + DATA);
    RyMapSimple map(nullptr);
    char error[500] = "";
    ASSERT_TRUE(map.readFile(path.c_str(), error, sizeof(error))) << error;
    EXPECT_EQ(0u, map.getMapObjects()->size());
    EXPECT_EQ(1, map.getUnreadLineCount());
  }

  // The most words an object's texts may give together, each text at
  // least one word: a point's and an area's line then holds the most.
  EXPECT_EQ(RyMapInterface::MAX_LINE_WORDS, 511u);
  EXPECT_EQ(RyMapObject::maxTextWords(false) + 5, RyMapInterface::MAX_LINE_WORDS);
  EXPECT_EQ(RyMapObject::maxTextWords(true) + 9, RyMapInterface::MAX_LINE_WORDS);
}

TEST(RyMapLinesAsRead, WordsAreCountedAsAReaderSplitsThem)
{
  struct Case
  {
    const char *text;
    size_t words;
  } cases[] = {{"", 0},
               {"   ", 0},
               {"a", 1},
               {"a b", 2},
               {"  a \t b  ", 2},
               {"\"two words\"", 2},
               {"a\\ b c", 2},
               {"x \\ y", 2},
               {"\\ b", 1}};
  for (const Case &c : cases)
  {
    RyArgumentBuilder split(4096);
    split.setQuiet(true);
    split.addSplit(c.text);
    EXPECT_EQ(c.words, RyMapInterface::countWords(c.text)) << c.text;
    EXPECT_EQ(split.getCount(), RyMapInterface::countWords(c.text)) << c.text;
  }
}
