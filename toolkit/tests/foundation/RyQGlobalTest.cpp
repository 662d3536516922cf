// Text conversions, lists, the per-robot log prefix, and the coordinate
// texts with their parser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "RyQGlobal.h"
#include "RyQTestWarnings.h"

namespace {

// Sets the coordinate display mode for one test and puts it back.
class CoordMode
{
public:
  explicit CoordMode(int mode) : myOld(RyQ::getCoordDisplay()) { RyQ::setCoordDisplay(mode); }
  ~CoordMode() { RyQ::setCoordDisplay(myOld); }

private:
  int myOld;
};

} // namespace

TEST(RyQGlobalTest, IsStringEmpty)
{
  EXPECT_TRUE(RyQ::isStringEmpty(QString()));
  EXPECT_TRUE(RyQ::isStringEmpty(QString("")));
  EXPECT_FALSE(RyQ::isStringEmpty(QString(" ")));
  EXPECT_FALSE(RyQ::isStringEmpty(QString("x")));
}

TEST(RyQGlobalTest, TextsCrossAsLatin1)
{
  std::string s = "left over";
  RyQ::toStdString(&s, QString());
  EXPECT_EQ(s, "");

  RyQ::toStdString(&s, QString::fromUtf8("Caf\xC3\xA9 Goal"));
  EXPECT_EQ(s, "Caf\xE9 Goal");
  EXPECT_EQ(RyQ::toQString(s), QString::fromUtf8("Caf\xC3\xA9 Goal"));

  // Bytes with the high bit set read back as the Latin-1 characters.
  EXPECT_EQ(RyQ::toQString(std::string("\xB0")), QString(RyQ::DEGREE_SIGN));
  EXPECT_TRUE(RyQ::toQString(static_cast<const char *>(nullptr)).isNull());
  EXPECT_FALSE(RyQ::toQString(std::string()).isNull());

  RyQTestWarnings warnings;
  RyQ::toStdString(nullptr, QString("x"));
  EXPECT_EQ(warnings.assertCount("toText != NULL"), 1);
}

// A line of a file is shown as its bytes are, whatever they are: UTF-8
// decoded, any other byte as its Latin-1 letter (as the map's names are
// read), and what would break the line or hide or turn the rest of it as a
// mark; every byte leaves a character, so nothing after a bad byte is lost.
TEST(RyQGlobalTest, FileLinesAreShownAsTheirBytesAre)
{
  // 20,000 bytes and more, UTF-8 and Latin-1 letters mixed.
  std::string longLine = "MapInfo: Odd";
  QString longShown = "MapInfo: Odd";
  while (longLine.size() < 20000)
  {
    longLine += " K\xC3\xBC" "che \xFC";
    longShown += QString::fromUtf8(" K\xC3\xBC" "che ") + QChar(0xFC);
  }
  struct Case
  {
    const char *what;
    std::string bytes;
    QString shown;
  };
  const Case cases[] = {
      {"ASCII", "Frobnicate: 1 2 \"<b>x</b>\"", "Frobnicate: 1 2 \"<b>x</b>\""},
      {"UTF-8 letters of two, three and four bytes",
       "Label=Ladestation S\xC3\xBC" "d \xE2\x86\x92 \xE5\x9C\xB0 \xF0\x9F\x98\x80",
       QString::fromUtf8("Label=Ladestation S\xC3\xBC" "d \xE2\x86\x92 \xE5\x9C\xB0 "
                         "\xF0\x9F\x98\x80")},
      {"Latin-1 bytes, as this program writes a name", "K\xFC" "che \xE9t\xE9",
       QString::fromLatin1("K\xFC" "che \xE9t\xE9")},
      {"invalid UTF-8: a lone continuation, a cut sequence, an overlong form, a "
       "surrogate, past U+10FFFF",
       "a\x80" "b \xE2\x86 c \xC0\xAF d \xED\xA0\x80 e \xF4\x90\x80\x80 f",
       QString::fromLatin1("a\x80" "b \xE2\x86 c \xC0\xAF d \xED\xA0\x80 e \xF4\x90\x80\x80 f")
           .replace(QChar(0x80), QChar(0xFFFD))
           .replace(QChar(0x86), QChar(0xFFFD))
           .replace(QChar(0x90), QChar(0xFFFD))},
      {"a sequence cut at the end of the line", "end \xC3", QString::fromLatin1("end \xC3")},
      {"control characters, a tab kept",
       "a\x01" "b\rc\x1B[31md\x7F" "e\tf",
       QString::fromUtf8("a\xE2\x90\x81" "b\xE2\x90\x8D" "c\xE2\x90\x9B[31md\xE2\x90\xA1"
                         "e\tf")},
      {"a zero byte inside the line", std::string("x\0y", 3),
       QString::fromUtf8("x\xE2\x90\x80y")},
      {"separators and direction overrides, in UTF-8",
       "a\xE2\x80\xA8" "b\xE2\x80\xAE" "c\xC2\x85" "d",
       QString::fromUtf8("a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d")},
      {"empty", "", ""},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RyQ::toShownLine(c.bytes), c.shown);
  }
  EXPECT_EQ(RyQ::toShownLine(longLine), longShown) << "a line of 20,000 bytes, shown whole";
  EXPECT_EQ(RyQ::toShownLines({"a", "b\xFC"}), QStringList({"a", QString::fromLatin1("b\xFC")}));
}

