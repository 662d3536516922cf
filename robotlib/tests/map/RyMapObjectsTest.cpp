// Map objects: building them from object lines, their text and geometry,
// finding them, and replacing the list with change recording.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyMapChangeDetails.h"
#include "RyMapObject.h"
#include "RyMapObjects.h"

namespace
{
RyMapObject *fromLine(const char *text)
{
  RyArgumentBuilder arg;
  arg.addSplit(text);
  return RyMapObject::createFromArgs(&arg);
}

std::vector<std::string> lineTexts(const RyMapFileLineSet *set)
{
  std::vector<std::string> texts;
  for (const RyMapFileLineGroup &group : *set)
    texts.push_back(group.getParentLine()->getLineText());
  return texts;
}

RyMapObject goal(const char *name, double x, double y)
{
  return RyMapObject("Goal", RyPose(x, y, 0), "", "ICON", name, false, RyPose(), RyPose());
}
}

TEST(RyMapObject, ArgumentCountsDecideTheKindOfObject)
{
  struct Case
  {
    const char *line;
    bool made;
    bool isRegion;
    const char *description;
  };
  const Case cases[] = {
    {"Goal 1 2 3 \"d\" ICON \"n\"", true, false, "d"},
    {"Goal 1 2 3 \"d\" ICON \"n\" \"new desc\"", true, false, "new desc"},
    {"Goal 1 2 3 \"d\" ICON \"n\" extra more", true, false, "extra"},
    {"Goal 1 2 3 \"d\" ICON \"n\" 4 5 6", true, false, "4"},
    {"Area 1 2 3 \"d\" ICON \"n\" 4 5 6 7", true, true, "d"},
    {"Area 1 2 3 \"d\" ICON \"n\" 4 5 6 7 \"later\" ignored", true, true, "later"},
    {"Goal 1 2 3 \"a long description\" ICON \"my name\"", true, false, "a long description"},
    {"Goal 1 2 3 \"d\" ICON", false, false, ""},
    {"Goal 1 2 3 \"d ICON n", false, false, ""},
    {"Goal x 2 3 \"d\" ICON \"n\"", false, false, ""},
    {"Area 1 2 3 \"d\" ICON \"n\" 4 5 6 seven", false, false, ""},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.line);
    RyMapObject *object = fromLine(c.line);
    EXPECT_EQ(c.made, object != nullptr);
    if (object != nullptr)
    {
      EXPECT_EQ(c.isRegion, object->isLineOrRegion());
      EXPECT_STREQ(c.description, object->getDescription());
      EXPECT_STREQ(c.description, object->getFileName());
      EXPECT_DOUBLE_EQ(2, object->getPose().getY());
    }
    delete object;
  }

  RyMapObject *named = fromLine("Goal 1 2 3 \"a long description\" ICON \"my name\"");
  ASSERT_NE(nullptr, named);
  EXPECT_STREQ("my name", named->getName());
  EXPECT_STREQ("ICON", named->getIconName());
  delete named;
}

TEST(RyMapObject, TextIsWrittenAsInTheFile)
{
  RyMapObject object("ForbiddenLine", RyPose(10.4, -20.6, 45.5), "two words", "ICON", "FL 1",
                     true, RyPose(-1.5, 0), RyPose(100, 0.4));
  EXPECT_STREQ("ForbiddenLine 10 -21 45.500000 \"two words\" ICON \"FL 1\" -2 0 100 0",
               object.toString());
  object.setDescription(nullptr);
  EXPECT_STREQ("ForbiddenLine 10 -21 45.500000 \"\" ICON \"FL 1\" -2 0 100 0", object.toString());

  // What is written reads back as the same object.
  RyMapObject *back = fromLine(object.toString());
  ASSERT_NE(nullptr, back);
  EXPECT_STREQ(object.toString(), back->toString());
  delete back;
}

TEST(RyMapObject, BaseTypeComesOnlyFromAPoseWithHeading)
{
  RyMapObject withHeading("GoalWithHeading", RyPose(), "", "", "", false, RyPose(), RyPose());
  EXPECT_STREQ("Goal", withHeading.getBaseType());
  RyMapObject bare("WithHeading", RyPose(), "", "", "", false, RyPose(), RyPose());
  EXPECT_STREQ("WithHeading", bare.getBaseType());
  RyMapObject region("AreaWithHeading", RyPose(), "", "", "", true, RyPose(), RyPose(1, 1));
  EXPECT_STREQ("AreaWithHeading", region.getBaseType());
}

