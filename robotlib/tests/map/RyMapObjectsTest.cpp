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
// Splits the text and builds from the arguments alone; the line itself is not handed to
// createFromArgs, unlike in the tests that expect it back byte for byte. The result is null when
// the line is refused, and otherwise the caller has to delete it.
RyMapObject *fromLine(const char *text)
{
  RyArgumentBuilder arg;
  arg.addSplit(text);
  return RyMapObject::createFromArgs(&arg);
}

// Takes only the parent line of each group, in the set's order, so comparing the result with a
// vector checks the number, the order and the exact text of the recorded lines at once.
std::vector<std::string> lineTexts(const RyMapFileLineSet *set)
{
  std::vector<std::string> texts;
  for (const RyMapFileLineGroup &group : *set)
    texts.push_back(group.getParentLine()->getLineText());
  return texts;
}

// A point object with heading 0, an empty description and no corners, returned by value. Tests
// that put its address in a list keep ownership of it.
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
  // Seven arguments are the least that make an object: type, x, y, heading, description, icon and
  // name. With eight to ten, the eighth replaces the description, so "4 5 6" after the name gives
  // the description "4" and no corners. Eleven make a region from the last four numbers, and a
  // twelfth then replaces the description. Too few arguments, a quote that is never closed, or a
  // word where a number belongs give null.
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
      // The file name is expected to be the same text as the description, also where a later
      // argument has replaced it.
      EXPECT_STREQ(c.description, object->getFileName());
      EXPECT_DOUBLE_EQ(2, object->getPose().getY());
    }
    // Deleting null does nothing, so the refused lines need no branch of their own.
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
  // Coordinates are written as rounded whole numbers and the heading with six decimals: 10.4 gives
  // 10, -20.6 gives -21, -1.5 gives -2 and 0.4 gives 0.
  RyMapObject object("ForbiddenLine", RyPose(10.4, -20.6, 45.5), "two words", "ICON", "FL 1",
                     true, RyPose(-1.5, 0), RyPose(100, 0.4));
  EXPECT_STREQ("ForbiddenLine 10 -21 45.500000 \"two words\" ICON \"FL 1\" -2 0 100 0",
               object.toString());
  // A null description is written as an empty quoted field. The field has to stay, since the
  // reader tells the arguments apart by their position.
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
  // The ending is dropped only when something stands before it and the object has no corners.
  // "WithHeading" alone would leave an empty type, and a region keeps its full type name.
  RyMapObject withHeading("GoalWithHeading", RyPose(), "", "", "", false, RyPose(), RyPose());
  EXPECT_STREQ("Goal", withHeading.getBaseType());
  RyMapObject bare("WithHeading", RyPose(), "", "", "", false, RyPose(), RyPose());
  EXPECT_STREQ("WithHeading", bare.getBaseType());
  RyMapObject region("AreaWithHeading", RyPose(), "", "", "", true, RyPose(), RyPose(1, 1));
  EXPECT_STREQ("AreaWithHeading", region.getBaseType());
}

TEST(RyMapObject, RegionCornersAreTurnedAboutTheOrigin)
{
  // Only the heading of the object's pose turns the corners; its position (7, 7) does not shift
  // them. A quarter turn takes (x, y) to (-y, x), so the corners (0, 0), (100, 0), (100, 50) and
  // (0, 50) become the expected ones in that order.
  RyMapObject region("Area", RyPose(7, 7, 90), "", "", "", true, RyPose(0, 0), RyPose(100, 50));
  std::list<RyLineSegment> edges = region.getEdgeSegments();
  ASSERT_EQ(4u, edges.size());
  const double expected[4][2] = {{0, 0}, {0, 100}, {-50, 100}, {-50, 0}};
  int i = 0;
  for (const RyLineSegment &edge : edges)
  {
    EXPECT_NEAR(expected[i][0], edge.getX1(), 1e-9) << i;
    EXPECT_NEAR(expected[i][1], edge.getY1(), 1e-9) << i;
    // Each edge ends where the next begins; the modulo makes the fourth edge end at corner 0,
    // which closes the outline.
    EXPECT_NEAR(expected[(i + 1) % 4][0], edge.getX2(), 1e-9) << i;
    EXPECT_NEAR(expected[(i + 1) % 4][1], edge.getY2(), 1e-9) << i;
    i++;
  }
  // The unturned middle is (50, 25), and the same quarter turn takes it to (-25, 50).
  RyPose centre = region.getRegionCenter();
  EXPECT_NEAR(-25, centre.getX(), 1e-9);
  EXPECT_NEAR(50, centre.getY(), 1e-9);
  EXPECT_DOUBLE_EQ(90, region.getRegionHeading());

  // Without corners there are no edges, the region heading is 0 and the centre is the object's own
  // position.
  RyMapObject point = goal("g", 3, 4);
  EXPECT_TRUE(point.getEdgeSegments().empty());
  EXPECT_DOUBLE_EQ(0, point.getRegionHeading());
  EXPECT_DOUBLE_EQ(3, point.getRegionCenter().getX());
}