TEST(RyQGlobalTest, PathsKeepNamesOutsideLatin1)
{
  const QString names[] = {
    QString::fromUtf8("/maps/\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.map"), // Cyrillic
    QString::fromUtf8("/maps/\xE5\x9C\xB0\xE5\x9B\xBE.map"),                 // CJK
    QString::fromUtf8("/maps/caf\xC3\xA9 plan.map"),
    QString("/maps/plain.map"),
  };
  for (const QString &name : names) {
    const std::string bytes = RyQ::toStdPath(name);
    EXPECT_EQ(RyQ::fromStdPath(bytes), name);
    EXPECT_EQ(RyQ::fromStdPath(bytes.c_str()), name);
    // The bytes are the name the file system gives the file.
    EXPECT_EQ(QByteArray::fromStdString(bytes), QFile::encodeName(name));
  }
  // A file made by the library under the bytes is the file Qt finds under
  // the name, and a name the file system lists reads back as itself.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString made = dir.filePath(QString::fromUtf8("K\xC3\xA4rtchen mit Leerzeichen \xC3\xA9.map"));
  FILE *file = std::fopen(RyQ::toStdPath(made).c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(QFileInfo::exists(made));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(made).fileName()});
  EXPECT_FALSE(RyQ::fromStdPath(std::string()).isNull()) << "an empty path is no null text";
  // Two different names stay different, where the Latin-1 form of ordinary
  // texts would merge them.
  const QString a = QString::fromUtf8("\xD0\x9A\xD0\xB0.map");
  const QString b = QString::fromUtf8("\xD0\xA8\xD0\xBA.map");
  EXPECT_NE(RyQ::toStdPath(a), RyQ::toStdPath(b));
  EXPECT_TRUE(RyQ::fromStdPath(static_cast<const char *>(nullptr)).isNull());
}

TEST(RyQGlobalTest, ListConversionsAndLookups)
{
  const QStringList texts = {"Goal", QString(), "Dock", "Goal"};
  std::list<std::string> list = {"stale"};
  RyQ::toStdList(&list, texts);
  EXPECT_EQ(list, (std::list<std::string>{"Goal", "", "Dock", "Goal"}));

  QStringList back = {"stale"};
  RyQ::toStringList(&back, list);
  EXPECT_EQ(back, (QStringList{"Goal", "", "Dock", "Goal"}));

  EXPECT_TRUE(RyQ::containsString("Dock", list));
  EXPECT_FALSE(RyQ::containsString("dock", list));
  EXPECT_EQ(RyQ::findListItem("Goal", list), 0);
  EXPECT_EQ(RyQ::findListItem("Dock", list), 2);
  EXPECT_EQ(RyQ::findListItem("ForbiddenLine", list), -1);

  EXPECT_STREQ(RyQ::getListItem(2, list), "Dock");
  EXPECT_STREQ(RyQ::getListItem(1, list), "");
  EXPECT_EQ(RyQ::getListItem(4, list), nullptr);
  EXPECT_EQ(RyQ::getListItem(-1, list), nullptr);

  RyQTestWarnings warnings;
  RyQ::toStdList(nullptr, texts);
  RyQ::toStringList(nullptr, list);
  EXPECT_EQ(warnings.assertCount("toList != NULL"), 2);
}

