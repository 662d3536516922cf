// The scan-log header reader on small header files written by the tests:
// what makes a header valid, the location types it lists, and the bounds
// that keep a damaged or foreign file cheap to refuse.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "KwEMapScanFileHeader.h"

namespace
{
// Each HeaderCase becomes one test: the fixture writes the case's text to a temporary file, the
// reader loads it twice, and the result, the error text and one location type are compared with
// what the case expects. The cases probe where the header ends, how lines and keywords are read,
// and the limits on line length, location types and header size. Two separate tests load a
// rewritten file through the same reader object and try names that cannot be opened.
struct HeaderCase
{
  const char *name;
  // A std::string and not a plain C string, because some cases contain zero bytes; those are built
  // with an explicit length so that the text does not end at the first zero.
  std::string text;
  bool isValid;
  /// A location type the header must list ("" for none to check).
  const char *locationType;
  /// Text the error must contain when the header is invalid.
  const char *error;
};

std::string repeated(char c, size_t count) { return std::string(count, c); }

class KwEMapScanFileHeaderTest : public ::testing::TestWithParam<HeaderCase>
{
protected:
  // Binary mode and an explicit size put the bytes on disk exactly as given, including "\r\n" and
  // zeros. The QFile closes, and so flushes, as the method returns, before the caller opens the
  // path.
  std::string write(const std::string &text)
  {
    const QString path = QDir(myDir.path()).filePath("scan.2d");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
  }

  // The fixture is built anew for every case, so each one gets its own directory and the fixed
  // name scan.2d never meets an earlier case's file.
  QTemporaryDir myDir;
};
} // namespace

TEST_P(KwEMapScanFileHeaderTest, ReadsTheHeader)
{
  const HeaderCase &c = GetParam();
  // The string returned by write() is gone after this statement, while load() runs later, so the
  // reader must not depend on the pointer it was constructed with.
  KwEMapScanFileHeader header(write(c.text).c_str());
  EXPECT_EQ(header.load(), c.isValid);
  if (c.isValid)
  {
    EXPECT_TRUE(header.getError().empty()) << header.getError();
  }
  else
  {
    // The expected error is only a part of the message, so a case can check the telling words and
    // leave the rest of the wording free.
    EXPECT_NE(header.getError().find(c.error), std::string::npos) << header.getError();
  }
  // FullHeader writes "robotGPS" and asks for "ROBOTGPS", so the lookup has to ignore case.
  if (c.locationType[0] != '\0')
  {
    EXPECT_TRUE(header.hasLocationType(c.locationType));
  }
  // Loading again gives the same answer.
  EXPECT_EQ(header.load(), c.isValid);
}