// An object read from a line gives that line back byte for byte, and so
// does a copy of it, whatever form the line gave its numbers and fields
// (the writer would give them otherwise), until it changes.  The tag goes
// with the copy and is written nowhere.
TEST(RyMapObject, AnObjectReadGivesItsLineBackUntilItChanges)
{
  const char *lines[] = {
    "ForbiddenLine 5000 5000 30.000000 \"\" ICON \"FL9\" 4000 5000 6000 5000",
    "Goal 100 100 0.000000 \"\" STAR \"G9\"",
    "ForbiddenArea 0 0 0.000000 \"\" ICON \"FA5\" 10000 10000 8000 8000",
    "ForbiddenArea 0 0 30.000000 \"\" MyIcon \"FR2\" 1000 2000 2000 1000",
    "Goal 100.4 200.6 0.000000 \"\" ICON \"G4\"",
    "Goal 1e3 -0 200 \"\" ICON \"G5\"",
    "ForbiddenArea 4000 4000 0 \"\" ICON \"FA2\" 1000 1000 2000 2000",
    "ForbiddenLine  0 0 0.000000 \"\" ICON \"FL2\"  100 200 1100 200",
    "Goal 7 8 0.000000 \"two  blanks\" ICON \"G6\"",
  };
  for (const char *line : lines)
  {
    SCOPED_TRACE(line);
    RyArgumentBuilder arg;
    arg.addSplit(line);
    // The second argument is what allows the exact line to come back. The split arguments alone no
    // longer hold it: "two  blanks" is read as two words and joined with a single blank.
    std::unique_ptr<RyMapObject> read(RyMapObject::createFromArgs(&arg, line));
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ(line, read->toString());
    read->setTag(42);
    const RyMapObject copy(*read);
    EXPECT_STREQ(line, copy.toString());
    EXPECT_EQ(42, copy.getTag());
    // The target starts as a different goal, so the assignment has to replace its text as well as
    // its values.
    RyMapObject assigned = goal("other", 1, 2);
    assigned = *read;
    EXPECT_STREQ(line, assigned.toString());

    // Changed, it is written anew, its texts in the form the line held.
    const std::string description = read->getDescription();
    // After this call the line that was read no longer describes the object, so toString has to
    // compose a new one. The old description was copied first because the comparison below still
    // needs it.
    read->setDescription((description + " x").c_str());
    RyArgumentBuilder back;
    back.addSplit(read->toString());
    std::unique_ptr<RyMapObject> reread(RyMapObject::createFromArgs(&back, read->toString()));
    ASSERT_NE(nullptr, reread);
    EXPECT_EQ(description + " x", reread->getDescription());
    EXPECT_STREQ(read->getName(), reread->getName());
    EXPECT_STREQ(read->getIconName(), reread->getIconName());
  }
  // The writer's own form of an object made anew.
  RyMapObject made("Goal", RyPose(100.4, 200.6, 0), "", "ICON", "G1", false, RyPose(), RyPose());
  // Here 100.4 and 200.6 are rounded to 100 and 201, while the line read above with the same
  // numbers keeps its decimals.
  EXPECT_STREQ("Goal 100 201 0.000000 \"\" ICON \"G1\"", made.toString());
  EXPECT_EQ(0, made.getTag());
}

