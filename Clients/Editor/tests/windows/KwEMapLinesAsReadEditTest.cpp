// Object lines in the forms a file may give them (a keyword in other
// letters, blanks or tabs before and between the words, blanks inside
// quotes, UTF-8, other numbers, a carriage return before the line feed)
// and a line of more words than a robot reads, on a map a person edits:
// each goal turned by a drag and the turns undone, then one redone, the
// save writes the line of the goal turned anew as the map shows it and
// every other line as the file held it; the line of too many words makes
// no object and stays whole.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "KwEMapEditSupport.h"
#include "RyMapInterface.h"
#include "RyQPoseData.h"
#include "RyQTestWarnings.h"

namespace {

/// A goal's line in a form: its name is F and its number.
struct FormedGoal
{
  const char *what;
  QByteArray line;
  QPoint place;
};

const std::vector<FormedGoal> &formedGoals()
{
  static const std::vector<FormedGoal> all = {
    {"blanks inside quotes", "Vizev: Goal 1000 2000 0.000000 \"a  goal\" ICON \"F0\"", {1000, 2000}},
    {"a lower-case keyword", "vizev: Goal 3000 2000 0.000000 \"\" ICON \"F1\"", {3000, 2000}},
    {"tabs and blanks before", "  Vizev:\tGoal\t5000\t2000\t0.000000\t\"\"\tICON\t\"F2\"",
     {5000, 2000}},
    {"runs of blanks, a short heading", "Vizev:   Goal  7000   2000 0   \"\" ICON \"F3\"  ",
     {7000, 2000}},
    {"UTF-8 and fractions", "VIZEV: Goal 9000.4 2000.0 90 \"K\xc3\xbc" "che \xe2\x86\x92\" ICON \"F4\"",
     {9000, 2000}},
    {"a carriage return", "Vizev: Goal 11000 2000 0.000000 \"\" ICON \"F5\"\r", {11000, 2000}},
  };
  return all;
}

/// A goal line of one word more than a robot reads after the keyword.
QByteArray tooManyWords()
{
  QByteArray words;
  for (size_t i = 0; i + 6 < RyMapInterface::MAX_LINE_WORDS + 1; ++i)
    words += (i > 0 ? " w" : "w") + QByteArray::number(int(i % 10));
  return "Vizev: Goal 9000 9000 0.000000 \"" + words + "\" ICON \"Long\"";
}

QString latin1(const QByteArray &line) { return QString::fromLatin1(line); }

class KwEMapLinesAsReadEditTest : public KwEMapEditTest
{
protected:
  QByteArray mapText() const override
  {
    QByteArray lines;
    for (const FormedGoal &goal : formedGoals())
      lines += goal.line + '\n';
    lines += tooManyWords() + '\n';
    // The small map's header and data around these lines.
    QByteArray text = kweSmallMapText();
    const int start = text.indexOf("Vizev:");
    const int end = text.indexOf("LINES\n");
    return text.left(start) + lines + text.mid(end);
  }
};

} // namespace

TEST_F(KwEMapLinesAsReadEditTest, EditsUndoneLeaveEveryLineAsReadAndOneRedoneIsWrittenAsShown)
{
  RyQTestWarnings warnings;
  EXPECT_EQ(object("Long"), nullptr);
  // Each goal selected and its heading dragged round: one step each.
  const int steps = stack->undoDescriptions().size();
  for (const FormedGoal &goal : formedGoals()) {
    SCOPED_TRACE(goal.what);
    const QString name = QString::fromLatin1(goal.line).section('"', 3, 3);
    ASSERT_NE(object(name), nullptr);
    const QPoint place = at(goal.place.x(), goal.place.y());
    click(place);
    drag(place, place + QPoint(0, 30));
    key(Qt::Key_Space);
    auto *pose = qobject_cast<RyQPoseData *>(object(name));
    ASSERT_NE(pose, nullptr);
    EXPECT_NE(pose->heading(), name == "F4" ? 90.0 : 0.0);
  }
  ASSERT_EQ(stack->undoDescriptions().size(), steps + int(formedGoals().size()));
  // All undone, then the first redone (a save ends the undo history).
  stack->undo(int(formedGoals().size()));
  settle();
  stack->redo();
  settle();
  auto *redone = qobject_cast<RyQPoseData *>(object("F0"));
  ASSERT_NE(redone, nullptr);
  EXPECT_NE(redone->heading(), 0.0);
  ASSERT_TRUE(window->saveAndWait());

  // The goal whose turn was redone is written anew as the map shows it
  // (the map's own keyword and blanks, its texts as the file held them);
  // the goals whose turns were undone keep their lines as read, and so
  // does the line of too many words.
  const QStringList saved = kweFileLines(myPath);
  const QStringList first = saved.filter(QRegularExpression(
      "^Vizev: Goal(WithHeading)? 1000 2000 -?[0-9.e-]+ \"a  goal\" ICON \"F0\"$"));
  ASSERT_EQ(first.size(), 1) << saved.join('\n').left(3000).toStdString();
  EXPECT_NE(first.front(), latin1(formedGoals().front().line));
  for (std::size_t i = 1; i < formedGoals().size(); ++i)
    EXPECT_TRUE(saved.contains(latin1(formedGoals()[i].line).remove('\r')))
      << "written anew: " << formedGoals()[i].line.data();
  EXPECT_TRUE(saved.contains(latin1(tooManyWords())));
  EXPECT_EQ(warnings.assertLines(), "");
}