TEST(RyMapObject, RegionCornersAreTurnedAboutTheOrigin)
{
  RyMapObject region("Area", RyPose(7, 7, 90), "", "", "", true, RyPose(0, 0), RyPose(100, 50));
  std::list<RyLineSegment> edges = region.getEdgeSegments();
  ASSERT_EQ(4u, edges.size());
  const double expected[4][2] = {{0, 0}, {0, 100}, {-50, 100}, {-50, 0}};
  int i = 0;
  for (const RyLineSegment &edge : edges)
  {
    EXPECT_NEAR(expected[i][0], edge.getX1(), 1e-9) << i;
    EXPECT_NEAR(expected[i][1], edge.getY1(), 1e-9) << i;
    EXPECT_NEAR(expected[(i + 1) % 4][0], edge.getX2(), 1e-9) << i;
    EXPECT_NEAR(expected[(i + 1) % 4][1], edge.getY2(), 1e-9) << i;
    i++;
  }
  RyPose centre = region.getRegionCenter();
  EXPECT_NEAR(-25, centre.getX(), 1e-9);
  EXPECT_NEAR(50, centre.getY(), 1e-9);
  EXPECT_DOUBLE_EQ(90, region.getRegionHeading());

  RyMapObject point = goal("g", 3, 4);
  EXPECT_TRUE(point.getEdgeSegments().empty());
  EXPECT_DOUBLE_EQ(0, point.getRegionHeading());
  EXPECT_DOUBLE_EQ(3, point.getRegionCenter().getX());
}