// A line's or an area's corners lie in the frame turned by its heading
// about the map origin: that is where a robot reads them.
TEST(RyMapObject, CornersAreTakenIntoTheMapFrameByTheHeading)
{
  const char *text = "ForbiddenLine 5000 5000 30.000000 \"\" ICON \"FL9\" 4000 5000 6000 5000";
  RyArgumentBuilder arg;
  arg.addSplit(text);
  std::unique_ptr<RyMapObject> line(RyMapObject::createFromArgs(&arg, text));
  ASSERT_NE(nullptr, line);
  // With x' = x cos 30 - y sin 30 and y' = x sin 30 + y cos 30, the start (4000, 5000) goes to
  // (3464.1 - 2500, 2000 + 4330.1) = (964.1, 6330.1). The line's own position (5000, 5000) takes
  // no part.
  const RyPose start = line->toMapFrame(line->getStartPose());
  const RyPose end = line->toMapFrame(line->getEndPose());
  EXPECT_NEAR(4000 * std::cos(M_PI / 6) - 5000 * 0.5, start.getX(), 1e-9);
  EXPECT_NEAR(4000 * 0.5 + 5000 * std::cos(M_PI / 6), start.getY(), 1e-9);
  EXPECT_NEAR(964.1, start.getX(), 0.1);
  EXPECT_NEAR(6330.1, start.getY(), 0.1);
  EXPECT_NEAR(2696.2, end.getX(), 0.1);
  EXPECT_NEAR(7330.1, end.getY(), 0.1);
  // Its edges begin at the same corners.
  const std::list<RyLineSegment> edges = line->getEdgeSegments();
  // A line has four edges too, because its two ends are treated as opposite corners of a
  // rectangle. Both have y = 5000 here, so that rectangle has no height.
  ASSERT_EQ(4u, edges.size());
  EXPECT_DOUBLE_EQ(start.getX(), edges.front().getX1());
  EXPECT_DOUBLE_EQ(start.getY(), edges.front().getY1());
  // A point has no frame of its own.
  const RyMapObject point = goal("g", 3, 4);
  EXPECT_DOUBLE_EQ(10, point.toMapFrame(RyPose(10, 20)).getX());
  EXPECT_DOUBLE_EQ(20, point.toMapFrame(RyPose(10, 20)).getY());
}

TEST(RyMapObjects, FindsInSortedOrderAndByBaseType)
{
  // Two of the names differ only in case and belong to different types, so the searches below show
  // which object wins. The sorted order they expect, a, B, b, agrees with rising x: 10, 30, 50.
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
  // Without base types only the exact type counts, so GoalWithHeading drops out; with them it
  // counts as a goal.
  EXPECT_EQ(1u, objects.findMapObjectsOfType("Goal", false).size());
  // "b" was added first and still leads. This has to be checked before the searches below, which
  // bring in the sorted order.
  EXPECT_STREQ("b", objects.findMapObjectsOfType("goal", true).front()->getName());

  // Null for name and type matches any object, so this gives the head of the sorted list.
  EXPECT_STREQ("a", objects.findFirstMapObject(nullptr, nullptr)->getName());
  EXPECT_STREQ("B", objects.findMapObject("b", nullptr)->getName()) << "names match without case";
  // The type passes over the Dock named "B" and reaches the GoalWithHeading named "b" through its
  // base type. With false in the next check that match is gone, and the result is null.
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
  // Holds a moved goal, the old ones in another order and a null entry. The null is skipped, the
  // order is no change, and the move is recorded as one line deleted and one added.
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
  // Emptying the list records each of the three stored objects as deleted.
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
  // The original is emptied before the copy writes, so the copy must own its objects and its
  // keyword; shared pointers would not survive this.
  inactive.clear();
  maptest::LineCollector lines;
  copy.writeObjectListToFunctor(&lines, "\n");
  EXPECT_EQ((std::vector<std::string>{"_Vizev: Goal 1 1 0.000000 \"\" ICON \"A\"\n"}), lines.myLines);
}
