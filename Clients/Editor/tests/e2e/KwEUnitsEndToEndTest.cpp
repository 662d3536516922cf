// View > Units as a person uses it, from the keyboard, on maps read from
// their files (one with a measuring line of its own kind, and a real
// building's map): each unit rewrites the coordinate texts (the selected
// line's length and ends in the status bar, the cursor position), and no
// change of units logs a broken precondition (the test's end fails on any
// "ASSERT:" line of the editor's log).

#include <QElapsedTimer>
#include <QRegularExpression>

#include "KwEEndToEnd.h"
#include "KwEMapViewModeManager.h"
#include "RyQGlobal.h"

namespace
{
struct Unit
{
  int display;
  /// The letter of View > Units' entry.
  const char *letter;
  /// The cursor position's form (the whole text).
  const char *pattern;
};

const Unit UNITS[] = {
  {RyQ::COORD_DISPLAY_M, "e", "^-?\\d+\\.\\d{3}$"},
  {RyQ::COORD_DISPLAY_FT_IN, "f", "^-?\\d+' \\S+\"$"},
  {RyQ::COORD_DISPLAY_MM, "m", "^-?\\d+$"},
};

/// A text as the editor writes it in that unit.
QString inUnit(int display, double mm, bool isEdit)
{
  const int kept = RyQ::getCoordDisplay();
  RyQ::setCoordDisplay(display);
  const QString text = isEdit ? RyQ::toCoordEditString(mm) : RyQ::toCoordString(mm);
  RyQ::setCoordDisplay(kept);
  return text;
}
} // namespace

class KwEUnitsEndToEndTest : public KwEEndToEndTest
{
protected:
  /// View > Units > the unit, from the keyboard.
  bool chooseUnit(const Unit &unit)
  {
    return activateEditor() && keys({"alt+v", "u", unit.letter});
  }

  /// Moves the mouse over the map and waits until the status bar shows
  /// the cursor position in the unit's form.
  ::testing::AssertionResult showsCursorIn(const Unit &unit, const QPointF &at)
  {
    // The pointer may already rest there (an earlier test of the program
    // left it there, or the unit before): a pointer put down where it
    // stands moves nothing, so it comes from a little way off, as a hand's
    // would.  A move that the X server gave the closing Units menu while
    // the program was still busy choosing the unit reaches no view: the
    // hand moves again, as a person's would.
    const QPoint target = state().toScreen(at);
    const QRegularExpression form(QString::fromLatin1(unit.pattern));
    KwEEditorState now;
    QElapsedTimer timer;
    timer.start();
    do
    {
      if (!input().moveTo(target + QPoint(7, 5)) || !input().moveTo(target))
        return ::testing::AssertionFailure() << "the mouse did not move";
      if (waitForState(
            [&form](const KwEEditorState &s) { return s.statusTexts.indexOf(form) >= 0; }, &now,
            2000))
        return ::testing::AssertionSuccess();
    } while (timer.elapsed() < WAIT_MSECS);
    return ::testing::AssertionFailure()
           << "no cursor position of the form " << unit.pattern << " in the status bar: "
           << now.statusTexts.join(" | ").toStdString();
  }
};

TEST_F(KwEUnitsEndToEndTest, EachUnitRewritesTheCoordinateTextsOfAMapReadFromItsFile)
{
  const QString path = writeFile(
    "ruler.map",
    roomMapText(10000, 100, "Vizev: Ruler 2500 6000 0.000000 \"\" ICON \"R1\" 1000 6000 4000 6000\n")
      .replace("2D-Map\n", "2D-Map\nMapInfo: BoundaryType Name=Ruler Shape=Measure\n"));
  ASSERT_TRUE(startEditor({path}) && waitForMap(path));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModeActive(KwEMapViewModeManager::SELECT_MODE); }));
  ASSERT_TRUE(clickAtMap(QPointF(2500, 6000)));
  for (const Unit &unit : UNITS)
  {
    SCOPED_TRACE(unit.letter);
    ASSERT_TRUE(chooseUnit(unit));
    const QString length = inUnit(unit.display, 3000, false);
    const QString start = QStringLiteral("(%1,").arg(inUnit(unit.display, 1000, true));
    KwEEditorState now;
    EXPECT_TRUE(waitForState(
      [&](const KwEEditorState &s) {
        return s.statusTexts.contains(length) && s.statusTexts.contains(start);
      },
      &now))
      << "the selected ruler's length " << length.toStdString() << " and start "
      << start.toStdString() << " are not shown: " << now.statusTexts.join(" | ").toStdString();
    EXPECT_TRUE(showsCursorIn(unit, QPointF(5000, 4000)));
  }
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}

TEST_F(KwEUnitsEndToEndTest, EveryUnitOnABuildingsMapLogsNoBrokenPrecondition)
{
  const QString path = copyMap("intel-lab.map");
  KwEEditorState now;
  ASSERT_TRUE(startEditor({path}) && waitForMap(path, &now));
  for (const Unit &unit : UNITS)
  {
    SCOPED_TRACE(unit.letter);
    ASSERT_TRUE(chooseUnit(unit));
    EXPECT_TRUE(showsCursorIn(unit, now.toMap(now.inView(0.5, 0.5))));
  }
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(2000).toStdString();
}
