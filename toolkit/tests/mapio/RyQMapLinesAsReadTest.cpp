// The lines of a map file that the editor did not edit go back into the
// file as it held them, in every form its reader takes: type lines (made
// into types, and kept ones the map could not make), values lines no
// object takes, info lines of the other sections, inactive lines, lines
// the map does not know, and object lines of the built-in kinds, of the
// map's own kinds and of kinds it does not know.  The forms: runs of
// blanks, tabs, blanks and tabs inside quotes, a keyword in other letters,
// blanks before and after, line ends with carriage returns, UTF-8, lines
// near the length limit and of the most words a reader takes.  Saved as
// read (also with every type and object written anew, as an edit of one
// has them written), the file is what it was; with one object moved,
// only that object's line changes; and the map report lists its lines as
// the file holds them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "RyMapInterface.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapioTestSupport.h"
#include "RyQTestWarnings.h"

using namespace RyQMapioTest;

namespace {

/// One of each kind of line, as a first save writes them.
const char *BODY =
    "MapInfo: GoalType \"Name=Goal\" \"Label=Goal\" \"NameRequired=1\" \"Color2=0x008080\"\n"
    "MapInfo: GoalType \"Name=Pickup\" \"Label=Pick up\" \"NameRequired=1\" "
    "\"Color2=0x008080\"\n"
    "MapInfo: GoalType \"Name=pickup\" \"Label=lower pickup\"\n"
    "MetaInfo: Rotation \"Value=0\"\n"
    "MetaInfo: Feature \"Name=changeprocessing\"\n"
    "RouteInfo: EveryBefore \"_everyBefore\"\n"
    "RouteInfo: EveryAfter \"_everyAfter\"\n"
    "CustomInfo: Note \"a custom note\" x\n"
    "RedavUzov: Params \"Ghost\" 12\n"
    "Vizev: Goal 1000 1000 0.000000 \"a goal here\" ICON \"G1\"\n"
    "Vizev: Pickup 2000 1000 0.000000 \"its own kind\" ICON \"P1\"\n"
    "Vizev: ForbiddenArea 4000 1000 30.000000 \"an area\" ICON \"FA1\" 3000 500 5000 1500\n"
    "Vizev: Wizzle 3000 1000 0.000000 \"a kind no line makes\" ICON \"W1\"\n"
    "Vizev: Goal 9000 9000 0.000000 \"\" ICON \"Edited\"\n"
    "_MapInfo: DockType \"Name=Old dock\" Shape=T\n"
    "_Vizev: Goal 500 600 0.000000 \"an old goal\" ICON \"Old one\"\n"
    "SomethingElse one \"two words\" three\n";

/// The lines the map report lists by their beginnings, and the edited
/// object's line as a move writes it.
const char *EDITED = "Vizev: Goal 9000 9000 0.000000 \"\" ICON \"Edited\"";
const char *MOVED = "Vizev: Goal 9100 9000 0.000000 \"\" ICON \"Edited\"";

/// How a form writes a line (see RyMapLinesAsReadTest in the library's
/// tests): before the keyword, its letters, between words and between
/// words inside quotes, after the line, its end; and a new text for the
/// description of an object and the note of the custom line.
struct Form
{
  const char *what;
  std::string lead;
  bool isLowerKeyword;
  std::string separator;
  std::string inQuotes;
  std::string trail;
  std::string lineEnd;
  /// The new text (quotes included) for a line of the given words after
  /// the keyword besides the text; empty to keep it.
  std::string (*text)(size_t otherWords);
};

std::string wordsText(size_t count)
{
  std::string text = "\"";
  for (size_t i = 0; i < count; ++i)
    text += (i > 0 ? " " : "") + std::string("w") + std::to_string(i % 10);
  return text + "\"";
}

std::string noText(size_t) { return std::string(); }
std::string utf8(size_t) { return "\"K\xc3\xbc" "che \xe2\x86\x92 \xe6\x9d\xb1\xe4\xba\xac\""; }
std::string nearlyTooLong(size_t) { return "\"" + std::string(9000, 'x') + " y\""; }
std::string mostWords(size_t otherWords)
{
  return wordsText(RyMapInterface::MAX_LINE_WORDS - otherWords);
}

const std::vector<Form> &forms()
{
  static const std::vector<Form> all = {
    {"runs of blanks", "", false, "   ", " ", "", "\n", noText},
    {"tabs between words", "", false, "\t", " ", "", "\n", noText},
    {"tabs inside quotes", "", false, " ", "\t", "", "\n", noText},
    {"blanks inside quotes", "", false, " ", "  ", "", "\n", noText},
    {"a lower-case keyword", "", true, " ", " ", "", "\n", noText},
    {"blanks before and after", "  ", false, " ", " ", "  ", "\n", noText},
    {"carriage returns", "", false, "  ", " ", "", "\r\n", noText},
    {"UTF-8", "", false, " ", " ", "", "\n", utf8},
    {"nearly too long", "", false, " ", " ", "", "\n", nearlyTooLong},
    {"the most words", "", false, " ", " ", "", "\n", mostWords},
  };
  return all;
}

/// Whether the line is one a form writes in its way: every line of the
/// body but the edited object (which the edit writes anew).
bool isFormed(const std::string &line)
{
  const std::vector<std::string> body = linesOf(BODY);
  return line != EDITED && std::find(body.begin(), body.end(), line) != body.end();
}

/// The line in the form.
std::string formed(const std::string &line, const Form &form)
{
  const size_t keywordEnd = line.find(' ');
  std::string keyword = line.substr(0, keywordEnd);
  if (form.isLowerKeyword)
    for (char &c : keyword)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string rest = line.substr(keywordEnd + 1);
  // An object's description and the custom note take the form's text.
  const bool isObject = keyword == "Vizev:" || keyword == "_Vizev:";
  const bool isNote = keyword == "CustomInfo:";
  if (isObject || isNote)
  {
    std::vector<std::string> fields = RyMapInterface::fieldsAsWritten(rest.c_str());
    const size_t at = isObject ? 4 : 1;
    size_t otherWords = 0;
    for (size_t i = 0; i < fields.size(); ++i)
      if (i != at)
        otherWords += RyMapInterface::countWords(fields[i].c_str());
    const std::string text = form.text(otherWords);
    if (!text.empty())
    {
      fields[at] = text;
      rest.clear();
      for (const std::string &field : fields)
        rest += (rest.empty() ? "" : " ") + field;
    }
  }
  std::string spread;
  bool isQuoted = false;
  for (char c : rest)
  {
    if (c == '"')
      isQuoted = !isQuoted;
    spread += c != ' ' ? std::string(1, c) : isQuoted ? form.inQuotes : form.separator;
  }
  return form.lead + keyword + form.separator + spread + form.trail;
}

/// The map as the editor writes it, every line of the body in the form.
std::string inForm(const std::string &written, const Form &form)
{
  std::string text;
  for (const std::string &line : linesOf(written))
    text += (isFormed(line) ? formed(line, form) : line) + form.lineEnd;
  return text;
}

/// What a save writes of a file: its lines, each ended by a line feed.
std::string saved(const std::string &text)
{
  return QByteArray::fromStdString(text).replace("\r\n", "\n").toStdString();
}

} // namespace

