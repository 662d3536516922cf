// Names and descriptions in quoted fields of map file lines: which texts a
// reader gets back as written, the escaped form that keeps the others (a
// text read from a file that nobody typed so), and the exact room an
// object's line leaves for its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyMapInterface.h"
#include "RyMapObject.h"
#include "RyMapObjects.h"
#include "RyMapSimple.h"
#include "RyUtil.h"

namespace
{
struct TextCase
{
  std::string text;
  bool isKept; // plainly between quotes
};

const std::vector<TextCase> &textCases()
{
  static const std::vector<TextCase> cases = {
    {"Kitchen", true},
    {"", true},
    {"two words", true},
    {"K\xfc"
     "che 1; #50% \xe9t\xe9",
     true}, // Latin-1 letters, and what only the name fields refuse
    {"back\\slash", true},
    {"ends in \\", true},
    {" lead", false},
    {"trail ", false},
    {"two  blanks", false},
    {"a\\ b", false},
    {"a\\\\ b", false},
    {"say \"hi\"", false},
    {"\"", false},
    {"\" lead\"", false},
    {"bell\x07", false},
    {"   ", false},
  };
  return cases;
}

/// A goal named and described by the text, written to a file and read
/// back: its name and description as read.
std::pair<std::string, std::string> throughObjectLine(const maptest::ScratchDir &dir,
                                                       const std::string &text)
{
  RyMapSimple map;
  RyMapObject goal("Goal", RyPose(100, 200, 0), text.c_str(), "ICON", text.c_str(), false,
                   RyPose(), RyPose());
  std::list<RyMapObject *> objects{&goal};
  map.setMapObjects(&objects);
  const std::string path = dir.file("object.map");
  if (!map.writeFile(path.c_str()))
    return {"<not written>", ""};
  RyMapSimple read;
  if (!read.readFile(path.c_str()) || read.getMapObjects()->size() != 1)
    return {"<not read>", ""};
  const RyMapObject *back = read.getMapObjects()->front();
  return {back->getName(), back->getDescription()};
}

std::string unquoted(const char *arg)
{
  const size_t len = std::strlen(arg);
  if (len > 1 && arg[0] == '"' && arg[len - 1] == '"')
    return std::string(arg + 1, len - 2);
  return arg;
}

/// The route name of the first "RouteInfo: Route" line of the map.
std::string routeNameOf(RyMapSimple *map)
{
  std::list<RyArgumentBuilder *> *lines = map->getInfo("RouteInfo:");
  if (lines == nullptr || lines->empty() || lines->front()->getCount() < 2)
    return "<none>";
  return unquoted(lines->front()->getArg(1));
}
} // namespace

TEST(RyMapQuotedText, TextsReadBackAsWrittenPlainlyOrEscaped)
{
  maptest::ScratchDir dir;
  for (const TextCase &c : textCases())
  {
    SCOPED_TRACE("text [" + c.text + "]");
    EXPECT_EQ(RyMapInterface::isQuotedTextKept(c.text), c.isKept);
    ASSERT_TRUE(RyMapInterface::isQuotable(c.text));
    const std::string quoted = RyMapInterface::quoteText(c.text);
    if (c.isKept)
    {
      EXPECT_EQ(quoted, "\"" + c.text + "\"") << "a text that reads back is written as it is";
    }

    // An object's name and description.
    EXPECT_EQ(throughObjectLine(dir, c.text), std::make_pair(c.text, c.text));

    // An info line: written, read, and written again unedited from what
    // was read (a section the editor did not touch), then read once more.
    RyMapSimple map;
    RyArgumentBuilder route;
    route.addSplit("Route");
    route.addUnsplit(quoted.c_str());
    std::list<RyArgumentBuilder *> lines{&route};
    ASSERT_TRUE(map.setInfo("RouteInfo:", &lines));
    const std::string first = dir.file("route1.map");
    const std::string second = dir.file("route2.map");
    ASSERT_TRUE(map.writeFile(first.c_str()));
    RyMapSimple read;
    ASSERT_TRUE(read.readFile(first.c_str()));
    EXPECT_EQ(routeNameOf(&read), c.text);
    ASSERT_TRUE(read.writeFile(second.c_str()));
    RyMapSimple again;
    ASSERT_TRUE(again.readFile(second.c_str()));
    EXPECT_EQ(routeNameOf(&again), c.text) << maptest::readText(second);
  }

  // The plain form of a text that is not kept reads back as something else
  // (what the old writer made of a typed leading blank).
  RyArgumentBuilder arg;
  arg.addSplit("Goal 1 2 3 \"\" ICON \" lead\"");
  std::unique_ptr<RyMapObject> broken(RyMapObject::createFromArgs(&arg));
  ASSERT_NE(broken, nullptr);
  EXPECT_STREQ(broken->getName(), "\"");
  EXPECT_STREQ(broken->getDescription(), "lead\"");

  // White space other than blanks, and NUL, no field can hold.
  for (const std::string &text : {std::string("tab\there"), std::string("two\nlines"),
                                  std::string("cr\r"), std::string("nul\0x", 5)})
    EXPECT_FALSE(RyMapInterface::isQuotable(text));
}