TEST(RyQGlobalTest, SortStringListKeepsEveryText)
{
  QStringList list = {"pear", "apple", "pear", "fig", "apple", "Zed", ""};
  const QStringList before = list;
  RyQ::sortStringList(&list);
  ASSERT_EQ(list.size(), before.size());
  for (const QString &text : before)
    EXPECT_EQ(list.count(text), before.count(text)) << qPrintable(text);
  for (qsizetype i = 1; i < list.size(); ++i)
    EXPECT_LE(QString::localeAwareCompare(list[i - 1], list[i]), 0);
}

TEST(RyQGlobalTest, PointConversionsFollowTheSourceLength)
{
  const QPolygon polygon({QPoint(1, 2), QPoint(-3, 4), QPoint(5, -6)});
  std::vector<QPoint> points(5, QPoint(7, 7));
  RyQ::toPointVector(&points, polygon);
  EXPECT_EQ(points, (std::vector<QPoint>{QPoint(1, 2), QPoint(-3, 4), QPoint(5, -6)}));

  QPolygon shorter({QPoint(9, 9)});
  RyQ::toPointArray(&shorter, points);
  EXPECT_EQ(shorter, polygon);

  RyQ::toPointArray(&shorter, std::vector<QPoint>());
  EXPECT_TRUE(shorter.isEmpty());

  RyQTestWarnings warnings;
  RyQ::toPointVector(nullptr, polygon);
  RyQ::toPointArray(nullptr, points);
  EXPECT_EQ(warnings.assertCount("toPoints != NULL"), 2);
}

TEST(RyQGlobalTest, LogPrefixKeepsTheFirstNonEmptyText)
{
  const int robot = 90001;
  EXPECT_STREQ(RyQ::logPrefix(robot), "");
  RyQ::setLogPrefix(robot, "");
  EXPECT_STREQ(RyQ::logPrefix(robot), "");
  RyQ::setLogPrefix(robot, "Alpha[90001]: ");
  const char *first = RyQ::logPrefix(robot);
  EXPECT_STREQ(first, "Alpha[90001]: ");
  RyQ::setLogPrefix(robot, "Beta[90001]: ");
  RyQ::setLogPrefix(robot, nullptr);
  EXPECT_STREQ(RyQ::logPrefix(robot), "Alpha[90001]: ");

  // Other robots' prefixes do not move the first one's text.
  for (int id = 90002; id < 90100; ++id)
    RyQ::setLogPrefix(id, "other: ");
  EXPECT_EQ(RyQ::logPrefix(robot), first);
  EXPECT_STREQ(first, "Alpha[90001]: ");
}

TEST(RyQGlobalTest, CoordinateTextsPerMode)
{
  struct Case {
    int mode;
    double mm;
    const char *shown;
    const char *edit;
  };
  const Case cases[] = {
    {RyQ::COORD_DISPLAY_MM, 987.6, "988", "988"},
    {RyQ::COORD_DISPLAY_MM, -1234.4, "-1234", "-1234"},
    {RyQ::COORD_DISPLAY_M, 987.6, "0.988 m", "0.988"},
    {RyQ::COORD_DISPLAY_M, -12345, "-12.345 m", "-12.345"},
    {RyQ::COORD_DISPLAY_FT_IN, 0, "0' 0\"", "0' 0\""},
    {RyQ::COORD_DISPLAY_FT_IN, 1000, "3' 3-3/8\"", "3' 3-3/8\""},
    // 11.97 inches round to a whole foot.
    {RyQ::COORD_DISPLAY_FT_IN, 304, "1' 0\"", "1' 0\""},
    {RyQ::COORD_DISPLAY_FT_IN, -1000, "-3' 3-3/8\"", "-3' 3-3/8\""},
    {RyQ::COORD_DISPLAY_FT_IN, -0.5, "-0' 0\"", "-0' 0\""},
    {RyQ::COORD_DISPLAY_FT_IN, 25.4 * 30.5, "2' 6-1/2\"", "2' 6-1/2\""},
  };
  for (const Case &c : cases) {
    CoordMode mode(c.mode);
    EXPECT_EQ(RyQ::toCoordString(c.mm), QString(c.shown)) << c.mode << " " << c.mm;
    EXPECT_EQ(RyQ::toCoordEditString(c.mm), QString(c.edit)) << c.mode << " " << c.mm;
  }
  CoordMode unknown(7);
  EXPECT_TRUE(RyQ::toCoordString(1000).isNull());
  EXPECT_TRUE(RyQ::toCoordEditString(1000).isNull());
}