TEST(RyQMapLinesAsReadTest, LinesNoOneEditedAreSavedAndListedAsTheFileHoldsThem)
{
  RyQTestWarnings log;
  ScratchDir scratch;
  int robotId = 9900;
  // The editor's own form of the map: the file of a first save.
  const std::string source = scratch.path("source.map");
  ASSERT_TRUE(writeText(source, twoPointMapText(BODY)));
  const std::string first = scratch.path("first.map");
  {
    LoadedMap loaded(source, ++robotId);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.saveAs(first));
  }
  const std::string written = readText(first);
  for (const std::string &line : linesOf(BODY))
    ASSERT_NE(std::string::npos, written.find(line + "\n")) << line << "\n" << written;

  for (const Form &form : forms())
  {
    SCOPED_TRACE(form.what);
    const std::string text = inForm(written, form);
    const std::string path = scratch.path("formed.map");
    ASSERT_TRUE(writeText(path, text));
    for (bool isWrittenAnew : {false, true})
    {
      SCOPED_TRACE(isWrittenAnew ? "types and objects written anew" : "as read");
      const std::string out = scratch.path("out.map");
      LoadedMap loaded(path, ++robotId);
      ASSERT_TRUE(loaded.waitRead());
      // The map report: each line it lists as the file holds it.
      if (!isWrittenAnew)
      {
        const QStringList listed = loaded.producer()->loadErrorLines() +
                                   loaded.mapData()->remainderLines();
        for (const std::string &line : linesOf(BODY))
          for (const char *start : {"MapInfo: GoalType \"Name=pickup\"", "RedavUzov: Params",
                                    "Vizev: Wizzle", "SomethingElse"})
          {
            if (line.rfind(start, 0) == 0)
            {
              EXPECT_TRUE(listed.contains(RyQ::toShownLine(formed(line, form))))
                << formed(line, form) << "\n" << listed.join("\n").toStdString();
            }
          }
      }
      ASSERT_TRUE(loaded.saveAs(out, isWrittenAnew)) << loaded.outcome().saveText.toStdString();
      EXPECT_TRUE(readText(out) == saved(text)) << readText(out);
    }

    // One object moved: its line changes, and no other.
    const std::string out = scratch.path("moved.map");
    {
      LoadedMap loaded(path, ++robotId);
      ASSERT_TRUE(loaded.waitRead());
      RyQCoordDataSubject *subject = loaded.mapData()->findObject("Edited", true);
      ASSERT_NE(nullptr, subject);
      subject->translate(100, 0);
      loaded.mapData()->setEditedForType(subject->getType(), true);
      ASSERT_TRUE(loaded.saveAs(out)) << loaded.outcome().saveText.toStdString();
    }
    EXPECT_TRUE(QByteArray::fromStdString(readText(out)) ==
                QByteArray::fromStdString(saved(text)).replace(EDITED, MOVED))
      << readText(out);
  }
  EXPECT_EQ(QStringList(), assertsIn(log));
}