TEST(RyMapQuotedText, TheRoomOfAnObjectLineIsExact)
{
  // Every number at its widest: coordinates of ten digits and a sign, a
  // heading of 24 characters.
  const double far = -9999999999.0;
  const double heading = -std::nextafter(1e-100, 1.0);
  ASSERT_EQ(RyUtil::fixedRealText(heading).size(), RyMapObject::MAX_HEADING_TEXT);
  char farText[64];
  std::snprintf(farText, sizeof(farText), "%.0f", far);
  ASSERT_EQ(std::strlen(farText), RyMapObject::MAX_COORD_TEXT);

  maptest::ScratchDir dir;
  struct Kind
  {
    const char *type;
    bool hasFromTo;
  };
  for (const Kind &k : {Kind{"GoalWithHeading", false}, Kind{"ForbiddenArea", true},
                        Kind{"ForbiddenLine", true}})
  {
    SCOPED_TRACE(k.type);
    const size_t room =
      RyMapObject::maxTextLength(RyMapObjects::DEFAULT_KEYWORD, k.type, "ICON", k.hasFromTo);
    ASSERT_GT(room, 9800u);
    ASSERT_LT(room, 9950u);
    for (const size_t total : {room, room + 1})
    {
      const std::string name(total / 2, 'n');
      const std::string description(total - total / 2, 'd');
      RyMapObject object(k.type, RyPose(far, far, heading), description.c_str(), "ICON",
                         name.c_str(), k.hasFromTo, RyPose(far, far), RyPose(far, far));
      const size_t line =
        std::strlen(RyMapObjects::DEFAULT_KEYWORD) + 1 + std::strlen(object.toString()) + 1;
      if (total > room)
      {
        EXPECT_EQ(line, RyMapInterface::MAX_LINE_LENGTH + 1) << "one over the line's room";
        continue;
      }
      EXPECT_EQ(line, RyMapInterface::MAX_LINE_LENGTH) << "the room fills the line exactly";
      RyMapSimple map;
      std::list<RyMapObject *> objects{&object};
      map.setMapObjects(&objects);
      const std::string path = dir.file("long.map");
      ASSERT_TRUE(map.writeFile(path.c_str()));
      RyMapSimple read;
      ASSERT_TRUE(read.readFile(path.c_str()));
      ASSERT_EQ(read.getMapObjects()->size(), 1u);
      EXPECT_EQ(read.getMapObjects()->front()->getName(), name);
      EXPECT_EQ(read.getMapObjects()->front()->getDescription(), description);
      EXPECT_EQ(read.getUnreadLineCount(), 0);
    }
  }
  EXPECT_EQ(RyMapInterface::roomForTexts(RyMapInterface::MAX_LINE_LENGTH), 0u);
}