// In OverlongLine, "version: " takes 9 characters, so MAX_LINE_LENGTH - 9 fillers make the keyword
// start exactly MAX_LINE_LENGTH characters into the line. LongestLineFits is 9 + 9990 = 9999
// characters long, the length the error message gives as the limit. The last argument turns the
// case names into test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
  Headers, KwEMapScanFileHeaderTest,
  ::testing::Values(
    HeaderCase{"KeywordThenRecord", "LaserOdometryLog\ntime: 0\n", true, "", ""},
    HeaderCase{"FullHeader",
               "LaserOdometryLog\nversion: 3\nlocationTypes: robot robotGPS\n"
               "sick1pose: 0 0 0\nsick1conf: -90 90 361\nLogInfo: a b\nLogInfoStrip: c\n"
               "robot: 1 2 3\n",
               true, "ROBOTGPS", ""},
    HeaderCase{"LowerCaseKeywordAndQuotes", "laserodometrylog\n\"locationTypes:\" gps\n",
               true, "GPS", ""},
    HeaderCase{"WindowsLineEnds", "LaserOdometryLog\r\nlocationTypes: robot\r\nscan1Id: 1\r\n",
               true, "robot", ""},
    HeaderCase{"UnknownKeywordsSkipped", "something else\nLaserOdometryLog 1 2\n  \n", true, "",
               ""},
    HeaderCase{"Empty", "", false, "", "LaserOdometryLog"},
    HeaderCase{"OtherKindOfFile", "2D-Map\nMinPos: 0 0\n", false, "", "LaserOdometryLog"},
    HeaderCase{"KeywordAfterFirstRecord", "version: 1\nscan1Id: 3\nLaserOdometryLog\n", false,
               "", "LaserOdometryLog"},
    HeaderCase{"KeywordCommentedOut", "# LaserOdometryLog\ntime: 1\n", false, "",
               "LaserOdometryLog"},
    HeaderCase{"CommentThenKeyword", "#LaserOdometryLog\nLaserOdometryLog ; real\n", true, "",
               ""},
    // A line too long for the buffer is refused as a whole: read in
    // pieces, its tail would pass for a line of its own here.
    HeaderCase{"OverlongLine",
               "version: " + repeated('x', KwEMapScanFileHeader::MAX_LINE_LENGTH - 9) +
                 "LaserOdometryLog\n",
               false, "", "Line 1 is longer than 9999 characters"},
    HeaderCase{"LongestLineFits",
               "LaserOdometryLog\nLogInfo: " + repeated('y', 9990) + "\ntime: 1\n", true, "",
               ""},
    HeaderCase{"BinaryNoise", std::string("\x7f\x00\x01\xff\xfe\n\x00\x00", 8) +
                                repeated('\x01', 20000),
               false, "", "longer than"},
    HeaderCase{"NoiseWithoutNewlinesButShort", std::string("\x00\x01\x02garbage\x00", 11),
               false, "", "LaserOdometryLog"},
    HeaderCase{"TooManyLocationTypes",
               [] {
                 // Five lines of 250 names give t0 to t1249. Four lines hold 1000, so the limit of
                 // 1024 is passed within the fifth, which shows that the count runs across lines.
                 // The longest line is about 1500 characters, well below the line limit, so that
                 // error cannot come first.
                 std::string text = "LaserOdometryLog\n";
                 for (int line = 0; line < 5; ++line)
                 {
                   text += "locationTypes:";
                   for (int i = 0; i < 250; ++i)
                     text += " t" + std::to_string(line * 250 + i);
                   text += "\n";
                 }
                 return text;
               }(),
               false, "", "more than 1024 location types"},
    HeaderCase{"HeaderThatNeverEnds",
               [] {
                 std::string text = "LaserOdometryLog\n";
                 // Each line is 9 + 990 + 1 = 1000 characters with its newline, short enough to be
                 // accepted, so only the total size can make the header fail.
                 const std::string line = "LogInfo: " + repeated('z', 990) + "\n";
                 // The loop ends with the first line that takes the text past MAX_HEADER_BYTES, so
                 // it exceeds the limit by 1000 bytes at most.
                 while (text.size() <= KwEMapScanFileHeader::MAX_HEADER_BYTES)
                   text += line;
                 return text;
               }(),
               false, "", "does not end within"}),
  [](const ::testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

TEST(KwEMapScanFileHeaderFileTest, LocationTypesAddUpAndDoNotOutliveALoad)
{
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("types.2d");
  // Truncating matters for the second call, whose text is shorter: leftovers of the first text
  // would otherwise remain behind it.
  auto write = [&path](const char *text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  };
  write("LaserOdometryLog\nlocationTypes:\nlocationTypes: a b\nlocationTypes: c\ntime: 0\n");
  KwEMapScanFileHeader header(path.toLocal8Bit().constData());
  ASSERT_TRUE(header.load());
  // The empty line adds nothing, "a b" adds two and "c" one: 0 + 2 + 1 = 3.
  EXPECT_EQ(header.getLocationTypeCount(), 3u);
  EXPECT_TRUE(header.hasLocationType("C"));
  EXPECT_FALSE(header.hasLocationType(nullptr));

  write("LaserOdometryLog\nlocationTypes: d\n");
  // The same object reads the new contents. Its list has to be rebuilt, or "a" would still be
  // found. The file also ends without a record line, which is valid.
  ASSERT_TRUE(header.load());
  EXPECT_FALSE(header.hasLocationType("a"));
  EXPECT_TRUE(header.hasLocationType("d"));
}

TEST(KwEMapScanFileHeaderFileTest, MissingFileIsReportedWithoutReading)
{
  KwEMapScanFileHeader header("/nonexistent/dir/scan.2d");
  EXPECT_FALSE(header.load());
  EXPECT_EQ(header.getError(), "The file cannot be opened.");
  EXPECT_STREQ(header.getFileName(), "/nonexistent/dir/scan.2d");

  // A null name reads back as an empty string, and loading it fails like any file that cannot be
  // opened.
  KwEMapScanFileHeader unnamed(nullptr);
  EXPECT_STREQ(unnamed.getFileName(), "");
  EXPECT_FALSE(unnamed.load());
}