TEST(RyQGlobalTest, FractionTexts)
{
  const struct {
    double inches;
    const char *text;
  } cases[] = {
    {0, "0"},          {3, "3"},         {0.75, "3/4"},    {5.375, "5-3/8"},
    {0.5, "1/2"},      {0.0625, "1/8"},  {11.95, "12"},    {0.03, "0"},
    {2.999, "3"},      {-3.5, "-3-1/2"},
    // A negative value keeps its sign when the whole part is 0 or the
    // fraction rounds up to the next inch.
    {-0.5, "-1/2"},    {-0.95, "-1"},    {-1.95, "-2"},    {-0.01, "0"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(RyQ::toFractionString(c.inches), QString(c.text)) << c.inches;
}

TEST(RyQGlobalTest, FromCoordStringInFeetAndInches)
{
  CoordMode mode(RyQ::COORD_DISPLAY_FT_IN);
  const struct {
    const char *text;
    double mm;
    bool ok;
  } cases[] = {
    {"3' 3-3/8\"", 1000, true},
    {"3'3-3/8", 1000, true},
    {"5.5'", 1676, true},
    {"5.5' 7\"", 1676, true}, // a decimal number of feet stands alone
    {"12\"", 305, true},
    {"3/8", 10, true},
    {"1'", 305, true},
    {"7", 178, true},
    {" 2.5 ", 64, true},
    {"-1' 6\"", -457, true},
    {"-3/8", -10, true},
    {"'6", 152, true},
    {"1' 2-1/0\"", 356, false}, // the whole inches still count
    {"3/0", 0, false},
    {"abc", 0, false},
    {"1' x\"", 305, false},
    {"1-2", 0, false},
  };
  for (const auto &c : cases) {
    bool ok = true;
    EXPECT_EQ(RyQ::fromCoordString(c.text, &ok), c.mm) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // The flag is never preset: an empty text reads no number at all.
  bool ok = false;
  EXPECT_EQ(RyQ::fromCoordString("", &ok), 0);
  EXPECT_FALSE(ok);
  // Without a flag the call still works.
  EXPECT_EQ(RyQ::fromCoordString("1'"), 305);
}

TEST(RyQGlobalTest, FromCoordStringInMillimetresAndMetres)
{
  const struct {
    int mode;
    const char *text;
    double mm;
    bool ok;
  } cases[] = {
    {RyQ::COORD_DISPLAY_MM, "12.5", 13, true},
    {RyQ::COORD_DISPLAY_MM, "-12.5", -12, true}, // halves go upward
    {RyQ::COORD_DISPLAY_MM, "abc", 0, false},
    {RyQ::COORD_DISPLAY_M, "1.2345", 1235, true},
    {RyQ::COORD_DISPLAY_M, "-0.0015", -1, true},
    {RyQ::COORD_DISPLAY_M, "1,5", 0, false},
    {5, "123", 0, true},
  };
  for (const auto &c : cases) {
    CoordMode mode(c.mode);
    bool ok = true;
    EXPECT_EQ(RyQ::fromCoordString(c.text, &ok), c.mm) << c.mode << " " << c.text;
    EXPECT_EQ(ok, c.ok) << c.mode << " " << c.text;
  }
}

TEST(RyQGlobalTest, CoordinateTextsReadBack)
{
  for (int m = RyQ::COORD_DISPLAY_MM; m < RyQ::COORD_DISPLAY_COUNT; ++m) {
    CoordMode mode(m);
    for (double mm : {0.0, 1.0, 305.0, 1000.0, -2500.0, 123456.0}) {
      bool ok = true;
      const double back = RyQ::fromCoordString(RyQ::toCoordEditString(mm), &ok);
      EXPECT_TRUE(ok) << m << " " << mm;
      // Feet and inches keep an eighth of an inch (about 3 mm).
      EXPECT_NEAR(back, mm, m == RyQ::COORD_DISPLAY_FT_IN ? 3.2 : 0.5) << m << " " << mm;
    }
  }
}

TEST(RyQGlobalTest, AssertReportNamesConditionFileAndLine)
{
  RyQTestWarnings warnings;
  const int *nothing = nullptr;
  const int line = __LINE__ + 1;
  EXPECT_FALSE(RYQ_ASSERT(nothing != NULL));
  EXPECT_TRUE(RYQ_ASSERT(line > 0));
  ASSERT_EQ(warnings.warnings().size(), 1);
  EXPECT_EQ(warnings.warnings().first(),
            QString("ASSERT: \"nothing != NULL\" in %1 (%2)").arg(__FILE__).arg(line));
}