// An object written in place of one read keeps the line read while it is
// that object: a line or an area also when it is written with its centre
// for its pose (as its writers write it) where the line gave another pose.
// Any other change writes the line anew.
TEST(RyMapObject, AnObjectWrittenAsReadKeepsItsLineAlsoAtItsCentre)
{
  struct Case
  {
    const char *what;
    const char *line;
    /// The object written in its place: its pose and its corners.
    RyPose pose;
    RyPose from;
    RyPose to;
    bool isKept;
    /// The name written, when not the one read.
    const char *name = nullptr;
  };
  // The area's centre, (4500, 10000) turned by 30 degrees.
  const double cx = 4500 * std::cos(M_PI / 6) - 10000 * std::sin(M_PI / 6);
  const double cy = 4500 * std::sin(M_PI / 6) + 10000 * std::cos(M_PI / 6);
  const char *turned =
    "ForbiddenArea 4500 10000 30.000000 \"\" ICON \"FA1\" 3000 9000 6000 11000";
  const char *moved = "ForbiddenLine 0 0 0.000000 \"\" ICON \"FL1\" 100 200 1100 200";
  const char *spaced = "ForbiddenLine  0 0 0.000000 \"\" ICON \"FL2\"  100 200 1100 200";
  const Case cases[] = {
    {"a turned area at its centre", turned, RyPose(cx, cy, 30), RyPose(3000, 9000),
     RyPose(6000, 11000), true},
    {"the same at the pose its line gave", turned, RyPose(4500, 10000, 30), RyPose(3000, 9000),
     RyPose(6000, 11000), true},
    {"its corner moved", turned, RyPose(cx, cy, 30), RyPose(3000, 9000), RyPose(6001, 11000),
     false},
    {"turned further", turned, RyPose(cx, cy, 31), RyPose(3000, 9000), RyPose(6000, 11000),
     false},
    {"at another pose", turned, RyPose(cx + 10, cy, 30), RyPose(3000, 9000),
     RyPose(6000, 11000), false},
    {"a line at its middle", moved, RyPose(600, 200, 0), RyPose(100, 200), RyPose(1100, 200),
     true},
    {"a line moved", moved, RyPose(700, 200, 0), RyPose(200, 200), RyPose(1200, 200), false},
    {"renamed at its centre", turned, RyPose(cx, cy, 30), RyPose(3000, 9000),
     RyPose(6000, 11000), false, "FA2"},
    {"a line of runs of blanks at its middle", spaced, RyPose(600, 200, 0), RyPose(100, 200),
     RyPose(1100, 200), true},
    {"the same renamed", spaced, RyPose(600, 200, 0), RyPose(100, 200), RyPose(1100, 200),
     false, "FL3"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyArgumentBuilder arg;
    arg.addSplit(c.line);
    std::unique_ptr<RyMapObject> read(RyMapObject::createFromArgs(&arg, c.line));
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ(c.line, read->toString());
    RyMapObject written(read->getType(), c.pose, "", "ICON",
                        c.name != nullptr ? c.name : read->getName(), true, c.from, c.to);
    const std::string anew = written.toString();
    written.setFormAsRead(*read);
    if (c.isKept)
    {
      EXPECT_STREQ(c.line, written.toString());
    }
    else
    {
      EXPECT_EQ(anew, written.toString());
      EXPECT_STRNE(c.line, written.toString());
    }
  }
  // A point keeps its line only at the pose read.
  const char *point = "Goal 100 200 0.000000 \"\" ICON \"G1\"";
  RyArgumentBuilder arg;
  arg.addSplit(point);
  std::unique_ptr<RyMapObject> read(RyMapObject::createFromArgs(&arg, point));
  ASSERT_NE(nullptr, read);
  RyMapObject elsewhere("Goal", RyPose(101, 200, 0), "", "ICON", "G1", false, RyPose(), RyPose());
  elsewhere.setFormAsRead(*read);
  EXPECT_STREQ("Goal 101 200 0.000000 \"\" ICON \"G1\"", elsewhere.toString());
}

TEST(RyMapObjects, FindsInSortedOrderAndByBaseType)
{
  RyMapObjects objects;
  RyArgumentBuilder first;
  first.addSplit("GoalWithHeading 50 0 0 \"\" ICON \"b\"");
  RyArgumentBuilder second;
  second.addSplit("Goal 10 0 0 \"\" ICON \"a\"");
  RyArgumentBuilder third;
  third.addSplit("Dock 30 0 0 \"\" ICON \"B\"");
  ASSERT_TRUE(objects.handleMapObject(&first));
  ASSERT_TRUE(objects.handleMapObject(&second));
  ASSERT_TRUE(objects.handleMapObject(&third));

  // File order until something needs the sorted list.
  EXPECT_EQ(2u, objects.findMapObjectsOfType("goal", true).size());
  EXPECT_EQ(1u, objects.findMapObjectsOfType("Goal", false).size());
  EXPECT_STREQ("b", objects.findMapObjectsOfType("goal", true).front()->getName());

  EXPECT_STREQ("a", objects.findFirstMapObject(nullptr, nullptr)->getName());
  EXPECT_STREQ("B", objects.findMapObject("b", nullptr)->getName()) << "names match without case";
  EXPECT_STREQ("b", objects.findMapObject("B", "goal", true)->getName());
  EXPECT_EQ(nullptr, objects.findMapObject("B", "goal", false));
  EXPECT_EQ(nullptr, objects.findMapObject("zzz"));
}

TEST(RyMapObjects, SetRecordsOnlyChangedObjectLines)
{
  RyMapObjects objects;
  RyMapObject a = goal("A", 1, 1);
  RyMapObject b = goal("B", 2, 2);
  RyMapObject c = goal("C", 3, 3);
  std::list<RyMapObject *> first = {&c, &a, &b};
  objects.setMapObjects(&first);
  ASSERT_EQ(3u, objects.getMapObjects()->size());
  EXPECT_STREQ("A", objects.getMapObjects()->front()->getName());

  RyMapChangeDetails details;
  RyMapObject movedB = goal("B", 20, 2);
  std::list<RyMapObject *> second = {&movedB, &c, &a, nullptr};
  objects.setMapObjects(&second, false, &details);
  EXPECT_EQ((std::vector<std::string>{"Vizev: Goal 2 2 0.000000 \"\" ICON \"B\"\n"}),
            lineTexts(details.getObjectLineSet(RyMapChangeDetails::DELETED_LINES)));
  EXPECT_EQ((std::vector<std::string>{"Vizev: Goal 20 2 0.000000 \"\" ICON \"B\"\n"}),
            lineTexts(details.getObjectLineSet(RyMapChangeDetails::ADDED_LINES)));
  EXPECT_EQ(3u, objects.getMapObjects()->size());

  // The list holds copies: the caller's objects are its own.
  EXPECT_NE(&a, objects.getMapObjects()->front());

  // Setting the list to itself changes nothing; a null list empties it.
  objects.setMapObjects(objects.getMapObjects(), true);
  EXPECT_EQ(3u, objects.getMapObjects()->size());
  RyMapChangeDetails emptied;
  objects.setMapObjects(nullptr, false, &emptied);
  EXPECT_TRUE(objects.getMapObjects()->empty());
  EXPECT_EQ(3u, emptied.getObjectLineSet(RyMapChangeDetails::DELETED_LINES)->size());
}

TEST(RyMapObjects, CopiesAreDeepAndWriteWithTheirKeyword)
{
  RyMapObjects inactive("_Vizev:");
  RyMapObject a = goal("A", 1, 1);
  std::list<RyMapObject *> list = {&a};
  inactive.setMapObjects(&list);
  RyMapObjects copy(inactive);
  inactive.clear();
  maptest::LineCollector lines;
  copy.writeObjectListToFunctor(&lines, "\n");
  EXPECT_EQ((std::vector<std::string>{"_Vizev: Goal 1 1 0.000000 \"\" ICON \"A\"\n"}), lines.myLines);
}