// Every text of blanks, double quotes, backslashes and letters (each up to
// six characters, and some longer) reads back from its quoted field as it
// is, and the field escapes only the blanks that need it: a text that
// reads back plainly is written plainly, and no field is more than one
// backslash per blank longer than the plain one.
TEST(RyMapQuotedText, TheEscapedFormEscapesOnlyWhatMustBeEscaped)
{
  const std::string alphabet = std::string("a \"\\") + "\xe9";
  std::vector<std::string> texts{""};
  for (size_t length = 1; length <= 6; ++length)
  {
    std::vector<std::string> longer;
    for (const std::string &text : texts)
      if (text.size() == length - 1)
        for (const char c : alphabet)
          longer.push_back(text + c);
    texts.insert(texts.end(), longer.begin(), longer.end());
  }
  texts.push_back("say \"hi\" and go  now \\ ");
  texts.push_back(std::string(40, ' '));
  texts.push_back("\" \" \" \"");
  size_t escaped = 0;
  for (const std::string &text : texts)
  {
    const std::string field = RyMapInterface::quoteText(text);
    std::string back;
    ASSERT_TRUE(RyMapInterface::readQuotedField(field, &back)) << "[" << text << "] " << field;
    ASSERT_EQ(back, text) << field;
    const size_t blanks = static_cast<size_t>(std::count(text.begin(), text.end(), ' '));
    ASSERT_LE(field.size(), text.size() + 2 + blanks) << field;
    if (RyMapInterface::isQuotedTextKept(text))
    {
      ASSERT_EQ(field, "\"" + text + "\"");
    }
    escaped += field.size() - text.size() - 2;
  }
  EXPECT_GT(escaped, 0u);
  // In an object's line the reader takes the fields as they stand alone.
  for (const std::string &text : {std::string("a\" b"), std::string(" \"x\" "),
                                  std::string("\\ \\"), std::string("q\"\" \"")})
  {
    SCOPED_TRACE("[" + text + "]");
    RyMapObject goal("Goal", RyPose(1, 2, 0), text.c_str(), "ICON", text.c_str(), false, RyPose(),
                     RyPose());
    RyArgumentBuilder arg;
    arg.addSplit(goal.toString());
    std::unique_ptr<RyMapObject> back(RyMapObject::createFromArgs(&arg));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), text);
    EXPECT_EQ(back->getDescription(), text);
  }
  // Only what must be: a double quote inside a word, and blanks that are
  // neither doubled nor at an end nor after a quote or backslash, are left
  // as they are.
  EXPECT_EQ(RyMapInterface::quoteText("say\"so it is"), "\"say\"so it is\"");
  EXPECT_EQ(RyMapInterface::quoteText("say \"hi\" now"), "\"say \"hi\"\\ now\"");
  EXPECT_EQ(RyMapInterface::quoteText(" a  b "), "\"\\ a\\ \\ b\\ \"");
  EXPECT_EQ(RyMapInterface::quoteText("a\\ b"), "\"a\\\\ b\"");
}

