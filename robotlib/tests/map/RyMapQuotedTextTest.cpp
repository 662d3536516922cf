// Names and descriptions in quoted fields of map file lines: which texts a
// reader gets back as written, the escaped form that keeps the others (a
// text read from a file that nobody typed so), and the exact room an
// object's line leaves for its texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <list>
#include <string>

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