TEST(RyQMapLinesAsReadTest, LinesOfMoreWordsThanARobotReadsOpenAreListedAndKeptWhole)
{
  // Lines a robot's reader would cut (more words than it takes after the
  // keyword, a closing quote among the words lost) and lines of odd quotes:
  // the map opens, the report lists each line the map could not take as
  // the file holds it, and a save writes every line back whole, also once
  // another object was edited.
  struct Case
  {
    const char *what;
    std::string line;
    /// Listed in the map report.
    bool isListed;
    /// Where a save writes the line: before the first line of the editor's
    /// own form that begins so.
    const char *before;
  };
  const size_t most = RyMapInterface::MAX_LINE_WORDS;
  const std::vector<Case> cases = {
    {"a goal of the most words",
     "Vizev: Goal 3000 3000 0.000000 " + wordsText(most - 6) + " ICON \"G2\"", false, "DATA"},
    {"a goal of one word more",
     "Vizev: Goal 3000 3000 0.000000 " + wordsText(most - 5) + " ICON \"G2\"", true, "DATA"},
    {"a goal of 3,000 words, tabs",
     "vizev:\tGoal\t3000 3000 0.000000 " + wordsText(2994) + " ICON \"G2\"", true, "DATA"},
    {"an area whose name has the words past them",
     "Vizev: ForbiddenArea 3000 3000 0.000000 \"\" ICON " + wordsText(most) +
       " 2000 2000 4000 4000",
     true, "DATA"},
    {"an inactive goal of one word more",
     "_Vizev: Goal 3000 3000 0.000000 " + wordsText(most - 5) + " ICON \"G2\"", true, "DATA"},
    {"a custom line of 600 words", "CustomInfo: Note " + wordsText(600) + " x", false,
     "MapInfo:"},
    {"a route line of 600 words", "RouteInfo: Route " + wordsText(600) + " 1", true, "Vizev:"},
    {"a line the map does not know of 600 words", "Whatever: " + wordsText(600), true, "DATA"},
    {"a custom line of an unbalanced quote", "CustomInfo: Note \"one two x", false, "MapInfo:"},
    {"a line the map does not know of an unbalanced quote", "Whatever: \"one  two", true,
     "DATA"},
    {"a custom line of an empty quoted word", "CustomInfo: Note \"\"  \"\" x", false,
     "MapInfo:"},
  };
  RyQTestWarnings log;
  ScratchDir scratch;
  int robotId = 9950;
  // The editor's own form of a map of one goal: the file of a first save.
  const std::string source = scratch.path("source.map");
  ASSERT_TRUE(writeText(source, twoPointMapText("Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n")));
  const std::string first = scratch.path("first.map");
  {
    LoadedMap loaded(source, ++robotId);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.saveAs(first));
  }
  const std::string base = readText(first);
  auto withLine = [&base](const Case &c, const std::string &from, const std::string &to) {
    std::string text = base;
    const size_t goal = text.find(from);
    if (goal != std::string::npos)
      text.replace(goal, from.size(), to);
    // A custom line makes the map's category the extended one.
    if (c.line.rfind("CustomInfo:", 0) == 0 && text.rfind("2D-Map\n", 0) == 0)
      text.replace(0, 6, "2D-Map-Ex2");
    const size_t at = text.find("\n" + std::string(c.before));
    return at == std::string::npos ? std::string() : text.insert(at + 1, c.line + "\n");
  };
  const std::string goal = "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"";
  const std::string moved = "Vizev: Goal 1100 1000 0.000000 \"\" ICON \"G1\"";
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    const std::string text = withLine(c, goal, goal);
    ASSERT_FALSE(text.empty()) << base;
    const std::string path = scratch.path("words.map");
    ASSERT_TRUE(writeText(path, text));
    const std::string out = scratch.path("out.map");
    {
      LoadedMap loaded(path, ++robotId);
      ASSERT_TRUE(loaded.waitRead());
      EXPECT_TRUE(loaded.outcome().readOk) << loaded.outcome().readText.toStdString();
      const QStringList listed =
        loaded.producer()->loadErrorLines() + loaded.mapData()->remainderLines();
      EXPECT_EQ(c.isListed, listed.contains(RyQ::toShownLine(c.line)))
        << listed.join("\n").toStdString();
      // Saved as read, and with its types and objects written anew.
      for (bool isWrittenAnew : {false, true})
      {
        ASSERT_TRUE(loaded.saveAs(out, isWrittenAnew)) << loaded.outcome().saveText.toStdString();
        EXPECT_TRUE(readText(out) == text) << readText(out);
      }

      RyQCoordDataSubject *subject = loaded.mapData()->findObject("G1", true);
      ASSERT_NE(nullptr, subject);
      subject->translate(100, 0);
      loaded.mapData()->setEditedForType(subject->getType(), true);
      ASSERT_TRUE(loaded.saveAs(out)) << loaded.outcome().saveText.toStdString();
    }
    EXPECT_TRUE(readText(out) == withLine(c, goal, moved)) << readText(out);
  }
  EXPECT_EQ(QStringList(), assertsIn(log));
}
