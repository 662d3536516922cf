// Schedule lines: times, durations and dates as written or typed, route
// group flags, and a schedule section that reads back as it was saved.

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <fstream>
#include <string>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyQMapData.h"
#include "RyQTestWarnings.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedInfoSchedRoute.h"
#include "RyQSchedInfoSchedule.h"
#include "RyQScheduleData.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskListData.h"

using namespace RyQSectionTest;

namespace {

// Splits the text at blanks and joins quoted words again, so a test line reaches the parser as
// separate arguments: keyword, name, time, duration.
std::unique_ptr<RyArgumentBuilder> itemLine(const std::string &text)
{
  std::unique_ptr<RyArgumentBuilder> line(new RyArgumentBuilder(512, '\0'));
  line->addSplit(text.c_str());
  line->joinQuoted(false);
  return line;
}

// Adds nothing to SectionFixture but its own suite name. GoogleTest refuses a suite that mixes
// TEST and TEST_F, so the parser tests that load no map use a different one.
class RyQSchedInfoScheduleTest : public SectionFixture
{
};

} // namespace

TEST(RyQSchedInfoSchedItemTest, TimesAndDurationsReadAsWrittenOrTyped)
{
  RyQTestWarnings log;
  RyQSchedInfoSchedRoute parser(nullptr, "Route", "SchedInfo");
  struct Case
  {
    const char *time;
    QTime expected;
  };
  // QTime() is the invalid time and stands for a refusal. 24:00 must be refused too, not wrapped
  // round to 0:00.
  const std::vector<Case> cases = {
      {"08:30", QTime(8, 30)},
      {"9:00", QTime(9, 0)},
      {"\"23:59\"", QTime(23, 59)},
      {"07:05:09", QTime(7, 5, 9)},
      {"07:05:09.250", QTime(7, 5, 9, 250)},
      {"24:00", QTime()},
      {"12:60", QTime()},
      {"\"\"", QTime()},
      // Never midnight for a time that cannot be read.
      {"9.00", QTime()},
      {"7", QTime()},
      {"noon", QTime()},
      {"-1:00", QTime()},
  };
  for (const Case &c : cases)
  {
    // The log keeps growing over the loop, so the count taken before the parse shows that this
    // case added exactly one warning.
    const int warnings = log.warnings().size();
    auto line = itemLine(std::string("Route \"Patrol\" ") + c.time + " 10");
    EXPECT_EQ(c.expected, parser.parseTime(line.get())) << c.time;
    // A refused time names itself in a warning (an empty one is no time).
    if (!c.expected.isValid() && (std::string(c.time) != "\"\""))
    {
      EXPECT_EQ(log.warnings().size(), warnings + 1) << c.time;
    }
  }
  struct DurationCase
  {
    const char *duration;
    int expected;
  };
  // Negative numbers come through as typed, and unreadable text gives -1. The result alone
  // therefore cannot tell a typed -1 from a failed read.
  for (const DurationCase &c : std::vector<DurationCase>{{"90", 90}, {"0", 0}, {"-5", -5},
                                                        {"ten", -1}, {"1.5", -1}})
  {
    auto line = itemLine(std::string("Route \"Patrol\" 08:00 ") + c.duration);
    EXPECT_EQ(c.expected, parser.parseDuration(line.get())) << c.duration;
  }
  // The time is present here and only the duration is missing, yet parseTime() refuses the line as
  // well: it gives a time only when the line is long enough to hold both.
  auto shortLine = itemLine("Route \"Patrol\" 08:00");
  EXPECT_FALSE(parser.parseTime(shortLine.get()).isValid());
  EXPECT_EQ(-1, parser.parseDuration(shortLine.get()));
}

TEST(RyQSchedInfoSchedItemTest, HolidayDatesReadByPosition)
{
  struct Case
  {
    const char *text;
    QDate expected;
  };
  // Month and day need both digits, so 2009-1-5 is refused although the day exists. 2012 is a leap
  // year and 2011 is not, and QDate has no year 0.
  const std::vector<Case> cases = {
      {"2009-12-25", QDate(2009, 12, 25)}, {"2012-02-29", QDate(2012, 2, 29)},
      {"2011-02-29", QDate()},             {"0000-12-25", QDate()},
      {"2009-13-01", QDate()},             {"2009-1-5", QDate()},
      {"", QDate()},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.expected, RyQSchedInfoSchedule::parseDate(c.text)) << c.text;
}

TEST_F(RyQSchedInfoScheduleTest, LinesReadIntoSchedulesAndFailAlone)
{
  RyQTestWarnings log;
  // The holiday and the first saved schedule may share a name because they go into different
  // lists; only the repeat within the saved list fails.
  auto loaded = load(basicMap("", "SchedInfo: Holiday \"Dateless\"\n"
                                  "SchedInfo: Group \"anything\" 10:00 30\n"
                                  "SchedInfo: GroupRoute \"Quick\"\n"
                                  "SchedInfo: Group \"x\" 11:00 30 true true\n"
                                  "SchedInfo: Route \"Patrol\" 24:00 10\n"
                                  "SchedInfo: Route \"Patrol\" 12:00 -1\n"
                                  "SchedInfo: Route \"Missing\" 12:00 10\n"
                                  "SchedInfo: Saved \"Dateless\"\n"
                                  "SchedInfo: Saved \"Dateless\"\n"
                                  "SchedInfo: Route \"Patrol\" 13:00 10\n"),
                     7601);
  ASSERT_TRUE(loaded);
  RyQMapData *mapData = loaded->mapData();
  // The four are the routes at 24:00, with duration -1 and with the undefined name, and the second
  // Saved line. The route after that Saved line is not listed, though it is kept nowhere.
  EXPECT_EQ(4, loaded->producer()->loadErrorLines().size())
      << loaded->producer()->loadErrorLines().join("\n").toStdString();
  RyQScheduleData *holiday = qobject_cast<RyQScheduleData *>(
      mapData->taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST)->findTask("Dateless"));
  ASSERT_NE(nullptr, holiday);
  // A holiday line without a date still makes a schedule, with a null date.
  EXPECT_TRUE(holiday->date().isNull());
  RyQTaskListData *items = holiday->taskList(0);
  // Only the two groups count here: the GroupRoute line went into the first group's own list, and
  // the three bad routes added nothing.
  ASSERT_EQ(2, items->count());
  RyQSchedGroupData *random = qobject_cast<RyQSchedGroupData *>(items->task(0));
  RyQSchedGroupData *loop = qobject_cast<RyQSchedGroupData *>(items->task(1));
  ASSERT_NE(nullptr, random);
  ASSERT_NE(nullptr, loop);
  // A group line that ends after the duration leaves both flags off.
  EXPECT_FALSE(random->isOrdered());
  EXPECT_FALSE(random->isContinuous());
  EXPECT_EQ(1, random->taskList(0)->count());
  EXPECT_TRUE(loop->isContinuous());
  // The saved schedule named twice: the second line failed and its item
  // went nowhere.
  RyQTaskData *saved = mapData->taskList(RyQMapData::SAVED_SCHEDULE_LIST)->findTask("Dateless");
  ASSERT_NE(nullptr, saved);
  EXPECT_EQ(0, saved->taskList(0)->count());
}