// An object line read from a file is written back byte for byte when the
// object did not change, whatever form it had there (texts with runs of
// blanks, a tab, every blank escaped as an older save wrote them, a double
// quote, UTF-8 bytes, a line near the longest; numbers written otherwise);
// a text changed since is written in its own form, the other one as read.
TEST(RyMapQuotedText, ObjectLinesAreWrittenBackAsTheyWereRead)
{
  // A description with a double quote and 480 blanks, its line 9,649
  // characters long: escaping every blank would not fit the line.
  std::string longDescription = "say\"so";
  for (int i = 0; i < 480; ++i)
    longDescription += " abcdefghijklmnopqrs";
  const std::string longLine = "Vizev: Goal 900 900 0.000000 \"" + longDescription +
                               "\" ICON \"Long\"";
  struct Case
  {
    std::string line;
    const char *name;
    const char *description;
  };
  const std::vector<Case> cases = {
    {"Vizev: Goal 2000 6000 0.000000 \"\" ICON \"gtwo  blanks\"", "gtwo blanks", ""},
    {"Vizev: Goal 2100 6000 0.000000 \"a\tb\" ICON \"tab\t here\"", "tab here", "a b"},
    {"Vizev: Goal 2200 6000 0.000000 \"two\\ \\ blanks\" ICON \"\\ lead\"", " lead",
     "two  blanks"},
    {"Vizev: Goal 2300 6000 0.000000 \"\" ICON \"say\\ \"hi\"\"", "say \"hi\"", ""},
    {"Vizev: Goal 2400 6000 0.000000 \"\" ICON \"say \"hi\"\"", "say \"hi\"", ""},
    {"Vizev: Goal 2500 6000 0.000000 \"\" ICON \"K\xc3\xbc" "che  1\"", "K\xc3\xbc" "che 1",
     ""},
    {"Vizev: ForbiddenArea 2600 1500 0.000000 \"x  y\" ICON \"trail\\ \" 1000 1000 3000 2000",
     "trail ", "x y"},
    {"Vizev: ForbiddenLine 2700 200 0.000000 \"\" ICON \"line   three\" 100 200 1100 200",
     "line three", ""},
    {longLine, "Long", nullptr},
    // Lines in a form of their own: a heading without decimals, blanks
    // around the numbers, a name that the reader takes apart.
    {"Vizev: Goal 2800 6000 45 \"\" ICON \"h45\"", "h45", ""},
    {"Vizev: Goal  2900   6000 0.000000 \"\" ICON \"spaced\"  ", "spaced", ""},
    {"Vizev: Goal 3000 6000 0.000000 \"\" ICON \" lead\"", "\"", "lead\""},
  };
  std::string text = "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 0\n";
  for (const Case &c : cases)
    text += c.line + "\n";
  text += "DATA\n";
  maptest::ScratchDir dir;
  const std::string path = dir.file("texts.map");
  maptest::writeText(path, text);
  RyMapSimple map;
  ASSERT_TRUE(map.readFile(path.c_str()));
  ASSERT_EQ(map.getMapObjects()->size(), cases.size());
  for (const Case &c : cases)
  {
    RyMapObject *object = map.findMapObject(c.name);
    ASSERT_NE(object, nullptr) << c.name;
    if (c.description != nullptr)
      EXPECT_EQ(object->getDescription(), std::string(c.description));
    else
      EXPECT_EQ(object->getDescription(), longDescription);
  }
  // Written as read, also when the objects are handed out and taken back
  // as copies (as a save of the editor does).
  std::list<RyMapObject *> copies;
  for (RyMapObject *object : *map.getMapObjects())
    copies.push_back(new RyMapObject(*object));
  map.setMapObjects(&copies);
  for (RyMapObject *object : copies)
    delete object;
  const std::string written = dir.file("written.map");
  ASSERT_TRUE(map.writeFile(written.c_str()));
  const std::string back = maptest::readText(written);
  ASSERT_GT(longLine.size() + 1 + 480, RyMapInterface::MAX_LINE_LENGTH);
  for (const Case &c : cases)
    EXPECT_NE(back.find(c.line + "\n"), std::string::npos) << c.line.substr(0, 80);

  // A changed text goes in its own form; the other one stays as read.
  RyMapObject *changed = map.findMapObject("gtwo blanks");
  ASSERT_NE(changed, nullptr);
  changed->setDescription("new  one");
  ASSERT_TRUE(map.writeFile(written.c_str()));
  EXPECT_NE(maptest::readText(written).find(
              "Vizev: Goal 2000 6000 0.000000 \"new\\ \\ one\" ICON \"gtwo  blanks\"\n"),
            std::string::npos)
    << maptest::readText(written);
  // A field kept as read that no longer reads back as the text is not
  // used.
  RyMapObject stale("Goal", RyPose(1, 2, 0), "", "ICON", "other", false, RyPose(), RyPose());
  stale.setTextsAsRead("\"\"", "\"gtwo  blanks\"");
  EXPECT_STREQ(stale.toString(), "Goal 1 2 0.000000 \"\" ICON \"other\"");
}
